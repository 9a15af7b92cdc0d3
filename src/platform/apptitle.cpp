/*
 * Hands the title to Qt as the process-wide application name.
 */
#include "apptitle.h"

#include <QCoreApplication>

namespace korvex::platform {

void setApplicationTitle(const QString& title) {
    QCoreApplication::setApplicationName(title);
}

} // namespace korvex::platform
