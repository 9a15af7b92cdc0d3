// The scheduling window: its layout, the new-event entry, the list and the navigation.
#include "tfmschemalfixture.h"

#include "dbwidgets/dbgrid.h"
#include "dbwidgets/spinfield.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

using namespace korvex;
using korvex::test::WindowFixture;

namespace {

// Drives the scheduling window through its own widgets: a test stores rows with addRows, opens the
// window, clicks and types, then compares the rows read back by storedRows, the bars in the chart
// and the messages recorded in dialogs. Rows meant to be there at opening are stored before
// openWindow; rows added later stay unseen until the window reads the table again. An answer to a
// dialog has to be queued before the click that raises it. Widgets are looked up by object name,
// so renaming one breaks the lookups here.
class SchedulingWindow : public WindowFixture {
protected:
    QListWidget* intervals() { return find<QListWidget>("lboxIntervall"); }
    QListWidget* durations() { return find<QListWidget>("lBoxLangd"); }
};

TEST_F(SchedulingWindow, OpensWithItsControlsInPlace) {
    openWindow();
    EXPECT_EQ(window->windowTitle(), "Scheduling");
    QStringList words;
    for (int i = 0; i < intervals()->count(); ++i)
        words << intervals()->item(i)->text();
    // The two lists differ on purpose in this check: an interval starts at Week, while a duration
    // may also be a Day. Order matters, as the words are compared in list order.
    EXPECT_EQ(words, (QStringList{"Week", "Month", "Quarter", "Year"}));
    words.clear();
    for (int i = 0; i < durations()->count(); ++i)
        words << durations()->item(i)->text();
    EXPECT_EQ(words, (QStringList{"Day", "Week", "Month", "Quarter", "Year"}));
    EXPECT_EQ(intervals()->currentItem()->text(), "Week");
    EXPECT_EQ(durations()->currentItem()->text(), "Day");
    for (const char* spin : {"seIntervall", "seLangd", "seAntal"}) {
        EXPECT_EQ(find<dbwidgets::SpinField>(spin)->value(), 1) << spin;
        EXPECT_EQ(find<dbwidgets::SpinField>(spin)->minimum(), 1);
        EXPECT_EQ(find<dbwidgets::SpinField>(spin)->maximum(), 99);
    }
    EXPECT_EQ(find<QDateEdit>("dtpDatum")->date(), clock.today());
    // Both fields stay disabled until btnNy is pressed, which is why tests that type into them by
    // hand click that button first.
    EXPECT_FALSE(name()->isEnabled());
    EXPECT_FALSE(checklist()->isEnabled());
    EXPECT_FALSE(find<QWidget>("pnlLista")->isVisible());
    EXPECT_FALSE(find<QWidget>("pnlGantdata")->isVisible());
    EXPECT_EQ(find<QGroupBox>("pnlIntervall")->title(), "Interval");
    EXPECT_EQ(find<QGroupBox>("pnlLangd")->title(), "Duration");
    EXPECT_EQ(find<QGroupBox>("pnlGrafik")->title(), "Graphics");

    // Captions are the buddies of their edits.
    const QList<std::pair<const char*, const char*>> captions{{"lbBeteckning", "Event"},
                                                              {"lbChecklista", "Checklist"},
                                                              {"lbDatum", "First date"},
                                                              {"lbAntal", "Number of repetitions"}};
    for (const auto& [label, text] : captions) {
        EXPECT_EQ(find<QLabel>(label)->text(), text);
        EXPECT_NE(find<QLabel>(label)->buddy(), nullptr) << label;
    }
    const QList<std::pair<const char*, const char*>> hints{
        {"sbZoomIn", "Zoom in"}, {"sbZoomOut", "Zoom out"}, {"sbUp", "Pan up"},
        {"sbDown", "Pan down"},  {"sbLeft", "Pan  left"},   {"sbRight", "Pan right"}};
    for (const auto& [button, hint] : hints)
        EXPECT_EQ(find<QToolButton>(button)->toolTip(), hint);
    EXPECT_EQ(find<QLabel>("lbStar")->toolTip(), "Tryck för upplysningar.");
    EXPECT_FALSE(find<QWidget>("gdSchema")->accessibleName().isEmpty());
    EXPECT_FALSE(window->chart()->accessibleName().isEmpty());

    // Everything fits a 1024 x 768 screen; the chart sits at the bottom, below the band.
    const QWidget* client = window->chart()->parentWidget();
    // Only direct children are measured, because geometry() is relative to the parent and deeper
    // widgets would give coordinates in another system. The list panel and the chart are left out
    // of the width check.
    for (QWidget* w : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->objectName() != "pnlLista" && w->objectName() != "Chart1") {
            EXPECT_LE(w->geometry().right(), 1024) << w->objectName().toStdString();
        }
    }
    // QRect::bottom() is y + height - 1, so equality with height - 1 means the chart reaches the
    // client's last pixel row.
    EXPECT_EQ(window->chart()->geometry().bottom(), client->height() - 1);
    EXPECT_GT(window->chart()->y(), find<QWidget>("pnlIntervall")->geometry().bottom());
    // The opening view spans 360 days around today. With today at 2006-03-15 it runs from
    // 2005-12-15 to 2006-12-10.
    EXPECT_EQ(window->chart()->view().dateRange().min, chart::dayValue(clock.today().addDays(-90)));
    EXPECT_EQ(window->chart()->view().dateRange().max, chart::dayValue(clock.today().addDays(270)));
}

