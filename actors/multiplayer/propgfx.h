// The graphics and animations of the two-player missions' props, by their
// ids in content/gfx/manifest.txt (drawn by tools/gfx/author_mission_props.py).
#pragma once

#include <cstdint>

namespace actors::multiplayer::propgfx {

// The power-up chips (their palette: the pickups made by hand) and the pawstar.
inline constexpr uint16_t gfxPowerupDrill = 1006;
inline constexpr uint16_t gfxPowerupLaserBlade = 1007;
inline constexpr uint16_t gfxPowerupPowerShot = 1008;
inline constexpr uint16_t gfxPowerupWarpBolt = 1009;
inline constexpr uint16_t gfxPowerupShrinkRay = 1010;
inline constexpr uint16_t gfxPawstar = 1011;
inline constexpr uint16_t animPowerupTurn = 1134;
inline constexpr uint16_t animPawstarTurn = 1135;

// The drop door's left half (the right is drawn flipped) and its animations.
inline constexpr uint16_t gfxDropdoor = 214;
inline constexpr uint16_t animDropdoorIdle = 1124;
inline constexpr uint16_t animDropdoorWobble = 1125;
inline constexpr uint16_t animDropdoorSettle = 1126;
inline constexpr uint16_t animDropdoorOpening = 1127;
inline constexpr uint16_t animDropdoorOpen = 1128;
inline constexpr uint16_t animDropdoorClosing = 1129;

// The double-switch monitor's lamp and what it shows.
inline constexpr uint16_t gfxSwitchMonitorLamp = 215;
inline constexpr uint16_t animMonitorLampWaiting = 1130;  // this group off while the other is on
inline constexpr uint16_t animMonitorLampOff = 1131;      // both off
inline constexpr uint16_t animMonitorLampOn = 1132;       // this group on
inline constexpr uint16_t animMonitorLampBoth = 1133;     // both on

// The help point's terminal.
inline constexpr uint16_t gfxHelpPoint = 216;
inline constexpr uint16_t animHelpPointScreen = 1136;

}  // namespace actors::multiplayer::propgfx
