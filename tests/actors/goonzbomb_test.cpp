// Bombs and the burning floor on the props' small level (floor top at pixel
// 192). The strip's left end lies at x 16, 32 pixels over the floor, so its
// hurt line is row 180 and cell i covers x 16 + 16 i .. + 15.
#include "actors/goonzbomb.h"

#include <gtest/gtest.h>

#include "actors/npcs/goon.h"
#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "systems/explosions.h"
#include "tests/actors/rides_fixture.h"

namespace {

using namespace ridetest;
namespace bomb = actors::goonzbomb;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
using bomb::GoonzBombImpl;

constexpr int kSfxBlast = 59, kSfxBeep = 10;
constexpr int64_t kOriginX = 16, kOriginY = kFloorY - 32;

class Bombs : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        open(40);
        openDebrisSys();
        openExplosionSys();
        openGroundFlameSys({px(kOriginX), px(kOriginY)});
    }
    static bomb::GroundFlameSys* flames() { return bomb::state.groundFlameSys; }
    // One update of the strip alone.
    static void burn(int n = 1) {
        for (int i = 0; i < n; ++i) flames()->procs->update(flames());
    }
    static uint16_t cell(int i) { return bomb::getCurFlames()[i]; }
    static void light(int i) { bomb::createGroundFlames(px(kOriginX + 16 * i + 8)); }
    // The player's body with its top-left at pixel (x, y), unhurt, shield up.
    static void putPlayer(int64_t x, int64_t y) {
        player::State& p = player::state;
        p.body.x = px(x);
        p.body.y = px(y);
        p.vel = p.knockbackVel = {};
        p.invulnTimer = 0;
        p.hasShield = true;
        p.shieldRegenTimer = 0;
    }
    static bool hurt() { return player::state.invulnTimer > 0; }
    static bool live(const Actor* a) { return a->impl == &GoonzBombImpl; }
    static int usedTiles() {
        int n = 0;
        for (uint8_t mark : tiles::objTiles) n += mark != tiles::tileFree;
        return n;
    }
    static int effectsUsers() { return gfx::palUsers(gfx::palUsages[gfx::palEffects]); }
    // Updates a bomb until it is gone; its last bottom edge, pixels.
    static int64_t fallUntilGone(Actor* a, int limit = 300) {
        int64_t bottom = 0;
        for (int i = 0; i < limit && live(a); ++i) {
            a->impl->update(a);
            bottom = (a->body.y >> 8) + a->body.h;  // still readable in the frame it went off
        }
        return bottom;
    }
};

TEST_F(Bombs, ADroppedBombStandsOnItsBottomCentreWithThePartsOfItsParameter) {
    Actor* a = goonzbomb_drop({px(100), px(50)}, {300, -200}, bomb::bombParam(true, 20));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->body.x, px(90));
    EXPECT_EQ(a->body.y, px(24));
    EXPECT_EQ(a->body.w, 20);
    EXPECT_EQ(a->body.h, 26);
    const bomb::GoonzBomb& b = bomb::of(a);
    EXPECT_TRUE(b.flame);
    EXPECT_EQ(b.passThrough, 20);
    EXPECT_EQ(b.graphic, gfx::gfxGoonFlameBomb);
    EXPECT_EQ(b.vx, 300);
    EXPECT_EQ(b.vy, -200);
    EXPECT_EQ(bomb::of(goonzbomb_drop({px(200), px(50)}, {}, 0)).graphic, gfx::gfxGoonBomb);
}

// Fire spreads from a middle cell one cell every six updates to both ends.
TEST_F(Bombs, FireSpreadsFromTheMiddleToBothEnds) {
    light(8);
    int firstLit[bomb::kCells];
    std::fill(std::begin(firstLit), std::end(firstLit), -1);
    firstLit[8] = 0;
    for (int u = 1; u <= 60; ++u) {
        burn();
        for (int i = 0; i < bomb::kCells; ++i)
            if (firstLit[i] < 0 && cell(i) > 0) firstLit[i] = u;
    }
    for (int i = 0; i < bomb::kCells; ++i) EXPECT_EQ(firstLit[i], 6 * std::abs(i - 8)) << "cell " << i;
    EXPECT_EQ(cell(8), 192 - 60);
}

