// Characters whose look follows the story: Bones (a robot charged once he
// is given a battery), Crox (his idle shows what the player has handed
// over) with the stab effect a script makes, Nuyu (a fashion mirror with
// normal, low-battery and overheat looks that can throw sparks), Wilbo
// (standing guard or off duty, by the entity's variant) and Teeko (kept in
// the repeat of a wrapping level nearest the player, with her short test
// talk TeekoTest).
#pragma once

#include <cstdint>

#include "actors/npcs/npc.h"
#include "drune/lib/lcoro.h"
#include "drune/types.h"

namespace actors::npcs {

extern const ActorImpl BonesImpl;
extern const ActorImpl CroxImpl;
extern const ActorImpl CroxStabImpl;
extern const ActorImpl NuyuImpl;
extern const ActorImpl WilboImpl;
extern const ActorImpl TeekoImpl;

// That a Wilbo variant without a look was reported.
struct WilboState {
    bool variantLogged = false;
    bool operator==(const WilboState&) const = default;
};
extern WilboState wilboState;

struct BonesFields : Npc {
    static constexpr const ActorImpl* kind = &BonesImpl;
    uint8_t state = 0;       // 0 normal, 1 charged
    uint16_t graphic = 0;    // the look's graphic
};

struct CroxStabFields {
    static constexpr const ActorImpl* kind = &CroxStabImpl;
    prop::SpriteWords obj{};
    int64_t frameTimer = 4;
    int64_t frameIndex = 0;  // 0..3
};

namespace bones {
BonesFields& fieldsOf(Actor* bones);
void becomeCharged(Actor* bones);
}  // namespace bones

namespace crox {
void chooseIdleAnim(Actor* crox);
// The stab stands with its bottom centre at the point (24.8).
Actor* createStab(drune::types::Vec2f point);
CroxStabFields& stabOf(Actor* stab);
}  // namespace crox

namespace nuyu {
void setNormal(Actor* nuyu);
void setLowBattery(Actor* nuyu);
void setOverheat(Actor* nuyu);
// n sparks from about her centre (none for n <= 0).
void spark(Actor* nuyu, int64_t n);
}  // namespace nuyu

namespace wilbo {
void setupNormal(Actor* wilbo);
void setupOffDuty(Actor* wilbo);
}  // namespace wilbo

namespace teeko {
// A line said the same in every language, then her friendship card.
void TeekoTest(drune::lib::lcoro::Coro&);
}  // namespace teeko

}  // namespace actors::npcs
