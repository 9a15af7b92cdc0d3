/*
 * Checks how the launcher picks the folder to work in, judges its state and remembers it.
 * chooseFolder settles on a given folder, the last used one or a default; folderState tells
 * whether a folder is ready, has to be made or cannot be used, and stateMessage words the refusal.
 * The first two run through tables of cases against a real test folder, which folderState must
 * leave as it found it. The last folder goes through an ini file that a second QSettings reads
 * back.
 */
#include "files.h"
#include "launcher/folderchoice.h"
#include "testfolder.h"

#include <QDir>
#include <QSettings>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace korvex::launcher;
using korvex::test::ReadOnlyPath;
using korvex::test::TestFolder;

namespace {

// Home and Current differ so that a result shows which one was used: the default is
// /home/ann/Korvex, while ../plan/ given from Current becomes /home/ann/plan.
const QString Home = QStringLiteral("/home/ann");
const QString Current = QStringLiteral("/home/ann/work");

struct Choice {
    // Becomes the end of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* given;
    // The last folder: empty for none, else below the test folder ("@" alone is the folder).
    const char* lastUsed;
    const char* expected; // "@" stands for the test folder
    FolderSource source;
};

class ChooseFolderTest : public ::testing::TestWithParam<Choice> {};

TEST_P(ChooseFolderTest, GivenElseLastUsedElseDefault) {
    TestFolder folder;
    // One real folder and one plain file, so that a last used path can be a folder, a file or
    // missing.
    folder.mkdir(QStringLiteral("Shared/Korvex"));
    korvex::test::writeFile(folder.file(QStringLiteral("plain")), "x");
    // Puts the test folder's path, known only at run time, in place of @: @/plain becomes that
    // path followed by /plain, while an empty text or /srv/b stays as it is.
    const auto place = [&](const char* text) {
        return QString::fromUtf8(text).replace(QLatin1Char('@'), folder.path());
    };
    const FolderChoice choice =
        chooseFolder(place(GetParam().given), place(GetParam().lastUsed), Home, Current);
    EXPECT_EQ(choice.path, place(GetParam().expected));
    EXPECT_EQ(choice.source, GetParam().source);
}

// A given folder wins even when it does not exist, as @/new shows. A last used folder counts only
// if it is an absolute path to an existing folder; a missing one, a file or the relative Shared
// falls back to the default below Home.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseFolderTest,
    ::testing::Values(
        Choice{"Default", "", "", "/home/ann/Korvex", FolderSource::Default},
        Choice{"GivenAbsolute", "/srv/share/Korvex", "", "/srv/share/Korvex", FolderSource::Given},
        Choice{"GivenRelativeToTheCurrentFolder", "../plan/", "", "/home/ann/plan",
               FolderSource::Given},
        Choice{"GivenWinsOverLastUsed", "/srv/b", "@/Shared/Korvex", "/srv/b", FolderSource::Given},
        Choice{"GivenMissingIsStillTaken", "@/new", "@/Shared/Korvex", "@/new",
               FolderSource::Given},
        Choice{"LastUsed", "", "@/Shared/Korvex", "@/Shared/Korvex", FolderSource::LastUsed},
        Choice{"LastUsedGoneGivesTheDefault", "", "@/Shared/gone", "/home/ann/Korvex",
               FolderSource::Default},
        Choice{"LastUsedAFileGivesTheDefault", "", "@/plain", "/home/ann/Korvex",
               FolderSource::Default},
        Choice{"LastUsedRelativeGivesTheDefault", "", "Shared", "/home/ann/Korvex",
               FolderSource::Default}),
    [](const auto& p) { return std::string(p.param.name); });

struct State {
    const char* name;
    // Prepares the test folder and returns the folder to judge, with the guards the case needs
    // (read-only marks taken off again at the end).
    std::function<QString(const TestFolder&, std::vector<std::unique_ptr<ReadOnlyPath>>&)> setUp;
    FolderState expected;
};

class FolderStateTest : public ::testing::TestWithParam<State> {};

TEST_P(FolderStateTest, SaysWhatTheFolderNeeds) {
    TestFolder folder;
    // Declared after folder and so destroyed before it: the read-only marks are off again by the
    // time the test folder goes.
    std::vector<std::unique_ptr<ReadOnlyPath>> readOnly;
    const QString path = GetParam().setUp(folder, readOnly);
    // Taken after setUp, so that the setup's own changes do not count as a difference.
    const auto before = korvex::test::snapshot(folder.path());
    EXPECT_EQ(folderState(path), GetParam().expected);
    EXPECT_EQ(korvex::test::snapshot(folder.path()), before) << "judging changed the folder";
}

using Guards = std::vector<std::unique_ptr<ReadOnlyPath>>;

