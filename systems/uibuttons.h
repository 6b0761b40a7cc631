// On-screen button icons: five 16 x 16 icon sprites with their own tiles and
// one shared palette. Icons queued during a frame's draws are written into
// the sprite table at the system's place in the draw order (251) and then
// forgotten.
#pragma once

#include <cstdint>

#include "korri/kit/oam.h"

struct UiButtonIcon {
    uint32_t attr0;  // y in the high half
    uint32_t attr1;  // x in the high half
    uint32_t attr2;
    uint32_t flags;  // kIconObjWindow, kIconWritten
};

void openUibuttonsSys();
// Takes the palette and the five entries' tiles anew (at open, and after all
// sprite tiles and palettes were wiped).
void reacquireUiButtonResources();

namespace systems::uibuttons {

inline constexpr int kIconCount = 5;
// Also draw an object-window copy of the icon.
inline constexpr uint32_t kIconObjWindow = 1;
// Write the icon into the sprite table at once, when queued.
inline constexpr uint32_t kIconWritten = 2;

extern UiButtonIcon iconObjs[kIconCount];
extern int iconCount;
extern int uiButtonPal;

bool isOpen();

// Queues an icon showing `frame` (one 16 x 16 frame: 32 words) at (x, y).
// Only five icons fit in a frame: later ones are not shown, and the first
// time that happens it is logged.
void queueIcon(const uint32_t* frame, int32_t x, int32_t y, uint8_t flags);

// Hides a written sprite whose x (read unsigned) is past 319 or whose y is
// 180 or more.
void cull(OBJ_ATTR* slot);

// The system's draw: writes the queued icons, then empties the queue.
void drawQueuedIcons();

}  // namespace systems::uibuttons
