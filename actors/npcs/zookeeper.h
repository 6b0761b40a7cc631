// The zookeeper: walks along his floor of the zoo to the one of 21 fixed
// points that the zoo's triggers choose (the front desk, the doors, the
// exhibits, the lift stops), brakes there, turns to face the player while
// he stands still and talks only then. Two sprites: the body and the strip
// of his cap above it.
#pragma once

#include <cstdint>

#include "actors/npcs/npc.h"
#include "systems/actors.h"

namespace actors::npcs {

extern const ActorImpl ZookeeperImpl;

namespace zookeeper {

inline constexpr int kPositions = 21;
inline constexpr uint8_t kDoorToAquarium = 12;
inline constexpr int32_t kTopSpeed = 640;   // 2.5 px a frame
inline constexpr int32_t kAcceleration = 51;
inline constexpr int32_t kBraking = 128;
inline constexpr int32_t kNear = 1536;      // 6 px: at the target

// The target points: his body centre x there, and the floor under it
// (pixels; the floor is not read).
struct Position {
    int32_t x, y;
};
inline constexpr Position zootelPositions[kPositions] = {
    {688, 1936},  {848, 1936},  {1408, 1680}, {1152, 1680}, {896, 1680}, {880, 1168},  {1136, 1168},
    {1392, 1168}, {896, 656},   {1152, 656},  {1136, 144},  {1408, 656}, {992, 144},   {720, 1680},
    {736, 1168},  {720, 656},   {832, 144},   {1568, 1680}, {1568, 1168}, {1568, 656}, {1424, 144},
};

// Kept across levels (not saved): the point he walks to.
struct State {
    uint8_t currentZooKeeperPosition = 0;
    bool operator==(const State&) const = default;
};
extern State state;

struct Keeper {
    static constexpr const ActorImpl* kind = &ZookeeperImpl;

    drune::types::Vec2f vel{};   // y stays 0
    prop::SpriteWords body{};    // 32 x 32; h-flip: facing right
    prop::SpriteWords top{};     // 32 x 8 above it; the same flip
    drune::anims::AnimState anim{};
};

Keeper& dataOf(Actor* keeper);

// The trigger scripts' choice of his target (0..20; anything else is
// ignored).
void setZooKeeperTarget(uint8_t index);
// Within 6 px of the target and standing still.
bool atTarget(const Actor* keeper);
// The body sprite is not flipped.
bool facingLeft(const Actor* keeper);

}  // namespace zookeeper
}  // namespace actors::npcs
