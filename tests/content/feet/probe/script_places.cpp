#include "tests/content/feet/probe/script_places.h"

#include <algorithm>
#include <deque>
#include <climits>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "actors/creatures/fakeensis.h"
#include "actors/creatures/giantensis.h"
#include "actors/creatures/xeno.h"
#include "actors/creatures/yaomo.h"
#include "actors/huntdowngang/gang.h"
#include "actors/liftplatform.h"
#include "actors/npcs/astronomer.h"
#include "actors/npcs/goon.h"
#include "actors/npcs/movers.h"
#include "actors/npcs/partyhat.h"
#include "actors/npcs/planck.h"
#include "actors/npcs/posers.h"
#include "actors/npcs/roster.h"
#include "actors/npcs/rudodir.h"
#include "actors/npcs/storylooks.h"
#include "actors/npcs/vorore.h"
#include "actors/npcs/zookeeper.h"
#include "actors/ostrovanboss/bear.h"
#include "output/scenes/levelscenes.h"
#include "scripts/outpostscripts_links.h"
#include "scripts/places.h"
#include "scripts/steps.h"
#include "systems/leveldata.h"
#include "systems/spawners.h"
#include "systems/spawnkinds.h"
#include "systems/world.h"
#include "tests/content/feet/probe/ledger.h"

// The level scenes the places stand in (each generated module defines its
// own).
namespace output::scenes {
extern const drune::scenes::SceneObj Croxco_Core, Echelon_ArtificialCore, Echelon_Council_Room, Echelon_Industrial,
    Echelon_Upper, Elevator, LunarPen, LunarPen_Escape, Outpost_Basement, Outpost_Observatory,
    Outpost_Outside, RudodirLevel13, Rumbly_Jungle, Rumbly_Jungle_Core, Totummy_Temple, Wytchberg_Davo, Xenolith, Zootel;
}

