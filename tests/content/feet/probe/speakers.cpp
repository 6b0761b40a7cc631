// Who a line of the dialogue box is said by, for the chained playthrough's
// look at the screen: the characters each name tag names, written once,
// here, by their actor kinds (the avatar table, systems/overlay/avatars.cpp,
// holds each speaker's name tag; this table holds the kinds of actor that
// are the one its tag names). A tag that names the hero names the player's
// own character; a tag whose character is no actor of any kind (an intercom,
// a speaker no one sees) has a row with no kind. The test reaches it through
// these exports:
//   playedSpeakerActors(hero, slots, kinds, bodies, max)
//                             the actors of the pool the speaker of the box's
//                             line is (their slots, kinds and body centres in
//                             pixels), then the level's records of it that
//                             have made no actor now (slot -2, where the
//                             record stands); how many; -1 when its name tag
//                             has no row here; `hero` 1 when the speaker is
//                             the hero as the player's system draws him
//   playedLine()              the text id of the line said last (-1: a text
//                             of no id)
//   playedNameTagRow(avatar, kinds)
//                             the name of the speaker's name tag's text when
//                             it has a row here, else nil; `kinds` the row's
//                             kinds, by name, joined by commas ("the hero"
//                             for the hero's)
#include <cstdint>
#include <initializer_list>
#include <string>

#include "actors/council/council.h"
#include "actors/huntdowngang/gang.h"
#include "actors/mamacuda/mamacuda.h"
#include "actors/npcs/aelia.h"
#include "actors/npcs/alby.h"
#include "actors/npcs/appearhide.h"
#include "actors/npcs/astronomer.h"
#include "actors/npcs/councilnpc.h"
#include "actors/npcs/mechanic.h"
#include "actors/npcs/movers.h"
#include "actors/npcs/planck.h"
#include "actors/npcs/posers.h"
#include "actors/npcs/roster.h"
#include "actors/npcs/rudodir.h"
#include "actors/npcs/stalknstem.h"
#include "actors/npcs/storylooks.h"
#include "actors/npcs/totummycitizen.h"
#include "actors/npcs/vorore.h"
#include "actors/npcs/zookeeper.h"
#include "actors/playerrudodir.h"
#include "actors/robots/prisonbot.h"
#include "actors/temple/bell.h"
#include "actors/zootel/zoo_prisonbot.h"
#include "drune/translations/translations.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/overlay/dialogue.h"
#include "systems/player.h"
#include "systems/spawners.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace ac = systems::actors;
namespace npcs = actors::npcs;
using ac::ActorImpl;

constexpr int kMaxKinds = 4;

// One name tag and the kinds of actor that are its character.
struct Row {
    uint16_t tag;
    bool hero = false;
    const ActorImpl* kinds[kMaxKinds] = {};
};

