// The outpost chapter played from NEW GAME through the headless harness, on
// the real game and the runner's keyboard: the title, the opening and the
// crash, the first talk in the observatory, the way down into the basement,
// the jet lesson and the trick, the button, the creatures, the three gates
// with a spare part behind each and their altars, the repair back in the
// observatory, the farewell outside and the ship's take-off to the world
// map. The route is a table of moves a player makes (walk to a place, go
// through a door, reach a trigger), each until its goal holds; every line a
// script says and every item shown is confirmed as it waits. A reach goes
// hop by hop: the levels' traversal finds the way from where the player
// stands at rest, the first hop's keys are played until he is at rest again,
// and the way is found again from where he stops. After each leg the story
// bytes are checked as the game holds them (the stage, the ability set, the
// parts held, the unlocked locations), the save file where the leg ends on a
// save, and a golden picture is taken.
//
// Reading a failure: "<leg>: move <n> did not get there" names the move that
// ran out of frames or hops and where the player stood ("no way to ..." when
// the traversal found none: a wall, a shut door or an ability gone); a wrong
// stage byte after a leg means a script on the way did not run or did not
// move the story; a golden mismatch writes the pictures into
// golden-failures/. With OUTPOST_PLAYTHROUGH_DUMP set to a folder every 10th
// frame is written there; with OUTPOST_PLAYTHROUGH_HOPS set every hop is
// printed with where the traversal expects it to land, which shows where the
// game and the traversal part ways (a hop that lands elsewhere again and
// again, or a player put back after a hurt).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "systems/leveldata.h"
#include "tests/harness/harness.h"
#include "tools/levels/reach/traversal.h"
#include "wendle/savedata_record.h"

