// The game module booted as usual, then sent to the world map instead of its
// first screen, with a save that knows most of the map: some places reached
// and some only seen, the outpost's altar paths taken with one that has
// something to do, the floating city lit. The handheld keys move the cursor;
// A is player one's confirm key. A key held at the first frame picks the run:
//   none    the map from play (travel)
//   L / R   the same in Japanese / Arabic
//   Select  a story's showcase over a plain screen: reveal, camera, ship, fade
//   Start   the prison escape
//   B       the map on the lower city before the prison story, for the arrest
// Registers 0x300.. publish what the test waits for.
#include <cstdint>

#include "abi/velmo_abi.h"
#include "drune/lib/lcoro.h"
#include "drune/scenes.h"
#include "gameinput.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "korri/kit/surface.h"
#include "korri/modules.h"
#include "locations.h"
#include "main.h"
#include "output/scenes/levelscenes.h"
#include "savedata.h"
#include "savedata_quests.h"
#include "scenes/fishing_game.h"
#include "scenes/navigator.h"
#include "scenes/navprisonescape.h"
#include "systems/cutscene.h"
#include "systems/world.h"
#include "tests/support/probe_boot.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A scene that does nothing, for the map to open over as a subscene.
constexpr drune::scenes::SceneObj kBeneath = {.show = [] {}, .hide = [] {}, .update = [] {}, .draw = [] {}};

namespace nav = scenes::navigator;
namespace cs = systems::cutscene;

hw::SharedHardwareBlock* gBlock = nullptr;
uint16_t gHeld = 0, gHeldBefore = 0;
bool gStarted = false;

constexpr uint32_t kState = 0x300;     // navigator state + 1, 0 without the map
constexpr uint32_t kCursor = 0x302;    // location under the cursor
constexpr uint32_t kScene = 0x304;     // 1 map, 2 a level, 3 the fishing game, 4 anything else
constexpr uint32_t kCameraX = 0x306;   // pixels
constexpr uint32_t kStep = 0x308;      // showcase step
constexpr uint32_t kPolice = 0x30A;    // the last cruiser's pop-in timer + 1, 0 without the police
constexpr uint32_t kDialogue = 0x30C;  // 1 while a line of the arrest is open

// A on the handheld stands for the keyboard key bound to player one's confirm.
bool confirmKey(int32_t k) { return k == gameinput::getKeycode(gameinput::gkConfirm, 0); }
bool keyIsDown(int32_t k) { return confirmKey(k) && (gHeld & hw::keyA); }
bool keyWasDown(int32_t k) { return confirmKey(k) && (gHeldBefore & hw::keyA); }

uint16_t gShowcaseStep = 0;
bool gShowcasePending = false;  // started once the plain screen is up

void showcase(drune::lib::lcoro::Coro&) {
    drune::scenes::beginSubscene(&nav::Navigator);
    cs::yieldSafe();
    cs::wait(40);
    gShowcaseStep = 1;  // the cursor shows, the new place and its pathways glow
    nav::navShowCursor();
    nav::navSetCaption(locations::getLocationName(14));
    nav::navAddRevealLocation(14);
    nav::navRevealPathways();
    cs::wait(60);
    gShowcaseStep = 2;  // the camera leans far right and stops at its clamp
    nav::navCamLookAtX(600 * 256);
    cs::wait(70);
    gShowcaseStep = 3;  // back, and the ship flies to the temple planet
    nav::navCamLookAtX(236 * 256);  // the temples' x
    nav::navSetCursor(8);
    nav::navMoveShip(1);
    cs::wait(80);
    gShowcaseStep = 4;  // the floating city fades in
    nav::navFadeInEchelon();
    cs::wait(50);
    gShowcaseStep = 5;
    nav::navFadeOut();
    cs::wait(40);
    drune::scenes::endSubscene();
    gShowcaseStep = 6;
}

