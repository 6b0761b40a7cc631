/*
 * Checks the particle system from the ring of 48 records to the sprites it draws. A create call
 * fills the record at the shared cursor debrisNext, update() moves and ages the live records, and
 * drawSystems() copies their frames and attributes out. The tests read the records directly and
 * compare them with hand-computed 24.8 positions, and watch tile and palette counts to see that
 * what a particle takes is given back. The system must be open before a creation has an effect,
 * and suspending or closing it kills the live particles. Random values are checked by replaying
 * the same seed in a second generator.
 */
#include "systems/debris.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "world_map.h"
#include "drune/systems/camera.h"
#include "drune/utils.h"
#include "effects_fixture.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/utils.h"
#include "systems/world.h"
#include "wendle/objresources.h"

namespace {

using namespace fxtest;
namespace debris = systems::debris;
namespace world = systems::world;
using debris::Debris;
using drune::types::Vec2f;

// Positions are 24.8 fixed point, so a pixel is 256 units: px(100, 60) gives {25600, 15360}.
// Speeds use the same scale, which makes a velocity of 600 about 2.3 pixels per update.
Vec2f px(int32_t x, int32_t y) { return {x * 256, y * 256}; }
constexpr Vec2f kStill = {0, 0};

// A record is alive exactly while its life is not 0. The other fields of a dead record may still
// hold old values, so they say nothing about whether it is in use.
int liveCount() {
    int n = 0;
    for (const Debris& d : debris::debris) n += d.life != 0;
    return n;
}

// Each test starts with the system open and the cursor at record 0, and the expected record
// numbers below count from there. The map member only takes part in a test once that test calls
// load() on it.
class Debris_ : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        openDebrisSys();
    }
    // The map of these tests: 16 x 16 cells, all empty.
    worldtest::Map map{16, 16};
    // The reference points into the live ring, so it shows later updates without being fetched
    // again. A test that needs the earlier values has to copy the record. The index is not checked
    // and must be 0 to 47.
    static Debris& at(int64_t i) { return debris::debris[i]; }
};

// ---- the ring

TEST_F(Debris_, AFullRingRefusesTheNextCreationAndTheCursorMovesOn) {
    // Creations 1 to 48 fill records 0 to 47 and bring the cursor back to 0. The 49th finds that
    // record busy, yet still moves the cursor to 1: a refusal costs the caller its particle but
    // does not search for a free record.
    for (int i = 0; i < 49; ++i) debris::createSmallPuff(px(100, 60));
    EXPECT_EQ(liveCount(), 48);
    EXPECT_EQ(debris::debrisNext, 1);  // the 49th found record 0 busy and made nothing
    EXPECT_EQ(at(0).graphic, 174);
    // The tile count is taken before the refused creation, because a recipe that allocated its
    // tiles before testing the record would leave them without an owner.
    const int tilesBefore = usedTiles();
    debris::createBigPuff(px(10, 10));  // record 1 is busy as well
    EXPECT_EQ(debris::debrisNext, 2);
    EXPECT_EQ(at(1).graphic, 174);
    EXPECT_EQ(usedTiles(), tilesBefore);
}

TEST_F(Debris_, AFreedRecordWaitsForTheCursorToComeRound) {
    // Records 0-4 and 6-47 hold puffs (30 frames), record 5 a tiny mud drop (20 frames).
    for (int i = 0; i < 48; ++i) {
        // Record 5 gets the shorter life, so after 20 updates it is the one hole in an otherwise
        // full ring. The 48 creations leave the cursor back at 0, five records before that hole.
        if (i == 5)
            debris::createTinyMudParticle(px(100, 40), kStill);
        else
            debris::createSmallPuff(px(100, 60));
    }
    update(20);
    ASSERT_EQ(at(5).life, 0);
    ASSERT_EQ(liveCount(), 47);
    ASSERT_EQ(debris::debrisNext, 0);
    // These five calls are lost although record 5 is free, since each looks only at the record
    // under the cursor. They move the cursor from 0 to 5, and the sixth call then succeeds and
    // leaves it at 6.
    for (int i = 0; i < 5; ++i) debris::createSplash(px(50, 50));  // records 0-4: busy, nothing made
    EXPECT_EQ(liveCount(), 47);
    EXPECT_EQ(at(5).life, 0);
    debris::createSplash(px(50, 50));  // the cursor reaches record 5
    EXPECT_EQ(at(5).graphic, 279);
    EXPECT_EQ(liveCount(), 48);
    EXPECT_EQ(debris::debrisNext, 6);
}

// ---- creation while closed

