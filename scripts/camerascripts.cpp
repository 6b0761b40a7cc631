/*
 * Turns a displacement in pixels into 24.8 fixed point and hands it to the players one by one. The
 * triggers are thin wrappers that differ in the pair they pass. A new displacement replaces the
 * last instead of adding to it, so CamN2 after CamN4 leaves the aim 16 px up, not 48.
 */
#include "scripts/camerascripts.h"

#include "systems/multiplayer.h"

namespace scripts::camerascripts {

// The sign survives the scaling: CamN7's -60 is stored as -15360.
void setDisplacement(int32_t dx, int32_t dy) {
    for (int p = 0; p < systems::multiplayer::mplayerCount(); ++p)
        systems::multiplayer::mplayerSetCamCenterDisplacement(p, {dx * 256, dy * 256});
}

// North is up, west is left; 8 px a step, CamN7 60 px.
void CamReset() { setDisplacement(0, 0); }
void CamN1() { setDisplacement(0, -8); }
void CamN2() { setDisplacement(0, -16); }
void CamN3() { setDisplacement(0, -24); }
void CamN4() { setDisplacement(0, -32); }
void CamN5() { setDisplacement(0, -40); }
void CamN6() { setDisplacement(0, -48); }
// At the row's pace this would be 56 px, so the distance can't be worked out from the digit.
void CamN7() { setDisplacement(0, -60); }
void CamS1() { setDisplacement(0, 8); }
void CamS2() { setDisplacement(0, 16); }
void CamS3() { setDisplacement(0, 24); }
void CamS4() { setDisplacement(0, 32); }
void CamW1() { setDisplacement(-8, 0); }
void CamW2() { setDisplacement(-16, 0); }
void CamW3() { setDisplacement(-24, 0); }
void CamW4() { setDisplacement(-32, 0); }
void CamE1() { setDisplacement(8, 0); }
void CamE2() { setDisplacement(16, 0); }
void CamE3() { setDisplacement(24, 0); }
void CamE4() { setDisplacement(32, 0); }
// Diagonals take the full step on both axes, so this aims about 11 px away, not 8.
void CamSW1() { setDisplacement(-8, 8); }
void CamSW2() { setDisplacement(-16, 16); }
void CamSW3() { setDisplacement(-24, 24); }
void CamSW4() { setDisplacement(-32, 32); }
void CamSE1() { setDisplacement(8, 8); }
void CamSE2() { setDisplacement(16, 16); }
void CamSE3() { setDisplacement(24, 24); }
void CamSE4() { setDisplacement(32, 32); }
void CamNW1() { setDisplacement(-8, -8); }
void CamNW2() { setDisplacement(-16, -16); }
void CamNW3() { setDisplacement(-24, -24); }
void CamNW4() { setDisplacement(-32, -32); }
void CamNE1() { setDisplacement(8, -8); }
void CamNE2() { setDisplacement(16, -16); }
void CamNE3() { setDisplacement(24, -24); }
void CamNE4() { setDisplacement(32, -32); }

}  // namespace scripts::camerascripts
