// What Zandunia's script files share: the speakers and the story bits they
// read and set.
#pragma once

#include <cstdint>

namespace scripts::zanduniascripts::detail {

// Avatars of the speakers.
inline constexpr uint8_t kDeduver = 1;
inline constexpr uint8_t kPlestro = 14;
inline constexpr uint8_t kMamacuda = 43;
inline constexpr uint8_t kLumsey = 18;  // her three poses speak as 18, 19 and 20
inline constexpr uint8_t kTutu = 22;
inline constexpr uint8_t kWhippy = 23;
inline constexpr uint8_t kWhippyAndDeduver = 24;
inline constexpr uint8_t kBrannoc = 39;
inline constexpr uint8_t kTommy = 40;
inline constexpr uint8_t kChopo = 41;

inline constexpr int kDefaultPlayers = -1;  // the rumble of every player

bool flag(unsigned bit);
void setFlag(unsigned bit);
void clearFlag(unsigned bit);
bool hasFriend(unsigned id);
// The warehouse has its outcome: one of questDone 31, 32, 33 is set.
bool outcomeDecided();

}  // namespace scripts::zanduniascripts::detail
