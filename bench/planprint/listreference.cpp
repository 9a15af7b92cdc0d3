/*
 * Paints the title band once, then one band for each Schedule row whose start lies in the range,
 * moving down the page and starting a new one when the next band does not fit. Positions are kept
 * in millimetres and become device units only when something is drawn, through small lambdas that
 * share the painter and the running height y. The column headings are repeated on every page, the
 * title is not. The benchmark compares the page count with the planning list's, so a change to a
 * band's height there has to be made here too.
 */
#include "listreference.h"

#include "rawsqlite.h"

#include "report/reportheader.h"
#include "report/textmeasure.h"
#include "scheduling/timetypes.h"

#include <QFile>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <algorithm>
#include <sqlite3.h>

namespace korvex::bench {

namespace {

// Millimetres of the list's page and bands.
constexpr double Left = 25, Top = 10, Width = 175, Limit = 297 - 10;
// DetailHeight is a row with one line of text; further lines add to it. With one-line rows the
// first page starts them at 10 + 30.4 + 9.3 = 49.7 and holds 22 up to 287; later pages start at
// 19.3 and hold 25.
constexpr double TitleHeight = 30.4, HeaderHeight = 9.3, DetailHeight = 10.6;
constexpr double WrapWidth = 50.3;

} // namespace

int directPlanningList(const QString& folder, const QString& company, QDate from, QDate to,
                       QDate today, const QString& pdf) {
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // No margins, because Left and Top already count from the edge of the paper.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter p(&writer);
    // Device units per millimetre: at 1200 dots per inch, about 47.2.
    const double dpm = writer.resolution() / 25.4;
    const QFont body = report::TextMeasure::qfont({QStringLiteral("Arial"), 10, false});
    const QFont big = report::TextMeasure::qfont({QStringLiteral("Arial"), 14, true});
    const QFont bold = report::TextMeasure::qfont({QStringLiteral("Arial"), 12, true});
    // Measured for the writer, not the screen, so widths and heights come out in its units and are
    // divided by dpm to give millimetres.
    const QFontMetricsF bodyMetrics(body, &writer);
    const QFontMetricsF bigMetrics(big, &writer);
    const QFontMetricsF boldMetrics(bold, &writer);
    const double spacing = bodyMetrics.lineSpacing() / dpm;
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QLocale locale;
    const auto shortDate = [&](QDate d) { return locale.toString(d, QLocale::ShortFormat); };

    double y = Top;
    // Takes the top of the text, but drawText wants the baseline, hence the ascent. The painter's
    // font is not set here, so it must already be the one fm measures.
    const auto at = [&](double x, double top, const QFontMetricsF& fm, const QString& s) {
        p.drawText(QPointF((Left + x) * dpm, top * dpm + fm.ascent()), s);
    };
    const auto centred = [&](double top, const QFontMetricsF& fm, const QString& s) {
        at((Width - fm.horizontalAdvance(s) / dpm) / 2, top, fm, s);
    };
    const auto right = [&](double top, const QFontMetricsF& fm, const QString& s) {
        at(Width - fm.horizontalAdvance(s) / dpm, top, fm, s);
    };
    const auto line = [&](double x0, double y0, double x1, double y1) {
        p.drawLine(QPointF((Left + x0) * dpm, y0 * dpm), QPointF((Left + x1) * dpm, y1 * dpm));
    };
    // Draws at y and moves y below the headings, so the caller goes on with the first row. The
    // body font must be set.
    const auto columnHeader = [&] {
        const std::pair<double, const char*> headings[] = {{2.4, "Start date"},
                                                           {23.5, "End date"},
                                                           {44.7, "Event"},
                                                           {99.0, "Checklist"},
                                                           {154.5, "Finished"}};
        for (const auto& [x, text] : headings)
            at(x, y + 1.9, bodyMetrics, QLatin1String(text));
        y += HeaderHeight;
    };

    // The title band, once.
    const QImage logo = report::readLogo(folder, nullptr);
    // Without a logo the space stays blank; the band keeps its height, so the page breaks do not
    // change.
    if (!logo.isNull())
        p.drawImage(QRectF((Left + 2.6) * dpm, (y + 2.6) * dpm, 50.0 * dpm, 25.9 * dpm), logo);
    p.setFont(big);
    centred(y + 2.6, bigMetrics, QStringLiteral("Planning"));
    p.setFont(bold);
    right(y + 9.5, boldMetrics, company);
    p.setFont(body);
    centred(y + 12.4, bodyMetrics, QStringLiteral("All events"));
    at(64.6, y + 20.4, bodyMetrics, shortDate(from));
    line(85.7, y + 22.2, 92.3, y + 22.2);
    at(96.3, y + 20.4, bodyMetrics, shortDate(to));
    at(141.0, y + 21.2, bodyMetrics, QStringLiteral("Printed"));
    right(y + 21.2, bodyMetrics, shortDate(today));
    y += TitleHeight;
    line(0, y, Width, y);
    columnHeader();

    sqlite3* db = nullptr;
    sqlite3_stmt* st = prepareOnSchedule(
        folder,
        "SELECT \"Start date\",\"Time type\",\"Duration\",\"Event\",\"Checklist\","
        "\"Finished\" FROM korvex_rows ORDER BY \"Event\",\"Start date\"",
        &db);
    int pages = 1;
    // Breaks the text into lines of WrapWidth, placed one below the other from 0, and returns
    // their number. The layout is kept by the caller and drawn later, once the page is settled.
    const auto wrapped = [&](QTextLayout& layout, const QString& text) {
        layout.setText(text);
        layout.setFont(body);
        layout.setTextOption(wrap);
        layout.beginLayout();
        int lines = 0;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(WrapWidth * dpm);
            l.setPosition(QPointF(0, lines * spacing * dpm));
            ++lines;
        }
        layout.endLayout();
        return lines;
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QDate start = isoDate(st, 0);
        // An invalid start sorts below any valid date, so such a row is skipped as well.
        if (start < from || start > to)
            continue;
        const QDate end =
            scheduling::CalcEndDate(text(st, 1), sqlite3_column_int(st, 2), start, today);
        QTextLayout event(QString(), body, &writer);
        QTextLayout checklist(QString(), body, &writer);
        const int lines = std::max(wrapped(event, text(st, 3)), wrapped(checklist, text(st, 4)));
        // The longer of the two texts sets the height: three lines give 10.6 plus two line
        // spacings.
        const double height = DetailHeight + std::max(0, lines - 1) * spacing;
        // Tested before anything of the row is drawn, so a band is not split over two pages. The
        // small allowance lets a band that ends exactly at Limit fit despite rounding in the
        // summed y.
        if (y + height > Limit + 1e-6) {
            writer.newPage();
            ++pages;
            y = Top;
            columnHeader();
        }
        at(1.3, y + 2.6, bodyMetrics, shortDate(start));
        at(22.5, y + 2.6, bodyMetrics, shortDate(end));
        event.draw(&p, QPointF((Left + 47.6) * dpm, (y + 2.6) * dpm));
        checklist.draw(&p, QPointF((Left + 100.5) * dpm, (y + 2.6) * dpm));
        const QDate finished = isoDate(st, 5);
        if (finished.isValid())
            at(154.8, y + 2.6, bodyMetrics, shortDate(finished));
        y += height;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    p.end();
    return pages;
}

} // namespace korvex::bench
