/*
 * Shows a short one-shot animation for a good or a bad result and draws nothing once it has ended.
 * indicateGood and indicateBad start their animation from the beginning even if another is still
 * running; update then advances it and draw shows it. initIndicator has to come first, since it
 * sets up the sprite that the others use.
 */
#include "minigames/general/minigame_indicator.h"

#include "korri/graphics/gfxnames.h"
#include "minigames/general/anim_sprite.h"

namespace minigames::general::minigame_indicator {

namespace {

namespace og = drune::systems::onegraphic;
namespace anims = drune::anims;

using anim_sprite::entry;

// The durations add up to 23: three quick frames, a hold of 11, then three frames of 1.
constexpr uint32_t kGoodFrames[] = {entry(47, 3), entry(48, 3), entry(49, 3), entry(50, 11),
                                    entry(51, 1), entry(52, 1), entry(53, 1)};
constexpr uint32_t kBadFrames[] = {entry(54, 3), entry(55, 3), entry(56, 3), entry(57, 11),
                                   entry(58, 1), entry(59, 1), entry(60, 1)};

void start(MinigameIndicator* indicator, const anims::AnimData& anim) { anims::restart(indicator->anim, &anim); }

}  // namespace

// The header's extern declarations give these two external linkage; constexpr alone would keep
// them private to this file.
constexpr anims::AnimData goodAnim = {kGoodFrames, 7, false};
constexpr anims::AnimData badAnim = {kBadFrames, 7, false};

void initIndicator(int32_t x, int32_t y, MinigameIndicator* indicator) {
    // The old sprite is destroyed before the record is cleared, as clearing first would lose what
    // it holds. The record passed in must therefore already be constructed.
    destroy(indicator);
    *indicator = {};
    og::setUp(&indicator->sprite, korri::graphics::gfxRhythmSheet, x, y, 0);
    // Parked on the good animation's last frame: nothing shows.
    indicator->anim = {&goodAnim, 0, goodAnim.count - 1};
}

void indicateGood(MinigameIndicator* indicator) { start(indicator, goodAnim); }
void indicateBad(MinigameIndicator* indicator) { start(indicator, badAnim); }

void update(MinigameIndicator* indicator) { anims::update(indicator->anim); }

bool showing(const MinigameIndicator* indicator) { return indicator->anim.anim && !anims::ended(indicator->anim); }

void draw(MinigameIndicator* indicator) {
    if (!showing(indicator)) return;
    // Tiles change only when an entry starts, so draw belongs after each update; missing that one
    // draw leaves the previous picture up.
    if (anims::frameStarts(indicator->anim))
        og::setFrame(&indicator->sprite, anims::frameNumber(anims::currentEntry(indicator->anim)));
    og::draw(&indicator->sprite);
}

void destroy(MinigameIndicator* indicator) { og::destroy(&indicator->sprite); }

}  // namespace minigames::general::minigame_indicator
