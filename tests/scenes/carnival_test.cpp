// The credits and the carnival in-process through the game's own frame: the
// scroll's start, speed tiers and limits, the eleven replays each resuming on
// the same line with the same picture, the statistics and the version label,
// and the carnival's achievement, prize rider, suspend and resume, and its
// fade and soft reset once the credits are done.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "drune/fonts.h"
#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "booted_game_test.h"
#include "gameinput.h"
#include "korri/block.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/pal_manager.h"
#include "korri/tte/surface.h"
#include "korri/tte/writer.h"
#include "locations.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scenes/cutscene_carnival.h"
#include "scenes/cutscene_fmv.h"
#include "systems/credits.h"
#include "systems/fmv.h"
#include "tasks.h"
#include "wendle/main.h"

namespace {

namespace cr = systems::credits;
namespace carnival = scenes::cutscene_carnival;
namespace ds = drune::scenes;

constexpr int kRing = 256;

class Credits : public test::BootedGameTest {
protected:
    // The carnival, reached as the story's end (with statistics) or from
    // the title (without).
    void open(bool statistics) {
        if (statistics)
            goToCreditsViaFinalCutscene();
        else
            goToCreditsViaMainMenu();
        frame();
        ASSERT_EQ(ds::currentScene, &carnival::Cutscene_Carnival);
        ASSERT_NE(cr::state.creditsSys, nullptr);
    }
    cr::CreditsSys& credits() { return *cr::state.creditsSys; }
    int64_t top() { return credits().position / 256; }

    // Pixel (x, y) of the ring of tiles the credits write into.
    unsigned ringPixel(int x, int y) {
        const cr::CreditsSys& s = credits();
        const uint8_t* tiles = korriGetTileMem() + s.charBlock * 0x8000 + (s.tileBase + 1) * 32;
        const int ry = ((y % kRing) + kRing) % kRing;
        const uint8_t* tile = tiles + ((x / 8) * 32 + ry / 8) * 32;
        const uint8_t b = tile[(ry % 8) * 4 + (x % 8) / 2];
        return x % 2 ? b >> 4 : b & 15;
    }
    // The ring's rows from y to y + h (ring pixels), as one string.
    std::string ringRows(int64_t y, int h) {
        std::string out;
        for (int64_t r = y; r < y + h; ++r)
            for (int x = 0; x < kRing; ++x) out += static_cast<char>('0' + ringPixel(x, static_cast<int>(r)));
        return out;
    }
    bool inkIn(int64_t y, int h, int x0, int x1) {
        for (int64_t r = y; r < y + h; ++r)
            for (int x = x0; x < x1; ++x)
                if (ringPixel(x, static_cast<int>(r))) return true;
        return false;
    }

