/*
 * Checks animation playback by stepping an AnimState over small hand-built entry tables. One test
 * compares the frames shown, as a string, for looping and non-looping data; the other looks at the
 * state left once a non-looping animation has ended.
 */
#include <gtest/gtest.h>

#include <string>

#include "drune/anims.h"

namespace {

using namespace drune::anims;

// Widening the duration before the shift keeps the arithmetic unsigned: entry(1, 1) is 0x10001.
constexpr uint32_t entry(uint16_t frame, uint16_t duration) { return frame | uint32_t{duration} << 16; }

// Frame numbers shown, one character per game frame: the entry current before
// each update.
std::string play(const AnimData& data, int64_t timer, int updates) {
    // The caller's timer, not entry 0's duration, sets how long the first entry shows.
    AnimState s{&data, timer, 0};
    std::string shown;
    for (int i = 0; i < updates; ++i) {
        // One digit per frame, so frame numbers must stay within 0 to 9.
        shown += static_cast<char>('0' + frameNumber(currentEntry(s)));
        update(s);
    }
    return shown;
}

TEST(Anims, EntriesLastTheirDurationPlusOne) {
    const uint32_t three[] = {entry(0, 2), entry(1, 1), entry(2, 0)};
    const uint32_t single[] = {entry(7, 0)};
    const uint32_t wide[] = {entry(5, 3), entry(6, 0x8000)};
    struct Case {
        const char* what;
        AnimData data;
        int64_t timer;
        const char* shown;
    };
    const Case cases[] = {
        // Started on entry 0 with timer 2: 3 updates on 0, 2 on 1, 1 on 2, then 0 again.
        {"looping", {three, 3, true}, 2, "000112000112"},
        {"not looping stays on the last entry", {three, 3, false}, 2, "000112222222"},
        {"single entry of duration 0", {single, 1, true}, 0, "7777"},
        {"timer below zero counts as run out", {three, 3, true}, -5, "011200"},
        {"duration uses the whole upper half", {wide, 2, false}, 0, "566666"},
    };
    // The expected string's length sets the number of updates.
    for (const Case& c : cases)
        EXPECT_EQ(play(c.data, c.timer, static_cast<int>(std::string(c.shown).size())), c.shown) << c.what;
}

TEST(Anims, NonLoopingEndKeepsTimerAndFrame) {
    const uint32_t two[] = {entry(0, 0), entry(1, 1)};
    const AnimData data{two, 2, false};
    AnimState s{&data, 0, 0};
    // The first update moves to entry 1 with timer 1, the second brings it to 0, and the other
    // eight must change nothing.
    for (int i = 0; i < 10; ++i) update(s);
    EXPECT_EQ(s.frame, 1);
    EXPECT_EQ(s.timer, 0);
}

}  // namespace