void prepareSave() {
    savedata::sav.knownLocations = 0xFFFE & ~(1u << 11 | 1u << 12 | 1u << 13 | 1u << 15 | 1u << 14);
    savedata::sav.unlockedLocations = 1u << 1 | 1u << 2 | 1u << 3 | 1u << 4 | 1u << 5 | 1u << 6 | 1u << 7 | 1u << 8;
    savedata::sav.lunarPenStage = 0;
    savedata::sav.echelonFlags = 0x10 | 0x20;
    // The outpost's three altar paths taken; the first has something to do.
    constexpr int kOutpostPlanet = 2;
    savedata::sav.altarPathBits[kOutpostPlanet] = 7;
    const auto quests = savedata::questsOnPath(kOutpostPlanet, 0);
    if (!quests.empty()) {
        const uint8_t q = quests[0];
        savedata::sav.questActive[q >> 3] |= static_cast<uint8_t>(1u << (q & 7));
        savedata::sav.questPathFlags |= static_cast<uint8_t>(1u << savedata::questData[q].pathClass);
    }
    savedata::sav.friendBits[0] |= 0x0F;
}

void start(uint16_t held) {
    if (held & hw::keyL) setLanguage(3);
    if (held & hw::keyR) setLanguage(6);
    drune::scenes::status = drune::scenes::ssIdle;
    prepareSave();
    if (held & hw::keyStart) {
        drune::scenes::setScene(&scenes::navprisonescape::NavPrisonEscape);
    } else if (held & hw::keySelect) {
        systems::world::state.currentPlanet = locations::getPlanet(2);
        drune::scenes::setScene(&kBeneath);
        gShowcasePending = true;
    } else if (held & hw::keyB) {
        savedata::sav.unlockedLocations |= 1u << 10;
        savedata::sav.knownLocations |= 1u << 10;
        systems::world::state.currentPlanet = locations::getPlanet(10);
        drune::scenes::setScene(&nav::Navigator);
    } else {
        systems::world::state.currentPlanet = locations::getPlanet(2);
        drune::scenes::setScene(&nav::Navigator);
    }
}

uint16_t sceneKind() {
    const auto* s = drune::scenes::currentScene;
    if (s == &nav::Navigator) return 1;
    if (s == &scenes::fishing_game::FishingGame) return 3;
    for (const auto* level : output::scenes::scenesByLevelId)
        if (s == level) return 2;
    return 4;
}

void publish() {
    gBlock->reg16(kState) = nav::vars ? static_cast<uint16_t>(nav::vars->state + 1) : 0;
    gBlock->reg16(kCursor) = nav::vars ? nav::vars->cursorLocation : 0;
    gBlock->reg16(kScene) = sceneKind();
    gBlock->reg16(kCameraX) = nav::vars ? static_cast<uint16_t>(nav::vars->camera.x >> 8) : 0;
    gBlock->reg16(kStep) = gShowcaseStep;
    gBlock->reg16(kPolice) = nav::vars && nav::vars->policeActive ? nav::vars->policeTimers[2] + 1 : 0;
    gBlock->reg16(kDialogue) = (cs::bools & cs::cbDialogueOpen) ? 1 : 0;
}

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    gBlock = block;
    probe::bootGame(block);
    block->services.keyIsDown = keyIsDown;
    block->services.keyWasDown = keyWasDown;
}

PROBE_EXPORT void korriAppUpdate() {
    wendle::guarded([] {
        gHeldBefore = gHeld;
        gHeld = static_cast<uint16_t>(~gBlock->reg16(hw::reg::KEYINPUT) & 0x3FF);
        if (!gStarted) {
            gStarted = true;
            start(gHeld);
        } else if (gShowcasePending) {
            gShowcasePending = false;
            openCutsceneSys();
            cs::startScript(showcase);
        }
        korriUpdate();
        publish();
    });
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    wendle::guarded([irq] { korri::irq::dispatch(irq); });
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
