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

constexpr uint32_t kBg1Block = 30;
bool gStarted = false;
bool gVideo = false;
bool gWasOpen = false;
uint16_t gHides = 0;
uint16_t gLine = 0;

constexpr uint16_t rgb(int r, int g, int b) { return static_cast<uint16_t>(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10); }

// A sky in four bands over rolling grass and earth, on background 1.
void drawLandscape() {
    uint16_t* pal = korri::kit::pal_manager::colorBuf;
    const uint16_t colours[8] = {rgb(120, 176, 232), rgb(136, 192, 240), rgb(160, 208, 248), rgb(184, 224, 248),
                                 rgb(96, 176, 72),   rgb(64, 136, 56),   rgb(128, 88, 56),  rgb(104, 72, 48)};
    for (int i = 0; i < 8; ++i) pal[1 + i] = colours[i];
    pal[0] = colours[0];
    uint8_t* tiles = korriGetTileMem();
    for (int t = 0; t < 8; ++t) std::memset(tiles + 32 * (1 + t), (1 + t) * 0x11, 32);
    // Tile 9: grass over earth; tile 10: earth with a darker fleck.
    for (int y = 0; y < 8; ++y) {
        const uint8_t c = y < 3 ? 0x55 : y < 4 ? 0x66 : 0x77;
        std::memset(tiles + 32 * 9 + 4 * y, c, 4);
        std::memset(tiles + 32 * 10 + 4 * y, y == 5 ? 0x78 : 0x77, 4);
    }
    uint16_t* map = korriGetSeMem() + kBg1Block * 0x400;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int ground = 14 + (x % 12 < 6 ? x % 6 / 3 : 1 - x % 6 / 3);
            uint16_t tile = static_cast<uint16_t>(1 + std::min(y / 4, 3));
            if (y == ground) tile = 9;
            if (y > ground) tile = 10;
            map[y * 32 + x] = tile;
        }
    korriMem()->reg16(hw::reg::BG1CNT) = static_cast<uint16_t>(kBg1Block << 8 | 1);
}

void say(uint8_t speaker, uint16_t text) {
    ++gLine;
    cs::preSay(speaker);
    drune::tte_rtl::copyString(utils::commonTextBuffer, utils::kCommonTextBufferSize,
                               drune::translations::getText(text, getLanguage()));
    box::doReveal();
    cs::postSay();
}

void conversation(lcoro::Coro&) {
    say(39, txtAllGatesNowOpen);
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
    drawLandscape();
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
    korriSetMem(block);
    wendle::runModuleInitialisers();
    savedata::resetOptions();
    drune::audio::initAudio();
    korri::irq::enable(korri::irq::iiVBlank);
    korri::irq::put(korri::irq::iiVBlank, wendle::onVBlank);
}

PROBE_EXPORT void korriAppUpdate() {
    const uint16_t held = static_cast<uint16_t>(~korriMem()->reg16(hw::reg::KEYINPUT) & 0x3FF);
    if (!gStarted) start(held);
    readConfirm(held);
    drune::scenes::updateScene();
    drune::audio::updateAudio();
    drune::scenes::canRedrawScene = true;
    drune::audio::clearInactiveSoundInstances();
    publish();
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) { korri::irq::dispatch(irq); }

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