// A flame is harmless while it catches and while it dies.
TEST_F(Bombs, EachCellHurtsOnlyInTheMiddleOfItsBurn) {
    struct Case {
        uint16_t value;  // the cell after the update
        bool hurts;
    };
    const Case cases[] = {{191, false}, {183, false}, {182, true}, {100, true}, {10, true}, {9, false}, {1, false}};
    for (const Case& c : cases) {
        putPlayer(kOriginX + 16 * 8 + 1, kFloorY - 27);  // over cell 8, spanning the hurt line
        bomb::getCurFlames()[8] = static_cast<uint16_t>(c.value + 1);
        burn();
        EXPECT_EQ(hurt(), c.hurts) << c.value;
        if (c.hurts) {
            EXPECT_EQ(player::state.knockbackVel.y, -768);
        }
        for (int i = 0; i < bomb::kCells; ++i) bomb::getCurFlames()[i] = 0;
    }
}

TEST_F(Bombs, APlayerAboveTheHurtLineIsNotHurt) {
    const struct {
        int64_t top;
        bool hurts;
    } cases[] = {{180 - 27 - 1, false}, {180 - 27, true}, {180, true}, {181, false}};
    for (const auto& c : cases) {
        putPlayer(kOriginX + 16 * 4, c.top);
        bomb::getCurFlames()[4] = 101;
        burn();
        EXPECT_EQ(hurt(), c.hurts) << "top " << c.top;
    }
}

// A plain bomb goes off on the player in the air; a flame bomb falls
// through him and sets the floor alight.
TEST_F(Bombs, PlainBombsMeetThePlayerInMidAirAndFlameBombsPassThrough) {
    for (bool flame : {false, true}) {
        putPlayer(93, 100);  // in the air under the bomb
        Actor* a = goonzbomb_drop({px(100), px(60)}, {}, bomb::bombParam(flame, 0));
        const int64_t bottom = fallUntilGone(a);
        if (!flame) {
            EXPECT_LT(bottom, 140) << "went off at the player";
            EXPECT_TRUE(hurt());
        } else {
            EXPECT_EQ(bottom, kFloorY) << "went off on the floor";
            EXPECT_GT(cell((100 - kOriginX) / 16), 0) << "the cell under it caught";
        }
        EXPECT_TRUE(played(kSfxBlast));
        drune::audio::countDownSoundCooldown();  // as the frames' audio step does
        drune::audio::countDownSoundCooldown();
    }
}

TEST_F(Bombs, PassThroughFramesFallThroughPlatforms) {
    for (int col = 0; col < 32; ++col) world::cellRef(col, 8) = 2;  // a one-way platform, top at 128
    const struct {
        uint32_t frames;
        int64_t bottom;
    } cases[] = {{0, 128}, {20, kFloorY}};
    for (const auto& c : cases) {
        putPlayer(400, 20);
        Actor* a = goonzbomb_drop({px(200), px(110)}, {0, 512}, bomb::bombParam(false, c.frames));
        EXPECT_EQ(fallUntilGone(a), c.bottom) << c.frames;
    }
}

TEST_F(Bombs, ABlastHurtsAPlayerBesideItAndThrowsHimAway) {
    putPlayer(120, kFloorY - 27);
    Actor* a = goonzbomb_drop({px(100), px(kFloorY)}, {}, 0);
    bomb::explode(a);
    EXPECT_FALSE(live(a));
    EXPECT_TRUE(hurt());
    EXPECT_EQ(player::state.knockbackVel.x, 512);
}

