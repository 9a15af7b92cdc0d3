#pragma once

#include "platform/appvalues.h"
#include "platform/screen.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace korvex::app {

// The about box: the brand picture, and the version and copyright lines read from the version
// information of the program file in the application folder each time the box is made.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    TAboutBox(const platform::AppValues& values, const platform::Screen& screen, QWidget* owner);

    void FormCreate();

    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lbVersion = nullptr;
    QLabel* lbCopyright = nullptr;
    QPushButton* OKButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    platform::AppValues m_values;
    const platform::Screen& m_screen;
};

// The brand picture of the about box.
QPixmap brandPicture(QSize size);

} // namespace korvex::app
