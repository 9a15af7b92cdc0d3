#pragma once

#include "doubles.h"
#include "modalscript.h"
#include "platform/appvalues.h"

class QWidget;

namespace korvex::screens {

class PictureFolder;

// Opens every window of both programs on the sample application folder as a user would, from
// the main window's menus, and saves a picture of each filled with the folder's data. What
// does not come up as expected is noted as a problem of the picture folder.
class WindowTour {
public:
    WindowTour(test::Doubles& doubles, platform::AppValues& values, PictureFolder& pictures);

    void run();

private:
    void openFromMain(QWidget& main, const char* name, const QString& window,
                      test::ModalScript::Action action);
    void scheduling(QWidget& window);
    void printPlanning(QWidget& dialog);
    void eventSelection(QWidget& window);
    void planningChart(QWidget& window);
    void checklistEditor(QWidget& window);
    void checklistPreview(QWidget& window);
    void inspections(QWidget& window);
    void fileup();

    test::Doubles& m_doubles;
    platform::AppValues& m_values;
    PictureFolder& m_pictures;
    test::ModalScript m_script;
};

} // namespace korvex::screens
