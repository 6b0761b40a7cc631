// What the core's script files share: the speakers and the lines, the
// places, the boss's flag bits the scripts move, the quake of the whole
// core, the core floor and Planck's teleports.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"

namespace scripts::biggiescripts::detail {

using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorRef;

// Speakers.
inline constexpr uint8_t kDeduver = 1, kPlanck = 13, kRudodirRadio = 29, kCouncil = 103;

// The lines, at their ids.
enum Line : uint16_t {
    lnDdTheWallHasAFace = 2528,
    lnPlSurvivedTheFall = 2535,
    lnPlNeverClimbOut,
    lnDdDropMeInAPit,
    lnRdComeIn,
    lnRdGetAwayFromHim,
    lnPlNoOneIsComing,
    lnDdHellCome,
    lnPlYourJetpack,
    lnPlTheBlasterNext,
    lnPlYourShield,
    lnPlNoTimeToExplain,
    lnPlMyLaserDrill = 2547,
    lnCoServiceNotRequired,
    lnCoFailedThreeTimes,
    lnCoSealingTheCore,
    lnCoDealIsVoid,
    lnPlWeHadAnAgreement,
    lnPlMyTeleporter,
    lnCoTheCoreIsSealed,
    lnPlTheyLiedToMe,
    lnDdIKnowThatFeeling,
    lnPlTheSameThing,
    lnDdSoWeTeamUp,
    lnPlNoMoreStealing,
    lnDdThenWeStopTheBeast,
    lnPlItsHeart,
    lnDdMyEarsAreRinging,
    lnPlTogether,
    lnPlDoNotMakeMeRegret,
    lnPlTheDrillIsInPlace,
    lnPlThatSwitch,
    lnPlSuperheatTheShard,
    lnDdWhenItGlows,
    lnPlChargeYourShot,
    lnPlTheHatchIsOpen,
    lnPlAPlainShot,
    lnPlTooCold,
    lnPlOpenTheHatchFirst,
    lnCoTheDogHasBroken,
    lnCoComeUpToUs,
};
static_assert(lnPlNoTimeToExplain == 2545 && lnCoComeUpToUs == 2575);

// The boss's flag bits the scripts set (globalBiggieFlags).
inline constexpr uint16_t kSceneChange = 1u << 0, kPlanckSentIn = 1u << 3, kJetpackTaken = 1u << 4,
                          kItemWonBack = 1u << 6, kDrillShown = 1u << 7, kFaceMet = 1u << 11;
// The boss's phases.
inline constexpr uint8_t kPhaseFire = 1, kPhaseThefts = 2, kPhaseDrill = 3;
// The health below which the council sends Planck in.
inline constexpr int16_t kWornDown = 27;

// The player's feet (24.8).
int32_t feetY();
// His body's centre x (24.8).
int32_t centreX();

// The quake of the whole core: flag 1 its sound and the song ducked, 2 and
// 4 small and large chunks raining along the top of the screen (a row of 16
// places, three random numbers drawn at each whether a chunk falls or not).
enum QuakeFlags : uint8_t { qfSound = 1, qfSmallChunks = 2, qfLargeChunks = 4 };
void bigQuake(uint8_t flags);

// The core floor's cells (columns 53-63 of row 30): kind 2 one-way, 1 solid.
inline constexpr uint8_t kFloorOneWay = 2, kFloorClosed = 1;
void setBiggieCoreFloor(uint8_t kind);

// Planck: made by his step (scripts/places.h) and shown in with the
// teleport burst (none when the pool is full); the burst at him; squeezed
// thin with the item he holds, the burst, both gone.
ActorRef planckTeleportsIn(Actor* made);
void planckBurst(const ActorRef& planck);
void planckTeleportsOut(const ActorRef& planck, const ActorRef& item);

// The music low while Planck is there, and back.
void musicDim();
void musicBack();

// The player is to come back where he stands after a cutscene scene.
void keepPlayerForTheScene();

// The heated shard's burst: 45 pieces around its centre (pixels), eight of
// them large.
void burstTheShard(Vec2i centre);

// The drill scene after the third recovery (inside its input lock).
void showTheDrill();

}  // namespace scripts::biggiescripts::detail
