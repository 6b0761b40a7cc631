// The choir of three birds who sing on the three direction keys of the
// choir's part, and the row of mushrooms that pop up and toot on mushroom
// notes.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "minigames/rhythmgame/rhythm_slide.h"
#include "drune/systems/onegraphic.h"

namespace minigames::rhythmgame::rhythm_choir {

// The order indexes the animation and placement tables. kBirdCount sizes the arrays and must stay
// last, equal to the number of birds.
enum BirdIndex : uint8_t { bdTop = 0, bdRight = 1, bdBottom = 2, kBirdCount = 3 };

// The slide's range in 24.8, from 122 to 165 pixels, added to the choir's own x when drawing.
inline constexpr rhythm_slide::SlideLimits kSlideLimits = {31232, 42240};

struct RhythmBird {
    drune::systems::onegraphic::Sprite sprite;
    drune::anims::AnimState anim{};
    // Set by toot and cleared by update once the singing animation has ended.
    bool singing = false;
    bool operator==(const RhythmBird&) const = default;
};

struct RhythmChoir {
    int32_t x = 0, y = 0;  // 24.8
    RhythmBird birds[kBirdCount];
    rhythm_slide::Slide slide;
    bool operator==(const RhythmChoir&) const = default;
};

// Takes whole pixels and stores them in 24.8. It destroys the old sprites first, so the choir must
// already be a constructed object.
void initRhythmChoir(int32_t x, int32_t y, RhythmChoir* choir);
void destroy(RhythmChoir* choir);
// One bird sings.
void toot(RhythmChoir* choir, BirdIndex bird);
void keyHitUp(RhythmChoir* choir);
void keyHitRight(RhythmChoir* choir);
void keyHitDown(RhythmChoir* choir);
void transitionIn(RhythmChoir* choir);
void transitionOut(RhythmChoir* choir);
void update(RhythmChoir* choir);
void draw(RhythmChoir* choir);
inline bool transitionActive(const RhythmChoir* choir) { return rhythm_slide::transitionActive(choir->slide); }

inline constexpr int kMushroomCount = 3;

struct RhythmMushroom {
    drune::systems::onegraphic::Sprite sprite;
    drune::anims::AnimState anim{};
    // Also decides visibility: draw skips a mushroom while this is false, so its resting picture
    // is not shown.
    bool tooting = false;
    bool operator==(const RhythmMushroom&) const = default;
};

struct RhythmMushroomGroup {
    int32_t x = 0, y = 0;  // whole pixels
    RhythmMushroom mushrooms[kMushroomCount];
    bool operator==(const RhythmMushroomGroup&) const = default;
};

void initRhythmMushroomGroup(int32_t x, int32_t y, RhythmMushroomGroup* group);
void destroy(RhythmMushroomGroup* group);
void toot(RhythmMushroomGroup* group);
void update(RhythmMushroomGroup* group);
// Not const, because drawing may set a new frame on the stored sprites.
void draw(RhythmMushroomGroup* group);

}  // namespace minigames::rhythmgame::rhythm_choir
