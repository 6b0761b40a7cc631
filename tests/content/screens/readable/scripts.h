// The scripts the reading check tells apart as it reads a line back
// (rule_order.cpp): which way a line must read, and how Arabic letters join.
#pragma once

#include <string>

namespace readable {

bool arabicLetter(char32_t c);
// Letters of the scripts written left to right: Latin, Greek, Cyrillic, kana
// and ideographs (not the key prompts at U+0120 to U+0124).
bool leftToRightLetter(char32_t c);

// How an Arabic contextual form joins its neighbours on the screen: to the
// letter before it in reading order (on its right: the final and medial
// forms), to the one after it (on its left: the initial and medial forms).
// Unknown for the characters outside the forms of U+FE80 to U+FEFC.
inline constexpr char32_t kJoiningStroke = 0x640;
struct Joins {
    bool known = false, right = false, left = false;
};
Joins joinsOf(char32_t c);

// A line with Arabic letters none of which is shaped to join another: its
// joins say nothing of its direction, only its order does.
bool arabicUnjoined(const std::u32string& line);

}  // namespace readable
