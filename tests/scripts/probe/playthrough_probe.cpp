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
//         (its prompt shows over it), 1024 the player faces left, 2048
//         the rhythm game is the scene, 4096 the player is in the small form,
//         8192 the carnival or the credits are the scene, 16384 the credits roll,
//         32768 the davo's fleshy gates stand open
//   0x308 outpostStage, 0x30A outpostFlags, 0x30C the player's ability set
//   0x30E the spare parts held (bits 0..3)
//   0x310 the player's own speed across (24.8, signed)
//   0x312 unlockedLocations (bits 0..15)
//   0x314 the world map's cursor location while the map is up (0 otherwise)
//   0x316 the player's mode (2 dead; 0 with no player)
//   0x318 the boss health bar's value while it is shown (the first bar's;
//         0 otherwise)
//   0x31E the number of things of a fight on screen listed from 0x320 on
//         (at most 22), 10 bytes each: what it is (u16: 1 the submarine,
//         2 its nose, 3 its pilot, 4 a goon, 5 a bomb, 6 a bomb's light
//         shaft, 7 a creature or anything else the player's shots hit, 8
//         an item to pick up), its body's centre x and y (i16, pixels), its width and
//         height (u8 each) and what it shows of itself (u16: bit 15 it
//         faces left; for the submarine bits 0-7 its action and 8-9 its
//         state, for the nose its state (8 its gun charging, 9 firing), for
//         the pilot bit 0 whether it can be hurt; 9 a guard
//         bear of the duo's fight, showing its state in bits 0-4, which bear
//         in bit 8 (1 Kestrin) and the fight's phase in bits 9-11; 10 a
//         homing missile; 11 a falling platform, showing its state; 12 a
//         robot that pushes the player back (prison and scan bots); 13 a
//         drop of acid, showing its state in bits 0-1 (0 forming, 1
//         hanging, 2 falling), its timer in bits 2-7 (the frames left of
//         its forming or hanging; falling, of the first frames that never
//         land) and its speed down in bits 8-15 (24.8, in 8ths); 14
//         the laser drill, showing its sub-state (0 rest, 1 chase, 2
//         descend, 3 path, 5 travel), 15 its mouth, whose beam
//         falls from under its centre, showing its state (0 idle, 1
//         charging, 2 firing, 3 stopping); robots, drops and the drill near
//         the player come first); while the rhythm game is the scene, its
//         notes instead: 16 a note, its left edge in the x word (16ths of
//         a pixel; the receptor's perfect window is 304..464), its lane
//         (0..4) in the y word, its state in the width byte (1 travelling,
//         2 popping) and how far it moved in the last frame (16ths of a
//         pixel) in the shows word; while a temple totem stands, after
//         the fight's things: 17 a stone of the totem (set A), its index
//         (0 base, 1 middle, 2 head) in the x word, the quarter turn it
//         shows in the y word and its solved glow in the shows word; 18 a
//         council member of the fight in free fall, showing its action in
//         bits 0-3 (0 hidden, 8 stunned, 9 dying), whether it is charged in
//         bit 4 and its health (0..127) in bits 8-14; 19 a core fragment
//         drifting through the shaft; 20 the core beast's face, listed
//         first, showing its laser's round in bits 0-3 (0 off, 1 charging,
//         2 powering down, 3 resting) and the beam's strength in bits 4-7
//         (0..4; at 4 the beam kills, along its band right of the face);
//         21 a shot or a thrown weapon that hurts the player (an enemy's
//         bullet, the huntdown gang's axes, boomerangs and knives) near
//         him, listed last, showing bit 15 when it flies left
//   0x31A, 0x31C the shards held (the counter's number), low and high half
//   0x3F6 the gun: bit 0 the hyper beam charged (the charge shows on the
//         player), bit 1 the hyper beam firing
//   0x3F8, 0x3FA the screen's top-left in the level (pixels, signed)
//   0x3FC the friends made (the friends app's count)
#include <algorithm>
#include <cstdint>