TEST_F(Debris_, ACreationWhileClosedTakesNothingAndALevelChangeFreesEverythingOnce) {
    drune::systems::closeLocalSystems();
    ASSERT_EQ(debris::debrisSys, nullptr);
    // The generator's state is kept so the test can show that a refused creation draws nothing. A
    // stray draw would shift each later random value in the game, even though no particle
    // appeared.
    const uint32_t seed = korri::utils::prngState;
    debris::createMudParticle(px(50, 50), {256, -512});
    debris::createBigSplash(px(80, 80), 280);
    EXPECT_EQ(liveCount(), 0);
    EXPECT_EQ(debris::debrisNext, 0);
    EXPECT_EQ(usedTiles(), 0);
    EXPECT_EQ(users(335), 0);
    EXPECT_EQ(users(280), 0);
    EXPECT_EQ(korri::utils::prngState, seed);  // no draws either
    EXPECT_EQ(drune::utils::noiseIndex8, 0);

    // The level opens the system and makes particles; the next level's
    // change closes the systems, then frees every tile and palette.
    openDebrisSys();
    debris::createMudParticle(px(50, 50), {256, -512});
    debris::createBigSplash(px(80, 80), 280);
    debris::createShardrockDebris(px(90, 40), {0, 0});
    EXPECT_EQ(usedTiles(), 1 + 32 + 4);
    EXPECT_EQ(users(335), 1);
    EXPECT_EQ(users(280), 1);
    // Closing must already return the tiles and palette users of the live particles. The general
    // release that follows then finds nothing left of theirs, and the counts have to stay at 0
    // rather than be lowered a second time.
    drune::systems::closeLocalSystems();
    EXPECT_EQ(liveCount(), 0);
    EXPECT_EQ(usedTiles(), 0);
    for (uint16_t g : {335, 280, 320}) EXPECT_EQ(users(g), 0) << g;
    utils::deallocAllObjTilesAndPalettes();
    EXPECT_EQ(usedTiles(), 0);
    for (uint16_t u : gfx::palUsages) EXPECT_EQ(gfx::palUsers(u), 0);
    // A second level: everything from fresh allocators.
    openDebrisSys();
    debris::createMudParticle(px(50, 50), {256, -512});
    EXPECT_EQ(usedTiles(), 1);
    EXPECT_EQ(users(335), 1);
}

TEST_F(Debris_, ASubsceneKillsEveryParticleAndGivesTheirResourcesBack) {
    debris::createMudParticle(px(50, 50), kStill);
    debris::createObsidianDebris(px(60, 50), kStill);
    // A suspension ends the particles for good: resuming brings none of them back, so the count
    // after the next creation is 1 and not 3.
    drune::systems::suspendSystems();
    EXPECT_EQ(liveCount(), 0);
    EXPECT_EQ(usedTiles(), 0);
    EXPECT_EQ(users(335), 0);
    EXPECT_EQ(users(142), 0);
    drune::systems::resumeSystems();
    debris::createMudParticle(px(50, 50), kStill);
    EXPECT_EQ(liveCount(), 1);
}

// ---- motions

TEST_F(Debris_, InPlaceParticlesPlayTheirAnimationOnceThenDie) {
    debris::createSmallPuff(px(100, 60));  // 10 entries of 2 (shown 3 updates each)
    const Debris& d = at(0);
    EXPECT_EQ(d.motion, debris::dmInPlace);
    int frames = 0;
    // The limit of 100 keeps the loop finite if the particle fails to die. The puff's life starts
    // at 200, so ending after 30 updates shows that the animation, not the life counter, finishes
    // an in-place particle.
    while (d.life && frames < 100) {
        update();
        ++frames;
    }
    EXPECT_EQ(frames, 3 + 9 * 3);  // timer 3 on the first entry, then 9 entries of 3
    EXPECT_EQ(usedTiles(), 0);
}

TEST_F(Debris_, FlyingPiecesLiveOffTheTopOfTheScreenAndDieBelowIt) {
    // Up at 8 px per frame with gravity 64: the top of the flight is 32 px above
    // the screen; 180 px below its top is passed on the 74th frame.
    debris::createBambooDebris(px(100, 100), {0, -2048}, 64);
    const Debris& d = at(0);
    // Each update moves the piece by its present speed and then adds gravity. The speed goes from
    // -2048 to 0 in 32 updates, so the 33rd moves it by nothing and it is still at the top of its
    // flight, at -32 px.
    update(33);
    EXPECT_LT(d.pos.y, 0);
    EXPECT_NE(d.life, 0);
    update(40);
    // The distance from gravity is 64 * (0 + 1 + ... + 72), which is 32 * 73 * 72. The sum is
    // 44288, or 173 px; the next update brings it to 183.25 px and past the limit.
    EXPECT_EQ(d.pos.y, 25600 - 2048 * 73 + 32 * 73 * 72);
    EXPECT_NE(d.life, 0);
    update();
    EXPECT_EQ(d.life, 0);
}

TEST_F(Debris_, FlyingPiecesSlowSidewaysAndDieAtTheEndOfTheirLife) {
    debris::createTinyMudParticle(px(100, 40), {12, 0});  // life 20
    const Debris& d = at(0);
    // Flying pieces lose 5 units of sideways speed per update, giving 12, 7, 2 and then 0. Without
    // the stop at 0 the third step would give -3 and the piece would begin to drift backwards.
    update();
    EXPECT_EQ(d.vel.x, 7);
    update();
    EXPECT_EQ(d.vel.x, 2);
    update();
    EXPECT_EQ(d.vel.x, 0);  // toward 0, never past it
    // With the three updates above this makes 19 of the 20 frames of life, so the counter stands
    // at 1 and the next update ends the piece.
    update(16);
    EXPECT_EQ(d.life, 1);
    update();
    EXPECT_EQ(d.life, 0);
}

