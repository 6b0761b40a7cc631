// The shape most creatures share, stated once: the spawn check, the sprite
// tiles and palette held while resumed, the one-sprite draw, the hurt, the
// defeat, the road to capture (a weakened creature flashes and the warp bolt
// takes it to the zoo), the shrink into the small form and the contact
// damage to the players. A creature kind describes itself with a Kind (its
// graphic, sprite, hurt animations, species, drops, small form, respawn
// rule) and fills its table with the procedures below wherever it behaves
// as they do; where it differs it writes its own procedure from the same
// pieces. actors/README.md shows the flower as the example.
//
//     struct Flower : creature::Creature {             // the common fields first
//         static constexpr const ActorImpl* kind = &FlowerImpl;
//         static constexpr const creature::Kind* shape = &kFlower;
//     };
//     .destroy = creature::destroy<Flower>, .draw = creature::draw<Flower>, ...
#pragma once

#include <concepts>
#include <cstdint>

#include "actors/prop.h"
#include "actors/shard/shard.h"
#include "actors/shrinkeffect.h"
#include "drune/anims.h"
#include "drune/types.h"
#include "systems/actors.h"
#include "systems/hitinfo.h"
#include "systems/leveldata.h"
#include "systems/player/motion.h"

namespace actors::creature {

using drune::anims::AnimState;
using drune::types::Body;

// Small arithmetic the creature kinds share: a step's sign, a 24.8 value in
// pixels, a body's centre lines in 24.8, a speed brought toward a target by
// at most a step.
constexpr int sign(int64_t v) { return (v > 0) - (v < 0); }
constexpr int64_t px(int32_t fixed) { return fixed >> 8; }
constexpr int64_t centreX(const Body& b) { return int64_t{b.x} + b.w * 128; }
constexpr int64_t centreY(const Body& b) { return int64_t{b.y} + b.h * 128; }
using systems::player::approach;
using drune::types::Vec2f;
using drune::types::Vec2i;
using prop::SpriteWords;
using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::HitInfo;
using systems::levels::SpawnInfo;

// Hit answers.
inline constexpr uint32_t kHitTaken = 0;
inline constexpr uint32_t kHitDefeated = 2;

inline constexpr uint16_t kImpactSounds[3] = {26, 27, 28};
inline constexpr uint16_t kSfxDefeat = 57;
inline constexpr uint16_t kSfxShrink = 123;
inline constexpr uint32_t kQuickRespawnBit = 1u << 16;  // spawnParam

// Where the body's centre may lie on screen (pixels, inclusive) for the
// sprite to be drawn.
struct Window {
    int32_t left, top, right, bottom;
};

// What a creature kind is, for the shared procedures.
struct Kind {
    uint16_t graphic = 0;      // frames; its palette id and sprite size come with it
    int priority = 2;          // sprite priority 0..3
    Vec2i spriteOffset = {};   // the sprite's top-left from the body centre, pixels
    Window window = {};        // of the body centre on screen
    uint16_t hurtAnims[2] = {};
    uint8_t hurtState = 0;
    int64_t hurtTime = 0;      // frames in the hurt state
    bool knockback = false;    // hits push it
    int8_t species = -1;       // capture species, -1: never capturable
    int64_t captureHealth = 6; // capturable at this health or below
    int32_t captureDy = 0;     // the capture effect's centre below the body centre, pixels
    uint16_t respawnDelay = 600;    // what a kill or capture writes into the record
    bool quickRespawnOnBit16 = false;  // spawnParam bit 16: back after 1 frame
    actors::shard::DropProc drop = nullptr;  // shards of a kill
    actors::shrinkeffect::Shrinking shrinking = {};  // the small form; no kind: not shrinkable
    int32_t shrinkDy = 0;      // the shrink effect's centre below the body centre, pixels
};

// The fields every creature record begins with.
struct Creature {
    Vec2f vel = {};         // 24.8 per frame, where every moving kind keeps it
    SpriteWords words = {};
    AnimState anim = {};
    int64_t health = 0;
    int64_t timer = 0;      // frames left in the current state
    uint8_t state = 0;      // the kind's own states, its hurt state among them
};

// A creature kind's record: Creature first, its table named; with its Kind
// named too for the procedures that take the kind's one Kind.
template <class T>
concept CreatureRecord = systems::actors::ActorData<T> && std::derived_from<T, Creature>;
template <class T>
concept CreatureData = CreatureRecord<T> && requires {
    { T::shape } -> std::convertible_to<const Kind*>;
};

// ---- pieces

// The body's centre, 24.8.
inline Vec2f centreOf(const Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}; }
inline bool flipped(const Creature& c) { return c.words.attr1 & prop::kHFlip; }
// The graphic frame of the current animation entry.
inline uint16_t frameOf(const Creature& c) { return prop::graphicFrame(c.anim); }
// The frame the sprite shows: the animation's, or the graphic's last where
// an animation steps past the end of a shorter graphic of the kind.
uint16_t frameShown(const Creature& c, const Kind& k);

