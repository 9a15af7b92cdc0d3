/*
 * Lays out bands as positioned items and stacks them into pages. begin() opens the first page,
 * addRow() adds one detail band at a time and breaks the page when the band does not fit, and
 * finish() closes the last page; takePages() may be called in between to fetch the closed ones.
 * layOut() works in coordinates relative to the band, and put() moves the result to the current
 * height m_y. A column header linked to the detail is held back in m_headerPending until a row or
 * finish() places it.
 */
#include "report/pagebuilder.h"

#include "platform/oneline.h"

#include <algorithm>

namespace korvex::report {

namespace {

QString fieldText(const RowSource& row, const QString& field) {
    const QVariant v = row.value(field);
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return shortDate(v.toDate());
    return v.toString();
}

} // namespace

PageBuilder::PageBuilder(const Report& report, Parameters parameters)
    : m_report(report), m_parameters(std::move(parameters)) {}

double PageBuilder::limit() const {
    // The room for bands ends here: a page height of 297, a bottom margin of 10 and a footer of 8
    // give 279.
    const double bottom = m_report.pageSize.height() - m_report.margins.bottom();
    return m_report.pageFooter ? bottom - m_report.pageFooter->height : bottom;
}

void PageBuilder::begin() {
    // Labels are cached by element address, so the report's elements must stay where they are
    // during a run.
    m_labels.clear();
    m_done.clear();
    m_count = 0;
    m_page = Page();
    m_page.number = 1;
    startPage();
    if (m_report.titleBand) {
        put(layOut(*m_report.titleBand, nullptr, 0));
        // The title counts as content, so a first row too tall for the rest of the page goes to
        // page 2.
        m_fresh = false;
    }
    if (m_report.columnHeader && !m_report.detailLinkedToHeader)
        put(layOut(*m_report.columnHeader, nullptr, 0));
    m_headerPending = m_report.columnHeader && m_report.detailLinkedToHeader;
}

void PageBuilder::startPage() {
    m_y = m_report.margins.top();
    // Placing a column header does not clear this flag, so a page holding only the header still
    // takes a band of any height.
    m_fresh = true;
    // On page 1 begin() places the header itself, because the title comes above it.
    if (m_page.number > 1 && m_report.columnHeader) {
        if (m_report.detailLinkedToHeader)
            m_headerPending = true;
        else
            put(layOut(*m_report.columnHeader, nullptr, 0));
    }
}

void PageBuilder::endPage() {
    if (m_report.pageFooter) {
        Placed footer = layOut(*m_report.pageFooter, nullptr, 0);
        // The footer stands at the foot however empty the page is. It was laid out before the page
        // number moves on, so it shows the number of the page it closes.
        m_y = limit();
        put(std::move(footer));
    }
    const int next = m_page.number + 1;
    m_done.append(std::move(m_page));
    m_page = Page();
    m_page.number = next;
}

void PageBuilder::addRow(const RowSource& row) {
    if (!m_report.detail)
        return;
    Placed band = layOut(*m_report.detail, &row, m_count + 1);
    // Measured only: a pending header has to fit together with its row, so a break comes before
    // both and not between them.
    const double header = m_headerPending ? layOut(*m_report.columnHeader, nullptr, 0).height : 0.0;
    // A band that fits on no page at all still goes on a page of its own.
    if (m_y + header + band.height > limit() + 1e-6 && !m_fresh) {
        endPage();
        startPage();
    }
    // After a break startPage() may have set this again, so it is tested only now.
    if (m_headerPending) {
        put(layOut(*m_report.columnHeader, nullptr, 0));
        m_headerPending = false;
    }
    put(std::move(band));
    m_fresh = false;
    ++m_count;
}

void PageBuilder::finish() {
    // Still pending only when no row was placed; the header is then printed without rows.
    if (m_headerPending) {
        put(layOut(*m_report.columnHeader, nullptr, 0));
        m_headerPending = false;
    }
    endPage();
}

QList<Page> PageBuilder::takePages() {
    QList<Page> out;
    out.swap(m_done);
    return out;
}

void PageBuilder::put(Placed&& placed) {
    const double x = m_report.margins.left();
    for (PageItem& item : placed.items) {
        if (item.kind == PageItem::Kind::Line)
            item.line.translate(x, m_y);
        else
            item.rect.translate(x, m_y);
        m_page.items.append(std::move(item));
    }
    m_y += placed.height;
}

void PageBuilder::placeText(Placed& out, const Element& e, const Band& band, const QString& text) {
    const Font font = e.font.value_or(m_report.font);
    const double bandWidth = m_report.bandWidth();
    const double height = m_measure.lineHeight(font);
    auto textItem = [&](const QRectF& box, ShapedLine&& line) {
        PageItem item;
        item.kind = PageItem::Kind::Text;
        item.rect = box;
        item.text = std::move(line.text);
        item.font = font;
        item.align = e.align;
        item.glyphs = std::move(line.glyphs);
        item.advance = line.advance;
        out.items.append(std::move(item));
    };
    if (e.wrap && e.width > 0) {
        QList<ShapedLine> lines = m_measure.wrapShaped(text, font, e.width);
        const double spacing = m_measure.lineSpacing(font);
        // Empty lines give no item but still take up their spacing.
        for (int i = 0; i < lines.size(); ++i)
            if (!lines.at(i).text.isEmpty())
                textItem(QRectF(e.left, e.top + i * spacing, e.width, height), std::move(lines[i]));
        if (lines.size() > 1) {
            // Three lines with a spacing of 4 in a band of 5 need 13. The maximum lets the tallest
            // of several wrapped texts decide.
            const double grown = band.height + (lines.size() - 1) * spacing;
            out.height = std::max(out.height, grown);
        }
        return;
    }
    if (text.isEmpty())
        return;
    ShapedLine line;
    if (e.kind != ElementKind::Label) {
        line = m_measure.shape(platform::oneLine(text), font);
    } else {
        auto kept = m_labels.find(&e);
        if (kept == m_labels.end())
            kept = m_labels.insert(&e, m_measure.shape(platform::oneLine(text), font));
        // Copied, as textItem() moves from its argument and the cache must keep its entry.
        line = *kept;
    }
    // Without a width, left-aligned text gets a box of its own size; the other alignments need the
    // whole band to align in.
    QRectF box;
    if (e.width > 0)
        box = QRectF(e.left, e.top, e.width, height);
    else if (e.align == Align::Left)
        // the advance leaves out trailing blanks, which the box takes in
        box = QRectF(e.left, e.top,
                     line.text.endsWith(QLatin1Char(' ')) ? m_measure.width(line.text, font)
                                                          : line.advance,
                     height);
    else
        box = QRectF(0, e.top, bandWidth, height);
    textItem(box, std::move(line));
}

std::optional<QString> PageBuilder::elementText(const Element& e, const RowSource* row,
                                                int itemNumber) {
    switch (e.kind) {
    case ElementKind::Label:
        return e.text;
    case ElementKind::Field:
        // Bands other than the detail are laid out without a row, so their fields are empty.
        return row ? fieldText(*row, e.text) : QString();
    case ElementKind::Parameter:
        return m_parameters.value(e.text);
    case ElementKind::ItemNumber:
        return itemNumber > 0 ? QString::number(itemNumber) : QString();
    case ElementKind::PageNumber:
        return QString::number(m_page.number);
    case ElementKind::PrintDate:
        return shortDate(m_report.printDate);
    case ElementKind::Image:
    case ElementKind::Line:
        break;
    }
    // No value marks an element that is not text, unlike an empty string, which is text with
    // nothing to show.
    return std::nullopt;
}

// Places right-aligned text in the room that others leave to its left: first on one line at
// shrinking sizes, then at the least size on as many lines as are free.
QList<PageItem> PageBuilder::placeClear(const Element& e, const Band& band, const QString& text,
                                        const QList<PageItem>& others) {
    constexpr double Gap = 1.0;      // mm kept free between the text and its neighbours
    constexpr double SizeStep = 0.5; // points
    QList<PageItem> out;
    const QString line = platform::oneLine(text);
    if (line.isEmpty())
        return out;
    const double right = e.width > 0 ? e.left + e.width : m_report.bandWidth();
    // The free width left of the right edge over the lines from top to bottom.
    const auto room = [&](double top, double bottom) {
        double left = 0;
        for (const PageItem& item : others) {
            const QRectF ink = item.inkRect();
            // Only items that overlap in height count; ink ending at 120 with a right edge of 180
            // leaves 59.
            if (ink.top() < bottom && top < ink.bottom())
                left = std::max(left, ink.right() + Gap);
        }
        return right - left;
    };
    const auto textItem = [&](const Font& font, double top, double width, ShapedLine&& shaped) {
        PageItem item;
        item.kind = PageItem::Kind::Text;
        item.rect = QRectF(right - width, top, width, m_measure.lineHeight(font));
        item.text = std::move(shaped.text);
        item.font = font;
        item.align = Align::Right;
        item.glyphs = std::move(shaped.glyphs);
        item.advance = shaped.advance;
        out.append(std::move(item));
    };

    Font font = e.font.value_or(m_report.font);
    // A least size above the font's own must not enlarge the text.
    const double least = std::min(e.leastPointSize, font.pointSize);
    // One line, as large as the room allows.
    for (;; font.pointSize = std::max(least, font.pointSize - SizeStep)) {
        const double width = room(e.top, e.top + m_measure.lineHeight(font));
        ShapedLine shaped = m_measure.shape(line, font);
        if (shaped.advance <= width) {
            textItem(font, e.top, width, std::move(shaped));
            return out;
        }
        if (font.pointSize <= least)
            break;
    }
    // At the least size: as many lines below as are as free as the first and inside the band,
    // the last cut where the text goes on.
    const double height = m_measure.lineHeight(font);
    const double spacing = m_measure.lineSpacing(font);
    // The room is negative when a neighbour reaches past the right edge.
    const double width = std::max(0.0, room(e.top, e.top + height));
    int lines = 1;
    // With top 2, height and spacing 4 and a band of 15, a third line ends at 14 and a fourth
    // would end at 18, so at most 3 fit.
    while (e.top + lines * spacing + height <= band.height &&
           room(e.top, e.top + lines * spacing + height) >= width)
        ++lines;
    QList<ShapedLine> wrapped = m_measure.wrapShaped(line, font, width);
    qsizetype at = 0;
    for (int i = 0; i < wrapped.size() && i < lines; ++i) {
        const double top = e.top + i * spacing;
        if (i == lines - 1 && wrapped.size() > lines) {
            // at stands behind the last placed line, so rest is everything not yet shown.
            const QString rest = line.mid(at).trimmed();
            textItem(font, top, width, m_measure.elided(rest, font, width));
            break;
        }
        // Searching from at finds the right place even when the same words occur earlier in the
        // text.
        at = line.indexOf(wrapped[i].text, at) + wrapped[i].text.size();
        textItem(font, top, width, std::move(wrapped[i]));
    }
    return out;
}

PageBuilder::Placed PageBuilder::layOut(const Band& band, const RowSource* row, int itemNumber) {
    Placed out;
    out.height = band.height;
    // Elements kept clear of the others are placed once the others stand.
    QList<std::pair<qsizetype, const Element*>> clear;
    for (const Element& e : band.elements) {
        if (const std::optional<QString> text = elementText(e, row, itemNumber)) {
            // Set aside with its position in the list, since elements after it are not placed yet.
            if (e.leastPointSize > 0)
                clear.append({out.items.size(), &e});
            else
                placeText(out, e, band, *text);
            continue;
        }
        PageItem item;
        if (e.kind == ElementKind::Image) {
            if (e.image.isNull())
                continue;
            item.kind = PageItem::Kind::Image;
            item.rect = QRectF(e.left, e.top, e.width, e.height);
            item.image = e.image;
        } else {
            item.kind = PageItem::Kind::Line;
            item.line = QLineF(e.left, e.top, e.left + e.width, e.top + e.height);
        }
        out.items.append(std::move(item));
    }
    if (!clear.isEmpty()) {
        QList<QList<PageItem>> placed;
        QList<PageItem> others = out.items;
        // Each placed text joins others, so the next one keeps clear of it too.
        for (const auto& [at, e] : clear) {
            placed.append(placeClear(*e, band, *elementText(*e, row, itemNumber), others));
            others.append(placed.last());
        }
        // Each in its element's place among the items, from the last so the places hold.
        for (qsizetype i = clear.size() - 1; i >= 0; --i)
            for (qsizetype k = placed[i].size() - 1; k >= 0; --k)
                out.items.insert(clear[i].first, placed[i][k]);
    }
    if (band.lineAtBottom) {
        PageItem item;
        item.kind = PageItem::Kind::Line;
        // Uses the height after wrapped texts have made the band grow, so the line stays below
        // them.
        item.line = QLineF(0, out.height, m_report.bandWidth(), out.height);
        out.items.append(std::move(item));
    }
    return out;
}

} // namespace korvex::report
