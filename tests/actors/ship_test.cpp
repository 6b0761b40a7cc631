// The player's ship on the props' test level: loading its body at once or a
// part per update, the bounce and take-off offsets, boarding from the
// interaction to the world map, the lost ship's blinking and its two lines,
// the prison's own boarding script, suspend and resume, and parts whose
// tiles cannot be had.
#include "actors/ship.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "actors/npcs/astronomer.h"
#include "actors/prop.h"
#include "actors/ship_links.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "savedata.h"
#include "scenes/navigator.h"
#include "scripts/lunarpenscripts.h"
#include "systems/cutscene.h"
#include "systems/levelpoints.h"
#include "systems/shipdustfx.h"
#include "tests/actors/prop_fixture.h"
#include "utils.h"

namespace proptest {
namespace {

namespace ship = actors::ship;
namespace actorsys = systems::actors;
namespace tiles = korri::kit::obj_tile_manager;
namespace gfx = korri::graphics;

constexpr uint16_t kShipKind = 1;
constexpr int64_t kSpawnY = kFloorY - 24;  // the hull stands on the floor
constexpr uint32_t kDestination = 7;

void destinationHere(bool* ok, uint32_t* destination) {
    *ok = true;
    *destination = kDestination;
}

class Ship : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        savedata::sav.shipPoint = 0;
    }
    void nextCase() {
        TearDown();
        entities.clear();
        replaced.clear();
        SetUp();
    }
    // A ship entity at x with the destination procedure; the player at playerX.
    Actor* openWithShip(int64_t x, int64_t playerX) {
        add(kShipKind, x, kSpawnY, 0, proc(destinationHere));
        open(playerX);
        return actorOf(0);
    }
    static int heldParts() {
        int n = 0;
        for (const ship::PartState& p : ship::states) n += p.tile >= 0;
        return n;
    }
    static int drawnEntries() {
        drune::objs::objNum = drune::objs::kObjCount;
        drune::systems::drawSystems();
        const int64_t n = drune::objs::kObjCount - drune::objs::objNum;
        drune::objs::oamUpdate();
        return static_cast<int>(n);
    }
    // A level point whose level is not the test level.
    static uint32_t pointElsewhere() {
        for (uint32_t p = 1; p < static_cast<uint32_t>(systems::levels::kLevelPointCount); ++p)
            if (systems::levels::levelPointLevels[p] != kLevel && systems::levels::levelPointLevels[p] > 0) return p;
        return 0;
    }
};

// On screen the five body parts are taken at create; off screen one per update.
TEST_F(Ship, ItsBodyAppearsAtOnceOnScreenAndAPartPerUpdateOffScreen) {
    open(100);
    drune::systems::camera::cameraOffset = {0, 0};
    Actor* near = actorsys::createImpl(&ship::ShipImpl, {px(200), px(kSpawnY)}, 0);
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(heldParts(), 5);
    EXPECT_EQ(ship::shipPos, (drune::types::Vec2i{200 - 51, static_cast<int32_t>(kSpawnY) - 8}));
    EXPECT_EQ(near->body, (drune::types::Body{px(176), px(kSpawnY - 8), 64, 32}));
    actorsys::destroyActor(near);
    EXPECT_EQ(heldParts(), 0);
    EXPECT_EQ(ship::curShip(), nullptr);

    Actor* far = actorsys::createImpl(&ship::ShipImpl, {px(400), px(kSpawnY)}, 0);
    EXPECT_EQ(heldParts(), 0);
    for (int i = 1; i <= 5; ++i) {
        far->impl->update(far);
        EXPECT_EQ(heldParts(), i);
        EXPECT_GE(ship::states[i - 1].tile, 0);
    }
    far->impl->update(far);
    EXPECT_EQ(heldParts(), 5);
}

