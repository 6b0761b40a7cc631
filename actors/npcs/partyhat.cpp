/*
 * Lets each hat be searched by talking to it and remembers the searched ones as bits of one shared
 * set. Interact sets the hat's bit and starts the script, canSpawn refuses hats whose bit is set,
 * and arcadeResetHats empties the set. The update does not look at the set, so searching a hat
 * does not by itself remove it.
 */
#include "actors/npcs/partyhat.h"

#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "scriptstarters.h"
#include "wendle/savedata.h"

namespace actors::npcs {

PartyHatState partyHatState;

namespace {

namespace gfx = korri::graphics;

constexpr int kHideAndSeekQuest = 88;

constexpr NpcKind kHat = {.impl = &PartyHatImpl, .name = "PartyHat", .graphic = gfx::gfxNpcPartyHat,
                          .anim = gfx::animNpcPartyHat, .bodyW = 16, .bodyH = 16, .bodyX = -8, .bodyY = -8,
                          .spriteX = 0, .spriteY = 1, .arrowX = 4, .arrowY = -12,
                          .talkers = Talkers::singlePlayerOnly};

struct Hat : Npc {
    static constexpr const ActorImpl* kind = &PartyHatImpl;
    int64_t index = 0;
    uint8_t leftFree = 0;
    uint8_t rightFree = 0;
};

using P = NpcProcs<Hat, kHat>;
Hat& of(Actor* a) { return P::of(a); }

// Eight quests to a byte, lowest bit first: quest 88 is bit 0 of byte 11.
bool questBit(const uint8_t* set, int q) { return (set[q >> 3] >> (q & 7) & 1) != 0; }

// Only the hats not yet searched, and only while the game runs.
bool canSpawn(const systems::levels::SpawnInfo* info) {
    if (!prop::canSpawnByGuard(info) || !hideAndSeekIsActive()) return false;
    // Four bits of the parameter pick the bit, matching the mask of 15 in interact: a spawnParam
    // of 12 asks for bit 3.
    return !(interactedHats >> ((info->spawnParam >> 2) & 15) & 1);
}

void create(Actor* a, uint32_t param) {
    Hat& h = systems::actors::startData<Hat>(a);
    createNpc(a, h, kHat, param);
    // The cast drops the side bits above the index: a param of 0x40C gives index 3, left side
    // free, right side not.
    h.index = static_cast<uint8_t>(param >> 2);
    h.leftFree = (param >> 10) & 1;
    h.rightFree = (param >> 11) & 1;
}

void interact(Actor* a) {
    // Hat and bit are recorded before the script starts, because the starter already runs it up to
    // its first wait.
    partyHatState.currentInteractedHat = systems::actors::ActorRef(a);
    interactedHats = static_cast<uint16_t>(interactedHats | 1u << (of(a).index & 15));
    startScript(starters::runCheckPartyHat);
}

}  // namespace

constexpr ActorImpl PartyHatImpl = {
    .getName = P::getName,
    .create = create,
    .destroy = P::destroy,
    .update = P::update,
    .draw = P::draw,
    .suspend = P::suspend,
    .resume = P::resume,
    .interact = interact,
    .canSpawn = canSpawn,
};

Actor* currentInteractedHat() { return partyHatState.currentInteractedHat.get(); }
int64_t hatIndex(Actor* hat) { return of(hat).index; }
bool leftSideFree(Actor* hat) { return of(hat).leftFree; }
bool rightSideFree(Actor* hat) { return of(hat).rightFree; }

bool hideAndSeekIsActive() {
    return questBit(savedata::sav.questActive, kHideAndSeekQuest) && !questBit(savedata::sav.questDone, kHideAndSeekQuest);
}

void arcadeResetHats() {
    if (!skipHatReset) interactedHats = 0;
    skipHatReset = false;
}

namespace {
void moduleInit() { partyHatState = {}; }
}  // namespace
WENDLE_MODULE(572, actors_npcs_partyhat, moduleInit)
WENDLE_MODULE_STATE(actors_npcs_partyhat, partyHatState)

}  // namespace actors::npcs
