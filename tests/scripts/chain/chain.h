// The chained playthrough: the game played from NEW GAME, chapter by chapter,
// through the headless harness with the handheld's keys only. A chapter
// starts from the save file the chapter before it ended with (the first from
// a new game), plays its legs and leaves its save file and the keys it
// pressed, frame by frame, in the chain's folder for the next chapter and for
// the replay. A leg is a table of moves a player makes (walk to a place, go
// through a door, reach a trigger, talk, board the ship, fly to a location,
// shoot, fight), each until its goal holds; every line a script says and
// every item or card shown is confirmed as it waits. After each leg the
// facts the leg names are checked on the story bytes as the game holds them.
//
// The drivers steer by what a player sees: the probe's words (where the
// player stands, what the screen shows, the world map's cursor) and the
// levels' own maps, which the traversal searches hop by hop
// (tools/levels/reach). The save record is read only to check a leg's facts
// and to mark the replay.
//
// Reading a failure: "<chapter>, <leg>: move <n> (<what>) did not get
// there" names the move that ran out of frames or hops and where the player
// stood ("no way to ..." when the traversal found none: a wall, a shut door
// or an ability gone); a fact that does not hold after a leg names the story
// field, what it holds and what the leg expected: a script on the way did not
// run or did not move the story. The switches below show more of a run
// (pictures, traces) or vary it for development.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "scripts/storysteps.h"
#include "tools/levels/reach/level_checks.h"
#include "wendle/savedata_record.h"

namespace test {
class GameFolder;
}
namespace harness {
class Session;
}
namespace levelreach {
struct Hop;
}

