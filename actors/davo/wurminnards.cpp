/*
 * Links hanging uvulas to gates through one shared countdown. Hitting a uvula sets the system's
 * gateTimer; sysUpdate counts it down and runs the one gate animation that all gates share, while
 * each gate opens its collision cells when the timer is running and shuts them, crushing what
 * stands there, when it reaches 0. The uvulas' sprites and animations live in the slots of state,
 * so open must run before a uvula can spawn. Without the system gates read a timer of 0 and are
 * not drawn.
 */
#include "actors/davo/wurminnards.h"

#include <cstdlib>

#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/bios.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "output/scenes/openers.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::wurminnards {

State state;

namespace {

namespace actorsys = systems::actors;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace player = systems::player;
namespace world = systems::world;
namespace anims = drune::anims;

constexpr uint16_t kGate = gfx::gfxDavoGate, kStalk = gfx::gfxDavoUvulaStalk, kEyeball = gfx::gfxDavoUvulaEye,
                   kPupil = gfx::gfxDavoUvulaPupil;
constexpr uint16_t kGateClosed = gfx::animDavoGateClosed, kGateOpening = gfx::animDavoGateOpening,
                   kGateOpen = gfx::animDavoGateOpen, kGateClosing = gfx::animDavoGateClosing;
constexpr uint16_t kStalkIdle = gfx::animDavoStalkIdle, kStalkHit = gfx::animDavoStalkHit,
                   kEyeIdle = gfx::animDavoEyeIdle, kEyeHit = gfx::animDavoEyeHit,
                   kPupilIdle = gfx::animDavoPupilIdle, kPupilHit = gfx::animDavoPupilHit;
constexpr drune::audio::Sfx kSfxGateOpens = 61, kSfxGateShuts = 62, kSfxUvulaHit = 133;
constexpr int32_t kPx = 256;
constexpr int64_t kClosingAt = 12;         // gate timer value at which the gates start to close
constexpr uint16_t kHitFrames = 50;
constexpr int32_t kLookRange = 90;         // px: the eye follows a player this near
constexpr uint32_t kCrushable = actorsys::afShootable | actorsys::afSlashable | actorsys::afHitByContact |
                                actorsys::afHitByFallingPlatforms;
constexpr uint8_t kOrder = 110;

// Null before open and after close, so callers check it.
DavoInnardSys* sys() { return state.davoInnardSys; }

// ---- the system: the gate picture and timer

prop::SpriteWords gateWords(const DavoInnardSys* s) { return {s->gateAttr0, s->gateAttr1, s->gateAttr2}; }

// gateWords returns a copy, so the attr2 the take has filled in is written back for later draws.
// The frame is copied here because sysDraw uploads only when a new frame begins.
void takeGateGraphics(DavoInnardSys* s) {
    if (s->held) return;
    prop::SpriteWords w = gateWords(s);
    prop::takeGraphics(w, kGate, 6);
    prop::copyFrame(w, kGate, prop::graphicFrame(s->gateAnim));
    s->gateAttr2 = w.attr2;
    s->held = true;
}

void giveGateGraphics(DavoInnardSys* s) {
    if (!s->held) return;
    prop::SpriteWords w = gateWords(s);
    prop::giveGraphics(w, kGate);
    s->held = false;
}

// Closed, opening, open, closing and back to closed, driven by the timer. A hit while the gate is
// closing does not reverse the picture: it finishes, reaches closed, and opens again on the next
// update because the timer is above 0.
void sysUpdate(drune::systems::System* base) {
    auto* s = static_cast<DavoInnardSys*>(base);
    const uint16_t id = prop::animId(s->gateAnim);
    if (id == kGateClosed) {
        if (s->gateTimer > 0) prop::startAnim(s->gateAnim, kGateOpening);
    } else if (id == kGateOpening) {
        if (anims::startedEntry(s->gateAnim, 2)) drune::audio::playSound(kSfxGateOpens, 1536);
        if (prop::animFinished(s->gateAnim)) prop::startAnim(s->gateAnim, kGateOpen);
    } else if (id == kGateOpen) {
        // The picture starts to close 12 frames before the timer runs out, ahead of the moment at
        // which gateUpdate makes the cells solid.
        if (s->gateTimer == kClosingAt) {
            prop::startAnim(s->gateAnim, kGateClosing);
            drune::audio::playSound(kSfxGateShuts, 1228);
        }
    } else if (id == kGateClosing) {
        if (prop::animFinished(s->gateAnim)) prop::startAnim(s->gateAnim, kGateClosed);
    }
    anims::update(s->gateAnim);
    if (s->gateTimer > 0) --s->gateTimer;
}

void sysDraw(drune::systems::System* base) {
    auto* s = static_cast<DavoInnardSys*>(base);
    // One upload serves every gate; gateDraw only puts the shared words at its own place.
    if (s->held) prop::copyFrameWhenStarted(gateWords(s), kGate, s->gateAnim);
}

void sysSuspend(drune::systems::System* base) { giveGateGraphics(static_cast<DavoInnardSys*>(base)); }
void sysResume(drune::systems::System* base) { takeGateGraphics(static_cast<DavoInnardSys*>(base)); }
void sysClose(drune::systems::System*) { close(); }
const char* sysName() { return "davoInnardSys"; }

constexpr drune::systems::SystemProcs davoInnardSys_Procs = {
    .draw = sysDraw, .update = sysUpdate, .close = sysClose, .suspend = sysSuspend, .resume = sysResume,
    .getName = sysName};

// ---- the gate

const char* gateName() { return "DavoGate"; }

// The body has to be centred on the spawn point first, since getRect derives the blocked cells
// from it.
void gateCreate(Actor* a, uint32_t) {
    actorsys::startData<DavoGate>(a);
    a->body = {a->body.x - 32 * kPx, a->body.y - 32 * kPx, 64, 64};
    a->flags = 0;
    world::applyCells(getRect(a), 1);
}

void gateDestroy(Actor* a) { world::restoreCells(getRect(a)); }
void nothing(Actor*) {}

// Body positions are 24.8, sizes and the rectangle whole pixels. Edges that merely touch do not
// overlap: a body 16 px wide at x 0 misses a rectangle whose left side is 16.
bool bodiesOverlap(const drune::types::Body& b, const world::PixelRect& r) {
    const int64_t l = b.x >> 8, t = b.y >> 8;
    return l < r.right && l + b.w > r.left && t < r.bottom && t + b.h > r.top;
}

// The gate shuts on whatever stands in it: actors that can be hurt are
// crushed, the player dies.
void shut(Actor* a) {
    const world::PixelRect r = getRect(a);
    world::applyCells(r, 1);
    for (Actor* o = actorsys::firstActor(); o; o = actorsys::nextActor(o)) {
        // An actor needs a hit handler and at least one of the crushable flags; the gate itself is
        // passed over.
        if (o == a || !o->impl || !o->impl->hit || !(o->flags & kCrushable)) continue;
        if (!bodiesOverlap(o->body, r)) continue;
        const actorsys::HitInfo crush{.kind = actorsys::hkKills, .source = a, .damage = 999, .player = 0};
        o->impl->hit(o, &crush);
    }
    const int64_t cx = (a->body.x >> 8) + a->body.w / 2, cy = (a->body.y >> 8) + a->body.h / 2;
    // The player's box is 3 px narrower on each side than the blocked cells, so brushing the
    // gate's edge does not kill.
    if (bodiesOverlap(player::state.body, {cx - 29, cy - 16, cx + 29, cy + 16})) player::die(player::dkFlattened, a);
}

// The open flag limits the cell changes and the crush to the frame in which the timer starts or
// runs out. Raising the timer while the gate is open just keeps it open.
void gateUpdate(Actor* a) {
    DavoGate& g = actorsys::dataOf<DavoGate>(a);
    const int64_t timer = gateTimer();
    if (timer >= 1 && !g.open) {
        g.open = true;
        world::restoreCells(getRect(a));
    } else if (timer == 0 && g.open) {
        g.open = false;
        shut(a);
    }
}

void gateDraw(Actor* a) {
    DavoInnardSys* s = sys();
    if (!s || !s->held) return;
    const prop::Vec2i p = prop::screenOf(a);
    if (p.x >= -64 && p.x < 320 && p.y >= -64 && p.y < 180) prop::putSprite(gateWords(s), p.x, p.y);
}

// ---- the uvula

const char* uvulaName() { return "DavoUvula"; }

// Turns the stored index into a record, or null when the uvula has none or the system is closed,
// so every user has to check.
UvulaSlot* slotOf(const DavoUvula& u) { return sys() && u.slot >= 0 ? &state.uvulas[u.slot] : nullptr; }

int8_t indexOf(const UvulaSlot* slot) { return static_cast<int8_t>(slot ? slot - state.uvulas : -1); }

// All three frames are uploaded here because uvulaDraw copies a frame only when it has just begun,
// which would leave stale tiles after a resume.
void takeUvulaGraphics(UvulaSlot& s) {
    if (s.held) return;
    prop::takeGraphics(s.stalk, kStalk, 5);
    prop::takeGraphics(s.eyeball, kEyeball, 2);
    prop::takeGraphics(s.pupil, kPupil, 0);
    prop::copyFrame(s.stalk, kStalk, prop::graphicFrame(s.stalkAnim));
    prop::copyFrame(s.eyeball, kEyeball, prop::graphicFrame(s.eyeballAnim));
    prop::copyFrame(s.pupil, kPupil, prop::graphicFrame(s.pupilAnim));
    s.held = true;
}

void giveUvulaGraphics(UvulaSlot& s) {
    if (!s.held) return;
    prop::giveGraphics(s.stalk, kStalk);
    prop::giveGraphics(s.eyeball, kEyeball);
    prop::giveGraphics(s.pupil, kPupil);
    s.held = false;
}

void idle(UvulaSlot& s) {
    prop::startAnim(s.stalkAnim, kStalkIdle);
    prop::startAnim(s.eyeballAnim, kEyeIdle);
    prop::startAnim(s.pupilAnim, kPupilIdle);
}

// Without a free record the uvula is not made (the system keeps five).
bool uvulaCanSpawn(const systems::levels::SpawnInfo* info) {
    // toldFull keeps repeated spawn attempts from filling the log: the reason is written once, and
    // again only after a free record has been seen in between.
    DavoInnardSys* s = sys();
    bool free = false;
    if (s)
        for (const UvulaSlot& slot : state.uvulas) free = free || !slot.used;
    if (free) {
        state.toldFull = false;
        return true;
    }
    if (!state.toldFull)
        korri::logf("DavoUvula at (%lld, %lld): %s; not made.", static_cast<long long>(info->x),
                    static_cast<long long>(info->y), s ? "all five uvula records are taken" : "no davoInnardSys open");
    state.toldFull = true;
    return false;
}

void uvulaCreate(Actor* a, uint32_t) {
    DavoUvula& u = actorsys::startData<DavoUvula>(a);
    // The anchor, 32 px above the spawn point, is what the stalk hangs from. The body is placed
    // anew from it in each update.
    u.anchor = {a->body.x, a->body.y - 32 * kPx};
    a->body.w = a->body.h = 16;
    a->flags = actorsys::afShootable | actorsys::afDrillDamage;
    UvulaSlot* slot = allocUvulaExtra();
    if (!slot) {
        korri::logf("DavoUvula at (%d, %d): no uvula record free; not made.", a->body.x >> 8, a->body.y >> 8);
        actorsys::destroyActor(a);
        return;
    }
    u.slot = indexOf(slot);
    // Sprite attributes: the stalk is an affine 32 by 64 sprite, the eyeball an affine 16 by 16
    // one, the pupil a plain 8 by 8 one.
    slot->stalk = {0x8100, 0xC000, prop::priorityBits(3)};
    slot->eyeball = {0x0100, 0x4000, prop::priorityBits(3)};
    slot->pupil = {0, 0, prop::priorityBits(3)};
    // The animations have to be started before the take, which uploads their current frames.
    idle(*slot);
    takeUvulaGraphics(*slot);
}

// Clearing the slot index makes later calls to slotOf return null instead of a record that another
// uvula may have taken.
void uvulaDestroy(Actor* a) {
    DavoUvula& u = actorsys::dataOf<DavoUvula>(a);
    if (UvulaSlot* s = slotOf(u)) {
        giveUvulaGraphics(*s);
        freeUvulaExtra(s);
    }
    u.slot = -1;
}

void uvulaSuspend(Actor* a) {
    if (UvulaSlot* s = slotOf(actorsys::dataOf<DavoUvula>(a))) giveUvulaGraphics(*s);
}

void uvulaResume(Actor* a) {
    if (UvulaSlot* s = slotOf(actorsys::dataOf<DavoUvula>(a))) takeUvulaGraphics(*s);
}

// The ball hangs 56 px from the anchor. At angle 0 the sine is 0 and the cosine, a quarter of the
// table (128 entries) further on, is 4096: (4096 * 56) >> 4 = 14336, which is 56 px straight down.
// The mask also wraps negative angles.
Vec2f ballCentre(const DavoUvula& u) {
    const int i = (u.stalkAngle >> 7) & 511;
    return {u.anchor.x + ((sin_lut[i] * 56) >> 4), u.anchor.y + ((sin_lut[(i + 128) & 511] * 56) >> 4)};
}

// A spring that damps the swing (4032/4096 a frame) with a slow push of the
// level's clock, and the eye's look: at the player while it is near, now and
// then somewhere at random when not.
void uvulaUpdate(Actor* a) {
    DavoUvula& u = actorsys::dataOf<DavoUvula>(a);
    UvulaSlot* s = slotOf(u);
    if (!s) return;
    anims::update(s->stalkAnim);
    anims::update(s->eyeballAnim);
    anims::update(s->pupilAnim);

    const int64_t clock = world::state.globalTimer;
    // The angle takes the old velocity and the velocity then takes the new angle. The pull back is
    // 1/32 of the angle a frame and the damping keeps 63/64 of the speed. The clock's push repeats
    // about every 65.5 frames, so an untouched uvula keeps swaying.
    u.swingAngle += u.swingVel;
    u.stalkAngle = (u.swingAngle * 100) >> 12;
    u.swingVel = (((u.swingVel - ((u.swingAngle * 128) >> 12)) * 4032) >> 12) +
                 (sin_lut[((clock * 1000) >> 7) & 511] >> 4);
    const Vec2f ball = ballCentre(u);
    a->body.x = ball.x - 8 * kPx;
    a->body.y = ball.y - 8 * kPx;

    // Drawn on every update, even when the eye does not need it, so the generator advances at the
    // same rate either way.
    const uint32_t r = korri::utils::prngStep();
    if (!u.hit) {
        const int32_t dx = player::state.center.x - (ball.x >> 8), dy = player::state.center.y - (ball.y >> 8);
        if (dx * dx + dy * dy < kLookRange * kLookRange) {
            // The added quarter turn makes the sine give the x part and the negated cosine the y
            // part. A player straight to the right gives 0x4000, index 128 and a target of (768,
            // 0): the pupil moves 3 px right.
            const uint32_t angle = static_cast<uint32_t>(::ArcTan2(static_cast<int16_t>(dx), static_cast<int16_t>(dy)) + 0x4000);
            const uint32_t i = (angle >> 7) & 511;
            u.lookTarget = {(sin_lut[i] * 3) >> 4, -((sin_lut[(i + 128) & 511] * 3) >> 4)};
        } else if (clock % 32 == 0 && r % 7 == 0) {
            const uint32_t dir = (r >> 7) & 511;
            const int32_t len = 320 + korri::utils::randomBelow(500);
            u.lookTarget = {((sin_lut[dir] >> 4) * len) >> 8, ((-sin_lut[(dir + 128) & 511] >> 4) * len) >> 8};
        }
    } else {
        // While hurt the eye looks straight ahead. A new hit restarts the 50 frames, so the idle
        // animations return only after the last one.
        u.lookTarget = {};
        if (u.hitTimer > 0) --u.hitTimer;
        if (u.hitTimer == 0) {
            u.hit = false;
            idle(*s);
        }
    }
    // Covers an eighth of the remaining way each frame: from 0 toward 768 the first step is 96.
    u.look.x += ((u.lookTarget.x - u.look.x) * 32) >> 8;
    u.look.y += ((u.lookTarget.y - u.look.y) * 32) >> 8;
}

// The stalk turned about its top centre, which stays on the anchor; the
// eyeball turns with it.
void uvulaDraw(Actor* a) {
    DavoUvula& u = actorsys::dataOf<DavoUvula>(a);
    UvulaSlot* s = slotOf(u);
    if (!s || !s->held) return;
    prop::copyFrameWhenStarted(s->stalk, kStalk, s->stalkAnim);
    prop::copyFrameWhenStarted(s->eyeball, kEyeball, s->eyeballAnim);
    prop::copyFrameWhenStarted(s->pupil, kPupil, s->pupilAnim);
    const drune::types::Vec2i cam = drune::systems::camera::cameraOffset;
    const int32_t ax = (u.anchor.x >> 8) - cam.x, ay = (u.anchor.y >> 8) - cam.y;
    // Leaves before anything is put when the anchor is well off screen or when 58 affine matrices
    // are already in use.
    if (ax < -20 || ax >= 340 || ay < -64 || ay >= 180 || drune::objs::objAffCount >= 58) return;
    const uint32_t i = (static_cast<uint32_t>(u.stalkAngle) >> 7) & 511;
    const int32_t sn = sin_lut[i] >> 4, cs = sin_lut[(i + 128) & 511] >> 4;
    const int32_t m[4] = {cs, -sn, sn, cs};
    // The texture's top centre (16, 0) is 32 px above the sprite's centre;
    // on screen that point lies at the centre turned by the angle.
    const int32_t cx = ax + ((32 * sn) >> 8), cy = ay + ((32 * cs) >> 8);
    // Read before the stalk is put, because that put takes this matrix. The eyeball reuses the
    // number below and so turns with the stalk without a matrix of its own; if the stalk is not
    // put, the matrix is not set and the eye is skipped too.
    const int64_t matrix = drune::objs::objAffCount;
    if (!prop::putAffineSprite(s->stalk, cx - 16, cy - 32, m)) return;
    const Vec2f ball = ballCentre(u);
    const int32_t bx = (ball.x >> 8) - cam.x, by = (ball.y >> 8) - cam.y;
    prop::putSprite(s->pupil, bx + (u.look.x >> 8) - 2, by + (u.look.y >> 8) - 5);
    // The matrix number changes from draw to draw, so it goes into a copy and the slot's words
    // stay as they were.
    prop::SpriteWords eye = s->eyeball;
    eye.attr1 = (eye.attr1 & ~ATTR1_MATRIX_MASK) | static_cast<uint32_t>(matrix) << ATTR1_MATRIX_SHIFT;
    prop::putSprite(eye, bx - 7, by - 9);
}

// The swing takes the direction and strength of the source's horizontal speed. With no source or
// no sideways speed it gets a random side at 512 * 16 = 8192.
uint32_t uvulaHit(Actor* a, const actorsys::HitInfo* info) {
    DavoUvula& u = actorsys::dataOf<DavoUvula>(a);
    u.hit = true;
    u.hitTimer = kHitFrames;
    drune::audio::playSound(kSfxUvulaHit, 1536);
    if (UvulaSlot* s = slotOf(u)) {
        prop::startAnim(s->stalkAnim, kStalkHit);
        prop::startAnim(s->eyeballAnim, kEyeHit);
        prop::startAnim(s->pupilAnim, kPupilHit);
    }
    const int32_t vx = info && info->source && info->source->impl ? prop::ownVelocity(info->source).x : 0;
    if (vx != 0) u.swingVel = vx * 16;
    else u.swingVel = (korri::utils::prngStep() & 1 ? 512 : -512) * 16;
    // Sets the countdown anew and does not add to it, so quick repeated hits do not pile up
    // opening time.
    if (DavoInnardSys* s = sys()) s->gateTimer = kOpenFrames;
    return 0;
}

// The body follows the anchor, so a shift of the world has to move the anchor; moving the body
// alone would be undone by the next update. dx and dy are whole pixels.
void uvulaWrap(Actor* a, int64_t dx, int64_t dy) {
    DavoUvula& u = actorsys::dataOf<DavoUvula>(a);
    u.anchor.x += static_cast<int32_t>(dx * kPx);
    u.anchor.y += static_cast<int32_t>(dy * kPx);
}

}  // namespace

