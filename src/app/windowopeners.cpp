#include "app/windowopeners.h"

#include "app/tfmstart.h"
#include "scheduling/tfmschemal.h"

namespace korvex::app {

// Each window gets its owner's services and process-wide values.
void installWindowOpeners(TfmStart& main) {
    main.setOpener(TfmStart::Window::Scheduling, [](TfmStart& owner) {
        scheduling::TfmSchemal window(owner.services(), owner.values(), &owner);
        window.exec();
    });
}

} // namespace korvex::app
