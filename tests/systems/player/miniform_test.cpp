// The mini form: shrinking and growing back when its time is up, the time
// held while a script runs and refused room in a tight passage, its jump, and
// the pea-shooter's rhythm; its system lasts as long as the form or a pea.
#include <algorithm>
#include <memory>
#include <vector>

#include "actors/dodarov.h"
#include "fake_audio.h"
#include "systems/cutscene.h"
#include "tests/systems/player/player_fixture.h"

namespace playertest {
namespace {

namespace mini = actors::dodarov;
constexpr int kSfxEmpty = 72, kSfxReloaded = 74, kSfxShine = 75;

void waitForever(drune::lib::lcoro::Coro&) {
    for (;;) systems::cutscene::wait(100);
}

class MiniForm : public PlayerTest {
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
    // Standing at x, shrunk by the shrink ray; frames until the mini form
    // plays and stands.
    void shrink(int64_t x = 100) {
        open(x, 16 * 12);
        settle();
        player_minimise();
        for (int i = 0; i < 60 && links::miniFormState() != mini::msPlaying; ++i) frame();
        ASSERT_EQ(links::miniFormState(), mini::msPlaying);
        settle();
        audio->takeEffects();
    }
    static const mini::Dodarov& d() { return systems::actors::dataOf<mini::Dodarov>(mini::current()); }
    int played(int sfx) {
        const std::vector<int> e = audio->takeEffects();
        return static_cast<int>(std::count(e.begin(), e.end(), sfx));
    }
    // Cells of row 10 around the player, in the live map.
    static void setRow10(uint8_t kind) {
        for (int cx = 3; cx <= 9; ++cx) world::cellRef(cx, 10) = kind;
    }
    static int peas() {
        int n = 0;
        for (auto* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) n += a->impl == &mini::MiniBulletImpl;
        return n;
    }
};

// The shrink ray turns the player small: the full-size sprite shrinks away
// while the mini form appears on the same floor; 420 frames later it grows
// back to full size standing where the mini form stood.
TEST_F(MiniForm, ShrinksAndGrowsBackWhenItsTimeIsUp) {
    open(100, 16 * 12);
    settle();
    player_minimise();
    ASSERT_TRUE(links::miniFormExists());
    EXPECT_EQ(links::miniFormState(), mini::msAppearing);
    EXPECT_EQ(mini::dodaRovwellTimer, mini::kMiniFrames);
    EXPECT_FALSE(player::isAffectable()) << "not while it shrinks";
    int32_t lastScale = 256;
    int shrinkFrames = 0;
    for (; shrinkFrames < 60 && links::miniFormState() == mini::msAppearing; ++shrinkFrames) {
        frame();
        EXPECT_LE(p().scale.x, lastScale);
        lastScale = p().scale.x;
    }
    EXPECT_EQ(lastScale, 0);
    EXPECT_EQ(p().body.w, 10);
    EXPECT_EQ(p().body.h, 12);
    EXPECT_NEAR(feet(), 16 * 12, 1) << "sunk onto the floor";
    frames(10);
    EXPECT_EQ(feet(), 16 * 12) << "and down the last sub-pixel";

    int small = shrinkFrames + 10;
    while (small < 600 && links::miniFormState() == mini::msPlaying) {
        frame();
        ++small;
    }
    EXPECT_GE(small, 420);
    EXPECT_LE(small, 440);
    ASSERT_EQ(links::miniFormState(), mini::msDisappearing);
    EXPECT_EQ(p().body.h, player::kBodyHeight);
    for (int i = 0; i < 60 && links::miniFormExists(); ++i) frame();
    EXPECT_FALSE(links::miniFormExists());
    EXPECT_EQ(p().scale, (drune::types::Vec2i{256, 256}));
    EXPECT_EQ(feet(), 16 * 12);
    frames(5);
    EXPECT_EQ(feet(), 16 * 12) << "stands on the same floor";
}

// While a script runs the timer never falls under 180, so the form stays small.
TEST_F(MiniForm, AScriptKeepsThePlayerSmall) {
    shrink();
    systems::cutscene::startScript(waitForever);
    frames(600);
    EXPECT_EQ(links::miniFormState(), mini::msPlaying);
    EXPECT_GE(mini::dodaRovwellTimer, mini::kMiniHoldFrames - 1);
}

// Where the full-size body would reach into a mini-only passage, growing
// back fails and is tried again no sooner than 180 frames later.
TEST_F(MiniForm, ATightPassageRefusesTheFullSizeAndRetriesLater) {
    shrink();
    setRow10(122);  // above the mini form's head, under the full size's
    mini::dodaRovwellTimer = 1;
    frame();
    EXPECT_EQ(links::miniFormState(), mini::msPlaying);
    EXPECT_EQ(p().body.h, 12) << "the small body restored";
    setRow10(0);
    int waited = 0;
    while (waited < 400 && links::miniFormState() == mini::msPlaying) {
        frame();
        ++waited;
    }
    EXPECT_GE(waited, 179);
    EXPECT_LE(waited, 182);
    EXPECT_EQ(links::miniFormState(), mini::msDisappearing);
}

// A jump let go after a few frames rises about half as high as a held one.
TEST_F(MiniForm, ATappedJumpRisesAboutHalfAsHighAsAHeldOne) {
    int32_t rise[2] = {};
    for (int held : {0, 1}) {
        nextCase();
        shrink();
        const int32_t start = feet();
        int32_t top = start;
        for (int f = 0; f < 90; ++f) {
            frame(held || f < 5 ? kJump : 0);
            top = std::min(top, feet());
        }
        rise[held] = start - top;
        EXPECT_EQ(feet(), start) << "back on the floor";
    }
    EXPECT_GT(rise[1], 24);
    EXPECT_GE(rise[0] * 100, rise[1] * 35);
    EXPECT_LE(rise[0] * 100, rise[1] * 65);
}

// Holding shoot fires every 8 frames until the five peas are gone, then the
// empty click sounds once; let go, the magazine refills one pea every 16
// frames and shines when full again.
TEST_F(MiniForm, ThePeaShooterFiresEveryEighthFrameAndReloads) {
    shrink();
    std::vector<int> shots, reloads;
    int clicks = 0;
    for (int f = 0; f < 45; ++f) {
        const int before = d().ammo;
        frame(kShoot);
        if (d().ammo < before) shots.push_back(f);
        clicks += played(kSfxEmpty);
    }
    EXPECT_EQ(shots, (std::vector<int>{0, 8, 16, 24, 32}));
    EXPECT_EQ(clicks, 1);
    EXPECT_GE(peas(), 1);
    int shines = 0, fulls = 0;
    for (int f = 45; f < 160; ++f) {
        const int before = d().ammo;
        frame();
        if (d().ammo > before) reloads.push_back(f);
        shines += played(kSfxShine);
        fulls += played(kSfxReloaded);
    }
    EXPECT_EQ(reloads, (std::vector<int>{48, 64, 80, 96, 112}));
    EXPECT_EQ(shines, 1) << "emptied, so the full magazine shines";
    EXPECT_EQ(fulls, 0);
}

// A pea meeting a reflecting panel turns back; one meeting a mirror at 45
// degrees turns up and flies on from the middle of the mirror's cell.
TEST_F(MiniForm, APeaTurnsOnReflectorsAndMirrors) {
    struct Case {
        uint8_t cell;
        drune::types::Vec2f vel;
        bool centred;
    };
    for (const Case c : {Case{11, {-1024, 0}, false}, Case{12, {0, -1024}, true}}) {
        SCOPED_TRACE(static_cast<int>(c.cell));
        nextCase();
        shrink();
        world::cellRef(10, 11) = c.cell;  // at the pea's height, to the right
        frame(kShoot);
        systems::actors::Actor* pea = nullptr;
        for (auto* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &mini::MiniBulletImpl) pea = a;
        ASSERT_NE(pea, nullptr);
        const auto& b = systems::actors::dataOf<mini::MiniBullet>(pea);
        for (int i = 0; i < 60 && b.vel.x > 0; ++i) frame();
        EXPECT_EQ(b.vel, c.vel);
        if (c.centred) {
            EXPECT_EQ((pea->body.x >> 8) + pea->body.w / 2, 10 * 16 + 8);
        }
        frame();
        EXPECT_EQ(b.vel, c.vel) << "and flies on";
    }
}

// The system stays open while the mini form or a pea lives and closes with
// the last of them.
TEST_F(MiniForm, TheSystemClosesWithTheFormsLastPea) {
    shrink();
    frame(kShoot);
    ASSERT_EQ(peas(), 1);
    mini::dodaRovwellTimer = 1;
    for (int i = 0; i < 60 && links::miniFormExists(); ++i) frame();
    ASSERT_FALSE(links::miniFormExists());
    EXPECT_NE(mini::state.dodarovSys, nullptr) << "the pea still flies";
    for (int i = 0; i < 200 && peas() > 0; ++i) frame();
    EXPECT_EQ(peas(), 0);
    EXPECT_EQ(mini::state.dodarovSys, nullptr);
}

}  // namespace
}  // namespace playertest
