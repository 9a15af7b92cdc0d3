#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace korvex::report {

// The rows a report's detail band prints, one after the other. The engine knows rows only
// through this, so it is tested with rows in memory and prints from any store.
class RowSource {
public:
    virtual ~RowSource() = default;

    // Takes hold of the rows and stands on the first. end() follows every begin(), also one
    // that failed.
    virtual void begin() = 0;
    virtual bool atEnd() const = 0;
    // The value of field in the row the source stands on; a date as a QDate.
    virtual QVariant value(const QString& field) const = 0;
    virtual void next() = 0;
    // How many rows begin() found, for the progress shown.
    virtual int count() const = 0;
    // Lets go of the rows, leaving them as they were found.
    virtual void end() = 0;
};

// What a source throws when its rows cannot be read: the text the user is shown.
struct RowSourceError {
    QString message;
};

// The values of a report's parameters for one run, by parameter name.
using Parameters = QHash<QString, QString>;

} // namespace korvex::report
