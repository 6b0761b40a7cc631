// Water splashes: the trigger's two moments of every 16 frames, the ring of
// three splashes, a splash's life and the system's suspend.
#include "actors/splash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "prop_fixture.h"

namespace proptest {
namespace {

namespace splash = actors::splash;
namespace sa = systems::actors;
namespace gfx = korri::graphics;

constexpr uint16_t kKind = 42;
constexpr int kSfxSplash = 132;

// Something that moves through the water at a set speed (its velocity is
// the first words of its fields, where the trigger reads it).
extern const sa::ActorImpl MoverImpl;
struct Mover {
    static constexpr const sa::ActorImpl* kind = &MoverImpl;
    drune::types::Vec2i vel;
};
const char* moverName() { return "Mover"; }
void moverCreate(Actor* a, uint32_t) {
    sa::startData<Mover>(a);
    a->body.w = 20;
    a->body.h = 10;
}
void nothing(Actor*) {}
constexpr sa::ActorImpl MoverImpl = {.getName = moverName,
                                     .create = moverCreate,
                                     .destroy = nothing,
                                     .update = nothing,
                                     .draw = nothing,
                                     .suspend = nothing,
                                     .resume = nothing};

class Splashes : public PropTest {
protected:
    // A 64 x 16 trigger across the floor's surface, x 168..232, y 184..200;
    // the system open as a level's show opens it.
    Actor* openPool() {
        add(kKind, 200, 192, 64 | 16u << 16);
        open(60);
        openSplashSys();
        return actorOf(0);
    }
    static splash::SplashSys& sys() { return *splash::state.splashSys; }
    static int live() {
        int n = 0;
        for (const splash::Splash& e : sys().entries) n += e.active;
        return n;
    }
    static void placePlayerAt(int32_t centreX, int32_t vx) {
        player::State& p = player::state;
        p.body.x = px(centreX) - p.body.w * 128;
        p.center = {centreX, (p.body.y >> 8) + p.body.h / 2};
        p.vel.x = vx;
    }
    // The trigger's look at each moment of [0, frames); the moments at which
    // it started a splash.
    static std::vector<int> looks(Actor* trigger, int frames) {
        std::vector<int> made;
        for (int t = 0; t < frames; ++t) {
            systems::world::state.globalTimer = t;
            const int64_t before = sys().next;
            splash::SplashTriggerImpl.update(trigger);
            if (sys().next != before) made.push_back(t);
        }
        return made;
    }
};

// The player at moment 0 of every 16 frames when faster than a quarter
// pixel a frame, at his centre; other actors at moment 8, at their centre
// and 14 px above their bottom; never a slow one, one outside, or one that
// touch tests ignore.
TEST_F(Splashes, TheTriggerLooksForThePlayerAtOneMomentAndForOtherMoversAtAnother) {
    struct Case {
        const char* name;
        bool actor;
        int32_t vx;
        int32_t x;  // centre
        uint32_t flags;
        std::vector<int> made;
    };
    const Case cases[] = {
        {"a running player", false, 300, 200, 0, {0, 16, 32}},
        {"a player just fast enough, to the left", false, -65, 200, 0, {0, 16, 32}},
        {"a slow player", false, 64, 200, 0, {}},
        {"a running player beside it", false, 300, 120, 0, {}},
        {"a fast actor", true, -65, 200, 0, {8, 24, 40}},
        {"a slow actor", true, 64, 200, 0, {}},
        {"a fast actor touch tests ignore", true, 400, 200, sa::afNotObstacle, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        entities.clear();
        replaced.clear();
        SetUp();
        Actor* trigger = openPool();
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->body, (drune::types::Body{px(168), px(184), 64, 16}));
        placePlayerAt(c.actor ? 60 : c.x, c.actor ? 0 : c.vx);
        if (c.actor) {
            Actor* m = sa::createImpl(&MoverImpl, {px(c.x - 10), px(180)}, 0);
            m->flags = c.flags;
            sa::dataOf<Mover>(m).vel.x = c.vx;
        }
        EXPECT_EQ(looks(trigger, 48), c.made);
        if (c.made.empty()) continue;
        const splash::Splash& first = sys().entries[0];
        EXPECT_EQ(first.x, c.x);
        EXPECT_EQ(first.y, c.actor ? 190 - 14 : player::state.center.y);
    }
}

// Three splashes at once; a fourth takes over the oldest in place, with
// its tiles, from the start of its animation.
TEST_F(Splashes, AFourthSplashTakesOverTheOldest) {
    openPool();
    for (int32_t x : {100, 120, 140}) splash::create({x, 170});
    frames(3);
    const uint32_t tiles = sys().entries[0].attr2 & 0x7FF;
    splash::create({160, 170});
    EXPECT_EQ(live(), 3);
    const splash::Splash& e = sys().entries[0];
    EXPECT_EQ(e.x, 160);
    EXPECT_EQ(e.anim.frame, 0);
    EXPECT_EQ(e.attr2 & 0x7FF, tiles);
    EXPECT_EQ(sys().entries[1].x, 120);
    EXPECT_EQ(sys().next, 1);
}

// A splash plays its sound once, shows its animation and ends; a subscene's
// suspend ends every splash and gives the palette back; with the system
// closed nothing is made, and the log hears of it once.
TEST_F(Splashes, ASplashLivesForItsAnimationAndASuspendEndsThemAll) {
    openPool();
    effects();
    splash::create({150, 176});
    int shown = 0;
    while (live() > 0 && shown < 60) {
        frame();
        ++shown;
    }
    EXPECT_EQ(shown, 23) << "its seven pictures, 3 + 2 x 5 + 3 frames, each shown a frame longer";
    EXPECT_EQ(effects(), std::vector<int>{kSfxSplash});

    const gfx::PalUsage& pal = gfx::palUsages[gfx::staticGfxData[splash::kGraphic].paletteId];
    const int users = gfx::palUsers(pal);
    splash::create({150, 176});
    splash::create({170, 176});
    sys().procs->suspend(&sys());
    EXPECT_EQ(live(), 0);
    EXPECT_EQ(gfx::palUsers(pal), users - 1);
    sys().procs->resume(&sys());
    EXPECT_EQ(gfx::palUsers(pal), users);

    sys().procs->close(&sys());
    EXPECT_EQ(splash::state.splashSys, nullptr);
    host.clearLog();
    splash::create({150, 176});
    splash::create({150, 176});
    int told = 0;
    for (const std::string& line : host.logs) told += line.find("no splash system") != std::string::npos;
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace proptest
