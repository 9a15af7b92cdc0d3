#include "qtdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace korvex::platform {

namespace {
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
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title, start,
                                        request.filter);
}

} // namespace korvex::platform