// The bounce ends after 20 updates; the take-off offset stays at (-2, -18)
// from the 23rd update on.
TEST_F(Ship, BounceAndTakeoffOffsetsFollowTheirTables) {
    open(100);
    Actor* a = actorsys::createImpl(&ship::ShipImpl, {px(200), px(kSpawnY)}, 0);
    ship::Ship& s = ship::shipOf(a);
    s.bounceIndex = 0;
    for (int i = 0; i < 20; ++i) {
        a->impl->update(a);
        EXPECT_EQ(ship::states[0].y, ship::bounceOffsets[i]) << i;
    }
    EXPECT_EQ(s.bounceIndex, -1);
    a->impl->update(a);
    EXPECT_EQ(ship::states[0].y, 0);
    s.takeoffIndex = 0;
    for (int i = 0; i < 30; ++i) {
        a->impl->update(a);
        const drune::types::Vec2i want = ship::takeoffOffsets[std::min(i, 22)];
        EXPECT_EQ(ship::states[1].x, 64 + want.x) << i;
        EXPECT_EQ(ship::states[1].y, want.y) << i;
    }
}

// Walking up shows the arrow; the interaction runs the player to the door,
// takes the boarding parts, bounces, raises dust, lifts off with rumble,
// sets the save point and fades into the world map.
TEST_F(Ship, BoardingRunsFromTheDoorToTheWorldMap) {
    Actor* a = openWithShip(300, 290);
    ASSERT_NE(a, nullptr);
    frames(10);
    ASSERT_EQ(player::state.interactor.get(), a);
    savedata::sav.echelonFlags |= 1u << 2;  // the hyperdrive's price is known
    savedata::sav.shards = 10000;
    a->impl->interact(a);
    EXPECT_FALSE(ship::shipOf(a).interactable);
    EXPECT_EQ(player::state.interactor.get(), nullptr);
    EXPECT_EQ(savedata::getSavePoint(), kDestination);
    EXPECT_TRUE(savedata::testBit(savedata::sav.questActive, 80)) << "the shard-money quests were updated";
    bool boardingParts = false, bounced = false, dust = false, tookOff = false;
    int frame = 0;
    for (; frame < 400 && drune::scenes::nextScene != &scenes::navigator::Navigator; ++frame) {
        this->frame();
        boardingParts |= ship::states[5].tile >= 0 && ship::states[6].tile >= 0 && ship::states[7].tile >= 0;
        bounced |= ship::shipOf(a).bounceIndex > 0;
        dust |= systems::shipdustfx::loaded();
        tookOff |= ship::shipOf(a).takeoffIndex > 0;
    }
    EXPECT_EQ(drune::scenes::nextScene, &scenes::navigator::Navigator);
    const int32_t centre = playerCentreX();
    EXPECT_GE(centre, 249 + 65);
    EXPECT_LE(centre, 249 + 69);
    EXPECT_TRUE(boardingParts);
    EXPECT_TRUE(bounced);
    EXPECT_TRUE(dust);
    EXPECT_TRUE(tookOff);
    EXPECT_EQ(ship::states[0].tile, -1) << "the hull is gone in the burst";
    EXPECT_EQ(systems::playerinput::inputLock, 0);
    EXPECT_TRUE(drune::scenes::cancelSfxOnSceneChange);
    EXPECT_GT(frame, 230);
}

// Taking off from the garden, the ship turns the astronomer at the picnic
// to watch it go: he starts (a landing crouch) and stands watching.
TEST_F(Ship, TheAstronomerAtThePicnicWatchesTheTakeOff) {
    add(kShipKind, 300, kSpawnY, 0, proc(destinationHere));
    add(79, 420, kFloorY - 16);  // the picnic
    open(290);
    systems::world::state.currentPlanet = 2;  // the garden
    Actor* a = actorOf(0);
    ASSERT_NE(a, nullptr);
    Actor* astronomer = actorsys::createImpl(&actors::npcs::AstronomerImpl, {px(380), px(kFloorY - 16)}, 0);
    ASSERT_NE(astronomer, nullptr);
    frames(10);
    a->impl->interact(a);
    bool started = false;
    for (int i = 0; i < 400 && drune::scenes::nextScene != &scenes::navigator::Navigator && !started; ++i) {
        frame();
        started = actors::npcs::astronomerOf(astronomer).mode == 2;
    }
    ASSERT_TRUE(started);
    EXPECT_EQ(actors::prop::animId(actors::npcs::astronomerOf(astronomer).anim), gfx::animNpcAstronomerLand);
    frames(10);
    EXPECT_EQ(actors::prop::animId(actors::npcs::astronomerOf(astronomer).anim), gfx::animNpcAstronomerWatch);
}

