// The treasure room in the booted temple: Mamacuda's first meeting (a goon
// zapped by the lasers) once and never with the key held, then her repeat;
// the key's glow only with the key and the Teleport Module, once, switching
// the lasers off; the door unlocked once before the gift shop, saving before
// it; the gift shop once; and the fight's start: her taunts on the first
// fight by the Zandunia fight, the retry lines by the run's count (the
// Zandunia retry's line for good), the darkening and her laugh only the first
// time, the scene bright again every time, the goon towers and the bar.
#include <gtest/gtest.h>

#include <vector>

#include "actors/mamacuda/mamacuda.h"
#include "actors/npcs/goon.h"
#include "actors/npcs/roster.h"
#include "actors/temple/totummydoor.h"
#include "actors/temple/totummypadlock.h"
#include "drune/audio/songs.h"
#include "drune/systems/fader.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/totummyscripts.h"
#include "systems/actors.h"
#include "systems/bosshealthbar.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"
#include "totummy_fixture.h"

namespace {

using test::Totummy;
namespace tt = scripts::totummyscripts;
namespace steps = scripts::steps;
namespace mama = actors::mamacuda;
namespace goon = actors::npcs::goon;
namespace audio = drune::audio;
using systems::actors::Actor;
using Ids = std::vector<int32_t>;

constexpr int32_t kBeforeTheDoor = 437, kPitRim = 442, kInTheRoom = 460, kWayToThePit = 459;
constexpr unsigned kMet = 10, kKeyUsed = 11, kShopSeen = 12, kFought = 13, kBeaten = 14, kGlowed = 15;
constexpr unsigned kKey = 32;
constexpr uint8_t kMamacuda = 43, kDeduver = 1;

void holdKey() { savedata::setBit(savedata::sav.pickupHave, kKey); }
void ownTeleportModule() { savedata::sav.upgradeBits |= 1u << 1; }
bool lasersOn() { return (systems::world::state.switchNext >> 14 & 1u) != 0; }
audio::AudioModule jingleFile(uint8_t music) {
    return audio::getData(static_cast<audio::Music>(music), savedata::opts.musicStyle).module;
}

// ---------------------------------------------------------------- outside

TEST_F(Totummy, MamacudaMeetsTheHeroOnceUnlessHeAlreadyHoldsTheKey) {
    struct Case {
        const char* what;
        bool key, met;
        Ids lines;
    };
    const Case cases[] = {
        {"first meeting", false, false, range(1658, 1665)},
        {"met before", false, true, {1666}},
        {"the key already held", true, false, {1666}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterAt(kPitRim, [&] {
            if (c.key) holdKey();
            if (c.met) setTrials({kMet});
        });
        ASSERT_NE(steps::firstOfKind(&actors::npcs::MamacudaOutsideImpl), nullptr);
        placePlayerAt(850, 928);  // on her ledge, right of her: the rim lies past the shaft down to the lasers
        EXPECT_EQ(run("runTalkToMamacudaOutside"), c.lines);
        const int32_t p = systems::player::state.center.x;
        EXPECT_GE(p, 807);
        EXPECT_LE(p, 825);
        EXPECT_TRUE(systems::player::state.hflip) << "facing her";
        EXPECT_EQ(trial(kMet), !c.key || c.met);
        EXPECT_EQ(run("runTalkToMamacudaOutside"), Ids{1666});
    }
    // The first meeting's speakers: she talks, the goon is zapped, he asks.
    enterAt(kPitRim);
    placePlayerAt(850, 928);
    run("runTalkToMamacudaOutside");
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{43, 43, 43, 43, kDeduver, 43, 43, 43}));
    EXPECT_EQ(countOf(&goon::GoonImpl), 0) << "the goon sent at the gate falls into the lasers";
}

