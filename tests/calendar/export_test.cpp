// The calendar file: one all-day event per occurrence with its dates, title, description and
// state; UIDs that last; the filters; Schedule read as it stood and never changed.
#include "calendar/calendarerror.h"
#include "calendar/calendartext.h"
#include "calendar/folderidentity.h"
#include "calendar/icalwriter.h"
#include "calendarfixture.h"
#include "files.h"
#include "sharedfolders.h"
#include "store/errors.h"
#include "store/table.h"

#include <QBuffer>
#include <QDir>
#include <QStringDecoder>
#include <thread>

namespace korvex::test {
namespace {

using calendar::CalendarError;
using calendar::Failure;
using calendar::OccurrenceFilter;

QDate d(int y, int m, int day) {
    return QDate(y, m, day);
}

// UID -> DTSTART of every event.
QMap<QString, QString> startsByUid(const IcsFile& ics) {
    // Starts are kept by UID, so two events with one UID fall together into one entry. The size
    // checks in the tests below therefore also prove that the UIDs differ.
    QMap<QString, QString> starts;
    for (const IcsComponent& e : ics.events)
        starts.insert(e[QStringLiteral("UID")], e[QStringLiteral("DTSTART")]);
    return starts;
}

// --- dates -----------------------------------------------------------------------------------

struct DateCase {
    // Becomes the last part of the test's name through the generator at the end of the suite, so
    // it must be unique and hold only letters, digits and underscores.
    const char* name;
    // The event name stays empty here; the test fills it in.
    ScheduleRow row;
    // Written as the file has it, YYYYMMDD without separators, since the test compares text and
    // not dates.
    const char* start;
    const char* end; // the day after the last day
};

// Joins the folder fixture with the parameter, so each case runs in an application folder of its
// own and finds only its own row.
class CalendarDates : public CalendarTest, public ::testing::WithParamInterface<DateCase> {};

// Each case is checked twice: through the reader, which gives the bare values, and in the raw
// file, where the form of the property shows as well.
TEST_P(CalendarDates, AnAllDayEventFromTheStartToTheDayAfterTheEndDate) {
    ScheduleRow row = GetParam().row;
    row.event = QStringLiteral("Inspection");
    addRow(app, row);
    const IcsFile ics = write();
    // Stops here when there is no event, because first() must not be called on an empty list.
    ASSERT_EQ(ics.events.size(), 1);
    const IcsComponent e = ics.events.first();
    EXPECT_EQ(e[QStringLiteral("DTSTART")], QLatin1String(GetParam().start));
    EXPECT_EQ(e[QStringLiteral("DTEND")], QLatin1String(GetParam().end));
    // Split at CRLF, the line ending of the iCalendar format. contains() compares whole lines, so
    // a start written with a time, or without VALUE=DATE, would not be found.
    const QStringList lines = QString::fromUtf8(readFile(output())).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.contains(QStringLiteral("DTSTART;VALUE=DATE:%1").arg(GetParam().start)));
    EXPECT_TRUE(lines.contains(QStringLiteral("DTEND;VALUE=DATE:%1").arg(GetParam().end)));
}

// The expected end is the end date plus one day, as DTEND names the first day that no longer
// belongs to the event. Months, quarters and years stop at the last day of a shorter month: 31
// January 2025 plus a month is 28 February, so DTEND is 1 March; 30 November plus a quarter is 28
// February 2026; 29 February 2024 plus a year is 28 February 2025. A week from 29 December ends on
// 5 January, giving 6 January.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalendarDates,
    ::testing::Values(
        // A duration of no days ends on its start date: one day in the calendar.
        DateCase{
            "NoDays", {d(2025, 3, 5), {}, {}, 0, QStringLiteral("Day")}, "20250305", "20250306"},
        // One day ends on the day after it starts, as on the chart.
        DateCase{
            "OneDay", {d(2025, 3, 5), {}, {}, 1, QStringLiteral("Day")}, "20250305", "20250307"},
        DateCase{"EndsAtMonthsEnd",
                 {d(2025, 1, 31), {}, {}, 1, QStringLiteral("Month")},
                 "20250131",
                 "20250301"},
        DateCase{"LeapFebruary",
                 {d(2024, 1, 31), {}, {}, 1, QStringLiteral("Month")},
                 "20240131",
                 "20240301"},
        DateCase{"AcrossTheYearEnd",
                 {d(2025, 12, 29), {}, {}, 1, QStringLiteral("Week")},
                 "20251229",
                 "20260106"},
        DateCase{"Quarter",
                 {d(2025, 11, 30), {}, {}, 1, QStringLiteral("Quarter")},
                 "20251130",
                 "20260301"},
        DateCase{"YearFrom29February",
                 {d(2024, 2, 29), {}, {}, 1, QStringLiteral("Year")},
                 "20240229",
                 "20250301"},
        // No time type: the chart ends it today, before its start; the calendar gives it a day.
        DateCase{"NoTimeType",
                 {d(2025, 6, 1), {}, {}, 3, QStringLiteral("Fortnight")},
                 "20250601",
                 "20250602"}),
    [](const auto& param) { return std::string(param.param.name); });