TEST_F(Debris_, BouncingChunks) {
    // Each case drops a chunk of 2 x 2 px, so its stored position, the top left corner, is one
    // pixel up and left of the centre given here. Cells are 16 px, which puts the floor in row 5
    // at y = 80 and a chunk resting on it at 78.
    struct Case {
        const char* name;
        std::function<void(worldtest::Map&)> cells;
        Vec2f centre;
        Vec2f vel;
        int frames;          // frames run
        bool alive;          // after them
        int32_t y;           // its y (24.8) after them, when alive
        uint8_t passOneWay;  // when alive
    };
    // In the cell values used here 1 is solid, 2 a one-way platform and 4 water. A wall of 0
    // leaves the column empty; otherwise the wall stands in column 4 and ends at x = 79, just
    // where the chunk's left edge starts in the corner cases.
    const auto floorAndWall = [](uint8_t wall, uint8_t floor) {
        return [=](worldtest::Map& m) {
            m.fill(0, 5, 15, 5, floor);
            m.fill(wall == 0 ? 5 : 4, 0, wall == 0 ? 5 : 4, 4, wall == 0 ? 0 : wall);
        };
    };
    const Case cases[] = {
        // Left edge inside a wall, feet on the floor: a corner frame each frame.
        {"corner, second frame", floorAndWall(1, 1), px(80, 79), kStill, 2, true, 78 * 256, 0},
        {"corner, third frame", floorAndWall(1, 1), px(80, 79), kStill, 3, false, 0, 0},
        // Falling onto water (its hitbox starts 11 px down the cell): gone on
        // the 17th frame, when its bottom reaches 91 px.
        {"water, before", [](worldtest::Map& m) { m.set(2, 5, 4); }, px(41, 71), kStill, 16, true,
         70 * 256 + 16 * 16 * 17, 0},
        {"water, reached", [](worldtest::Map& m) { m.set(2, 5, 4); }, px(41, 71), kStill, 17, false, 0, 0},
        // The same fall onto solid ground bounces (on the 11th frame, at -247) and rises.
        {"ground", [](worldtest::Map& m) { m.set(2, 5, 1); }, px(41, 71), kStill, 17, true, 19158, 0},
        // Into a wall with its feet on a one-way platform: falls through from
        // then on, and is below the platform 20 frames later.
        {"one-way after a wall", [](worldtest::Map& m) {
             // The first update hits the wall in column 5 and sets passOneWay. From then on the
             // platform no longer stops the chunk, so it falls freely for all 20 frames: 78 * 256
             // + 16 * 20 * 21 = 26688, still above the solid floor in row 7.
             m.fill(0, 5, 15, 5, 2).fill(5, 0, 5, 4, 1).fill(0, 7, 15, 7, 1);
         }, px(77, 79), {600, 0}, 20, true, 26688, 1},
        {"one-way without a wall", [](worldtest::Map& m) { m.fill(0, 5, 15, 5, 2).fill(0, 7, 15, 7, 1); },
         px(77, 79), {0, 0}, 20, true, 78 * 256, 0},
    };
    for (const Case& c : cases) {
        worldtest::Map m{16, 16};
        c.cells(m);
        m.load();
        debris::createSmallObsidianDebris(c.centre, c.vel);
        // The cursor already points one past the record just filled. Adding 47 modulo 48 steps
        // back by one without going negative when the cursor is 0.
        const int64_t slot = (debris::debrisNext + 47) % 48;
        Debris& d = at(slot);
        d.life = 300;  // no end of life within the case
        update(c.frames);
        EXPECT_EQ(d.life != 0, c.alive) << c.name;
        if (c.alive && d.life) {
            EXPECT_EQ(d.pos.y, c.y) << c.name;
            EXPECT_EQ(d.passOneWay, c.passOneWay) << c.name;
        }
        // A chunk that outlives its case is ended through a normal update rather than by clearing
        // its life, so the system itself gets to release what the chunk holds.
        if (d.life) {
            d.life = 1;
            update();  // ends it before the next case
        }
    }
}

TEST_F(Debris_, AWallBounceTurnsTheSpeedBackAtNineTenths) {
    map.fill(0, 5, 15, 5, 1).fill(5, 0, 5, 4, 1).load();
    debris::createSmallObsidianDebris(px(77, 60), {600, 0});
    const Debris& d = at(0);
    update();
    EXPECT_EQ(d.pos.x, (80 - 2) * 256);                  // put against the wall
    // A bouncing chunk first loses 7 units of sideways speed, then turns 593 around by 230/256.
    // The product is negative and the shift rounds down, so -532.8 becomes -533; dividing by 256
    // would give -532.
    EXPECT_EQ(d.vel.x, ((600 - 7) * -230) >> 8);          // -533
    EXPECT_EQ(d.vel.y, 32);
}

