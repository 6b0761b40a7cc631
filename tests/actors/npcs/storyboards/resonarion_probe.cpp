// Resonarion on Alby's fifth visit, with Caspen's quest open: the player
// starts by the ship, Alby and his ship stand beyond it. On frame 200 the
// player is set down on Caspen's plateau, left of the stack, and the fifth
// cactus beside him on the plateau's edge, where a shot sends it onto the
// stack.
#include "actors/npcs/caspencactus.h"
#include "systems/player.h"
#include "tests/actors/probe/fixture_probe.h"
#include "wendle/savedata.h"

namespace {

constexpr int kResonarion = 35;
constexpr int32_t kPlateauTop = 528, kPlayerX = 562, kCactusX = 590;  // pixels
constexpr int kMoveFrame = 200;

int frame = 0;

void beforeLevel() {
    savedata::sav.albyVisits = 4;
    for (unsigned quest : {68u, 69u, 70u}) savedata::setBit(savedata::sav.questDone, quest);
}

bool placed = false;

// The player on the frame; the cactus once the spawner has made it there.
void afterFrame() {
    if (++frame == kMoveFrame) {
        auto& body = systems::player::state.body;
        body.x = kPlayerX * 256;
        body.y = (kPlateauTop - body.h) * 256;
    }
    if (frame < kMoveFrame || placed) return;
    for (auto* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (a->impl != &actors::npcs::CaspenCactusImpl || actors::npcs::caspencactus::cactusOf(a).index != 4) continue;
        a->body.x = kCactusX * 256;
        a->body.y = (kPlateauTop - a->body.h) * 256;
        actors::npcs::caspencactus::cactusOf(a).targetX = a->body.x;
        actors::npcs::caspencactus::cactusOf(a).home = {a->body.x, a->body.y};
        placed = true;
    }
}

}  // namespace

const probe::Fixture probe::fixture = {.level = kResonarion, .beforeLevel = beforeLevel, .afterFrame = afterFrame};
