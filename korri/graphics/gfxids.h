#pragma once
// Graphic, palette and animation ids that our own content assigns (the others
// are fixed by the code that uses them).
#include <cstdint>

namespace korri::graphics {

inline constexpr std::uint16_t gfxKeyboardKeys = 1045;   // 98 key caps, 16 x 16, the icon palette
inline constexpr std::uint16_t gfxOverlayButton = 1046;  // continue prompt, 2 frames of 16 x 16, 9 colours
inline constexpr std::uint16_t gfxTestSprite = 1047;     // small sheet for pictures of the renderer's output
inline constexpr std::uint16_t gfxLantern = 1048;        // the example actor kind, 5 frames of 16 x 16
inline constexpr std::uint16_t gfxFrogApple = 999;       // the frog apple, 4 frames of 16 x 16, 14 colours

inline constexpr std::uint16_t animTestSprite = 1089;    // walk cycle of the test figure
inline constexpr std::uint16_t animLantern = 1090;       // the lantern's flame
inline constexpr std::uint16_t animFrogApple = 690;      // the frog apple resting, blinking and hopping

inline constexpr std::uint16_t palUiButtons = 388;       // shared by the eight icon sets and the key caps
inline constexpr std::uint16_t palOverlayButton = 387;
inline constexpr std::uint16_t palTestSprite = 386;
inline constexpr std::uint16_t palLantern = 384;
inline constexpr std::uint16_t palFrogApple = 383;

}  // namespace korri::graphics
