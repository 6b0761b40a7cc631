// The characters that change a step of the template: the keycard reader,
// the party hats, the placeholder figure, Stalk'n'Stem and the temple citizens.
#include <gtest/gtest.h>

#include <cstring>

#include "actors/dodarov.h"
#include "actors/npcs/accessreader.h"
#include "actors/npcs/mrplaceholder.h"
#include "actors/npcs/partyhat.h"
#include "actors/npcs/roster.h"
#include "actors/npcs/stalknstem.h"
#include "actors/npcs/totummycitizen.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "npc_fixture.h"
#include "scriptstarters.h"
#include "systems/cutscene.h"
#include "wendle/savedata.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace npctest {
namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
using namespace actors::npcs;
using actors::prop::interactorOf;
using savedata::sav;

// A body placed with this top has its bottom edge exactly on the floor, so the tests below only
// have to choose the player's x.
constexpr int64_t kPlayerTop = kFloorY - systems::player::kBodyHeight;

// The frame of a graphic now in an actor's tiles, or -1.
int shownFrame(const Actor* a, uint16_t graphic) {
    // The result is the lowest frame whose whole picture matches the tile memory, so two identical
    // frames would both report as the first. frameSize counts 32-bit words, hence the factor 4 for
    // the byte count memcmp wants. Tiles holding another graphic, or just cleared, fall through to
    // -1.
    const gfx::GfxData& g = gfx::staticGfxData[graphic];
    const uint8_t* mem = tiles::objTileMem(actors::prop::tileOf(actors::npcs::npcFieldsOf(a).obj));
    for (int f = 0; f < g.frameCount; ++f)
        if (std::memcmp(mem, gfx::frameWords(g, f), g.frameSize * 4u) == 0) return f;
    return -1;
}

// Bits are packed eight to a byte, lowest first: k = 13 gives byte 1, bit 5, and k = 88 gives byte
// 11, bit 0. There is no bounds check, so k must lie within the set passed in.
void setBit(uint8_t* set, int k) { set[k >> 3] = static_cast<uint8_t>(set[k >> 3] | 1 << (k & 7)); }

// ---------------------------------------------------------------- the keycard reader

class Reader : public NpcTest {
protected:
    // The entity has to be added before the level opens, and it must be the only one, since the
    // actor is fetched by entity index 0.
    Actor* make(bool twoPlayers = false) {
        add(189, 200, kFloorY - 16);
        open(60, twoPlayers);
        frames(3);
        return actorOf(0);
    }
};

TEST_F(Reader, TakesCardsUntilTheFourthAndThenLetsGo) {
    Actor* r = make();
    putPlayer(195, kPlayerTop);
    // The reader counts bits 10 to 13 of pickupUsed as its four cards. Setting 10, 11 and 12
    // leaves it one short, so it still claims the player.
    for (int card = 10; card <= 12; ++card) setBit(sav.pickupUsed, card);
    update(r);
    EXPECT_EQ(interactorOf(0), r) << "three cards handed over";
    setBit(sav.pickupUsed, 13);
    update(r);
    EXPECT_EQ(interactorOf(0), nullptr) << "the fourth: the holder loses it";
    // A further update checks that the finished reader does not claim the player again, although
    // he has not moved.
    update(r);
    EXPECT_EQ(interactorOf(0), nullptr);
}

TEST_F(Reader, ItsZoneIsItsBodyAndItsTalkFollowsTheMissionBit) {
    Actor* r = make();
    // The reader's left edge is at 184, 16 pixels left of its point at 200. A player whose right
    // edge is at 184 merely touches it and is not heard; at 185 they overlap by one pixel and he
    // is.
    putPlayer(184 - systems::player::kBodyWidth, kPlayerTop);
    update(r);
    EXPECT_EQ(interactorOf(0), nullptr);
    putPlayer(185 - systems::player::kBodyWidth, kPlayerTop);
    update(r);
    EXPECT_EQ(interactorOf(0), r);
    drawOnly();
    const Vec2i s = actors::prop::screenOf(r);
    EXPECT_EQ(arrowOnScreen(), (Vec2i{s.x + 12, s.y - 8}));
    // talks() hands over the lines said so far and empties the list, so this call drops earlier
    // ones and the next check sees only what interact caused.
    talks();
    r->impl->interact(r);
    EXPECT_EQ(talks(), (std::vector<std::string>{"says 2441"})) << "the reader's talk: no card held";
    sav.modeFlags = 1;
    r->impl->interact(r);
    EXPECT_EQ(talks(), (std::vector<std::string>{"says 2113"}));
}

