// The characters who are the NPC template and nothing more (actors/npcs/npc.h):
// each kind is its constants and the rule that picks the script its talk
// starts, read when the player talks; a few have one step of their own
// (Rezid's facing, Lumsey's animation, the info point's page, Sbooch's
// hyperbeam line, the signposts' still pictures).
#pragma once

#include "actors/npcs/npc.h"

namespace actors::npcs {

extern const ActorImpl ApoImpl;
extern const ActorImpl RivevImpl;
extern const ActorImpl RezidImpl;
extern const ActorImpl ChipImpl;
extern const ActorImpl TuvekImpl;
extern const ActorImpl GeeImpl;
extern const ActorImpl GirlImpl;
extern const ActorImpl GrammaImpl;
extern const ActorImpl InfoPointImpl;
extern const ActorImpl JeekoImpl;
extern const ActorImpl CaspenImpl;
extern const ActorImpl KarlImpl;
extern const ActorImpl KitpanImpl;
extern const ActorImpl MamacudaOutsideImpl;
extern const ActorImpl MordecaiImpl;
extern const ActorImpl CorvelImpl;
extern const ActorImpl PerchiImpl;
extern const ActorImpl PlestroImpl;
extern const ActorImpl RachaelImpl;
extern const ActorImpl BrannocImpl;
extern const ActorImpl SboochImpl;
extern const ActorImpl SquirmImpl;
extern const ActorImpl SurbanImpl;
extern const ActorImpl TommyImpl;
extern const ActorImpl TutuImpl;
extern const ActorImpl WhippyImpl;
extern const ActorImpl WhippysignImpl;
extern const ActorImpl WolfinImpl;
extern const ActorImpl DavoSignImpl;
extern const ActorImpl XexImpl;
extern const ActorImpl TamskImpl;
extern const ActorImpl BanbanImpl;
extern const ActorImpl BollybrainImpl;
extern const ActorImpl VelsaImpl;
extern const ActorImpl PellowImpl;
extern const ActorImpl JuicyImpl;
extern const ActorImpl PetriasImpl;
extern const ActorImpl PlugImpl;
extern const ActorImpl LumseyImpl;
extern const ActorImpl WitchImpl;
extern const ActorImpl LandlordImpl;

// Set by the Resonarion script while Rezid has just found one: a Rezid of
// place 0 turns to face right (and keeps facing right until made again).
struct RosterState {
    bool rezidForceFaceRight = false;
    bool operator==(const RosterState&) const = default;
};
extern RosterState rosterState;
inline constexpr auto& rezidForceFaceRight = rosterState.rezidForceFaceRight;

// The place byte of a character that stands in more than one place (Karl,
// Corvel): its variant; -1 for any other actor.
int64_t placeOf(const Actor* actor);

}  // namespace actors::npcs
