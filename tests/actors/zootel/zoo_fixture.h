// The zoo's twins on the props' small level: a save whose captured set the
// case chooses, the players placed (the two-player records stand in where a
// case needs a player put exactly), scripts started and frames run as the
// game runs them.
#pragma once

#include <cstdint>
#include <string>

#include "../rides_fixture.h"
#include "systems/capture.h"
#include "systems/dazefx.h"
#include "wendle/savedata.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace zootest {

using namespace ridetest;
namespace mp = systems::multiplayer;
namespace af = systems::actors;
namespace prop = actors::prop;
using drune::types::Body;
using systems::world::CellFlags;

constexpr int32_t kPlayerW = 14, kPlayerH = 27;

class ZooTest : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        savedata::sav.capturedSpecies = 0;
        savedata::sav.fishKindsCaught = 0;
    }
    // The level with its creature systems and the daze stars; in two-player
    // play the second player stands far away.
    void openZoo(int64_t playerX, bool twoPlayers = false) {
        open(playerX, twoPlayers);
        openCreatureSystems();
        openDazeFxSys();
        if (twoPlayers) standAt(1, 480, kFloorY);
    }
    // A two-player stand-in standing with its centre at x and its feet on a pixel row.
    static void standAt(int p, int64_t centreX, int64_t feet) {
        tp::rec(p).body = {px(centreX - kPlayerW / 2), px(feet - kPlayerH), kPlayerW, kPlayerH};
    }
    // The same with its centre at (x, y).
    static void centreAt(int p, int64_t x, int64_t y) {
        tp::rec(p).body = {px(x - kPlayerW / 2), px(y - kPlayerH / 2), kPlayerW, kPlayerH};
    }
    static int64_t centreXOf(const Actor* a) { return (a->body.x >> 8) + a->body.w / 2; }
    static int64_t centreYOf(const Actor* a) { return (a->body.y >> 8) + a->body.h / 2; }
    // Player 0's body with its top-left at a pixel point.
    static void putAt(int64_t left, int64_t top) { tp::rec(0).body = {px(left), px(top), kPlayerW, kPlayerH}; }
    // A live cell of the open level.
    static void setCell(int64_t col, int64_t row, uint8_t kind) { systems::world::cellRef(col, row) = kind; }
    bool loggedPart(const std::string& part) const {
        for (const std::string& line : host.logs)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace zootest