TEST_F(Debris_, FallingThroughRockTurnsIntoBouncingOnceFree) {
    map.fill(0, 2, 15, 4, 1).fill(0, 7, 15, 7, 1).load();
    debris::createTrueCoreDebris(px(40, 40), kStill);  // 10 x 10 inside the rock
    Debris& d = at(0);
    d.life = 300;
    // The body is 10 px high, so its centre is 5 px below the stored position. After 24 updates
    // the centre is at 77.5 px, still in the rock that ends at 80; the 25th takes it to 80.6 px
    // and changes the motion.
    update(24);
    EXPECT_EQ(d.motion, debris::dmFallingThrough);
    EXPECT_EQ(d.pos.y, 35 * 256 + 16 * 24 * 25);  // no collision while in the rock
    update();
    EXPECT_EQ(d.motion, debris::dmBouncing);  // its centre left the rock
    update(120);
    // The floor in row 7 begins at 112 px, and the 10 px body comes to rest with its top at 102.
    // The fixed life of 300 easily covers the 145 updates.
    EXPECT_EQ(d.pos.y, 102 * 256);  // come to rest on the floor below
}

TEST_F(Debris_, AHitStopFreezesParticlesWhileTheyFollowTheCamera) {
    debris::createGoonzDebris(px(100, 60), {300, -300});
    // This is a copy, not a reference, because it must keep the values from before the pause while
    // the record itself goes on being updated.
    const Debris before = at(0);
    drune::systems::pause();
    drune::systems::camera::cameraOffset = {7, 3};
    update(5);
    const Debris& d = at(0);
    EXPECT_EQ(d.pos, before.pos);
    EXPECT_EQ(d.vel, before.vel);
    EXPECT_EQ(d.life, before.life);
    EXPECT_EQ(d.anim, before.anim);
    // 32 x 32 graphic centred on the point, 7 px and 3 px to the left and up.
    EXPECT_EQ(static_cast<int16_t>(d.attr1 >> 16), 100 - 16 - 7);
    EXPECT_EQ(static_cast<int16_t>(d.attr0 >> 16), 60 - 16 - 3);
    drune::systems::unpause();
    update();
    EXPECT_NE(at(0).pos, before.pos);
}

TEST_F(Debris_, ABouncingChunkBlinksInItsLastFiftyFrames) {
    map.fill(0, 5, 15, 5, 1).load();
    debris::createShardrockDebris(px(40, 75), kStill);  // resting on the floor
    Debris& d = at(0);
    d.life = 56;
    for (int frame = 0; frame < 55; ++frame) {
        update();
        // Both bits of the mask matter: 0x200 alone hides a sprite, while 0x300 would mean a
        // double-size affine sprite, which is visible.
        const bool hidden = (d.attr0 & 0x300) == 0x200;
        // Lives 49 and 48 have bit 1 clear and are hidden, 47 and 46 have it set and are shown,
        // and so on in pairs down to 1.
        EXPECT_EQ(hidden, d.life < 50 && (d.life & 2) == 0) << "life " << d.life;
    }
    update();
    EXPECT_EQ(d.life, 0);
}

TEST_F(Debris_, ScreenPositionCentresTheGraphicOnTheBodyAndHidesItOffScreen) {
    struct Case {
        Vec2f centre;
        bool hidden;
    };
    // The graphic starts 8 px left of and above the centre. A centre at x = 327 therefore leaves
    // one column on the 320 px wide screen and 328 leaves none; at y = 188 the top is at 180, just
    // below the last row.
    const Case cases[] = {
        {px(100, 60), false}, {px(-7, 60), false}, {px(-9, 60), true}, {px(327, 60), false},
        {px(328, 60), true},  {px(100, -9), true}, {px(100, 188), true},
    };
    for (const Case& c : cases) {
        debris::createSmallPuff(c.centre);  // 16 x 16, no body
        const int64_t slot = (debris::debrisNext + 47) % 48;
        drune::systems::pause();  // only the screen position is set
        update();
        drune::systems::unpause();
        const Debris& d = at(slot);
        // The position is written for hidden particles too, so these checks apply to all the
        // cases.
        EXPECT_EQ(static_cast<int16_t>(d.attr1 >> 16), (c.centre.x >> 8) - 8);
        EXPECT_EQ(static_cast<int16_t>(d.attr0 >> 16), (c.centre.y >> 8) - 8);
        EXPECT_EQ((d.attr0 & 0x300) == 0x200, c.hidden) << (c.centre.x >> 8) << "," << (c.centre.y >> 8);
    }
}

