// Another program instance with its own checklist editor, for the tests of two instances:
//   checklist_editor_instance APPFOLDER LISTFILE
// opens LISTFILE with Lists > Open, writes "LABEL <the list's name shown>", "INFO <the last
// information box, line breaks written as \r and \n>" and "READY" on stdout, then waits for a
// line on stdin and closes the editor with Exit.
#include "checklists/tfmlista.h"
#include "doubles.h"
#include "helperprogram.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

using namespace korvex;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3)
        return 2;
    test::Doubles doubles;
    platform::AppValues values;
    values.folders = platform::Folders::fromApplicationFolder(args[1]);
    values.workAreaHeight = 684;
    checklists::ChecklistSession session;
    checklists::TfmLista window(doubles.services(), values, session, nullptr);
    window.show();

    doubles.dialogs.fileAnswers.enqueue(args[2]);
    window.findChild<QAction*>(QStringLiteral("mnBefintligLista"))->trigger();
    QString info = doubles.dialogs.last(test::ScriptedDialogs::Kind::Information);
    info.replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
    test::say(QStringLiteral("LABEL ") +
              window.findChild<QLabel*>(QStringLiteral("lbListname"))->text());
    test::say(QStringLiteral("INFO ") + info);
    test::say(QStringLiteral("READY"));

    test::waitForLine();
    window.findChild<QAction*>(QStringLiteral("mnAter"))->trigger();
    return window.isVisible() ? 1 : 0;
}