namespace chain {

class Onstage;

// ---------------------------------------------------------------- switches

// Every environment variable the chain reads, with what it does; none is set
// where CI plays the chain, and the chain's code reads them only through
// setting() and on() below (a test holds the sources to this list). A switch
// either shows more of a run or varies how it is played, and leaves every
// check as it is; or it weakens a check (`weakens`), so that a development
// run can explore past what does not hold yet: then every test that plays
// under it fails at its end, naming the switch (a development run may
// explore; it may not report success). Such a run still leaves its chapter's
// save and keys when its own checks hold: play the next chapter from them
// with chain_test --gtest_filter=Chain/Play.Chapter/<name> (CTest runs no
// chapter after a failed one).
struct Switch {
    const char* name;
    bool weakens;
    const char* does;
};
inline constexpr Switch kSwitches[] = {
    // Where the chain keeps its files.
    {"CHAIN_DIR", false, "the folder of the chapters' save files and keys (default: the build's tests/scripts/chain)"},
    // What a run shows.
    {"CHAIN_DUMP", false, "a folder: every 10th frame is written there as a picture"},
    {"CHAIN_DUMP_EVERY", false, "n: with CHAIN_DUMP, every n-th frame instead"},
    {"CHAIN_ONSTAGE", false, "a folder: the screen at each failure of the looks at lines and scripts' ends (onstage.h)"},
    {"CHAIN_DUMP_FROM", false, "n: the pictures and CHAIN_TRACE's lines from frame n on"},
    {"CHAIN_HOPS", false, "every hop printed with where the traversal expects it to land, and the mine shift's plans"},
    {"CHAIN_TRACE", false, "n: what the probe shows every n-th frame; in the council's fight, where it stands at each step"},
    // Idle frames, so that what comes after meets the creatures, robots and
    // drops at other moments, as it does when anything before it changes: a
    // sweep over n shows how well a chapter holds.
    {"CHAIN_START_DELAY", false, "n: idles n frames once a chapter's save is loaded (after its first continue)"},
    {"CHAIN_ALBY_DELAY", false, "n: idles n frames before the talk with Alby in the residential district"},
    {"CHAIN_RUDODIR_DELAY", false, "n: idles n frames before the way down the junkyard to Rudodir"},
    {"CHAIN_HARPON_DELAY", false, "n: idles n frames before each leg of Harpon's shoes"},
    {"CHAIN_BEASTIE_DELAY", false, "n: idles n frames before Bug Hero's beasties"},
    {"CHAIN_FALL_DELAY", false, "n: idles n frames before the council's fight in free fall"},
    {"CHAIN_BEAST_DELAY", false, "n: idles n frames before the core beast's fight"},
    {"CHAIN_LAPS_DELAY", false, "n: idles n frames before the altar laps of the core beast's arena"},
    {"CHAIN_DRILL_DELAY", false, "n: idles n frames before the drill's heat and the core beast's final blow"},
    {"CHAIN_SHOOTER_DELAY", false, "n: idles n frames before the arcade's cabinet, so that its runs lay out other sections"},
    {"CHAIN_SHIFT_DELAY", false, "n: idles n frames at each mine shift's start"},
    // How the mine shifts are played: each turns on for every shift one of
    // the ways a chapter's ShiftOptions choose per mine (mine.h); the quota
    // is checked as ever.
    {"CHAIN_TIMED_DROPS", false, "the drops timed against the hops (ShiftOptions::timedDrops)"},
    {"CHAIN_BELT_HOLD", false, "his place held on the belts (ShiftOptions::beltHold)"},
    {"CHAIN_DOWN_FROM_UNDER", false, "the hop down at once from under a falling drop (ShiftOptions::downFromUnderADrop)"},
    {"CHAIN_KEEP_OFF_LIPS", false, "ways that keep off the belts' lips sought first (ShiftOptions::keepOffLips)"},
    {"CHAIN_DEAD_ENDS", false, "the pockets with no way on down kept out of (ShiftOptions::deadEnds)"},
    {"CHAIN_SHORT_STEP", false, "the short step from under a drop's edge (ShiftOptions::shortStepFromDrops)"},
    {"CHAIN_HOLD_LANDING", false, "the landings on belts held (ShiftOptions::holdTheLanding)"},
    {"CHAIN_THREAD_HOLES", false, "the long falls steered through the holes (ShiftOptions::threadTheHoles)"},
    {"CHAIN_TAKE_UP_HERE", false, "a goal sought again by a way that stays up (ShiftOptions::takeUpHere)"},
    {"CHAIN_DOWN_TO_PICKINGS", false, "the way down to the next gallery's pickings (ShiftOptions::downToPickings)"},
    {"CHAIN_ORE_BY_TOP", false, "ore sunk in a floor's row drilled from the gallery above it"},
    {"CHAIN_BELTS", false, "the ways fly the belts' push and are planned again where a belt carried him; landings keep off spikes"},
    {"CHAIN_MINE_PLAY_ON", false,
     "a shift the chapter lets leave short with the day's parts plays on for its quota instead (it may still end short)"},
    // Weakening.
    {"CHAIN_MINE_SHORT", true, "a shift that ends short of its quota counts, and the game's word on the quota goes unchecked"},
    {"CHAIN_DEV_START", true,
     "a chapter whose previous chapter left no save starts from its debug preset (Chapter::devPreset), not the chain's save"},
    {"CHAIN_SHOOTER_RUNS", true,
     "n: the arcade's pilot plays n runs, each on to 300,000 points, and rank S may come in any of them, not the first six"},
};
// The switch's value, or null when it is unset or empty. A name not in
// kSwitches is a fault of the chain's code: it throws std::logic_error.
const char* setting(const char* name);
// The switch is set, and not to "0".
bool on(const char* name);
// The switch's number (0 when it is unset).
int number(const char* name);
// Adds a failure to the running test for each weakening switch that is on.
// Every Player does so as it goes, so every test that plays under one fails.
void refuseWeakeningSwitches();

// The handheld keys a driver holds, as the runner's keyboard gives them.
enum Key : uint16_t {
    kUp = 1 << 0,
    kDown = 1 << 1,
    kLeft = 1 << 2,
    kRight = 1 << 3,
    kJump = 1 << 4,   // also confirm
    kShoot = 1 << 5,  // also cancel
    kLook = 1 << 6,
    kCharge = 1 << 7,
    kStart = 1 << 8,
    kSelect = 1 << 9,
};
using Keys = uint16_t;

// What the probe publishes after every frame (tests/scripts/probe/playthrough_probe.cpp).
struct Seen {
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
        bInteract = 512,
        bFacesLeft = 1024,
        bRhythmGame = 2048,
        bSmall = 4096,         // the player in the small form
        bCredits = 8192,       // the carnival or the credits are the scene
        bCreditsRoll = 16384,  // the credits roll
        bGatesOpen = 32768,    // the davo's fleshy gates stand open
    };
    int level = -1;  // -1: no player
    int x = 0, y = 0;
    uint16_t bits = 0;
    int stage = 0, flags = 0, ability = 0, parts = 0;
    int vx = 0;  // the speed across, 24.8
    int locations = 0;
    int cursor = 0;  // the world map's cursor location
    int mode = 0;    // the player's mode (2: dead)
    uint32_t shards = 0;  // the shard counter
    int friends = 0;      // the friends made
    int bossBar = 0;  // the boss health bar's value while it shows
    int gun = 0;      // bit 0 the hyper beam charged, bit 1 the hyper beam firing
    int camX = 0, camY = 0;  // the screen's top-left in the level
    // The things of a fight on screen (the probe's list).
    struct Thing {
        enum What : uint16_t { submarine = 1, nose, pilot, goon, bomb, shaft, creature, item, bear, missile, platform, robot, drop,
                               drill, mouth,
                               note,    // a note of the rhythm game: x its left edge in 16ths of a pixel, y its lane,
                                        // w its state, shows how far it moved in the last frame
                               stone,   // a stone of a temple totem: x which (0 base), y its quarter turn, shows
                                        // whether it glows solved
                               member,  // a council member of the fight in free fall: shows its action in bits
                                        // 0-3 (0 hidden, 8 stunned, 9 dying), charged in bit 4, its health in 8-14
                               fragment,  // a core fragment drifting through the shaft
                               face,      // the core beast's face: its laser's round in bits 0-3, the beam's strength in 4-7
                               hurting }; // a shot or a thrown weapon that hurts him (facesLeft(): it flies left)
        uint16_t what = 0;
        int x = 0, y = 0, w = 0, h = 0;  // the body's centre and size
        uint16_t shows = 0;              // what it shows of itself (the probe says)
        // A drop of acid: the frames left of its forming or hanging (while
        // it falls, of its first frames, which never land) and its speed
        // down (24.8); `shows` holds its state alone.
        int timer = 0, vy = 0;
        bool facesLeft() const { return (shows & 0x8000) != 0; }
    };
    std::array<Thing, 22> things{};
    int thingCount = 0;
    const Thing* find(uint16_t what) const;
    // The creature nearest across within `across` pixels across and `upDown` up or down, or none.
    const Thing* nearestCreature(int across, int upDown) const;
    bool has(uint16_t b) const { return (bits & b) != 0; }
    std::string text() const;
};

