// The upper city's scripts in the booted game: the first arrival once (the
// unlocked bit decides), the friends' random line by bits 13 and 14 of the
// drawn value, the side each talk walks the hero to by the character's
// facing, a talk without its character, and the fall out of the sky back
// into the city.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "actors/npcs/movers.h"
#include "actors/npcs/npc.h"
#include "actors/npcs/roster.h"
#include "actors/npcs/rudodir.h"
#include "actors/npcs/vorore.h"
#include "actors/prop.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scripts/echelonindustrialscripts.h"
#include "scripts/steps.h"
#include "story_test.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/spawners.h"
#include "systems/visuals/vis_echelonupper.h"
#include "systems/world.h"

namespace {

namespace ei = scripts::echelonindustrialscripts;
namespace npcs = actors::npcs;
namespace player = systems::player;
namespace steps = scripts::steps;
namespace vis = systems::visuals::vis_echelonupper;
using systems::actors::Actor;
using systems::actors::ActorImpl;
using test::StoryTest;

constexpr int32_t kStreet = 233, kFirstHouse = 234;
constexpr uint32_t kUpperCity = 1u << 13;
constexpr uint8_t kKlik = 12, kSpatchi = 16, kRudodir = 26, kVorore = 30, kMamacuda = 43;

class UpperCity : public StoryTest {
protected:
    void TearDown() override {
        systems::world::state.godMode = false;
        StoryTest::TearDown();
    }
    static void flip(Actor* a, bool on) {
        uint32_t& attr1 = a->as<npcs::Npc>().obj.attr1;
        attr1 = on ? attr1 | actors::prop::kHFlip : attr1 & ~actors::prop::kHFlip;
    }
    // The hero put on the character's floor, `dx` from its centre, standing.
    void besides(Actor* a, int32_t dx) {
        const int32_t feet = (a->body.y + a->body.h * 256) >> 8;
        steps::placePlayer(steps::centreOf(a).x + dx, feet);
        frame();
        ASSERT_GE(framesUntil([] { return player::state.onFloor; }, 60), 0);
    }
    // Frames until the hero stands still after the talk.
    void untilStill() { ASSERT_GE(framesUntil([] { return !player::isRunning(); }, 300), 0); }
};

// Crossing the arrival trigger again does nothing once the city is unlocked;
// a city only known (seen on the map) is still put on it and saved.
TEST_F(UpperCity, TheFirstArrivalHappensOnceByTheUnlockedBit) {
    struct Case {
        const char* what;
        uint32_t known, unlocked;
        bool arrives;
    };
    for (const Case& c : {Case{"new", 0, 0, true}, Case{"known only", kUpperCity, 0, true},
                          Case{"unlocked", kUpperCity, kUpperCity, false}, Case{"unlocked, not known", 0, kUpperCity, false}}) {
        SCOPED_TRACE(c.what);
        enterLevelPoint(kFirstHouse, [&c] {
            savedata::sav.knownLocations |= c.known;
            savedata::sav.unlockedLocations |= c.unlocked;
        });
        savedata::sav.savePoint = 0;
        start("runEchelonUpperFirstArrival");
        EXPECT_FALSE(scriptRunning()) << "no waiting";
        EXPECT_EQ(inputLock(), 0);
        EXPECT_EQ((savedata::sav.knownLocations & kUpperCity) != 0, c.arrives || c.known);
        EXPECT_TRUE(savedata::sav.unlockedLocations & kUpperCity);
        EXPECT_EQ(savedata::sav.savePoint, c.arrives ? 233u : 0u);
    }
}

TEST(UpperCityFriends, TheLineIsPickedByBits13And14) {
    struct Case {
        uint32_t r;
        uint16_t line;
    };
    for (const Case& c : {Case{0, 2492}, Case{0x1FFF, 2492}, Case{0x2000, 2493}, Case{0x4000, 2494}, Case{0x6000, 2495},
                          Case{0x8000, 2492}, Case{0xFFFF9FFF, 2492}, Case{0x7FFFFFFF, 2495}})
        EXPECT_EQ(ei::detail::friendMiscLine(c.r), c.line) << std::hex << c.r;
}

// Each friend draws the next value of the shared generator for its line.
TEST_F(UpperCity, EachFriendSaysTheLineTheGeneratorDraws) {
    struct Case {
        const char* starter;
        uint8_t speaker;
    };
    enterLevelPoint(kFirstHouse);
    for (const Case& c : {Case{"runUpperEchelon_TalkToVorore", kVorore}, Case{"runUpperEchelon_TalkToKlik", kKlik},
                          Case{"runUpperEchelon_TalkToSpatchi", kSpatchi}}) {
        for (const uint32_t seed : {0x75FA524Bu, 0x12345678u, 0xCAFEF00Du}) {
            SCOPED_TRACE(testing::Message() << c.starter << " " << std::hex << seed);
            korri::utils::prngState = seed;
            const uint32_t drawn = korri::utils::prngStep();
            korri::utils::prngState = seed;
            EXPECT_EQ(run(c.starter), (Ids{ei::detail::friendMiscLine(drawn)}));
            EXPECT_EQ(avatars(), (std::vector<uint8_t>{c.speaker}));
        }
    }
}

// Back at the gate after the cherubs have sent him for more friends, the
// hero standing in the street under either cherub can ask it again: its
// talk reaches down to him.
TEST_F(UpperCity, TheCherubsCanBeAskedFromTheStreet) {
    constexpr int32_t kStreetFeet = 864, kGateX = 1040;
    for (const ActorImpl* kind : {&npcs::CherubSourImpl, &npcs::CherubSweetImpl}) {
        SCOPED_TRACE(kind == &npcs::CherubSourImpl ? "the Guy" : "the Gal");
        enterLevelPoint(kStreet, [] { savedata::sav.echelonFlags |= 1u << 8 | 1u << 9; });
        steps::placePlayer(kGateX, kStreetFeet);  // the gate's square in view: its cherubs come out
        Actor* cherub = nullptr;
        ASSERT_GE(framesUntil([&] { return (cherub = steps::firstOfKind(kind)) != nullptr; }, 60), 0);
        steps::placePlayer(steps::centreOf(cherub).x, kStreetFeet);
        ASSERT_GE(framesUntil([] { return player::state.onFloor; }, 60), 0);
        frame();
        EXPECT_EQ(player::state.interactor.get(), cherub) << "the cherub stands out of the hero's reach";
    }
}

// Rudodir stands in the street once he has parachuted in at the gate.
void afterTheRevisit() { savedata::sav.echelonFlags |= 1u << 9; }

// The side the hero walks to: the friends' by their facing, Rudodir's the
// other way round, Mamacuda's always her right; he ends facing them.
TEST_F(UpperCity, EachTalkWalksTheHeroToItsSide) {
    struct Case {
        const char* starter;
        const ActorImpl* kind;
        int32_t point;
        bool flipped, right;
    };
    const Case cases[] = {
        {"runUpperEchelon_TalkToVorore", &npcs::VororeImpl, kFirstHouse, true, true},
        {"runUpperEchelon_TalkToVorore", &npcs::VororeImpl, kFirstHouse, false, false},
        {"runUpperEchelon_TalkToRudodir", &npcs::RudodirImpl, kStreet, true, false},
        {"runUpperEchelon_TalkToRudodir", &npcs::RudodirImpl, kStreet, false, true},
        {"runUpperEchelon_TalkToMamacuda", &npcs::MamacudaOutsideImpl, kStreet, true, true},
        {"runUpperEchelon_TalkToMamacuda", &npcs::MamacudaOutsideImpl, kStreet, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.starter << " flipped " << c.flipped);
        enterLevelPoint(c.point, afterTheRevisit);
        Actor* a = nullptr;
        for (int i = 0; i < 3 && !a; ++i) {
            // The character stands where the camera has not been yet: bring it near.
            if (!(a = steps::firstOfKind(c.kind))) {
                const int32_t x = c.kind == &npcs::VororeImpl ? 192 : c.kind == &npcs::RudodirImpl ? 704 : 880;
                steps::placePlayer(x - 100, c.point == kFirstHouse ? 768 : 864);
                framesUntil([&c] { return steps::firstOfKind(c.kind) != nullptr; }, 60);
            }
        }
        ASSERT_NE(a, nullptr);
        flip(a, c.flipped);
        besides(a, c.right ? -60 : 60);  // on the wrong side, to see him cross over
        run(c.starter);
        untilStill();
        const int32_t d = steps::playerCentre().x - steps::centreOf(a).x;
        if (c.right) {
            EXPECT_GE(d, 30);
            EXPECT_LE(d, 34);
        } else {
            EXPECT_GE(d, -34);
            EXPECT_LE(d, -30);
        }
        EXPECT_EQ(player::state.hflip, c.right) << "facing the character";
    }
}

// Already within reach: the hero does not run, only turns.
TEST_F(UpperCity, AHeroWithinReachOnlyTurns) {
    enterLevelPoint(kStreet);
    steps::placePlayer(800, 864);
    ASSERT_GE(framesUntil([] { return steps::firstOfKind(&npcs::MamacudaOutsideImpl) != nullptr; }, 120), 0);
    Actor* m = steps::firstOfKind(&npcs::MamacudaOutsideImpl);
    besides(m, 40);
    const int32_t before = steps::playerCentre().x;
    EXPECT_EQ(run("runUpperEchelon_TalkToMamacuda"), range(2496, 2498));
    EXPECT_EQ(avatars(), std::vector<uint8_t>(3, kMamacuda));
    EXPECT_EQ(steps::playerCentre().x, before);
    EXPECT_TRUE(player::state.hflip);
}

// A talk whose character is not there: no walk-up, the lines all the same.
TEST_F(UpperCity, ATalkWithoutItsCharacterStillSaysItsLines) {
    enterLevelPoint(kStreet, afterTheRevisit);
    steps::placePlayer(600, 864);
    ASSERT_GE(framesUntil([] { return steps::firstOfKind(&npcs::RudodirImpl) != nullptr; }, 120), 0);
    Actor* r = steps::firstOfKind(&npcs::RudodirImpl);
    systems::spawners::spawnerOf(r)->disabledCount = 1;
    systems::actors::destroyActor(r);
    const int32_t before = steps::playerCentre().x;
    EXPECT_EQ(run("runUpperEchelon_TalkToRudodir"), range(2508, 2510));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{kRudodir, steps::kDeduver, kRudodir}));
    EXPECT_EQ(steps::playerCentre().x, before);
}

// Back from far away: held for 64 frames where he arrived, then dropped out
// of the sky onto the square before the gate; the dark lifts and the city's
// backdrop is back when the input is his again.
TEST_F(UpperCity, TheHeroFallsOutOfTheSkyIntoTheSpotlight) {
    enterLevelPoint(kStreet);
    const auto held = player::state.body;
    start("runAllDogsGoToHeaven");
    for (int i = 0; i < 60; ++i) {
        frame();
        ASSERT_EQ(player::state.body.x, held.x) << i;
        ASSERT_EQ(player::state.body.y, held.y) << i;
    }
    EXPECT_GE(framesUntil([] { return vis::state.darkMode != 0; }, 30), 0) << "the dark falls";
    EXPECT_GE(framesUntil([] { return !scriptRunning(); }, 1200), 0);
    EXPECT_EQ(inputLock(), 0);
    EXPECT_TRUE(player::state.onFloor);
    EXPECT_LE(std::abs(steps::playerCentre().x - 1047), 16) << "on the square before the gate";
    EXPECT_EQ(vis::state.darknessAlpha, 0);
    EXPECT_EQ(vis::state.darkMode, 0) << "the backdrop back";
}

}  // namespace
