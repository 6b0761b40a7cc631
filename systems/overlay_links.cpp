#include "systems/overlay_links.h"

#include "systems/cutscene_links.h"

namespace systems::overlay::links {

namespace standin {
Record record;
void reset() { record = {}; }
}  // namespace standin

uint8_t playerMode() { return standin::record.playerMode; }
bool isMultiplayerMode() { return standin::record.multiplayer; }
int interactorPlayerId() { return systems::cutscene::links::interactorPlayerId(); }
void hideCounter() { ++standin::record.counterHides; }
void showFrogAppleCounter() { ++standin::record.frogAppleShows; }
void hideFrogAppleCounter() { ++standin::record.frogAppleHides; }

}  // namespace systems::overlay::links
