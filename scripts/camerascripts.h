// The camera scripts: level triggers that shift where the player camera
// aims, so that more of the level shows in one direction. Each writes one
// displacement of the aim from the player (8 px a step; CamN7 is 60 px up)
// and asks the camera to take it; CamReset puts the aim back on the player.
// They run in place, inside the trigger's call, and never touch a script
// that runs.
#pragma once

#include <cstdint>

namespace scripts::camerascripts {

// The aim (dx, dy) pixels from the player (negative: left, up), for the
// single player or for both players of a two-player level, with the
// camera's update asked for.
void setDisplacement(int32_t dx, int32_t dy);

void CamReset();
void CamN1();
void CamN2();
void CamN3();
void CamN4();
void CamN5();
void CamN6();
void CamN7();
void CamS1();
void CamS2();
void CamS3();
void CamS4();
void CamW1();
void CamW2();
void CamW3();
void CamW4();
void CamE1();
void CamE2();
void CamE3();
void CamE4();
void CamSW1();
void CamSW2();
void CamSW3();
void CamSW4();
void CamSE1();
void CamSE2();
void CamSE3();
void CamSE4();
void CamNW1();
void CamNW2();
void CamNW3();
void CamNW4();
void CamNE1();
void CamNE2();
void CamNE3();
void CamNE4();

}  // namespace scripts::camerascripts
