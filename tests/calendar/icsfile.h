#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace korvex::test {

// A small reader of the iCalendar files the tests get: physical lines are unfolded, each
// property is kept by name (parameters dropped) with its value, text values unescaped.
struct IcsComponent {
    QMap<QString, QString> values;
    QString operator[](const QString& name) const { return values.value(name); }
};

struct IcsFile {
    QList<QByteArray> physicalLines; // as in the file, without their CR LF
    IcsComponent calendar;
    QList<IcsComponent> events;
    bool complete = false; // ends with END:VCALENDAR and every line ends in CR LF

    // The event with this summary; a default one when there is none.
    IcsComponent event(const QString& summary) const;
    QStringList uids() const;
};

IcsFile readIcs(const QByteArray& bytes);
IcsFile readIcsFile(const QString& path);

} // namespace korvex::test
