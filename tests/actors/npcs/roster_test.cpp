/*
 * Holds the plain characters to a table of their placement constants, then checks what their talks
 * start and the few habits that set some of them apart. A test adds an entity, opens a level so
 * that it becomes an actor, then drives that actor through update, draw and interact and reads
 * back its sprite, the arrow, the held interactor or the noted talks. Module state and the entity
 * list outlive a single case, so the looping tests reset both before adding the next character.
 * Talks are noted in a list that reading empties, which is why it is read once before the talk
 * under test.
 */
#include "actors/npcs/roster.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "actors/chargeshot.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "npc_fixture.h"
#include "scripts/echelonresidentialscripts.h"
#include "scripts/trainstationscripts.h"
#include "systems/cutscene.h"
#include "wendle/savedata.h"
#include "systems/spawnkinds.h"

namespace npctest {
namespace {

using namespace actors::npcs;
namespace gfx = korri::graphics;

// Every plain character as the levels make it.
struct Row {
    // Must be the same object that the spawn table holds for kind, since the test makes the
    // character through its kind and not through this pointer.
    const ActorImpl* impl;
    uint16_t kind;                      // the entity kind number
    // Offsets of -16, -16 centre a 32 by 32 body on the point; -16, 0 hangs it below the point.
    int bodyW, bodyH, bodyX, bodyY;     // body size and offset from the entity point
    int spriteW, spriteH;               // the sprite's size
    int spriteX, spriteY;               // sprite offset from the body's top-left
    int arrowX, arrowY;                 // arrow offset from the body's top-left
    // How far the talk zone reaches past each side of the body. With the point at x 200, Rezid's
    // body spans 184 to 216 and his margins of 30 and 2 make the zone 154 to 218.
    int marginLeft, marginRight;
    // False for a figure that ignores bit 0 of its parameter and is drawn the same way round in
    // both cases.
    bool mirrors = true;
};

const Row kRoster[] = {
    {&ApoImpl, 204, 32, 32, -16, -16, 32, 32, 0, 1, 12, -12, 30, 30},
    {&RivevImpl, 46, 32, 32, -16, -16, 32, 32, 0, 1, 12, -11, 30, 30},
    {&RezidImpl, 127, 32, 32, -16, 0, 32, 64, 0, -31, 12, -24, 30, 2},
    {&ChipImpl, 134, 32, 32, -16, -16, 32, 32, 0, 1, 15, -4, 30, 30},
    {&TuvekImpl, 177, 32, 32, -16, -16, 32, 32, 0, 1, 12, -11, 30, 30},
    {&GeeImpl, 176, 32, 64, -16, -32, 32, 64, 0, 3, 13, -2, 15, 15},
    {&GirlImpl, 210, 32, 32, -16, -16, 32, 32, 0, 1, 12, -12, 30, 30},
    {&GrammaImpl, 205, 32, 32, -16, -16, 32, 32, 0, 1, 12, -12, 30, 30},
    {&InfoPointImpl, 172, 32, 32, -16, -16, 32, 32, 0, 0, 12, -8, 0, 0},
    {&JeekoImpl, 19, 32, 32, -16, -16, 32, 32, 0, 1, 12, -11, 30, 30},
    {&CaspenImpl, 193, 32, 32, -16, -16, 32, 32, 0, 1, 12, -12, 30, 30},
    {&KarlImpl, 201, 32, 64, -16, -32, 32, 64, 0, 1, 12, 14, 30, 30},
    {&KitpanImpl, 207, 32, 32, -16, -16, 32, 32, 0, 1, 12, -12, 30, 30},
    {&MamacudaOutsideImpl, 133, 32, 32, -16, -16, 32, 32, 0, 1, 12, -13, 30, 2},
    {&MordecaiImpl, 116, 32, 32, -16, 0, 32, 64, 0, -32, 12, -17, 30, 30},
    {&CorvelImpl, 203, 32, 32, -16, -16, 32, 32, 0, 1, 12, -12, 30, 30},
    {&PerchiImpl, 208, 32, 32, -16, -16, 32, 32, 0, 1, 12, -12, 30, 30},
    {&PlestroImpl, 22, 32, 32, -16, -16, 32, 32, 0, 1, 12, -11, 30, 30},
    {&RachaelImpl, 128, 32, 32, -16, 0, 32, 64, 0, -31, 12, -24, 30, 2},
    {&BrannocImpl, 118, 32, 32, -16, 0, 32, 64, 0, -32, 12, -16, 30, 30},
    {&SboochImpl, 175, 32, 32, -16, -16, 32, 32, 0, 1, 12, -12, 15, 15},
    {&SquirmImpl, 211, 32, 64, -16, -32, 32, 64, 0, 1, 12, 14, 30, 30},
    {&SurbanImpl, 132, 32, 32, -16, 0, 32, 64, 0, -31, 12, -24, 30, 2},
    {&TommyImpl, 121, 32, 32, -16, 0, 32, 64, 0, -31, 12, -24, 30, 2},
    {&TutuImpl, 27, 32, 32, -16, -16, 32, 32, 0, 1, 12, -11, 30, 30},
    {&WhippyImpl, 28, 32, 32, -16, -16, 32, 32, 0, 0, 12, -12, 30, 30},
    {&WhippysignImpl, 29, 32, 32, -16, -16, 32, 32, 0, 0, 12, -12, 8, 8},
    {&WolfinImpl, 124, 32, 64, -16, -32, 32, 64, 0, 1, 12, 13, 30, 30},
    {&DavoSignImpl, 103, 32, 32, -16, -16, 32, 32, 0, 1, 12, -11, 30, 30, false},
    {&XexImpl, 47, 32, 32, -16, -16, 32, 32, 0, 1, 12, -11, 20, 20},
    {&TamskImpl, 196, 32, 32, -16, -16, 32, 32, 0, 1, 12, -12, 30, 30},
    {&BanbanImpl, 185, 64, 64, -32, -32, 64, 64, 0, 1, 28, -4, 30, 30},
    {&BollybrainImpl, 213, 64, 64, -32, -32, 64, 64, 0, 1, 28, -4, 30, 30},
    {&VelsaImpl, 197, 64, 64, -32, -32, 64, 64, 0, 1, 28, 12, 30, 30},
    {&PellowImpl, 117, 32, 32, -16, 0, 64, 64, -16, -31, 12, -24, 30, 30},
    {&JuicyImpl, 198, 64, 64, -32, -32, 64, 64, 0, 1, 28, 16, 30, 30},
    {&PetriasImpl, 182, 64, 64, -32, -32, 64, 64, 0, 1, 28, 4, 15, 15},
    {&PlugImpl, 209, 64, 64, -32, -32, 64, 64, 0, 0, 29, 6, 30, 30},
    {&LumseyImpl, 25, 32, 48, -16, -15, 64, 64, -16, -16, 12, -8, 30, 30},
    {&WitchImpl, 135, 32, 32, -16, 0, 64, 64, 0, -31, 20, -33, 30, 2},
    {&LandlordImpl, 212, 64, 32, -32, -16, 64, 32, 0, 1, 28, -4, 30, 30},
};
// A row added or dropped has to be matched here, so a character cannot fall out of the table
// unnoticed.
static_assert(std::size(kRoster) == 41);

// Shape and size bits of attr0 and attr1 for a sprite size.
uint32_t shapeOf(int w, int h) { return w == h ? 0 : w > h ? 0x4000 : 0x8000; }
// Shape and size are read together, as the GBA's object attributes define them: 32 by 64 is the
// tall shape 0x8000 with size 0xC000, while 32 by 32 is the square shape 0 with size 0x8000.
uint32_t sizeOf(int w, int h) { return std::max(w, h) == 16 ? 0x4000 : std::max(w, h) == 32 && w == h ? 0x8000 : 0xC000; }

class Roster : public NpcTest {};

TEST_F(Roster, EachCharacterStandsDrawsAndListensAsItsConstantsSay) {
    constexpr int64_t kX = 200;
    for (const Row& r : kRoster) {
        SCOPED_TRACE(r.impl->getName());
        ASSERT_EQ(systems::spawnkinds::kindImpls[r.kind], r.impl) << "spawn kind " << r.kind;
        for (uint32_t param : {0u, 1u}) {
            restartModules();
            entities.clear();
            // The height depends on the body, so that tall and short characters alike stand on the
            // floor and do not fall during the frames run before the checks.
            const int64_t y = standingY(r.bodyH, r.bodyY);
            // The entity has to be in the list before the level opens, as opening it is what leads
            // to the actor read below.
            add(r.kind, kX, y, param);
            open(60);
            frames(3);
            Actor* a = actorOf(0);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->body.x, px(kX + r.bodyX));
            EXPECT_EQ(a->body.y, px(y + r.bodyY));
            EXPECT_EQ(a->body.w, r.bodyW);
            EXPECT_EQ(a->body.h, r.bodyH);

            drawOnly();
            const Vec2i body = actors::prop::screenOf(a);
            const OBJ_ATTR* e = spriteOf(a);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(positionOf(*e), (Vec2i{body.x + r.spriteX, body.y + r.spriteY}));
            EXPECT_EQ(e->attr0 & 0xC000, shapeOf(r.spriteW, r.spriteH));
            EXPECT_EQ(e->attr1 & 0xC000, sizeOf(r.spriteW, r.spriteH));
            EXPECT_EQ((e->attr2 >> 11) & 3, 2u) << "priority";
            EXPECT_EQ((e->attr1 & 0x1000) != 0, param == 1 && r.mirrors) << "mirrored";
            // No player has been put in the zone yet, so this has to come before the edge checks,
            // which end with the character held.
            EXPECT_FALSE(arrowOnScreen());

            // The zone's edges: the player's right edge on its left edge, then one pixel in.
            const int64_t left = kX + r.bodyX - r.marginLeft, right = kX + r.bodyX + r.bodyW + r.marginRight;
            // Sets the player's feet level with the bottom of the character's body, so that only
            // the sideways distance decides.
            const int64_t top = y + r.bodyY + r.bodyH - systems::player::kBodyHeight;
            // Touching is not enough; the two must overlap by a pixel. For Rezid the zone begins
            // at 154, so a player whose right edge is at 154 is not held and one at 155 is.
            putPlayer(left - systems::player::kBodyWidth, top);
            update(a);
            EXPECT_EQ(actors::prop::interactorOf(0), nullptr) << "touching the left edge";
            putPlayer(left - systems::player::kBodyWidth + 1, top);
            update(a);
            EXPECT_EQ(actors::prop::interactorOf(0), a) << "one pixel in from the left";
            // Coming from a held position, this also shows that the hold is given up on leaving.
            // For Rezid the player's left edge at 218 is outside and at 217 inside.
            putPlayer(right, top);
            update(a);
            EXPECT_EQ(actors::prop::interactorOf(0), nullptr) << "touching the right edge";
            putPlayer(right - 1, top);
            update(a);
            EXPECT_EQ(actors::prop::interactorOf(0), a) << "one pixel in from the right";

            // The player still stands one pixel inside the right edge, so the arrow is due. Its
            // place is measured from the body position read before the zone checks.
            drawOnly();
            EXPECT_EQ(arrowOnScreen(), (Vec2i{body.x + r.arrowX, body.y + r.arrowY}));
        }
    }
}

// What each talk starts, read at the talk: the variant (bits 2 and up of the
// parameter), two-player play, the mission-mode bit, the level and the planet.
TEST_F(Roster, EachTalkStartsTheScriptItsRuleNamesAtTheTimeOfTheTalk) {
    // pair is chosen when the level opens; the last three are set afterwards, each by a single
    // value in the save or the world state.
    enum Mode { solo, pair, mission, upperEchelon, lunarPen };
    struct Case {
        uint16_t kind;
        uint32_t param;
        Mode mode;
        const char* script;  // none: nothing starts
    };
    // The variant is param >> 2, so 4 is variant 1 and 8 is variant 2. A variant without a talk
    // starts nothing, but two-player play can come first: kind 118 is silent alone at 4 and 8, yet
    // says 226 with two players.
    const Case cases[] = {
        {204, 0, solo, "says 1204"},  // TalkToApo
        {127, 0, solo, "says 1798"},  // TalkToRezid
        {127, 4, solo, "says 1813"},  // TalkToRezidInside
        {127, 8, solo, nullptr},
        {201, 0, solo, "says 1786"},  // TalkToKarl
        {201, 5, solo, "says 1796"},  // TalkToKarl_Bottom, mirrored, place 1
        {201, 8, solo, nullptr},
        {203, 4, solo, "says 1322"},  // TalkToCorvel_Bottom
        {203, 8, solo, nullptr},
        {118, 0, solo, "says 1406"},  // TalkToBrannoc
        {118, 4, solo, nullptr},      // TalkToBrannocInside: busy cooking, he says nothing
        {118, 8, solo, nullptr},
        {118, 4, pair, "says 226"},
        {118, 8, pair, "says 226"},
        {172, 0, solo, "says 2294"},  // TalkToInfoPoint1 (the terminals' introduction said before)
        {172, 4, solo, "says 2295"},  // TalkToInfoPoint2
        {172, 8, solo, "says 2296"},  // TalkToInfoPoint3
        {172, 12, solo, nullptr},
        {172, 16, solo, "says 2294"},  // TalkToInfoPoint1: only bits 2-3 count
        {177, 0, solo, "says 2277"},  // TalkToTuvek
        {177, 0, mission, "says 2663"},
        {177, 0, pair, "says 236"},
        {19, 0, solo, "says 1215"},  // TalkToJeeko
        {19, 0, pair, "says 232"},
        {212, 0, pair, "says 238"},
        {132, 0, pair, "says 230"},
        {132, 0, solo, "says 1779"},  // TalkToSurban
        {133, 0, solo, "says 1658"},  // TalkToMamacudaOutside
        {133, 0, upperEchelon, "says 2496"},  // UpperEchelon_TalkToMamacuda
        {47, 0, solo, nullptr},
        {47, 0, lunarPen, "says 2197"},  // LunarPen_TalkToXex
        {29, 0, solo, "says 1475"},  // ReadWhippySignpost
        {103, 0, solo, "says 1635"},  // ReadWurmsign
        {25, 0, solo, "says 1479"},  // TalkToLumsey
        {135, 0, solo, "says 1565"},  // TalkToWitch
        {175, 0, pair, "says 2257"},  // TalkToSbooch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " param " << c.param << " mode " << c.mode);
        restartModules();
        // Has to follow restartModules, which would otherwise be free to clear it; with it set,
        // the first terminal goes straight to its own text.
        scripts::echelonresidentialscripts::state.alreadySpokenToInfoPoint = true;
        entities.clear();
        add(c.kind, 200, 100, c.param);
        open(60, c.mode == pair);
        // These states change only after the character exists, so a script picked when he was made
        // would be the wrong one.
        if (c.mode == mission) savedata::sav.modeFlags |= 1;
        if (c.mode == upperEchelon) systems::world::state.currentLevelId = 17;
        if (c.mode == lunarPen) systems::world::state.currentPlanet = 10;
        talks();
        Actor* a = actorOf(0);
        a->impl->interact(a);
        // Compares the whole list, so a second talk started by the same call fails as well as a
        // wrong one.
        EXPECT_EQ(talks(), c.script ? std::vector<std::string>{c.script} : std::vector<std::string>{});
    }
}

TEST_F(Roster, TuvekFollowsTheMissionBitWithoutBeingMadeAgain) {
    add(177, 200, 100);
    open(60);
    Actor* a = actorOf(0);
    talks();
    // On, off and on again with the same actor: the bit must be read at each talk, and nothing
    // from the talk before may stick.
    for (bool mission : {true, false, true}) {
        savedata::sav.modeFlags = mission ? 1 : 0;
        a->impl->interact(a);
        EXPECT_EQ(talks(), std::vector<std::string>{mission ? "says 2663" : "says 2277"});
    }
}

// Sbooch sees a live hyperbeam once he has asked for one (quest 80), while
// no other script runs, once in his life.
TEST_F(Roster, SboochRemarksOnTheHyperbeamOnce) {
    namespace cs = systems::cutscene;
    // Reads and clears in one go, so each call tells only about the updates since the last one.
    const auto remarkStarted = [] {
        const bool started = cs::currentScript.proc == &scripts::trainstationscripts::SboochDidNotSeeTheHyperbeam;
        cs::currentScript.proc = nullptr;
        return started;
    };
    add(175, 200, 100);
    open(60);
    Actor* sbooch = actorOf(0);
    // Clears whatever script opening the level may have left in place.
    remarkStarted();
    update(sbooch);  // no beam yet, no quest
    Actor* beam = systems::actors::createImpl(&ApoImpl, {px(600), px(100)}, 0);  // any live actor stands for it
    actors::chargeshot::state.currBeam = systems::actors::ActorRef(beam);
    update(sbooch);
    EXPECT_FALSE(remarkStarted()) << "he has not asked for one yet";
    // Quest bits are packed eight to a byte: quest 80 is bit 0 of byte 10.
    savedata::sav.questDone[80 / 8] |= 1 << (80 % 8);
    // An open dialogue stands for a running script. Beam and quest are both in place by now, so
    // this bit alone holds the remark back.
    cs::bools |= cs::cbDialogueOpen;
    update(sbooch);
    EXPECT_FALSE(remarkStarted()) << "another script is running";
    cs::bools &= ~cs::cbDialogueOpen;
    update(sbooch);
    EXPECT_TRUE(remarkStarted());
    // The beam is still live and the quest bit still set, so only his own memory of the remark can
    // keep it from starting again.
    cs::startScript([](drune::lib::lcoro::Coro&) {});  // the remark ended
    update(sbooch);
    EXPECT_FALSE(remarkStarted()) << "once in his life";
}

// Rezid of the tower's foot turns right while the script of his find runs,
// and keeps facing right; the Rezid inside never turns.
TEST_F(Roster, RezidTurnsRightWhileHisFindRunsAndStaysSo) {
    // Parameter 0 is the Rezid outside and 4, variant 1, the one inside; both are updated under
    // the same flag, so the variant alone makes the difference.
    add(127, 150, 160, 0);
    add(127, 230, 160, 4);
    open(60);
    Actor* outside = actorOf(0);
    Actor* inside = actorOf(1);
    update(outside);
    EXPECT_FALSE(npc(outside).obj.attr1 & 0x1000);
    rezidForceFaceRight = true;
    update(outside);
    update(inside);
    EXPECT_TRUE(npc(outside).obj.attr1 & 0x1000);
    EXPECT_FALSE(npc(inside).obj.attr1 & 0x1000);
    // Dropping the flag does not turn him back: the mirror bit, once set, stays in his sprite.
    rezidForceFaceRight = false;
    update(outside);
    EXPECT_TRUE(npc(outside).obj.attr1 & 0x1000) << "until he is made again";
}

// Lumsey plays one of her three acts, drawn from the shared generator when
// she is made.
TEST_F(Roster, LumseyPlaysOneOfHerThreeActs) {
    open(60);
    std::set<uint16_t> acts;
    // Seeds start at 1 because a xorshift state of 0 would stay 0 for good.
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        korri::utils::prngState = seed;
        uint32_t copy = seed;
        // Repeats one xorshift step on a copy, leaving the shared state for Lumsey's own draw,
        // which must be the first after seeding.
        copy ^= copy << 13, copy ^= copy >> 17, copy ^= copy << 5;
        // Scales the low 15 bits to 0, 1 or 2: up to 10922 gives 0, up to 21845 gives 1, the rest
        // 2. Seed 1 becomes 270369, whose low bits are 8225; 8225 * 3 >> 15 is 0, the first act.
        const int expected = static_cast<int>(((copy & 0x7FFF) * 3) >> 15);
        Actor* l = systems::actors::createImpl(&LumseyImpl, {px(200), px(100)}, 0);
        const uint16_t act = actors::prop::animId(npc(l).anim);
        constexpr std::array<uint16_t, 3> kActs = {gfx::animNpcLumsey0, gfx::animNpcLumsey1, gfx::animNpcLumsey2};
        EXPECT_EQ(act, kActs[static_cast<size_t>(expected)]) << seed;
        acts.insert(act);
        systems::actors::destroyActor(l);
    }
    // Makes sure the seeds reach each act, or the comparisons above could pass without one of them
    // being tried.
    EXPECT_EQ(acts.size(), 3u);
}

}  // namespace
}  // namespace npctest
