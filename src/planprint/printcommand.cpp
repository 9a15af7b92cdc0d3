#include "planprint/printcommand.h"

#include "planprint/tfmgrafut.h"
#include "planprint/tfmhandelseval.h"
#include "planprint/tfmplanutskrift.h"
#include "planprint/tfmqrplanutskriftlista.h"

#include <memory>

namespace korvex::planprint {

namespace {

// The windows of one print command. Their release order differs from the reverse of their
// making, so it is spelled out; it holds also when the dialog's run ends by an exception.
struct PrintWindows {
    std::unique_ptr<TfmPlanutskrift> dialog;
    std::unique_ptr<TfmHandelseval> selection;
    std::unique_ptr<TfmqrPlanutskriftLista> list;
    std::unique_ptr<TfmGrafut> chart;

    PrintWindows() = default;
    PrintWindows(const PrintWindows&) = delete;
    PrintWindows& operator=(const PrintWindows&) = delete;
    ~PrintWindows() {
        dialog.reset();
        chart.reset();
        list.reset();
        selection.reset();
    }
};

} // namespace

void runPrintCommand(const platform::Services& services, const platform::AppValues& values,
                     QWidget* owner) {
    PrintWindows w;
    w.dialog = std::make_unique<TfmPlanutskrift>(services, values, owner);
    const PrintChoiceSource choice = [dialog = w.dialog.get()] { return dialog->choice(); };
    w.selection = std::make_unique<TfmHandelseval>(services, values, owner, choice);
    w.list = std::make_unique<TfmqrPlanutskriftLista>(services, values, owner,
                                                      w.selection->dbScheduleM(), choice);
    w.chart =
        std::make_unique<TfmGrafut>(services, values, owner, w.selection->dbScheduleM(), choice);
    w.dialog->setPrintWindows(w.selection.get(), w.list.get(), w.chart.get());
    w.dialog->exec();
}

} // namespace korvex::planprint
