// Option rows, the volume curve, the video settings handed to the runner,
// the start-up application and the fullscreen key's hand-back.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>

#include "configprocs.h"
#include "drune/audio/groups.h"
#include "save_host.h"
#include "save_support.h"
#include "savedata.h"

namespace {

using configprocs::configProcs;
using savedata::opts;

// Steps, applies and reloads the player's options through the `configProcs` table, whose entries
// are indexed by row constant and offer `inc`, `dec` and, for some rows, `apply`. A test writes a
// value into the global `opts`, runs a row or a start-up function, then reads the result back from
// `opts`, from the shared block or from what the fake host recorded. Because `opts` outlives a
// test, those that depend on it build a fresh host and boot the options first. `fieldOf` and
// `setField` must map a row to the same field, or the step table would compare unrelated values.
int fieldOf(int row) {
    switch (row) {
        case configprocs::rowLanguage: return opts.language;
        case configprocs::rowDifficulty: return opts.difficulty;
        case configprocs::rowFlashing: return opts.flashing;
        case configprocs::rowFullscreen: return opts.fullscreen;
        case configprocs::rowPixelScale: return opts.pixelScale;
        case configprocs::rowMusicStyle: return opts.musicStyle;
        case configprocs::rowMusicVolume: return opts.musicVolume;
        default: return opts.soundVolume;
    }
}

// Rows without a case fall to the sound volume, as in `fieldOf`, so a new row needs a case in
// both. The first four fields are narrowed to a byte, which the table's values fit.
void setField(int row, int v) {
    switch (row) {
        case configprocs::rowLanguage: opts.language = static_cast<uint8_t>(v); break;
        case configprocs::rowDifficulty: opts.difficulty = static_cast<uint8_t>(v); break;
        case configprocs::rowFlashing: opts.flashing = static_cast<uint8_t>(v); break;
        case configprocs::rowFullscreen: opts.fullscreen = static_cast<uint8_t>(v); break;
        case configprocs::rowPixelScale: opts.pixelScale = v; break;
        case configprocs::rowMusicStyle: opts.musicStyle = v; break;
        case configprocs::rowMusicVolume: opts.musicVolume = v; break;
        default: opts.soundVolume = v; break;
    }
}

// `to` and `changed` are checked separately, since a step may move the value and still return
// false.
struct StepCase {
    int row;
    bool up;
    int from, to;
    bool changed;
};

TEST(OptionRows, StepTable) {
    using namespace configprocs;
    // Language steps follow an order of their own: up goes 0, 1, 7, 2, and 6 wraps to 0, while 9
    // lies outside the cycle and becomes 0 in either direction. Pixel scale stops at 1 and 6
    // instead of wrapping. Volumes move by 5 and are held to 0..100: 95 up gives 100 and true, but
    // 96 up would be 101, so it lands on 100 and returns false. In the same way 4 down ends at 0
    // with false.
    const StepCase cases[] = {
        {rowLanguage, true, 0, 1, true},    {rowLanguage, true, 1, 7, true},
        {rowLanguage, true, 7, 2, true},    {rowLanguage, true, 4, 6, true},
        {rowLanguage, true, 6, 0, true},    {rowLanguage, false, 0, 6, true},
        {rowLanguage, false, 2, 7, true},   {rowLanguage, true, 9, 0, true},
        {rowLanguage, false, 9, 0, true},
        {rowDifficulty, true, 2, 0, true},  {rowDifficulty, true, 0, 1, true},
        {rowDifficulty, false, 0, 2, true},
        {rowFlashing, true, 1, 0, true},    {rowFlashing, false, 0, 1, true},
        {rowFullscreen, true, 0, 1, true},  {rowFullscreen, false, 1, 0, true},
        {rowPixelScale, true, 3, 4, true},  {rowPixelScale, true, 6, 6, false},
        {rowPixelScale, false, 1, 1, false}, {rowPixelScale, false, 2, 1, true},
        {rowMusicStyle, true, 1, 0, true},  {rowMusicStyle, false, 0, 1, true},
        {rowMusicVolume, true, 50, 55, true}, {rowMusicVolume, true, 95, 100, true},
        {rowMusicVolume, true, 96, 100, false}, {rowMusicVolume, false, 5, 0, true},
        {rowMusicVolume, false, 4, 0, false},
        {rowSoundVolume, true, 97, 100, false}, {rowSoundVolume, true, 100, 100, false},
        {rowSoundVolume, false, 0, 0, false},   {rowSoundVolume, false, 72, 67, true},
    };
    savetest::Host host;
    savetest::bootOptions();
    for (const StepCase& c : cases) {
        setField(c.row, c.from);
        const auto& row = configProcs[static_cast<size_t>(c.row)];
        const bool changed = c.up ? row.inc() : row.dec();
        EXPECT_EQ(fieldOf(c.row), c.to) << "row " << c.row << " from " << c.from << (c.up ? " up" : " down");
        EXPECT_EQ(changed, c.changed) << "row " << c.row << " from " << c.from;
    }
}

TEST(OptionRows, OnlyVideoAudioRowsHaveAnApply) {
    using namespace configprocs;
    // This relies on the order of the row constants: rows numbered below `rowFullscreen` must have
    // a null `apply`, so a caller has to test the pointer first.
    for (int r = 0; r < rowCount; ++r) {
        const bool expected = r >= rowFullscreen;
        EXPECT_EQ(configProcs[static_cast<size_t>(r)].apply != nullptr, expected) << r;
    }
}

TEST(OptionRows, VolumeCurve) {
    // The gain is the square of volume / 100: 70 gives 0.7 * 0.7 = 0.49. The volume is clamped
    // before squaring, otherwise -10 would come out as 0.01 and not 0.
    const std::pair<int, float> cases[] = {{70, 0.49f}, {50, 0.25f}, {100, 1.0f}, {0, 0.0f},
                                           {150, 1.0f}, {-10, 0.0f}, {5, 0.0025f}};
    for (auto [volume, expected] : cases) EXPECT_FLOAT_EQ(configprocs::calcVolume(volume), expected) << volume;
}

TEST(OptionRows, AppliesReachTheRunner) {
    using namespace configprocs;
    savetest::Host host;
    savetest::bootOptions();
    test::FakeHost& state = host;
    // Booting has already written files, so the closing check compares with this count and not
    // with zero.
    const size_t written = state.writes.size();  // the first start's

    // 6 is the upper limit, so the step returns false, yet the apply below must still hand 6 to
    // the runner.
    opts.pixelScale = 6;
    EXPECT_FALSE(configProcs[rowPixelScale].inc());
    configProcs[rowPixelScale].apply();  // applied whether or not it changed
    EXPECT_EQ(state.applyVideoSettingsCalls, 1);
    EXPECT_STREQ(state.appliedVideo.title, "Wendle");
    EXPECT_EQ(state.appliedVideo.pixelScale, 6);
    EXPECT_EQ(state.appliedVideo.fullscreen, 0);

    // Fullscreen was 0 in the settings just applied, so one step turns it on. The new value must
    // reach both the runner call and the copy in the shared block.
    configProcs[rowFullscreen].inc();
    configProcs[rowFullscreen].apply();
    EXPECT_EQ(state.appliedVideo.fullscreen, 1);
    EXPECT_EQ(host.mem().videoSettings.fullscreen, 1);

    // Group 0 takes the music volume and group 1 the sound volume, both through the squared curve:
    // 50 becomes 0.25.
    opts.musicVolume = 50;
    configProcs[rowMusicVolume].apply();
    EXPECT_FLOAT_EQ(state.groupVolume[0], 0.25f);
    opts.soundVolume = 100;
    configProcs[rowSoundVolume].apply();
    EXPECT_FLOAT_EQ(state.groupVolume[1], 1.0f);

    // Being static, the counter can be raised by a lambda without a capture. The assignment after
    // it is needed because an initializer runs once per process, so a repeated test would
    // otherwise start from the old count.
    static int restarts = 0;
    restarts = 0;
    configprocs::setSongRestart([] { ++restarts; });
    configProcs[rowMusicStyle].inc();
    configProcs[rowMusicStyle].apply();
    EXPECT_EQ(drune::audio::musicStyleId, opts.musicStyle);
    EXPECT_EQ(restarts, 1);
    // Clears the callback so that later tests do not raise this counter.
    configprocs::setSongRestart(nullptr);
    EXPECT_TRUE(state.writes.size() == written) << "stepping and applying save nothing";
}

TEST(OptionRows, VideoSettingsWaitForTheWindow) {
    savetest::Host host;
    savetest::bootOptions();
    // With a null service the settings must still be stored in the shared block, and the null
    // pointer must not be called.
    host.mem().services.applyVideoSettings = nullptr;  // no window yet
    opts.pixelScale = 2;
    configprocs::doApplyVideoSettings();
    EXPECT_EQ(host.mem().videoSettings.pixelScale, 2);
    EXPECT_STREQ(host.mem().videoSettings.title, "Wendle");
}

// `appliedFullscreen` is compared only when `appliedCalls` is not zero.
struct StartCase {
    const char* tenfoot;
    bool skipVideo;
    int optionFullscreen;
    int appliedCalls;
    int appliedFullscreen;
};

TEST(InitialOptions, StartUpTable) {
    // A yes word forces fullscreen even though the option is 0, while "off" does not cancel an
    // option of 1. With `skipVideo` set, nothing is applied whatever the word or option says.
    const StartCase cases[] = {
        {"", false, 0, 1, 0},      {"1", false, 0, 1, 1},   {"Yes", false, 0, 1, 1},
        {"off", false, 1, 1, 1},   {"1", true, 0, 0, 0},    {"", true, 1, 0, 0},
    };
    for (const StartCase& c : cases) {
        savetest::Host host;
        savetest::bootOptions();
        // Taken after the boot, so only writes made by `applyInitialOptions` would show up.
        const size_t writes = host.writes.size();
        opts.fullscreen = static_cast<uint8_t>(c.optionFullscreen);
        opts.musicStyle = 0;
        opts.musicVolume = 70;
        opts.soundVolume = 50;
        opts.pixelScale = 4;
        if (*c.tenfoot) host.env["SteamTenfoot"] = c.tenfoot;
        configprocs::applyInitialOptions(c.skipVideo);
        // The audio checks stand outside the condition below, because style and volumes must be
        // set even when video is skipped.
        EXPECT_EQ(drune::audio::musicStyleId, 0);
        EXPECT_FLOAT_EQ(host.groupVolume[0], 0.49f);
        EXPECT_FLOAT_EQ(host.groupVolume[1], 0.25f);
        EXPECT_EQ(host.applyVideoSettingsCalls, c.appliedCalls) << c.tenfoot << c.skipVideo;
        if (c.appliedCalls) {
            EXPECT_EQ(host.appliedVideo.fullscreen, c.appliedFullscreen) << c.tenfoot;
            EXPECT_EQ(host.appliedVideo.pixelScale, 4);
        }
        EXPECT_EQ(host.writes.size(), writes) << "the options are not saved here";
    }
}

TEST(InitialOptions, UnreadableTenfootWordIsFatal) {
    savetest::Host host;
    savetest::bootOptions();
    host.env["SteamTenfoot"] = "maybe";
    // "maybe" is neither a yes nor a no word, and start-up must throw instead of falling back to
    // the option.
    EXPECT_THROW(configprocs::applyInitialOptions(false), std::runtime_error);
}

TEST(FullscreenKey, RunnerToggleComesBackIntoBothFiles) {
    savetest::Host host;
    savetest::bootOptions();
    ASSERT_TRUE(savedata::writeSaveFile());  // a player with an image
    configprocs::applyInitialOptions(false);
    // The options and the shared block agree after the initial apply, so this first poll must
    // report no change.
    configprocs::detectConfigChanges();
    EXPECT_FALSE(configprocs::configChangedLastFrame);
    const size_t writes = host.writes.size();

    // Only the block is changed here, leaving `opts` at the old value. That difference is what the
    // next poll has to find.
    host.mem().videoSettings.fullscreen = 1;  // the runner's hot key
    configprocs::detectConfigChanges();
    EXPECT_TRUE(configprocs::configChangedLastFrame);
    EXPECT_EQ(opts.fullscreen, 1);
    // One write is for the image and one for "options.ini"; the two checks below look into each.
    EXPECT_EQ(host.writes.size(), writes + 2);
    // In the image the fullscreen option is the byte at 128 + 15 = 143.
    EXPECT_EQ(host.read("wendle.sav")[128 + 15], 1);
    EXPECT_NE(host.read("options.ini").find("fullscreen=true\n"), std::string::npos);

    // The first poll copied the value into `opts`, so the two agree again: the flag must drop and
    // nothing more be written.
    configprocs::detectConfigChanges();
    EXPECT_FALSE(configprocs::configChangedLastFrame) << "only for the frame of the change";
    EXPECT_EQ(host.writes.size(), writes + 2);

    // Booting again on the same host reads the options back from its files, which shows that the
    // toggle was really stored.
    savetest::bootOptions();
    EXPECT_EQ(opts.fullscreen, 1) << "the next start comes up fullscreen";
}

}  // namespace