#include "actors/biggie/lasers.h"
#include "actors/chargeshot.h"
#include "actors/council/council.h"
#include "actors/davo/wurminnards.h"
#include "actors/goonzbomb.h"
#include "actors/homingmissile.h"
#include "actors/bullet.h"
#include "actors/huntdowngang_projectiles.h"
#include "actors/industrial/aciddrip.h"
#include "actors/laserdrillboss/laserdrillboss.h"
#include "actors/mamacuda/mamacuda.h"
#include "actors/mech/fallingplatform.h"
#include "actors/ostrovanboss/bear.h"
#include "actors/ostrovanboss/coordinator.h"
#include "actors/npcs/goon.h"
#include "actors/pickup.h"
#include "actors/prop.h"
#include "actors/robots/prisonbot.h"
#include "actors/robots/scanbot.h"
#include "actors/shadebeam.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/transition.h"
#include "scenes/cutscene_carnival.h"
#include "scenes/navigator.h"
#include "scenes/rhythm_game.h"
#include "savedata.h"
#include "systems/cellflags.h"
#include "systems/cutscene.h"
#include "systems/overlay/dialogue.h"
#include "systems/overlay/friendpopup.h"
#include "systems/overlay/itempopup.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/playerinput.h"
#include "systems/bosshealthbar.h"
#include "systems/credits.h"
#include "systems/totummy.h"
#include "systems/world.h"
#include "tests/content/feet/probe/played_probe.h"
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
    if (p.hflip) b |= 1024;
    if (drune::scenes::currentScene == &scenes::rhythm_game::RhythmGame) b |= 2048;
    if (systems::player::isDodaRovwell()) b |= 4096;
    if (drune::scenes::currentScene == &scenes::cutscene_carnival::Cutscene_Carnival ||
        systems::credits::state.creditsSys)
        b |= 8192;
    if (systems::credits::state.creditsSys) b |= 16384;
    for (systems::actors::Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::wurminnards::DavoGateImpl &&
            systems::actors::dataOf<actors::wurminnards::DavoGate>(a).open) {
            b |= 32768;
            break;
        }
    return b;
}

