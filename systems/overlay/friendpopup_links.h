// What the friend card shares with an area visual that owns the
// horizontal-blank handler: the flag telling the card so, and whether the
// card's split layout is applied (then the visual's handler runs the split
// layout's handler after its own). Stand-ins until the friend card lands:
// the flag is kept, the card is never applied unless a test says so.
#pragma once

#include <cstdint>

namespace systems::overlay::friendpopup {

struct LinksState {
    uint8_t friendCardStatIrqOverride = 0;  // 1: an area visual owns the horizontal-blank handler
    bool statIrqApplied = false;            // stand-in answer of getFriendCardStatIrqApplied
    bool operator==(const LinksState&) const = default;
};
extern LinksState linksState;
inline constexpr auto& friendCardStatIrqOverride = linksState.friendCardStatIrqOverride;

// True while the friend card's per-line effect is applied.
bool getFriendCardStatIrqApplied();

void moduleInit();

}  // namespace systems::overlay::friendpopup
