// What the chained playthrough looks at on the screen at the moments the
// story names, as it plays: at every line a character says (the line waiting
// for its confirm), at the end of every script, and whenever an actor a
// script made (no level record did) comes to rest.
//
// At a line, its speaker is the one the dialogue box's portrait shows: the
// speakers' table (tests/content/feet/probe/speakers.cpp) says which actors
// of the level its name tag names, or that it names the hero. One of them
// must be seen above the box in the frame the game drew: of the pixels its
// entries paint, those where the frame differs from the same frame drawn
// again without them are the ones the frame shows (a character behind a
// layer, or out of view, shows none), and some of them must lie in the upper
// third of its picture and above the box's top row over their column, the
// box being what the dialogue layer paints as the game set it up in that
// frame. A line whose speaker is no actor of the level (a voice) or is not
// seen passes only when the table of unseen lines (unseen.h) names it, with
// why; each name there must excuse a line in its chapter's run.
//
// At those moments each character on screen that stands (its body has kept
// its height for feet::kSteadyFrames frames) is measured on its floor by the
// feet census's own measure (tests/content/feet/played.h), whoever made it,
// and held to it as the census holds it; one that came to rest out of view is
// measured once it is in view, while it stays at rest. As the census takes
// the lowest its feet come in its frames, a character whose feet do not meet
// its floor at the moment is looked at again after each frame that follows,
// until they do; it fails when they have not after feet::kMeasureFrames
// frames, or when it goes (out of view, or on its way up or down) before
// then, judged on the frames it had, unless the table of those gone early
// (unseen.h) names it, with why; each name there must excuse one in its
// chapter's run. Every character not measured is counted by its kind and
// why.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "tests/content/feet/played.h"
#include "tests/scripts/chain/unseen.h"

namespace harness {
class Session;
}

namespace chain {

class Onstage {
public:
    // The played probe of the session's module (a check that cannot bind it
    // fails the running test); the pictures of the failures are written to
    // the folder `pictures` when it is not null.
    Onstage(harness::Session& session, const char* pictures);
    ~Onstage();

    // A test's plant from now on (played_probe.h's playedPlant): every
    // actor of the kind drawn `sink` pixels lower than it draws itself, and
    // gone once at rest for `leaveAfter` frames (0: it stays).
    void plant(const char* kind, int sink, int leaveAfter);
    // The chapter and the leg played from now on, named with the frame in
    // a failure.
    void leg(const char* chapter, const char* leg);
    // The line that waits for its confirm in the frame, in the level (-1:
    // none).
    void atLine(const std::string& line, int level, int frame);
    // The script that ended in the frame, in the level.
    void atScriptEnd(int level, int frame);
    // After every frame: the characters a script made that came to rest,
    // and those whose feet did not meet their floor at a moment, looked at
    // again.
    void afterFrame(int level, int frame);
    // How many lines and characters were looked at, and why some were not.
    std::string summary() const;
    // How many characters a script made were seen come to rest.
    int rested() const { return rested_; }
    // The speakers of the dialogue box (0..count-1) whose name tags the
    // speakers' table has no row for, each with its tag; empty when all do.
    std::string untabled(int count) const;
    // How many characters of the kind were measured on their floors (each
    // once, however often).
    int measured(const std::string& kind) const;
    // The unseen lines and those gone early named for the chapter that
    // excused none in this run, one per line of the text.
    std::string unneeded(const std::string& chapter) const;
    // A test's own table of those gone early from now on, in place of the
    // chain's (unseen.h).
    void goneEarlyNames(std::span<const GoneEarly> names) { goneEarly_ = names; }

private:
    // A character whose feet did not meet its floor at a moment.
    struct Pending {
        int32_t serial;  // the character's (feet::OnScreen)
        std::string kind, moment, first;
        int frames = 0;
        // Which one it is, as the table of those gone early names it: the
        // level's record that made it (-1: a script did), where it was made.
        int32_t record = -1, madeX = 0, madeY = 0;
    };
    // A character that came to rest out of view, measured once in view.
    struct Awaiting {
        int32_t slot, serial;
        std::string kind, moment;
        int frames = 0;
    };
    static constexpr int kAwaitFrames = 600;  // it stays at rest out of view longer: not measured
    // Measures the characters among `these` (those that came to rest out of
    // view await their view when `resting`), all on screen `onScreen`.
    void feetOf(const std::vector<feet::OnScreen>& these, const std::vector<feet::OnScreen>& onScreen,
                const std::string& moment, bool resting);
    void fail(const std::string& message);
    // Whether the table of those gone early names the character (counted).
    bool excuseGone(const Pending& p);
    // The character as the table of those gone early names it, in words.
    static std::string which(const Pending& p);
    // The screen, as onstage-<chapter>-<n>.png in the folder `pictures`.
    void keepPicture();
    std::string at(int frame) const;

    harness::Session& session_;
    const char* pictures_;
    const char* chapter_ = "";
    const char* leg_ = "";
    feet::Played played_;
    bool bound_ = false;
    std::vector<feet::ScriptPlace> places_;
    std::unique_ptr<feet::Painter> painter_;
    std::vector<Pending> pending_;
    std::vector<Awaiting> awaiting_;
    std::set<int32_t> failed_;  // each character's feet fail once
    int lines_ = 0, seen_ = 0, ends_ = 0, rested_ = 0, again_ = 0, failures_ = 0;
    int measures_ = 0;                                 // looks at a character's feet on its floor
    std::map<std::string, std::set<int32_t>> measured_;  // the characters measured, by kind
    std::map<std::string, int> unmeasured_;  // "<kind>: <why>" a character was not measured, and how often
    std::map<size_t, int> excused_;          // lines each unseen line's name excused (by its index)
    std::map<size_t, int> goneExcused_;      // characters each gone-early name excused (by its index)
    std::span<const GoneEarly> goneEarly_ = goneEarly();
};

}  // namespace chain
