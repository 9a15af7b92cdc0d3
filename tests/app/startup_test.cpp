/*
 * Checks the start-up helpers by their results alone, without building a main window. Folders,
 * label places and heights are worked out from plain arguments and compared with fixed values,
 * mostly through tables of cases. The tests that need a settings file make it in a TestFolder of
 * their own and also check that reading neither changes nor creates it. The search for a manual
 * reader runs against a scripted shell and scripted dialogs, which record what was tried and
 * shown, so no program is started.
 */
#include "app/startup.h"
#include "scripteddialogs.h"
#include "scriptedshell.h"
#include "store/catalogue.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace korvex::app;
using korvex::test::ScriptedDialogs;
using korvex::test::ScriptedShell;
using korvex::test::TestFolder;

// The folders come from the current directory, wherever the program file lies. Started by the
// package's korvex command, only the help and the manual come from the package's shared files.
TEST(StartValuesTest, FoldersFromTheCurrentDirectoryHelpFromTheSharedFiles) {
    // Each pair holds the shared files folder and the help folder expected from it. An empty
    // shared folder leaves the help under the application folder.
    const std::pair<QString, QString> cases[] = {
        {QString(), QStringLiteral("/opt/Prog/Help")},
        {QStringLiteral("/usr/share/korvex"), QStringLiteral("/usr/share/korvex/Help")}};
    for (const auto& [shared, help] : cases) {
        SCOPED_TRACE(shared.toStdString());
        const korvex::platform::AppValues v = startValues(QStringLiteral("/opt/Prog"), shared);
        EXPECT_EQ(v.folders.application, QStringLiteral("/opt/Prog"));
        EXPECT_EQ(v.folders.databases, QStringLiteral("/opt/Prog/Databases"));
        EXPECT_EQ(v.folders.help, help);
        EXPECT_EQ(v.folders.helpFile, help + QStringLiteral("/Korvex.hlp"));
        EXPECT_EQ(v.folders.lists, QStringLiteral("/opt/Prog/Lists"));
        // Unlike the other folders, this one ends in a slash, and callers append a file name to it
        // directly.
        EXPECT_EQ(v.folders.standardLists, QStringLiteral("/opt/Prog/Lists/Standardlists/"));
    }
}

TEST(StartValuesTest, SharedFilesFolderFromTheArgumentsElseTheCurrentFolder) {
    const QString current = QStringLiteral("/srv/Korvex");
    // Puts the program's name in front, as in a real argument list, so the cases below give only
    // what the user would type.
    const auto shared = [&](QStringList args) {
        args.prepend(QStringLiteral("Korvex"));
        return sharedFilesFolder(args, current);
    };
    EXPECT_EQ(shared({}), current);
    EXPECT_EQ(shared({QStringLiteral("--shared-files"), QStringLiteral("/usr/share/korvex")}),
              QStringLiteral("/usr/share/korvex"));
    // Without its value the option is ignored, as any other argument is.
    EXPECT_EQ(shared({QStringLiteral("--shared-files")}), current);
    EXPECT_EQ(shared({QStringLiteral("-style"), QStringLiteral("fusion")}), current);
}

TEST(StartValuesTest, CompanyDataAreReadAndTheFileIsLeftAlone) {
    TestFolder folder;
    const QString ini = folder.mkdir(QStringLiteral("Databases")) + QStringLiteral("/Korvex.ini");
    // The comment line and the CRLF line ends are there for the last check: a reader that wrote
    // the file back in a form of its own would probably lose them.
    const QByteArray text = "; settings\r\n[Company]\r\nName=Acme Ltd\r\nEmail=info@acme.test\r\n";
    {
        // The inner block ends the QFile, which flushes and closes it before startValues() reads
        // the same path.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    const korvex::platform::AppValues v = startValues(folder.path());
    EXPECT_EQ(v.company.name, QStringLiteral("Acme Ltd"));
    EXPECT_EQ(v.company.email, QStringLiteral("info@acme.test"));
    // Address has no line in the file, and a key that is not there reads as empty text.
    EXPECT_TRUE(v.company.address.isEmpty());
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), text);
}

TEST(StartValuesTest, AMissingSettingsFileGivesEmptyCompanyData) {
    TestFolder folder;
    // This test makes no Databases folder either, so both the file and its folder are missing.
    const korvex::platform::AppValues v = startValues(folder.path());
    EXPECT_TRUE(v.company.name.isEmpty());
    EXPECT_TRUE(v.company.email.isEmpty());
    // Reading must not leave a new settings file behind.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Databases/Korvex.ini"))));
}

// One case: the top of the task bar, the window's outer and client heights, and the work-area
// height expected from them.
struct WorkArea {
    int taskBarTop, outer, client, expected;
};
class WorkAreaTest : public ::testing::TestWithParam<WorkArea> {};

TEST_P(WorkAreaTest, TaskBarTopLessTheNonClientHeight) {
    const WorkArea w = GetParam();
    EXPECT_EQ(workAreaHeight(w.taskBarTop, w.outer, w.client), w.expected);
}

