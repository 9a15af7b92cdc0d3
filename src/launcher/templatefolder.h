#pragma once

#include <QString>
#include <QStringList>

namespace korvex::launcher {

// Makes an application folder from the package's template folder: every folder and file of
// templateFolder that folder lacks is copied byte for byte (written under a hidden name and
// moved in place without replacing), and the folder gets its own calendar identity. A file
// that is there is never touched, so a second run changes nothing. When a step fails, what this
// run made is removed again and LaunchError says why. Returns the paths made, relative to
// folder, folders ending with '/'.
QStringList makeFromTemplate(const QString& folder, const QString& templateFolder);

} // namespace korvex::launcher
