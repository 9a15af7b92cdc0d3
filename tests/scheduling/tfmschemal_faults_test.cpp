// The scheduling window on a Schedule it may read but not change: it opens and shows the
// occurrences, and every command that would change them says why it cannot.
#include "tfmschemalfixture.h"

#include "dbwidgets/dbgrid.h"
#include "files.h"

#include <QAction>
#include <optional>

using namespace korvex;
using korvex::test::WindowFixture;

namespace {

const QDate April(2006, 4, 1);
const QDate June(2006, 6, 1);

enum class ReadOnlyPart { DatabasesFolder, TableFile };

class ReadOnlySchedule : public WindowFixture, public ::testing::WithParamInterface<ReadOnlyPart> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        addRows("Pumps", {April, June});
        readOnly.emplace(GetParam() == ReadOnlyPart::DatabasesFolder
                             ? databases()
                             : databases() + QStringLiteral("/Schedule.DAT"));
        before = test::snapshot(databases());
        openWindow();
    }
    void TearDown() override {
        window.reset();
        readOnly.reset();
    }

    // One error box since the last look, naming the cause; the table as it was.
    void expectRefused(const char* what) {
        EXPECT_EQ(dialogs.count(Kind::Error), 1) << what;
        EXPECT_TRUE(dialogs.last(Kind::Error).contains("read-only"))
            << what << ": " << dialogs.last(Kind::Error).toStdString();
        dialogs.reset();
        EXPECT_EQ(test::snapshot(databases()), before) << what;
        EXPECT_EQ(storedRows().size(), 2u) << what;
    }

    std::optional<test::ReadOnlyPath> readOnly;
    QMap<QString, QByteArray> before;
};

TEST_P(ReadOnlySchedule, OpensWithEveryBarAndNoComplaint) {
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(bars().barCount(), 2);
    QTest::mouseClick(find<QPushButton>("btnVisaTabell"), Qt::LeftButton);
    EXPECT_EQ(find<dbwidgets::DbGrid>("gdSchema")->model()->rowCount(), 2);
}

TEST_P(ReadOnlySchedule, SaveOfANewEventSaysWhyAndKeepsWhatWasTyped) {
    enterEvent("Fans", "Month", 1, QDate(2006, 5, 1), 3);
    save();
    expectRefused("Save");
    EXPECT_EQ(name()->text(), "Fans");
    EXPECT_EQ(checklist()->text(), "Pumps");
    EXPECT_EQ(bars().barCount(), 2);
}

TEST_P(ReadOnlySchedule, DeleteOfAnEventSaysWhy) {
    QTest::mouseClick(find<QPushButton>("btnVisaTabell"), Qt::LeftButton);
    find<dbwidgets::DbGrid>("gdSchema")->selectRow(0);
    QTest::mouseClick(find<QPushButton>("btnRadera"), Qt::LeftButton);
    EXPECT_EQ(dialogs.count(Kind::Confirm), 1);
    dialogs.shown.removeIf([](const auto& s) { return s.kind == Kind::Confirm; });
    expectRefused("Delete");
    EXPECT_EQ(bars().barCount(), 2);
}

// Typing into an occurrence is refused at the first key, and the field shows the stored value
// again, so the panel never shows what is not stored.
TEST_P(ReadOnlySchedule, TheOccurrencePanelRefusesEveryChange) {
    clickBar("Pumps", June);
    ASSERT_TRUE(find<QWidget>("pnlGantdata")->isVisible());
    dbwidgets::DbEdit* checklistField = field("dbedChecklista");
    checklistField->setFocus();
    QTest::keyClick(checklistField, Qt::Key_X);
    expectRefused("typing");
    EXPECT_EQ(checklistField->text(), "Pumps");

    press("btnSpara");
    EXPECT_TRUE(dialogs.shown.isEmpty()); // nothing was changed, so nothing to store

    press("btnNy1"); // answered Yes
    EXPECT_EQ(dialogs.count(Kind::Confirm), 1);
    dialogs.shown.removeIf([](const auto& s) { return s.kind == Kind::Confirm; });
    expectRefused("New");

    press("btnRadera1"); // answered Yes
    dialogs.shown.removeIf([](const auto& s) { return s.kind == Kind::Confirm; });
    expectRefused("Delete");
    EXPECT_EQ(bars().barCount(), 2);

    window->findChild<QAction*>("mnAter")->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Parts, ReadOnlySchedule,
                         ::testing::Values(ReadOnlyPart::DatabasesFolder, ReadOnlyPart::TableFile),
                         [](const ::testing::TestParamInfo<ReadOnlyPart>& p) {
                             return p.param == ReadOnlyPart::DatabasesFolder
                                        ? std::string("DatabasesFolder")
                                        : std::string("TableFile");
                         });

} // namespace
