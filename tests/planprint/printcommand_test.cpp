// The print command from the scheduling window's Print: the dialog, its windows and outputs.
#include "printwindowfixture.h"
#include "report/generator.h"
#include "report/tqrstandardpreview.h"

#include "reportsupport.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QMenuBar>
#include <QPrinter>
#include <QRadioButton>

using namespace korvex;
using test::PrintWindowFixture;

namespace {

// Captions of the dialog's radio buttons, to be matched exactly. The printed heading words the
// second one differently, as "Selection of events".
const QString All = QStringLiteral("All events");
const QString Selected = QStringLiteral("Selected events");
const QString List = QStringLiteral("List");
const QString Graphics = QStringLiteral("Graphics");
const QString ListAndGraphics = QStringLiteral("List + graphics");

// The texts of every page a preview generated, once generation has ended.
QString previewText(QWidget& w) {
    // The cast is unchecked, so pass only the window that the script reports as
    // TQRStandardPreview.
    auto& preview = static_cast<report::TQRStandardPreview&>(w);
    // Waiting runs the event loop, which lets generation go on, for at most ten seconds. After a
    // timeout the test is marked failed and the text holds the pages made so far.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview.isGenerating(); }, 10000));
    QString text;
    // Each item ends with a line break, so a search for "\nB\n" finds an item that is exactly B
    // and not a B inside a longer text.
    for (const report::Page& page : preview.generator().pages())
        for (const report::PageItem& item : page.items)
            text += item.text + QLatin1Char('\n');
    return text;
}

class PrintCommand : public PrintWindowFixture {};

TEST_F(PrintCommand, DialogOpensWithTheDefaultsOfToday) {
    clock.set(QDate(2005, 6, 15));
    script.on("TfmPlanutskrift", [&](QWidget& d) {
        EXPECT_EQ(d.windowTitle(), "Print planning");
        // The default range runs from 90 days before the clock's day to 270 days after it: 15 June
        // 2005 gives 17 March 2005 and 12 March 2006.
        EXPECT_EQ(d.findChild<QDateEdit*>("dtpFrom")->date(), QDate(2005, 3, 17));
        EXPECT_EQ(d.findChild<QDateEdit*>("dtpTom")->date(), QDate(2006, 3, 12));
        EXPECT_TRUE(item(d, "rgOmfangsval", All)->isChecked());
        EXPECT_TRUE(item(d, "rgSatt", List)->isChecked());
        QStringList menu;
        for (QAction* a : d.findChild<QMenuBar*>()->actions())
            menu << a->text();
        EXPECT_EQ(menu, QStringList{"Close"});
        QTest::keyClick(&d, Qt::Key_F1);
        screenshot(d, "print_planning");
        // The dialog has to be ended inside its handler, or print() would not return.
        d.findChild<QAction*>("mnStang")->trigger();
    });
    print();
    EXPECT_EQ(script.seen, QStringList{"TfmPlanutskrift"});
    EXPECT_EQ(help.requests, QStringList{"topic 3"});
    EXPECT_TRUE(workRows().isEmpty()) << "Close prints nothing";
}

TEST_F(PrintCommand, SecondPrintStartsFromAnEmptyWorkingTable) {
    addRows("A", {QDate(2005, 3, 10)});
    addRows("B", {QDate(2005, 6, 10)});
    QStringList previews;
    script.on("TQRStandardPreview", [&](QWidget& p) {
        previews << previewText(p);
        p.close();
    });
    script.on("TfmPlanutskrift",
              [&](QWidget& d) { printFrom(d, All, List, QDate(2005, 3, 1), QDate(2005, 3, 31)); });
    print();
    EXPECT_EQ(workRows(), QStringList{"A 2005-03-10"});

    // The second print takes June, which holds B alone. A row left over from March would show both
    // in ScheduleM and in the second preview.
    script.on("TfmPlanutskrift",
              [&](QWidget& d) { printFrom(d, All, List, QDate(2005, 6, 1), QDate(2005, 6, 30)); });
    print();
    EXPECT_EQ(workRows(), QStringList{"B 2005-06-10"});
    ASSERT_EQ(previews.size(), 2);
    EXPECT_TRUE(previews[1].contains("\nB\n"));
    EXPECT_FALSE(previews[1].contains("\nA\n"));
}

TEST_F(PrintCommand, ListAndGraphicsOpenTheChartOnlyAfterThePreviewClosed) {
    addRows("A", {QDate(2005, 3, 10), QDate(2005, 4, 10)});
    script.on("TfmPlanutskrift", [&](QWidget& d) {
        printFrom(d, All, ListAndGraphics, QDate(2005, 1, 1), QDate(2005, 12, 31));
    });
    script.on("TQRStandardPreview", [](QWidget& p) { p.close(); });
    // Stays -1 if the chart window does not open, which tells that case from a chart without bars.
    int bars = -1;
    script.on("TfmGrafut", [&](QWidget& g) {
        EXPECT_TRUE(g.windowState() & Qt::WindowMaximized);
        bars = g.findChild<chart::GanttChartWidget*>("PlanningChart")->bars().barCount();
        g.findChild<QAction*>("mnExit")->trigger();
    });
    print();
    // The script notes each window with the one it stands over; both preview and chart belong to
    // the dialog, and the chart comes last.
    EXPECT_EQ(script.seen,
              (QStringList{"TfmPlanutskrift", "TQRStandardPreview over TfmPlanutskrift",
                           "TfmGrafut over TfmPlanutskrift"}));
    EXPECT_EQ(bars, 2);
}

TEST_F(PrintCommand, FromLaterThanToPrintsOnlyTheHeadings) {
    addRows("A", {QDate(2005, 6, 10)});
    QString text;
    // No date can lie in a range that ends before it starts, so the fill finds no row. The preview
    // still opens, with one page of title and column headings.
    script.on("TfmPlanutskrift",
              [&](QWidget& d) { printFrom(d, All, List, QDate(2005, 6, 30), QDate(2005, 6, 1)); });
    script.on("TQRStandardPreview", [&](QWidget& p) {
        text = previewText(p);
        EXPECT_EQ(static_cast<report::TQRStandardPreview&>(p).pageCount(), 1);
        p.close();
    });
    print();
    EXPECT_TRUE(text.contains("Planning\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Start date\n"));
    EXPECT_FALSE(text.contains("\nA\n"));
    EXPECT_TRUE(workRows().isEmpty());
}

TEST_F(PrintCommand, PrintFromThePreviewShowsItsProgressAndPrintsTheList) {
    addRows("Pumps", {QDate(2005, 3, 10)});
    const QString pdf = folder.file("list.pdf");
    bool progressShown = false;
    script.on("TfmPlanutskrift", [&](QWidget& d) {
        printFrom(d, Selected, List, QDate(2005, 3, 1), QDate(2005, 3, 31));
    });
    // With "Selected events" a window for picking events comes between the dialog and the preview;
    // here the whole grid is picked.
    script.on("TfmHandelseval", [&](QWidget& s) {
        auto* grid = s.findChild<QAbstractItemView*>("gdSchema");
        grid->selectAll();
        clickButton(s, "btnOk1");
    });
    script.on("TQRStandardPreview", [&](QWidget& w) {
        auto& preview = static_cast<report::TQRStandardPreview&>(w);
        // Called for its waiting; the text is not used.
        previewText(preview); // the pages are there
        QObject::connect(&preview, &report::TQRStandardPreview::printProgressShown,
                         [&](QWidget*) { progressShown = true; });
        // Output goes to a PDF file, so the test needs no printer and can read the result back.
        // The signal is connected before the click, since the progress appears during printing.
        preview.printer().setOutputFormat(QPrinter::PdfFormat);
        preview.printer().setOutputFileName(pdf);
        clickButton(preview, "Print");
        preview.close();
    });
    print();
    EXPECT_TRUE(progressShown);
    const QStringList pages = test::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_GE(test::lineOf(pages[0], "Selection of events"), 0);
    EXPECT_GE(test::lineOf(pages[0], "Pumps"), 0);
}

// The four print windows among the owner's children: the order they come and go in.
class WindowOrder : public QObject {
public:
    // Qt tells a parent about its children through events, so the filter sits on the owner. It has
    // to be in place before the windows are made.
    explicit WindowOrder(QObject* owner) : m_owner(owner) { owner->installEventFilter(this); }
    // Names the windows while they all exist.
    void nameWindows() {
        // A child is announced while it is still being constructed, before it has its name, so the
        // pointers are collected first and named here. The names are kept for the time after the
        // windows are gone.
        for (QObject* child : m_owner->children())
            if (child->objectName().startsWith("Tfm"))
                m_names.insert(child, child->objectName());
    }
    // The windows in the order of their first coming and of their last going (a window that
    // sets its own flags is added again), as "A, B, C".
    std::string cameInOrder() const { return order(added, false); }
    std::string wentInOrder() const { return order(removed, true); }
    // Used as keys only once a window is gone; they must not be dereferenced then.
    QList<QObject*> added, removed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_owner && event->type() == QEvent::ChildAdded)
            added << static_cast<QChildEvent*>(event)->child();
        if (watched == m_owner && event->type() == QEvent::ChildRemoved)
            removed << static_cast<QChildEvent*>(event)->child();
        // The events are only noted; the owner still gets them.
        return false;
    }