namespace {

// The probe's words (tests/scripts/probe/playthrough_probe.cpp).
constexpr uint32_t kLevelWord = 0x300, kXWord = 0x302, kYWord = 0x304, kBitsWord = 0x306, kStageWord = 0x308,
                   kFlagsWord = 0x30A, kAbilityWord = 0x30C, kPartsWord = 0x30E, kSpeedWord = 0x310,
                   kLocationsWord = 0x312;
enum : uint16_t {
    bFloor = 1,
    bScript = 2,
    bLine = 4,
    bPopup = 8,
    bLocked = 16,
    bWallRight = 32,
    bWallLeft = 64,
    bChanging = 128,
    bWorldMap = 256,
};

struct Seen {
    int level = -1;  // -1: no player
    int x = 0, y = 0;
    uint16_t bits = 0;
    int stage = 0, flags = 0, ability = 0, parts = 0;
    int vx = 0;  // the speed across, 24.8
    int locations = 0;
    bool has(uint16_t b) const { return (bits & b) != 0; }
    std::string text() const {
        std::ostringstream o;
        o << "level " << level << " at (" << x << ", " << y << ") bits " << bits << ", stage " << stage << ", flags "
          << flags << ", abilities " << ability << ", parts " << parts << ", locations " << locations;
        return o.str();
    }
};

enum class Do : uint8_t {
    newGame,  // the title's NEW GAME on the first file, then the opening until the player is in
    settle,   // until no script runs, the input is free, the scene is still and the player stands at rest
    walk,     // towards x until there, jumping where a wall stands in the way
    jump,     // towards x, jumping at once (the jump held `hold` frames), until he lands
    door,     // Up held at a door until another level is up, then settle
    reach,    // until the player touches the goal, hop by hop as the level's traversal finds the way
    stage,    // until outpostStage is x (lines confirmed), then settle
    board,    // Up held at the ship until the world map waits for a choice
};

struct Move {
    Do what;
    int x = 0;
    int hold = 12;
    levelchecks::Rect goal{};
    std::vector<levelchecks::Rect> shut{};  // what actors hold shut on the way (the way is found around it)
};
// A trigger's box (pixels, centred on its point) as the goal of a reach.
Move reach(int x, int y, int w, int h, std::vector<levelchecks::Rect> shut = {}) {
    return {Do::reach, 0, 0, {x - w / 2, y - h / 2, x + w / 2, y + h / 2}, std::move(shut)};
}

// A leg of the route and what holds at its end: the level, the story stage,
// the ability set and the spare parts held (bit k: part 114 + k).
// `savedStage` >= 0: the leg ends on a save, and the save file holds that
// stage byte. The golden picture is taken at the end, or as the leg's
// `shotAtLine`-th line (1 the first) waits for its confirm. `unlocked`: the
// locations that must be unlocked by the leg's end.
struct Leg {
    const char* name;
    std::vector<Move> moves;
    int level;
    int stage;
    int ability;
    int parts;
    int savedStage = -1;
    const char* shot = nullptr;
    int shotAtLine = 0;
    int unlocked = 0;
};

constexpr int kNoLevel = -1;  // a scene without the player: the world map
constexpr int kGarden = 34, kObservatory = 33, kBasement = 32;
constexpr int kAllAbilities = 0, kNoBlaster = 1, kNoJet = 2, kNoShield = 3, kNeitherJetNorShield = 4;
constexpr int kBodyW = 14, kBodyH = 27;  // the player's body
constexpr int kObservatoryDoor = 1472, kFirstTalk = 500, kProfessorsDoor = 716, kBasementDoor = 832,
              kFirstCheckpoint = 808, kOutsideDoor = 160, kShip = 1270;
constexpr levelchecks::Rect kTrapdoors = {1312, 544, 1456, 560};
constexpr int kNewPlanets = 1 << 2 | 1 << 3 | 1 << 4;  // the locations the farewell unlocks

// clang-format off
const Leg kRoute[] = {
    {"the crash", {{Do::newGame}, {Do::settle}}, kGarden, 1, kNeitherJetNorShield, 0, -1, "playthrough_crash_site"},
    // On the way the jetpack the wreck threw homes in on him.
    {"to the observatory", {{Do::walk, kObservatoryDoor}, {Do::door}}, kObservatory, 1, kNoShield, 0, -1,
     "playthrough_observatory_hall"},
    {"the first talk", {{Do::walk, kFirstTalk}, {Do::settle}}, kObservatory, 2, kAllAbilities, 0, -1,
     "playthrough_first_talk", 3},
    {"after the Professor", {{Do::walk, kProfessorsDoor}, {Do::settle}, {Do::walk, kBasementDoor}, {Do::door}},
     kBasement, 3, kAllAbilities, 0, -1, "playthrough_basement"},
    {"the first checkpoint", {{Do::walk, kFirstCheckpoint}, {Do::settle}}, kBasement, 3, kAllAbilities, 0, 3,
     "playthrough_checkpoint"},
    {"the jet lesson", {reach(920, 448, 32, 64), {Do::settle}}, kBasement, 4, kAllAbilities, 0},
    {"the jet trick", {reach(1136, 520, 32, 48), {Do::settle}}, kBasement, 5, kAllAbilities, 0, -1,
     "playthrough_jet_trick", 1},
    {"the button", {reach(1232, 542, 22, 2), {Do::stage, 7}}, kBasement, 7, kAllAbilities, 0},
    // The button holds the trapdoors open only while it is pressed: the way
    // down is the shaft at the far end of the hall.
    {"the ensis", {reach(1336, 800, 48, 64, {kTrapdoors}), {Do::settle}}, kBasement, 8, kAllAbilities, 0, -1,
     "playthrough_ensis"},
    {"the jetpack's gate", {reach(1000, 1072, 32, 64), {Do::settle}}, kBasement, 9, kNoJet, 0, -1,
     "playthrough_jetpack_gate", 1},
    {"a spare part in the jetpack's hall", {reach(936, 1192, 16, 16), {Do::settle}}, kBasement, 9, kNoJet, 0b1},
    {"the jetpack's altar", {reach(1288, 1088, 16, 16), {Do::stage, 10}}, kBasement, 10, kAllAbilities, 0b1, 10,
     "playthrough_jetpack_back"},
    {"the blaster's gate", {reach(1424, 1072, 32, 64), {Do::settle}}, kBasement, 10, kNoBlaster, 0b1},
    // The part lies in the pit off the blaster's hall; its one-way step is
    // the way back out.
    {"the blaster's spare part", {reach(1376, 1320, 16, 16), {Do::settle}}, kBasement, 10, kNoBlaster, 0b11},
    {"the blaster's altar", {reach(1608, 1088, 16, 16), {Do::settle}}, kBasement, 10, kAllAbilities, 0b11, 10,
     "playthrough_blaster_back"},
    {"the shield's gate", {reach(1744, 1072, 32, 64), {Do::settle}}, kBasement, 10, kNoShield, 0b11},
    // Down the shaft between the spiked walls; the third part brings the
    // Professor's projection.
    {"the shield's spare part", {reach(1784, 1464, 16, 16), {Do::settle}}, kBasement, 10, kNoShield, 0b111, -1,
     "playthrough_third_part", 1},
    // The last altar's exit: every path is used, the Professor sends him up
    // and the shards show the way to the door.
    {"the shield's altar", {reach(1312, 1512, 16, 16), {Do::settle}}, kBasement, 11, kAllAbilities, 0b111, 11,
     "playthrough_last_altar", 1},
    {"the repair", {reach(1632, 1576, 16, 32), {Do::door}, {Do::stage, 12}}, kObservatory, 12, kAllAbilities,
     0b111, -1, "playthrough_repair", 1},
    {"the farewell", {{Do::walk, kOutsideDoor}, {Do::door}, {Do::stage, 13}}, kGarden, 13, kAllAbilities, 0b111, -1,
     "playthrough_farewell", 3, kNewPlanets},
    // Boarding saves at the ship (the stage as it stood), then marks the
    // outpost left before the take-off.
    {"boarding", {{Do::walk, kShip}, {Do::board}}, kNoLevel, 14, kAllAbilities, 0b111, 13, "playthrough_world_map",
     0, kNewPlanets},
};
// clang-format on

class OutpostPlaythrough : public testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<test::GameFolder>(WENDLE_DIST_DIR);
        folder_->writeSavedOptions(0, 100, 0);
        session_ = std::make_unique<harness::Session>(PROBE_MODULE);
        session_->useRunnerInput();
        dump_ = std::getenv("OUTPOST_PLAYTHROUGH_DUMP");
        traceHops_ = std::getenv("OUTPOST_PLAYTHROUGH_HOPS") != nullptr;
        if (dump_) std::filesystem::create_directories(dump_);
    }
    void TearDown() override {
        session_.reset();
        folder_.reset();
    }

    Seen seen() {
        auto word = [&](uint32_t at) { return session_->block().reg16(at); };
        Seen s;
        s.level = static_cast<int>(word(kLevelWord)) - 1;
        s.x = static_cast<int16_t>(word(kXWord));
        s.y = static_cast<int16_t>(word(kYWord));
        s.bits = word(kBitsWord);
        s.stage = word(kStageWord);
        s.flags = word(kFlagsWord);
        s.ability = word(kAbilityWord);
        s.parts = word(kPartsWord);
        s.vx = static_cast<int16_t>(word(kSpeedWord));
        s.locations = word(kLocationsWord);
        return s;
    }

    // One frame with these keys held (the runner's keyboard: key events for
    // each change). A waiting line or popup is confirmed on the side: the
    // confirm key goes down for one frame and up the next.
    void frame(std::vector<int32_t> keys, bool confirmLines = true) {
        const Seen now = seen();
        const bool confirm = confirmLines && (now.has(bLine) || now.has(bPopup)) && !confirmDown_;
        if (confirm && now.has(bLine)) {
            ++linesSaid_;
            if (shotAtLine_ && linesSaid_ == shotAtLine_->shotAtLine) golden(shotAtLine_->shot);
        }
        confirmDown_ = confirm;
        if (confirm) keys.push_back(SDLK_z);
        for (int32_t k : held_)
            if (std::find(keys.begin(), keys.end(), k) == keys.end()) session_->key(k, false);
        for (int32_t k : keys)
            if (std::find(held_.begin(), held_.end(), k) == held_.end()) session_->key(k, true);
        held_ = keys;
        session_->run(1);
        ++frames_;
        if (dump_ && frames_ % 10 == 0)
            harness::writePng(std::string(dump_) + "/frame-" + std::to_string(frames_) + ".png", session_->picture());
    }

    // Frames until `done` holds, at most `limit`; false when it never did.
    template <typename Keys, typename Done>
    bool until(int limit, Keys keys, Done done, bool confirmLines = true) {
        for (int n = 0; n < limit; ++n) {
            if (done(seen())) return true;
            frame(keys(seen()), confirmLines);
        }
        return done(seen());
    }

    static bool still(const Seen& s) {
        return s.level >= 0 && !s.has(bScript) && !s.has(bLocked) && !s.has(bChanging) && s.has(bFloor) && s.vx == 0;
    }

    bool play(const Move& m) {
        static const std::vector<int32_t> none;
        switch (m.what) {
            case Do::newGame: {
                // The title's press-start, then NEW GAME on the first file.
                for (int n = 0; n < 70; ++n) frame({}, false);
                frame({SDLK_RETURN}, false);
                frame({SDLK_RETURN}, false);
                for (int n = 0; n < 86; ++n) frame({}, false);
                frame({SDLK_z}, false);
                frame({SDLK_z}, false);
                // The opening's lines are confirmed a little after each shows.
                int n = 0;
                return until(
                    12000, [&](const Seen&) { return ++n % 45 == 0 ? std::vector<int32_t>{SDLK_z} : none; },
                    [](const Seen& s) { return s.level >= 0; }, false);
            }
            case Do::settle:
                return until(3000, [](const Seen&) { return none; }, still);
            case Do::walk:
                return until(
                    3000,
                    [&](const Seen& s) {
                        const int32_t dir = m.x > s.x ? SDLK_RIGHT : SDLK_LEFT;
                        const bool wall = s.has(m.x > s.x ? bWallRight : bWallLeft);
                        std::vector<int32_t> keys{dir};
                        if (wall && s.has(bFloor) && !jumpHeld_) keys.push_back(SDLK_z);
                        jumpHeld_ = keys.size() > 1;
                        return keys;
                    },
                    [&](const Seen& s) { return std::abs(s.x - m.x) <= 3 && !s.has(bScript); });
            case Do::jump: {
                int n = 0;
                bool left = false;
                return until(
                    600,
                    [&](const Seen& s) {
                        left = left || !s.has(bFloor);
                        std::vector<int32_t> keys;
                        if (std::abs(s.x - m.x) > 3) keys.push_back(m.x > s.x ? SDLK_RIGHT : SDLK_LEFT);
                        if (n++ < m.hold) keys.push_back(SDLK_z);
                        return keys;
                    },
                    [&](const Seen& s) { return left && s.has(bFloor); });
            }
            case Do::stage: {
                const int stage = m.x;
                return until(3000, [](const Seen&) { return none; }, [&](const Seen& s) { return s.stage == stage; }) &&
                       play({Do::settle});
            }
            case Do::reach:
                return reachGoal(m.goal, m.shut);
            case Do::board:
                return until(1200, [](const Seen&) { return std::vector<int32_t>{SDLK_UP}; },
                             [](const Seen& s) { return s.has(bWorldMap) && !s.has(bChanging); });
            case Do::door: {
                const int from = seen().level;
                return until(600, [](const Seen&) { return std::vector<int32_t>{SDLK_UP}; },
                             [&](const Seen& s) { return s.level >= 0 && s.level != from; }) &&
                       play({Do::settle});
            }
        }
        return false;
    }

    static bool touches(const Seen& s, const levelchecks::Rect& g) {
        const int left = s.x - kBodyW / 2, top = s.y - kBodyH / 2;
        return left < g.right && left + kBodyW > g.left && top < g.bottom && top + kBodyH > g.top;
    }

    // Hop by hop to the goal: from where the player stands at rest, the
    // level's traversal finds the way (with the jetpack while he has it);
    // the first hop's keys are played, and the way is found again from where
    // he comes to rest (or where a script that started on the way leaves him).
    bool reachGoal(const levelchecks::Rect& goal, const std::vector<levelchecks::Rect>& shut) {
        static const std::vector<int32_t> none;
        for (int hop = 0; hop < 80; ++hop) {
            if (!until(3000, [](const Seen&) { return none; }, still)) return false;
            const Seen s = seen();
            if (touches(s, goal)) return true;
            const bool jet = s.ability != kNoJet && s.ability != kNeitherJetNorShield;
            const levelreach::Stand from{s.x - kBodyW / 2, s.y - kBodyH / 2 + kBodyH};
            const auto hops = levelreach::route(*systems::levels::levelList[s.level], levelchecks::levelChecks[s.level],
                                                from, goal, jet, shut);
            if (hops.empty()) {
                ADD_FAILURE() << "no way to (" << goal.left << ", " << goal.top << ")-(" << goal.right << ", "
                              << goal.bottom << ") from " << s.text();
                return false;
            }
            if (traceHops_)
                std::cout << "[ hop      ] " << hop << " from " << s.text() << ": run " << hops.front().plan.dir
                          << ", jump " << hops.front().plan.jump << ", jet blast at air frame "
                          << hops.front().plan.jetAfterFall << ", " << hops.front().keys.size()
                          << " frames to land with the body's left at " << hops.front().to.x << ", feet at "
                          << hops.front().to.feet << "; " << hops.size() << " hops to go\n";
            for (uint8_t k : hops.front().keys) {
                std::vector<int32_t> keys;
                if (k & levelreach::kKeyLeft) keys.push_back(SDLK_LEFT);
                if (k & levelreach::kKeyRight) keys.push_back(SDLK_RIGHT);
                if (k & levelreach::kKeyJump) keys.push_back(SDLK_z);
                frame(keys);
                if (seen().has(bScript) || touches(seen(), goal)) break;
            }
            frame({});
            if (touches(seen(), goal)) return true;
        }
        return false;
    }

    savedata::SaveRecord saved() {
        savedata::SaveRecord r{};
        const std::string bytes = folder_->readSaveFile(0);
        if (bytes.size() == sizeof r) std::memcpy(&r, bytes.data(), sizeof r);
        return r;
    }

    void golden(const char* name) {
        const auto result = harness::compareWithGolden(session_->picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                       GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(result.ok) << name << ": " << result.message;
    }

    std::unique_ptr<test::GameFolder> folder_;
    std::unique_ptr<harness::Session> session_;
    std::vector<int32_t> held_;
    bool confirmDown_ = false;
    bool jumpHeld_ = false;
    int frames_ = 0;
    int linesSaid_ = 0;                  // lines confirmed in this leg
    const Leg* shotAtLine_ = nullptr;    // the leg whose shot is taken at a line
    const char* dump_ = nullptr;
    bool traceHops_ = false;
};

