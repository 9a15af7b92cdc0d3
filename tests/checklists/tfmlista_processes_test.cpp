// Two program instances, each with its checklist editor, on one list file.
#include "testfolder.h"
#include "windowfixture.h"

#include <QProcess>

namespace korvex::test {
namespace {

const QString HeldElsewhere = QStringLiteral(
    "The list is opened by another user.\\r\\n(It kan only be edited by one user at the time).");

// The other instance's editor, which has tried to open a list once it is made.
class OtherEditor {
public:
    OtherEditor(const QString& applicationFolder, const QString& listFile) {
        m_process.start(test::buildPath(EDITOR_INSTANCE), {applicationFolder, listFile});
        for (QString line = readLine(); !line.isEmpty() && line != QLatin1String("READY");
             line = readLine()) {
            if (line.startsWith(QLatin1String("LABEL ")))
                label = line.mid(6);
            else if (line.startsWith(QLatin1String("INFO ")))
                info = line.mid(5);
        }
    }
    // Closes the other editor and waits for the program to end; its exit code.
    int close() {
        m_process.write("\n");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(60000))
            return -1;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    ~OtherEditor() {
        if (m_process.state() != QProcess::NotRunning)
            close();
    }

    QString label;
    QString info;

private:
    QString readLine() {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(60000))
                return QString();
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    QProcess m_process;
};

class TwoInstances : public EditorWindowFixture {};

TEST_F(TwoInstances, AListOpenInOneEditorIsOpenedByTheOtherOnlyAfterItWasClosed) {
    const QString pumps = listPath(QStringLiteral("Pumps.DAT"));
    makeList(pumps, {"a"});
    openWindow();
    openList(pumps);
    ASSERT_EQ(label(), QStringLiteral("(Pumps)"));
    {
        OtherEditor other(folder.path(), pumps);
        EXPECT_EQ(other.info, HeldElsewhere);
        EXPECT_EQ(other.label, QString());
        EXPECT_EQ(other.close(), 0);
    }
    trigger(QStringLiteral("mnAter"));
    ASSERT_FALSE(window->isVisible());
    window.reset(); // released once closed, as the main window does

    OtherEditor other(folder.path(), pumps);
    EXPECT_EQ(other.info, QString());
    EXPECT_EQ(other.label, QStringLiteral("(Pumps)"));
    // Now this instance is the second one.
    openWindow();
    openList(pumps);
    EXPECT_EQ(dialogs.last(Kind::Information).replace('\r', "\\r").replace('\n', "\\n"),
              HeldElsewhere);
    EXPECT_FALSE(list().isOpen());
    EXPECT_EQ(other.close(), 0);
    openList(pumps);
    EXPECT_EQ(label(), QStringLiteral("(Pumps)"));
}

} // namespace
} // namespace korvex::test
