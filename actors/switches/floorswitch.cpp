/*
 * Two kinds of floor plate that set a switch group of the level when pressed. The first holds its
 * group on while pressed or for a set time and then lets it go; the second sets its group on or
 * off and stays down until the group changes by other means. In both, update gathers the presses,
 * carryPress waits for running scripts and lets the entity's procedure go first, and then the
 * group is set through world::setSwitch. The second namespace borrows its placing, standing test,
 * drawing and graphics handling from the first. Plates of one group share nothing but the group's
 * state in the world, which they read back from there.
 */
#include "actors/switches/floorswitch.h"

#include "actors/prop.h"
#include "actors/switches/groups.h"
#include "drune/audio.h"
#include "drune/objs.h"
#include "korri/graphics/gfxnames.h"
#include "systems/cutscene.h"
#include "systems/multiplayer.h"
#include "systems/playerinput.h"
#include "systems/world.h"

namespace actors::floor_switch {

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace actorsys = systems::actors;
namespace group = actors::switches;
using systems::actors::dataOf;

using Proc = void (*)();

// ---- what the two plates share

constexpr uint32_t kInvisible = 1u << 31;
constexpr int kAlignShift = 1;  // two tiles, at an even tile
enum Sfx : int32_t { sfxTick = 32, sfxPress = 33 };

// The entity point is 3 px above the top centre of a 22 x 2 body.
void placePlate(Actor* actor) {
    // An entity at pixel (100, 50) gets a body from x 89 to 110 with its top at 53.
    actor->body.x -= 11 * 256;
    actor->body.y += 3 * 256;
    actor->body.w = 22;
    actor->body.h = 2;
}

// A player on the floor whose feet are within the plate's two rows and the
// five above them, and who overlaps it sideways.
bool standsOn(const drune::types::Body& p, bool onFloor, const Actor* plate) {
    if (!onFloor) return false;
    const int64_t px = p.x >> 8, bottom = (p.y >> 8) + p.h;
    const int64_t sx = plate->body.x >> 8, sy = plate->body.y >> 8;
    // With the plate's top at 100 the player's bottom edge may be 101 to 106: 106 - 5 = 101 is
    // still below 102, and 100 itself fails. Sideways, touching edges do not count as overlap.
    return px < sx + plate->body.w && px + p.w > sx && bottom - 5 < sy + plate->body.h && bottom > sy;
}

bool aPlayerStandsOn(const Actor* plate) {
    for (int i = 0; i < systems::multiplayer::mplayerCount(); ++i) {
        const auto f = systems::multiplayer::mplayerFields(i);
        if (standsOn(f.body, f.onFloor, plate)) return true;
    }
    return false;
}

// The plate is one 16 x 8 picture and its mirror beside it, 32 px wide,
// centred on the body; `rise` lifts it above the body's top.
void drawPlate(const Actor* actor, const prop::SpriteWords& w, uint16_t graphic, const prop::AnimState& anim,
               int32_t rise, int32_t yMin, int32_t yMax) {
    if (graphic == 0) return;
    prop::copyFrameWhenStarted(w, graphic, anim);
    const auto s = prop::screenOf(actor);
    // The pair covers s.x - 5 to s.x + 26, so at -28 it has just left the screen on the left and
    // at 325 on the right. Two free objects are required up front, so half a plate is never drawn.
    if (s.x < -27 || s.x > 324 || s.y < yMin || s.y > yMax || drune::objs::objNum < 2) return;
    prop::SpriteWords left = w;
    // The flip bit is forced both ways, so the two halves mirror each other whatever the incoming
    // words hold.
    left.attr1 &= ~prop::kHFlip;
    prop::putSprite(left, s.x - 5, s.y - rise);
    prop::SpriteWords right = w;
    right.attr1 |= prop::kHFlip;
    prop::putSprite(right, s.x + 11, s.y - rise);
}

// Tiles and palette while resumed (none for an invisible plate), with the
// current frame in them.
void takePlateGraphics(prop::SpriteWords& w, uint16_t graphic, const prop::AnimState& anim) {
    prop::takeGraphics(w, graphic, kAlignShift);
    prop::copyFrame(w, graphic, prop::graphicFrame(anim));
}

void showLook(prop::AnimState& anim, uint16_t id) { prop::startAnim(anim, id); }
void keepLook(prop::AnimState& anim, uint16_t id) {
    // For callers that run on every update: starting the animation again each time would hold it
    // at its beginning.
    if (prop::animId(anim) != id) prop::startAnim(anim, id);
}

// A plate that despawned in the middle of a press or a timed activation could not finish it, so
// the flag stays on for that long.
void keepAlive(Actor* actor, bool on) {
    if (on)
        actor->flags |= actorsys::afNeverDespawn;
    else
        actor->flags &= ~actorsys::afNeverDespawn;
}

// ---- Switch

constexpr uint16_t kGraphic = gfx::gfxFloorSwitch;
constexpr uint16_t kUp = gfx::animSwitchUp, kDown = gfx::animSwitchDown;
constexpr uint32_t kMomentary = 1u << 16, kCellPressed = 1u << 29;
constexpr int32_t kDuckedLevel = 128, kFullLevel = 256, kFadeSpeed = 5;

// update reads the two flags as a state: neither is at rest, pressing is down but waiting for
// scripts or the procedure, and activated alone is holding the group on.
struct Switch {
    static constexpr const ActorImpl* kind = &SwitchImpl;

