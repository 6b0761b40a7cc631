#include "tests/scripts/chain/rhythm.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace chain {

namespace {

// The keys of the lanes: the woofer's two, the choir's three.
constexpr Keys kLaneKeys[] = {kJump, kShoot, kUp, kDown, kRight};
// The receptor's perfect window for a note's left edge, in 16ths of a pixel, and its middle.
constexpr int kPerfectLeft = 304, kPerfectRight = 464, kMiddle = 384;

// The keys for the notes about to stand on their receptors: a note whose
// left edge comes into the perfect window's near half with the next frame's
// step; a key held in the last frame is let go first (a press is judged).
Keys keysFor(const Seen& s, Keys last) {
    Keys keys = 0;
    for (int i = 0; i < s.thingCount; ++i) {
        const Seen::Thing& t = s.things[static_cast<size_t>(i)];
        if (t.what != Seen::Thing::note || t.w != 1 || t.y < 0 || t.y > 4) continue;
        const int step = static_cast<int16_t>(t.shows);
        const int next = t.x - step;
        if (next < kPerfectLeft || next > std::max(kMiddle + step / 2, kMiddle + 16) || next > kPerfectRight) continue;
        const Keys key = kLaneKeys[t.y];
        if (!(last & key)) keys |= key;
    }
    return keys;
}

}  // namespace

Move rhythmExam() {
    return custom("the rhythm exam", [](Player& p) {
        if (!p.until(3000, [](const Seen&) -> Keys { return kUp; }, [](const Seen& s) { return s.has(Seen::bRhythmGame); }))
            return false;
        Keys last = 0;
        const bool over = p.until(
            30000,
            [&](const Seen& s) {
                last = keysFor(s, last);
                return last;
            },
            [](const Seen& s) { return !s.has(Seen::bRhythmGame) && s.level >= 0 && !s.has(Seen::bChanging); }, false);
        if (!over) {
            ADD_FAILURE() << "the song never ended; " << p.seen().text();
            return false;
        }
        // The scorecard at the stand waits for a confirm (no line's, no card's: the script's own).
        int n = 0;
        return p.until(
            3000, [&](const Seen& s) -> Keys { return s.has(Seen::bScript) && ++n % 20 == 0 ? kJump : 0; },
            [](const Seen& s) { return s.level >= 0 && !s.has(Seen::bScript) && !s.has(Seen::bLocked); }) &&
               p.play({Do::settle});
    });
}

}  // namespace chain
