/*
 * Drives the ability altars: walking through one gives up the gun, shield or jetpack, and reaching
 * an exit gives it back and records the path in the save. The update follows the player's
 * crossings of each altar's zone, and the side of departure decides between backing out and taking
 * the item. itemTaken is the central switch: it raises the beams, stops further crossings and
 * outlives the closing of the system, so that altars spawned later can pick up the run. Beam
 * graphics are shared by all altars through a count, while each emblem has its own tiles. Fade
 * exclusions must be lifted before palettes are released, because their bits come from the banks
 * in use.
 */
#include "systems/altars.h"

#include <algorithm>
#include <cstdlib>

#include "actors/shard/counter.h"
#include "actors/shard/sprites.h"
#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/world.h"
#include "wendle/planets.h"
#include "wendle/savedata.h"
#include "wendle/toasts.h"

namespace systems::altars {

constinit State state;

namespace {

namespace sys = drune::systems;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace sprites = ::actors::shard::sprites;
namespace player = systems::player;
using drune::types::Body;
using drune::types::Vec2f;
using drune::types::Vec2i;

constexpr int32_t kPx = 256;
// A size in bytes, which serves as the number of planets because each one keeps its path bits in a
// single byte.
constexpr int kSavedPlanets = sizeof savedata::SaveRecord::altarPathBits;
constexpr int kEmblemTiles = 2;
constexpr int kBeamTiles = 32;
// Both tables are indexed by Altar::kind, the same number that selects the path bit: gun 0, shield
// 1, jetpack 2.
constexpr uint16_t kEmblemAnims[3] = {gfx::animEmblemGun, gfx::animEmblemShield, gfx::animEmblemJetpack};
constexpr uint16_t kEmblemAlertAnims[3] = {gfx::animEmblemGunAlert, gfx::animEmblemShieldAlert,
                                           gfx::animEmblemJetpackAlert};
constexpr int32_t kZoneWidth = 31, kZoneHeight = 64;
constexpr drune::audio::Sfx kShuffleSound = 47, kTakeSound = 64, kExitSound = 39;
constexpr uint8_t kSecondCharacterMissions = 1;  // modeFlags bit 0
constexpr int kGatesToastFrames = 210;
constexpr int kSavingToastFrames = 140;

const gfx::GfxData& graphic(uint16_t id) { return gfx::staticGfxData[id]; }
gfx::PalUsage* usageOf(uint16_t id) { return &gfx::palUsages[graphic(id).paletteId]; }
int acquire(uint16_t id) {
    const gfx::GfxData& g = graphic(id);
    return gfx::acquireObjPal(usageOf(id), gfx::paletteColours(g), gfx::colourCountOf(g));
}
void release(uint16_t id) { gfx::releaseObjPal(usageOf(id)); }
int bankOf(uint16_t id) { return gfx::palBank(*usageOf(id)); }
// The fade mask bit of a graphic's object palette, for example bit 19 for bank 3. Without users
// the palette has no bank to name, so the result is 0.
uint64_t fadeBitOf(uint16_t id) {
    const gfx::PalUsage u = *usageOf(id);
    return gfx::palUsers(u) ? uint64_t{1} << (16 + gfx::palBank(u)) : 0;
}

int planet() { return world::state.currentPlanet; }
// A planet outside the saved range reads as having no path done, which keeps the array access in
// bounds.
uint8_t pathBitsNow() {
    const int p = planet();
    return p >= 0 && p < kSavedPlanets ? savedata::sav.altarPathBits[p] : 0;
}
const planets::PlanetRecord& planetNow() { return planets::planetOf(planet()); }

// Kind of altar whose path an ability set took: set 1 the gun, 2 the jetpack, 3 the shield.
int kindOfAbilitySet(uint8_t set) {
    switch (set) {
        case player::psNoGun: return akGun;
        case player::psNoJet: return akJetpack;
        case player::psNoShield: return akShield;
        default: return -1;
    }
}

// Bodies that merely touch do not overlap: with a 31 pixel zone at 0, a body at 7936 (31 * 256) is
// outside and one at 7935 is inside. The sums are 64-bit so that large positions cannot overflow.
bool strictOverlap(const Body& a, const Body& b) {
    const int64_t ax = a.x, ay = a.y, bx = b.x, by = b.y;
    return ax < bx + int64_t{b.w} * kPx && bx < ax + int64_t{a.w} * kPx && ay < by + int64_t{b.h} * kPx &&
           by < ay + int64_t{a.h} * kPx;
}

// For an altar at x 100 the zone runs from pixel 85 up to 116 and stands 64 pixels high, ending at
// the altar's y. Call this again whenever x or y changes.
void placeZone(Altar& a) { a.zone = {(a.x - 15) * kPx, (a.y - 64) * kPx, kZoneWidth, kZoneHeight}; }

// ---- beams

void setBeam(Altar& a, bool on) {
    // Keeps the shared beam count balanced: an altar takes one share when its beam goes on and
    // gives one back when it goes off, however often it is asked.
    if (on == static_cast<bool>(a.beamEnabled)) return;
    a.beamEnabled = on;
    // Marks two columns of four 16-pixel cells in the world. An altar at (200, 160) covers columns
    // 11 and 12, rows 6 to 9.
    writeBeamCells((a.x - 12) >> 4, (a.y - 64) >> 4, 4, on ? 1 : 0);
    if (on) {
        takeBeams(state.beams);
    } else {
        // Cleared here because draw may come before the next update, when the shared tiles may
        // already be freed.
        a.beamOnScreen = 0;
        dropBeams(state.beams);
    }
}

// ---- fades

uint64_t exclusionBits() {
    // Worked out afresh on each call from the banks in use. Whoever removes these bits must do so
    // while the palettes are still held, or their banks can no longer be found.
    return 0xFF | fadeBitOf(gfx::gfxPlayerItems) | fadeBitOf(gfx::gfxAltarBeam) | fadeBitOf(gfx::gfxAltarEmblem) |
           ::actors::shard::shardFadeBit();
}

// ---- the wildcard's shuffle sound

void shuffleSound(const Altar& a, uint32_t r) {
    const Vec2i c = player::state.center;
    const int64_t distance = std::abs(int64_t{a.x} - c.x) + std::abs(int64_t{a.y} - c.y);
    // Fades with the summed horizontal and vertical distance in pixels: 256 at the altar, 156 at a
    // distance of 100, and silent from 256 on.
    const int64_t volume = std::clamp<int64_t>(286 - distance, 30, 286) - 30;
    if (volume <= 0) return;
    // The random part is 0 to 11, giving rates from 512 to 1447 in steps of 85.
    const int32_t rate = 512 + 85 * static_cast<int32_t>(((r & 0x7FFF) * 3) >> 13);
    drune::audio::playSound(kShuffleSound, rate, static_cast<int32_t>(volume), 128);
}

int indexOf(const Altar& a) { return static_cast<int>(&a - state.altars); }
bool isCurrent(const Altar& a) { return state.currentAltar == indexOf(a); }

void shuffleWildcard(Altar& a) {
    uint8_t open[3];
    int n = 0;
    // Collects the paths this planet has that are not locked, leaving out the kind now shown so
    // that a shuffle always changes it.
    for (uint8_t k = 0; k < 3; ++k)
        if ((planetNow().altarPaths >> k & 1) && !pathLocked(k) && k != a.kind) open[n++] = k;
    if (n == 0) return;
    const uint32_t r = korri::utils::prngStep();
    // Scales 15 random bits to an index below n: 20000 with two choices gives 40000 >> 15 = 1. The
    // same draw also sets the pitch of the sound.
    a.kind = open[((r & 0x7FFF) * static_cast<uint32_t>(n)) >> 15];
    chooseAnim(a, true);
    shuffleSound(a, r);
}

// ---- taking the ability

void takeAbility(Altar& a, int side) {
    if (state.itemTaken) return;
    // Set before the beams are chosen, since every altar's beam depends on it and all of them come
    // on here.
    state.itemTaken = true;
    for (int64_t i = 0; i < state.count; ++i) chooseBeamEnabled(state.altars[i]);
    drune::audio::playSound(kTakeSound, 1024, 256, 128);
    if (state.altarRumble) drune::systems::rumbler::setRumble(state.altarRumble, 256, 25, 15, 0);
    // Has to follow the beams, whose palette has a bank only once one is on, and precede the
    // darkening, which would otherwise dim the player, beams and emblems too.
    excludeFromFade();
    sys::fader::darkenBgs(153, 32);
    state.darkTimer = 30;
    switch (a.kind) {
        case akShield: player::setStateNoShield(); break;
        case akJetpack: player::setStateNoJet(); break;
        case akGun: player::setStateNoGun(); break;
        default: break;
    }
    // From now on the player comes back at this altar. Leaving on the left puts him at x - 6,
    // facing flipped; leaving on the right at x - 8.
    player::state.spawnMode = player::smAltar;
    player::state.altarSpawnPos = {(a.x - 8 + (side == -1 ? 2 : 0)) * kPx, (a.y - 28) * kPx};
    player::state.altarSpawnHFlip = side == -1;
    // Clears the column where the beam now stands of walkers' obstacles.
    pushObstructiveActors(a.zone);
    drune::audio::chooseSong();
}

// ---- the system

void update(sys::System*) {
    for (int64_t i = 0; i < state.count; ++i) drune::anims::update(state.altars[i].emblemAnim);

    const auto& camera = drune::systems::camera::cameraOffset;
    const bool wereOnScreen = state.anyBeamOnscreen;
    state.anyBeamOnscreen = false;
    const Vec2f reference = {player::state.body.x, player::state.body.y};
    for (int64_t i = 0; i < state.count; ++i) {
        Altar& a = state.altars[i];
        Vec2f p = {a.x * kPx, a.y * kPx};
        // The altar is moved to the copy of the world that suits the player's position. Its pixel
        // position is rewritten and the zone rebuilt only if that changed anything.
        world::moveToCorrectUniverse(p, reference);
        if (p.x >> 8 != a.x || p.y >> 8 != a.y) {
            a.x = p.x >> 8;
            a.y = p.y >> 8;
            placeZone(a);
        }
        a.beamScreenX = a.x - 13 - camera.x;
        a.beamScreenY = a.y - 64 - camera.y;
        a.beamOnScreen = a.beamEnabled && a.beamScreenX >= -32 && a.beamScreenX <= 319 && a.beamScreenY >= -64 &&
                         a.beamScreenY <= 179;
        state.anyBeamOnscreen |= static_cast<bool>(a.beamOnScreen);
    }
    // Passes on the moment when the first beam comes into view, because frames are not uploaded
    // while none is visible.
    advanceBeams(state.beams, state.anyBeamOnscreen && !wereOnScreen);

    // Counts down from 30: at 0 the backgrounds start to brighten, and at -25 the exclusions are
    // lifted, once that has had time to finish. It then rests at -25.
    if (state.darkTimer >= -24) {
        --state.darkTimer;
        if (state.darkTimer == 0) sys::fader::undarkenBgs(6);
        if (state.darkTimer == -25) includeInFade();
    }

    if (state.itemTaken) return;

    ++state.wildcardTimer;
    const Body& body = player::state.body;
    for (int64_t i = 0; i < state.count; ++i) {
        Altar& a = state.altars[i];
        const bool inside = strictOverlap(body, a.zone);
        const bool was = a.playerInside;
        a.playerInside = inside;
        // A wildcard changes kind on every eighth update while the player is outside. The update
        // in which he leaves is not skipped here, since the crossing below must still be handled.
        if (a.wildcard && !inside && !was) {
            if ((state.wildcardTimer & 7) == 0) shuffleWildcard(a);
            continue;
        }
        if (inside && !was) {
            setAltarTiles(1);
            state.currentAltar = static_cast<int8_t>(i);
            chooseAnim(a, true);
            if (a.wildcard) state.wildcardLastKind = a.kind;
        } else if (!inside && was) {
            // The side is judged by centres, so leaving over the top counts as well. An altar with
            // facing 0 has its own side on the left: going back out there cancels, while coming
            // out on the right takes the ability.
            const int64_t zoneCentre = int64_t{a.zone.x} + a.zone.w * kPx / 2;
            const int64_t bodyCentre = int64_t{body.x} + body.w * kPx / 2;
            const int side = zoneCentre < bodyCentre ? 1 : -1;
            const int altarSide = a.facing ? 1 : -1;
            if (side == altarSide) {
                setAltarTiles(0);
                state.currentAltar = -1;
                chooseAnim(a, false);
                drune::audio::chooseSong();
            } else {
                takeAbility(a, side);
            }
        }
    }
}

void draw(sys::System*) {
    const auto& camera = drune::systems::camera::cameraOffset;
    // Uploads the shared beam frame once, before the altars place their sprites from it.
    showBeamFrame(state.beams, state.anyBeamOnscreen);
    for (int64_t i = 0; i < state.count; ++i) {
        Altar& a = state.altars[i];
        drawEmblem(a.emblem, a.emblemAnim, a.shownFrame, a.x - 8 - camera.x, a.y + 18 - camera.y);
        if (a.beamOnScreen) drawBeam(state.beams, a.beamScreenX, a.beamScreenY);
    }
}

void suspend(sys::System*) {
    includeInFade();
    releaseEmblemPalette();
    // Below 0, so the brightening is not triggered after a resume; five updates later the timer
    // reaches -25 and ends.
    state.darkTimer = -20;
    // Keeps the count of beams that are on, so resumeBeams knows whether to take the graphics
    // again.
    suspendBeams(state.beams);
    for (int64_t i = 0; i < state.count; ++i) freeEmblemTiles(state.altars[i].emblem);
}

void resume(sys::System*) {
    acquireEmblemPalette();
    resumeBeams(state.beams);
    for (int64_t i = 0; i < state.count; ++i) takeEmblemTiles(state.altars[i].emblem, state.altars[i].shownFrame);
}

void close(sys::System* s) {
    state.currentAltar = -1;
    includeInFade();
    releaseEmblemPalette();
    for (int64_t i = 0; i < state.count; ++i) {
        // Also clears the beam's cells in the world and gives back this altar's share of the beam
        // graphics; count must therefore still be intact.
        setBeam(state.altars[i], false);
        freeEmblemTiles(state.altars[i].emblem);
    }
    drune::systems::rumbler::destroyRumble(state.altarRumble);
    state.count = 0;
    s->procs = nullptr;
    if (state.altarSys == s) state.altarSys = nullptr;
}

const char* getName() { return "altarSys"; }

constexpr sys::SystemProcs altarSys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void open() {
    auto* s = sys::newSystem<sys::System>(&altarSys_Procs);
    s->order = 150;
    s->flags = sys::sfSuspendable | sys::sfPausable;
    state.altarSys = s;
    state.count = 0;
    state.currentAltar = -1;
    state.beams = {};
    state.anyBeamOnscreen = false;
    acquireEmblemPalette();
    // Coming back at an altar starts before the ability was given up. With any other spawn mode
    // itemTaken carries over into the newly opened level.
    if (player::state.spawnMode == player::smAltar) state.itemTaken = false;
    setAltarTiles(state.itemTaken ? 1 : 0);
    if (state.itemTaken) {
        // Recovers the kind from the ability the player lacks, so that a wildcard spawned
        // afterwards shows the right emblem.
        const int kind = kindOfAbilitySet(player_getState());
        if (kind >= 0) state.wildcardLastKind = static_cast<uint8_t>(kind);
    }
    state.altarRumble = drune::systems::rumbler::createRumble(-1);
    sys::addSystem(s);
}

}  // namespace

void moduleInit() { state = State{}; }
WENDLE_MODULE(565, systems_altars, moduleInit)
WENDLE_MODULE_STATE(systems_altars, state)

void acquireEmblemPalette() { acquire(gfx::gfxAltarEmblem); }
void releaseEmblemPalette() { release(gfx::gfxAltarEmblem); }

// Allocates the emblem's own tiles. A shownFrame of -1 matches no frame, so the next drawEmblem
// uploads its picture.
void takeEmblemTiles(OBJ_ATTR& emblem, int32_t& shownFrame) {
    const int tile = tiles::allocObjTiles(kEmblemTiles, 1);
    emblem = {sprites::attr0For(sprites::k16x8, 0), sprites::attr1For(sprites::k16x8, 0),
              sprites::attr2For(tile, 2, bankOf(gfx::gfxAltarEmblem)), 0};
    shownFrame = -1;
}

void freeEmblemTiles(OBJ_ATTR& emblem) {
    tiles::freeObjTiles(static_cast<int>(emblem.attr2 & 0x7FF));
    // Clears only the tile number in the low 11 bits; the rest of attr2 stays.
    emblem.attr2 &= ~0x7FFu;
}

void drawEmblem(const OBJ_ATTR& emblem, const drune::anims::AnimState& anim, int32_t& shownFrame, int32_t x,
                int32_t y) {
    const gfx::GfxData& g = graphic(gfx::gfxAltarEmblem);
    const int tile = static_cast<int>(emblem.attr2 & 0x7FF);
    const int32_t frame = anim.anim ? drune::anims::frameNumber(drune::anims::currentEntry(anim)) : 0;
    // Copies pixels only when the frame changes. A frame number past the graphic's last one is
    // passed over, and the previous picture stays.
    if (frame != shownFrame && frame < g.frameCount) {
        korri::utils::memcpy32(tiles::objTileMem(tile), gfx::frameWords(g, frame), g.frameSize);
        shownFrame = frame;
    }
    if (x >= -16 && x <= 319 && y >= -8 && y <= 179)
        sprites::put(sprites::k16x8, x, y, tile, 2, bankOf(gfx::gfxAltarEmblem));
}

void takeBeams(Beams& b) {
    // The first beam takes the palette and tiles; later ones only raise the count.
    if (b.count++ > 0) return;
    acquire(gfx::gfxAltarBeam);
    b.tid = static_cast<uint16_t>(tiles::allocObjTiles(kBeamTiles, 5));
    drune::anims::restart(b.anim, &zudoAnimData[gfx::animAltarBeam]);
    b.shownFrame = -1;
}

void dropBeams(Beams& b) {
    if (b.count == 0) return;
    // The graphics are released with the last beam. 0xFFFF then marks the tiles as absent, which
    // showBeamFrame and drawBeam test for.
    if (--b.count > 0) return;
    release(gfx::gfxAltarBeam);
    tiles::freeObjTiles(b.tid);
    b.tid = 0xFFFF;
}

void suspendBeams(Beams& b) {
    if (b.count == 0) return;
    release(gfx::gfxAltarBeam);
    tiles::freeObjTiles(b.tid);
    b.tid = 0xFFFF;
}

void resumeBeams(Beams& b) {
    if (b.count == 0) return;
    acquire(gfx::gfxAltarBeam);
    b.tid = static_cast<uint16_t>(tiles::allocObjTiles(kBeamTiles, 5));
    // Either of these two settings forces an upload, as the newly allocated tiles hold no beam
    // picture yet.
    b.shownFrame = -1;
    b.cameOnScreen = true;
}

void advanceBeams(Beams& b, bool cameOnScreen) {
    if (b.anim.anim) drune::anims::update(b.anim);
    // Stays set until showBeamFrame has done the upload, so it is not lost if several updates pass
    // before a draw.
    if (cameOnScreen) b.cameOnScreen = true;
}

void showBeamFrame(Beams& b, bool anyOnScreen) {
    if (b.count == 0 || !b.anim.anim || b.tid == 0xFFFF) return;
    const int32_t frame = drune::anims::frameNumber(drune::anims::currentEntry(b.anim));
    // No work while all beams are out of view. When one returns, the frame is copied even if its
    // number is unchanged.
    if (!anyOnScreen || (frame == b.shownFrame && !b.cameOnScreen)) return;
    const gfx::GfxData& g = graphic(gfx::gfxAltarBeam);
    if (frame < g.frameCount) korri::utils::memcpy32(tiles::objTileMem(b.tid), gfx::frameWords(g, frame), g.frameSize);
    b.shownFrame = frame;
    b.cameOnScreen = false;
}

void drawBeam(const Beams& b, int32_t x, int32_t y) {
    if (b.tid != 0xFFFF) sprites::put(sprites::k32x64, x, y, b.tid, 2, bankOf(gfx::gfxAltarBeam));
}

void writeBeamCells(int64_t c0, int64_t r0, int rows, uint8_t kind) {
    for (int64_t r = r0; r < r0 + rows; ++r)
        for (int64_t c = c0; c < c0 + 2; ++c) world::cellRef(c, r) = kind;
}

void setAltarTiles(int frame) {
    auto* tiles = drune::systems::animtiles::state.altarAnimTiles;
    if (tiles) drune::systems::animtiles::forceFrame(tiles, frame);
}

void excludeFromFade() { sys::fader::fadeExclusions |= exclusionBits(); }
void includeInFade() { sys::fader::fadeExclusions &= ~exclusionBits(); }

// Moves obstructive actors out of a zone to the side their centre is on. With the zone at pixel
// 100, a 16 pixel wide actor on the left goes to 83, one on the right to 131; equal centres go
// right.
void pushObstructiveActors(const Body& zone) {
    const int64_t zoneCentre = int64_t{zone.x} + zone.w * kPx / 2;
    for (actors::Actor* actor = actors::firstActor(); actor; actor = actors::nextActor(actor)) {
        if (!actor->impl || !(actor->flags & actors::afObstructive) || !strictOverlap(actor->body, zone)) continue;
        const int64_t centre = int64_t{actor->body.x} + actor->body.w * kPx / 2;
        if (centre < zoneCentre)
            actor->body.x = zone.x - (actor->body.w + 1) * kPx;
        else
            actor->body.x = zone.x + zone.w * kPx;
    }
}

// An unfinished path is open and a finished one stays shut until the planet's set is complete.
// With paths 7 and bits 3, kinds 0 and 1 are locked and kind 2 is open; at bits 7 all are open
// again. A carried-out altar run or the mission mode locks everything.
bool pathLocked(uint8_t kind) {
    if (state.itemTaken) return true;
    if (savedata::sav.modeFlags & kSecondCharacterMissions) return true;
    const uint8_t bits = pathBitsNow();
    if (kind < 3 && !(bits >> kind & 1)) return false;
    return bits != planetNow().altarPaths;
}

void chooseBeamEnabled(Altar& a) {
    // Wildcards and planets with free paths ignore the saved progress: their beams stand just
    // while an ability is given up.
    const bool wanted = (planetNow().freeAltarPaths || a.wildcard) ? state.itemTaken : pathLocked(a.kind);
    setBeam(a, wanted);
}

void chooseAnim(Altar& a, bool current) {
    const uint8_t bits = pathBitsNow();
    // The test for kind 3 and above comes first so that no bit is looked up for it; such an altar
    // keeps the idle emblem.
    const bool used = a.kind >= 3 || (bits >> a.kind & 1);
    uint16_t anim = gfx::animEmblemIdle;
    if (used) {
        const bool locked = bits != planetNow().altarPaths;
        const bool interesting = savedata::pathIsInteresting(planet(), a.kind);
        // The alert emblem needs the whole set done and something of interest on this path.
        // Otherwise a finished path shows its plain emblem.
        if (a.kind < 3) anim = (!locked && interesting) ? kEmblemAlertAnims[a.kind] : kEmblemAnims[a.kind];
    } else if (current) {
        anim = kEmblemAnims[a.kind];
    }
    drune::anims::restart(a.emblemAnim, &zudoAnimData[anim]);
}

void spawnAltar(const levels::SpawnInfo* info, uint32_t kind, uint8_t wildcard) {
    if (!info) return;
    if (state.count >= kMaxAltars) {
        korri::logf("The level has more than %d altars; the altar at (%lld, %lld) is left out.", kMaxAltars,
                    static_cast<long long>(info->x), static_cast<long long>(info->y));
        return;
    }
    Altar& a = state.altars[state.count++];
    a = {};
    // A wildcard ignores the kind it was spawned with and takes up the last one used; other values
    // are capped at akNoPath.
    a.kind = static_cast<uint8_t>(wildcard ? state.wildcardLastKind : std::min<uint32_t>(kind, akNoPath));
    a.wildcard = wildcard ? 1 : 0;
    a.facing = info->spawnParam & 1;
    a.x = static_cast<int32_t>(info->x);
    a.y = static_cast<int32_t>(info->y);
    placeZone(a);
    takeEmblemTiles(a.emblem, a.shownFrame);
    if (state.itemTaken) {
        // Finds the altar the run began at after the level is opened anew, so that exitAltar can
        // record its path. A wildcard is accepted only while no current altar is known, and a
        // plain altar of the right kind still replaces it.
        const bool matches = static_cast<int>(kind) == kindOfAbilitySet(player_getState());
        if (matches || (wildcard && state.currentAltar < 0)) state.currentAltar = static_cast<int8_t>(indexOf(a));
    }
    chooseBeamEnabled(a);
    chooseAnim(a, isCurrent(a));
}

void exitAltar(ExitProc exit) {
    const int p = planet();
    const Altar* cur = current();
    // Read before the new bit is written, so the end of the function can tell whether this exit
    // completed the set.
    const uint8_t before = pathBitsNow();
    if (!cur) {
        korri::logf("An altar exit was reached with no altar current; the ability comes back and no path is recorded.");
    } else if (cur->kind != akNoPath && p >= 0 && p < kSavedPlanets) {
        // Adds the path to those already done: bits 1 and kind 2 give 5.
        savedata::sav.altarPathBits[p] = static_cast<uint8_t>(before | 1u << cur->kind);
    }
    // Must come before the beams are chosen below, since pathLocked reports every path as locked
    // while it is set.
    state.itemTaken = false;
    player::setStateAll();
    drune::audio::playSound(kExitSound, 1024, 256, 128);
    for (int64_t i = 0; i < state.count; ++i) {
        chooseBeamEnabled(state.altars[i]);
        chooseAnim(state.altars[i], false);
    }
    if (exit) {
        // The exit procedure returns the save point to use, with 0 meaning no save. Fallback
        // quests are activated before saving, so they are part of what is written.
        const uint32_t point = exit();
        tryActivateFallbackQuests();
        if (point != 0) {
            player::setSavePoint(static_cast<int32_t>(point));
            toasts::showSavingToast(kSavingToastFrames);
            savedata::save();
        }
    } else {
        tryActivateFallbackQuests();
    }
    drune::audio::chooseSong();
    setAltarTiles(0);
    const uint8_t paths = planetNow().altarPaths;
    // Shown only on the exit that finishes the set: going from bits 3 to 7 with paths 7 shows it,
    // while a repeat starting at 7 does not.
    if (!planetNow().freeAltarPaths && before != paths && pathBitsNow() == paths)
        toasts::showToast(kGatesToastFrames, drune::translations::getText(txtAllGatesNowOpen), false,
                          toasts::kTagOneOff, 0);
}

bool currentAltarIsKind(uint8_t kind) {
    const Altar* a = current();
    return a && a->kind == kind;
}

const Altar* current() {
    // Checked against count as well, as the index may outlast the altars it was made for.
    return state.currentAltar >= 0 && state.currentAltar < state.count ? &state.altars[state.currentAltar] : nullptr;
}

void tryActivateFallbackQuests() {
    // Needs an exact match with the planet's paths. Setting a quest bit that is already set
    // changes nothing, so this may run after each exit.
    const auto done = [](int p) { return savedata::sav.altarPathBits[p] == planets::planetOf(p).altarPaths; };
    if (done(3) && done(4) && done(5)) {
        savedata::setBit(savedata::sav.questActive, 139);
        savedata::setBit(savedata::sav.questActive, 140);
    }
    if (done(6) && done(7)) savedata::setBit(savedata::sav.questActive, 141);
}

}  // namespace systems::altars

