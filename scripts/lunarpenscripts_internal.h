// What the penitentiary's script files share: the speakers, the levels, the
// day's save bits and the tables of lines said in turn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "scripts/lunarpenscripts.h"

namespace scripts::lunarpenscripts::detail {

// Avatars of the speakers.
inline constexpr uint8_t kDeduver = 1;
inline constexpr uint8_t kDeduverCrying = 2;
inline constexpr uint8_t kDeduverAngry = 3;
inline constexpr uint8_t kDeduverShocked = 4;
inline constexpr uint8_t kKlik = 12;
inline constexpr uint8_t kSpatchi = 16;
inline constexpr uint8_t kRudodir = 26;
inline constexpr uint8_t kRudodirAngry = 28;
inline constexpr uint8_t kVorore = 30;
inline constexpr uint8_t kXex = 32;
inline constexpr uint8_t kWarden = 76;
inline constexpr uint8_t kIntercom = 81;
inline constexpr uint8_t kIntercomAlert = 82;
inline constexpr uint8_t kHarpon = 94;

// The bomb's parts: pickup kinds 15..19.
inline constexpr uint8_t kBombParts = 15, kBombPartCount = 5;

// Levels.
inline constexpr int32_t kPrisonHalls = 24;
inline constexpr int32_t kEscapeVents = 29;

// lunarPenStage
inline constexpr uint8_t kArrested = 1;
inline constexpr uint8_t kBombRevealed = 2;
inline constexpr uint8_t kGathering = 3;
inline constexpr uint8_t kAtTheVent = 4;
inline constexpr uint8_t kLockdown = 5;
inline constexpr uint8_t kVentReopened = 6;
inline constexpr uint8_t kThingsBack = 7;
inline constexpr uint8_t kRudodirMet = 8;
inline constexpr uint8_t kGateOpen = 9;
inline constexpr uint8_t kEscaped = 10;

// Lines one speaker says in a row, first..last.
struct Lines {
    uint8_t avatar;
    uint16_t first, last;
};
// An entry of a table: up to three runs of lines.
struct Entry {
    Lines runs[3];
};
void sayEntry(const Entry& entry);
// The entry the counter points at (wrapping), said; the table's flag set so
// that the counter moves at the end of the day.
void sayCounted(std::span<const Entry> table, Counter counter, bool& said);

// A table of procedures said in turn: the entry the counter points at
// (wrapping), said; the table's flag set.
template <size_t N>
void sayCounted(void (*const (&table)[N])(), Counter counter, bool& said);

uint8_t stage();
void recordResult(uint8_t result);

uint8_t counterOf(Counter counter);

template <size_t N>
void sayCounted(void (*const (&table)[N])(), Counter counter, bool& said) {
    table[counterOf(counter) % N]();
    said = true;
}

}  // namespace scripts::lunarpenscripts::detail