private:
    // Keeps the first mention of each named window and skips other children. For the last mention
    // the list is turned round before and after: A, B, A becomes A, B and then B, A, as A went
    // last.
    std::string order(QList<QObject*> objects, bool lastTime) const {
        if (lastTime)
            std::reverse(objects.begin(), objects.end());
        QStringList names;
        for (QObject* o : objects)
            if (m_names.contains(o) && !names.contains(m_names.value(o)))
                names << m_names.value(o);
        if (lastTime)
            std::reverse(names.begin(), names.end());
        return names.join(", ").toStdString();
    }

    QObject* m_owner;
    QMap<QObject*, QString> m_names;
};

struct OrderCase {
    const char* name;
    bool unfitTemplate; // ScheduleM cannot be prepared: shown while the windows are made
    bool failingFill;   // the fill of ScheduleM fails: shown, and the dialog ends
    const char* button;
    int errors;
    bool previewShown;
};

class PrintWindowsOrder : public PrintWindowFixture,
                          public ::testing::WithParamInterface<OrderCase> {};

TEST_P(PrintWindowsOrder, MadeAndReleasedInTheirOrder) {
    const OrderCase& c = GetParam();
    // A changed copy of the usual layout, from which ScheduleTemp is made anew below.
    store::TableDefs tmpl = store::layouts::scheduleTemp();
    if (c.unfitTemplate)
        tmpl.fields.removeAt(1); // End date
    if (c.failingFill)
        tmpl.indexes.front().unique = true;
    store::Table t;
    t.setDatabaseName(databases());
    t.setTableName(store::tables::ScheduleTemp);
    // The fixture's table has to go first, as createTableIfMissing would leave an existing one in
    // place with its fitting layout.
    t.deleteTable();
    store::createTableIfMissing(databases(), store::tables::ScheduleTemp, tmpl);
    // Two rows alike in event and date: under a unique index the second is a duplicate, which
    // makes the fill fail.
    addRows("A", {clock.today(), clock.today()});

    // The window is opened ahead of print() so that its children are watched from the first one
    // on.
    openWindow();
    WindowOrder order(window.get());
    script.on("TfmPlanutskrift", [&](QWidget& d) {
        // When the dialog shows, all four windows exist, so this is the moment to name them.
        order.nameWindows();
        clickButton(d, c.button);
    });
    script.on("TQRStandardPreview", [](QWidget& p) { p.close(); });
    print();
    EXPECT_EQ(order.cameInOrder(),
              "TfmPlanutskrift, TfmHandelseval, TfmqrPlanutskriftLista, TfmGrafut");
    // The dialog goes first, then the other three in the reverse of the order they came in.
    EXPECT_EQ(order.wentInOrder(),
              "TfmPlanutskrift, TfmGrafut, TfmqrPlanutskriftLista, TfmHandelseval");
    EXPECT_EQ(dialogs.count(Kind::Error), c.errors) << dialogs.last(Kind::Error).toStdString();
    // A template that does not fit is reported while the windows are made, but the command goes on
    // to an empty preview. A failed fill ends it before the preview.
    EXPECT_EQ(script.seen.contains("TQRStandardPreview over TfmPlanutskrift"), c.previewShown);
    EXPECT_TRUE(workRows().isEmpty());
}

// The case name becomes part of the test name, so it must be unique and hold letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(
    PrintCommand, PrintWindowsOrder,
    ::testing::Values(OrderCase{"Abort", false, false, "btnAvbryt", 0, false},
                      OrderCase{"FailingFill", false, true, "btnOK", 1, false},
                      OrderCase{"UnfitTemplate", true, false, "btnOK", 1, true}),
    [](const ::testing::TestParamInfo<OrderCase>& p) { return std::string(p.param.name); });

} // namespace