constexpr int kNoLevel = -1;  // a scene without the player: the world map

// A story fact: a value of the save record, named, tested as a story step's
// guard is (scripts/storysteps.h).
struct Fact {
    std::string name;
    std::function<uint32_t(const savedata::SaveRecord&)> read;
    scripts::story::Test test;
    uint32_t value;
};
// A field of the story as the story graph names it.
Fact story(scripts::story::Field field, scripts::story::Test test, uint32_t value);
// A bit of the record's bit sets, set (or clear when `set` is false).
Fact questDone(unsigned quest, bool set = true);
Fact questActive(unsigned quest, bool set = true);
Fact holding(unsigned pickup, bool set = true);
Fact handedOver(unsigned pickup, bool set = true);
Fact friendMade(unsigned id, bool set = true);
// The level point the game continues at from the save.
Fact savedAt(uint16_t point);
// A bit of a flag word of the record (zanduniaFlags, upgradeBits, ...).
template <typename Word>
Fact flag(const char* name, Word savedata::SaveRecord::*word, unsigned bit, bool set = true) {
    return {std::string(name) + " bit " + std::to_string(bit),
            [word, bit](const savedata::SaveRecord& r) { return uint32_t{(r.*word >> bit & 1u) != 0}; },
            scripts::story::Test::is, set ? 1u : 0u};
}

