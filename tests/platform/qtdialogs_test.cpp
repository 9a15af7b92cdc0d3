// The real save dialog (Qt's own, on the offscreen platform), typed into as a user does.
#include "platform/qtdialogs.h"
#include "testfolder.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace korvex;

namespace {

// Types name into the save dialog once it shows, and presses Enter.
QString saveTyping(const QString& folder, const QString& name) {
    QTimer::singleShot(0, [name] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->clear();
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    platform::QtDialogs dialogs;
    platform::FileRequest request;
    request.title = QStringLiteral("Save checklist as");
    request.folder = folder;
    request.filter = QStringLiteral("Checklists (*.DAT)");
    return dialogs.saveFile(request);
}

TEST(SaveDialog, ATypedNameIsTakenWholeQuotesIncluded) {
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    test::TestFolder folder;
    for (const QString& name : {QStringLiteral("Pumps.DAT"), QStringLiteral("The \"big\" one.DAT"),
                                QStringLiteral("\"Quoted\".DAT")}) {
        const QString got = saveTyping(folder.path(), name);
        EXPECT_EQ(QFileInfo(got).fileName(), name);
        EXPECT_EQ(QFileInfo(got).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    }
}

} // namespace
