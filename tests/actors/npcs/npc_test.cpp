// The NPC template, through a plain character (Apo: a 32 x 32 body centred
// on its entity, talk zone 30 pixels either side).
#include "actors/npcs/npc.h"

#include <gtest/gtest.h>

#include <cstring>

#include "actors/npcs/roster.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "npc_fixture.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace npctest {
namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
using actors::npcs::ApoImpl;
using actors::prop::interactorOf;

constexpr uint16_t kApo = 204;
constexpr int64_t kApoY = kFloorY - 16;  // the body stands on the floor
constexpr int64_t kPlayerTop = kFloorY - systems::player::kBodyHeight;

// The frame of the graphic now in the character's tiles, or -1.
int shownFrame(const Actor* a) {
    const gfx::GfxData& g = gfx::staticGfxData[gfx::gfxNpcApo];
    const uint8_t* mem = tiles::objTileMem(actors::prop::tileOf(actors::npcs::npcFieldsOf(a).obj));
    for (int f = 0; f < g.frameCount; ++f)
        if (std::memcmp(mem, gfx::frameWords(g, f), g.frameSize * 4u) == 0) return f;
    return -1;
}

class Template : public NpcTest {
protected:
    // Two characters side by side at x 150 and 230 (bodies 134..166 and 214..246).
    Actor* apo[2] = {};
    void twoApart(bool twoPlayers = false) {
        open(60, twoPlayers);
        frames(3);
        apo[0] = systems::actors::createImpl(&ApoImpl, {px(150), px(kApoY)}, 0);
        apo[1] = systems::actors::createImpl(&ApoImpl, {px(230), px(kApoY)}, 0);
    }
};

TEST_F(Template, TheStrictlyNearerCharacterHoldsThePlayerAndATieKeepsTheHolder) {
    struct Case {
        int64_t playerCentre;
        int first;   // who holds the slot first (-1: none)
        int holder;  // who holds it after both update
    };
    // Centres 150 and 230; the player's centre at 190 is as near one as the other.
    const Case cases[] = {
        {170, -1, 0}, {200, -1, 1}, {190, 0, 0}, {190, 1, 1}, {189, 1, 0}, {191, 0, 1}, {80, -1, -1}, {300, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerCentre);
        restartModules();
        entities.clear();
        twoApart();
        putPlayer(c.playerCentre - systems::player::kBodyWidth / 2, kPlayerTop);
        actors::prop::setInteractor(0, c.first < 0 ? nullptr : apo[c.first]);
        update(apo[0]);
        update(apo[1]);
        EXPECT_EQ(interactorOf(0), c.holder < 0 ? nullptr : apo[c.holder]);
    }
}

