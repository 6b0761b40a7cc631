#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {
const Chapter* const kChapters[] = {&kOutpost, &kCroxcoTrades, &kZanduniaRaid, &kRumblyJacket, &kCroxcoBulb, &kRumblyCore, &kRumblyBears, &kZanduniaBeam, &kCroxcoDrill, &kCoreBeast, &kPrisonDays, &kEchelonTrains, &kResidentialShifts, &kIndustrialGreen, &kIndustrialBlue, &kIndustrialReader, &kHuntdown, &kHeavensGate, &kXenolithPetrias, &kResidentialFriends};
}  // namespace

std::span<const Chapter* const> chapters() { return kChapters; }

}  // namespace chain
