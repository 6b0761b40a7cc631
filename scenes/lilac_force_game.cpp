/*
 * Runs one flight of the arcade shooter as a state machine: setGameState does the entry work of a
 * state, and update calls that state's per-frame step, which decides when to move on. Flight goes
 * toward lower z, so the spawner places rows at falling depths ahead of the camera, and the entity
 * walk removes what is left behind it. A frame that is not frozen moves the ship first, then the
 * camera, then spawns, collides and sorts, so later steps work on fresh positions. The run's data
 * sits in vars, built by show and freed by hide.
 */
#include "scenes/lilac_force_game.h"

#include <algorithm>
#include <cstdlib>

#include "actors/shard/counter.h"
#include "actors/shard/shard.h"
#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "gameinput.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/irq.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "korri/video.h"
#include "main.h"
#include "minigames/dozidozivo/dozidozivo_shards.h"
#include "minigames/dozidozivo/mode7.h"
#include "minigames/dozidozivo/sky.h"
#include "minigames/general/minigame_rank_tools.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "systems/overlay.h"
#include "systems/visuals/framework.h"

namespace scenes::lilac_force_game {

GameModuleState state;

namespace {

namespace m7 = minigames::dozidozivo::mode7;
namespace sky = minigames::dozidozivo::sky;
namespace borders = minigames::dozidozivo::borders;
namespace ent = minigames::dozidozivo::dozidozivo_entities;
namespace shipm = minigames::dozidozivo::ship;
namespace bar = minigames::dozidozivo::dozidozivo_scorebar;
namespace payout = minigames::dozidozivo::dozidozivo_shards;
namespace rumbler = drune::systems::rumbler;
namespace audio = drune::audio;
namespace reg = hw::reg;
namespace math3d = minigames::dozidozivo::math3d;
namespace pm = korri::kit::pal_manager;
using m7::Vec3i;

// BG2: affine size 1, priority 3, character block 2, screen block 28, wrapping.
constexpr uint16_t kFloorControl = 1u << 14 | 1u << 13 | 28u << 8 | 2u << 2 | 3u;
// Bits 8 to 12 of the display control switch BG0 to BG3 and the objects, so the mask 0x1F00 clears
// the whole set and leaves the mode and window bits alone.
constexpr uint16_t kShowBg2 = 1u << 10;
constexpr uint16_t kShowObjects = 1u << 12;
constexpr uint16_t kLayersMask = 0x1F00;
// BG3 and objects, window 0 and one-dimensional sprite tiles.
constexpr uint16_t kDisplay = 24u << 8 | 0x2040;
constexpr uint32_t kFloorColours = 8770, kFloorPulseColours = 8738;  // byte offsets in the palette data
// A bank is 16 colours, so the floor's colours begin at entry 64 of the colour buffer.
constexpr int kFloorBank = 4;
constexpr int32_t kPulseEvent = 42;

// Both edges close to the same value, so they meet there.
constexpr int32_t kBorderOpenTop = -10240, kBorderOpenBottom = 46080, kBorderClosed = 18944;
constexpr int32_t kShipStartHeight = 0x2000, kShipStartZ = 12800;
// Side posts stand at 51200, outside the widest scattered row (43008), one pair per 128000 of
// depth.
constexpr int32_t kPillarStart = 256000, kPillarStep = 128000, kPillarX = 51200;
// Behind means added to z, because the ship flies toward lower z.
constexpr int32_t kCameraBehind = 0x10000, kCameraAbove = 17920, kCameraSideMax = 38400;
constexpr int64_t kIntroYaw = 2560, kPlayPitch = 2560;
constexpr int32_t kIntroHeight = 0x20000, kIntroZ = 128000, kIntroLanding = 34304, kAdvance = 512;
// Counted from the start of the launch: the camera coasts for 29 frames, then closes in on the
// ship until frame 90.
constexpr int64_t kLaunchFrames = 90, kLaunchGlide = 30;

constexpr audio::Sfx kSfxGraze = 118, kSfxCrash = 59, kSfxTargetA = 131, kSfxTargetB = 120, kSfxClose = 86,
                     kSfxBlank = 87;

// Valid between show and hide; entry points that can run outside that span test vars first.
DozidOzivoGameVars& v() { return *vars; }
int32_t random(int32_t n) { return korri::utils::randomBelow(n); }

// True in the one frame a key goes down, since a key held over from the frame before is masked
// out. k is the key's bit number.
bool pressed(gameinput::GameKey k) {
    const gameinput::PlayerControls& c = gameinput::controls[0];
    return ((c.keysNow & ~c.keysBefore) >> k) & 1;
}

void rumble(int32_t strength, int32_t decay, int64_t hold) { rumbler::setRumble(v().rumble, strength, decay, hold, 0); }

// The total is capped before it reaches the bar, so neither the stored nor the displayed score
// passes kMaxScore.
void addScore(int64_t points) {
    DozidOzivoGameVars& g = v();
    g.score = std::min(g.score + points, kMaxScore);
    bar::updateScore(&g.scoreBar, g.score);
}

// The level is held by the run, the ship and the bar, so changes go through here to keep the three
// equal. The range is up to the callers: losses stop at 1, gains at kMaxLevel outside the hidden
// mode.
void setLevel(int64_t level) {
    DozidOzivoGameVars& g = v();
    g.level = level;
    shipm::setLevel(&g.ship, level);
    bar::updateLevel(&g.scoreBar, level);
}

// An angle eased toward its goal: a sixteenth of the way while far off, 10
// at a time closer in, and snapped when nearly there.
int64_t easeAngle(int64_t angle, int64_t goal) {
    // The ranges join without a jump: at 160 a sixteenth is 10. From 2560 to 0 the first step is
    // 160; from 25 the angle goes to 15, 5, then 0. The exact landing matters, as updateIntro
    // compares the angles for equality.
    const int64_t d = goal - angle;
    const int64_t dist = std::abs(d);
    if (dist >= 160) return angle + d / 16;
    if (dist >= 10) return angle + (d > 0 ? 10 : -10);
    return goal;
}

// Toward the goal by a share of the distance (the share's divisor), at least
// `least`, never past it.
int32_t glide(int32_t value, int32_t goal, int32_t divisor, int32_t least) {
    // The minimum lets the value arrive, since a pure share shrinks to 0 near the goal. In the
    // intro the height starts at 131072 with 34304 as goal: the first step is 96768 / 16 = 6048,
    // the late ones are 256.
    const int32_t step = std::max(std::abs(goal - value) / divisor, least);
    return math3d::toward(value, goal, step);
}

// True once depth z is less than kReach ahead of the camera; depths already passed count as well.
bool withinReach(int32_t z) { return z > m7::camera3d.z - kReach; }

// New entities go to the front because they are placed far ahead and the list runs far to near.
// sortPass mends the exceptions.
void spawn(uint8_t kind, Vec3i at) {
    LilacEntity e;
    ent::createEntity(at, kind, &e);
    v().entities.push_front(e);
}

// Debris starts near the ship, so the front of the list is the wrong depth for it and sortPass has
// to move it back. At the front it does come first when limitDebris counts which pieces stay.
void spawnDebris(void (*make)(Vec3i, ent::Velocity, LilacEntity*), Vec3i at, ent::Velocity vel) {
    LilacEntity e;
    make(at, vel, &e);
    v().entities.push_front(e);
}

void spawnSidedDebris(void (*make)(Vec3i, ent::Velocity, bool, LilacEntity*), Vec3i at, ent::Velocity vel, bool side) {
    LilacEntity e;
    make(at, vel, side, &e);
    v().entities.push_front(e);
}

// Throws the ship's parts from its position: a cockpit, two wings and two engines. With side false
// a piece starts at +x with a sideways speed of 0 or more, with true at -x with 0 or less, so the
// pairs part and do not cross.
void breakUp() {
    const shipm::LilacShip& s = v().ship;
    const Vec3i at = {s.obj.x, s.obj.y, s.obj.z};
    // Both ends are included: 1024 to 1536 is a draw from 513 values.
    auto between = [](int32_t low, int32_t high) { return random(high - low + 1) + low; };
    {
        const int32_t x = between(-1280, 1280), y = between(1024, 1536), z = between(512, 1280);
        spawnDebris(ent::createCockpitDebris, at, {x, y, z});
    }
    for (bool side : {false, true}) {
        const int32_t x = side ? between(-1792, 0) : between(0, 1792), y = between(512, 1024), z = between(-1280, 1280);
        spawnSidedDebris(ent::createWingDebris, {at.x + (side ? -5120 : 5120), at.y, at.z}, {x, y, z}, side);
    }
    for (bool side : {false, true}) {
        const int32_t x = side ? between(-1792, 0) : between(0, 1792), y = between(768, 1536), z = between(1024, 1536);
        spawnSidedDebris(ent::createEngineDebris, {at.x + (side ? -2048 : 2048), at.y, at.z + 2048}, {x, y, z}, side);
    }
}

// Calls the entity's own destroy while the node still exists, then removes the node. The iterator
// is dead afterwards, so a walk must take its successor before calling this.
void destroyEntity(std::list<LilacEntity>::iterator it) {
    ent::destroy(&*it);
    v().entities.erase(it);
}

void scorecardClosed() {
    // The test covers a card that closes once the run's data is gone.
    if (vars) setGameState(gsPayout);
}

void results() {
    DozidOzivoGameVars& g = v();
    uint32_t& best = savedata::sav.dozidOzivoBestScore;
    bool newRecord = false;
    // A higher score is saved whatever its size, but counts as a record just from 100,000 up:
    // 50,000 over a best of 40,000 is stored without the announcement.
    if (g.score > static_cast<int32_t>(best)) {
        best = static_cast<uint32_t>(g.score);
        newRecord = g.score > 99999;
    }
    if (!systems::overlay::state.overlaySys) openOverlaySys();
    // The card gets the score in 256ths without overflow: the maximum of
    // 9,999,999 points is past what 32 bits hold.
    systems::overlay::showScorecardPopup(minigames::general::minigame_rank_tools::mkDozidOzivo, scorecardClosed, true,
                                         g.score * 256, newRecord);
    g.spawnerState = spIdle;
    openShardSys(1);
    // The title's show finds the counter open and clears this flag again.
    if (actors::shard::hud.shardSys) actors::shard::hud.shardSys->flags = drune::systems::sfGlobal;
    actors::shard::hud.forceSparkles = true;
    actors::shard::showCounter(actors::shard::kForever);
    // Points past the first 20,000 are paid at one per 250: a score of 45,000 gives 25,000 / 250 =
    // 100, and a remainder is dropped.
    openDozidOzivoPayoutSys({40960, 23040}, {0, 0}, (g.score - 20000) / 250);
}

// ---------------------------------------------------------------- per state

void updateIntro() {
    m7::M7Camera& c = m7::camera3d;
    DozidOzivoGameVars& g = v();
    // Exact equality works because easeAngle and glide both land on their goals. The slowest of
    // the three decides how long the swoop lasts.
    if (c.yaw == 0 && c.pitch == kPlayPitch && c.y == kIntroLanding) {
        setGameState(gsLaunch);
        return;
    }
    // The ship is kept with the camera during the swoop; the entry to gsLaunch then puts it 25600
    // ahead.
    g.ship.obj.z = c.z;
    m7::m7_set_rotation(easeAngle(c.yaw, 0), easeAngle(c.pitch, kPlayPitch));
    c.y = glide(c.y, kIntroLanding, 16, 256);
    c.z -= kAdvance;
}

void updateLaunch() {
    m7::M7Camera& c = m7::camera3d;
    DozidOzivoGameVars& g = v();
    ++g.frameCounter;
    if (g.frameCounter < kLaunchGlide) {
        c.z -= kAdvance;
    } else {
        // Aims at the same distance behind and above the ship that updatePlay uses, so the change
        // to play needs no large jump. The gap shrinks by a quarter per frame, but by at least
        // 2304 in depth and 1024 in height.
        c.z = glide(c.z, g.ship.obj.z + kCameraBehind, 4, 2304);
        c.y = glide(c.y, g.ship.obj.y + kCameraAbove, 4, 1024);
    }
    if (g.frameCounter >= kLaunchFrames) setGameState(gsPlay);
}

void updatePlay() {
    m7::M7Camera& c = m7::camera3d;
    DozidOzivoGameVars& g = v();
    const shipm::LilacShip& s = g.ship;
    // The camera leads the ship by three times its speed, sideways and in height. Sideways it
    // stops at 38400 either way, even if the ship is farther out.
    c.x = std::clamp(s.obj.x + 3 * s.vx, -kCameraSideMax, kCameraSideMax);
    c.z = s.obj.z + kCameraBehind;
    c.y = s.obj.y + 3 * s.vy + kCameraAbove;
    m7::m7_set_rotation(c.yaw, c.pitch);
    const int32_t dz = g.lastShipZ - s.obj.z;
    g.lastShipZ = s.obj.z;
    // Times 64 and shifted by 16 is a division by 1024: 5000 of depth gives 4, and the rest is
    // dropped, not carried over. At level 2 those 4 earn 4 * 3 = 12 points.
    const int32_t distance = static_cast<int32_t>((static_cast<uint32_t>(std::abs(dz)) * 64u) >> 16);
    addScore(static_cast<int64_t>(distance) * (g.level + 1));
}

void updateCrashed() {
    m7::M7Camera& c = m7::camera3d;
    const shipm::LilacShip& s = v().ship;
    // Set on the wreck, turned by 100, then pushed back along its own axis: the camera circles at
    // a constant distance. Starting from the wreck each time keeps the push from adding up.
    c.x = s.obj.x;
    c.y = s.obj.y;
    c.z = s.obj.z;
    m7::m7_set_rotation(c.yaw + 100, c.pitch);
    m7::m7_translate_local({0, 0, kCameraBehind});
    // There is no time limit; the circling goes on until one of the two keys is pressed.
    if (pressed(gameinput::gkConfirm) || pressed(gameinput::gkCancel)) setGameState(gsClosing);
}

void updateClosing() {
    DozidOzivoGameVars& g = v();
    // frameCounter was zeroed on entry. The backdrop goes from the sky colour to the border colour
    // over 32 frames and then holds; the state ends when the fade is full and the borders are in
    // place, whichever takes longer.
    const uint32_t alpha = static_cast<uint32_t>(std::min<int64_t>(g.frameCounter, 32));
    const uint16_t from = clrSky, to = clrBorder;
    korri::video::clrBlend(&from, &to, pm::colorBuf, 1, alpha);
    ++g.frameCounter;
    if (borders::atTarget(&g.borders) && alpha == 32) setGameState(gsBlank);
}

void updateBlank() {
    // The entry to gsBlank switched the layers off, and this runs one update later: objects alone
    // come back, and bit 4 of WINOUT lets them show outside window 0 as well.
    korri::reg16(reg::WINOUT) = 16;
    drune::scenes::display = static_cast<uint16_t>((drune::scenes::display & ~kLayersMask) | kShowObjects);
    setGameState(gsResults);
}

void updatePayout() {
    if (!payout::payoutIsFinished()) return;
    // gsDone has no per-frame step, so the change of scene is requested once even if updates still
    // follow.
    setGameState(gsDone);
    goToDozidOzivoTitle();
}

// The walk over the list after the frame's moves: each entity updated; in
// play the ones that fell behind the camera go (a missed target costs two
// levels), and while the ship can be hit the others are tested against it.
void walkEntities() {
    DozidOzivoGameVars& g = v();
    Hitbox3d shipBox;
    shipm::hitbox(&g.ship, &shipBox);
    for (auto it = g.entities.begin(); it != g.entities.end();) {
        LilacEntity& e = *it;
        ent::update(&e);
        // A larger z than the camera's lies behind it. Outside gsPlay this test removes nothing,
        // so the pieces of a wreck stay while the camera circles.
        if (g.gameState == gsPlay && e.obj.z > m7::camera3d.z) {
            const bool target = e.kind == ent::ekTarget;
            auto next = std::next(it);
            destroyEntity(it);
            it = next;
            if (target) {
                audio::playSound(kSfxGraze);
                // Stops at 1, so levels 2 and 3 both drop to 1.
                setLevel(std::max<int64_t>(g.level - 2, 1));
                m7::m7_cameraShake(512, 51);
                rumble(256, 25, 2);
            }
            continue;
        }
        if (shipm::isAffectable(&g.ship) && e.kind != ent::ekDebris) {
            Hitbox3d box;
            ent::hitbox(&e, &box);
            // A handler returns false to have the entity removed. It may itself add debris at the
            // front or erase debris, so the successor is read after the call; the current node is
            // not debris and survives it.
            if (minigames::dozidozivo::math3d::collide(box, shipBox) && !handleCollisionProcs[e.kind & 3](&e, box)) {
                auto next = std::next(it);
                destroyEntity(it);
                it = next;
                continue;
            }
        }
        ++it;
    }
}

// Starts from fresh data, dropping what an earlier run left. maxModeActive is outside that data
// and picks the ship's picture below.
void show() {
    vars.reset();
    vars = std::make_unique<DozidOzivoGameVars>();
    DozidOzivoGameVars& g = v();
    bar::init(&g.scoreBar);
    // BG2 is left out here and switched on by draw, so the floor does not appear before the first
    // draw.
    drune::scenes::display = kDisplay;
    // Inside window 0 the layers, objects and effects are enabled; outside it nothing is.
    korri::reg16(reg::WININ) = 0x3F;
    korri::reg16(reg::WINOUT) = 0;
    borders::init(&g.borders, kBorderOpenTop, kBorderOpenBottom);
    korri::reg16(reg::BG2CNT) = kFloorControl;
    systems::visuals::loadBackground(2, korri::backgrounds::bgDozidozivoFloor);
    korri::reg16(reg::BG2HOFS) = 0;
    korri::reg16(reg::BG2VOFS) = 0;
    audio::setSongEventHandler([](int32_t event) { musicEventCallback(event); });
    pm::colorBuf[0] = clrSky;
    // Alpha blending with BG2 as first target and the other layers, the objects and the backdrop
    // as second. 4096 gives the floor a weight of 0 and what lies beneath it 16 of 16, so the
    // floor starts out transparent.
    korri::reg16(reg::BLDCNT) = 0x40 | 4 | 59u << 8;
    korri::reg16(reg::BLDALPHA) = 4096;
    shipm::init(&g.ship, {0, kShipStartHeight, kShipStartZ},
                maxModeActive ? korri::graphics::gfxShooterShipHidden : korri::graphics::gfxShooterShip);
    ent::setupObstacleSystem();
    g.spawnerState = spIdle;
    g.pillarZ = kPillarStart;
    g.patternsLeft = 0;
    // Comes before setGameState(gsIntro), which places the camera for the swoop; a later reset
    // would undo that.
    m7::m7_reset_camera();
    setGameState(gsIntro);
    customVBlank = m7::m7_vblank;
    g.freezeFrames = 0;
    korri::irq::put(korri::irq::iiHBlank, m7::m7_hbl_floor);
    audio::setMusicFade(5, 204);
    g.rumble = rumbler::createRumble(-1);
}

// On the normal way out gsBlank has already removed the callbacks and entities; a scene left
// earlier has them removed here.
void hide() {
    if (!vars) return;
    DozidOzivoGameVars& g = v();
    borders::destroy(&g.borders);
    shipm::destroy(&g.ship);
    bar::destroy(&g.scoreBar);
    ent::destroyObstacleSystem();
    despawnEverything();
    rumbler::destroyRumble(g.rumble);
    if (systems::overlay::state.overlaySys) systems::overlay::overlaySys_Procs_close();
    audio::setSongEventHandler(nullptr);
    customVBlank = nullptr;
    korri::irq::del(korri::irq::iiHBlank);
    // Back to the identity matrix, 256 being 1.0, with a zero origin, so the next user of an
    // affine BG2 does not inherit the floor's last values.
    korri::reg16(reg::BG2PA) = 256;
    korri::reg16(reg::BG2PA + 2) = 0;
    korri::reg16(reg::BG2PA + 4) = 0;
    korri::reg16(reg::BG2PA + 6) = 256;
    korriMem()->reg32(reg::BG2X) = 0;
    korriMem()->reg32(reg::BG2Y) = 0;
    vars.reset();
}

void update() {
    if (!vars) return;
    DozidOzivoGameVars& g = v();
    updateFloorPulse();
    // A freeze stops the ship, camera and entities but not the floor's pulse, updated above. A
    // crash sets 2: the rest of the crash frame still runs, then two updates are skipped.
    if (g.freezeFrames > 0) {
        --g.freezeFrames;
        return;
    }
    borders::update(&g.borders);
    shipm::update(&g.ship);
    switch (g.gameState) {
        case gsIntro: updateIntro(); break;
        case gsLaunch: updateLaunch(); break;
        case gsPlay: updatePlay(); break;
        case gsCrashed: updateCrashed(); break;
        case gsClosing: updateClosing(); break;
        case gsBlank: updateBlank(); break;
        case gsPayout: updatePayout(); break;
        default: break;
    }
    // A state step can leave the scene, which frees the run's data and would leave g dangling.
    if (!vars) return;
    bar::update(&g.scoreBar);
    updateSpawner();
    sky::updateSky();
    ent::updateObstacleSystem();
    m7::m7_update_camera();
    walkEntities();
    sortPass(g.entities);
}

void draw() {
    if (!vars) return;
    DozidOzivoGameVars& g = v();
    // Relies on the order of GameState: from gsBlank on the entities and borders are gone.
    if (g.gameState >= gsBlank) return;
    drune::scenes::display |= kShowBg2;
    m7::m7_draw();
    sky::drawSky();
    ent::drawObstacleSystem();
    borders::draw(&g.borders);
    // The list is split at the ship: what is at its depth or beyond is drawn before it, the nearer
    // rest after it. Until sorting has caught up, a farther entity listed behind a nearer one
    // lands in the second part.
    auto it = g.entities.begin();
    for (; it != g.entities.end() && it->obj.z <= g.ship.obj.z; ++it) ent::draw(&*it);
    shipm::draw(&g.ship);
    for (; it != g.entities.end(); ++it) ent::draw(&*it);
    bar::draw(&g.scoreBar);
}

// ---------------------------------------------------------------- the rows of each section

int32_t scatterX(bool firstRow) {
    // Draws from -43008 to 43008. For the first row of a section the draw repeats until it is more
    // than 8191 from the centre, which keeps the middle open on entry: 5000 is rejected, -9000 is
    // kept.
    int32_t x;
    do x = random(86017) - 43008;
    while (firstRow && x >= -8191 && x <= 8191);
    return x;
}

// Places the row at spawnZ and moves spawnZ on by the pattern's spacing. patternParam has a
// different meaning in each pattern, so setSpawnerState resets it for scatter, funnel and slalom.
void placeRow() {
    DozidOzivoGameVars& g = v();
    const int32_t z = g.spawnZ;
    switch (g.spawnerState) {
        case spScatter: {
            // patternParam counts rows in steps of 256; here just its 0 matters, marking the first
            // row. A section of 512000 at 51200 apart holds ten rows.
            const int32_t x = scatterX(g.patternParam == 0);
            spawn(ent::ekObstacle, {x, 0, z});
            g.patternParam += 256;
            // The countdown runs 0, 2, 1, 0, which puts a gem in rows 1, 4, 7 and 10. The draw
            // repeats until the gem is at least 8192 sideways from the post.
            if (g.gemCountdown < 1) {
                int32_t gx;
                do gx = scatterX(false);
                while (std::abs(gx - x) < 8192);
                const int32_t h = random(2) ? 12288 : 4096;
                spawn(ent::ekGem, {gx, h, z});
                g.gemCountdown = 2;
            } else {
                --g.gemCountdown;
            }
            g.spawnZ -= 51200;
            break;
        }
        case spFunnel: {
            // The posts close in from both sides: 43008, 34816, 26624, 18432, then 14336, where
            // the parameter holds at 896. Seven rows fit in the section, so the last three stand
            // at 14336.
            const int32_t x = g.patternParam * 32 - 43008;
            spawn(ent::ekObstacle, {x, 0, z});
            spawn(ent::ekObstacle, {-x, 0, z});
            g.patternParam = math3d::toward(g.patternParam, 896, 256);
            g.spawnZ -= 38400;
            break;
        }
        case spSlalom: {
            // The wave is read from the camera's depth and repeats after 512 * 512 = 262144 of
            // flight. The opening follows it by at most 6400 per row, little against the 32768
            // between its posts, so the openings of neighbouring rows overlap.
            const int32_t s = sin_lut[(m7::camera3d.z >> 9) & 511] >> 4;
            const int32_t goal = (s * 38400) >> 8;
            g.patternParam = math3d::toward(g.patternParam, goal, 6400);
            spawn(ent::ekObstacle, {g.patternParam - 16384, 0, z});
            spawn(ent::ekObstacle, {g.patternParam + 16384, 0, z});
            // A gem in the middle of the opening in alternate rows, beginning with the first.
            if (g.gemCountdown < 1) {
                spawn(ent::ekGem, {g.patternParam, 8192, z});
                g.gemCountdown = 1;
            } else {
                --g.gemCountdown;
            }
            g.spawnZ -= 51200;
            break;
        }
        case spWalls: {
            // Used as a sign here, 256 or -256. Walls do not reset it on entry, so a value left by
            // another pattern becomes 256, while an earlier walls section is continued on the
            // other side.
            if (std::abs(g.patternParam) != 256) g.patternParam = 256;
            const int32_t p = g.patternParam;
            // With p = -256 the posts stand at 0, -12800, -25600 and -38400, a wall from the
            // centre to one side. One gem waits at 25600 on the open side, the other in the centre
            // 64000 farther on, halfway to the next wall.
            for (int32_t step : {0, 12800, 25600, 38400}) spawn(ent::ekObstacle, {(p * step) >> 8, 0, z});
            g.patternParam = -p;
            const int32_t h = random(2) ? 12288 : 4096;
            spawn(ent::ekGem, {-((p * 25600) >> 8), h, z});
            spawn(ent::ekGem, {0, h, z - 64000});
            g.spawnZ -= 128000;
            break;
        }
        case spTarget:
            spawn(ent::ekTarget, {0, 8192, z});
            // Moves spawnZ past the section's end, so a target section holds one target.
            g.spawnZ -= 128000;
            break;
        default:
            break;
    }
}

void moduleInit() { state = {}; }

}  // namespace

// ---------------------------------------------------------------- the interface

void setGameState(uint8_t gameState) {
    DozidOzivoGameVars& g = v();
    m7::M7Camera& c = m7::camera3d;
    g.gameState = gameState;
    switch (gameState) {
        case gsIntro:
            g.spawnerState = spIdle;
            g.ship.controlsOn = false;
            c.x = 0;
            c.y = kIntroHeight;
            c.z = kIntroZ;
            m7::m7_set_rotation(kIntroYaw, 0);
            m7::m7_prep_horizon();
            c.horizon = 180;
            sky::bakeCamera3dIntoSkyOffset();
            break;
        case gsLaunch:
            g.spawnerState = spIdle;
            g.frameCounter = 0;
            g.ship.controlsOn = false;
            g.ship.obj.z = c.z - 25600;
            shipm::roll(&g.ship);
            break;
        case gsPlay:
            g.spawnZ = c.z - 512000;
            // A gap sets no length of its own, so the first section end is put at -256000 here. It
            // comes within reach once the camera passes z = 0, and as patternsLeft is still 0, a
            // target section follows.
            g.sectionEndZ = 0;
            setSpawnerState(spGap);
            g.sectionEndZ -= 256000;
            g.ship.controlsOn = true;
            // Without this, the first updatePlay would score the whole way from depth 0 to the
            // ship.
            g.lastShipZ = g.ship.obj.z;
            break;
        case gsCrashed:
            g.spawnerState = spIdle;
            g.freezeFrames = 2;
            shipm::die(&g.ship);
            if (!maxModeActive) {
                // Old debris goes first; in the other order limitDebris(0) would destroy the
                // ship's pieces too.
                limitDebris(0);
                breakUp();
            }
            break;
        case gsClosing:
            g.spawnerState = spIdle;
            m7::m7_cameraShake(2048, 51);
            borders::setTopTarget(&g.borders, kBorderClosed);
            borders::setBottomTarget(&g.borders, kBorderClosed);
            g.frameCounter = 0;
            audio::playSound(kSfxClose);
            break;
        case gsBlank:
            audio::playSound(kSfxBlank);
            despawnEverything();
            ent::releaseObstacleSystemPalettes();
            drune::scenes::display = static_cast<uint16_t>(drune::scenes::display & ~kLayersMask);
            // The layers go off in the register at once, before the callbacks and borders are
            // taken away.
            korri::reg16(reg::DISPCNT) = drune::scenes::display;
            audio::setSongEventHandler(nullptr);
            customVBlank = nullptr;
            korri::irq::del(korri::irq::iiHBlank);
            borders::destroy(&g.borders);
            break;
        case gsResults:
            results();
            break;
        default:
            break;
    }
}

void setSpawnerState(uint8_t s) {
    DozidOzivoGameVars& g = v();
    // A section starts where the last one ended, not at the camera, so sections join up whichever
    // frame the change falls in. sectionEndZ moves on by the section's length; for a gap the
    // caller adds it.
    const int32_t end = g.sectionEndZ;
    switch (s) {
        case spScatter:
            g.spawnZ = end;
            g.sectionEndZ -= 512000;
            g.patternParam = 0;
            g.gemCountdown = 0;
            break;
        case spFunnel:
            g.spawnZ = end;
            g.sectionEndZ -= 256000;
            g.patternParam = 0;
            break;
        case spSlalom:
            g.spawnZ = end;
            g.sectionEndZ -= 384000;
            g.patternParam = 0;
            g.gemCountdown = 0;
            break;
        case 5:
            g.spawnZ = end;
            break;
        case spWalls:
            g.spawnZ = end;
            g.sectionEndZ -= 640000;
            break;
        case spTarget:
            // Three patterns follow before the next target. The target stands 64000 into a section
            // of 128000, in its middle.
            g.patternsLeft = 3;
            g.spawnZ = end - 64000;
            g.sectionEndZ -= 128000;
            break;
        default:
            break;
    }
    g.spawnerState = s;
}

// After a target the order is gap, pattern, gap, pattern, gap, pattern, target, with a slalom
// joined to each funnel. One update makes at most one section change, one row and one pair of side
// posts.
void updateSpawner() {
    DozidOzivoGameVars& g = v();
    if (g.spawnerState != spIdle && withinReach(g.sectionEndZ)) {
        // Tested first, so a funnel gets its slalom even when no patterns are left.
        if (g.spawnerState == spFunnel) {
            setSpawnerState(spSlalom);
        } else if (g.patternsLeft < 1) {
            setSpawnerState(spTarget);
        } else if (g.spawnerState != spGap) {
            setSpawnerState(spGap);
            g.sectionEndZ -= 128000;
        } else {
            --g.patternsLeft;
            setSpawnerState(patternSelectionPool[random(3)]);
        }
    }
    // Comes after the section change, so a row that would fall on the section's end is no longer
    // placed by the old pattern.
    if (g.spawnerState != spIdle && g.spawnerState != spGap && withinReach(g.spawnZ)) placeRow();
    // Independent of the sections, so side posts already stand during the intro.
    if (withinReach(g.pillarZ)) {
        spawn(ent::ekObstacle, {-kPillarX, 0, g.pillarZ});
        spawn(ent::ekObstacle, {kPillarX, 0, g.pillarZ});
        g.pillarZ -= kPillarStep;
    }
}

void limitDebris(int64_t n) {
    std::list<LilacEntity>& list = v().entities;
    int64_t kept = 0;
    for (auto it = list.begin(); it != list.end();) {
        // The order of the tests keeps other kinds out of the count. With n = 0 the first piece
        // already goes; with 3 the first three stay.
        if (it->kind == ent::ekDebris && kept++ >= n) {
            auto next = std::next(it);
            destroyEntity(it);
            it = next;
        } else {
            ++it;
        }
    }
}

void despawnEverything() {
    std::list<LilacEntity>& list = v().entities;
    for (LilacEntity& e : list) ent::destroy(&e);
    list.clear();
}

void sortPass(std::list<LilacEntity>& list) {
    if (list.empty()) return;
    // One pass takes the nearest entity all the way to the end but moves a far one forward by a
    // single place, so a badly placed entity can need several frames.
    for (auto it = list.begin(), next = std::next(it); next != list.end(); it = next, ++next)
        if (it->obj.z > next->obj.z) std::swap(*it, *next);
}

bool handleCollisionObstacle(LilacEntity*, const Hitbox3d& box) {
    DozidOzivoGameVars& g = v();
    Hitbox3d shipBox;
    shipm::hitbox(&g.ship, &shipBox);
    // a is how far the ship must move right to get clear, b how far left; the smaller is the depth
    // of the graze. Post 100 to 120, ship 110 to 150: a = 10, b = 50, so it grazes and is pushed
    // right. With the ship at 104 to 144, a = 16 is over 13 and it crashes.
    const int64_t a = box.right - shipBox.left, b = shipBox.right - box.left;
    const int64_t overlap = a < b ? a : b;
    if (overlap > kOverlapToCrash) {
        setGameState(gsCrashed);
        audio::playSound(kSfxCrash);
        rumble(256, 10, 30);
        return true;
    }
    g.ship.vx += a < b ? 1024 : -1024;
    setLevel(std::max<int64_t>(g.level - 1, 1));
    m7::m7_cameraShake(512, 51);
    shipm::blink(&g.ship, 60);
    audio::playSound(kSfxGraze);
    rumble(204, 25, 10);
    return true;
}

bool handleCollisionGem(LilacEntity* e, const Hitbox3d&) {
    DozidOzivoGameVars& g = v();
    const Vec3i at = {e->obj.x, e->obj.y, e->obj.z};
    for (bool left : {false, true}) {
        const int32_t x = left ? random(513) - 1536 : random(513) + 1024;
        const int32_t y = random(513) + 256;
        // 281 to 384 in 256ths, about 1.1 to 1.5 times the ship's own speed, so the pieces outrun
        // it.
        const int32_t z = ((random(104) + 281) * g.ship.vz) >> 8;
        spawnDebris(ent::createGemDebris, at, {x, y, z});
    }
    // The two new pieces are at the front of the list, so they stay along with one older piece.
    limitDebris(3);
    m7::m7_cameraShake(256, 128);
    // 200 points at level 1, 1000 at level 5.
    addScore(g.level * 200);
    actors::shard::playShardSound();
    rumble(102, 12, 5);
    return false;
}

bool handleCollisionTarget(LilacEntity*, const Hitbox3d&) {
    DozidOzivoGameVars& g = v();
    shipm::roll(&g.ship);
    const int64_t level = g.level + 1;
    setLevel(maxModeActive ? level : std::min(level, kMaxLevel));
    audio::playSound(kSfxTargetA);
    audio::playSound(kSfxTargetB);
    rumble(153, 12, 30);
    // Removing the target here also keeps the walk from charging it as missed later.
    return false;
}

// walkEntities filters debris out before the lookup; this completes the table, so that kind & 3
// has an entry for each of its four values.
bool handleCollisionDebris(LilacEntity*, const Hitbox3d&) { return true; }

void updateFloorPulse() {
    DozidOzivoGameVars& g = v();
    // The offsets are halved because the palette data is read as 16-bit colours. A pulse of 256
    // blends at 32, one of 128 at 16. Blending comes before lowering, so a new pulse is seen once
    // at full strength; at a decay of 5 it is gone after 52 updates.
    korri::video::clrBlend(korriGfxPalData + kFloorColours / 2, korriGfxPalData + kFloorPulseColours / 2,
                           pm::colorBuf + 16 * kFloorBank, 16, static_cast<uint32_t>((g.floorPulse * 32) >> 8));
    g.floorPulse = math3d::toward(g.floorPulse, 0, g.floorPulseDecay);
}

bool musicEventCallback(int32_t event) {
    // Returns whether the event was used. The vars test covers events that arrive while no run
    // exists.
    if (event != kPulseEvent || !vars) return false;
    v().floorPulse = 256;
    v().floorPulseDecay = 5;
    return true;
}

constexpr drune::scenes::SceneObj DozidOzivoGame = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(DozidOzivoGame)

WENDLE_MODULE(640, scenes_lilac_force_game, moduleInit)
WENDLE_MODULE_STATE(scenes_lilac_force_game, state)

}  // namespace scenes::lilac_force_game