// Below its caption and menu bar the window is as high as the work area (like the main window's
// client area, down to the task bar) and as wide as the screen.
TEST_F(SchedulingWindow, FillsTheWorkArea) {
    openWindow();
    const int workArea = values.workAreaHeight;
    EXPECT_EQ(find<QWidget>("pnlClient")->height(), workArea);
    EXPECT_EQ(window->height(), workArea + find<QMenuBar>("MainMenu1")->height());
    EXPECT_EQ(window->width(), 1024);
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    EXPECT_EQ(find<QWidget>("pnlGantdata")->height(), workArea);
    // The 20 is the gap of 10 above the entry band plus the gap of 10 below it; the chart gets the
    // rest of the work area.
    EXPECT_EQ(window->chart()->height(), workArea - find<QWidget>("pnlIntervall")->height() - 20);
}

// Positions are checked relative to neighbouring controls and the gap, not as fixed pixels, so a
// different font or control size does not break the test as long as the chain of rules holds.
TEST_F(SchedulingWindow, PlacesTheEntryBandByItsLayoutRules) {
    openWindow();
    const auto g = [this](const char* name) { return find<QWidget>(name)->geometry(); };
    // QRect::bottom() and right() name the last pixel inside, one less than the edge. These
    // helpers return the first pixel outside, so a control that touches its neighbour has exactly
    // that coordinate: y 10 and height 25 give 35, where bottom() would give 34.
    const auto bottomOf = [](const QRect& r) { return r.y() + r.height(); };
    const auto rightOf = [](const QRect& r) { return r.x() + r.width(); };
    const int gap = 10;

    EXPECT_EQ(g("btnNy").topLeft(), QPoint(gap, gap));
    EXPECT_EQ(g("btnRadera").topLeft(), QPoint(gap, bottomOf(g("btnNy"))));
    EXPECT_EQ(g("lbBeteckning").topLeft(), QPoint(rightOf(g("btnNy")) + gap, gap));
    EXPECT_EQ(g("edBeteckning").topLeft(),
              QPoint(g("lbBeteckning").x(), bottomOf(g("lbBeteckning"))));
    EXPECT_EQ(g("lbChecklista").topLeft(),
              QPoint(g("edBeteckning").x(), bottomOf(g("edBeteckning"))));
    EXPECT_EQ(g("lbStar").topLeft(),
              QPoint(rightOf(g("lbChecklista")) + gap, g("lbChecklista").y()));
    EXPECT_EQ(g("edChecklista").topLeft(),
              QPoint(g("lbChecklista").x(), bottomOf(g("lbChecklista"))));
    EXPECT_EQ(g("pnlIntervall").topLeft(), QPoint(rightOf(g("edBeteckning")) + gap, gap));
    EXPECT_EQ(g("pnlLangd").topLeft(), QPoint(rightOf(g("pnlIntervall")) + gap, gap));
    EXPECT_EQ(g("pnlLangd").height(), g("pnlIntervall").height());
    EXPECT_EQ(g("lbDatum").topLeft(), QPoint(rightOf(g("pnlLangd")) + gap, gap));
    EXPECT_EQ(g("dtpDatum").topLeft(), QPoint(g("lbDatum").x(), bottomOf(g("lbDatum"))));
    EXPECT_EQ(g("lbAntal").topLeft(), QPoint(g("lbDatum").x(), bottomOf(g("dtpDatum")) + gap));
    EXPECT_EQ(g("seAntal").topLeft(), QPoint(g("lbAntal").x(), bottomOf(g("lbAntal"))));
    EXPECT_EQ(g("btnSave").x(), g("lbAntal").x());
    // Save is anchored from below: its lower edge lines up with the group boxes, whatever height
    // the date and repetition controls above it take. The list buttons follow the same rule.
    EXPECT_EQ(bottomOf(g("btnSave")), bottomOf(g("pnlLangd")));
    EXPECT_EQ(g("btnVisaTabell").x(), g("edBeteckning").x());
    EXPECT_EQ(bottomOf(g("btnVisaTabell")), bottomOf(g("pnlLangd")));
    EXPECT_EQ(g("btnDoljTabell").topLeft(),
              QPoint(rightOf(g("btnVisaTabell")) + gap, g("btnVisaTabell").y()));
    EXPECT_EQ(g("pnlGrafik").y(), gap);
    // This is a lower bound, unlike the exact positions above: the group must clear the
    // repetitions caption but may stand further right.
    EXPECT_GE(g("pnlGrafik").x(), rightOf(g("lbAntal")) + gap);
    EXPECT_EQ(g("pnlGrafik").height(), g("pnlIntervall").height());

    const QWidget* client = window->chart()->parentWidget();
    EXPECT_EQ(g("pnlLista"), QRect(0, bottomOf(g("pnlIntervall")) + gap, client->width(),
                                   2 * g("pnlIntervall").height()));
    EXPECT_EQ(g("pnlGantdata").topLeft(), QPoint(0, 0));
    EXPECT_EQ(g("pnlGantdata").height(), values.workAreaHeight);

    for (const char* spin : {"seIntervall", "seLangd"}) {
        const auto* caption = find<QLabel>(QString::fromLatin1(spin) + "Label");
        EXPECT_EQ(caption->text(), "Quantity");
        EXPECT_EQ(caption->buddy(), find<QWidget>(spin));
    }
    // The data source and the captionless lists can be found by name.
    EXPECT_NE(window->findChild<QObject*>("dsSchedule"), nullptr);
    EXPECT_EQ(intervals()->accessibleName(), "Interval");
    EXPECT_EQ(durations()->accessibleName(), "Duration");
}

