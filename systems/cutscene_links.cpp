#include "systems/cutscene_links.h"

namespace systems::cutscene::links {

int64_t inputLock = 0;
int interactorPlayerId = 0;
uint32_t keysNow[2] = {};
uint32_t keysBefore[2] = {};
int collected = 0;
int lastCollected = -1;
int friendsAdded = 0;

bool advanceHit(int player) {
    const int p = player & 1;
    const uint32_t hit = keysNow[p] & ~keysBefore[p];
    return (hit & (kConfirm | kCancel)) != 0;
}

void collectPickup(uint8_t kind) {
    ++collected;
    lastCollected = kind;
}

void addFriend(uint8_t) { ++friendsAdded; }

void reset() {
    inputLock = 0;
    interactorPlayerId = 0;
    keysNow[0] = keysNow[1] = keysBefore[0] = keysBefore[1] = 0;
    collected = friendsAdded = 0;
    lastCollected = -1;
}

}  // namespace systems::cutscene::links
