// What the level procedures' expressions read and do: one term per word of
// the descriptions' expression language (tools/levelprocs/levelprocs.py maps
// each word to its term). Terms read game state only, except the statements
// at the end.
#pragma once

#include <cstdint>

#include "systems/leveldata.h"

namespace levelprocs::terms {

// Bit n of a save record bit array or flag word.
template <class Word>
constexpr bool bit(const Word& word, int64_t n) {
    if (n < 0 || n >= static_cast<int64_t>(sizeof(Word) * 8)) return false;
    return (static_cast<uint64_t>(word) >> n & 1) != 0;
}
template <class Byte, std::size_t N>
constexpr bool bit(const Byte (&bytes)[N], int64_t n) {
    if (n < 0 || n >= static_cast<int64_t>(N * 8)) return false;
    return (bytes[n >> 3] >> (n & 7) & 1) != 0;
}
template <class Word>
constexpr void setBit(Word& word, int64_t n) {
    if (n >= 0 && n < static_cast<int64_t>(sizeof(Word) * 8)) word = static_cast<Word>(word | Word{1} << n);
}

bool quest(int64_t id);   // questDone bit
bool active(int64_t id);  // questActive bit
bool has(int64_t kind);   // pickupHave bit: the pickup was ever received
bool friendOf(int64_t id);  // friendBits bit
bool mission();           // the second character's mission (modeFlags bit 0)
int64_t difficulty();     // the options record's: 0 easy, 1 normal, 2 hard
int64_t ability();        // the player's ability set
bool switchOn(int64_t group);  // switchCurr bit
int64_t savePoint();

// The first live actor of an entity kind's actor kind; false / -1 when none.
bool alive(int kind);
// Its place byte (which of a character's places it is at), -1 when none lives.
int64_t place(int kind);
// A live pickup actor carries that pickup kind.
bool alivePickup(int64_t kind);

// The player's body (one-player: the player; two-player: player 1).
int64_t playerBodyLeft();    // pixels
int64_t playerCentreX();     // pixels
// The player's centre lies within r pixels of (x, y): dx * dx + dy * dy <= r * r.
bool playerCentreWithin(int64_t x, int64_t y, int64_t r);
// The scripted spawn position (body top-left, 24.8) lies strictly inside the
// pixel rectangle left..right, top..bottom.
bool scriptedSpawnInside(int64_t left, int64_t top, int64_t right, int64_t bottom);
// x of a level point, pixels.
int64_t pointX(int64_t point);

// The leaf ride of the level's area has started.
bool leafRideStarted(bool temple);

// Statements.
void clearSwitchNext(int64_t group);

}  // namespace levelprocs::terms