TEST_F(SchedulingWindow, MenuExitPrintAndHelp) {
    openWindow();
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList items;
    for (QAction* a : bar->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{"Exit", "Print", "Help"}));
    EXPECT_TRUE(window->findChild<QAction*>("mnUtskrift")->isEnabled());
    window->findChild<QAction*>("mnHjalp")->trigger();
    QTest::keyClick(window.get(), Qt::Key_F1);
    // One request comes from the menu and one from F1, and both must ask for the same topic. Exit
    // is triggered after this because it hides the window.
    EXPECT_EQ(help.requests, (QStringList{"topic 2", "topic 2"}));
    window->findChild<QAction*>("mnAter")->trigger();
    EXPECT_FALSE(window->isVisible());
}

// Print runs what the program plugged in, with the window as owner; without it Print is disabled.
TEST_F(SchedulingWindow, PrintRunsItsOpener) {
    openWindow();
    auto* print = window->findChild<QAction*>("mnUtskrift");
    print->trigger();
    EXPECT_EQ(printOwners, QList<QWidget*>{window.get()});
    window->setPrintOpener(nullptr);
    EXPECT_FALSE(print->isEnabled());
    // Triggering a disabled QAction emits nothing, so the owner list keeps its single entry from
    // the first call.
    print->trigger();
    EXPECT_EQ(printOwners.size(), 1);
}

TEST_F(SchedulingWindow, SaveWritesOneRowPerOccurrenceAndDrawsTheBars) {
    openWindow();
    // Five months between occurrences, three repetitions, each lasting one week. The entered
    // 2005-11-20 ends up as 2005-12-01 in the date field and in the first row; adding five months
    // twice gives 2006-05-01 and 2006-10-01.
    enterEvent("Pump check", "Month", 5, QDate(2005, 11, 20), 3, "Week");
    save();
    EXPECT_EQ(find<QDateEdit>("dtpDatum")->date(), QDate(2005, 12, 1));
    const auto rows = storedRows();
    // An assertion, not an expectation, since the loop below indexes starts by row number and more
    // than three rows would run past its end.
    ASSERT_EQ(rows.size(), 3u);
    const QList<QDate> starts{QDate(2005, 12, 1), QDate(2006, 5, 1), QDate(2006, 10, 1)};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].event, "Pump check");
        EXPECT_EQ(rows[i].checklist, "Pumps");
        EXPECT_EQ(rows[i].start, starts[int(i)]);
        EXPECT_EQ(rows[i].duration, 1);
        EXPECT_EQ(rows[i].timeType, "Week");
    }
    ASSERT_EQ(bars().barCount(), 3);
    for (const QDate& d : starts)
        EXPECT_GE(barIndex("Pump check", d), 0);
    EXPECT_EQ(bars().lineCount(), 1);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // The entry keeps its contents.
    EXPECT_EQ(name()->text(), "Pump check");
}