TEST_F(Template, ThePlayerLetsGoWhenItLeavesOrCannotTalkAndTheZoneHasNoHeight) {
    struct Case {
        const char* what;
        int64_t x, y;    // the player's top-left
        void (*also)();  // and this
        bool held;
    };
    const Case cases[] = {
        {"beside", 160, kPlayerTop, [] {}, true},
        {"on its head", 160, kApoY - 16 - systems::player::kBodyHeight, [] {}, false},
        {"a pixel into its top", 160, kApoY - 16 - systems::player::kBodyHeight + 1, [] {}, true},
        {"below it", 160, kApoY + 16, [] {}, false},
        {"in the air", 160, kPlayerTop, [] { systems::player::state.onFloor = false; }, false},
        {"input locked", 160, kPlayerTop, [] { ++systems::playerinput::inputLock; }, false},
        {"looking around", 160, kPlayerTop, [] { gameinput::controls[0].playKeysNow = 1u << gameinput::gkLook; }, false},
        {"walked off", 250, kPlayerTop, [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartModules();
        entities.clear();
        add(kApo, 150, kApoY);
        open(60);
        frames(3);
        Actor* a = actorOf(0);
        putPlayer(150, kPlayerTop);
        update(a);
        ASSERT_EQ(interactorOf(0), a);
        putPlayer(c.x, c.y);
        c.also();
        update(a);
        EXPECT_EQ(interactorOf(0) == a, c.held);
    }
}

TEST_F(Template, TheArrowShowsWhileHeldEvenWithTheSpriteOffScreenOrNoEntryLeft) {
    add(kApo, 150, kApoY);
    open(60);
    frames(3);
    Actor* a = actorOf(0);
    putPlayer(150, kPlayerTop);
    update(a);
    auto& camera = drune::systems::camera::cameraOffset;

    drawOnly();
    const Vec2i body = actors::prop::screenOf(a);
    EXPECT_NE(spriteOf(a), nullptr);
    EXPECT_EQ(arrowOnScreen(), (Vec2i{body.x + 12, body.y - 12}));

    camera.y += 2 * 16 + 1 + 180;  // the sprite lies above the screen
    drawOnly();
    EXPECT_EQ(spriteOf(a), nullptr);
    ASSERT_TRUE(arrowOnScreen().has_value()) << "still drawn, at its own place";
    camera.y -= 2 * 16 + 1 + 180;

    // Every sprite entry taken: no sprite, but the character can still be talked to.
    drune::objs::oamUpdate();
    drune::objs::objNum = 0;
    a->impl->draw(a);
    EXPECT_EQ(drune::objs::objNum, 0);
    update(a);
    EXPECT_EQ(interactorOf(0), a);
}

TEST_F(Template, MirroredByItsParameterAndCopiedAfreshEachVisibleFrame) {
    add(kApo, 150, kApoY, 1);
    add(kApo, 230, kApoY, 0);
    open(60);
    for (int i = 0; i < 120; ++i) {
        frame();
        for (int k = 0; k < 2; ++k) {
            const OBJ_ATTR* e = spriteOf(actorOf(k));
            ASSERT_NE(e, nullptr);
            EXPECT_EQ((e->attr1 & 0x1000) != 0, k == 0);
            EXPECT_EQ(shownFrame(actorOf(k)), actors::prop::graphicFrame(npc(actorOf(k)).anim)) << "frame " << i;
        }
    }
}

TEST_F(Template, DestroyingEmptiesEverySlotThatHoldsItAndNoOther) {
    for (bool twoPlayers : {false, true}) {
        SCOPED_TRACE(twoPlayers);
        restartModules();
        entities.clear();
        twoApart(twoPlayers);
        Actor* a = apo[0];
        Actor* b = apo[1];
        actors::prop::setInteractor(0, a);
        if (twoPlayers) actors::prop::setInteractor(1, a);
        systems::actors::destroyActor(a);
        EXPECT_EQ(interactorOf(0), nullptr);
        if (twoPlayers) {
            EXPECT_EQ(interactorOf(1), nullptr);
        }

        actors::prop::setInteractor(0, b);
        if (twoPlayers) tp::rec(1).interactor = {};
        Actor* other = systems::actors::createImpl(&ApoImpl, {px(400), px(kApoY)}, 0);
        systems::actors::destroyActor(other);
        EXPECT_EQ(interactorOf(0), b) << "another character's slot stays";
    }
}

TEST_F(Template, EachPlayerClaimsByItsOwnBodyInTwoPlayerPlay) {
    twoApart(true);
    auto bodies = [](int p) -> drune::types::Body& { return tp::rec(p).body; };
    bodies(0) = {px(140), px(kPlayerTop), systems::player::kBodyWidth, systems::player::kBodyHeight};
    bodies(1) = {px(240), px(kPlayerTop), systems::player::kBodyWidth, systems::player::kBodyHeight};
    systems::player::state.body.x = px(600);  // the single player's body counts for nothing now
    tp::rec(0).onFloor = tp::rec(1).onFloor = true;  // standing: both may talk
    update(apo[0]);
    update(apo[1]);
    EXPECT_EQ(interactorOf(0), apo[0]);
    EXPECT_EQ(interactorOf(1), apo[1]);

    // The arrow is arrow 0 for either player, and one for a character both hold.
    actors::prop::setInteractor(0, nullptr);
    drawOnly();
    EXPECT_TRUE(arrowOnScreen().has_value());
    actors::prop::setInteractor(0, apo[1]);
    drawOnly();
    int arrows = 0;
    const auto* arrow = systems::world::arrowFor(0);
    for (int i = 0; i < 256; ++i)
        arrows += korri::kit::oamMem()[i].attr2 == arrow->obj.attr2 && !(korri::kit::oamMem()[i].attr0 & ATTR0_HIDE);
    EXPECT_EQ(arrows, 1);
}

TEST_F(Template, SuspendThenResumeShowsTheSameFrameAtOnceInNewTilesAndBank) {
    add(kApo, 150, kApoY);
    open(60);
    frames(50);
    Actor* a = actorOf(0);
    const int before = shownFrame(a);
    const uint16_t pal = gfx::staticGfxData[gfx::gfxNpcApo].paletteId;
    ASSERT_GE(before, 0);
    const int oldTile = actors::prop::tileOf(npc(a).obj);
    drune::systems::suspendSystems();
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[pal]), 0);
    EXPECT_EQ(tiles::objTiles[oldTile], tiles::tileFree);
    // Somebody else takes the first free run meanwhile, and the tiles are wiped.
    const int taken = tiles::allocObjTiles(16, 4);
    std::memset(tiles::objTileMem(0), 0, 2048 * 32);
    drune::systems::resumeSystems();
    const int tile = actors::prop::tileOf(npc(a).obj);
    EXPECT_NE(tile, taken);
    EXPECT_EQ(tiles::objTiles[tile], tiles::tileFirst);
    EXPECT_EQ(shownFrame(a), before) << "copied at once, before any draw";
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[pal]), 1);
    EXPECT_EQ(actors::prop::bankOf(npc(a).obj), gfx::palUsages[pal] & 31);
}

// Deviation: with no run of sprite tiles left the character owns none: no
// sprite is drawn (the arrow still shows), the last run (somebody else's) is
// never freed, and the shortage is logged once.
TEST_F(Template, WithoutFreeTilesNothingIsDrawnNothingIsFreedAndTheLogSaysSoOnce) {
    open(60);
    frames(3);
    while (tiles::tryAllocObjTiles(16, 4) >= 0) {
    }
    const auto marks = tiles::state;
    host.clearLog();
    Actor* a = systems::actors::createImpl(&ApoImpl, {px(150), px(kApoY)}, 0);
    Actor* b = systems::actors::createImpl(&ApoImpl, {px(230), px(kApoY)}, 0);
    int logged = 0;
    for (const std::string& l : host.logs) logged += l.find("Apo: no free sprite tiles") != std::string::npos;
    EXPECT_EQ(logged, 1);
    putPlayer(150, kPlayerTop);
    update(a);
    drawOnly();
    EXPECT_EQ(spriteOf(a), nullptr);
    EXPECT_TRUE(arrowOnScreen().has_value());
    systems::actors::destroyActor(a);
    systems::actors::destroyActor(b);
    EXPECT_EQ(tiles::state, marks) << "the last run still belongs to its owner";
}

}  // namespace
}  // namespace npctest
