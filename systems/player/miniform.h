// The player's side of the mini form: shrinking into it, the growing and
// shrinking transitions drawn by the full-size sprite's scale, and growing
// back when its time is up. The single player and each two-player player
// (with its own shrunk form, actors/multiplayer/mdodarov.h) share the steps.
#pragma once

#include <cstdint>

#include "systems/actors.h"
#include "systems/player.h"
#include "systems/player/scripted.h"

namespace systems::player {

// The player's own steps a form's frame shares.
struct MiniFormSteps {
    void (*liquid)(State&);
    void (*rooms)(State&);
    void (*wrap)(State&);
    void (*camera)(State&);
    void (*shield)(State&);
};

// A player with a mini form: its record, the form (nil: none), its frames
// left small and the fade its flashes drive.
struct Shrunk {
    State& p;
    systems::actors::Actor* form;
    int64_t& timer;
    FadeFields fade;
};

// The rest of a shrunk player's frame: forced movement, Up under a talk
// arrow, the ride check, the body taken from the form again, the shield put
// away at a door, growing back.
struct ShrunkSteps {
    MiniFormSteps own;
    void (*forcedMovement)(State&);
    void (*talk)(State&);
    void (*ride)(State&);
    void (*followForm)(State&);
    void (*putShieldAway)(State&);
    bool (*unminimise)(State&);
};
// The frame of a shrunk player by its form's state (MiniState).
void updateShrunkFrame(const Shrunk& s, int formState, const ShrunkSteps& steps);

// Body, speed, facing and centre from the form, as its state says (the
// sprite's shrinking ended once the form is active).
void copyFromForm(const Shrunk& s);

// The single player's form frame.
void updateMiniFormFrame(const MiniFormSteps& steps);

// The shrink ray came back: the mini form appears at the body's centre.
void minimise();
// Body, speed, facing and centre from the mini form, as its state says.
void copyFromMiniForm();
// Back to full size, unless the room around the mini body is too tight.
void unminimise();

// What shrinking and growing share: the white flash and its end, the jolt
// (a freeze and a shake), the figure's parameter at the body's centre.
void shrinkFlash(const FadeFields& fade);
void endShrinkFlash(const FadeFields& fade);
void shrinkJolt();
uint32_t miniFormParam(const State& p);
// Growing back: the full body tried around the small one (pushed out of the
// ground with (0, firstPushY), then (0, 256)); false, the small body kept
// and at least 180 frames more small, when the second push moved it or a
// cell of kind 122 overlaps it; true, the outro begun with sound 170, the
// flash and the jolt.
bool growBack(const Shrunk& s, int32_t firstPushY);

}  // namespace systems::player