// --- states ----------------------------------------------------------------------------------

TEST_F(CalendarTest, TheCategoryIsTheStateTheChartShowsOnTheDayOfTheExport) {
    // Today is 2025-05-14.
    const struct {
        // Rows that give only a date and a name take the other fields from the defaults of
        // ScheduleRow. The expected states rest on an end one day after the start: 13 May ends on
        // the 14th, which is today and not yet overdue. The names must differ, as the events are
        // looked up by them.
        ScheduleRow row;
        // "Done" has the same start as "Ended yesterday", but its finished date makes it Finished
        // and not Overdue.
        const char* category;
    } cases[] = {
        {{d(2025, 5, 14), QStringLiteral("Starts today")}, "Coming"},
        {{d(2025, 5, 13), QStringLiteral("Ends today")}, "Begun"},
        {{d(2025, 5, 12), QStringLiteral("Ended yesterday")}, "Overdue"},
        {{d(2025, 5, 12), QStringLiteral("Done"), QStringLiteral("Pumps"), 1, QStringLiteral("Day"),
          d(2025, 5, 12)},
         "Finished"},
        {{d(2026, 1, 1), QStringLiteral("Next year")}, "Coming"},
    };
    for (const auto& c : cases)
        addRow(app, c.row);
    const IcsFile ics = write();
    // Counted before the lookups, so an event too many is noticed as well as one that is missing.
    ASSERT_EQ(ics.events.size(), int(std::size(cases)));
    for (const auto& c : cases)
        EXPECT_EQ(ics.event(c.row.event)[QStringLiteral("CATEGORIES")], QLatin1String(c.category))
            << qPrintable(c.row.event);

    // A day later the one that started today has begun.
    clock.advanceDays(1);
    // The row is unchanged and only the clock has moved: the start, 14 May, now lies before today,
    // 15 May. The state is thus worked out anew at each export.
    EXPECT_EQ(write().event(QStringLiteral("Starts today"))[QStringLiteral("CATEGORIES")],
              QStringLiteral("Begun"));
}

// --- texts -----------------------------------------------------------------------------------