// The things of a fight the screen shows, with what they show of themselves.
void publishFight(hw::SharedHardwareBlock* mem) {
    namespace actors = systems::actors;
    namespace mc = ::actors::mamacuda;
    constexpr uint32_t kCountWord = 0x31E, kFirst = 0x320, kSize = 10, kMax = 22;
    uint32_t n = 0;
    auto put = [&](const actors::Actor* a, uint16_t what, uint16_t shows) {
        const uint32_t at = kFirst + n * kSize;
        mem->reg16(at) = what;
        mem->reg16(at + 2) = static_cast<uint16_t>((a->body.x >> 8) + a->body.w / 2);
        mem->reg16(at + 4) = static_cast<uint16_t>((a->body.y >> 8) + a->body.h / 2);
        mem->ioRegisters[at + 6] = static_cast<uint8_t>(a->body.w);
        mem->ioRegisters[at + 7] = static_cast<uint8_t>(a->body.h);
        mem->reg16(at + 8) = shows;
        ++n;
    };
    auto robot = [](const actors::Actor* a) {
        return a->impl == &::actors::prisonbot::PrisonBotImpl || a->impl == &::actors::robots::ScanBotImpl;
    };
    auto drop = [](const actors::Actor* a) { return a->impl == &::actors::acid_drip::AcidDripImpl; };
    // The robots and drops near the player first (the list may fill up
    // with bats).
    const auto& p = systems::player::state;
    for (actors::Actor* a = actors::firstActor(); a && n < kMax; a = actors::nextActor(a)) {
        if (!(robot(a) || drop(a)) || !p.playerSys) continue;
        const int64_t dx = (a->body.x >> 8) - p.center.x, dy = (a->body.y >> 8) - p.center.y;
        if (dx < -400 || dx > 400 || dy < -300 || dy > 300) continue;
        if (robot(a))
            put(a, 12, 0);
        else {
            const ::actors::acid_drip::Drop d = ::actors::acid_drip::dropOf(a);
            put(a, 13,
                static_cast<uint16_t>((d.state & 3) | std::clamp<int64_t>(d.timer, 0, 63) << 2 |
                                      std::clamp<int32_t>(d.velY / 8, 0, 255) << 8));
        }
    }
    // The core beast's face and its laser first (the eggs' creatures may fill the list).
    for (actors::Actor* a = actors::firstActor(); a && n < kMax; a = actors::nextActor(a)) {
        if (a->impl != &::actors::biggie::BiggieFaceImpl) continue;
        const ::actors::biggie::FaceView v = ::actors::biggie::faceView(a);
        put(a, 20, static_cast<uint16_t>((v.laserState & 15) | (v.beamState & 15) << 4));
    }
    // The council members first (the fragments may fill the list).
    for (actors::Actor* a = actors::firstActor(); a && n < kMax; a = actors::nextActor(a)) {
        if (a->impl != &::actors::council::CouncilMemberImpl) continue;
        namespace council = ::actors::council;
        const council::CouncilMember& m = council::memberOf(a);
        put(a, 18,
            static_cast<uint16_t>((m.action & 15) | (m.flags & council::mfCharged ? 16 : 0) |
                                  (std::clamp<int32_t>(m.health, 0, 127) << 8) | (council::facingLeft(a) ? 0x8000 : 0)));
    }
    namespace ld = ::actors::laserdrillboss;
    if (actors::Actor* d = ld::state.curLaserDrill; d && n + 2 <= kMax) {
        put(d, 14, ld::drillView(d).subState);
        if (actors::Actor* m = ld::mouthOf(d)) put(m, 15, ld::mouthView(m).state);
    }
    auto drill = [](const actors::Actor* a) {
        return a->impl == &::actors::laserdrillboss::LaserDrillBossImpl ||
               a->impl == &::actors::laserdrillboss::LaserDrillMouthImpl;
    };
    for (actors::Actor* a = actors::firstActor(); a && n < kMax; a = actors::nextActor(a)) {
        uint16_t what = 0, shows = 0;
        if (robot(a) || drop(a) || drill(a)) continue;
        if (a->impl == &mc::MamacudaImpl) {
            const mc::Mamacuda& m = mc::bossOf(a);
            what = 1;
            shows = static_cast<uint16_t>(m.action | (m.state & 3) << 8 | (mc::facingLeftBoss(a) ? 0x8000 : 0));
        } else if (a->impl == &mc::MamacudaNoseImpl) {
            what = 2;
            shows = mc::noseOf(a).state;
        } else if (a->impl == &mc::MamacudaPilotImpl) {
            what = 3;
            shows = mc::pilotOf(a).active ? 1 : 0;
        } else if (a->impl == &::actors::npcs::goon::GoonImpl) {
            what = 4;
        } else if (a->impl == &::actors::goonzbomb::GoonzBombImpl) {
            what = 5;
        } else if (a->impl == &::actors::shadebeam::ShadeBeamImpl) {
            what = 6;
        } else if (a->impl == &::actors::ostrovanboss::BossBearImpl) {
            namespace ob = ::actors::ostrovanboss;
            const ob::View v = ob::view(a);
            what = 9;
            shows = static_cast<uint16_t>((v.state & 31) | (v.bearIndex & 1) << 8 | (ob::state.fight.phase & 7) << 9 |
                                          (v.facingRight ? 0 : 0x8000));
        } else if (a->impl == &::actors::homingmissile::HomingMissileImpl) {
            what = 10;
        } else if (a->impl == &::actors::fallingplatform::FallingPlatformImpl) {
            what = 11;
            shows = ::actors::fallingplatform::viewOf(a).state;
        } else if (a->impl == &::actors::pickup::PickupItemImpl) {
            what = 8;
        } else if (a->impl == &::actors::council::CouncilMemberImpl || a->impl == &::actors::biggie::BiggieFaceImpl) {
            continue;  // listed first
        } else if (a->impl == &::actors::council::FallingFragmentImpl) {
            what = 19;
        } else if (a->flags & (actors::afShootable | actors::afCapturable)) {
            what = 7;
        }
        if (!what) continue;
        put(a, what, shows);
    }
    // The totem's stones, as they show.
    if (const auto* totem = systems::totummy::state.totummySys)
        for (int c = 0; c < systems::totummy::kComponents && n < kMax; ++c, ++n) {
            const auto& stone = totem->sets[0].components[c];
            const uint32_t at = kFirst + n * kSize;
            mem->reg16(at) = 17;
            mem->reg16(at + 2) = static_cast<uint16_t>(c);
            mem->reg16(at + 4) = static_cast<uint16_t>(stone.frame / 4);
            mem->ioRegisters[at + 6] = 0;
            mem->ioRegisters[at + 7] = 0;
            mem->reg16(at + 8) = stone.solved;
        }
    // The shots and thrown weapons that hurt him, near him, last (in what room is left).
    for (actors::Actor* a = actors::firstActor(); a && n < kMax; a = actors::nextActor(a)) {
        namespace hp = ::actors::huntdowngang_projectiles;
        const bool thrown = a->impl == &hp::VuviRevurAxeImpl || a->impl == &hp::RarevuBoomerangImpl ||
                            a->impl == &hp::RivezeKnifeImpl;
        const bool shot = a->impl == &::actors::bullet::BulletImpl &&
                          actors::dataOf<::actors::bullet::Bullet>(a).hostile;
        if (!(thrown || shot) || !p.playerSys) continue;
        const int64_t dx = (a->body.x >> 8) - p.center.x, dy = (a->body.y >> 8) - p.center.y;
        if (dx < -240 || dx > 240 || dy < -160 || dy > 160) continue;
        const int32_t vx = shot ? actors::dataOf<::actors::bullet::Bullet>(a).vel.x : hp::view(a).velX;
        put(a, 21, vx < 0 ? 0x8000 : 0);
    }
    mem->reg16(kCountWord) = static_cast<uint16_t>(n);
}

