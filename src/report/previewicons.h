#pragma once

#include <QIcon>

namespace korvex::report {

// Pictures of the preview's toolbar, drawn here so they look the same on every desktop.
enum class PreviewIcon {
    ZoomPage,
    ZoomWidth,
    Zoom100,
    First,
    Previous,
    Next,
    Last,
    Printer,
    PrinterSetup,
    Close
};
QIcon previewIcon(PreviewIcon which);

} // namespace korvex::report
