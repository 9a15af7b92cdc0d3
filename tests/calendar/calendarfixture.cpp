// Test helper for the readers' test script: makes an application folder with a Schedule of
// the rows given on standard input, one a line, fields separated by tabs: start date, event,
// checklist, duration, time type, finished date (ISO dates; empty for none). In a field, \n
// stands for a line break, \t for a tab and \\ for a backslash.
// Arguments: the application folder, the company name.
#include "schedulerows.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

QString unescaped(const QString& field) {
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != QLatin1Char('\\') || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const QChar c = field[++i];
        out += c == QLatin1Char('n') ? QChar(u'\n') : c == QLatin1Char('t') ? QChar(u'\t') : c;
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    using namespace korvex::test;
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fputs("usage: calendar_fixture APPLICATION_FOLDER COMPANY < rows\n", stderr);
        return 2;
    }
    makeApplicationFolder(args[1], args[2]);
    QTextStream in(stdin);
    in.setEncoding(QStringConverter::Utf8);
    QString line;
    while (in.readLineInto(&line)) {
        if (line.isEmpty())
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() != 6) {
            std::fprintf(stderr, "not six fields: %s\n", qPrintable(line));
            return 2;
        }
        addRow(args[1], {QDate::fromString(f[0], Qt::ISODate), unescaped(f[1]), unescaped(f[2]),
                         f[3].toInt(), f[4], QDate::fromString(f[5], Qt::ISODate)});
    }
    return 0;
}