    prop::SpriteWords words{};
    prop::AnimState anim{};
    bool pressing = false;
    bool activated = false;
    bool pressedByActor = false;
    bool cellPress = false;
    bool momentary = false;
    uint8_t procState = 0;  // 1: the procedure was called, its script has not ended
    int64_t counter = 0;    // frames left of the activation
    int64_t duration = 0;   // frames; 0 holds only while pressed
    int64_t group = 0;
    Proc proc = nullptr;
};

uint16_t graphicOf(const Actor* actor) { return (actor->flags & actorsys::afNoDraw) ? 0 : kGraphic; }

const char* getName() { return "Switch"; }

void create(Actor* actor, uint32_t param) {
    Switch& s = actorsys::startData<Switch>(actor);
    actor->flags = (param & kInvisible) ? uint32_t{actorsys::afNoDraw} : 0u;
    placePlate(actor);
    s.proc = prop::entityProc<Proc>(actor);
    showLook(s.anim, kUp);
    s.cellPress = param & kCellPressed;
    s.momentary = param & kMomentary;
    // Bits 2-10 count in steps of 8 frames: a field of 15 gives 120 frames, and the largest, 511,
    // gives 4088.
    s.duration = static_cast<int64_t>(param >> 2 & 511) * 8;
    s.group = group::ofParam(param);
    s.words = prop::spriteWords(kGraphic, 2);
    takePlateGraphics(s.words, graphicOf(actor), s.anim);
}

void destroy(Actor* actor) { prop::giveGraphics(dataOf<Switch>(actor).words, graphicOf(actor)); }

// A solid cell covers the point at the top centre of the body.
bool pressedByCell(const Actor* actor) {
    // 24.8 shifted by 12 is the 16 px cell and by 8 the pixel: x 25600 is pixel 100 in cell 6,
    // which starts at 96. The pixel is then tested against the cell's hitbox, since a cell need
    // not be filled completely.
    const int64_t x = actor->body.x + actor->body.w / 2 * 256, y = actor->body.y;
    const int64_t cx = x >> 12, cy = y >> 12, probeX = x >> 8, probeY = y >> 8;
    const world::CellKind kind = world::cellAt(cx, cy);
    const world::PixelRect r = world::getCellHitbox(cx, cy, probeX, kind);
    const bool inside = probeX >= r.left && probeX < r.right && probeY >= r.top && probeY < r.bottom;
    return inside && (world::cellFlags[kind] & world::cfSolid);
}

// A player stands on some Switch of the group (this one included).
bool groupHeldByAPlayer(int64_t g) {
    for (Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a))
        if (a->impl == &SwitchImpl && dataOf<Switch>(a).group == g && aPlayerStandsOn(a)) return true;
    return false;
}

