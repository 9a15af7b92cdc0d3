#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace korvex::inspections {

// What a finished record found, in counts.
struct Inspected {
    QDate done;
    QString inspector;
    int ok = 0;
    int notApplicable = 0;
    int defectsOpen = 0;
    int defectsClosed = 0;
};

// The finished records of a Databases folder by their occurrence, read without changing
// anything: the tables are opened read-only, and a folder without them has no records. For
// readers of the plan such as the calendar.
class FinishedRecords {
public:
    // Throws store::DbError when a table is there but cannot be read.
    static FinishedRecords read(const QString& databasesFolder);

    // The latest finished record of the occurrence at row occurrence of event.
    std::optional<Inspected> of(qint64 occurrence, const QString& event) const;
    bool isEmpty() const { return m_records.isEmpty(); }

private:
    struct Entry {
        QString event;
        Inspected inspected;
    };
    QHash<qint64, QList<Entry>> m_records;
};

} // namespace korvex::inspections
