/*
 * Runs the altars of a two-player level as one system: the first spawnMAltar opens it and later
 * calls append to the same array. Each frame update moves the altars into the copy of the level
 * nearest player 0, then updateAltar compares who overlaps the trigger with the frame before and
 * reads each change as an entry, a retreat or a passage. Entries hand out slots, passages go to
 * takeItem, and exitMAltar gives an item back. Beams, emblems and the song number are derived from
 * the shared state, so itemsTaken has to be up to date before the choose functions run.
 */
#include "actors/multiplayer/maltars.h"

#include <utility>

#include "actors/multiplayer/powerup.h"
#include "actors/prop.h"
#include "drune/audio.h"
#include "drune/audio/songs.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::multiplayer::maltars {

constinit State state;

namespace {

namespace sys = drune::systems;
namespace gfx = korri::graphics;
namespace al = systems::altars;
namespace mps = systems::multiplayer;
namespace world = systems::world;
using drune::types::Body;
using drune::types::Vec2f;
using drune::types::Vec2i;

// Bodies hold x and y in 1/256 pixel but w and h in whole pixels, so only positions are scaled by
// this.
constexpr int32_t kPx = 256;
constexpr int32_t kTriggerW = 31, kTriggerH = 32;
constexpr drune::audio::Sfx kTakeSound = 64, kReturnSound = 39;
// The emblem of an item kind (the gun, the shield, the jet, then their calling forms).
constexpr uint16_t kEmblemAnims[6] = {gfx::animEmblemGun,      gfx::animEmblemShield,      gfx::animEmblemJetpack,
                                      gfx::animEmblemGunAlert, gfx::animEmblemShieldAlert, gfx::animEmblemJetpackAlert};

mplayer::MPlayer& rec(int p) { return mplayer::mplayers[p & 1]; }
bool taken(int p) { return (state.itemsTaken >> p & 1) != 0; }
bool anyPlayerDead() { return mps::mplayerIsDead(0) || mps::mplayerIsDead(1); }

void takeEmblemTiles(MAltar& a) {
    for (int s = 0; s < 2; ++s) al::takeEmblemTiles(a.emblems[s], a.shownFrames[s]);
}

void freeEmblemTiles(MAltar& a) {
    for (OBJ_ATTR& e : a.emblems) al::freeEmblemTiles(e);
}

// The 2 x 2 cells a closed altar fills.
void setBeam(MAltar& a, bool on) {
    // Acting only on a change keeps takeBeams and dropBeams in pairs, however often the beam is
    // chosen again.
    if (on == a.beamOn) return;
    a.beamOn = on;
    // An altar at (200, 160) gives 188 >> 4 = 11 and 128 >> 4 = 8, the top left of its cells.
    const int64_t c0 = (a.x - 12) >> 4, r0 = (a.y - kTriggerH) >> 4;
    al::writeBeamCells(c0, r0, 2, on ? 1 : 0);
    if (on) {
        al::takeBeams(state.beams);
    } else {
        // draw goes by this flag, which update would otherwise clear only on its next run.
        a.beamOnScreen = false;
        al::dropBeams(state.beams);
    }
}

void chooseBeamEnabled(MAltar& a) { setBeam(a, state.itemsTaken == 3); }

// Both emblems dimmed; a slot held by a player in this altar, or by one who
// has given its item, shows the item it takes (every held slot with showAll).
void chooseAnim(MAltar& a, bool showAll = false) {
    int16_t anims[2] = {gfx::animEmblemIdle, gfx::animEmblemIdle};
    for (int p = 0; p < 2; ++p) {
        const int64_t s = state.givenSlots[p];
        if (s < 0 || s > 1) continue;
        if (!showAll && !(a.playersInside >> p & 1) && !taken(p)) continue;
        const uint8_t item = a.items[s];
        // The three bits an item kind is read from also allow 6 and 7, which lie outside the table
        // and stay idle.
        anims[s] = static_cast<int16_t>(item < 6 ? kEmblemAnims[item] : gfx::animEmblemIdle);
    }
    for (int s = 0; s < 2; ++s) drune::anims::restart(a.emblemAnims[s], &zudoAnimData[anims[s]]);
}

void chooseAll() {
    for (int64_t i = 0; i < state.count; ++i) {
        chooseBeamEnabled(maltars[i]);
        chooseAnim(maltars[i]);
    }
}

void chooseSong() { drune::audio::chooseSong(); }

void logSlots(const char* what) {
    korri::logf("%sSlots: %lld, %lld.", what, static_cast<long long>(state.givenSlots[0]),
                static_cast<long long>(state.givenSlots[1]));
}

// Player p takes the lowest slot the other does not hold.
void assignSlotForPlayer(int p) {
    // A held slot is kept: a reloaded checkpoint restores the slots before the players are seen to
    // enter.
    if (state.givenSlots[p] >= 0) {
        korri::logf("Warning: player %d already given a slot. Slots: %lld, %lld.", p,
                    static_cast<long long>(state.givenSlots[0]), static_cast<long long>(state.givenSlots[1]));
        return;
    }
    // With the other at -1 or 1 the result is 0, with the other at 0 it is 1, so the two never end
    // up sharing a slot.
    const int64_t other = state.givenSlots[1 - p];
    state.givenSlots[p] = other != 0 ? 0 : other != 1 ? 1 : -1;
}

int64_t centreX(const Body& b) { return int64_t{b.x} + b.w * kPx / 2; }

// Player p walked through to the far side: its item is taken, maybe for a
// power-up, and with both given every altar closes.
void takeItem(MAltar& a, int p, bool bothWereInside) {
    // Kept from before this gift, to tell the first player through from the second.
    const uint8_t before = state.itemsTaken;
    state.itemsTaken |= static_cast<uint8_t>(1u << p);
    drune::audio::playSound(kTakeSound, 1024, 256, 128);
    if (state.altarRumble) sys::rumbler::setRumble(state.altarRumble, 256, 25, 15, 0);
    al::excludeFromFade();
    if (!anyPlayerDead()) {
        sys::fader::darkenBgs(153, 32);
        // update counts this down: the backgrounds brighten after 30 frames, and includeInFade
        // follows 25 frames after that.
        state.darkTimer = 30;
    }
    // Only the first player through settles the order, and only if both stood inside. Say player 0
    // holds slot 0, player 1 holds slot 1 and player 1 leaves first: with shouldAlternate false,
    // want is 0, so the slots swap and player 1 gives the item of slot 0. The second player then
    // finds before nonzero and keeps the slot left over.
    if (bothWereInside && before == 0) {
        const int64_t want = state.shouldAlternate ? 1 : 0;
        if (state.givenSlots[p] != want) std::swap(state.givenSlots[0], state.givenSlots[1]);
    }
    // No slot is held when a player came in from the far side with nothing taken and turned back,
    // since that entry assigns none.
    if (state.givenSlots[p] < 0) {
        assignSlotForPlayer(p);
        logSlots("MAltar failsafe. ");
    }
    const int64_t s = state.givenSlots[p];
    if (s == 0 || s == 1) {
        switch (a.items[s]) {
            case ikGun: mplayer::setStateNoGun(rec(p)); break;
            case ikShield: mplayer::setStateNoShield(rec(p)); break;
            case ikJet: mplayer::setStateNoJet(rec(p)); break;
            default: break;
        }
        // Outside the switch, so a slot whose item kind takes nothing can still grant its
        // power-up.
        if (a.powerups[s] != 0) powerup::applyPowerup(rec(p), a.powerups[s], false);
    }
    if (state.itemsTaken == 3) {
        for (int64_t i = 0; i < state.count; ++i) chooseBeamEnabled(maltars[i]);
        al::pushObstructiveActors(a.trigger);
    }
    chooseSong();
}

// The altars follow player 0 around a wrapping level, so player 1 may be in another copy of it.
// Only the returned body is moved, not the player.
Body playerBodyNear(int p, const MAltar& a) {
    Body b = mps::mplayerBody(p);
    Vec2f pos = {b.x, b.y};
    world::moveToCorrectUniverse(pos, {a.x * kPx, a.y * kPx});
    b.x = pos.x;
    b.y = pos.y;
    return b;
}

void updateAltar(MAltar& a) {
    const uint8_t before = a.playersInside;
    uint8_t now = 0;
    Body bodies[2];
    // Both bodies are tested before either crossing is handled, so the cases below see a complete
    // `now` even when both players cross in one frame.
    for (int p = 0; p < 2; ++p) {
        bodies[p] = playerBodyNear(p, a);
        if (prop::overlapsExactly(bodies[p], a.trigger)) now |= static_cast<uint8_t>(1u << p);
    }
    a.playersInside = now;
    // With both items given, crossings no longer count, but playersInside is already refreshed, so
    // no stale crossing turns up once the altars open again.
    if (state.itemsTaken == 3) return;

    if (before == 0 && now != 0) {
        al::setAltarTiles(1);
        state.currentMAltar = a.index;
        // Stepping back into the altar that made the last checkpoint does not save over it.
        if (mplayer::lastMCheckpointAltarIndex() != a.index) {
            // Both come back standing on the altar's floor, either side of it,
            // facing away from the side it is entered from.
            const int32_t cx = a.x, feetPoint = a.y - 16;
            mplayer::saveMCheckpointData(Vec2i{cx - 8, feetPoint}, Vec2i{cx + 8, feetPoint},
                                         (a.entrySide & 1) ? -1 : 1, a.index);
        }
    }
    // In 1/256 pixel: an altar at x = 100 gives 85 * 256 + 31 * 128 = 25728, which is pixel 100.5.
    // A body centred exactly there counts as on the left.
    const int64_t altarCentre = int64_t{a.trigger.x} + kTriggerW * kPx / 2;
    const int entry = (a.entrySide & 1) ? 1 : -1;
    for (int p = 0; p < 2; ++p) {
        const bool was = before >> p & 1, is = now >> p & 1;
        if (was == is) continue;
        const int side = centreX(bodies[p]) > altarCentre ? 1 : -1;
        if (is) {
            if (side == entry || state.alwaysEnterTimer > 0)
                assignSlotForPlayer(p);
            else if (anyItemTaken())
                exitMAltar(rec(p));
        } else if (side == entry) {
            // Backed out the way it came.
            state.givenSlots[p] = -1;
            // A retreat with nothing given also drops the turn carried over by close, so slot 0
            // goes first again.
            if (state.itemsTaken == 0) state.shouldAlternate = false;
            if (now == 0) {
                al::setAltarTiles(0);
                state.currentMAltar = -1;
                chooseAnim(a);
                chooseSong();
            }
            const int other = 1 - p;
            // The player left alone moves down to slot 0. With slots {0, 1}, player 0 backing out
            // leaves {-1, 0}, and on coming back it gets slot 1.
            if (before == 3 && (now >> other & 1) && state.givenSlots[other] == 1) state.givenSlots[other] = 0;
        } else if (!taken(p)) {
            // Out on the far side with the item not yet given; before == 3 tells takeItem that
            // both stood inside a frame ago.
            takeItem(a, p, before == 3);
        }
    }
    if (now != before) chooseAnim(a);
}

// ---- the system

void update(sys::System*) {
    for (int64_t i = 0; i < state.count; ++i)
        for (auto& e : maltars[i].emblemAnims) drune::anims::update(e);

    const auto& camera = sys::camera::cameraOffset;
    const bool wereOnScreen = state.anyBeamOnscreen;
    state.anyBeamOnscreen = false;
    const Body b0 = mps::mplayerBody(0);
    for (int64_t i = 0; i < state.count; ++i) {
        MAltar& a = maltars[i];
        Vec2f pos = {a.x * kPx, a.y * kPx};
        world::moveToCorrectUniverse(pos, {b0.x, b0.y});
        // The trigger is derived from x and y, so all of them move together, and this loop runs
        // before updateAltar tests bodies against the trigger.
        if (pos.x >> 8 != a.x || pos.y >> 8 != a.y) {
            a.x = pos.x >> 8;
            a.y = pos.y >> 8;
            a.trigger.x = (a.x - 15) * kPx;
            a.trigger.y = (a.y - kTriggerH) * kPx;
        }
        a.screenX = a.x - 13 - camera.x;
        a.screenY = a.y - 64 - camera.y;
        a.beamOnScreen = a.beamOn && a.screenX >= -32 && a.screenX <= 319 && a.screenY >= -64 && a.screenY <= 179;
        state.anyBeamOnscreen |= a.beamOnScreen;
    }
    // The second argument is true only on the frame a beam comes into view after none was visible.
    al::advanceBeams(state.beams, state.anyBeamOnscreen && !wereOnScreen);

    // Counts down to -25 and rests there. At 0 the backgrounds brighten or, with a player dead,
    // includeInFade is called at once; at -25 it is called in either case.
    if (state.darkTimer >= -24) {
        --state.darkTimer;
        if (state.darkTimer == 0) {
            if (anyPlayerDead())
                al::includeInFade();
            else
                sys::fader::undarkenBgs(6);
        }
        if (state.darkTimer == -25) al::includeInFade();
    }
    for (int64_t i = 0; i < state.count; ++i) updateAltar(maltars[i]);
    if (state.alwaysEnterTimer > 0) --state.alwaysEnterTimer;
}

void draw(sys::System*) {
    const auto& camera = sys::camera::cameraOffset;
    al::showBeamFrame(state.beams, state.anyBeamOnscreen);
    for (int64_t i = 0; i < state.count; ++i) {
        MAltar& a = maltars[i];
        for (int s = 0; s < 2; ++s)
            al::drawEmblem(a.emblems[s], a.emblemAnims[s], a.shownFrames[s], a.x - 15 + 14 * s - camera.x,
                           a.y + 17 - camera.y);
        // screenY stands for y - 64, so the beam is drawn from y - 32, the top edge of the
        // trigger.
        if (a.beamOnScreen) al::drawBeam(state.beams, a.screenX, a.screenY + 32);
    }
}

void suspend(sys::System*) {
    al::includeInFade();
    al::releaseEmblemPalette();
    // Already past 0, so after a resume nothing is brightened; the count reaches -25 on the fifth
    // update.
    state.darkTimer = -20;
    al::suspendBeams(state.beams);
    for (int64_t i = 0; i < state.count; ++i) freeEmblemTiles(maltars[i]);
}

void resume(sys::System*) {
    al::acquireEmblemPalette();
    al::resumeBeams(state.beams);
    for (int64_t i = 0; i < state.count; ++i) takeEmblemTiles(maltars[i]);
}

void close(sys::System* s) {
    state.currentMAltar = -1;
    al::includeInFade();
    al::releaseEmblemPalette();
    for (int64_t i = 0; i < state.count; ++i) {
        // Has to run while count still covers the altars, or their cells would stay solid and
        // their beams held.
        setBeam(maltars[i], false);
        freeEmblemTiles(maltars[i]);
    }
    sys::rumbler::destroyRumble(state.altarRumble);
    // Closing with both items given flips which slot the first player through takes next time; any
    // other close goes back to slot 0.
    state.shouldAlternate = state.itemsTaken == 3 ? !state.shouldAlternate : false;
    state.count = 0;
    s->procs = nullptr;
    if (state.maltarSys == s) state.maltarSys = nullptr;
}

const char* getName() { return "maltarSys"; }

constexpr sys::SystemProcs maltarSys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void open() {
    auto* s = sys::newSystem<sys::System>(&maltarSys_Procs);
    s->order = kSystemOrder;
    s->flags = sys::sfSuspendable | sys::sfPausable;
    state.maltarSys = s;
    state.count = 0;
    state.beams = {};
    state.anyBeamOnscreen = false;
    al::acquireEmblemPalette();
    // Players may appear already inside an altar, on either half of it. For the first two updates
    // such an overlap counts as a proper entry and gets a slot.
    state.alwaysEnterTimer = 2;
    if (systems::player::state.spawnMode == systems::player::smAltar) {
        state.itemsTaken = 0;
        al::setAltarTiles(0);
    } else if (state.itemsTaken != 0) {
        // itemsTaken is not cleared by close, so items given before it are still out here.
        al::setAltarTiles(1);
    }
    state.givenSlots[0] = state.givenSlots[1] = -1;
    if (state.itemsTaken == 0) state.savedGivenSlots[0] = state.savedGivenSlots[1] = -1;
    state.altarRumble = sys::rumbler::createRumble(-1);
    // Comes last so that the saved copies win over the resets above; spawnMAltar then chooses the
    // first altar's beam from them.
    if (mplayer::canUseMCheckpointData()) {
        korri::logf("Loading altar data.");
        state.itemsTaken = state.savedItemsTaken;
        state.givenSlots[0] = state.savedGivenSlots[0];
        state.givenSlots[1] = state.savedGivenSlots[1];
        state.currentMAltar = state.savedCurrentMAltar;
    }
    sys::addSystem(s);
}

}  // namespace

