/*
 * Steps a beam through wind-up, opening, firing and fading in update, with a new animation for
 * each stage. fireHyperbeam creates the actor first and fills in direction, side and duration
 * afterwards, so create runs on the defaults. While firing, the beam is a line tested against
 * boxes; draw works apart from that and lays copies of one animated picture along the same
 * direction. A finished beam keeps its actor, undrawn, until requestDestroy is called and the next
 * update removes it. Tiles and palette are given back on suspend and taken again on resume.
 */
#include "actors/hyperbeam.h"

#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/objframes.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "wendle/vecutils.h"

namespace actors::hyperbeam {

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace cam = drune::systems::camera;
namespace rumbler = drune::systems::rumbler;
namespace anims = drune::anims;
using drune::types::Body;
using systems::actors::dataOf;
using systems::actors::HitInfo;

// The player's beam; a beam fired at the player is the same segment in the
// danger colours (the second half of the same palette).
constexpr uint16_t kGraphic = gfx::gfxHyperBeam, kEnemyGraphic = gfx::gfxEnemyHyperBeam;
constexpr uint32_t kSize32 = 2u << 14;
constexpr uint32_t kPriority2 = 2u << 11;
// A 32 by 32 sprite is 4 by 4 tiles of 8 pixels.
constexpr int kTiles = 16;
constexpr uint16_t kSfxFire = 84;

// The shakes of its stages: amount and decay (a negative decay grows).
constexpr int32_t kOpenShake = 256, kOpenShakeGrowth = 8;
constexpr int32_t kFireShakeDecay = 4;
constexpr int32_t kFadeShake = 768, kFadeShakeDecay = 32;

// Box margins of the hit test: a diagonal beam must cut 3 pixels into a box,
// a straight one reaches 4 pixels beyond it.
constexpr int32_t kDiagonalInset = 3, kStraightOutset = 4;

const gfx::GfxData& graphic(const Hyperbeam& b) { return gfx::staticGfxData[b.hurtsPlayer ? kEnemyGraphic : kGraphic]; }
// Both graphics share the palette: the colours come from the player's.
const gfx::GfxData& colours() { return gfx::staticGfxData[kGraphic]; }
gfx::PalUsage* usage() { return &gfx::palUsages[colours().paletteId]; }

void restart(Hyperbeam& b, uint16_t anim) { anims::restart(b.anim, &zudoAnimData[anim]); }
uint16_t frameNumber(const Hyperbeam& b) { return anims::frameNumber(anims::currentEntry(b.anim)); }

// Run by create and again by resume. The tile and bank may differ from those held before, so attr2
// is built anew: tile in bits 0-10, priority from bit 11, palette bank from bit 16.
void takeResources(Hyperbeam& b) {
    const gfx::GfxData& g = colours();
    b.tile = tiles::allocObjTiles(kTiles, 4);
    const int bank = gfx::acquireObjPal(usage(), gfx::paletteColours(g), gfx::colourCountOf(g));
    b.obj.attr2 = (static_cast<uint32_t>(b.tile) & 0x7FF) | kPriority2 | static_cast<uint32_t>(bank) << 16;
}

void giveResources(Hyperbeam& b) {
    // A negative tile means nothing is held, so destroying a suspended beam does not free its
    // tiles a second time.
    if (b.tile < 0) return;
    tiles::freeObjTiles(b.tile);
    gfx::releaseObjPal(usage());
    b.tile = -1;
}

// The box as the beam meets it: shrunk on a diagonal, grown on a straight line.
Body hitBox(const Body& box, uint8_t dir) {
    // Odd directions are the diagonals. A box 16 pixels wide becomes 24 wide for a straight beam
    // and 10 wide for a diagonal one, on the same centre. Positions are 24.8, hence the 256; sizes
    // are whole pixels.
    const int32_t m = (dir & 1) ? -kDiagonalInset : kStraightOutset;
    return {box.x - m * 256, box.y - m * 256, box.w + 2 * m, box.h + 2 * m};
}

// The segment starts at the actor's own position and is shorter than the picture: in direction 0
// the 11 drawn segments of 32 pixels cover 352.
bool onSegment(const Actor* a, const Hyperbeam& b, const Body& box) {
    const Vec2f from = {a->body.x, a->body.y};
    const Vec2f v = vecutils::velArr[b.dir & 7];
    const Vec2f to = {from.x + kHitSteps * v.x, from.y + kHitSteps * v.y};
    return drune::types::collide(from, to, hitBox(box, b.dir));
}

// Keeps no record of earlier hits, so a target that stays in the line is struck again on the next
// firing update. A beam that hurts the player returns before the actor loop and leaves other
// actors alone.
void hitWhatIsInTheBeam(Actor* a, Hyperbeam& b) {
    namespace player = systems::player;
    if (b.hurtsPlayer) {
        if (onSegment(a, b, player::state.body) && player::isDamageable())
            player_hit({systems::actors::hkHurts, a, 1, 0});
        return;
    }
    const HitInfo hit = {systems::actors::hkHyperBeam, a, kDamage, 0};
    constexpr uint32_t kTakesBeam = systems::actors::afShootable | systems::actors::afDrillable;
    for (Actor* t = systems::actors::firstActor(); t; t = systems::actors::nextActor(t)) {
        // Either flag is enough to be hit.
        if (t == a || !t->impl || !t->impl->hit || !(t->flags & kTakesBeam)) continue;
        if (onSegment(a, b, t->body)) t->impl->hit(t, &hit);
    }
}

// The growing shake of the opening is left behind by a beam that goes
// before it fires, unless another shake has taken its place.
void endWindShake(Hyperbeam& b) {
    // The growth of 8 shows up in the camera as a decay of -8. Together with the ceiling of 1280
    // it tells whether the running shake is still this beam's.
    if (b.windShake && cam::shakeDecay == -kOpenShakeGrowth && cam::shakeCeiling == kFiringShake) cam::shake(0, 0);
    b.windShake = false;
}

// ---- the kind

const char* getName() { return "Hyperbeam"; }

void create(Actor* a, uint32_t) {
    Hyperbeam& b = systems::actors::startData<Hyperbeam>(a);
    a->flags = 0;
    restart(b, gfx::animHyperBeamWindUp);
    b.obj.attr1 = kSize32;
    takeResources(b);
    b.rumble = rumbler::createRumble(-1);
}

void destroy(Actor* a) {
    Hyperbeam& b = dataOf<Hyperbeam>(a);
    endWindShake(b);
    giveResources(b);
    rumbler::destroyRumble(b.rumble);
}

void update(Actor* a) {
    Hyperbeam& b = dataOf<Hyperbeam>(a);
    // Tested before the state, so a beam asked to go deals no further hit.
    if (b.destroyRequested) {
        systems::actors::destroyActor(a);
        return;
    }
    switch (b.state) {
        case bsWindUp:
            --b.timer;
            // The timer has just been lowered from 10, so the strength climbs from 25 on the first
            // update (250 - 25 * 9) to 250 on the tenth.
            rumbler::setRumble(b.rumble, static_cast<int32_t>(250 - 25 * b.timer), 25, 0, 0);
            if (b.timer == 0) {
                b.state = bsOpening;
                restart(b, gfx::animHyperBeamOpening);
                cam::growingShake(kOpenShake, kOpenShakeGrowth, kFiringShake);
                b.windShake = true;
            }
            break;
        case bsOpening:
            if (anims::ended(b.anim)) {
                b.state = bsFiring;
                restart(b, gfx::animHyperBeamFiring);
                cam::shake(kFiringShake, kFireShakeDecay);
                // The firing shake has taken over from the growing one; with the flag cleared,
                // endWindShake will not cut it off.
                b.windShake = false;
                b.timer = b.duration;
                drune::audio::playSound(kSfxFire);
                drune::audio::duckSong(128, 20, 4);
            }
            break;
        case bsFiring:
            --b.timer;
            rumbler::setRumble(b.rumble, 256, 25, 0, 0);
            // The timer is lowered before this test: with a duration of 3, two updates hit and the
            // third starts the fade.
            if (b.timer < 1) {
                b.state = bsFading;
                restart(b, gfx::animHyperBeamFading);
                cam::shake(kFadeShake, kFadeShakeDecay);
            } else {
                hitWhatIsInTheBeam(a, b);
            }
            break;
        case bsFading:
            if (anims::ended(b.anim)) {
                a->flags |= systems::actors::afNoDraw;
                b.state = bsFinished;
            }
            break;
        default:
            return;
    }
    if (b.state != bsFinished) anims::update(b.anim);
}

void draw(Actor* a) {
    Hyperbeam& b = dataOf<Hyperbeam>(a);
    if (b.tile < 0) return;
    gfx::copyObjFrame(graphic(b), frameNumber(b), b.tile);
    const Vec2i cam = cam::cameraOffset;
    const Vec2i step = steps[b.dir & 7];
    // The first sprite's centre lies half a step from the beam's start, and 16 leads back to its
    // corner. In direction 0 that is 16 - 16, right at the start; in direction 1 it is 10 - 16, 6
    // pixels to the left.
    int32_t x = (a->body.x >> 8) - cam.x + step.x / 2 - 16;
    int32_t y = (a->body.y >> 8) - cam.y + step.y / 2 - 16;
    for (int i = 0; i < kSegments; ++i, x += step.x, y += step.y) {
        // Skips rather than stops, since a beam that starts off the 320 by 180 screen may enter it
        // further along.
        if (x < -32 || x > 319 || y < -32 || y > 179) continue;
        if (drune::objs::objNum <= 0) return;
        OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
        // The position goes into the upper 16 bits, a negative one in two's complement: -5 becomes
        // 0xFFFB.
        e.attr0 = (b.obj.attr0 & 0xFFFF) | static_cast<uint32_t>(y & 0xFFFF) << 16;
        e.attr1 = (b.obj.attr1 & 0xFFFF) | static_cast<uint32_t>(x & 0xFFFF) << 16;
        e.attr2 = b.obj.attr2;
    }
}

void suspend(Actor* a) { giveResources(dataOf<Hyperbeam>(a)); }

void resume(Actor* a) {
    Hyperbeam& b = dataOf<Hyperbeam>(a);
    takeResources(b);
    // The tiles just taken need not hold this beam's picture, so it is copied in at once.
    gfx::copyObjFrame(graphic(b), frameNumber(b), b.tile);
}

}  // namespace

constexpr ActorImpl HyperbeamImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

Actor* fireHyperbeam(Vec2f position, uint8_t dir, bool hurtsPlayer, int64_t duration) {
    Actor* a = systems::actors::createImpl(&HyperbeamImpl, position, 0);
    if (!a) return nullptr;
    Hyperbeam& b = dataOf<Hyperbeam>(a);
    // The mask wraps the direction into 0..7, so 9 becomes 1.
    b.dir = dir & 7;
    b.hurtsPlayer = hurtsPlayer;
    b.duration = duration;
    vecutils::orient(b.obj, static_cast<int64_t>(b.dir));
    return a;
}

uint8_t beamState(Actor* beam) { return dataOf<Hyperbeam>(beam).state; }
void requestDestroy(Actor* beam) { dataOf<Hyperbeam>(beam).destroyRequested = true; }

}  // namespace actors::hyperbeam
