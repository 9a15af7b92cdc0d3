#include "taboutbox.h"

#include "aboutinfo.h"
#include "platform/windowplace.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <utility>

namespace korvex::app {

namespace {
// The picture's margins, which the lines under it keep too.
constexpr int TextLeft = 4;
// The client width of 214 less a margin of 4 on both sides.
constexpr int TextWidth = 206;
} // namespace

// Positions and font sizes derive from size, while pen widths and the corner radius are fixed, so
// a much larger picture gets relatively thinner lines.
QPixmap brandPicture(QSize size) {
    QPixmap picture(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x1c, 0x3f, 0x9e));
    sky.setColorAt(1, QColor(0x5d, 0x8c, 0xe8));
    p.fillRect(picture.rect(), sky);

    // A ticked box: the checklists.
    const int side = size.height() / 3;
    // At 206 x 121, side is 121 / 3 = 40 and the box starts at (17, 28): 206 / 12 = 17 across, and
    // 40 - 12 = 28 down, a little above the middle.
    const QRect box(size.width() / 12, (size.height() - side) / 2 - size.height() / 10, side, side);
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, 4, 4);
    QPainterPath tick;
    tick.moveTo(box.left() + side * 0.2, box.top() + side * 0.55);
    tick.lineTo(box.left() + side * 0.42, box.top() + side * 0.78);
    // The stroke ends a tenth of a side above the box, so the tick sticks out at the top.
    tick.lineTo(box.left() + side * 0.95, box.top() - side * 0.1);
    p.setPen(QPen(QColor(0xff, 0xd4, 0x3b), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);

    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(size.height() / 5);
    p.setFont(font);
    p.setPen(Qt::white);
    // The rectangle is as wide as the whole picture and so runs past its right edge; the text is
    // left-aligned, so the extra width does not shift it.
    const QRect text(box.right() + size.width() / 16, box.top() - side / 4, size.width(), side);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Dravelle"));

    QFont small = font;
    small.setBold(false);
    // The floor of 9 pixels takes effect below a height of 99; at 121 the size is 11.
    small.setPixelSize(qMax(9, size.height() / 11));
    p.setFont(small);
    p.drawText(QRect(0, size.height() * 2 / 3, size.width(), size.height() / 4), Qt::AlignCenter,
               QStringLiteral("Checklists and Planning"));
    return picture;
}

// The values are copied, but the screen is held by reference and must outlive the box.
TAboutBox::TAboutBox(const platform::AppValues& values, const platform::Screen& screen,
                     QWidget* owner)
    : QDialog(owner), m_values(values), m_screen(screen) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    // A fixed dialog frame around a client area of 214 x 231.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(214, 231);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    Panel1->setGeometry(0, 0, 214, 231);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Dravelle"));
    Image1->setGeometry(TextLeft, 10, TextWidth, 121);
    Image1->setScaledContents(true);
    // The size equals the label's; with scaled contents, any other shape would be stretched to
    // fit.
    Image1->setPixmap(brandPicture(QSize(206, 121)));

    // The two lines are centred under the picture, within its margins.
    lbVersion = new QLabel(Panel1);
    lbVersion->setObjectName(QStringLiteral("lbVersion"));
    lbVersion->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lbVersion->move(TextLeft, 138);

    lbCopyright = new QLabel(Panel1);
    lbCopyright->setObjectName(QStringLiteral("lbCopyright"));
    lbCopyright->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lbCopyright->move(TextLeft, 157);

    OKButton = new QPushButton(QStringLiteral("OK"), Panel1);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(70, 185, 75, 25);
    OKButton->setDefault(true);
    OKButton->setAutoDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // Must come last, since it writes into the labels made above.
    FormCreate();
}

void TAboutBox::FormCreate() {
    const AboutTexts texts =
        readAboutTexts(m_values.folders.application + QLatin1Char('/') + programFileName());
    for (const auto& [label, text] :
         {std::pair{lbVersion, texts.version}, std::pair{lbCopyright, texts.copyright}}) {
        // The text goes in before the resize because sizeHint() depends on it. The fixed width is
        // what lets the alignment centre the line under the picture.
        label->setText(text);
        label->resize(TextWidth, label->sizeHint().height());
    }
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The base class may place the dialog relative to its owner, so centring has to follow it.
    platform::centreOnScreen(*this, m_screen);
    OKButton->setFocus();
}

} // namespace korvex::app
