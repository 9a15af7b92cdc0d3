#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace korvex::screens {

// A window as the reader will see it in the help: what the window shows, under a plain caption
// bar with its title, framed by a thin line.
QImage framedPicture(QWidget& window);

// Windows shown together (the checklist editor over its source list window), one below the
// other in the order given.
QImage stackedPictures(const QList<QImage>& pictures);

// The folder the pictures are saved in; remembers what was saved and what went wrong.
class PictureFolder {
public:
    explicit PictureFolder(QString folder);

    void save(const QImage& picture, const QString& name); // name without ".png"
    void save(QWidget& window, const QString& name) { save(framedPicture(window), name); }
    void problem(const QString& text) { m_problems << text; }

    const QStringList& saved() const { return m_saved; }
    const QStringList& problems() const { return m_problems; }

private:
    QString m_folder;
    QStringList m_saved;
    QStringList m_problems;
};

} // namespace korvex::screens
