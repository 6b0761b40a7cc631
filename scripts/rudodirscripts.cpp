/*
 * Runs the Rudodir mission as scripts that drive input, camera, fades, music and actors step by
 * step: one-shot hints, the spying on the council, the chase by the tentacle core, and the escape
 * that ends in the results. Progress passes between them through bits in the save's modeFlags; the
 * chase, for one, starts only after the spying has set its bit. The module's state remembers
 * whether the chase was already begun and which palette banks are kept out of a fade. Scripts that
 * wait hold actors through ActorRef and fetch them again, since an actor may be gone after a wait.
 */
#include "scripts/rudodirscripts.h"

#include <algorithm>

#include "actors/mech/trapdoor.h"
#include "actors/npcs/accessreader.h"
#include "actors/npcs/councilnpc.h"
#include "actors/npcs/goon.h"
#include "actors/npcs/planck.h"
#include "actors/npcs/roster.h"
#include "actors/decor/staticsprite.h"
#include "actors/obsidian/obsidian.h"
#include "actors/ostrovanboss/bear.h"
#include "actors/playerrudodir.h"
#include "actors/prop.h"
#include "actors/shardrock/shardrock.h"
#include "actors/tentacore/tentacore.h"
#include "actors/tentacore_chaser/chaser.h"
#include "drune/audio/music.h"
#include "drune/systems.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/camera.h"
#include "drune/systems/circularwindow.h"
#include "drune/systems/fader.h"
#include "drune/systems/transition.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scripts/places.h"
#include "scripts/steps.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/spawners.h"
#include "systems/visuals/parallax.h"
#include "systems/world.h"

