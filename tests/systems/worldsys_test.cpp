// The world system: opening a level, switch groups seen from the next
// update on, switch state from the save, the ship point and the save on
// arrival, and the talk arrows with their hold fill, label and sprites.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/rumbler.h"
#include "drune/translations/translations.h"
#include "game_test.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/oam.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/playerinput.h"
#include "systems/spawners.h"
#include "systems/world_links.h"
#include "tests/support/world_map.h"
#include "wendle/toasts.h"
#include "wendle/gameinput.h"
#include "wendle/savedata.h"

namespace {

using namespace worldtest;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace links = systems::world::links;

// An actor that does nothing. Each entry of the table is filled so the actor system can call it
// like any other, and the test using it needs only the flags it sets on the actor afterwards.
const char* blockerName() { return "Blocker"; }
void blockerCreate(systems::actors::Actor*, uint32_t) {}
void blockerNothing(systems::actors::Actor*) {}
constexpr systems::actors::ActorImpl kBlocker = {
    .getName = blockerName,
    .create = blockerCreate,
    .destroy = blockerNothing,
    .update = blockerNothing,
    .draw = blockerNothing,
};

constexpr int kLevel = 12;  // planet 12
constexpr int kArrowPalette = 27;

// Counts the tiles in use at this moment. Tests compare it with an earlier count, so tiles taken
// by other systems do not matter.
int usedObjTiles() {
    return static_cast<int>(std::count_if(std::begin(tiles::objTiles), std::end(tiles::objTiles),
                                          [](uint8_t t) { return t != tiles::tileFree; }));
}

// Puts a small map of its own in the level list under kLevel. Tests open the world system
// themselves, because several of them first prepare state that opening has to replace or keep.
class WorldSys : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        map.fill(0, 7, 15, 7, 1);
        systems::levels::levelList[kLevel] = &map.level;
    }
    void TearDown() override {
        // The list holds a bare pointer into this fixture, so it is cleared before the map goes
        // away.
        systems::levels::levelList[kLevel] = nullptr;
        test::GameTest::TearDown();
    }
    static void frame() {
        // Drawing takes sprite entries downward from objNum; without this reset, repeated frames
        // would use them up and the arrows would vanish.
        drune::objs::objNum = drune::objs::kObjCount;
        drune::systems::updateSystems();
        drune::systems::drawSystems();
    }
    // The arrow's tile holds this frame of its graphic.
    static bool showsFrame(const world::TalkArrow& a, int frame) {
        const gfx::GfxData& g = gfx::staticGfxData[75];
        // The arrow is a single tile of 32 bytes, and the low 11 bits of attr2 are its number.
        // Comparing the pixels shows what is really loaded, not just what the animation claims.
        return std::memcmp(tiles::objTileMem(static_cast<int>(a.obj.attr2 & 0x7FF)), gfx::frameWords(g, frame), 32) == 0;
    }
    // The width and height matter to the wrapping checks: column 19 is column 3 and row 10 is row
    // 2.
    Map map{16, 8};
};

TEST_F(WorldSys, OpeningLoadsTheLevelAndItsState) {
    // The lock and the switches are given leftovers of an earlier level, so the zeros expected
    // below can only come from opening.
    systems::playerinput::inputLock = 3;
    world::state.switchNext = world::state.switchCurr = 0xF0;
    // The cell is written before opening, so reading it back shows that the world uses this map.
    map.set(3, 2, 4);
    world::openWorldSys(kLevel, false);
    EXPECT_EQ(world::state.currentLevelId, kLevel);
    EXPECT_EQ(world::state.currentPlanet, 12);
    EXPECT_FALSE(world::isMultiplayerMode());
    EXPECT_EQ(world::state.level, &map.level);
    EXPECT_EQ(world::cellAt(3, 2), 4);
    EXPECT_EQ(world::cellAt(19, 10), 4);  // wrapped
    EXPECT_EQ(world::state.switchNext | world::state.switchCurr, 0u);
    EXPECT_EQ(world::state.arrowCount, 1);
    EXPECT_EQ(world::state.arrows[0].holdTextTile, -1);
    EXPECT_EQ(systems::playerinput::inputLock, 0);
    EXPECT_EQ(host.storefront, std::vector<std::string>{"ACH_VISIT_RESIDENTIAL"}) << "the visiting check ran";
    EXPECT_FALSE(drune::systems::rumbler::getRumbleMultiplayer());
    ASSERT_NE(world::state.worldSys, nullptr);
    EXPECT_EQ(world::state.worldSys->order, 140);
    EXPECT_EQ(world::state.worldSys->flags, drune::systems::sfSuspendable | drune::systems::sfPausable);

    // Two players: two arrows, no visiting check.
    drune::systems::closeLocalSystems();
    drune::systems::updateSystems();
    world::openWorldSys(kLevel, true);
    EXPECT_TRUE(world::isMultiplayerMode());
    EXPECT_EQ(world::state.arrowCount, 2);
    EXPECT_EQ(world::state.arrows[1].playerIndex, 1);
    // The one entry is from the single-player opening above; the second opening adds none.
    EXPECT_EQ(host.storefront.size(), 1u) << "no visiting check with two players";
    EXPECT_TRUE(drune::systems::rumbler::getRumbleMultiplayer());
}

