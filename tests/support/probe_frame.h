// The set-up and frame of a probe module that runs the game's frame by hand
// instead of the game's own (the overlay's, the handheld menu's and the
// video scenes' probes): the modules, options, audio and VBlank handler at
// the start; each frame the input read, the scene updated, the audio's turn.
// A probe calls these from its korriAppInit and korriAppUpdate, between its
// own steps.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "abi/velmo_abi.h"
#include "drune/audio.h"
#include "drune/scenes.h"
#include "gameinput.h"
#include "korri/input.h"
#include "korri/irq.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "main.h"
#include "savedata.h"

namespace probe {

// The handheld keys the harness holds now.
inline uint16_t heldKeys() { return static_cast<uint16_t>(~korriMem()->reg16(hw::reg::KEYINPUT) & 0x3FF); }

// The block, every module at its start, the options at their defaults, the
// audio, and the game's VBlank handler.
inline void startByHand(hw::SharedHardwareBlock* block) {
    korriSetMem(block);
    wendle::runModuleInitialisers();
    savedata::resetOptions();
    drune::audio::initAudio();
    korri::irq::enable(korri::irq::iiVBlank);
    korri::irq::put(korri::irq::iiVBlank, wendle::onVBlank);
}

// The random step (unless not asked), the keys read and repeated, the game
// input updated (the probe then sets the players' game keys it wants).
inline void readInput(bool randomStep = true) {
    if (randomStep) korri::utils::prngStep();
    korri::input::readKeys();
    korri::input::updateRepeater();
    gameinput::updateGameInput();
}

// Game keys from the handheld keys held, by a map of the probe's.
struct KeyMap {
    uint16_t key;
    gameinput::GameKey game;
};
inline uint32_t gameKeys(uint16_t held, std::initializer_list<KeyMap> map) {
    uint32_t keys = 0;
    for (const KeyMap& m : map)
        if (held & m.key) keys |= 1u << m.game;
    return keys;
}

// The scene's update, then `afterScene`, then the audio's turn and the
// scene allowed to draw.
inline void sceneFrame(void (*afterScene)() = nullptr) {
    drune::scenes::updateScene();
    if (afterScene) afterScene();
    drune::audio::updateAudio();
    drune::scenes::canRedrawScene = true;
    drune::audio::clearInactiveSoundInstances();
}

}  // namespace probe