void rest(Actor* actor, Switch& s) {
    showLook(s.anim, kUp);
    s.pressing = false;
    s.activated = false;
    keepAlive(actor, false);
}

void startPress(Actor* actor, Switch& s) {
    s.pressing = true;
    showLook(s.anim, kDown);
    keepAlive(actor, true);
}

void activate(Switch& s) {
    s.pressing = false;
    s.activated = true;
    world::setSwitch(static_cast<int>(s.group), true);
    if (s.duration > 0) drune::audio::setMusicFade(kFadeSpeed, kDuckedLevel);
    // The extra frame makes duration 0 work: the counter starts at 1, the first hold update takes
    // it to 0, and from there the group is released as soon as nothing presses.
    s.counter = s.duration + 1;
}

void deactivate(Actor* actor, Switch& s) {
    world::setSwitch(static_cast<int>(s.group), false);
    drune::audio::setMusicFade(kFadeSpeed, kFullLevel);
    rest(actor, s);
}

// The press waits for scripts and for the entity's procedure, then sets the group.
void carryPress(Actor* actor, Switch& s, bool pressedNow) {
    if (systems::cutscene::scriptInProgress()) return;
    // A momentary plate left before its press went through comes back up without setting the
    // group; other plates carry the press on with nobody on them.
    if (!pressedNow && s.momentary) {
        rest(actor, s);
        return;
    }
    if (s.proc) {
        // The procedure is called once and the update ends there. The script test above then holds
        // the press back until a script the procedure started is over, and the next pass clears
        // procState and activates.
        if (s.procState == 0) {
            s.proc();
            s.procState = 1;
            return;
        }
        s.procState = 0;
    }
    activate(s);
}

void holdActivation(Actor* actor, Switch& s, bool pressedNow, bool groupHeld) {
    // While input is locked the countdown stands still, so a cutscene does not use up the player's
    // time.
    if (systems::playerinput::inputLock != 0) return;
    if (s.counter > 0) {
        if (groupHeld) {
            // Someone on any plate of the group keeps the time full, so the countdown begins when
            // the last player steps off.
            s.counter = s.duration + 1;
        } else {
            // A duration of 120 counts from 121 and ticks at 96, 64 and 32.
            if (s.counter % 32 == 0) drune::audio::playSound(sfxTick, 1024, 204, 128);
            --s.counter;
        }
    }
    // Time running out is not enough: a plate still pressed holds its group until the press ends.
    if (s.counter <= 0 && !pressedNow) deactivate(actor, s);
}

void update(Actor* actor) {
    Switch& s = dataOf<Switch>(actor);
    bool pressedNow = s.cellPress && pressedByCell(actor);
    if (s.pressedByActor || aPlayerStandsOn(actor)) pressedNow = true;
    // A press by an actor lasts for one update, so an actor that rests on the plate has to call
    // pressFromActor again each frame.
    s.pressedByActor = false;
    bool groupHeld = false;
    if (world::isMultiplayerMode()) {
        // Another switch or a script holds the group: this one stays down
        // and cannot be pressed meanwhile.
        if (!world::switchIsOn(static_cast<int>(s.group))) {
            keepLook(s.anim, kUp);
        } else if (!s.activated) {
            s.pressing = false;
            keepLook(s.anim, kDown);
            pressedNow = false;
        }
        groupHeld = groupHeldByAPlayer(s.group);
    }
    if (!s.pressing && !s.activated) {
        if (pressedNow) {
            drune::audio::playSound(sfxPress, 1024, 256, 128);
            startPress(actor, s);
            // Carried on at once: with no script running and no procedure, the group is set in the
            // same update as the press.
            carryPress(actor, s, pressedNow);
        }
    } else if (s.pressing) {
        carryPress(actor, s, pressedNow);
    } else {
        holdActivation(actor, s, pressedNow, groupHeld);
    }
    drune::anims::update(s.anim);
}

