/*
 * Moves, flashes and draws items that the caller owns, while vars holds what they share: sprite
 * templates, flash palettes and sparks. setupBurgerFoodModule has to run before draw shows
 * anything, because draw copies its attributes from an active template. An item's state decides
 * what its velocity means in update: sideways on the stack's spring, downward when falling or
 * tumbling. The module's own update advances the frame counter that paces the sparks and the
 * bomb's animation.
 */
#include "minigames/burgergame/burger_food.h"

#include <algorithm>

#include "drune/objs.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "minigames/general/anim_sprite.h"

namespace minigames::burgergame::burger_food {

constinit BurgerFoodModule vars;

// Both tables are indexed by kind, in pixels; getTop and getBottom scale them to 24.8. A patty
// spans rows 22 to 29, so it adds about seven pixels to a stack.
const int16_t foodTop[kKindCount] = {0, 22, 18, 18, 22, 22, 20, 21, 19, 22, 18};
const int16_t foodBottom[kKindCount] = {32, 30, 20, 20, 29, 29, 30, 27, 24, 31, 50};

namespace {

namespace og = drune::systems::onegraphic;
namespace gfx = korri::graphics;
namespace pal = korri::kit::pal_manager;
using minigames::general::anim_sprite::entry;

constexpr uint16_t kSparkGraphic = 166;  // the medium explosion's puff
constexpr uint32_t kSparkFrames[] = {entry(0, 2), entry(1, 2), entry(2, 2), entry(3, 2), entry(4, 2),
                                     entry(5, 2), entry(6, 2), entry(7, 2), entry(8, 2)};

// Speeds are 24.8 pixels a frame: items fall at one pixel, start a tumble rising at two, and end
// it falling at two, or at seven when heavy.
constexpr int32_t kFallSpeed = 256, kTumbleStart = -512, kTumbleFall = 512, kTumbleFallHeavy = 1792;
// From -512, steps of 51 keep an item rising for ten frames before it turns downward. The tilt
// grows by 45 a frame and stops at 1820, about ten degrees, on the 41st.
constexpr int32_t kTumbleAccel = 51, kTurn = 1820, kTurnStep = 45;
// The timer runs from 10 down to 1 and the flash palette shows while it is at least 6, so five
// frames in ten are tinted.
constexpr int64_t kFlashStep = 10, kFlashShown = 6;
constexpr int32_t kBelowScreen = 46080;

int32_t randomBelow(int32_t n) { return korri::utils::randomBelow(n); }

int64_t towards(int64_t v, int64_t target, int64_t step) {
    // The clamp makes the value land exactly on the target instead of swinging around it, whatever
    // the step.
    if (v < target) return std::min(v + step, target);
    return std::max(v - step, target);
}

void dropSparks() {
    for (int i = 0; i < vars.sparkCount; ++i) og::destroy(&vars.sparks[i].sprite);
    vars.sparkCount = 0;
}

// A flash colour: the item's own shade pushed toward the tint, so the
// flashing item keeps its shape.
uint16_t tinted(uint16_t c, int r, int g, int b) {
    const int cr = c & 31, cg = (c >> 5) & 31, cb = (c >> 10) & 31;
    const int light = (cr + cg + cb) / 3;
    // Two parts tint to one part lightness. White has light 31, so the tint (6, 31, 8) turns it
    // into (14, 31, 15).
    auto mix = [light](int tint) { return std::min(31, (tint * 2 + light) / 3); };
    return static_cast<uint16_t>(mix(r) | mix(g) << 5 | mix(b) << 10);
}

int takeFlashPalette(int r, int g, int b) {
    const int bank = pal::allocObjPal();
    const gfx::GfxData& art = gfx::staticGfxData[gfx::gfxBurgerFood];
    const uint16_t* src = gfx::paletteColours(art);
    // Entries past the art's own colours are tinted from white, and entry 0 stays 0 because
    // sprites show it as transparent.
    const int n = std::min(16, gfx::colourCountOf(art));
    for (int i = 0; i < 16; ++i)
        pal::colorBuf[pal::kObjPalBase + bank * 16 + i] = i == 0 ? 0 : tinted(i < n ? src[i] : 0x7FFF, r, g, b);
    return bank;
}

}  // namespace

constexpr drune::anims::AnimData sparkAnim = {kSparkFrames, 9, false};

void setupBurgerFoodModule() {
    // A second setup first gives back the palette banks and sprites of the previous one; clearing
    // vars alone would lose track of them.
    if (vars.live) destroyBurgerFoodModule();
    vars = {};
    vars.burgerFoodGreenPalette = takeFlashPalette(6, 31, 8);
    vars.burgerFoodRedPalette = takeFlashPalette(31, 6, 4);
    for (int kind = 0; kind < kKindCount; ++kind) {
        og::Sprite& t = vars.templates[kind];
        // The bomb has its own graphic. The other kinds are frames of one sheet with the kind as
        // frame number, so the enum's order must match the sheet.
        if (kind == bfBomb) {
            og::setUp(&t, gfx::gfxBurgerBomb, 0, 0, 1);
        } else {
            og::setUp(&t, gfx::gfxBurgerFood, 0, 0, 1);
            og::setFrame(&t, static_cast<uint32_t>(kind));
        }
    }
    vars.live = true;
}

void destroyBurgerFoodModule() {
    // Without a setup there are no banks to free, and a repeated call does nothing.
    if (!vars.live) return;
    pal::freeObjPal(vars.burgerFoodGreenPalette);
    pal::freeObjPal(vars.burgerFoodRedPalette);
    for (og::Sprite& t : vars.templates) og::destroy(&t);
    dropSparks();
    vars = {};
}

BurgerFood initBurgerFood(int32_t x, int32_t y, uint8_t kind, uint8_t state, int64_t xOffset) {
    BurgerFood item;
    item.x = x;
    item.y = y;
    item.kind = kind;
    item.xOffset = xOffset;
    // Runs after kind is set, because the state sets the starting velocity and turns a cheese that
    // starts out stacked into melted cheese.
    setState(&item, state);
    return item;
}

void setKind(BurgerFood* item, uint8_t kind) { item->kind = kind; }

Pos getPos(const BurgerFood* item) { return {item->x, item->y}; }

int32_t getTop(const BurgerFood* item) { return item->y + foodTop[item->kind % kKindCount] * 256; }
int32_t getBottom(const BurgerFood* item) { return item->y + foodBottom[item->kind % kKindCount] * 256; }

// Sets the velocity that belongs to the new state. Direction and heavy are left as they were, so a
// caller that starts a tumble this way chooses them itself; the pop states keep the current
// velocity and the spring runs on.
void setState(BurgerFood* item, uint8_t state) {
    item->state = state;
    switch (state) {
        case fsResting: item->velocity = 0; break;
        case fsFalling: item->velocity = kFallSpeed; break;
        case fsStacked:
        case fsStackedMissed:
            item->velocity = 0;
            if (item->kind == bfCheese) item->kind = bfMeltedCheese;
            break;
        case fsTumbling:
            item->velocity = kTumbleStart;
            item->angle = 0;
            break;
        default: break;
    }
}

void stackFood(BurgerFood* item, int32_t topX, uint8_t state) {
    setState(item, state);
    // Snapping x to the stack would make the item jump sideways, so the pixel distance moves into
    // the drawing offset. An item 3 pixels right of topX adds 4.
    item->xOffset += ((item->x - topX) >> 8) + 1;
    item->x = topX;
}

void dropFood(BurgerFood* item, int32_t referenceX) {
    item->state = fsTumbling;
    item->velocity = kTumbleStart;
    item->angle = 0;
    // An item exactly at referenceX goes to the -1 side.
    item->direction = referenceX < item->x ? 1 : -1;
}

void schedulePop(BurgerFood* item, int64_t delay) {
    // A missed top bun takes the state that popReady ignores, so it leaves with the others but
    // earns nothing.
    item->state = item->state == fsStackedMissed ? fsPopNoReward : fsPopScheduled;
    item->popDelay = delay;
}

// True for one frame per item: the next update takes popDelay from 0 to -1, where it stays.
// popFinished holds from 0 onward.
bool popReady(const BurgerFood* item) { return item->state == fsPopScheduled && item->popDelay == 0; }

bool popFinished(const BurgerFood* item) {
    return (item->state == fsPopScheduled || item->state == fsPopNoReward) && item->popDelay < 1;
}

// A new flash replaces one that is running. It lasts count times ten updates, so a count of 5 is
// 50 frames.
void flash(BurgerFood* item, int64_t paletteBank, int64_t count) {
    item->flashing = true;
    item->flashPalette = paletteBank;
    item->flashTimer = kFlashStep;
    item->flashCount = count;
}

void updateFlash(BurgerFood* item) {
    if (!item->flashing) return;
    if (--item->flashTimer <= 0) {
        item->flashTimer = kFlashStep;
        if (--item->flashCount <= 0) item->flashing = false;
    }
}

bool markedForDeath(const BurgerFood* item) { return item->y > kBelowScreen; }

// Adding 32 pixels and comparing unsigned tests both sides at once: x = -33 pixels wraps to a huge
// number, and the limit of 352 pixels stands for x = 320.
bool offScreenSide(const BurgerFood* item) { return static_cast<uint32_t>(item->x + 8192) > 0x16000u; }

void update(BurgerFood* item, int32_t targetX, int32_t stiffness) {
    switch (item->state) {
        case fsStacked:
        case fsStackedMissed:
        case fsPopScheduled:
        case fsPopNoReward:
            // A damped spring: the pull is added to the velocity and about 60 percent of the sum
            // is kept. From rest, 2560 away at stiffness 51, the pull is 510 and the new velocity
            // 304, a little over one pixel.
            item->velocity = ((((stiffness * (targetX - item->x)) >> 8) + item->velocity) * 153) >> 8;
            item->x += item->velocity;
            // Relies on the two pop states being numbered above the stacked ones. The countdown
            // comes to rest at -1 from either direction.
            if (item->state >= fsPopScheduled) {
                if (item->popDelay >= 0)
                    item->popDelay = std::max<int64_t>(item->popDelay - 1, -1);
                else if (item->popDelay < -1)
                    ++item->popDelay;
            }
            break;
        case fsFalling: item->y += item->velocity; break;
        case fsTumbling:
            item->velocity = static_cast<int32_t>(
                towards(item->velocity, item->heavy ? kTumbleFallHeavy : kTumbleFall, kTumbleAccel));
            item->y += item->velocity;
            item->angle = towards(item->angle, item->direction * kTurn, kTurnStep);
            break;
        default: break;
    }
    updateFlash(item);
    // Every spark takes two draws from the shared random state, even when the pool is full, so a
    // flashing bomb also shifts later filling picks.
    if (item->flashing && item->kind == bfBomb && vars.frameCounter % 8 == 0) {
        const int32_t sx = (item->x >> 8) + randomBelow(51);
        const int32_t sy = (item->y >> 8) + randomBelow(51);
        addSpark(sx, sy);
    }
}

void addSpark(int32_t x, int32_t y) {
    if (vars.sparkCount >= kSparkPool) return;  // a full pool drops the new one
    BurgerSpark& s = vars.sparks[vars.sparkCount++];
    s = {};
    og::setUp(&s.sprite, kSparkGraphic, x - 16, y - 16, 1);
    s.owned = true;
    drune::anims::restart(s.anim, &sparkAnim);
}

void draw(const BurgerFood* item) {
    // Tested before objAlloc below hands out an entry.
    if (drune::objs::objNum <= 0) return;
    const og::Sprite& t = vars.templates[item->kind % kKindCount];
    if (!t.active) return;
    const int32_t x = (item->x >> 8) + static_cast<int32_t>(item->xOffset) + (item->kind == bfBomb ? 8 : 0);
    const int32_t y = item->y >> 8;
    uint32_t attr0 = t.attr0 & 0xFFFF, attr1 = t.attr1 & 0xFFFF, attr2 = t.attr2;
    // Only the palette field, bits 16 to 20, is replaced; the tile and other attribute bits stay
    // the template's.
    if (item->flashing && item->flashTimer >= kFlashShown)
        attr2 = (attr2 & ~(0x1Fu << 16)) | static_cast<uint32_t>(item->flashPalette & 0x1F) << 16;
    // Each tumbling item takes a matrix of its own. When they have run out the item is still
    // drawn, just upright.
    if (item->state == fsTumbling && drune::objs::objAffCount < drune::objs::kFreeAffines) {
        const int64_t m = drune::objs::objAffAlloc();
        // The angle is negated, wrapped to one turn and cut to a table index: 1820 becomes 63716,
        // then 497. The shifts by 4 below bring the sines to the matrix's 8.8.
        const uint32_t i = static_cast<uint32_t>(((-item->angle) & 0xFFFF) >> 7);
        const int32_t s = sin_lut[i & 511], c = sin_lut[(i + 128) & 511];
        OBJ_AFFINE& a = korri::kit::affineMem()[m];
        a.pa = a.pd = c >> 4;
        a.pb = -s >> 4;
        a.pc = s >> 4;
        attr0 |= 0x100;  // affine, not double size
        attr1 = (attr1 & ~ATTR1_MATRIX_MASK) | static_cast<uint32_t>(m) << ATTR1_MATRIX_SHIFT;
    }
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    // Positions sit in the upper half of the word. Narrowing to 16 bits first turns -32 into
    // 0xFFE0 and leaves the lower half untouched.
    e.attr0 = attr0 | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
    e.attr1 = attr1 | static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16;
    e.attr2 = attr2;
}

uint8_t getFillingByPattern(uint8_t lastKind, bool bombsAllowed) {
    if (bombsAllowed && lastKind != bfTopBun && lastKind != bfBomb) {
        const uint32_t r = korri::utils::prngStep();
        // True for 1639 of the 32768 values, about one in twenty. A top bun or a bomb as the last
        // kind skips this draw altogether.
        if ((r & 0x7FFF) * 5 < 8192) return bfBomb;
    }
    switch (lastKind) {
        case bfTopBun: return bfBottomBun;
        case bfEgg: return bfMiddleBun;
        case bfCheese:
        case bfMeltedCheese: {
            static constexpr uint8_t kAfterCheese[5] = {bfPatty, bfTomato, bfOnion, bfPickles, bfEgg};
            return kAfterCheese[randomBelow(5)];
        }
        case bfPatty: {
            // Both draws come before the test, so a patty uses two whichever way it goes. Half the
            // results are cheese; the other four share the rest at an eighth each.
            const uint32_t r1 = korri::utils::prngStep();
            const uint32_t r2 = korri::utils::prngStep();
            if (!((r2 >> 14) & 1)) return bfCheese;
            static constexpr uint8_t kAfterPatty[4] = {bfTomato, bfOnion, bfPickles, bfEgg};
            return kAfterPatty[(r1 >> 13) & 3];
        }
        case bfTomato:
        case bfOnion:
        case bfPickles: {
            static constexpr uint8_t kAfterGreens[4] = {bfTomato, bfOnion, bfPickles, bfMiddleBun};
            return kAfterGreens[(korri::utils::prngStep() >> 13) & 3];
        }
        default: return bfPatty;  // a middle bun, the bottom bun or a bomb
    }
}

void updateBurgerFoodModule() {
    ++vars.frameCounter;
    // The index stays put after a removal, because the last spark moves into the gap and still
    // needs its update.
    for (int i = 0; i < vars.sparkCount;) {
        BurgerSpark& s = vars.sparks[i];
        drune::anims::update(s.anim);
        if (!drune::anims::ended(s.anim)) {
            ++i;
            continue;
        }
        og::destroy(&s.sprite);
        s = vars.sparks[--vars.sparkCount];
        // Empties the slot that was moved, so that two slots do not hold the same sprite.
        vars.sparks[vars.sparkCount] = {};
    }
}

void drawBurgerFoodModule() {
    const og::Sprite& bomb = vars.templates[bfBomb];
    // Items copy their attributes from the template, so this one change, every four frames,
    // animates all bombs together.
    og::setFrame(&bomb, (vars.frameCounter >> 2) & 1);
    for (int i = 0; i < vars.sparkCount; ++i) {
        BurgerSpark& s = vars.sparks[i];
        if (drune::anims::frameStarts(s.anim))
            og::setFrame(&s.sprite, drune::anims::frameNumber(drune::anims::currentEntry(s.anim)));
        og::draw(&s.sprite);
    }
}

namespace {
void moduleInit() { vars = {}; }
}  // namespace
WENDLE_MODULE(530, minigames_burgergame_burger_food, moduleInit)
WENDLE_MODULE_STATE(minigames_burgergame_burger_food, vars)

}  // namespace minigames::burgergame::burger_food
