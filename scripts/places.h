// Where the story's scripts put characters: the points they make them at,
// the places they set them down and the ends of the walks they send them on
// (pixels), and the steps that put one where no single point says (under a
// party hat, thrown onto the picnic). The scripts take them from here, and so
// does the feet census (tests/content/feet), which makes each character there
// as its script does and holds its drawn feet to the floor under it: a place
// a script puts a character at belongs here.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"

namespace scripts::places {

using drune::types::Vec2i;
using systems::actors::Actor;

// The core: Planck teleports in to take the jetpack, the blaster and the
// shield, and to help against the drill (biggiescripts_thefts, _drill).
inline constexpr Vec2i kPlanckTakesTheJetpack{1189, 619}, kPlanckTakesTheBlaster{1476, 992},
    kPlanckTakesTheShield{784, 928}, kPlanckAgainstTheDrill{1056, 336};

// The drill's hill (croxcoscripts_hill): Planck shows the drill, and has the
// last word at the core beast.
inline constexpr Vec2i kPlanckShowsTheDrill{284, 456}, kPlanckAtTheCoreBeast{160, 3912};

// The rumbly core's bear fight (rumblyjunglescripts_bears): Planck orders his
// bears in and calls them off.
inline constexpr Vec2i kPlanckOrdersTheBears{209, 731}, kPlanckCallsTheBearsOff{216, 842};

// Jeeko and Teeko together again at home (rumblyjunglescripts_reunion).
inline constexpr Vec2i kTeekoAtHome{1648, 1136}, kJeekoAtHome{1616, 1136};

// Heaven's gate (echelonindustrialscripts_gate): the cherubs who guard it,
// Planck sending the hero away, and where Rudodir walks after his landing
// (his feet).
inline constexpr Vec2i kCherubSourAtTheGate{981, 588}, kCherubSweetAtTheGate{1077, 588};
inline constexpr Vec2i kPlanckSendsTheHeroAway{1040, 784};
inline constexpr Vec2i kRudodirWalksToTheGate{768, 848};

// The factory (echelonindustrialscripts_cards): Rudodir's mark to teleport
// from (his feet).
inline constexpr Vec2i kRudodirTeleportMark{1264, 832};

// The outpost: the Professor's feet at the picnic, at the departure talk, at
// the last picnic (outpostscripts, _repair; councilscripts) and where he
// welcomes the hero into the observatory; his top-left where he is left once
// the welcome is over (on the floor before the basement's door) and by the
// basement's button, and the end of his walk to its gates
// (outpostscripts_basement); Rudodir running into the observatory at the end
// (councilscripts).
inline constexpr Vec2i kProfessorAtThePicnic{1428, 560}, kProfessorAtTheDeparture{1467, 560},
    kProfessorAtTheLastPicnic{1368, 560};
inline constexpr Vec2i kProfessorWelcomesTheHero{316, 1040}, kProfessorAfterTheWelcome{768, 1027};
inline constexpr Vec2i kProfessorByTheButton{757, 1072}, kProfessorWalksToTheGates{880, 1088};
inline constexpr Vec2i kRudodirRunsIn{608, 268};

// Planck thrown onto the picnic in the last chapter (councilscripts): made
// falling from his point; the step is the script's own.
inline constexpr Vec2i kPlanckThrownFrom{1290, 494};
Actor* throwInjuredPlanck();

// The prison break (lunarpenscripts_break): Vorore stepping out of the hall's
// door (his feet), the inmates at the vent and by the reopened vent.
inline constexpr Vec2i kVororeOutOfTheHall{1568, 925};
inline constexpr Vec2i kVororeAtTheVent{432, 304}, kSpatchiAtTheVent{488, 288}, kKlikAtTheVent{516, 304};
inline constexpr Vec2i kVororeByTheOpenVent{672, 384}, kXexByTheOpenVent{560, 320};

// Tootie found under a party hat (echelonresidentialscripts_party): made at
// the hat's centre and top, where he shows himself.
Actor* tootieAppearsUnder(const Actor* hat);

// The xenos of Xenolith's way down (xenolithscripts): where the glimpse's
// xeno and the chase's two come from, and where each walks to (its feet).
inline constexpr Vec2i kXenoGlimpseFrom{1504, 672}, kXenoGlimpseTo{784, 800};
inline constexpr Vec2i kXenoChaseLeftFrom{480, 976}, kXenoChaseLeftTo{608, 1008};
inline constexpr Vec2i kXenoChaseRightFrom{912, 976}, kXenoChaseRightTo{784, 1008};

// The huntdown (echelonindustrialscripts_huntdown): the lift's top once it
// has risen into the arena, and the x of each of the gang as they teleport
// onto it, their feet on its top.
inline constexpr int32_t kHuntdownLiftTop = 3840;
inline constexpr int32_t kGangArrivals[3] = {528, 560, 594};

// The goons: the three at the laboratory's window (rudodirscripts) and the
// one Mamacuda sends at the temple's lasers (totummyscripts_treasure).
inline constexpr Vec2i kGoonsAtTheWindow[3] = {{1476, 1608}, {1506, 1608}, {1550, 1608}};
inline constexpr Vec2i kGoonAtTheLasers{960, 912};

}  // namespace scripts::places