TEST_F(WorldSys, ALevelThatDoesNotFitTheMapPanicsWithItsId) {
    struct Case {
        int64_t w, h;
    };
    // 48 is not a power of two. 256 by 128 is one in both directions, so that level can only be
    // refused for its size.
    for (const Case c : {Case{48, 16}, Case{256, 128}}) {
        Map bad(c.w, c.h);
        systems::levels::levelList[kLevel] = &bad.level;
        EXPECT_THROW(world::openWorldSys(kLevel, false), test::PanicCalled);
        ASSERT_FALSE(host.panics.empty());
        // The space after the number keeps the match from accepting a longer id such as 120.
        EXPECT_NE(host.panics.back().find("Level 12 "), std::string::npos) << host.panics.back();
    }
    // The rejected map no longer exists here, so the list must not keep its address. A missing
    // level is also the third case: it panics with the id as well and leaves no system behind.
    systems::levels::levelList[kLevel] = nullptr;
    EXPECT_THROW(world::openWorldSys(kLevel, false), test::PanicCalled);
    EXPECT_NE(host.panics.back().find("Level 12 "), std::string::npos);
    EXPECT_EQ(world::state.worldSys, nullptr);
}

TEST_F(WorldSys, ASwitchWriteIsSeenFromTheNextWorldUpdate) {
    world::openWorldSys(kLevel, false);
    // The timer is read rather than assumed to be 0, as only the step of one per update is the
    // rule.
    const int64_t timer = world::state.globalTimer;
    world::setSwitch(9, true);
    // A write goes to the next set, while readers see the current one. All actors updated in the
    // same frame therefore agree on a switch, whatever their order.
    EXPECT_FALSE(world::switchIsOn(9));
    frame();
    EXPECT_TRUE(world::switchIsOn(9));
    EXPECT_EQ(world::state.globalTimer, timer + 1);
    world::setSwitch(9, false);
    // Switching off is delayed in the same way as switching on.
    EXPECT_TRUE(world::switchIsOn(9));
    frame();
    EXPECT_FALSE(world::switchIsOn(9));
}

TEST_F(WorldSys, SwitchStateFromTheSaveRecord) {
    struct Case {
        const char* what;
        uint32_t word;
        uint32_t saved;    // switchFlags
        uint32_t before;   // switchNext before
        uint32_t after;    // both sets after
    };
    // The word holds the save index from bit 17 and the group from bit 11. Index n reads saved bit
    // (n - 1) mod 32, so 33 reads bit 0 and 127 reads bit 30. Group 5 is 0x20: set, it turns 0x4
    // into 0x24; clear, it turns 0x24 back into 0x4.
    const Case cases[] = {
        {"index 0 leaves the groups alone", 5u << 11, 1, 0x4, 0x4},
        {"index 1, group 5 on", 1u << 17 | 5u << 11, 1, 0x4, 0x24},
        {"index 1, group 5 off", 1u << 17 | 5u << 11, 0x2, 0x24, 0x4},
        {"index 33 reads bit 0", 33u << 17 | 31u << 11, 1, 0, 0x80000000},
        {"index 127 reads bit 30", 127u << 17 | 0u << 11, 1u << 30, 0, 1},
    };
    for (const Case& c : cases) {
        savedata::sav.switchFlags = c.saved;
        world::state.switchNext = c.before;
        world::state.switchCurr = c.before;
        // Both sets are written at once, unlike setSwitch, so a loaded switch already holds before
        // the first update.
        world::loadSwitchState(c.word);
        EXPECT_EQ(world::state.switchNext, c.after) << c.what;
        EXPECT_EQ(world::state.switchCurr, c.after) << c.what;
    }
}

