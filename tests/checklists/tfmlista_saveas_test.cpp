// Save as through the real file dialog: a name typed over an existing list, with or without
// its extension and in other letter case, is asked about before anything is replaced.
#include "files.h"
#include "modalsteps.h"
#include "platform/qtdialogs.h"
#include "windowfixture.h"
#include "windowtest.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace korvex::test {
namespace {

// Every asked case names the same existing list, Workshop machinery.DAT, in one spelling or
// another. The answer counts only where asked is true, so the false in NewNameNotAsked does not
// stand for a No.
struct SaveAsCase {
    const char* name;
    const char* typed;
    bool asked;  // the replace question comes
    bool answer; // Yes
};

class SaveAsDialog : public EditorWindowFixture, public ::testing::WithParamInterface<SaveAsCase> {
protected:
    // The window was given the real dialogs, a member of this class, and members here are
    // destroyed before the base class and its window. Releasing the window first keeps it from
    // outliving the dialogs it uses.
    ~SaveAsDialog() override { window.reset(); }

    // Takes the place of openWindow: the dialogs are Qt's own, while clock, help, shell and screen
    // stay the fixture's doubles.
    void openRealWindow() {
        const platform::Services services{real, doubles.clock, doubles.help, doubles.shell,
                                          doubles.screen};
        window = std::make_unique<checklists::TfmLista>(services, values, session, nullptr);
        ASSERT_TRUE(test::showActive(*window));
    }

    platform::QtDialogs real;
    ModalSteps user;
};

TEST_P(SaveAsDialog, AsksForTheFileThatWouldBeReplaced) {
    const SaveAsCase& c = GetParam();
    const QString workshop = listPath(QStringLiteral("Workshop machinery.DAT"));
    makeList(workshop, {"lathe", "drill", "press"});
    const QByteArray oldBytes = readFile(workshop);
    openRealWindow();
    trigger(QStringLiteral("mnNyLista"));
    key(Qt::Key_Down);
    typeText(QStringLiteral("valve"));
    key(Qt::Key_Return);
    // Taken after New and the typing, so a difference found after a No can only come from Save as.
    const QMap<QString, QByteArray> before = snapshot(folders.standardLists);

    QString question;
    // The steps are queued before the menu item is triggered, because the modal dialogs hold that
    // call until they are closed.
    user.then<QFileDialog>([&](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        // Selects the suggested name so that the typing replaces it.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QLatin1String(c.typed));
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
    });
    if (c.asked) {
        user.then<QMessageBox>([&](QMessageBox& box) {
            question = box.text();
            QTest::mouseClick(box.button(c.answer ? QMessageBox::Yes : QMessageBox::No),
                              Qt::LeftButton);
        });
        if (!c.answer) // back in the file dialog, which is then cancelled
            user.then<QFileDialog>([](QFileDialog& dialog) {
                auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            });
    }
    trigger(QStringLiteral("mnSparaListaSom"));
    EXPECT_TRUE(user.done());

    if (c.asked) {
        // The question gives the name as it stands on disk: WORKSHOP MACHINERY typed is asked
        // about as Workshop machinery.DAT.
        EXPECT_EQ(question, QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                .arg(QDir::toNativeSeparators(workshop)));
    }
    if (c.asked && !c.answer) {
        EXPECT_EQ(label(), QStringLiteral("(New list)"));
        EXPECT_EQ(snapshot(folders.standardLists), before);
        EXPECT_EQ(readFile(workshop), oldBytes);
        return;
    }
    // A replaced list keeps its old spelling, so workshop machinery.DAT typed still gives the
    // label (Workshop machinery). Boilers is typed without an extension and gets .DAT.
    const QString written = c.asked ? workshop : listPath(QStringLiteral("Boilers.DAT"));
    EXPECT_EQ(label(), QStringLiteral("(%1)").arg(store::listName(written)));
    // The editor can hold its list for itself, so the window goes before the file is read.
    window.reset();
    EXPECT_EQ(rowsOfFile(written), QStringList{"1:valve"});
    // A list is a DAT and an IDX file: replacing leaves one pair, 2 files, and a new name makes 2
    // + 2 = 4.
    EXPECT_EQ(QDir(folders.standardLists).entryList(QDir::Files).size(), c.asked ? 2 : 4);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveAsDialog,
    ::testing::Values(SaveAsCase{"WithoutExtensionNo", "Workshop machinery", true, false},
                      SaveAsCase{"LowerCaseExtensionNo", "Workshop machinery.dat", true, false},
                      SaveAsCase{"OtherLetterCaseNo", "WORKSHOP MACHINERY", true, false},
                      SaveAsCase{"OtherLetterCaseYes", "workshop machinery.DAT", true, true},
                      SaveAsCase{"WithoutExtensionYes", "Workshop machinery", true, true},
                      SaveAsCase{"NewNameNotAsked", "Boilers", false, false}),
    [](const ::testing::TestParamInfo<SaveAsCase>& p) { return std::string(p.param.name); });

} // namespace
} // namespace korvex::test
