#include "tests/content/feet/probe/script_places.h"

#include <array>
#include <iterator>

#include "actors/creatures/xeno.h"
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
#include "scripts/outpostscripts_links.h"
#include "scripts/places.h"
#include "systems/spawners.h"

namespace feetprobe {

namespace {

namespace ac = systems::actors;
namespace npcs = actors::npcs;
namespace pl = scripts::places;
using ac::Actor;
using drune::types::Vec2i;

// Levels.
constexpr int32_t kRudodirLab = 2, kCroxcoHill = 5, kCore = 7, kFactory = 11, kArcade = 13, kHeavensGate = 17,
                  kHuntdownLift = 18, kPrisonHall = 24, kPrisonVent = 29, kBasement = 32, kObservatory = 33, kOutside = 34,
                  kJungle = 37, kRumblyCore = 38, kTemple = 43, kXenolith = 49, kZootel = 53;

// As the scripts make them: at a point, with a parameter.
Actor* made(const ac::ActorImpl* kind, Vec2i at, uint32_t param = 0) {
    return ac::createImpl(kind, {at.x * 256, at.y * 256}, param);
}
// Where a walk ends: the body centred on the point's x, its bottom at its y.
Actor* feetAt(Actor* a, Vec2i at) {
    if (a) {
        a->body.x = at.x * 256 - a->body.w * 128;
        a->body.y = (at.y - a->body.h) * 256;
    }
    return a;
}
// Set down by the body's top-left.
Actor* topLeftAt(Actor* a, Vec2i at) {
    if (a) {
        a->body.x = at.x * 256;
        a->body.y = at.y * 256;
    }
    return a;
}

template <const ac::ActorImpl* Kind, const Vec2i& At, uint32_t Param = 0>
Actor* makeAt(int32_t) {
    return made(Kind, At, Param);
}
template <const ac::ActorImpl* Kind, const Vec2i& At>
Actor* walkedTo(int32_t) {
    return feetAt(made(Kind, At), At);
}
template <const Vec2i& At>
Actor* professorAt(int32_t) {
    return scripts::outpostscripts::links::createAstronomer(At);
}
template <const Vec2i& At>
Actor* professorSetDownAt(int32_t) {
    return topLeftAt(made(&npcs::AstronomerImpl, At), At);
}
template <const Vec2i& At>
Actor* professorWalkedTo(int32_t) {
    return feetAt(made(&npcs::AstronomerImpl, At), At);
}

Actor* injuredPlanckThrown(int32_t) { return pl::throwInjuredPlanck(); }

// Under the hat of that index: the hat as the level makes it, Tootie as the
// hat script shows him, the hat gone as it goes then.
Actor* tootieUnderHat(int32_t index) {
    namespace sp = systems::spawners;
    for (int64_t i = 0; i < sp::state.count; ++i) {
        sp::Spawner& s = sp::spawners[i];
        if (s.impl != &npcs::PartyHatImpl) continue;
        if (!s.actor && !sp::place(s.spawnInfo, s.impl, {0, 0}, &s.actor)) continue;
        Actor* hat = s.actor;
        if (npcs::hatIndex(hat) != index) continue;
        Actor* tootie = pl::tootieAppearsUnder(hat);
        ac::destroyActor(hat);
        return tootie;
    }
    return nullptr;
}

// One of the gang teleported onto the lift, the lift (the level keeps it
// from its start) risen into the arena as the huntdown's start leaves it.
Actor* gangMemberOnTheLift(int32_t member) {
    namespace hg = actors::huntdowngang;
    const ac::ActorImpl* const kGang[] = {&hg::VuviRevurImpl, &hg::RarevuImpl, &hg::RivezeImpl};
    if (member < 0 || member >= hg::kMembers) return nullptr;
    Actor* lift = nullptr;
    for (Actor* a = ac::firstActor(); a && !lift; a = ac::nextActor(a))
        if (a->impl == &actors::liftplatform::LiftPlatformImpl) lift = a;
    if (!lift) return nullptr;
    lift->body.y = pl::kHuntdownLiftTop * 256;
    Actor* m = ac::createImpl(kGang[member], {0, -9999 * 256}, 0);
    if (m) hg::teleportIn(m, {pl::kGangArrivals[member] * 256, (pl::kHuntdownLiftTop - m->body.h) * 256}, hg::gsPuppet);
    return m;
}

// The zookeeper at a stop of his walk, on the floor his table gives it.
Actor* keeperAtStop(int32_t stop) {
    namespace zk = npcs::zookeeper;
    if (stop < 0 || stop >= zk::kPositions) return nullptr;
    zk::setZooKeeperTarget(static_cast<uint8_t>(stop));
    const Vec2i at{zk::zootelPositions[stop].x, zk::zootelPositions[stop].y};
    return feetAt(made(&npcs::ZookeeperImpl, at), at);
}

// Every place the scripts give a character. What they move without one is
// not here: the walks they only steer (Deb's over the broken blocks, the
// Professor's shuffles and his nudge aside in the welcome), where the walker
// lands on the floor it reaches and the level's own census measures it; the
// inmates carried off at their places on the deck of Mamacuda's submarine as
// it moves; and the raid's goons, sent in from the screen's edges towards the
// boss (zanduniascripts_raid), as far as the camera stands.
constexpr const char* kPlanckHovers = "flies: he teleports in over the scene and hangs in the air while he speaks";

constexpr ScriptPlace kPlaces[] = {
    // the core: Planck teleports in to take the gear (biggiescripts_thefts, _drill)
    {kCore, &npcs::PlanckImpl, "takes the jetpack", makeAt<&npcs::PlanckImpl, pl::kPlanckTakesTheJetpack, 1>, 0,
     kPlanckHovers},
    {kCore, &npcs::PlanckImpl, "takes the blaster", makeAt<&npcs::PlanckImpl, pl::kPlanckTakesTheBlaster, 1>},
    {kCore, &npcs::PlanckImpl, "takes the shield", makeAt<&npcs::PlanckImpl, pl::kPlanckTakesTheShield, 1>, 0,
     kPlanckHovers},
    {kCore, &npcs::PlanckImpl, "comes to help against the drill", makeAt<&npcs::PlanckImpl, pl::kPlanckAgainstTheDrill>,
     0, kPlanckHovers},
    // the drill's hill (croxcoscripts_hill)
    {kCroxcoHill, &npcs::PlanckImpl, "shows the drill", makeAt<&npcs::PlanckImpl, pl::kPlanckShowsTheDrill>, 0,
     kPlanckHovers},
    {kCroxcoHill, &npcs::PlanckImpl, "at the core beast", makeAt<&npcs::PlanckImpl, pl::kPlanckAtTheCoreBeast>, 0,
     kPlanckHovers},
    // the rumbly core's bear fight (rumblyjunglescripts_bears)
    {kRumblyCore, &npcs::PlanckImpl, "orders his bears in", makeAt<&npcs::PlanckImpl, pl::kPlanckOrdersTheBears>, 0,
     kPlanckHovers},
    {kRumblyCore, &npcs::PlanckImpl, "calls his bears off", makeAt<&npcs::PlanckImpl, pl::kPlanckCallsTheBearsOff>, 0,
     kPlanckHovers},
    // heaven's gate (echelonindustrialscripts_gate)
    {kHeavensGate, &npcs::CherubSourImpl, "guards the gate", makeAt<&npcs::CherubSourImpl, pl::kCherubSourAtTheGate>},
    {kHeavensGate, &npcs::CherubSweetImpl, "guards the gate",
     makeAt<&npcs::CherubSweetImpl, pl::kCherubSweetAtTheGate>},
    {kHeavensGate, &npcs::PlanckImpl, "sends the hero away", makeAt<&npcs::PlanckImpl, pl::kPlanckSendsTheHeroAway>, 0,
     kPlanckHovers},
    {kHeavensGate, &npcs::RudodirImpl, "walks to the gate after his landing",
     walkedTo<&npcs::RudodirImpl, pl::kRudodirWalksToTheGate>},
    // the factory (echelonindustrialscripts_cards)
    {kFactory, &npcs::RudodirImpl, "walks to his mark to teleport", walkedTo<&npcs::RudodirImpl, pl::kRudodirTeleportMark>},
    // the outpost (outpostscripts, _repair, _basement; councilscripts)
    {kOutside, &npcs::AstronomerImpl, "at the picnic", professorAt<pl::kProfessorAtThePicnic>},
    {kOutside, &npcs::AstronomerImpl, "at the departure talk", professorAt<pl::kProfessorAtTheDeparture>},
    {kOutside, &npcs::AstronomerImpl, "at the last picnic", professorAt<pl::kProfessorAtTheLastPicnic>},
    {kOutside, &npcs::PlanckInjuredImpl, "thrown onto the picnic", injuredPlanckThrown},
    {kObservatory, &npcs::AstronomerImpl, "welcomes the hero in", professorAt<pl::kProfessorWelcomesTheHero>},
    {kObservatory, &npcs::AstronomerImpl, "left after the welcome", professorSetDownAt<pl::kProfessorAfterTheWelcome>},
    {kObservatory, &npcs::RudodirImpl, "runs in at the end", makeAt<&npcs::RudodirImpl, pl::kRudodirRunsIn>},
    {kBasement, &npcs::AstronomerImpl, "waits by the button", professorSetDownAt<pl::kProfessorByTheButton>},
    {kBasement, &npcs::AstronomerImpl, "walks to the gates", professorWalkedTo<pl::kProfessorWalksToTheGates>},
    // the prison break (lunarpenscripts_break)
    {kPrisonHall, &npcs::VororeImpl, "steps out of the hall's door", walkedTo<&npcs::VororeImpl, pl::kVororeOutOfTheHall>},
    {kPrisonVent, &npcs::VororeImpl, "at the vent", makeAt<&npcs::VororeImpl, pl::kVororeAtTheVent>},
    {kPrisonVent, &npcs::SpatchiImpl, "catches up at the vent", makeAt<&npcs::SpatchiImpl, pl::kSpatchiAtTheVent>},
    {kPrisonVent, &npcs::KlikImpl, "catches up at the vent", makeAt<&npcs::KlikImpl, pl::kKlikAtTheVent>},
    {kPrisonVent, &npcs::VororeImpl, "by the reopened vent", makeAt<&npcs::VororeImpl, pl::kVororeByTheOpenVent>},
    {kPrisonVent, &npcs::XexImpl, "by the reopened vent", makeAt<&npcs::XexImpl, pl::kXexByTheOpenVent>},
    // Jeeko and Teeko at home (rumblyjunglescripts_reunion)
    {kJungle, &npcs::TeekoImpl, "together again", makeAt<&npcs::TeekoImpl, pl::kTeekoAtHome>},
    {kJungle, &npcs::JeekoImpl, "together again", makeAt<&npcs::JeekoImpl, pl::kJeekoAtHome>},
    // Tootie found under one of the nine party hats (echelonresidentialscripts_party)
    {kArcade, &npcs::TootieImpl, "under hat 0", tootieUnderHat, 0},
    {kArcade, &npcs::TootieImpl, "under hat 1", tootieUnderHat, 1},
    {kArcade, &npcs::TootieImpl, "under hat 2", tootieUnderHat, 2},
    {kArcade, &npcs::TootieImpl, "under hat 3", tootieUnderHat, 3},
    {kArcade, &npcs::TootieImpl, "under hat 4", tootieUnderHat, 4},
    {kArcade, &npcs::TootieImpl, "under hat 5", tootieUnderHat, 5},
    {kArcade, &npcs::TootieImpl, "under hat 6", tootieUnderHat, 6},
    {kArcade, &npcs::TootieImpl, "under hat 7", tootieUnderHat, 7},
    {kArcade, &npcs::TootieImpl, "under hat 8", tootieUnderHat, 8},
    // the xenos of Xenolith's way down (xenolithscripts): where they come from
    // and where they walk to
    {kXenolith, &actors::xeno::XenoImpl, "the glimpse's xeno", makeAt<&actors::xeno::XenoImpl, pl::kXenoGlimpseFrom>},
    {kXenolith, &actors::xeno::XenoImpl, "where the glimpse's xeno walks",
     walkedTo<&actors::xeno::XenoImpl, pl::kXenoGlimpseTo>},
    {kXenolith, &actors::xeno::XenoImpl, "the chase's left xeno", makeAt<&actors::xeno::XenoImpl, pl::kXenoChaseLeftFrom>},
    {kXenolith, &actors::xeno::XenoImpl, "where the chase's left xeno walks",
     walkedTo<&actors::xeno::XenoImpl, pl::kXenoChaseLeftTo>},
    {kXenolith, &actors::xeno::XenoImpl, "the chase's right xeno",
     makeAt<&actors::xeno::XenoImpl, pl::kXenoChaseRightFrom, 1>},
    {kXenolith, &actors::xeno::XenoImpl, "where the chase's right xeno walks",
     walkedTo<&actors::xeno::XenoImpl, pl::kXenoChaseRightTo>},
    // the goons at the laboratory's window (rudodirscripts) and at the
    // temple's lasers (totummyscripts_treasure)
    {kRudodirLab, &npcs::goon::GoonImpl, "at the window", makeAt<&npcs::goon::GoonImpl, pl::kGoonsAtTheWindow[0], 1>},
    {kRudodirLab, &npcs::goon::GoonImpl, "at the window", makeAt<&npcs::goon::GoonImpl, pl::kGoonsAtTheWindow[1], 1>},
    {kRudodirLab, &npcs::goon::GoonImpl, "at the window", makeAt<&npcs::goon::GoonImpl, pl::kGoonsAtTheWindow[2], 1>},
    {kTemple, &npcs::goon::GoonImpl, "sent at the lasers", makeAt<&npcs::goon::GoonImpl, pl::kGoonAtTheLasers>},
    // the hunting gang on the risen lift (echelonindustrialscripts_huntdown)
    {kHuntdownLift, &actors::huntdowngang::VuviRevurImpl, "teleported onto the lift", gangMemberOnTheLift, 0},
    {kHuntdownLift, &actors::huntdowngang::RarevuImpl, "teleported onto the lift", gangMemberOnTheLift, 1},
    {kHuntdownLift, &actors::huntdowngang::RivezeImpl, "teleported onto the lift", gangMemberOnTheLift, 2},
};

}  // namespace

std::span<const ScriptPlace> scriptPlaces() {
    static const auto places = [] {
        std::array<ScriptPlace, std::size(kPlaces) + npcs::zookeeper::kPositions> all{};
        size_t n = 0;
        for (const ScriptPlace& p : kPlaces) all[n++] = p;
        // the zookeeper at each stop of his walk (zootelscripts)
        for (int32_t stop = 0; stop < npcs::zookeeper::kPositions; ++stop)
            all[n++] = {kZootel, &npcs::ZookeeperImpl, "at a stop of his walk", keeperAtStop, stop};
        return all;
    }();
    return places;
}

}  // namespace feetprobe
