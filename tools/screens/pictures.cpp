/*
 * Turns widgets into captioned images, joins images into one, and writes them as PNG files while
 * noting successes and failures.
 */
#include "pictures.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QWidget>

namespace korvex::screens {

namespace {
constexpr int CaptionHeight = 24;
const QColor Caption(0x1c, 0x3f, 0x9e); // the help's heading blue
const QColor Frame(0x40, 0x40, 0x40);
} // namespace

QImage framedPicture(QWidget& window) {
    // Lets pending layout and paint events run, so that the grab shows the window in its settled
    // state.
    QApplication::processEvents();
    const QImage client = window.grab().toImage();
    // One pixel is added on each side, plus the caption: a 300 x 200 window gives 302 x 226. The
    // fill shows through as the frame wherever nothing is drawn over it.
    QImage picture(client.width() + 2, client.height() + CaptionHeight + 2, QImage::Format_RGB32);
    picture.fill(Frame);
    QPainter p(&picture);
    p.fillRect(1, 1, client.width(), CaptionHeight, Caption);
    QFont font = QApplication::font();
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(10, 1, client.width() - 20, CaptionHeight), Qt::AlignLeft | Qt::AlignVCenter,
               window.windowTitle());
    p.drawImage(1, CaptionHeight + 1, client);
    return picture;
}

QImage stackedPictures(const QList<QImage>& pictures) {
    int width = 0;
    int height = 0;
    for (const QImage& picture : pictures) {
        width = qMax(width, picture.width());
        height += picture.height();
    }
    QImage stack(width, height, QImage::Format_RGB32);
    // Shows to the right of pictures narrower than the widest.
    stack.fill(Qt::white);
    QPainter p(&stack);
    int y = 0;
    for (const QImage& picture : pictures) {
        p.drawImage(0, y, picture);
        y += picture.height();
    }
    return stack;
}

PictureFolder::PictureFolder(QString folder) : m_folder(std::move(folder)) {}

void PictureFolder::save(const QImage& picture, const QString& name) {
    const QString path = QDir(m_folder).filePath(name + QStringLiteral(".png"));
    // A failure does not stop the run; it is kept among the problems, and the name is then missing
    // from the saved ones.
    if (picture.isNull() || !picture.save(path, "PNG"))
        problem(QStringLiteral("Cannot save %1").arg(path));
    else
        m_saved << name;
}

} // namespace korvex::screens