void moduleInit() { state = State{}; }
WENDLE_MODULE(566, actors_multiplayer_maltars, moduleInit)
WENDLE_MODULE_STATE(actors_multiplayer_maltars, state)

void spawnMAltar(const systems::levels::SpawnInfo* info) {
    if (!info) return;
    if (!state.maltarSys) open();
    if (state.count >= kMaxMAltars) {
        korri::logf("The level has more than %d two-player altars; the altar at (%lld, %lld) is left out.", kMaxMAltars,
                    static_cast<long long>(info->x), static_cast<long long>(info->y));
        return;
    }
    MAltar& a = maltars[state.count];
    a = {};
    // The index is the order of spawning. currentMAltar and the music number come from it, so
    // reordering a level's altars changes both.
    a.index = state.count++;
    // Example: 0x345 has bit 0 set (entered from the right), item 1 (shield) in bits 2-4, item 2
    // (jet) in bits 5-7, power-up 3 in bits 8-11 and none in bits 12-15.
    const uint32_t param = info->spawnParam;
    a.entrySide = param & 1;
    a.items[0] = static_cast<uint8_t>(param >> 2 & 7);
    a.items[1] = static_cast<uint8_t>(param >> 5 & 7);
    a.powerups[0] = static_cast<uint8_t>(param >> 8 & 15);
    a.powerups[1] = static_cast<uint8_t>(param >> 12 & 15);
    a.x = static_cast<int32_t>(info->x);
    a.y = static_cast<int32_t>(info->y);
    a.trigger = {(a.x - 15) * kPx, (a.y - kTriggerH) * kPx, kTriggerW, kTriggerH};
    takeEmblemTiles(a);
    chooseBeamEnabled(a);
    // After a reload playersInside is still empty, so the restored current altar shows every held
    // slot instead.
    chooseAnim(a, state.currentMAltar == a.index);
}

