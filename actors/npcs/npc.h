// The NPC template: a character that stands where its entity record puts it,
// plays one animation, shows the talk arrow above itself while a player is
// close enough to talk, and starts its dialogue script when that player
// talks to it. Most characters are this template with their own constants;
// actors/README.md ("Characters") shows how a kind is written on it.
//
// A plain kind is its constants and the table made from them:
//
//     extern const ActorImpl ApoImpl;                         (its header)
//     constexpr NpcKind kApo = {.impl = &ApoImpl, .name = "Apo", ...,
//                               .script = [](const Npc&) -> Starter { return starters::runTalkToApo; }};
//     constexpr ActorImpl ApoImpl = npcTable<kApo>();
//
// A kind that changes one step writes that procedure itself from the pieces
// below (createNpc, claimZone, drawNpc, ...) over a record of its own that
// begins with the template's fields (struct Foo : Npc {...}).
//
// What a kind on the template does, frame by frame:
// - update: the animation steps; the talk zone is the body widened by the
//   kind's margins left and right (never above or below); each player who can
//   talk and overlaps it claims the actor as its interactor when the slot is
//   empty or this actor is strictly nearer (centre x) than the one it holds;
//   a player who cannot, or has walked out, lets go of it.
// - draw: the current frame is copied into the actor's tiles and its sprite
//   written while any of it is on screen; the talk arrow (arrow 0) shows
//   while a player holds the actor, on screen or not.
// - interact: the kind's script rule, read now, names a script starter; it
//   runs the script up to its first wait. No starter: nothing happens.
// - graphics are held from create to destroy, given back between suspend and
//   resume; with no free run of sprite tiles the actor owns none and draws
//   no sprite (its arrow still shows).
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/anims.h"
#include "systems/actors.h"
#include "systems/leveldata.h"