TEST_F(Debris_, TheDrawCopiesEachFrameAndTakesAnEntryPerLiveParticle) {
    map.fill(0, 5, 15, 5, 1).load();
    debris::createMudParticle(px(100, 40), kStill);
    debris::createShardrockDebris(px(40, 75), kStill);
    at(1).life = 50;  // 49 after the update: blinks hidden, still drawn
    update();
    ASSERT_EQ(at(1).attr0 & 0x300, 0x200u);
    drune::systems::drawSystems();
    // Entries are handed out from the top down. Two particles take 255 and 254, so record i is
    // found in entry 255 - i.
    EXPECT_EQ(drune::objs::objNum, 254);
    for (int i = 0; i < 2; ++i) {
        const Debris& d = at(i);
        const OBJ_ATTR& e = entry(255 - i);
        EXPECT_EQ(e.attr0, d.attr0);
        EXPECT_EQ(e.attr1, d.attr1);
        EXPECT_EQ(e.attr2, d.attr2);
        const gfx::GfxData& g = gfx::staticGfxData[d.graphic];
        const uint16_t frame = drune::anims::frameNumber(drune::anims::currentEntry(d.anim));
        // The low 11 bits of attr2 give the first tile. frameSize counts 32-bit words, hence the
        // factor 4 for the bytes to compare.
        EXPECT_EQ(std::memcmp(tiles::objTileMem(static_cast<int>(d.attr2 & 0x7FF)), gfx::frameWords(g, frame),
                              g.frameSize * 4u),
                  0);
    }
    drune::objs::oamUpdate();
    // With the counter at 0 another entry would have an index below 0, so the draw has to stop
    // although both particles are still alive.
    drune::objs::objNum = 0;  // no entries left: nothing drawn, nothing taken
    drune::systems::drawSystems();
    EXPECT_EQ(drune::objs::objNum, 0);
}

TEST_F(Debris_, TheWorldsWrapMovesEveryRecordLiveOrNot) {
    debris::createMudParticle(px(50, 50), kStill);
    debris::debrisWrapX(-512);
    debris::debrisWrapY(256);
    EXPECT_EQ(at(0).pos, (Vec2f{(49 - 512) * 256, (49 + 256) * 256}));
    // Record 30 was not used and started at {0, 0}, so it ends up holding exactly the two offsets,
    // given in pixels and stored in 24.8.
    EXPECT_EQ(at(30).pos, (Vec2f{-512 * 256, 256 * 256}));
}

TEST_F(Debris_, MudTakesTheBollyPaletteInLevelOne) {
    const struct {
        int32_t level;
        uint16_t palette;
    } cases[] = {{0, 334}, {1, 339}, {2, 334}, {37, 334}};
    for (const auto& c : cases) {
        world::state.currentLevelId = c.level;
        EXPECT_EQ(debris::mudPalette(), c.palette);
        debris::createMudParticle(px(50, 50), kStill);
        debris::createTinyMudParticle(px(50, 50), kStill);
        const int64_t last = (debris::debrisNext + 47) % 48;
        EXPECT_EQ(at(last - 1).palGraphic, c.palette);
        EXPECT_EQ(at(last).palGraphic, c.palette);
        EXPECT_EQ(users(c.palette), 2) << c.level;
        // Killing the two particles brings the palette's users back to 0. Otherwise the three
        // cases that share 334 would add up and the expected count of 2 would fail.
        drune::systems::suspendSystems();  // gives them back
        drune::systems::resumeSystems();
    }
}

TEST_F(Debris_, AcidSplashesRecolourTheirBankWithTheAcidColours) {
    debris::createSplash(px(50, 50));
    const int bank = static_cast<int>(at(0).attr2 >> 16 & 31);
    // The pointer goes to the live colour buffer, so the comparison after the acid splash sees the
    // new colours without reading the bank again.
    const uint16_t* colours = &korri::kit::pal_manager::colorBuf[korri::kit::pal_manager::kObjPalBase + 16 * bank];
    const uint16_t* water = gfx::paletteColours(gfx::staticGfxData[279]);
    EXPECT_EQ(colours[2], water[2]);
    debris::createAcidSplash(px(80, 50));
    EXPECT_EQ(static_cast<int>(at(1).attr2 >> 16 & 31), bank);  // one palette, one bank
    const uint16_t* acid = gfx::paletteColours(gfx::staticGfxData[gfx::gfxAcidDrip]);
    // Both splashes use one bank, so its first five colours change for the water splash already on
    // screen as well.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(colours[i], acid[i]) << i;
}

// ---- the recipes' random draws

struct Expect {
    // The values expected from one recipe. The motions are 0 in place, 1 flying, 2 bouncing and 3
    // falling through; bouncing and falling pieces have 0 here as their gravity is not taken from
    // the record.
    int32_t life;
    int32_t gravity;
    uint32_t motion;
};