// clang-format off
const Row kRows[] = {
    {txtFrDeduver, true},
    {txtFrBonesShortName, false, {&npcs::BonesImpl}},
    {txtFrCroxShortName, false, {&npcs::CroxImpl, &npcs::CroxStabImpl}},
    {txtFrJeekoShortName, false, {&npcs::JeekoImpl}},
    {txtFrKlikShortName, false, {&npcs::KlikImpl}},
    {txtFrPlanckShortName, false, {&npcs::PlanckImpl, &npcs::PlanckInjuredImpl}},
    {txtFrPlestroShortName, false, {&npcs::PlestroImpl}},
    {txtFrPreciseShortName, false, {&npcs::PreciseImpl}},
    {txtFrSpatchiShortName, false, {&npcs::SpatchiImpl}},
    {txtFrLumseyShortName, false, {&npcs::LumseyImpl}},
    {txtFrTeekoShortName, false, {&npcs::TeekoImpl}},
    {txtFrTutuShortName, false, {&npcs::TutuImpl}},
    {txtFrWhippyShortName, false, {&npcs::WhippyImpl}},
    {txtFrWhippyAndMax, false, {&npcs::WhippyImpl}},
    {txtFrRudodirShortName, false, {&npcs::RudodirImpl, &npcs::RudodirParachuteImpl}},
    {txtFrVororeShortName, false, {&npcs::VororeImpl}},
    {txtFrRivevShortName, false, {&npcs::RivevImpl}},
    {txtFrXexShortName, false, {&npcs::XexImpl}},
    {txtFrAstronomerShortName, false, {&npcs::AstronomerImpl}},
    {txtFrMechanicShortName, false, {&npcs::MechanicImpl}},
    {txtFrBlueYamoShortName},
    {txtFrMordecaiShortName, false, {&npcs::MordecaiImpl}},
    {txtFrPellowShortName, false, {&npcs::PellowImpl}},
    {txtFrBrannocShortName, false, {&npcs::BrannocImpl}},
    {txtFrTommyShortName, false, {&npcs::TommyImpl}},
    {txtFrChopoShortName, false, {&npcs::ChopoImpl}},
    {txtFrAeliaShortName, false, {&npcs::AeliaImpl}},
    {txtFrMamacudaShortName, false, {&npcs::MamacudaOutsideImpl, &actors::mamacuda::MamacudaImpl,
                                     &actors::mamacuda::MamacudaPilotImpl}},
    {txtFrWolfinShortName, false, {&npcs::WolfinImpl}},
    {txtFrRezidShortName, false, {&npcs::RezidImpl}},
    {txtFrTotummyGuardShortName, false, {&npcs::TotummyCitizenImpl}},
    {txtFrRachaelShortName, false, {&npcs::RachaelImpl}},
    {txtFrSurbanShortName, false, {&npcs::SurbanImpl}},
    {txtFrWilboShortName, false, {&npcs::WilboImpl}},
    {txtFrChipShortName, false, {&npcs::ChipImpl}},
    {txtFrWitchShortName, false, {&npcs::WitchImpl}},
    {txtFrWitchShortNameBeauty, false, {&npcs::WitchImpl}},
    {txtFrWitchShortNameBeast, false, {&npcs::WitchImpl}},
    {txtFrLittleDingShortName, false, {&actors::bell::BellImpl}},
    {txtFrBigDongShortName, false, {&actors::bell::BellImpl}},
    {txtFrDubnbelleShortName, false, {&actors::bell::BellImpl}},
    {txtFrStalknstemShortName, false, {&npcs::StalkNStemImpl}},
    {txtInfoPointName, false, {&npcs::InfoPointImpl}},
    {txtFrGeeShortName, false, {&npcs::GeeImpl}},
    {txtFrSboochShortName, false, {&npcs::SboochImpl}},
    {txtFrTuvekShortName, false, {&npcs::TuvekImpl}},
    {txtFrNuyuShortName, false, {&npcs::NuyuImpl}},
    {txtFrZookeeperShortName, false, {&npcs::ZookeeperImpl}},
    {txtFrZookeeperShortNameBefore, false, {&npcs::ZookeeperImpl}},
    {txtFrRivezeShortName, false, {&actors::huntdowngang::RivezeImpl}},
    {txtFrVuvirevurShortName, false, {&actors::huntdowngang::VuviRevurImpl}},
    {txtFrRarevuShortName, false, {&actors::huntdowngang::RarevuImpl}},
    {txtFrCherubSweetShortName, false, {&npcs::CherubSweetImpl}},
    {txtFrCherubSourShortName, false, {&npcs::CherubSourImpl}},
    {txtFrPrisonBotShortName, false, {&actors::prisonbot::PrisonBotImpl, &actors::zoo_prisonbot::ZooPrisonBotImpl}},
    {txtFrPetriasShortName, false, {&npcs::PetriasImpl}},
    {txtFrBanbanShortName, false, {&npcs::BanbanImpl}},
    {txtFrTootieShortName, false, {&npcs::TootieImpl}},
    {txtFrFennorShortName, false, {&npcs::FennorImpl}},
    {txtprisonCommsName},
    {txtFrCaspenShortName, false, {&npcs::CaspenImpl}},
    {txtFrTamskShortName, false, {&npcs::TamskImpl}},
    {txtFrVelsaShortName, false, {&npcs::VelsaImpl}},
    {txtFrJuicyShortName, false, {&npcs::JuicyImpl}},
    {txtFrAlbyShortName, false, {&npcs::AlbyImpl}},
    {txtFrKarlShortName, false, {&npcs::KarlImpl}},
    {txtFrBugheroShortName, false, {&npcs::BugheroImpl}},
    {txtFrCorvelShortName, false, {&npcs::CorvelImpl}},
    {txtFrApoShortName, false, {&npcs::ApoImpl}},
    {txtFrGrammaShortName, false, {&npcs::GrammaImpl}},
    {txtFrHarponShortName, false, {&npcs::HarponImpl}},
    {txtFrKitpanShortName, false, {&npcs::KitpanImpl}},
    {txtFrPerchiShortName, false, {&npcs::PerchiImpl}},
    {txtFrPlugShortName, false, {&npcs::PlugImpl}},
    {txtFrGirlShortName, false, {&npcs::GirlImpl}},
    {txtFrSquirmShortName, false, {&npcs::SquirmImpl}},
    {txtFrLandlordShortName, false, {&npcs::LandlordImpl}},
    {txtFrBollybrainShortName, false, {&npcs::BollybrainImpl}},
    {txtFrCouncilShortName, false, {&npcs::CouncilNpcImpl, &actors::council::CouncilMemberImpl}},
    // A tag with no name, and the unknown caller's: no one to see.
    {txtNone},
    {txtFrUnknown},
};
// clang-format on

