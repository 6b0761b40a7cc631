// The chained playthrough's tests (see chain.h). Chain/Play.Chapter/<name>
// plays one chapter from the save file of the chapter before it and leaves
// its own save file and keys in the chain's folder; CTest runs the chapters
// in story order, each after the one it starts from (the fixtures in
// CMakeLists.txt), so that the game is played from NEW GAME on with the keys
// alone. Chain/Replay.Chapter/<name> plays a recorded chapter's keys again,
// frame by frame, from the same save file: the story record holds the same
// bytes at every leg's end and the save file comes out the same, byte for
// byte, so the game is shown to follow from its inputs alone.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <span>

#include "systems/overlay/dialogue.h"
#include "tests/scripts/chain/chain.h"
#include "tests/scripts/chain/chapters.h"
#include "tests/scripts/chain/onstage.h"
#include "tests/support/module_symbol.h"

namespace {

namespace fs = std::filesystem;
using chain::Chapter;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string testName(const testing::TestParamInfo<const Chapter*>& info) { return info.param->name; }

class Play : public testing::TestWithParam<const Chapter*> {};
class Replay : public testing::TestWithParam<const Chapter*> {};

TEST_P(Play, Chapter) {
    const Chapter& c = *GetParam();
    fs::create_directories(chain::folder());
    const std::string start = chain::startSave(c);
    if (c.from) {
        ASSERT_TRUE(fs::exists(start)) << c.from << " left no save file: play it first";
    }
    fs::remove(chain::savePath(c.name));
    fs::remove(chain::keysPath(c.name));
    const auto began = std::chrono::steady_clock::now();
    chain::Player player(start);
    for (const chain::Leg& leg : c.legs) {
        SCOPED_TRACE(leg.name);
        ASSERT_TRUE(player.playLeg(c, leg));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "[ chapter  ] " << c.name << ": " << player.frames() << " frames in " << seconds << " s\n";
    std::cout << "[ onstage  ] " << c.name << ": " << player.onstage().summary() << "\n";
    const std::string unneeded = player.onstage().unneeded(c.name);
    EXPECT_TRUE(unneeded.empty()) << c.name << ": unseen lines named that excused no line:" << unneeded;
    if (HasFailure()) return;
    // The next chapter starts from the save file as the game left it.
    std::ofstream(chain::savePath(c.name), std::ios::binary) << player.saveFile();
    ASSERT_TRUE(player.log().write(chain::keysPath(c.name)));
}

TEST_P(Replay, Chapter) {
    const Chapter& c = *GetParam();
    chain::KeyLog log;
    ASSERT_TRUE(chain::KeyLog::read(chain::keysPath(c.name), log)) << c.name << " has no keys: play it first";
    const std::string expected = readFile(chain::savePath(c.name));
    ASSERT_FALSE(expected.empty());
    chain::Player player(chain::startSave(c));
    size_t mark = 0;
    uint32_t frame = 0;
    for (const chain::KeyLog::Run& run : log.runs)
        for (uint32_t n = 0; n < run.frames; ++n) {
            player.frame(run.keys, false);
            ++frame;
            for (; mark < log.marks.size() && log.marks[mark].frame == frame; ++mark) {
                const chain::KeyLog::Mark& m = log.marks[mark];
                const savedata::SaveRecord r = player.record();
                const chain::Seen s = player.seen();
                EXPECT_EQ(chain::crc32(&r, sizeof r), m.record) << "the story record after " << m.leg << " differs";
                EXPECT_TRUE(s.level == m.level && s.x == m.x && s.y == m.y)
                    << "after " << m.leg << " the player stands elsewhere: " << s.text() << ", recorded level "
                    << m.level << " at (" << m.x << ", " << m.y << ")";
            }
        }
    EXPECT_EQ(mark, log.marks.size());
    EXPECT_TRUE(player.saveFile() == expected) << "the save file after the replay differs from the recorded one";
}

// The bears' arena can be left to the east mid-fight: up through the
// galleries to the entry gallery, whose fallen floor drops the player over
// the arena again. The fight goes on with the two bears it has.
TEST(Bears, OnlyOnePairFightsWhenThePlayerFallsInAgain) {
    ASSERT_TRUE(fs::exists(chain::savePath("rumbly_core"))) << "rumbly_core left no save file: play it first";
    chain::Player player(chain::savePath("rumbly_core"));
    ASSERT_TRUE(player.play({chain::Do::carryOn}));
    auto bears = [&] {
        int n = 0;
        const chain::Seen s = player.seen();
        for (int i = 0; i < s.thingCount; ++i) n += s.things[static_cast<size_t>(i)].what == chain::Seen::Thing::bear;
        return n;
    };
    ASSERT_GT(player.seen().bossBar, 0) << "the fight is on: " << player.seen().text();
    ASSERT_EQ(bears(), 2);
    ASSERT_TRUE(player.play(chain::reach(420, 352, 32, 96))) << player.seen().text();
    ASSERT_TRUE(player.play(chain::reach(338, 680, 32, 32))) << player.seen().text();
    ASSERT_TRUE(player.play({chain::Do::settle})) << player.seen().text();
    EXPECT_GT(player.seen().bossBar, 0) << player.seen().text();
    EXPECT_EQ(bears(), 2) << player.seen().text();
}

// Mamacuda's fight before Totummy's treasure room: the east goon's wall
// keeps the player west of x 928, and the pit's floor reaches it. Were
// there a gap, a player run against the wall would drop onto the slope
// below the pit, beyond a jump's reach of the floor, with the way back
// up the slope behind the wall, while the fight goes on above him.
TEST(TreasurePit, ThePlayerRunAgainstTheEastGoonStaysOnTheFloor) {
    ASSERT_TRUE(fs::exists(chain::savePath("totummy_treasure"))) << "totummy_treasure left no save file: play it first";
    chain::Player player(chain::savePath("totummy_treasure"));
    using chain::Do;
    for (const chain::Move& m : {chain::Move{Do::carryOn}, chain::Move{Do::walk, 776}, chain::Move{Do::settle}, chain::Move{Do::door},
                                 chain::reach(232, 384, 48, 64), chain::Move{Do::settle}, chain::reach(96, 384, 16, 32).standing(),
                                 chain::Move{Do::door}})
        ASSERT_TRUE(player.play(m)) << chain::name(m) << ": " << player.seen().text();
    ASSERT_GT(player.seen().bossBar, 0) << "the fight is on: " << player.seen().text();
    constexpr int kFloorY = 1090;  // his centre standing on the pit's floor
    int lowest = 0;
    player.until(240, [](const chain::Seen&) -> chain::Keys { return chain::kRight; },
                 [&](const chain::Seen& s) {
                     lowest = std::max(lowest, s.y);
                     return false;
                 });
    const chain::Seen s = player.seen();
    EXPECT_GE(s.x, 900) << "he ran to the wall: " << s.text();
    EXPECT_EQ(lowest, kFloorY) << "he dropped below the pit's floor: " << s.text();
    EXPECT_TRUE(s.has(chain::Seen::bFloor) && s.y == kFloorY) << s.text();
}

// A hero too big to be swallowed whole who jumps into the davo's pit is
// chomped, as Wilbo warns: he dies there and comes back in the village,
// never inside the davo.
TEST(DavoPit, ABigHeroJumpingInIsChompedNotSwallowed) {
    ASSERT_TRUE(fs::exists(chain::savePath("wytchberg_davo"))) << "wytchberg_davo left no save file: play it first";
    chain::Player player(chain::savePath("wytchberg_davo"));
    using chain::Do;
    for (const chain::Move& m : {chain::Move{Do::carryOn}, chain::custom("the ship to Wytchberg", chain::toWytchberg), chain::eastRound(200)})
        ASSERT_TRUE(player.play(m)) << chain::name(m) << ": " << player.seen().text();
    ASSERT_FALSE(player.seen().has(chain::Seen::bSmall));
    constexpr int kVillage = 46, kDavo = 48, kDead = 2;
    bool died = false, inside = false;
    player.until(
        900, [](const chain::Seen& s) -> chain::Keys { return s.mode == kDead ? 0 : chain::kRight; },
        [&](const chain::Seen& s) {
            died = died || s.mode == kDead;
            inside = inside || s.level == kDavo;
            return inside || (died && s.level == kVillage && s.mode != kDead && !s.has(chain::Seen::bChanging));
        });
    EXPECT_TRUE(died) << player.seen().text();
    EXPECT_FALSE(inside) << player.seen().text();
}

// The old laboratory's window in the Rudodir mission, a story the chain from
// NEW GAME does not reach: from the save the mission holds on the way into
// the laboratory's hall once the council was spied on, Rudodir walks into the
// hall, and the goons the script puts at the window, the line after them and
// the script's end are looked at as in every chapter (onstage.h).
constexpr const char* kLaboratory = "the laboratory";

std::string laboratorySave() {
    constexpr uint8_t kCouncilSpied = 1u << 5, kSentOn = 1u << 6;  // modeFlags
    constexpr uint16_t kIntoTheLaboratory = 12;                     // the level point
    return chain::makeSave(chain::folder() + "/laboratory.sav", kLaboratory, [&](void* module, savedata::SaveRecord& r) {
        auto* mission = reinterpret_cast<void (*)()>(test::findModuleSymbol(module, "_ZN8savedata21prepCropetMissionSaveEv"));
        if (!mission) return false;
        mission();
        r.modeFlags = static_cast<uint8_t>(r.modeFlags | kCouncilSpied | kSentOn);
        r.savePoint = kIntoTheLaboratory;
        return true;
    });
}

// Right, into the hall, until its script runs; then as long as it does.
void intoTheLaboratory(chain::Player& player) {
    constexpr int kTheHall = 1296;  // the trigger into the laboratory's hall
    player.onstage().leg(kLaboratory, "the goons at the window");
    ASSERT_TRUE(player.play({chain::Do::carryOn})) << player.seen().text();
    ASSERT_TRUE(player.until(600, [](const chain::Seen&) -> chain::Keys { return chain::kRight; },
                             [](const chain::Seen& s) { return s.has(chain::Seen::bScript); }))
        << player.seen().text();
    ASSERT_GE(player.seen().x, kTheHall - 32) << player.seen().text();
    ASSERT_TRUE(player.play({chain::Do::settle})) << player.seen().text();
}

TEST(Laboratory, TheGoonsAtTheWindowStandOnTheFloor) {
    const std::string save = laboratorySave();
    ASSERT_FALSE(save.empty());
    chain::Player player(save);
    intoTheLaboratory(player);
    std::cout << "[ onstage  ] " << kLaboratory << ": " << player.onstage().summary() << "\n";
    EXPECT_GE(player.onstage().measured("Goon"), 3) << "the three goons at the window were not measured on their floor";
    const std::string unneeded = player.onstage().unneeded(kLaboratory);
    EXPECT_TRUE(unneeded.empty()) << "unseen lines named that excused no line:" << unneeded;
}

// The look at the feet as the story plays sees the goons at the window
// planted: drawn sunk into the floor, whether they stay, or go a few frames
// after they come to rest in view (judged on the frames they had; the first
// of them goes before the camera shows its feet, so only two are judged).
// A name in the table of those gone early excuses the one goon it names,
// not the other of its kind in its chapter.
TEST(Laboratory, TheLookAtTheFeetSeesPlantedGoons) {
    const std::string save = laboratorySave();
    ASSERT_FALSE(save.empty());
    const chain::GoneEarly oneGoon[] = {
        {kLaboratory, "Goon", -1, 1498, 1600, "planted: the one goon at the window named gone early"}};
    struct Case {
        const char* what;
        int sink, leaveAfter;
        std::span<const chain::GoneEarly> named;  // those gone early
        const char* seen;  // in a failure that names a Goon
        int goons;         // so failed
    };
    const Case cases[] = {
        {"sunk 3 px", 3, 0, {}, "in the floor; so still after 48 frames", 3},
        {"sunk 3 px, gone once drawn at rest for 12 frames", 3, 12, {}, "frames it had before it went (gone from the screen)", 2},
        {"sunk 3 px, gone once drawn at rest for 12 frames, one of them named gone early", 3, 12, oneGoon,
         "frames it had before it went (gone from the screen)", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        testing::TestPartResultArray failures;
        std::string unneeded;
        {
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            chain::Player player(save);
            player.onstage().plant("Goon", k.sink, k.leaveAfter);
            player.onstage().goneEarlyNames(k.named);
            intoTheLaboratory(player);
            unneeded = player.onstage().unneeded(kLaboratory);
        }
        EXPECT_EQ(unneeded, "") << "the goon named gone early, not excused";
        int seen = 0;
        for (int i = 0; i < failures.size(); ++i) {
            const std::string m = failures.GetTestPartResult(i).message();
            std::cout << "[ planted  ] " << k.what << ": " << m.substr(m.find('\n') + 1) << "\n";
            seen += m.find("Goon") != std::string::npos && m.find(k.seen) != std::string::npos;
        }
        EXPECT_EQ(seen, k.goons) << "the planted goons, each seen";
    }
}

// The speakers' table (tests/content/feet/probe/speakers.cpp) has a row for
// the name tag of every speaker of the dialogue box's avatar table: the look
// at a line never guesses who its speaker is.
TEST(Speakers, EveryNameTagOfTheAvatarTableHasARow) {
    chain::Player player("");
    EXPECT_EQ(player.onstage().untabled(systems::overlay::dialogue::kSpeakerCount), "") << "the speakers without a row";
}

// The switches (chain.h): the chain's sources read no environment variable
// but through setting(), and name none that the list leaves out; the list
// names none that nothing reads.
TEST(Switches, TheListHoldsEveryVariableTheChainReads) {
    std::set<std::string> listed;
    for (const chain::Switch& s : chain::kSwitches) listed.insert(s.name);
    std::set<std::string> read;
    int getenvs = 0;
    const std::regex quoted("\"(CHAIN_[A-Z0-9_]+)\""), reads("getenv\\(");
    for (const auto& entry : fs::directory_iterator(WENDLE_SOURCE_DIR "/tests/scripts/chain")) {
        const std::string text = readFile(entry.path().string());
        // (This file's tests set and put back the switches themselves.)
        if (entry.path().filename() != "chain_test.cpp")
            getenvs += static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), reads), std::sregex_iterator()));
        if (entry.path().filename() == "chain.h") continue;  // the list itself
        for (auto m = std::sregex_iterator(text.begin(), text.end(), quoted); m != std::sregex_iterator(); ++m) {
            const std::string variable = (*m)[1].str();
            read.insert(variable);
            EXPECT_TRUE(listed.count(variable)) << entry.path().filename() << " reads " << variable << ", which chain.h does not list";
        }
    }
    EXPECT_EQ(getenvs, 1) << "the chain reads the environment elsewhere than in chain::setting()";
    for (const std::string& s : listed) EXPECT_TRUE(read.count(s)) << s << " is listed, but nothing reads it";
    EXPECT_THROW(chain::setting((std::string("CHAIN_") + "NOT_LISTED").c_str()), std::logic_error);
}

