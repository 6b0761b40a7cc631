// The bubble a predator shows after loitering by the empty hook: it opens,
// stays up for 300 frames with a small fish wriggling inside (the hint that
// it only bites a fish already on the hook), then closes.
#pragma once

#include <cstdint>

#include "minigames/fishinggame/fishing_types.h"

namespace minigames::fishinggame::fishing_thought_bubble {

inline constexpr int64_t kOpenFrames = 300;

// Hidden, holding nothing.
void init(ThoughtBubble* b);
// Opens it, only from hidden.
void open(ThoughtBubble* b);
// Entry actions (graphics taken while shown, given back when hidden), then
// the state stored.
void setState(ThoughtBubble* b, uint8_t state);
void update(ThoughtBubble* b);
// The bubble's top-left at screen (x, y).
void draw(ThoughtBubble* b, int32_t x, int32_t y);
void suspend(ThoughtBubble* b);
void resume(ThoughtBubble* b);
void destroy(ThoughtBubble* b);

}  // namespace minigames::fishinggame::fishing_thought_bubble
