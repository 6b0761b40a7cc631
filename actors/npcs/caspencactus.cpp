/*
 * Lets cacti that are shot hop onto a swaying stack, and records in the save which ones have
 * joined. A hit sets a cactus' upward speed and shifts its walking target; cactusUpdate then
 * carries it through hopping, falling and landing, with setState choosing flags and animation for
 * each. When its body overlaps the live stack, stack() sets its bit in sav.cactusBits and destroys
 * it. The stack is not told: stackUpdate compares its own count with the saved bits and grows when
 * they differ. The two kinds find each other through cactusState, which stackCreate fills and
 * stackDestroy clears.
 */
#include "actors/npcs/caspencactus.h"

#include <bit>

#include "drune/audio/sounds.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/hitinfo.h"
#include "systems/world.h"
#include "wendle/savedata.h"

namespace actors::npcs {

CactusStackState cactusState;

namespace {

namespace gfx = korri::graphics;
using drune::types::Vec2f;
using savedata::sav;
using systems::actors::afNeverDespawn;
using systems::actors::afShootable;

constexpr uint16_t kGraphic = gfx::gfxNpcCactus;
constexpr int kTilesShift = 2;                  // 4 tiles, aligned to 4
constexpr int32_t kGravity = 51, kHopSpeed = -896, kStep = 32 * 256;
// On the ground the speed goes to 51 and back to 0 in each update, as the floor blocks the move.
// With no floor it grows 51, 102, 153, so onGround drops at the third update.
constexpr int32_t kLeavesGround = 128;          // falling faster than this: off the ground
constexpr int kLevelRise = 14, kBaseHeight = 16;
constexpr int64_t kSwayStep = 300;
// The plateau of the quest's level, in world pixels.
constexpr int32_t kPlateauLeft = 448, kPlateauRight = 752, kPlateauTop = 536;
constexpr drune::audio::Sfx kHopSounds = 26, kLandSound = 83, kStackSound = 130, kReturnSound = 102;
constexpr int kAllCacti = 5;
constexpr uint8_t kAllBits = 0x1F;
constexpr unsigned kFirstThreeQuest = 99, kFourthQuest = 100, kFifthQuest = 101, kAllStackedQuest = 188;


CaspenCactus& cactusFields(Actor* a) { return systems::actors::dataOf<CaspenCactus>(a); }
CaspenCactusStack& stackFields(Actor* a) { return systems::actors::dataOf<CaspenCactusStack>(a); }
int stacked() { return std::popcount(static_cast<unsigned>(sav.cactusBits)); }
Vec2f centreOf(const Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}; }

// A 16 x 16 half with its own four tiles and a user of the cacti's palette.
prop::SpriteWords halfWords() {
    prop::SpriteWords w = prop::spriteWords(kGraphic, 2);
    prop::takeGraphics(w, kGraphic, kTilesShift);
    return w;
}

// The left half at (x, y) and the mirrored right half beside it, each only
// while it is on the screen.
void drawPair(const prop::SpriteWords& w, int32_t x, int32_t y) {
    prop::SpriteWords right = w;
    right.attr1 |= prop::kHFlip;
    for (const auto& [half, hx] : {std::pair{w, x}, std::pair{right, x + 16}})
        if (hx >= -16 && hx <= 319 && y >= -16 && y <= 179) prop::putSprite(half, hx, y);
}

// The picture is copied when an animation frame begins; repaint forces a copy after the tiles were
// taken anew, when no frame may be starting.
void repaintIfDue(const prop::SpriteWords& w, const drune::anims::AnimState& a, bool repaint) {
    if (repaint || drune::anims::frameStarts(a)) prop::copyFrame(w, kGraphic, prop::graphicFrame(a));
}

// ---- the cactus

void cactusCreate(Actor* a, uint32_t param) {
    CaspenCactus& c = systems::actors::startData<CaspenCactus>(a);
    a->flags = afShootable;
    a->layer = 0x5A;
    // The spawn point becomes the centre of the 32 by 16 body. Home and targetX are read after
    // this shift, so the cactus starts with nowhere to walk and returnToOrigin can copy home
    // straight back.
    a->body.x -= 16 * 256;
    a->body.y -= 8 * 256;
    a->body.w = 32;
    a->body.h = 16;
    c.obj = halfWords();
    caspencactus::setState(a, csStanding);
    c.targetX = a->body.x;
    c.index = static_cast<uint8_t>(param >> 2);
    c.home = {a->body.x, a->body.y};
}

void cactusUpdate(Actor* a) {
    CaspenCactus& c = cactusFields(a);
    drune::anims::update(c.anim);
    switch (c.state) {
    case csStanding:
        if (!c.onGround) caspencactus::setState(a, csFalling);
        break;
    case csHopping:
        if (c.vy >= 0) caspencactus::setState(a, csFalling);
        break;
    case csFalling:
        if (c.onGround) caspencactus::setState(a, csLanding);
        break;
    case csLanding:
        if (prop::animFinished(c.anim)) caspencactus::setState(a, csStanding);
        break;
    default: break;
    }
    const int32_t step = (c.targetX > a->body.x) - (c.targetX < a->body.x);
    // A push of 32 pixels takes 32 frames. If a wall stops it, the target moves back by one push:
    // blocked at 110 on the way from 100 to 132, the cactus turns round and walks back to 100.
    if (systems::world::moveX(a->body, step * 256, 1) & 1) c.targetX -= step * kStep;
    c.vy += kGravity;
    const bool blocked = (systems::world::moveY(a->body, c.vy, 3) & 3) != 0;
    if (blocked && c.vy > 0) {
        c.onGround = true;
        c.vy = 0;
    } else if (!blocked && c.vy > kLeavesGround) {
        c.onGround = false;
    }
    // Must stay last, because stack() destroys the actor. With no live stack there is nothing to
    // join.
    if (Actor* s = curCactusStack(); s && prop::overlaps(a->body, s->body)) caspencactus::stack(a);
}

void cactusDraw(Actor* a) {
    CaspenCactus& c = cactusFields(a);
    repaintIfDue(c.obj, c.anim, c.repaint);
    c.repaint = false;
    const prop::Vec2i s = prop::screenOf(a);
    drawPair(c.obj, s.x, s.y);
}

void cactusGive(Actor* a) { prop::giveGraphics(cactusFields(a).obj, kGraphic); }
void cactusResume(Actor* a) {
    CaspenCactus& c = cactusFields(a);
    prop::takeGraphics(c.obj, kGraphic, kTilesShift);
    c.repaint = true;
}

// A shot knocks it up and a cactus' width along the shot's way; a hit with
// no source pushes it nowhere.
uint32_t cactusHit(Actor* a, const systems::actors::HitInfo* hit) {
    CaspenCactus& c = cactusFields(a);
    caspencactus::setState(a, csHopping);
    c.vy = kHopSpeed;
    // Cleared by hand, since the update does so only at a falling speed above kLeavesGround. Left
    // true, the cactus would count as landed as soon as it began to fall.
    c.onGround = false;
    c.vx = hit && hit->source ? prop::ownVelocity(hit->source).x : 0;
    // Only the sign of the source's speed matters: -700 and -50 both move the target 32 pixels
    // left. The push is added to the target, not the position, so a way not yet walked is kept.
    c.targetX += kStep * ((c.vx > 0) - (c.vx < 0));
    return 0;
}

bool cactusCanSpawn(const systems::levels::SpawnInfo* info) {
    if (!prop::canSpawnByGuard(info)) return false;
    // A cactus whose bit is set is already a level of the stack, so it must not stand beside it as
    // well.
    const unsigned index = info ? (info->spawnParam >> 2) & 7 : 0;
    return !(sav.cactusBits >> index & 1);
}

// ---- the stack

void stackCreate(Actor* a, uint32_t) {
    CaspenCactusStack& s = systems::actors::startData<CaspenCactusStack>(a);
    a->layer = 0x5B;
    a->body.x -= 16 * 256;
    a->body.w = 32;
    // The bottom is fixed 8 pixels below the spawn point and the height grows upwards from it:
    // three saved cacti give 16 + 14 * 3 = 58 pixels.
    const int32_t bottom = a->body.y + 8 * 256;
    s.count = stacked();
    a->body.h = static_cast<int32_t>(kBaseHeight + kLevelRise * s.count);
    a->body.y = bottom - a->body.h * 256;
    s.stemObj = halfWords();
    s.topObj = halfWords();
    prop::startAnim(s.stemAnim, gfx::animNpcCactusSettled);
    prop::startAnim(s.topAnim, gfx::animNpcCactusSettled);
    cactusState.cur = systems::actors::ActorRef(a);
}

void stackUpdate(Actor* a) {
    CaspenCactusStack& s = stackFields(a);
    s.phase += kSwayStep;
    if (stacked() != s.count) {
        prop::startAnim(s.topAnim, gfx::animNpcCactusLanding);
        caspencactus::recalculateHeight(a);
    }
    drune::anims::update(s.stemAnim);
    drune::anims::update(s.topAnim);
    if (prop::animId(s.topAnim) == gfx::animNpcCactusLanding && prop::animFinished(s.topAnim))
        prop::startAnim(s.topAnim, gfx::animNpcCactusSettled);
}

// The levels sway more the higher they are, the wave running upwards.
void stackDraw(Actor* a) {
    CaspenCactusStack& s = stackFields(a);
    repaintIfDue(s.stemObj, s.stemAnim, s.repaint);
    repaintIfDue(s.topObj, s.topAnim, s.repaint);
    s.repaint = false;
    const prop::Vec2i at = prop::screenOf(a);
    const int32_t cx = at.x + a->body.w / 2, by = at.y + a->body.h;
    // The base is not counted and does not sway, so a count of 0 still shows one cactus. With a
    // count of 2 the levels start 16, 30 and 44 pixels above the bottom, and 44 is also the body's
    // height.
    drawPair(s.stemObj, cx - 16, by - 16);
    for (int64_t i = 1; i <= s.count; ++i) {
        // Each level uses the phase the level below had one update earlier. The table index
        // advances by 300 / 128, about 2.3 entries an update, and wraps after some 218 updates.
        const int32_t dx = static_cast<int32_t>(
            (sin_lut[((s.phase - kSwayStep * (i - 1)) >> 7) & 511] * i) >> 12);
        // Only the highest level uses topObj, so the landing animation does not show on the levels
        // below.
        drawPair(i == s.count ? s.topObj : s.stemObj, cx - 16 + dx, static_cast<int32_t>(by - 16 - kLevelRise * i));
    }
}

void stackGive(Actor* a) {
    CaspenCactusStack& s = stackFields(a);
    prop::giveGraphics(s.stemObj, kGraphic);
    prop::giveGraphics(s.topObj, kGraphic);
}
void stackResume(Actor* a) {
    CaspenCactusStack& s = stackFields(a);
    prop::takeGraphics(s.stemObj, kGraphic, kTilesShift);
    prop::takeGraphics(s.topObj, kGraphic, kTilesShift);
    s.repaint = true;
}
void stackDestroy(Actor* a) {
    stackGive(a);
    // If a newer stack has taken this place, clearing it would hide that one from the cacti.
    if (cactusState.cur.get() == a) cactusState.cur = {};
}

void moduleInit() { cactusState = {}; }

}  // namespace

