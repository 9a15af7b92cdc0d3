/*
 * Lays out the updater window at fixed positions and connects its two buttons. Start runs
 * UpdateTables inside the click handler, so the window handles no other input of its own until the
 * walk returns, apart from an error box shown on the way.
 */
#include "fileup/updaterwindow.h"

#include "fileup/updatetables.h"
#include "platform/windowplace.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace korvex::fileup {

// dialogs is kept by reference and must outlive the window; screen is used only here, for
// centring. The child widgets have this window as parent, so Qt deletes them with it.
TForm1::TForm1(const QString& dataFolder, platform::Dialogs& dialogs,
               const platform::Screen& screen, QWidget* parent)
    : QWidget(parent), m_dataFolder(dataFolder), m_dialogs(dialogs),
      Memo1(new QPlainTextEdit(this)), Label1(new QLabel(this)), btnStart(new QPushButton(this)),
      btnClose(new QPushButton(this)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Korvex file updating"));
    // Where Tahoma is missing, a narrow sans keeps the note's lines whole in the memo.
    QFont tahoma;
    tahoma.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
    tahoma.setPointSize(8);
    setFont(tahoma);
    resize(347, 219);

    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("About this program"));
    Memo1->setGeometry(8, 8, 321, 89);
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::ClickFocus); // not a Tab stop
    // With both bars off, the note has to fit in 321 by 89 pixels, as nothing would show that
    // there is more text below.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setPlainText(
        QStringLiteral("This is a service program that starts automatically after \n"
                       "installation or updating of Korvex.\n"
                       "It checks the data files and make changes if nessecary.\n"
                       "Start it with the \"Start\" button and let it check your files."));

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("Updating done!"));
    Label1->move(120, 104);
    // There is no layout to size the label, so it takes its size from the text set above. Being
    // hidden explicitly, it stays hidden when the window is shown.
    Label1->adjustSize();
    Label1->hide();

    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnStart->setText(QStringLiteral("Start"));
    btnStart->setGeometry(120, 120, 75, 25);
    connect(btnStart, &QPushButton::clicked, this, &TForm1::btnStartClick);

    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setText(QStringLiteral("Close"));
    btnClose->setGeometry(120, 152, 75, 25);
    connect(btnClose, &QPushButton::clicked, this, &TForm1::btnCloseClick);

    platform::centreOnScreen(*this, screen);
}

void TForm1::btnStartClick() {
    // True also covers a folder without tables and entries that were passed over because they
    // could not be opened. False means that an upgrade failed, and its message has already been
    // shown.
    if (UpdateTables(m_dataFolder, m_dialogs))
        Label1->show();
}

void TForm1::btnCloseClick() {
    close();
}

} // namespace korvex::fileup
