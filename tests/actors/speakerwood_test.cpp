#include "actors/speakerwood.h"

#include <gtest/gtest.h>

#include "drune/audio/groups.h"
#include "drune/audio/music.h"
#include "drune/audio/songs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "plain_fixture.h"
#include "systems/playerinput.h"

namespace speakertest {
namespace {

using namespace plaintest;
namespace gfx = korri::graphics;
namespace audio = drune::audio;
namespace camera = drune::systems::camera;
using systems::actors::HitInfo;

constexpr int64_t kX = 400;  // the speaker's centre column; it stands on the floor, its top at 512

class Speakers : public PlainTest {
protected:
    static bool jingled() {
        return audio::jingleSource && audio::currentJingleId == audio::getData(audio::bgmSpeakerwood, audio::musicStyleId).module;
    }
    static bool blasted(Actor* s) { return speakerwood::cooldownOf(s) > 0; }
    // The player dropped from `height` px above the speaker's top, centred
    // on it, falling as the game makes him fall.
    static void dropPlayer(int64_t height) {
        standPlayer(kX, 512 - height);
        player::state.onFloor = false;
    }
};

TEST_F(Speakers, ItStandsOnItsPointIdle) {
    add(136, kX, kGround - 16, speakerwood::speakerParam(1, true, true));
    openPlain(200);
    Actor* s = actorOf(0);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(SpeakerWoodImpl.getName(), "SpeakerWood");
    EXPECT_EQ(s->body, (drune::types::Body{px(kX - 16), px(kGround - 32), 32, 32}));
    EXPECT_EQ(s->flags, 0x40004u);
    EXPECT_EQ(speakerwood::cooldownOf(s), 0);
}

// A landing blasts it when the player came down fast enough: more than
// 5.5 px a frame, or more than 1 px a frame on a stomp-sensitive speaker;
// walking onto it never does.
TEST_F(Speakers, ALandingBlastsItWhenHardEnough) {
    struct Case {
        const char* what;
        int64_t height;  // of the drop above its top; 0: walking onto it
        bool stompSensitive;
        bool blasts;
    };
    const Case cases[] = {
        {"walked onto", 0, false, false},
        {"walked onto, sensitive", 0, true, false},
        {"a hop", 6, false, false},
        {"a hop, sensitive", 6, true, true},
        {"a high fall", 90, false, true},
        {"a high fall, sensitive", 90, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextCase();
        openPlain(kX - 60);
        Actor* s = makeSpeaker(kX, 0, c.stompSensitive);
        frames(3);
        if (c.height > 0) {
            dropPlayer(c.height);
            for (int f = 0; f < 60 && !blasted(s); ++f) frame();
        } else {
            for (int f = 0; f < 80 && !blasted(s); ++f) frame(kRight);
        }
        EXPECT_EQ(blasted(s), c.blasts);
    }
}

// A shot blasts it (the beam does not); the blast ducks the song under
// its jingle, throws the two halves of the rings, shakes the screen and
// rumbles, and rumbles twice more while it cools down; nothing blasts it
// again during the 60 frames.
TEST_F(Speakers, AShotBlastsItOnceACooldown) {
    openPlain(200);
    Actor* s = makeSpeaker(kX, 0);
    frames(2);
    audio->take();
    const HitInfo beam{.kind = systems::actors::hkHyperBeam, .damage = 12};
    const HitInfo shot{.kind = systems::actors::hkShot, .damage = 6};
    EXPECT_EQ(SpeakerWoodImpl.hit(s, &beam), 0u);
    EXPECT_FALSE(blasted(s)) << "the beam passes";
    EXPECT_EQ(SpeakerWoodImpl.hit(s, &shot), 0u);
    EXPECT_EQ(speakerwood::cooldownOf(s), 60);
    EXPECT_TRUE(jingled());
    EXPECT_EQ(audio::songState.duckLevel, 128);
    EXPECT_EQ(liveDebris(gfx::gfxSpeakerBlast), 2);
    EXPECT_EQ(camera::shakeAmount, 768);
    int rumbles = 0;
    bool strong = false;
    for (int f = 0; f < 59; ++f) {
        if (f == 20) SpeakerWoodImpl.hit(s, &shot);  // cooling down: absorbed
        frame();
        float most = 0;
        for (const auto& c : audio->take())
            if (c.what == "rumble") most = std::max(most, c.value);
        if (most > 0.9f && !strong) ++rumbles;
        strong = most > 0.9f;
    }
    EXPECT_EQ(rumbles, 3) << "the blast's, then again at 48 and 36 frames left";
    EXPECT_EQ(speakerwood::cooldownOf(s), 1);
    frame();
    EXPECT_EQ(SpeakerWoodImpl.hit(s, &shot), 0u);
    EXPECT_EQ(speakerwood::cooldownOf(s), 60) << "ready again";
}

// A blast wakes the sleeping toots of its colour only, and calls every
// toot that is not on the tower to its centre, sleeping ones included.
TEST_F(Speakers, ABlastWakesItsColourAndCallsEveryToot) {
    openPlain(200);
    Actor* s = makeSpeaker(kX, 1);
    Actor* sleepingSame = makeToot(600, 1);
    Actor* sleepingOther = makeToot(640, 2);
    Actor* awakeOther = makeToot(680, 0);
    Actor* onTower = makeToot(720, 0, true);
    frames(3);
    wakeUp(awakeOther);
    wakeUp(onTower);
    speakerwood::blast(s);
    EXPECT_EQ(of(sleepingSame).state, toot::tsWaking);
    EXPECT_EQ(of(sleepingOther).state, toot::tsAsleep);
    for (Actor* t : {sleepingSame, sleepingOther, awakeOther}) EXPECT_EQ(of(t).targetX, px(kX));
    EXPECT_EQ(of(onTower).targetX, px(720));
    frames(400);
    EXPECT_NEAR(centre(awakeOther), kX, 4);
    EXPECT_NEAR(centre(sleepingSame), kX, 4);
    EXPECT_EQ(centre(sleepingOther), 640);
    EXPECT_EQ(centre(onTower), 720);
}

// A dance speaker starts the toots' dance with its blast, unless a script
// already runs; the blast happens either way. The tower is open and its three
// toots stand at their places, so the dance takes hold of the player's input.
TEST_F(Speakers, ADanceSpeakerStartsTheDanceWhenNoScriptRuns) {
    for (bool scriptRuns : {false, true}) {
        SCOPED_TRACE(scriptRuns ? "a script runs" : "no script");
        nextCase();
        savedata::setBit(savedata::sav.questDone, 71);
        openPlain(200);
        for (uint32_t colour = 0; colour < 3; ++colour) makeToot(928 + 28 * colour, colour, true);
        Actor* dance = makeSpeaker(kX, 0, false, true);
        Actor* plain = makeSpeaker(kX + 64, 0);
        frames(2);
        if (scriptRuns) systems::cutscene::startScript(waitForever);
        speakerwood::blast(plain);
        EXPECT_EQ(systems::playerinput::inputLock, 0) << "a plain speaker starts no dance";
        speakerwood::blast(dance);
        EXPECT_TRUE(blasted(dance));
        EXPECT_EQ(systems::playerinput::inputLock > 0, !scriptRuns);
    }
}

}  // namespace
}  // namespace speakertest
