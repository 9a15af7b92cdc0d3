/*
 * Builds the elements of a report: a static function starts one of each kind through make, and
 * chained setters then adjust its place, alignment, width and font. Each setter changes the
 * element it is called on and returns it. Report::element finds a placed element by name, so that
 * it can be changed inside its band.
 */
#include "report/reportdefs.h"

#include <QLocale>

namespace korvex::report {

QString shortDate(QDate date) {
    return QLocale().toString(date, QLocale::ShortFormat);
}

namespace {
Element make(ElementKind kind, const QString& name, const QString& text = QString()) {
    Element e;
    e.kind = kind;
    e.name = name;
    e.text = text;
    return e;
}
} // namespace

Element Element::label(const QString& name, const QString& text) {
    return make(ElementKind::Label, name, text);
}

Element Element::field(const QString& name, const QString& fieldName) {
    return make(ElementKind::Field, name, fieldName);
}

Element Element::parameter(const QString& name, const QString& parameterName) {
    return make(ElementKind::Parameter, name, parameterName);
}

Element Element::itemNumber(const QString& name) {
    return make(ElementKind::ItemNumber, name);
}

Element Element::pageNumber(const QString& name) {
    return make(ElementKind::PageNumber, name);
}

Element Element::printDate(const QString& name) {
    return make(ElementKind::PrintDate, name);
}

Element Element::picture(const QString& name, double left, double top, double width,
                         double height) {
    Element e = make(ElementKind::Image, name);
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = height;
    return e;
}

Element Element::line(const QString& name, double x1, double y1, double x2, double y2) {
    Element e = make(ElementKind::Line, name);
    e.left = x1;
    e.top = y1;
    // Kept as offsets from the start, so a line drawn leftwards or upwards has a negative size: x
    // from 50 to 20 gives left 50 and width -30.
    e.width = x2 - x1;
    e.height = y2 - y1;
    return e;
}

// The reference returned may be to a temporary, as in Element::label(...).at(5, 2), so the result
// has to be copied within the same expression.
Element& Element::at(double leftMm, double topMm) {
    left = leftMm;
    top = topMm;
    return *this;
}

Element& Element::atTop(double topMm) {
    top = topMm;
    return *this;
}

Element& Element::rightAligned() {
    align = Align::Right;
    return *this;
}

Element& Element::centred() {
    align = Align::Centre;
    return *this;
}

Element& Element::wrapped(double widthMm) {
    width = widthMm;
    wrap = true;
    return *this;
}

Element& Element::withFont(const Font& f) {
    font = f;
    return *this;
}

Element& Element::keptClear(double leastPoints) {
    leastPointSize = leastPoints;
    return *this;
}

Element* Report::element(const QString& elementName) {
    // The title band is searched first and the footer last, which decides between equal names. The
    // pointer leads into the band's own list and may go stale when elements are added there.
    for (std::optional<Band>* band : {&titleBand, &columnHeader, &detail, &pageFooter}) {
        if (!band->has_value())
            continue;
        for (Element& e : (*band)->elements)
            if (e.name == elementName)
                return &e;
    }
    return nullptr;
}

} // namespace korvex::report
