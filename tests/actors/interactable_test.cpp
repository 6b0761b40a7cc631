/*
 * Runs interactable entities through whole frames and checks who holds player 0's talk arrow,
 * where it is drawn and when the offered script runs. Each test adds entities, opens the level
 * with the player at some x, runs frames, then reads the interactor, sprite memory and gTalks,
 * which the script bumps. Entities go in before open, and actorOf finds their actors by the order
 * they were added.
 */
#include "actors/interactable.h"

#include <gtest/gtest.h>

#include <optional>

#include "actors/prop.h"
#include "korri/kit/oam.h"
#include "prop_fixture.h"

namespace proptest {
namespace {

using actors::interactable::InteractableImpl;
namespace lcoro = drune::lib::lcoro;

constexpr uint16_t kKind = 41;

int gTalks = 0;
void talk(lcoro::Coro&) { ++gTalks; }
lcoro::CoroProc offersTalk() { return talk; }
lcoro::CoroProc offersNothing() { return nullptr; }

// Packs width into the low 16 bits, height from bit 16 and the hold label flag into bit 30, so a
// height must stay below 1 << 14.
uint32_t box(int w, int h, bool holdText = false) {
    return static_cast<uint32_t>(w) | static_cast<uint32_t>(h) << 16 | (holdText ? 1u << 30 : 0u);
}

class InteractableTest : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        gTalks = 0;
    }
    // The talk arrow is among this frame's sprites: its position, else none.
    static std::optional<drune::types::Vec2i> arrowOnScreen() {
        const world::TalkArrow* a = world::arrowFor(0);
        for (int i = 0; i < 256; ++i) {
            const OBJ_ATTR& e = korri::kit::oamMem()[i];
            // Hidden entries with the arrow's attr2 do not count. The position sits in the upper
            // halves, cast to signed so that a place off the left or top edge comes out negative.
            if (e.attr2 == a->obj.attr2 && !(e.attr0 & ATTR0_HIDE))
                return drune::types::Vec2i{static_cast<int16_t>(e.attr1 >> 16), static_cast<int16_t>(e.attr0 >> 16)};
        }
        return std::nullopt;
    }
};

TEST_F(InteractableTest, TheRectangleNearerThePlayerKeepsTheArrow) {
    // A: 40 x 32 centred at (150, 176), spanning x 130..170; B likewise at 190 (170..210).
    struct Case {
        int64_t playerX;
        int who;  // 0 A, 1 B, -1 none
    };
    // The centres 150 and 190 meet at 170: a player at 169 is 19 from A and 21 from B, at 171 the
    // other way round.
    const Case cases[] = {{140, 0}, {164, 0}, {169, 0}, {171, 1}, {176, 1}, {200, 1}, {224, -1}, {110, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        restartModules();
        entities.clear();
        add(kKind, 150, 176, box(40, 32), proc(offersTalk));
        add(kKind, 190, 176, box(40, 32), proc(offersTalk));
        open(c.playerX);
        frames(4);
        Actor* want = c.who < 0 ? nullptr : actorOf(c.who);
        EXPECT_EQ(actors::prop::interactorOf(0), want);
        const auto arrow = arrowOnScreen();
        ASSERT_EQ(arrow.has_value(), want != nullptr);
        if (want) {
            const auto s = actors::prop::screenOf(want);
            EXPECT_EQ(*arrow, (drune::types::Vec2i{s.x + 20 - 4, s.y - 9}));
        }
    }
}

TEST_F(InteractableTest, TheArrowGoesAtOnceWhenNothingIsOfferedOrThePlayerCannotAct) {
    struct Case {
        const char* what;
        void (*change)();
        uint32_t keys;
    };
    const Case cases[] = {
        {"walks out", [] { PropTest::placePlayer(260); }, 0},
        {"input locked", [] { ++systems::playerinput::inputLock; }, 0},
        {"holds Look", [] {}, key(gameinput::gkLook)},
        {"in the air", [] { player::state.vel.y = -1024; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartModules();
        entities.clear();
        add(kKind, 150, 176, box(40, 32), proc(offersTalk));
        open(150);
        frames(4);
        ASSERT_EQ(actors::prop::interactorOf(0), actorOf(0));
        c.change();
        frame(c.keys);
        frame(c.keys);
        EXPECT_EQ(actors::prop::interactorOf(0), nullptr);
        EXPECT_FALSE(arrowOnScreen().has_value());
    }
    // An entity that offers nothing never takes the player.
    restartModules();
    entities.clear();
    add(kKind, 150, 176, box(40, 32), proc(offersNothing));
    open(150);
    // Longer than the 20 frames of Up that start an offered script in the next test, so a count of
    // 0 is not due to a short hold.
    frames(30, key(gameinput::gkUp));
    EXPECT_EQ(actors::prop::interactorOf(0), nullptr);
    EXPECT_FALSE(arrowOnScreen().has_value());
    EXPECT_EQ(gTalks, 0);
}

TEST_F(InteractableTest, HoldingUpStartsTheOfferedScriptOnce) {
    add(kKind, 150, 176, box(32, 48, true), proc(offersTalk));
    open(150);
    Actor* a = actorOf(0);
    // The entity's position is the box's centre: 150 - 32 / 2 = 134 and 176 - 48 / 2 = 152.
    EXPECT_EQ(a->body, (drune::types::Body{px(134), px(152), 32, 48}));
    EXPECT_EQ(a->flags, systems::actors::afNotObstacle);
    EXPECT_TRUE(world::arrowFor(0)->holdTextShown);
    frames(4);
    const auto arrow = arrowOnScreen();
    ASSERT_TRUE(arrow.has_value());
    EXPECT_EQ(arrow->y, actors::prop::screenOf(a).y - 18);  // room for the hold label
    // 19 frames are too few and the 20th starts the script, which pins the hold at exactly 20.
    frames(19, key(gameinput::gkUp));
    EXPECT_EQ(gTalks, 0);
    frame(key(gameinput::gkUp));
    EXPECT_EQ(gTalks, 1);
    frames(30, key(gameinput::gkUp));
    EXPECT_EQ(gTalks, 2);  // held on, the arrow fills again
    // No frame runs before the checks, so destroying the actor must itself drop the label and the
    // interactor.
    systems::actors::destroyActor(a);
    EXPECT_FALSE(world::arrowFor(0)->holdTextShown);
    EXPECT_EQ(actors::prop::interactorOf(0), nullptr);
}

}  // namespace
}  // namespace proptest