// The beeps fall at 270, 230, ... 30 frames left: the default 160 gives four.
TEST_F(Bombs, WarningsBeepByTheirTimerThenShrinkAway) {
    for (int64_t timer : {160, 270}) {
        const int tilesBefore = usedTiles();
        goonzbomb_showGroundFlameWarnings();
        if (timer != 160) goonzbomb_setGroundFlameWarningsTimer(timer);
        bomb::GroundFlameWarnings& w = flames()->warnings;
        EXPECT_TRUE(w.active);
        EXPECT_EQ(w.count, 4);
        EXPECT_EQ(w.positions[0].x, kOriginX + 42);
        EXPECT_EQ(w.positions[3].x, kOriginX + 228);
        EXPECT_EQ(w.positions[0].y, kOriginY + 10);
        effects();
        int beeps = 0;
        for (int64_t f = 0; f < timer; ++f) {
            burn();
            drune::audio::countDownSoundCooldown();  // as the frame's audio step does
            const std::vector<int> e = effects();
            beeps += static_cast<int>(std::count(e.begin(), e.end(), kSfxBeep));
        }
        EXPECT_EQ(beeps, timer == 160 ? 4 : 7);
        EXPECT_EQ(w.scale, 256);
        burn(31);
        EXPECT_TRUE(w.active);
        burn();
        EXPECT_FALSE(w.active) << "shrunk away after 32 frames";
        EXPECT_EQ(usedTiles(), tilesBefore);
    }
}

// The deviation: a second call while the signs show keeps the four signs.
TEST_F(Bombs, ASecondWarningWhileTheSignsShowKeepsFourSigns) {
    goonzbomb_showGroundFlameWarnings();
    burn(10);
    goonzbomb_showGroundFlameWarnings();
    goonzbomb_showGroundFlameWarnings();
    EXPECT_EQ(flames()->warnings.count, 4);
    drune::systems::camera::cameraOffset = {0, 0};
    const int before = drune::objs::objNum;
    flames()->procs->draw(flames());
    EXPECT_EQ(before - drune::objs::objNum, 4);
}

TEST_F(Bombs, TheStripHoldsItsGraphicsOnlyWhileSomethingBurns) {
    const int tilesBefore = usedTiles(), usersBefore = effectsUsers();
    light(3);
    burn();
    EXPECT_TRUE(flames()->allocated);
    EXPECT_EQ(usedTiles(), tilesBefore + 96);
    EXPECT_EQ(effectsUsers(), usersBefore + 1);
    drune::systems::camera::cameraOffset = {0, 0};
    int before = drune::objs::objNum;
    flames()->procs->draw(flames());
    EXPECT_EQ(before - drune::objs::objNum, 1);

    drune::systems::suspendSystems();
    EXPECT_FALSE(flames()->allocated);
    EXPECT_TRUE(flames()->reallocateOnResume);
    drune::systems::resumeSystems();
    EXPECT_TRUE(flames()->allocated);
    EXPECT_TRUE(flames()->uploadPending);

    burn(300);
    EXPECT_FALSE(flames()->allocated) << "all burnt out";
    EXPECT_EQ(usedTiles(), tilesBefore);
    EXPECT_EQ(effectsUsers(), usersBefore);
}

// The goons may block again once the last flames are nearly out.
TEST_F(Bombs, TheBlockingComesBackAsTheLastFlamesDie) {
    actors::npcs::goon::state.goonBlockPrevented = true;
    light(8);
    burn(189);  // cells 0 and 16 caught in update 48: 51 left
    EXPECT_TRUE(actors::npcs::goon::state.goonBlockPrevented);
    EXPECT_EQ(flames()->phase, 1);
    burn();
    EXPECT_FALSE(actors::npcs::goon::state.goonBlockPrevented);
}

TEST_F(Bombs, ClosingWhileFlamesBurnReleasesEverything) {
    const int tilesBefore = usedTiles(), usersBefore = effectsUsers();
    light(2), light(9), light(15);
    goonzbomb_showGroundFlameWarnings();
    burn(20);
    actors::npcs::goon::state.goonBlockPrevented = true;
    EXPECT_GT(usedTiles(), tilesBefore + 96);
    flames()->procs->close(flames());
    EXPECT_EQ(bomb::state.groundFlameSys, nullptr);
    EXPECT_EQ(usedTiles(), tilesBefore);
    EXPECT_EQ(effectsUsers(), usersBefore);
    EXPECT_FALSE(actors::npcs::goon::state.goonBlockPrevented);
    bomb::createGroundFlames(px(100));  // closed: nothing happens
}

}  // namespace
