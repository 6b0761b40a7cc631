// The game module booted as usual (its language from the save folder's
// options), then a new game in save file 0 sent to a small level of Croxco in
// place of its first screen: the player starts on the left, and two
// checkpoints lie ahead on the floor, the second well past the first. The
// handheld keys are the player's (tests/support/level_probe.h).
#include <cstdint>
#include <memory>

#include "savedata.h"
#include "tests/support/level_probe.h"
#include "tests/support/probe_level.h"

namespace {

using probe::rgb;

constexpr int kLevel = 6;
constexpr int64_t kFloorRow = 20;  // the floor's top at y 320
constexpr uint16_t kCheckpoint = 126;
constexpr uint32_t kFirstPoint = 281, kSecondPoint = 282;  // level points the checkpoints save at

std::unique_ptr<probe::ProbeLevel> gLevel;

uint32_t checkpoint(uint32_t point, uint32_t index) { return point << 2 | index << 18; }

void makeLevel() {
    const uint16_t colours[5] = {rgb(176, 160, 120), rgb(112, 80, 56), rgb(80, 56, 40),
                                 rgb(168, 144, 96), rgb(120, 120, 128)};
    gLevel = std::make_unique<probe::ProbeLevel>(128, 32, kFloorRow, colours);
    gLevel->add(80, 306, 0);  // the player start
    gLevel->add(200, 304, kCheckpoint, checkpoint(kFirstPoint, 1));
    gLevel->add(700, 304, kCheckpoint, checkpoint(kSecondPoint, 2));
    gLevel->install(kLevel);
}

void newGame() {
    savedata::activeSavFileIndex = 0;
    savedata::reset(false);
}

}  // namespace

const probe::Fixture probe::fixture = {.level = kLevel, .beforeBoot = makeLevel, .beforeLevel = newGame};