namespace scripts::rudodirscripts {

// Holds startedFightBefore, which picks the short or long opening of the chase, and brightBanks,
// the mask that excludeFadeLayers leaves for includeFadeLayers.
constinit State state;
void moduleInit() { state = {}; }
WENDLE_MODULE(897, scripts_rudodirscripts, moduleInit)
WENDLE_MODULE_STATE(scripts_rudodirscripts, state)

namespace {

namespace cam = drune::systems::camera;
namespace fader = drune::systems::fader;
namespace player = systems::player;
namespace actorsys = systems::actors;
namespace gfx = korri::graphics;
namespace chaser = actors::tentacore_chaser;
namespace goon = actors::npcs::goon;
namespace db = systems::debris;
using actorsys::Actor;
using actorsys::ActorRef;
using drune::types::Vec2f;
using drune::types::Vec2i;

// Speaker ids for steps::say and steps::sayLines.
constexpr uint8_t kRudodir = 26, kTuvek = 65, kIntercom = 81, kCouncil = 102, kPlanck = 13;

// modeFlags
constexpr uint8_t kIntroPlayed = 1u << 1, kDoubleJumpHint = 1u << 2, kParachuteHint = 1u << 3, kCloakHint = 1u << 4,
                  kCouncilSpied = 1u << 5, kSentOn = 1u << 6;
constexpr uint32_t kReaderTried = 1u << 0;      // echelonFlags
constexpr uint16_t kCampaignDone = 1u << 10;    // outpostFlags: the mission's end marks it too
// The laboratory point is where the spying script sends the player; the spawn point is set once he
// has run in there.
constexpr int32_t kLaboratoryPoint = 11, kMissionSpawnPoint = 12;

// Actor positions count 256 to the pixel, so 1392 becomes 356352; code that reads a body shifts
// right by 8 to get back.
int32_t px(int32_t pixels) { return pixels * 256; }
bool asRudodir() { return player::isPlayerRudodir(); }
uint8_t& modeFlags() { return savedata::sav.modeFlags; }
void setModeFlag(uint8_t bit) { modeFlags() = static_cast<uint8_t>(modeFlags() | bit); }

// A one-shot hint of the mission: as Rudodir, once.
bool hintDue(uint8_t bit) {
    // The bit is set before the caller shows its scene, so a scene broken off halfway does not
    // come again. Another player form leaves the bit alone, and the hint stays due for Rudodir.
    if (!asRudodir() || (modeFlags() & bit)) return false;
    setModeFlag(bit);
    return true;
}

Vec2i centre(const Actor* a) { return steps::centreOf(a); }

// The custom focus's share of the view (x and y of 256).
void focusMix(int32_t x, int32_t y) { cam::state.customMix = {x, y}; }

// The ramp into the chase: 33 frames, the mix rising by 4 and 2 a frame;
// the frame it reaches 64 and 32 gives the player the input and starts the
// chaser.
void rampIntoTheChase(const ActorRef& c) {
    // With f = 16 the mix is 64 and 32; with f = 32 it is 128 and 64, and min holds it there for
    // the last frame.
    for (int f = 1; f <= 33; ++f) {
        focusMix(std::min(4 * f, 128), std::min(2 * f, 64));
        // This is where the lock taken by RudodirTentacoreStart ends, in both its forms. The
        // unlock does not depend on the chaser, so the player gets the input back even if none
        // could be made.
        if (f == 16) {
            steps::unlockInput();
            if (Actor* a = c.get()) chaser::startFight(a);
        }
        steps::wait(0);
    }
}

// A chaser at the hall's entrance, facing left, steering to the player's
// centre less (60, 50).
Actor* makeChaser() {
    // On failure the callers carry on with an empty ref, and each later use of the chaser is
    // skipped.
    Actor* c = actorsys::createImpl(&chaser::TentacoreChaserImpl, {px(1392), px(1488)}, 0);
    if (!c) {
        korri::logf("RudodirTentacoreStart: no room for the tentacle core, the chase does not start.");
        return nullptr;
    }
    // The first target is the very point it is created at; aimChaserAtPlayer gives it the real one
    // later.
    chaser::setGuideTarget(c, {1392, 1488});
    return c;
}
// Takes null, so a failed makeChaser needs no check by the caller. The target is worked out once
// from where the player is now: a centre of (1430, 1600) gives (1370, 1550).
void aimChaserAtPlayer(Actor* c) {
    if (!c) return;
    chaser::faceLeft(c);
    const Vec2i p = steps::playerCentre();
    chaser::setGuideTarget(c, {p.x - 60, p.y - 50});
}

// Closes the first system in the list that runs on these procs, and does nothing if there is none.
// It returns straight after the close, so s->next is not read from a system that has just been
// closed.
void closeSystem(const drune::systems::SystemProcs* procs) {
    for (drune::systems::System* s = drune::systems::head; s; s = s->next)
        if (s->procs == procs) {
            procs->close(s);
            return;
        }
}

// The bear beamed away: stretched, the flash, the dust, gone.
void beamBearAway(const ActorRef& ref) {
    // An empty ref, from a bear that could not be created or is already gone, ends this before any
    // flash or wait.
    Actor* b = ref.get();
    if (!b) return;
    actors::ostrovanboss::stretch(b);
    const Vec2i at = {static_cast<int32_t>(b->body.x >> 8) - 4, static_cast<int32_t>(b->body.y >> 8) + 2};
    steps::teleportFlash(at, 157, 10);
    steps::wait(4);
    // Fetched again because four frames have passed since b was read.
    if (Actor* still = ref.get()) actorsys::destroyActor(still);
}

// The hard rock nearest to the player.
Actor* nearestRock() { return steps::nearestOfKind(&actors::shardrock::BossHardrockImpl, steps::playerCentre()); }

// The palettes kept bright while the backgrounds darken: five taken for the
// scene, three more when something uses them.
struct Bright {
    // Index into gfx::palUsages, and the key by which coloursOfPalette finds the colours.
    uint16_t paletteId;
    int colours;  // 0: only when already in use
};
// Entries with a count are acquired and later released; those with 0 are only looked at by
// brightBits.
constexpr Bright kBright[] = {{83, 15}, {228, 16}, {43, 12}, {32, 10}, {34, 10}, {0, 0}, {27, 0}, {101, 0}};

// Takes the colours from the first static graphic that uses the palette, or null if none does.
// Acquire and release both depend on this result, which keeps their user counts in balance.
const uint16_t* coloursOfPalette(uint16_t id) {
    for (std::size_t g = 0; g < gfx::staticGfxCount; ++g)
        if (gfx::staticGfxData[g].paletteId == id) return gfx::paletteColours(gfx::staticGfxData[g]);
    return nullptr;
}

// One bit for each bank in use, shifted up by 16: bank 3 gives bit 19. Palettes without users are
// passed over, as their bank says nothing then.
uint64_t brightBits() {
    uint64_t bits = 0;
    for (const Bright& b : kBright) {
        const gfx::PalUsage u = gfx::palUsages[b.paletteId];
        if (gfx::palUsers(u) > 0) bits |= uint64_t{1} << (gfx::palBank(u) + 16);
    }
    return bits;
}

// Positions are whole pixels and go through px; speeds are handed to the debris as they stand.
// Negative values send the pieces left and up.
struct Glass {
    int32_t x, y, vx, vy;
};
constexpr Glass kGlass[] = {
    {1513, 1615, -640, -1024}, {1523, 1605, -665, -1280}, {1509, 1600, -640, -947},
    {1513, 1655, -332, -896},  {1501, 1595, -768, -1075}, {1538, 1595, -384, -1024},
    {1543, 1625, -716, -1152}, {1503, 1601, -832, -921},  {1507, 1601, -1216, -1177},
};

}  // namespace

// ---------------------------------------------------------------- shared pieces

void excludeFadeLayers() {
    // Acquiring comes before brightBits, which counts only palettes with users. Each call must be
    // matched by one includeFadeLayers: a second call in between would acquire the palettes twice
    // and overwrite the saved mask.
    for (const Bright& b : kBright)
        if (b.colours > 0)
            if (const uint16_t* colours = coloursOfPalette(b.paletteId))
                gfx::acquireObjPal(&gfx::palUsages[b.paletteId], colours, b.colours);
    // The mask is kept rather than worked out again at the end, because users and banks may have
    // changed by then.
    state.brightBanks = brightBits();
    fader::fadeExclusions |= state.brightBanks;
}

// The same banks let go, whatever uses them now.
void includeFadeLayers() {
    // Uses the saved mask, then gives back exactly the palettes that were acquired. The entries
    // with a count of 0 were never acquired, so they must not be released.
    fader::fadeExclusions &= ~state.brightBanks;
    state.brightBanks = 0;
    for (const Bright& b : kBright)
        if (b.colours > 0 && coloursOfPalette(b.paletteId)) gfx::releaseObjPal(&gfx::palUsages[b.paletteId]);
}

void createAllTheGlass() {
    for (const Glass& g : kGlass) db::createBouncingGlassDebris({px(g.x), px(g.y)}, {g.vx, g.vy});
}

// Asks the chaser module itself; startedFightBefore would not do, as it stays set after the chase.
bool inTentacoreChaserFight() { return chaser::state.curTentacoreChaser != nullptr; }

// Installed as the death callback by RudodirTentacoreStart. The callback gets no Coro, so the
// scene is started as a script of its own.
void rudodirMissionOnTentacoreDeath() { systems::cutscene::startScript(RudodirTentacoreDefeated); }

// The spying script leaves the camera at a fixed place in the laboratory and registers this to
// bring it back to the player.
void afterTrapdoorClosed(Coro&) { steps::cameraGlideBackToPlayer(10, true); }

// ---------------------------------------------------------------- the arrival and the hints

void RudodirMissionIntro(Coro&) {
    // The fade-in sits behind the check too, so it belongs to the first arrival only.
    if (!hintDue(kIntroPlayed)) return;
    steps::fadeIn(4);
    steps::lockInput();
    steps::wait(50);
    steps::sayLines(kRudodir, 2635, 2637);
    steps::unlockInput();
}

void RudodirMissionDoubleJumpTutorial(Coro&) {
    // The camera shows the place at (1792, 822) and is back on the player before the input is
    // freed.
    if (!hintDue(kDoubleJumpHint)) return;
    steps::lockInput();
    steps::cameraGlideTo(1792, 822, 5, true);
    steps::wait(30);
    steps::sayLines(kRudodir, 2657, 2658);
    steps::cameraReturnToPlayer(8, true);
    steps::unlockInput();
}

void RudodirMissionParachuteTutorial(Coro&) {
    if (!hintDue(kParachuteHint)) return;
    steps::lockInput();
    steps::wait(30);
    steps::say(kRudodir, 2659);
    steps::unlockInput();
}

void RudodirMissionCloakTutorial(Coro&) {
    if (!hintDue(kCloakHint)) return;
    steps::lockInput();
    steps::wait(30);
    steps::sayLines(kRudodir, 2660, 2662);
    steps::unlockInput();
}

// Keeps no flag, so the talk is the same every time.
void RudodirTalkToTuvek(Coro&) {
    steps::lockInput();
    steps::approach(&actors::npcs::TuvekImpl, -32);
    steps::sayLines(kTuvek, 2663, 2664);
    steps::unlockInput();
}

void RudodirTalkToAccessReader(Coro&) {
    steps::lockInput();
    steps::approach(&actors::npcs::AccessReaderImpl, -32);
    // The first try plays the whole exchange and marks itself; later tries give just its last
    // line, 2667.
    if (savedata::sav.echelonFlags & kReaderTried) {
        steps::say(kRudodir, 2667);
    } else {
        savedata::sav.echelonFlags |= kReaderTried;
        steps::say(kRudodir, 2113);
        steps::say(kIntercom, 2665);
        steps::sayLines(kRudodir, 2666, 2667);
    }
    steps::unlockInput();
}

// ---------------------------------------------------------------- the spying

void RudodirMissionSnoopOnCouncil(Coro&) {
    // One script spans two levels: the scene at the council, then, after waitForSceneChange, the
    // run into the laboratory. Input is locked and unlocked once in each.
    if (!asRudodir()) return;
    namespace cw = drune::systems::circularwindow;
    steps::lockInput();
    steps::standWithin(1144, 1160, 1150, 1154, false);

    if (cw::circularWindowSys) {
        cw::circularWindowSys->mode = cw::cwOpening;
        cw::circularWindowSys->radiusSpeed = 1280;
        steps::wait(55);
        // The pointer is read again after the 55 frames, since the window's system may have been
        // closed meanwhile.
        if (cw::circularWindowSys) cw::circularWindowSys->procs->close(cw::circularWindowSys);
    }

    // The council turned to the bears.
    for (Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a))
        if (a->impl == &actors::npcs::CouncilNpcImpl) {
            // Head and body are separate sprites and must be flipped together. Setting the bit
            // rather than toggling it leaves a member who is already turned as he is.
            auto& f = actors::npcs::councilMemberOf(a).figure;
            f.head.attr1 |= actors::prop::kHFlip;
            f.body.attr1 |= actors::prop::kHFlip;
        }
    // Both refs are kept through the whole talk, for the beaming away at its end.
    const ActorRef bearRight(places::bearBesideTheCouncil(places::Bear::kestrin));
    steps::wait(15);
    const ActorRef bearLeft(places::bearBesideTheCouncil(places::Bear::dravik));

