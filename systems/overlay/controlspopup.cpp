#include "systems/overlay/controlspopup.h"

#include "drune/systems/rumbler.h"

namespace systems::overlay::controlspopup {
namespace {
bool savedMultiplayer = false;
}

void open() {
    savedMultiplayer = drune::systems::rumbler::getRumbleMultiplayer();
    drune::systems::rumbler::setRumbleMultiplayer(true);
}

void close() { drune::systems::rumbler::setRumbleMultiplayer(savedMultiplayer); }

}  // namespace systems::overlay::controlspopup
