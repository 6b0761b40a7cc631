/*
 * Runs a tall creature whose head shoots up, opens its mouth, catches the player and sinks back,
 * with a static body piece and a puffing tail beside it. headUpdate steps the head through
 * resting, rising, top and sinking, by the level's rules or the scripted ones, and leaves position
 * and mouth frame for headDraw. headDraw puts the sprites and records their entry range and the
 * ground line, which davoOnVcount and davoOnVBlank use to hide and show them. The head's graphics
 * and both handlers are taken at create and resume and released at suspend and destroy.
 */
#include "actors/davo/davo.h"

#include <algorithm>
#include <cstdlib>

#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/irq.h"
#include "korri/kit/oam.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "wendle/main.h"

namespace actors::davo {

// Written by headDraw and by the two interrupt handlers. It holds a single entry range, so it can
// describe one drawn head at a time.
State state;

namespace {

namespace actorsys = systems::actors;
namespace gfx = korri::graphics;
namespace player = systems::player;
namespace camera = drune::systems::camera;
namespace rumbler = drune::systems::rumbler;
namespace audio = drune::audio;

constexpr uint16_t kJaw = gfx::gfxDavoJaw, kBackJaw = gfx::gfxDavoBackJaw, kHeadLeft = gfx::gfxDavoHeadLeft,
                   kHeadRight = gfx::gfxDavoHeadRight, kColumn = gfx::gfxDavoColumn, kTail = gfx::gfxDavoTail;
constexpr audio::Sfx kSfxMoving = 55, kSfxOpen = 62, kSfxPuff = 105;
constexpr int32_t kOpenRate = 1228;
constexpr uint8_t kHeadLayer = 99;
constexpr int kShift64 = 6, kShift32 = 5;  // alignment of 64 and 32 tiles
// One past the last row, 179, that the draw code treats as on screen; the line is parked here
// while no head needs it.
constexpr uint16_t kNoLine = 180;

// The head's rules, 24.8 where they are distances or speeds.
constexpr int32_t kWakeBand = 11263;     // |dx| up to 44 px wakes it and is caught
constexpr int32_t kFarAway = 32768;      // beyond 128 px the mouth opens after a while
constexpr int32_t kNear = 25600;         // within 100 px it closes again
constexpr int32_t kWakeTop = 640 * kPx;  // a player's bottom must be below this ...
constexpr int32_t kWakeBottom = kGroundY * kPx;  // ... and at or above the ground line
// At 102 a frame the rise reaches its full 5 px a frame in 13 frames. Braking by 51 from there
// takes 26 frames, in which the head coasts about 60 px further up.
constexpr int32_t kRiseSpeed = -1280, kRiseAccel = 102, kBrake = 51, kSinkSpeed = 1280, kSinkAccel = 51;
constexpr int32_t kRestTime = 200, kTopTime = 30, kCloseAgain = 120, kMouthStep = 4;
constexpr int32_t kHoldReach = 9216;     // a swallowed player is pulled within 36 px of the centre
// The push band starts just above kWakeBand (11263), so a distance that counts as caught is not
// also inside the band, which runs from 44 to 59 px.
constexpr int32_t kPushInner = 11264, kPushOuter = 15104, kPush = 512;

int32_t sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
// Moves v by at most step and stops on the target from either side: toward(-1250, -1280, 102)
// gives -1280, not -1352.
int32_t toward(int32_t v, int32_t target, int32_t step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

Davo& headOf(Actor* a) { return actorsys::dataOf<Davo>(a); }
const Davo& headOf(const Actor* a) { return actorsys::dataOf<Davo>(const_cast<Actor*>(a)); }

// The high byte of DISPSTAT is the line to match; the low byte holds the status and interrupt
// enable bits and has to survive the write.
void setMatchLine(uint16_t line) {
    uint16_t& s = korri::reg16(hw::reg::DISPSTAT);
    s = static_cast<uint16_t>((s & 0x00FF) | line << 8);
}

// ---- the head's graphics and handlers, held while it is resumed

void takeHeadGraphics(Actor* a, Davo& d) {
    prop::takeGraphics(d.headLeft, kHeadLeft, kShift64);
    prop::takeGraphics(d.headRight, kHeadRight, kShift64);
    prop::takeGraphics(d.jaw, kJaw, kShift32);
    prop::takeGraphics(d.backJaw, kBackJaw, kShift32);
    prop::takeGraphics(d.column, kColumn, kShift64);
    korri::irq::put(korri::irq::iiVCount, davoOnVcount);
    customVBlank = davoOnVBlank;
    setMatchLine(kNoLine);
    d.upload = true;
    d.held = true;
    a->body = {d.pos.x - 64 * kPx, d.pos.y, 128, 64};
}

// The held check makes a destroy after a suspend harmless, since both come through here. The
// vertical-blank hook is cleared only if it is still the head's own. Both flags are dropped so
// that neither handler touches sprite entries that may belong to something else by then.
void giveHeadGraphics(Davo& d) {
    if (!d.held) return;
    prop::giveGraphics(d.headLeft, kHeadLeft);
    prop::giveGraphics(d.headRight, kHeadRight);
    prop::giveGraphics(d.jaw, kJaw);
    prop::giveGraphics(d.backJaw, kBackJaw);
    prop::giveGraphics(d.column, kColumn);
    if (customVBlank == davoOnVBlank) customVBlank = nullptr;
    korri::irq::del(korri::irq::iiVCount);
    setMatchLine(kNoLine);
    state.activeDavoDrawn = state.activeDavoVcounted = false;
    d.held = false;
}

const char* headName() { return "Davo"; }

// The words are built before takeHeadGraphics, which takes graphics for each of them. pos keeps
// its default of kHeadX and kRestY.
void headCreate(Actor* a, uint32_t) {
    Davo& d = actorsys::startData<Davo>(a);
    a->layer = kHeadLayer;
    d.headLeft = prop::spriteWords(kHeadLeft, 1);
    d.headRight = prop::spriteWords(kHeadRight, 1);
    d.jaw = prop::spriteWords(kJaw, 1);
    d.backJaw = prop::spriteWords(kBackJaw, 2);
    d.column = prop::spriteWords(kColumn, 1);
    takeHeadGraphics(a, d);
    d.rumble = static_cast<int8_t>(rumbler::createRumbleIndex(-1));
}

void headDestroy(Actor* a) {
    Davo& d = headOf(a);
    giveHeadGraphics(d);
    if (d.rumble >= 0) rumbler::destroyRumbleIndex(d.rumble);
    d.rumble = -1;
    audio::cancel(d.movingSound);
    d.movingSound = 0;
}

// The moving sound is muted, not cancelled; after a resume moveSound sets its volume again on the
// next update.
void headSuspend(Actor* a) {
    Davo& d = headOf(a);
    giveHeadGraphics(d);
    audio::setVolume(d.movingSound, 0);
}

void headResume(Actor* a) { takeHeadGraphics(a, headOf(a)); }

// ---- the head's update

// The rest: the mouth opens once the player is far, closes when near; with
// it open the head bobs about the rest line, else it settles on it.
void rest(Davo& d, int32_t restY, uint16_t phaseStep, int32_t settle) {
    d.speed = 0;
    if (d.mouthFrame == 2) {
        d.bobPhase = static_cast<uint16_t>(d.bobPhase + phaseStep);
        d.pos.y = restY + (sin_lut[(d.bobPhase >> 7) & 511] >> 4) * 3;
    } else {
        d.pos.y = toward(d.pos.y, restY, settle);
    }
}

// Sets what setState(dsTop) sets and also plays the opening sound.
void reachTop(Davo& d) {
    d.mouthTarget = 2;
    d.timer = kTopTime;
    d.state = dsTop;
    audio::playSound(kSfxOpen, kOpenRate);
}

// Sinks toward the rest line without passing it; there it rests.
void sink(Actor* a, Davo& d, int32_t restY) {
    d.speed = toward(d.speed, kSinkSpeed, kSinkAccel);
    d.pos.y = std::min(d.pos.y + d.speed, restY);
    if (d.pos.y == restY) setState(a, dsResting);
}

// Distances are 24.8 while the player's centre and body sizes are whole pixels, hence the factors
// of kPx.
void updateLevel(Actor* a, Davo& d) {
    const int32_t dx = player::state.center.x * kPx - d.pos.x;
    const int32_t adx = std::abs(dx);
    const drune::types::Body& pb = player::state.body;
    const int32_t bottom = pb.y + pb.h * kPx;
    switch (d.state) {
        case dsResting:
            // The timer runs only while the player is beyond 128 px and holds its value when they
            // come closer. Between 100 and 128 px neither branch applies, so the mouth does not
            // flutter open and shut at one boundary.
            if (d.mouthTarget == 0 && adx > kFarAway) {
                if (d.timer > 0) --d.timer;
                if (d.timer == 0) {
                    d.mouthTarget = 2;
                    d.bobPhase = 0;
                }
            } else if (d.mouthTarget == 2 && adx < kNear) {
                d.timer = kCloseAgain;
                d.mouthTarget = 0;
            }
            rest(d, kRestY, 150, 128);
            // Tested after rest has placed the head, so a rise starts from this frame's bobbed or
            // settled position.
            if (bottom > kWakeTop && bottom <= kWakeBottom && adx <= kWakeBand && player::isAffectable())
                setState(a, dsRising);
            break;
        case dsRising:
            d.speed = toward(d.speed, kRiseSpeed, kRiseAccel);
            // The head has passed the player's feet. playerWasClose remembers who was in the pit
            // at this moment, so stepping aside while the mouth is still opening does not save
            // them.
            if (d.pos.y < bottom) {
                d.playerWasClose = adx < kPushInner;
                reachTop(d);
            }
            d.pos.y += d.speed;
            break;
        case dsTop:
            d.speed = toward(d.speed, 0, kBrake);
            // Nothing is caught and the timer stands still until the mouth is fully open. The 30
            // frames after that outlast the 26 of braking, so the head has stopped before it
            // sinks.
            if (d.mouthFrame == 2) {
                if (!d.swallowed && player::isAffectable() && (d.playerWasClose || adx <= kWakeBand)) {
                    if (player::isDodaRovwell()) d.swallowed = true;
                    else player::die(player::dkPlain, a);
                }
                if (d.timer > 0) --d.timer;
                if (d.timer == 0) {
                    d.mouthTarget = 2;
                    d.state = dsSinking;
                }
            }
            d.pos.y += d.speed;
            break;
        case dsSinking: sink(a, d, kRestY); break;
        default: break;
    }
}

// The same cycle without the player: the rise ends at riseLimit, no one is caught, and a resting
// head stays down until its state is set from outside.
void updateScripted(Actor* a, Davo& d) {
    switch (d.state) {
        case dsResting: rest(d, kScriptRestY, 250, 256); break;
        case dsRising:
            d.speed = toward(d.speed, kRiseSpeed, kRiseAccel);
            if (d.pos.y < d.riseLimit) reachTop(d);
            d.pos.y += d.speed;
            break;
        case dsTop:
            d.speed = toward(d.speed, 0, kBrake);
            if (d.mouthFrame == 2) {
                if (d.timer > 0) --d.timer;
                if (d.timer == 0) d.state = dsSinking;
            }
            d.pos.y += d.speed;
            break;
        case dsSinking: sink(a, d, kScriptRestY); break;
        default: break;
    }
}

// Speeds up to 1 px a frame have no effect. At the full 1280 the shake is 640 and the rumble
// strength (1280 * 28) >> 8 = 140.
void shakeAndRumble(const Davo& d) {
    const int32_t s = std::abs(d.speed);
    if (s <= 256) return;
    camera::shake(s / 2, 25);
    if (d.rumble >= 0) rumbler::setIndexRumble(d.rumble, (s * 28) >> 8, 12, 0, 0);
}

// The moving sound follows the speed: up at once, down by 4 a frame; at rest
// it stops once it has fallen silent.
void moveSound(Davo& d, int16_t volumeBefore) {
    // Drops the handle of a sound that has ended by itself, so the calls below do not act on it.
    if (d.movingSound != 0 && !audio::active(d.movingSound)) d.movingSound = 0;
    // Full volume is reached from a speed of 772, about 3 px a frame. From 256 the fade to silence
    // takes 64 frames.
    const int32_t target = std::clamp((std::abs(d.speed) * 85) >> 8, 0, 256);
    d.soundVolume = static_cast<int16_t>(target > d.soundVolume ? target : std::max(0, d.soundVolume - 4));
    audio::setVolume(d.movingSound, d.soundVolume);
    // volumeBefore was read at the start of the update, so the sound is cancelled one frame after
    // its volume reached 0, not in the same frame.
    if (d.state == dsResting && volumeBefore == 0 && d.movingSound != 0) {
        audio::cancel(d.movingSound);
        d.movingSound = 0;
    }
}

// A swallowed player stays in the throat; one beside the head below the
// road is pushed off it.
void holdAndPush(const Davo& d) {
    drune::types::Body& b = player::state.body;
    const int32_t dx = player::state.center.x * kPx - d.pos.x;
    if (d.swallowed) {
        if (b.y < d.pos.y) b.y = d.pos.y;
        if (std::abs(dx) > kHoldReach) b.x -= sign(dx) * 512;
    }
    const int32_t bottom = b.y + b.h * kPx;
    const int32_t adx = std::abs(dx);
    if (bottom < kGroundY * kPx && bottom > d.pos.y && adx > kPushInner && adx < kPushOuter) {
        // dx is positive when the player is right of the centre. Its negated sign sends a caught
        // player back toward the middle; the others are thrown outward.
        const int32_t side = (d.playerWasClose || d.swallowed) ? -sign(dx) : sign(dx);
        player::state.knockbackVel = {side * kPush, -kPush};
        player::state.vel = {0, 0};
    }
}

// The ticker is left at 4 when the mouth reaches its target, so the next change starts after 4
// frames and a full opening takes 8. The first change after creation starts from a ticker of 0 and
// steps at once.
void stepMouth(Davo& d) {
    if (d.mouthFrame == d.mouthTarget) return;
    if (--d.mouthTicker > 0) return;
    d.mouthFrame = static_cast<uint8_t>(d.mouthFrame + (d.mouthTarget > d.mouthFrame ? 1 : -1));
    d.mouthTicker = kMouthStep;
    d.upload = true;
}

// The order matters: the state update sets the speed that shake and sound read, and the push needs
// the new position. The body is copied from pos at the end, so code that moves the head has to
// write pos; a change to the body is overwritten here.
void headUpdate(Actor* a) {
    Davo& d = headOf(a);
    const int16_t volumeBefore = d.soundVolume;
    if (d.scripted) updateScripted(a, d);
    else updateLevel(a, d);
    shakeAndRumble(d);
    moveSound(d, volumeBefore);
    if (!d.scripted) holdAndPush(d);
    stepMouth(d);
    a->body.x = d.pos.x - 64 * kPx;
    a->body.y = d.pos.y;
}

// ---- the head's draw

bool put(const prop::SpriteWords& w, int32_t x, int32_t y, int32_t h, bool flip, bool& drawn) {
    if (x < -64 || x > 319 || y < -h || y > 179) return false;
    prop::SpriteWords m = w;
    if (flip) m.attr1 |= prop::kHFlip;
    if (prop::putSprite(m, x, y)) drawn = true;
    return true;
}

void headDraw(Actor* a) {
    Davo& d = headOf(a);
    if (!d.held) return;
    // Tiles are copied only after a mouth step or a take. The column has a single picture but is
    // copied too, since a take leaves it unfilled.
    if (d.upload) {
        d.upload = false;
        prop::copyFrame(d.headLeft, kHeadLeft, d.mouthFrame);
        prop::copyFrame(d.headRight, kHeadRight, d.mouthFrame);
        prop::copyFrame(d.jaw, kJaw, d.mouthFrame);
        prop::copyFrame(d.backJaw, kBackJaw, d.mouthFrame);
        prop::copyFrame(d.column, kColumn, 0);
    }
    const drune::types::Vec2i cam = camera::cameraOffset;
    const int32_t sx = (d.pos.x >> 8) - cam.x, sy = (d.pos.y >> 8) - cam.y;
    const int32_t ground = kGroundY - cam.y;
    const int64_t before = drune::objs::objNum;
    bool drawn = false;
    put(d.headLeft, sx - 64, sy, 64, false, drawn);
    put(d.headRight, sx, sy, 64, false, drawn);
    put(d.jaw, sx - 64, sy - 32, 32, false, drawn);
    put(d.backJaw, sx - 64, sy - 30, 32, false, drawn);
    put(d.jaw, sx, sy - 32, 32, true, drawn);
    put(d.backJaw, sx, sy - 30, 32, true, drawn);
    // The last segment may reach below the ground. With the head's top at 784 the segments start
    // at world rows 848 and 912; the second ends at 975, and its rows from 927 on are what the
    // line match hides.
    for (int32_t y = sy + 64; y < ground; y += 64) {
        put(d.column, sx - 64, y, 64, false, drawn);
        put(d.column, sx, y, 64, true, drawn);
    }
    // Sprite entries are handed out downwards: the first one used is one below the old counter,
    // the last one equals the new counter. If none was put, last lies above first and the
    // handlers' loops run zero times.
    state.activeDavoFirstSpriteIndex = before - 1;
    state.activeDavoLastSpriteIndex = drune::objs::objNum;
    // With the ground off screen the line is clamped to a valid row, but activeDavoDrawn stays
    // false and the handler then does nothing.
    setMatchLine(static_cast<uint16_t>(std::clamp(ground, 0, 179)));
    state.activeDavoDrawn = drawn && ground >= 0 && ground < 180;
}

// ---- the middle and the tail

template <class T>
void takePiece(T& p, uint16_t graphic, int shift) {
    prop::takeGraphics(p.words, graphic, shift);
    p.upload = true;
    p.held = true;
}

// Serves suspend and destroy alike; held makes the second of the two calls do nothing.
template <class T>
void givePiece(T& p, uint16_t graphic) {
    if (!p.held) return;
    prop::giveGraphics(p.words, graphic);
    p.held = false;
}

// A mirrored pair of the piece's picture about its body's centre, from its top.
template <class T>
void drawPiece(Actor* a, T& p, uint16_t graphic, int32_t h) {
    if (!p.held) return;
    if (p.upload) {
        prop::copyFrame(p.words, graphic, 0);
        p.upload = false;
    }
    const drune::types::Vec2i cam = camera::cameraOffset;
    // The halves meet at the body's centre and span 128 px whatever the body's width, so the
    // tail's picture reaches well past its 40 px body.
    const int32_t sx = (a->body.x >> 8) + a->body.w / 2 - cam.x, sy = (a->body.y >> 8) - cam.y;
    bool drawn = false;
    put(p.words, sx - 64, sy, h, false, drawn);
    put(p.words, sx, sy, h, true, drawn);
}

const char* middleName() { return "DavoMiddle"; }

// The spawn point becomes the body's centre; tailCreate does the same with its own size.
void middleCreate(Actor* a, uint32_t) {
    DavoMiddle& m = actorsys::startData<DavoMiddle>(a);
    a->body = {a->body.x - 64 * kPx, a->body.y - 32 * kPx, 128, 64};
    m.words = prop::spriteWords(kColumn, 1);
    takePiece(m, kColumn, kShift64);
}
void middleDestroy(Actor* a) { givePiece(actorsys::dataOf<DavoMiddle>(a), kColumn); }
void middleResume(Actor* a) { takePiece(actorsys::dataOf<DavoMiddle>(a), kColumn, kShift64); }
void middleDraw(Actor* a) { drawPiece(a, actorsys::dataOf<DavoMiddle>(a), kColumn, 64); }
void nothing(Actor*) {}

const char* tailName() { return "DavoButt"; }

void tailCreate(Actor* a, uint32_t) {
    DavoButt& t = actorsys::startData<DavoButt>(a);
    a->body = {a->body.x - 20 * kPx, a->body.y - 16 * kPx, 40, 32};
    a->flags = actorsys::afShootable;
    t.words = prop::spriteWords(kTail, 1);
    takePiece(t, kTail, kShift32);
}
void tailDestroy(Actor* a) { givePiece(actorsys::dataOf<DavoButt>(a), kTail); }
void tailResume(Actor* a) { takePiece(actorsys::dataOf<DavoButt>(a), kTail, kShift32); }
void tailDraw(Actor* a) { drawPiece(a, actorsys::dataOf<DavoButt>(a), kTail, 32); }

// The shrunk player leaving the tail after being inside gets the one puff
// of an armed tail.
void leave(Actor* a, DavoButt& t) {
    if (t.inside && t.cooldown == -1) {
        t.cooldown = 0;
        fart(a);
    }
    t.inside = false;
}

// While the cooldown is -1 the tail is armed for the puff of a leaving shrunk player, and shots do
// not set it off. A full-size player seen outside the tail disarms it to 0, after which shots
// work. One overlapping it keeps it armed, so shrinking inside and then leaving still gives the
// puff.
void tailUpdate(Actor* a) {
    DavoButt& t = actorsys::dataOf<DavoButt>(a);
    if (t.cooldown > 0) --t.cooldown;
    drune::types::Body& b = player::state.body;
    const int32_t top = a->body.y, bottom = a->body.y + a->body.h * kPx;
    const int32_t pBottom = b.y + b.h * kPx;
    const bool across = b.x < a->body.x + a->body.w * kPx && b.x + b.w * kPx > a->body.x;
    const bool mini = player::isDodaRovwell();
    if (across && b.y < bottom) {
        if (!mini) {
            if (pBottom > top) {
                t.inside = true;
            } else {
                t.inside = false;
                if (t.cooldown == -1) t.cooldown = 0;
            }
        } else if (pBottom > top) {
            // Limits the fall inside the tail to half a pixel a frame; upward speed is untouched.
            player::state.vel.y = std::min(player::state.vel.y, 128);
            t.inside = true;
        } else {
            leave(a, t);
        }
    } else if (mini) {
        leave(a, t);
    } else {
        if (t.cooldown == -1) t.cooldown = 0;
        t.inside = false;
    }
}

// A shot during the 30 frames after a puff, or while the tail is still armed, has no effect.
uint32_t tailHit(Actor* a, const actorsys::HitInfo*) {
    if (actorsys::dataOf<DavoButt>(a).cooldown == 0) fart(a);
    return 0;
}

}  // namespace

constexpr ActorImpl DavoImpl = {
    .getName = headName,
    .create = headCreate,
    .destroy = headDestroy,
    .update = headUpdate,
    .draw = headDraw,
    .suspend = headSuspend,
    .resume = headResume,
};

constexpr ActorImpl DavoMiddleImpl = {
    .getName = middleName,
    .create = middleCreate,
    .destroy = middleDestroy,
    .update = nothing,
    .draw = middleDraw,
    .suspend = middleDestroy,
    .resume = middleResume,
};

constexpr ActorImpl DavoButtImpl = {
    .getName = tailName,
    .create = tailCreate,
    .destroy = tailDestroy,
    .update = tailUpdate,
    .draw = tailDraw,
    .suspend = tailDestroy,
    .resume = tailResume,
    .hit = tailHit,
};

// Rising leaves the timer as it was. The old moving sound is cancelled before a new one starts,
// because its handle is overwritten and it could not be stopped afterwards.
void setState(Actor* head, uint8_t s) {
    Davo& d = headOf(head);
    switch (s) {
        case dsResting:
            d.speed = 0;
            d.mouthTarget = 0;
            d.timer = kRestTime;
            break;
        case dsRising:
            d.mouthTarget = 0;
            audio::cancel(d.movingSound);
            d.movingSound = audio::playSoundRaw(kSfxMoving);
            break;
        case dsTop:
            d.mouthTarget = 2;
            d.timer = kTopTime;
            break;
        case dsSinking: d.mouthTarget = 2; break;
        default: break;
    }
    d.state = s;
}

int32_t timer(const Actor* head) { return headOf(head).timer; }
void setTimer(Actor* head, int32_t value) { headOf(head).timer = value; }
int16_t soundVolume(const Actor* head) { return headOf(head).soundVolume; }
void setSoundVolume(Actor* head, int16_t value) { headOf(head).soundVolume = value; }
int32_t animFrameTicker(const Actor* head) { return headOf(head).mouthTicker; }
void setAnimFrameTicker(Actor* head, int32_t value) { headOf(head).mouthTicker = value; }

// From the ground line down no worm sprite shows: every entry the head used
// is hidden (attr0 bits 8-9 = 0b10) until the next vertical blank.
void davoOnVcount() {
    if (!state.activeDavoDrawn) return;
    state.activeDavoDrawn = false;
    state.activeDavoVcounted = true;
    OBJ_ATTR* oam = korri::kit::oamMem();
    for (int64_t i = state.activeDavoLastSpriteIndex; i <= state.activeDavoFirstSpriteIndex; ++i)
        oam[i].attr0 = (oam[i].attr0 & ~0x300u) | 0x200u;
}

// Sets activeDavoDrawn again, so a frame in which headDraw does not run is still cut at the ground
// line. Clearing bits 8-9 restores plain sprites only; an affine entry in the range would lose its
// mode here.
void davoOnVBlank() {
    if (!state.activeDavoVcounted) return;
    state.activeDavoVcounted = false;
    state.activeDavoDrawn = true;
    OBJ_ATTR* oam = korri::kit::oamMem();
    for (int64_t i = state.activeDavoLastSpriteIndex; i <= state.activeDavoFirstSpriteIndex; ++i) oam[i].attr0 &= ~0x300u;
}

// The puff appears at the middle of the tail's bottom edge: 40 * 128 = 5120 is 20 px, half the
// width. tailUpdate counts the 30 frames down.
void fart(Actor* tail) {
    DavoButt& t = actorsys::dataOf<DavoButt>(tail);
    if (t.cooldown != 0) return;
    audio::playSound(kSfxPuff);
    systems::debris::createBigPuff({tail->body.x + tail->body.w * (kPx / 2), tail->body.y + tail->body.h * kPx});
    t.cooldown = 30;
    camera::shake(384, 16);
}

void moduleInit() { state = State{}; }
WENDLE_MODULE(586, actors_davo, moduleInit)
WENDLE_MODULE_STATE(actors_davo, state)

}  // namespace actors::davo
