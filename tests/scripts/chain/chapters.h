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

// The arc's third chapter, from the core beast's save.
extern const Chapter kWytchbergWitch;
extern const Chapter kResonarionTower;
extern const Chapter kTotummyBells;
extern const Chapter kWytchbergShrink;
extern const Chapter kTotummyTrials;
extern const Chapter kWytchbergHerbs;
extern const Chapter kTotummyTreasure;
// The chapter Totummy's treasure room and Mamacuda's second fight start
// from: the treasure door's, which ends with its padlock open (saved
// before the door).
inline constexpr const char* kBeforeMamacuda = "totummy_treasure";
extern const Chapter kTotummyMamacuda;
// Wytchberg's far end, a side chapter that fits anywhere after the Treasure
// Key: the davo's signpost for Wilbo's Power Gem, and the Witch's sealed herbs.
extern const Chapter kWytchbergDavo;

// The gun's charge modes, and taps of the weapon switch until the gun's mode
// is the one asked for (its icon shows it); nothing when the gun lacks it.
constexpr uint8_t kPowerShot = 0, kWarpBolt = 1, kShrinkRay = 2;
Move chooseMode(uint8_t mode);
// From wherever he stands, the ship to Wytchberg's village (nothing to do when he is there).
bool toWytchberg(Player& p);
// East from wherever he stands in Wytchberg's village, round the world's seam, until he stands at x (jumping
// where a wall stands in the way) and no script runs: the way to Wilbo's post from the plateau.
Move eastRound(int x);
// The keys of a walk the way `way` (kLeft or kRight) that jumps wherever a wall stands in its way on the floor:
// the jump key held for `held` of the `frames` frames after the wall is met (`jump` counts them down).
Keys hopAtWalls(Keys way, const Seen& s, int& jump, int frames, int held);
// The creatures near him shot, facing each (Look held, he stays where he stands), until none is left within
// `across` pixels of him across and `upDown` up or down (a screen's half at his height unless said). With
// `stepOff`, one under his feet (he stands on it, over his own shots) is walked off first.
Move shootTheFollowers(int across = 160, int upDown = 96, bool stepOff = false);

// The chapter the second half of the chain starts from: the last of chapter
// three (Mamacuda beaten, the cloaking device in hand).
inline constexpr const char* kLastOfChapterThree = "zootel_cloak";
extern const Chapter kZootelCloak;
// The chapter the prison starts from: after Wytchberg's davo and the friends'
// rounds on the earlier planets, back at the Zootel's landing as zootel_cloak.
inline constexpr const char* kBeforeThePrison = "alby_visits";
// The friends' round from the Zootel's landing, back over the planets left behind.
extern const Chapter kFriendsOutpostCroxco;
extern const Chapter kFriendsZanduniaJungle;
extern const Chapter kFriendsWytchbergTotummy;
// More friends, each chapter a flight out from the Zootel's landing and back (from the davo's chapter on).
extern const Chapter kFriendsCroxcoCave;
extern const Chapter kFriendsZanduniaWytchberg;
extern const Chapter kFriendsJungleRide;
extern const Chapter kFriendsTempleRide;
extern const Chapter kFriendsResonarion;
extern const Chapter kFriendsBolly;
extern const Chapter kAlbyVisits;
extern const Chapter kPrisonDays;
extern const Chapter kPrisonLastDay;
// The fourth day's chapter, which ends with the fifth morning's save: the
// break starts from it.
inline constexpr const char* kFifthMorning = "prison_last_day";
extern const Chapter kPrisonBreak;

// The last chapter of the prison (the escape with Rudodir): the chapter the
// lower city starts from.
inline constexpr const char* kLastOfChapterFour = "prison_escape";
extern const Chapter kPrisonEscape;

// The lower city, from the last of chapter four.
extern const Chapter kEchelonTrains;
extern const Chapter kResidentialShifts;
extern const Chapter kIndustrialGreen;
extern const Chapter kIndustrialBlue;
extern const Chapter kIndustrialReader;
extern const Chapter kHuntdown;
extern const Chapter kHeavensGate;
extern const Chapter kXenolithPetrias;
extern const Chapter kResidentialFriends;
extern const Chapter kGateRevisit;
extern const Chapter kResidentialParty;
extern const Chapter kMallFriends;
extern const Chapter kMallBeasties;
// Fennor's challenge: the arcade's shooter played to rank S, his card.
extern const Chapter kArcadeFennor;
// Rudodir on Croxco after the prison, his card.
extern const Chapter kCroxcoRudodir;
// Harpon in the moon prison after the escape: the mall's platform shoes for his card.
extern const Chapter kHarponShoes;
// Alby's last visit, in the residential district, for his card.
extern const Chapter kAlbyCard;
// Up held at a train's door on a platform until the train has come, opened
// its doors and taken him to the district the line serves.
bool train(Player& p);

// The end: heaven's gate opened, the council and the core beast; the council
// fought in free fall, the ending and the credits.
extern const Chapter kCouncilGate;
extern const Chapter kCouncilCore;
extern const Chapter kCredits;

}  // namespace chain
