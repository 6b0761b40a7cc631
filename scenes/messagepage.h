// A page of the front end that says something and waits for the player: a
// heading in the dialogue font and lines in the small font, centred over the
// quiet moving pattern, with the confirm button in the lower right corner.
// The accessory screen says on it what it found; a second copy of the game
// says on it that the save folder is in use.
#pragma once

#include <cstdint>

#include "korri/tte/context.h"

namespace scenes::messagepage {

// What a scene showing the page keeps of it: the text layer and one line of
// a text while it is written.
struct Page {
    char line[135] = {};
    TTC text = {};
    bool operator==(const Page&) const = default;
};

// Puts the page up, the screen being black, and fades it in: the pattern on
// background 3, the texts on background 0 (tiles from the start of video
// memory), the button.
void show(Page& page, const char* heading, const char* lines);
// How a page shows the key that closes it: the round close sign, or the icon
// of the confirm key as the player has it bound (as the language select
// shows it).
enum class CloseSign : uint8_t { round, confirmKey };

// Once a frame while the page is up: the pattern moves on with the frame
// count, and the close sign is drawn.
void draw(int64_t frames, CloseSign sign = CloseSign::round);

// A page's scene: it starts on a black, empty screen (blank), puts its page
// up once the screen is black, waits until the player confirms or cancels
// (answered: the button goes and the page fades out) and goes on once the
// screen is black again.
void blank();
bool black();
bool answered();

}  // namespace scenes::messagepage
