// The giant ensis in the davo, in the booted game: the first pass saved
// before the davo swallows it, the fight's intro on the next (the long one,
// then the short one), nothing while it lives or once it is dead, the
// signpost flying up from the acid at its death and not at the other death,
// and the davo's exit that shrinks only the next spawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "actors/creatures/giantensis.h"
#include "actors/industrial/aciddrip.h"
#include "actors/pickup.h"
#include "drune/audio/songs.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "savedata.h"
#include "scenes/levelview.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "wytchberg_fixture.h"

namespace {

using test::Wytchberg;
namespace steps = scripts::steps;
namespace cam = drune::systems::camera;
using systems::actors::Actor;
using systems::actors::ActorRef;
using Ids = std::vector<int32_t>;

constexpr int32_t kGullet = 501;
constexpr uint16_t kFirstPassDone = 1u << 0, kSeen = 1u << 1, kDead = 1u << 2;

int countOf(const systems::actors::ActorImpl* kind) {
    int n = 0;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) n += a->impl == kind;
    return n;
}

// The ceiling's own dripper stopped, so every drop is the script's.
void stopTheDripper() {
    namespace sp = systems::spawners;
    for (int64_t i = 0; i < sp::spawnerCount(); ++i)
        if (sp::state.spawners[i].impl == &actors::acid_drip::AcidDripperImpl) ++sp::state.spawners[i].disabledCount;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::acid_drip::AcidDripperImpl || a->impl == &actors::acid_drip::AcidDripImpl)
            systems::actors::destroyActor(a);
}

class Davo : public Wytchberg {
protected:
    struct Intro {
        std::vector<int32_t> drips;  // the x of each new drop, in order
        int framesFromLastDripToTheCreature = -1;
    };
    // Runs the appearance, noting each new drop and when the creature comes.
    Intro watchIntro() {
        Intro seen;
        std::set<std::pair<int8_t, uint32_t>> known;
        int frame = 0, lastDrip = -1;
        start("runGiantEnsisAppear");
        confirmLines(3000, [&] {
            ++frame;
            for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
                if (a->impl != &actors::acid_drip::AcidDripImpl) continue;
                const ActorRef r(a);
                if (known.insert({r.index, r.generation}).second) {
                    seen.drips.push_back(steps::centreOf(a).x);
                    lastDrip = frame;
                }
            }
            if (seen.framesFromLastDripToTheCreature < 0 &&
                steps::firstOfKind(&actors::giant_ensis::GiantEnsisImpl))
                seen.framesFromLastDripToTheCreature = frame - lastDrip;
        });
        return seen;
    }
};

TEST_F(Davo, TheFirstPassSavesAndTheDavoSwallowsTheCreatureTheNextPlaysTheFight) {
    enterAt(kGullet);
    start("runGiantEnsisAppear");
    EXPECT_EQ(inputLock(), 1);
    EXPECT_EQ(savedata::sav.savePoint, 500);
    EXPECT_TRUE(savedata::sav.wytchbergFlags & kFirstPassDone);
    confirmLines();
    EXPECT_EQ(inputLock(), 0);
    EXPECT_GE(framesUntil([] { return drune::scenes::currentScene == &scenes::levelview::DavoEatEnsis; }, 5), 0);

    // Loaded again, the file stands at the davo with the first pass behind it.
    enterAt(kGullet, [] { savedata::load(); });
    EXPECT_EQ(savedata::sav.savePoint, 500);
    stopTheDripper();
    const Intro longIntro = watchIntro();
    EXPECT_EQ(longIntro.drips.size(), 7u);
    EXPECT_EQ(longIntro.framesFromLastDripToTheCreature, 61 + 65);
    EXPECT_TRUE(savedata::sav.wytchbergFlags & kSeen);
    EXPECT_EQ(countOf(&actors::giant_ensis::GiantEnsisImpl), 1);
    EXPECT_EQ(static_cast<int>(drune::audio::getCurrentMusic()), 36);
    EXPECT_EQ(cam::customMix, (drune::types::Vec2i{128, 64}));
    EXPECT_EQ(inputLock(), 0);
    EXPECT_FALSE(savedata::sav.wytchbergFlags & kDead);
}

