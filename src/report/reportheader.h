#pragma once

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

// The logo file of a Databases folder (found whatever the letter case of its name).
QString logoPath(const QString& databasesFolder);

// Reads the logo afresh, defensively: only as a BMP, and only when its size is sane. On
// failure the image is null and error names the file and says why.
QImage readLogo(const QString& databasesFolder, QString* error);

} // namespace korvex::report