// What the user sees: each state in its colour on the screen, grey finished, red overdue, blue
// begun and green coming, read from the chart's pixels around today 2006-03-15.
TEST_F(SchedulingWindow, EachStateShowsInItsColour) {
    addRows("Finished", {QDate(2006, 2, 1)});
    addRows("Overdue", {QDate(2006, 1, 1)});
    addRows("Begun", {QDate(2006, 3, 1)});
    addRows("Coming", {QDate(2006, 6, 1)});
    openWindow();
    // The finished date is typed into the bar's panel and stored with btnSpara, so this bar turns
    // grey by the same route a user takes. A failure there would show up as a dialog, checked
    // before any pixel is read.
    clickBar("Finished", QDate(2006, 2, 1));
    retype("dbedAvslutat", "2006-03-10");
    press("btnSpara");
    press("btnStang1");
    ASSERT_TRUE(dialogs.shown.isEmpty());

    chart::GanttChartWidget* c = window->chart();
    const QImage screen = c->grab().toImage();
    // Rebuilds the layout from the widget's own view, style and rectangle, so the bar rectangles
    // computed here match those in the grabbed picture. Widget coordinates are used directly as
    // image coordinates, which holds at a device pixel ratio of 1.
    const chart::GanttLayout layout(c->view(), c->style(), c->rect(), c);
    const QList<std::pair<const char*, QColor>> expected{{"Finished", QColor(0x80, 0x80, 0x80)},
                                                         {"Overdue", QColor(0xFF, 0x00, 0x00)},
                                                         {"Begun", QColor(0x00, 0x00, 0xFF)},
                                                         {"Coming", QColor(0x00, 0x80, 0x00)}};
    for (const auto& [event, colour] : expected) {
        int index = -1;
        for (int i = 0; i < bars().barCount(); ++i)
            if (bars().bar(i).label == QLatin1String(event))
                index = i;
        // Stops before bar(-1) is asked for when the event has no bar. Each event has one row, so
        // the search cannot confuse two bars.
        ASSERT_GE(index, 0) << event;
        // The middle of the bar is sampled to stay away from its edges, where a border or
        // smoothing could change the colour.
        const QPoint middle = layout.barRect(bars().bar(index)).center().toPoint();
        EXPECT_EQ(screen.pixelColor(middle), colour) << event;
    }
}

TEST_F(SchedulingWindow, DuplicateNameIsRefusedAndEmptiedButOtherCasePasses) {
    addRows("Pumps", {QDate(2006, 4, 1)});
    openWindow();
    QTest::mouseClick(find<QPushButton>("btnNy"), Qt::LeftButton);
    EXPECT_TRUE(name()->hasFocus());
    QTest::keyClicks(name(), "Pumps");
    // The name is checked when focus leaves the field, so moving to the checklist is what sets off
    // the message. Events are then processed before looking at where the focus ended up.
    checklist()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dialogs.last(Kind::Error),
              "A event with this designation alreade exists.\n\rPlease choose another name.");
    EXPECT_EQ(name()->text(), "");
    EXPECT_TRUE(name()->hasFocus());

    // Clears the first message so that the count below concerns "pumps" alone. The comparison of
    // names is case sensitive: "Pumps" is taken, "pumps" is free.
    dialogs.reset();
    QTest::keyClicks(name(), "pumps");
    checklist()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dialogs.count(Kind::Error), 0);
    EXPECT_EQ(name()->text(), "pumps");
}

enum class WayToSave { Click, TabThenSpace };
// Inherits the list accessors and the fixture, and adds the way of reaching Save as parameter, so
// both ways must meet the same expectations.
class SaveFromTakenName : public SchedulingWindow,
                          public ::testing::WithParamInterface<WayToSave> {};

