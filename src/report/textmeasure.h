#pragma once

#include "report/reportdefs.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QStringList>
#include <memory>

class QFontMetricsF;

namespace korvex::report {

// One line of text as the layout shaped it: painting draws these glyphs, so no text is shaped
// twice. Glyph positions are in the measuring resolution's dots from the line's top left.
struct ShapedLine {
    QString text;
    double advance = 0; // mm, without trailing blanks, as alignment counts it
    QList<QGlyphRun> glyphs;
};

// Measures text for the layout at a fixed fine resolution, so a report is laid out the same
// whatever device it is painted on later.
class TextMeasure {
public:
    static constexpr double MmPerDot = 25.4 / 1200; // the measuring resolution

    TextMeasure();
    ~TextMeasure();

    static QFont qfont(const Font& f);

    double lineHeight(const Font& f);  // one line, mm
    double lineSpacing(const Font& f); // from one line to the next, mm
    double width(const QString& text, const Font& f);
    // Lines of text broken to fit widthMm: at blanks where possible, else anywhere. Line breaks
    // in the text start new lines; an empty text gives no lines.
    QStringList wrap(const QString& text, const Font& f, double widthMm);
    // The same lines, shaped.
    QList<ShapedLine> wrapShaped(const QString& text, const Font& f, double widthMm);
    // A text on one line as it is, shaped.
    ShapedLine shape(const QString& text, const Font& f);
    // A text on one line cut to widthMm with "…" where it is wider, shaped.
    ShapedLine elided(const QString& text, const Font& f, double widthMm);

private:
    struct Metrics;
    Metrics& metrics(const Font& f);
    QHash<QString, std::shared_ptr<Metrics>> m_cache;
    // The font asked for last: a report asks for the same few fonts over and over.
    Font m_lastFont;
    Metrics* m_last = nullptr;
};

} // namespace korvex::report