void openAltarSys() { systems::altars::open(); }

// Uses the numbering of the path bits, which differs from the order of the ability sets; 3 stands
// for no ability given up.
uint8_t getQuestPathByPlayerState() {
    switch (player_getState()) {
        case systems::player::psNoGun: return 0;
        case systems::player::psNoJet: return 2;
        case systems::player::psNoShield: return 1;
        default: return 3;
    }
}

void WildcardAltarCycle() {
    namespace al = systems::altars;
    for (int64_t i = 0; i < al::state.count; ++i) {
        al::Altar& a = al::state.altars[i];
        // Acts on the wildcard whose zone the player stands in; the others are left to the shuffle
        // in update.
        if (!a.wildcard || !a.playerInside) continue;
        uint8_t next = a.kind;
        for (int step = 1; step < 3; ++step) {
            // Tries the other two kinds in turn, wrapping round: from kind 1 first 2, then 0. If
            // both are locked, as they are once an ability is taken, the altar stays as it is.
            const uint8_t k = static_cast<uint8_t>((a.kind + step) % 3);
            if (!al::pathLocked(k)) {
                next = k;
                break;
            }
        }
        if (next == a.kind) continue;
        a.kind = next;
        al::chooseAnim(a, true);
        al::state.wildcardLastKind = next;
        al::shuffleSound(a, korri::utils::prngStep());
    }
}
