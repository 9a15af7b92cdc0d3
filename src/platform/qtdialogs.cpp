#include "qtdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

namespace korvex::platform {

namespace {
// The save dialog asks about replacing a file once the name is final, so the question is
// about the file that would really be replaced; No returns to the dialog.
class SaveDialog : public QFileDialog {
public:
    SaveDialog(const FileRequest& request, const QString& start)
        : QFileDialog(QApplication::activeWindow(), request.title, start, request.filter),
          m_finalName(request.finalName) {
        setObjectName(QStringLiteral("SaveDialog"));
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setOption(QFileDialog::DontUseNativeDialog);
        setOption(QFileDialog::DontConfirmOverwrite);
    }

    QString chosen() const { return m_chosen; }

    void accept() override {
        const QString typed = typedName();
        if (typed.isEmpty())
            return;
        if (QFileInfo(typed).isDir()) {
            QFileDialog::accept(); // opens the folder
            return;
        }
        const QString name = m_finalName ? m_finalName(typed) : typed;
        if (QFileInfo::exists(name) && !replaceConfirmed(name))
            return;
        m_chosen = name;
        // Qt would read quotes in the typed name as a list of names and refuse it.
        if (typed.contains(QLatin1Char('"')))
            QDialog::accept();
        else
            QFileDialog::accept();
    }

private:
    // Qt's own file dialog reads a typed name that holds double quotes as a list of quoted
    // names and keeps only what stands between the quotes: a name to save under is taken as
    // typed.
    QString typedName() const {
        const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString text = edit ? edit->text() : QString();
        if (text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('/')))
            return directory().filePath(text);
        return selectedFiles().value(0);
    }

    bool replaceConfirmed(const QString& name) {
        QMessageBox mb(QMessageBox::Warning, windowTitle(),
                       tr("%1 already exists.\nDo you want to replace it?")
                           .arg(QDir::toNativeSeparators(name)),
                       QMessageBox::Yes | QMessageBox::No, this);
        mb.setObjectName(QStringLiteral("ReplaceQuestion"));
        mb.setDefaultButton(QMessageBox::No);
        return mb.exec() == QMessageBox::Yes;
    }

    std::function<QString(const QString&)> m_finalName;
    QString m_chosen;
};

void box(QMessageBox::Icon icon, const QString& text) {
    QMessageBox mb(icon, QApplication::applicationName(), text, QMessageBox::Ok,
                   QApplication::activeWindow());
    mb.exec();
}

} // namespace

void QtDialogs::message(const QString& text) {
    box(QMessageBox::NoIcon, text);
}
void QtDialogs::information(const QString& text) {
    box(QMessageBox::Information, text);
}
void QtDialogs::error(const QString& text) {
    box(QMessageBox::Critical, text);
}

bool QtDialogs::confirm(const QString& text) {
    QMessageBox mb(QMessageBox::Question, QApplication::applicationName(), text,
                   QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    return mb.exec() == QMessageBox::Yes;
}

QString QtDialogs::openFile(const FileRequest& request) {
    // A name kept from the last time is proposed again.
    const QString start = request.fileName.isEmpty()
                              ? request.folder
                              : QDir(request.folder).filePath(request.fileName);
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), request.title, start,
                                        request.filter);
}

QString QtDialogs::saveFile(const FileRequest& request) {
    const QString start =
        request.fileName.isEmpty() ? request.folder : request.folder + '/' + request.fileName;
    SaveDialog dialog(request, start);
    return dialog.exec() == QDialog::Accepted ? dialog.chosen() : QString();
}

} // namespace korvex::platform
