// The new app installer: the app that stands in for every app the player
// has been given but not installed yet. A wrapped present breathes until
// the player pokes it; it bounces, squashes, stretches and bursts open, the
// lid flies off, the app's icon jumps out onto a bar that names it over a
// blending starburst with confetti; after the next poke everything leaves,
// the app is marked installed and the menu swaps to it.
//
// It follows the apps' contract (apps.h).
#pragma once

#include <cstdint>
#include <memory>

#include "scenes/pda/appwindow.h"
#include "scenes/pda/pdacommon.h"

namespace scenes::pda::app_installer {

enum PresentState : uint8_t { psWaiting = 0, psBouncing = 1, psSquashing = 2, psStretching = 3, psOpened = 4 };

struct Present {
    int32_t x = 160 * 256, y = 90 * 256;  // 24.8, its centre
    int32_t vx = 0, vy = 0;
    int32_t scaleX = 256, scaleY = 256;   // 8.8
    int32_t pulse = 256;                  // 256: none
    uint8_t state = psWaiting;
    int64_t counter = 0;
    uint8_t landed = 0;
};

struct Lid {
    int32_t x = 0, y = 0, vx = 0, vy = 0;  // 24.8
    uint8_t active = 0;
};

struct Icon {
    int32_t x = 0, y = 0, speedX = 0, vy = 0;  // 24.8
    uint8_t active = 0, inPosition = 0;
    int32_t scale = 0;  // 8.8
    int64_t frames = 0;
};

// The app's record, made by show and dropped by close.
struct InstallerVars {
    int32_t starburstLevel = 0, starburstSpeed = 0, starburstTarget = 0;  // 0..256
    pdacommon::PdaSlide slide = {};
    uint8_t step = 0;
    int64_t frameCounter = 0;
    Present present = {};
    Lid lid = {};
    Icon icon = {};
    int32_t barX = 40 * 256, barY = 180 * 256, barTargetX = 40 * 256, barTargetY = 180 * 256;
    appwindow::AppSprite presentImages = {}, lidImage = {}, ribbonImage = {}, iconImage = {};
    bool buttonShown = false;
};

struct State {
    std::unique_ptr<InstallerVars> vars;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& vars = state.vars;

void show(uint8_t style);
void hide(uint8_t style);
void close();
void update();
void draw();

// One frame of the present, the lid and the icon.
void updatePresent(Present& p);
void updateLid(Lid& l);
void updateIcon(Icon& i, int32_t targetX, int32_t targetY);
// A poke: the sound at a random pitch and a pulse.
void poke();

void moduleInit();

}  // namespace scenes::pda::app_installer