// The spawn check: the entity's guard when it has one, else yes.
bool canSpawn(const SpawnInfo* info);

// In create: the sprite words (flip as given), one frame's tiles, a user of
// the kind's palette, the first animation. The first draw uploads the frame.
void start(Creature& c, const Kind& k, bool hflip, uint16_t firstAnim);
// Tiles and palette while suspended: given back (a capturable creature holds
// no palette of its own), taken again on resume (the capture bank while it
// is capturable) with the current frame copied at once.
void suspendGraphics(Actor* a, Creature& c, const Kind& k);
void resumeGraphics(Actor* a, Creature& c, const Kind& k);
// Gives everything back and takes the capture mark off.
void destroyGraphics(Actor* a, Creature& c, const Kind& k);
// The frame's tiles when it has just started; one sprite at the centre plus
// the kind's offset, when the centre lies in the kind's window.
void drawSprite(const Actor* a, const Creature& c, const Kind& k);
// Where that sprite goes on screen (its top-left, pixels); false when the
// body centre lies outside the kind's window.
bool spriteAt(const Actor* a, const Kind& k, Vec2i& at);

// The matrix (pa, pb, pc, pd in 8.8) of a small form pressed flat: wider
// and flatter as its scale (256 upright) falls toward 0.
void crushMatrix(int32_t scale, int32_t (&m)[4]);

// The matrix (8.8) of a sprite turned by `angle` (0x10000 a turn) the way
// a creature flies or rolls, mirrored upside down when `mirrored`.
void turnMatrix(uint16_t angle, bool mirrored, int32_t (&m)[4]);

// The hurt of a hit that leaves health above 0: an impact sound, the hurt
// state and its time, the other hurt animation (or either at random), the
// knockback for kinds that have one (halved while `ridden`).
void hurt(Actor* a, Creature& c, const Kind& k, const HitInfo& hit, bool ridden);
void playImpactSound();
void startHurtAnim(Creature& c, const Kind& k);
// The hurt animation a hit shows next: the other one after either, else
// either at random.
uint16_t nextHurtAnim(const Creature& c, const Kind& k);
// How a hit lifts the creature: a quarter of the source's vertical speed
// less 1 px a frame whatever hits it, or the source's whole vertical speed
// less 1 px a frame only from a source moving sideways (nothing otherwise).
enum class Lift : uint8_t { quarter, whole };
// The push of a hit (24.8 per frame); turns the creature towards a moving
// source; halved while `ridden`.
Vec2f knockback(const Actor* a, Creature& c, const HitInfo& hit, bool ridden, Lift lift = Lift::quarter);
// A player is riding the creature.
bool ridden(const Actor* a);
// Player p is riding it.
bool riddenBy(const Actor* a, int p);
// The player who counts as its rider (player 1 when both ride), or -1.
int rider(const Actor* a);
// Its riders step off (it is going).
void dropRiders(const Actor* a);
// The player nearest to it, centre to centre in whole pixels (player 0 on
// a tie; the single player in one-player play).
int nearestPlayer(const Actor* a);
// A small form only a full-size player may stand on: it offers its ride box
// while its nearest player is full-size.
void rideableByNearest(Actor* a);

// The single player's shield (a two-player player has none): carried,
// and up (carried and not regrowing).
bool hasShield(int p);
bool shieldUp(int p);

// One frame's move of a creature that walks the ground: the conveyor under
// it adds its push, a solid side stops its speed across, the floor or a
// one-way platform its fall; behind foreground cells its sprite goes behind
// them. Answers the cells met below or above.
uint32_t walkMove(Actor* a, Creature& c);