// The rhythm game's notes, as they scroll toward the receptors.
bool publishNotes(hw::SharedHardwareBlock* mem) {
    namespace rg = scenes::rhythm_game;
    constexpr uint32_t kCountWord = 0x31E, kFirst = 0x320, kSize = 10, kMax = 22;
    if (drune::scenes::currentScene != &rg::RhythmGame || !rg::state.vars) return false;
    const rg::RhythmGameVars& g = *rg::state.vars;
    uint32_t n = 0;
    for (int i = 0; i < g.noteCount && n < kMax; ++i) {
        const auto& note = g.notes[i];
        if (note.state == 0) continue;
        const uint32_t at = kFirst + n * kSize;
        mem->reg16(at) = 16;
        mem->reg16(at + 2) = static_cast<uint16_t>(note.x >> 4);
        mem->reg16(at + 4) = note.lane;
        mem->ioRegisters[at + 6] = note.state;
        mem->ioRegisters[at + 7] = 0;
        mem->reg16(at + 8) = static_cast<uint16_t>((note.previousX - note.x) >> 4);
        ++n;
    }
    mem->reg16(kCountWord) = static_cast<uint16_t>(n);
    return true;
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
    mem->reg16(0x31A) = static_cast<uint16_t>(s.shards);
    mem->reg16(0x31C) = static_cast<uint16_t>(s.shards >> 16);
    mem->reg16(0x3FC) = s.friendCount;
    mem->reg16(0x3F8) = static_cast<uint16_t>(drune::systems::camera::cameraOffset.x);
    mem->reg16(0x3FA) = static_cast<uint16_t>(drune::systems::camera::cameraOffset.y);
    namespace gun = ::actors::chargeshot;
    mem->reg16(0x3F6) = static_cast<uint16_t>((in && gun::hasChargedHyperbeam() ? 1 : 0) |
                                              (in && gun::isFiringHyperbeam() ? 2 : 0));
    if (!publishNotes(mem)) publishFight(mem);
    namespace bar = systems::bosshealthbar;
    const bar::BossHealthbarSys* hb = bar::state.bossHealthbarSys;
    mem->reg16(0x318) = hb && hb->targetY == bar::kShownY && hb->barCount > 0 ? hb->bars[0].value : 0;
    feetprobe::recordPlayedDraws();
}

void start(hw::SharedHardwareBlock*) {}

}  // namespace

const probe::SceneStart probe::sceneStart = {start, publish};
