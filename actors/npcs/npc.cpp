/*
 * Turns a kind's constants into a standing character: body, animation and sprite words first, then
 * tiles and a palette. Each update steps the animation and settles the claim, which lives in the
 * players' interactor slots and not in the actor; draw reads those slots back to decide on the
 * arrow. Suspend hands tiles and palette back, and resume takes them again, perhaps at another
 * tile number, so the picture has to be copied anew.
 */
#include "actors/npcs/npc.h"

#include <bit>

#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/world.h"
#include "wendle/aiutils.h"

namespace actors::npcs {

NpcState npcState;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
using drune::types::Body;

constexpr int kPriority = 2;

const gfx::GfxData& graphicOf(uint16_t graphic) { return gfx::staticGfxData[graphic]; }

// One talker's side of the claim: its body, whether it may talk, and its
// interactor slot. The one-player kinds always use the single player's,
// also in two-player play; the others player i's (the single player's in
// one-player play).
struct Talker {
    Body body;
    bool canTalk;
    Actor* holder;
};

Talker talker(int player, Talkers talkers) {
    if (talkers == Talkers::singlePlayerOnly)
        return {systems::player::state.body, systems::player::canInteract(), systems::player::state.interactor.get()};
    return {prop::playerBody(player), prop::canInteract(player), prop::interactorOf(player)};
}

void setHolder(int player, Talkers talkers, Actor* actor) {
    if (talkers == Talkers::singlePlayerOnly)
        systems::player::state.interactor = systems::actors::ActorRef(actor);
    else
        prop::setInteractor(player, actor);
}

int talkerCount(Talkers talkers) { return talkers == Talkers::singlePlayerOnly ? 1 : prop::playerCount(); }

bool onScreen(const gfx::GfxData& g, int32_t x, int32_t y) { return !prop::offScreen(x, y, g.width, g.height); }

}  // namespace

// Needs npc.obj built beforehand, since the tile and bank are written into it.
void takeNpcGraphics(Npc& npc, const NpcKind& kind, uint16_t graphic) {
    const gfx::GfxData& g = graphicOf(graphic);
    const int count = g.frameSize / 8;
    // The second argument counts trailing zero bits, which is the base-2 logarithm when the count
    // is a power of two: 16 gives 4, while 24 would give 3.
    const int tile = tiles::tryAllocObjTiles(count, std::countr_zero(static_cast<unsigned>(count)));
    npc.hasTiles = tile >= 0;
    if (npc.hasTiles) {
        prop::setTile(npc.obj, tile);
    } else if (!npcState.tileShortageLogged) {
        // Drawing into the last run of tiles would draw into another owner's.
        npcState.tileShortageLogged = true;
        korri::logf("%s: no free sprite tiles, not drawn", kind.name);
    }
    // Taken even when the tiles ran out, so that giveNpcGraphics can release the palette without
    // asking.
    prop::setBank(npc.obj, gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g)));
}

// Needs the graphic that was taken, as the palette is found through it. Clearing hasTiles keeps a
// second call from freeing the tiles twice, but the palette has no such guard: one give for each
// take.
void giveNpcGraphics(Npc& npc, uint16_t graphic) {
    if (npc.hasTiles) tiles::freeObjTiles(prop::tileOf(npc.obj));
    npc.hasTiles = false;
    gfx::releaseObjPal(&gfx::palUsages[graphicOf(graphic).paletteId]);
}

void createNpc(Actor* actor, Npc& npc, const NpcKind& kind, uint32_t param) {
    // Positions are 24.8 and the kind's offsets are pixels, so a bodyX of -16 moves the body by
    // -4096.
    actor->body.x += kind.bodyX * 256;
    actor->body.y += kind.bodyY * 256;
    actor->body.w = kind.bodyW;
    actor->body.h = kind.bodyH;
    actor->layer = kind.layer;
    // Set before the animation starts, because chooseAnim may read it. A param of 5 gives variant
    // 1, mirrored if the kind allows it.
    npc.variant = static_cast<uint8_t>(param >> 2);
    prop::startAnim(npc.anim, kind.chooseAnim ? kind.chooseAnim(npc) : kind.anim);
    npc.obj = prop::spriteWords(kind.graphic, kPriority, kind.mirrorable && (param & 1));
    takeNpcGraphics(npc, kind, kind.graphic);
    npc.framePending = true;
}

Zone zoneOf(const Actor* actor, int64_t marginLeft, int64_t marginRight) {
    // The shift rounds down for negative positions too. A 32 pixel wide body at x 100 with margins
    // of 30 gives a zone from 70 to 162.
    const int64_t x = actor->body.x >> 8, y = actor->body.y >> 8;
    return {x - marginLeft, y, x + actor->body.w + marginRight, y + actor->body.h};
}