    steps::say(kRudodir, 2640);
    steps::wait(5);
    steps::cameraGlideAtDistanceSpeed(832, 472, 1, true);
    steps::wait(80);

    steps::sayLines(kCouncil, 2641, 2644);
    steps::cameraGlideTo(770, 509, 8, true);
    steps::say(kPlanck, 2645);
    steps::cameraGlideTo(928, 456, 8, true);
    steps::sayLines(kCouncil, 2646, 2647);
    steps::cameraGlideTo(832, 472, 8, true);
    steps::sayLines(kCouncil, 2648, 2653);
    steps::cameraGlideTo(770, 509, 8, true);
    steps::say(kPlanck, 2654);
    steps::say(kCouncil, 2655);
    steps::cameraGlideTo(736, 534, 8, true);
    steps::wait(25);
    steps::say(kPlanck, 1303);

    // Planck and the bears beam out.
    steps::openShipDust();
    if (Actor* p = steps::firstOfKind(&actors::npcs::PlanckImpl)) {
        const ActorRef planck(p);
        steps::squeezePlanck(p);
        steps::wait(2);
        steps::teleportFlashAt(planck.get(), 157, 10, {-1, -1});
        steps::wait(4);
        // Planck is only hidden, while the bears are destroyed; his actor stays in the list.
        if (Actor* still = planck.get()) still->flags |= actorsys::afNoDraw;
    }
    steps::wait(22);
    beamBearAway(bearLeft);
    steps::wait(28);
    beamBearAway(bearRight);

