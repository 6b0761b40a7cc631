// The settings files' words: integers, booleans and enum names.
#include <gtest/gtest.h>

#include <optional>

#include "korri/words.h"

namespace {

using korri::words::integerWord;

TEST(Words, Integers) {
    // An expected nullopt means that the word is refused; each text is read once in either mode.
    struct Case {
        const char* text;
        std::optional<int64_t> plain;      // without digit separators
        std::optional<int64_t> separated;  // with them
    };
    // The limit depends on the sign: 9223372036854775808 is refused, but with a minus it is
    // INT64_MIN. A separator needs a digit before it but none after, so "1_" reads as 1 while "_1"
    // and "-_1" are refused.
    const Case cases[] = {
        {"0", 0, 0},
        {"+30", 30, 30},
        {"-5", -5, -5},
        {"007", 7, 7},
        {"9223372036854775807", INT64_MAX, INT64_MAX},
        {"-9223372036854775808", INT64_MIN, INT64_MIN},
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"-9223372036854775809", std::nullopt, std::nullopt},
        // 2^63 followed by a digit: past 64 bits, not wrapped round to a small number.
        {"92233720368547758080", std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, std::nullopt},
        {"1_000", std::nullopt, 1000},
        {"1_", std::nullopt, 1},
        {"_1", std::nullopt, std::nullopt},
        {"-_1", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"+", std::nullopt, std::nullopt},
        {"+-3", std::nullopt, std::nullopt},
        {"1.5", std::nullopt, std::nullopt},
        {" 5", std::nullopt, std::nullopt},
        {"4x", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(integerWord(c.text, false), c.plain) << c.text;
        EXPECT_EQ(integerWord(c.text, true), c.separated) << c.text;
    }
}

TEST(Words, BooleansAndEnumNames) {
    EXPECT_EQ(korri::words::boolWord("Y_E_S"), true);
    EXPECT_EQ(korri::words::boolWord("OFF"), false);
    EXPECT_EQ(korri::words::boolWord("maybe"), std::nullopt);
    // No answer here, whereas envb reads an empty variable as false.
    EXPECT_EQ(korri::words::boolWord(""), std::nullopt);

    // After the first character, case and underscores are ignored, but the hyphen still has to
    // match.
    EXPECT_TRUE(korri::words::namesEnumValue("pt-br", "pT-B_r"));
    EXPECT_FALSE(korri::words::namesEnumValue("en", "EN")) << "the first character is exact";
    // The underscore is compared as the first character, so it is not skipped.
    EXPECT_FALSE(korri::words::namesEnumValue("en", "_en"));
    EXPECT_FALSE(korri::words::namesEnumValue("en", ""));
    EXPECT_TRUE(korri::words::namesEnumValue("btnLeftStickUp", "bTN_LEFTSTICKUP"));
    EXPECT_EQ(korri::words::folded("Weapon_Switch"), "weaponswitch");
    // Unlike folded, lowered keeps underscores. It changes ASCII letters alone: the UTF-8 bytes of
    // a capital E with acute stay as they are.
    EXPECT_EQ(korri::words::lowered("Pixel_Scale\xC3\x89"), "pixel_scale\xC3\x89");
}

}  // namespace
