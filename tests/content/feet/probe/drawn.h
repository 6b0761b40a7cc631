// What the feet are measured against, on the game's side: the sprite entries
// each actor's own draw wrote in the last frame, kept as the actor system
// draws, and the floor under a column as the game's world reads it. The feet
// probe (a census of made characters) and the chained playthrough's probe
// (the characters the played story holds) both measure with these.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace feetprobe {

inline constexpr int kMaxEntries = 32;

// What one actor drew in the last frame, and how long its body has kept its
// height (frames its body's y stayed the same from one draw to the next).
struct Drawn {
    systems::actors::ActorRef ref;
    int32_t count = 0;
    uint32_t words[kMaxEntries * 3] = {};
    int32_t bodyY = 0;
    int32_t steady = 0;  // frames the body's y has not changed
    int32_t serial = 0;  // the actors kept, counted from 1 in the order they were first kept
    int32_t madeX = 0, madeY = 0;  // where its body was when it was first kept (pixels, its top left)
};
// By slot of the actor pool; an entry counts while its `ref` still names the
// actor in the slot.
extern Drawn drawn[systems::actors::kActorCount];

// The entry of the actor, when it is kept.
Drawn* drawnBy(const systems::actors::Actor* actor);
// From now on the entries of the actor in the slot are kept (anew); its slot.
int32_t keepDrawing(systems::actors::Actor* actor);
// The actor in the slot while its entries are kept, or nil.
systems::actors::Actor* keptAt(int32_t slot);
// The entries it drew in the last frame (three words each, at most `max`):
// how many it drew; -1 when the slot keeps none.
int32_t keptSprites(int32_t slot, uint32_t* words, int32_t max);
// Its body in pixels (x, y, w, h); false when the slot keeps none.
bool keptBody(int32_t slot, int32_t* out);
// Forgets every actor's entries.
void forgetDrawing();
// A test's plant: from now on every actor whose kind is named `kind` (nil:
// none) draws its entries `pixels` lower in the sprite table than it wrote
// them, so that the frame shows it so (and its kept entries with it).
void sinkDrawing(const char* kind, int32_t pixels);

// The actor system's draw keeps the entries of the actors kept (every actor
// drawn, with `everyActor`), those it takes from the sprite table and those it
// queues for the delayed drawing. Called each frame: it takes hold of the
// actor system that is open (a level opens its own).
void recordDraws(bool everyActor);

// The top of the first solid or one-way cell of column x between y0 and y1,
// as the world reads it, passing over one-way cells whose top lies above the
// row `feet` (they hold nothing coming up through them; but for one the row
// `feet` lies in: feet sunk into it stand on it, unless a floor under it is
// nearer), or of a platform actor's ride box nearer (not `self`'s);
// INT32_MIN when there is none.
// `slope` says whether it is a slope's surface.
int32_t floorUnder(int32_t x, int32_t y0, int32_t y1, int32_t feet, bool* slope, const systems::actors::Actor* self);

}  // namespace feetprobe