TEST_F(CalendarTest, TheTitleIsTheEventsNameOnOneLineEscapedAndFoldedByLibical) {
    // The text has 40 characters and is filled up to 50 with a letter that takes two octets in
    // UTF-8, so characters and octets differ in number.
    const QString fifty =
        QStringLiteral("Sprinkler system and fire alarms, block ").leftJustified(50, QChar(0x00C5));
    // leftJustified() does not shorten a longer text, so this guards the length if the wording is
    // changed.
    ASSERT_EQ(fifty.size(), 50);
    const struct {
        QString name;
        // The title as read back, with escapes and folds undone. CR LF counts as one break and
        // gives one space, not two. The bell becomes a space beside the one already there, hence
        // two, while the tab stays. Fifty two-octet letters are 100 octets, 108 with "SUMMARY:",
        // so that title has to be folded.
        QString summary;
    } cases[] = {
        {QStringLiteral("Åsa's pumps"), QStringLiteral("Åsa's pumps")},
        {QStringLiteral("Doors; east, west"), QStringLiteral("Doors; east, west")},
        {QStringLiteral("Back\\slash"), QStringLiteral("Back\\slash")},
        {QStringLiteral("First line\nsecond line"), QStringLiteral("First line second line")},
        {QStringLiteral("Old\r\nbreak"), QStringLiteral("Old break")},
        {fifty, fifty},
        {QString(50, QChar(0x00C5)), QString(50, QChar(0x00C5))},
        {QStringLiteral("Bell\x07 and tab\t"), QStringLiteral("Bell  and tab\t")},
    };
    for (const auto& c : cases)
        addRow(app, {d(2025, 6, 1), c.name});
    const IcsFile ics = write();
    ASSERT_EQ(ics.events.size(), int(std::size(cases)));
    // Looked up by the expected title, so a title that was escaped or cleaned differently is not
    // found and shows as an event without values.
    for (const auto& c : cases)
        EXPECT_FALSE(ics.event(c.summary).values.isEmpty()) << qPrintable(c.summary);

    // Lines of at most 75 octets, none ending inside a UTF-8 character.
    int folded = 0;
    // These are the lines as they stand in the file, before folded ones are joined again.
    for (const QByteArray& line : ics.physicalLines) {
        EXPECT_LE(line.size(), 75) << line.constData();
        // A new decoder for each line, as a decoder carries state from call to call. If a fold cut
        // a character in two, the next line would hold a stray second octet after its leading
        // space, which is an error when decoded from the start.
        QStringDecoder utf8(QStringDecoder::Utf8);
        // The decoding happens in this conversion to QString, so it must come before hasError() is
        // asked, although the text itself is not used.
        const QString text = utf8(line);
        EXPECT_FALSE(utf8.hasError()) << line.toHex().constData();
        // A continuation line begins with a space.
        folded += line.startsWith(' ') ? 1 : 0;
    }
    // Without a single folded line the checks above would say nothing about folding.
    EXPECT_GT(folded, 0);
}

// The three rows cover the parts that may vary: a plural unit and a finished date, an empty
// checklist that leaves out its whole line, and an unknown time type that is written as it stands,
// without a plural.
TEST_F(CalendarTest, TheDescriptionHoldsChecklistDurationAndFinishedDate) {
    addRow(app, {d(2025, 6, 2), QStringLiteral("Weekly"), QStringLiteral("Fire doors, east"), 2,
                 QStringLiteral("Week"), d(2025, 6, 3)});
    addRow(app, {d(2025, 6, 2), QStringLiteral("Monthly"), QString(), 1, QStringLiteral("Month")});
    addRow(app, {d(2025, 6, 2), QStringLiteral("Odd"), QStringLiteral("X"), 3,
                 QStringLiteral("Fortnight")});
    const IcsFile ics = write();
    EXPECT_EQ(
        ics.event(QStringLiteral("Weekly"))[QStringLiteral("DESCRIPTION")],
        QStringLiteral("Checklist: Fire doors, east\nDuration: 2 weeks\nFinished: 2025-06-03"));
    EXPECT_EQ(ics.event(QStringLiteral("Monthly"))[QStringLiteral("DESCRIPTION")],
              QStringLiteral("Duration: 1 month"));
    EXPECT_EQ(ics.event(QStringLiteral("Odd"))[QStringLiteral("DESCRIPTION")],
              QStringLiteral("Checklist: X\nDuration: 3 Fortnight"));
}