// A ship parked in another level blinks, ten frames shown and ten hidden;
// its interaction says the two lines and it stays interactable.
TEST_F(Ship, ALostShipBlinksAndRemindsThePlayerWhereItIs) {
    savedata::sav.shipPoint = pointElsewhere();
    ASSERT_NE(savedata::sav.shipPoint, 0u);
    Actor* a = openWithShip(300, 100);
    ASSERT_TRUE(ship::shipOf(a).lost);
    std::string pattern;
    for (int i = 0; i < 40; ++i) {
        drune::systems::updateSystems();
        drune::objs::objNum = drune::objs::kObjCount;
        a->impl->draw(a);
        pattern += drune::objs::objNum < drune::objs::kObjCount ? '#' : '.';
    }
    for (size_t i = 0; i + 20 <= pattern.size(); ++i) {
        int shown = 0;
        for (size_t k = i; k < i + 20; ++k) shown += pattern[k] == '#';
        EXPECT_EQ(shown, 10) << pattern;
    }
    a->impl->interact(a);
    EXPECT_TRUE(ship::shipOf(a).interactable);
    frames(45);
    EXPECT_NE(std::strstr(utils::commonTextBuffer, "ship"), nullptr) << utils::commonTextBuffer;
    EXPECT_GE(systems::playerinput::inputLock, 1);
}

TEST_F(Ship, TheLunarPenEscapeAtStageNineBoardsByThePrisonsScript) {
    struct Case {
        int level;
        uint8_t stage;
        bool prison;
    };
    for (const Case c : {Case{29, 9, true}, Case{29, 8, false}, Case{kLevel, 9, false}}) {
        SCOPED_TRACE(c.level * 100 + c.stage);
        nextCase();
        levelId = c.level;
        savedata::sav.lunarPenStage = c.stage;
        Actor* a = openWithShip(300, 100);
        a->impl->interact(a);
        // The prison's own boarding script runs, or the plain boarding.
        EXPECT_EQ(systems::cutscene::currentScript.proc == &scripts::lunarpenscripts::LunarPen_BoardingShip, c.prison);
    }
}

// Suspended in the middle of boarding, the ship shows the same pose again
// after its resume, in its new tiles; nothing is held while suspended.
TEST_F(Ship, ItShowsTheSamePoseAfterASuspendAndResume) {
    open(100);
    Actor* a = actorsys::createImpl(&ship::ShipImpl, {px(200), px(kSpawnY)}, 0);
    actors::prop::startAnim(ship::shipOf(a).anim, gfx::animShipBoarding);
    for (int i = 0; i < 12; ++i) a->impl->update(a);
    uint8_t frames[ship::kParts];
    for (int p = 0; p < ship::kParts; ++p) frames[p] = ship::states[p].frame;
    a->impl->suspend(a);
    EXPECT_EQ(heldParts(), 0);
    const int other = tiles::allocObjTiles(128, 7);
    a->impl->resume(a);
    drawnEntries();
    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(ship::states[p].frame, frames[p]);
        if (frames[p] == ship::kHidden) continue;
        const uint16_t graphics[] = {gfx::gfxShipHullRear, gfx::gfxShipHullFront, gfx::gfxShipCabinRear,
                                     gfx::gfxShipCabinFront, gfx::gfxShipNoseLamp};
        const auto& g = gfx::staticGfxData[graphics[p]];
        EXPECT_EQ(std::memcmp(tiles::objTileMem(ship::states[p].tile), gfx::frameWords(g, frames[p]), g.frameSize * 4), 0);
    }
    tiles::freeObjTiles(other);
}

// Without sprite tiles for its parts the ship draws nothing (once logged)
// instead of drawing over another owner's tiles.
TEST_F(Ship, PartsWithoutTilesAreNotDrawn) {
    open(100);
    for (int i = 0; i < tiles::kObjTileCount; ++i) tiles::allocObjTiles(1, 0);  // every tile taken
    const int without = drawnEntries();
    host.logs.clear();
    Actor* a = actorsys::createImpl(&ship::ShipImpl, {px(200), px(kSpawnY)}, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(heldParts(), 0);
    EXPECT_EQ(drawnEntries(), without);
    int logged = 0;
    for (const std::string& l : host.logs) logged += l.find("Ship: no sprite tiles") != std::string::npos;
    EXPECT_EQ(logged, 1);
}

}  // namespace
}  // namespace proptest
