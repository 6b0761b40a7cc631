// The player's side of the second playable form: becoming it, taking its
// body each frame and the frame of the player update while it lives.
#pragma once

#include "systems/player/miniform.h"

namespace systems::player {

// Becomes the second form: the player's sprite hidden, the form made at the
// body's centre facing the same way.
void rudodirise();
// Body, speed, facing and centre from the form.
void copyFromSecondForm();
// The form's frame of the player update, by whether it is alive (its state 0)
// or dead (1). The form shares the player's liquid, wrap and camera steps.
void updateSecondFormFrame(const MiniFormSteps& steps);
// The second form exists and is cloaked.
bool isInvisible();

}  // namespace systems::player
