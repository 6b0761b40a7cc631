// Heaven's gate in the booted game: the first visit to the scene change
// into Xenolith (its white-out softer with flashing off, and abandoned
// cleanly when the pool has no room for the cherubs), Rudodir's drop-in at
// the revisit, the cherubs' friend count and its two outcomes with the
// Arabic forms, the bombing to the open gate (its blast slower with flashing
// off, and bounded without room for Mamacuda), the cherubs' single lines
// afterwards and the way through the open gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "actors/goonzbomb.h"
#include "actors/heavensgatedebris.h"
#include "actors/mamacuda/mamacuda.h"
#include "actors/npcs/movers.h"
#include "actors/npcs/planck.h"
#include "actors/npcs/rudodir.h"
#include "actors/ostrovanboss/bear.h"
#include "actors/xraymachine.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "scripts/steps.h"
#include "story_test.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/visuals/vis_echelonupper.h"
#include "systems/world.h"

namespace {

using systems::actors::Actor;
using systems::actors::ActorImpl;
using test::StoryTest;
namespace npcs = actors::npcs;
namespace fader = drune::systems::fader;
namespace vis = systems::visuals::vis_echelonupper;

constexpr int32_t kBellTower = 235;  // the street west of the gate's square
constexpr int kUpperCity = 17, kXenolith = 49, kCouncilRoom = 9;
constexpr uint32_t kFirstVisitSeen = 1u << 8, kRevisitSeen = 1u << 9;
constexpr unsigned kMetTheCherubs = 83, kGateOpen = 84, kCherubQuest = 142;
constexpr uint8_t kGalCard = 60, kGuyCard = 61;

int alive(const ActorImpl* kind) {
    int n = 0;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) n += a->impl == kind;
    return n;
}

class HeavensGate : public StoryTest {
protected:
    static int32_t level() { return systems::world::state.currentLevelId; }

    // n friends made (never the cherubs), the rest of the story as `prepare` sets it.
    static void makeFriends(int n) {
        for (int id = 0, made = 0; made < n; ++id) {
            if (id == kGalCard || id == kGuyCard) continue;
            savedata::setBit(savedata::sav.friendBits, static_cast<unsigned>(id));
            ++made;
        }
        savedata::sav.friendCount = static_cast<uint8_t>(n);
    }

    // Before the gate with its cherubs there, the story as prepared.
    void atTheGate(const std::function<void()>& prepare) {
        enterLevelPoint(kBellTower, prepare);
        scripts::steps::placePlayer(976, 864);
        ASSERT_GE(framesUntil([] { return alive(&npcs::CherubSourImpl) && alive(&npcs::CherubSweetImpl); }, 60), 0);
    }
    // Only the talk is left: the gate's first visit and the revisit seen.
    void atTheGateToTalk(int friends, const std::function<void()>& more = {}) {
        atTheGate([friends, more] {
            savedata::sav.echelonFlags |= kFirstVisitSeen | kRevisitSeen;
            makeFriends(friends);
            if (more) more();
        });
    }
    // Every free slot of the pool taken.
    static void fillThePool() {
        while (systems::actors::createImpl(&actors::xraymachine::XrayMachineImpl, {16 * 256, 16 * 256}, 0)) {
        }
    }
    static std::string formatted(int32_t text) {
        for (const Line& l : said)
            if (l.text == text) return l.formatted;
        return "";
    }
};

// The first visit: the holograms, the bears and Planck, the white-out
// (softer without flashing) and the hero gone to Xenolith.
TEST_F(HeavensGate, TheFirstVisitSendsTheHeroToXenolith) {
    for (const bool flashing : {true, false}) {
        SCOPED_TRACE(flashing ? "flashing" : "no flashing");
        enterLevelPoint(kBellTower, [flashing] { savedata::opts.flashing = flashing; });
        ASSERT_EQ(alive(&npcs::CherubSweetImpl), 0) << "the cherubs come down at the first visit";
        int bears = 0, plancks = 0, cherubs = 0;
        bool hidden = false, dark = false;
        std::optional<uint16_t> whiteOut;
        const Ids ids = run("runApproachHeavensGate", [&] {
            bears = std::max(bears, alive(&actors::ostrovanboss::BossBearImpl));
            plancks = std::max(plancks, alive(&npcs::PlanckImpl));
            cherubs = std::max(cherubs, alive(&npcs::CherubSourImpl) + alive(&npcs::CherubSweetImpl));
            hidden |= (systems::player::state.flags & systems::player::pfHidden) != 0;
            dark |= vis::state.darkMode != 0;
            if (fader::fadeTarget == 256 && fader::fadeColor != 0 && !whiteOut) whiteOut = fader::fadeColor;
        });
        EXPECT_EQ(ids, range(2480, 2491));
        EXPECT_EQ(avatars(), (std::vector<uint8_t>{1, 74, 75, 1, 75, 74, 13, 13, 13, 13, 1, 75}));
        EXPECT_EQ(bears, 2);
        EXPECT_EQ(plancks, 1);
        EXPECT_EQ(cherubs, 2);
        EXPECT_TRUE(dark);
        EXPECT_TRUE(hidden);
        EXPECT_EQ(whiteOut, flashing ? 0x7FFF : 0x7FFB);
        EXPECT_TRUE(questDone(kMetTheCherubs));
        EXPECT_TRUE(questActive(kCherubQuest));
        EXPECT_EQ(savedata::sav.echelonFlags & (kFirstVisitSeen | kRevisitSeen), kFirstVisitSeen);
        EXPECT_GE(framesUntil([] { return level() == kXenolith; }, 10), 0);
    }
}