void exitMAltar(mplayer::MPlayer& p) {
    mplayer::setStateAll(p);
    state.itemsTaken &= static_cast<uint8_t>(~(1u << (p.id & 1)));
    drune::audio::playSound(kReturnSound, 1024, 256, 128);
    // From 3, player 0's exit leaves 2: beams, tiles and slots stay as they are until player 1
    // gets its item back too.
    if (state.itemsTaken != 0) return;
    chooseAll();
    chooseSong();
    al::setAltarTiles(0);
    state.givenSlots[0] = state.givenSlots[1] = -1;
}

void giveMpItemsBackIfOneTaken() {
    if (!oneItemTaken()) return;
    mplayer::setStateAll(rec(0));
    mplayer::setStateAll(rec(1));
    al::setAltarTiles(0);
    // Slots and itemsTaken are cleared before chooseAll reads them, so each emblem goes idle even
    // with a player still inside.
    state.givenSlots[0] = state.givenSlots[1] = -1;
    state.itemsTaken = 0;
    chooseAll();
}

int32_t getMAltarMusicNumber() {
    return state.itemsTaken == 3 && state.currentMAltar >= 0 && state.currentMAltar < kMaxMAltars
               ? static_cast<int32_t>(state.currentMAltar)
               : -1;
}

void saveMAltarData() {
    state.savedItemsTaken = state.itemsTaken;
    state.savedGivenSlots[0] = state.givenSlots[0];
    state.savedGivenSlots[1] = state.givenSlots[1];
    state.savedCurrentMAltar = state.currentMAltar;
}

// The slots are saved as held, although no item counts as taken.
void saveMAltarDataAllItems() {
    state.savedItemsTaken = 0;
    state.savedCurrentMAltar = -1;
    state.savedGivenSlots[0] = state.givenSlots[0];
    state.savedGivenSlots[1] = state.givenSlots[1];
}

// Null with no altar current and after close, which zeroes count. The pointer leads into the
// state's own array, whose entries later spawns overwrite.
const MAltar* current() {
    return state.currentMAltar >= 0 && state.currentMAltar < state.count ? &maltars[state.currentMAltar] : nullptr;
}

}  // namespace actors::multiplayer::maltars
