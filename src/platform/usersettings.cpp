/*
 * Builds the path under the user's general configuration folder; it creates neither folder nor
 * file.
 */
#include "platform/usersettings.h"

#include <QStandardPaths>

namespace korvex::platform {

QString userSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Korvex/korvex.conf");
}

} // namespace korvex::platform
