// A game module of one stand-in level for pictures of the friend card: the
// probes' landscape with the overlay, fader and button systems as a level
// opens them. I/O word 0x320, written before the first frame, picks the case
// (see kCases). A story case shows the card through the overlay system once
// the level is up, as the cutscene's friend-card step does (the friend made
// last is the new one); a browse case runs the card in browse mode from the
// level's own update and draw, as the friend cards app does. A is player
// one's confirm key, the pad's Left and Right the menu keys.
//
// Words the harness reads: 0x302 the card's state, 0x304 the completions
// run, 0x306 the pause count for the next frame, 0x308 the shown friend's
// position among the friends made.
#include <cstdint>
#include <initializer_list>

#include "abi/velmo_abi.h"
#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/fader.h"
#include "gameinput.h"
#include "korri/input.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "korri/utils.h"
#include "main.h"
#include "savedata.h"
#include "systems/delaydraw.h"
#include "systems/overlay.h"
#include "systems/overlay/friendpopup.h"
#include "systems/uibuttons.h"
#include "tests/support/probe_landscape.h"
#include "tests/support/probe_frame.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace ov = systems::overlay;
namespace fp = systems::overlay::friendpopup;

struct Case {
    uint8_t language;
    bool browse;
    bool newest;
    std::initializer_list<int> friends;  // made in this order; the last is the card's friend
};
const Case kCases[] = {
    {0, false, true, {0, 4, 9, 21, 24}},  // 0: a new friend, English
    {6, false, true, {2, 40}},            // 1: a new friend, Arabic
    {0, true, false, {1, 5, 12, 27, 44}}, // 2: browsing, English
    {6, true, false, {1, 5, 12, 27, 44}}, // 3: browsing, Arabic
    {3, false, false, {33}},              // 4: a friend met again, Japanese
    {7, false, false, {3, 40}},           // 5: German
    {4, false, false, {64}},              // 6: Chinese
    {1, false, false, {48}},              // 7: French
};

bool gStarted = false;
uint16_t gCompletions = 0;

void completed() { ++gCompletions; }

const Case& pick() {
    const uint16_t k = korriMem()->reg16(0x320);
    return kCases[k < sizeof kCases / sizeof kCases[0] ? k : 0];
}

void nothing() {}
void levelUpdate() {
    if (pick().browse) fp::update();
}
void levelDraw() {
    if (pick().browse) fp::draw();
}
constexpr drune::scenes::SceneObj kLevel = {.show = probe::showLandscapeLevel, .hide = nothing, .update = levelUpdate,
                                            .draw = levelDraw};

void start() {
    const Case& c = pick();
    savedata::reset(false);
    setLanguage(c.language);
    for (int id : c.friends) savedata::addFriend(static_cast<uint8_t>(id));
    drune::scenes::setScene(&kLevel);
    gStarted = true;
}

// Once the level is up (its overlay system open), the card is shown.
void showOnce() {
    static bool shown = false;
    if (shown || !ov::state.overlaySys) return;
    shown = true;
    const Case& c = pick();
    const int last = *(c.friends.end() - 1);
    if (c.browse) {
        fp::open(false, true);
        fp::setFriend(0, false);
        fp::show(completed);
    } else {
        ov::showFriendPopup(static_cast<uint8_t>(last), c.newest, completed);
    }
}

void publish() {
    hw::SharedHardwareBlock* mem = korriMem();
    mem->reg16(0x302) = fp::state.popupState;
    mem->reg16(0x304) = gCompletions;
    mem->reg16(0x306) = static_cast<uint16_t>(drune::systems::nextPauseVal);
    mem->reg16(0x308) = static_cast<uint16_t>(fp::state.unlockedFriendIndex);
}

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    probe::startByHand(block);
}

PROBE_EXPORT void korriAppUpdate() {
    const uint16_t held = probe::heldKeys();
    probe::readInput();
    gameinput::controls[0].keysNow = probe::gameKeys(
        held, {{hw::keyA, gameinput::gkConfirm}, {hw::keyLeft, gameinput::gkLeft}, {hw::keyRight, gameinput::gkRight}});
    if (!gStarted) start();
    probe::sceneFrame(showOnce);
    publish();
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) { korri::irq::dispatch(irq); }

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
