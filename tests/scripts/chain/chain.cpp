/*
 * Plays the game's chapters through the headless harness by pressing keys, and checks the story
 * after each leg. playLeg runs a leg's moves, play turns a move into frames, and frame sends the
 * keys, steps the session and feeds the mixer. Decisions come from seen(), a snapshot of the words
 * the probe leaves in the register block, while facts are asked of the save record read from the
 * game module's memory or from the save file. A save must be in place before the session starts,
 * so the constructor's order matters. Keys and leg ends collect in a log that can be written and
 * read back.
 */
#include "tests/scripts/chain/chain.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "debugpresets.h"
#include "game_folder.h"
#include "locations.h"
#include "module_symbol.h"
#include "savedata.h"
#include "systems/leveldata.h"
#include "systems/world.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"
#include "tests/scripts/chain/onstage.h"
#include "tools/levels/reach/traversal.h"
#include "velmo/audio/mixer.h"
#include "velmo/audio/mixer_core.h"
#include "velmo/loader.h"

namespace chain {

namespace {

namespace fs = std::filesystem;

// The probe's words (tests/scripts/probe/playthrough_probe.cpp).
constexpr uint32_t kLevelWord = 0x300, kXWord = 0x302, kYWord = 0x304, kBitsWord = 0x306, kStageWord = 0x308,
                   kFlagsWord = 0x30A, kAbilityWord = 0x30C, kPartsWord = 0x30E, kSpeedWord = 0x310,
                   kLocationsWord = 0x312, kCursorWord = 0x314, kModeWord = 0x316, kBossBarWord = 0x318, kThingCountWord = 0x31E,
                   kFirstThing = 0x320, kThingSize = 10,
                   kShardsWord = 0x31A, kFriendsWord = 0x3FC, kGunWord = 0x3F6, kCameraWord = 0x3F8;

// Two values of the ability word; with any other, reachGoal lets the route search use the jetpack.
constexpr int kNoJet = 2, kNeitherJetNorShield = 4;  // ability sets without the jetpack
constexpr int kBodyW = 14, kBodyH = 27;              // the player's body
constexpr int kDeadMode = 2;                          // the player's mode while he dies

// The runner's keyboard keys for the handheld's keys the drivers hold.
struct KeyRow {
    Key key;
    int32_t sdl;
};
// frame() walks this table to send key changes, so a key without a row here would be logged but
// not reach the game.
constexpr KeyRow kKeyboard[] = {
    {kUp, SDLK_UP},       {kDown, SDLK_DOWN},   {kLeft, SDLK_LEFT}, {kRight, SDLK_RIGHT}, {kJump, SDLK_z},
    {kShoot, SDLK_x},     {kLook, SDLK_a},      {kCharge, SDLK_s},  {kStart, SDLK_RETURN}, {kSelect, SDLK_BACKSPACE},
};

// At rest: in a level, in the normal mode, on the floor without sideways speed, and with no
// script, lock or level change under way. Settling waits for this, and a hop is planned only from
// here, because the route search starts from a standing body.
bool still(const Seen& s) {
    return s.level >= 0 && s.mode == 0 && !s.has(Seen::bScript) && !s.has(Seen::bLocked) && !s.has(Seen::bChanging) &&
           s.has(Seen::bFloor) && s.vx == 0;
}

// The position is the body's centre, and the halves round down: at (100, 100) the body covers x 93
// to 107 and y 87 to 114. Edges that merely meet do not count, so a goal whose left is 107 is not
// touched.
bool touches(const Seen& s, const levelchecks::Rect& g) {
    const int left = s.x - kBodyW / 2, top = s.y - kBodyH / 2;
    return left < g.right && left + kBodyW > g.left && top < g.bottom && top + kBodyH > g.top;
}

// For waits: no key of the move's own. frame() may still add the jump key to confirm a line.
Keys none(const Seen&) { return 0; }

// The storefront's achievements as the game sends them through the runner's
// service table, for the one player at the handheld.
std::vector<std::string>* gAchievements = nullptr;
// The service table takes a plain function, so the player in charge is found through
// gAchievements. The id is copied into a string; with no player, or a null id, nothing is
// recorded.
void recordAchievement(const char* id) {
    if (gAchievements && id) gAchievements->emplace_back(id);
}

}  // namespace

// The state as one line for failures and traces. The boss's bar, the gun, the screen and the map's
// cursor appear only when there is something to tell.
std::string Seen::text() const {
    std::ostringstream o;
    o << "level " << level << " at (" << x << ", " << y << ") bits " << bits << ", stage " << stage << ", flags "
      << flags << ", abilities " << ability << ", parts " << parts << ", locations " << locations << ", mode "
      << mode << ", shards " << shards << ", friends " << friends;
    if (bossBar) o << ", the boss's bar at " << bossBar;
    if (gun) o << ", the gun " << gun;
    if (level >= 0) o << ", the screen at (" << camX << ", " << camY << ")";
    if (has(bWorldMap)) o << ", the world map's cursor on " << cursor;
    for (int i = 0; i < thingCount; ++i) {
        const Thing& t = things[static_cast<size_t>(i)];
        o << (i ? "; " : "; things: ") << t.what << " at (" << t.x << ", " << t.y << ") shows " << t.shows;
    }
    return o.str();
}

// (x, y) is the centre of the goal: reach(100, 50, 32, 64) covers 84 to 116 across and 18 to 82
// down. Halves round down, so an odd width comes out one pixel narrower.
Move reach(int x, int y, int w, int h, std::vector<levelchecks::Rect> shut) {
    return {Do::reach, 0, {x - w / 2, y - h / 2, x + w / 2, y + h / 2}, std::move(shut)};
}
// The first match in the probe's order, or null. The pointer leads into this snapshot and must not
// outlive it.
const Seen::Thing* Seen::find(uint16_t what) const {
    for (int i = 0; i < thingCount; ++i)
        if (things[static_cast<size_t>(i)].what == what) return &things[static_cast<size_t>(i)];
    return nullptr;
}

// Both limits are inclusive and filter first; among the creatures left the nearest is judged by
// horizontal distance alone, and on a tie the earlier one stays. Null when none is within the
// limits. The pointer leads into this snapshot.
const Seen::Thing* Seen::nearestCreature(int across, int upDown) const {
    const Thing* best = nullptr;
    for (int i = 0; i < thingCount; ++i) {
        const Thing& t = things[static_cast<size_t>(i)];
        if (t.what != Thing::creature || std::abs(t.y - y) > upDown || std::abs(t.x - x) > across) continue;
        if (!best || std::abs(t.x - x) < std::abs(best->x - x)) best = &t;
    }
    return best;
}

// The boss travels as a number in the move's second member, and the fact that means victory goes
// into until.
Move fight(Boss boss, Fact won) {
    Move m{Do::fight, static_cast<int>(boss)};
    m.until.push_back(std::move(won));
    return m;
}

// Like the other modifiers below, this returns a changed copy, so calls can be chained and a
// shared move stays as it was. The rectangles are added to those already there.
Move Move::shutting(std::vector<levelchecks::Rect> rects) const {
    Move m = *this;
    m.shut.insert(m.shut.end(), rects.begin(), rects.end());
    return m;
}
Move Move::opening(std::vector<levelchecks::Rect> rects) const {
    Move m = *this;
    m.open.insert(m.open.end(), rects.begin(), rects.end());
    return m;
}
// reachGoal then searches for firm landings first. It drops the demand for a hop that has no such
// route, and for the rest of the reach once he has come to rest on one spot a third time.
Move Move::firmly() const {
    Move m = *this;
    m.firm = true;
    return m;
}
// The robots in view are added to the shut rectangles before each hop, and when they leave no way
// he waits for them.
Move Move::avoidingRobots() const {
    Move m = *this;
    m.robots = true;
    return m;
}
// These keys are held through the whole reach: in its waits, in the hops and in the frame after
// each hop.
Move Move::holding(Keys keys) const {
    Move m = *this;
    m.held = keys;
    return m;
}
// Silences only reachGoal's own failure when there is no route. The move still returns false,
// which playLeg reports if the move is one of its leg's.
Move Move::quietly() const {
    Move m = *this;
    m.quiet = true;
    return m;
}
// The reach fails when he is found dying between hops. Without this it would wait for him to stand
// again and go on from there.
Move Move::givingUpAtDeath() const {
    Move m = *this;
    m.mortal = true;
    return m;
}
// He has to come to rest inside the goal; otherwise touching it in passing, even in the air, ends
// the reach.
Move Move::standing() const {
    Move m = *this;
    m.standIn = true;
    return m;
}
// The goal is a 32 by 64 box around the point. Because it has a width, play() goes there before it
// presses up, and standing keeps the hop from being cut short at the first touch.
Move talk(int x, int y) {
    Move m = reach(x, y, 32, 64).standing();
    m.what = Do::talk;
    return m;
}
// hopKeys then taps the shoot key while he runs or flies sideways.
Move Move::firing() const {
    Move m = *this;
    m.fire = true;
    return m;
}
// The braces fill Move's members in order, and the aim lands in keys. A member put in front of
// keys would shift it, here and in shoot().
Move charge(Keys aim) { return {Do::charge, 0, {}, {}, {}, aim}; }
Move shoot(Keys aim) { return {Do::shoot, 0, {}, {}, {}, aim}; }
Move press(std::vector<Press> presses) {
    Move m{Do::press};
    m.presses = std::move(presses);
    return m;
}
// The label is kept as a pointer, so it must outlive the move, as a string literal does.
Move custom(const char* label, std::function<bool(Player&)> run) {
    Move m{Do::custom};
    m.run = std::move(run);
    m.label = label;
    return m;
}
// The variable is read when the move is played, not when it is built. Unset, it gives 0 and no
// frame passes.
Move idleFor(const char* variable) {
    return custom("idle", [variable](Player& p) {
        for (int n = number(variable); n > 0; --n) p.frame(0);
        return true;
    });
}

// With no default case, a compiler that checks enum switches can point out a kind added without a
// name.
const char* name(Do what) {
    switch (what) {
        case Do::newGame: return "new game";
        case Do::carryOn: return "continue";
        case Do::resume: return "continue into the level";
        case Do::settle: return "settle";
        case Do::walk: return "walk";
        case Do::door: return "door";
        case Do::reach: return "reach";
        case Do::stage: return "stage";
        case Do::board: return "board";
        case Do::fly: return "fly";
        case Do::talk: return "talk";
        case Do::charge: return "charge";
        case Do::level: return "level";
        case Do::fight: return "fight";
        case Do::home: return "home";
        case Do::shoot: return "shoot";
        case Do::collect: return "collect";
        case Do::press: return "press";
        case Do::custom: return "custom";
    }
    return "?";
}
// A custom move goes by its label if it has one, so a failure tells more than "custom".
const char* name(const Move& m) { return m.what == Do::custom && m.label ? m.label : name(m.what); }

const Chapter* findChapter(const std::string& name) {
    for (const Chapter* c : chapters())
        if (name == c->name) return c;
    return nullptr;
}

// Two things share this name: the environment variable, which wins when set, and the path compiled
// in as a macro.
std::string folder() {
    const char* dir = setting("CHAIN_DIR");
    return dir ? dir : CHAIN_DIR;
}
std::string savePath(const std::string& chapter) { return folder() + "/" + chapter + ".sav"; }
std::string keysPath(const std::string& chapter) { return folder() + "/" + chapter + ".keys"; }

// The common reflected CRC-32, bit by bit: it starts from all ones and is inverted at the end, so
// the text "123456789" gives 0xCBF43926.
uint32_t crc32(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= p[i];
        // 0 - (crc & 1) is all ones when the low bit is set and 0 when not, so the polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// ---------------------------------------------------------------- switches

const char* setting(const char* name) {
    // Each switch the chain reads through here must be listed in kSwitches, or the first read
    // throws. That keeps the list complete for refuseWeakeningSwitches, which can tell only of
    // what is listed.
    const auto listed = std::find_if(std::begin(kSwitches), std::end(kSwitches),
                                     [&](const Switch& s) { return std::strcmp(s.name, name) == 0; });
    if (listed == std::end(kSwitches))
        throw std::logic_error(std::string(name) + " is read by the chain but not among its switches (chain.h)");
    // A variable set to nothing counts as unset.
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Only the exact text "0" turns a set switch off; "no" or "00" leave it on.
bool on(const char* name) {
    const char* value = setting(name);
    return value && std::strcmp(value, "0") != 0;
}

// Text that is not a number gives 0, the same as an unset switch.
int number(const char* name) {
    const char* value = setting(name);
    return value ? std::atoi(value) : 0;
}

// Called as each Player is destroyed. ADD_FAILURE does not stop the run, so the play goes through
// to its end and the test still fails.
void refuseWeakeningSwitches() {
    for (const Switch& s : kSwitches)
        if (s.weakens && on(s.name))
            ADD_FAILURE() << s.name << " is set (" << s.does << "): a run under it does not pass";
}

// ---------------------------------------------------------------- facts

Fact story(scripts::story::Field field, scripts::story::Test test, uint32_t value) {
    return {scripts::story::fieldInfo(field).name,
            [field](const savedata::SaveRecord& r) {
                // The story fields read the game's record: this process's copy holds the one asked about.
                savedata::sav = r;
                // A field without a reader counts as 0.
                const auto read = scripts::story::fieldInfo(field).read;
                return read ? read() : 0u;
            },
            test, value};
}

namespace {
// The array's length is deduced from the member, so record fields of different sizes share this
// code. n is not compared with that length: the caller keeps it below 8 * N.
template <size_t N>
Fact bitOf(const char* what, uint8_t (savedata::SaveRecord::*bits)[N], unsigned n, bool set) {
    // Bit n sits in byte n / 8 at place n % 8: quest 41 is bit 1 of byte 5. The read gives 0 or 1,
    // and set chooses which of them is expected.
    return {std::string(what) + " " + std::to_string(n),
            [bits, n](const savedata::SaveRecord& r) { return uint32_t{(r.*bits)[n / 8] >> n % 8 & 1u}; },
            scripts::story::Test::is, set ? 1u : 0u};
}
}  // namespace

Fact questDone(unsigned quest, bool set) { return bitOf("questDone", &savedata::SaveRecord::questDone, quest, set); }
Fact questActive(unsigned quest, bool set) {
    return bitOf("questActive", &savedata::SaveRecord::questActive, quest, set);
}
Fact holding(unsigned pickup, bool set) { return bitOf("pickupHave", &savedata::SaveRecord::pickupHave, pickup, set); }
Fact handedOver(unsigned pickup, bool set) {
    return bitOf("pickupUsed", &savedata::SaveRecord::pickupUsed, pickup, set);
}
Fact friendMade(unsigned id, bool set) { return bitOf("friendBits", &savedata::SaveRecord::friendBits, id, set); }
// Among a leg's facts this asks the record in memory; among its savedFacts, the record in the save
// file.
Fact savedAt(uint16_t point) {
    return {"savePoint", [](const savedata::SaveRecord& r) { return uint32_t{r.savePoint}; }, scripts::story::Test::is, point};
}

// value, if given, receives what was read whether or not the fact holds, so that a failure can
// show it.
bool holds(const Fact& f, const savedata::SaveRecord& r, uint32_t* value) {
    const uint32_t v = f.read(r);
    if (value) *value = v;
    using scripts::story::Test;
    // With v = 5 (binary 101) and a wanted 6 (binary 110), bitsSet fails because only bit 2 is
    // shared, bitsClear fails for that same bit, and anySet holds. The bitsAtLeast and bitsAtMost
    // tests count the set bits of v, here 2, and ignore which they are.
    switch (f.test) {
        case Test::none: return true;
        case Test::is: return v == f.value;
        case Test::atMost: return v <= f.value;
        case Test::atLeast: return v >= f.value;
        case Test::bitsSet: return (v & f.value) == f.value;
        case Test::bitsClear: return (v & f.value) == 0;
        case Test::bitsAtLeast: return static_cast<uint32_t>(__builtin_popcount(v)) >= f.value;
        case Test::anySet: return (v & f.value) != 0;
        case Test::bitsAtMost: return static_cast<uint32_t>(__builtin_popcount(v)) <= f.value;
    }
    return false;
}

std::string describe(const Fact& f) {
    // Indexed by the test's number, so the order must follow the enum Test; a test added there
    // needs its words at the same place here.
    static const char* const kTests[] = {"any", "is", "at most", "at least", "has bits", "lacks bits", "bits at least",
                                         "has a bit of", "bits at most"};
    std::ostringstream o;
    o << f.name << " " << kTests[static_cast<int>(f.test)] << " " << f.value;
    return o.str();
}

// ---------------------------------------------------------------- the key log

void KeyLog::add(Keys keys) {
    // Equal keys on successive frames lengthen the last run: three frames of right and one of
    // nothing make two runs, of 3 and 1.
    if (!runs.empty() && runs.back().keys == keys)
        ++runs.back().frames;
    else
        runs.push_back({keys, 1});
}

uint32_t KeyLog::frames() const {
    uint32_t n = 0;
    for (const Run& r : runs) n += r.frames;
    return n;
}

// The file: a line per run ("<keys, hex> <frames>") and a line per leg's
// end ("mark <frame> <record crc, hex> <level> <x> <y> <leg>"), the marks
// after the runs.
bool KeyLog::write(const std::string& path) const {
    // The leg's name goes last on its line because it may hold spaces. The folder must exist
    // already, since opening a file does not create it; the result is then false.
    std::ofstream out(path);
    out << "chain-keys 1\n";
    for (const Run& r : runs) out << std::hex << r.keys << std::dec << " " << r.frames << "\n";
    for (const Mark& m : marks)
        out << "mark " << m.frame << " " << std::hex << m.record << std::dec << " " << m.level << " " << m.x << " " << m.y
            << " " << m.leg << "\n";
    return static_cast<bool>(out);
}

// out is cleared only after the first line matches, so a file of another kind leaves it untouched.
// A bad run line gives false with the runs before it already in out, so out is of use only when
// the result is true.
bool KeyLog::read(const std::string& path, KeyLog& out) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line) || line != "chain-keys 1") return false;
    out = {};
    while (std::getline(in, line)) {
        std::istringstream l(line);
        // rfind from place 0 tests for the prefix. A run line starts with a hex number and cannot
        // be mistaken for a mark.
        if (line.rfind("mark ", 0) == 0) {
            std::string word;
            Mark m{};
            l >> word >> m.frame >> std::hex >> m.record >> std::dec >> m.level >> m.x >> m.y;
            // Leading blanks are skipped, then the rest of the line is taken, so a name with
            // spaces comes back whole.
            std::getline(l >> std::ws, m.leg);
            out.marks.push_back(m);
        } else {
            Run r{};
            l >> std::hex >> r.keys >> std::dec >> r.frames;
            if (!l) return false;
            out.runs.push_back(r);
        }
    }
    return true;
}

