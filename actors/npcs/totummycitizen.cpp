/*
 * Runs the Totummy citizens as one actor kind whose variant selects both the animation and the
 * talk script. The kCitizen table holds the fixed layout and points at the two choosers, and
 * NpcProcs supplies the actor procedures from it, except for create and canSpawn. Both choosers
 * check the variant's range themselves, so neither lookup reads past its seven entries.
 */
#include "actors/npcs/totummycitizen.h"

#include "korri/graphics/gfxnames.h"
#include "korri/platform.h"
#include "scriptstarters.h"
#include "systems/world.h"

namespace actors::npcs {

namespace {

namespace gfx = korri::graphics;
namespace st = starters;

constexpr int kVariants = 7;

// Falls back to entry 0 by itself, so it also holds before create has replaced an unknown variant:
// 9 gives totummyAnims[0].
uint16_t citizenAnim(const Npc& n) { return totummyAnims[n.variant < kVariants ? n.variant : 0]; }

// Variants 1 and 2 have talks for two players; in one-player play every
// variant but 1 to 6 is the guard.
Starter citizenTalk(const Npc& n) {
    // In multiplayer the guards and the variants above 2 get a null starter and do not reach the
    // table below.
    if (systems::world::isMultiplayerMode())
        return n.variant == 1 ? st::runMpTalkToTotummyPuzzle1 : n.variant == 2 ? st::runMpTalkToTotummyPuzzle2 : nullptr;
    constexpr Starter talks[kVariants] = {st::runTalkToTotummyGuard,        st::runTalkToTotummyPuzzle1,
                                          st::runTalkToTotummyPuzzle2,      st::runTalkToTotummyPuzzle3,
                                          st::runTalkToTotummyPuzzle3TeleportGun, st::runTalkToTotummyGuardHard,
                                          st::runTalkToTotummyPuzzleHard};
    return talks[n.variant < kVariants ? n.variant : 0];
}

constexpr NpcKind kCitizen = {.impl = &TotummyCitizenImpl, .name = "TotummyCitizen",
                              .graphic = gfx::gfxNpcTotummyCitizens, .anim = 0, .bodyW = 64, .bodyH = 64,
                              .bodyX = -32, .bodyY = -32, .spriteX = 0, .spriteY = 1, .arrowX = 28, .arrowY = 8,
                              .marginLeft = 30, .marginRight = 2, .layer = 90, .copy = FrameCopy::whenFrameStarts,
                              .script = citizenTalk, .chooseAnim = citizenAnim};

using P = NpcProcs<NpcOf<kCitizen>, kCitizen>;

// No level places a variant above 6: such a citizen is the guard, said once.
void create(Actor* a, uint32_t param) {
    Npc& n = systems::actors::startData<NpcOf<kCitizen>>(a);
    createNpc(a, n, kCitizen, param);
    // Storing 0 after the report lets later readers of the field see a known variant.
    if (n.variant >= kVariants) {
        korri::logf("TotummyCitizen: variant %u is not known, standing as variant 0", static_cast<unsigned>(n.variant));
        n.variant = 0;
    }
}

}  // namespace

// Variants 4 and 5 look like 0, and 6 looks like 3, though their scripts differ. The order must
// match the talks table, which is indexed the same way.
const uint16_t totummyAnims[kVariants] = {gfx::animNpcTotummyCitizens0, gfx::animNpcTotummyCitizens1,
                                          gfx::animNpcTotummyCitizens2, gfx::animNpcTotummyCitizens3,
                                          gfx::animNpcTotummyCitizens0, gfx::animNpcTotummyCitizens0,
                                          gfx::animNpcTotummyCitizens3};

constexpr ActorImpl TotummyCitizenImpl = {
    .getName = P::getName,
    .create = create,
    .destroy = P::destroy,
    .update = P::update,
    .draw = P::draw,
    .suspend = P::suspend,
    .resume = P::resume,
    .interact = P::interact,
    .canSpawn = prop::canSpawnByGuard,
};

}  // namespace actors::npcs
