// Characters with small actions their dialogue scripts call: Fennor turns
// about with a sound and a two-sided turning pose; Tootie plays her
// appearance and idles again by herself; Harpon can stand tall (a second
// sprite on top); Bughero teleports out and in with a puff, a shake, a
// freeze-frame and a flash, strikes a pose and can throw sparks.
#pragma once

#include <cstdint>

#include "actors/npcs/npc.h"

namespace actors::npcs {

extern const ActorImpl FennorImpl;
extern const ActorImpl TootieImpl;
extern const ActorImpl HarponImpl;
extern const ActorImpl BugheroImpl;

struct FennorFields : Npc {
    static constexpr const ActorImpl* kind = &FennorImpl;
    bool turning = false;  // the pose shown now comes before the flip
};

struct HarponFields : Npc {
    static constexpr const ActorImpl* kind = &HarponImpl;
    Npc top{};          // the top sprite: its words, tiles and palette user
    bool tall = false;
};

struct BugheroFields : Npc {
    static constexpr const ActorImpl* kind = &BugheroImpl;
    bool sparks = false;
    int64_t sparkTimer = 0;
};

namespace fennor {
FennorFields& fieldsOf(Actor* fennor);
void turn(Actor* fennor);
void faceRight(Actor* fennor);
void faceLeft(Actor* fennor);
void setHflip(Actor* fennor, bool flip);
}  // namespace fennor

namespace tootie {
void appear(Actor* tootie);
void setHflip(Actor* tootie, bool flip);
}  // namespace tootie

namespace harpon {
HarponFields& fieldsOf(Actor* harpon);
bool facingRight(const Actor* harpon);
void setTall(Actor* harpon, bool tall);
}  // namespace harpon

namespace bughero {
BugheroFields& fieldsOf(Actor* bughero);
void teleportOut(Actor* bughero);
void teleportIn(Actor* bughero);
void teleportEffects(Actor* bughero);
void setToPose(Actor* bughero);
void setToNormal(Actor* bughero);
void setSparks(Actor* bughero, bool sparks);
}  // namespace bughero

}  // namespace actors::npcs
