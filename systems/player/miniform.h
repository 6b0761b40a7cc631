// The player's side of the mini form: shrinking into it, the growing and
// shrinking transitions drawn by the full-size sprite's scale, and growing
// back when its time is up.
#pragma once

namespace systems::player {

// The mini form's frame of the player update, by the mini form's state.
// `steps` are the player's own steps the form shares.
struct MiniFormSteps {
    void (*liquid)();
    void (*rooms)();
    void (*wrap)();
    void (*camera)();
    void (*shield)();
};
void updateMiniFormFrame(const MiniFormSteps& steps);

// The shrink ray came back: the mini form appears at the body's centre.
void minimise();
// Body, speed, facing and centre from the mini form, as its state says.
void copyFromMiniForm();
// Back to full size, unless the room around the mini body is too tight.
void unminimise();

}  // namespace systems::player
