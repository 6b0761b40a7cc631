// Characters on the props' test level (prop_fixture.h): an entity placed so
// that its body stands on the floor, the player put anywhere beside it, the
// character's sprite and the talk arrow found among the frame's sprites, and
// what a talk started (the stand-in scripts log their names, the written ones
// are known by their first line).
#pragma once

#include <optional>
#include <string>

#include "actors/npcs/npc.h"
#include "korri/kit/oam.h"
#include "scripts/steps.h"
#include "tests/actors/prop_fixture.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace npctest {

using actors::npcs::Npc;
using drune::types::Vec2i;
using proptest::kFloorY;
using proptest::px;
using systems::actors::Actor;
using systems::actors::ActorImpl;

class NpcTest : public proptest::PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        tp::reset();
        gameinput::controls[0].playKeysNow = 0;
    }

    // The entity's y that puts a body of this height and offset on the floor.
    static int64_t standingY(int bodyH, int bodyY) { return kFloorY - bodyH - bodyY; }

    // The player's body with its top-left at (x, y), standing and free to talk.
    static void putPlayer(int64_t x, int64_t y) {
        auto& s = systems::player::state;
        s.body.x = px(x);
        s.body.y = px(y);
        s.onFloor = true;
    }
    static void update(Actor* a) { a->impl->update(a); }
    static const Npc& npc(const Actor* a) { return actors::npcs::npcFieldsOf(a); }

    // The character's sprite entry this frame (by its tiles and bank).
    static const OBJ_ATTR* spriteOf(const Actor* a) {
        for (int i = 0; i < 256; ++i) {
            const OBJ_ATTR& e = korri::kit::oamMem()[i];
            if (!(e.attr0 & ATTR0_HIDE) && e.attr2 == npc(a).obj.attr2) return &e;
        }
        return nullptr;
    }
    static Vec2i positionOf(const OBJ_ATTR& e) {
        return {static_cast<int16_t>(e.attr1 >> 16), static_cast<int16_t>(e.attr0 >> 16)};
    }
    // The talk arrow among this frame's sprites: its position, else none.
    static std::optional<Vec2i> arrowOnScreen() {
        const systems::world::TalkArrow* a = systems::world::arrowFor(0);
        for (int i = 0; i < 256; ++i) {
            const OBJ_ATTR& e = korri::kit::oamMem()[i];
            if (e.attr2 == a->obj.attr2 && !(e.attr0 & ATTR0_HIDE)) return positionOf(e);
        }
        return std::nullopt;
    }
    // Draws the systems once, then ends the frame's sprite entries (those
    // not written are hidden).
    static void drawOnly() {
        drune::systems::drawSystems();
        drune::objs::oamUpdate();
    }
    // The scripts started since the last call: a stand-in by the name it
    // logs, a written script by the first line it says ("says 1215").
    std::vector<std::string> talks() {
        std::vector<std::string> out;
        for (const std::string& line : host.logs) {
            const auto at = line.find("Script ");
            const auto end = line.find(" is not written yet.");
            if (at != std::string::npos && end != std::string::npos) out.push_back(line.substr(at + 7, end - at - 7));
        }
        host.clearLog();
        if (firstLine >= 0) out.push_back("says " + std::to_string(firstLine));
        firstLine = -1;
        scripts::steps::observeLines([](uint8_t, int32_t text, const char*) {
            if (firstLine < 0) firstLine = text;
        });
        return out;
    }
    static inline int32_t firstLine = -1;
};

}  // namespace npctest