TEST_F(CalendarTest, EachOccurrenceOfAnEventHasItsOwnDescription) {
    // Descriptions repeat and are made once; rows of one event still each get their own.
    const struct {
        // Neighbouring rows differ in the checklist, the duration or the finished date, while the
        // third repeats the first and the last repeats the second. A description reused on too few
        // of these fields, or simply from the row before, would be wrong somewhere.
        ScheduleRow row;
        const char* description;
    } cases[] = {
        {{d(2025, 1, 6), QStringLiteral("Pumps"), QStringLiteral("A"), 1, QStringLiteral("Week"),
          d(2025, 1, 7)},
         "Checklist: A\nDuration: 1 week\nFinished: 2025-01-07"},
        {{d(2025, 1, 13), QStringLiteral("Pumps"), QStringLiteral("A"), 1, QStringLiteral("Week")},
         "Checklist: A\nDuration: 1 week"},
        {{d(2025, 1, 20), QStringLiteral("Pumps"), QStringLiteral("A"), 1, QStringLiteral("Week"),
          d(2025, 1, 7)},
         "Checklist: A\nDuration: 1 week\nFinished: 2025-01-07"},
        {{d(2025, 1, 27), QStringLiteral("Pumps"), QStringLiteral("B"), 1, QStringLiteral("Week")},
         "Checklist: B\nDuration: 1 week"},
        {{d(2025, 2, 3), QStringLiteral("Pumps"), QStringLiteral("A"), 2, QStringLiteral("Week")},
         "Checklist: A\nDuration: 2 weeks"},
        {{d(2025, 2, 10), QStringLiteral("Pumps"), QStringLiteral("A"), 1, QStringLiteral("Week")},
         "Checklist: A\nDuration: 1 week"},
    };
    for (const auto& c : cases)
        addRow(app, c.row);
    const IcsFile ics = write();
    ASSERT_EQ(ics.events.size(), int(std::size(cases)));
    // Compared by position: the rows share one event name and their start dates rise, so the
    // file's order is the order of the cases.
    for (int i = 0; i < ics.events.size(); ++i)
        EXPECT_EQ(ics.events[i][QStringLiteral("DESCRIPTION")], QLatin1String(cases[i].description))
            << i;
}

TEST(CalendarWriter, AUidTooLongForOneLineIsFoldedByLibical) {
    // A UUID keeps every UID on one line; a longer identity shows the UID made whole by libical.
    for (const QString& identity :
         {QStringLiteral("0e0fcb0a-ef13-4ac5-aa80-b143cd895b35"), QString(80, QLatin1Char('x'))}) {
        // The writer takes any device, so the identity can be chosen freely here, without an
        // application folder.
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        calendar::ICalWriter writer(out, {QStringLiteral("Plan"), identity,
                                          QDateTime(QDate(2025, 5, 14), QTime(8, 0), Qt::UTC)});
        calendar::Occurrence o;
        o.event = QStringLiteral("Pumps");
        // Start and end on the same day make a valid occurrence of one day.
        o.start = o.end = QDate(2025, 6, 2);
        // The same occurrence is added twice with only the row id changed, a short one and a long
        // one, so that the UIDs may differ only in their leading digits.
        for (const qint64 rowId : {7LL, 1234567890123LL}) {
            o.rowId = rowId;
            writer.add(o);
        }
        // The calendar is closed by this call, so the buffer is read only afterwards.
        writer.finish();
        const IcsFile ics = readIcs(out.data());
        ASSERT_EQ(ics.events.size(), 2);
        // A UID is the row id followed by this suffix, which is made from the event name and the
        // identity and ends in "@" and the identity.
        const QString suffix = QString::fromLatin1(calendar::uidSuffix(o.event, identity));
        EXPECT_TRUE(suffix.endsWith(QLatin1Char('@') + identity));
        EXPECT_EQ(ics.uids(), (QStringList{QStringLiteral("7") + suffix,
                                           QStringLiteral("1234567890123") + suffix}));
        // With the identity of 80 characters the UID alone is longer than 75 octets, so it passes
        // only if it is folded; uids() above has already shown that it joins up again unharmed.
        for (const QByteArray& line : ics.physicalLines)
            EXPECT_LE(line.size(), 75);
        // The time given to the writer, 08:00 UTC on 14 May 2025, in the basic form whose Z marks
        // UTC.
        EXPECT_EQ(ics.events[0][QStringLiteral("DTSTAMP")], QStringLiteral("20250514T080000Z"));
    }
}

