// The fixture of Wytchberg's script tests: the village or the Witch's hut
// entered at a level point with the save record as the test sets it, scripts
// run to their end with every line, card and item confirmed, and the story
// bits, herbs and quests read and set.
#pragma once

#include <climits>
#include <functional>
#include <initializer_list>
#include <vector>

#include "gameinput.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scripts/wytchbergscripts.h"
#include "story_test.h"
#include "systems/cutscene.h"
#include "systems/player.h"

namespace test {

class Wytchberg : public test::StoryTest {
protected:

    // The market's east end, right of Stalk'n'Stem's stall; the hut's door.
    static constexpr int32_t kMarketEast = 480, kHutDoor = 496;
    static constexpr uint8_t kFirstHerb = 24;

    void SetUp() override {
        StoryTest::SetUp();
        scripts::wytchbergscripts::state = {};
    }
    void enterAt(int32_t point, const std::function<void()>& prepare = {}) {
        enterLevelPoint(point, prepare);
        said.clear();
    }
    // The hut with the Witch met: her trigger at the door sees her as she
    // was on the last visit, so she keeps her looks.
    void enterHut(const std::function<void()>& prepare = {}) {
        enterAt(kHutDoor, [&] {
            savedata::sav.wytchbergFlags |= 1u << 9;
            scripts::wytchbergscripts::state.witchWasDifferentLastTime = true;
            if (prepare) prepare();
        });
        scripts::wytchbergscripts::state = {};
    }

    static bool flag(unsigned bit) { return savedata::sav.wytchbergFlags >> bit & 1; }
    // The quests of a range that are active (or done), as their numbers.
    static std::vector<unsigned> activeAmong(unsigned first, unsigned last) {
        std::vector<unsigned> out;
        for (unsigned q = first; q <= last; ++q)
            if (questActive(q)) out.push_back(q);
        return out;
    }
    static std::vector<unsigned> doneAmong(unsigned first, unsigned last) {
        std::vector<unsigned> out;
        for (unsigned q = first; q <= last; ++q)
            if (questDone(q)) out.push_back(q);
        return out;
    }
    // Herb i (0..7) found; given to the Witch too.
    static void findHerbs(std::initializer_list<int> herbs) {
        for (int i : herbs) savedata::setBit(savedata::sav.pickupHave, kFirstHerb + i);
    }
    static void giveHerbs(std::initializer_list<int> herbs) {
        for (int i : herbs) {
            savedata::setBit(savedata::sav.pickupHave, kFirstHerb + i);
            savedata::setBit(savedata::sav.pickupUsed, kFirstHerb + i);
        }
    }
    static int herbsGiven() {
        int n = 0;
        for (int k = kFirstHerb; k < kFirstHerb + 8; ++k) n += savedata::testBit(savedata::sav.pickupUsed, k);
        return n;
    }

    // A frame with these game keys held on player one's keyboard.
    void hold(std::initializer_list<gameinput::GameKey> keys) {
        keyboard::before = keyboard::now;
        keyboard::now.clear();
        for (const gameinput::GameKey k : keys) keyboard::now.insert(gameinput::getKeycode(k, 0));
        host.holdKeys(0);
        korriAppUpdate();
        korriAppHandleIrq(0);
    }
    // Walks that way as a player does, jumping where a step stops him,
    // until `there` holds (at most `limit` frames); whether it did.
    bool walk(gameinput::GameKey way, const std::function<bool()>& there, int limit = 900) {
        int32_t lastX = INT32_MIN;
        int still = 0, jumping = 0;
        for (int n = 0; n < limit && !there(); ++n) {
            const int32_t x = systems::player::state.center.x;
            still = x == lastX ? still + 1 : 0;
            lastX = x;
            if (still >= 4 && jumping == 0) jumping = 16;
            if (jumping > 0) {
                --jumping;
                hold({way, gameinput::gkJump});
            } else {
                hold({way});
            }
        }
        return there();
    }
    // Walks that way until the player stands under the talk arrow of the
    // first actor of the kind, then holds Up until the talk starts; whether
    // it did.
    bool walkUpAndTalk(gameinput::GameKey way, const systems::actors::ActorImpl* kind, int limit = 900) {
        if (!walk(way, [kind] { return systems::player::state.interactor.get() == scripts::steps::firstOfKind(kind); },
                  limit))
            return false;
        for (int n = 0; n < 60 && !scriptRunning(); ++n) hold({gameinput::gkUp});
        return scriptRunning();
    }

    // A random state whose next draw's quarter ((value & 0x7FFF) >> 13) is
    // `quarter`; each call finds another one, so the draws after it vary.
    static uint32_t stateDrawing(uint32_t quarter) {
        static uint32_t next = 1;
        for (uint32_t s = next++;; s = next++) {
            korri::utils::prngState = s;
            if ((korri::utils::prngStep() & 0x7FFF) >> 13 == quarter) return s;
        }
    }
};

}  // namespace test
