/*
 * Keeps the record of the running game and the small helpers around it: input tests, edits to a
 * label's sprite words and the lookup of the hooked fish.
 */
#include "minigames/fishinggame/fishing_constants.h"

#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"

namespace minigames::fishinggame {

constinit ConstantsState constantsState;

bool keyHeld(gameinput::GameKey k) { return (gameinput::controls[0].keysNow >> k) & 1; }

bool padHeld(hw::GamepadButton b) {
    const hw::HostServiceTable& s = korriMem()->services;
    const hw::Gamepad* pad = s.getGamepad ? s.getGamepad(0) : nullptr;
    // b is tested first because shifting a 32-bit 1 by 32 or more is undefined.
    return pad && b < 32 && (pad->buttons & 1u << b);
}

void placeLabel(drune::labels::Label& label, int32_t x, int32_t y) {
    // x fills the high half and the low half is kept. The 16-bit cast wraps a negative x, so -4 is
    // stored as 0xFFFC.
    label.attr1 = (label.attr1 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16;
    setLabelY(label, y);
}

void setLabelY(drune::labels::Label& label, int32_t y) {
    label.attr0 = (label.attr0 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
}

void setLabelBank(drune::labels::Label& label, int bank) {
    label.attr2 = (label.attr2 & ~actors::prop::kBankMask) | static_cast<uint32_t>(bank) << 16;
}

int32_t randomPointInHorizontalBounds() { return 100 + korri::utils::randomBelow(221); }

Fish* getHookedFish(FishingGameRecord* g) {
    const int64_t i = g->hook.fishIndex;
    // An index below 0 or past fishCount gives null, so callers must test the result.
    return i >= 0 && i < g->fishCount ? &g->fish[i] : nullptr;
}

namespace {
void moduleInit() { constantsState = {}; }
}  // namespace
WENDLE_MODULE(540, minigames_fishinggame_fishing_constants, moduleInit)
WENDLE_MODULE_STATE(minigames_fishinggame_fishing_constants, constantsState)

}  // namespace minigames::fishinggame