// Without room for the holograms the visit stops at once: lit, the camera
// and the controls back, and not marked seen, so it plays again next time.
TEST_F(HeavensGate, AFullPoolStopsTheFirstVisitCleanly) {
    enterLevelPoint(kBellTower);
    fillThePool();
    EXPECT_EQ(run("runApproachHeavensGate"), (Ids{2480}));
    EXPECT_TRUE(host.loggedContaining("no room for the cherubs"));
    EXPECT_EQ(savedata::sav.echelonFlags & kFirstVisitSeen, 0u);
    EXPECT_EQ(systems::player::scripted.forceAim, 0);
    EXPECT_EQ(drune::systems::camera::state.secondaryMixTarget, 0);
    frames(5);
    EXPECT_EQ(level(), kUpperCity);
}

// Back from Xenolith: Rudodir comes down in the spotlight, lands, talks and
// walks off to the tower; the cherubs' count follows at once.
TEST_F(HeavensGate, TheRevisitDropsRudodirInAndGoesOnToTheCount) {
    enterLevelPoint(kBellTower, [] {
        savedata::sav.echelonFlags |= kFirstVisitSeen;
        makeFriends(30);
    });
    bool parachute = false;
    int32_t landedX = 0, lastX = 0;
    const Ids ids = run("runApproachHeavensGate", [&] {
        parachute |= alive(&npcs::RudodirParachuteImpl) > 0;
        if (Actor* r = npcs::curRudodir()) {
            if (!landedX) landedX = scripts::steps::centreOf(r).x;
            lastX = scripts::steps::centreOf(r).x;
        }
    });
    EXPECT_EQ(ids, join({range(2499, 2507), range(2511, 2513)}));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{74, 26, 74, 75, 74, 75, 74, 75, 2, 74, 74, 74}));
    EXPECT_TRUE(parachute);
    EXPECT_NEAR(landedX, 1040, 8) << "he lands in front of the gate";
    EXPECT_NEAR(lastX, 768, 10) << "and walks to the tower's door";
    EXPECT_EQ(alive(&npcs::RudodirImpl), 0);
    EXPECT_TRUE(savedata::sav.echelonFlags & kRevisitSeen);
    EXPECT_TRUE(questDone(kCherubQuest));
}

// The count: the cherubs ask for two more than the hero has, but never fewer
// than 50; two short they give their own cards and the gate is bombed open.
TEST_F(HeavensGate, TheCherubsCountTheFriends) {
    struct Case {
        int friends;
        const char* asked;
        const char* missing;  // the request's number, when the hero is sent away
        bool open;
    };
    const Case cases[] = {
        {47, "50", "3", false},
        {48, "50", nullptr, true},
        {60, "62", nullptr, true},
    };
    const Ids count = range(2503, 2507);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.friends);
        atTheGateToTalk(c.friends);
        const Ids ids = run("runTalkToCherubsweet");
        EXPECT_EQ(ids, c.open ? join({count, range(2514, 2520)}) : join({count, range(2511, 2513)}));
        EXPECT_NE(formatted(2505).find(c.asked), std::string::npos) << formatted(2505);
        EXPECT_EQ(formatted(2507), "I only have " + std::to_string(c.friends) + " friends...");
        if (c.missing) {
            EXPECT_NE(formatted(2512).find(c.missing), std::string::npos) << formatted(2512);
        }
        EXPECT_EQ(friendMade(kGalCard) && friendMade(kGuyCard), c.open);
        EXPECT_EQ(savedata::sav.friendCount, c.open ? c.friends + 2 : c.friends);
        EXPECT_EQ(questDone(kGateOpen), c.open);
        EXPECT_TRUE(questDone(kCherubQuest));
        EXPECT_EQ(savedata::sav.questPathFlags & 0x3A, 0x3A);
        const auto sent = storefront();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "ACH_PROGRESS_OPENHEAVENSGATE"), c.open ? 1 : 0);
        EXPECT_EQ(drune::systems::camera::state.secondaryMixTarget, 0) << "the camera goes back to the hero";
        EXPECT_EQ(systems::player::scripted.forceAim, 0);
    }
}

