/*
 * Tests the life of the working table ScheduleM: how it is defined from the template ScheduleTemp,
 * emptied, filled and left after a failure. A typical test may first replace the template, then
 * adds occurrences, calls prepare() to get ScheduleM ready, and fills it through printAll() or a
 * copy function. The template must be replaced before prepare(), which takes the definitions from
 * it. The last tests copy picked occurrences by bookmark instead of a whole date range.
 */
#include "planprintfixture.h"

#include <functional>
#include <optional>

using namespace korvex;
using namespace korvex::planprint;

namespace {

const QDate March1(2005, 3, 1);
const QDate March31(2005, 3, 31);

// Deletes ScheduleTemp and creates it again with the given definitions; without any, the folder is
// left with no template. The delete comes first because the create call is for a missing table.
void replaceTemplate(const QString& folder, const std::optional<store::TableDefs>& defs) {
    store::Table t;
    t.setDatabaseName(folder);
    t.setTableName(store::tables::ScheduleTemp);
    t.deleteTable();
    if (defs)
        store::createTableIfMissing(folder, store::tables::ScheduleTemp, *defs);
}

// Starts from the standard layout and applies one change, so a case differs from a good template
// just where it says.
store::TableDefs layoutWith(const std::function<void(store::TableDefs&)>& change) {
    store::TableDefs defs = store::layouts::scheduleTemp();
    change(defs);
    return defs;
}

class PlanPrintWorkTable : public test::PlanPrintFixture {};

TEST_F(PlanPrintWorkTable, SecondPrintStartsEmpty) {
    addRow(QStringLiteral("A"), QDate(2005, 3, 10));
    addRow(QStringLiteral("B"), QDate(2005, 6, 10));
    prepare();
    printAll(March1, March31);
    EXPECT_EQ(workRows(), QStringList{"A 2005-03-10"});
    scheduleM.close(); // the first print's windows go

    prepare();
    // The row of the first print must be gone before the second fill. A in the list below would
    // mean that the table was added to and not started afresh.
    EXPECT_TRUE(workRows().isEmpty());
    printAll(QDate(2005, 6, 1), QDate(2005, 6, 30));
    EXPECT_EQ(workRows(), QStringList{"B 2005-06-10"});
}

TEST_F(PlanPrintWorkTable, ClearKeepsTheHandleAsItWas) {
    addRow(QStringLiteral("A"), QDate(2005, 3, 10));
    prepare();
    fillAllEvents(table, scheduleM, March1, March31, clock);
    // The table is emptied through a closed handle here, and the handle must come back closed. The
    // next fill leaves it open, and the second clear must then keep it open.
    scheduleM.close();
    ClearWorkTable(scheduleM);
    EXPECT_FALSE(scheduleM.isOpen());
    fillAllEvents(table, scheduleM, March1, March31, clock);
    ClearWorkTable(scheduleM);
    EXPECT_TRUE(scheduleM.isOpen());
    EXPECT_EQ(scheduleM.recordCount(), 0);
}

// The first B must already be in the table when the second is refused, so an empty table
// afterwards shows that the rows copied before the error were removed too.
TEST_F(PlanPrintWorkTable, FailedFillLeavesNoRows) {
    // A unique EventStart in the template refuses the second of two equal keys.
    replaceTemplate(folder.path(),
                    layoutWith([](store::TableDefs& d) { d.indexes.front().unique = true; }));
    addRow(QStringLiteral("A"), QDate(2005, 3, 1));
    addRow(QStringLiteral("B"), QDate(2005, 3, 2));
    addRow(QStringLiteral("B"), QDate(2005, 3, 2));
    prepare();
    EXPECT_THROW(printAll(March1, March31), store::DbError);
    EXPECT_TRUE(workRows().isEmpty());
}

// ScheduleM's definitions when the first print of a run creates it.
struct TemplateCase {
    const char* name;
    std::optional<store::TableDefs> tmpl; // none: ScheduleTemp is missing
};

class PlanPrintTemplate : public test::PlanPrintFixture,
                          public ::testing::WithParamInterface<TemplateCase> {};

// Runs before ScheduleM exists, so its definitions can come only from the template or, when that
// is missing, from the standard layout.
TEST_P(PlanPrintTemplate, DefinesScheduleMAndPrints) {
    replaceTemplate(folder.path(), GetParam().tmpl);
    addRow(QStringLiteral("A"), QDate(2005, 3, 10));
    prepare();
    // The whole definitions are compared, so a field or size lost in the copy would fail here even
    // if the rows still fitted.
    EXPECT_EQ(scheduleM.defs(), GetParam().tmpl.value_or(store::layouts::scheduleTemp()));
    EXPECT_EQ(printAll(March1, March31), 1);
    EXPECT_EQ(workRows(), QStringList{"A 2005-03-10"});
}

// The second template has a wider Event and an additional Note field. Both must reach ScheduleM,
// and a field that the working rows do not know must not stop the print.
INSTANTIATE_TEST_SUITE_P(
    PlanPrint, PlanPrintTemplate,
    ::testing::Values(TemplateCase{"MissingGivesTheLayout", std::nullopt},
                      TemplateCase{
                          "WiderTemplateIsCopied", layoutWith([](store::TableDefs& d) {
                              d.fields[2].size = 80; // Event
                              d.fields.append({QStringLiteral("Note"), store::FieldType::Text, 30});
                          })}),
    [](const ::testing::TestParamInfo<TemplateCase>& p) { return std::string(p.param.name); });

// A template the working rows do not fit is refused before ScheduleM is touched.
struct UnfitCase {
    const char* name;
    store::TableDefs tmpl;
    int code;
};

class PlanPrintUnfitTemplate : public test::PlanPrintFixture,
                               public ::testing::WithParamInterface<UnfitCase> {};

// A first print with a good template puts a row in ScheduleM. prepare() normally empties that
// table, so finding the row after the failed call shows that the template was checked before
// anything was cleared.
TEST_P(PlanPrintUnfitTemplate, IsRefusedAndScheduleMKept) {
    addRow(QStringLiteral("A"), QDate(2005, 3, 10));
    prepare();
    printAll(March1, March31);
    scheduleM.close();
    replaceTemplate(folder.path(), GetParam().tmpl);
    // Caught by hand, since both the code and the message are checked; the message must name the
    // table at fault. If nothing is thrown, ADD_FAILURE records it and the test goes on to the
    // rows.
    try {
        prepare();
        ADD_FAILURE() << "no error";
    } catch (const store::DbError& e) {
        EXPECT_EQ(e.code(), GetParam().code);
        EXPECT_TRUE(e.message().contains(QStringLiteral("ScheduleTemp")))
            << e.message().toStdString();
    }
    EXPECT_EQ(workRows(), QStringList{"A 2005-03-10"});
}

// The changes go by position in the layout: 1 is EndDate, 2 Event and 7 Finished. A missing field,
// a field of the wrong size or type, and a missing index are told apart by code. EventTooNarrow is
// refused although the one event, A, would fit in 20 characters: the definition counts, not the
// data.
INSTANTIATE_TEST_SUITE_P(
    PlanPrint, PlanPrintUnfitTemplate,
    ::testing::Values(
        UnfitCase{"LacksEndDate", layoutWith([](store::TableDefs& d) { d.fields.removeAt(1); }),
                  store::ErrorCode::FieldNotFound},
        UnfitCase{"EventTooNarrow", layoutWith([](store::TableDefs& d) { d.fields[2].size = 20; }),
                  store::ErrorCode::BadDefinition},
        UnfitCase{"FinishedNotADate", layoutWith([](store::TableDefs& d) {
                      d.fields[7].type = store::FieldType::Text;
                      d.fields[7].size = 10;
                  }),
                  store::ErrorCode::BadDefinition},
        UnfitCase{"NoEventStart", layoutWith([](store::TableDefs& d) { d.indexes.clear(); }),
                  store::ErrorCode::IndexNotFound}),
    [](const ::testing::TestParamInfo<UnfitCase>& p) { return std::string(p.param.name); });

// The selection window's OK over the occurrences below, picked by their position in this list,
// in click order; From..To is March 2005.
struct SelectionCase {
    const char* name;
    // Positions in the test's list of rows, counted from 0; one may occur more than once.
    QList<int> picked;
    QStringList copied;
};

class PlanPrintSelection : public test::PlanPrintFixture,
                           public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(PlanPrintSelection, CopiesPickedOccurrencesInRange) {
    // Rows 0 and 5 have the same event and start on purpose, so that they differ by bookmark
    // alone. Rows 3 and 4 are from 2001, in or after March, to show that the year is compared as
    // well.
    const QList<std::pair<QString, QDate>> rows = {
        {QStringLiteral("Alpha"), QDate(2005, 3, 5)}, {QStringLiteral("Alpha"), QDate(2005, 4, 5)},
        {QStringLiteral("Beta"), QDate(2005, 3, 20)}, {QStringLiteral("Alpha"), QDate(2001, 3, 5)},
        {QStringLiteral("Beta"), QDate(2001, 6, 1)},  {QStringLiteral("Alpha"), QDate(2005, 3, 5)}};
    QList<store::Table::Bookmark> bookmarks;
    for (const auto& [event, start] : rows) {
        addRow(event, start);
        // Taken directly after each addRow, while the table stands on the row just added.
        bookmarks << table.bookmark();
    }
    // Keeps click order and repeats, leaving it to the copy function to sort and to drop
    // duplicates.
    QList<store::Table::Bookmark> picked;
    for (int i : GetParam().picked)
        picked << bookmarks[i];
    prepare();
    ClearWorkTable(scheduleM);
    // The returned count must agree with the rows found in ScheduleM, so a repeated pick may not
    // be counted twice either.
    EXPECT_EQ(copySelectedOccurrences(table, picked, scheduleM, March1, March31, clock),
              GetParam().copied.size());
    EXPECT_EQ(workRows(), GetParam().copied);
}

// Picking 2, 0, 2, 0 means Beta, Alpha, Beta, Alpha and gives two rows, Alpha first. Picking 5, 0
// gives two equal rows, because a repeat is the same bookmark and not the same event and date.
INSTANTIATE_TEST_SUITE_P(
    PlanPrint, PlanPrintSelection,
    ::testing::Values(SelectionCase{"OneOfTwoOutsideTheRangeLeftOut", {0, 1}, {"Alpha 2005-03-05"}},
                      SelectionCase{"YearsBeforeFromGiveNothing", {3, 4}, {}},
                      SelectionCase{"NothingPickedGivesNothing", {}, {}},
                      SelectionCase{"EachOnceInDisplayOrder",
                                    {2, 0, 2, 0},
                                    {"Alpha 2005-03-05", "Beta 2005-03-20"}},
                      // Two occurrences with one event and start date are two lines; each counts.
                      SelectionCase{"EqualKeysAreTwoOccurrences",
                                    {5, 0},
                                    {"Alpha 2005-03-05", "Alpha 2005-03-05"}}),
    [](const ::testing::TestParamInfo<SelectionCase>& p) { return std::string(p.param.name); });

} // namespace