TEST_F(WorldSys, ShipPointAndSaveOnArrival) {
    struct Case {
        const char* what;
        bool setShip, saveOnArrival;
        uint32_t point;
        uint32_t shipPoint;
        uint16_t savePoint;
        bool saved;
    };
    // 5 and 339 are the values stored beforehand; finding them again means that the field was left
    // alone. Each flag governs its own field, and only the save writes to disk and shows a toast.
    const Case cases[] = {
        {"point 0 with both armed: flags cleared, nothing stored", true, true, 0, 5, 339, false},
        {"ship point only", true, false, 77, 77, 339, false},
        {"save on arrival only", false, true, 78, 5, 78, true},
        {"nothing armed", false, false, 79, 5, 339, false},
    };
    for (const Case& c : cases) {
        savedata::sav.shipPoint = 5;
        savedata::sav.savePoint = 339;
        // Empties the toast queue, so that a toast of the case before is not counted again.
        toasts::moduleInit();
        host.writes.clear();
        world::state.willSetShipSpawnPoint = c.setShip;
        world::state.willSaveOnArrival = c.saveOnArrival;
        world::trySetShipSpawnPoint(c.point);
        // The flags are used up by the call in every case, even for point 0, so a later arrival
        // cannot act on an old request.
        EXPECT_FALSE(world::state.willSetShipSpawnPoint) << c.what;
        EXPECT_FALSE(world::state.willSaveOnArrival) << c.what;
        EXPECT_EQ(savedata::sav.shipPoint, c.shipPoint) << c.what;
        EXPECT_EQ(savedata::sav.savePoint, c.savePoint) << c.what;
        EXPECT_EQ(!host.writes.empty(), c.saved) << c.what;
        EXPECT_EQ(toasts::toastQueue.count, c.saved ? 1 : 0) << c.what;
        EXPECT_EQ(toasts::instantShowToast, c.saved) << c.what;
        if (c.saved) {
            const toasts::Toast& t = toasts::toastQueue.entries[toasts::toastQueue.read];
            EXPECT_EQ(t.duration, 90u);
            EXPECT_EQ(t.tag, 1);
            EXPECT_STREQ(t.text, drune::translations::getText(txtSaving));
        }
    }
}

// A world-map arrival saves at the level's ship point. The lower city's
// districts share the station's (LP 194, level 15): arriving in the
// residential block (level 12) the player starts at the block's own start,
// not at the station's ship bay's place inside the block's rock; a ship
// point of the level itself (LP 158) places him there.
TEST_F(WorldSys, ArrivalAtAShipPointOfAnotherLevelKeepsTheLevelsStart) {
    namespace player = systems::player;
    struct Case {
        const char* what;
        uint32_t point;
        uint8_t spawnMode;
        int32_t spawnLevel;
    };
    const Case cases[] = {
        {"the station's ship point", 194, player::smLevelStart, kLevel},
        {"a point of the level itself", 158, player::smSavePoint, kLevel},
    };
    for (const Case& c : cases) {
        // The system is not opened here: the call compares the point's level with this id, and the
        // player's spawn fields are reset so that a change from the first case cannot carry over.
        world::state.currentLevelId = kLevel;
        player::state.spawnMode = player::smLevelStart;
        player::state.spawnLevel = kLevel;
        world::state.willSetShipSpawnPoint = true;
        world::state.willSaveOnArrival = true;
        world::trySetShipSpawnPoint(c.point);
        // Both fields take the point even if it belongs to another level; only the spawn mode
        // depends on the match.
        EXPECT_EQ(savedata::sav.savePoint, c.point) << c.what;
        EXPECT_EQ(savedata::sav.shipPoint, c.point) << c.what;
        EXPECT_EQ(player::state.spawnMode, c.spawnMode) << c.what;
        EXPECT_EQ(player::state.spawnLevel, c.spawnLevel) << c.what;
    }
}

TEST_F(WorldSys, HoldFillCountsWhileHeldAndDrainsAfterRelease) {
    world::openWorldSys(kLevel, false);
    world::TalkArrow& a = *world::arrowFor(0);
    a.holding = true;
    for (int i = 1; i <= 10; ++i) {
        frame();
        // The fill moves one frame for every two updates, starting at frame 5: a counter of 1
        // still shows 5, and 10 shows 10.
        EXPECT_EQ(a.holdCounter, i);
        EXPECT_TRUE(showsFrame(a, 5 + i / 2)) << i;
    }
    a.holding = false;
    for (int i = 9; i >= 0; --i) {
        frame();
        EXPECT_EQ(a.holdCounter, i);
    }
    // One more update at 0 shows that the draining stops there and does not go negative.
    frame();
    EXPECT_EQ(a.holdCounter, 0);
    // A long hold shows at most the last fill frame.
    a.holding = true;
    // Frame 16 is reached at a counter of 22, so 40 updates are well past it and would run off the
    // fill frames without a limit.
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_TRUE(showsFrame(a, 16));
}

