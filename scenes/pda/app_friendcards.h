// The friend cards app: the handheld menu's browser of the friend cards the
// player has collected. It has no window of its own: it runs the friend card
// in its browse mode (systems/overlay/friendpopup.h), which brings its own
// slide, and counts the friends made out of all of them in the stat box.
//
// It follows the apps' contract (apps.h); the app is busy from show until
// the card has lifted out after hide.
#pragma once

#include <cstdint>

namespace scenes::pda::app_friendcards {

void show(uint8_t style);
void hide(uint8_t style);
void close();
void update();
void draw();

}  // namespace scenes::pda::app_friendcards