// A test that plays under a switch that weakens a check fails as its player
// goes, once for each such switch, naming it; the switches that only show or
// vary a run leave it alone, and a switch set to 0 or to nothing is off.
TEST(Switches, APlayerUnderAWeakeningSwitchFailsItsTest) {
    // The switches as the run was started with them, put back at the end.
    std::map<std::string, std::optional<std::string>> before;
    for (const chain::Switch& s : chain::kSwitches) {
        const char* v = std::getenv(s.name);
        before[s.name] = v ? std::optional<std::string>(v) : std::nullopt;
        unsetenv(s.name);
    }
    int weakening = 0;
    for (const chain::Switch& s : chain::kSwitches) {
        if (!s.weakens) continue;
        SCOPED_TRACE(s.name);
        ++weakening;
        setenv(s.name, "1", 1);
        EXPECT_NONFATAL_FAILURE({ chain::Player player(""); }, std::string(s.name) + " is set");
        for (const char* off : {"0", ""}) {
            setenv(s.name, off, 1);
            EXPECT_FALSE(chain::on(s.name));
        }
        unsetenv(s.name);
    }
    EXPECT_GE(weakening, 1);
    for (const chain::Switch& s : chain::kSwitches)
        if (!s.weakens) setenv(s.name, "1", 1);
    testing::TestPartResultArray failures;
    {
        testing::ScopedFakeTestPartResultReporter reporter(testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                           &failures);
        chain::refuseWeakeningSwitches();
    }
    EXPECT_EQ(failures.size(), 0) << failures.GetTestPartResult(0).message();
    for (const auto& [name, value] : before)
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
}

INSTANTIATE_TEST_SUITE_P(Chain, Play, testing::ValuesIn(chain::chapters()), testName);
INSTANTIATE_TEST_SUITE_P(Chain, Replay, testing::ValuesIn(chain::chapters()), testName);

}  // namespace
