#pragma once

#include "chart/ganttchartwidget.h"
#include "chart/ganttlayout.h"
#include "doubles.h"
#include "platform/appvalues.h"
#include "scheduling/schedulefields.h"
#include "scheduling/scheduletable.h"
#include "scheduling/tfmschemal.h"
#include "store/catalogue.h"
#include "store/table.h"
#include "testfolder.h"

#include "dbwidgets/dbedit.h"
#include "dbwidgets/spinfield.h"
#include "windowtest.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace korvex::test {

// One stored Schedule row as a test reads it back.
struct StoredRow {
    QString event;
    QDate start;
    QString checklist;
    int duration = 0;
    QString timeType;
    QDate finished;
};

// An application folder with an empty Schedule, and the scheduling window over it, built as
// main() builds it but with the test doubles (scripted dialogs, today 2006-03-15, a recording
// help, a 1024 x 768 screen) and the process-wide values of that folder.
class WindowFixture : public ::testing::Test {
protected:
    using Kind = ScriptedDialogs::Kind;

    void SetUp() override {
        folder.mkdir(QStringLiteral("Databases"));
        folder.mkdir(QStringLiteral("Lists/Standardlists"));
        values.folders = platform::Folders::fromApplicationFolder(folder.path());
        values.workAreaHeight = 684; // a 768 screen, the task bar at 738, a 54 pixel caption
        store::createTableIfMissing(databases(), store::tables::Schedule,
                                    store::layouts::schedule());
    }

    void TearDown() override { window.reset(); }

    QString databases() const { return values.folders.databases; }

    void openWindow() {
        window = std::make_unique<scheduling::TfmSchemal>(doubles.services(), values, nullptr);
        // As the program plugs in the planning printout; here Print only records its owner.
        window->setPrintOpener([this](QWidget& owner) { printOwners.append(&owner); });
        ASSERT_TRUE(test::showActive(*window));
    }

    template <typename T> T* find(const QString& name) const {
        return test::child<T>(*window, name);
    }

    // Rows of Schedule as another handle reads them, in EventStart order.
    std::vector<StoredRow> storedRows() const {
        namespace f = scheduling::fields;
        store::Table t;
        scheduling::openSchedule(t, databases());
        std::vector<StoredRow> rows;
        for (t.first(); !t.eof(); t.next())
            rows.push_back({t.text(f::Event), t.date(f::StartDate), t.text(f::Checklist),
                            t.integer(f::Duration), t.text(f::TimeType), t.date(f::Finished)});
        return rows;
    }

    // The stored row of event at start; an empty row when there is none.
    StoredRow storedRow(const QString& event, QDate start) const {
        for (const StoredRow& r : storedRows())
            if (r.event == event && r.start == start)
                return r;
        return {};
    }

    // Stores rows through a handle of its own, as another program would.
    void addRows(const QString& event, const QList<QDate>& starts, int duration = 1,
                 const QString& timeType = QStringLiteral("Month")) {
        namespace f = scheduling::fields;
        store::Table t;
        scheduling::openSchedule(t, databases());
        for (const QDate& d : starts) {
            t.append();
            t.setValue(f::StartDate, d);
            t.setValue(f::Event, event);
            t.setValue(f::Checklist, QStringLiteral("Pumps"));
            t.setValue(f::Duration, duration);
            t.setValue(f::TimeType, timeType);
            t.post();
        }
    }

    QLineEdit* name() const { return find<QLineEdit>("edBeteckning"); }
    QLineEdit* checklist() const { return find<QLineEdit>("edChecklista"); }

    // New, then the entry band filled in as a user would; the checklist is "Pumps".
    void enterEvent(const QString& event, const QString& interval, int quantity, QDate first,
                    int repetitions, const QString& duration = "Day") {
        QTest::mouseClick(find<QPushButton>("btnNy"), Qt::LeftButton);
        QTest::keyClicks(name(), event);
        checklist()->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(checklist(), "Pumps");
        auto* intervals = find<QListWidget>("lboxIntervall");
        auto* durations = find<QListWidget>("lBoxLangd");
        intervals->setCurrentItem(intervals->findItems(interval, Qt::MatchExactly).first());
        durations->setCurrentItem(durations->findItems(duration, Qt::MatchExactly).first());
        find<dbwidgets::SpinField>("seIntervall")->setValue(quantity);
        find<QDateEdit>("dtpDatum")->setDate(first);
        find<dbwidgets::SpinField>("seAntal")->setValue(repetitions);
    }
    void save() { QTest::mouseClick(find<QPushButton>("btnSave"), Qt::LeftButton); }

    dbwidgets::DbEdit* field(const char* name) const { return find<dbwidgets::DbEdit>(name); }
    void press(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    // Replaces the text of a panel field by typing.
    void retype(const char* name, const QString& text) {
        dbwidgets::DbEdit* e = field(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }

    const chart::GanttBars& bars() const { return window->chart()->bars(); }
    const chart::GanttView& view() const { return window->chart()->view(); }

    // Index of the bar of event at start, or -1.
    int barIndex(const QString& event, QDate start) const {
        for (int i = 0; i < bars().barCount(); ++i)
            if (bars().bar(i).label == event && bars().bar(i).start == start)
                return i;
        return -1;
    }

    // Clicks the middle of a bar, found through the chart's own hit test.
    void clickBar(const QString& event, QDate start) {
        const int i = barIndex(event, start);
        ASSERT_GE(i, 0) << event.toStdString() << " " << start.toString().toStdString();
        chart::GanttChartWidget* c = window->chart();
        const QPoint p = chart::GanttLayout(c->view(), c->style(), c->rect(), c)
                             .barRect(bars().bar(i))
                             .center()
                             .toPoint();
        ASSERT_EQ(c->barAt(p), i);
        QTest::mouseClick(c, Qt::LeftButton, {}, p);
    }

    TestFolder folder;
    Doubles doubles;
    ScriptedDialogs& dialogs = doubles.dialogs;
    FixedClock& clock = doubles.clock;
    RecordingHelp& help = doubles.help;
    platform::AppValues values;
    std::unique_ptr<scheduling::TfmSchemal> window;
    QList<QWidget*> printOwners; // each run of Print
};

} // namespace korvex::test
