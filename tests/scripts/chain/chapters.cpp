/*
 * Gathers the separately defined chapters into one constant table of pointers and hands it out as
 * a read-only view, so a caller can walk them without naming any.
 */
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {
// A chapter declared in the header but not entered here is not in what chapters() returns. Those
// that start from another's save stand after it, as kTotummyMamacuda after kTotummyTreasure.
const Chapter *const kChapters[] = {
    &kOutpost,      &kCroxcoTrades,    &kZanduniaRaid,   &kRumblyJacket,
    &kCroxcoBulb,   &kRumblyCore,      &kRumblyBears,    &kZanduniaBeam,
    &kCroxcoDrill,  &kCoreBeast,       &kWytchbergWitch, &kResonarionTower,
    &kTotummyBells, &kWytchbergShrink, &kTotummyTrials,  &kWytchbergHerbs,
    &kTotummyTreasure, &kTotummyMamacuda, &kZootelCloak, &kWytchbergDavo, &kFriendsOutpostCroxco, &kFriendsZanduniaJungle, &kFriendsWytchbergTotummy,
    &kFriendsCroxcoCave, &kFriendsZanduniaWytchberg, &kFriendsJungleRide, &kFriendsTempleRide, &kFriendsResonarion, &kFriendsBolly, &kAlbyVisits,
    &kPrisonDays,   &kPrisonLastDay, &kPrisonBreak, &kPrisonEscape, &kEchelonTrains, &kResidentialShifts,
    &kIndustrialGreen, &kIndustrialBlue, &kIndustrialReader, &kHuntdown, &kHeavensGate, &kXenolithPetrias,
    &kResidentialFriends, &kResidentialParty, &kArcadeFennor, &kCroxcoRudodir, &kHarponShoes, &kAlbyCard, &kMallFriends, &kMallBeasties, &kGateRevisit, &kCouncilGate,
    &kCouncilCore, &kCredits};
} // namespace

// The span takes its length from the array, so a new entry needs no count changed; it copies
// nothing and stays valid because the table has static storage.
std::span<const Chapter *const> chapters() { return kChapters; }

} // namespace chain