TEST_F(OutpostPlaythrough, FromNewGameTheChapterIsPlayedThrough) {
    for (const Leg& leg : kRoute) {
        SCOPED_TRACE(leg.name);
        const int before = frames_;
        linesSaid_ = 0;
        shotAtLine_ = leg.shot && leg.shotAtLine ? &leg : nullptr;
        for (size_t i = 0; i < leg.moves.size(); ++i)
            ASSERT_TRUE(play(leg.moves[i])) << leg.name << ": move " << i << " did not get there; " << seen().text();
        const Seen s = seen();
        EXPECT_EQ(s.level, leg.level) << s.text();
        EXPECT_EQ(s.stage, leg.stage) << s.text();
        EXPECT_EQ(s.ability, leg.ability) << s.text();
        EXPECT_EQ(s.parts, leg.parts) << s.text();
        EXPECT_EQ(s.locations & leg.unlocked, leg.unlocked) << s.text();
        if (leg.savedStage >= 0) {
            const savedata::SaveRecord r = saved();
            EXPECT_EQ(std::string(r.magic, 8), "WdStore1") << "no save after " << leg.name;
            EXPECT_EQ(r.outpostStage, leg.savedStage);
        }
        if (leg.shot && !leg.shotAtLine) golden(leg.shot);
        EXPECT_GE(linesSaid_, leg.shotAtLine) << "the leg's shot was never taken";
        std::cout << "[ route    ] " << leg.name << ": " << frames_ - before << " frames; " << s.text()
                  << "; saved stage " << int{saved().outpostStage} << "\n";
    }
}

}  // namespace
