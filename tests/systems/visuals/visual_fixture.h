// Drives an area visual in-process on the fake block: the real start-up
// list, the camera placed by hand, the visual's procedures run one by one.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/visuals.h"
#include "game_test.h"
#include "visual_catalogue.h"

namespace vistest {

namespace engine = drune::systems;
namespace shared = drune::systems::visuals;

class VisualTest : public test::GameTest {
protected:
    // Opens a visual by its system name; returns its record.
    engine::System* open(std::string_view name) {
        const test::VisualEntry* v = test::findVisual(name);
        EXPECT_NE(v, nullptr) << name;
        if (!v) return nullptr;
        v->open();
        return find(name);
    }
    // The open record of that name in the engine's list, or none.
    static engine::System* find(std::string_view name) {
        for (engine::System* s = engine::head; s; s = s->next)
            if (s->procs && name == s->procs->getName()) return s;
        for (engine::System* s = engine::suspendedHead; s; s = s->next)
            if (s->procs && name == s->procs->getName()) return s;
        return nullptr;
    }
    static void camera(int32_t x, int32_t y, int32_t wrapX = 0, int32_t wrapY = 0) {
        drune::systems::camera::cameraOffset = {x, y};
        drune::systems::camera::cameraAccumulatedWrap = {wrapX, wrapY};
    }
    static void update(engine::System* s) {
        if (s->procs->update) s->procs->update(s);
    }
    static void draw(engine::System* s) {
        if (s->procs->draw) s->procs->draw(s);
    }
    // The vertical blank's request, as the game's handler runs it.
    static void request() {
        if (shared::vblank) shared::vblank();
    }
    uint16_t reg(uint32_t offset) { return host.mem().reg16(offset); }
    // The table the last request sent (the channel's source).
    const uint16_t* sentTable() {
        return reinterpret_cast<const uint16_t*>(host.mem().dma(3).source);
    }
};

}  // namespace vistest
