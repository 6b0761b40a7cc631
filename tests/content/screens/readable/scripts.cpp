// The scripts the reading check tells apart (scripts.h).
#include "tests/content/screens/readable/scripts.h"

#include <algorithm>
#include <cstdint>

namespace readable {

bool arabicLetter(char32_t c) {
    return (c >= 0x621 && c <= 0x64A) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE80 && c <= 0xFEFC);
}
bool leftToRightLetter(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    if (c >= 0x120 && c <= 0x124) return false;
    if ((c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x4FF)) return true;
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A) || (c >= 0xFF66 && c <= 0xFF9F);
}

Joins joinsOf(char32_t c) {
    // From U+FE80 each letter's forms in the order isolated, final, initial,
    // medial; a letter that joins only the letter before it has the first
    // two (hamza alone has one).
    static constexpr uint8_t kForms[] = {1, 2, 2, 2, 2, 4, 2, 4, 2, 4, 4, 4, 4, 4, 2, 2, 2, 2, 4, 4,
                                         4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 2, 2, 4, 2, 2, 2, 2};
    if (c == kJoiningStroke) return {true, true, true};
    char32_t first = 0xFE80;
    for (const uint8_t forms : kForms) {
        if (c < first + forms) {
            const unsigned form = static_cast<unsigned>(c - first);
            return {true, form == 1 || form == 3, form == 2 || form == 3};
        }
        first += forms;
    }
    return {};
}

bool arabicUnjoined(const std::u32string& line) {
    return std::any_of(line.begin(), line.end(), arabicLetter) && std::none_of(line.begin(), line.end(), [](char32_t c) {
               const Joins j = joinsOf(c);
               return j.left || j.right;
           });
}

}  // namespace readable
