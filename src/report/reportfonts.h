#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace korvex::report {

// The folder of the application folder that holds the fonts the reports name, as free twins
// with the same metrics: Liberation Sans for Arial, TeX Gyre Schola for Century Schoolbook.
inline constexpr char FontsFolder[] = "Fonts";

// Registers every font file (.ttf, .otf) of folder with the application, and lets the names the
// reports use stand for their twins where the system lacks the original, so a report prints the
// same on any machine. Returns the files that could not be registered.
QStringList registerReportFonts(const QString& folder);

// The font that prints family: the family, else its twin; then fonts that draw symbols and emoji
// as outlines, which print sharp and stay text in a PDF (colour emoji would go in as pictures);
// then whatever the system has for a character. Without ligatures and kerning, so a PDF's text
// holds the plain letters and a line keeps its width on every device.
QFont printFont(const QString& family);

} // namespace korvex::report