    steps::wait(10);
    steps::closeShipDust();  // its close unloads the dust
    steps::cameraGlideTo(1152, 336, 3, true);
    steps::wait(70);
    steps::say(kRudodir, 2656);
    // No callback is given to the fade, so the script itself waits while the player runs on, then
    // changes the level.
    steps::runRight();
    drune::systems::transition::closingFade(2, nullptr);
    steps::wait(120);

    steps::goToLevelPoint(kLaboratoryPoint);
    steps::unlockInput();
    // RudodirTentacoreStart refuses to run without this bit, so it is set before the script goes
    // on in the next level.
    setModeFlag(kCouncilSpied);
    steps::waitForSceneChange();

    // In the laboratory's level.
    steps::cameraJumpTo(1123, 1440);
    // The lock from the council scene was given up at the level change, so the run into the
    // laboratory needs its own.
    steps::lockInput();
    steps::fadeIn(4);
    steps::wait(20);
    steps::runRight();
    steps::wait(65);
    steps::stopRunning();
    steps::wait(30);
    player::setSpawnPos(kMissionSpawnPoint);
    steps::unlockInput();
    setModeFlag(kSentOn);
    systems::world::state.switchNext |= 1u << 1;
    // The script ends with the camera still where it was jumped to; the glide back is left to the
    // trapdoors.
    actors::trapdoor::state.scriptToRunAfterTrapdoors = afterTrapdoorClosed;
}

