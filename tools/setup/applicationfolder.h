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
// A Template, which the package's korvex command copies into each new folder, gets no calendar
// identity: every folder made from it makes its own.
enum class FolderKind { Application, Template };
QStringList makeApplicationFolder(const QString& appFolder, const QString& listsSource,
                                  FolderKind kind = FolderKind::Application);

} // namespace korvex::setup
