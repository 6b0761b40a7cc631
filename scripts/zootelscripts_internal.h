// What the Zootel's script files share: the story bits, the speakers, the
// zookeeper and the desk's talk that the lifts give too.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace scripts::zootelscripts::detail {

// zootelFlags.
enum ZootelFlag : uint8_t {
    zfMet = 1u << 0,              // the zookeeper has been talked to
    zfTutorialStarted = 1u << 1,  // the capture lesson
    zfTutorialPassed = 1u << 2,
    zfFirstCaptureSeen = 1u << 3,
    zfPenthouseShown = 1u << 4,  // the empty penthouse has been shown
    zfReminded = 1u << 5,        // the hero was reminded of the lesson as he left
};

// Species (bits of capturedSpecies).
enum Species : uint8_t {
    spEnsis = 0,
    spBawa,
    spYaomo,
    spAlphaEnsis,
    spAlphaBawa,
    spAlphaYaomo,
    spChiggy,
    spIreflower,
    spSnapperpillar,
    spMossbatSmall,
    spMossbatMedium,
    spMossbatLarge,
    spPrisonBot,
    spRoboEnsis,
    spScanBot,
    spMaintenanceBot,
    spKapparama,
    spPiripiribana,
    spXeno,
};

// The zookeeper's points (the walk triggers' order).
inline constexpr uint8_t kFrontDesk = 0, kDoorToZoo = 1, kFirstExhibit = 2, kDoorToAquarium = 12;

// Speakers: the bellhop, the zookeeper, the zookeeper alarmed.
inline constexpr uint8_t kDeduver = 1, kZookeeper = 68, kZookeeperAlarmed = 69, kBellhop = 70;

uint8_t flags();
void setFlag(uint8_t bit);
bool has(uint8_t species);
// Species caught (the low byte of the count), and the rooms there are.
int guests();
int rooms();

// The zookeeper of the level (none: nil).
systems::actors::Actor* keeper();
// Where he stands now, or walks to.
uint8_t keeperPoint();

// The desk's business talk: the payout, then the occupancy or the lines of
// a full house.
void businessDesk();
// The zoo is not open yet.
void Zookeeper_Zoo_Closed();
// Before the lesson is over the zoo's door is shut: the notice, once a run.
void Zookeeper_CheckDoor();
// The lines at an exhibit (points 2 to 12).
void exhibitTalk(uint8_t point);

}  // namespace scripts::zootelscripts::detail
