/*
 * Two targets that drive a switch group when hit, built on one body, graphic and drawing routine.
 * The on-off target flips its group with each accepted hit, refuses hits during a cooldown and
 * follows the group when something else changes it. The other sets its group on at the first hit
 * and clears it in update, when its time or its flash has run out; a hit meanwhile restarts that
 * wait.
 */
#include "actors/switches/shootableswitch.h"

#include "actors/prop.h"
#include "actors/switches/groups.h"
#include "drune/audio.h"
#include "drune/objs.h"
#include "korri/graphics/gfxnames.h"
#include "systems/hitinfo.h"
#include "systems/world.h"

namespace actors::shootable_switch {

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace actorsys = systems::actors;
namespace group = actors::switches;
using systems::actors::dataOf;
using systems::actors::HitInfo;

constexpr uint16_t kGraphic = gfx::gfxShootableSwitch;
constexpr uint16_t kFlash = gfx::animShootableFlash, kTurnOn = gfx::animShootableTurnOn,
                   kOn = gfx::animShootableOn, kOff = gfx::animShootableOff;
constexpr int kAlignShift = 3;  // eight tiles at a multiple of eight
constexpr uint32_t kVFlip = 0x2000;
constexpr uint32_t kUpsideDown = 1u << 1;
constexpr uint32_t kTaken = 0, kRefused = 1;
constexpr int64_t kCooldown = 20;
constexpr int64_t kDespawnMargin = 60;
constexpr int32_t kDuckedLevel = 128, kFullLevel = 256, kFadeSpeed = 5;
enum Sfx : int32_t { sfxTick = 32, sfxOff = 121, sfxOn = 122 };

// ---- what the two kinds share

// The entity point is the centre of an 18 x 22 body.
void placeTarget(Actor* actor) {
    actor->body.x -= 9 * 256;
    actor->body.y -= 11 * 256;
    actor->body.w = 18;
    actor->body.h = 22;
}

// A 16 x 32 half and its mirror beside it, centred on the entity point.
void drawTarget(const Actor* actor, const prop::SpriteWords& w, const prop::AnimState& anim) {
    // Copied before the off-screen test, so a frame that starts while the target is out of view is
    // not missed.
    prop::copyFrameWhenStarted(w, kGraphic, anim);
    const auto s = prop::screenOf(actor);
    // The picture spans s.x - 7 to s.x + 24 and s.y - 5 to s.y + 26, so at x -25 or y -27 its last
    // pixel is at -1. Two free objects are needed, or neither half is drawn.
    if (s.x < -25 || s.x > 326 || s.y < -27 || s.y > 184 || drune::objs::objNum < 2) return;
    prop::putSprite(w, s.x - 7, s.y - 5);
    prop::SpriteWords right = w;
    right.attr1 |= prop::kHFlip;
    prop::putSprite(right, s.x + 9, s.y - 5);
}

void takeGraphics(prop::SpriteWords& w, const prop::AnimState& anim) {
    prop::takeGraphics(w, kGraphic, kAlignShift);
    prop::copyFrame(w, kGraphic, prop::graphicFrame(anim));
}

void sound(int32_t id) { drune::audio::playSound(id, 1024, 256, 128); }

// ---- ShootableOnOffSwitch

struct OnOffTarget {
    static constexpr const ActorImpl* kind = &ShootableOnOffSwitchImpl;

    prop::SpriteWords words{};
    prop::AnimState anim{};
    int64_t group = 0;
    bool on = false;
    int64_t cooldown = 0;    // frames in which hits are refused
    int64_t flagIndex = -1;  // bit of the save's switchFlags, -1: none
};

const char* onOffName() { return "ShootableOnOffSwitch"; }

void onOffCreate(Actor* actor, uint32_t param) {
    OnOffTarget& t = actorsys::startData<OnOffTarget>(actor);
    placeTarget(actor);
    actor->flags = actorsys::afShootable | actorsys::afSlashable | actorsys::afNeverDespawn;
    t.group = group::ofParam(param);
    t.flagIndex = group::savedFlagIndex(param);
    // The start state comes from the group itself, not from the saved flag, and shows without a
    // flash.
    t.on = world::switchIsOn(static_cast<int>(t.group));
    prop::startAnim(t.anim, t.on ? kOn : kOff);
    t.words = prop::spriteWords(kGraphic, 2);
    if (param & kUpsideDown) t.words.attr1 |= kVFlip;
    takeGraphics(t.words, t.anim);
}

void onOffDestroy(Actor* actor) { prop::giveGraphics(dataOf<OnOffTarget>(actor).words, kGraphic); }

uint32_t onOffHit(Actor* actor, const HitInfo*) {
    OnOffTarget& t = dataOf<OnOffTarget>(actor);
    if (t.cooldown > 0) return kRefused;
    t.on = !t.on;
    world::setSwitch(static_cast<int>(t.group), t.on);
    prop::startAnim(t.anim, t.on ? kTurnOn : kFlash);
    sound(t.on ? sfxOn : sfxOff);
    t.cooldown = kCooldown;
    group::setSavedFlag(t.flagIndex, t.on);
    return kTaken;
}

void onOffUpdate(Actor* actor) {
    OnOffTarget& t = dataOf<OnOffTarget>(actor);
    prop::intoPlayersUniverse(actor);
    // Always kept alive by the spawner, it goes by itself once well away.
    const drune::types::Vec2f centre = {actor->body.x + actor->body.w * 128, actor->body.y + actor->body.h * 128};
    if (world::canDespawn(centre, kDespawnMargin)) {
        actorsys::destroyActor(actor);
        return;
    }
    drune::anims::update(t.anim);
    // After an accepted hit, 20 updates bring this to 0, and only then is another hit taken.
    if (t.cooldown > 0) --t.cooldown;
    // Reads the group back so that the next hit flips its real state, even after another switch
    // changed it.
    t.on = world::switchIsOn(static_cast<int>(t.group));
    const uint16_t shown = prop::animId(t.anim);
    if (shown == kFlash || shown == kTurnOn) {
        // The group is not compared with the picture until the flash or turn-on ends, and that end
        // picks the look from the group as it is then.
        if (prop::animFinished(t.anim)) prop::startAnim(t.anim, t.on ? kOn : kOff);
    } else if (shown == kOn && !t.on) {
        prop::startAnim(t.anim, kOff);  // changed elsewhere: no flash
    } else if (shown == kOff && t.on) {
        prop::startAnim(t.anim, kOn);
    }
}

void onOffDraw(Actor* actor) {
    const OnOffTarget& t = dataOf<OnOffTarget>(actor);
    drawTarget(actor, t.words, t.anim);
}

void onOffResume(Actor* actor) {
    OnOffTarget& t = dataOf<OnOffTarget>(actor);
    takeGraphics(t.words, t.anim);
}

// ---- ShootableSwitch

struct Target {
    static constexpr const ActorImpl* kind = &ShootableSwitchImpl;

