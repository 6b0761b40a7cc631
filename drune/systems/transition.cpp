/*
 * Runs one screen transition at a time, as a system whose update polls the fader or the circular
 * window until the effect has reached its end. open refuses while a record is held; otherwise it
 * starts the effect and registers the system, and the named entry points then adjust what it set
 * up, such as the fade speed or the focus. Once complete reports the end, sysUpdate settles the
 * window and drops the record before it calls the completion procedure, so that procedure can open
 * the next transition at once.
 */
#include "drune/systems/transition.h"

#include "drune/systems/circularwindow.h"
#include "drune/systems/fader.h"
#include "korri/modules.h"

namespace drune::systems::transition {

constinit TransitionState state;

namespace {

namespace cw = circularwindow;
constexpr int32_t kFadeSpeed = 25;
constexpr types::Vec2i kScreenCentre{160, 90};

// Closing is tested before the iris kind, so both kinds close down to radius 0. A limited opening
// ends at its own limit: 40 pixels are stored as 10240, and passing that value counts as well as
// meeting it.
bool complete(const Transition& t) {
    if (transitionKind == tkFade) return fader::fadeValue == fader::fadeTarget;
    const cw::CircularWindow* w = cw::circularWindowSys;
    if (!w) return true;  // the window went away under the transition
    if (t.closing) return w->radius == 0;
    if (transitionKind == tkCircle) return w->radius == cw::kFullRadius;
    return w->radius >= t.limit;
}

// Ends the window use of the transition's kind and drops the record.
void finish(Transition* t) {
    if (transitionKind == tkCircle) {
        if (cw::circularWindowSys) cw::circularWindowSys->procs->close(cw::circularWindowSys);
    } else if (transitionKind == tkLimitedCircle && cw::circularWindowSys) {
        if (t->closing)
            cw::circularWindowSys->procs->close(cw::circularWindowSys);
        else
            cw::circularWindowSys->mode = cw::cwWobbling;
    }
    t->onDone = nullptr;
    t->procs = nullptr;
    transitionSys = nullptr;
}

void sysUpdate(System* s) {
    auto* t = static_cast<Transition*>(s);
    if (!complete(*t)) return;
    // Set before finish closes the window, so the screen stays black once the iris no longer
    // covers it.
    if (t->closing) fader::setFade(256);
    // finish clears the record's pointer, so it is copied first.
    void (*onDone)() = t->onDone;
    finish(t);
    if (onDone) onDone();
}

void sysClose(System* s) { finish(static_cast<Transition*>(s)); }
const char* getName() { return "transitionSys"; }
constexpr SystemProcs transitionSys_Procs = {.update = sysUpdate, .close = sysClose, .getName = getName};

// Needs an open window; both callers make sure of one beforehand.
void startIris(bool closing, int32_t openingSpeed) {
    cw::CircularWindow* w = cw::circularWindowSys;
    if (closing) {
        w->mode = cw::cwClosing;
        w->radius = cw::kFullRadius;
        w->radiusSpeed = -2560;
    } else {
        w->mode = cw::cwOpening;
        w->radius = 0;
        w->radiusSpeed = openingSpeed;
        // At radius 0 the window hides the scene by itself, so the full fade left by an earlier
        // closing can be lifted here.
        fader::setFade(0);
    }
}

Transition* open(uint8_t kind, bool closing, void (*onDone)()) {
    if (transitionSys) return nullptr;
    auto* t = newSystem<Transition>(&transitionSys_Procs);
    t->order = 240;
    t->flags = sfSuspendable;
    transitionKind = kind;
    t->closing = closing;
    t->onDone = onDone;
    switch (kind) {
        case tkFade:
            if (closing)
                fader::fadeOut(kFadeSpeed, 0, false);
            else
                fader::fadeIn(kFadeSpeed, false);
            break;
        case tkCircle:
            // A limited opening may have left the window open and wobbling:
            // the iris takes that window over (following nothing, centred)
            // rather than stacking a second window on it.
            if (!cw::circularWindowSys) cw::open();
            cw::setFocus(static_cast<const types::Vec2i*>(nullptr));
            startIris(closing, 1792);
            cw::updateRadius();
            break;
        default:
            if (!cw::circularWindowSys) cw::open();
            cw::setFocus(kScreenCentre);
            startIris(closing, 1024);
            cw::updateRadius();
            break;
    }
    transitionSys = t;
    addSystem(t);
    return t;
}

}  // namespace

// open has already started the fade at kFadeSpeed, and this second call gives it the caller's
// speed. It is skipped when open refuses, which leaves a running transition alone.
void closingFade(int32_t speed, void (*onDone)()) {
    if (open(tkFade, true, onDone)) fader::fadeOut(speed, 0, false);
}

void openingFade(int32_t speed, void (*onDone)()) {
    if (open(tkFade, false, onDone)) fader::fadeIn(speed, false);
}

void closingCircle(void (*onDone)()) { open(tkCircle, true, onDone); }

// The focus is set after open, because open centres the window.
void closingCircle(void (*onDone)(), types::Vec2i point) {
    if (open(tkCircle, true, onDone)) cw::setFocus(point);
}

void openingCircle(void (*onDone)()) { open(tkCircle, false, onDone); }

void limitedOpeningCircle(void (*onDone)(), int32_t radius, const types::Vec2i* followed) {
    Transition* t = open(tkLimitedCircle, false, onDone);
    if (!t) return;
    t->limit = radius * 256;
    cw::setFocus(followed);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(290, drune_systems_transition, moduleInit)
WENDLE_MODULE_STATE(drune_systems_transition, state)

}  // namespace drune::systems::transition

bool openTransitionSys(uint8_t kind, bool closing, void (*onDone)()) {
    return drune::systems::transition::open(kind, closing, onDone) != nullptr;
}
