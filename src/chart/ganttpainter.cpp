/*
 * Paints a chart in layers on a painter the caller supplies. Each paint builds one layout from the
 * view, the style and the area, and the title, date axis, bars and line labels all take their
 * positions from it. Bars go over the grid lines, and the axis lines go over the bars. Between
 * paints only the style and the laid-out line labels are kept; the labels are tied to one bars
 * object and its revision, and a new style drops them.
 */
#include "chart/ganttpainter.h"

#include "chart/datelabels.h"
#include "chart/ganttlayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <cmath>

namespace korvex::chart {

namespace {

constexpr double TickLength = 4;
constexpr double LabelGap = 4;
const QColor AxisColour(0, 0, 0);
const QColor GridColour(0xD8, 0xD8, 0xD8);

// One bar front with its depth: the top face lighter, the right face darker.
void drawBox(QPainter& p, const QRectF& front, const QColor& colour, double depth) {
    // Fronts under 3 pixels high are drawn flat. With depth 4, a front whose top edge runs from
    // (10, 20) to (30, 20) gets a top face reaching (14, 16) and (34, 16). The faces have no
    // outline only because the caller has switched the pen off.
    if (depth > 0 && front.height() >= 3) {
        const QPolygonF top{front.topLeft(), front.topLeft() + QPointF(depth, -depth),
                            front.topRight() + QPointF(depth, -depth), front.topRight()};
        const QPolygonF side{front.topRight(), front.topRight() + QPointF(depth, -depth),
                             front.bottomRight() + QPointF(depth, -depth), front.bottomRight()};
        p.setBrush(colour.lighter(140));
        p.drawPolygon(top);
        p.setBrush(colour.darker(140));
        p.drawPolygon(side);
    }
    p.fillRect(front, colour);
}

void paintBars(QPainter& p, const GanttLayout& layout) {
    const GanttBars& bars = layout.bars();
    p.save();
    // The clip is wider than the plot by the depth at the top and right, so the faces of bars at
    // those edges are not cut off. The restore at the end brings back the caller's clip.
    p.setClipRect(layout.plot().adjusted(0, -layout.depth(), layout.depth(), 0));
    p.setPen(Qt::NoPen);
    // Starts one depth left of the plot, because a bar ending just outside it can still show its
    // right face inside.
    const AxisRange dates{layout.dayAt(layout.plot().left() - layout.depth()),
                          layout.dayAt(layout.plot().right())};
    // Bars of one line that meet within a pixel and share a colour are drawn as one box, so a
    // wide view costs a few boxes per line however many bars it holds.
    QRectF run;
    QColor runColour;
    bool pending = false;
    int runLine = 0;
    auto flush = [&] {
        if (pending)
            drawBox(p, run, runColour, layout.depth());
        pending = false;
    };
    bars.forEachBarInView(dates, layout.firstVisibleLine(), layout.lastVisibleLine(),
                          [&](int index) {
                              const Bar& bar = bars.bar(index);
                              QRectF r = layout.barRect(bar);
                              // Rounding outwards to whole pixels makes near neighbours touch:
                              // 10.2 to 14.3 becomes 10 to 15, 14.8 to 20.1 becomes 14 to 21, and
                              // the two merge into 10 to 21. A bar is compared only with the
                              // current run, so merging depends on bars arriving line by line in
                              // start order.
                              r.setLeft(std::floor(r.left()));
                              r.setRight(std::ceil(r.right()));
                              if (pending && bar.line == runLine && bar.colour == runColour &&
                                  r.left() <= run.right()) {
                                  // The maximum matters when a later bar ends inside a longer
                                  // earlier one; the run must not shrink.
                                  run.setRight(std::max(run.right(), r.right()));
                                  return;
                              }
                              flush();
                              run = r;
                              runColour = bar.colour;
                              runLine = bar.line;
                              pending = true;
                          });
    // The last run has no following bar to push it out.
    flush();
    p.restore();
}

void paintDateAxis(QPainter& p, const GanttLayout& layout) {
    const QRectF plot = layout.plot();
    p.setFont(layout.style().dateLabelFont);
    // Taken after the font is set, so the metrics match the text drawn on this device.
    const QFontMetricsF fm(p.font(), p.device());
    for (const DateTick& tick : layoutDateTicks(layout, fm)) {
        p.setPen(GridColour);
        p.drawLine(QPointF(tick.x, plot.top()), QPointF(tick.x, plot.bottom()));
        p.setPen(AxisColour);
        p.drawLine(QPointF(tick.x, plot.bottom()), QPointF(tick.x, plot.bottom() + TickLength));
        // Drawing at a point places the baseline there, so the ascent is added to the top of the
        // box. A tick without text still gets its grid line and mark.
        if (!tick.text.isEmpty())
            p.drawText(QPointF(tick.box.left(), tick.box.top() + fm.ascent()), tick.text);
    }
}

} // namespace

void GanttPainter::paintLineLabels(QPainter& p, const GanttLayout& layout) {
    const QRectF plot = layout.plot();
    // Labels end 8 pixels left of the plot and keep 4 free at the area's edge: with the area at 0
    // and the plot at 100, right is 92 and width is 88. A width of zero or less leaves just the
    // tick marks.
    const double right = plot.left() - TickLength - LabelGap;
    const double width = right - layout.area().left() - LabelGap;
    p.setPen(AxisColour);
    p.setFont(m_style.lineLabelFont);
    const QFontMetricsF fm(p.font(), p.device());
    const double lineHeight = fm.height();
    const GanttBars& bars = layout.bars();
    for (int line = layout.firstVisibleLine(); line <= layout.lastVisibleLine(); ++line) {
        const double y = layout.yOf(line);
        p.drawLine(QPointF(plot.left() - TickLength, y), QPointF(plot.left(), y));
        const QString label = bars.lineLabel(line);
        if (label.isEmpty() || width <= 0)
            continue;
        // A name that fits is drawn as it is; long names wrap onto further lines, centred on
        // the chart line (laying out a wrap is the slow road, so only they take it).
        const QStaticText& text = lineLabelText(bars, line);
        const double w = text.size().width();
        // A label with its own line break takes the rectangle path even when narrow, because the
        // placement here centres a single line height on the chart line.
        if (w <= width && !label.contains(QLatin1Char('\n'))) {
            p.drawStaticText(QPointF(right - w, y - lineHeight / 2), text);
            continue;
        }
        const double h = lineHeight * 4;
        p.drawText(QRectF(right - width, y - h / 2, width, h),
                   Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap, label);
    }
}

const QStaticText& GanttPainter::lineLabelText(const GanttBars& bars, int line) {
    // The address tells one bars object from another, and the revision tells when the same object
    // has changed. The returned reference holds only until the cache is next cleared.
    if (m_labelsOf != &bars || m_labelsRevision != bars.revision()) {
        m_labelTexts.clear();
        m_labelsOf = &bars;
        m_labelsRevision = bars.revision();
    }
    if (m_labelTexts.empty())
        m_labelTexts.resize(static_cast<size_t>(bars.lineCount()) + 1);
    const size_t i = line >= 1 && line <= bars.lineCount() ? static_cast<size_t>(line) : 0;
    std::optional<QStaticText>& text = m_labelTexts[i];
    if (!text) {
        text.emplace(i == 0 ? QString() : bars.lineLabel(line));
        text->setTextFormat(Qt::PlainText);
        text->setPerformanceHint(QStaticText::AggressiveCaching);
        text->prepare(QTransform(), m_style.lineLabelFont);
    }
    return *text;
}

void GanttPainter::setStyle(const GanttStyle& style) {
    m_style = style;
    m_labelTexts.clear();
}

void GanttPainter::paint(QPainter& painter, const QRectF& area, const GanttView& view) {
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, Qt::white);
    const GanttLayout layout(view, m_style, area, painter.device());
    if (!m_style.title.isEmpty()) {
        painter.setPen(AxisColour);
        painter.setFont(m_style.titleFont);
        painter.drawText(layout.titleRect(), Qt::AlignCenter, m_style.title);
    }
    paintDateAxis(painter, layout);
    // Follows the date axis so that bars cover the grid, and precedes the axis lines so that bars
    // do not cover those.
    paintBars(painter, layout);
    painter.setPen(AxisColour);
    const QRectF plot = layout.plot();
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    paintLineLabels(painter, layout);
    painter.restore();
}

} // namespace korvex::chart