// Save reached straight from a taken name runs the name's check first: the box, the name emptied
// and focused, and nothing written. Keys typed ahead reach Save before the event loop turns.
TEST_P(SaveFromTakenName, WritesNothing) {
    addRows("Fire doors quarterly", {QDate(2006, 1, 1)});
    openWindow();
    // The entry is otherwise complete, with four repetitions, so a Save that slipped past the name
    // check would leave five rows instead of one.
    enterEvent("Other", "Quarter", 1, QDate(2006, 4, 1), 4);
    auto* save = find<QPushButton>("btnSave");
    name()->setFocus();
    name()->selectAll();
    QTest::keyClicks(name(), "Fire doors quarterly");
    if (GetParam() == WayToSave::TabThenSpace) {
        // Tab goes to whatever widget has the focus at that moment, so the real tab order is
        // followed. The limit of 20 makes an unreachable Save fail at the assertion below rather
        // than loop for ever.
        for (int i = 0; i < 20 && !save->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(save->hasFocus());
        QTest::keyClick(save, Qt::Key_Space);
    } else {
        QTest::mouseClick(save, Qt::LeftButton);
    }
    QApplication::processEvents();
    EXPECT_EQ(storedRows().size(), 1u);
    // Exactly one box: losing the focus and pressing Save both concern the name, but the user must
    // not be told twice.
    EXPECT_EQ(dialogs.count(Kind::Error), 1);
    EXPECT_EQ(dialogs.last(Kind::Error),
              "A event with this designation alreade exists.\n\rPlease choose another name.");
    EXPECT_EQ(name()->text(), "");
    EXPECT_TRUE(name()->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Ways, SaveFromTakenName,
                         ::testing::Values(WayToSave::Click, WayToSave::TabThenSpace),
                         [](const ::testing::TestParamInfo<WayToSave>& p) {
                             // The returned text becomes the last part of the test's name, so it
                             // may hold only letters, digits and underscores and must differ for
                             // each value.
                             return std::string(p.param == WayToSave::Click ? "Click"
                                                                            : "TabThenSpace");
                         });

// A free name saves at once, and a second Save writes the series again; the name's check, run
// after Save, does not take the series just written for a taken name.
TEST_F(SchedulingWindow, SaveStraightFromAFreeNameWritesTheSeriesEachTime) {
    addRows("Fire doors quarterly", {QDate(2006, 1, 1)});
    openWindow();
    enterEvent("Other", "Quarter", 1, QDate(2006, 4, 1), 4);
    name()->setFocus();
    name()->selectAll();
    QTest::keyClicks(name(), "Fire doors yearly");
    save();
    QApplication::processEvents();
    // One row stored beforehand plus four repetitions make five; the second Save adds four more,
    // making nine. Events are processed after each Save so that a name check still waiting in the
    // queue would run and show its box before the final check on dialogs.
    EXPECT_EQ(storedRows().size(), 5u);
    save();
    QApplication::processEvents();
    EXPECT_EQ(storedRows().size(), 9u);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(name()->text(), "Fire doors yearly");
}

// Enter in a field leaves the entry alone; on the focused Save (no default button here) it
// saves, as Space does, the keypad's Enter too.
TEST_F(SchedulingWindow, EnterPressesTheFocusedSaveOnly) {
    openWindow();
    enterEvent("Pump check", "Month", 1, QDate(2006, 4, 1), 2);
    QTest::keyClick(checklist(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(storedRows().empty());
    auto* save = find<QPushButton>("btnSave");
    save->setFocus(Qt::TabFocusReason);
    // Qt has two codes: Key_Return for the main key and Key_Enter for the keypad. Each press must
    // save once, so two repetitions take the count from 0 to 2 and then to 4.
    QTest::keyClick(save, Qt::Key_Return);
    EXPECT_EQ(storedRows().size(), 2u);
    QTest::keyClick(save, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(storedRows().size(), 4u);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(SchedulingWindow, DeleteAllRemovesOnlyThatEventsRows) {
    // Besides another event, the data holds two near matches, one differing in case and one in a
    // trailing space. Deleting "Alpha" must treat both as other events, leaving four of the six
    // rows.
    addRows("Beta", {QDate(2006, 2, 1), QDate(2006, 6, 1)});
    addRows("Alpha", {QDate(2006, 1, 1), QDate(2006, 5, 1)});
    addRows("alpha", {QDate(2006, 3, 1)});
    addRows("Alpha ", {QDate(2006, 4, 1)});
    openWindow();

    // With the list hidden there is nothing chosen.
    QTest::mouseClick(find<QPushButton>("btnRadera"), Qt::LeftButton);
    EXPECT_EQ(dialogs.last(Kind::Message), "Open the list and select event");
    EXPECT_EQ(storedRows().size(), 6u);

    QTest::mouseClick(find<QPushButton>("btnVisaTabell"), Qt::LeftButton);
    auto* grid = find<dbwidgets::DbGrid>("gdSchema");
    ASSERT_TRUE(grid->isVisible());
    // Pick the second Alpha row in the grid; No leaves everything.
    int row = -1;
    // The row is found by event and date rather than by a fixed number, so the test does not
    // depend on the sort order. EditRole gives the date as a value instead of its display text.
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, grid->columnOf("Event")).data().toString() == "Alpha" &&
            grid->model()->index(r, grid->columnOf("Start date")).data(Qt::EditRole).toDate() ==
                QDate(2006, 5, 1))
            row = r;
    ASSERT_GE(row, 0);
    grid->selectRow(row);
    dialogs.confirmAnswers.enqueue(false);
    QTest::mouseClick(find<QPushButton>("btnRadera"), Qt::LeftButton);
    EXPECT_EQ(dialogs.last(Kind::Confirm),
              "Do you want all occurencies of this event deleted?\r\n(Alpha)");
    EXPECT_EQ(storedRows().size(), 6u);

    dialogs.confirmAnswers.enqueue(true);
    // The row is not selected again: answering No must leave the choice in place for this second
    // press.
    QTest::mouseClick(find<QPushButton>("btnRadera"), Qt::LeftButton);
    QStringList left;
    for (const auto& r : storedRows())
        left << r.event;
    // The default sort compares character codes, so capitals come before small letters and "alpha"
    // ends up last.
    left.sort();
    EXPECT_EQ(left, (QStringList{"Alpha ", "Beta", "Beta", "alpha"}));
    EXPECT_EQ(bars().barCount(), 4);
    EXPECT_EQ(barIndex("Alpha", QDate(2006, 1, 1)), -1);
    EXPECT_EQ(grid->model()->rowCount(), 4);
}

// Rows that another instance stored after the window last read the table go too.
TEST_F(SchedulingWindow, DeleteAllReachesRowsAddedMeanwhile) {
    addRows("Alpha", {QDate(2006, 1, 1)});
    addRows("Beta", {QDate(2006, 2, 1)});
    openWindow();
    QTest::mouseClick(find<QPushButton>("btnVisaTabell"), Qt::LeftButton);
    auto* grid = find<dbwidgets::DbGrid>("gdSchema");
    // Selecting a grid line also moves the window's current record, which the next assertion
    // confirms, because Delete takes the event from there.
    grid->selectRow(0);
    ASSERT_EQ(window->schedule()->text("Event"), "Alpha");
    // One new row starts before the known one and one after it, so a deletion limited to the rows
    // already read, or running only forward from the current one, would leave something behind.
    addRows("Alpha", {QDate(2005, 12, 1), QDate(2006, 9, 1)});
    // No answer is queued here, so the test relies on the confirmation being accepted by default.
    QTest::mouseClick(find<QPushButton>("btnRadera"), Qt::LeftButton);
    ASSERT_EQ(storedRows().size(), 1u);
    EXPECT_EQ(storedRows()[0].event, "Beta");
    EXPECT_EQ(bars().barCount(), 1);
}

TEST_F(SchedulingWindow, ListShowsTheOccurrencesInIndexOrderWithItsColumns) {
    addRows("Beta", {QDate(2006, 2, 1)});
    addRows("Alpha", {QDate(2006, 5, 1), QDate(2006, 1, 1)});
    openWindow();
    QTest::mouseClick(find<QPushButton>("btnVisaTabell"), Qt::LeftButton);
    auto* grid = find<dbwidgets::DbGrid>("gdSchema");
    QStringList titles;
    for (int v = 0; v < grid->model()->columnCount(); ++v) {
        // Walks the visual positions and maps each to its logical column, so the titles come out
        // in the order seen on screen; hidden columns are skipped.
        const int c = grid->horizontalHeader()->logicalIndex(v);
        if (!grid->isColumnHidden(c))
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(titles, (QStringList{"Start date", "Event", "Checklist", "Duration", "Time type",
                                   "Finished"}));
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    ASSERT_EQ(grid->model()->rowCount(), 3);
    const int event = grid->columnOf("Event");
    // Beta was stored first, yet Alpha leads: the list follows the index, not the order of
    // storing.
    EXPECT_EQ(grid->model()->index(0, event).data().toString(), "Alpha");
    EXPECT_EQ(grid->model()->index(2, event).data().toString(), "Beta");
    QTest::mouseClick(find<QPushButton>("btnDoljTabell"), Qt::LeftButton);
    EXPECT_FALSE(grid->isVisible());
}

TEST_F(SchedulingWindow, ChecklistPickerOnRightButtonAndF10) {
    openWindow();
    QTest::mouseClick(find<QLabel>("lbStar"), Qt::LeftButton);
    EXPECT_EQ(dialogs.last(Kind::Message),
              "Press right mouse button or F10\n\rto open a window with existing checklists.");
    QTest::mouseClick(find<QPushButton>("btnNy"), Qt::LeftButton);
    dialogs.fileAnswers.enqueue(values.folders.standardLists + "Fire protection1 yr.DAT");
    QTest::mouseClick(checklist(), Qt::RightButton);
    // The field keeps the bare list name: folder and ".DAT" extension are stripped from the chosen
    // path.
    EXPECT_EQ(checklist()->text(), "Fire protection1 yr");
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_EQ(dialogs.fileRequests[0].folder, values.folders.standardLists);
    EXPECT_TRUE(dialogs.fileRequests[0].filter.contains("*.DAT"));
    EXPECT_TRUE(intervals()->hasFocus());
    // A cancelled dialog empties the field.
    checklist()->setFocus();
    // No file answer is left in the queue, so this request counts as cancelled. The field held a
    // name from the first pick, which makes the emptying visible.
    QTest::keyClick(checklist(), Qt::Key_F10);
    EXPECT_EQ(checklist()->text(), "");
}

TEST_F(SchedulingWindow, NavigationButtonsPanAndZoomTheChart) {
    openWindow();
    const chart::AxisRange before = view().dateRange();
    QTest::mouseClick(find<QToolButton>("sbRight"), Qt::LeftButton);
    QTest::mouseClick(find<QToolButton>("sbRight"), Qt::LeftButton);
    // Each press moves the view by a tenth of its span, so two presses on a 360-day view shift it
    // by 72 days.
    EXPECT_NEAR(view().dateRange().min, before.min + 0.2 * before.span(), 1e-9);
    QTest::mouseClick(find<QToolButton>("sbLeft"), Qt::LeftButton);
    QTest::mouseClick(find<QToolButton>("sbLeft"), Qt::LeftButton);
    QTest::mouseClick(find<QToolButton>("sbZoomIn"), Qt::LeftButton);
    QTest::mouseClick(find<QToolButton>("sbZoomOut"), Qt::LeftButton);
    // Zooming in and then out does not restore the view: the two factors multiply to 0.84, turning
    // 360 days into 302.4. The pans before it cancel out and leave the span alone.
    EXPECT_NEAR(view().dateRange().span(), 0.84 * before.span(), 1e-6);
    // Taken afresh just before panning, so the vertical checks do not depend on what the zoom
    // buttons did.
    const chart::AxisRange lines = view().lineRange();
    QTest::mouseClick(find<QToolButton>("sbUp"), Qt::LeftButton);
    EXPECT_NEAR(view().lineRange().min, lines.min + 0.1 * lines.span(), 1e-9);
    QTest::mouseClick(find<QToolButton>("sbDown"), Qt::LeftButton);
    EXPECT_NEAR(view().lineRange().min, lines.min, 1e-9);
}

TEST_F(SchedulingWindow, AMissingScheduleIsReportedAndTheWindowStillOpens) {
    // Table and index are both removed before opening, because the window reads them as it opens.
    QFile::remove(databases() + "/Schedule.DAT");
    QFile::remove(databases() + "/Schedule.IDX");
    openWindow();
    EXPECT_EQ(dialogs.count(Kind::Error), 1);
    EXPECT_TRUE(window->isVisible());
    // Save without a table must neither bring the window down nor draw bars for rows that were not
    // stored.
    QTest::mouseClick(find<QPushButton>("btnSave"), Qt::LeftButton);
    EXPECT_EQ(bars().barCount(), 0);
}

} // namespace