// Builds a folder that counts as Ready. The program and the table hold only a short text, so that
// answer cannot depend on real contents.
QString runCommandFolder(const TestFolder& f) {
    // What scripts/run.sh installs: the programs, help and fonts beside the data.
    for (const char* sub : {"Databases", "Help", "Fonts", "Lists/Standardlists"})
        f.mkdir(QStringLiteral("Korvex/") + QLatin1String(sub));
    korvex::test::writeFile(f.file(QStringLiteral("Korvex/Korvex")), "program");
    korvex::test::writeFile(f.file(QStringLiteral("Korvex/Databases/Schedule.DAT")), "table");
    return f.file(QStringLiteral("Korvex"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderStateTest,
    ::testing::Values(State{"Missing",
                            [](const TestFolder& f, Guards&) { return f.file("Korvex"); },
                            FolderState::ToMake},
                      State{"MissingWithItsParents",
                            [](const TestFolder& f, Guards&) { return f.file("a/b/Korvex"); },
                            FolderState::ToMake},
                      State{"Empty", [](const TestFolder& f, Guards&) { return f.mkdir("Korvex"); },
                            FolderState::ToMake},
                      State{"OtherFilesButNoDatabases",
                            [](const TestFolder& f, Guards&) {
                                f.mkdir("Korvex/Lists");
                                korvex::test::writeFile(f.file("Korvex/notes.txt"), "mine");
                                return f.file("Korvex");
                            },
                            FolderState::ToMake},
                      State{"MadeByTheRunCommand",
                            [](const TestFolder& f, Guards&) { return runCommandFolder(f); },
                            FolderState::Ready},
                      State{"DatabasesInOtherLetterCase",
                            [](const TestFolder& f, Guards&) {
                                // A name in other letter case is enough for Ready, also where the
                                // file system tells the cases apart.
                                f.mkdir("Korvex/DATABASES");
                                return f.file("Korvex");
                            },
                            FolderState::Ready},
                      State{"ReadOnlyEmpty",
                            [](const TestFolder& f, Guards& g) {
                                const QString path = f.mkdir("Korvex");
                                // The guard goes into the caller's vector; a local one would lift
                                // the mark before folderState looks.
                                g.push_back(std::make_unique<ReadOnlyPath>(path));
                                return path;
                            },
                            FolderState::ReadOnly},
                      State{"ReadOnlyDatabases",
                            [](const TestFolder& f, Guards& g) {
                                const QString path = runCommandFolder(f);
                                // Only Databases is marked; the folder around it is left alone,
                                // and the answer must still be ReadOnly.
                                g.push_back(std::make_unique<ReadOnlyPath>(path + "/Databases"));
                                return path;
                            },
                            FolderState::ReadOnly},
                      State{"MissingBelowAReadOnlyFolder",
                            [](const TestFolder& f, Guards& g) {
                                // Neither new nor Korvex exists, so the answer has to come from
                                // share, the nearest folder that does.
                                g.push_back(std::make_unique<ReadOnlyPath>(f.mkdir("share")));
                                return f.file("share/new/Korvex");
                            },
                            FolderState::ReadOnly},
                      State{"AFile",
                            [](const TestFolder& f, Guards&) {
                                korvex::test::writeFile(f.file("Korvex"), "x");
                                return f.file("Korvex");
                            },
                            FolderState::NotAFolder},
                      State{"MissingBelowAFile",
                            [](const TestFolder& f, Guards&) {
                                korvex::test::writeFile(f.file("plain"), "x");
                                return f.file("plain/Korvex");
                            },
                            FolderState::NotAFolder},
                      State{"DatabasesAFile",
                            [](const TestFolder& f, Guards&) {
                                // A file in the place of Databases must not pass for a missing
                                // Databases, which would give ToMake.
                                f.mkdir("Korvex");
                                korvex::test::writeFile(f.file("Korvex/Databases"), "x");
                                return f.file("Korvex");
                            },
                            FolderState::NotAFolder}),
    [](const auto& p) { return std::string(p.param.name); });

// Only the start of the read-only text is compared, so more may follow it. Ready has nothing to
// report and gives an empty message.
TEST(FolderStateTest, TheMessagesNameTheFolderAndTheReason) {
    EXPECT_EQ(stateMessage(QStringLiteral("/srv/x"), FolderState::NotAFolder),
              QStringLiteral("Korvex cannot work in /srv/x: it is not a folder."));
    EXPECT_TRUE(stateMessage(QStringLiteral("/srv/x"), FolderState::ReadOnly)
                    .startsWith(QStringLiteral("Korvex cannot work in /srv/x: the folder cannot "
                                               "be written.")));
    EXPECT_TRUE(stateMessage(QStringLiteral("/srv/x"), FolderState::Ready).isEmpty());
}

TEST(LastFolderTest, KeptInTheUsersSettings) {
    TestFolder folder;
    const QString file = folder.file(QStringLiteral("korvex.conf"));
    {
        // Destroying this object writes its changes to the file; the one made after the block then
        // starts from what was stored.
        QSettings settings(file, QSettings::IniFormat);
        EXPECT_TRUE(lastFolder(settings).isEmpty());
        rememberFolder(settings, QStringLiteral("/srv/share/Korvex"));
    }
    QSettings settings(file, QSettings::IniFormat);
    EXPECT_EQ(lastFolder(settings), QStringLiteral("/srv/share/Korvex"));
    rememberFolder(settings, QStringLiteral("/home/ann/Korvex"));
    // settings is still alive here: QSettings objects on one file in the same process see each
    // other's changes at once. The second folder must have replaced the first.
    EXPECT_EQ(lastFolder(QSettings(file, QSettings::IniFormat)),
              QStringLiteral("/home/ann/Korvex"));
}

} // namespace
