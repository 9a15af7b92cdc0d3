/*
 * Turns the command line into either checked Options or a text to print, and reports the first
 * thing wrong as a CalendarError. parseOptions() declares the options, lets Qt split the
 * arguments, answers help and version, and then tests the values one after another. Each refusal
 * goes through usage(), which never returns, and the code after a failed test counts on that.
 * Whether the folder exists or the output can be written is not looked at here.
 */
#include "calendar/options.h"

#include "calendar/calendarerror.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace korvex::calendar {

namespace {

const QString Program = QStringLiteral("korvex-calendar");

// Qt's own error texts may end in a full stop, which is cut because the hint in brackets follows.
// Both values go into one arg() call, so a %2 typed by the user stays as typed.
[[noreturn]] void usage(QString what) {
    if (what.endsWith(QLatin1Char('.')))
        what.chop(1);
    throw CalendarError(Failure::Usage, QStringLiteral("%1 (see %2 --help)").arg(what, Program));
}

// Dates are given as YYYY-MM-DD only, so that 05/06 can never mean two days.
QDate isoDate(const QString& option, const QString& text) {
    // The pattern checks the form and fromString() the calendar: 2024-2-3 fails the first,
    // 2024-02-30 passes it and fails the second.
    static const QRegularExpression form(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    const QDate date = form.match(text).hasMatch()
                           ? QDate::fromString(text, QStringLiteral("yyyy-MM-dd"))
                           : QDate();
    if (!date.isValid())
        usage(
            QStringLiteral("--%1: \"%2\" is not a date in the form YYYY-MM-DD").arg(option, text));
    return date;
}

// The exit statuses stand here as plain text, so a change to what CalendarError::exitCode()
// returns has to be made here as well.
QString helpText(const QCommandLineParser& parser) {
    return parser.helpText() +
           QStringLiteral(
               "\nOne all-day event per occurrence whose start date is in the range, with the "
               "state the\nchart shows today as its category. Exit status: 0 written, 2 bad "
               "options, 3 not an\napplication folder or unreadable settings, 4 Schedule "
               "missing, locked or damaged,\n5 the output cannot be written, 130 stopped "
               "before it was written.\n");
}

} // namespace

QString programVersion() {
    // QStringLiteral puts a prefix on the macro's text, so KORVEX_VERSION must be defined as a
    // quoted literal when this is compiled.
    return QStringLiteral(KORVEX_VERSION);
}

std::variant<Options, InfoText> parseOptions(const QStringList& arguments,
                                             const QString& currentFolder) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the schedule of a Korvex application folder as an iCalendar "
                       "file."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version."));
    const QCommandLineOption folder(
        QStringLiteral("folder"),
        QStringLiteral("The application folder (default: the current folder)."),
        QStringLiteral("DIR"));
    const QCommandLineOption from(QStringLiteral("from"),
                                  QStringLiteral("Only occurrences starting on or after DATE."),
                                  QStringLiteral("DATE"));
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("Only occurrences starting on or before DATE."),
                                QStringLiteral("DATE"));
    const QCommandLineOption event(
        QStringLiteral("event"),
        QStringLiteral("Only the event named NAME exactly; may be given more than once."),
        QStringLiteral("NAME"));
    const QCommandLineOption watch(
        QStringLiteral("watch"),
        QStringLiteral("Keep running and write the file again whenever the schedule has "
                       "changed, checking every SECONDS."),
        QStringLiteral("SECONDS"));
    const QCommandLineOption remind(
        QStringLiteral("remind"),
        QStringLiteral("Give every occurrence not yet finished a reminder DAYS days before its "
                       "start."),
        QStringLiteral("DAYS"));
    parser.addOptions({help, version, folder, from, to, event, watch, remind});
    parser.addPositionalArgument(QStringLiteral("OUTPUT.ics"),
                                 QStringLiteral("The file to write, or - for standard output."));

    // parse() only reports an error, where process() would print it and end the program itself,
    // past the handler in main().
    if (!parser.parse(arguments))
        usage(parser.errorText());
    // Answered before any value is tested, so --help works beside a bad date or without an output
    // file. An unknown option has already been refused above.
    if (parser.isSet(help))
        return InfoText{helpText(parser)};
    if (parser.isSet(version))
        return InfoText{QStringLiteral("%1 %2\n").arg(Program, programVersion())};

    // value() gives only the last of several values, so a repeated option would silently drop the
    // earlier ones. --event is not in the list because its values are gathered.
    for (const QCommandLineOption* single : {&folder, &from, &to, &watch, &remind}) {
        if (parser.values(*single).size() > 1)
            usage(QStringLiteral("--%1 is given more than once").arg(single->names().first()));
    }

    Options options;
    // isSet() tells an option left out from one given an empty value: the first takes
    // currentFolder, the second is refused below.
    options.folder = parser.isSet(folder) ? parser.value(folder) : currentFolder;
    if (options.folder.isEmpty())
        usage(QStringLiteral("--folder: the folder name is empty"));
    if (parser.isSet(from))
        options.filter.from = isoDate(QStringLiteral("from"), parser.value(from));
    if (parser.isSet(to))
        options.filter.to = isoDate(QStringLiteral("to"), parser.value(to));
    // Compared only when both ends are given. Equal dates pass and make a range of one day.
    if (options.filter.from.isValid() && options.filter.to.isValid() &&
        options.filter.from > options.filter.to)
        usage(QStringLiteral("--from %1 is later than --to %2")
                  .arg(parser.value(from), parser.value(to)));
    // Without --event this list is empty, which walkOccurrences() takes as every event.
    options.filter.events = parser.values(event);

    if (parser.isSet(watch)) {
        bool ok = false;
        const QString text = parser.value(watch);
        // toInt() clears ok for text that is no number and for one too large for an int. A plain 0
        // converts well but is refused by the range, because watchSeconds 0 means write once.
        options.watchSeconds = text.toInt(&ok);
        if (!ok || options.watchSeconds < 1 || options.watchSeconds > MaxWatchSeconds)
            usage(QStringLiteral("--watch: \"%1\" is not a number of seconds from 1 to %2")
                      .arg(text)
                      .arg(MaxWatchSeconds));
    }

    if (parser.isSet(remind)) {
        bool ok = false;
        const QString text = parser.value(remind);
        // Here 0 is a real value, a reminder with no days of lead, so "none" is the negative
        // default, which cannot be typed in.
        options.remindDays = text.toInt(&ok);
        if (!ok || options.remindDays < 0 || options.remindDays > MaxRemindDays)
            usage(QStringLiteral("--remind: \"%1\" is not a number of days from 0 to %2")
                      .arg(text)
                      .arg(MaxRemindDays));
    }

    // Qt counts a lone - as a positional argument, not as an option, so standard output arrives
    // here like a file name.
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        usage(QStringLiteral("no output file is named (- writes to standard output)"));
    if (positional.size() > 1)
        usage(QStringLiteral("one output file is named, not %1: %2")
                  .arg(positional.size())
                  .arg(positional.join(QStringLiteral(", "))));
    options.output = positional.first();
    if (options.output.isEmpty())
        usage(QStringLiteral("the output file name is empty"));
    // watchCalendar() looks for the output as a file at each check and writes again when it is
    // gone, which has no meaning for a stream.
    if (options.watchSeconds > 0 && options.output == QLatin1String("-"))
        usage(QStringLiteral("--watch needs an output file, not standard output"));
    return options;
}

} // namespace korvex::calendar
