/*
 * Moves app windows along one axis with a small state machine and holds the state shared by the
 * menu and its apps. A slide is set up by init from a style table, then update is called once a
 * frame until done reports true. The show and hide functions for logo and picker just set target
 * places; the scene and the picker do the moving.
 */
#include "scenes/pda/pdacommon.h"

#include "drune/audio/sounds.h"
#include "korri/modules.h"

namespace scenes::pda::pdacommon {

State state;

namespace {

constexpr int32_t px(int32_t pixels) { return pixels * 256; }

struct StyleRow {
    int32_t dx, dy;              // start offset from the position (entering styles)
    int32_t tx, ty;              // target offset from the position (leaving styles)
    int32_t speed, acceleration;
    uint8_t firstState;
};
// Even rows enter and odd rows leave. States 0 to 2 work on y, 3 to 5 on x.
constexpr StyleRow kStyles[6] = {
    {0, px(-132), 0, 0, 7680, -768, 0},    // drop in from above
    {0, 0, 0, px(-160), -4608, 0, 2},      // leave upwards
    {px(-240), 0, 0, 0, 15360, -1408, 3},  // enter from the left
    {0, 0, px(240), 0, 7680, 768, 5},      // leave to the right
    {px(240), 0, 0, 0, -15360, 1408, 3},   // enter from the right
    {0, 0, px(-240), 0, -7680, -768, 5},   // leave to the left
};

int sign(int32_t v) { return (v > 0) - (v < 0); }

// The three motions of one axis: approach (then settle), settle with a snap
// onto the target, and leave.
void approach(int32_t& c, int32_t target, PdaSlide* s, uint8_t settleState) {
    const int before = sign(target - c);
    c += s->speed;
    s->speed += s->acceleration;
    // Reaching or passing the target ends the approach. Dropping in covers 30, 27, 24, 21, 18 and
    // 15 pixels, so frame six stands 3 pixels past the 132; the speed, by then 3072, is cut to
    // 300.
    if (sign(target - c) != before) {
        s->state = settleState;
        s->speed = (s->speed * 25) >> 8;
    }
}

void settle(int32_t& c, int32_t target, PdaSlide* s) {
    const int before = sign(target - c);
    c += s->speed;
    const int toward = sign(target - c);
    // The pull towards the target is doubled while the window still moves away. After the drop-in
    // above it drifts to 1068, 856 and 388 past the target, then crosses it and snaps.
    s->speed += toward * (sign(s->speed) == toward ? 256 : 512);
    if (toward != before) {
        c = target;
        s->state = kSlideDone;
    }
}

void leave(int32_t& c, int32_t target, PdaSlide* s) {
    const int before = sign(target - c);
    c += s->speed;
    s->speed += s->acceleration;
    // No snap here: leaving upwards at 18 pixels a frame ends after nine frames, at 162 instead of
    // 160.
    if (sign(target - c) != before) s->state = kSlideDone;
}

}  // namespace

void init(PdaSlide* slide, uint8_t style, int32_t x, int32_t y) {
    const StyleRow& r = kStyles[style < 6 ? style : 0];
    slide->x = x + r.dx;
    slide->y = y + r.dy;
    slide->targetX = x + r.tx;
    slide->targetY = y + r.ty;
    slide->speed = r.speed;
    slide->acceleration = r.acceleration;
    slide->state = r.firstState;
}

void update(PdaSlide* s) {
    switch (s->state) {
        case 0: approach(s->y, s->targetY, s, 1); break;
        case 1: settle(s->y, s->targetY, s); break;
        case 2: leave(s->y, s->targetY, s); break;
        case 3: approach(s->x, s->targetX, s, 4); break;
        case 4: settle(s->x, s->targetX, s); break;
        case 5: leave(s->x, s->targetX, s); break;
        default: break;
    }
}

bool done(const PdaSlide* slide) { return slide->state == kSlideDone; }

void playCursorSound(int32_t rate) { drune::audio::playSound(47, rate, 256, 128); }

void playAppChangedSound() {
    drune::audio::playSound(state.altSfx ? 169 : 167, 1024, 256, 128);
    state.altSfx = !state.altSfx;
}

// The lock is a flag and not a count, so one clear undoes any number of sets.
void setInputLocked() { state.pdaInputLock = true; }
void clearInputLocked() { state.pdaInputLock = false; }

void showDaviVULogo() { state.daviVuLogoPosTarget = kLogoShown; }
void hideDaviVULogo() { state.daviVuLogoPosTarget = kLogoHidden; }
void showAppPicker() { state.appPickerTargetPos = kPickerShown; }
void hideAppPicker() { state.appPickerTargetPos = kPickerHidden; }

void moduleInit() { state = {}; }
WENDLE_MODULE(600, scenes_pda_pdacommon, moduleInit)
WENDLE_MODULE_STATE(scenes_pda_pdacommon, state)

}  // namespace scenes::pda::pdacommon