// ---------------------------------------------------------------- the player

bool devStart() { return on("CHAIN_DEV_START"); }

namespace {

// The game at its title writes the debug preset into a new record (as the
// debug menu's start does, marked as its saves are) and saves it.
std::string makeDevSave(const Chapter& c) {
    const std::string path = folder() + "/" + c.name + ".dev.sav";
    // A save made earlier is used as it stands. After a change to the preset or to devStory,
    // delete the file to have it made again.
    if (fs::exists(path)) return path;
    return makeSave(path, c.name, [&c](void* module, savedata::SaveRecord& record) {
        // Looked up in the running game module, not in this process's own copy of the save data,
        // which is the one the story facts write to.
        auto* presets = static_cast<const savedata::DebugPreset*>(test::findModuleSymbol(module, "_ZN8savedata13DebugSaveDataE"));
        const savedata::DebugPreset* preset = nullptr;
        // If the table was not found the loop does not run, and the null preset is reported below.
        // The loop has no break, so of two presets with one name the later wins.
        for (int i = 0; presets && i < savedata::kDebugPresetCount; ++i)
            if (std::string(presets[i].name) == c.devPreset) preset = &presets[i];
        if (!preset) {
            ADD_FAILURE() << "no debug preset named " << c.devPreset;
            return false;
        }
        preset->apply();
        // After the preset, so that the chapter's own story can change what the preset set.
        if (c.devStory) c.devStory(record);
        record.debugSaveMark = 1;
        return true;
    });
}

}  // namespace

