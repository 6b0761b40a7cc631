// The fixture of Zandunia's script tests: the island or Plestro's warehouse
// entered at a level point with the save record as the test sets it,
// scripts run to their end with every line and card confirmed, and the
// region's story bits.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "actors/mamacuda/mamacuda.h"
#include "actors/npcs/goon.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/zanduniascripts.h"
#include "story_test.h"
#include "systems/actors.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/warehousecounting.h"
#include "systems/world.h"

namespace test {

class Zandunia : public test::StoryTest {
public:
    // Level points: outside the warehouse's front door and its secret exit
    // on the island; inside the start door and before the arena in the
    // warehouse.
    static constexpr int32_t kOutsideFrontDoor = 545, kOutsideSecretExit = 546, kShipPoint = 541;
    static constexpr int32_t kInsideStartDoor = 564, kBeforeArena = 558;
    static constexpr int kIsland = 50, kWarehouse = 52;
    static constexpr uint32_t kAllAlive = systems::warehousecounting::kAllAlive;

protected:
    void SetUp() override {
        StoryTest::SetUp();
        fresh();
    }
    // The module's state and the counter's, as after a start of the game.
    static void fresh() {
        scripts::zanduniascripts::state = {};
        systems::warehousecounting::inCompletedScript = false;
    }
    void enterAt(int32_t point, const std::function<void()>& prepare = {}) {
        enterLevelPoint(point, prepare);
        said.clear();
    }

    // Like run(): the lines said (their ids) and the friendship cards and
    // gifts shown ("card 21", "gift 118"), in the order they came.
    using Events = std::vector<std::string>;
    Events talk(const char* starter, const std::function<void()>& eachFrame = {}, int limit = 6000) {
        namespace cs = systems::cutscene;
        Events out;
        size_t seen = 0;
        uint16_t shown = 0;
        auto watch = [&] {
            for (; seen < said.size(); ++seen) out.push_back(std::to_string(said[seen].text));
            const uint16_t now = cs::bools & (cs::cbFriendCard | cs::cbItemPopup);
            if (now & ~shown & cs::cbFriendCard) out.push_back("card " + std::to_string(cs::friendId));
            if (now & ~shown & cs::cbItemPopup) out.push_back("gift " + std::to_string(cs::gift));
            shown = now;
            if (eachFrame) eachFrame();
        };
        said.clear();
        start(starter);
        watch();
        confirmLines(limit, watch);
        watch();
        EXPECT_FALSE(scriptRunning()) << starter;
        EXPECT_EQ(inputLock(), 0) << starter;
        return out;
    }
    // The hero put down standing with its feet at (x, feetY), and frames
    // until the camera has brought in the character of that kind (false
    // when it did not come).
    bool standBy(const systems::actors::ActorImpl* kind, int32_t x, int32_t feetY) {
        scripts::steps::placePlayer(x, feetY);
        systems::player::state.vel = {};
        scripts::steps::cameraResetToPlayer();
        const bool came = framesUntil([kind] { return scripts::steps::firstOfKind(kind) != nullptr; }, 300) >= 0;
        said.clear();
        return came;
    }

    static bool flag(unsigned bit) { return (savedata::sav.zanduniaFlags >> bit & 1u) != 0; }
    static void setFlags(std::initializer_list<unsigned> bits) {
        for (unsigned b : bits) savedata::sav.zanduniaFlags = static_cast<uint16_t>(savedata::sav.zanduniaFlags | 1u << b);
    }
    static void setQuestActive(std::initializer_list<unsigned> quests) {
        for (unsigned q : quests) savedata::setBit(savedata::sav.questActive, q);
    }
    static void makeFriend(unsigned id) { savedata::setBit(savedata::sav.friendBits, id); }

    static int countOf(const systems::actors::ActorImpl* kind) {
        int n = 0;
        for (auto* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) n += a->impl == kind;
        return n;
    }
    static systems::actors::Actor* boss() { return scripts::steps::firstOfKind(&actors::mamacuda::MamacudaImpl); }
    static int goons() { return countOf(&actors::npcs::goon::GoonImpl); }

    // The hero put down with its centre at (x, y), standing.
    static void placeCentre(int32_t x, int32_t y) {
        const auto& b = systems::player::state.body;
        scripts::steps::placePlayer(x, y + b.h / 2);
        systems::player::state.vel = {};
    }
};

}  // namespace test
