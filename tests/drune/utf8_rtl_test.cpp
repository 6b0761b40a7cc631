// UTF-8 walking and the string preparations for right-to-left drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "drune/shared/utf8.h"
#include "drune/tte_rtl.h"

namespace utf8 = drune::shared::utf8;
namespace rtl = drune::tte_rtl;

TEST(Utf8, RuneAndSizeByLeadByte) {
    const struct {
        const char* text;
        uint32_t rune;
        int size;
    } cases[] = {
        {"A", 'A', 1},
        {"\xC4\x80", 0x100, 2},            // first accented-letter code
        {"\xC4\xA4", 0x124, 2},            // a key prompt
        {"\xE3\x81\x82", 0x3042, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\x80", 0x80, 1},                 // stray continuation byte
        {"\xF8\x80", 0xF8, 1},             // not a lead byte
        {"\xFF", 0xFF, 1},
        {"\xC4", 0xC4, 1},                 // cut short by the terminator
        {"\xE3\x81", 0xE3, 1},
        {"\xF0\x9F\x98", 0xF0, 1},
    };
    for (const auto& c : cases) {
        const auto r = utf8::getUtf8RuneWithSize(c.text);
        EXPECT_EQ(r.rune, c.rune) << c.text;
        EXPECT_EQ(r.size, c.size) << c.text;
        EXPECT_EQ(utf8::getUtf8Rune(c.text), c.rune);
        EXPECT_EQ(utf8::charSize(c.text), c.size);
    }
}

TEST(ReverseNums, DigitRunsOutsideGroups) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"1234#{ci:14;cs:15}", "4321#{ci:14;cs:15}"},
        {"a12 b345 6", "a21 b543 6"},
        {"#{ci:12;cs:13}99#{ci:1;cs:2}", "#{ci:12;cs:13}99#{ci:1;cs:2}"},
        {"07:35", "70:53"},
        {"#{ci:14", "#{ci:14"},             // unclosed group: nothing after it is touched
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        rtl::reverseNums(s.data(), static_cast<int>(s.size()));
        EXPECT_EQ(s, c.out) << c.in;
    }
}

TEST(ReverseNums, CoversTheWholeLengthPastTheTerminator) {
    char buffer[8] = {'1', '2', '\0', '3', '4', '5', '\0', '9'};
    rtl::reverseNums(buffer, 6);
    EXPECT_EQ(std::string(buffer, 8), std::string("21\0" "543\0" "9", 8));
}

TEST(RtlCopies, NumsReversedAlsoInsideGroups) {
    char out[64];
    rtl::copyStringNumsReversed(out, sizeof out, "1234#{ci:14;cs:15}x");
    EXPECT_STREQ(out, "4321#{ci:41;cs:51}x");
}

TEST(RtlCopies, ReversedKeepsMultiByteCharactersWhole) {
    char out[64];
    rtl::copyStringReversed(out, sizeof out, "\xD8\xA8\xD8\xAA" "ab");
    EXPECT_STREQ(out, "ba\xD8\xAA\xD8\xA8");
    rtl::copyStringReversed(out, sizeof out, nullptr);
    EXPECT_STREQ(out, "");
    rtl::copyStringReversed(out, sizeof out, "x\xE3\x81");  // malformed tail: bytes stay single
    EXPECT_STREQ(out, "\x81\xE3x");
}

// What a right-to-left writer lays down whole: a number with the marks
// between its digits (thousands and decimal marks, a count's slash, a
// time's colons, a range's dash), else one character.
TEST(RtlPieces, ANumberKeepsItsMarksBetweenDigits) {
    const struct {
        const char* text;
        int number;
        int piece;
    } cases[] = {
        {"10000 x", 5, 5},
        {"10,000.50", 9, 9},
        {"1. x", 1, 1},       // a full stop after a number ends it
        {"1,,2", 1, 1},       // two marks in a row part numbers
        {"12/34", 5, 5},      // a count and its total
        {"3:45:07", 7, 7},    // a time
        {"1-2 x", 3, 3},      // a range
        {"12/ 3", 2, 2},      // a mark not followed by a digit ends it
        {"1//2", 1, 1},
        {"x12", 0, 1},
        {"\xD8\xA8" "12", 0, 2},
        {"", 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::numberLength(c.text), c.number) << c.text;
        EXPECT_EQ(rtl::pieceLength(c.text), c.piece) << c.text;
    }
    EXPECT_EQ(rtl::numberLength(nullptr), 0);
}

// Mirrored for a left-to-right writer: the characters turned, each number
// still reading left to right.
TEST(RtlCopies, MirroredKeepsNumbersInReadingOrder) {
    const struct {
        const char* in;
        const char* out;
        std::size_t capacity;
    } cases[] = {
        {"\xD8\xA8 10,000 ab", "ba 10,000 \xD8\xA8", 64},
        {"12/34", "12/34", 64},
        {"\xD8\xA8 0/67", "0/67 \xD8\xA8", 64},
        {"1. 2", "2 .1", 64},
        {"ab 1234", "1234 ba", 64},
        {"ab 1234", "12 ba", 6},  // cut first, at a whole character: "ab 12"
        {nullptr, "", 64},
    };
    for (const auto& c : cases) {
        char out[64];
        rtl::copyStringMirrored(out, c.capacity, c.in);
        EXPECT_STREQ(out, c.out) << (c.in ? c.in : "null");
    }
}

TEST(RtlCopies, RespectTheirCapacityAtWholeCharacters) {
    const struct {
        std::size_t capacity;
        const char* plain;
        const char* reversed;
    } cases[] = {
        {1, "", ""},
        {3, "ab", "ba"},
        {4, "ab", "ba"},                   // the 2-byte character does not fit
        {5, "ab\xC3\xA9", "\xC3\xA9" "ba"},
        {32, "ab\xC3\xA9" "12", "21\xC3\xA9" "ba"},
    };
    for (const auto& c : cases) {
        char out[40];
        std::memset(out, '#', sizeof out);
        rtl::copyString(out, c.capacity, "ab\xC3\xA9" "12");
        EXPECT_STREQ(out, c.plain) << c.capacity;
        EXPECT_EQ(out[c.capacity], '#') << c.capacity;
        std::memset(out, '#', sizeof out);
        rtl::copyStringReversed(out, c.capacity, "ab\xC3\xA9" "12");
        EXPECT_STREQ(out, c.reversed) << c.capacity;
        EXPECT_EQ(out[c.capacity], '#') << c.capacity;
        std::memset(out, '#', sizeof out);
        rtl::copyStringNumsReversed(out, c.capacity, "ab\xC3\xA9" "12");
        EXPECT_EQ(std::strlen(out), std::strlen(c.plain)) << c.capacity;
        EXPECT_EQ(out[c.capacity], '#') << c.capacity;
    }
    char untouched[2] = {'#', '#'};
    rtl::copyString(untouched, 0, "abc");
    EXPECT_EQ(untouched[0], '#');
}
