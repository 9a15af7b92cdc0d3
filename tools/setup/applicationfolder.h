#pragma once

#include <QString>
#include <QStringList>

namespace korvex::setup {

// Makes the data folders of an application folder: Databases with the installation tables,
// the settings file, the logo and the calendar's folder identity; Lists/Standardlists and
// Lists/Source lists with the lists kept as text in listsSource (its folders Standardlists and
// "Source lists", *.tsv).
// Only what is missing is made: an existing table, list, settings file, logo or identity is never
// touched. Returns the paths made, relative to appFolder. Throws SetupError.
QStringList makeApplicationFolder(const QString& appFolder, const QString& listsSource);

} // namespace korvex::setup
