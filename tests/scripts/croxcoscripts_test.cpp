// Crox's trades in the booted junkyard: which goods a talk takes by what is
// held and handed over when it starts, who opens each hand-over, what he
// gives back, the speaker in his jacket from the jacket on, the shortcut and
// its switch once the junkyard's paths are done, and the last trade, when
// the laser drill tears its hole into the yard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "actors/npcs/npc.h"
#include "actors/npcs/storylooks.h"
#include "actors/pickup.h"
#include "actors/prop.h"
#include "actors/switches/floorswitch.h"
#include "croxco_fixture.h"
#include "drune/systems/animtiles.h"
#include "korri/graphics/gfxnames.h"
#include "planets.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/world.h"

namespace {

using test::Croxco;
namespace steps = scripts::steps;
using systems::actors::Actor;
using Said = Croxco::Said;

constexpr uint8_t kSolarBattery = 14, kSalvageBulb = 20;
constexpr int kExitGroup = 3;  // the employees' exit behind Crox's switch

// The first meeting's lines, by Crox's speaker.
Said meeting() {
    return {{7, 1083}, {1, 1084}, {1, 1085}, {7, 1086}, {7, 1087}, {7, 1088}, {7, 1089}, {7, 1090}};
}
Said operator+(Said a, const Said& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
const Said kReminder = {{7, 1091}, {7, 1092}, {7, 1090}};
const Said kGlovesTrade = {{1, 1093}, {7, 1094}, {7, 1095}, {7, 1096}, {7, 1097}};

void completeCroxcoPaths() {
    constexpr uint8_t kCroxco = 3;
    savedata::sav.altarPathBits[kCroxco] = planets::planetOf(kCroxco).altarPaths;
}

TEST_F(Croxco, EachTalkTakesWhatWasHeldWhenItBegan) {
    struct Case {
        const char* name;
        bool met;
        std::vector<uint8_t> held, handedOver;
        bool pathsComplete;
        Said lines;
        std::vector<uint8_t> usedAfter;  // of the four goods
    };
    const Case cases[] = {
        {"a first talk with nothing", false, {}, {}, false, meeting(), {}},
        {"a first talk with the gloves and both parts", false, {kGloves, kBeamUnit, kGrip}, {}, true,
         meeting() + kGlovesTrade + Said{{7, 1098}}, {kGloves}},
        {"a first talk with both parts", false, {kBeamUnit, kGrip}, {}, false,
         meeting() + Said{{1, 1093}, {7, 1113}, {7, 1114}, {7, 1098}}, {kBeamUnit, kGrip}},
        {"a first talk with the grip", false, {kGrip}, {}, false,
         meeting() + Said{{1, 1190}, {7, 1111}, {7, 1112}, {7, 1098}}, {kGrip}},
        {"a first talk with the beam", false, {kBeamUnit}, {}, false,
         meeting() + Said{{1, 1190}, {7, 1109}, {7, 1110}, {7, 1098}}, {kBeamUnit}},
        {"gloves, jacket and both parts: the gloves and the parts", true, {kGloves, kJacket, kBeamUnit, kGrip}, {},
         true, kReminder + kGlovesTrade + Said{{7, 1108}, {7, 1113}, {7, 1114}, {7, 1098}},
         {kGloves, kBeamUnit, kGrip}},
        {"the grip after the beam", true, {kGrip}, {kGloves, kBeamUnit}, false,
         {{7, 1108}, {7, 1111}, {7, 1114}, {7, 1098}}, {kGloves, kBeamUnit, kGrip}},
        {"the beam after the grip, the paths done", true, {kBeamUnit}, {kGloves, kGrip}, true,
         {{7, 1108}, {7, 1109}, {7, 1114}, {7, 1098}, {7, 1099}}, {kGloves, kBeamUnit, kGrip}},
        {"the grip before anything was given, the paths done", true, {kGrip}, {}, true,
         kReminder + Said{{1, 1190}, {7, 1111}, {7, 1112}, {7, 1098}}, {kGrip}},
        {"nothing to give, nothing given", true, {}, {}, true, kReminder, {}},
        {"nothing to give after the gloves", true, {}, {kGloves}, false, {{7, 1098}}, {kGloves}},
        {"nothing to give after the gloves, the paths done", true, {}, {kGloves}, true, {{7, 1098}, {7, 1099}},
         {kGloves}},
        {"nothing to give after both parts, the paths done", true, {}, {kBeamUnit, kGrip}, true,
         {{7, 1098}, {7, 1099}}, {kBeamUnit, kGrip}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scripts::croxcoscripts::state = {};
        enterAt(kYard, [&] {
            if (c.met) savedata::sav.croxcoFlags = 1u << 12;
            for (uint8_t k : c.held) savedata::addPickup(k);
            for (uint8_t k : c.handedOver) {
                savedata::addPickup(k);
                savedata::setBit(savedata::sav.pickupUsed, k);
            }
            if (c.pathsComplete) completeCroxcoPaths();
        });
        run("runTalkToCrox");
        EXPECT_EQ(saidWithSpeakers(), c.lines);
        for (uint8_t k : {kGloves, kJacket, kBeamUnit, kGrip})
            EXPECT_EQ(used(k), std::find(c.usedAfter.begin(), c.usedAfter.end(), k) != c.usedAfter.end())
                << int{k};
        EXPECT_TRUE(savedata::sav.croxcoFlags & 1u << 12);
        EXPECT_TRUE(questDone(139));
        EXPECT_EQ(savedata::sav.laserDrillStage, 0);

        // The shortcut's line comes with the press of the switch behind
        // Crox: the employees' exit opens once the talk lets go.
        const bool shortcut = c.lines.back().second == 1099;
        const int frames = framesUntil([] { return systems::world::switchIsOn(kExitGroup); }, 30);
        EXPECT_EQ(frames >= 0, shortcut);
    }
}

TEST_F(Croxco, TheGlovesBringHisCardAndTheBatteryAndHeWearsThem) {
    enterAt(kYard, [] { hold({kGloves}); });
    const systems::actors::ActorRef crox(steps::firstOfKind(&actors::npcs::CroxImpl));
    ASSERT_NE(crox.get(), nullptr);
    // The gloves fly over to him before his thanks, and he has them on.
    bool flew = false;
    uint16_t lookAtThanks = 0;
    run("runTalkToCrox", [&] {
        flew |= steps::firstOfKind(&actors::pickup::DepositedPickupImpl) != nullptr;
        if (!lookAtThanks && !said.empty() && said.back().text == 1094 && crox.get())
            lookAtThanks = actors::prop::animId(actors::npcs::npcFieldsOf(crox.get()).anim);
    });
    EXPECT_TRUE(flew);
    EXPECT_EQ(lookAtThanks, korri::graphics::animNpcCroxGloves);
    EXPECT_TRUE(friendMade(12));
    EXPECT_TRUE(held(kSolarBattery));
    EXPECT_TRUE(questDone(19));
    EXPECT_TRUE(questActive(20));
    // The first talk starts the three ways to the gloves, unless one of them
    // is under way or done.
    for (unsigned q : {4u, 5u, 6u}) EXPECT_TRUE(questActive(q)) << q;

    enterAt(kYard, [] { savedata::setBit(savedata::sav.questDone, 5); });
    run("runTalkToCrox");
    for (unsigned q : {4u, 6u}) EXPECT_FALSE(questActive(q)) << q;
}

// The jacket's hand-over changes the speaker for the rest of the talk and
// every talk after it; it counts even when nobody was there to see it taken
// (otherwise every later talk would take it again and hand out the bulb).
TEST_F(Croxco, AfterTheJacketCroxSpeaksInItForGood) {
    for (const bool croxThere : {true, false}) {
        SCOPED_TRACE(croxThere ? "Crox in his yard" : "Crox gone");
        enterAt(kYard, [] {
            savedata::sav.croxcoFlags = 1u << 12;
            handedOver({kGloves});
            hold({kJacket});
        });
        if (!croxThere) {
            Actor* crox = steps::firstOfKind(&actors::npcs::CroxImpl);
            ASSERT_NE(crox, nullptr);
            systems::actors::destroyActor(crox);
            frame();
        }
        run("runTalkToCrox");
        EXPECT_EQ(saidWithSpeakers(), (Said{{7, 1100},
                                            {1, 1101},
                                            {7, 1102},
                                            {10, 1103},
                                            {8, 1104},
                                            {8, 1105},
                                            {9, 1106},
                                            {8, 1107},
                                            {8, 1098}}));
        EXPECT_TRUE(used(kJacket));
        EXPECT_TRUE(held(kSalvageBulb));
        EXPECT_TRUE(questDone(24));
        EXPECT_TRUE(questActive(25));
        run("runTalkToCrox");
        EXPECT_EQ(saidWithSpeakers(), (Said{{8, 1098}}));
    }
}

TEST_F(Croxco, TheLastGoodBringsTheJumpDriveAndTheDrillTearsTheHole) {
    enterAt(kYard, [] {
        savedata::sav.croxcoFlags = 1u << 12;
        handedOver({kGloves, kBeamUnit, kGrip});
        hold({kJacket});
        completeCroxcoPaths();
    });
    EXPECT_FALSE(holeOpen());
    run("runTalkToCrox");
    // No closing line and no shortcut: the drill comes out at once.
    EXPECT_EQ(saidWithSpeakers(), (Said{{7, 1100},
                                        {1, 1101},
                                        {7, 1102},
                                        {10, 1103},
                                        {8, 1104},
                                        {8, 1105},
                                        {9, 1106},
                                        {8, 1107},
                                        {8, 1115},
                                        {8, 1116},
                                        {1, 1117},
                                        {8, 1118}}));
    EXPECT_TRUE(held(kJumpDrive));
    EXPECT_FALSE(used(kJumpDrive));
    EXPECT_TRUE(questActive(29));
    EXPECT_EQ(savedata::sav.laserDrillStage, 1);
    EXPECT_TRUE(holeOpen());
    const drune::systems::animtiles::AnimTileState* hole = drune::systems::animtiles::findAnimTileState(2);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->frame, 1);
    EXPECT_FALSE(systems::world::switchIsOn(kExitGroup));

    // Until the fight is over he waits; then he is all done. The junkyard
    // shows the hole open whenever it is entered again.
    run("runTalkToCrox");
    EXPECT_EQ(saidWithSpeakers(), (Said{{8, 1118}}));
    enterAt(kYard, [] {
        handedOver({kGloves, kJacket, kBeamUnit, kGrip});
        savedata::sav.croxcoFlags = 1u << 12;
        savedata::setBit(savedata::sav.questActive, 29);
        savedata::setBit(savedata::sav.questDone, 29);
        savedata::sav.laserDrillStage = 4;
    });
    EXPECT_TRUE(holeOpen());
    run("runTalkToCrox");
    EXPECT_EQ(saidWithSpeakers(), (Said{{8, 1133}, {8, 1134}, {8, 1135}, {8, 1136}}));
}

}  // namespace
