#pragma once

#include <QString>

namespace korvex::inspections {

// The inspector's name is remembered for the user who typed it, in Korvex's own settings file of
// that user (platform::userSettingsPath; Korvex.ini is the company's, shared by everyone).
QString rememberedInspector(const QString& settingsPath);
// False when the file cannot be written; the name is then simply not remembered.
bool rememberInspector(const QString& settingsPath, const QString& name);

// The name a record being open is held under: the remembered inspector, else the login name.
QString holderName(const QString& settingsPath);

} // namespace korvex::inspections