TEST_F(CalendarTest, TheCalendarIsNamedAfterTheCompany) {
    // Made again over the folder from SetUp, this time with a company name. The semicolon and
    // comma need escaping in the file and must come back plain.
    makeApplicationFolder(app, QStringLiteral("Åkesson; Sons, Ltd"));
    IcsFile ics = write();
    EXPECT_TRUE(ics.complete);
    EXPECT_EQ(ics.calendar[QStringLiteral("NAME")], QStringLiteral("Åkesson; Sons, Ltd plan"));
    // The same name stands under NAME and under X-WR-CALNAME, which many calendar programs read
    // instead, so the two have to agree.
    EXPECT_EQ(ics.calendar[QStringLiteral("X-WR-CALNAME")],
              QStringLiteral("Åkesson; Sons, Ltd plan"));
    EXPECT_EQ(ics.calendar[QStringLiteral("VERSION")], QStringLiteral("2.0"));
    // No rows were added: an empty Schedule still gives a complete calendar.
    EXPECT_TRUE(ics.events.isEmpty());

    // No settings file: no company name.
    ASSERT_TRUE(QFile::remove(QDir(app).filePath(QStringLiteral("Databases/Korvex.ini"))));
    EXPECT_EQ(write().calendar[QStringLiteral("NAME")], QStringLiteral("Korvex plan"));
}

// --- UIDs ------------------------------------------------------------------------------------

TEST_F(CalendarTest, AnOccurrenceKeepsItsUidWhenOthersComeAndWhenItIsMoved) {
    // The id is kept because the row is moved by it further down.
    const qint64 moved = addRow(app, {d(2025, 6, 2), QStringLiteral("Fire doors")});
    addRow(app, {d(2025, 9, 1), QStringLiteral("Fire doors")});
    const QMap<QString, QString> first = startsByUid(write());
    ASSERT_EQ(first.size(), 2);
    // A lookup from value to key, which is clear only because the two starts differ.
    const QString movedUid = first.key(QStringLiteral("20250602"));

    // Another occurrence of the same event and one of another event come.
    addRow(app, {d(2025, 7, 1), QStringLiteral("Pumps")});
    // Starts before both existing rows of the same event, so a UID built from an occurrence's
    // place in its series would shift here.
    addRow(app, {d(2025, 5, 1), QStringLiteral("Fire doors")});
    // Not const, as it is edited below into the map expected after the move.
    QMap<QString, QString> second = startsByUid(write());
    ASSERT_EQ(second.size(), 4);
    // value() gives an empty string for a UID that has gone, so a lost UID fails here just as a
    // changed date does.
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        EXPECT_EQ(second.value(it.key()), it.value());

    // Moved: the same UID, the new date; nothing else changes.
    moveRow(app, moved, d(2025, 6, 16));
    const QMap<QString, QString> third = startsByUid(write());
    second[movedUid] = QStringLiteral("20250616");
    // Comparing the whole maps also shows that no UID was added or dropped by the move.
    EXPECT_EQ(third, second);

    // An id that the table gives again after a delete names another occurrence when the new
    // row is another event's.
    const qint64 last = addRow(app, {d(2025, 8, 1), QStringLiteral("Lifts")});
    const QString lastUid = startsByUid(write()).key(QStringLiteral("20250801"));
    deleteRow(app, last);
    // The rest of the test needs the id to be given again, so it stops if the table hands out a
    // new one. Id and start date are then the same as before, and only the event name can make the
    // UID differ.
    ASSERT_EQ(addRow(app, {d(2025, 8, 1), QStringLiteral("Ladders")}), last);
    const QMap<QString, QString> fourth = startsByUid(write());
    EXPECT_FALSE(fourth.contains(lastUid));
    // The four from before and "Ladders".
    EXPECT_EQ(fourth.size(), 5);
}