namespace actors::npcs {

using systems::actors::Actor;
using systems::actors::ActorImpl;

// A script starter (starters::run<Script>): starts the script and runs it to
// its first wait.
using Starter = void (*)();

// The template keeps one thing beyond its actors: that it has said once
// that a character went without sprite tiles.
struct NpcState {
    bool tileShortageLogged = false;
    bool operator==(const NpcState&) const = default;
};
extern NpcState npcState;

// The template's fields, at the start of every NPC record.
struct Npc {
    prop::SpriteWords obj{};              // shape, size, flip; tile, priority 2, bank
    drune::anims::AnimState anim{};
    uint8_t variant = 0;                  // bits 2-9 of spawnParam
    uint8_t flag = 0;                     // a byte of the kind's own steps
    bool hasTiles = false;                // false: no sprite tiles were free
    bool framePending = false;            // a still picture waits to be copied
};

// When the frame is copied into the actor's tiles.
enum class FrameCopy : uint8_t {
    everyVisibleFrame,  // each frame the sprite is drawn
    whenFrameStarts,    // when an animation frame begins, on screen or not
    once,               // a still picture: after create and after resume
};

// Who can talk to the character.
enum class Talkers : uint8_t { eachPlayer, singlePlayerOnly };

// A talk zone in whole world pixels.
struct Zone {
    int64_t left, top, right, bottom;
};

// The constants of a kind (for a plain kind, everything it is).
struct NpcKind {
    const ActorImpl* impl;       // the kind's table: its identity
    const char* name;            // what getName answers
    uint16_t graphic;            // 4-bit sprite graphic; its record gives palette and frame size
    uint16_t anim;               // animation id (0: the still first frame)
    int16_t bodyW, bodyH;        // pixels
    int16_t bodyX, bodyY;        // the body's top-left from the entity point
    int16_t spriteX, spriteY;    // the sprite's top-left from the body's
    int16_t arrowX, arrowY;      // the talk arrow's position from the body's top-left
    int16_t marginLeft = 30;     // pixels the talk zone reaches left of the body
    int16_t marginRight = 30;    // ... and right of it
    uint8_t layer = systems::actors::kDefaultLayer;
    FrameCopy copy = FrameCopy::everyVisibleFrame;
    Talkers talkers = Talkers::eachPlayer;
    bool mirrorable = true;      // spawnParam bit 0 flips the sprite
    // The script rule, read at interact: the starter, or none for nothing.
    Starter (*script)(const Npc&) = nullptr;
    // The animation chosen at create in place of `anim` (by variant, at random).
    uint16_t (*chooseAnim)(const Npc&) = nullptr;
    // A step of the kind's own at the end of each update, after the claim.
    void (*extraStep)(Actor*, Npc&) = nullptr;
};

// ---- the pieces

// Body, animation, sprite words, tiles and palette; the variant is bits 2-9
// of the parameter. Nothing is copied yet: the first visible draw does it.
void createNpc(Actor* actor, Npc& npc, const NpcKind& kind, uint32_t param);
// Tiles and palette taken (again): the template's create and resume step.
void takeNpcGraphics(Npc& npc, const NpcKind& kind, uint16_t graphic);
void giveNpcGraphics(Npc& npc, uint16_t graphic);

// The body widened by margins, floored to whole pixels.
Zone zoneOf(const Actor* actor, int64_t marginLeft, int64_t marginRight);
// One player claims or lets go of the actor by the zone.
void claimFor(Actor* actor, const Zone& zone, int player, Talkers talkers = Talkers::eachPlayer);
// Every player the kind talks to (player 0 alone in one-player play).
void claimZone(Actor* actor, const Zone& zone, Talkers talkers);
// The player holds the actor: player 0 alone, or either player.
bool heldBy(const Actor* actor, Talkers talkers);
// Lets go of the actor in every slot the talkers have.
void releaseAll(Actor* actor, Talkers talkers);

// Copies the frame by the kind's rule, culls and writes the sprite, draws the
// arrow while held. `graphic` is the one the frames come from.
void drawNpc(Actor* actor, Npc& npc, const NpcKind& kind, uint16_t graphic);
// Copies the current frame of the animation (the first frame without one).
void copyCurrentFrame(const Npc& npc, uint16_t graphic);
// Writes the sprite at (x, y) on screen when any of it shows; false when not drawn.
bool putNpcSprite(const Npc& npc, uint16_t graphic, int32_t x, int32_t y);

// Starts the script when there is one.
void startScript(Starter starter);

// A character a script made (no spawner record) and not kept alive (flag
// 0x1000) removes itself once its centre is out of the spawner's reach;
// true when it did.
bool despawnedOutOfReach(Actor* actor);

// ---- the template's procedures

void updateNpc(Actor* actor, Npc& npc, const NpcKind& kind);
void suspendNpc(Npc& npc, const NpcKind& kind);
void resumeNpc(Npc& npc, const NpcKind& kind);
void destroyNpc(Actor* actor, Npc& npc, const NpcKind& kind);
void interactNpc(const Npc& npc, const NpcKind& kind);

// The template's procedures over a kind's record R (the template's fields
// first): a kind that changes a step takes these for the slots it keeps.
template <class R, const NpcKind& K>
struct NpcProcs {
    static constexpr const NpcKind& kind = K;
    static R& of(Actor* a) { return systems::actors::dataOf<R>(a); }
    static const char* getName() { return K.name; }
    static void create(Actor* a, uint32_t param) { createNpc(a, systems::actors::startData<R>(a), K, param); }
    static void destroy(Actor* a) { destroyNpc(a, of(a), K); }
    static void update(Actor* a) { updateNpc(a, of(a), K); }
    static void draw(Actor* a) { drawNpc(a, of(a), K, K.graphic); }
    static void suspend(Actor* a) { suspendNpc(of(a), K); }
    static void resume(Actor* a) { resumeNpc(of(a), K); }
    static void interact(Actor* a) { interactNpc(of(a), K); }
};

// The record of a plain kind: the template's fields, named after its table.
template <const NpcKind& K>
struct NpcOf : Npc {
    static constexpr const ActorImpl* kind = K.impl;
};

// The table of a plain kind.
template <const NpcKind& K>
constexpr ActorImpl npcTable() {
    using P = NpcProcs<NpcOf<K>, K>;
    return {
        .getName = P::getName,
        .create = P::create,
        .destroy = P::destroy,
        .update = P::update,
        .draw = P::draw,
        .suspend = P::suspend,
        .resume = P::resume,
        .interact = P::interact,
        .canSpawn = prop::canSpawnByGuard,
    };
}

// The template's fields of any NPC actor (tests and level procedures that
// read a character's variant); unchecked.
inline const Npc& npcFieldsOf(const Actor* actor) { return const_cast<Actor*>(actor)->as<Npc>(); }

}  // namespace actors::npcs