TEST_F(Reader, BlinksEverySevenUpdatesWithTheFirstFrameInPlaceAtTheFirstDraw) {
    open(60);
    // Made directly in an open level rather than through make(), whose three frames would already
    // have run past the first draw.
    Actor* r = systems::actors::createImpl(&AccessReaderImpl, {px(200), px(kFloorY - 16)}, 0);
    // With the tile memory zeroed, a match for frame 0 after one game frame can only come from the
    // reader's own copy.
    std::memset(tiles::objTileMem(0), 0, 2048 * 32);
    frame();
    EXPECT_EQ(shownFrame(r, gfx::gfxNpcAccessReader), 0) << "never drawn with stale tiles";
    std::vector<int> shown;
    for (int i = 0; i < 28; ++i) {
        frame();
        shown.push_back(shownFrame(r, gfx::gfxNpcAccessReader));
    }
    // The frame run before the loop counts too, hence i + 1. That one and i = 0 to 5 make seven
    // game frames showing picture 0; at i = 6, 7 / 7 = 1 switches to picture 1, and at i = 13, 14
    // / 7 = 2 switches back.
    for (int i = 0; i < 28; ++i) EXPECT_EQ(shown[i], ((i + 1) / 7) % 2) << i;
}

// In two-player play it answers to the single player's slot only: the first
// of the two players standing at it does not claim it, and its arrow shows
// for the single player's slot alone.
TEST_F(Reader, InTwoPlayerPlayItListensToTheSinglePlayerOnly) {
    Actor* r = make(true);
    tp::rec(0).body = {px(195), px(kPlayerTop), systems::player::kBodyWidth,
                                             systems::player::kBodyHeight};
    // The single player's body is moved far away, so the two-player record is the only one
    // standing at the reader.
    systems::player::state.body.x = px(600);
    update(r);
    EXPECT_EQ(tp::rec(0).interactor.get(), nullptr);
    // The slot is filled by hand because the reader did not claim it; this tests the arrow's rule
    // apart from the claim's.
    tp::rec(0).interactor = systems::actors::ActorRef(r);
    drawOnly();
    EXPECT_FALSE(arrowOnScreen().has_value());
    tp::rec(0).interactor = {};
    systems::player::state.interactor = systems::actors::ActorRef(r);
    drawOnly();
    EXPECT_TRUE(arrowOnScreen().has_value());
}

// ---------------------------------------------------------------- the party hats

class Hats : public NpcTest {
protected:
    // Packs a hat's parameter: the index from bit 2, the free-left flag in bit 10, the free-right
    // flag in bit 11. hat(4, true, false) is 16 + 1024 = 1040. An index of 256 or more would run
    // into the flag bits.
    static uint32_t hat(int index, bool left = true, bool right = true) {
        return static_cast<uint32_t>(index) << 2 | (left ? 1u << 10 : 0u) | (right ? 1u << 11 : 0u);
    }
    static void startGame() { setBit(sav.questActive, 88); }
    // Hats are recognised by their impl pointer while walking the live actors, so other kinds of
    // actor do not disturb the count.
    static int liveHats() {
        int n = 0;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            n += a->impl == &PartyHatImpl;
        return n;
    }
};

