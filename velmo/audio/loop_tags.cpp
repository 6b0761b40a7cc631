/*
 * Turns a recording's comments into a checked loop range in two stages: parseComment splits each
 * text into a key and a number, then readLoopTags keeps the keys it knows, fills in a missing end
 * and validates the range. Comments that do not parse are skipped, but a number beyond 64 bits
 * refuses the whole set.
 */
#include "velmo/audio/loop_tags.h"

#include <cstring>
#include <limits>
#include <string_view>

namespace velmo::audio {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

enum class Parsed { Skip, Value, Overflow };

// "KEY=[+|-]digits..." with "_" allowed between digits; anything after the
// number is ignored.
Parsed parseComment(const char* text, std::string_view& key, int64_t& value) {
    const char* p = text;
    if (!(isLetter(*p) || *p == '_')) return Parsed::Skip;
    while (isLetter(*p) || isDigit(*p) || *p == '_') ++p;
    key = std::string_view(text, static_cast<size_t>(p - text));
    if (*p != '=') return Parsed::Skip;
    ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!isDigit(*p)) return Parsed::Skip;
    // Accumulated as a negative number so that the lowest value fits.
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
    int64_t acc = 0;
    while (true) {
        if (isDigit(*p)) {
            const int digit = *p - '0';
            // Tests before multiplying, as signed overflow is undefined. With acc at
            // -922337203685477580, digit 8 still fits and reaches the lowest value; digit 9 is
            // refused.
            if (acc < (lowest + digit) / 10) return Parsed::Overflow;
            acc = acc * 10 - digit;
            ++p;
        } else if (*p == '_' && isDigit(p[1]) && p > text && isDigit(p[-1])) {
            ++p;
        } else {
            break;
        }
    }
    if (!negative) {
        // The lowest value has no positive counterpart, so it is accepted only with a minus sign.
        if (acc == lowest) return Parsed::Overflow;
        acc = -acc;
    }
    value = acc;
    return Parsed::Value;
}

}  // namespace

LoopPoints readLoopTags(std::span<const char* const> comments, int64_t streamFrames, bool loops) {
    LoopPoints out;
    int64_t loopStart = 0;
    int64_t loopEnd = 0;
    int64_t loopLen = 0;
    for (const char* comment : comments) {
        if (comment == nullptr) continue;
        std::string_view key;
        int64_t value = 0;
        switch (parseComment(comment, key, value)) {
            case Parsed::Skip:
                continue;
            case Parsed::Overflow:
                // This comes before the key is compared, so an oversized number under an unrelated
                // key also refuses the tags.
                out.failed = "tag value within 64 bits";
                return out;
            case Parsed::Value:
                break;
        }
        // Later comments overwrite earlier ones, under either spelling of the key.
        if (key == "LOOPSTART" || key == "LOOP_START") loopStart = value;
        else if (key == "LOOPEND" || key == "LOOP_END") loopEnd = value;
        else if (key == "LOOPLEN" || key == "LOOP_LEN") loopLen = value;
    }
    // Zero counts as no end given; a nonzero end takes priority over a length. Start 1000 with
    // length 500 gives end 1500.
    if (loopEnd == 0) {
        if (loopLen > 0 && loopStart <= std::numeric_limits<int64_t>::max() - loopLen) {
            loopEnd = loopStart + loopLen;
        } else {
            // A sum that would overflow becomes the largest value, leaving the stream length check
            // below to refuse it.
            loopEnd = loopLen > 0 ? std::numeric_limits<int64_t>::max() : streamFrames;
        }
    }
    if (!(loopStart >= 0)) out.failed = "loopStart >= 0";
    else if (!(loopEnd >= loopStart)) out.failed = "loopEnd >= loopStart";
    else if (!(loopEnd <= streamFrames)) out.failed = "loopEnd <= oggLen";
    else if (loops && !(loopEnd > loopStart)) out.failed = "loopEnd > loopStart";
    if (out.failed != nullptr) return out;
    out.ok = true;
    out.start = loopStart;
    out.end = loopEnd;
    return out;
}

}  // namespace velmo::audio