enum class Do : uint8_t {
    newGame,   // the title's NEW GAME on the first file, then the opening until the player is in
    carryOn,   // the title's CONTINUE on the first file, until the player stands at the save point
    settle,    // until no script runs, the input is free, the scene is still and the player stands at rest
    walk,      // towards x until there, jumping where a wall stands in the way
    door,      // Up held at a door until another level is up, then settle
    reach,     // until the player touches the goal, hop by hop as the level's traversal finds the way
    stage,     // until outpostStage is x (lines confirmed), then settle
    board,     // Up held at the ship until the world map waits for a choice
    fly,       // on the world map, the cursor moved to location x and confirmed; until the player stands there
    talk,      // Up held until a script runs, then settle (a goal given: first a reach that stands in it)
    charge,    // the gun charged full with Charge held, then fired with `keys` held too (an aim); then settle
    level,     // until the player is in level x (a passage, a script that moves him), then settle
    fight,     // the boss x fought (Boss) until the move's fact holds, again after every defeat
    home,      // the return to the ship held (the weapon switch key) until he stands at the ship
    shoot,     // one shot with `keys` held too (an aim), then settle
    collect,   // a reach to the item on screen nearest the player (one a script dropped), then settle
    press,     // the move's presses, as they are (a knack the traversal does not know), then settle
    custom,    // a chapter's own driver (Move::run): a minigame, a fight, a tool; false when it did not get there
    resume,    // the title's CONTINUE on the first file, until the player is in the level (he may be falling)
};

// Keys held for a number of frames.
struct Press {
    Keys keys;
    int frames;
};

// The bosses the fight drivers know.
enum class Boss : uint8_t {
    submarine,  // Mamacuda's, in the warehouse
    bears,      // Dravik and Kestrin, over the jungle core's acid pit
    drill,      // Planck's laser drill, chasing the player down the hill
    treasure,   // Mamacuda's submarine again, before Totummy's treasure room
};

struct Move {
    Do what;
    int x = 0;
    levelchecks::Rect goal{};
    std::vector<levelchecks::Rect> shut{};  // what actors hold shut on the way (the way is found around it)
    std::vector<levelchecks::Rect> open{};  // what the player has broken open (the way may go through)
    Keys keys = 0;
    bool fire = false;  // a reach that shoots ahead as it goes (crates in the way, creatures)
    bool standIn = false;  // a reach that ends standing in the goal (to talk there), not only touching it
    bool firm = false;     // a reach whose hops land with the ground under the body's middle where they can
    bool robots = false;   // a reach whose hops go round the robots on screen (they push or carry him back)
    std::vector<Fact> until{};  // a fight: what holds once it is won
    std::vector<Press> presses{};
    std::function<bool(class Player&)> run{};  // Do::custom's driver
    const char* label = nullptr;                // Do::custom: what it does, for the failure message
    Keys held = 0;  // a reach: keys held on every frame besides the hops' (the gun kept charging)
    bool quiet = false;  // a reach that may find no way from where he stands: false, no failure reported
    // A reach that gives up (false, no failure reported) as soon as this holds, at a hop's start or on its way.
    std::function<bool()> giveUpIf{};
    bool mortal = false;  // a reach that gives up (false) when he dies on the way: the caller goes again

