// What the level props share: the three sprite words a prop keeps and copies
// into its sprite entry, the graphic's tiles and shared palette held only
// while the prop is resumed, the frame animation, the culled one-sprite
// draw, the entity record behind a prop and its guard, and the interactor and
// talk arrow of the props a player can use (one or two players).
//
// A one-sprite prop, in short:
//
//     create:  centre or anchor the body, decode the parameter, set the layer,
//              words = spriteWords(graphic, priority, flip);
//              takeGraphics(words, graphic, alignShift); startAnim(anim, id);
//     update:  ... drune::anims::update(anim);
//     draw:    copyFrameWhenStarted(words, graphic, anim);
//              if (!offScreen(x, y, w, h)) putSprite(words, x, y);
//     suspend: giveGraphics(words, graphic);
//     resume:  takeGraphics(words, graphic, alignShift); copyFrame(...current frame);
//     destroy: giveGraphics(words, graphic), and clearInteractor(actor) when it can be one.
//
// A world wrap moves every live actor's body by a level width; a kind that
// keeps other positions moves them in its wrap procedure.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/types.h"
#include "systems/actors.h"
#include "systems/leveldata.h"
#include "systems/spawners.h"

namespace systems::spawners {
struct Spawner;
}

namespace actors::prop {

using drune::anims::AnimState;
using drune::types::Body;
using drune::types::Vec2i;
using systems::actors::Actor;
using systems::levels::SpawnInfo;

// ---- sprite words

// attr0: shape in bits 14-15 (low half), screen y in the high half.
// attr1: size in bits 14-15, horizontal flip 0x1000 (low half), screen x in the high half.
// attr2: tile in bits 0-10, priority in bits 11-12, palette bank in bits 16-20.
struct SpriteWords {
    uint32_t attr0 = 0;
    uint32_t attr1 = 0;
    uint32_t attr2 = 0;
    bool operator==(const SpriteWords&) const = default;
};

inline constexpr uint32_t kHFlip = 0x1000;
inline constexpr uint32_t kTileMask = 0x7FF;
inline constexpr uint32_t kPriorityMask = 0x1800;
inline constexpr uint32_t kBankMask = 0x1F0000;
inline constexpr uint32_t kAffineDoubleSize = 0x300;  // attr0: affine, in the double-size box

// Shape and size from a graphic's size code (0..11): shape = code >> 2, size = code & 3.
constexpr uint32_t shapeBits(uint16_t sizeCode) { return (static_cast<uint32_t>(sizeCode) << 12) & 0xC000; }
constexpr uint32_t sizeBits(uint16_t sizeCode) { return (static_cast<uint32_t>(sizeCode) << 14) & 0xC000; }
constexpr uint32_t priorityBits(int priority) { return static_cast<uint32_t>(priority & 3) << 11; }

// The graphic's shape and size, the priority (0..3) and the flip; tile and
// bank come with takeGraphics.
SpriteWords spriteWords(uint16_t graphic, int priority, bool hflip = false);
inline int tileOf(const SpriteWords& w) { return static_cast<int>(w.attr2 & kTileMask); }
inline int bankOf(const SpriteWords& w) { return static_cast<int>((w.attr2 & kBankMask) >> 16); }
void setTile(SpriteWords& w, int tile);
void setBank(SpriteWords& w, int bank);

// ---- graphics held while resumed

// Tiles of one frame (first tile aligned to 2^alignShift) and a user of the
// graphic's shared palette, written into the words. Graphic 0 takes nothing.
void takeGraphics(SpriteWords& w, uint16_t graphic, int alignShift);
// Frees the tiles and drops the palette user; nothing for graphic 0.
void giveGraphics(SpriteWords& w, uint16_t graphic);
// The same at most once each way, for a kind that keeps `held`: true while
// the words hold the graphic's tiles and palette user (a suspend followed by
// a destroy gives them back once).
void takeGraphicsOnce(SpriteWords& w, bool& held, uint16_t graphic, int alignShift);
void giveGraphicsOnce(SpriteWords& w, bool& held, uint16_t graphic);
// Copies a frame of the graphic into the words' tiles.
void copyFrame(const SpriteWords& w, uint16_t graphic, uint16_t frame);

// ---- animation

// From the first entry: frame 0, timer = its duration + 1.
void startAnim(AnimState& a, uint16_t animId);
// The animation's id (an index of zudoAnimData).
uint16_t animId(const AnimState& a);
// On the last entry with the timer run out.
inline bool animFinished(const AnimState& a) { return drune::anims::ended(a); }
// Graphic frame of the current entry.
inline uint16_t graphicFrame(const AnimState& a) { return drune::anims::frameNumber(drune::anims::currentEntry(a)); }
// Copies the current graphic frame when its entry has just begun.
void copyFrameWhenStarted(const SpriteWords& w, uint16_t graphic, const AnimState& a);
// takeGraphics, then the animation's current frame copied at once (a create
// drawn before its first update, a resume).
void takeGraphicsShowing(SpriteWords& w, uint16_t graphic, int alignShift, const AnimState& a);

// ---- drawing

// The body's top-left on screen, pixels.
Vec2i screenOf(const Actor* actor);
// A w x h picture at (x, y) is wholly off the 320 x 180 screen.
inline bool offScreen(int32_t x, int32_t y, int32_t w, int32_t h) { return x + w < 0 || y + h < 0 || x > 319 || y > 179; }
// One sprite entry from the top of the free ones, the words with the
// position in their high halves; false (nothing drawn) when none is left.
bool putSprite(const SpriteWords& w, int32_t x, int32_t y);
// One affine sprite at (x, y): the words with the next free matrix in attr1
// bits 8-13, the matrix (pa, pb, pc, pd in 8.8; pb, pc and pd stored as their
// low 16 bits, sign-extended) in its four entries. False (nothing drawn) when
// no matrix or no sprite entry is left.
bool putAffineSprite(const SpriteWords& w, int32_t x, int32_t y, const int32_t (&m)[4]);

// ---- the entity behind a prop

// The spawner record the actor came from; none for an actor made without one.
using systems::spawners::spawnerOf;
// The entity record of the spawner record the actor came from; none for an
// actor made without one.
const SpawnInfo* spawnInfoOf(const Actor* actor);
// The entity's procedure in the form its kind knows; none without one.
template <class F>
F entityProc(const Actor* actor) {
    const SpawnInfo* info = spawnInfoOf(actor);
    return info ? info->procAs<F>() : nullptr;
}
// canSpawn of most props: the entity's guard when it has one, else true.
bool canSpawnByGuard(const SpawnInfo* info);
// Moves the body so that it is w x h centred on the point it was made at:
// left by (w with bit 0 cleared) / 2 and up by (h with bit 0 cleared) / 2.
void centreBody(Actor* actor, int32_t w, int32_t h);
// The velocity (24.8 per frame) that the kinds which move keep as the first
// two words of their own fields (shots, boulders, drops).
inline Vec2i ownVelocity(const Actor* actor) {
    Vec2i v;
    __builtin_memcpy(&v.x, actor->data, sizeof v.x);
    __builtin_memcpy(&v.y, actor->data + 4, sizeof v.y);
    return v;
}
// In a level that wraps: moves the body to the repeat of the map nearest the
// (first) player.
void intoPlayersUniverse(Actor* actor);
// Width from parameter bits 0-10, height from bits 16-27.
inline int32_t paramWidth(uint32_t param) { return static_cast<int32_t>(param & 0x7FF); }
inline int32_t paramHeight(uint32_t param) { return static_cast<int32_t>(param >> 16 & 0xFFF); }

// ---- players, interactors and the talk arrow

// 2 in a two-player level, else 1.
int playerCount();
Body playerBody(int player);
// The strict overlap of two bodies (24.8 positions, pixel sizes).
bool overlaps(const Body& a, const Body& b);
// The same to the sub-pixel: the edges compared in 24.8.
bool overlapsExactly(const Body& a, const Body& b);
// A player stands in the actor's body (each player in two-player play).
bool playerInPlace(const Actor* actor);
// A player, or another live actor that is an obstacle (no afNotObstacle),
// stands in the actor's body: what a prop that gives its place back waits on.
bool placeTaken(const Actor* actor);
bool canInteract(int player);
// Throws player p up (springs, stomps): at vy, or jumpVy while he holds the
// jump key (24.8 per frame); his knockback rises by 2 px a frame; in the
// mini form both are three quarters as strong, rounded down.
void throwPlayerUp(int player, int32_t vy, int32_t jumpVy);
Actor* interactorOf(int player);
void setInteractor(int player, Actor* actor);
// Clears the interactor of every player whose interactor is the actor.
void clearInteractor(Actor* actor);
// The actor is some player's interactor: that player, else -1.
int interactingPlayer(const Actor* actor);
// The talk arrow of a player at a screen position.
void drawTalkArrow(int32_t x, int32_t y, int player);
// Input lock of one player: the shared one in one-player play, the
// player's own in two-player play.
void lockInput(int player);
void unlockInput(int player);

}  // namespace actors::prop