const Row* rowOf(uint16_t tag) {
    for (const Row& r : kRows)
        if (r.tag == tag) return &r;
    return nullptr;
}

bool holds(const Row& r, const ActorImpl* impl) {
    for (const ActorImpl* k : r.kinds)
        if (k && k == impl) return true;
    return false;
}

int32_t gLine = -1;

}  // namespace

namespace feetprobe {

void watchLines() {
    scripts::steps::observeLines([](uint8_t, int32_t text, const char*) { gLine = text; });
}

}  // namespace feetprobe

PROBE_EXPORT int32_t playedLine() { return gLine; }

PROBE_EXPORT int32_t playedSpeakerActors(int32_t* hero, int32_t* slots, const char** kinds, int32_t* bodies, int32_t max) {
    namespace box = systems::overlay::dialogue;
    const uint8_t speaker = box::state.speaker;
    const Row* row = rowOf(speaker < box::kSpeakerCount ? box::avatarExtras[speaker] : 0);
    *hero = 0;
    if (!row) return -1;
    // The one the player plays instead of the hero is drawn by an actor of
    // its own: his tag names that actor, and the hero's tag no one drawn.
    const bool rudodir = systems::player::isPlayerRudodir();
    const bool played = rudodir && holds(*row, &npcs::RudodirImpl);
    *hero = row->hero && !rudodir && systems::player::state.playerSys ? 1 : 0;
    int32_t n = 0;
    for (ac::Actor* a = ac::firstActor(); a && n < max; a = ac::nextActor(a)) {
        if (!a->impl || !(played ? a->impl == &actors::playerrudodir::PlayerRudodirImpl : holds(*row, a->impl))) continue;
        slots[n] = static_cast<int32_t>(ac::pool.index(a));
        kinds[n] = a->impl->getName();
        bodies[n * 2] = static_cast<int32_t>(a->body.x >> 8) + a->body.w / 2;
        bodies[n * 2 + 1] = static_cast<int32_t>(a->body.y >> 8) + a->body.h / 2;
        ++n;
    }
    // The level's records of the speaker that have no actor now (the camera
    // away from them): slot -2, and where the record stands.
    namespace sp = systems::spawners;
    for (int64_t i = 0; !played && i < sp::state.count && n < max; ++i) {
        const sp::Spawner& r = sp::spawners[i];
        if (r.actor || !r.spawnInfo || r.disabledCount > 0 || !holds(*row, r.impl)) continue;
        slots[n] = -2;
        kinds[n] = r.impl->getName();
        bodies[n * 2] = static_cast<int32_t>(r.spawnInfo->x);
        bodies[n * 2 + 1] = static_cast<int32_t>(r.spawnInfo->y);
        ++n;
    }
    return n;
}

PROBE_EXPORT const char* playedNameTagRow(int32_t avatar, const char** kinds) {
    namespace box = systems::overlay::dialogue;
    static std::string names;
    if (avatar < 0 || avatar >= box::kSpeakerCount) return nullptr;
    const Row* row = rowOf(box::avatarExtras[avatar]);
    if (!row) return nullptr;
    names = row->hero ? "the hero" : "";
    for (const ActorImpl* k : row->kinds)
        if (k) names += (names.empty() ? "" : ",") + std::string(k->getName());
    *kinds = names.c_str();
    return drune::translations::name(row->tag);
}
