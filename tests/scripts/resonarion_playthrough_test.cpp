// Resonarion played through in the booted game with the handheld's keys:
// from before Rezid up to him and his talk by the Up key; then the three
// speaker blocks by the tower shot one after another, each waking the toots
// of its colour, whose first one walks to the tower (the third opening it:
// the dance, the door, Rezid gone in); in through the door, to Rezid inside
// and his talk, to the woofer stand and its exam by the Up key into the
// rhythm game, whose song is handed back as finished (the game itself is
// the rhythm game's own tests'); the result at the stand; up in the gallery
// the tweeter exam the same way, its perfect bringing the player to Rezid
// for his done talk; and out past the hall's trigger that allows the return
// to the ship again. Every line and popup is confirmed as it waits; each leg
// checks the level and the story bits it ends with.
#include <gtest/gtest.h>

#include <functional>

#include "actors/npcs/roster.h"
#include "drune/scenes.h"
#include "drune/systems/transition.h"
#include "gameinput.h"
#include "resonarion_fixture.h"
#include "systems/world.h"

namespace {

using test::Resonarion;
namespace player = systems::player;
namespace cs = systems::cutscene;
namespace rg = scenes::rhythm_game;

constexpr int kPlain = 35, kTower = 36;
constexpr int kNone = -1;  // no game key held

class ResonarionPlaythrough : public Resonarion {
protected:
    static int level() { return systems::world::state.currentLevelId; }
    static int x() { return player::state.center.x; }
    // Every popup is confirmed: the cards, the items, the new app, the scorecards.
    bool holdKeys(int gameKey, const std::function<bool()>& done, int limit = 3000) {
        return StoryTest::holdKeys(gameKey, done, limit, cs::kPopupMask);
    }
    bool settleScripts(int limit = 6000) { return StoryTest::settleScripts(limit, cs::kPopupMask); }
    // Walks until the player's centre is within 3 px of x, then stands.
    bool walkTo(int32_t target) {
        const bool ok = holdKeys(x() < target ? gameinput::gkRight : gameinput::gkLeft,
                                 [target] { return x() >= target - 3 && x() <= target + 3; }, 600);
        frames(10);
        return ok;
    }
    // Turns on the spot with a tap of the key.
    void face(bool left) {
        frame(0, false, left ? gameinput::gkLeft : gameinput::gkRight);
        frames(10);
    }
    // A talk or an interaction by the Up key, played to its end.
    bool talk() {
        if (!holdKeys(gameinput::gkUp, [] { return scriptRunning(); }, 60)) return false;
        return settleScripts();
    }
    // Shoots until the quest bit is set (the toot of that colour at the tower).
    bool shootUntil(unsigned quest) {
        for (int shot = 0; shot < 40 && !questDone(quest); ++shot) {
            frame(0, false, gameinput::gkShoot);
            if (!holdKeys(kNone, [quest] { return questDone(quest); }, 60)) continue;
        }
        if (!holdKeys(kNone, [quest] { return questDone(quest); }, 3000)) return false;
        return settleScripts();
    }
    // Into the rhythm game from the stand by the Up key; the song handed back
    // finished with that rank, then back at the stand with its result.
    bool examWithRank(int rank) {
        if (!holdKeys(gameinput::gkUp, [] { return scriptRunning(); }, 60)) return false;
        if (!holdKeys(kNone, [] { return drune::scenes::currentScene == &rg::RhythmGame; }, 2000)) return false;
        frames(30);
        finishSong(rg::nextRhythmMinigameSong, rank, true);
        drune::systems::transition::closingFade(12, rg::rhythmMinigameCallback);
        if (!holdKeys(kNone, [] { return level() == kTower && scriptRunning(); }, 600)) return false;
        return settleScripts();
    }
};

TEST_F(ResonarionPlaythrough, FromRezidsTootsToTheMusicApp) {
    enterAt(kBeforeRezid);
    ASSERT_EQ(level(), kPlain);

    // Up to Rezid and his first talk.
    ASSERT_TRUE(holdKeys(gameinput::gkRight, [] { return x() >= 828; }, 120)) << x();
    frames(5);
    ASSERT_TRUE(talk()) << "no talk at " << x();
    EXPECT_TRUE(savedata::sav.resonarionFlags & 1);
    EXPECT_TRUE(questDone(168));

    // The speaker blocks by the tower, shot one after another: the one of
    // colour 1 from its right, colour 0 from the gap between two blocks,
    // colour 2 from its right, Rezid being on its left. The third toot opens
    // the tower.
    struct Speaker {
        int32_t from;
        bool left;
        unsigned quest;
    };
    for (const Speaker& s : {Speaker{1112, true, 68}, Speaker{992, false, 69}, Speaker{912, true, 70}}) {
        SCOPED_TRACE(s.quest);
        ASSERT_TRUE(walkTo(s.from)) << x();
        face(s.left);
        ASSERT_TRUE(shootUntil(s.quest)) << "no toot at the tower from " << x();
    }
    EXPECT_TRUE(questDone(71));
    EXPECT_TRUE(questActive(72));
    EXPECT_EQ(savedata::sav.savePoint, 348);
    EXPECT_EQ(count(&actors::npcs::RezidImpl), 0);

    // In through the door, to Rezid inside and his first talk.
    ASSERT_TRUE(holdKeys(gameinput::gkUp, [] { return level() == kTower; }, 300)) << "no door at " << x();
    settle();
    ASSERT_TRUE(walkTo(1070)) << x();
    ASSERT_TRUE(talk()) << "no talk inside at " << x();
    EXPECT_TRUE(savedata::sav.resonarionFlags & 2);

    // The woofer exam from its stand, passed with a B.
    ASSERT_TRUE(walkTo(1136)) << x();
    ASSERT_TRUE(examWithRank(7));
    EXPECT_TRUE(savedata::sav.resonarionFlags & kWooferPassed);
    EXPECT_EQ(player::state.returnToShipMode, 5);

    // Up in Gramma's gallery (the climb is the level's own reach tests'):
    // the tweeter exam, perfect: her card, then down beside Rezid for his
    // done talk, his card and the music app.
    goToLevelPoint(kTweeterStand);
    settle();
    ASSERT_TRUE(settleScripts());
    ASSERT_TRUE(examWithRank(10));
    EXPECT_TRUE(savedata::sav.resonarionFlags & kTweeterPassed);
    EXPECT_TRUE(friendMade(36));
    EXPECT_TRUE(questDone(72));
    EXPECT_TRUE(friendMade(35));
    EXPECT_TRUE(savedata::sav.appsGranted & 1u << 5);
    EXPECT_EQ(x(), 1051);

    // Out along the hall: past the trigger the ship may be called again.
    ASSERT_TRUE(holdKeys(gameinput::gkLeft, [] { return x() < 780; }, 600)) << x();
    EXPECT_EQ(player::state.returnToShipMode, 0);
}

}  // namespace