// ---------------------------------------------------------------- the chase

void RudodirTentacoreStart(Coro&) {
    // A chaser already in the level means the chase is on, and a second trigger must not start
    // another.
    if (!(modeFlags() & kCouncilSpied) || steps::firstOfKind(&chaser::TentacoreChaserImpl)) return;
    // Set ahead of the branch, so that the short form leads to the defeat scene as well.
    actors::tentacore::state.tentacoreOnDeathCallback = rudodirMissionOnTentacoreDeath;

    if (state.startedFightBefore) {
        // The short form, after a death in the chase.
        steps::lockInput();
        steps::runRight();
        steps::yieldFrame();
        steps::waitUntil([] { return steps::playerCentre().x > 1422; }, 120);
        steps::stopRunning();
        steps::stopSong(5);
        // The palettes are shielded before the darkening begins and let go only after the ramp, so
        // that they stay bright throughout.
        excludeFadeLayers();
        steps::darken(128, 4);
        steps::wait(20);
        steps::cameraGlideBackToPlayer(4, true);
        const ActorRef c(makeChaser());
        aimChaserAtPlayer(c.get());
        steps::wait(50);
        steps::sound(128);
        steps::wait(50);
        steps::undarken(8);
        steps::song(drune::audio::bgmCouncilFight, 5, 256);
        // There is no unlock in this function, because the ramp does it at its 16th frame.
        rampIntoTheChase(c);
        includeFadeLayers();
        return;
    }

    // The first time: the goons at the window.
    steps::lockInput();
    // Set at the start of the scene, so any later attempt takes the short form even if this one is
    // cut off.
    state.startedFightBefore = true;
    steps::stopSong(5);
    const ActorRef goon3(places::goonAtTheWindow(2));
    const ActorRef goon2(places::goonAtTheWindow(1));
    const ActorRef goon1(places::goonAtTheWindow(0));
    steps::yieldFrame();
    // The player may still be falling when the script starts; the glass breaks once he has landed.
    steps::waitUntil([] { return player::state.onFloor; }, 200);
    steps::wait(30);
    steps::sound(70, 1024, 230);
    createAllTheGlass();
    steps::wait(50);
    steps::runRight();
    steps::cameraGlideTo(1513, 1585, 4, true);
    // The first goon changes animation three frames before the second, and their speeds of 320 and
    // 332 differ slightly, so they do not move as one.
    if (Actor* g = goon1.get()) goon::setAnim(g, 939);
    steps::wait(3);
    if (Actor* g = goon2.get()) goon::setAnim(g, 940);
    steps::wait(6);
    if (Actor* g = goon1.get()) goon::of(g).vx = 320;
    if (Actor* g = goon2.get()) goon::of(g).vx = 332;
    steps::yieldFrame();
    steps::waitUntil([] { return steps::playerCentre().x > 1422; }, 120);
    steps::stopRunning();
    steps::wait(80);
    // The first two goons have served their purpose; the third stays for the block.
    for (const ActorRef* g : {&goon1, &goon2})
        if (Actor* a = g->get()) actorsys::destroyActor(a);
    steps::sound(130, 1365);
    if (Actor* g = goon3.get()) goon::of(g).vy = -256;
    steps::wait(10);
    // After the 10 frames on vy alone, vx rises by 32 a frame for 12 frames, 384 in all.
    for (int f = 0; f < 12; ++f) {
        if (Actor* g = goon3.get()) goon::of(g).vx += 32;
        steps::wait(0);
    }
    // Relative to where the camera is now: 112 pixels to the right at the same height.
    steps::cameraGlideTo(cam::cameraCenter.x + 112, cam::cameraCenter.y, 4, true);
    steps::wait(40);

    // The tentacle core, and the block that crushes the last goon.
    excludeFadeLayers();
    steps::darken(128, 4);
    steps::wait(20);
    const ActorRef c(makeChaser());
    actors::tentacore::openTentacoreFx();
    ActorRef block;
    // The block starts 17 pixels right of the goon and 130 above. With the goon at y 1600 it is
    // created at 1470 and its fall-through height is 1510. Without the goon no block is made.
    if (Actor* g = goon3.get()) {
        const int32_t x = static_cast<int32_t>(g->body.x) + px(17), y = static_cast<int32_t>(g->body.y) - px(130);
        block = ActorRef(actors::obsidian::createBossObsidian({x, y}));
        if (Actor* b = block.get()) {
            actors::obsidian::setSlideDirection(b, actors::obsidian::sdRight);
            actors::obsidian::setFallThroughHeight(b, (y >> 8) + 40);
        }
    }
    steps::yieldFrame();
    // A missing block ends the wait at once, so the scene cannot hang on it. Otherwise it lasts
    // until y plus h reaches 1608; with an h of 16 that is at y 1592.
    steps::waitUntil(
        [&] {
            Actor* b = block.get();
            return !b || ((b->body.y >> 8) + b->body.h) >= 1608;
        },
        200);
    // Does not ask about the block: the goon goes even if none could be created.
    if (Actor* g = goon3.get()) {
        const Vec2i at = centre(g);
        db::createMiniSplat({px(at.x), px(at.y + 8)});
        steps::sound(57);
        actorsys::destroyActor(g);
    }
    steps::wait(50);
    // It slides right, the direction given when it was created.
    if (Actor* b = block.get()) actors::obsidian::startSliding(b);
    steps::wait(60);

    steps::cameraGlideBackToPlayer(3, true);
    // Aimed this late because the target is a single snapshot, and the player should be where the
    // chase will begin.
    aimChaserAtPlayer(c.get());
    steps::wait(50);
    steps::sound(128);
    steps::wait(30);
    // The chaser was created at x 1392 and the player ran past 1422, so left is towards it; he is
    // turned right again just before the ramp.
    steps::faceLeft();
    steps::wait(40);
    steps::say(kRudodir, 2668);

    steps::undarken(8);
    steps::song(drune::audio::bgmCouncilFight, 5, 256);
    steps::faceRight();
    rampIntoTheChase(c);
    includeFadeLayers();
}

