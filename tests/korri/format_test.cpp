// Format strings for the C library and bounded formatting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "korri/posprintf.h"

using korri::posprintf::fixFmtString;

TEST(FixFmtString, TurnsLongConversionsIntoDecimal) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"HISCORE: %l", "HISCORE: %d"},
        {"%-8l|%05l", "%-8d|%05d"},
        {"%l%l", "%d%d"},
        {"100%%l", "100%%l"},      // a doubled percent sign is text
        {"%.2l", "%.2l"},          // precision: left alone
        {"% l and %+l", "% l and %+l"},
        {"%d %s %02d", "%d %s %02d"},
        {"ends with %", "ends with %"},
        {"%-", "%-"},
        {"no conversions", "no conversions"},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        fixFmtString(s);
        EXPECT_EQ(s, c.out) << "from " << c.in;
        EXPECT_EQ(s.size(), c.in.size());
    }
}

TEST(FixFmtString, EmptyBecomesOneNul) {
    std::string s;
    fixFmtString(s);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0], '\0');
}

TEST(BoundedFormat, NeverWritesPastTheBuffer) {
    char buffer[12];
    std::memset(buffer, 'x', sizeof buffer);
    const int full = korri::posprintf::format(buffer, 8, "HISCORE: %l", 123456);
    EXPECT_EQ(full, 15);
    EXPECT_STREQ(buffer, "HISCORE");
    EXPECT_EQ(buffer[8], 'x');
    EXPECT_EQ(korri::posprintf::format(buffer, sizeof buffer, "%02d:%02d", 3, 7), 5);
    EXPECT_STREQ(buffer, "03:07");
    EXPECT_EQ(korri::posprintf::format(nullptr, 0, "%d", 42), 2);
}

// A translation that must show its values in another order than the English
// numbers them ("%2$d ... %1$d"); the fix-up leaves the numbers alone.
TEST(BoundedFormat, NumberedValuesInAnotherOrder) {
    char buffer[32];
    EXPECT_EQ(korri::posprintf::format(buffer, sizeof buffer, "%2$d of %1$d, %2$02d", 3, 7), 10);
    EXPECT_STREQ(buffer, "7 of 3, 07");
}
