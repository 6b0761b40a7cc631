// The second playable form: the ground jump a few frames after a ledge and
// the air jump after it, the parachute opening and closing with the
// discarded one drifting away, the lift of an updraft, the parachute blocker,
// the cloak's fade and halved speed, the door and the death.
#include <algorithm>
#include <memory>
#include <vector>

#include "abi/velmo_abi.h"
#include "actors/playerrudodir.h"
#include "fake_audio.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "savedata.h"
#include "systems/player/scripted.h"
#include "systems/player/secondform.h"
#include "tests/systems/player/player_fixture.h"

namespace playertest {
namespace {

namespace second = actors::playerrudodir;
constexpr int kSfxJump = 42, kSfxAirJump = 43, kSfxCloakOn = 37, kSfxCloakOff = 171, kSfxParachute = 170,
              kSfxDiscard = 103;
constexpr uint32_t kSwitch = key(gameinput::gkWeaponSwitch);
constexpr uint8_t kUpdraftCell = 133;

class SecondForm : public PlayerTest {
protected:
    std::unique_ptr<sfxtest::FakeAudio> audio;

    void SetUp() override {
        audio = std::make_unique<sfxtest::FakeAudio>(host);
        PlayerTest::SetUp();
    }
    void TearDown() override {
        PlayerTest::TearDown();
        audio.reset();
    }
    // Standing at x on the floor, then the second form.
    void become(int64_t x = 100, int64_t feetY = 16 * 12) {
        open(x, feetY);
        settle();
        links::rudodirise();
        ASSERT_TRUE(links::secondFormExists());
        for (int i = 0; i < 60 && !(d().onFloor && d().availableJumps == 2); ++i) frame();
        frames(10);
        audio->takeEffects();
    }
    static systems::actors::Actor* form() { return second::current(); }
    static const second::PlayerRudodir& d() { return systems::actors::dataOf<second::PlayerRudodir>(form()); }
    int played(int sfx) {
        const std::vector<int> e = audio->takeEffects();
        return static_cast<int>(std::count(e.begin(), e.end(), sfx));
    }
    static std::vector<systems::actors::Actor*> discarded() {
        std::vector<systems::actors::Actor*> out;
        for (auto* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &second::DiscardedParachuteImpl) out.push_back(a);
        return out;
    }
    // A floor on row 6 over a drop to row 15.
    void tallDrop() { map.fill(0, 12, 31, 15, 0).fill(0, 15, 31, 15, 1).fill(0, 6, 31, 6, 1); }
    // Every cell of a row of the live map.
    static void setRow(int row, uint8_t kind) {
        for (int cx = 0; cx < 32; ++cx) world::cellRef(cx, row) = kind;
    }
};

// The player takes the form's body each frame; the sprite of the first form
// is hidden.
TEST_F(SecondForm, ThePlayerBecomesTheFormStandingWhereItStood) {
    open(100, 16 * 12);
    settle();
    links::rudodirise();
    EXPECT_EQ(p().scale, (drune::types::Vec2i{0, 0}));
    EXPECT_EQ(p().body.w, second::kBodyW);
    EXPECT_EQ(p().body.h, second::kBodyH);
    frames(10);
    EXPECT_EQ(feet(), 16 * 12);
    EXPECT_EQ(centreX(), 100);
    frames(20, kRight);
    EXPECT_GT(centreX(), 110);
    EXPECT_FALSE(p().hflip);
    EXPECT_TRUE(player::isPlayerRudodir());
}

// Walking off a ledge: a jump in the first six frames of the fall is still a
// ground jump and keeps the air jump; from the seventh only the air jump is
// left, and after it nothing.
TEST_F(SecondForm, AJumpJustAfterALedgeIsAGroundJumpAndKeepsTheAirJump) {
    struct Case {
        int64_t airFrame;  // jump pressed on this frame off the floor (1: the first)
        bool ground;
    };
    for (const Case c : {Case{2, true}, Case{6, true}, Case{7, false}, Case{12, false}}) {
        SCOPED_TRACE(c.airFrame);
        nextCase();
        map.fill(12, 12, 31, 15, 0);  // a ledge at x 192, nothing under it
        become(170);
        for (int i = 0; i < 120 && d().airTime < c.airFrame - 1; ++i) frame(kRight);
        ASSERT_EQ(d().airTime, c.airFrame - 1);
        audio->takeEffects();
        frame(kRight | kJump);
        EXPECT_EQ(played(kSfxJump), c.ground ? 1 : 0);
        EXPECT_EQ(second::availableJumps(form()), c.ground ? 1 : 0);
        EXPECT_LT(d().vel.y, -600);
        frames(4, kRight);
        frame(kRight | kJump);
        EXPECT_EQ(played(kSfxAirJump), c.ground ? 1 : 0);
        EXPECT_EQ(second::availableJumps(form()), 0);
        if (c.ground) { EXPECT_LT(d().vel.y, -600) << "the air jump"; }
        const int32_t vy = d().vel.y;
        frames(2);
        frame(kJump);
        EXPECT_EQ(played(kSfxJump) + played(kSfxAirJump), 0) << "no third jump";
        EXPECT_GT(d().vel.y, vy) << "still falling back";
    }
}

// Shoot in the air opens the parachute: a slow steady fall of 426. Shoot
// again, or landing, closes it, and the canopy drifts up half a pixel a frame
// for 48 frames.
TEST_F(SecondForm, TheParachuteOpensAndClosesAndTheCanopyDriftsAway) {
    for (const bool byLanding : {false, true}) {
        SCOPED_TRACE(byLanding ? "closed by landing" : "closed by shoot");
        nextCase();
        tallDrop();
        become(100, 16 * 6);
        setRow(6, 0);  // the floor it stood on goes: a long fall
        frames(3);
        ASSERT_FALSE(d().onFloor);
        audio->takeEffects();
        frame(kShoot);
        EXPECT_TRUE(second::parachuteActive(form()));
        EXPECT_EQ(played(kSfxParachute), 1);
        frames(30);
        EXPECT_EQ(d().vel.y, 426) << "the glide";
        EXPECT_TRUE(second::parachuteActive(form()));
        EXPECT_TRUE(discarded().empty());
        if (byLanding) {
            for (int i = 0; i < 200 && !d().onFloor; ++i) frame();
            ASSERT_TRUE(d().onFloor);
        } else {
            frame(kShoot);
        }
        EXPECT_FALSE(second::parachuteActive(form()));
        EXPECT_EQ(played(kSfxDiscard), 1);
        const auto thrown = discarded();
        ASSERT_EQ(thrown.size(), 1u);
        const int32_t y0 = thrown[0]->body.y;
        frames(10);
        ASSERT_EQ(discarded().size(), 1u);
        EXPECT_EQ(thrown[0]->body.y, y0 - 10 * 128) << "drifting up";
        frames(37);
        EXPECT_EQ(discarded().size(), 1u);
        frame();
        EXPECT_TRUE(discarded().empty()) << "gone after 48 frames";
    }
}

// Under the parachute in an updraft the form is lifted, at most 1.5 pixels a
// frame.
TEST_F(SecondForm, AnUpdraftLiftsTheParachute) {
    tallDrop();
    become(100, 16 * 6);
    setRow(6, 0);
    for (int row = 2; row <= 11; ++row) setRow(row, kUpdraftCell);
    frames(3);
    frame(kShoot);
    ASSERT_TRUE(second::parachuteActive(form()));
    const int32_t y0 = p().body.y;
    frames(20);
    EXPECT_EQ(d().vel.y, -384);
    EXPECT_LT(p().body.y, y0 - 16 * 256) << "lifted";
}

// Inside a parachute blocker the parachute does not open, and an open one
// gliding into it closes.
TEST_F(SecondForm, AParachuteBlockerKeepsTheParachuteShut) {
    for (const bool openFirst : {false, true}) {
        SCOPED_TRACE(openFirst ? "glides in" : "opens inside");
        nextCase();
        tallDrop();
        become(100, 16 * 6);
        setRow(6, 0);
        // A box 64 wide and 32 tall: round the start, or below the glide.
        const int32_t boxY = openFirst ? 16 * 10 : 16 * 6;
        systems::actors::createImpl(&second::ParachuteBlockerImpl, {px(100), px(boxY)}, 64u | 32u << 16);
        frames(3);
        frame(kShoot);
        if (!openFirst) {
            EXPECT_FALSE(second::parachuteActive(form()));
            frames(3);
            frame(kShoot);
            EXPECT_FALSE(second::parachuteActive(form()));
            continue;
        }
        ASSERT_TRUE(second::parachuteActive(form()));
        for (int i = 0; i < 120 && second::parachuteActive(form()); ++i) frame();
        EXPECT_FALSE(second::parachuteActive(form()));
        EXPECT_GE(feet(), boxY - 16) << "closed at the box";
        EXPECT_FALSE(d().onFloor);
    }
}

// With the cloaking device the weapon-switch key fades the form to 51 in 9
// frames and halves its speed; let go, it comes back over 9 frames.
TEST_F(SecondForm, TheCloakFadesTheFormAndHalvesItsSpeed) {
    become(100);
    frame(kSwitch);
    EXPECT_EQ(d().visibility, 256) << "no cloak without the device";
    savedata::sav.pickupHave[22 >> 3] |= 1 << (22 & 7);
    second::gainCloak(form());
    audio->takeEffects();
    int frames = 0;
    while (frames < 20 && d().visibility > second::kCloaked) {
        frame(kSwitch);
        ++frames;
    }
    EXPECT_EQ(frames, 9);
    EXPECT_EQ(played(kSfxCloakOn), 1);
    EXPECT_TRUE(player::isInvisible());
    EXPECT_EQ(korri::reg16(hw::reg::BLDALPHA), (51 * 16 >> 8) | (16 - (51 * 16 >> 8)) << 8);
    EXPECT_EQ(korri::reg16(hw::reg::BLDCNT), 0x2F40);
    for (int i = 0; i < 40; ++i) frame(kSwitch | kRight);
    EXPECT_EQ(d().vel.x, 320) << "half speed";
    frames = 0;
    while (frames < 20 && d().visibility < second::kVisible) {
        frame(kRight);
        ++frames;
        if (d().visibility < second::kVisible) { EXPECT_LE(d().vel.x, 320); }
    }
    EXPECT_EQ(frames, 9);
    EXPECT_EQ(played(kSfxCloakOff), 1);
    EXPECT_FALSE(player::isInvisible());
    for (int i = 0; i < 20; ++i) frame(kRight);
    EXPECT_EQ(d().vel.x, 640);
}

// Entering a door lifts the figure by the door table, hides it at the end and
// asks for the next level to start in this form.
TEST_F(SecondForm, EnteringADoorHopsInAndKeepsTheFormForTheNextLevel) {
    become(100);
    player::state.spawnAsRudodir = false;
    player::beginEnteringDoor();
    player::playEnterDoor(0);
    EXPECT_TRUE(player::state.spawnAsRudodir);
    std::vector<int32_t> lifts;
    for (int i = 0; i < 100 && !(form()->flags & systems::actors::afNoDraw); ++i) {
        const int64_t entry = d().anim.frame;
        if (static_cast<int64_t>(lifts.size()) == entry) lifts.push_back(second::doorOffset(form()));
        frame();
    }
    EXPECT_EQ(lifts, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, -5, -10, -16, -16, -16, -16, -11, -5, 0}));
    EXPECT_TRUE(form()->flags & systems::actors::afNoDraw) << "hidden once through";
}

// The player's death takes the form with it: the form plays its own death,
// the player's death kind says so.
TEST_F(SecondForm, DyingTakesTheFormDown) {
    become(100);
    player::die(player::dkPlain, nullptr);
    EXPECT_EQ(p().deathKind, player::dkSecondForm);
    EXPECT_TRUE(d().dead);
    frames(80);
    EXPECT_EQ(d().anim.anim, &zudoAnimData[korri::graphics::animSecondDeathEnd]) << "lying still";
}

}  // namespace
}  // namespace playertest
