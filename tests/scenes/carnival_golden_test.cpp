// The carnival and the credits as the runner shows them, through the
// headless harness: the parade with the first credit lines, the pink tint
// over the fair, the statistics with the version label (plain and marked
// for a debug save, and in Arabic), the lines standing out from the parade,
// and black before the soft reset.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

constexpr uint32_t kHow = 0x300, kLanguage = 0x302, kDebug = 0x304, kSkip = 0x306, kScroll = 0x308,
                   kReplaying = 0x30A, kStats = 0x30C, kFinished = 0x30E, kFade = 0x310;

class Carnival : public ::testing::Test {
protected:
    void open(uint16_t how, uint16_t language = 0, bool debug = false, bool skip = false) {
        folder = std::make_unique<test::GameFolder>(WENDLE_DIST_DIR);
        folder->writeSavedOptions(0);
        session = std::make_unique<harness::Session>(PROBE_MODULE);
        session->block().reg16(kHow) = how;
        session->block().reg16(kLanguage) = language;
        session->block().reg16(kDebug) = debug ? 1 : 0;
        session->block().reg16(kSkip) = skip ? 1 : 0;
    }
    void TearDown() override {
        session.reset();
        folder.reset();
    }
    uint16_t word(uint32_t at) { return session->block().reg16(at); }
    void run(int frames, uint16_t keys = 0) { session->run(frames, {{session->framesRun(), keys}}); }
    void golden(const std::string& name) {
        const auto result = harness::compareWithGolden(session->picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                       GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(result.ok) << result.message;
    }
    std::unique_ptr<test::GameFolder> folder;
    std::unique_ptr<harness::Session> session;
};

TEST_F(Carnival, TheParadePassesUnderTheFirstLinesAndTurnsPink) {
    open(2);
    run(360);
    EXPECT_EQ(word(kScroll), 0) << "half a pixel a frame from 180 below";
    run(150);
    golden("carnival_opening");
    run(190);  // fully tinted, before the first replay
    EXPECT_EQ(word(kReplaying), 0);
    golden("carnival_tinted");
}

TEST_F(Carnival, StatisticsWithTheVersionLabel) {
    struct Case {
        const char* name;
        uint16_t language;
        bool debug;
    };
    for (const Case& c : {Case{"carnival_statistics", 0, false}, Case{"carnival_statistics_debug", 0, true},
                          Case{"carnival_statistics_ar", 6, false}}) {
        SCOPED_TRACE(c.name);
        open(1, c.language, c.debug, true);
        int n = 0;
        while (!word(kStats) && n++ < 2000) run(1, hw::keyDown);
        ASSERT_EQ(word(kStats), 1);
        run(700);
        EXPECT_EQ(word(kFinished), 0) << "the statistics wait for a key";
        golden(c.name);
        TearDown();
    }
}

// The luminance contrast of two colours (0x00BBGGRR): 1 for equal ones, 21
// for black on white.
double contrast(uint32_t a, uint32_t b) {
    auto luminance = [](uint32_t c) {
        auto channel = [](uint32_t v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c & 0xFF) + 0.7152 * channel(c >> 8 & 0xFF) + 0.0722 * channel(c >> 16 & 0xFF);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every letter of the credits stands out from what is right behind it: in
// frames sampled as the lines scroll over the parade, and over the thank-you
// lines and the statistics at the end in every language, each pixel of a
// letter's ink and each pixel beside it (left, right, above, below) that is
// not ink differ by a luminance ratio of at least 3. Where the text's ink is comes from its own
// layer; the colours are the picture's. Frames faded towards a replay's
// colour (everything fades there, the lines too) are not sampled.
// CREDIT_PICTURES=<folder> writes every frame sampled there, to look at.
TEST_F(Carnival, TheCreditLinesStandOutFromTheParade) {
    namespace fs = std::filesystem;
    constexpr double kLeast = 3.0;
    struct Case {
        const char* name;
        uint16_t how, language;
        bool skip;
        int frames;  // sampled every 30 frames after the first lines come up
    };
    // The credit lines are the same in every language; the thank-you lines
    // and the statistics are each language's own.
    const Case cases[] = {{"en", 2, 0, false, 2400}, {"fr", 1, 1, true, 0}, {"es", 1, 2, true, 0},
                          {"ja", 1, 3, true, 0},     {"zh", 1, 4, true, 0}, {"pt-br", 1, 5, true, 0},
                          {"ar", 1, 6, true, 0},     {"de", 1, 7, true, 0}};
    const fs::path failures = fs::path(GOLDEN_FAILURE_DIR) / "credit-contrast";
    std::string faint;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.how, c.language, false, c.skip);
        void* module = dlopen(PROBE_MODULE, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(module, nullptr);
        auto layer = reinterpret_cast<int32_t (*)(int32_t, int32_t)>(dlsym(module, "carnivalCreditPixel"));
        dlclose(module);
        ASSERT_NE(layer, nullptr);
        int samples = 0, worstCount = 0;
        double worst = 21;
        auto sample = [&] {
            if (word(kReplaying) || word(kFade)) return;
            const harness::Picture p = session->picture();
            int low = 0, inked = 0;
            double least = 21;
            for (int y = 1; y + 1 < p.height; ++y)
                for (int x = 1; x + 1 < p.width; ++x) {
                    if (layer(x, y) != 1) continue;
                    ++inked;
                    const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                    for (const auto& n : around) {
                        if (layer(n[0], n[1]) == 1) continue;
                        const double r = contrast(p.at(x, y), p.at(n[0], n[1]));
                        least = std::min(least, r);
                        low += r < kLeast;
                    }
                }
            if (!inked) return;
            ++samples;
            if (const char* pictures = std::getenv("CREDIT_PICTURES")) {
                char file[64];
                std::snprintf(file, sizeof file, "%s-%03d.png", c.name, samples);
                harness::writePng(std::string(pictures) + "/" + file, p);
            }
            if (low > worstCount) {
                worstCount = low;
                worst = least;
                fs::create_directories(failures);
                harness::writePng((failures / (std::string(c.name) + ".png")).string(), p);
            }
        };
        run(400);
        for (int f = 0; f < c.frames; f += 30) {
            run(30);
            sample();
        }
        if (c.skip) {
            // To the thank-you lines and the statistics, as fast as Down goes.
            for (int n = 0; !word(kStats) && n < 2000; ++n) {
                run(1, hw::keyDown);
                if (n % 20 == 0) sample();
            }
            for (int n = 0; n < 8; ++n) {
                run(60);
                sample();
            }
        }
        EXPECT_GT(samples, 5) << "frames with credit lines on screen";
        if (worstCount)
            faint += std::string("\n  ") + c.name + ": " + std::to_string(worstCount) +
                     " letter pixels beside colours of contrast under 3 in one frame (down to " +
                     std::to_string(worst) + ", " + (failures / (std::string(c.name) + ".png")).string() + ")";
        TearDown();
    }
    EXPECT_TRUE(faint.empty()) << "credit lines that do not stand out from what is behind them:" << faint;
}

TEST_F(Carnival, FromTheTitleItFadesToBlackAfterTheCredits) {
    open(2, 0, false, true);
    int n = 0;
    while (!word(kFinished) && n++ < 3000) run(1);
    ASSERT_EQ(word(kFinished), 1);
    run(540);
    EXPECT_EQ(session->picture().at(160, 90), 0u);
    EXPECT_EQ(session->picture().at(20, 150), 0u);
}

}  // namespace