    prop::SpriteWords words{};
    prop::AnimState anim{};
    int64_t counter = 0;   // frames left of a timed activation
    int64_t duration = 0;  // frames; 0: momentary
    int64_t group = 0;
    bool active = false;
};

const char* name() { return "ShootableSwitch"; }

void create(Actor* actor, uint32_t param) {
    Target& t = actorsys::startData<Target>(actor);
    placeTarget(actor);
    actor->flags = actorsys::afShootable | actorsys::afSlashable;
    prop::startAnim(t.anim, kOff);
    // Bits 2-10 in units of 8 frames: 5 gives 40 frames, the largest value 511 gives 4088, and 0
    // makes the switch momentary.
    t.duration = static_cast<int64_t>(param >> 2 & 511) * 8;
    t.group = group::ofParam(param);
    t.words = prop::spriteWords(kGraphic, 2);
    takeGraphics(t.words, t.anim);
}

void destroy(Actor* actor) { prop::giveGraphics(dataOf<Target>(actor).words, kGraphic); }

void duck(int32_t level) { drune::audio::setMusicFade(kFadeSpeed, level); }

// A hit (re)starts the time or the flash; the first one sets the group.
uint32_t hit(Actor* actor, const HitInfo*) {
    Target& t = dataOf<Target>(actor);
    // Runs on every hit, also while active, so a timed switch starts again from its full duration
    // and a momentary one from the start of its flash.
    if (t.duration > 0) {
        prop::startAnim(t.anim, kOn);
        t.counter = t.duration;
    } else {
        prop::startAnim(t.anim, kFlash);
    }
    // While active the group is already set; leaving here keeps the sound and the music ducking to
    // the first hit.
    if (t.active) return kTaken;
    world::setSwitch(static_cast<int>(t.group), true);
    sound(sfxOn);
    // The actor has to live until deactivate has turned the group off.
    actor->flags |= actorsys::afNeverDespawn;
    t.active = true;
    if (t.duration > 0) duck(kDuckedLevel);
    return kTaken;
}

void deactivate(Actor* actor, Target& t) {
    t.active = false;
    world::setSwitch(static_cast<int>(t.group), false);
    sound(sfxOff);
    prop::startAnim(t.anim, kOff);
    actor->flags &= ~actorsys::afNeverDespawn;
    // Mirrors the condition in hit, so the music is raised only by a switch that lowered it.
    if (t.duration > 0) duck(kFullLevel);
}

void update(Actor* actor) {
    Target& t = dataOf<Target>(actor);
    prop::intoPlayersUniverse(actor);
    if (t.counter > 0) {
        // Tested before the decrement, so a duration of 80 ticks at 64 and 32, and a duration
        // below 32 stays silent.
        if (t.counter % 32 == 0) drune::audio::playSound(sfxTick, 1024, 192, 128);
        --t.counter;
    }
    drune::anims::update(t.anim);
    if (!t.active) return;
    // A timed switch set to 40 ends on the 40th update after its last hit. A momentary one ends
    // with its flash, so the animation is stepped before this test.
    const bool over = t.duration > 0 ? t.counter <= 0 : prop::animFinished(t.anim);
    if (over) deactivate(actor, t);
}

void draw(Actor* actor) {
    const Target& t = dataOf<Target>(actor);
    drawTarget(actor, t.words, t.anim);
}

void resume(Actor* actor) {
    Target& t = dataOf<Target>(actor);
    takeGraphics(t.words, t.anim);
}

}  // namespace

constexpr ActorImpl ShootableOnOffSwitchImpl = {
    .getName = onOffName,
    .create = onOffCreate,
    .destroy = onOffDestroy,
    .update = onOffUpdate,
    .draw = onOffDraw,
    .suspend = onOffDestroy,
    .resume = onOffResume,
    .hit = onOffHit,
};

constexpr ActorImpl ShootableSwitchImpl = {
    .getName = name,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = destroy,
    .resume = resume,
    .hit = hit,
};

// Reads the record as a Target, so the actor must be a ShootableSwitch, not the on-off kind.
bool isTimed(Actor* actor) { return dataOf<Target>(actor).duration > 0; }

View viewOf(Actor* actor) {
    if (actor->impl == &ShootableOnOffSwitchImpl) {
        const OnOffTarget& t = dataOf<OnOffTarget>(actor);
        return {t.on, t.cooldown, prop::animId(t.anim)};
    }
    const Target& t = dataOf<Target>(actor);
    return {t.active, t.counter, prop::animId(t.anim)};
}

}  // namespace actors::shootable_switch
