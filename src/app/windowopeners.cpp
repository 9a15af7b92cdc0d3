#include "app/windowopeners.h"

#include "app/tfmstart.h"
#include "scheduling/tfmschemal.h"

namespace korvex::app {

void installWindowOpeners(TfmStart& main) {
    main.setOpener(TfmStart::Window::Scheduling, [](TfmStart& owner) {
        scheduling::TfmSchemal window(owner.services(), &owner);
        window.exec();
    });
}

} // namespace korvex::app
