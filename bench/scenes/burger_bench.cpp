// One frame of the burger game late in the endless level: both hands with
// full plates (a bomb flashing on each and throwing sparks), the strikes
// shaking, labels rising. The hands' waves are held still, so the same
// scene is measured every frame.
#include <benchmark/benchmark.h>

#include "drune/objs.h"
#include "drune/scenes.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "minigames/burgergame/burger_hand.h"
#include "minigames/general/score_label.h"
#include "savedata.h"
#include "scenes/burger_game.h"

namespace {

namespace bg = scenes::burger_game;
namespace hand = minigames::burgergame::burger_hand;
namespace food = minigames::burgergame::burger_food;

void frame() {
    drune::scenes::updateScene();
    drune::scenes::drawScene();
    drune::objs::oamUpdate();
}

// A plate of 19 items with a bomb on top, the wave held before its next item.
void fill(hand::BurgerHand& h) {
    h.itemCount = 0;
    for (int i = 0; i < hand::kMaxItems; ++i) {
        const uint8_t kind = i == 0 ? food::bfBottomBun : (i == hand::kMaxItems - 1 ? food::bfBomb : 4 + i % 5);
        h.items[h.itemCount++] = food::initBurgerFood(h.x, h.y - (10 + 6 * i) * 256, kind, food::fsStacked, 0);
    }
    h.waveIndex = 40;
    h.itemsLeft = 14;
    h.startDelay = 0;
    h.spawnTimer = 1 << 30;
    h.served = false;
    h.toppleCountdown = 0;
}

void BM_BurgerFrameLateEndlessFullPlates(benchmark::State& state) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    savedata::reset(false);
    bg::nextBurgerMinigameLevel = 2;
    drune::scenes::setScene(&bg::BurgerGame);
    frame();
    bg::BurgerGameVars& v = *bg::state.vars;
    for (hand::BurgerHand& h : v.hands) fill(h);
    v.strikes = 2;
    for (int i = 0; i < 30; ++i) frame();
    int64_t frames = 0;
    for (auto _ : state) {
        if (frames % 40 == 0) {
            for (hand::BurgerHand& h : v.hands) {
                food::flash(&h.items[hand::kMaxItems - 1], food::vars.burgerFoodRedPalette, 5);
            }
            v.strikeShake = 768;
            minigames::general::score_label::addScoreLabel(90, 60, 0, 512);
        }
        frame();
        ++frames;
    }
    state.counters["items"] = static_cast<double>(v.hands[0].itemCount + v.hands[1].itemCount);
    state.counters["sparks"] = static_cast<double>(food::vars.sparkCount);
    state.counters["sprites"] = static_cast<double>(drune::objs::kObjCount - drune::objs::objNumPrev);
    korri::modules::runAll();
}
BENCHMARK(BM_BurgerFrameLateEndlessFullPlates);

}  // namespace