void draw(Actor* actor) {
    const Switch& s = dataOf<Switch>(actor);
    drawPlate(actor, s.words, graphicOf(actor), s.anim, 5, -3, 184);
}

// destroy does nothing but give back the graphics, so it serves here as well; the press state and
// the counter stay in the actor for resume.
void suspend(Actor* actor) { destroy(actor); }

void resume(Actor* actor) {
    Switch& s = dataOf<Switch>(actor);
    takePlateGraphics(s.words, graphicOf(actor), s.anim);
}

}  // namespace

constexpr ActorImpl SwitchImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

// Skips the sound and the check for somebody standing there. The press is carried on by the next
// update, where a momentary plate that nothing presses comes up again.
void autoPress(Actor* actor) { startPress(actor, dataOf<Switch>(actor)); }

void finishImmediately(Actor* actor) {
    Switch& s = dataOf<Switch>(actor);
    // The release itself is left to the next hold update, so a plate that is still pressed stays
    // active.
    if (s.activated) s.counter = 0;
}

void pressFromActor(Actor* actor) { dataOf<Switch>(actor).pressedByActor = true; }

View viewOf(Actor* actor) {
    const Switch& s = dataOf<Switch>(actor);
    return {s.pressing, s.activated, s.procState, s.counter, prop::animId(s.anim)};
}

}  // namespace actors::floor_switch

namespace actors::on_off_switch {

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace actorsys = systems::actors;
namespace group = actors::switches;
using systems::actors::dataOf;
using floor_switch::Proc;

constexpr uint16_t kGraphic = gfx::gfxOnOffSwitch;
constexpr uint16_t kUp = gfx::animOnOffSwitchUp, kDown = gfx::animOnOffSwitchDown;
constexpr uint32_t kOffSwitch = 1u << 16;

// done mirrors the world's group state and is not a timer or a latch of its own; followGroup
// brings it back in line when something else switches the group.
struct OnOffSwitch {
    static constexpr const ActorImpl* kind = &OnOffSwitchImpl;