TEST_F(CalendarTest, TwoApplicationFoldersWithTheSameRowsNeverShareAUid) {
    const QString other = makeApplicationFolder(root.mkdir(QStringLiteral("Other")));
    // The same rows in the same order in both folders, so only the identity of the folder can tell
    // their UIDs apart.
    for (const QString& folder : {app, other}) {
        addRow(folder, {d(2025, 6, 2), QStringLiteral("Fire doors")});
        addRow(folder, {d(2025, 7, 1), QStringLiteral("Pumps")});
    }
    const QStringList here = write().uids();
    calendar::exportCalendar({other, {}, root.file(QStringLiteral("other.ics"))}, clock);
    const QStringList there = readIcsFile(root.file(QStringLiteral("other.ics"))).uids();
    // The sizes come first, since the loop below would pass on an empty list.
    ASSERT_EQ(here.size(), 2);
    ASSERT_EQ(there.size(), 2);
    for (const QString& uid : here)
        EXPECT_FALSE(there.contains(uid)) << qPrintable(uid);

    // Each folder keeps its identity from one export to the next.
    EXPECT_EQ(write().uids(), here);
}

TEST_F(CalendarTest, TheFolderIdentityIsMadeOnceAndADamagedOneIsNotReplaced) {
    const QString databases = QDir(app).filePath(QStringLiteral("Databases"));
    // Tells whether the call made the identity or found it.
    bool made = false;
    const QString identity = calendar::folderIdentity(databases, &made);
    EXPECT_TRUE(made);
    // Passing the same flag, still true from the first call, shows that it is set to false when
    // the identity is found and not merely left alone.
    EXPECT_EQ(calendar::folderIdentity(databases, &made), identity);
    EXPECT_FALSE(made);

    // Programs making it at once agree on one.
    for (int round = 0; round < 10; ++round) {
        // A new folder each round, so that both threads start without an identity file.
        const QString folder = root.mkdir(QStringLiteral("Race%1").arg(round));
        // Each thread writes only its own string, and both are read only after the joins, so they
        // need no lock.
        QString a, b;
        std::thread one([&] { a = calendar::folderIdentity(folder); });
        std::thread two([&] { b = calendar::folderIdentity(folder); });
        one.join();
        two.join();
        EXPECT_EQ(a, b);
        // Only the identity file may remain, so whichever thread came second has left no file of
        // its own behind.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{calendar::IdentityFileName});
    }

    const QString file = QDir(databases).filePath(calendar::IdentityFileName);
    ASSERT_TRUE(writeFile(file, "not an identity\n"));
    // An earlier calendar, to show that the failed export does not touch it.
    ASSERT_TRUE(writeFile(output(), "earlier"));
    try {
        write();
        // Reached only if the export did not throw.
        FAIL() << "a damaged identity was used";
    } catch (const CalendarError& e) {
        EXPECT_EQ(e.failure(), Failure::Folder);
        // The message has to name the damaged file, in the platform's own way of writing paths, so
        // that the user can find it.
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(file))) << e.what();
    }
    // A new identity would change the UID of every event, and calendar programs would take them
    // all for new ones. The damaged file therefore stays as it is and the export fails.
    EXPECT_EQ(readFile(file), "not an identity\n");
    EXPECT_EQ(readFile(output()), "earlier");
}

