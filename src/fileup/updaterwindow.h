#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace korvex::platform {
class Dialogs;
class Screen;
} // namespace korvex::platform

namespace korvex::fileup {

// The updater's only window: a note, Start and Close, and "Updating done!" after a walk.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // dataFolder is the folder whose tables Start brings up to date. The window opens in the
    // middle of screen.
    TForm1(const QString& dataFolder, platform::Dialogs& dialogs, const platform::Screen& screen,
           QWidget* parent = nullptr);

public slots:
    void btnStartClick();
    void btnCloseClick();

private:
    QString m_dataFolder;
    platform::Dialogs& m_dialogs;
    QPlainTextEdit* Memo1;
    QLabel* Label1;
    QPushButton* btnStart;
    QPushButton* btnClose;
};

} // namespace korvex::fileup
