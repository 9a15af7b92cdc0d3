// A disk that fills up during an event Save or a checklist Save as: the worker runs with a
// file size limit (writes past it fail with EFBIG, as on a full disk), gets the store's "disk
// is full" error, and the tables stored before stay whole with every row.

#include "hardeningfixture.h"
#include "store/errors.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

using namespace korvex;
using namespace korvex::test;

namespace {

struct FullCase {
    const char* name;
    qint64 room; // bytes a file may grow past its size before the disk is full
};

class FullDiskSave : public AppFolderFixture, public ::testing::WithParamInterface<FullCase> {};

TEST_P(FullDiskSave, EventSaveFailsAsDiskFullAndKeepsEveryRow) {
    for (int i = 0; i < 40; ++i)
        saveSeries(QStringLiteral("Pump %1").arg(i), 25);
    const ScheduleRows before = scheduleRows();
    const qint64 size =
        QFileInfo(QDir(folders.databases).filePath(store::tables::Schedule + ".DAT")).size();

    auto process = worker(
        {"fullsave", folders.databases, QString::number(size + GetParam().room), "Boiler", "5000"});
    const QString answer = process->readLine();
    std::printf("full disk during Save (%s): %s\n", GetParam().name, qPrintable(answer));
    EXPECT_TRUE(answer.startsWith(QStringLiteral("FAILED %1 ").arg(store::ErrorCode::DiskFull)))
        << qPrintable(answer);
    EXPECT_TRUE(answer.contains(QLatin1String("the disk is full"))) << qPrintable(answer);

    EXPECT_EQ(damagedTables(), QStringList());
    EXPECT_EQ(scheduleRows(), before); // every earlier row, nothing of Boiler
    saveSeries("After", 3);            // and the table takes rows again once there is room
    EXPECT_EQ(scheduleRows().value("After").size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Room, FullDiskSave,
                         ::testing::Values(FullCase{"no room left", 0},
                                           FullCase{"64 KB left", 64 * 1024}),
                         [](const auto& c) { return std::to_string(c.param.room); });

class FullDiskSaveAs : public AppFolderFixture, public ::testing::WithParamInterface<FullCase> {};

TEST_P(FullDiskSaveAs, SaveAsFailsAsDiskFullAndLeavesNoHalfCopy) {
    QStringList objects;
    for (int i = 1; i <= 800; ++i)
        objects.append(QStringLiteral("Emergency light %1 at stair %2").arg(i).arg(i % 9));
    makeList(listPath("Lights.DAT"), objects);
    const QStringList rows = rowsOfFile(listPath("Lights.DAT"));

    auto process = worker({"fullsaveas", folders.databases, listPath("Lights.DAT"),
                           listPath("Copy.DAT"), QString::number(GetParam().room)});
    const QString answer = process->readLine();
    std::printf("full disk during Save as (%s): %s\n", GetParam().name, qPrintable(answer));
    EXPECT_TRUE(answer.startsWith(QLatin1String("FAILED "))) << qPrintable(answer);
    EXPECT_TRUE(answer.contains(QLatin1String("the disk is full"))) << qPrintable(answer);

    EXPECT_EQ(damagedTables(), QStringList());
    EXPECT_EQ(rowsOfFile(listPath("Lights.DAT")), rows);
    EXPECT_FALSE(QFileInfo::exists(listPath("Copy.DAT")));
    // Nothing of the failed copy is left beside the lists, under any name.
    EXPECT_EQ(QDir(folders.standardLists).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Lights.DAT", "Lights.IDX"}));
}

INSTANTIATE_TEST_SUITE_P(Room, FullDiskSaveAs,
                         ::testing::Values(FullCase{"files up to 8 KB", 8 * 1024},
                                           FullCase{"files up to 48 KB", 48 * 1024}),
                         [](const auto& c) { return std::to_string(c.param.room); });

} // namespace
