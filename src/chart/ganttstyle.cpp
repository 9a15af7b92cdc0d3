/*
 * Sets the default chart fonts: pixel sizes for axis labels, points for the title.
 */
#include "chart/ganttstyle.h"

namespace korvex::chart {

GanttStyle::GanttStyle() {
    lineLabelFont.setFamily(QStringLiteral("Times New Roman"));
    lineLabelFont.setPixelSize(12);
    dateLabelFont.setPixelSize(11);
    titleFont.setPointSize(12);
}

} // namespace korvex::chart
