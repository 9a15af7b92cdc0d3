/*
 * Keeps the inspector's name in an INI file that is opened anew for each call, and falls back on
 * the login where a holder's name is needed.
 */
#include "inspections/usersettings.h"

#include <QSettings>

namespace korvex::inspections {

namespace {
const QString Key = QStringLiteral("Inspections/Inspector");
} // namespace

QString rememberedInspector(const QString& settingsPath) {
    return QSettings(settingsPath, QSettings::IniFormat).value(Key).toString();
}

bool rememberInspector(const QString& settingsPath, const QString& name) {
    QSettings settings(settingsPath, QSettings::IniFormat);
    // An unchanged name is not written, so true here does not prove the file writable.
    if (settings.value(Key).toString() == name)
        return true;
    settings.setValue(Key, name);
    // Writes now, so that status() can report a failure.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString holderName(const QString& settingsPath) {
    const QString remembered = rememberedInspector(settingsPath);
    if (!remembered.isEmpty())
        return remembered;
    // USERNAME counts only when USER is not set; a USER set but empty gives "another user".
    const QString login = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    return login.isEmpty() ? QStringLiteral("another user") : login;
}

} // namespace korvex::inspections
