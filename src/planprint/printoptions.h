#pragma once

#include <QDate>
#include <QString>

namespace korvex::planprint {

// The items of rgOmfangsval, in their order.
enum class PrintRange { AllEvents, SelectedEvents };
// The items of rgSatt, in their order.
enum class PrintOutput { List, Graphics, ListAndGraphics };

// What the print dialog shows when it opens on a given day: all events, the list, and
// From..To from 90 days before to 270 days after today, as whole days.
struct PrintDialogDefaults {
    PrintRange range = PrintRange::AllEvents;
    PrintOutput output = PrintOutput::List;
    QDate from;
    QDate to;
};
PrintDialogDefaults printDialogDefaults(QDate today);

// What the dialog holds while a print runs: the range chosen and From..To. The selection
// window and the list report's heading read it.
struct PrintChoice {
    PrintRange range = PrintRange::AllEvents;
    QDate from;
    QDate to;
};

// The outputs in the order they are produced: the list preview first, then the chart.
inline bool showsList(PrintOutput o) {
    return o != PrintOutput::Graphics;
}
inline bool showsChart(PrintOutput o) {
    return o != PrintOutput::List;
}

// The range caption of the list report's heading.
QString rangeCaption(PrintRange range);

} // namespace korvex::planprint
