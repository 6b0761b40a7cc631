// What the collect procedures need of a part of the game not built yet: the
// second playable form's cloak.
//
// A stand-in until it lands: the cloak records its call. The issue that
// builds it replaces its body here with a call to its own.
#pragma once

namespace pickups::links {

// The second playable form turns cloaked (nothing in the first form).
void gainCloakIfPlayerRudodir();

namespace standin {
struct State {
    int cloaks = 0;
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();
}  // namespace standin

}  // namespace pickups::links