    prop::SpriteWords words{};
    prop::AnimState anim{};
    bool pressing = false;
    bool done = false;  // down: the group is in the state this switch sets
    bool pressedByActor = false;
    bool offSwitch = false;
    int64_t group = 0;
    int64_t flagIndex = -1;  // bit of the save's switchFlags, -1: none
    uint8_t procState = 0;
    Proc proc = nullptr;
};

uint16_t graphicOf(const Actor* actor) { return (actor->flags & actorsys::afNoDraw) ? 0 : kGraphic; }

const char* getName() { return "OnOffSwitch"; }

void create(Actor* actor, uint32_t param) {
    OnOffSwitch& s = actorsys::startData<OnOffSwitch>(actor);
    actor->flags = (param & floor_switch::kInvisible) ? actorsys::afNoDraw | actorsys::afNotObstacle : 0;
    floor_switch::placePlate(actor);
    s.group = group::ofParam(param);
    s.offSwitch = param & kOffSwitch;
    s.flagIndex = group::savedFlagIndex(param);
    s.proc = prop::entityProc<Proc>(actor);
    // Down means the group already is as this switch would set it. With the group on, an on switch
    // starts down (true != false) and an off switch up (true != true).
    s.done = world::switchIsOn(static_cast<int>(s.group)) != s.offSwitch;
    floor_switch::showLook(s.anim, s.done ? kDown : kUp);
    s.words = prop::spriteWords(kGraphic, 2);
    floor_switch::takePlateGraphics(s.words, graphicOf(actor), s.anim);
}

void destroy(Actor* actor) { prop::giveGraphics(dataOf<OnOffSwitch>(actor).words, graphicOf(actor)); }

void startPress(Actor* actor, OnOffSwitch& s) {
    s.pressing = true;
    floor_switch::showLook(s.anim, kDown);
    floor_switch::keepAlive(actor, true);
}

// The group follows this switch: on (an off switch: off), kept in the save
// when it has a flag.
void complete(Actor* actor, OnOffSwitch& s) {
    s.pressing = false;
    s.done = true;
    // The result now lives in the world's group and perhaps in the save, so the plate may despawn;
    // create works out done again from the group.
    floor_switch::keepAlive(actor, false);
    world::setSwitch(static_cast<int>(s.group), !s.offSwitch);
    group::setSavedFlag(s.flagIndex, !s.offSwitch);
}

// Outside scripts: the entity's procedure first, once its script has ended
// the press completes.
void carryPress(Actor* actor, OnOffSwitch& s) {
    if (s.proc) {
        if (s.procState == 0) {
            floor_switch::keepAlive(actor, true);
            s.proc();
            s.procState = 1;
            return;
        }
        // The script has ended by now, as update calls this outside scripts only; resetting
        // procState lets a later press call the procedure again.
        if (s.procState != 1) return;
        s.procState = 0;
    }
    complete(actor, s);
}

// The switch shows the group's state when it changes by other means.
void followGroup(OnOffSwitch& s) {
    const bool on = world::switchIsOn(static_cast<int>(s.group));
    // The same rule as in create, with the look restarted only when done changes, so this can run
    // on every update.
    if (s.done && on == s.offSwitch) {
        s.done = false;
        floor_switch::showLook(s.anim, kUp);
    } else if (!s.done && on != s.offSwitch) {
        s.done = true;
        floor_switch::showLook(s.anim, kDown);
    }
}

void update(Actor* actor) {
    OnOffSwitch& s = dataOf<OnOffSwitch>(actor);
    const bool pressedNow = s.pressedByActor || floor_switch::aPlayerStandsOn(actor);
    s.pressedByActor = false;
    // A plate that is down ignores presses, so standing on it does not set the group again; it can
    // be pressed once followGroup has raised it.
    if (!s.pressing && !s.done && pressedNow) {
        drune::audio::playSound(floor_switch::sfxPress, 1024, 256, 128);
        startPress(actor, s);
    }
    // A press waiting for a script lands in the second branch, so the plate keeps following its
    // group meanwhile.
    if (s.pressing && !systems::cutscene::scriptInProgress())
        carryPress(actor, s);
    else
        followGroup(s);
    drune::anims::update(s.anim);
}

void draw(Actor* actor) {
    const OnOffSwitch& s = dataOf<OnOffSwitch>(actor);
    floor_switch::drawPlate(actor, s.words, graphicOf(actor), s.anim, 6, -2, 185);
}

void suspend(Actor* actor) { destroy(actor); }

void resume(Actor* actor) {
    OnOffSwitch& s = dataOf<OnOffSwitch>(actor);
    floor_switch::takePlateGraphics(s.words, graphicOf(actor), s.anim);
}

}  // namespace

constexpr ActorImpl OnOffSwitchImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

// No test of done here: a plate that is already down goes through the whole press again, procedure
// included, from the next update outside scripts.
void autoPress(Actor* actor) { startPress(actor, dataOf<OnOffSwitch>(actor)); }

void pressFromActor(Actor* actor) { dataOf<OnOffSwitch>(actor).pressedByActor = true; }

View viewOf(Actor* actor) {
    const OnOffSwitch& s = dataOf<OnOffSwitch>(actor);
    return {s.pressing, s.done, s.procState, prop::animId(s.anim)};
}

}  // namespace actors::on_off_switch
