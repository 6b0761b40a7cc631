// The game module booted as usual, then sent to a wide synthetic level
// through the scene switches (goToLevel) instead of its first screen. The
// level is 4096 px wide with a flat floor, posts every 256 px and a row of
// entities, most of whose kinds are not built yet, so the spawner makes their
// stand-in markers as the camera nears them (the crate, kind 60, is real). The handheld keys are the player's
// (tests/support/level_probe.h); Select travels to level point 276 in a second level.
#include <cstdint>
#include <memory>

#include "output/scenes/switches.h"
#include "tests/support/level_probe.h"
#include "tests/support/probe_level.h"

namespace {

using probe::rgb;

constexpr int kWalkLevel = 34;    // the level the walk starts in
constexpr int kSecondLevel = 26;  // the level of point 276
constexpr int32_t kArrival = 276;

std::unique_ptr<probe::ProbeLevel> gWalk;
std::unique_ptr<probe::ProbeLevel> gSecond;

void makeLevels() {
    // 256 x 32 cells, floor top at y 320.
    const uint16_t walkColours[5] = {rgb(112, 152, 200), rgb(104, 80, 56), rgb(72, 56, 40),
                                     rgb(120, 168, 72), rgb(200, 200, 208)};
    gWalk = std::make_unique<probe::ProbeLevel>(256, 32, 20, walkColours, 1);
    gWalk->add(160, 306, 0);  // the player start
    // Stand-ins along the way; the one at 1000 is made only when the camera is
    // within 60 px of it, so it appears on screen.
    const uint16_t kinds[] = {141, 17, 60, 126, 87, 111, 16, 40, 122};
    for (int i = 0; i < 9; ++i) gWalk->add(300 + i * 300, 296 - (i % 2) * 24, kinds[i]);
    gWalk->add(1000, 250, 213, 0, 60);
    gWalk->install(kWalkLevel);

    // 64 x 32 cells, floor top at y 320; point 276 is (192, 290).
    const uint16_t secondColours[5] = {rgb(96, 72, 120), rgb(104, 80, 56), rgb(72, 56, 40),
                                       rgb(120, 168, 72), rgb(200, 200, 208)};
    gSecond = std::make_unique<probe::ProbeLevel>(64, 32, 20, secondColours, 1);
    gSecond->add(100, 306, 0);
    gSecond->add(300, 296, 21);
    gSecond->add(420, 280, 199);
    gSecond->install(kSecondLevel);
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kWalkLevel, .beforeBoot = makeLevels, .onSelect = [] { goToLevelPoint(kArrival); }};
