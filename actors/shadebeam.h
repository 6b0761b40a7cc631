// The shade beam: a translucent shaft of light standing from a floor line to
// the top of the screen, a column of 32 x 32 pieces squeezed sideways to the
// beam's width. Its owner opens the shared picture before it makes beams and
// closes it when it goes; it then widens, narrows and moves each beam
// itself, or lets one open, stay and close on its own.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "systems/actors.h"

namespace actors::shadebeam {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ShadeBeamImpl;

enum BeamState : uint8_t {
    sbHeld = 0,     // its owner drives it
    sbOpening = 1,  // widens 16 a frame to full width
    sbOpen = 2,     // stays for its timer
    sbClosing = 3,  // narrows 16 a frame, then is gone
};

inline constexpr int32_t kFullWidth = 256;

struct State {
    bool shadeBeamsOpened = false;
    prop::SpriteWords shadeBeamObj{};
    bool operator==(const State&) const = default;
};
extern State state;

// The shared picture: loaded once however often it is opened.
void openShadeBeams();
void closeShadeBeams();
// The same on another owner's flag and template (the tentacle-core fights
// keep a twin of their own).
void openShadeBeams(bool& opened, prop::SpriteWords& tmpl);
void closeShadeBeams(bool& opened, const prop::SpriteWords& tmpl);
// The blend that makes the beams translucent over everything behind them.
void setShadeBeamBlending();

// The owner's hand on a beam: its foot (world pixels), its width (256 the
// full 32 pixels) and its state.
void setBottomY(Actor* beam, int64_t y);
void setWidth(Actor* beam, int32_t width);
void setState(Actor* beam, uint8_t state);

// A column of the template's pieces centred on world x (24.8) from a foot
// at world y (pixels) up past the top of the screen, squeezed to `width`:
// one affine matrix for the column.
void drawColumn(const prop::SpriteWords& tmpl, int32_t centreX, int64_t footY, int32_t width);
// The same column with its lowest piece's top at screen row firstY.
void drawColumnFrom(const prop::SpriteWords& tmpl, int32_t centreX, int64_t firstY, int32_t width);

// What tests read.
struct View {
    uint8_t state;
    int64_t timer;
    int32_t width;
    int64_t bottomY;
};
View view(Actor* beam);

void moduleInit();

}  // namespace actors::shadebeam