    // Runs until the credits write the statistics marker, skipping straight
    // to the last lines.
    void skipToTheEnd() {
        cr::CreditsSys& s = credits();
        s.writeIndex = s.viewIndex = cr::kSlowFrom;
        s.writeY = s.viewY = top() + 150;
    }
};

TEST_F(Credits, StartBelowTheScreenAndScrollHalfAPixelAFrame) {
    open(false);
    // Shown and updated once.
    EXPECT_EQ(credits().position, cr::kStartPosition + cr::kStartSpeed);
    EXPECT_EQ(credits().tier, 1u);
    EXPECT_EQ(credits().limit, cr::kNoLimit);
    EXPECT_EQ(credits().writeY, cr::kStartY);
    frames(99);
    EXPECT_EQ(credits().position, cr::kStartPosition + 100 * cr::kStartSpeed);
    EXPECT_EQ(credits().speed, cr::kStartSpeed);
    // The first line comes in from the bottom of the screen: the title, centred.
    while (credits().writeIndex == 0) frame();
    EXPECT_TRUE(inkIn(cr::kStartY, 12, 100, 156));
    EXPECT_FALSE(inkIn(cr::kStartY, 12, 0, 60));
}

TEST_F(Credits, DownSpeedsUpToTheTiersTopSpeedAndUpHoldsTheScroll) {
    struct Case {
        const char* name;
        int32_t position;  // pixels
        uint64_t tier;
        uint16_t key;
        int32_t speedBefore;
        int32_t speedAfter;  // after 60 frames
    };
    const Case cases[] = {
        {"down before the text has started", -100, 1, hw::keyDown, 128, 128},
        {"down, tier 0", 10, 0, hw::keyDown, 128, 384},
        {"down, tier 1", 10, 1, hw::keyDown, 128, 1024},
        {"down, tier 2", 10, 2, hw::keyDown, 128, 1792},
        {"down, a tier past the last", 10, 3, hw::keyDown, 128, 1024},
        {"up within the first 100 pixels", 50, 1, hw::keyUp, 128, 128},
        {"up stops the scroll", 200, 1, hw::keyUp, 128, 0},
        {"up from top speed", 200, 2, hw::keyUp, 1792, 0},
        {"let go: back to half a pixel", 200, 2, 0, 1792, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartModules();
        wendle::boot();
        frame();
        open(false);
        cr::CreditsSys& s = credits();
        s.position = c.position * 256;
        s.tier = c.tier;
        s.speed = c.speedBefore;
        s.writeIndex = s.viewIndex = cr::kRecordCount;  // nothing to write: the tier stays
        s.statsShown = 1;
        frame(c.key);
        if (c.key == hw::keyUp && c.position > 100 && c.speedBefore > 128) {
            EXPECT_EQ(s.speed, 128) << "at once";
        }
        if (c.key == hw::keyDown && c.position > 0) {
            EXPECT_EQ(s.speed, std::min(c.speedBefore + 51, c.speedAfter));
        }
        frames(59, c.key);
        EXPECT_EQ(s.speed, c.speedAfter);
    }
}

TEST_F(Credits, TheTableHoldsItsControlRecordsInPlace) {
    EXPECT_EQ(cr::creditTable[cr::kFastFrom].kind, cr::ckTier2);
    EXPECT_EQ(cr::creditTable[cr::kSlowFrom].kind, cr::ckTier0);
    EXPECT_EQ(cr::creditTable[cr::kThankYouAt].kind, cr::ckThankYou);
    EXPECT_EQ(cr::creditTable[cr::kAwakeAt].kind, cr::ckAreYouAwake);
    EXPECT_EQ(cr::creditTable[cr::kStatisticsAt].kind, cr::ckEnd);
    const uint8_t stats[8] = {cr::ckCompletionLabel, cr::ckCompletionValue, cr::ckFriendsLabel, cr::ckFriendsValue,
                              cr::ckItemsLabel,      cr::ckItemsValue,      cr::ckTimeLabel,    cr::ckTimeValue};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(cr::creditTable[cr::kFirstStatistic + i].kind, stats[i]) << i;
    const uint8_t replays[11] = {0, 1, 3, 4, 5, 6, 7, 8, 10, 11, 12};
    int found = 0;
    for (int64_t i = 0; i < cr::kRecordCount; ++i) {
        const cr::CreditRecord& r = cr::creditTable[i];
        if (r.kind != cr::ckReplayVideo && r.kind != cr::ckReplayInEngine) continue;
        ASSERT_LT(found, 11);
        EXPECT_EQ(i, cr::kReplayRecords[found]);
        EXPECT_EQ(r.scene, replays[found]);
        EXPECT_EQ(r.kind, i == cr::kInEngineReplayRecord ? cr::ckReplayInEngine : cr::ckReplayVideo);
        ++found;
    }
    EXPECT_EQ(found, 11);
    EXPECT_EQ(cr::creditTable[0].marginTop, 224);
}

// The credits' opening line and the README count the same thing the same
// way: the planets a player flies to, as the world map's places name them
// (Echelon's four districts are one planet).
TEST(CreditsCount, ThePlanetsAreCountedAsTheWorldMapNamesThem) {
    std::set<std::string> planets;
    for (int l = 1; l < locations::kLocationCount; ++l)
        planets.insert(drune::translations::getText(static_cast<uint16_t>(txtPlNone + locations::getPlanet(l)), 0));
    EXPECT_EQ(planets.size(), 12u) << "the world map's planets";
    const char* const words[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
                                 "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen",
                                 "seventeen", "eighteen", "nineteen", "twenty"};
    // The number word before "planets" in a text.
    auto counted = [&](const std::string& text) {
        std::smatch m;
        if (!std::regex_search(text, m, std::regex(R"((\w+)\s+planets)"))) return -1;
        for (int n = 0; n <= 20; ++n)
            if (m[1] == words[n]) return n;
        return -1;
    };
    EXPECT_EQ(counted(cr::creditTable[1].text), static_cast<int>(planets.size())) << cr::creditTable[1].text;
    std::ifstream readme(std::string(WENDLE_SOURCE_DIR) + "/README.md");
    std::stringstream text;
    text << readme.rdbuf();
    std::string flat = text.str();
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    EXPECT_EQ(counted(flat), static_cast<int>(planets.size())) << "the README's count";
}

// Every credit line written as a pair fits its half of the row, so none of
// them falls back to two centred rows.
TEST_F(Credits, ForcedPairsOfTheCreditLinesFitSideBySide) {
    TTC measure{};
    TTC* previous = tte_get_context();
    tte_set_context(&measure);
    tte_init_base(&SmallFont, nullptr, nullptr);
    auto width = [](const cr::CreditRecord& r) {
        tte_set_font(r.heading ? &DialogueFont : &SmallFont);
        return tte_get_text_size(r.text).x;
    };
    int pairs = 0;
    for (int64_t i = 0; i + 1 < cr::kRecordCount; ++i) {
        const cr::CreditRecord& r = cr::creditTable[i];
        if (r.kind != cr::ckText || !r.pair) continue;
        ++pairs;
        EXPECT_LE(width(r), 127) << r.text;
        EXPECT_LE(width(cr::creditTable[i + 1]), 127) << cr::creditTable[i + 1].text;
    }
    EXPECT_GT(pairs, 20);
    tte_set_context(previous);
}

// Every replay: the scroll stops on the line it had reached, the replayed
// scene runs as a subscene over the carnival, and on its end every line of
// the screen is written again exactly where it was.
TEST_F(Credits, EachReplayResumesOnTheSameLineWithTheSamePicture) {
    open(true);
    const ds::SceneObj* last = nullptr;
    for (int replay = 0; replay < 11; ++replay) {
        SCOPED_TRACE(replay);
        int n = 0;
        while (ds::status != ds::ssBeginSubscene && n++ < 20000) frame(hw::keyDown);
        ASSERT_EQ(ds::status, ds::ssBeginSubscene);
        const ds::SceneObj* scene = ds::nextScene;
        ASSERT_NE(scene, last) << "a new replay";
        last = scene;
        const uint8_t index = cr::creditTable[cr::kReplayRecords[replay]].scene;
        EXPECT_EQ(scene, cr::replaySceneFor(index));
        EXPECT_EQ(cr::state.creditsSys->replayScene, scene);
        EXPECT_TRUE(systems::fmv::muteFMV);

        const int64_t at = top(), line = credits().viewIndex;
        const int32_t speed = credits().speed;
        const std::string before = ringRows(at + 16, 164);
        frame();
        EXPECT_EQ(ds::currentScene, scene);
        // The carnival gave its sprites back.
        for (const carnival::Figure& f : carnival::state.record.figures) EXPECT_FALSE(f.holding);
        n = 0;
        while (ds::parentScene && n++ < 5000) frame();
        ASSERT_EQ(ds::currentScene, &carnival::Cutscene_Carnival) << "the replay ended";
        EXPECT_EQ(credits().viewIndex, line);
        EXPECT_LE(top() - at, speed / 256 + 1) << "one frame's scroll at most";
        EXPECT_EQ(ringRows(at + 16, 164), before);
        for (const carnival::Figure& f : carnival::state.record.figures) EXPECT_TRUE(f.holding);
        n = 0;
        while (credits().replaying && n++ < 100) frame();
        EXPECT_FALSE(systems::fmv::muteFMV);
        EXPECT_EQ(systems::fmv::fmvFadeColor, 0);
    }
}

TEST_F(Credits, AReplayIndexOutsideTheTableIsSkippedWithALogLine) {
    open(false);
    EXPECT_EQ(cr::replaySceneFor(14), nullptr);
    EXPECT_EQ(cr::replaySceneFor(200), nullptr);
    EXPECT_EQ(cr::replaySceneFor(12), &scenes::cutscene_fmv::Cutscene_FMV_Xeno);
    const cr::CreditRecord wrong = {"", cr::ckReplayVideo, 0, 0, 0, 0, 0, 20, 0};
    host.clearLog();
    cr::beginReplay(credits(), wrong, 500);
    EXPECT_TRUE(host.loggedContaining("replay 20")) << "logged";
    frames(30);
    EXPECT_EQ(ds::status, ds::ssIdle);
    EXPECT_EQ(credits().replaying, 0);
}

struct StatsCase {
    const char* name;
    uint8_t language;
    uint32_t frames;
    const char* time;
    const char* items;
    const char* friends;
};

TEST_F(Credits, StatisticsAreFormattedAsTheLanguageReadsThem) {
    const StatsCase cases[] = {
        {"english", 0, (2 * 3600 + 61) * 60 + 30, "2:01:01.500", "37/124", "12/67"},
        {"hours capped", 0, 0xFFFFFFFFu, "9999:", "37/124", "12/67"},
        {"arabic", 6, 59, "0:00:00.983", "37/124", "12/67"},
    };
    for (const StatsCase& c : cases) {
        SCOPED_TRACE(c.name);
        restartModules();
        wendle::boot();
        frame();
        setLanguage(c.language);
        savedata::state.playtime = c.frames;
        savedata::sav.pickupCount = 37;
        savedata::sav.friendCount = 12;
        open(true);
        const cr::CreditsSys& s = credits();
        EXPECT_EQ(std::string(s.time).rfind(c.time, 0), 0u) << s.time;
        EXPECT_STREQ(s.items, c.items);
        EXPECT_STREQ(s.friends, c.friends);
        const int pct = static_cast<int>(tasks::getCompletionPct());
        EXPECT_EQ(std::string(s.completion), c.language == 6 ? "%" + std::to_string(pct) : std::to_string(pct) + "%");
    }
}

// With statistics the scroll stops 214 pixels below where the marker was
// met, the version label rises, and confirm finishes the credits.
TEST_F(Credits, StatisticsStopTheScrollUntilConfirm) {
    open(true);
    skipToTheEnd();
    int n = 0;
    while (!credits().statsShown && n++ < 2000) frame();
    ASSERT_TRUE(credits().statsShown);
    EXPECT_EQ(credits().limit, (top() + 214) * 256);
    const int32_t limit = credits().limit;
    frames(2000, hw::keyDown);
    EXPECT_EQ(credits().position, limit) << "never past the limit";
    EXPECT_FALSE(credits().finished);
    frames(20);
    EXPECT_EQ(credits().versionPos.y, 168) << "the version label has risen";
    EXPECT_EQ(credits().versionPos.x, 4);
    // The four statistic rows: label on the left, value on the right.
    const int64_t statsY = credits().writeY - 4 * 16;
    EXPECT_TRUE(inkIn(statsY, 12, 8, 120));
    EXPECT_TRUE(inkIn(statsY, 12, 136, 250));
    confirm();
    EXPECT_TRUE(cr::creditsFinished());
    EXPECT_EQ(credits().limit, cr::kNoLimit);
    EXPECT_EQ(credits().tier, 2u);
    frames(20);
    EXPECT_EQ(credits().versionPos.y, 180) << "and sinks again";
}

// The time row: in English the label ("Time") stands left and the wider
// value right; in Arabic they change sides.
TEST_F(Credits, ArabicStatisticsChangeSides) {
    for (uint8_t language : {uint8_t{0}, uint8_t{6}}) {
        SCOPED_TRACE(static_cast<int>(language));
        restartModules();
        wendle::boot();
        frame();
        setLanguage(language);
        open(true);
        skipToTheEnd();
        int n = 0;
        while (credits().writeIndex < cr::kRecordCount && n++ < 3000) frame(hw::keyDown);
        ASSERT_EQ(credits().writeIndex, cr::kRecordCount);
        const int64_t row = credits().writeY - 16;
        int left = 0, right = 0;
        for (int x = 0; x < 256; ++x)
            if (inkIn(row, 12, x, x + 1)) ++(x < 128 ? left : right);
        if (language == 6)
            EXPECT_GT(left, right);
        else
            EXPECT_GT(right, left);
    }
}

TEST_F(Credits, VersionLabelReadsTheVersionAndMarksADebugSave) {
    struct Case {
        uint8_t debug;
        const char* text;
    };
    for (const Case& c : {Case{0, "1.1 PC"}, Case{1, "1.1 PC DEBUG"}}) {
        SCOPED_TRACE(c.text);
        restartModules();
        wendle::boot();
        frame();
        savedata::sav.debugSaveMark = c.debug;
        open(true);
        EXPECT_STREQ(credits().version, c.text);
        EXPECT_EQ(credits().versionPos, (drune::types::Vec2i{4, 180}));
        EXPECT_TRUE(credits().versionLabel.attr0 & (1u << 10)) << "semi-transparent";
        const uint16_t* bank = korri::kit::pal_manager::colorBuf + 256 + 16 * credits().versionBank;
        EXPECT_EQ(bank[1], 0x0000);
        EXPECT_EQ(bank[2], 0x4210);
    }
}

// ---- the carnival

TEST_F(Credits, CarnivalReportsItsAchievementWhenItOpens) {
    open(false);
    EXPECT_NE(std::find(host.storefront.begin(), host.storefront.end(), "ACH_PROGRESS_CARNIVAL"),
              host.storefront.end());
}

using R = savedata::SaveRecord;
void setBits(uint8_t* set, std::initializer_list<int> ids) {
    for (int k : ids) set[k / 8] = static_cast<uint8_t>(set[k / 8] | 1u << (k % 8));
}

// A record where every task is finished.
void everythingDone(R& r) {
    std::memset(&r, 0, sizeof r);
    for (int k = 0; k <= 123; ++k) setBits(r.pickupHave, {k}), setBits(r.pickupUsed, {k});
    setBits(r.questDone, {26, 27, 29, 33, 36, 37, 38, 41, 64, 65, 66, 68, 69, 70, 84, 88, 89, 93, 94, 102, 106});
    r.croxcoFlags = 0x1E0;
    r.totummyFlags = 1 << 3 | 1 << 14;
    r.resonarionFlags = 1 << 2 | 1 << 3;
    r.cactusBits = 0x1F;
    setBits(r.friendBits, {24, 37, 62});
    r.switchFlags = 1 << 20 | 1 << 14;
    r.wytchbergFlags = 1 << 11 | 1 << 12;
    r.lunarPenStage = 10;
    r.echelonFlags = 1 << 5 | 1 << 8;
    r.xenolithStage = 5;
    r.coreStage = 4;
    r.friendCount = 67;
    r.pickupCount = 124;
    r.captureCount = 19;
    r.capturedSpecies = 1 << 18;
    r.fishKindsCaught = 0xFFF;
    r.minesweeperWins = 5;
    r.checkpointsActivated = (uint64_t{1} << 38) - 1;
    r.shardBoxesBroken = 0x3FFFFFFF;
}

TEST_F(Credits, ThePrizeRiderJoinsOnlyAtFullCompletion) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        restartModules();
        wendle::boot();
        frame();
        if (complete) everythingDone(savedata::sav);
        ASSERT_EQ(tasks::getCompletionPct() == 100, complete);
        open(false);
        const carnival::Figure& rider = carnival::state.record.figures[carnival::kCrownFigure];
        const carnival::Figure& ship = carnival::state.record.figures[carnival::kShipFigure];
        EXPECT_EQ(rider.hidden, !complete);
        EXPECT_EQ(rider.phase, ship.phase - 625);
        // Over a whole pass of the parade the rider's tiles show up on screen
        // only when every task is done.
        const uint32_t tile = rider.attr2[0] & 0x7FF;
        bool seen = false;
        for (int i = 0; i < 1900 && !seen; ++i) {
            frame();
            for (int k = 0; k < 256; ++k) {
                const OBJ_ATTR& o = korri::kit::oamMem()[k];
                if ((o.attr2 & 0x7FF) == tile && ((o.attr0 >> 8) & 3) != 2) seen = true;
            }
        }
        EXPECT_EQ(seen, complete);
    }
}

