// What the sound-effect probe module plays, for the probe and its test.
#pragma once

namespace sfxprobe {

inline constexpr int kEffects[] = {130, 83, 21, 59, 47, 168, 0, 9};
inline constexpr int kCount = sizeof kEffects / sizeof kEffects[0];
inline constexpr int kFramesApart = 30;

}  // namespace sfxprobe
