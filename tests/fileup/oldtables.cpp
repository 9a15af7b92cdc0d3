#include "tablefiles.h"

#include <stdexcept>

namespace korvex::test {

// Filled in when the writer of old-format tables is there.
void makeOldTable(const QString&, const QStringList&) {
    throw std::runtime_error("no writer of old-format tables yet");
}
void makeBrokenOldTable(const QString&) {
    throw std::runtime_error("no writer of old-format tables yet");
}

} // namespace korvex::test
