/*
 * Picks the dates to mark on the date axis, then measures and places their texts. layoutDateTicks
 * takes its dates from labelDates, which thins them by one estimated label width, and then drops
 * single texts whose real width would collide. The layout passed in must be fully built, since its
 * plot, area and date mapping are read here.
 */
#include "chart/datelabels.h"

#include <QFontMetricsF>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace korvex::chart {

namespace {

constexpr double TickLength = 4;
constexpr double LabelGap = 4;

struct LabelDate {
    QDate date;
    QString text;
};

QList<LabelDate> labelDates(const GanttLayout& layout, const QFontMetricsF& fm) {
    QList<LabelDate> labels;
    const AxisRange range = layout.view().dateRange();
    const double plotWidth = std::max(layout.plot().width(), 1.0);
    if (layout.style().dateLabels == DateLabelRule::MonthStarts) {
        const double labelWidth =
            fm.horizontalAdvance(sizingDateLabel(DateLabelRule::MonthStarts)) + 2 * LabelGap;
        // A month counts as 30.44 days on average. With 12 months in range, labels 60 wide and a
        // plot of 300, 12 * 60 / 300 = 2.4, which rounds up to 3.
        const double months = range.span() / 30.44;
        const double every = std::ceil(months * labelWidth / plotWidth);
        for (const QDate& d :
             layout.view().monthLabels(static_cast<int>(std::clamp(every, 1.0, 1e6))))
            labels.append({d, GanttView::dateLabelText(d)});
        return labels;
    }
    // Automatic: the finest step among days, weeks, months and years whose labels fit.
    const QLocale locale;
    const double labelWidth =
        fm.horizontalAdvance(sizingDateLabel(DateLabelRule::Automatic)) + 2 * LabelGap;
    const double room = plotWidth / labelWidth; // labels that fit
    static constexpr int dayStep[] = {1, 7};
    static constexpr int monthStep[] = {1, 3, 6, 12, 24, 60, 120, 240, 600, 1200};
    const QDate from = dateOfValue(range.min);
    const QDate to = dateOfValue(range.max);
    if (!from.isValid() || !to.isValid())
        return labels;
    for (int step : dayStep) {
        // With room for 10 labels, a span of 60 days is too long for daily ones, but 60 / 7 = 8.6
        // fits, so they go weekly from the day after the range's first.
        if (range.span() / step <= room) {
            for (QDate d = from.addDays(1); d <= to; d = d.addDays(step))
                labels.append({d, locale.toString(d, QLocale::ShortFormat)});
            return labels;
        }
    }
    for (int step : monthStep) {
        // The largest step is taken even if its labels do not fit. Counting from 1 January keeps
        // quarterly labels on January, April, July and October wherever the view starts.
        if (range.span() / 30.44 / step <= room || step == 1200) {
            QDate d = QDate(from.year(), 1, 1);
            while (d <= from)
                d = d.addMonths(step);
            for (; d.isValid() && d <= to; d = d.addMonths(step))
                labels.append({d, locale.toString(d, QLocale::ShortFormat)});
            return labels;
        }
    }
    return labels;
}

} // namespace

QString sizingDateLabel(DateLabelRule rule) {
    if (rule == DateLabelRule::MonthStarts)
        return QStringLiteral("00-00-00");
    return QLocale().toString(QDate(2000, 12, 28), QLocale::ShortFormat);
}

QList<DateTick> layoutDateTicks(const GanttLayout& layout, const QFontMetricsF& fm) {
    const QRectF area = layout.area();
    const double top = layout.plot().bottom() + TickLength + LabelGap;
    QList<DateTick> ticks;
    double taken = -std::numeric_limits<double>::infinity(); // right edge of the last label
    for (const LabelDate& label : labelDates(layout, fm)) {
        DateTick tick;
        tick.date = label.date;
        tick.x = layout.xOf(dayValue(label.date));
        const double w = fm.horizontalAdvance(label.text);
        const double left = std::clamp(tick.x - w / 2, area.left(), area.right() - w);
        // Ticks at 100, 130 and 160 with texts 40 wide: the first ends at 120, the second would
        // start at 110 and loses its text, the third starts at 140 and keeps it.
        if (w <= area.width() && left >= taken + LabelGap) {
            tick.text = label.text;
            tick.box = QRectF(left, top, w, fm.height());
            taken = left + w;
        }
        ticks.append(tick);
    }
    return ticks;
}

} // namespace korvex::chart
