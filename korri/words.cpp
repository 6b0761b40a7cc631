/*
 * Reads booleans, integers and enum names out of text, reporting text that does not fit as nullopt
 * or false. boolWord and namesEnumValue both compare through folded, so a change there alters what
 * both accept.
 */
#include "korri/words.h"

namespace korri::words {

namespace {
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lower(c);
    return out;
}

std::string folded(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '_') out.push_back(lower(c));
    return out;
}

std::optional<bool> boolWord(std::string_view text) {
    const std::string w = folded(text);
    if (w == "y" || w == "yes" || w == "true" || w == "1" || w == "on") return true;
    if (w == "n" || w == "no" || w == "false" || w == "0" || w == "off") return false;
    return std::nullopt;
}

std::optional<int64_t> integerWord(std::string_view text, bool digitSeparators) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    uint64_t value = 0;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '_' && digits && digitSeparators) continue;
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, so value cannot wrap. The limit is 2^63, one above INT64_MAX:
        // after 922337203685477580 a digit 8 passes and a 9 fails.
        if (value > ((uint64_t{1} << 63) - digit) / 10) return std::nullopt;  // beyond 64 bits with a sign
        value = value * 10 + digit;
        digits = true;
    }
    // A lone sign or empty text has no digits; 2^63 is kept only with a minus.
    if (!digits || (!negative && value > static_cast<uint64_t>(INT64_MAX))) return std::nullopt;
    // Negating while unsigned turns 2^63 into INT64_MIN without signed overflow.
    return negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
}

// "TopBun" matches "Top_bun" but not "topBun"; an empty side matches nothing.
bool namesEnumValue(std::string_view name, std::string_view text) {
    return !name.empty() && !text.empty() && name.front() == text.front() &&
           folded(name.substr(1)) == folded(text.substr(1));
}

}  // namespace korri::words
