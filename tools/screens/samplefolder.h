#pragma once

#include <QDate>
#include <QString>

namespace korvex::screens {

// Makes a fresh application folder at folder, as an installation makes it from the lists kept
// as text in listsSource, with the program file copied in (the about box reads its version), a
// company in the settings file and a dozen events whose occurrences lie around today: the
// older ones finished, a few overdue. Throws std::runtime_error.
void makeSampleFolder(const QString& folder, const QString& listsSource, const QString& programFile,
                      QDate today);

} // namespace korvex::screens