// Plays without locking the input. The rock nearest to the player is picked at the start and its
// measures are copied, because the debris at the end needs them after the rock is destroyed.
void RudodirTentacoreDefeated(Coro&) {
    steps::stopSong(5);
    steps::sound(59);
    const ActorRef rock(nearestRock());
    const bool found = rock.get() != nullptr;
    int32_t rockY = 0, rockRight = 0;
    if (Actor* r = rock.get()) {
        rockY = centre(r).y;
        rockRight = static_cast<int32_t>(r->body.x >> 8) + r->body.w;
        steps::yieldFrame();
        steps::waitUntil(
            [&] {
                // A rock that has vanished counts as struck, so the script goes on.
                Actor* a = rock.get();
                return !a || actors::shardrock::bossRockStruck(a);
            },
            100);
    }
    steps::sound(93, 341);
    steps::wait(15);
    // If the player is dead by now, the scene holds for another 300 frames before it darkens.
    if (player::state.mode == player::pmDead) steps::wait(300);

    excludeFadeLayers();
    steps::darken(128, 4);
    // The reverse of rampIntoTheChase: 8192 gives a mix of 128 and 64, and each of the 33 passes
    // takes off 4 and 2 until both are 0.
    for (int32_t v = 8192; v >= 0; v -= 256) {
        focusMix(v / 64, v / 128);
        steps::wait(0);
    }
    steps::wait(15);

    steps::sound(127);
    steps::sound(82);
    cam::bgFlash(25567, 1, 6, 8);
    cam::bounceAmount = {-1, 0};
    cam::bounceFrame = 0;
    steps::screenShake(1280, 128);

    if (Actor* r = rock.get()) {
        // The spawner is reached through the rock, so it must be counted as disabled before the
        // rock is destroyed.
        if (systems::spawners::Spawner* sp = actors::prop::spawnerOf(r)) ++sp->disabledCount;
        actorsys::destroyActor(r);
    }
    if (Actor* c = chaser::state.curTentacoreChaser) actorsys::destroyActor(c);
    steps::undarken(8);
    includeFadeLayers();
    steps::wait(30);

    const int32_t x0 = cam::cameraCenter.x - 192;
    // x0 is 192 pixels left of the camera's centre, and the pieces fly right from there. With the
    // centre at 1500, x0 is 1308; a rock whose right side is at 1300 lies beyond that and throws
    // no debris.
    if (found && rockRight > x0) {
        db::createTentacoreDebris({px(x0), px(rockY - 4)}, {1280, -512});
        db::createTentacoreDebris({px(x0), px(rockY + 6)}, {1024, 0});
        db::createSmallObsidianDebris({px(x0), px(rockY)}, {768, 0});
        db::createSmallObsidianDebris({px(x0), px(rockY - 4)}, {1152, -256});
        db::createObsidianDebris({px(x0), px(rockY + 8)}, {768, 256});
    }
    steps::wait(10);
    steps::song(drune::audio::bgmEchelonUpperOutside, 5, 256);
}