TEST_F(Credits, CarnivalTintsTowardsPinkFromFrame500) {
    open(false);
    frames(498);
    EXPECT_EQ(carnival::state.record.tint, 0);
    frame();
    EXPECT_EQ(carnival::state.record.tintTarget, 128);
    EXPECT_EQ(drune::systems::fader::fadeColor, carnival::kTintColour);
    EXPECT_TRUE(drune::systems::fader::lockFadeColor);
    frames(200);
    EXPECT_EQ(carnival::state.record.tint, 128);
}

// From the title the credits end at the statistics marker: no key is
// needed, the carnival fades and the game soft-resets.
TEST_F(Credits, FromTheTitleTheCarnivalFadesAndSoftResetsAfterTheCredits) {
    open(false);
    skipToTheEnd();
    int n = 0;
    while (!cr::creditsFinished() && n++ < 3000) frame();
    ASSERT_TRUE(cr::creditsFinished());
    EXPECT_EQ(credits().statsShown, 0);
    int frames = 0;
    while (!host.mem().softResetRequest && frames < 1000) frame(), ++frames;
    EXPECT_EQ(host.mem().softResetRequest, 1);
    EXPECT_GE(frames, 399 + 128) << "the end counter's 400 frames, then the slow fade";
    EXPECT_EQ(drune::systems::fader::fadeColor, 0) << "to black, not to the tint";
    EXPECT_FALSE(drune::systems::fader::lockFadeColor);
}

}  // namespace

