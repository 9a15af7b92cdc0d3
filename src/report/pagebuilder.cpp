#include "report/pagebuilder.h"

#include "platform/oneline.h"

#include <QLocale>

namespace korvex::report {

namespace {

QString fieldText(const RowSource& row, const QString& field) {
    const QVariant v = row.value(field);
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return QLocale().toString(v.toDate(), QLocale::ShortFormat);
    return v.toString();
}

} // namespace

PageBuilder::PageBuilder(const Report& report, Parameters parameters)
    : m_report(report), m_parameters(std::move(parameters)) {}

double PageBuilder::limit() const {
    const double bottom = m_report.pageSize.height() - m_report.margins.bottom();
    return m_report.pageFooter ? bottom - m_report.pageFooter->height : bottom;
}

void PageBuilder::begin() {
    m_labels.clear();
    m_done.clear();
    m_count = 0;
    m_page = Page();
    m_page.number = 1;
    startPage();
    if (m_report.titleBand) {
        put(layOut(*m_report.titleBand, nullptr, 0));
        m_fresh = false;
    }
    if (m_report.columnHeader && !m_report.detailLinkedToHeader)
        put(layOut(*m_report.columnHeader, nullptr, 0));
    m_headerPending = m_report.columnHeader && m_report.detailLinkedToHeader;
}

void PageBuilder::startPage() {
    m_y = m_report.margins.top();
    m_fresh = true;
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
    const double header = m_headerPending ? layOut(*m_report.columnHeader, nullptr, 0).height : 0.0;
    // A band that fits on no page at all still goes on a page of its own.
    if (m_y + header + band.height > limit() + 1e-6 && !m_fresh) {
        endPage();
        startPage();
    }
    if (m_headerPending) {
        put(layOut(*m_report.columnHeader, nullptr, 0));
        m_headerPending = false;
    }
    put(std::move(band));
    m_fresh = false;
    ++m_count;
}

void PageBuilder::finish() {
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
        for (int i = 0; i < lines.size(); ++i)
            if (!lines.at(i).text.isEmpty())
                textItem(QRectF(e.left, e.top + i * spacing, e.width, height), std::move(lines[i]));
        if (lines.size() > 1) {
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
        line = *kept;
    }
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

PageBuilder::Placed PageBuilder::layOut(const Band& band, const RowSource* row, int itemNumber) {
    Placed out;
    out.height = band.height;
    for (const Element& e : band.elements) {
        switch (e.kind) {
        case ElementKind::Label:
            placeText(out, e, band, e.text);
            break;
        case ElementKind::Field:
            placeText(out, e, band, row ? fieldText(*row, e.text) : QString());
            break;
        case ElementKind::Parameter:
            placeText(out, e, band, m_parameters.value(e.text));
            break;
        case ElementKind::ItemNumber:
            placeText(out, e, band, itemNumber > 0 ? QString::number(itemNumber) : QString());
            break;
        case ElementKind::PageNumber:
            placeText(out, e, band, QString::number(m_page.number));
            break;
        case ElementKind::PrintDate:
            placeText(out, e, band, QLocale().toString(m_report.printDate, QLocale::ShortFormat));
            break;
        case ElementKind::Image:
            if (!e.image.isNull()) {
                PageItem item;
                item.kind = PageItem::Kind::Image;
                item.rect = QRectF(e.left, e.top, e.width, e.height);
                item.image = e.image;
                out.items.append(std::move(item));
            }
            break;
        case ElementKind::Line: {
            PageItem item;
            item.kind = PageItem::Kind::Line;
            item.line = QLineF(e.left, e.top, e.left + e.width, e.top + e.height);
            out.items.append(std::move(item));
            break;
        }
        }
    }
    if (band.lineAtBottom) {
        PageItem item;
        item.kind = PageItem::Kind::Line;
        item.line = QLineF(0, out.height, m_report.bandWidth(), out.height);
        out.items.append(std::move(item));
    }
    return out;
}

} // namespace korvex::report
