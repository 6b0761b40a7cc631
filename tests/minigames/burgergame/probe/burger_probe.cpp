// The real game, booted, that goes straight to the burger game for the
// headless harness: before the first frame the test writes the level + 1
// into I/O word 0x300 (0: the boot's own scene).
//
// Words the harness reads after every frame: 0x304 the score in points,
// 0x306 the rank index, 0x308 1 once the level is ending, 0x30A 1 once the
// closing fade has called back, 0x30C the level's best score in points,
// 0x30E the played bits, 0x310 the spot each hand should move to (bit 0 the
// left hand, bit 1 the right; 1 the right spot; away from bombs), 0x312 the spots they are
// on, 0x314 1 while paused, 0x316 1 when the player quit, 0x318 the strikes,
// 0x31A 1 once the results are stored.
#include <cstdint>

#include "minigames/general/minigame_scorebar.h"
#include "savedata.h"
#include "scenes/burger_game.h"
#include "tests/support/scene_probe.h"

namespace {

namespace bg = scenes::burger_game;
namespace hand = minigames::burgergame::burger_hand;
namespace food = minigames::burgergame::burger_food;

bool gDone = false;
void onDone() { gDone = true; }

// The spot under the lowest item falling toward the hand (away from it when
// it is a bomb), or its own.
unsigned wantedSpot(const hand::BurgerHand& h) {
    const food::BurgerFood* lowest = nullptr;
    for (int i = 0; i < h.itemCount; ++i) {
        const food::BurgerFood& it = h.items[i];
        if (it.state == food::fsFalling && (!lowest || it.y > lowest->y)) lowest = &it;
    }
    if (!lowest) return h.spot;
    const unsigned under = lowest->x == h.rightSpotX ? 1 : 0;
    return lowest->kind == food::bfBomb ? under ^ 1 : under;
}

void publish(hw::SharedHardwareBlock* mem) {
    mem->reg16(0x30A) = gDone;
    mem->reg16(0x316) = bg::burgerMinigameBailed;
    const uint8_t level = bg::nextBurgerMinigameLevel % 3;
    mem->reg16(0x30C) = static_cast<uint16_t>(savedata::sav.burgerBestScores[level] >> 8);
    mem->reg16(0x30E) = savedata::sav.burgerLevelsPlayed;
    if (!bg::state.vars) return;
    const bg::BurgerGameVars& v = *bg::state.vars;
    mem->reg16(0x304) = static_cast<uint16_t>(v.scorebar.score >> 8);
    mem->reg16(0x306) = static_cast<uint16_t>(minigames::general::minigame_scorebar::getCurrentRankIndex(&v.scorebar));
    mem->reg16(0x308) = v.ending;
    mem->reg16(0x310) = static_cast<uint16_t>(wantedSpot(v.hands[0]) | wantedSpot(v.hands[1]) << 1);
    mem->reg16(0x312) = static_cast<uint16_t>(v.hands[0].spot | v.hands[1].spot << 1);
    mem->reg16(0x314) = v.paused;
    mem->reg16(0x318) = static_cast<uint16_t>(v.strikes);
    mem->reg16(0x31A) = v.ended;
}

void start(hw::SharedHardwareBlock* mem) {
    const uint16_t choice = mem->reg16(0x300);
    if (choice < 1 || choice > 3) return;
    savedata::sav.burgerBestScores[choice - 1] = 0;
    savedata::sav.burgerLevelsPlayed = 0;
    bg::nextBurgerMinigameLevel = static_cast<uint8_t>(choice - 1);
    bg::burgerMinigameCallback = onDone;
    drune::scenes::nextScene = &bg::BurgerGame;
}

}  // namespace

const probe::SceneStart probe::sceneStart = {start, publish};
