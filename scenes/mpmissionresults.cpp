#include "scenes/mpmissionresults.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "abi/velmo_abi.h"
#include "drune/utils.h"
#include "korri/platform.h"
#include "korri/posprintf.h"
#include "utils.h"

namespace scenes::mpmissionresults {

namespace {

void reverseDigitRuns(char* s) {
    for (char* p = s; *p;) {
        if (*p < '0' || *p > '9') {
            ++p;
            continue;
        }
        char* end = p;
        while (*end >= '0' && *end <= '9') ++end;
        std::reverse(p, end);
        p = end;
    }
}

}  // namespace

void formatRunTime(char* out, size_t size, uint64_t frames, bool arabic) {
    const drune::utils::SplitTime t = drune::utils::splitTime(std::min<uint64_t>(frames, kLongestShownTime));
    const int h = static_cast<int>(t.hours), m = static_cast<int>(t.minutes), s = static_cast<int>(t.seconds);
    if (!arabic) {
        korri::posprintf::format(out, size, "%02d:%02d:%02d", h, m, s);
        return;
    }
    korri::posprintf::format(out, size, "%02d:%02d:%02d", s, m, h);
    reverseDigitRuns(out);
}

void fillIn(char* out, size_t size, const char* text, const char* value) {
    if (size == 0) return;
    const char* at = std::strstr(text, "%s");
    size_t n = 0;
    auto append = [&](const char* from, size_t count) {
        for (size_t i = 0; i < count && from[i] && n + 1 < size; ++i) out[n++] = from[i];
    };
    if (!at) {
        append(text, std::strlen(text));
    } else {
        append(text, static_cast<size_t>(at - text));
        append(value, std::strlen(value));
        append(at + 2, std::strlen(at + 2));
    }
    out[n] = '\0';
}

const char* stateName(uint8_t state) {
    static constexpr const char* kNames[] = {"BackdropIn",  "DogsIn",      "AccoladesShow1",
                                             "AccoladesShow2", "AccoladesHide", "ResultsIn",
                                             "ResultsShow", "ResultsOut",  "FadeOut"};
    return state < std::size(kNames) ? kNames[state] : "";
}

uint8_t stateAfter(uint8_t state, double seconds) {
    // Until when each of the timed states lasts.
    static constexpr double kUntil[] = {1.2, 1.7, 2.2, 3.9, 4.1, 6.0};
    if (state >= std::size(kUntil)) return state;
    return seconds > kUntil[state] ? static_cast<uint8_t>(state + 1) : state;
}

MissionDigits missionDigits(uint64_t missionId) {
    char d[8];
    korri::posprintf::format(d, sizeof d, "%02d", static_cast<int>(missionId + 1));
    const int32_t w1 = d[0] == '1' ? 24 : 43, w2 = d[1] == '1' ? 13 : 32;
    const int32_t x1 = 60 - (w1 + w2) / 2;
    return {d[0] - '0', d[1] - '0', x1, x1 + w1};
}

int32_t pawstarSpacing(int64_t count) {
    return count > 0 ? static_cast<int32_t>(std::min<int64_t>(95 / count, 19)) : 19;
}

int32_t firstPawstarX(int64_t count) {
    return 52 - static_cast<int32_t>((std::max<int64_t>(count, 1) - 1) * pawstarSpacing(count) / 2);
}

void handOff(uint64_t missionId) {
    const uint16_t word = static_cast<uint16_t>(missionId + 1);
    utils::setRegister(hw::reg::MISSION_RETURN, word);
    const auto keyboardOnly = korriMem()->services.isKeyboardOnly;
    utils::setRegister(hw::reg::KEYBOARD_ONLY, static_cast<uint16_t>((keyboardOnly && keyboardOnly(0)) & 255));
    korriMem()->services.log("%s%ld%s%ld%s", "regs[0x210] is ", static_cast<long>(word), " (mission ",
                             static_cast<long>(missionId), ")");
    korri::log("Soft reset time!");
    drune::utils::doSoftReset();
}

}  // namespace scenes::mpmissionresults