TEST_F(Debris_, EachRecipeDrawsItsRandomValuesInTheStatedOrder) {
    using Create = std::function<void()>;
    using Compute = std::function<Expect(Draws&)>;
    const Vec2f p = px(120, 80), v = {100, -700};
    const auto lifeOnly = [](int32_t base, int32_t n, uint32_t motion) {
        return [=](Draws& r) { return Expect{base + r.below(n), 0, motion}; };
    };
    const auto lifeAndGravity = [](int32_t base, int32_t n, uint32_t motion) {
        return [=](Draws& r) {
            // Life takes the first draw and gravity the second. Swapping them in a recipe would
            // use up the same number of draws but give both fields other values.
            const int32_t life = base + r.below(n);
            return Expect{life, 38 + r.below(27), motion};
        };
    };
    const auto gravityOnly = [](int32_t life) {
        return [=](Draws& r) { return Expect{life, 38 + r.below(27), 1}; };
    };
    const struct {
        const char* name;
        Create create;
        Compute expect;
    } cases[] = {
        {"mud", [&] { debris::createMudParticle(p, v); }, lifeAndGravity(80, 51, 1)},
        {"tiny mud", [&] { debris::createTinyMudParticle(p, v); }, gravityOnly(20)},
        {"small shard rock", [&] { debris::createSmallShardrockDebris(p, v); }, lifeAndGravity(80, 51, 1)},
        {"small obsidian", [&] { debris::createSmallObsidianDebris(p, v); }, lifeOnly(200, 101, 2)},
        {"spark", [&] { debris::createSparkDebris(p, v); },
         [](Draws& r) {
             // The first draw picks the motion and the second the life, 24 to 27. Only a flying
             // spark makes a third draw for gravity, so the generator's final state depends on the
             // choice.
             const bool flying = r.raw() & 1;
             const int32_t life = 24 + static_cast<int32_t>((r.raw() & 0x7FFF) >> 13);
             return Expect{life, flying ? 76 + r.below(19) : 0, flying ? 1u : 3u};
         }},
        {"small prison bot", [&] { debris::createSmallPrisonBotDebris(p, v); }, lifeOnly(100, 101, 2)},
        {"jungle rock", [&] { debris::createRumblyJungleDebris(p, v, 332); }, lifeOnly(180, 61, 3)},
        {"vein", [&] { debris::createBiggieVeinDebris(p, v); }, lifeOnly(180, 61, 2)},
        {"core shard", [&] { debris::createCoreShardDebris(p, v); }, lifeOnly(200, 101, 2)},
        {"small jungle rock", [&] { debris::createSmallRumblyJungleDebris(p, v, 332); }, lifeOnly(200, 101, 3)},
        {"obsidian", [&] { debris::createObsidianDebris(p, v); }, lifeOnly(180, 61, 2)},
        {"dry ground", [&] { debris::createDryGroundDebris(332, p, v); }, lifeOnly(180, 61, 2)},
        {"geyser mist", [&] { debris::createGeyserMistDebris(p, v); },
         [](Draws& r) { return Expect{30 + r.below(91), 32, 1}; }},
        {"goons", [&] { debris::createGoonzDebris(p, v); }, gravityOnly(200)},
        {"small scan bot", [&] { debris::createSmallScanBotDebris(p, v, 653, 2); }, lifeOnly(100, 101, 2)},
        {"teleport", [&] { debris::createTeleportEffectDebris(p, -256); },
         [](Draws& r) {
             r.below(2);  // its flip
             return Expect{200, 0, 0};
         }},
        {"maintenance bot eye", [&] { debris::createMaintenanceBotEyeDebris(p, v); }, lifeOnly(100, 101, 2)},
        {"small maintenance bot", [&] { debris::createSmallMaintenanceBotDebris(p, v); }, lifeOnly(100, 101, 2)},
        {"shard rock", [&] { debris::createShardrockDebris(p, v); }, lifeOnly(70, 41, 2)},
        {"shard box lid", [&] { debris::createShardBoxLidDebris(p, v, 64); },
         [](Draws& r) { return Expect{70 + r.below(41), 64, 1}; }},
        {"big core shard", [&] { debris::createBigCoreShardDebris(p, v); }, lifeOnly(180, 61, 2)},
        {"true core", [&] { debris::createTrueCoreDebris(p, v); }, lifeOnly(180, 61, 3)},
        {"small true core", [&] { debris::createSmallTrueCoreDebris(p, v); }, lifeOnly(200, 101, 3)},
        {"tentacle flesh", [&] { debris::createTentacoreDebris(p, v); }, lifeOnly(180, 61, 2)},
        {"glass", [&] { debris::createBouncingGlassDebris(p, v); }, lifeOnly(200, 101, 2)},
        {"party hat", [&] { debris::createPartyHatDebris(p, v); }, gravityOnly(200)},
        {"observatory glass", [&] { debris::createObservatoryGlassDebris(p, v); },
         [](Draws& r) { return Expect{200 + r.below(101), 56 + ((-700 * 4) >> 8), 1}; }},
        // No draws at all.
        {"big splash", [&] { debris::createBigSplash(p, 280); }, [](Draws&) { return Expect{200, 0, 0}; }},
        {"player item", [&] { debris::createPlayerItemDebris(p, v, 1, 51, 1); },
         [](Draws&) { return Expect{200, 51, 1}; }},
        {"drill", [&] { debris::createPlayerDrillDebris(p, v, 40, 1); }, [](Draws&) { return Expect{200, 40, 1}; }},
        {"bamboo", [&] { debris::createBambooDebris(p, v, 64); }, [](Draws&) { return Expect{200, 64, 1}; }},
        {"medium explosion", [&] { debris::createMediumExplosion(p); }, [](Draws&) { return Expect{200, 0, 0}; }},
        {"small puff", [&] { debris::createSmallPuff(p); }, [](Draws&) { return Expect{200, 0, 0}; }},
        {"ensis", [&] { debris::createEnsisDebris(p, v, 1, 53, 89); }, [](Draws&) { return Expect{200, 53, 1}; }},
    };
    const uint32_t seeds[] = {0x75FA524B, 1, 0xDEADBEEF, 0x12345678, 0x80000001};
    for (uint32_t seed : seeds) {
        for (const auto& c : cases) {
            korri::utils::prngState = seed;
            c.create();
            Draws r{seed};
            const Expect e = c.expect(r);
            const Debris& d = at((debris::debrisNext + 47) % 48);
            EXPECT_EQ(d.life, e.life) << c.name << " seed " << seed;
            EXPECT_EQ(d.gravity, e.gravity) << c.name << " seed " << seed;
            EXPECT_EQ(d.motion, e.motion) << c.name << " seed " << seed;
            // Comparing the final states also catches draws whose result is in none of the three
            // fields, such as the one for the teleport effect's flip.
            EXPECT_EQ(korri::utils::prngState, r.x) << c.name << ": no more and no fewer draws";
            // The particle is removed after each recipe. With several seeds there are far more
            // than 48 creations, and the ring would otherwise fill up and refuse the later ones.
            drune::systems::suspendSystems();
            drune::systems::resumeSystems();
        }
    }
}

