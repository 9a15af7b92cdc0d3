/*
 * Measures and shapes text on a virtual device of fixed resolution and hands the results back in
 * millimetres. Each font's metrics are built once, cached and shared by the width, wrapping and
 * shaping methods. Those that shape text lay it out with Qt on that same device and keep the
 * glyphs with the line, while wrap returns just the text of the lines wrapShaped makes.
 */
#include "report/textmeasure.h"

#include "report/reportfonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

namespace korvex::report {

namespace {

constexpr int Dpi = 1200;
constexpr double MmPerPx = TextMeasure::MmPerDot;

// The device text is measured on: a tiny image that claims a printer's resolution.
const QImage& measureDevice() {
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        // Qt takes dots per metre as a whole number: 1200 / 0.0254 is 47244.09, so 47244.
        const int dpm = qRound(Dpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return device;
}

// Each property that changes the metrics has to be part of the key, or two fonts would share one
// entry: Arial 12 bold gives "Arial|12|b".
QString key(const Font& f) {
    return f.family + QLatin1Char('|') + QString::number(f.pointSize) +
           (f.bold ? QLatin1String("|b") : QLatin1String(""));
}

} // namespace

struct TextMeasure::Metrics {
    explicit Metrics(const QFont& f) : font(f), fm(f, &measureDevice()) {}
    QFont font;
    QFontMetricsF fm;
};

TextMeasure::TextMeasure() = default;
TextMeasure::~TextMeasure() = default;

QFont TextMeasure::qfont(const Font& f) {
    QFont font = printFont(f.family); // no kerning: the same advances on every device
    font.setPointSizeF(f.pointSize);
    font.setBold(f.bold);
    return font;
}

TextMeasure::Metrics& TextMeasure::metrics(const Font& f) {
    if (m_last && f == m_lastFont)
        return *m_last;
    // The cache holds pointers, so the metrics stay where they are when the hash grows. m_last
    // relies on that, and on entries not being removed.
    std::shared_ptr<Metrics>& m = m_cache[key(f)];
    if (!m)
        m = std::make_shared<Metrics>(qfont(f));
    m_lastFont = f;
    m_last = m.get();
    return *m;
}

double TextMeasure::lineHeight(const Font& f) {
    return metrics(f).fm.height() * MmPerPx;
}

double TextMeasure::lineSpacing(const Font& f) {
    return metrics(f).fm.lineSpacing() * MmPerPx;
}

double TextMeasure::width(const QString& text, const Font& f) {
    return metrics(f).fm.horizontalAdvance(text) * MmPerPx;
}

QStringList TextMeasure::wrap(const QString& text, const Font& f, double widthMm) {
    QStringList lines;
    for (const ShapedLine& line : wrapShaped(text, f, widthMm))
        lines.append(line.text);
    return lines;
}

namespace {

ShapedLine shaped(const QTextLine& line, QString text) {
    ShapedLine out;
    out.text = std::move(text);
    out.advance = line.horizontalAdvance() * MmPerPx; // without trailing blanks
    out.glyphs = line.glyphRuns();
    return out;
}

} // namespace

QList<ShapedLine> TextMeasure::wrapShaped(const QString& text, const Font& f, double widthMm) {
    QList<ShapedLine> lines;
    if (text.isEmpty())
        return lines;
    Metrics& m = metrics(f);
    // Layout works in dots: 25.4 mm become 1200.
    const double widthPx = widthMm / MmPerPx;
    QStringList paragraphs;
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        QString plain = text;
        // Pairs are replaced first; otherwise the next step would turn "\r\n" into two breaks and
        // add an empty line.
        plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        paragraphs = plain.split(QLatin1Char('\n'));
    } else {
        paragraphs.append(text); // the common text of one paragraph, not copied
    }
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& para : paragraphs) {
        if (para.isEmpty()) {
            // An empty paragraph still takes a line, one without glyphs: "a\n\nb" gives three
            // lines.
            lines.append(ShapedLine());
            continue;
        }
        QTextLayout layout(para, m.font, &measureDevice());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The line is laid out by this call, so its start and length can be read only
            // afterwards.
            line.setLineWidth(widthPx);
            // A paragraph that fits, trailing blanks and all, stays as it is.
            if (line.textStart() == 0 && line.textLength() == para.size() &&
                (!para.endsWith(QLatin1Char(' ')) || m.fm.horizontalAdvance(para) <= widthPx)) {
                lines.append(shaped(line, para));
                continue;
            }
            // Qt leaves the blanks at a break on the line they end, even beyond the width. They
            // are cut from the text here: "one two" broken after the blank gives "one" and "two".
            QString piece = para.mid(line.textStart(), line.textLength());
            while (piece.endsWith(QLatin1Char(' ')))
                piece.chop(1);
            lines.append(shaped(line, piece));
        }
        layout.endLayout();
    }
    return lines;
}

ShapedLine TextMeasure::shape(const QString& text, const Font& f) {
    if (text.isEmpty())
        return {};
    QTextLayout layout(text, metrics(f).font, &measureDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e7); // lays the line out; a line that does not wrap takes all of it
    ShapedLine out = shaped(line, text);
    layout.endLayout();
    return out;
}

ShapedLine TextMeasure::elided(const QString& text, const Font& f, double widthMm) {
    // The text is cut before it is shaped, so the glyphs and the advance include the "…". A text
    // that fits comes back whole.
    return shape(metrics(f).fm.elidedText(text, Qt::ElideRight, widthMm / MmPerPx), f);
}

} // namespace korvex::report
