// Sound effects through the fake host: the ring, the repeat guard, the
// settings' conversions, instance numbers and the sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "audio_fixture.h"

namespace sfxtest {
namespace {

using namespace drune::audio;

using Sounds = AudioTest;

TEST_F(Sounds, InitHandsTheRunnerTheSampleBlob) {
    initAudio();
    EXPECT_EQ(audio.sampleDataCalls, 1);
    EXPECT_EQ(audio.sampleData, korriSampleData);
}

// The ring holds the last three starts, and a new start cancels the one whose place it takes if
// that one began in the same frame. In "two, then four", starts 3 and 4 displace 0 and 1, which
// are a frame old and left alone, while start 5 displaces start 2 from its own frame, so the one
// cancel is {2}.
TEST_F(Sounds, RingCancelsTheEffectThreeStartsBackWithinAFrame) {
    struct Case {
        const char* name;
        std::vector<int> perFrame;   // effects started in each frame
        std::vector<int> cancelled;  // ordinal of each cancelled start, in order
    };
    const Case cases[] = {
        {"four in one frame", {4}, {0}},
        {"six in one frame", {6}, {0, 1, 2}},
        {"four over four frames", {1, 1, 1, 1}, {}},
        {"two, then four", {2, 4}, {2}},
        {"three, then three", {3, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the module and the recorded calls are reset for each;
        // otherwise starts of the case before would still fill the ring.
        drune::audio::moduleInit();
        audio.calls.clear();
        audio.doneSources.clear();
        std::vector<int> sourceOfStart;
        int effect = 0;
        for (int n : c.perFrame) {
            for (int k = 0; k < n; ++k) {
                // A fresh effect number for each start keeps the repeat guard out of the way; a
                // refused start would return 0 and shift the ordinals.
                ASSERT_NE(playSound(effect++), 0u);
                // Right after a start the source count equals the number of the source just
                // created. Keeping it by ordinal lets a cancel, which names a source, be traced
                // back to its start.
                sourceOfStart.push_back(audio.sourceCount());
            }
            endFrame();
        }
        std::vector<int> cancelled;
        for (const Call& call : audio.only("cancel")) {
            for (size_t s = 0; s < sourceOfStart.size(); ++s)
                if (sourceOfStart[s] == call.source) cancelled.push_back(static_cast<int>(s));
        }
        EXPECT_EQ(cancelled, c.cancelled);
    }
}

// The fourth start in a frame is created, played and given its rate (512 / 1024 = 0.5) before the
// ring cancels source 1. Volume and pan are left at their defaults and so send nothing.
TEST_F(Sounds, RingCancelFollowsThePlayAndItsSettings) {
    playSound(1);
    playSound(2);
    playSound(3);
    // Empties the record, so that the comparison below begins with the fourth start.
    audio.take();
    playSound(4, 512);
    const std::vector<Call> expected = {
        {"createSample", 4}, {"play", 4}, {"rate", 4, 0.5f}, {"cancel", 1},
    };
    EXPECT_EQ(audio.take(), expected);
}

// The guard remembers the last accepted effect and its frame. With 5 asked for in three frames
// running, the second is refused without renewing the guard, so the third, two frames after the
// accepted one, passes. Any other accepted effect replaces the remembered one, which is why x, y,
// x all play. Numbers 172 and -1 are refused without replacing it, so the last 5 is still a
// repeat.
TEST_F(Sounds, RepeatGuardRefusesTheSameEffectUntilTheSecondFrameAfter) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> frames;  // effects requested per frame
        std::vector<bool> accepted;            // per request, in order
    };
    const Case cases[] = {
        {"twice in one frame", {{5, 5}}, {true, false}},
        {"frames n and n+1", {{5}, {5}}, {true, false}},
        {"frames n and n+2", {{5}, {}, {5}}, {true, true}},
        {"three frames running", {{5}, {5}, {5}}, {true, false, true}},
        {"x, y, x", {{5, 6, 5}}, {true, true, true}},
        {"x, y then x next frame", {{5, 6}, {5}}, {true, true, true}},
        {"out-of-table numbers leave the guard alone", {{5, 172, -1, 5}}, {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drune::audio::moduleInit();
        audio.calls.clear();
        std::vector<bool> accepted;
        for (const auto& frame : c.frames) {
            for (int effect : frame) accepted.push_back(playSound(effect) != 0);
            endFrame();
        }
        EXPECT_EQ(accepted, c.accepted);
        // A refused request reaches the host not at all.
        const auto starts = std::count(c.accepted.begin(), c.accepted.end(), true);
        EXPECT_EQ(audio.only("createSample").size(), static_cast<size_t>(starts));
    }
}

// Rate is divided by 1024, volume and pan by 256, the latter two limited to 0..1. A setting is
// left out when the requested value is neutral (1024, 256, 128), and that is judged before
// limiting: volume 300 still sends 1.0, although that equals the neutral volume.
TEST_F(Sounds, SettingsAreConvertedAndSentInOrderAfterThePlay) {
    struct Setting {
        const char* what;
        float value;
    };
    struct Case {
        int32_t rate, volume, pan;
        std::vector<Setting> sent;
    };
    const Case cases[] = {
        {1024, 256, 128, {}},
        {512, 256, 128, {{"rate", 0.5f}}},
        {3000, 256, 128, {{"rate", 3000.0f / 1024.0f}}},  // never clamped
        {1024, 300, 128, {{"volume", 1.0f}}},
        {1024, -20, 128, {{"volume", 0.0f}}},
        {1024, 255, 128, {{"volume", 255.0f / 256.0f}}},
        {1024, 256, 0, {{"pan", 0.0f}}},
        {1024, 256, 300, {{"pan", 1.0f}}},
        {2048, 128, 192, {{"rate", 2.0f}, {"volume", 0.5f}, {"pan", 0.75f}}},
    };
    // A new effect number for each case avoids the repeat guard, and ending the frame after each
    // start keeps the ring from adding cancels to the compared calls.
    int effect = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << ", " << c.volume << ", " << c.pan);
        audio.calls.clear();
        playSound(effect++, c.rate, c.volume, c.pan);
        endFrame();
        const std::vector<Call> calls = audio.take();
        // Stops the test here if a call is missing, because calls[0], calls[1] and begin() + 2
        // below need two entries.
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0].what, "createSample");
        EXPECT_EQ(calls[1].what, "play");
        std::vector<Call> expected;
        for (const Setting& s : c.sent) expected.push_back({s.what, calls[0].source, s.value});
        EXPECT_EQ(std::vector<Call>(calls.begin() + 2, calls.end()), expected);
    }
}