// Boots the game in a folder of its own, resets the record, lets write fill it in, has the game
// save it and copies the file to path. Returns path, or an empty string when a symbol is not
// found, write refuses or the save fails; then nothing is copied.
std::string makeSave(const std::string& path, const std::string& what,
                     const std::function<bool(void*, savedata::SaveRecord&)>& write) {
    test::GameFolder game(WENDLE_DIST_DIR);
    game.writeSavedOptions(0, 100, 0);
    {
        // The inner braces end the session before the save file is copied, while the game folder
        // lives on until the return.
        harness::Session session(PROBE_MODULE);
        session.run(80);
        // Serves as an address inside the loaded module, which tells findModuleSymbol where to
        // look.
        void* inside = reinterpret_cast<void*>(velmo::loader::entryPoints().update);
        // These are C++ mangled names: savedata::reset(bool), savedata::save() and
        // savedata::state. A change of name or parameters makes the lookup miss, which is reported
        // below. Return types and the variable's type are not part of the names, so the casts must
        // be kept in step by hand.
        auto* reset = reinterpret_cast<void (*)(bool)>(test::findModuleSymbol(inside, "_ZN8savedata5resetEb"));
        auto* save = reinterpret_cast<bool (*)()>(test::findModuleSymbol(inside, "_ZN8savedata4saveEv"));
        auto* record = static_cast<savedata::SaveRecord*>(test::findModuleSymbol(inside, "_ZN8savedata5stateE"));
        if (!reset || !save || !record) {
            ADD_FAILURE() << "the game module cannot write the save of " << what;
            return {};
        }
        // The record starts afresh, so write only has to set what differs from a new one.
        reset(false);
        if (!write(inside, *record)) return {};
        if (!save()) {
            ADD_FAILURE() << "the save of " << what << " was not written";
            return {};
        }
    }
    fs::create_directories(fs::path(path).parent_path());
    fs::copy_file("saves/default/wendle.sav", path, fs::copy_options::overwrite_existing);
    return path;
}