    Move shutting(std::vector<levelchecks::Rect> rects) const;
    Move opening(std::vector<levelchecks::Rect> rects) const;
    Move firing() const;
    Move standing() const;
    Move firmly() const;
    Move avoidingRobots() const;
    Move holding(Keys keys) const;
    Move quietly() const;
    Move givingUpAtDeath() const;
};
// A trigger's box (pixels, centred on its point) as the goal of a reach.
Move reach(int x, int y, int w, int h, std::vector<levelchecks::Rect> shut = {});
// A talk with the character whose feet stand at (x, y): a reach that ends
// standing beside him, then Up until he talks, and settle.
Move talk(int x, int y);
Move charge(Keys aim = 0);
Move custom(const char* label, std::function<bool(class Player&)> run);
// For development: idles as many frames as the environment variable names
// (none when it is unset), so that what comes after meets the creatures and
// robots at other moments: a sweep over its value shows how well a chapter
// holds. Unset in the chain CI plays.
Move idleFor(const char* variable);
Move shoot(Keys aim = 0);
Move press(std::vector<Press> presses);
Move fight(Boss boss, Fact won);
const char* name(Do what);
const char* name(const Move& m);

// A leg of a chapter and what holds at its end: the level, the player's
// ability set, the story facts as the game holds them and, for a leg that
// ends having saved, as the save file holds them. The golden picture `shot` is
// taken at the end, or as the leg's `shotAtLine`-th line (1 the first) waits
// for its confirm.
struct Leg {
    const char* name;
    std::vector<Move> moves;
    int level;
    int ability;
    std::vector<Fact> facts;
    std::vector<Fact> savedFacts = {};  // not empty: the leg saves
    const char* shot = nullptr;
    int shotAtLine = 0;
};

struct Chapter {
    const char* name;  // also the name of its files in the chain's folder
    const char* from;  // the chapter whose save it starts from; null: a new game
    std::span<const Leg> legs;
    // For development only: the debug menu's story preset the chapter
    // starts from instead while the chapter before it leaves no save yet
    // and CHAIN_DEV_START is set (see devStart()).
    const char* devPreset = nullptr;
    // For development only, with the preset: what the chain brings at this
    // point that the preset does not hold (the presets are not whole
    // snapshots of the story: no weapons, fewer places), written over it
    // before the development start is saved. It names the differences
    // between the preset and the chain; never used when the chapter before
    // has left its save.
    void (*devStory)(savedata::SaveRecord&) = nullptr;
};

// The chapters in story order (chapters.cpp and the chapter files).
std::span<const Chapter* const> chapters();
const Chapter* findChapter(const std::string& name);

// The chain's folder: CHAIN_DIR, or the build's.
std::string folder();
// "<folder>/<chapter>.sav" and "<folder>/<chapter>.keys".
std::string savePath(const std::string& chapter);
std::string keysPath(const std::string& chapter);

// The development start (CHAIN_DEV_START set): a chapter whose previous
// chapter has left no save starts from its `devPreset`, the debug menu's
// story position written into a new save by the game itself and marked as
// the debug menu marks it ("<folder>/<chapter>.dev.sav", made once). A
// weakening switch: a test played from it fails at its end.
bool devStart();
// A save file at `path` as the game writes it: a new record, written over by
// `write` (given the game module, to find what it needs in it; false when it
// cannot), saved by the game at its title; the path, or empty (with the
// failure reported) when it could not be made. `what` names it in a failure.
std::string makeSave(const std::string& path, const std::string& what,
                     const std::function<bool(void* module, savedata::SaveRecord&)>& write);
// The save file the chapter starts from: the previous chapter's, the
// development start's, or empty for a new game (or when neither exists).
std::string startSave(const Chapter& c);