// Once an effect plays, the same divisors apply but no limits: 300 / 256 = 1.171875, 3072 / 1024 =
// 3 and -64 / 256 = -0.25 reach the host as they are.
TEST_F(Sounds, OperationsOnAPlayingEffectAreNotClamped) {
    const SoundInstance inst = playSoundRaw(7);
    audio.take();
    setVolume(inst, 300);
    setRate(inst, 3072);
    setPanning(inst, -64);
    setGroup(inst, 0);
    cancel(inst);
    const std::vector<Call> expected = {
        {"volume", 1, 1.171875f}, {"rate", 1, 3.0f}, {"pan", 1, -0.25f}, {"group", 1, 0, 0}, {"cancel", 1},
    };
    EXPECT_EQ(audio.take(), expected);
    EXPECT_TRUE(active(inst));  // cancelled but not yet reported done
}

TEST_F(Sounds, InstanceNumbersStartAtOneAndKeepRising) {
    EXPECT_EQ(playSound(3), 1u);
    // The same effect in the same frame is accepted here because raw starts bypass the repeat
    // guard.
    EXPECT_EQ(playSoundRaw(3), 2u);
    cancelAllSoundEffects();
    endFrame();
    EXPECT_EQ(playSound(4), 3u);
    EXPECT_EQ(playSoundRaw(172), 0u);  // out of the table: nothing started
    EXPECT_EQ(playSoundRaw(-5), 0u);
    // 171 is the last valid table index. It gets number 4, straight after 3, so the two refused
    // requests used up no instance number; cancelling everything did not restart the count either.
    EXPECT_EQ(playSoundRaw(171), 4u);
    EXPECT_EQ(audio.only("createSample").size(), 4u);
    EXPECT_EQ(audio.sampleInfos[3], &sampleInfos[171]);
}

