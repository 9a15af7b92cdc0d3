#pragma once

#include "report/rowsource.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

namespace korvex::report {

// Lengths are millimetres throughout; font sizes are points.
struct Font {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool operator==(const Font&) const = default;
};

// The fonts the reports print with.
inline const Font Arial10{QStringLiteral("Arial"), 10, false};
inline const Font Arial12{QStringLiteral("Arial"), 12, false};
inline const Font Arial12Bold{QStringLiteral("Arial"), 12, true};
inline const Font Arial14Bold{QStringLiteral("Arial"), 14, true};

// A date as reports and their windows show it: the locale's short format, nothing for no date.
QString shortDate(QDate date);

// Right and Centre with no width align on the whole band (its right edge, its middle).
enum class Align { Left, Right, Centre };

enum class ElementKind {
    Label,      // fixed text
    Field,      // a field of the row being printed
    Parameter,  // the value of a parameter of the run, by the parameter's name
    ItemNumber, // running count of the detail bands printed, from 1
    PageNumber,
    PrintDate, // the report's date of printing, short date format
    Image,     // stretched into its box
    Line       // from (left, top) to (left + width, top + height)
};

struct Element {
    ElementKind kind = ElementKind::Label;
    QString name;
    QString text; // a label's text, a field's or a parameter's name
    double left = 0;
    double top = 0;
    double width = 0; // 0: as wide as the text
    double height = 0;
    Align align = Align::Left;
    std::optional<Font> font; // none: the report's font
    bool wrap = false;        // with a width: wraps onto further lines and grows the band
    // Above 0: a right-aligned text that keeps clear of the band's other elements, as the
    // company name beside the logo and the title: it takes the room they leave it on its line,
    // in a smaller size down to this one, then wrapped onto the free lines below, the last cut
    // with "…". It never leaves the band.
    double leastPointSize = 0;
    QImage image;

    static Element label(const QString& name, const QString& text);
    static Element field(const QString& name, const QString& fieldName);
    static Element parameter(const QString& name, const QString& parameterName);
    static Element itemNumber(const QString& name);
    static Element pageNumber(const QString& name);
    static Element printDate(const QString& name);
    static Element picture(const QString& name, double left, double top, double width,
                           double height);
    static Element line(const QString& name, double x1, double y1, double x2, double y2);

    Element& at(double leftMm, double topMm);
    Element& atTop(double topMm); // for elements aligned on the band
    Element& rightAligned();
    Element& centred();
    Element& wrapped(double widthMm);
    Element& withFont(const Font& f);
    Element& keptClear(double leastPoints);
};

struct Band {
    QString name;
    double height = 0;
    bool lineAtBottom = false;
    QList<Element> elements;

    Band& add(const Element& e) {
        elements.append(e);
        return *this;
    }
};

// A banded report: an A4 page by default, one column. The title band prints on the first page
// only, the column header at the top of every page, the detail band once per row of its rows
// and the page footer at the bottom of every page. Without rows there are no detail bands.
struct Report {
    QString name;
    QString title; // empty for most reports; the preview shows it in its caption
    QSizeF pageSize{210, 297};
    QMarginsF margins{25, 10, 15, 10}; // left, top, right, bottom
    Font font;
    std::optional<Band> titleBand;
    std::optional<Band> columnHeader;
    std::optional<Band> detail;
    std::optional<Band> pageFooter;
    bool detailLinkedToHeader = false; // the header never stands on a page without a detail
    std::shared_ptr<RowSource> rows;
    QDate printDate;

    double bandWidth() const { return pageSize.width() - margins.left() - margins.right(); }
    // The first element of that name in any band; null when there is none.
    Element* element(const QString& elementName);
};

} // namespace korvex::report