// In Arabic the hero's count and the cherubs' request take the form for 3 to
// 10; other numbers keep the plain lines.
TEST_F(HeavensGate, ArabicTakesTheFormsForThreeToTen) {
    struct Case {
        int friends;
        int32_t held, request;
    };
    const Case cases[] = {{5, 2700, 2512}, {42, 2507, 2701}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.friends);
        atTheGateToTalk(c.friends, [] { savedata::opts.language = 6; });
        EXPECT_EQ(run("runTalkToCherubsour"), (Ids{2503, 2504, 2505, 2506, c.held, 2511, c.request, 2513}));
        EXPECT_NE(said[6].formatted.find(std::to_string(50 - c.friends)), std::string::npos);
    }
}

// The blast: the bombs scatter over the gate and go off, the gate flies
// apart, its picture shows it open and its colours throb; the white is
// softer and slower without flashing.
TEST_F(HeavensGate, TheBombingBlowsTheGateOpen) {
    for (const bool flashing : {true, false}) {
        SCOPED_TRACE(flashing ? "flashing" : "no flashing");
        atTheGateToTalk(48, [flashing] { savedata::opts.flashing = flashing; });
        int bombs = 0, debris = 0, submarines = 0;
        std::optional<uint16_t> white;
        int32_t speed = 0;
        run("runTalkToCherubsweet", [&] {
            bombs = std::max(bombs, alive(&actors::goonzbomb::GoonzBombImpl));
            debris = std::max(debris, alive(&actors::heavensgatedebris::HeavensGateDebrisImpl));
            submarines = std::max(submarines, alive(&actors::mamacuda::MamacudaImpl));
            if (fader::fadeTarget == 256 && !white) {
                white = fader::fadeColor;
                speed = fader::fadeSpeed;
            }
        });
        EXPECT_EQ(white, flashing ? 0x7FFF : 0x7FFB);
        EXPECT_EQ(speed, flashing ? 64 : 32);
        EXPECT_GE(bombs, 2);
        EXPECT_EQ(debris, 2);
        EXPECT_EQ(submarines, 1);
        EXPECT_EQ(alive(&actors::mamacuda::MamacudaImpl), 0) << "she leaves";
        EXPECT_EQ(alive(&actors::mamacuda::MamacudaPilotImpl), 0);
        EXPECT_EQ(alive(&actors::goonzbomb::GoonzBombImpl), 0);
        const auto* gate = drune::systems::animtiles::findAnimTileState(2);
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->frame, 1);
        EXPECT_TRUE(vis::state.doorPalCycleOn);
        EXPECT_EQ(vis::state.darkMode, 0);
    }
}

// Without room for Mamacuda, her bombs or the debris the gate still opens:
// the wait for her gives up after its bound and the script ends.
TEST_F(HeavensGate, WithoutRoomForMamacudaTheGateStillOpens) {
    atTheGateToTalk(48);
    fillThePool();
    int submarines = 0;
    run("runTalkToCherubsweet", [&] {
        submarines = std::max(submarines, alive(&actors::mamacuda::MamacudaImpl));
        fillThePool();  // whatever the level lets go of is taken again
    }, 4000);
    EXPECT_EQ(submarines, 0);
    EXPECT_TRUE(host.loggedContaining("Mamacuda did not come"));
    EXPECT_TRUE(questDone(kGateOpen));
    EXPECT_TRUE(friendMade(kGalCard) && friendMade(kGuyCard));
    const auto sent = storefront();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "ACH_PROGRESS_OPENHEAVENSGATE"), 1);
}

// The gate open, a cherub says one line, with no walk-up and no camera
// move; the gate's trigger does nothing more.
TEST_F(HeavensGate, AfterTheGateIsOpenEachCherubSaysOneLine) {
    atTheGateToTalk(50, [] { savedata::setBit(savedata::sav.questDone, kGateOpen); });
    scripts::steps::placePlayer(900, 864);
    frames(2);
    const int32_t x = systems::player::state.center.x;
    EXPECT_EQ(run("runTalkToCherubsweet", [] {
        EXPECT_EQ(drune::systems::camera::state.secondaryMixTarget, 0);
    }), (Ids{2521}));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{74}));
    EXPECT_EQ(run("runTalkToCherubsour"), (Ids{2522}));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{75}));
    EXPECT_EQ(systems::player::state.center.x, x);
    EXPECT_EQ(run("runApproachHeavensGate"), Ids{});
}

// Through the open gate into the council's hall, where the hero runs in.
TEST_F(HeavensGate, TheOpenGateLeadsIntoTheCouncilsHall) {
    atTheGateToTalk(50, [] { savedata::setBit(savedata::sav.questDone, kGateOpen); });
    int32_t arrivedX = 0;
    run("runEnterHeavensGate", [&] {
        if (level() == kCouncilRoom && !arrivedX) arrivedX = systems::player::state.center.x;
    });
    EXPECT_EQ(level(), kCouncilRoom);
    EXPECT_GT(systems::player::state.center.x, arrivedX + 20) << "he ran in";
}

}  // namespace
