// A scripted run of both players through the two players' fixture hall,
// through the headless harness, each on its own keys (the probe's script):
// both fire a shot and charge; the robot's power shot flies east and the
// hero's shrink ray makes the robot small; the small robot
// hops west firing peas while the hero takes the drill and bores through
// the obsidian block; the robot grows back; both hand in their guns and slash;
// they run apart, the screen between them; back together, the robot barks
// and the hero holds the weapon-switch key a while and lets go; both run
// east, the robot hops onto a step, teeters at its edge and lands on a
// conveyor belt. Golden pictures at chosen frames.
//
// The same run again in the runner's own input path: the script's keys held
// as buttons and sticks on two virtual pads, one a player, read by the game
// as in a two-player game; the same pictures come out.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"
#include "tests/harness/virtual_input.h"

namespace {

const storyboard::Shot kShots[] = {
    {36, "twoplayers_both_fire"},      // a bullet from each gun, each muzzle flashing
    {104, "twoplayers_both_charged"},  // both glows full, each in its player's colours
    {116, "twoplayers_shrink_ray"},    // the hero's shrink ray on the robot, the robot's power shot flying on
    {135, "twoplayers_robot_shrunk"},  // the robot small, its shield small with it
    {170, "twoplayers_robot_hops"},    // the small robot in the air, a pea ahead of it; the hero's drill out
    {286, "twoplayers_drilling"},      // the hero boring out of the obsidian block, chips flying
    {570, "twoplayers_grown_back"},    // the robot full size again where it stood small
    {592, "twoplayers_both_slash"},    // both swords swinging
    {662, "twoplayers_apart"},         // run apart, the screen between them
    {696, "twoplayers_bark"},          // back together, the robot barking
    {740, "twoplayers_switch_held"},   // the hero holding the weapon-switch key: whitening, sparkles
    {780, "twoplayers_switch_let_go"}, // let go: the hero's colours back
    {1030, "twoplayers_teeter"},       // the robot teetering at the step's east edge
    {1072, "twoplayers_belt_landing"}, // down off the step onto the conveyor belt, the hero following
};
constexpr int kFrames = 1073;

TEST(TwoPlayersStoryboard, BothPlayersFireChargeShrinkDrillAndSlash) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, {}, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kShots, "TWOPLAYERS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

// Holds the game's pad buttons (bits of hw::GamepadButton) on a virtual pad:
// face, shoulder and d-pad buttons as they are, stick directions as full
// tilts, changing only what changed since the last frame.
void holdButtons(harness::VirtualPad& pad, uint32_t before, uint32_t now) {
    const uint32_t changed = before ^ now;
    for (int b = hw::btnA; b <= hw::btnMisc1; ++b)
        if (changed & 1u << b)
            harness::pressVirtualButton(pad, static_cast<SDL_GameControllerButton>(b - hw::btnA), now & 1u << b);
    struct Stick {
        hw::GamepadButton negative, positive;
        SDL_GameControllerAxis axis;
    };
    constexpr Stick kSticks[] = {
        {hw::btnLeftStickLeft, hw::btnLeftStickRight, SDL_CONTROLLER_AXIS_LEFTX},
        {hw::btnLeftStickUp, hw::btnLeftStickDown, SDL_CONTROLLER_AXIS_LEFTY},
        {hw::btnRightStickLeft, hw::btnRightStickRight, SDL_CONTROLLER_AXIS_RIGHTX},
        {hw::btnRightStickUp, hw::btnRightStickDown, SDL_CONTROLLER_AXIS_RIGHTY},
    };
    for (const Stick& s : kSticks) {
        const uint32_t mask = 1u << s.negative | 1u << s.positive;
        if (!(changed & mask)) continue;
        const int16_t tilt = (now & 1u << s.negative) ? -32768 : (now & 1u << s.positive) ? 32767 : 0;
        harness::setVirtualAxis(pad, s.axis, tilt);
    }
    EXPECT_EQ(now & (1u << hw::btnLeftTrigger | 1u << hw::btnRightTrigger | ~0u << hw::btnUiA), 0u)
        << "a key bound to a button this test does not hold";
}

TEST(TwoPlayersStoryboard, TheSameRunOnTwoPadsThroughTheRunner) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PADS_PROBE_MODULE);
    harness::VirtualPad& heroPad = session.attachPad("Hero's pad");
    harness::VirtualPad& robotPad = session.attachPad("Robot's pad");
    ASSERT_NE(heroPad.joystick, nullptr) << SDL_GetError();
    ASSERT_NE(robotPad.joystick, nullptr) << SDL_GetError();
    void* module = dlopen(PADS_PROBE_MODULE, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    const auto padButtons = reinterpret_cast<void (*)(uint32_t*)>(dlsym(module, "twoPlayersPadButtons"));
    dlclose(module);
    ASSERT_NE(padButtons, nullptr);

    uint32_t held[2] = {0, 0};
    int compared = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        uint32_t now[2] = {0, 0};
        padButtons(now);
        holdButtons(heroPad, held[0], now[0]);
        holdButtons(robotPad, held[1], now[1]);
        held[0] = now[0];
        held[1] = now[1];
        session.run(1, {}, [&](int f) {
            compared += storyboard::takeShots(session.picture(), f, kShots, "TWOPLAYERS_PADS_STORYBOARD_DUMP", "f");
        });
    }
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
