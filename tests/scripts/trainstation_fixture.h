// The fixture of the train station's script tests: the station entered at a
// level point with the story as the test sets it, the characters of the
// level, and the module's run-long notes started afresh with each case.
#pragma once

#include <functional>

#include "actors/npcs/roster.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/trainstationscripts.h"
#include "story_test.h"
#include "systems/actors.h"

namespace test {

class TrainStation : public StoryTest {
protected:
    // Level points of the station: the ticket hall, the light shaft (inside
    // the arrival's trigger), the east concourse, the green hall.
    static constexpr int32_t kTicketHall = 197, kLightShaft = 198, kEastConcourse = 199, kGreenHall = 201;
    static constexpr unsigned kPaymentQuest = 80, kTeleGpsQuest = 85, kGeeThanks = 174, kTuvekThanks = 175;
    static constexpr uint8_t kSboochCard = 45, kGeeCard = 46, kTuvekCard = 47;
    static constexpr uint8_t kYellowKeycard = 12, kCloakingDevice = 22;
    static constexpr uint32_t kGeeMet = 1, kTuvekMet = 2, kReached = 4, kArrived = 8, kRepaired = 32,
                              kProfessorMet = 1u << 16;

    void SetUp() override {
        StoryTest::SetUp();
        scripts::trainstationscripts::state = {};
    }
    // The station with `prepare`'s story; unless `arrival`, the arrival has
    // played (no companions, no trigger).
    void enterStation(int32_t point, const std::function<void()>& prepare = {}, bool arrival = false) {
        scripts::trainstationscripts::state = {};
        enterLevelPoint(point, [&] {
            if (!arrival) savedata::sav.echelonFlags |= kArrived | kReached;
            if (prepare) prepare();
        });
        said.clear();
    }
    static bool pickupHeld(unsigned kind) { return savedata::testBit(savedata::sav.pickupHave, kind); }
    static bool pickupMarkedUsed(unsigned kind) { return savedata::testBit(savedata::sav.pickupUsed, kind); }
    static systems::actors::Actor* sbooch() { return scripts::steps::firstOfKind(&actors::npcs::SboochImpl); }
};

}  // namespace test
