/*
 * Turns a prop's graphic, animation and position into sprite entries, and answers its questions
 * about players and obstacles. The sprite words carry the state between calls: taking graphics
 * writes tile and bank into them, frame copies and drawing read them back, and giving graphics
 * frees the tile still written there. So a take comes before the first copy or draw, and a give
 * ends their use until the next take. The player helpers choose between one-player and two-player
 * state on each call, so callers just pass a player number.
 */
#include "actors/prop.h"

#include "actors/prop_links.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/utils.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/playerinput.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace actors::prop {

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;

const gfx::GfxData& graphicOf(uint16_t graphic) { return gfx::staticGfxData[graphic]; }
bool twoPlayers() { return systems::world::isMultiplayerMode(); }

}  // namespace

SpriteWords spriteWords(uint16_t graphic, int priority, bool hflip) {
    // Size code 6, for example, gives shape 1 (0x4000) and size 2 (0x8000).
    const uint16_t code = graphicOf(graphic).sizeCode;
    return {shapeBits(code), sizeBits(code) | (hflip ? kHFlip : 0u), priorityBits(priority)};
}

void setTile(SpriteWords& w, int tile) { w.attr2 = (w.attr2 & ~kTileMask) | (static_cast<uint32_t>(tile) & kTileMask); }
void setBank(SpriteWords& w, int bank) { w.attr2 = (w.attr2 & ~kBankMask) | (static_cast<uint32_t>(bank) & 31) << 16; }

// Taking twice without a give between overwrites the only record of the first tiles, which could
// then no longer be freed.
void takeGraphics(SpriteWords& w, uint16_t graphic, int alignShift) {
    if (graphic == 0) return;
    const gfx::GfxData& g = graphicOf(graphic);
    setTile(w, tiles::allocObjTiles(g.frameSize / 8, alignShift));
    setBank(w, gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g)));
}

void giveGraphics(SpriteWords& w, uint16_t graphic) {
    if (graphic == 0) return;
    tiles::freeObjTiles(tileOf(w));
    gfx::releaseObjPal(&gfx::palUsages[graphicOf(graphic).paletteId]);
}

// For graphic 0 held still becomes true although nothing was taken; the matching give skips
// graphic 0 too, so the pair stays balanced.
void takeGraphicsOnce(SpriteWords& w, bool& held, uint16_t graphic, int alignShift) {
    if (held) return;
    takeGraphics(w, graphic, alignShift);
    held = true;
}

void giveGraphicsOnce(SpriteWords& w, bool& held, uint16_t graphic) {
    if (!held) return;
    giveGraphics(w, graphic);
    held = false;
}

void copyFrame(const SpriteWords& w, uint16_t graphic, uint16_t frame) {
    if (graphic == 0) return;
    const gfx::GfxData& g = graphicOf(graphic);
    // A frame number past the end leaves the tiles showing their previous picture.
    if (frame >= g.frameCount) return;
    korri::utils::memcpy32(tiles::objTileMem(tileOf(w)), gfx::frameWords(g, frame), g.frameSize);
}

void startAnim(AnimState& a, uint16_t id) { drune::anims::restart(a, &zudoAnimData[id]); }

// Valid only while a.anim points into zudoAnimData. A state with no animation also yields 0, so it
// looks the same as id 0.
uint16_t animId(const AnimState& a) { return a.anim ? static_cast<uint16_t>(a.anim - zudoAnimData) : 0; }

// Call it even while the prop is culled: the copy happens only when an entry begins, so one
// skipped off screen would leave an old picture on return.
void copyFrameWhenStarted(const SpriteWords& w, uint16_t graphic, const AnimState& a) {
    if (a.anim && drune::anims::frameStarts(a)) copyFrame(w, graphic, graphicFrame(a));
}

// There is no check of a.anim here, so startAnim has to come first.
void takeGraphicsShowing(SpriteWords& w, uint16_t graphic, int alignShift, const AnimState& a) {
    takeGraphics(w, graphic, alignShift);
    copyFrame(w, graphic, graphicFrame(a));
}

Vec2i screenOf(const Actor* actor) {
    const auto& camera = drune::systems::camera::cameraOffset;
    return {(actor->body.x >> 8) - camera.x, (actor->body.y >> 8) - camera.y};
}

bool putSprite(const SpriteWords& w, int32_t x, int32_t y) {
    if (drune::objs::objNum <= 0) return false;
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    // A negative y such as -3 is stored as 0xFFFD in the high half, with the attribute bits below
    // it untouched.
    e.attr0 = static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16 | (w.attr0 & 0xFFFF);
    e.attr1 = static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | (w.attr1 & 0xFFFF);
    e.attr2 = w.attr2;
    return true;
}

