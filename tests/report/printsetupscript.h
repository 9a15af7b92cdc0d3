#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace korvex::test {

// Plays the user of Qt's real printer setup dialog (object name "PrintSetupDialog"): picks
// "Print to File (PDF)" with End in the printer list, types the file name over the one shown
// and clicks the dialog's button, which must read "OK". When the dialog asks whether to
// overwrite a file that is there, answers Yes. Records what the dialog showed when it opened.
struct PrintSetupScript {
    explicit PrintSetupScript(QString file = {}) : fileName(std::move(file)) {}

    QString fileName;     // typed into the dialog; empty: only look, then Cancel
    QString shownPrinter; // the printer list's item when the dialog opened
    QString shownFile;    // the file name field when the dialog opened
    QString okText;       // the text of the dialog's accepting button
    QString title;
    int overwriteQuestions = 0;

    void operator()(QWidget& dialog) {
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_TRUE(printers && file && buttons) << "Qt's printer dialog";
        shownPrinter = printers->currentText();
        shownFile = file->text();
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        ASSERT_NE(ok, nullptr);
        okText = ok->text();
        title = dialog.windowTitle();
        if (fileName.isEmpty()) {
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            return;
        }

        printers->setFocus();
        QTest::keyClick(printers, Qt::Key_End);
        EXPECT_EQ(printers->currentText(), "Print to File (PDF)");
        QTest::mouseClick(file, Qt::LeftButton);
        QTest::keyClick(file, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(file, fileName);
        // The dialog asks about a file that is there in a message box of its own.
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [this, &dialog] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                ++overwriteQuestions;
                yes->click();
                return;
            }
            ADD_FAILURE() << "the printer dialog said: " << box->text().toStdString();
            box->reject();
            QTimer::singleShot(0, &dialog, [&dialog] { static_cast<QDialog&>(dialog).reject(); });
        });
        answer.start();
        QTest::mouseClick(ok, Qt::LeftButton);
    }
};

} // namespace korvex::test