// An empty path means a new game. Otherwise it is the save of the chapter before, unless that is
// missing, this chapter names a debug preset and the dev switch is on. A missing save without
// those still gives its path, and the Player's copy then throws.
std::string startSave(const Chapter& c) {
    if (!c.from) return {};
    if (fs::exists(savePath(c.from)) || !c.devPreset || !devStart()) return savePath(c.from);
    return makeDevSave(c);
}

// The order counts: the folder first, then the save file in it, then the session that boots the
// game with both in place.
Player::Player(const std::string& save) {
    folder_ = std::make_unique<test::GameFolder>(WENDLE_DIST_DIR);
    folder_->writeSavedOptions(0, 100, 0);
    if (!save.empty()) {
        // The save file the chapter starts from, whole, in place of the new one.
        fs::copy_file(save, "saves/default/wendle.sav", fs::copy_options::overwrite_existing);
    }
    // The mixer belongs to the whole process, so sound left by an earlier player would otherwise
    // carry over into this one.
    velmo::audio::resetMixer(velmo::audio::theMixer());
    session_ = std::make_unique<harness::Session>(PROBE_MODULE);
    session_->useRunnerInput();
    onstage_ = std::make_unique<Onstage>(*session_, setting("CHAIN_ONSTAGE"));
    // Set before the service is installed, so that an achievement sent from the first frame on
    // finds its list.
    gAchievements = &achievements_;
    session_->block().services.setAchievement = recordAchievement;
    record_ = static_cast<savedata::SaveRecord*>(test::findModuleSymbol(
        reinterpret_cast<const void*>(velmo::loader::entryPoints().update), "_ZN8savedata5stateE"));
    // Only the address is kept. The text is read in frame() at each confirmed line; if the symbol
    // is not found, the lines are still counted but their text is not kept.
    lineText_ = static_cast<const char*>(symbol("_ZN5utils16commonTextBufferE"));
    dump_ = setting("CHAIN_DUMP");
    traceHops_ = on("CHAIN_HOPS");
    // At least 1, because frame() divides by it. For the trace below, an unset switch keeps the
    // member's own value, and 0 there means no trace.
    if (setting("CHAIN_DUMP_EVERY")) dumpEvery_ = std::max(1, number("CHAIN_DUMP_EVERY"));
    if (setting("CHAIN_TRACE")) traceEvery_ = std::max(1, number("CHAIN_TRACE"));
    dumpFrom_ = number("CHAIN_DUMP_FROM");
    if (dump_) fs::create_directories(dump_);
}

void* Player::symbol(const char* mangled) const {
    return test::findModuleSymbol(reinterpret_cast<const void*>(velmo::loader::entryPoints().update), mangled);
}

// Roughly the constructor's order backwards: onstage holds a reference to the session, so it goes
// first, and the folder goes last, after the game that runs in it.
Player::~Player() {
    refuseWeakeningSwitches();
    // Cleared only if it is still this player's list; a player made since may have put its own
    // there.
    if (gAchievements == &achievements_) gAchievements = nullptr;
    onstage_.reset();
    session_.reset();
    velmo::audio::closeMixer();
    folder_.reset();
}

