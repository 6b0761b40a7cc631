// The Zootel's story scripts. The bellhop of a run-down hotel sells the hero
// the Tele-GPS Chip, becomes the zookeeper and teaches the capture on a
// practice creature; afterwards he pays for every new species at his desk
// and, once every room is taken, gives his card. Inside the zoo he follows
// the hero from room to room (the walk triggers) and talks about whichever
// creatures live by the point he stands at; at the aquarium's door he counts
// its fish and, while it is still empty, shows where its delivery comes from
// on the world map. The first capture and the xeno's arrival have scenes of
// their own. The story bits are `zootelFlags`, the species bits and the
// guests already paid for.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"

namespace scripts::zootelscripts {

using drune::lib::lcoro::Coro;

// ---- the desk

// The zookeeper's talk: what he says depends on the story and on the point
// he stands at.
void TalkToZookeeper(Coro&);
// The hero leaves the hotel during the capture lesson.
void ZookeeperPlayerJustLeaves(Coro&);
// The practice creature is hit while the capture shot is not ready.
void Zookeeper_remindAboutWarpBolt(Coro&);
// The practice creature's answers: hit too hard while still strong,
// destroyed, captured.
void ZootelTutorialFailTooMuchHP(Coro&);
void ZootelTutorialFailDestroyed(Coro&);
void ZootelTutorialSuccess(Coro&);
// The capture system's scenes: the first capture, the xeno's.
void ZootelOnFirstCapture(Coro&);
void ZootelOnXenoCapture(Coro&);
// Xenolith's hide: the penthouse achievement once for a xeno caught while
// its scene could not run.
void tryGiveMissedXenoAchievement();

// ---- the walks: each trigger sends the zookeeper to its point

void ZookeeperToFrontDesk();
// Only after the lesson; stops the hero at the closed zoo once a run.
void ZookeeperToDoorToZoo(Coro&);
void ZookeeperToEnsisExhibition();
void ZookeeperToBawaExhibition();
void ZookeeperToYaomoExhibition();
void ZookeeperToIreflowerExhibition();
void ZookeeperToPiripiribanaExhibition();
void ZookeeperToMossbatExhibition();
void ZookeeperToKapparamaExhibition();
void ZookeeperToChiggyExhibition();
void ZookeeperToXenoratExhibition();
void ZookeeperToRoboExhibition();
void ZookeeperToDoorToAquarium();
void ZookeeperToLiftLeft1();
void ZookeeperToLiftLeft2();
void ZookeeperToLiftLeft3();
void ZookeeperToLiftLeft4();
void ZookeeperToLiftRight1();
void ZookeeperToLiftRight2();
void ZookeeperToLiftRight3();
void ZookeeperToLiftRight4();

// ---- what the module keeps while the game runs (not saved)

struct State {
    bool stoppedAtDoor = false;   // the closed zoo's notice at its door has been given
    bool xenoBackupUsed = false;  // Xenolith's hide has granted the penthouse achievement
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();

}  // namespace scripts::zootelscripts