// The keys of a chapter, frame by frame as runs of one key set, and a mark
// at each leg's end: the frame, the leg's name, the CRC of the story record
// as the game held it then and where the player stood.
struct KeyLog {
    struct Run {
        Keys keys;
        uint32_t frames;
    };
    struct Mark {
        uint32_t frame;
        std::string leg;
        uint32_t record;  // CRC-32 of the save record in memory
        int level, x, y;
    };
    std::vector<Run> runs;
    std::vector<Mark> marks;

    void add(Keys keys);
    uint32_t frames() const;
    bool write(const std::string& path) const;
    static bool read(const std::string& path, KeyLog& out);
};

// A player at the handheld: the booted game in a folder of its own, the keys
// it holds frame by frame (recorded), and the drivers that play moves.
class Player {
public:
    // A new game's folder (`save` empty), or one holding that save file.
    explicit Player(const std::string& save);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    Seen seen() const;
    // The save record as the game holds it now, and as the save file holds it.
    savedata::SaveRecord record() const;
    savedata::SaveRecord saved() const;
    // The whole save file as the game last wrote it.
    std::string saveFile() const;
    // The storefront achievements the game has sent since this player's game booted, in order.
    const std::vector<std::string>& achievements() const;
    // The lines the dialogue box showed and he confirmed since this player's
    // game booted, in order, as the box's text holds them.
    const std::vector<std::string>& lines() const { return lines_; }
    // The robots in view that push him back (prison and scan bots), as the
    // screen shows them: their bodies in the level's pixels.
    std::vector<levelchecks::Rect> blockers() const;

    // One frame with these keys held (the runner's keyboard: key events for
    // each change). A waiting line or popup is confirmed on the side; then
    // the screen is looked at (onstage.h): at the line, the speaker above the
    // dialogue box and the characters on their floors, and so at the end of
    // a script.
    void frame(Keys keys, bool confirmLines = true);
    // Frames until `done` holds, at most `limit`; false when it never did.
    bool until(int limit, const std::function<Keys(const Seen&)>& keys, const std::function<bool(const Seen&)>& done,
               bool confirmLines = true);
    bool play(const Move& m);

    // A leg played with its checks; false (with the failures reported) when a move did not get there.
    bool playLeg(const Chapter& chapter, const Leg& leg);

    // A variable of the game module by its (mangled) name: a minigame's
    // public state a driver reads as a player reads the screen; null when the
    // module has none.
    void* symbol(const char* mangled) const;

    int frames() const { return frames_; }
    KeyLog& log() { return log_; }
    // The looks at the screen at lines and scripts' ends, and what they saw.
    Onstage& onstage() { return *onstage_; }
    void golden(const char* name);

private:
    bool reachGoal(const Move& m);
    bool fly(int location);
    bool fightBoss(const Move& m);

    std::unique_ptr<test::GameFolder> folder_;
    std::unique_ptr<harness::Session> session_;
    std::unique_ptr<Onstage> onstage_;
    savedata::SaveRecord* record_ = nullptr;  // the game's working record
    Keys held_ = 0;
    bool confirmDown_ = false;
    bool jumpHeld_ = false;
    int frames_ = 0;
    int linesSaid_ = 0;
    const Leg* shotAtLine_ = nullptr;
    const char* dump_ = nullptr;
    int dumpEvery_ = 10, dumpFrom_ = 0, traceEvery_ = 0;
    bool traceHops_ = false;
    KeyLog log_;
    std::vector<std::string> achievements_;
    std::vector<std::string> lines_;
    const char* lineText_ = nullptr;  // the dialogue box's text
};

// The keys of a hop the traversal found, frame by frame; with `fire` a shot
// every 8 frames while he runs, the way he runs shooting.
std::vector<Keys> hopKeys(const levelreach::Hop& hop, bool fire);

// Whether a fact holds on a save record; `value` is what it reads there.
bool holds(const Fact& f, const savedata::SaveRecord& r, uint32_t* value = nullptr);
std::string describe(const Fact& f);
uint32_t crc32(const void* data, size_t size);

}  // namespace chain