TEST_F(Debris_, SlotAndNoiseChoicesOfTheRecipes) {
    // Record 2 (bit 1 set, even): the other spin and a horizontal flip.
    debris::createSplash(px(0, 0));
    debris::createSplash(px(0, 0));
    // 12 modulo 8 is 4, which picks the fifth value, and the index is then stored as 13 without
    // being wrapped.
    drune::utils::noiseIndex8 = 12;
    debris::createShardrockDebris(px(40, 40), kStill);
    const Debris& d = at(2);
    EXPECT_EQ(d.anim.anim, &zudoAnimData[653]);
    EXPECT_EQ(d.anim.frame, 3);  // the noise table's fifth value
    EXPECT_EQ(drune::utils::noiseIndex8, 13);
    EXPECT_EQ(d.attr1 & 0x1000, 0u);  // shard rock is never flipped
    debris::createSmallShardrockDebris(px(40, 40), kStill);  // record 3: bit 1 set
    // The small rock uses bit 1 of the record number the other way round from the larger one: with
    // the bit set it takes animation 654, where the larger took 653 in record 2.
    EXPECT_EQ(at(3).anim.anim, &zudoAnimData[654]);
    debris::createSmallShardrockDebris(px(40, 40), kStill);  // record 4
    EXPECT_EQ(at(4).anim.anim, &zudoAnimData[653]);
    EXPECT_EQ(at(4).attr1 & 0x1000, 0u);
    debris::createAcidSplash(px(40, 40));  // record 5: odd, not flipped
    debris::createAcidSplash(px(40, 40));  // record 6: even, flipped
    EXPECT_EQ(at(5).attr1 & 0x1000, 0u);
    EXPECT_EQ(at(6).attr1 & 0x1000, 0x1000u);
    debris::createPlayerDrillDebris(px(40, 40), kStill, 40, 3);  // record 7: frame 7, both flips from the argument
    EXPECT_EQ(at(7).anim.frame, 7);
    EXPECT_EQ(at(7).attr1 & 0x3000, 0x3000u);
    debris::createSparkDebris(px(40, 40), {1, 0});  // flipped for a rightward spark
    EXPECT_EQ(at(8).attr1 & 0x1000, 0x1000u);
}

TEST_F(Debris_, TheSpeakerBlastIsTwoMirroredHalves) {
    debris::createSpeakerBlast(px(100, 80));
    // The halves lie 16 px above and below the given point, and the lower one has the vertical
    // flip bit 0x2000. One call therefore uses two records of the ring.
    EXPECT_EQ(at(0).pos, px(100, 64));
    EXPECT_EQ(at(1).pos, px(100, 96));
    EXPECT_EQ(at(0).attr1 & 0x2000, 0u);
    EXPECT_EQ(at(1).attr1 & 0x2000, 0x2000u);
}

TEST_F(Debris_, FirstDrawnPositionsHoldUntilTheFirstUpdate) {
    drune::systems::camera::cameraOffset = {10, 20};
    debris::createBouncingGlassDebris(px(100, 100), kStill);  // P - 8 px, hidden
    debris::createTentacoreSplat(px(100, 100), 1);            // (P.x - 4, P.y - 8)
    debris::createMudParticle(px(100, 100), kStill);          // none: 0
    // No update has run, so these are the values set at creation: 100 - 10 - 8 = 82 across and 100
    // - 20 - 8 = 72 down. A recipe that sets none leaves the sprite at 0 until its first update.
    EXPECT_EQ(at(0).attr1 >> 16, 100u - 10 - 8);
    EXPECT_EQ(at(0).attr0 >> 16, 100u - 20 - 8);
    EXPECT_EQ(at(0).attr0 & 0x300, 0x200u);
    EXPECT_EQ(at(1).attr1 >> 16, 100u - 10 - 4);
    EXPECT_EQ(at(1).attr0 >> 16, 100u - 20 - 8);
    EXPECT_EQ(at(2).attr1 >> 16, 0u);
    EXPECT_EQ(at(2).attr0 >> 16, 0u);
}

