#pragma once

#include "report/reportdefs.h"

#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

namespace korvex::report {

// One positioned piece of a laid-out page, in millimetres from the paper's top left corner.
struct PageItem {
    enum class Kind { Text, Line, Image };
    Kind kind = Kind::Text;
    QRectF rect;  // text: the box it is aligned in (one line high); image: its box
    QString text; // one line, never wrapped again when painted
    Font font;    //
    Align align = Align::Left;
    QLineF line;  // lines
    QImage image; // images, stretched into rect
};

struct Page {
    int number = 0; // from 1
    QList<PageItem> items;
};

} // namespace korvex::report