TEST_F(Totummy, TheKeyGlowsOnceWithTheTeleportModuleAndTheLasersGoOff) {
    struct Case {
        const char* what;
        bool key, module, glowed;
        bool glows;
    };
    const Case cases[] = {
        {"key and module", true, true, false, true},
        {"no module", true, false, false, false},
        {"no key", false, true, false, false},
        {"glowed before", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterAt(kWayToThePit, [&] {
            if (c.key) holdKey();
            if (c.module) ownTeleportModule();
            if (c.glowed) setTrials({kGlowed});
        });
        const bool before = lasersOn();
        EXPECT_EQ(run("runTotummyTreasureRoomKeyActivate"), c.glows ? Ids{1667} : Ids{});
        EXPECT_EQ(lasersOn(), c.glows ? false : before);
        EXPECT_EQ(trial(kGlowed), c.glows || c.glowed);
        if (c.glows) {
            EXPECT_EQ(avatars(), std::vector<uint8_t>{kDeduver});
            EXPECT_EQ(run("runTotummyTreasureRoomKeyActivate"), Ids{}) << "once";
        }
    }
}

TEST_F(Totummy, TheKeyUnlocksTheDoorOnceAndTheGameIsSavedBeforeIt) {
    // Without the key nothing happens but the view's rise.
    enterAt(kBeforeTheDoor);
    EXPECT_EQ(run("runOutsideTreasureRoom"), Ids{});
    EXPECT_FALSE(trial(kKeyUsed));
    EXPECT_EQ(systems::player::state.camCenterDisplacement.y, -16 * 256);

    enterAt(kBeforeTheDoor, [] { holdKey(); });
    // Standing before the door, its trigger starts the script.
    confirmLines(6000);
    EXPECT_FALSE(scriptRunning());
    EXPECT_EQ(ids(), Ids{});
    Actor* door = steps::nearestOfKind(&actors::totummydoor::TotummyDoorImpl, {776, 1088});
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(trial(kKeyUsed));
    EXPECT_TRUE(savedata::testBit(savedata::sav.pickupUsed, kKey));
    EXPECT_EQ(savedata::getSavePoint(), 437);
    // Its padlock was knocked off (it falls away, or is gone).
    if (Actor* lock = actors::totummydoor::padlockOf(door)) {
        EXPECT_GT(actors::totummypadlock::padlockOf(lock).detachStep, 0);
    }
    // Again before the gift shop: only the view rises, no cutscene.
    const uint8_t saves = savedata::sav.saveCounter;
    start("runOutsideTreasureRoom");
    EXPECT_FALSE(scriptRunning());
    EXPECT_EQ(inputLock(), 0);
    EXPECT_EQ(savedata::sav.saveCounter, saves);
}

TEST_F(Totummy, TheTreasureRoomIsOnlyAGiftShopOnce) {
    enterAt(kInTheRoom, [] { setTrials({kKeyUsed}); });
    EXPECT_EQ(run("runJustAGiftShop"), Ids{1668});
    EXPECT_EQ(avatars(), std::vector<uint8_t>{kDeduver});
    EXPECT_TRUE(trial(kShopSeen));
    EXPECT_EQ(run("runJustAGiftShop"), Ids{});
}

// ---------------------------------------------------------------- the fight

TEST_F(Totummy, TheFightStartsWithHerTauntsOrARetryLineByTheRunsCount) {
    struct Case {
        const char* what;
        bool retry;
        uint8_t repeat;
        bool zanduniaFought, zanduniaRetried;
        uint8_t difficulty;
        Ids lines;
        uint8_t repeatAfter;
        int jingle;  // 0: none
    };
    const Case cases[] = {
        {"first, not met on Zandunia", false, 0, false, false, 1, {1669, 1670, 1672}, 0, 125},
        {"first, after the warehouse", false, 0, true, false, 1, {1669, 1670, 1671}, 0, 125},
        {"first, on the easiest difficulty", false, 0, false, false, 0, {1669, 1670, 1672}, 0, 125},
        {"retry 0", true, 0, false, false, 1, {1673}, 1, 0},
        {"retry 1", true, 1, false, false, 1, {1674}, 2, 0},
        {"retry 2", true, 2, false, false, 1, {1675}, 3, 0},
        {"retry 2 after the Zandunia retry", true, 2, true, true, 1, {1677}, 2, 0},
        {"retry 3", true, 3, false, false, 1, {1676}, 4, 155},
        {"retry 4 starts again", true, 4, false, false, 1, {1673}, 5, 0},
        {"retry 6", true, 6, true, true, 1, {1675}, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tt::state = {};
        tt::state.mamacudaRepeat = c.repeat;
        enterAt(kBeforeTheDoor, [&] {
            setTrials({kKeyUsed, kShopSeen});
            if (c.retry) setTrials({kFought});
            if (c.zanduniaFought) savedata::sav.zanduniaFlags |= 1u << 9;
            if (c.zanduniaRetried) savedata::sav.zanduniaFlags |= 1u << 13;
            savedata::opts.difficulty = c.difficulty;
        });
        audio::currentJingleId = 0;
        bool darkened = false;
        // Standing before the door, its trigger starts the fight.
        confirmLines(6000, [&] { darkened |= drune::systems::fader::fadeTarget == 153; });
        EXPECT_FALSE(scriptRunning());
        EXPECT_EQ(inputLock(), 0);
        EXPECT_EQ(ids(), c.lines);
        EXPECT_EQ(avatars(), std::vector<uint8_t>(c.lines.size(), kMamacuda));
        EXPECT_EQ(tt::state.mamacudaRepeat, c.repeatAfter);
        EXPECT_EQ(darkened, !c.retry);
        EXPECT_EQ(drune::systems::fader::fadeTarget, 0) << "the scene bright again";
        EXPECT_EQ(audio::currentJingleId, c.jingle ? jingleFile(static_cast<uint8_t>(c.jingle)) : 0);
        EXPECT_TRUE(trial(kFought));
        EXPECT_EQ(savedata::sav.savePoint, 460u) << "stepping out of the room starts it again";

        // She fights, with the bar by the difficulty and the goon towers.
        Actor* m = steps::firstOfKind(&mama::MamacudaImpl);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(mama::bossOf(m).state, mama::bsFighting);
        EXPECT_EQ(mama::state.mamacudaCombatStyle, 1);
        const auto* bar = systems::bosshealthbar::state.bossHealthbarSys;
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->bars[0].maximum, c.difficulty == 0 ? 18 : 30);
        EXPECT_EQ(countOf(&goon::GoonImpl), 6);
        EXPECT_TRUE(systems::spawners::spawnersHalted);
        EXPECT_EQ(countOf(&actors::npcs::MamacudaOutsideImpl), 0);
        // No second start while she is there.
        EXPECT_EQ(run("runOutsideTreasureRoom"), Ids{});
    }
}

TEST_F(Totummy, NoFightOnceSheIsBeaten) {
    enterAt(kBeforeTheDoor, [] { setTrials({kKeyUsed, kShopSeen, kFought, kBeaten}); });
    EXPECT_EQ(run("runOutsideTreasureRoom"), Ids{});
    EXPECT_EQ(steps::firstOfKind(&mama::MamacudaImpl), nullptr);
}

}  // namespace
