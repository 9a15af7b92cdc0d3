#pragma once

#include "platform/appvalues.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

namespace korvex::platform {
class Dialogs;
class Shell;
} // namespace korvex::platform

namespace korvex::app {

// The client height a window may have when it starts at the top of the screen, reaches down to
// the task bar and has the main window's caption, menu bar and frame: taskBarTop minus the main
// window's non-client height (outer height less client height). Never negative.
int workAreaHeight(int taskBarTop, int outerHeight, int clientHeight);

// Where the brand label goes on the screen: a third down, centred across (integer division).
QPoint brandLabelPlace(QSize screen, QSize label);
// Where the program label goes: directly below the brand label, centred across.
QPoint programLabelPlace(QSize screen, QPoint brandPlace, QSize brand, QSize label);

// The process-wide values of a start in currentFolder: the folders and the company data of the
// settings file (only read; a missing file gives empty values). The work-area height is measured
// on the main window once it exists (TfmStart::workAreaHeight). The help and the manual come
// from Help/ of sharedFiles when given, else of the application folder.
platform::AppValues startValues(const QString& currentFolder, const QString& sharedFiles = {});

// The folder that holds Help/ and Fonts/: the one after --shared-files in arguments (the korvex
// command of the package passes its own, so a package update reaches every application folder),
// else currentFolder.
QString sharedFilesFolder(const QStringList& arguments, const QString& currentFolder);

// Opens the manual "Korvex.pdf" of helpFolder with a PDF reader, "Acrord32" else "Acrobat",
// else the desktop's handler for PDF files; shows the error box when none of them starts.
void openManual(platform::Shell& shell, platform::Dialogs& dialogs, const QString& helpFolder);

inline const QString ManualFile = QStringLiteral("Korvex.pdf");
inline const QString NoReaderMessage =
    QStringLiteral("No Acrobat program on yor computer.\r\nPrinting can not be done.");

} // namespace korvex::app
