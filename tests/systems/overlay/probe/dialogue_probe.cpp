// A game module of one scene for pictures of the dialogue box: a plain
// landscape on background 1 with the overlay, cutscene and button systems of
// a level, and a script of three lines spoken through the box. The keys held
// at the first frame pick the language (none English, L Japanese, R Arabic);
// Select instead runs one line and then a video-like subscene that suspends
// the overlay system, so the resuming frame rebuilds the box. Key A is the
// interacting player's confirm key.
//
// Words the harness reads: I/O 0x300 the times the dialogue-open flag was
// cleared (the last line's hide procedure), 0x302 the box's state, 0x304 the
// reveal running, 0x306 the line being spoken (1..3, 4 once the script is
// done), 0x308 the input lock, 0x30A the subscene's frames, 0x30C 1 while
// in the subscene, 0x30E the key icons of the line.
#include <cstdint>
#include <cstring>

#include "abi/velmo_abi.h"
#include "drune/audio.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "gameinput.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "korri/kit/pal_manager.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "main.h"
#include "savedata.h"
#include "systems/cutscene.h"
#include "systems/overlay.h"
#include "systems/overlay/dialogue.h"
#include "systems/playerinput.h"
#include "systems/uibuttons.h"
#include "wendle/utils.h"
#include "tests/support/probe_landscape.h"
#include "tests/support/probe_frame.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace sys = drune::systems;
namespace cs = systems::cutscene;
namespace ov = systems::overlay;
namespace box = systems::overlay::dialogue;
namespace lcoro = drune::lib::lcoro;

constexpr uint32_t kHideCount = 0x300;
constexpr uint32_t kBoxState = 0x302;
constexpr uint32_t kRevealing = 0x304;
constexpr uint32_t kLine = 0x306;
constexpr uint32_t kInputLock = 0x308;
constexpr uint32_t kSubsceneFrames = 0x30A;
constexpr uint32_t kSceneStatus = 0x30C;
constexpr uint32_t kKeyIcons = 0x30E;

bool gStarted = false;
bool gVideo = false;
bool gWasOpen = false;
uint16_t gHides = 0;
uint16_t gLine = 0;

void say(uint8_t speaker, uint16_t text) {
    ++gLine;
    cs::preSay(speaker);
    drune::tte_rtl::copyString(utils::commonTextBuffer, utils::kCommonTextBufferSize,
                               drune::translations::getText(text, getLanguage()));
    box::doReveal();
    cs::postSay();
}

void conversation(lcoro::Coro&) {
    say(33, txtAllGatesNowOpen);  // the Professor
    say(35, txtPkShoesDesc);
    say(30, txtFrVororeDesc);
    gLine = 4;
}

// A stand-in video: a black screen for 40 frames that ends itself.
int gVideoFrames = 0;
void videoShow() { gVideoFrames = 0; }
void videoUpdate() {
    if (++gVideoFrames == 40) drune::scenes::endSubscene();
}
void nothing() {}
constexpr drune::scenes::SceneObj kVideo = {.show = videoShow, .hide = nothing, .update = videoUpdate, .draw = nothing};

// A line, then a video begun while the box is up.
bool gVideoPending = false;
void beforeVideo(lcoro::Coro&) {
    gLine = 1;
    cs::preSay(14);
    drune::tte_rtl::copyString(utils::commonTextBuffer, utils::kCommonTextBufferSize,
                               drune::translations::getText(txtAllGatesNowOpen, getLanguage()));
    box::doReveal();
    while (box::state.isRevealing) cs::yieldSafe();
    gVideoPending = true;
    cs::postSay();
}

void sceneShow() {
    openFaderSys();
    sys::fader::setFade(0);
    openUibuttonsSys();
    openCutsceneSys();
    openOverlaySys();
    probe::drawLandscape();
    drune::scenes::display = 0x1240;  // background 1, sprites, one-dimensional sprite tiles
}
void sceneUpdate() {
    if (gVideoPending) {
        gVideoPending = false;
        if (ov::state.overlaySys) ov::state.overlaySys->flags |= sys::sfSuspendable;
        drune::scenes::beginSubscene(&kVideo);
    }
}
constexpr drune::scenes::SceneObj kScene = {.show = sceneShow, .hide = nothing, .update = sceneUpdate, .draw = nothing};

void start(uint16_t held) {
    if (held & hw::keyL) setLanguage(3);
    if (held & hw::keyR) setLanguage(6);
    gVideo = held & hw::keySelect;
    drune::scenes::setScene(&kScene);
    drune::scenes::updateScene();
    cs::startScript(gVideo ? beforeVideo : conversation);
    gStarted = true;
}

// Key A is the interacting player's confirm key.
void readConfirm(uint16_t held) {
    gameinput::PlayerControls& c = gameinput::controls[0];
    c.keysBefore = c.keysNow;
    c.keysNow = (held & hw::keyA) ? 1u << gameinput::gkConfirm : 0;
}

void publish() {
    hw::SharedHardwareBlock* mem = korriMem();
    const bool open = cs::bools & cs::cbDialogueOpen;
    if (gWasOpen && !open) ++gHides;
    gWasOpen = open;
    mem->reg16(kHideCount) = gHides;
    mem->reg16(kBoxState) = box::state.dialogueState;
    mem->reg16(kRevealing) = box::state.isRevealing;
    mem->reg16(kLine) = gLine;
    mem->reg16(kInputLock) = static_cast<uint16_t>(systems::playerinput::inputLock);
    mem->reg16(kSubsceneFrames) = static_cast<uint16_t>(gVideoFrames);
    mem->reg16(kSceneStatus) = drune::scenes::parentScene ? 1 : 0;
    mem->reg16(kKeyIcons) = static_cast<uint16_t>(systems::uibuttons::gamekeysToDraw.size());
}

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    probe::startByHand(block);
}

PROBE_EXPORT void korriAppUpdate() {
    const uint16_t held = probe::heldKeys();
    if (!gStarted) start(held);
    readConfirm(held);
    probe::sceneFrame();
    publish();
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) { korri::irq::dispatch(irq); }

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
