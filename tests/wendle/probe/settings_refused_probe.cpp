// The game module booted as usual (its language from the save folder's
// options), then a new game in save file 0 sent to a small flat level of
// Croxco in place of its first screen. The players' keys come from the
// runner's keyboard, as the game reads them itself, so that the handheld
// menu opens on its keys (tests/support/level_probe.h).
#include <cstdint>
#include <memory>

#include "savedata.h"
#include "tests/support/level_probe.h"
#include "tests/support/probe_level.h"

namespace {

using probe::rgb;

constexpr int kLevel = 6;
constexpr int64_t kFloorRow = 20;  // the floor's top at y 320

std::unique_ptr<probe::ProbeLevel> gLevel;

void makeLevel() {
    const uint16_t colours[5] = {rgb(120, 152, 184), rgb(112, 80, 56), rgb(80, 56, 40),
                                 rgb(168, 144, 96), rgb(120, 120, 128)};
    gLevel = std::make_unique<probe::ProbeLevel>(64, 32, kFloorRow, colours);
    gLevel->add(80, 306, 0);  // the player start
    gLevel->install(kLevel);
}

void newGame() {
    savedata::activeSavFileIndex = 0;
    savedata::reset(false);
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kLevel, .beforeBoot = makeLevel, .beforeLevel = newGame, .runnerInput = true};
