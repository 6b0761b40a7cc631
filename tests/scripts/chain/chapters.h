// The chapters of the chained playthrough, each in a file of its own, and
// what their tables share.
#pragma once

#include "tests/scripts/chain/chain.h"

namespace chain {

// The player's ability sets.
constexpr int kAllAbilities = 0, kNoBlaster = 1, kNoJet = 2, kNoShield = 3, kNeitherJetNorShield = 4;

extern const Chapter kOutpost;
extern const Chapter kCroxcoTrades;
extern const Chapter kZanduniaRaid;
extern const Chapter kRumblyJacket;
extern const Chapter kCroxcoBulb;
extern const Chapter kRumblyCore;
extern const Chapter kRumblyBears;

// The chapter the arc's third chapter starts from: the last of chapter two
// (the core beast stabbed, Crox's Laserblade in hand).
inline constexpr const char* kLastOfChapterTwo = "core_beast";
extern const Chapter kWytchbergShrink;
extern const Chapter kResonarionTower;
extern const Chapter kTotummyBells;

// The gun's charge modes, and taps of the weapon switch until the gun's mode
// is the one asked for (its icon shows it); nothing when the gun lacks it.
constexpr uint8_t kPowerShot = 0, kWarpBolt = 1, kShrinkRay = 2;
Move chooseMode(uint8_t mode);

// The chapter the second half of the chain starts from: the last of chapter
// three (Mamacuda beaten, the cloaking device in hand).
inline constexpr const char* kLastOfChapterThree = "zootel_cloak";
extern const Chapter kPrisonDays;

}  // namespace chain
