#include "inspections/usersettings.h"

#include "platform/settingsfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace korvex::inspections {

namespace {
const QString Section = QStringLiteral("Inspections");
const QString Key = QStringLiteral("Inspector");
} // namespace

QString userSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Korvex/Korvex-user.ini");
}

QString rememberedInspector(const QString& settingsPath) {
    return platform::SettingsFile(settingsPath).value(Section, Key);
}

bool rememberInspector(const QString& settingsPath, const QString& name) {
    platform::SettingsFile file(settingsPath);
    if (file.value(Section, Key) == name)
        return true;
    QDir().mkpath(QFileInfo(settingsPath).absolutePath());
    file.setValue(Section, Key, name);
    return file.save();
}

QString holderName(const QString& settingsPath) {
    const QString remembered = rememberedInspector(settingsPath);
    if (!remembered.isEmpty())
        return remembered;
    const QString login = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    return login.isEmpty() ? QStringLiteral("another user") : login;
}

} // namespace korvex::inspections
