/*
 * Turns the bytes of a calendar into maps the tests can query, in three passes. The first splits
 * off the physical lines and notes whether each ended in CR LF, the second joins folded lines into
 * logical ones, and the third files each name and value under the calendar or the open event.
 * Lookups then scan the events in file order.
 */
#include "icsfile.h"

#include <QFile>

namespace korvex::test {

namespace {

QString unescaped(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // Takes the backslash and its partner together, so an escaped backslash followed by n
        // stays a backslash and an n. A lone backslash at the end is kept.
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            out += next == QLatin1Char('n') || next == QLatin1Char('N') ? QLatin1Char('\n') : next;
        } else {
            out += value[i];
        }
    }
    return out;
}

} // namespace

IcsComponent IcsFile::event(const QString& summary) const {
    for (const IcsComponent& e : events)
        if (e[QStringLiteral("SUMMARY")] == summary)
            return e;
    return {};
}

QStringList IcsFile::uids() const {
    QStringList list;
    for (const IcsComponent& e : events)
        list << e[QStringLiteral("UID")];
    return list;
}

IcsFile readIcs(const QByteArray& bytes) {
    IcsFile file;
    file.physicalLines = bytes.split('\n');
    // Splitting "A\r\nB\r\n" gives a third, empty part, which shows that the last line was ended;
    // without it crlf starts out false.
    const bool lastEmpty = !file.physicalLines.isEmpty() && file.physicalLines.last().isEmpty();
    if (lastEmpty)
        file.physicalLines.removeLast();
    bool crlf = lastEmpty;
    QStringList logical;
    for (QByteArray& line : file.physicalLines) {
        if (line.endsWith('\r'))
            line.chop(1);
        else
            crlf = false;
        const QString text = QString::fromUtf8(line);
        if (text.startsWith(QLatin1Char(' ')) && !logical.isEmpty())
            logical.last() += text.mid(1);
        else
            logical << text;
    }
    IcsComponent* current = &file.calendar;
    for (const QString& line : logical) {
        // Only the first colon separates, so a value may hold more of them:
        // "DTSTART;VALUE=DATE:20250602" gives DTSTART and 20250602.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        const QString head = line.left(colon);
        const QString name = head.section(QLatin1Char(';'), 0, 0);
        const QString value = line.mid(colon + 1);
        if (name == QLatin1String("BEGIN") && value == QLatin1String("VEVENT")) {
            file.events.append(IcsComponent{});
            // Taken anew after each append, since growing the list can move its elements.
            current = &file.events.last();
        } else if (name == QLatin1String("END") && value == QLatin1String("VEVENT")) {
            current = &file.calendar;
        } else if (name != QLatin1String("BEGIN") && name != QLatin1String("END")) {
            const bool text = name == QLatin1String("SUMMARY") ||
                              name == QLatin1String("DESCRIPTION") || name == QLatin1String("NAME");
            current->values.insert(name, text ? unescaped(value) : value);
        }
    }
    file.complete = crlf && !logical.isEmpty() &&
                    logical.first() == QLatin1String("BEGIN:VCALENDAR") &&
                    logical.last() == QLatin1String("END:VCALENDAR");
    return file;
}

IcsFile readIcsFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return readIcs(f.readAll());
}

} // namespace korvex::test