// The non-client height is outer less client, here 520 - 466 = 54. That gives 738 - 54 = 684 and
// 768 - 54 = 714, while 0 - 54 and 40 - 54 fall below zero and are raised to 0.
INSTANTIATE_TEST_SUITE_P(Heights, WorkAreaTest,
                         ::testing::Values(WorkArea{738, 520, 466, 684}, // task bar at the bottom
                                           WorkArea{768, 520, 466, 714}, // no bottom task bar
                                           WorkArea{0, 520, 466, 0},     // never negative
                                           WorkArea{40, 520, 466, 0}));

TEST(LabelPlaceTest, BrandLabelIsCentredAcrossAndAThirdDown) {
    // Both divisions drop the remainder: (1024 - 161) / 2 = 431 and (600 - 160) / 3 = 146. In the
    // next case (1024 - 162) / 2 = 431 and (768 - 100) / 3 = 222.
    EXPECT_EQ(brandLabelPlace(QSize(1024, 600), QSize(161, 160)), QPoint(431, 146));
    EXPECT_EQ(brandLabelPlace(QSize(1024, 768), QSize(162, 100)), QPoint(431, 222));
}

TEST(LabelPlaceTest, ProgramLabelGoesDirectlyBelowTheBrand) {
    const QPoint brand = brandLabelPlace(QSize(1024, 600), QSize(161, 160));
    // The top is the brand's top plus its height, 146 + 160 = 306. The left edge is centred on the
    // screen by the label's own width, (1024 - 201) / 2 = 411.
    EXPECT_EQ(programLabelPlace(QSize(1024, 600), brand, QSize(161, 160), QSize(201, 22)),
              QPoint(411, 306));
}

struct Cut {
    const char* text;
    const char* expected;
};
class CutExtensionTest : public ::testing::TestWithParam<Cut> {};

// The cut is the store's list-name rule, the one every checklist picker uses.
TEST_P(CutExtensionTest, DropsTheLastFourCharacters) {
    // Both texts are read as UTF-8 because one of the names begins with a letter outside ASCII.
    EXPECT_EQ(korvex::store::listName(QString::fromUtf8(GetParam().text)),
              QString::fromUtf8(GetParam().expected));
}

// A name of fewer than four characters is kept whole, so "abc" stays, while ".DAT" has exactly
// four and becomes empty. The case of the extension makes no difference.
INSTANTIATE_TEST_SUITE_P(Names, CutExtensionTest,
                         ::testing::Values(Cut{"NoName.DAT", "NoName"}, Cut{"abc", "abc"},
                                           Cut{".DAT", ""}, Cut{"Pump room.dat", "Pump room"},
                                           Cut{"Ölkeller.DAT", "Ölkeller"}));

// What the scripted shell can do, followed by what openManual() should have tried and how it
// should end. When opened and error are both false, one of the two programs took the manual.
struct ManualCase {
    QSet<QString> available;
    bool documentHandler;
    QStringList tried;
    bool opened; // by the desktop's handler
    bool error;
};
class ManualTest : public ::testing::TestWithParam<ManualCase> {};

TEST_P(ManualTest, TriesAcrord32ThenAcrobatThenTheDesktopsHandler) {
    ScriptedShell shell;
    ScriptedDialogs dialogs;
    shell.available = GetParam().available;
    shell.documentHandler = GetParam().documentHandler;
    openManual(shell, dialogs, QStringLiteral("/opt/Prog/Help"));
    QStringList tried;
    for (const auto& run : shell.runs) {
        tried.append(run.program);
        // A program gets the bare file name and the help folder separately, while the desktop's
        // handler below gets the full path.
        EXPECT_EQ(run.parameter, QStringLiteral("Korvex.pdf"));
        EXPECT_EQ(run.folder, QStringLiteral("/opt/Prog/Help"));
    }
    EXPECT_EQ(tried, GetParam().tried);
    // The handler is asked both when it succeeds and when it fails, so the document is recorded in
    // either case; it is not asked once a program has started.
    EXPECT_EQ(shell.documents, GetParam().opened || GetParam().error
                                   ? QStringList{QStringLiteral("/opt/Prog/Help/Korvex.pdf")}
                                   : QStringList());
    if (GetParam().error) {
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(
            dialogs.last(ScriptedDialogs::Kind::Error),
            QStringLiteral("No Acrobat program on yor computer.\r\nPrinting can not be done."));
    } else {
        EXPECT_TRUE(dialogs.shown.isEmpty());
    }
}

// The order of the attempts whenever Acrord32 cannot be started, shared by the last three cases.
const QStringList BothReaders{QStringLiteral("Acrord32"), QStringLiteral("Acrobat")};

// From first to last: Acrord32 starts and nothing else is tried, Acrobat takes over, the desktop's
// handler opens the file, and with no handler either the error is shown.
INSTANTIATE_TEST_SUITE_P(
    Readers, ManualTest,
    ::testing::Values(
        ManualCase{{QStringLiteral("Acrord32")}, true, {QStringLiteral("Acrord32")}, false, false},
        ManualCase{{QStringLiteral("Acrobat")}, true, BothReaders, false, false},
        ManualCase{{}, true, BothReaders, true, false},
        ManualCase{{}, false, BothReaders, false, true}));