// Everyone who uses the folder reads its identity and the calendar written there; a calendar
// written again keeps the rights it had.
TEST_F(CalendarTest, TheIdentityAndTheCalendarGetTheRightsOfTheirFolder) {
    // The steps run once for each kind of shared folder, and the order matters: a new file takes
    // the folder's rights, and only a file that exists already can show that its own rights are
    // kept.
    forEachSharedFolder(root.path(), [&](const SharedFolder& kind, const QString& folder) {
        const QString identity = QDir(folder).filePath(calendar::IdentityFileName);
        // Called only for the file it makes; the identity itself is not needed.
        calendar::folderIdentity(folder);
        expectFolderRights(identity, kind);
        const QString ics = QDir(folder).filePath(QStringLiteral("plan.ics"));
        calendar::exportCalendar({app, {}, ics}, clock);
        expectFolderRights(ics, kind);
        // Rights unlike those a new file gets in this folder, so that the next export can be seen
        // to keep them and not set them afresh.
        giveOddRights(ics);
        calendar::exportCalendar({app, {}, ics}, clock);
        expectOddRights(ics);
    });
}

// --- filters ---------------------------------------------------------------------------------

TEST_F(CalendarTest, FromToAndEventFiltersIncludeBothEnds) {
    // The dates stand on and next to the limits used below: 31 January and 1 February lie on
    // either side of a "to" date. "A" and "a" are two different events.
    addRow(app, {d(2025, 1, 1), QStringLiteral("A")});
    addRow(app, {d(2025, 1, 31), QStringLiteral("A")});
    addRow(app, {d(2025, 2, 1), QStringLiteral("A")});
    addRow(app, {d(2025, 1, 15), QStringLiteral("B")});
    addRow(app, {d(2025, 1, 20), QStringLiteral("a")});
    addRow(app, {QDate(), QStringLiteral("A")}); // no start date: no bar, no event

    const struct {
        // From, to and event names. A null date sets no limit at that end, and an empty list lets
        // every event through.
        OccurrenceFilter filter;
        // By event name and then by start, with capitals before small letters, so "a" comes after
        // "B". Names given as B, A still yield A first: the filter does not set the order.
        QStringList expected; // event and start, in the file's order
    } cases[] = {
        {{}, {"A 20250101", "A 20250131", "A 20250201", "B 20250115", "a 20250120"}},
        {{d(2025, 1, 15), {}, {}}, {"A 20250131", "A 20250201", "B 20250115", "a 20250120"}},
        {{{}, d(2025, 1, 31), {}}, {"A 20250101", "A 20250131", "B 20250115", "a 20250120"}},
        {{d(2025, 1, 31), d(2025, 1, 31), {}}, {"A 20250131"}},
        {{{}, {}, {QStringLiteral("A")}}, {"A 20250101", "A 20250131", "A 20250201"}},
        {{{}, d(2025, 1, 15), {QStringLiteral("B"), QStringLiteral("A")}},
         {"A 20250101", "B 20250115"}},
        {{{}, {}, {QStringLiteral("C")}}, {}},
        {{d(2025, 3, 1), {}, {}}, {}},
    };
    for (const auto& c : cases) {
        QStringList got;
        for (const IcsComponent& e : write(c.filter).events)
            got << e[QStringLiteral("SUMMARY")] + QLatin1Char(' ') + e[QStringLiteral("DTSTART")];
        EXPECT_EQ(got, c.expected) << qPrintable(c.filter.from.toString(Qt::ISODate)) << " "
                                   << qPrintable(c.filter.to.toString(Qt::ISODate)) << " "
                                   << qPrintable(c.filter.events.join(QLatin1Char(',')));
    }
}

// --- the table -------------------------------------------------------------------------------