void RudodirTentacoreFinal(Coro&) {
    steps::lockInput();
    // Swaps the background: the old lab's parallax system is closed before the next one is opened.
    closeSystem(&systems::visuals::parallax::vis_factory_oldlab_sys_Procs);
    openVis_ghetto_sys();
    steps::runTo(78, 82);
    steps::yieldFrame();
    steps::waitUntil([] { return !player::isRunning(); });
    steps::wait(60);
    steps::stopSong(5);
    steps::wait(30);

    steps::sound(101);
    steps::screenShake(768, 64);
    steps::wait(25);
    steps::sound(129);
    steps::faceLeft();
    steps::wait(5);
    steps::runLeft();
    steps::wait(7);
    steps::stopRunning();
    steps::wait(10);
    steps::sound(101);
    steps::screenShake(768, 64);
    steps::cameraGlideTo(74, 528, 8, true);

    // The lab comes apart behind him: the same pieces every time.
    korri::utils::prngState = 12355;
    const Vec2i p = steps::playerCentre();
    const int32_t x0 = p.x - 190, y0 = p.y;
    // Keeps 15 bits, 0 to 32767, so that (r * n) >> 15 gives 0 to n - 1 without a division.
    auto draw = [] { return static_cast<int32_t>(korri::utils::prngStep() & 0x7fff); };
    for (int round = 0; round < 4; ++round) {
        steps::wait(2);
        {
            // Drawn in declarations, which run from left to right. As function arguments their
            // order would not be fixed, and the pieces could differ between builds.
            const int32_t r1 = draw(), r2 = draw(), r3 = draw(), r4 = draw();
            // The offsets come to -4 to 4 pixels: a draw of 16384 gives 4 - 4 = 0. Speeds range
            // from 384 to 1408 across and from -768 to -256 upwards.
            db::createObsidianDebris({px(x0 + ((r1 * 9) >> 15) - 4), px(y0 + ((r2 * 9) >> 15) - 4)},
                                     {((r3 * 1025) >> 15) + 384, ((r4 * 513) >> 15) - 768});
        }
        steps::wait(2);
        {
            const int32_t s1 = draw(), s2 = draw(), s3 = draw(), s4 = draw();
            // Shifting by 14 doubles the range, so these offsets are -4 to 5. The small pieces go
            // slower across, -64 to 960, and higher, -1024 to -512.
            db::createSmallObsidianDebris({px(x0 + ((s1 * 5) >> 14) - 4), px(y0 + ((s2 * 5) >> 14) - 4)},
                                          {((s3 * 1025) >> 15) - 64, ((s4 * 513) >> 15) - 1024});
        }
    }

    // The jump and the parachute out.
    steps::wait(33);
    steps::wait(50);
    steps::cameraGlideTo(316, 528, 2, true);
    steps::wait(16);
    steps::runRight();
    steps::wait(30);
    namespace pr = actors::playerrudodir;
    Actor* form = pr::state.curPlayerRudodir.get();
    if (!form) korri::logf("RudodirTentacoreFinal: the player is not Rudodir, his jumps are left out.");
    // Without the form the scene still plays to its end, and the player's own speed below is set
    // all the same.
    if (form) pr::jump(form, -768);
    player::state.vel.y = -640;
    steps::wait(36);
    if (Actor* f = pr::state.curPlayerRudodir.get()) pr::airJump(f, -768);
    // Assigned after the air jump, so the player's speed is -640 whatever the form's jump did to
    // it.
    player::state.vel.y = -640;
    steps::wait(20);
    if (Actor* f = pr::state.curPlayerRudodir.get()) pr::beginParachute(f);
    steps::wait(170);

    steps::fadeOut(0, 3);
    // Zeroed on every frame, so that no falling speed builds up while the screen fades out.
    for (int f = 0; f < 120; ++f) {
        player::state.vel.y = 0;
        steps::wait(0);
    }
    // Only these two bits are cleared, so the hints stay marked as shown, while the chase needs
    // the spying again before it can start.
    modeFlags() = static_cast<uint8_t>(modeFlags() & ~(kCouncilSpied | kSentOn));
    savedata::sav.outpostFlags = static_cast<uint16_t>(savedata::sav.outpostFlags | kCampaignDone);
    // Saved after both changes, so the cleared bits and the campaign mark reach the save together.
    savedata::save();
    ::goToRudodirMissionResults();
    steps::unlockInput();
}

