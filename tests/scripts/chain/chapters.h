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
extern const Chapter kZanduniaBeam;
extern const Chapter kCroxcoDrill;

// The last chapter of the arc's second part: the core beast slain, the
// Laserblade won and the next planets open.
inline constexpr const char* kLastOfChapterTwo = "core_beast";
extern const Chapter kCoreBeast;

// The chapter the second half of the chain starts from: the last of chapter
// three (Mamacuda beaten, the cloaking device in hand).
inline constexpr const char* kLastOfChapterThree = "zootel_cloak";
extern const Chapter kPrisonDays;

// The chapter the lower city starts from: the last of chapter four (out of
// the prison with Rudodir, at the train station).
inline constexpr const char* kLastOfChapterFour = "prison_escape";
extern const Chapter kEchelonTrains;
extern const Chapter kResidentialShifts;
extern const Chapter kIndustrialGreen;
extern const Chapter kIndustrialBlue;
extern const Chapter kIndustrialReader;
extern const Chapter kHuntdown;
extern const Chapter kHeavensGate;
extern const Chapter kXenolithPetrias;
extern const Chapter kResidentialFriends;

}  // namespace chain