Seen Player::seen() const {
    auto word = [&](uint32_t at) { return session_->block().reg16(at); };
    Seen s;
    // The word is the level's number plus one, so 0, no level, becomes -1.
    s.level = static_cast<int>(word(kLevelWord)) - 1;
    // The words are unsigned; the cast brings back the sign, so 0xFFF6 is -10.
    s.x = static_cast<int16_t>(word(kXWord));
    s.y = static_cast<int16_t>(word(kYWord));
    s.bits = word(kBitsWord);
    s.stage = word(kStageWord);
    s.flags = word(kFlagsWord);
    s.ability = word(kAbilityWord);
    s.parts = word(kPartsWord);
    s.vx = static_cast<int16_t>(word(kSpeedWord));
    s.locations = word(kLocationsWord);
    s.cursor = word(kCursorWord);
    s.mode = word(kModeWord);
    // 32 bits over two words, the low half first.
    s.shards = word(kShardsWord) | static_cast<uint32_t>(word(kShardsWord + 2)) << 16;
    s.friends = word(kFriendsWord);
    s.bossBar = word(kBossBarWord);
    s.gun = word(kGunWord);
    s.camX = static_cast<int16_t>(word(kCameraWord));
    s.camY = static_cast<int16_t>(word(kCameraWord + 2));
    // Limited to the array's size, so that the loop cannot run past it.
    s.thingCount = std::min<int>(word(kThingCountWord), static_cast<int>(s.things.size()));
    for (int i = 0; i < s.thingCount; ++i) {
        // Ten bytes a thing: what, x and y as words, width and height as single bytes, then shows
        // as a word. The third thing (i = 2) starts at 0x320 + 20 = 0x334.
        const uint32_t at = kFirstThing + static_cast<uint32_t>(i) * kThingSize;
        Seen::Thing& t = s.things[static_cast<size_t>(i)];
        t.what = word(at);
        t.x = static_cast<int16_t>(word(at + 2));
        t.y = static_cast<int16_t>(word(at + 4));
        t.w = session_->block().ioRegisters[at + 6];
        t.h = session_->block().ioRegisters[at + 7];
        t.shows = word(at + 8);
        // A drop packs three values into shows: the low 2 bits are what it shows, the next 6 its
        // timer, the high byte its speed in steps of 8. So 0x0A15 gives shows 1, timer 5 and speed
        // 80. The mask comes last because the other two are cut from the full word.
        if (t.what == Seen::Thing::drop) {
            t.timer = t.shows >> 2 & 63;
            t.vy = (t.shows >> 8) * 8;
            t.shows &= 3;
        }
    }
    return s;
}

// The robots' boxes around their centres. t.w - t.w / 2 keeps an odd width whole: 15 px are 7 to
// the left and 8 to the right.
std::vector<levelchecks::Rect> Player::blockers() const {
    std::vector<levelchecks::Rect> out;
    const Seen s = seen();
    for (int i = 0; i < s.thingCount; ++i) {
        const Seen::Thing& t = s.things[static_cast<size_t>(i)];
        if (t.what == Seen::Thing::robot) out.push_back({t.x - t.w / 2, t.y - t.h / 2, t.x + t.w - t.w / 2, t.y + t.h - t.h / 2});
    }
    return out;
}

// A copy, so later frames do not change it. All zeros if the module's record was not found.
savedata::SaveRecord Player::record() const {
    savedata::SaveRecord r{};
    if (record_) std::memcpy(&r, record_, sizeof r);
    return r;
}

// A file of another size gives a record of zeros, which playLeg's check of the magic then turns
// down.
savedata::SaveRecord Player::saved() const {
    savedata::SaveRecord r{};
    const std::string bytes = folder_->readSaveFile(0);
    if (bytes.size() == sizeof r) std::memcpy(&r, bytes.data(), sizeof r);
    return r;
}

