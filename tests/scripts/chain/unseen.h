// What the chained playthrough's look at the screen (onstage.h) passes by
// name. The lines of the chained playthrough whose speaker is not seen above the
// dialogue box, each named: the chapter it is said in, the speaker's name tag
// and the line, and why. A line is one of two things. A voice: its speaker is
// no actor of the level (a radio, an intercom, a voice behind a door, one
// who calls from afar), so there is no one to see. Or a line whose speaker is
// an actor of the level and yet, by design, not in view as it is said. Every
// other line's speaker must be seen (onstage.h), and every line named here
// must be met in its chapter's run with its speaker unseen, or the name is
// not needed and its chapter fails.
#pragma once

#include <span>

namespace chain {

struct Unseen {
    const char* chapter;  // the chain's chapter, or the test's own name of its play
    const char* tag;      // the speaker's name tag's text, by its id's name ("txtFrKlikShortName")
    int line;             // the line's text id
    const char* why;
};

std::span<const Unseen> unseenLines();

// The characters of the chained playthrough whose feet, off their floor at
// a moment, are not judged when they go (out of view, up or down by their
// own motion, or with their level) before the frames the look at the feet
// gives them, each named: the chapter, the kind, the one character (the
// level's record that made it, or none when a script did, and where it was
// made), and why. Any other that goes early, of the same kind in the same
// chapter too, is judged on the frames it had, and every name here must
// excuse one in its chapter's run.
struct GoneEarly {
    const char* chapter;
    const char* kind;
    int record;  // the index of the level's record that made it; -1: a script made it
    int x, y;    // where its body was in the first frame it drew (pixels, its top left)
    const char* why;
};

std::span<const GoneEarly> goneEarly();

}  // namespace chain