TEST_F(WorldSys, ArrowIdlesAndTurnsBusyForAnInteractorThatRefuses) {
    world::openWorldSys(kLevel, false);
    world::TalkArrow& a = *world::arrowFor(0);
    // Idle: graphic frames 2, 1, 0, 1, 2, 3, each held one update more than
    // its stored duration (1, 2, 2, 2, 1, 11); the start counts as the first.
    const int idle[] = {2, 2, 1, 1, 1, 0, 0, 0, 1, 1, 1, 2, 2, 3, 3};
    // The first five steps take 2 + 3 + 3 + 3 + 2 = 13 updates; the last two of the 15 fall into
    // the long hold of frame 3.
    for (int i = 0; i < 15; ++i) {
        frame();
        EXPECT_TRUE(showsFrame(a, idle[i])) << "frame " << i;
    }
    // An interactor with the no-interaction flag makes it busy: the fill is
    // dropped and the spinner runs.
    openActorSys();
    systems::actors::Actor* blocker = systems::actors::createImpl(&kBlocker, 0);
    blocker->flags = systems::actors::afNoInteract;
    systems::player::state.interactor = systems::actors::ActorRef(blocker);
    // The button counts as held and the fill as begun, so the 0 below comes from the refusal and
    // not from the draining, which would only take off 1.
    a.holding = true;
    a.holdCounter = 7;
    frame();
    EXPECT_EQ(a.holdCounter, 0);
    EXPECT_EQ(a.anim.anim, &zudoAnimData[685]);
    for (int i = 0; i < 3; ++i) frame();
    // The spinner's exact frame is not fixed here. It has to lie in its own range, and the tile
    // has to match whatever frame the animation is on.
    const int f = drune::anims::frameNumber(drune::anims::currentEntry(a.anim));
    EXPECT_GE(f, 15);
    EXPECT_LE(f, 30);
    EXPECT_TRUE(showsFrame(a, f));
}

TEST_F(WorldSys, DrawArrowPlacesTheArrowAndItsLabel) {
    world::openWorldSys(kLevel, false);
    world::showArrowHoldText(0);
    const world::TalkArrow& a = *world::arrowFor(0);
    ASSERT_NE(a.holdTextTile, -1);
    OBJ_ATTR* oam = korri::kit::oamMem();

    // Entries are taken from the top: the arrow gets 255 and its label 254.
    drune::objs::objNum = 256;
    world::drawArrow({100, 40}, 1);  // player 1 in one-player mode: the only arrow
    EXPECT_EQ(drune::objs::objNum, 254);
    EXPECT_EQ(oam[255].attr0, 40u << 16);
    EXPECT_EQ(oam[255].attr1, 100u << 16);
    EXPECT_EQ(oam[255].attr2, a.obj.attr2);
    EXPECT_EQ(oam[255].attr2 & 0x1800, 1u << 11);  // priority 1
    // Bits 11 and 12 hold the priority that was passed as the second argument.
    EXPECT_EQ(oam[254].attr0, 45u << 16 | 0x4000);
    // The label sits 12 px left of the arrow and 5 px below its top: 100 becomes 88, and 40
    // becomes 45.
    EXPECT_EQ(oam[254].attr1, 88u << 16 | 0x8000);
    // The label has only its tile number to itself; palette and priority come from the arrow, so
    // both parts stay on one layer.
    EXPECT_EQ(oam[254].attr2, static_cast<uint32_t>(a.holdTextTile) | (a.obj.attr2 & ~0x7FFu));

    drune::objs::objNum = 1;  // room for the arrow only
    // The arrow goes first and takes the last entry. The label is dropped without moving objNum
    // below zero.
    world::drawArrow({10, 20}, 0);
    EXPECT_EQ(drune::objs::objNum, 0);
    EXPECT_EQ(oam[0].attr1 >> 16, 10u);
    world::drawArrow({30, 20}, 0);  // full: nothing
    // The position of the earlier arrow is still there, so the call with no entry left wrote
    // nothing.
    EXPECT_EQ(oam[0].attr1 >> 16, 10u);

    world::hideArrowHoldText(0);
    EXPECT_EQ(a.holdTextTile, -1);
    drune::objs::objNum = 256;
    world::drawArrow({100, 40}, 0);
    EXPECT_EQ(drune::objs::objNum, 255);
}

