// The print command on a Databases folder that lacks a table or may not be changed.
#include "files.h"
#include "printwindowfixture.h"
#include "report/generator.h"
#include "report/tqrstandardpreview.h"

#include <optional>

using namespace korvex;
using test::PrintWindowFixture;

namespace {

const QDate From(2006, 1, 1);
const QDate To(2006, 12, 31);

enum class Fault { NoScheduleTemp, ReadOnlyDatabases, ReadOnlyScheduleTemp };

struct FaultCase {
    const char* name;
    Fault fault;
};

class PrintDespite : public PrintWindowFixture, public ::testing::WithParamInterface<FaultCase> {
protected:
    void TearDown() override {
        PrintWindowFixture::TearDown();
        readOnly.reset();
    }
    std::optional<test::ReadOnlyPath> readOnly;
};

// Printing only reads Databases: the list prints with every occurrence in the range, the
// working table made from ScheduleTemp's layout when the template is gone.
TEST_P(PrintDespite, TheListPrintsAndDatabasesStaysAsItWas) {
    addRows("Fans", {QDate(2006, 4, 1), QDate(2006, 6, 1)});
    const QString temp = databases() + QStringLiteral("/ScheduleTemp");
    switch (GetParam().fault) {
    case Fault::NoScheduleTemp:
        ASSERT_TRUE(QFile::remove(temp + QStringLiteral(".DAT")));
        QFile::remove(temp + QStringLiteral(".IDX"));
        break;
    case Fault::ReadOnlyDatabases:
        readOnly.emplace(databases());
        break;
    case Fault::ReadOnlyScheduleTemp:
        readOnly.emplace(temp + QStringLiteral(".DAT"));
        break;
    }
    const auto before = test::snapshot(databases());
    QStringList printed;
    script.on("TfmPlanutskrift", [&](QWidget& d) {
        printFrom(d, QStringLiteral("All events"), QStringLiteral("List"), From, To);
    });
    script.on("TQRStandardPreview", [&](QWidget& w) {
        auto& preview = static_cast<report::TQRStandardPreview&>(w);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !preview.isGenerating(); }, 10000));
        for (const report::Page& page : preview.generator().pages())
            for (const report::PageItem& item : page.items)
                printed << item.text;
        w.close();
    });
    print();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.last(Kind::Error).toStdString();
    EXPECT_EQ(printed.count(QStringLiteral("Fans")), 2) << printed.join('|').toStdString();
    EXPECT_EQ(test::snapshot(databases()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PrintDespite,
    ::testing::Values(FaultCase{"NoScheduleTemp", Fault::NoScheduleTemp},
                      FaultCase{"ReadOnlyDatabases", Fault::ReadOnlyDatabases},
                      FaultCase{"ReadOnlyScheduleTemp", Fault::ReadOnlyScheduleTemp}),
    [](const ::testing::TestParamInfo<FaultCase>& p) { return std::string(p.param.name); });

// Without Schedule the scheduling window and the selection window each give the engine's
// message as they open; the print goes on to an empty list and nothing breaks.
TEST_F(PrintWindowFixture, WithoutScheduleEachWindowThatNeedsItSaysSo) {
    QFile::remove(databases() + QStringLiteral("/Schedule.DAT"));
    QFile::remove(databases() + QStringLiteral("/Schedule.IDX"));
    openWindow();
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last(Kind::Error), QStringLiteral("Table 'Schedule' does not exist"));
    dialogs.reset();
    bool previewed = false;
    script.on("TfmPlanutskrift", [&](QWidget& d) {
        printFrom(d, QStringLiteral("All events"), QStringLiteral("List"), From, To);
    });
    script.on("TQRStandardPreview", [&](QWidget& w) {
        previewed = true;
        w.close();
    });
    print();
    for (const auto& shown : dialogs.shown)
        EXPECT_EQ(shown.text, QStringLiteral("Table 'Schedule' does not exist"));
    EXPECT_EQ(dialogs.count(Kind::Error), 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(previewed);
}

} // namespace
