#include "systems/world_links.h"

#include "drune/translations/translations.h"
#include "wendle/savedata.h"

namespace systems::world::links {

namespace standin {
int visitingChecks = 0;
int toastCount = 0;
Toast lastToast = {};
bool instantShowToast = false;
Bounds farBounds = {};

void reset() {
    visitingChecks = toastCount = 0;
    lastToast = {};
    instantShowToast = false;
    farBounds = {};
}
}  // namespace standin

void checkVisitingAchievements() { ++standin::visitingChecks; }

bool canUseMCheckpointData() { return false; }
void loadMCheckpointData() {}

void showToast(uint32_t duration, const char* text, bool, uint8_t tag, uint8_t icon) {
    ++standin::toastCount;
    standin::lastToast = {duration, text, tag, icon};
}

void showSavingToast(uint16_t duration) { showToast(duration, drune::translations::getText(txtSaving), false, 1, 2); }

void setInstantShowToast() { standin::instantShowToast = true; }

void setSavePoint(uint32_t point) { savedata::sav.savePoint = static_cast<uint16_t>(point); }

bool canDespawn(int64_t x, int64_t y, int64_t margin) {
    const standin::Bounds& b = standin::farBounds;
    return x < b.left - margin || x > b.right + margin || y < b.top - margin || y > b.bottom + margin;
}

}  // namespace systems::world::links