TEST_F(Hats, ShowWhileTheGameRunsAndOnlyThoseNotYetSearched) {
    struct Case {
        const char* what;
        void (*before)();
        int hats;
    };
    const Case cases[] = {
        {"not started", [] {}, 0},
        {"running", [] { startGame(); }, 3},
        {"found", [] { startGame(), setBit(sav.questDone, 88); }, 0},
        {"hat 1 searched", [] { startGame(), interactedHats = 1 << 1; }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh state: the done bit set by "found" would otherwise hide the hats
        // of the case after it. The case's own setup must follow the restart and come before
        // open(), where the hats spawn or are held back.
        restartModules();
        entities.clear();
        c.before();
        add(187, 150, 184, hat(0));
        add(187, 200, 184, hat(1));
        add(187, 250, 184, hat(2), proc(+[] { return true; }));
        open(60);
        EXPECT_EQ(liveHats(), c.hats);
    }
    restartModules();
    entities.clear();
    startGame();
    // The counterpart of hat 2 above, whose guard says yes: here the game runs and the hat is
    // unsearched, so only the guard can keep it away.
    add(187, 150, 184, hat(0), proc(+[] { return false; }));
    open(60);
    EXPECT_EQ(liveHats(), 0) << "a hat whose guard says no";
}

TEST_F(Hats, ASearchedHatIsRememberedUntilTheArcadeResetsWithoutSkipping) {
    startGame();
    add(187, 150, 184, hat(4, true, false));
    open(60);
    Actor* a = actorOf(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(hatIndex(a), 4);
    EXPECT_TRUE(leftSideFree(a));
    EXPECT_FALSE(rightSideFree(a));
    talks();
    a->impl->interact(a);
    EXPECT_TRUE(systems::cutscene::scriptInProgress()) << "the hat's search runs";
    EXPECT_EQ(talks(), std::vector<std::string>{}) << "its own script, no stand-in";
    EXPECT_EQ(currentInteractedHat(), a);
    // The mask has one bit per hat index, so hat 4 sets the value 16.
    EXPECT_EQ(interactedHats, 1 << 4);

    // The spawner lets it go and does not bring it back.
    systems::actors::destroyActor(a);
    drune::systems::updateSystems();
    EXPECT_EQ(currentInteractedHat(), nullptr) << "never a slot another actor took";
    // The new actor gets the very slot the hat had, so its address equals the old one. The
    // remembered hat must still read as none, which a bare pointer kept from before could not
    // tell.
    Actor* other = systems::actors::createImpl(&ApoImpl, {px(400), px(176)}, 0);
    EXPECT_EQ(other, a);
    EXPECT_EQ(currentInteractedHat(), nullptr);
    EXPECT_FALSE(PartyHatImpl.canSpawn(&entities[0]));

    // The skip flag works for one reset only: the first call clears the flag and keeps the mask,
    // the second clears the mask, and the hat may spawn again.
    skipHatReset = true;
    arcadeResetHats();
    EXPECT_EQ(interactedHats, 1 << 4) << "kept over the trip to the shooter";
    EXPECT_FALSE(skipHatReset);
    arcadeResetHats();
    EXPECT_EQ(interactedHats, 0);
    EXPECT_TRUE(PartyHatImpl.canSpawn(&entities[0]));
}

// ---------------------------------------------------------------- the placeholder figure

int gGetterCalls = 0;
Starter countedGetter() {
    ++gGetterCalls;
    return starters::runTalkToZookeeper;
}
Starter noScript() {
    ++gGetterCalls;
    return nullptr;
}

class Placeholder : public NpcTest {
protected:
    void SetUp() override {
        NpcTest::SetUp();
        // The counter is a global and would carry over from one test to the next.
        gGetterCalls = 0;
    }
};

TEST_F(Placeholder, AsksItsEntityForItsScriptOnceAndRunsItAtEachTalk) {
    add(192, 200, 160, 0, proc(countedGetter));
    open(60);
    Actor* a = actorOf(0);
    EXPECT_EQ(gGetterCalls, 1);
    talks();
    a->impl->interact(a);
    a->impl->interact(a);
    EXPECT_EQ(talks(), (std::vector<std::string>{"says 1888"})) << "the talk, begun again at the second";
    EXPECT_EQ(gGetterCalls, 1) << "at create, not at each talk";
}

// Without a script (the entity's getter answers none, or there is no
// getter: a figure a script made) the talk runs the empty script.
TEST_F(Placeholder, WithoutAScriptTheTalkRunsTheEmptyOne) {
    add(192, 200, 160, 0, proc(noScript));
    open(60);
    Actor* made = systems::actors::createImpl(&MrPlaceholderImpl, {px(300), px(160)}, 0);
    for (Actor* a : {actorOf(0), made}) {
        // Body positions have 8 fractional bits, so dividing by 256 gives pixels. The extra 8 puts
        // the player's left edge inside the figure's body.
        putPlayer(a->body.x / 256 + 8, kPlayerTop);
        update(a);
        EXPECT_EQ(interactorOf(0), a);
        talks();
        a->impl->interact(a);
        EXPECT_TRUE(talks().empty());
        EXPECT_FALSE(systems::cutscene::scriptInProgress()) << "it ends at once";
    }
    // Only the figure from the entity has a getter to ask; the one made directly adds nothing to
    // the count.
    EXPECT_EQ(gGetterCalls, 1);
}

// ---------------------------------------------------------------- Stalk'n'Stem

class Trader : public NpcTest {
protected:
    Actor* make() {
        add(130, 200, kFloorY - 32);  // body 168..232 wide
        open(60);
        frames(3);
        return actorOf(0);
    }
    // The player in the mini form (any live actor stands for the small figure).
    static void shrink() {
        Actor* small = systems::actors::createImpl(&ApoImpl, {px(450), px(100)}, 0);
        actors::dodarov::state.curDodarov = systems::actors::ActorRef(small);
    }
};

TEST_F(Trader, WhileTheTutorialRunsOnlyHisInnerPartHears) {
    struct Case {
        uint16_t flags;
        int64_t playerRight;  // the player's right edge
        bool held;
    };
    // The cases come in neighbouring pixels around the zone's left edge. Normally that is the
    // body's edge at 168, so 169 is heard and 168 is not. During the tutorial it moves in by 8 to
    // 176, so 177 is heard and 176 is not. Once the ended bit is set as well, the full body counts
    // again.
    const Case cases[] = {
        {0, 169, true},       {0, 168, false},  {wfShrinkTutorialStarted, 177, true},
        {wfShrinkTutorialStarted, 176, false}, {wfShrinkTutorialStarted | wfShrinkTutorialEnded, 169, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.playerRight);
        restartModules();
        entities.clear();
        Actor* t = make();
        // Set after he is made, which shows that his zone follows the flags at each update, unlike
        // his look.
        sav.wytchbergFlags = c.flags;
        putPlayer(c.playerRight - systems::player::kBodyWidth, kPlayerTop);
        update(t);
        EXPECT_EQ(interactorOf(0) == t, c.held);
    }
}

TEST_F(Trader, SaysHisShrinkLineOnceAndNotOverAnotherScript) {
    Actor* t = make();
    sav.wytchbergFlags = wfShrinkTutorialStarted;
    talks();
    update(t);
    EXPECT_TRUE(talks().empty()) << "not shrunk yet";
    shrink();
    // Raising the dialogue bit by hand stands for another script in progress; he has to wait
    // without using up his line.
    systems::cutscene::bools |= systems::cutscene::cbDialogueOpen;
    update(t);
    EXPECT_TRUE(talks().empty()) << "another script is running";
    systems::cutscene::bools &= ~systems::cutscene::cbDialogueOpen;
    update(t);
    EXPECT_TRUE(systems::cutscene::scriptInProgress()) << "his line's script";
    // The memory of the line lies in the save data and not in the actor, so the newly made one
    // below keeps quiet too.
    EXPECT_TRUE(sav.wytchbergFlags & wfShrunkLineShown);
    update(t);
    systems::actors::destroyActor(t);
    Actor* again = systems::actors::createImpl(&StalkNStemImpl, {px(200), px(kFloorY - 32)}, 0);
    update(again);
    EXPECT_TRUE(talks().empty()) << "also not after the level is entered again";
}

TEST_F(Trader, HisLookIsChosenWhenHeIsMade) {
    Actor* t = make();
    sav.wytchbergFlags = wfSecondLook;
    frames(2);
    // shownFrame gives -1 when the tiles hold a different graphic, so any frame number from 0 up
    // proves which of the two looks is in use.
    EXPECT_GE(shownFrame(t, gfx::gfxNpcStalknstem), 0) << "the first look while he stands there";
    Actor* again = systems::actors::createImpl(&StalkNStemImpl, {px(200), px(kFloorY - 32)}, 0);
    frames(2);
    EXPECT_GE(shownFrame(again, gfx::gfxNpcStalknstemRich), 0);
    talks();
    again->impl->interact(again);
    EXPECT_EQ(talks(), std::vector<std::string>{"says 1534"});  // TalkToStalknstem
}

// ---------------------------------------------------------------- the temple citizens

class Citizens : public NpcTest {};

TEST_F(Citizens, TheGuardTalksAloneAndShowsTheArrowToTwo) {
    for (bool two : {false, true}) {
        restartModules();
        entities.clear();
        add(129, 200, kFloorY - 32, 0);
        open(60, two);
        frames(3);
        Actor* c = actorOf(0);
        EXPECT_EQ(c->layer, 90);
        // The claim is set by hand, so the arrow and the talk are tested without placing a player.
        actors::prop::setInteractor(0, c);
        drawOnly();
        EXPECT_TRUE(arrowOnScreen().has_value());
        talks();
        c->impl->interact(c);
        EXPECT_EQ(talks(), two ? std::vector<std::string>{} : std::vector<std::string>{"says 1729"});
    }
}

TEST_F(Citizens, HearFromThirtyPixelsLeftButTwoRight) {
    add(129, 200, kFloorY - 32);  // body 168..232
    open(60);
    Actor* c = actorOf(0);
    // The zone starts 30 pixels left of the body, at 168 - 30 = 138: a right edge at 138 only
    // touches it, 139 is inside. On the other side it ends at 232 + 2 = 234, so a left edge at 234
    // is out and 233 is in.
    for (auto [right, held] : {std::pair{138, false}, {139, true}}) {
        putPlayer(right - systems::player::kBodyWidth, kPlayerTop);
        update(c);
        EXPECT_EQ(interactorOf(0) == c, held) << right;
    }
    for (auto [left, held] : {std::pair{234, false}, {233, true}}) {
        putPlayer(left, kPlayerTop);
        update(c);
        EXPECT_EQ(interactorOf(0) == c, held) << left;
    }
}

TEST_F(Citizens, CopyAFrameOnlyAsItBeginsOnScreenOrNot) {
    add(129, 200, kFloorY - 32, 1 << 2);
    open(60);
    Actor* c = actorOf(0);
    const uint16_t g = gfx::gfxNpcTotummyCitizens;
    for (int i = 0; i < 90; ++i) {
        // Must be read before the update at the end of the turn, which moves the animation on.
        const bool begins = drune::anims::frameStarts(npc(c).anim);
        // Clearing his tiles each turn means a match can only come from a copy made by this very
        // draw. The check works both ways: a copy in mid-frame fails it just as a missing one
        // does.
        std::memset(tiles::objTileMem(actors::prop::tileOf(npc(c).obj)), 0, 64 * 32);
        drune::systems::camera::cameraOffset.y = i % 2 ? 2000 : 0;  // now and then far off
        drawOnly();
        EXPECT_EQ(shownFrame(c, g) >= 0, begins) << i;
        update(c);
    }
}

// Deviation: a variant the table does not have is the guard, said in the log.
TEST_F(Citizens, AnUnknownVariantIsTheGuard) {
    // The variant sits from bit 2 of the parameter up, so 7 << 2 asks for variant 7.
    add(129, 200, kFloorY - 32, 7 << 2);
    open(60);
    Actor* c = actorOf(0);
    EXPECT_EQ(npc(c).variant, 0);
    EXPECT_EQ(actors::prop::animId(npc(c).anim), totummyAnims[0]);
    int logged = 0;
    // Each matching line adds one, so the check also fails if the message is logged more than
    // once.
    for (const std::string& l : host.logs) logged += l.find("TotummyCitizen: variant 7") != std::string::npos;
    EXPECT_EQ(logged, 1);
    talks();
    c->impl->interact(c);
    EXPECT_EQ(talks(), std::vector<std::string>{"says 1729"});  // TalkToTotummyGuard
}

}  // namespace
}  // namespace npctest