std::string Player::saveFile() const {
    std::ifstream in("saves/default/wendle.sav", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<std::string>& Player::achievements() const { return achievements_; }

// One frame of the game. The state before the frame decides about confirming, and the keys go out
// before the session steps.
void Player::frame(Keys keys, bool confirmLines) {
    // The jump key confirms only if it was not pressed for that on the frame before, so it goes
    // down and up in turn while lines keep showing, and the game sees separate presses.
    const Seen now = seen();
    const bool confirm =
        confirmLines && (now.has(Seen::bLine) || now.has(Seen::bPopup)) && !confirmDown_;
    // Runs before the confirm reaches the game, so the line's text and picture are still there to
    // be taken.
    if (confirm && now.has(Seen::bLine)) {
        ++linesSaid_;
        if (lineText_) lines_.emplace_back(lineText_);
        onstage_->atLine(lineText_ ? lineText_ : "", now.level, frames_);
        if (shotAtLine_ && linesSaid_ == shotAtLine_->shotAtLine) golden(shotAtLine_->shot);
    }
    confirmDown_ = confirm;
    if (confirm) keys |= kJump;
    // The exclusive or leaves the keys that changed, so a key held over many frames is sent down
    // once and up once.
    for (const KeyRow& k : kKeyboard)
        if ((held_ ^ keys) & k.key) session_->key(k.sdl, (keys & k.key) != 0);
    held_ = keys;
    // Logged with the confirming jump included: the log alone holds what was pressed, without the
    // rule that led to it.
    log_.add(keys);
    session_->run(1);
    // The runner's mixer, a frame's worth of sound each frame, so that a song
    // or a jingle ends when its music does, as a player hears it (the rhythm
    // game ends with its song). A recording still loading on its own thread
    // is waited for first, so that every song starts on the same frame.
    const auto& loading = velmo::audio::theMixer().loadingSources;
    // A millisecond at a time, up to 10000 tries, about ten seconds; after that the frame goes on
    // even if a recording is still loading.
    for (int ms = 0; ms < 10000 && std::any_of(loading.begin(), loading.end(), [](const velmo::audio::SourceObj* l) {
                                       return l->loading.load() != 0;
                                   });
         ++ms)
        SDL_Delay(1);
    velmo::audio::updateMixer();
    // fillAudio is given the size in bytes, not in samples. The sound itself is dropped; drawing
    // it is what moves the music on.
    std::array<float, velmo::audio::kChunkFrames * velmo::audio::kChannels> sound{};
    velmo::audio::fillAudio(velmo::audio::theMixer(), sound.data(), static_cast<int>(sizeof sound));
    ++frames_;
    if (confirmLines) {
        const Seen after = seen();
        onstage_->afterFrame(after.level, frames_);
        // The script's flag was set before the frame and is gone after it, so this fires once for
        // each script's end.
        if (now.has(Seen::bScript) && !after.has(Seen::bScript)) onstage_->atScriptEnd(after.level, frames_);
    }
    if (traceEvery_ && frames_ % traceEvery_ == 0 && frames_ >= dumpFrom_)
        std::cout << "[ frame    ] " << frames_ << " keys " << keys << ": " << seen().text() << "\n";
    if (dump_ && frames_ % dumpEvery_ == 0 && frames_ >= dumpFrom_)
        harness::writePng(std::string(dump_) + "/frame-" + std::to_string(frames_) + ".png", session_->picture());
}

// Asks done before each frame, so nothing is played if it already holds, and once more after the
// last frame allowed. keys is called once per frame, which the callers that count in it rely on.
bool Player::until(int limit, const std::function<Keys(const Seen&)>& keys, const std::function<bool(const Seen&)>& done,
                   bool confirmLines) {
    for (int n = 0; n < limit; ++n) {
        if (done(seen())) return true;
        frame(keys(seen()), confirmLines);
    }
    return done(seen());
}

// Returns false when the move did not get there. Many moves end by settling, so that the next one
// starts with the player at rest.
bool Player::play(const Move& m) {
    switch (m.what) {
        case Do::newGame:
        case Do::carryOn:
        case Do::resume: {
            // The title's press-start, then the first item of the menu on the first file: NEW GAME on an
            // empty file, CONTINUE on a saved one.
            for (int n = 0; n < 70; ++n) frame(0, false);
            // Two frames with the same key are one press two frames long, since frame() sends only
            // changes.
            frame(kStart, false);
            frame(kStart, false);
            for (int n = 0; n < 86; ++n) frame(0, false);
            frame(kJump, false);
            frame(kJump, false);
            // Carrying on waits until he stands at rest. Resuming ends as soon as the level is
            // there, even with a script running, so the next move can deal with it.
            if (m.what == Do::carryOn) return until(3000, none, still);
            if (m.what == Do::resume)
                return until(3000, none, [](const Seen& s) { return s.level >= 0 && !s.has(Seen::bChanging); });
            // The opening's lines are confirmed a little after each shows.
            int n = 0;
            // Line confirming is off, as the last argument says: a jump on every 45th frame does
            // it instead, each a single frame long.
            return until(
                12000, [&](const Seen&) -> Keys { return ++n % 45 == 0 ? kJump : 0; },
                [](const Seen& s) { return s.level >= 0; }, false);
        }
        case Do::settle:
            return until(3000, none, still);
        case Do::walk:
            return until(
                3000,
                [&](const Seen& s) -> Keys {
                    // Runs towards the target and jumps when a wall stops him on the floor.
                    // jumpHeld_ keeps the jump from being pressed on two frames in a row, so each
                    // try is a new press. Within 3 px counts as there.
                    const Keys dir = m.x > s.x ? kRight : kLeft;
                    const bool wall = s.has(m.x > s.x ? Seen::bWallRight : Seen::bWallLeft);
                    const bool jump = wall && s.has(Seen::bFloor) && !jumpHeld_;
                    jumpHeld_ = jump;
                    return jump ? dir | kJump : dir;
                },
                [&](const Seen& s) { return std::abs(s.x - m.x) <= 3 && !s.has(Seen::bScript); });
        case Do::stage:
            return until(3000, none, [&](const Seen& s) { return s.stage == m.x; }) && play({Do::settle});
        case Do::reach:
            return reachGoal(m);
        case Do::board:
            return until(1200, [](const Seen&) -> Keys { return kUp; },
                         [](const Seen& s) { return s.has(Seen::bWorldMap) && !s.has(Seen::bChanging); });
        case Do::fly:
            return fly(m.x);
        case Do::talk:
            // A talk move without a goal has an empty rectangle and starts from where he stands.
            if (m.goal.right > m.goal.left && !reachGoal(m)) return false;
            return until(120, [](const Seen&) -> Keys { return kUp; }, [](const Seen& s) { return s.has(Seen::bScript); }) &&
                   play({Do::settle});
        case Do::charge: {
            // The gun reloads for 100 frames after a shot before it charges again.
            for (int n = 0; n < 100; ++n) frame(0);
            for (int n = 0; n < 50; ++n) frame(kCharge);
            // The aim joins the held charge for 12 frames, and the shot is a tap on the seventh of
            // them.
            for (int n = 0; n < 12; ++n) frame(kCharge | m.keys | (n == 6 ? kShoot : 0));
            for (int n = 0; n < 40; ++n) frame(0);  // the shot's flight
            return play({Do::settle});
        }
        case Do::press:
            // The entries follow each other without a gap: two with the same key make one long
            // press, so a second press needs an entry without that key between them.
            for (const Press& p : m.presses)
                for (int n = 0; n < p.frames; ++n) frame(p.keys);
            return play({Do::settle});
        case Do::shoot:
            // The aim goes down one frame before the shot, so the gun already points there.
            frame(m.keys);
            frame(m.keys | kShoot);
            for (int n = 0; n < 40; ++n) frame(0);  // the shot's flight
            return play({Do::settle});
        case Do::collect: {
            // The item nearest the player, once it has come to rest (a dropped one falls first).
            auto nearestItem = [](const Seen& s) -> const Seen::Thing* {
                const Seen::Thing* item = nullptr;
                for (int i = 0; i < s.thingCount; ++i) {
                    const Seen::Thing& t = s.things[static_cast<size_t>(i)];
                    if (t.what == Seen::Thing::item && (!item || std::abs(t.x - s.x) + std::abs(t.y - s.y) <
                                                                     std::abs(item->x - s.x) + std::abs(item->y - s.y)))
                        item = &t;
                }
                return item;
            };
            if (!play({Do::settle})) return false;
            Seen::Thing last{};
            int resting = 0;
            if (!until(600, none, [&](const Seen& s) {
                    const Seen::Thing* item = nearestItem(s);
                    // Counts the checks in a row that find the nearest item where it was; a move,
                    // or another item becoming the nearest, starts the count again. Ten in a row
                    // mean it lies still.
                    resting = item && item->x == last.x && item->y == last.y ? resting + 1 : 0;
                    if (item) last = *item;
                    return resting >= 10;
                })) {
                ADD_FAILURE() << "no item at rest on screen; " << seen().text();
                return false;
            }
            return play(reach(last.x, last.y, 4, 4)) && play({Do::settle});
        }
        case Do::level:
            return until(3000, none, [&](const Seen& s) { return s.level == m.x; }) && play({Do::settle});
        case Do::fight:
            return fightBoss(m);
        case Do::home:
            return until(600, [](const Seen&) -> Keys { return kSelect; },
                         [](const Seen& s) { return s.has(Seen::bChanging) || s.level < 0; }) &&
                   until(600, none, [](const Seen& s) { return s.level >= 0 && !s.has(Seen::bChanging); }) &&
                   play({Do::settle});
        case Do::custom:
            // A custom move without a function fails here; calling an empty one would throw.
            return m.run && m.run(*this);
        case Do::door: {
            // Remembered because success is arriving in another level; a door back into the same
            // level would run out of time here.
            const int from = seen().level;
            return until(600, [](const Seen&) -> Keys { return kUp; },
                         [&](const Seen& s) { return s.level >= 0 && s.level != from; }) &&
                   play({Do::settle});
        }
    }
    return false;
}

// On the world map: the way to the location over unlocked neighbours, one
// step of the cursor at a time (a tap of the direction, then until the
// cursor stands on the next location), then the confirm; until the player
// stands in a level.
bool Player::fly(int location) {
    // At most 16 steps. The way is searched again after each, from where the cursor really stands.
    for (int step = 0; step < 16; ++step) {
        if (!until(600, none, [](const Seen& s) { return s.has(Seen::bWorldMap) && !s.has(Seen::bChanging); }))
            return false;
        const Seen s = seen();
        if (s.cursor == location) break;
        // Breadth first over the unlocked locations, from the cursor.
        std::array<int, locations::kLocationCount> firstStep{};
        // -1 marks a location not seen yet, 0 to 3 the direction in which the way to it leaves the
        // cursor, and 4 the cursor's own location.
        firstStep.fill(-1);
        std::deque<int> todo{s.cursor};
        firstStep[static_cast<size_t>(s.cursor)] = 4;
        while (!todo.empty()) {
            const int at = todo.front();
            todo.pop_front();
            for (int d = 0; d < 4; ++d) {
                const int next = locations::locationData[at].neighbours[d];
                // Neighbour 0 means there is none on that side. The others must be unlocked, by
                // their bit in the locations word, and not seen yet.
                if (next == 0 || firstStep[static_cast<size_t>(next)] >= 0 || !(s.locations >> next & 1)) continue;
                // The cursor's direct neighbours take the direction itself, those further on
                // inherit it: if right (1) leads to one location and down from there to another,
                // both hold 1.
                firstStep[static_cast<size_t>(next)] = at == s.cursor ? d : firstStep[static_cast<size_t>(at)];
                todo.push_back(next);
            }
        }
        const int d = firstStep[static_cast<size_t>(location)];
        // -1 means no unlocked way. 4 belongs to the cursor's own location, which the break above
        // has already dealt with.
        if (d < 0 || d == 4) {
            ADD_FAILURE() << "no way on the world map to location " << location << " from " << s.text();
            return false;
        }
        // In the order of the neighbours array, whose index d is.
        constexpr Keys kDirections[] = {kUp, kRight, kDown, kLeft};
        const int from = s.cursor;
        frame(0);  // a key still held from the boarding is no press
        frame(kDirections[d]);
        frame(0);
        if (!until(60, none, [&](const Seen& n) { return n.cursor != from; })) return false;
        for (int n = 0; n < 8; ++n) frame(0);  // the cursor's glide
    }
    if (seen().cursor != location) return false;
    frame(kJump);
    frame(0);
    // Mostly the location's level; a script the location runs (the lower
    // city's arrest) may take him elsewhere: the leg's level says where.
    return until(3000, none, [&](const Seen& s) { return s.level >= 0; }) && play({Do::settle});
}

// Hop by hop to the goal: from where the player stands at rest, the level's
// traversal finds the way (with the jetpack while he has it); the first
// hop's keys are played, and the way is found again from where he comes to
// rest (or where a script that started on the way leaves him). A goal that
// leads into another level ends the reach there.
bool Player::reachGoal(const Move& m) {
    const levelchecks::Rect& goal = m.goal;
    const int level = seen().level;
    // Counted over this whole reach. The counts loosen the search step by step: a second stop
    // skips a tiny step, a third gives up firm landings, a fourth on a slope walks a little.
    std::map<std::pair<int, int>, int> visits;  // where he stood at rest, and how often
    bool firm = m.firm;
    int robotWaits = 0;
    for (int hop = 0; hop < 80; ++hop) {
        // A goal that is a passage takes him elsewhere: the moves after it say where.
        const auto held = [&](const Seen&) { return m.held; };
        const auto dead = [&](const Seen& s) { return m.mortal && s.mode == kDeadMode; };
        if (!until(3000, held, [&](const Seen& s) { return still(s) || (s.level != level && s.level >= 0) || dead(s); }))
            return false;
        const Seen s = seen();
        if (dead(s)) return false;
        // Leaving the level counts as arriving, so a passage can be a goal; the leg's own level
        // check tells whether it was the right one.
        if (s.level != level || touches(s, goal)) return true;
        if (m.giveUpIf && m.giveUpIf()) return false;
        const bool jet = s.ability != kNoJet && s.ability != kNeitherJetNorShield;
        // The search wants the body's left and the feet, not the centre: (100, 100) becomes left
        // 93 and feet 100 - 13 + 27 = 114.
        const levelreach::Stand from{s.x - kBodyW / 2, s.y - kBodyH / 2 + kBodyH};
        // Going round in circles between two places a pixel or two apart: the
        // firm landings ask for more precision than the keys give.
        if (++visits[{s.x, s.y}] > 2) firm = false;
        // Firm landings first; the ledges' edges only where there is no other way.
        const auto& cells = *systems::levels::levelList[s.level];
        const auto& check = levelchecks::levelChecks[s.level];
        std::vector<levelchecks::Rect> shut = m.shut;
        if (m.robots) {
            // The robots in view as they stand now, a little wider, but never
            // over his own body (a robot beside him is left to the hop).
            for (levelchecks::Rect r : blockers()) {
                r.left -= 6;
                r.right += 6;
                const int left = s.x - kBodyW / 2, top = s.y - kBodyH / 2;
                if (r.left < left + kBodyW && left < r.right && r.top < top + kBodyH && top < r.bottom) continue;
                shut.push_back(r);
            }
        }
        levelreach::RouteOptions way{.shut = shut, .open = m.open, .standIn = m.standIn, .firmLandings = firm};
        auto hops = levelreach::route(cells, check, from, goal, jet, way);
        if (hops.empty() && firm) {
            // For this hop only; the next one asks for firm landings again as long as firm holds.
            way.firmLandings = false;
            hops = levelreach::route(cells, check, from, goal, jet, way);
        }
        // A step of a few pixels into place that the keys keep missing: the next hop from here.
        const levelreach::Hop& first = hops.empty() ? levelreach::Hop{} : hops.front();
        // Only a step on the level of at most 8 px, with no jump or jet, and with more hops after
        // it. first is a copy, because the conditional yields a temporary, so it can still be read
        // after the erase.
        if (hops.size() > 1 && visits[{s.x, s.y}] > 1 && first.plan.jump == 0 && first.plan.jetAfterFall < 0 &&
            std::abs(first.to.x - first.from.x) <= 8 && first.to.feet == first.from.feet)
            hops.erase(hops.begin());
        // On a slope, back where the hop planned from here keeps bringing him
        // (the game's jump along a slope lands a few pixels off the search's):
        // a few steps towards where it should land, and the way is found again
        // from there. (The route has the level loaded in the world's map.)
        const auto onSlope = [&] {
            // The body's last row and the row below it, in tiles of 16 px, so a slope is found
            // whether the feet are in its tile or just on top of it.
            for (const int y : {from.feet - 1, from.feet})
                if (systems::world::flagsAt(s.x >> 4, y >> 4) & systems::world::cfSlope) return true;
            return false;
        };
        if (!hops.empty() && visits[{s.x, s.y}] > 3 && onSlope()) {
            const Keys toward = first.to.x >= first.from.x ? kRight : kLeft;
            for (int n = 0; n < 6; ++n) frame(toward | m.held);
            frame(m.held);
            continue;
        }
        // A robot in the way (one that stands against a wall, say): it
        // patrols, so he waits for it to come away and looks again.
        if (hops.empty() && m.robots && !blockers().empty() && ++robotWaits <= 60) {
            // 60 waits of 20 frames at most, 1200 frames over the whole reach.
            for (int n = 0; n < 20; ++n) frame(m.held);
            // Takes back the loop's step, so waiting does not use up the 80 hops.
            --hop;
            continue;
        }
        if (hops.empty()) {
            if (m.quiet) return false;
            ADD_FAILURE() << "no way to (" << goal.left << ", " << goal.top << ")-(" << goal.right << ", " << goal.bottom
                          << ") from " << s.text();
            return false;
        }
        if (traceHops_)
            std::cout << "[ hop      ] " << hop << " from " << s.text() << ": run " << hops.front().plan.dir << ", jump "
                      << hops.front().plan.jump << ", jet blast at air frame " << hops.front().plan.jetAfterFall << ", "
                      << hops.front().keys.size() << " frames to land with the body's left at " << hops.front().to.x
                      << ", feet at " << hops.front().to.feet << "; " << hops.size() << " hops to go\n";
        for (Keys keys : hopKeys(hops.front(), m.fire)) {
            frame(keys | m.held);
            // A script takes over the player, so the rest of the hop's keys would be wrong; the
            // loop's start waits for it to end and plans again. Touching the goal ends the hop
            // too, unless he has to stand in it.
            if (seen().has(Seen::bScript) || (!m.standIn && touches(seen(), goal))) break;
            if (m.giveUpIf && m.giveUpIf()) return false;
        }
        // A frame without the hop's keys, so that a jump at the start of the next hop is a new
        // press.
        frame(m.held);
        if (touches(seen(), goal) && (!m.standIn || still(seen()))) return true;
    }
    return false;
}

// Turns the search's key bits into the driver's keys, one entry a frame, with shots added if
// asked.
std::vector<Keys> hopKeys(const levelreach::Hop& hop, bool fire) {
    std::vector<Keys> out;
    int shot = 0;
    for (uint8_t k : hop.keys) {
        Keys keys = 0;
        if (k & levelreach::kKeyLeft) keys |= kLeft;
        if (k & levelreach::kKeyRight) keys |= kRight;
        if (k & levelreach::kKeyJump) keys |= kJump;
        // Only frames with a direction count, and the shot falls on the 1st, 9th, 17th and so on
        // of them. The frames between release the key, so each is a press of its own.
        if (fire && (keys & (kLeft | kRight)) && ++shot % 8 == 1) keys |= kShoot;
        out.push_back(keys);
    }
    return out;
}

// A difference fails the test but does not stop the play.
void Player::golden(const char* name) {
    const auto result = harness::compareWithGolden(session_->picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                   GOLDEN_FAILURE_DIR, name);
    EXPECT_TRUE(result.ok) << name << ": " << result.message;
}

// Returns false only when a move fails. Facts that do not hold are reported, but the leg still
// gets its mark and returns true, so the next leg can be played.
bool Player::playLeg(const Chapter& chapter, const Leg& leg) {
    const int before = frames_;
    const uint8_t savesBefore = record().saveCounter;
    linesSaid_ = 0;
    onstage_->leg(chapter.name, leg.name);
    // Points into the caller's leg, which must live as long as the play does. frame() takes the
    // picture at that line, counted from the leg's start.
    shotAtLine_ = leg.shot && leg.shotAtLine ? &leg : nullptr;
    for (size_t i = 0; i < leg.moves.size(); ++i) {
        if (!play(leg.moves[i])) {
            ADD_FAILURE() << chapter.name << ", " << leg.name << ": move " << i << " (" << name(leg.moves[i])
                          << ") did not get there; " << seen().text();
            return false;
        }
        // For development: CHAIN_START_DELAY idles that many frames once the chapter's game is loaded.
        const Do first = leg.moves[i].what;
        // The address is compared, so the leg must be the chapter's own and not a copy for the
        // delay to apply.
        if (i == 0 && &leg == chapter.legs.data() && (first == Do::carryOn || first == Do::resume))
            for (int n = number("CHAIN_START_DELAY"); n > 0; --n) frame(0);
    }
    const Seen s = seen();
    const savedata::SaveRecord now = record();
    EXPECT_EQ(s.level, leg.level) << chapter.name << ", " << leg.name << ": " << s.text();
    EXPECT_EQ(s.ability, leg.ability) << chapter.name << ", " << leg.name << ": " << s.text();
    for (const Fact& f : leg.facts) {
        uint32_t v = 0;
        EXPECT_TRUE(holds(f, now, &v)) << chapter.name << ", " << leg.name << ": " << describe(f) << " does not hold ("
                                       << v << "); " << s.text();
    }
    if (!leg.savedFacts.empty()) {
        const savedata::SaveRecord file = saved();
        EXPECT_EQ(std::string(file.magic, 8), "WdStore1") << chapter.name << ", " << leg.name << ": no save";
        // The counter is one byte and wraps from 255 to 0, so the check asks for a difference and
        // not for a larger number.
        EXPECT_NE(now.saveCounter, savesBefore) << chapter.name << ", " << leg.name << ": the leg did not save";
        for (const Fact& f : leg.savedFacts) {
            uint32_t v = 0;
            EXPECT_TRUE(holds(f, file, &v)) << chapter.name << ", " << leg.name << ": the save file's " << describe(f)
                                            << " does not hold (" << v << ")";
        }
    }
    if (leg.shot && !leg.shotAtLine) golden(leg.shot);
    // With no line asked for, shotAtLine is 0 and this holds by itself.
    EXPECT_GE(linesSaid_, leg.shotAtLine) << chapter.name << ", " << leg.name << ": the leg's shot was never taken";
    // The checksum covers the record's bytes as a whole, so a replay can be compared leg by leg
    // without keeping the records.
    log_.marks.push_back({static_cast<uint32_t>(frames_), leg.name, crc32(&now, sizeof now), s.level, s.x, s.y});
    std::cout << "[ leg      ] " << chapter.name << ", " << leg.name << ": " << frames_ - before << " frames (to frame "
              << frames_ << "); " << s.text()
              << "\n";
    return true;
}

}  // namespace chain
