// The game keys a probe module reads from the handheld keys the harness
// holds: Right, Left, Up, Down, A Jump, B Shoot, R Look, L Charge.
#pragma once

#include <cstdint>

#include "abi/velmo_abi.h"
#include "gameinput.h"

namespace test {

inline uint32_t gameKeysFromHandheld(uint16_t held) {
    struct Map {
        uint16_t key;
        gameinput::GameKey game;
    };
    constexpr Map kMap[] = {
        {hw::keyRight, gameinput::gkRight}, {hw::keyLeft, gameinput::gkLeft}, {hw::keyUp, gameinput::gkUp},
        {hw::keyDown, gameinput::gkDown},   {hw::keyA, gameinput::gkJump},    {hw::keyB, gameinput::gkShoot},
        {hw::keyR, gameinput::gkLook},    {hw::keyL, gameinput::gkCharge},
    };
    uint32_t keys = 0;
    for (const Map& m : kMap)
        if (held & m.key) keys |= 1u << m.game;
    return keys;
}

}  // namespace test
