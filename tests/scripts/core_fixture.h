// The fixture of the artificial core's script tests: the core level entered
// at a level point with the save as the test sets it, the boss's state set
// after the level opened it, the player put down where a test needs him,
// the actors of a kind counted and the debris ring read.
#pragma once

#include <functional>
#include <vector>

#include "actors/biggie/biggie.h"
#include "savedata.h"
#include "scripts/biggiescripts.h"
#include "story_test.h"
#include "systems/actors.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "systems/world.h"

namespace test {

class CoreTest : public StoryTest {
protected:
    static constexpr int32_t kLanding = 79, kByTheShard = 91, kFaceLedge = 96, kLowerGallery = 114,
                             kGalleryWest = 112, kAltar = 84;

    void SetUp() override {
        StoryTest::SetUp();
        scripts::biggiescripts::state = {};
    }
    // The core entered at the point, the council met (unless `prepare` says
    // otherwise); the boss in the state `boss` sets (after the level's open).
    void enterCore(int32_t point, const std::function<void()>& boss = {},
                   const std::function<void()>& prepare = {}) {
        enterLevelPoint(point, [&] {
            savedata::sav.coreStage = 2;
            if (prepare) prepare();
        });
        if (boss) boss();
        said.clear();
    }
    static actors::biggie::State& boss() { return actors::biggie::state; }

    // The player put down with his centre at x and his feet at y (pixels).
    static void putPlayer(int32_t centreX, int32_t feetY) {
        auto& p = systems::player::state;
        p.body.x = (centreX - p.body.w / 2) * 256;
        p.body.y = (feetY - p.body.h) * 256;
        p.oldPos = {p.body.x, p.body.y};
        p.vel = {};
        p.knockbackVel = {};
    }

    static std::vector<systems::actors::Actor*> all(const systems::actors::ActorImpl* kind) {
        std::vector<systems::actors::Actor*> found;
        for (auto* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == kind) found.push_back(a);
        return found;
    }

    // The debris ring emptied; the live pieces showing a graphic.
    static void clearDebris() {
        for (auto& d : systems::debris::debris) d.life = 0;
        systems::debris::debrisNext = 0;
    }
    static int liveDebris(uint16_t graphic) {
        int n = 0;
        for (const auto& d : systems::debris::debris)
            if (d.life > 0 && d.graphic == graphic) ++n;
        return n;
    }
    // The graphic a creation procedure gives its piece (made and let go).
    static uint16_t graphicOf(void (*create)(drune::types::Vec2f, drune::types::Vec2f)) {
        clearDebris();
        create({256 * 256, 256 * 256}, {0, 0});
        const uint16_t g = systems::debris::debris[0].graphic;
        clearDebris();
        return g;
    }
};

}  // namespace test