// A gate holds no graphics itself, so suspend and resume do nothing here; the system gives and
// takes the shared picture.
constexpr ActorImpl DavoGateImpl = {
    .getName = gateName,
    .create = gateCreate,
    .destroy = gateDestroy,
    .update = gateUpdate,
    .draw = gateDraw,
    .suspend = nothing,
    .resume = nothing,
};

constexpr ActorImpl DavoUvulaImpl = {
    .getName = uvulaName,
    .create = uvulaCreate,
    .destroy = uvulaDestroy,
    .update = uvulaUpdate,
    .draw = uvulaDraw,
    .suspend = uvulaSuspend,
    .resume = uvulaResume,
    .hit = uvulaHit,
    .wrap = uvulaWrap,
    .canSpawn = uvulaCanSpawn,
};

// Hands out the lowest free record, reset to its defaults so that no animation or held flag of an
// earlier owner remains. The caller gives it back with freeUvulaExtra.
UvulaSlot* allocUvulaExtra() {
    if (!sys()) return nullptr;
    for (UvulaSlot& slot : state.uvulas)
        if (!slot.used) {
            slot = UvulaSlot{};
            slot.used = true;
            return &slot;
        }
    return nullptr;
}

void freeUvulaExtra(UvulaSlot* slot) {
    if (slot) slot->used = false;
}

