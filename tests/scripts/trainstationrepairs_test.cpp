// The repair under the train station in the booted game: the three
// connector switches in any order (the storefront's count, the completion on
// the third), the trains and the two districts afterwards; the triggers that
// stop and send off the trains; the level's switch bits; and the professor's
// projection once, waiting for a hero in the air to land.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/npcs/astronomer.h"
#include "drune/systems/camera.h"
#include "systems/actor.h"
#include "systems/player.h"
#include "systems/visuals/vis_trainstation.h"
#include "systems/world.h"
#include "textids.h"
#include "trainstation_fixture.h"

namespace {

using test::TrainStation;
namespace trains = systems::visuals::vis_trainstation;
namespace world = systems::world;
using Ids = std::vector<int32_t>;

constexpr uint32_t kLowerDistricts = 1u << 11 | 1u << 12;
constexpr int32_t kGreenTrainAtPlatform = 1008 * 256;
constexpr int32_t kRoomC = 195;  // connector room C, east of the professor

// Any order of the three switches: the count reaches the storefront after
// each, and the third, whichever it is, brings the trains back: the green
// train at its platform, the two lower districts known and unlocked.
TEST_F(TrainStation, TheThirdConnectorWhicheverItIsRunsTheTrains) {
    const int orders[][3] = {{1, 2, 3}, {2, 3, 1}, {3, 1, 2}};
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        enterStation(kGreenHall);
        int32_t greenWhenRepaired = -1;
        for (int i = 0; i < 3; ++i) {
            const std::string starter = "runFixTrainStation" + std::to_string(order[i]);
            run(starter.c_str(), [&] {
                if (greenWhenRepaired < 0 && savedata::sav.echelonFlags & kRepaired)
                    greenWhenRepaired = trains::state.trainGreen.pos;
            });
            EXPECT_TRUE(world::switchIsOn(order[i]));
            EXPECT_EQ((savedata::sav.echelonFlags & kRepaired) != 0, i == 2);
        }
        EXPECT_EQ(storefront(), (std::vector<std::string>{"STA_TRAINFIXES=1", "STA_TRAINFIXES=2",
                                                          "ACH_PROGRESS_FIXTRAINSTATION", "STA_TRAINFIXES=3"}));
        EXPECT_EQ(greenWhenRepaired, kGreenTrainAtPlatform);
        EXPECT_EQ(savedata::sav.knownLocations & kLowerDistricts, kLowerDistricts);
        EXPECT_EQ(savedata::sav.unlockedLocations & kLowerDistricts, kLowerDistricts);
    }
}

// The train triggers set and clear each train's stop; the level's three
// switch bits are set and cleared by their triggers, scripts or not.
TEST_F(TrainStation, TheTrainTriggersAndTheSwitchBits) {
    enterStation(kGreenHall);
    struct Case {
        const char* starter;
        trains::Train* train;
        uint8_t stopping;
    };
    const Case cases[] = {
        {"runTrainStopGreen", &trains::state.trainGreen, 1},
        {"runTrainLeaveGreen", &trains::state.trainGreen, 0},
        {"runTrainStopPurple", &trains::state.trainPurple, 1},
        {"runTrainLeavePurple", &trains::state.trainPurple, 0},
    };
    for (const Case& c : cases) {
        c.train->stopping = !c.stopping;
        EXPECT_EQ(run(c.starter), Ids{});
        EXPECT_EQ(c.train->stopping, c.stopping) << c.starter;
    }
    world::state.switchNext = 1u << 4;
    start("runtrainstationFailsafe1");
    EXPECT_EQ(world::state.switchNext, 0u);
    start("runtrainstationFailsafe2");
    EXPECT_EQ(world::state.switchNext, 1u << 5);
    start("runtrainstationFailsafe3");
    EXPECT_EQ(world::state.switchNext, 0u);
}

// ---- the professor

class Professor : public TrainStation {
protected:
    static systems::actors::Actor* professor() {
        return scripts::steps::firstOfKind(&actors::npcs::AstronomerImpl);
    }
};

const Ids kProfessorScene{txtdeduver_heyprofessorwhatareyoudoinghere,
                          txtastronomer_ohdeduveriheardthetrainswerebroken,
                          txtastronomer_mypeoplelovefixingthingsohimissmyhomeworld,
                          txtdeduver_metoomysystemisinalotoftrouble,
                          txtastronomer_sosthisoneitsthesamestoryeverywhere,
                          txtastronomer_ifonlywecouldfixeverything,
                          txtastronomer_butithinkyoucanatleastfixthistrainstation,
                          txtastronomer_asimplecaseofmisalignedconnectorssee,
                          txtastronomer_astralprojectionistiringcanileavethatwithyou,
                          txtastronomer_goodluckdeduver};

// The hero enters the trigger on foot or in the air, beside his place or
// already on it; the camera waits for him to land, he runs only from outside
// 1178..1196 and then faces the professor, whose projection is kept while
// the scene runs and thins away after it. Once per save.
TEST_F(Professor, TheProjectionPointsTheWayOnce) {
    struct Case {
        const char* what;
        int32_t x, aboveFloor;
        bool professorThere;
    };
    const Case cases[] = {
        {"right of his place", 1226, 0, true},
        {"already on his place", 1190, 0, true},
        {"jumping in", 1226, 40, true},
        {"the professor gone", 1226, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterStation(kRoomC);
        const int32_t floorY = systems::player::state.body.y / 256 + systems::player::state.body.h;
        scripts::steps::placePlayer(1280, floorY);
        systems::player::resetCamera();
        ASSERT_GE(framesUntil([] { return professor() != nullptr; }, 60), 0) << "the professor spawned";
        if (!c.professorThere) systems::actors::destroyActor(professor());
        scripts::steps::placePlayer(c.x, floorY - c.aboveFloor);
        ASSERT_GE(framesUntil([] { return scriptRunning(); }, 10), 0) << "the trigger fires";
        bool lookedInTheAir = false, astral = false, keptFar = false;
        confirmLines(3000, [&] {
            const auto& p = systems::player::state;
            lookedInTheAir |= !p.onFloor && drune::systems::camera::secondaryMixTarget != 0;
            if (systems::actors::Actor* a = professor(); a && c.professorThere) {
                astral |= actors::npcs::astronomerOf(a).astralBlend;
                keptFar |= (a->flags & systems::actors::afNeverDespawn) != 0;
            }
        });
        EXPECT_FALSE(scriptRunning());
        EXPECT_EQ(inputLock(), 0);
        EXPECT_EQ(ids(), kProfessorScene);
        EXPECT_EQ(said[3].avatar, 2) << "the hero's homesick face";
        EXPECT_FALSE(lookedInTheAir);
        EXPECT_TRUE(savedata::sav.echelonFlags & kProfessorMet);
        const int32_t x = systems::player::state.center.x;
        if (c.x == 1190) {
            EXPECT_EQ(x, 1190);
        } else {
            EXPECT_GE(x, 1185);
            EXPECT_LE(x, 1189);
        }
        EXPECT_TRUE(systems::player::state.hflip) << "facing left, towards him";
        if (c.professorThere) {
            EXPECT_TRUE(astral);
            EXPECT_TRUE(keptFar);
            ASSERT_NE(professor(), nullptr);
            EXPECT_FALSE(professor()->flags & systems::actors::afNeverDespawn);
        }
        EXPECT_EQ(run("runMeetAstronomerInTrainstation"), Ids{}) << "once per save";
    }
}

}  // namespace