void claimFor(Actor* actor, const Zone& zone, int player, Talkers talkers) {
    const Talker t = talker(player, talkers);
    const int64_t px = t.body.x >> 8, py = t.body.y >> 8;
    // Edges that merely touch do not overlap: with a zone ending at 162, a player whose left edge
    // is at 161 is inside and one at 162 is not.
    const bool inside = zone.left < px + t.body.w && zone.right > px && zone.top < py + t.body.h && zone.bottom > py;
    if (t.canTalk && inside) {
        // Strictly nearer than the holder: a tie keeps the holder (this actor too).
        if (aiutils::isCloserThan(t.body, actor, t.holder)) setHolder(player, talkers, actor);
    } else if (t.holder == actor) {
        // Reached only when this actor is the holder, so another character's claim is left alone.
        setHolder(player, talkers, nullptr);
    }
}

void claimZone(Actor* actor, const Zone& zone, Talkers talkers) {
    for (int p = 0; p < talkerCount(talkers); ++p) claimFor(actor, zone, p, talkers);
}

bool heldBy(const Actor* actor, Talkers talkers) {
    for (int p = 0; p < talkerCount(talkers); ++p)
        if (talker(p, talkers).holder == actor) return true;
    return false;
}

void releaseAll(Actor* actor, Talkers talkers) {
    for (int p = 0; p < talkerCount(talkers); ++p)
        if (talker(p, talkers).holder == actor) setHolder(p, talkers, nullptr);
}

void copyCurrentFrame(const Npc& npc, uint16_t graphic) {
    if (npc.hasTiles) prop::copyFrame(npc.obj, graphic, prop::graphicFrame(npc.anim));
}

bool putNpcSprite(const Npc& npc, uint16_t graphic, int32_t x, int32_t y) {
    return npc.hasTiles && onScreen(graphicOf(graphic), x, y) && prop::putSprite(npc.obj, x, y);
}

void drawNpc(Actor* actor, Npc& npc, const NpcKind& kind, uint16_t graphic) {
    const prop::Vec2i s = prop::screenOf(actor);
    const int32_t x = s.x + kind.spriteX, y = s.y + kind.spriteY;
    switch (kind.copy) {
    case FrameCopy::everyVisibleFrame:
        if (onScreen(graphicOf(graphic), x, y)) copyCurrentFrame(npc, graphic);
        break;
    case FrameCopy::whenFrameStarts:
        // Copied off screen too: a frame that starts unseen would otherwise leave the older
        // picture in the tiles when the sprite comes into view.
        if (drune::anims::frameStarts(npc.anim)) copyCurrentFrame(npc, graphic);
        break;
    case FrameCopy::once:
        if (npc.framePending) copyCurrentFrame(npc, graphic);
        npc.framePending = false;
        break;
    }
    putNpcSprite(npc, graphic, x, y);
    if (heldBy(actor, kind.talkers)) prop::drawTalkArrow(s.x + kind.arrowX, s.y + kind.arrowY, 0);
}

void startScript(Starter starter) {
    if (starter) starter();
}

bool despawnedOutOfReach(Actor* actor) {
    // Half the size in 24.8: 32 pixels times 128 is 4096, or 16 pixels.
    const drune::types::Vec2f centre = {actor->body.x + actor->body.w * 128, actor->body.y + actor->body.h * 128};
    if (actor->backRef || (actor->flags & systems::actors::afNeverDespawn) || !systems::world::canDespawnManually(centre))
        return false;
    systems::actors::destroyActor(actor);
    return true;
}

void updateNpc(Actor* actor, Npc& npc, const NpcKind& kind) {
    drune::anims::update(npc.anim);
    claimZone(actor, zoneOf(actor, kind.marginLeft, kind.marginRight), kind.talkers);
    // Runs last, so it sees this frame's claim; if it moves the body, the zone follows at the next
    // update.
    if (kind.extraStep) kind.extraStep(actor, npc);
}

void suspendNpc(Npc& npc, const NpcKind& kind) { giveNpcGraphics(npc, kind.graphic); }

void resumeNpc(Npc& npc, const NpcKind& kind) {
    takeNpcGraphics(npc, kind, kind.graphic);
    // A still picture can wait for the next draw. The others are copied at once, since
    // whenFrameStarts would leave the new tiles unfilled until another animation frame began.
    if (kind.copy == FrameCopy::once)
        npc.framePending = true;
    else
        copyCurrentFrame(npc, kind.graphic);
}

void destroyNpc(Actor* actor, Npc& npc, const NpcKind& kind) {
    giveNpcGraphics(npc, kind.graphic);
    releaseAll(actor, kind.talkers);
}

void interactNpc(const Npc& npc, const NpcKind& kind) {
    if (kind.script) startScript(kind.script(npc));
}

namespace {
void moduleInit() { npcState = {}; }
}  // namespace
WENDLE_MODULE(570, actors_npcs_npc, moduleInit)
WENDLE_MODULE_STATE(actors_npcs_npc, npcState)

}  // namespace actors::npcs
