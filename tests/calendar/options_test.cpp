// The command line: options, dates, the output, and one line naming what is wrong.
#include "calendar/calendarerror.h"
#include "calendar/options.h"

#include <gtest/gtest.h>

namespace korvex::test {
namespace {

using namespace calendar;

// Puts the program name in front, as in a real argument list, and gives /here as the folder to
// fall back on. std::get throws when the result is an InfoText, so a help or version text cannot
// pass for options; a CalendarError goes through to the caller.
Options parse(const QStringList& args) {
    const auto parsed = parseOptions(QStringList{QStringLiteral("korvex-calendar")} + args,
                                     QStringLiteral("/here"));
    return std::get<Options>(parsed);
}

TEST(CalendarOptions, ReadsEveryOption) {
    // Covers both spellings of a value, "--to=2025-12-31" and the value as the next argument. A
    // repeated --event adds to the list in order, and "Pumps; east" stays one name, not split at
    // the semicolon.
    const Options o = parse({"--folder", "/apps/Korvex", "--from", "2025-01-01", "--to=2025-12-31",
                             "--event", "Fire doors", "--event", "Pumps; east", "--watch", "60",
                             "--remind", "3", "plan.ics"});
    EXPECT_EQ(o.folder, QStringLiteral("/apps/Korvex"));
    EXPECT_EQ(o.filter.from, QDate(2025, 1, 1));
    EXPECT_EQ(o.filter.to, QDate(2025, 12, 31));
    EXPECT_EQ(o.filter.events, (QStringList{"Fire doors", "Pumps; east"}));
    EXPECT_EQ(o.watchSeconds, 60);
    EXPECT_EQ(o.remindDays, 3);
    EXPECT_EQ(o.output, QStringLiteral("plan.ics"));

    // A lone "-" is an output name, not an option, and the only argument that must be given.
    const Options plain = parse({"-"});
    EXPECT_EQ(plain.folder, QStringLiteral("/here"));
    EXPECT_FALSE(plain.filter.from.isValid());
    EXPECT_FALSE(plain.filter.to.isValid());
    EXPECT_TRUE(plain.filter.events.isEmpty());
    EXPECT_EQ(plain.watchSeconds, 0);
    // The default lies outside the 0 to 366 that --remind accepts, so "no reminders" and "on the
    // day itself" stay apart.
    EXPECT_EQ(plain.remindDays, -1);
    EXPECT_EQ(plain.output, QStringLiteral("-"));

    // The same day at both ends is one day; a file named like an option after "--".
    EXPECT_EQ(parse({"--from", "2025-02-28", "--to", "2025-02-28", "x.ics"}).filter.to,
              QDate(2025, 2, 28));
    EXPECT_EQ(parse({"--", "--odd.ics"}).output, QStringLiteral("--odd.ics"));
}

TEST(CalendarOptions, HelpAndVersionAreText) {
    for (const char* option : {"--help", "-h"}) {
        const auto parsed =
            parseOptions({QStringLiteral("korvex-calendar"), QLatin1String(option)}, {});
        // Stops the test before std::get would throw on the wrong alternative.
        ASSERT_TRUE(std::holds_alternative<InfoText>(parsed));
        const QString text = std::get<InfoText>(parsed).text;
        // Looks for single words only, so the wording and layout of the help can change without
        // touching this test.
        for (const char* word : {"--folder", "--from", "--to", "--event", "--watch", "OUTPUT.ics"})
            EXPECT_TRUE(text.contains(QLatin1String(word))) << word;
    }
    const auto version =
        parseOptions({QStringLiteral("korvex-calendar"), QStringLiteral("--version")}, {});
    EXPECT_EQ(std::get<InfoText>(version).text,
              QStringLiteral("korvex-calendar %1\n").arg(programVersion()));
}

TEST(CalendarOptions, AWrongCommandLineIsNamedInOneLine) {
    // The dates fail in different ways: month 13 and February 30 do not exist, 14.05.2025 has
    // another order, and 2025-5-14 lacks a zero, which a lenient parser would let through. The
    // rest covers ranges, options that exclude each other, repeats, missing values, and none or
    // two outputs.
    const struct {
        QStringList args;
        // The message without the pointer to --help, which the check below adds to each one.
        const char* message;
    } cases[] = {
        {{"--from", "2025-13-01", "x.ics"},
         "--from: \"2025-13-01\" is not a date in the form YYYY-MM-DD"},
        {{"--to", "2025-02-30", "x.ics"},
         "--to: \"2025-02-30\" is not a date in the form YYYY-MM-DD"},
        {{"--from", "14.05.2025", "x.ics"},
         "--from: \"14.05.2025\" is not a date in the form YYYY-MM-DD"},
        {{"--from", "2025-5-14", "x.ics"},
         "--from: \"2025-5-14\" is not a date in the form YYYY-MM-DD"},
        {{"--from", "2025-06-01", "--to", "2025-05-31", "x.ics"},
         "--from 2025-06-01 is later than --to 2025-05-31"},
        {{"--watch", "0", "x.ics"}, "--watch: \"0\" is not a number of seconds from 1 to 86400"},
        {{"--watch", "soon", "x.ics"},
         "--watch: \"soon\" is not a number of seconds from 1 to 86400"},
        {{"--watch", "5", "-"}, "--watch needs an output file, not standard output"},
        {{"--remind", "-1", "x.ics"}, "--remind: \"-1\" is not a number of days from 0 to 366"},
        {{"--remind", "soon", "x.ics"}, "--remind: \"soon\" is not a number of days from 0 to 366"},
        {{"--from", "2025-01-01", "--from", "2025-02-01", "x.ics"},
         "--from is given more than once"},
        {{"--colour", "x.ics"}, "Unknown option 'colour'"},
        {{"x.ics", "--from"}, "Missing value after '--from'"},
        {{}, "no output file is named (- writes to standard output)"},
        {{"a.ics", "b.ics"}, "one output file is named, not 2: a.ics, b.ics"},
        {{"--folder", "", "x.ics"}, "--folder: the folder name is empty"},
    };
    for (const auto& c : cases) {
        // The try stands inside the loop, so a case that is wrongly accepted is reported with its
        // arguments and the following ones still run.
        try {
            parse(c.args);
            ADD_FAILURE() << "accepted: " << qPrintable(c.args.join(QLatin1Char(' ')));
        } catch (const CalendarError& e) {
            // Usage is the kind of failure for a wrong command line; the program test expects exit
            // status 2 for such a case.
            EXPECT_EQ(e.failure(), Failure::Usage);
            EXPECT_EQ(e.message(),
                      QStringLiteral("%1 (see korvex-calendar --help)").arg(c.message));
        }
    }
}

} // namespace
} // namespace korvex::test
