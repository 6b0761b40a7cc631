// The return to the ship, started as the player's hold starts it: the
// toast, twelve sparkles five frames apart at their offsets, the player
// hidden and the screen black 62 frames after the sound; then the ship's
// level point with every ability back and no save, or, in the lunar mine,
// the day's quota missed (once a day) and back to the prison.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "drune/utils.h"
#include "output/scenes/levelscenes.h"
#include "story_test.h"
#include "systems/altars.h"
#include "systems/debris.h"
#include "systems/levelpoints.h"
#include "systems/lunarmine.h"
#include "systems/world.h"
#include "toasts.h"

namespace {

namespace player = systems::player;
namespace debris = systems::debris;
namespace lm = systems::lunarmine;

constexpr int32_t kShipPoint = 341;    // the outpost, where a new game's ship is parked
constexpr int32_t kCroxcoPoint = 64;   // a ship point on Croxco
constexpr int32_t kLunarMine1 = 20;
constexpr int32_t kLunarPen = 24;
constexpr uint16_t kSparkleGraphic = 43;

struct Sparkle {
    int frame;
    int32_t x, y;  // pixels
};

class ReturnToShip : public test::StoryTest {
protected:
    // Runs the script through its starter to its end (at most `limit`
    // frames), noting each sparkle, the frame the player was hidden and the
    // first frame of a black screen.
    void teleport(int limit = 200) {
        int64_t next = debris::debrisNext;
        auto note = [&](int f) {
            for (; next != debris::debrisNext; next = (next + 1) % debris::kRingSize) {
                const debris::Debris& d = debris::debris[next];
                if (d.graphic == kSparkleGraphic) sparkles.push_back({f, d.pos.x >> 8, d.pos.y >> 8});
            }
        };
        start("runTeleportToShip");
        const auto& q = toasts::toastQueue;
        toast = q.entries[(q.write + toasts::kQueueSize - 1) % toasts::kQueueSize];
        note(0);
        for (int f = 1; f <= limit && scriptRunning(); ++f) {
            frame();
            note(f);
            if (hiddenAt < 0 && (player::state.flags & player::pfHidden)) hiddenAt = f;
            if (blackAt < 0 && drune::systems::fader::fadeValue == 256) blackAt = f;
        }
        ASSERT_FALSE(scriptRunning());
    }
    int saveWrites() const { return static_cast<int>(std::count(host.writes.begin(), host.writes.end(), "wendle.sav")); }

    toasts::Toast toast{};  // the last one queued when the script began
    std::vector<Sparkle> sparkles;
    int hiddenAt = -1, blackAt = -1;
};

TEST_F(ReturnToShip, TwelveSparklesThenTheShipWithEveryAbilityAndNoSave) {
    enterLevelPoint(kShipPoint, [] {
        savedata::sav.outpostStage = 13;  // the ship repaired: the garden lets the player return
        savedata::sav.shipPoint = kCroxcoPoint;
        savedata::sav.abilitySet = 3;
    });
    player::setState(3);  // no shield
    systems::altars::itemTaken = true;
    const drune::types::Vec2i centre = player::state.center;
    const int64_t noise = drune::utils::noiseIndex8;
    const int writes = saveWrites();
    teleport();

    EXPECT_STREQ(toast.text, drune::translations::getText(129));
    EXPECT_EQ(toast.duration, 100);
    ASSERT_EQ(sparkles.size(), 12u);
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        const int n = drune::utils::noiseLut8[(noise + k) & 7];
        EXPECT_EQ(sparkles[k].frame, 5 * k);
        EXPECT_EQ(sparkles[k].x, centre.x + 4 * n - 14);
        EXPECT_GE(sparkles[k].y, centre.y - 13);  // 0..12 px under a point 12 px up (risen a pixel at most)
        EXPECT_LE(sparkles[k].y, centre.y);
    }
    EXPECT_EQ(hiddenAt, 60);  // the sound, the capture effect and the player gone
    // The fade starts when the 30-frame wait is over (the 31st update) and
    // the fader, updated before the scripts, takes 32 frames more.
    EXPECT_EQ(blackAt - hiddenAt, 63);
    EXPECT_FALSE(systems::altars::itemTaken);

    EXPECT_EQ(savedata::sav.savePoint, kCroxcoPoint);
    EXPECT_EQ(savedata::sav.abilitySet, 0);
    EXPECT_EQ(saveWrites(), writes) << "no save of the file";
    EXPECT_EQ(inputLock(), 0);
    settle();
    EXPECT_EQ(drune::scenes::currentScene,
              output::scenes::scenesByLevelId[systems::levels::levelPointLevels[kCroxcoPoint]]);
    EXPECT_EQ(player::getState(), 0);
    EXPECT_FALSE(player::state.flags & player::pfHidden);
    EXPECT_LE(std::abs(player::state.center.x - systems::levels::levelPoints[kCroxcoPoint].x), 1);
}

TEST_F(ReturnToShip, InTheMineTheQuotaIsMissedOnceADayAndThePlayerLeavesTheShift) {
    struct Case {
        const char* what;
        uint8_t flagsBefore;
        uint8_t resultAfter;
    };
    const Case cases[] = {
        {"no result yet today", 0x0B, lm::mrMissed},
        {"died earlier today", 0x1B, lm::mrDied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterLevel(kLunarMine1, [&] {
            savedata::sav.prisonDay = 3;
            savedata::sav.prisonDayFlags = c.flagsBefore;
        });
        ASSERT_EQ(player::state.returnToShipMode, 1);
        lm::state.miningDayResult = lm::mrDied;
        const uint16_t savePoint = savedata::sav.savePoint;
        player::setState(4);
        sparkles.clear();
        teleport();
        EXPECT_STREQ(toast.text, drune::translations::getText(130));
        EXPECT_EQ(sparkles.size(), 12u);
        EXPECT_EQ(lm::state.miningDayResult, c.resultAfter);
        EXPECT_TRUE(savedata::sav.prisonDayFlags & lm::kDayRecorded);
        EXPECT_EQ(savedata::sav.savePoint, savePoint);
        EXPECT_EQ(inputLock(), 0);
        // The spawn level's scene again: in the mine that is the prison at its
        // return point, where the lift brings the player up.
        EXPECT_EQ(drune::scenes::status, drune::scenes::ssChange);
        EXPECT_EQ(drune::scenes::nextScene, output::scenes::scenesByLevelId[kLunarPen]);
        settle();
        EXPECT_EQ(systems::world::state.currentLevelId, kLunarPen);
        EXPECT_EQ(player::getState(), 4) << "abilities stay as they were";
    }
}

}  // namespace