// A 64 by 32 px box about the body's centre. For a gate body at (100, 200) the centre is (132,
// 232) and the box runs from 100 to 164 and from 216 to 248.
systems::world::PixelRect getRect(const Actor* gate) {
    const int64_t cx = (gate->body.x >> 8) + gate->body.w / 2, cy = (gate->body.y >> 8) + gate->body.h / 2;
    return {cx - 32, cy - 16, cx + 32, cy + 16};
}

int64_t gateTimer() { return sys() ? sys()->gateTimer : 0; }

// A second call while the system is open changes nothing. The closed animation is started before
// the graphics are taken, because the take uploads its current frame.
void open() {
    if (state.davoInnardSys) return;
    DavoInnardSys* s = drune::systems::newSystem<DavoInnardSys>(&davoInnardSys_Procs);
    s->order = kOrder;
    s->gateAttr0 = 0;
    s->gateAttr1 = 0xC000;
    s->gateAttr2 = prop::priorityBits(2);
    prop::startAnim(s->gateAnim, kGateClosed);
    takeGateGraphics(s);
    state.davoInnardSys = s;
    drune::systems::addSystem(s);
}

// May be called when nothing is open. Resetting state also frees the uvula records and clears the
// pointer, so a uvula that is still alive gets null from slotOf and stops updating and drawing.
void close() {
    DavoInnardSys* s = state.davoInnardSys;
    if (!s) return;
    giveGateGraphics(s);
    s->procs = nullptr;
    state = State{};
}

void moduleInit() { state = State{}; }
WENDLE_MODULE(587, actors_wurminnards, moduleInit)
WENDLE_MODULE_STATE(actors_wurminnards, state)

}  // namespace actors::wurminnards

void openDavoInnardSys() { actors::wurminnards::open(); }
