// The music plain in small: a level as wide as the game's (128 x 64 cells)
// whose floor top lies on the tower point's row (pixel 544), so toots
// reach the tower at x 1084..1092; the player stands on the floor where a
// case puts him. Toots and speakers are made at pixel columns, standing on
// the floor; the debris ring is open for their mud and blasts.
#pragma once

#include <string>

#include "actors/creatures/toot.h"
#include "actors/speakerwood.h"
#include "rides_fixture.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "wendle/savedata.h"

namespace plaintest {

using namespace ridetest;
namespace toot = actors::toot;
namespace speakerwood = actors::speakerwood;
using toot::TootImpl;
using speakerwood::SpeakerWoodImpl;

constexpr int64_t kGround = 544;  // floor top, pixels
constexpr int kGroundRow = kGround / 16;
constexpr uint8_t kSolid = 1, kZooWall = 125;

class PlainTest : public RideTest {
protected:
    PlainTest() {
        map = worldtest::Map{128, 64};
        map.level.cells = map.cells.data();
    }
    void SetUp() override {
        RideTest::SetUp();
        map.fill(0, 0, 127, 63, 0).fill(0, kGroundRow, 127, 63, kSolid);
        for (unsigned q : {68u, 69u, 70u}) clearQuest(q);
    }
    // Opens the level with the player standing on the floor at column x;
    // the entities near him are made.
    void openPlain(int64_t playerX) {
        open(playerX);
        openDebrisSys();
        standPlayer(playerX, kGround);
        player::resetCamera();
        systems::spawners::fullUpdate();
    }
    // A toot or a speaker standing on the floor, its centre on column x.
    static Actor* makeToot(int64_t x, uint32_t colour, bool onTower = false) {
        return make(&TootImpl, x, kGround - 16, toot::tootParam(colour, onTower));
    }
    static Actor* makeSpeaker(int64_t x, uint32_t colour, bool stomp = false, bool dance = false) {
        return make(&SpeakerWoodImpl, x, kGround - 16, speakerwood::speakerParam(colour, stomp, dance));
    }
    static toot::Toot& of(Actor* a) { return toot::dataOf(a); }
    static uint16_t anim(Actor* a) { return actors::prop::animId(of(a).anim); }
    static bool flipped(Actor* a) { return actors::creature::flipped(of(a)); }
    static int64_t centre(const Actor* a) { return (a->body.x >> 8) + a->body.w / 2; }
    static int64_t bottom(const Actor* a) { return (a->body.y >> 8) + a->body.h; }
    // Frames until the toot is in `state` (at most `limit`); the count.
    static int until(Actor* a, uint8_t state, int limit = 400) {
        int n = 0;
        for (; of(a).state != state && n < limit; ++n) frame();
        return n;
    }
    // A sleeping toot woken and through its waking, standing idle.
    static void wakeUp(Actor* a) {
        toot::wake(a);
        until(a, toot::tsIdle);
    }
    // The arrival script (NewTootArrives) marks the toot quest started in
    // its first step, inside the toot's call.
    static constexpr unsigned kTootQuestStarted = 168;
    static bool arrivalScriptRan() { return questDone(kTootQuestStarted); }
    static void clearQuest(unsigned q) {
        savedata::sav.questDone[q >> 3] &= static_cast<uint8_t>(~(1u << (q & 7)));
    }
    static bool questDone(unsigned q) { return savedata::testBit(savedata::sav.questDone, q); }
    static int liveDebris(uint16_t graphic) {
        int n = 0;
        for (const auto& d : systems::debris::state.debris) n += d.life && d.graphic == graphic;
        return n;
    }
};

}  // namespace plaintest