constexpr ActorImpl CaspenCactusImpl = {
    .getName = [] { return "CaspenCactus"; },
    .create = cactusCreate,
    .destroy = cactusGive,
    .update = cactusUpdate,
    .draw = cactusDraw,
    .suspend = cactusGive,
    .resume = cactusResume,
    .hit = cactusHit,
    .canSpawn = cactusCanSpawn,
};

constexpr ActorImpl CaspenCactusStackImpl = {
    .getName = [] { return "CaspenCactusStack"; },
    .create = stackCreate,
    .destroy = stackDestroy,
    .update = stackUpdate,
    .draw = stackDraw,
    .suspend = stackGive,
    .resume = stackResume,
    .canSpawn = prop::canSpawnByGuard,
};

Actor* curCactusStack() { return cactusState.cur.get(); }

namespace caspencactus {

CaspenCactus& cactusOf(Actor* cactus) { return cactusFields(cactus); }
CaspenCactusStack& stackOf(Actor* stack) { return stackFields(stack); }

// A cactus is not shootable while it hops or falls, so a hit there does not add a second push.
// afNeverDespawn is set from the hop until standing clears it.
void setState(Actor* cactus, uint8_t state) {
    CaspenCactus& c = cactusFields(cactus);
    c.state = state;
    switch (state) {
    case csStanding:
        cactus->flags = (cactus->flags & ~afNeverDespawn) | afShootable;
        prop::startAnim(c.anim, gfx::animNpcCactusStanding);
        break;
    case csHopping:
        drune::audio::playSound(static_cast<drune::audio::Sfx>(kHopSounds + korri::utils::randomBelow(3)));
        cactus->flags = (cactus->flags & ~afShootable) | afNeverDespawn;
        prop::startAnim(c.anim, gfx::animNpcCactusHopping);
        break;
    case csFalling:
        cactus->flags = (cactus->flags & ~afShootable) | afNeverDespawn;
        prop::startAnim(c.anim, gfx::animNpcCactusFalling);
        break;
    case csLanding: {
        // Bounds are tested at landing alone, so a hop may pass over the edge. The return comes
        // before the centre is read, which puts the dust at home and not where the cactus fell.
        if (!isWithinBounds(cactus)) returnToOrigin(cactus);
        const Vec2f centre = centreOf(cactus);
        systems::dustfx::create({centre.x >> 8, cactus->body.y >> 8}, 0);
        drune::audio::playSound(kLandSound, 1024, 256, 128);
        cactus->flags |= afNeverDespawn | afShootable;
        prop::startAnim(c.anim, gfx::animNpcCactusLanding);
        break;
    }
    default: break;
    }
}

void stack(Actor* cactus) {
    // Counted before the bit is set, so the sound's second argument runs from 1024 for the first
    // cactus to 1432 for the fifth.
    const int before = stacked();
    drune::audio::playSound(kStackSound, 1024 + 102 * before, 256, 128);
    sav.cactusBits = static_cast<uint8_t>(sav.cactusBits | 1u << (cactusFields(cactus).index & 7));
    const int n = stacked();
    if (n >= kAllCacti) korri::platform::setAchievement("ACH_MISC_ALLCACTI");
    korri::platform::setIntStat("STA_CACTUSSTACKED", n);
    // Cacti 3 and 4 each complete a quest of their own, while 0 to 2 share one: with bits 0 and 2
    // saved, adding cactus 1 makes the low three bits 7 and completes it.
    const uint8_t index = cactusFields(cactus).index;
    if (index == 3)
        savedata::setBit(sav.questDone, kFourthQuest);
    else if (index == 4)
        savedata::setBit(sav.questDone, kFifthQuest);
    else if ((sav.cactusBits & 7) == 7)
        savedata::setBit(sav.questDone, kFirstThreeQuest);
    if (sav.cactusBits == kAllBits) savedata::setBit(sav.questActive, kAllStackedQuest);
    systems::actors::destroyActor(cactus);
}

void returnToOrigin(Actor* cactus) {
    CaspenCactus& c = cactusFields(cactus);
    drune::audio::playSound(kReturnSound, 2048, 256, 128);
    systems::debris::createBigPuff(centreOf(cactus));
    cactus->body.x = c.home.x;
    cactus->body.y = c.home.y;
    // Without this the cactus would set off from home towards its old target.
    c.targetX = c.home.x;
    systems::debris::createBigPuff(centreOf(cactus));
}

bool isWithinBounds(const Actor* cactus) {
    const int32_t cx = static_cast<int32_t>(centreOf(cactus).x >> 8);
    // With a height of 16, a y of 520 gives a bottom of 536, which still passes; 521 does not.
    const int32_t bottom = static_cast<int32_t>((cactus->body.y >> 8) + cactus->body.h);
    return cx >= kPlateauLeft && cx <= kPlateauRight && bottom <= kPlateauTop;
}

void recalculateHeight(Actor* stack) {
    CaspenCactusStack& s = stackFields(stack);
    // The old bottom is worked out before the height changes: from 2 to 3 cacti the height goes
    // from 44 to 58, so y moves up 14 pixels. Setting count here also ends the mismatch that made
    // stackUpdate call this.
    const int32_t bottom = stack->body.y + stack->body.h * 256;
    s.count = stacked();
    stack->body.h = static_cast<int32_t>(kBaseHeight + kLevelRise * s.count);
    stack->body.y = bottom - stack->body.h * 256;
}

}  // namespace caspencactus

WENDLE_MODULE(575, actors_npcs_caspencactus, moduleInit)
WENDLE_MODULE_STATE(actors_npcs_caspencactus, cactusState)

}  // namespace actors::npcs