TEST_F(Davo, TheIntroByWhatTheHeroHasSeen) {
    struct Case {
        const char* name;
        uint16_t flags;
        std::vector<int32_t> drips;  // relative to the first
        int pause;
    };
    const Case cases[] = {
        {"the first return", kFirstPassDone, {0, -20, 10, -5, -15, 20, 0}, 61 + 65},
        {"seen before", kFirstPassDone | kSeen, {0, -5, 20, 0}, 31 + 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kGullet, [&] { savedata::sav.wytchbergFlags = c.flags; });
        stopTheDripper();
        const Intro intro = watchIntro();
        ASSERT_FALSE(intro.drips.empty());
        std::vector<int32_t> relative;
        for (int32_t x : intro.drips) relative.push_back(x - intro.drips[0]);
        EXPECT_EQ(relative, c.drips);
        EXPECT_EQ(intro.framesFromLastDripToTheCreature, c.pause);
    }
}

TEST_F(Davo, APassWhileTheCreatureLivesOrOnceItIsDeadDoesNothing) {
    for (const bool alive : {true, false}) {
        SCOPED_TRACE(alive);
        enterAt(kGullet, [&] { savedata::sav.wytchbergFlags = alive ? kFirstPassDone | kSeen : kFirstPassDone | kDead; });
        if (alive)
            systems::actors::createImpl(&actors::giant_ensis::GiantEnsisImpl, {96 * 256, 32 * 256}, 0);
        const uint8_t saves = savedata::sav.saveCounter;
        start("runGiantEnsisAppear");
        EXPECT_FALSE(scriptRunning());
        EXPECT_EQ(inputLock(), 0);
        EXPECT_EQ(countOf(&actors::giant_ensis::GiantEnsisImpl), alive ? 1 : 0);
        EXPECT_EQ(savedata::sav.saveCounter, saves);
    }
}

// Its death: the camera on the acid, the signpost up out of it and back
// down where the hero can reach it; the other death scripts no flight.
TEST_F(Davo, TheSignpostFliesUpFromTheAcidOnlyAtTheCreaturesDeath) {
    enterAt(kGullet, [] { savedata::sav.wytchbergFlags = kFirstPassDone | kSeen; });
    cam::customMix = {128, 64};
    const int itemsBefore = countOf(&actors::pickup::PickupItemImpl);
    start("runGiantEnsisDie");
    int32_t highest = 1 << 30, lowestAfterPeak = 0;
    ActorRef loot;
    confirmLines(3000, [&] {
        for (Actor* a = systems::actors::firstActor(); a && !loot; a = systems::actors::nextActor(a))
            if (a->impl == &actors::pickup::PickupItemImpl && steps::centreOf(a).x == 1296) loot = ActorRef(a);
        if (Actor* a = loot.get()) {
            const int32_t y = steps::centreOf(a).y;
            if (y < highest) highest = y, lowestAfterPeak = y;
            lowestAfterPeak = std::max(lowestAfterPeak, y);
        }
        if (loot && scriptRunning()) {
            EXPECT_EQ(inputLock(), 1);
        }
    });
    EXPECT_FALSE(scriptRunning());
    Actor* item = loot.get();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(actors::pickup::PickupItem::kind, item->impl);
    EXPECT_EQ(systems::actors::dataOf<actors::pickup::PickupItem>(item).pickupKind, 110);
    EXPECT_LT(highest, 384 - 150);                      // well up out of the acid...
    EXPECT_LE(std::abs(lowestAfterPeak - 208), 12);     // ...and down onto the tongue
    EXPECT_TRUE(savedata::sav.wytchbergFlags & kDead);
    EXPECT_EQ(cam::customMix, (drune::types::Vec2i{0, 0}));
    EXPECT_EQ(static_cast<int>(drune::audio::getCurrentMusic()), 35);
    EXPECT_EQ(inputLock(), 0);

    enterAt(kGullet, [] { savedata::sav.wytchbergFlags = kFirstPassDone | kSeen; });
    cam::customMix = {128, 64};
    start("runGiantEnsisDieAlt");
    confirmLines();
    EXPECT_EQ(countOf(&actors::pickup::PickupItemImpl), itemsBefore);
    EXPECT_EQ(cam::customMix, (drune::types::Vec2i{0, 0}));
    EXPECT_EQ(static_cast<int>(drune::audio::getCurrentMusic()), 35);
}

TEST_F(Davo, TheExitShrinksOnlyTheNextSpawn) {
    enterAt(kGullet);
    start("runPrepareDavoExit");
    EXPECT_FALSE(scriptRunning());
    EXPECT_TRUE(systems::player::state.spawnMini);
    EXPECT_FALSE(::player_isDodaRovwell());
}

}  // namespace
