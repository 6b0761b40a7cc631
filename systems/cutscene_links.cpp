#include "systems/cutscene_links.h"

#if __has_include("systems/playerinput.h")
#include "systems/playerinput.h"
#define CUTSCENE_HAS_PLAYER_INPUT 1
#endif

namespace systems::cutscene::links {

namespace standin {
uint32_t keysNow[2] = {};
uint32_t keysBefore[2] = {};
int collected = 0;
int lastCollected = -1;
}  // namespace standin

namespace {
int gInteractor = 0;
constexpr uint32_t kAdvance = 1u << kConfirmBit | 1u << kCancelBit;
#ifndef CUTSCENE_HAS_PLAYER_INPUT
int64_t gInputLock = 0;
#endif
}  // namespace

#ifdef CUTSCENE_HAS_PLAYER_INPUT
int64_t& inputLock() { return systems::playerinput::inputLock; }
bool advanceHit(int player) {
    const gameinput::PlayerControls& c = gameinput::controls[player & 1];
    return ((c.keysNow & ~c.keysBefore) & kAdvance) != 0;
}
#else
int64_t& inputLock() { return gInputLock; }
bool advanceHit(int player) {
    const int p = player & 1;
    return ((standin::keysNow[p] & ~standin::keysBefore[p]) & kAdvance) != 0;
}
#endif

int& interactorPlayerId() { return gInteractor; }

void collectPickup(uint8_t kind) {
    ++standin::collected;
    standin::lastCollected = kind;
}

void standin::reset() {
    keysNow[0] = keysNow[1] = keysBefore[0] = keysBefore[1] = 0;
    collected = 0;
    lastCollected = -1;
    gInteractor = 0;
    inputLock() = 0;
}

}  // namespace systems::cutscene::links
