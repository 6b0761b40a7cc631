// Loop tags of recordings.
#include <gtest/gtest.h>

#include <vector>

#include "velmo/audio/loop_tags.h"

namespace velmo::audio {
namespace {

// Runs readLoopTags over a table of comment lists, each with a stream length and a looping flag,
// and checks the loop points or the refusal. Without tags the loop runs from 0 to the end of the
// stream. Tags with no usable key or number are skipped, while numbers that are read but give an
// impossible range make the whole result fail.
struct TagCase {
    const char* name;
    std::vector<const char*> comments;
    int64_t streamFrames;
    // Decides the fate of an empty range: 100 to 100 is refused when looping but accepted when
    // playing once.
    bool loops;
    // When false, start and end are not compared, and the rows just hold 0 there.
    bool ok;
    int64_t start;
    int64_t end;
};

TEST(LoopTags, ReadAndChecked) {
    // A length counts from the start: 1000 with a length of 500 ends at 1,500. The value
    // 9223372036854775808 is one more than int64_t can hold, while its negative just fits.
    const TagCase cases[] = {
        {"no tags: the whole stream", {}, 5000, true, true, 0, 5000},
        {"start and end", {"LOOPSTART=44100", "LOOPEND=88200"}, 100000, true, true, 44100, 88200},
        {"underscore keys with a length", {"LOOP_START=1000", "LOOP_LEN=500"}, 5000, true, true, 1000, 1500},
        {"a length alone starts at 0", {"LOOPLEN=500"}, 5000, true, true, 0, 500},
        {"an end wins over a length", {"LOOPLEN=500", "LOOP_END=900"}, 5000, true, true, 0, 900},
        {"an end of 0 means none", {"LOOPSTART=10", "LOOPEND=0"}, 5000, true, true, 10, 5000},
        {"a later tag overwrites", {"LOOPSTART=10", "LOOP_START=20"}, 5000, true, true, 20, 5000},
        {"spaces around = or small letters are ignored",
         {"LOOPSTART = 10", "loopstart=10", "LoopEnd=30", "TITLE=x"}, 5000, true, true, 0, 5000},
        {"trailing text after the number", {"LOOPSTART=12ab"}, 5000, true, true, 12, 5000},
        {"underscores between digits", {"LOOPEND=1_000"}, 5000, true, true, 0, 1000},
        {"a plus sign", {"LOOPSTART=+7"}, 5000, true, true, 7, 5000},
        {"no digit: skipped", {"LOOPSTART=", "LOOPEND=x1", "LOOPLEN=_5"}, 5000, true, true, 0, 5000},
        {"no key: skipped", {"=5", "9LOOPSTART=5"}, 5000, true, true, 0, 5000},
        {"negative start fails", {"LOOPSTART=-1"}, 5000, true, false, 0, 0},
        {"end before start fails", {"LOOPSTART=300", "LOOPEND=200"}, 5000, true, false, 0, 0},
        {"end beyond the stream fails", {"LOOPEND=5001"}, 5000, true, false, 0, 0},
        {"value beyond 64 bits fails", {"LOOPSTART=9223372036854775808"}, 5000, true, false, 0, 0},
        {"lowest 64-bit value is read, then fails as negative", {"LOOPSTART=-9223372036854775808"}, 5000, true, false,
         0, 0},
        {"empty loop refused when looping", {"LOOPSTART=100", "LOOPEND=100"}, 5000, true, false, 0, 0},
        {"empty loop unused when playing once", {"LOOPSTART=100", "LOOPEND=100"}, 5000, false, true, 100, 100},
        {"empty stream cannot loop", {}, 0, true, false, 0, 0},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LoopPoints got = readLoopTags(c.comments, c.streamFrames, c.loops);
        EXPECT_EQ(got.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(got.start, c.start);
            EXPECT_EQ(got.end, c.end);
        } else {
            // A refusal must come with a reason, though its wording is not checked.
            EXPECT_NE(got.failed, nullptr);
        }
    }
}

}  // namespace
}  // namespace velmo::audio
