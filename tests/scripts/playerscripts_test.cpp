// The return to the ship, started as the player's hold starts it: the
// toast, twelve sparkles five frames apart at their offsets, the player
// turned into his white silhouette and hidden, and the screen black 62
// frames after the sound (and the silhouette's freeze); then the ship's
// level point with every ability back and no save, or, in the lunar mine,
// the day's quota missed (once a day) and back to the prison.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "drune/utils.h"
#include "output/scenes/levelscenes.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "renderer/colour.h"
#include "shown_frames.h"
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
namespace gfx = korri::graphics;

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
    // The script's own sparkles: those before the hero turns into his
    // silhouette (which sparkles by itself from then on).
    int burst() const {
        return static_cast<int>(std::count_if(sparkles.begin(), sparkles.end(),
                                              [this](const Sparkle& k) { return k.frame < hiddenAt; }));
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
    ASSERT_EQ(burst(), 12);
    EXPECT_GT(sparkles.size(), 12u) << "the silhouette sparkles as it rises";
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
    // the fader, updated before the scripts, takes 32 frames more; the
    // silhouette's freeze holds the game, and the wait, for its 6 frames.
    constexpr int kFreeze = 6;
    EXPECT_EQ(blackAt - hiddenAt, 63 + kFreeze);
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
        EXPECT_EQ(burst(), 12);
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

// What the player sees as he leaves: the frame he is hidden in shows, where
// he stood, his own picture of that moment in white, a silhouette that then
// rises and shrinks away; the game holds still for a moment as it begins.
class ShownReturnToShip : public test::Shown<ReturnToShip> {};

TEST_F(ShownReturnToShip, TheHeroLeavesAsAWhiteSilhouetteOfHisPicture) {
    enterLevelPoint(kShipPoint, [] { savedata::sav.outpostStage = 13; });
    start("runTeleportToShip");
    drune::types::Vec2i centre{};
    uint16_t picture = 0;
    bool flip = false;
    int f = 0;
    for (; f < 120 && !(player::state.flags & player::pfHidden); ++f) {
        centre = player::state.center;  // as he stands when the effect is made
        picture = player::animGraphicFrame();
        flip = player::state.hflip;
        frame();
    }
    ASSERT_TRUE(player::state.flags & player::pfHidden);
    keep("return_to_ship_silhouette");
    EXPECT_GT(drune::systems::camera::freezeTimer, 0) << "play holds still";

    // The hero's picture, drawn as the effect draws it (a 32 x 32 sprite
    // about his centre, mirrored by its matrix), against the screen's white.
    const gfx::GfxData& g = gfx::staticGfxData[gfx::gfxPlayer];
    const auto* words = gfx::frameWords(g, picture);
    auto opaque = [&](int x, int y) {
        const int tile = (y / 8) * 4 + x / 8, in = (y % 8) * 8 + x % 8;
        return (words[tile * 8 + in / 8] >> (4 * (in % 8)) & 0xF) != 0;
    };
    const uint32_t white = ruvo::convertColour(0x7FFF) & 0x00FFFFFF;
    const auto& cam = drune::systems::camera::cameraOffset;
    const harness::Picture shown = screen();
    int drawn = 0, whites = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int tx = flip ? 32 - x : x;
            if (tx > 31 || !opaque(tx, y)) continue;
            ++drawn;
            const int sx = centre.x - 16 + x - cam.x, sy = centre.y - 16 + y - cam.y;
            if (sx >= 0 && sy >= 0 && sx < shown.width && sy < shown.height) whites += shown.at(sx, sy) == white ? 1 : 0;
        }
    EXPECT_GT(drawn, 150);
    EXPECT_GE(whites * 10, drawn * 9) << whites << " of the picture's " << drawn << " pixels are white";
}

}  // namespace
