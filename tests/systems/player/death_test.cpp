// The seven deaths from the moment of death to the level coming back: the
// screen starts fading on the death's own frame, the level's scene is shown
// again 60 frames later through the level template, and the player stands
// at its spawn point once more; two deaths earn achievements.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "drune/systems/transition.h"
#include "game_test.h"
#include "output/scenes/levelscenes.h"
#include "savedata.h"
#include "systems/leveldata.h"
#include "systems/player.h"
#include "systems/player/links.h"
#include "tests/output/scenes/scene_level.h"

namespace {

namespace player = systems::player;
namespace links = systems::player::links;
namespace tr = drune::systems::transition;

// A level whose scene adds nothing to the template but its area visual.
constexpr int32_t kLevel = 16;

class PlayerDeath : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        links::tally::reset();
    }
    void TearDown() override {
        links::tally::reset();
        GameTest::TearDown();
    }
    // The level through its scene (the palette fader running, as the game
    // opens it at boot), the player asked to appear at a point.
    void enter() {
        if (!drune::systems::fader::isOpen()) openFaderSys();
        player::setSpawnPos({60, 176}, kLevel, 1);
        drune::scenes::setScene(output::scenes::scenesByLevelId[kLevel]);
        frame();
        frames(30);
    }
    static void frame() {
        drune::scenes::updateScene();
        drune::scenes::drawScene();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames until the dead timer reaches t (the hit-stops hold it now and then).
    static void untilDeadFor(int64_t t) {
        for (int i = 0; i < 400 && player::state.deadTimer < t; ++i) frame();
        ASSERT_EQ(player::state.deadTimer, t);
    }
    static bool fading() { return tr::transitionSys && tr::transitionSys->closing; }

    scenetest::SceneLevel level{kLevel};
};

TEST_F(PlayerDeath, EachDeathFadesOnItsFrameAndTheLevelComesBack) {
    struct Case {
        const char* name;
        uint8_t kind;
        int64_t fadeAfter;
        const char* achievement;
    };
    const Case cases[] = {
        {"plain", player::dkPlain, 60, nullptr},
        {"thrown", player::dkThrown, 60, nullptr},
        {"flattened", player::dkFlattened, 110, "ACH_DEATH_FLATTENED"},
        {"acid", player::dkAcid, 100, "ACH_DEATH_ACID"},
        {"sinking", player::dkSinking, 40, nullptr},
        {"the mini form", player::dkMiniForm, 70, nullptr},
        {"the second form", player::dkSecondForm, 110, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korri::modules::runAll();
        links::tally::reset();
        host.storefront.clear();
        enter();
        const drune::types::Vec2f spawn = player::state.scriptedSpawnPos;
        ASSERT_EQ(player::state.body.x, spawn.x);
        ASSERT_EQ(drune::systems::fader::fadeValue, 0);
        ASSERT_EQ(player::state.mode, player::pmNormal);

        uint8_t asked = c.kind;
        if (c.kind == player::dkMiniForm) {
            links::minimiseInstantly();
            asked = player::dkPlain;
        } else if (c.kind == player::dkSecondForm) {
            links::rudodirise();
            asked = player::dkPlain;
        }
        player::die(asked, nullptr);
        ASSERT_EQ(player::state.deathKind, c.kind);

        untilDeadFor(c.fadeAfter - 1);
        EXPECT_FALSE(fading());
        EXPECT_TRUE(host.storefront.empty());
        frame();
        ASSERT_EQ(player::state.deadTimer, c.fadeAfter);
        EXPECT_TRUE(fading());
        EXPECT_EQ(host.storefront, c.achievement ? std::vector<std::string>{c.achievement} : std::vector<std::string>{});

        untilDeadFor(c.fadeAfter + 59);
        EXPECT_EQ(player::state.mode, player::pmDead);
        EXPECT_EQ(drune::systems::fader::fadeValue, 256);  // black by now
        frame();  // the level's scene is asked for
        EXPECT_EQ(drune::scenes::nextScene, output::scenes::scenesByLevelId[kLevel]);
        frame();  // and shown again
        EXPECT_EQ(player::state.mode, player::pmNormal);
        EXPECT_EQ(player::state.body.x, spawn.x);
        EXPECT_EQ(player::state.body.y >> 8, spawn.y >> 8);
        EXPECT_EQ(player::state.spawnMode, player::smScripted);
        frames(30);
        EXPECT_EQ(drune::systems::fader::fadeValue, 0);  // the screen has opened again
    }
}

// A spawn level that is no level leaves the dead player where it is, with a
// log line, rather than asking for a scene that does not exist.
TEST_F(PlayerDeath, ASpawnLevelOutsideTheTableIsLogged) {
    enter();
    player::state.spawnLevel = 99;
    player::die(player::dkSinking, nullptr);
    untilDeadFor(player::fadeAfter[player::dkSinking] + 60);
    EXPECT_TRUE(host.loggedContaining("spawn level 99 is not a level"));
    EXPECT_EQ(player::state.mode, player::pmDead);
}

}  // namespace