namespace feetprobe {

namespace {

namespace ac = systems::actors;
namespace npcs = actors::npcs;
namespace pl = scripts::places;
namespace sc = output::scenes;
using ac::Actor;
using drune::types::Vec2i;
using ledger::step;

// ---- the level's own characters, as its spawner makes them

// The record of the kind nearest the point, made now as the spawner makes it
// (without asking its guard), or the live actor of the kind nearest it (one
// the level makes at once).
Actor* ofTheLevel(const ac::ActorImpl* kind, Vec2i near) {
    namespace sp = systems::spawners;
    auto distance = [near](int64_t x, int64_t y) { return (x - near.x) * (x - near.x) + (y - near.y) * (y - near.y); };
    sp::Spawner* nearest = nullptr;
    int64_t best = INT64_MAX;
    for (int64_t i = 0; i < sp::state.count; ++i) {
        sp::Spawner& s = sp::spawners[i];
        if (s.impl != kind || !s.spawnInfo) continue;
        if (const int64_t d = distance(s.spawnInfo->x, s.spawnInfo->y); d < best) best = d, nearest = &s;
    }
    if (nearest) {
        if (!nearest->actor && !step<sp::place>(nearest->spawnInfo, nearest->impl, Vec2i{0, 0}, &nearest->actor))
            return nullptr;
        return nearest->actor;
    }
    return scripts::steps::nearestOfKind(kind, near);
}

// ---- the places' steps

template <Actor* (*Step)()>
Actor* made(int32_t) {
    return step<Step>();
}
template <Actor* (*Step)(int32_t)>
Actor* madeWith(int32_t arg) {
    return step<Step>(arg);
}
template <const Vec2i& At>
Actor* planckComesToSteal(int32_t) {
    return step<pl::planckComesToSteal>(At);
}
template <const Vec2i& At>
Actor* professorAt(int32_t) {
    return step<scripts::outpostscripts::links::createAstronomer>(At);
}

// Crox steps out of the stab once it has been driven home; the stab goes as
// the script removes it.
Actor* croxAfterTheRescue(int32_t) {
    Actor* stab = step<pl::croxStabsTheBeast>();
    if (!stab) return nullptr;
    for (const int32_t thrust : pl::kStabThrusts) step<pl::driveTheStab>(stab, thrust);
    Actor* crox = step<pl::croxStepsOutOf>(stab);
    ac::destroyActor(stab);
    return crox;
}

Actor* planckCallsTheBearsOff(int32_t) {
    Actor* p = step<pl::planckCallsTheBearsOff>();
    if (p) step<pl::planckTurnsToTheHero>(p);
    return p;
}

Actor* bearComesBack(int32_t bear) { return step<pl::bearComesBack>(static_cast<pl::Bear>(bear)); }
Actor* bearArrives(int32_t bear) { return step<pl::bearArrives>(static_cast<pl::Bear>(bear)); }
Actor* bearTakesItsPlace(int32_t bear) {
    Actor* b = step<pl::bearArrives>(static_cast<pl::Bear>(bear));
    if (b) step<pl::bearTakesItsPlace>(b, static_cast<pl::Bear>(bear));
    return b;
}
Actor* bearBesideTheCouncil(int32_t bear) { return step<pl::bearBesideTheCouncil>(static_cast<pl::Bear>(bear)); }
Actor* inmateAtTheVent(int32_t who) { return step<pl::inmateAtTheVent>(static_cast<pl::AtTheVent>(who)); }

Actor* yaomoGivesChase(int32_t) {
    Actor* y = ofTheLevel(&actors::yaomo::YaomoImpl, pl::kYaomoGivesChase);
    if (y) step<pl::yaomoGivesChase>(y);
    return y;
}

// The Professor the welcome made, left where it ends.
Actor* professorLeftAfterTheWelcome(int32_t) {
    Actor* p = step<scripts::outpostscripts::links::createAstronomer>(pl::kProfessorWelcomesTheHero);
    if (p) step<pl::professorLeftAfterTheWelcome>(p);
    return p;
}
// The basement's Professor, by the button or sent to the gates.
Actor* professorByTheButton(int32_t) {
    Actor* p = ofTheLevel(&npcs::AstronomerImpl, pl::kProfessorByTheButton);
    if (p) step<pl::professorWaitsByTheButton>(p);
    return p;
}

Actor* rudodirToHisMark(int32_t) {
    Actor* r = ofTheLevel(&npcs::RudodirImpl, pl::kRudodirTeleportMark);
    if (r) step<pl::rudodirWalksToHisMark>(r);
    return r;
}

// Once the parachute has gone, the Rudodir it left, sent on to the gate.
Actor* rudodirLandsAndWalksOn(Actor* followed, int32_t) {
    if (followed) return followed;
    Actor* r = step<pl::landedRudodir>();
    if (r && npcs::rudodirOf(r).mode != 3) step<pl::rudodirWalksToTheGate>(r);
    return r;
}

// Under the hat of that entity record of the level: the hat as the level
// makes it, Tootie as the hat script shows him, the hat gone as it goes then.
Actor* tootieUnderHat(int32_t entity) {
    namespace sp = systems::spawners;
    const systems::levels::LevelData* level = systems::levels::levelList[systems::world::state.currentLevelId];
    if (entity < 0 || entity >= level->spawnCount) return nullptr;
    for (int64_t i = 0; i < sp::state.count; ++i) {
        sp::Spawner& s = sp::spawners[i];
        if (s.spawnInfo != &level->spawns[entity] || s.impl != &npcs::PartyHatImpl) continue;
        if (!s.actor && !step<sp::place>(s.spawnInfo, s.impl, Vec2i{0, 0}, &s.actor)) return nullptr;
        Actor* hat = s.actor;
        Actor* tootie = step<pl::tootieAppearsUnder>(hat);
        ac::destroyActor(hat);
        return tootie;
    }
    return nullptr;
}

// The glimpse's xeno, kept where its walk ends (the script lets it vanish
// there, out of sight).
Actor* xenoOfTheGlimpseKept(int32_t) {
    Actor* x = step<pl::xenoOfTheGlimpse>();
    if (x) ledger::own<actors::xeno::setDespawnAtTarget>("kept where its walk ends, to be measured there", x, false);
    return x;
}
Actor* xenoOfTheChase(int32_t side) { return step<pl::xenoOfTheChase>(side); }

// ---- the huntdown: the level's lift sent up into the arena; once it stands
// there, a member of the gang on it

Actor* theLift() { return ofTheLevel(&actors::liftplatform::LiftPlatformImpl, {pl::kHuntdownArenaMiddle, pl::kHuntdownLiftTop}); }

Actor* liftRises(int32_t) {
    Actor* lift = theLift();
    if (lift) step<pl::liftRisesIntoTheArena>(lift);
    return lift;
}

// Where the hero may stand on the risen lift for the gang's lines: its two
// ends, and either side of the arena's middle (where the row turns to his
// other side, as far from the lift's middle as it reaches).
constexpr int kHeroPlaces = 4;
int32_t heroOn(const Actor* lift, int32_t place) {
    const int32_t left = lift->body.x >> 8, right = (lift->body.x >> 8) + lift->body.w - 1;
    const int32_t xs[kHeroPlaces] = {left, pl::kHuntdownArenaMiddle - 1, pl::kHuntdownArenaMiddle, right};
    return xs[place];
}

// In the fight's pause one of the gang is down (the gang's coordinator
// starts it when the first of the three falls), so the other two line up
// where the script's row puts them: each member with its place in the row,
// once whichever of the others is down.
struct InThePause {
    int32_t member, inRow;
    bool operator==(const InThePause&) const = default;
};
const std::vector<InThePause>& inThePause() {
    namespace hg = actors::huntdowngang;
    static const std::vector<InThePause> pairs = [] {
        std::vector<InThePause> out;
        constexpr uint32_t kAll = (1u << hg::kMembers) - 1;
        for (int32_t down = 0; down < hg::kMembers; ++down)
            for (int32_t member = 0; member < hg::kMembers; ++member) {
                const InThePause p{member, pl::gangRowInThePause(kAll & ~(1u << down), member)};
                if (p.inRow >= 0 && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
            }
        return out;
    }();
    return pairs;
}

// The arrival (arg: the member), the line in the pause (arg: the pause's
// pair and the hero's place, as pair + 4 x place) or at the end (arg: the
// member and the hero's place, as member + 3 x place).
enum class Line { arrival, pause, end };
template <Line L>
Actor* gangOnTheLift(Actor* followed, int32_t arg) {
    namespace lift = actors::liftplatform;
    namespace hg = actors::huntdowngang;
    if (!followed || followed->impl != &lift::LiftPlatformImpl) return followed;
    if (lift::isMoving(followed)) return followed;
    const auto& pairs = inThePause();
    const auto kPairs = static_cast<int32_t>(pairs.size());
    const int32_t member = L == Line::pause ? pairs[arg % kPairs].member : arg % hg::kMembers;
    const int32_t place = L == Line::pause ? arg / kPairs : arg / hg::kMembers;
    Actor* m = step<pl::gangMemberComes>(member);
    if (!m) return nullptr;
    if (L == Line::arrival) step<pl::gangMemberArrives>(m, member);
    if (L == Line::pause)
        step<pl::gangMemberLinesUpInThePause>(m, pairs[arg % kPairs].inRow, followed, heroOn(followed, place));
    if (L == Line::end) step<pl::gangMemberLinesUpAtTheEnd>(m, member, followed, heroOn(followed, place));
    return m;
}

// ---- the zoo: the zookeeper at a stop of his walk. He walks along the
// floor he was made on: the level makes him on the player's floor, so the
// player is put on the floor the stop's table gives, the keeper made as the
// level makes him and sent to the stop as the trigger scripts send him.
Actor* keeperToStop(int32_t stop) {
    namespace zk = npcs::zookeeper;
    if (stop < 0 || stop >= zk::kPositions) return nullptr;
    while (Actor* k = scripts::steps::firstOfKind(&npcs::ZookeeperImpl)) ac::destroyActor(k);
    scripts::steps::placePlayer(zk::zootelPositions[stop].x, zk::zootelPositions[stop].y);
    namespace sk = systems::spawnkinds;
    const systems::levels::LevelData* level = systems::levels::levelList[systems::world::state.currentLevelId];
    for (int64_t i = 0; i < level->spawnCount; ++i) {
        const systems::levels::SpawnInfo* info = &level->spawns[i];
        if (sk::implOf(static_cast<sk::SpawnKind>(info->kind), systems::world::isMultiplayerMode()) != &npcs::ZookeeperImpl)
            continue;
        Actor* keeper = step<systems::spawners::place>(info, &npcs::ZookeeperImpl, Vec2i{0, 0}, nullptr);
        if (keeper) zk::setZooKeeperTarget(static_cast<uint8_t>(stop));
        return keeper;
    }
    return nullptr;
}

// ---- the list

// Every place the scripts give a character, each as its script's steps make
// it. What they move without one is not here: the walks they only steer
// (Deb's over the broken blocks, the Professor's shuffles and his nudge aside
// in the welcome, Rudodir's nudges before his walk to his mark, Vorore's hops
// at the vent, Bones's dash), where the walker keeps to the floor he is on by
// his own gravity and is measured where he stands before and after; the
// Professor's walk from the basement's button to its gates, which goes the
// way he faces as he comes there after the hero, along the flat floor he is
// measured on by the button; Rudodir
// lifted out of his crates in the escape, who falls back onto them the same
// way; the inmates carried off at their places on the deck of Mamacuda's
// submarine as it moves. Nor are Mamacuda's goons in her fights: the towers
// they build stand on one another, the two at a tower's foot walk out under
// it to the arena's walls, the raid's goons are thrown in from the door or
// sent in from the screen's edges as far as the camera stands, and those the
// temple's door swallows vanish there, the stream after them an actor with
// nothing drawn. And a kind without a feet line is no character
// (content/levels/kinds.txt): the drill, the tentacle cores, Mamacuda's
// submarine, Crox's stab (his picture in the beast's eye), the shards, props
// and items.
constexpr const char* kPlanckHovers = "flies: he teleports in over the scene and hangs in the air while he speaks";

constexpr ScriptPlace kPlaces[] = {
    // the core: Planck teleports in to take the gear (biggiescripts_thefts, _drill)
    {&sc::Echelon_ArtificialCore, &npcs::PlanckImpl, "takes the jetpack", planckComesToSteal<pl::kPlanckTakesTheJetpack>, 0,
     kPlanckHovers},
    {&sc::Echelon_ArtificialCore, &npcs::PlanckImpl, "takes the blaster", planckComesToSteal<pl::kPlanckTakesTheBlaster>},
    {&sc::Echelon_ArtificialCore, &npcs::PlanckImpl, "takes the shield", planckComesToSteal<pl::kPlanckTakesTheShield>, 0,
     kPlanckHovers},
    {&sc::Echelon_ArtificialCore, &npcs::PlanckImpl, "comes to help against the drill",
     made<pl::planckComesAgainstTheDrill>, 0, kPlanckHovers},
    // the drill's hill (croxcoscripts_hill)
    {&sc::Croxco_Core, &npcs::PlanckImpl, "shows the drill", made<pl::planckShowsTheDrill>, 0, kPlanckHovers},
    {&sc::Croxco_Core, &actors::ostrovanboss::BossBearImpl, "Dravik with him at the drill", madeWith<pl::bearAtTheDrill>, 0},
    {&sc::Croxco_Core, &actors::ostrovanboss::BossBearImpl, "Kestrin with him at the drill", madeWith<pl::bearAtTheDrill>, 1},
    {&sc::Croxco_Core, &npcs::PlanckImpl, "at the core beast", made<pl::planckAtTheCoreBeast>, 0, kPlanckHovers},
    {&sc::Croxco_Core, &npcs::CroxImpl, "after the rescue, for the closing talk", croxAfterTheRescue},
    // the rumbly core's bear fight (rumblyjunglescripts_bears)
    {&sc::Rumbly_Jungle_Core, &npcs::PlanckImpl, "orders his bears in", made<pl::planckOrdersTheBears>, 0, kPlanckHovers},
    {&sc::Rumbly_Jungle_Core, &npcs::PlanckImpl, "calls his bears off", planckCallsTheBearsOff, 0, kPlanckHovers},
    {&sc::Rumbly_Jungle_Core, &actors::ostrovanboss::BossBearImpl, "Dravik back for the fight", bearComesBack, 0},
    {&sc::Rumbly_Jungle_Core, &actors::ostrovanboss::BossBearImpl, "Kestrin back for the fight", bearComesBack, 1},
    {&sc::Rumbly_Jungle_Core, &actors::ostrovanboss::BossBearImpl, "Dravik arrives", bearArrives, 0},
    {&sc::Rumbly_Jungle_Core, &actors::ostrovanboss::BossBearImpl, "Kestrin arrives", bearArrives, 1},
    {&sc::Rumbly_Jungle_Core, &actors::ostrovanboss::BossBearImpl, "Dravik set down after his blow", bearTakesItsPlace, 0},
    {&sc::Rumbly_Jungle_Core, &actors::ostrovanboss::BossBearImpl, "Kestrin set down after the film", bearTakesItsPlace,
     1},
    // the jungle (rumblyjunglescripts_reunion, _ride)
    {&sc::Rumbly_Jungle, &npcs::TeekoImpl, "together again at home", made<pl::teekoAtHome>},
    {&sc::Rumbly_Jungle, &npcs::JeekoImpl, "together again at home", made<pl::jeekoAtHome>},
    {&sc::Rumbly_Jungle, &actors::yaomo::YaomoImpl, "brought round to chase the player", yaomoGivesChase},
    // heaven's gate (echelonindustrialscripts_gate)
    {&sc::Echelon_Upper, &npcs::CherubSourImpl, "guards the gate", made<pl::cherubSourAtTheGate>},
    {&sc::Echelon_Upper, &npcs::CherubSweetImpl, "guards the gate", made<pl::cherubSweetAtTheGate>},
    {&sc::Echelon_Upper, &actors::ostrovanboss::BossBearImpl, "Dravik throws the hero about", madeWith<pl::bearAtTheGate>,
     0},
    {&sc::Echelon_Upper, &actors::ostrovanboss::BossBearImpl, "Kestrin throws the hero about", madeWith<pl::bearAtTheGate>,
     1},
    {&sc::Echelon_Upper, &npcs::PlanckImpl, "sends the hero away", made<pl::planckSendsTheHeroAway>, 0, kPlanckHovers},
    {&sc::Echelon_Upper, &npcs::RudodirImpl, "lands under his parachute and walks to the gate",
     made<pl::rudodirParachutesIn>, 0, nullptr, true, rudodirLandsAndWalksOn},
    // the factory (echelonindustrialscripts_cards)
    {&sc::Echelon_Industrial, &npcs::RudodirImpl, "walks to his mark to teleport", rudodirToHisMark, 0, nullptr, true},
    // the huntdown (echelonindustrialscripts_huntdown), after each the lift
    // has risen
    {&sc::Elevator, &actors::huntdowngang::VuviRevurImpl, "teleported onto the lift", liftRises, 0, nullptr, true,
     gangOnTheLift<Line::arrival>},
    {&sc::Elevator, &actors::huntdowngang::RarevuImpl, "teleported onto the lift", liftRises, 1, nullptr, true,
     gangOnTheLift<Line::arrival>},
    {&sc::Elevator, &actors::huntdowngang::RivezeImpl, "teleported onto the lift", liftRises, 2, nullptr, true,
     gangOnTheLift<Line::arrival>},
    // the outpost (outpostscripts, _repair, _basement; councilscripts)
    {&sc::Outpost_Outside, &npcs::AstronomerImpl, "at the picnic", professorAt<pl::kProfessorAtThePicnic>},
    {&sc::Outpost_Outside, &npcs::AstronomerImpl, "at the departure talk", professorAt<pl::kProfessorAtTheDeparture>},
    {&sc::Outpost_Outside, &npcs::AstronomerImpl, "at the last picnic", professorAt<pl::kProfessorAtTheLastPicnic>},
    {&sc::Outpost_Outside, &npcs::PlanckInjuredImpl, "thrown onto the picnic, where he lands",
     made<pl::throwInjuredPlanck>, 0, nullptr, true},
    {&sc::Outpost_Observatory, &npcs::AstronomerImpl, "welcomes the hero in", professorAt<pl::kProfessorWelcomesTheHero>},
    {&sc::Outpost_Observatory, &npcs::AstronomerImpl, "left after the welcome", professorLeftAfterTheWelcome},
    {&sc::Outpost_Observatory, &npcs::AstronomerImpl, "before the hero after the repair",
     professorAt<pl::kProfessorAfterTheRepair>},
    {&sc::Outpost_Observatory, &npcs::RudodirImpl, "runs in at the end", made<pl::rudodirRunsIn>},
    {&sc::Outpost_Basement, &npcs::AstronomerImpl, "waits by the button", professorByTheButton},
    // the prison break (lunarpenscripts_break)
    {&sc::LunarPen, &npcs::VororeImpl, "steps out of the hall's door", made<pl::vororeStepsOutOfTheHall>},
    {&sc::LunarPen_Escape, &npcs::VororeImpl, "at the vent", inmateAtTheVent, static_cast<int32_t>(pl::AtTheVent::vorore)},
    {&sc::LunarPen_Escape, &npcs::SpatchiImpl, "catches up at the vent", inmateAtTheVent,
     static_cast<int32_t>(pl::AtTheVent::spatchi)},
    {&sc::LunarPen_Escape, &npcs::KlikImpl, "catches up at the vent", inmateAtTheVent,
     static_cast<int32_t>(pl::AtTheVent::klik)},
    {&sc::LunarPen_Escape, &npcs::VororeImpl, "by the reopened vent", inmateAtTheVent,
     static_cast<int32_t>(pl::AtTheVent::vororeReopened)},
    {&sc::LunarPen_Escape, &npcs::XexImpl, "by the reopened vent", inmateAtTheVent,
     static_cast<int32_t>(pl::AtTheVent::xexReopened)},
    // Xenolith's way down (xenolithscripts): where the xenos come from and
    // where they stop
    {&sc::Xenolith, &actors::xeno::XenoImpl, "the glimpse's xeno", made<pl::xenoOfTheGlimpse>},
    {&sc::Xenolith, &actors::xeno::XenoImpl, "the glimpse's xeno where its walk ends", xenoOfTheGlimpseKept, 0, nullptr,
     true},
    {&sc::Xenolith, &actors::xeno::XenoImpl, "the chase's left xeno", xenoOfTheChase, 0},
    {&sc::Xenolith, &actors::xeno::XenoImpl, "the chase's left xeno where its walk ends", xenoOfTheChase, 0, nullptr,
     true},
    {&sc::Xenolith, &actors::xeno::XenoImpl, "the chase's right xeno", xenoOfTheChase, 1},
    {&sc::Xenolith, &actors::xeno::XenoImpl, "the chase's right xeno where its walk ends", xenoOfTheChase, 1, nullptr,
     true},
    // the goons at the laboratory's window and the bears beside the council
    // (rudodirscripts), the goon at the temple's lasers (totummyscripts_treasure)
    {&sc::RudodirLevel13, &npcs::goon::GoonImpl, "at the window", madeWith<pl::goonAtTheWindow>, 0},
    {&sc::RudodirLevel13, &npcs::goon::GoonImpl, "at the window", madeWith<pl::goonAtTheWindow>, 1},
    {&sc::RudodirLevel13, &npcs::goon::GoonImpl, "at the window", madeWith<pl::goonAtTheWindow>, 2},
    {&sc::Echelon_Council_Room, &actors::ostrovanboss::BossBearImpl, "Dravik beside the council", bearBesideTheCouncil,
     0},
    {&sc::Echelon_Council_Room, &actors::ostrovanboss::BossBearImpl, "Kestrin beside the council", bearBesideTheCouncil,
     1},
    {&sc::Totummy_Temple, &npcs::goon::GoonImpl, "sent at the lasers", made<pl::goonSentAtTheLasers>},
    // the davo's giant ensis (wytchbergscripts_davo), the zoo's practice
    // dummy (zootelscripts)
    {&sc::Wytchberg_Davo, &actors::giant_ensis::GiantEnsisImpl, "dropped into the davo, where it lands",
     made<pl::giantEnsisDropsIn>, 0, nullptr, true},
    {&sc::Zootel, &actors::fake_ensis::FakeEnsisImpl, "for the capture lesson", made<pl::fakeEnsisForTheLesson>},
};

}  // namespace

int32_t levelOf(const drune::scenes::SceneObj* scene) {
    for (int32_t id = 0; id < output::scenes::kLevelScenes; ++id)
        if (output::scenes::scenesByLevelId[id] == scene) return id;
    return -1;
}

std::span<const ScriptPlace> scriptPlaces() {
    namespace hg = actors::huntdowngang;
    // The moments of the places made below, each naming its own.
    static std::deque<std::string> moments;
    static const std::vector<ScriptPlace> places = [] {
        std::vector<ScriptPlace> all(std::begin(kPlaces), std::end(kPlaces));
        auto moment = [](std::string what) { return moments.emplace_back(std::move(what)).c_str(); };
        // Tootie found under each party hat a level places
        // (echelonresidentialscripts_party)
        for (int32_t id = 0; id < output::scenes::kLevelScenes; ++id) {
            const systems::levels::LevelData* level = systems::levels::levelList[id];
            for (int32_t e = 0; level && e < level->spawnCount; ++e) {
                const systems::levels::SpawnInfo& info = level->spawns[e];
                if (systems::spawnkinds::implOf(static_cast<systems::spawnkinds::SpawnKind>(info.kind), false) !=
                    &npcs::PartyHatImpl)
                    continue;
                all.push_back({output::scenes::scenesByLevelId[id], &npcs::TootieImpl,
                               moment("under the hat at " + std::to_string(info.x) + "," + std::to_string(info.y)),
                               tootieUnderHat, e});
            }
        }
        // the gang lined up beside the hero in the fight's pause and at its
        // end, the hero at each of his places on the lift
        constexpr const ac::ActorImpl* kGang[hg::kMembers] = {&hg::VuviRevurImpl, &hg::RarevuImpl, &hg::RivezeImpl};
        constexpr const char* kHeroAt[kHeroPlaces] = {"the lift's left end", "the last pixel left of the arena's middle",
                                                      "the arena's middle", "the lift's right end"};
        constexpr const char* kOrdinal[hg::kMembers] = {"first", "second", "third"};
        const auto& pairs = inThePause();
        const auto kPairs = static_cast<int32_t>(pairs.size());
        for (int32_t place = 0; place < kHeroPlaces; ++place) {
            const std::string hero = std::string(", the hero at ") + kHeroAt[place];
            for (int32_t pair = 0; pair < kPairs; ++pair) {
                const InThePause& p = pairs[pair];
                all.push_back({&sc::Elevator, kGang[p.member],
                               moment(std::string("lined up ") + kOrdinal[p.inRow] + " in the fight's pause" + hero),
                               liftRises, pair + kPairs * place, nullptr, true, gangOnTheLift<Line::pause>});
            }
            for (int32_t member = 0; member < hg::kMembers; ++member)
                all.push_back({&sc::Elevator, kGang[member], moment("lined up at the fight's end" + hero), liftRises,
                               member + hg::kMembers * place, nullptr, true, gangOnTheLift<Line::end>});
        }
        // the zookeeper where he stops at each point of his walk (zootelscripts)
        for (int32_t stop = 0; stop < npcs::zookeeper::kPositions; ++stop)
            all.push_back({&sc::Zootel, &npcs::ZookeeperImpl, moment("where he stops at point " + std::to_string(stop)),
                           keeperToStop, stop, nullptr, true});
        return all;
    }();
    return places;
}

}  // namespace feetprobe
