/*
 * Divides the drawing area into title, axis margins and plot, and maps days and lines to pixels
 * and back. The constructor does the measuring in a fixed order, because each margin is cut from
 * what the title leaves and the bar thickness depends on the final plot height. The ranges are
 * read once there, so a pan or zoom needs a new layout. Bar rectangles and the hit test build on
 * the same mapping.
 */
#include "chart/ganttlayout.h"

#include "chart/datelabels.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <cmath>

namespace korvex::chart {

namespace {

constexpr double TickLength = 4;
constexpr double LabelGap = 4;
constexpr double MaxLabelShare = 0.3; // of the width, for the left axis labels

QFontMetricsF metrics(const QFont& font, const QPaintDevice* device) {
    return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

// Lines whose middle lies within the range, half a line of room on each side.
std::pair<int, int> linesIn(AxisRange lines, int lineCount) {
    const int first = std::max(1, static_cast<int>(std::ceil(lines.min - 0.5)));
    const int last = std::min(lineCount, static_cast<int>(std::floor(lines.max + 0.5)));
    return {first, last};
}

} // namespace

GanttLayout::GanttLayout(const GanttView& view, const GanttStyle& style, const QRectF& area,
                         const QPaintDevice* device)
    : m_view(view), m_style(style), m_area(area), m_dates(view.dateRange()),
      m_lines(view.lineRange()) {
    const GanttBars& bars = view.bars();
    QRectF rest = area;
    if (!style.title.isEmpty()) {
        const double h = metrics(style.titleFont, device).height() + 2 * LabelGap;
        m_title = QRectF(rest.left(), rest.top(), rest.width(), h);
        rest.setTop(rest.top() + h);
    }
    // Room for the widest label among the lines that can show.
    const QFontMetricsF lineMetrics = metrics(style.lineLabelFont, device);
    double labelWidth = 0;
    const auto [first, last] = linesIn(m_lines, bars.lineCount());
    for (int line = first; line <= last; ++line) {
        const QString label = bars.lineLabel(line);
        if (label.isEmpty())
            continue;
        for (const QString& part : label.split(QLatin1Char('\n')))
            labelWidth = std::max(labelWidth, lineMetrics.horizontalAdvance(part));
    }
    labelWidth = std::min(labelWidth, rest.width() * MaxLabelShare);
    // In a width of 400 a label of 150 is cut to 120, which makes the left margin 120 + 4 + 8 =
    // 132. Without labels only the tick keeps its room.
    const double left = labelWidth > 0 ? labelWidth + TickLength + 2 * LabelGap : TickLength;
    const QFontMetricsF dateMetrics = metrics(style.dateLabelFont, device);
    const double bottom = dateMetrics.height() + TickLength + 2 * LabelGap;
    // A label on the axis's last day stands centred under it: half a label of room on the right.
    const double right = dateMetrics.horizontalAdvance(sizingDateLabel(style.dateLabels)) / 2;

    m_plot =
        QRectF(rest.left() + left, rest.top(), rest.width() - left - right, rest.height() - bottom);
    if (style.depth3D) {
        // The offset is 2% of the plot's shorter side: 6 pixels for 600 by 300. The plot then
        // gives up that much at the top and right, where the depth faces go.
        m_depth =
            std::clamp(std::round(std::min(m_plot.width(), m_plot.height()) * 0.02), 1.0, 10.0);
        m_plot.adjust(0, m_depth, -m_depth, 0);
    }
    // A plot of at least one pixel each way keeps dayAt and lineAt from dividing by zero in a tiny
    // area.
    if (m_plot.width() < 1)
        m_plot.setWidth(1);
    if (m_plot.height() < 1)
        m_plot.setHeight(1);
    // Five lines over 200 pixels stand 40 apart, so bars are 24 thick and leave gaps between
    // neighbouring lines.
    const double spacing = m_lines.span() != 0 ? m_plot.height() / std::abs(m_lines.span()) : 0;
    m_thickness = std::clamp(spacing * 0.6, 1.0, 40.0);
}

double GanttLayout::xOf(double day) const {
    return m_plot.left() + (day - m_dates.min) / m_dates.span() * m_plot.width();
}

double GanttLayout::yOf(double line) const {
    // Pixel y grows downwards, so the lowest line value sits at the plot's bottom.
    return m_plot.bottom() - (line - m_lines.min) / m_lines.span() * m_plot.height();
}

double GanttLayout::dayAt(double x) const {
    return m_dates.min + (x - m_plot.left()) / m_plot.width() * m_dates.span();
}

double GanttLayout::lineAt(double y) const {
    return m_lines.min + (m_plot.bottom() - y) / m_plot.height() * m_lines.span();
}

QRectF GanttLayout::barRect(const Bar& bar) const {
    const double x0 = xOf(dayValue(bar.start));
    const double x1 = xOf(dayValue(bar.end.isValid() ? bar.end : bar.start));
    const double y = yOf(bar.line);
    QRectF r(QPointF(std::min(x0, x1), y - m_thickness / 2),
             QPointF(std::max(x0, x1), y + m_thickness / 2));
    if (r.width() < 1)
        r.setWidth(1); // every bar shows, however short
    return r;
}

int GanttLayout::firstVisibleLine() const {
    return std::max(1, static_cast<int>(std::ceil(lineAt(m_plot.bottom() + m_thickness / 2))));
}

int GanttLayout::lastVisibleLine() const {
    return std::min(bars().lineCount(),
                    static_cast<int>(std::floor(lineAt(m_plot.top() - m_thickness / 2))));
}

int GanttLayout::barAt(QPointF point) const {
    if (!m_area.contains(point) || bars().lineCount() == 0)
        return -1;
    // The depth faces belong to the bar too: they lie up and to the right of its front.
    const double line = lineAt(point.y());
    const int lo = std::max(1, static_cast<int>(std::floor(line - 1)));
    const int hi = static_cast<int>(std::ceil(line + 1));
    // The search reaches further left by the depth and one pixel, since a bar that ends left of
    // the point can still cover it with its side face or its minimum width.
    const AxisRange near{dayAt(point.x() - 1 - m_depth), dayAt(point.x() + 1)};
    int hit = -1;
    bars().forEachBarInView(near, lo, hi, [&](int index) {
        const QRectF r = barRect(bars().bar(index)).adjusted(0, -m_depth, m_depth, 0);
        // Parts of a bar outside the plot are not hit. Bars arrive line by line, not in index
        // order, so the highest index has to be kept explicitly.
        if (r.contains(point) && m_plot.adjusted(0, -m_depth, m_depth, 0).contains(point))
            hit = std::max(hit, index);
    });
    return hit;
}

} // namespace korvex::chart
