#pragma once

#include "report/reportdefs.h"

#include <QFont>
#include <QHash>
#include <QStringList>
#include <memory>

class QFontMetricsF;

namespace korvex::report {

// Measures text for the layout at a fixed fine resolution, so a report is laid out the same
// whatever device it is painted on later.
class TextMeasure {
public:
    TextMeasure();
    ~TextMeasure();

    static QFont qfont(const Font& f);

    double lineHeight(const Font& f);  // one line, mm
    double lineSpacing(const Font& f); // from one line to the next, mm
    double width(const QString& text, const Font& f);
    // Lines of text broken to fit widthMm: at blanks where possible, else anywhere. Line breaks
    // in the text start new lines; an empty text gives no lines.
    QStringList wrap(const QString& text, const Font& f, double widthMm);

private:
    struct Metrics;
    Metrics& metrics(const Font& f);
    QHash<QString, std::shared_ptr<Metrics>> m_cache;
};

} // namespace korvex::report
