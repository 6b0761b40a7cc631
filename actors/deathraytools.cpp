#include "actors/deathraytools.h"

#include <algorithm>

#include "korri/modules.h"

namespace actors::deathraytools {

namespace {

struct ToolsState {
    int64_t impactUsers = 0;
    int64_t impactTimer = 0;
    bool operator==(const ToolsState&) const = default;
};
constinit ToolsState state;

constexpr int32_t kSegment = 32;
constexpr int32_t kThickness = 8;

// Starts of the segments along the beam, relative to the face: every 32
// pixels, the last one ending at the beam's length.
template <class Put>
void eachSegment(int32_t length, bool flipped, Put put) {
    if (length <= 0) return;
    for (int32_t along = 0; along < length; along += kSegment) {
        const int32_t start = std::max(0, std::min(along, length - kSegment));
        put(flipped ? -start - kSegment : start);
    }
}

}  // namespace

void moduleInit() { state = {}; }
WENDLE_MODULE(560, actors_deathraytools, moduleInit)
WENDLE_MODULE_STATE(actors_deathraytools, state)

void initDeathRayImpactHorizontal() { ++state.impactUsers; }
void initDeathRayImpactVertical() { ++state.impactUsers; }
void releaseDeathRayImpact() { state.impactUsers = std::max<int64_t>(state.impactUsers - 1, 0); }
void update() {
    if (state.impactUsers > 0) ++state.impactTimer;
}
int64_t impactUsers() { return state.impactUsers; }

void drawBeamHorizontal(const prop::SpriteWords& words, int32_t faceX, int32_t faceY, int32_t length, bool flipped,
                        bool) {
    const int32_t y = faceY - kThickness / 2;
    eachSegment(length, flipped, [&](int32_t dx) {
        if (!prop::offScreen(faceX + dx, y, kSegment, kThickness)) prop::putSprite(words, faceX + dx, y);
    });
}

void drawBeamVertical(const prop::SpriteWords& words, int32_t faceX, int32_t faceY, int32_t length, bool flipped,
                      bool) {
    const int32_t x = faceX - kThickness / 2;
    eachSegment(length, flipped, [&](int32_t dy) {
        if (!prop::offScreen(x, faceY + dy, kThickness, kSegment)) prop::putSprite(words, x, faceY + dy);
    });
}

}  // namespace actors::deathraytools
