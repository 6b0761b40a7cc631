// The game module booted as usual, then sent to a small level of Croxco
// (level 6's scene, so its show opens the altars and the shard counter) in
// place of its first screen. Along the floor lie four shards and a big one,
// then the gun's altar (it faces left), an altar exit, and the shield's
// altar. The handheld keys are the player's (tests/support/level_probe.h);
// Select schedules a saving toast.
#include <cstdint>
#include <memory>

#include "output/scenes/switches.h"
#include "tests/support/level_probe.h"
#include "tests/support/probe_level.h"
#include "wendle/toasts.h"

namespace {

using probe::rgb;

constexpr int kLevel = 6;
constexpr int64_t kFloorRow = 20;  // the floor's top at y 320

std::unique_ptr<probe::ProbeLevel> gLevel;

void makeLevel() {
    const uint16_t colours[5] = {rgb(176, 160, 120), rgb(112, 80, 56), rgb(80, 56, 40),
                                 rgb(168, 144, 96), rgb(120, 120, 128)};
    gLevel = std::make_unique<probe::ProbeLevel>(128, 32, kFloorRow, colours);
    gLevel->add(80, 306, 0);  // the player start
    for (int i = 0; i < 4; ++i) gLevel->add(200 + 32 * i, 304, 38, 124);  // shards of every ability set
    gLevel->add(360, 300, 214);                                           // a big one
    gLevel->add(600, 320, 11);                                            // the gun's altar, facing left
    gLevel->add(760, 320, 14);                                            // an exit
    gLevel->add(900, 320, 13);                                            // the shield's altar
    gLevel->install(kLevel);
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kLevel, .beforeBoot = makeLevel, .onSelect = [] { toasts::showSavingToast(90); }};