TEST_F(Sounds, UnknownAndRetiredNumbersMakeNoHostCall) {
    const SoundInstance inst = playSound(9);
    audio.finish(1);
    EXPECT_FALSE(active(inst));  // done, though still registered
    endFrame();
    EXPECT_EQ(audio.only("destroy"), (std::vector<Call>{{"destroy", 1}}));
    audio.calls.clear();
    // Three kinds of number without a live sound: one already retired, the 0 that a refused start
    // returns, and one never handed out.
    for (SoundInstance n : {inst, SoundInstance{0}, SoundInstance{999}}) {
        EXPECT_FALSE(active(n));
        cancel(n);
        setVolume(n, 10);
        setRate(n, 10);
        setPanning(n, 10);
        setGroup(n, 0);
    }
    EXPECT_TRUE(audio.calls.empty());
    endFrame();
    EXPECT_EQ(audio.destroyedSources.size(), 1u);  // retired once only
}

TEST_F(Sounds, LoopingEffectPlaysUntilItsOwnerCancelsIt) {
    for (Sfx loop : {51, 53, 55, 85}) {
        SCOPED_TRACE(loop);
        drune::audio::moduleInit();
        audio.calls.clear();
        const SoundInstance inst = playSoundRaw(loop);
        const int src = audio.sourceCount();
        EXPECT_EQ(audio.sampleInfos[static_cast<size_t>(src - 1)]->loopMode, 1);
        // Raw effects stay out of the ring: four more starts cancel only each other.
        for (int k = 0; k < 4; ++k) playSound(k);
        for (int frame = 0; frame < 120; ++frame) endFrame();
        EXPECT_TRUE(active(inst));
        for (const Call& c : audio.only("cancel")) EXPECT_NE(c.source, src);
        cancel(inst);
        // A cancel alone does not retire the source. The host must report it done, and the next
        // frame end then destroys it and drops the instance.
        audio.finish(src);
        endFrame();
        EXPECT_FALSE(active(inst));
        EXPECT_TRUE(audio.destroyedSources.count(src));
    }
}

// Cancelling everything empties the registry at once, so the old numbers go dead immediately,
// while the sources wait on a separate list until the host reports each one done.
TEST_F(Sounds, CancelAllForgetsAtOnceAndDestroysOnceDone) {
    const SoundInstance a = playSound(1);
    const SoundInstance b = playSound(2);
    const SoundInstance raw = playSoundRaw(85);
    audio.take();
    cancelAllSoundEffects();
    EXPECT_EQ(audio.only("cancel").size(), 3u);
    EXPECT_EQ(registeredSoundCount(), 0u);
    for (SoundInstance n : {a, b, raw}) EXPECT_FALSE(active(n));
    audio.calls.clear();
    setVolume(raw, 100);
    EXPECT_TRUE(audio.calls.empty());

    // The runner still fades them out: nothing is destroyed before it is done.
    endFrame();
    EXPECT_TRUE(audio.destroyedSources.empty());
    // Finishing 1 and 3 but not 2 shows that each waiting source is destroyed on its own, not when
    // the whole group is done.
    audio.finish(1);
    audio.finish(3);
    endFrame();
    EXPECT_EQ(audio.destroyedSources, (std::set<int>{1, 3}));
    audio.finish(2);
    endFrame();
    // A second frame end after the last source is gone must not destroy anything again; the count
    // of three destroy calls would show it.
    endFrame();
    EXPECT_EQ(audio.only("destroy").size(), 3u);
    EXPECT_EQ(forgottenSourceCount(), 0u);

    // The ring was emptied too: three new starts cancel nothing.
    audio.calls.clear();
    for (int k = 10; k < 13; ++k) playSound(k);
    EXPECT_TRUE(audio.only("cancel").empty());
}

}  // namespace
}  // namespace sfxtest
