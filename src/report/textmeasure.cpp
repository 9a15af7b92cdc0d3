#include "report/textmeasure.h"

#include "report/reportfonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

namespace korvex::report {

namespace {

constexpr int Dpi = 1200;
constexpr double MmPerPx = 25.4 / Dpi;

// The device text is measured on: a tiny image that claims a printer's resolution.
const QImage& measureDevice() {
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(Dpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return device;
}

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
    std::shared_ptr<Metrics>& m = m_cache[key(f)];
    if (!m)
        m = std::make_shared<Metrics>(qfont(f));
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
    if (text.isEmpty())
        return lines;
    Metrics& m = metrics(f);
    const double widthPx = widthMm / MmPerPx;
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QStringList paragraphs = plain.split(QLatin1Char('\n'));
    for (const QString& para : paragraphs) {
        if (para.isEmpty() || m.fm.horizontalAdvance(para) <= widthPx) {
            lines.append(para);
            continue;
        }
        QTextLayout layout(para, m.font, &measureDevice());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthPx);
            QString piece = para.mid(line.textStart(), line.textLength());
            while (piece.endsWith(QLatin1Char(' ')))
                piece.chop(1);
            lines.append(piece);
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace korvex::report
