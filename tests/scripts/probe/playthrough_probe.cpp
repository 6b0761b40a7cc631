// The chained playthrough's probe (tests/scripts/chain): the real game, booted to the title as a
// player meets it (the runner's keyboard drives it), with what a player sees
// of the story written into spare I/O words after every frame for the
// harness to steer by and check:
//   0x300 the level the player is in, plus 1 (0: no player, a menu or a cutscene)
//   0x302, 0x304 the player's body centre (pixels, signed)
//   0x306 bits: 1 on the floor, 2 a script runs, 4 a line waits for its
//         confirm, 8 a card or item popup is up (or waits for its confirm), 16 the player's input is
//         locked, 32 a wall on the right, 64 a wall on the left, 128 a
//         scene change or transition is under way, 256 the world map is
//         the scene (not a subscene over a level) and waits for the
//         player's choice, 512 something to talk to or use is in reach
//         (its prompt shows over it)
//   0x308 outpostStage, 0x30A outpostFlags, 0x30C the player's ability set
//   0x30E the spare parts held (bits 0..3)
//   0x310 the player's own speed across (24.8, signed)
//   0x312 unlockedLocations (bits 0..15)
//   0x314 the world map's cursor location while the map is up (0 otherwise)
//   0x316 the player's mode (2 dead; 0 with no player)
//   0x318, 0x31A the shards held (the counter's number), low and high half
//   0x31C the friends made (the friends app's count)
//   0x320.. the robots in view that push the player back (prison and scan
//         bots): their count, then up to 4 bodies as left, top, width,
//         height (pixels, signed)
#include <cstdint>

#include "actors/robots/prisonbot.h"
#include "actors/robots/scanbot.h"
#include "drune/scenes.h"
#include "drune/systems/transition.h"
#include "scenes/navigator.h"
#include "savedata.h"
#include "systems/cellflags.h"
#include "systems/cutscene.h"
#include "systems/overlay/dialogue.h"
#include "systems/overlay/friendpopup.h"
#include "systems/overlay/itempopup.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/playerinput.h"
#include "systems/world.h"
#include "tests/support/scene_probe.h"

namespace {

constexpr unsigned kFirstSparePart = 114;

uint16_t bits() {
    namespace cs = systems::cutscene;
    const auto& p = systems::player::state;
    uint16_t b = 0;
    if (p.onFloor) b |= 1;
    if (cs::scriptInProgress()) b |= 2;
    if (cs::bools & cs::cbWaitingForAdvance && !systems::overlay::dialogue::state.isRevealing) b |= 4;
    namespace items = systems::overlay::itempopup;
    namespace friends = systems::overlay::friendpopup;
    if (cs::bools & (cs::cbFriendCard | cs::cbItemPopup) || friends::state.popupState == friends::psWaiting ||
        items::state.popups[items::wItem].state == items::psWaiting ||
        items::state.popups[items::wNewApp].state == items::psWaiting)
        b |= 8;
    if (systems::playerinput::inputLock) b |= 16;
    if (p.collideRight & systems::world::cfSolid) b |= 32;
    if (p.collideLeft & systems::world::cfSolid) b |= 64;
    if (drune::scenes::status == drune::scenes::ssChange || drune::systems::transition::transitionSys) b |= 128;
    namespace nav = scenes::navigator;
    if (drune::scenes::currentScene == &nav::Navigator && !drune::scenes::parentScene && nav::vars &&
        nav::vars->state == nav::nsNavigating)
        b |= 256;
    if (p.interactor.get()) b |= 512;
    return b;
}

void publish(hw::SharedHardwareBlock* mem) {
    const auto& p = systems::player::state;
    const bool in = p.playerSys != nullptr;
    mem->reg16(0x300) = in ? static_cast<uint16_t>(systems::world::state.currentLevelId + 1) : 0;
    mem->reg16(0x302) = static_cast<uint16_t>(p.center.x);
    mem->reg16(0x304) = static_cast<uint16_t>(p.center.y);
    mem->reg16(0x306) = bits();
    const auto& s = savedata::sav;
    mem->reg16(0x308) = s.outpostStage;
    mem->reg16(0x30A) = s.outpostFlags;
    mem->reg16(0x30C) = in ? systems::player::getState() : s.abilitySet;
    uint16_t parts = 0;
    for (unsigned k = 0; k < 4; ++k)
        if (savedata::testBit(s.pickupHave, kFirstSparePart + k)) parts |= static_cast<uint16_t>(1u << k);
    mem->reg16(0x30E) = parts;
    mem->reg16(0x310) = static_cast<uint16_t>(in ? p.vel.x : 0);
    mem->reg16(0x312) = static_cast<uint16_t>(s.unlockedLocations);
    namespace nav = scenes::navigator;
    mem->reg16(0x314) = drune::scenes::currentScene == &nav::Navigator && nav::vars ? nav::vars->cursorLocation : 0;
    mem->reg16(0x316) = in ? static_cast<uint16_t>(p.mode) : 0;
    mem->reg16(0x318) = static_cast<uint16_t>(s.shards);
    mem->reg16(0x31A) = static_cast<uint16_t>(s.shards >> 16);
    mem->reg16(0x31C) = s.friendCount;
    uint16_t robots = 0;
    if (in)
        for (systems::actors::Actor* a = systems::actors::firstActor(); a && robots < 4; a = systems::actors::nextActor(a)) {
            if (a->impl != &actors::prisonbot::PrisonBotImpl && a->impl != &actors::robots::ScanBotImpl) continue;
            const int64_t dx = (a->body.x >> 8) - p.center.x, dy = (a->body.y >> 8) - p.center.y;
            if (dx < -400 || dx > 400 || dy < -300 || dy > 300) continue;
            const uint32_t at = 0x322 + robots * 8u;
            mem->reg16(at) = static_cast<uint16_t>(a->body.x >> 8);
            mem->reg16(at + 2) = static_cast<uint16_t>(a->body.y >> 8);
            mem->reg16(at + 4) = static_cast<uint16_t>(a->body.w);
            mem->reg16(at + 6) = static_cast<uint16_t>(a->body.h);
            ++robots;
        }
    mem->reg16(0x320) = robots;
}

void start(hw::SharedHardwareBlock*) {}

}  // namespace

const probe::SceneStart probe::sceneStart = {start, publish};
