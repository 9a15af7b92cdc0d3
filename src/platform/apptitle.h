#pragma once

#include <QString>

namespace korvex::platform {

// Sets the application's title, the caption its message boxes carry. Only the application name
// is set: Qt appends a display name of its own to every window caption that does not end with
// it, so "Company data" would read "Company data — Korvex".
void setApplicationTitle(const QString& title);

} // namespace korvex::platform
