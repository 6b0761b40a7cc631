// The new game's first look at the outpost: high in its clear sky the
// hero's ship falls as a burning streak with a dying whine, then the view
// tilts down past the far peaks to the observatory on its summit above the
// cloud sea, where the crash's glow billows up behind the summit and fades.
// The cloud sea drifts above the scene's match line and holds still below
// it; the near layers show only in a band that rises with the view. The
// script's last step passes to the outpost's level-view scene.
#pragma once

#include <cstdint>
#include <memory>

#include "drune/lib/lcoro.h"
#include "drune/scenes.h"
#include "drune/systems/sprites.h"
#include "drune/types.h"

namespace scenes::cutscene_ie_observatory_est {

inline constexpr int kPieces = 3;

// Script progress, for whoever watches the scene (tests, the storyboard).
enum Step : uint8_t {
    osOpening = 0,  // the sky, fading in
    osStreak = 1,   // the burning streak and its whine
    osTilt = 2,     // the view tilts down to the observatory
    osHold = 3,     // the view rests on the observatory
    osClosing = 4,
    osDone = 5,     // the successor has been asked for
};

struct Vars {
    int32_t frame = 0;
    int32_t flicker = 0;
    int32_t spread = 0, spreadVelocity = 0, spreadAcceleration = 0;  // 24.8 pixels
    int32_t alpha = 0;  // 0..256
    int32_t flickerAmount = 0;
    int32_t tilt = 0;   // frames into the tilt
    drune::systems::sprites::SpriteRef observatory, pieces[kPieces], effect;
    uint8_t step = osOpening;
};
extern std::unique_ptr<Vars> vars;

inline constexpr drune::types::Vec2i kCameraStart = {0, -500};
inline constexpr int kTiltFrames = 220;
inline constexpr int kStreakFrames = 50;

struct Layout {
    drune::types::Vec2i observatory, pieces[kPieces], effect;
    drune::types::Vec2i near, middle, far;  // layer offsets of BG1, BG2 above the match line, BG3
    int32_t matchLine;
    int32_t windowLeft, windowTop, windowRight, windowBottom;  // clipped to the screen
    uint16_t blendAlpha;
};
// Where everything stands for a camera centre (pixels) and the scene's
// record.
Layout layout(int32_t cx, int32_t cy, const Vars& t);
// The camera's height at frame t of the tilt.
int32_t tiltHeight(int t);

extern const drune::scenes::SceneObj Cutscene_IE_observatory_est;

// The scene's script: the view of the observatory, then the first level-view scene.
void ObservatoryEstScript(drune::lib::lcoro::Coro& coro);

}  // namespace scenes::cutscene_ie_observatory_est
