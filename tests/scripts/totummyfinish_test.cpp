// The end of Mamacuda's fight in the booted temple, from a real fight start:
// her place by the hero's side of the door, the goons' line-up by their
// sorted key, the dance's emotes, the map with the moon prison and the city,
// the story bits, her card and the achievement, the hero back in the temple
// after her film at the point by his side at the goons' exit, and the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actors/emote.h"
#include "actors/mamacuda/mamacuda.h"
#include "actors/npcs/goon.h"
#include "drune/scenes.h"
#include "output/scenes/levelscenes.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/totummyscripts.h"
#include "systems/actors.h"
#include "systems/levelpoints.h"
#include "systems/player.h"
#include "totummy_fixture.h"

namespace {

using test::Totummy;
namespace tt = scripts::totummyscripts;
namespace steps = scripts::steps;
namespace mama = actors::mamacuda;
namespace goon = actors::npcs::goon;
using systems::actors::Actor;
using systems::actors::ActorRef;
using Ids = std::vector<int32_t>;

constexpr int32_t kBeforeTheDoor = 437;
constexpr unsigned kKeyUsed = 11, kShopSeen = 12, kBeaten = 14;

class MamacudaEnd : public Totummy {
protected:
    // Her fight begun as the player plays it: the lines confirmed, her
    // towers of goons up.
    void startTheFight() {
        // Standing before the door, its trigger starts the fight.
        enterAt(kBeforeTheDoor, [] { setTrials({kKeyUsed, kShopSeen}); });
        confirmLines(6000);
        said.clear();
        ASSERT_NE(steps::firstOfKind(&mama::MamacudaImpl), nullptr);
        ASSERT_EQ(countOf(&goon::GoonImpl), 6);
    }
    // The goons in the order the end sorts them: by x - y, stable.
    static std::vector<ActorRef> sortedGoons() {
        std::vector<ActorRef> out;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &goon::GoonImpl) out.push_back(ActorRef(a));
        std::stable_sort(out.begin(), out.end(), [](const ActorRef& l, const ActorRef& r) {
            return int64_t{l.get()->body.x} - l.get()->body.y < int64_t{r.get()->body.x} - r.get()->body.y;
        });
        return out;
    }
};

TEST_F(MamacudaEnd, SheStandsAcrossTheDoorFromTheHeroAndTheGoonsLineUpBySortedKey) {
    struct Case {
        const char* side;
        int32_t heroX;
        int32_t herX;
        int32_t spawnPoint;
    };
    const Case cases[] = {
        {"hero right of the door", 850, 726, 445},
        {"hero left of the door", 700, 826, 444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        tt::state = {};
        startTheFight();
        placePlayerAt(c.heroX, 1104);
        // Her health runs out: she starts the end herself.
        const ActorRef boss(steps::firstOfKind(&mama::MamacudaImpl));
        mama::setBossState(boss.get(), mama::bsDefeated);
        ASSERT_TRUE(playUntil([] { return scriptRunning(); }, 60));
        std::vector<ActorRef> order;
        std::vector<int32_t> targets;
        int32_t herTarget = 0, emotes = 0;
        bool sawMap = false;
        confirmLines(12000, [&] {
            // The script sorts the goons as it takes the input.
            if (order.empty() && inputLock() > 0) order = sortedGoons();
            // At her first line the goons are on their marks and she on hers.
            if (said.size() == 1 && targets.empty()) {
                for (const ActorRef& g : order) targets.push_back(g ? goon::of(g.get()).targetX : -1);
                if (Actor* m = boss.get()) herTarget = mama::bossOf(m).targetX >> 8;
            }
            emotes = std::max(emotes, countOf(&actors::emote::EmoteImpl));
            sawMap |= drune::scenes::status == drune::scenes::ssSubscene;
        });
        EXPECT_FALSE(scriptRunning());
        EXPECT_EQ(inputLock(), 0);
        EXPECT_EQ(ids(), range(1678, 1690));
        EXPECT_EQ(avatars(), (std::vector<uint8_t>{43, 43, 1, 43, 43, 1, 43, 1, 43, 1, 43, 43, 1}));
        EXPECT_EQ(targets, (std::vector<int32_t>{786, 851, 876, 756, 701, 676}));
        EXPECT_EQ(herTarget, c.herX);
        EXPECT_GT(emotes, 0);
        EXPECT_TRUE(sawMap);

        // The story moved on, and the hero stands in the temple by the door.
        const auto& sav = savedata::sav;
        EXPECT_TRUE(questDone(74));
        EXPECT_TRUE(trial(kBeaten));
        EXPECT_NE(sav.echelonFlags & 1u << 4, 0u);
        EXPECT_EQ(sav.knownLocations & 0x600u, 0x600u);
        EXPECT_EQ(sav.unlockedLocations & 0x600u, 0x600u);
        EXPECT_TRUE(friendMade(64));
        EXPECT_TRUE(savedata::testBit(sav.pickupHave, 21));
        EXPECT_EQ(savedata::getSavePoint(), 437);
        const auto reports = storefront();
        EXPECT_NE(std::find(reports.begin(), reports.end(), "ACH_BOSS_MAMACUDATOTUMMY"), reports.end());
        EXPECT_EQ(drune::scenes::currentScene, output::scenes::scenesByLevelId[43]);
        EXPECT_EQ(steps::firstOfKind(&mama::MamacudaImpl), nullptr);
        const auto& spawnAt = systems::levels::levelPoints[c.spawnPoint];
        EXPECT_NEAR(systems::player::state.center.x, spawnAt.x, 8);
        EXPECT_EQ(systems::player::state.returnToShipMode, 0);
    }
}

}  // namespace