TEST_F(Debris_, ATentacleSplatOfAnotherSizeMakesNothing) {
    debris::createTentacoreSplat(px(50, 50), 0);
    debris::createTentacoreSplat(px(50, 50), 4);
    // An unknown size is turned away before the ring is touched, so the cursor stays at 0. A
    // refusal by a busy record would have moved it.
    EXPECT_EQ(debris::debrisNext, 0);
    debris::createTentacoreSplat(px(50, 50), 3);
    EXPECT_EQ(at(0).graphic, 348);
    EXPECT_EQ(at(0).anim.anim, &zudoAnimData[662]);
}

// Every recipe of ours: its tiles hold one frame of its graphic, and every
// frame its animation shows exists in the graphic.
TEST_F(Debris_, TheRecipesArtFitsTheirTilesAndAnimations) {
    const Vec2f p = px(120, 80), v = {0, 0};
    const std::vector<std::pair<const char*, std::function<void()>>> recipes = {
        {"mud", [&] { debris::createMudParticle(p, v); }},
        {"tiny mud", [&] { debris::createTinyMudParticle(p, v); }},
        {"big splash", [&] { debris::createBigSplash(p, 280); }},
        {"drill", [&] { debris::createPlayerDrillDebris(p, v, 40, 0); }},
        {"small shard rock", [&] { debris::createSmallShardrockDebris(p, v); }},
        {"small obsidian", [&] { debris::createSmallObsidianDebris(p, v); }},
        {"spark", [&] { debris::createSparkDebris(p, v); }},
        {"teleport", [&] { debris::createTeleportEffectDebris(p, -256); }},
        {"jungle rock", [&] { debris::createRumblyJungleDebris(p, v, 332); }},
        {"big acid splash", [&] { debris::createBigAcidSplash(p, 1); }},
        {"vein", [&] { debris::createBiggieVeinDebris(p, v); }},
        {"core shard", [&] { debris::createCoreShardDebris(p, v); }},
        {"acid splash", [&] { debris::createAcidSplash(p); }},
        {"mini splat", [&] { debris::createMiniSplat(p); }},
        {"small jungle rock", [&] { debris::createSmallRumblyJungleDebris(p, v, 332); }},
        {"obsidian", [&] { debris::createObsidianDebris(p, v); }},
        {"medium explosion", [&] { debris::createMediumExplosion(p); }},
        {"small explosion", [&] { debris::createSmallExplosion(p); }},
        {"dry ground", [&] { debris::createDryGroundDebris(332, p, v); }},
        {"slice splat", [&] { debris::createSliceSplat(p, 0, 0, 485); }},  // its callers' animations: 8 frames
        {"big puff", [&] { debris::createBigPuff(p); }},
        {"geyser mist", [&] { debris::createGeyserMistDebris(p, v); }},
        {"small puff", [&] { debris::createSmallPuff(p); }},
        {"small scan bot", [&] { debris::createSmallScanBotDebris(p, v, 653, 0); }},
        {"maintenance bot eye", [&] { debris::createMaintenanceBotEyeDebris(p, v); }},
        {"small maintenance bot", [&] { debris::createSmallMaintenanceBotDebris(p, v); }},
        {"tentacle splat 1", [&] { debris::createTentacoreSplat(p, 1); }},
        {"tentacle splat 2", [&] { debris::createTentacoreSplat(p, 2); }},
        {"tentacle splat 3", [&] { debris::createTentacoreSplat(p, 3); }},
        {"shard rock", [&] { debris::createShardrockDebris(p, v); }},
        {"splash", [&] { debris::createSplash(p); }},
        {"big core shard", [&] { debris::createBigCoreShardDebris(p, v); }},
        {"true core", [&] { debris::createTrueCoreDebris(p, v); }},
        {"small true core", [&] { debris::createSmallTrueCoreDebris(p, v); }},
        {"tentacle flesh", [&] { debris::createTentacoreDebris(p, v); }},
        {"glass", [&] { debris::createBouncingGlassDebris(p, v); }},
        {"observatory glass", [&] { debris::createObservatoryGlassDebris(p, v); }},
    };
    for (int spin = 0; spin < 2; ++spin) {  // records with and without bit 1: both spins
        for (const auto& [name, create] : recipes) {
            const int before = usedTiles();
            create();
            const Debris& d = at((debris::debrisNext + 47) % 48);
            const gfx::GfxData& g = gfx::staticGfxData[d.graphic];
            // A tile of 16 colours is 32 bytes or 8 words, so tiles times 8 must equal the frame
            // size. Fewer tiles would let the copy at drawing run into those of another particle.
            EXPECT_EQ((usedTiles() - before) * 8, g.frameSize) << name;
            for (int64_t i = 0; i < d.anim.anim->count; ++i)
                EXPECT_LT(drune::anims::frameNumber(d.anim.anim->frames[i]), g.frameCount) << name << " entry " << i;
            // The colours may be loaded from another graphic than the one drawn, so both must name
            // the same palette or the art would appear in the wrong colours.
            EXPECT_EQ(g.paletteId, gfx::staticGfxData[d.palGraphic].paletteId) << name;
            drune::systems::suspendSystems();
            drune::systems::resumeSystems();
        }
        // The second pass begins at record 2, so its first recipe meets a record with bit 1 set,
        // where the first pass had given it record 0.
        debris::debrisNext = 2;
    }
}

}  // namespace