// A bite box, pixels: a player's body meets it when it overlaps the box
// more than `reach` px below its top.
struct BiteBox {
    int64_t left, top, right, bottom;
    int64_t reach = 3;
};
// Player p's body meets the box; a raised shield widens it 6 px on each
// side for a player whose feet are not above its bottom less 3.
bool bites(BiteBox box, int p);
// The bite lands on player p: when he can be damaged a shield throws the
// creature back 2 px a frame, and he is hurt (damage 1) and knocked
// `knock.x` away from it, and `knock.y` up when its bottom lies below his
// centre (24.8 per frame). Answers his side of it, -1 or 1 (0: centred).
int bitePlayer(Actor* a, Creature& c, int p, Vec2i knock);

// The defeat: the kill for the player's own weapons, the record's respawn
// delay, a splat and sound 57, gone, the shards once per entity. Answers 2.
// Without `splat` the kind shows its own end (a blade's halves) instead.
uint32_t defeat(Actor* a, const Kind& k, const HitInfo& hit);
uint32_t defeat(Actor* a, const Kind& k, const HitInfo& hit, uint16_t respawnDelay, bool splat = true);
// At the end of a non-fatal hit: weak enough, and the warp bolt ready, makes
// the creature the capturable one, drawn in the capture bank from then on.
void offerCapture(Actor* a, Creature& c, const Kind& k);
// The whole hit of a creature that does all of the above.
uint32_t takeHit(Actor* a, Creature& c, const Kind& k, const HitInfo& hit);

// The respawn delay the kind's rule gives the actor's record.
uint16_t respawnDelayOf(const Actor* a, const Kind& k);
// Writes the delay into the actor's record, when it has one.
void setRespawnDelay(const Actor* a, uint16_t delay);

// The capture: the record waits, the creature goes, its silhouette rises
// and its species is recorded. Answers 0.
uint32_t captureNow(Actor* a, Creature& c, const Kind& k);
// The shrink: sound 123, the creature goes and the shrink effect takes its
// place in the record, the small form made with `smallParam`. Answers 0.
uint32_t shrinkNow(Actor* a, Creature& c, const Kind& k, uint32_t smallParam);

// Contact damage: every player (both in two-player play, in turn) whose body
// overlaps the hurt box and who can be damaged is hit (kind 6, damage 1) and
// knocked 2 px a frame away and 3 px a frame up. With `onlyAffectable` a
// player that cannot be touched now is left alone first.
void hurtPlayers(Actor* a, const Body& hurtBox, bool onlyAffectable = false);

// ---- table procedures, for the slots where a kind does just the above

template <CreatureData T>
void destroy(Actor* a) {
    destroyGraphics(a, systems::actors::dataOf<T>(a), *T::shape);
}
template <CreatureData T>
void suspend(Actor* a) {
    suspendGraphics(a, systems::actors::dataOf<T>(a), *T::shape);
}
template <CreatureData T>
void resume(Actor* a) {
    resumeGraphics(a, systems::actors::dataOf<T>(a), *T::shape);
}
template <CreatureData T>
void draw(Actor* a) {
    drawSprite(a, systems::actors::dataOf<T>(a), *T::shape);
}
template <CreatureData T>
uint32_t hit(Actor* a, const HitInfo* info) {
    return takeHit(a, systems::actors::dataOf<T>(a), *T::shape, *info);
}
template <CreatureData T>
uint32_t capture(Actor* a) {
    return captureNow(a, systems::actors::dataOf<T>(a), *T::shape);
}
// The same for a kind that is several creatures in one (its variants):
// `kindOf` gives the Kind of the actor's variant.
template <CreatureRecord T, const Kind& (*kindOf)(const T&)>
void destroyBy(Actor* a) {
    T& c = systems::actors::dataOf<T>(a);
    destroyGraphics(a, c, kindOf(c));
}
template <CreatureRecord T, const Kind& (*kindOf)(const T&)>
void suspendBy(Actor* a) {
    T& c = systems::actors::dataOf<T>(a);
    suspendGraphics(a, c, kindOf(c));
}
template <CreatureRecord T, const Kind& (*kindOf)(const T&)>
void resumeBy(Actor* a) {
    T& c = systems::actors::dataOf<T>(a);
    resumeGraphics(a, c, kindOf(c));
}
template <CreatureRecord T, const Kind& (*kindOf)(const T&)>
void drawBy(Actor* a) {
    const T& c = systems::actors::dataOf<T>(a);
    drawSprite(a, c, kindOf(c));
}
// The small form takes the creature's flip as its parameter.
template <CreatureData T>
uint32_t shrink(Actor* a) {
    Creature& c = systems::actors::dataOf<T>(a);
    return shrinkNow(a, c, *T::shape, flipped(c) ? 1u : 0u);
}

}  // namespace actors::creature
