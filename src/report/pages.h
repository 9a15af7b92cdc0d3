#pragma once

#include "report/reportdefs.h"

#include <QGlyphRun>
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
    // The text as the layout shaped it, in dots of TextMeasure::MmPerDot from rect's top left,
    // and its advance in mm; painted as they are. Without glyphs the text is shaped to paint.
    QList<QGlyphRun> glyphs;
    double advance = 0;
    QLineF line;  // lines
    QImage image; // images, stretched into rect

    // What the item covers on the paper: a text's glyphs as it is aligned in its box, a
    // picture's box, a line's extent.
    QRectF inkRect() const {
        switch (kind) {
        case Kind::Line:
            return QRectF(line.p1(), line.p2()).normalized();
        case Kind::Image:
            return rect;
        case Kind::Text:
            break;
        }
        double x = rect.left();
        if (align == Align::Right)
            x = rect.right() - advance;
        else if (align == Align::Centre)
            x += (rect.width() - advance) / 2;
        return QRectF(x, rect.top(), advance, rect.height());
    }
};

struct Page {
    int number = 0; // from 1
    QList<PageItem> items;
};

} // namespace korvex::report
