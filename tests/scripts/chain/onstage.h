// What the chained playthrough looks at on the screen at the moments the
// story names, as it plays: at every line a character says (the line waiting
// for its confirm), at the end of every script, and whenever an actor a
// script made (no level record did) comes to rest.
//
// At a line, its speaker is the one the dialogue box's portrait shows: its
// name tag's text names the character (txtFr<Name>ShortName), and the
// character is the hero when the tag is the hero's (or the one the player
// plays instead, drawn by an actor of its own), else any actor on screen
// whose kind is that name. One of them must show its head above the box: the
// upper third of its drawn picture above the box's top row over its columns,
// the box being what the dialogue layer paints as the game set it up in that
// frame. A line whose speaker is no actor in view (a radio, an intercom, a
// voice, a name no kind has) is said so in the output, line by line, and not
// looked at further.
//
// At those moments each character on screen that stands (its body has kept
// its height for feet::kSteadyFrames frames) is measured on its floor by the
// feet census's own measure (tests/content/feet/played.h), whoever made it,
// and held to it as the census holds it; one that came to rest out of view is
// measured once it is in view, while it stays at rest. As the census takes
// the lowest its feet come in its frames, a character whose feet do not meet
// its floor at the moment is looked at again after each frame that follows,
// until they do; it fails when they have not after feet::kMeasureFrames
// frames (one that moves up or down or goes first is counted unmeasured).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/content/feet/played.h"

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

private:
    // A character whose feet did not meet its floor at a moment.
    struct Pending {
        int32_t serial;  // the character's (feet::OnScreen)
        std::string moment, first;
        int frames = 0;
    };
    // A character that came to rest out of view, measured once in view.
    struct Awaiting {
        int32_t serial;
        std::string moment;
        int frames = 0;
    };
    static constexpr int kAwaitFrames = 600;  // it stays at rest out of view longer: not measured
    // Measures the characters among `these` (those that came to rest out of
    // view await their view when `resting`), all on screen `onScreen`.
    void feetOf(const std::vector<feet::OnScreen>& these, const std::vector<feet::OnScreen>& onScreen,
                const std::string& moment, bool resting);
    void fail(const std::string& message);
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
    int lines_ = 0, spoken_ = 0, voices_ = 0, ends_ = 0, rested_ = 0, measured_ = 0, again_ = 0, failures_ = 0;
    std::map<std::string, int> unmeasured_;  // why a character was not measured, and how often
};

}  // namespace chain
