/*
 * Keeps the woofer's whole state in one RhythmDeduver that the caller owns. The key and note calls
 * only choose a pose or raise a burst flag and restart the matching animations; update then moves
 * the slide, retires what has ended and advances the animations, and draw turns the result into
 * sprite positions. initRhythmDeduver has to run first, since it sets up the sprites that draw
 * uses, and destroy gives them up again.
 */
#include "minigames/rhythmgame/rhythm_deduver.h"

#include <algorithm>

#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "minigames/general/anim_sprite.h"
#include "savedata.h"
#include "systems/playerpalettes.h"

namespace minigames::rhythmgame::rhythm_deduver {

namespace {

namespace og = drune::systems::onegraphic;
namespace anims = drune::anims;
namespace gfx = korri::graphics;
using general::anim_sprite::drawAt;
using general::anim_sprite::entry;

// In 24.8 pixels: the slide starts 120 pixels from home at 10 pixels a frame. That start lies
// beyond the 100-pixel threshold in kSlideLimits, so the first steps run at full speed before the
// braking begins.
constexpr int32_t kSlideFrom = 30720, kSlideSpeed = 2560;

constexpr uint32_t kIdle[] = {entry(0, 0)};
constexpr uint32_t kBarkA[] = {entry(3, 1), entry(4, 12)};
constexpr uint32_t kBarkB[] = {entry(1, 1), entry(2, 12)};
constexpr uint32_t kLegs[] = {entry(0, 12), entry(1, 1), entry(2, 12), entry(1, 1)};
constexpr uint32_t kTail[] = {entry(0, 7), entry(1, 2), entry(2, 1), entry(3, 1),
                              entry(4, 7), entry(3, 2), entry(2, 1), entry(1, 1)};
constexpr uint32_t kBubbleA[] = {entry(1, 14)};
constexpr uint32_t kBubbleB[] = {entry(0, 14)};
constexpr uint32_t kBurst[] = {entry(0, 1), entry(1, 1), entry(2, 1), entry(3, 1), entry(4, 1), entry(5, 1), entry(6, 1)};

// The second field repeats the length of the array it stands beside, so change both together. The
// barks and bursts carry false in the third field; they are the ones whose end update waits for.
constexpr anims::AnimData kIdleAnim = {kIdle, 1, true};
constexpr anims::AnimData kBarkAAnim = {kBarkA, 2, false};
constexpr anims::AnimData kBarkBAnim = {kBarkB, 2, false};
constexpr anims::AnimData kLegsAnim = {kLegs, 4, true};
constexpr anims::AnimData kTailAnim = {kTail, 8, true};
constexpr anims::AnimData kBubbleAAnim = {kBubbleA, 1, false};
constexpr anims::AnimData kBubbleBAnim = {kBubbleB, 1, false};
constexpr anims::AnimData kBurstAnim = {kBurst, 7, false};

// Indexed by Part, so the order here must follow that enum entry for entry.
constexpr uint16_t kGraphics[kPartCount] = {
    gfx::gfxRhythmWooferBody,      gfx::gfxRhythmWooferLegs,  gfx::gfxRhythmWooferTail,
    gfx::gfxRhythmWooferBarkALow,  gfx::gfxRhythmWooferBarkBLow, gfx::gfxRhythmBarkBubble,
    gfx::gfxRhythmBurstGood,       gfx::gfxRhythmBurstBad,    gfx::gfxRhythmPedestal,
};

void show(og::Sprite& s, int32_t x, int32_t y) {
    s.x = x;
    s.y = y;
    og::draw(&s);
}

}  // namespace

void initRhythmDeduver(int32_t x, int32_t y, RhythmDeduver* d) {
    // Gives up sprites held from an earlier init before the reset below overwrites them. For that
    // reason d must already be a constructed object, not raw memory.
    destroy(d);
    *d = {};
    // Whole pixels become 24.8: 100 is stored as 25600.
    d->x = x * 256;
    d->y = y * 256;
    for (int p = 0; p < kPartCount; ++p) og::setUp(&d->parts[p], kGraphics[p], 0, 0, 1);
    // The figure wears the player's chosen colours (an index outside the
    // table reads the first palette).
    const int bank = static_cast<int>((d->parts[ptBody].attr2 >> 16) & 31);
    // Has to follow the setUp loop, because the bank is read from the body sprite's attr2. A bank
    // is 16 colours, so bank 3 starts 48 entries after kObjPalBase.
    std::copy_n(systems::playerpalettes::playerColours(savedata::sav.playerPalette), 16,
                korri::kit::pal_manager::colorBuf + korri::kit::pal_manager::kObjPalBase + bank * 16);
    anims::restart(d->anims[anBody], &kIdleAnim);
    anims::restart(d->anims[anLegs], &kLegsAnim);
    anims::restart(d->anims[anTail], &kTailAnim);
    // update advances every animation state, shown or not, so the bubble and the bursts get one
    // here too. The action and the two flags keep them out of draw until they are wanted.
    anims::restart(d->anims[anBubble], &kBubbleAAnim);
    anims::restart(d->anims[anSuccess], &kBurstAnim);
    anims::restart(d->anims[anFailure], &kBurstAnim);
}

void destroy(RhythmDeduver* d) {
    for (og::Sprite& s : d->parts) og::destroy(&s);
}

void keyHitA(RhythmDeduver* d) {
    // The action picks the pose in draw, while the body animation decides how long it lasts. A
    // press during a bark, with either key, replaces it from the start.
    d->action = acBarkA;
    anims::restart(d->anims[anBody], &kBarkAAnim);
    anims::restart(d->anims[anBubble], &kBubbleAAnim);
}

void keyHitB(RhythmDeduver* d) {
    d->action = acBarkB;
    anims::restart(d->anims[anBody], &kBarkBAnim);
    anims::restart(d->anims[anBubble], &kBubbleBAnim);
}

void noteSuccess(RhythmDeduver* d) {
    // Good and bad bursts have separate flags and animation states, so one can start while the
    // other still plays. A second success restarts the first one's burst.
    d->successShown = true;
    anims::restart(d->anims[anSuccess], &kBurstAnim);
}

void noteFailure(RhythmDeduver* d) {
    d->failureShown = true;
    anims::restart(d->anims[anFailure], &kBurstAnim);
}

void transitionIn(RhythmDeduver* d) { rhythm_slide::slideIn(&d->slide, kSlideFrom, kSlideSpeed); }
// When the slide out finishes, the offset stays at its far limit, so the woofer remains displaced
// until transitionIn or a new init.
void transitionOut(RhythmDeduver* d) { rhythm_slide::slideOut(&d->slide); }

void update(RhythmDeduver* d) {
    rhythm_slide::update(&d->slide, kSlideLimits);
    // The end is tested before the animations advance below. A bark that ends in this update's
    // advance is therefore noticed by the next update, and a draw in between still shows the bark
    // pose.
    if (d->action != acIdle && anims::ended(d->anims[anBody])) {
        d->action = acIdle;
        anims::restart(d->anims[anBody], &kIdleAnim);
    }
    if (d->successShown && anims::ended(d->anims[anSuccess])) d->successShown = false;
    if (d->failureShown && anims::ended(d->anims[anFailure])) d->failureShown = false;
    for (anims::AnimState& a : d->anims) anims::update(a);
}

void draw(RhythmDeduver* d) {
    // Only x slides. The 24.8 values are added before the shift so their fractions combine: 25600
    // + 30720 gives 56320, which is pixel 220.
    const int32_t X = (d->x + d->slide.offset) >> 8, Y = d->y >> 8;
    show(d->parts[ptPedestal], X + 4, Y + 68);
    og::Sprite* body = &d->parts[ptBody];
    // Each pose has its own body offset, and a bark draws one lower part in place of the legs and
    // tail. Those two keep animating unseen, so they do not start over when the idle pose returns.
    switch (d->action) {
        case acBarkA:
            drawAt(body, d->anims[anBody], X, Y - 4);
            show(d->parts[ptBarkALower], X, Y + 60);
            drawAt(&d->parts[ptBubble], d->anims[anBubble], X - 16, Y + 15);
            break;
        case acBarkB:
            drawAt(body, d->anims[anBody], X - 8, Y + 11);
            show(d->parts[ptBarkBLower], X + 15, Y + 75);
            drawAt(&d->parts[ptBubble], d->anims[anBubble], X + 56, Y + 58);
            break;
        default:
            drawAt(&d->parts[ptTail], d->anims[anTail], X + 38, Y + 42);
            drawAt(body, d->anims[anBody], X, Y);
            drawAt(&d->parts[ptLegs], d->anims[anLegs], X + 14, Y + 53);
            break;
    }
    // Drawn outside the switch, so a burst can accompany any pose; the different offsets keep both
    // visible in one frame.
    if (d->successShown) drawAt(&d->parts[ptSuccess], d->anims[anSuccess], X - 48, Y + 16);
    if (d->failureShown) drawAt(&d->parts[ptFailure], d->anims[anFailure], X - 32, Y + 32);
}

}  // namespace minigames::rhythmgame::rhythm_deduver
