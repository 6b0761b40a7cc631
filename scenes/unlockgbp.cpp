#include "scenes/unlockgbp.h"

#include "korri/modules.h"
#include "korri/platform.h"
#include "scenes/plainscreen.h"

namespace scenes::unlockgbp {

bool gbpDetected = false;
bool gbpUnlockAlreadyRun = false;
bool gbpSkipWarning = false;

namespace {
constexpr plainscreen::Look kLook = {0x4C13, 0x7FFF, 0x5294, 20};  // purple, white band low down

void show() {
    gbpUnlockAlreadyRun = true;
    plainscreen::show(kLook, "UnlockGBP");
}
void hide() {}
void update() {}
void draw() { plainscreen::draw(); }
}  // namespace

constexpr drune::scenes::SceneObj UnlockGBP = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(UnlockGBP)

void moduleInit() {
    const uint16_t saved = korriMem()->objPalMem[0];
    gbpDetected = (saved & 0xFF) != 0;
    gbpUnlockAlreadyRun = (saved >> 8) != 0;
    gbpSkipWarning = false;
}
WENDLE_MODULE(600, scenes_unlockgbp, moduleInit)

}  // namespace scenes::unlockgbp

void softResetSaveGbpState() {
    using namespace scenes::unlockgbp;
    korriMem()->objPalMem[0] = static_cast<uint16_t>((gbpDetected ? 1 : 0) | (gbpUnlockAlreadyRun ? 0x100 : 0));
}