void RudodirTentacoreStop(Coro&) {
    if (Actor* c = steps::firstOfKind(&chaser::TentacoreChaserImpl)) chaser::setState(c, chaser::csStunned);
}

void RudodirLabCrash(Coro&) {}

// ---------------------------------------------------------------- level procedures

void rudodirMissionFailsafeOn() { systems::world::state.switchNext |= 1u << 1; }

void rudodirMissionBeamFailsafe() {
    savedata::sav.switchFlags &= ~(1u << 19);
    systems::world::state.switchNext &= ~(1u << 14);
}

void animateSlimerStaticSprites() {
    constexpr int kSlimeTiles = 6;
    // Null when there is no such tile animation; the sprites are then left alone.
    const drune::systems::animtiles::AnimTileState* tiles = drune::systems::animtiles::findAnimTileState(kSlimeTiles);
    if (!tiles) return;
    namespace ss = actors::staticsprite;
    for (Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a)) {
        // The kind is checked first, because graphicOf is meant for static sprites only.
        if (a->impl != &ss::StaticSpriteImpl) continue;
        const uint16_t g = ss::graphicOf(a);
        if (g != gfx::gfxSlimeWide && g != gfx::gfxSlimeNarrow) continue;
        // The sprites take the tiles' frame and the time already spent on it: a counter of 3 gives
        // 8 - 3 = 5. This keeps slime sprites and slime tiles in step.
        ss::setAnimInStep(a, 1117, tiles->frame, 8 - tiles->counter);
    }
}

}  // namespace scripts::rudodirscripts

namespace scripts {

using systems::actors::Actor;

// Facing right.
Actor* places::goonAtTheWindow(int32_t i) {
    // Guards the table of three places; an index outside 0 to 2 gives null, which an ActorRef
    // takes as empty.
    if (i < 0 || i > 2) return nullptr;
    const Vec2i at = kGoonsAtTheWindow[i];
    return systems::actors::createImpl(&actors::npcs::goon::GoonImpl, {at.x * 256, at.y * 256}, 1);
}

// Dravik on the left facing right, Kestrin on the right facing right too.
Actor* places::bearBesideTheCouncil(Bear bear) {
    // The one test picks both the place and the last argument. 5 and 1 share bit 0, which is also
    // what the goons are created with.
    const bool kestrin = bear == Bear::kestrin;
    const Vec2i at = kBearsBesideTheCouncil[kestrin ? 1 : 0];
    return systems::actors::createImpl(&actors::ostrovanboss::BossBearImpl, {at.x * 256, at.y * 256}, kestrin ? 5u : 1u);
}

}  // namespace scripts
