#pragma once

#include "report/pages.h"
#include "report/reportdefs.h"
#include "report/textmeasure.h"

#include <QHash>
#include <optional>

namespace korvex::report {

// Lays a report's bands out onto pages, one detail row at a time: begin(), addRow() for each
// row, finish(). Finished pages are handed out by takePages() as they are done. Parameter
// elements print the values of parameters; a parameter without a value prints nothing.
class PageBuilder {
public:
    PageBuilder(const Report& report, Parameters parameters);

    void begin();
    void addRow(const RowSource& row); // the detail band of the row the source stands on
    void finish();
    QList<Page> takePages();

    int itemCount() const { return m_count; }

private:
    struct Placed {
        QList<PageItem> items;
        double height = 0;
    };
    Placed layOut(const Band& band, const RowSource* row, int itemNumber);
    // The text an element prints; null for the elements that print no text.
    std::optional<QString> elementText(const Element& e, const RowSource* row, int itemNumber);
    void placeText(Placed& out, const Element& e, const Band& band, const QString& text);
    // The lines of an element kept clear of the others, which stand in the band's items.
    QList<PageItem> placeClear(const Element& e, const Band& band, const QString& text,
                               const QList<PageItem>& others);
    void put(Placed&& placed);
    void startPage();
    void endPage();
    double limit() const; // where the page footer starts

    const Report& m_report;
    const Parameters m_parameters;
    TextMeasure m_measure;
    // A label's text never changes: shaped once for the whole report.
    QHash<const Element*, ShapedLine> m_labels;
    QList<Page> m_done;
    Page m_page;
    double m_y = 0;
    bool m_fresh = true; // nothing but a column header on the page yet
    bool m_headerPending = false;
    int m_count = 0;
};

} // namespace korvex::report