bool putAffineSprite(const SpriteWords& w, int32_t x, int32_t y, const int32_t (&m)[4]) {
    // Both supplies are tested before either is drawn on, so a missing sprite entry doesn't use up
    // a matrix.
    if (drune::objs::objAffCount >= drune::objs::kFreeAffines || drune::objs::objNum <= 0) return false;
    const int64_t k = drune::objs::objAffAlloc();
    OBJ_AFFINE& a = korri::kit::affineMem()[k];
    a.pa = m[0];
    a.pb = static_cast<int16_t>(m[1]);
    a.pc = static_cast<int16_t>(m[2]);
    a.pd = static_cast<int16_t>(m[3]);
    SpriteWords aff = w;
    // The matrix number covers bits 8-13, which include kHFlip, so a mirrored affine sprite needs
    // the flip in its matrix. With k = 5, 0x9000 (size 2, flipped) becomes 0x8500.
    aff.attr1 = (aff.attr1 & 0xC0FF) | static_cast<uint32_t>(k) << 8;
    return putSprite(aff, x, y);
}

const SpawnInfo* spawnInfoOf(const Actor* actor) {
    const systems::spawners::Spawner* record = spawnerOf(actor);
    return record ? record->spawnInfo : nullptr;
}

bool canSpawnByGuard(const SpawnInfo* info) {
    const auto guard = info ? info->procAs<systems::levels::SpawnGuard>() : nullptr;
    return guard ? guard() : true;
}

// Call once per placement, as each call shifts the body again. A width of 27 moves it left 13 px,
// or 3328 in 24.8.
void centreBody(Actor* actor, int32_t w, int32_t h) {
    actor->body.w = w;
    actor->body.h = h;
    actor->body.x -= (w & ~1) / 2 * 256;
    actor->body.y -= (h & ~1) / 2 * 256;
}

void intoPlayersUniverse(Actor* actor) {
    const Body player = playerBody(0);
    drune::types::Vec2f pos = {actor->body.x, actor->body.y};
    systems::world::moveToCorrectUniverse(pos, {player.x, player.y});
    actor->body.x = pos.x;
    actor->body.y = pos.y;
}

int playerCount() { return twoPlayers() ? 2 : 1; }

Body playerBody(int player) { return systems::multiplayer::mplayerBody(player); }

bool overlaps(const Body& a, const Body& b) {
    const int64_t al = a.x >> 8, at = a.y >> 8, bl = b.x >> 8, bt = b.y >> 8;
    return al < bl + b.w && al + a.w > bl && at < bt + b.h && at + a.h > bt;
}

bool overlapsExactly(const Body& a, const Body& b) {
    const int64_t ar = int64_t{a.x} + a.w * 256, ab = int64_t{a.y} + a.h * 256;
    const int64_t br = int64_t{b.x} + b.w * 256, bb = int64_t{b.y} + b.h * 256;
    return a.x < br && ar > b.x && a.y < bb && ab > b.y;
}

bool playerInPlace(const Actor* actor) {
    for (int i = 0; i < playerCount(); ++i)
        if (overlaps(playerBody(i), actor->body)) return true;
    return false;
}

bool placeTaken(const Actor* actor) {
    if (playerInPlace(actor)) return true;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        // The actor itself must be skipped, or its own body would count as the obstacle.
        if (a == actor || !a->impl || (a->flags & systems::actors::afNotObstacle)) continue;
        if (overlaps(a->body, actor->body)) return true;
    }
    return false;
}

bool canInteract(int player) { return twoPlayers() ? links::mpCanInteract(player) : systems::player::canInteract(); }

Actor* interactorOf(int player) { return systems::multiplayer::mplayerInteractor(player); }

void setInteractor(int player, Actor* actor) { systems::multiplayer::mplayerSetInteractor(player, actor); }

void clearInteractor(Actor* actor) {
    for (int p = 0; p < playerCount(); ++p)
        if (interactorOf(p) == actor) setInteractor(p, nullptr);
}

// When both players have the same interactor, player 0 is reported.
int interactingPlayer(const Actor* actor) {
    for (int p = 0; p < playerCount(); ++p)
        if (interactorOf(p) == actor) return p;
    return -1;
}

void drawTalkArrow(int32_t x, int32_t y, int player) { systems::world::drawArrow({x, y}, player); }

void throwPlayerUp(int player, int32_t vy, int32_t jumpVy) {
    constexpr int32_t kLift = 512, kMiniScale = 192;  // of 256
    // f is const yet written through: its members refer to the player's own values. Velocity is
    // replaced, while knockback adds to what is already there.
    const systems::multiplayer::PlayerFields f = systems::multiplayer::mplayerFields(player);
    f.vel.y = systems::playerinput::kIsDown(gameinput::gkJump, player) ? jumpVy : vy;
    f.knockbackVel.y -= kLift;
    if (!systems::multiplayer::mplayerIsDodaRovwell(player)) return;
    // The shift rounds towards minus infinity: -768 becomes -576, and -5 becomes -4. The knockback
    // line scales the whole sum, including what was there before the throw.
    f.vel.y = (f.vel.y * kMiniScale) >> 8;
    f.knockbackVel.y = (f.knockbackVel.y * kMiniScale) >> 8;
}

// Locks are counted, so several holders can overlap; each needs its own unlockInput for the same
// player, in the same mode.
void lockInput(int player) {
    if (twoPlayers())
        ++systems::playerinput::mpInputLocks[player & 1];
    else
        ++systems::playerinput::inputLock;
}

void unlockInput(int player) {
    if (twoPlayers())
        --systems::playerinput::mpInputLocks[player & 1];
    else
        --systems::playerinput::inputLock;
}

}  // namespace actors::prop
