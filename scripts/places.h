// Where the story's scripts put characters: the points they make them at,
// the places they set them down and the ends of the walks they send them on
// (pixels), and the steps that make each character there and set it going,
// with whatever facing and parameter the script gives it. The scripts put
// their characters through these steps, and so does the feet census
// (tests/content/feet), which holds the drawn feet of each one to the floor
// under it where it stands, or where its walk stops: a character a script
// makes or places, at a fixed point or at one it works out, is made by a step
// declared here.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"

namespace scripts::places {

using drune::types::Vec2i;
using systems::actors::Actor;

// ---- the core (biggiescripts_thefts, _drill)

// Planck teleports in to take the jetpack, the blaster and the shield, and to
// help against the drill.
inline constexpr Vec2i kPlanckTakesTheJetpack{1189, 619}, kPlanckTakesTheBlaster{1476, 992},
    kPlanckTakesTheShield{784, 928}, kPlanckAgainstTheDrill{1056, 336};
// Planck come to steal at one of the thefts' places (he faces right).
Actor* planckComesToSteal(Vec2i at);
Actor* planckComesAgainstTheDrill();

// ---- the drill's hill (croxcoscripts_hill)

// Planck shows the drill with his two bears (Kestrin on the floor clear of
// the shard rock beside him), and has the last word at the core beast
// (facing the player).
inline constexpr Vec2i kPlanckShowsTheDrill{284, 456}, kPlanckAtTheCoreBeast{160, 3912};
inline constexpr Vec2i kBearsAtTheDrill[2] = {{184, 480}, {336, 480}};
Actor* planckShowsTheDrill();
// Bear 0 (Dravik, facing right) or 1 (Kestrin).
Actor* bearAtTheDrill(int32_t bear);
Actor* planckAtTheCoreBeast();
// Crox stabs the beast: the stab is made at its point, and each thrust
// drives it further down into the beast's eye (pixels) as the shard bursts.
// Then Crox steps out of it, across from where it stood, onto the chamber's
// floor (the top row of its floor) for the closing talk.
inline constexpr Vec2i kCroxStabsTheBeast{246, 3882};
inline constexpr int32_t kStabThrusts[2] = {12, 5};
inline constexpr int32_t kCoreChamberFloor = 3952;
Actor* croxStabsTheBeast();
void driveTheStab(Actor* stab, int32_t thrust);
Actor* croxStepsOutOf(const Actor* stab);

// ---- the rumbly core's bear fight (rumblyjunglescripts_bears)

// Planck orders his bears in (facing the arena) and calls them off, turned
// to the player once he has teleported in.
inline constexpr Vec2i kPlanckOrdersTheBears{209, 731}, kPlanckCallsTheBearsOff{216, 842};
Actor* planckOrdersTheBears();
Actor* planckCallsTheBearsOff();
void planckTurnsToTheHero(Actor* planck);
// Dravik and Kestrin teleport in at their places when the player comes back
// on foot, and at theirs on the ledge over the arena on his first fall in;
// after the film Kestrin, and after his blow Dravik, are set down at their
// places in the arena.
// (Their places in the order Dravik, Kestrin; where they are set down, the
// body's top-left.)
enum class Bear : uint8_t { dravik, kestrin };
inline constexpr Vec2i kBearsComeBack[2] = {{75, 824}, {336, 826}}, kBearsArrive[2] = {{304, 678}, {348, 678}};
inline constexpr Vec2i kBearsTakeTheirPlaces[2] = {{75, 824}, {336, 832}};
Actor* bearComesBack(Bear bear);
Actor* bearArrives(Bear bear);
void bearTakesItsPlace(Actor* bear, Bear which);

// ---- the jungle (rumblyjunglescripts_reunion, _ride)

// Jeeko and Teeko together again at home, on its raised floor (the root
// tunnel's height, so that the scene's view, which keeps the height the hero
// broke the blocks at, shows them above the dialogue box); the hero beside
// them, his feet on that floor.
inline constexpr int32_t kHomeFloor = 1104;
inline constexpr Vec2i kTeekoAtHome{1648, kHomeFloor - 16}, kJeekoAtHome{1616, kHomeFloor - 16};
Actor* teekoAtHome();
Actor* jeekoAtHome();
// The lower jungle's yaomo brought round from the east to chase the player
// (the body's top-left), turned towards him.
inline constexpr Vec2i kYaomoGivesChase{1216, 1638};
void yaomoGivesChase(Actor* yaomo);

// ---- heaven's gate (echelonindustrialscripts_gate)

// The cherubs who guard it, the bears who throw the hero about, Planck
// sending him away, and where Rudodir walks once his parachute has landed
// (his feet).
inline constexpr Vec2i kCherubSourAtTheGate{981, 588}, kCherubSweetAtTheGate{1077, 588};
inline constexpr Vec2i kBearsAtTheGate[2] = {{928, 816}, {1072, 816}};
inline constexpr Vec2i kPlanckSendsTheHeroAway{1040, 784};
inline constexpr Vec2i kRudodirWalksToTheGate{768, 848};
Actor* cherubSourAtTheGate();
Actor* cherubSweetAtTheGate();
Actor* bearAtTheGate(int32_t bear);
Actor* planckSendsTheHeroAway();
// The parachute that brings Rudodir down over the gate, and the Rudodir it
// leaves standing (nil until it has landed).
Actor* rudodirParachutesIn();
Actor* landedRudodir();
void rudodirWalksToTheGate(Actor* rudodir);

// ---- the factory (echelonindustrialscripts_cards)

// Rudodir's mark to teleport from (his feet).
inline constexpr Vec2i kRudodirTeleportMark{1264, 832};
void rudodirWalksToHisMark(Actor* rudodir);

// ---- the huntdown (echelonindustrialscripts_huntdown)

// The lift's top once it has risen into the arena, and the x of each of the
// gang as they teleport onto it, their feet on its top. The gang lines up
// beside the hero on the arena's side of him: to his right while his centre
// lies left of the arena's middle, else to his left.
inline constexpr int32_t kHuntdownLiftTop = 3840;
inline constexpr int32_t kGangArrivals[3] = {528, 560, 594};
inline constexpr int32_t kHuntdownArenaMiddle = 512;
// The lift sent up into the arena.
void liftRisesIntoTheArena(Actor* lift);
// Member i (Anna Conda, Rarevu, Mow Man) made out of sight, and teleported
// onto the risen lift.
Actor* gangMemberComes(int32_t i);
void gangMemberArrives(Actor* member, int32_t i);
// In the fight's pause those still standing (bit i of `standing`: member
// i) line up in the gang's order: member i's place in the row, -1 when it is
// down.
int32_t gangRowInThePause(uint32_t standing, int32_t i);
// Member i lined up on the lift beside the hero, whose centre is at x, in
// the fight's pause (i its place in the row) and at its end.
void gangMemberLinesUpInThePause(Actor* member, int32_t i, const Actor* lift, int32_t heroX);
void gangMemberLinesUpAtTheEnd(Actor* member, int32_t i, const Actor* lift, int32_t heroX);

// ---- the outpost (outpostscripts, _repair, _basement; councilscripts)

// The Professor's feet at the picnic, at the departure talk, at the last
// picnic, where he welcomes the hero into the observatory and where he
// stands before him in its hall after the repair (each made by
// outpostscripts::links::createAstronomer, outpostscripts_repair for the
// last); his top-left where he is left
// once the welcome is over (on the floor before the basement's door) and by
// the basement's button, and the end of his walk to its gates
// (outpostscripts_basement); Rudodir running into the observatory at the end
// (councilscripts).
inline constexpr Vec2i kProfessorAtThePicnic{1428, 560}, kProfessorAtTheDeparture{1467, 560},
    kProfessorAtTheLastPicnic{1368, 560};
inline constexpr Vec2i kProfessorWelcomesTheHero{316, 1040}, kProfessorAfterTheWelcome{768, 1027},
    kProfessorAfterTheRepair{600, 1040};
inline constexpr Vec2i kProfessorByTheButton{757, 1072}, kProfessorWalksToTheGates{880, 1088};
inline constexpr Vec2i kRudodirRunsIn{608, 268};
void professorLeftAfterTheWelcome(Actor* professor);
void professorWaitsByTheButton(Actor* professor);
Actor* rudodirRunsIn();

// Planck thrown onto the picnic in the last chapter (councilscripts): made
// falling from his point.
inline constexpr Vec2i kPlanckThrownFrom{1290, 494};
Actor* throwInjuredPlanck();

// ---- the prison (lunarpenscripts_break)

// Vorore stepping out of the hall's door (his feet), and the inmates at the
// vent and by the reopened vent.
inline constexpr Vec2i kVororeOutOfTheHall{1568, 925};
inline constexpr Vec2i kVororeAtTheVent{432, 304}, kSpatchiAtTheVent{488, 288}, kKlikAtTheVent{516, 304};
inline constexpr Vec2i kVororeByTheOpenVent{672, 384}, kXexByTheOpenVent{560, 320};
Actor* vororeStepsOutOfTheHall();
enum class AtTheVent : uint8_t { vorore, spatchi, klik, vororeReopened, xexReopened };
inline constexpr int32_t kAtTheVent = 5;
Actor* inmateAtTheVent(AtTheVent who);

// ---- the arcade's party (echelonresidentialscripts_party)

// Tootie found under a party hat: made at the hat's centre and top, where
// he shows himself.
Actor* tootieAppearsUnder(const Actor* hat);

// ---- Xenolith's way down (xenolithscripts)

// Where the glimpse's xeno and the chase's two come from, and where each
// walks to (its feet). The glimpse's xeno is gone once it gets there.
inline constexpr Vec2i kXenoGlimpseFrom{1504, 672}, kXenoGlimpseTo{784, 800};
inline constexpr Vec2i kXenoChaseLeftFrom{480, 976}, kXenoChaseLeftTo{608, 1008};
inline constexpr Vec2i kXenoChaseRightFrom{912, 976}, kXenoChaseRightTo{784, 1008};
Actor* xenoOfTheGlimpse();
// Side 0 the left one, 1 the right one.
Actor* xenoOfTheChase(int32_t side);

// ---- the goons and the bears of the story's set pieces

// The three goons at the laboratory's window (rudodirscripts), the bears
// beside the council as it is snooped on (rudodirscripts), the one goon
// Mamacuda sends at the temple's lasers (totummyscripts_treasure).
inline constexpr Vec2i kGoonsAtTheWindow[3] = {{1476, 1608}, {1506, 1608}, {1550, 1608}};
inline constexpr Vec2i kBearsBesideTheCouncil[2] = {{688, 519}, {752, 519}};
inline constexpr Vec2i kGoonAtTheLasers{960, 912};
Actor* goonAtTheWindow(int32_t i);
Actor* bearBesideTheCouncil(Bear bear);
Actor* goonSentAtTheLasers();

// ---- Wytchberg's davo (wytchbergscripts_davo) and the zoo (zootelscripts)

// The giant ensis dropped into the davo, and the zoo's practice dummy for
// the capture lesson.
inline constexpr Vec2i kGiantEnsisDropsIn{96, 32};
inline constexpr Vec2i kFakeEnsisForTheLesson{736, 1824};
Actor* giantEnsisDropsIn();
Actor* fakeEnsisForTheLesson();

}  // namespace scripts::places