TEST_F(WorldSys, SuspendResumeAndCloseGiveTheirGraphicsBack) {
    const int tilesBefore = usedObjTiles();
    world::openWorldSys(kLevel, false);
    // With one player any index leads to the single arrow, so 5 shows the label on the same arrow
    // that index 0 returns.
    world::showArrowHoldText(5);
    world::TalkArrow& a = *world::arrowFor(0);
    // One tile for the arrow and eight for the label.
    EXPECT_EQ(usedObjTiles(), tilesBefore + 9);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[kArrowPalette]), 1);

    drune::systems::suspendSystems();
    EXPECT_EQ(usedObjTiles(), tilesBefore);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[kArrowPalette]), 0);
    EXPECT_EQ(a.holdTextTile, -1);
    // The wish for a label outlives its tiles: suspend frees them but keeps this flag, and resume
    // loads the label again because of it.
    EXPECT_TRUE(a.holdTextShown);

    drune::systems::resumeSystems();
    EXPECT_EQ(usedObjTiles(), tilesBefore + 9);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[kArrowPalette]), 1);
    EXPECT_NE(a.holdTextTile, -1);
    // Right after resuming, before any update, the new tile holds frame 0 of the graphic.
    EXPECT_TRUE(showsFrame(a, 0));
    const gfx::GfxData& label = gfx::staticGfxData[world::holdTextGraphics[getLanguage()]];
    // frameSize counts words of four bytes, hence the factor. The label comes from the graphic of
    // the current language.
    EXPECT_EQ(std::memcmp(tiles::objTileMem(static_cast<int>(a.holdTextTile)), gfx::frameWords(label, 0), label.frameSize * 4u), 0);

    drune::systems::closeLocalSystems();
    EXPECT_EQ(usedObjTiles(), tilesBefore);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[kArrowPalette]), 0);
    EXPECT_EQ(world::state.arrowCount, 0);
    EXPECT_EQ(world::state.worldSys, nullptr);
    // With no arrows left there is nothing to fall back on, so callers get null even for player 0.
    EXPECT_EQ(world::arrowFor(0), nullptr);
    world::drawArrow({1, 1}, 0);  // closed: nothing to draw, nothing happens
    // The level state outlives the system.
    EXPECT_EQ(world::state.currentLevelId, kLevel);
}

TEST_F(WorldSys, AGamepadLostDuringPlayShowsAToast) {
    world::openWorldSys(kLevel, false);
    frame();
    // A frame without the flag shows that the toast comes from the lost gamepad and not from
    // opening.
    EXPECT_EQ(toasts::toastQueue.count, 0);
    gameinput::disconnectFlag = true;
    frame();
    ASSERT_EQ(toasts::toastQueue.count, 1);
    const toasts::Toast& t = toasts::toastQueue.entries[toasts::toastQueue.read];
    EXPECT_EQ(t.duration, 180u);
    EXPECT_EQ(t.tag, 3);
    EXPECT_EQ(t.icon, 0);
    EXPECT_STREQ(t.text, drune::translations::getText(txtControlsGamepadDisconnected));
}

TEST_F(WorldSys, DespawnBoundsWidenedByTheMargin) {
    auto& sp = systems::spawners::state;  // the far bounds of the spawner's last pass
    // The bounds are written by hand in whole pixels; px turns the tested positions into the
    // fixed-point form of actors.
    sp.leftFar = 0;
    sp.topFar = 0;
    sp.rightFar = 400;
    sp.bottomFar = 300;
    // A position exactly on the bound still counts as inside; one pixel further, at 401, it may
    // go.
    EXPECT_FALSE(world::canDespawn({px(400), px(300)}, 0));
    EXPECT_TRUE(world::canDespawn({px(401), px(300)}, 0));
    // The manual check widens the bounds by 24 px on each tested side: 400 + 24 = 424 and 0 - 24 =
    // -24 are still inside, and -25 is out.
    EXPECT_FALSE(world::canDespawnManually({px(424), px(-24)}));
    EXPECT_TRUE(world::canDespawnManually({px(-25), px(10)}));
}

}  // namespace
