// Clunkee's workshop ledge in the observatory after the repair: the player
// is set down on the ledge left of him once the level has opened (frame
// 60); the game speaks the language WENDLE_NPC_LANGUAGE names (its index, English without it).
#include <cstdlib>

#include "systems/player.h"
#include "tests/actors/probe/fixture_probe.h"
#include "wendle/savedata.h"

namespace {

constexpr int kObservatory = 33, kEntrance = 333;  // the level and its point by the outside door
constexpr int32_t kLedgeX = 170, kLedgeTop = 944;  // pixels

int frame = 0;

void beforeLevel() {
    savedata::sav.outpostStage = 13;
    if (const char* language = std::getenv("WENDLE_NPC_LANGUAGE"))
        savedata::opts.language = static_cast<uint8_t>(std::atoi(language));
}

void afterFrame() {
    if (++frame != 60) return;
    auto& body = systems::player::state.body;
    body.x = kLedgeX * 256;
    body.y = (kLedgeTop - body.h) * 256;
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kObservatory,
    .levelPoint = kEntrance,
    .beforeLevel = beforeLevel,
    .afterFrame = afterFrame,
};
