#pragma once

#include "report/reportdefs.h"

#include <QDate>
#include <QImage>
#include <QString>

namespace korvex::report {

// What the common report header needs from the program: the company name, the Databases
// folder that holds the logo, and the day of printing.
struct HeaderInputs {
    QString companyName;
    QString databasesFolder;
    QDate today;
};

inline const QString LogoFileName = QStringLiteral("Logo.bmp");

// The company name in a report's title band: right-aligned on the band's right edge at top, in
// font. However long the name, it stays clear of the logo, the title and the band's other
// lines: smaller down to a readable size, then wrapped, and cut with "…" at the end.
Element companyName(const QString& elementName, const QString& name, double top, const Font& font);

// The logo file of a Databases folder (found whatever the letter case of its name).
QString logoPath(const QString& databasesFolder);

// Reads the logo afresh, defensively: only as a BMP, and only when its size is sane. On
// failure the image is null and error names the file and says why.
QImage readLogo(const QString& databasesFolder, QString* error);

} // namespace korvex::report