TEST_F(CalendarTest, ScheduleIsReadSharedAndNeverChanged) {
    addRow(app, {d(2025, 6, 2), QStringLiteral("Fire doors")});
    write(); // the folder identity is made once
    const QString databases = QDir(app).filePath(QStringLiteral("Databases"));
    // Taken after the first export, because the identity file which that one makes would otherwise
    // count as a change.
    const QMap<QString, QByteArray> before = snapshot(databases);

    // Another program has it open with a row being typed, as the scheduling window does.
    store::Table korvex;
    korvex.setDatabaseName(databases);
    korvex.setTableName(QStringLiteral("Schedule"));
    korvex.open();
    // The new row is begun but not posted, so the export must find one event and not two.
    korvex.append();
    korvex.setValue(QStringLiteral("Event"), QStringLiteral("Typed"));
    const IcsFile ics = write();
    EXPECT_EQ(ics.events.size(), 1);
    // Compared while the row is still being typed; the post() that follows changes the table
    // itself.
    EXPECT_EQ(snapshot(databases), before);
    korvex.post();
    // Closed before the next part, which needs the table for itself.
    korvex.close();

    // Held exclusively by another program: a clear failure, the earlier file kept.
    store::Table holder;
    holder.setDatabaseName(databases);
    holder.setTableName(QStringLiteral("Schedule"));
    holder.setOpenMode(store::Table::OpenMode::Exclusive);
    holder.open();
    // The calendar from the successful export above, which the failing one must leave byte for
    // byte.
    const QByteArray earlier = readFile(output());
    try {
        write();
        FAIL() << "an exclusively held table was read";
    } catch (const CalendarError& e) {
        EXPECT_EQ(e.failure(), Failure::Table);
        EXPECT_TRUE(e.message().contains(QStringLiteral("opened exclusively"))) << e.what();
    }
    EXPECT_EQ(readFile(output()), earlier);
}

TEST_F(CalendarTest, AChangeSavedWhileTheTableIsReadIsReadAgainWhole) {
    // Enough rows for the walk to ask at least once whether to stop; without that call no row
    // would be added.
    addRows(app, QStringLiteral("Daily"), d(2025, 1, 1), 10000);
    int asked = 0;
    // The walk asks whether to stop now and then; the first time, another program saves a row
    // that the walk has passed already (the rows go by event name).
    const calendar::StopCheck saveMeanwhile = [&] {
        // Only the first call adds a row. Adding one at each call would change the table again
        // during every new reading. "Added meanwhile" sorts before "Daily", so a walk that simply
        // went on would miss it.
        if (asked++ == 0)
            addRow(app, {d(2025, 1, 1), QStringLiteral("Added meanwhile")});
        // Never asks for a stop, as the check serves here only as a way into the middle of the
        // walk.
        return false;
    };
    const calendar::ExportResult result = calendar::exportCalendar(request(), clock, saveMeanwhile);
    // The 10000 daily rows and the one added, each counted once although the reading began again.
    EXPECT_EQ(result.events, 10001);
    const IcsFile ics = readIcsFile(output());
    EXPECT_EQ(ics.events.size(), 10001);
    EXPECT_FALSE(ics.event(QStringLiteral("Added meanwhile")).values.isEmpty());
}

TEST_F(CalendarTest, AStopLeavesTheEarlierFileAsItWas) {
    // Enough rows for the stop check to be asked during the walk.
    addRows(app, QStringLiteral("Daily"), d(2025, 1, 1), 5000);
    ASSERT_TRUE(writeFile(output(), "earlier"));
    try {
        // Asks for a stop at the first chance.
        calendar::exportCalendar(request(), clock, [] { return true; });
        FAIL() << "not stopped";
    } catch (const CalendarError& e) {
        EXPECT_EQ(e.failure(), Failure::Stopped);
    }
    EXPECT_EQ(readFile(output()), "earlier");
    // The calendar is written directly into the root folder, so a part-written file left there
    // would be listed. The application folder is a directory and is not among the files.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files), QStringList{QStringLiteral("plan.ics")});
}

} // namespace
} // namespace korvex::test
