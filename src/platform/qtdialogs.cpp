#include "qtdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

namespace korvex::platform {

namespace {
void box(QMessageBox::Icon icon, const QString& text) {
    QMessageBox mb(icon, QApplication::applicationName(), text, QMessageBox::Ok,
                   QApplication::activeWindow());
    mb.exec();
}

// Qt's own file dialog reads a typed name that holds double quotes as a list of quoted names
// and keeps only what stands between the quotes: a name to save under is taken as typed.
class SaveDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    QString typed; // the path of a name with quotes, once accepted

protected:
    void accept() override {
        const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString text = edit ? edit->text() : QString();
        if (!text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('/'))) {
            QFileDialog::accept();
            return;
        }
        const QString path = directory().filePath(text);
        if (QFileInfo::exists(path) &&
            QMessageBox::warning(
                this, windowTitle(), tr("%1 already exists.\nDo you want to replace it?").arg(text),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        typed = path;
        QDialog::accept();
    }
};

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
    SaveDialog dialog(QApplication::activeWindow(), request.title, start, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.typed.isEmpty() ? dialog.selectedFiles().value(0) : dialog.typed;
}

} // namespace korvex::platform
