/*
 * Moves a trap up and down a vertical track on a fixed timetable, carries and launches players
 * caught on its top, and hurts or flattens those who meet it elsewhere. Create works out from the
 * global timer where the trap should be by now; update then handles the timetable, speed,
 * position, tile collision and players, in that order. One shared system holds the animation
 * frame, the sprite words and a count of traps, so the traps turn in step. Traps join and leave
 * that count in create and destroy, and the system alone gives up and retakes the graphics on
 * suspend and resume. It must be open before a trap is created, or the trap is not counted.
 */
#include "actors/spintrap.h"

#include <algorithm>
#include <cstdlib>

#include "actors/prop.h"
#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/hitinfo.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/player/motion.h"
#include "systems/world.h"

namespace actors::spintrap {

// Points to the open system, or null; openSpintrapSys sets it and sysClose clears it.
constinit State state = {};

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace mp = systems::multiplayer;
namespace player = systems::player;
namespace camera = drune::systems::camera;
using drune::types::Body;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::dataOf;
using systems::actors::HitInfo;

constexpr uint16_t kTrapGraphic = gfx::gfxSpinTrap;
constexpr uint16_t kChainGraphic = gfx::gfxSpinTrapChain;
constexpr uint32_t kTrapFlags = systems::actors::afShootable | systems::actors::afRideable | systems::actors::afArmoured;
constexpr uint8_t kLayer = 100;
constexpr int32_t kSize = 23;
constexpr int kFrames = 8;

// In 1/256 pixel per update. Speeding up from rest reaches 1020 after 12 updates and the top
// speed, 4 pixels, on the 13th.
constexpr int32_t kAccel = 85, kTopSpeed = 1024, kBrake = 128;
constexpr int32_t kLaunchSpeed = -1779;
constexpr int32_t kBounce = 640;
// Set during an update and lowered at its end, so 2 covers the rest of that update and the whole
// next one.
constexpr int64_t kRideCooldown = 2;
constexpr int32_t kHeldPull = 384, kCaughtPull = 512;
// A slam this near the camera centre (24.8) is seen and heard.
constexpr int64_t kNearX = 48959, kNearY = 29879;

enum Sfx : uint16_t { sfxSlam = 82, sfxCaught = 83, sfxLaunch = 131 };

struct SpinTrap {
    static constexpr const ActorImpl* kind = &SpinTrapImpl;

    Vec2f vel = {};  // the second word is the travel speed
    int32_t anchorY = 0;  // pixels, the chain's fixed end
    uint8_t goingDown = 0;
    uint8_t hanging = 0;
    // Set at the end of the track or on striking a solid cell; the trap then brakes until the next
    // turn clears it.
    uint8_t arrived = 0;
    int32_t topY = 0, bottomY = 0;  // 24.8, the ends of the track
    // Updates spent on each direction, 0 to 252 in steps of 4; 0 means the trap never turns.
    int64_t halfCycle = 0;
    int64_t countdown = 0;
    int64_t rideTop = 0;  // pixels, at the start of the update
    int64_t rideCooldown[2] = {};
};

int32_t sign(int64_t v) { return (v > 0) - (v < 0); }
int64_t centreX(const Body& b) { return int64_t{b.x} + b.w * 128; }

// The system keeps its sprite words as plain words (its record is zeroed,
// not constructed).
prop::SpriteWords wordsOf(const uint32_t obj[3]) { return {obj[0], obj[1], obj[2]}; }
void store(uint32_t obj[3], const prop::SpriteWords& w) {
    obj[0] = w.attr0;
    obj[1] = w.attr1;
    obj[2] = w.attr2;
}

// A tile block and a user of the palette for the trap and for a link.
void takeShared() {
    SpintrapSys* s = state.spintrapSys;
    prop::SpriteWords trap = wordsOf(s->trapObj), chain = wordsOf(s->chainObj);
    prop::takeGraphics(trap, kTrapGraphic, 4);
    prop::takeGraphics(chain, kChainGraphic, 2);
    // The graphics calls worked on local copies, so the words must be written back for drawing to
    // use them.
    store(s->trapObj, trap);
    store(s->chainObj, chain);
}

void giveShared() {
    SpintrapSys* s = state.spintrapSys;
    prop::SpriteWords trap = wordsOf(s->trapObj), chain = wordsOf(s->chainObj);
    prop::giveGraphics(trap, kTrapGraphic);
    prop::giveGraphics(chain, kChainGraphic);
}

// ---------------------------------------------------------------- the shared system

void sysUpdate(drune::systems::System*) {
    SpintrapSys* s = state.spintrapSys;
    // The timer only delays the start: opened at 1, it uses up the first update, and after that
    // the frame advances on every update, 0 to 7 and round again.
    if (s->animTimer < 1)
        s->frame = (s->frame + 1) % kFrames;
    else
        --s->animTimer;
}

void sysDraw(drune::systems::System*) {
    SpintrapSys* s = state.spintrapSys;
    if (s->users < 1) return;
    prop::copyFrame(wordsOf(s->trapObj), kTrapGraphic, static_cast<uint16_t>(s->frame));
    prop::copyFrame(wordsOf(s->chainObj), kChainGraphic, static_cast<uint16_t>(s->frame));
}

// The user count is kept across a suspend, which is how sysResume knows whether to take the
// graphics again.
void sysSuspend(drune::systems::System*) {
    if (state.spintrapSys->users >= 1) giveShared();
}

void sysResume(drune::systems::System*) {
    if (state.spintrapSys->users >= 1) takeShared();
}

void sysClose(drune::systems::System* sys) {
    sys->procs = nullptr;
    // A trap destroyed after this finds null in releaseSpintrap and gives nothing back.
    state.spintrapSys = nullptr;
}

const char* sysName() { return "spintrapSys"; }

constexpr drune::systems::SystemProcs spintrapSys_Procs = {
    .draw = sysDraw,
    .update = sysUpdate,
    .close = sysClose,
    .suspend = sysSuspend,
    .resume = sysResume,
    .getName = sysName,
};

// ---------------------------------------------------------------- the trap

const char* getName() { return "SpinTrap"; }

// Parameter: bit 1 hanging, bits 2-8 and 9-15 the distances of the two track ends in steps of 2
// pixels, bits 16-21 the half cycle and bits 22-27 the phase, both in steps of 4 updates. The mask
// 254 keeps the hanging bit out of the first distance: 22 shifted is 11, masked 10 pixels.
void create(Actor* actor, uint32_t param) {
    SpinTrap& t = systems::actors::startData<SpinTrap>(actor);
    acquireSpintrap();
    actor->flags = kTrapFlags;
    actor->layer = kLayer;
    const int32_t entityY = actor->body.y;
    t.anchorY = (entityY >> 8) - 8;
    actor->body.x -= 12 * 256;
    actor->body.y -= 16 * 256;
    actor->body.w = actor->body.h = kSize;
    t.hanging = (param >> 1) & 1;
    const int32_t a = static_cast<int32_t>((param >> 1) & 254), b = static_cast<int32_t>((param >> 8) & 254);
    // Distances run down from a hanging trap's entity and up from a standing one's. With the
    // entity at 200 pixels and distances 10 and 50, a hanging track spans 208 to 248 and a
    // standing one 120 to 160.
    if (t.hanging) {
        t.topY = entityY - 2 * 256 + a * 256;
        t.bottomY = entityY - 2 * 256 + b * 256;
    } else {
        t.topY = entityY - 30 * 256 - b * 256;
        t.bottomY = entityY - 30 * 256 - a * 256;
    }
    t.halfCycle = static_cast<int64_t>((param >> 16) & 63) * 4;
    const uint64_t phase = static_cast<uint64_t>((param >> 22) & 63) * 4;

    // Where the level's shared timetable has the trap now. A trap without a
    // period waits at its bottom.
    if (t.halfCycle == 0) {
        t.goingDown = 1;
        t.arrived = 1;
        t.countdown = 0;
        actor->body.y = t.bottomY;
        return;
    }
    const uint64_t period = static_cast<uint64_t>(t.halfCycle) * 2;
    // The first half of the period goes up, the second down. With half cycle 60, phase 20 and
    // timer 1010, tt is 1030 % 120 = 70, so the trap is 10 updates into its way down with 50 left.
    const uint64_t tt = (static_cast<uint64_t>(world::state.globalTimer) + phase) % period;
    const int64_t s = static_cast<int64_t>(tt % static_cast<uint64_t>(t.halfCycle));
    t.countdown = t.halfCycle - s;
    // Distance covered after s updates: about half of 85 * s * s while speeding up, then 1024 an
    // update. Both formulas give 6048 at s = 12, so the position does not jump there. At s = 10 it
    // is 4200, some 16 pixels.
    int64_t d = s < 12 ? 42 * s * s : 1024 * s - 6240;
    int32_t speed;
    const int64_t span = std::abs(int64_t{t.bottomY} - t.topY);
    if (d < span) {
        t.arrived = 0;
        speed = static_cast<int32_t>(std::min<int64_t>(85 * s, kTopSpeed));
    } else {
        t.arrived = 1;
        d = span;
        speed = 0;
    }
    if (tt >= static_cast<uint64_t>(t.halfCycle)) {
        t.goingDown = 1;
        actor->body.y = static_cast<int32_t>(t.topY + d);
        t.vel.y = speed;
    } else {
        t.goingDown = 0;
        actor->body.y = static_cast<int32_t>(t.bottomY - d);
        t.vel.y = -speed;
    }
}

void destroy(Actor*) { releaseSpintrap(); }

// Runs before the trap moves in that update. Clearing the ride alone would let catchOrHurt grab
// the player again at once, hence the ride cooldown.
void launchRiders(Actor* actor, SpinTrap& t) {
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        const mp::PlayerFields p = mp::mplayerFields(i);
        if (p.ride.get() != actor || p.mode == player::pmLaunched) continue;
        p.ride = {};
        p.mode = player::pmLaunched;
        p.jumpInputBuffer = 0;
        p.vel.y = mp::mplayerIsDodaRovwell(i) ? kLaunchSpeed * 192 / 256 : kLaunchSpeed;
        p.canJump = false;
        p.onFloor = false;
        drune::audio::playSound(sfxLaunch);
        t.rideCooldown[i] = kRideCooldown;
    }
}

void slam(Actor* actor, SpinTrap& t) {
    Body& b = actor->body;
    const int64_t cx = (b.x >> 8) + b.w / 2;
    // Only movement away from the chain can strike; the bounce runs the other way and so cannot
    // set off another slam.
    const bool towards = t.hanging ? t.vel.y > 0 : t.vel.y < 0;
    if (!towards) return;
    const int64_t py = t.hanging ? (b.y >> 8) + 35 : (b.y >> 8) - 3;
    const world::CellKind kind = world::cellAt(cx >> 4, py >> 4);
    // A solid cell may fill only part of its 16-pixel square, so the probe point is also tested
    // against the cell's own box.
    const world::PixelRect r = world::getCellHitbox(cx >> 4, py >> 4, cx, kind);
    const bool inside = cx >= r.left && cx < r.right && py >= r.top && py < r.bottom && (world::cellFlags[kind] & world::cfSolid);
    if (!inside) return;
    // A trap already braking just stops, which keeps the bounce, shake and sound to one per half
    // cycle. A standing trap that slams before its top also launches nobody, since update skips
    // the end test once it has arrived.
    if (t.arrived) {
        t.vel.y = 0;
        return;
    }
    t.arrived = 1;
    if (t.hanging) {
        t.vel.y = -kBounce;
        // Shifting by 12 and back rounds down to a multiple of 16 pixels. A hanging trap at 95
        // goes 114, 112, 99; a standing one at 130 goes 143, 128, 125.
        b.y = (((b.y + 19 * 256) >> 12) << 12) - 13 * 256;
    } else {
        t.vel.y = kBounce;
        b.y = (((b.y + 13 * 256) >> 12) << 12) - 3 * 256;
    }
    const int64_t dx = centreX(b) - int64_t{camera::cameraCenter.x} * 256;
    const int64_t dy = int64_t{b.y} + b.h * 128 - int64_t{camera::cameraCenter.y} * 256;
    // Only the shake, bounce of the camera and sound depend on distance; the trap itself has
    // already been stopped and placed.
    if (std::abs(dx) > kNearX || std::abs(dy) > kNearY) return;
    camera::shakeAmount = 128;
    camera::shakeDecay = 64;
    camera::shakeRepeats = 0;
    camera::shakeTimer = 0;
    camera::shakeTarget = 0;
    drune::audio::playSound(sfxSlam, 921 + korri::utils::randomBelow(206), 179, 128);
    camera::bounceAmount = {0, t.hanging ? -1 : 1};
    camera::bounceFrame = 0;
}

void hold(Actor* actor, SpinTrap& t, int i) {
    const mp::PlayerFields p = mp::mplayerFields(i);
    const Body& b = actor->body;
    const int32_t pull = static_cast<int32_t>(std::clamp<int64_t>(centreX(b) - centreX(p.body), -kHeldPull, kHeldPull));
    world::moveX(p.body, pull, world::cfSolid);
    // Carries the player by the change in the trap's whole-pixel top, so fractions do not build
    // up: from 100.9 to 97.4 is 97 - 100 = -3 pixels.
    const world::CellFlags up = world::moveY(p.body, static_cast<int32_t>(((b.y >> 8) - t.rideTop) * 256),
                                             world::cfSolid | world::cfOneWay);
    if (p.mode != player::pmHeld) {
        p.mode = player::pmHeld;
        drune::audio::playSound(sfxCaught);
    }
    // Slam has already turned or zeroed the speed of a trap that struck, so only one still rising
    // flattens its rider against a ceiling.
    if ((up & world::cfSolid) && t.vel.y < 0) {
        p.ride = {};
        mp::mplayerDie(i, player::dkFlattened, actor);
    }
}

void catchOrHurt(Actor* actor, SpinTrap& t, int i) {
    const mp::PlayerFields p = mp::mplayerFields(i);
    const Body& b = actor->body;
    const int64_t top = b.y >> 8, bottom = top + b.h;
    const int64_t feet = (int64_t{p.body.y} + p.body.h * 256) >> 8;
    const bool across = int64_t{p.body.x} < int64_t{b.x} + b.w * 256 && int64_t{b.x} < int64_t{p.body.x} + p.body.w * 256;
    // The feet must be at least a pixel below the top; feet exactly level with it do not count. A
    // hanging trap never catches.
    if (feet > top && feet <= bottom && across && t.rideCooldown[i] == 0 && !t.hanging) {
        mp::mplayerSetRide(i, actor, static_cast<int32_t>(top));
        // The body one pixel higher finds a ceiling right above the player, where being lifted
        // would crush them.
        const Body raised = {p.body.x, p.body.y - 256, p.body.w, p.body.h};
        if (world::collide(raised) & world::cfSolid) return mp::mplayerDie(i, player::dkFlattened, actor);
        p.body.x = player::approach(p.body.x, static_cast<int32_t>(centreX(b) - p.body.w * 128), kCaughtPull);
        if (p.mode != player::pmHeld) {
            p.mode = player::pmHeld;
            drune::audio::playSound(sfxCaught);
        }
        return;
    }

    // The sides and the bottom hurt; standing under it flattens.
    const bool single = mp::mplayerCount() == 1;
    int32_t widen = 6;
    if (single && player::state.hasShield && player::state.shieldRegenTimer == 0 && feet >= bottom - 6) widen = 8;
    // Leaves out the top 10 pixels, where players are caught, and the lowest 3. A trap from 100 to
    // 123 hurts from 110 to 120, 35 pixels wide with the usual 6 on each side.
    const Body hazard = {b.x - widen * 256, static_cast<int32_t>((top + 10) * 256), b.w + 2 * widen,
                         static_cast<int32_t>(bottom - 3 - (top + 10))};
    const int64_t pointX = centreX(b), pointY = (bottom - 3) * 256;
    const bool onPoint = pointX >= p.body.x && pointX < int64_t{p.body.x} + p.body.w * 256 && pointY >= p.body.y &&
                         pointY < int64_t{p.body.y} + p.body.h * 256;
    // Comes before the damageable test, so a player who cannot be hurt just now is still
    // flattened.
    if (p.onFloor && onPoint) return mp::mplayerDie(i, player::dkFlattened, actor);
    if (!prop::overlaps(p.body, hazard) || !mp::mplayerIsDamageable(i)) return;
    mp::mplayerHit(i, {.kind = systems::actors::hkHurts, .source = actor, .damage = 1, .player = 0});
    // Pushes away from the trap's centre at 2 pixels an update and up at 1; with both centres
    // level the push is straight up.
    p.knockbackVel = {sign(centreX(p.body) - centreX(b)) * 512, -256};
}

void update(Actor* actor) {
    SpinTrap& t = dataOf<SpinTrap>(actor);
    Body& b = actor->body;
    // Must be read before the trap moves: hold takes its carrying distance from it.
    t.rideTop = b.y >> 8;
    --t.countdown;

    if (t.countdown < 1 && t.halfCycle > 0) {
        t.arrived = 0;
        t.goingDown ^= 1;
        t.countdown = t.halfCycle;
    }
    if (!t.arrived) {
        if (!t.goingDown) {
            t.vel.y = std::max(t.vel.y - kAccel, -kTopSpeed);
            // Tests the position left by the previous update, so the trap passes the end before it
            // counts as arrived, and it still moves at full speed in this update.
            if (b.y < t.topY) {
                t.arrived = 1;
                launchRiders(actor, t);
            }
        } else {
            t.vel.y = std::min(t.vel.y + kAccel, kTopSpeed);
            if (b.y > t.bottomY) t.arrived = 1;
        }
    } else {
        t.vel.y = player::approach(t.vel.y, 0, kBrake);
    }
    b.y += t.vel.y;
    // After the move, so the new position is probed, and before the players, so they meet the trap
    // where it finally stands.
    if (t.vel.y != 0) slam(actor, t);

    for (int i = 0; i < mp::mplayerCount(); ++i) {
        if (!mp::mplayerIsAffectable(i)) continue;
        const mp::PlayerFields p = mp::mplayerFields(i);
        if (p.ride.get() == actor && t.rideCooldown[i] == 0 && !t.hanging)
            hold(actor, t, i);
        else
            catchOrHurt(actor, t, i);
    }
    for (int64_t& c : t.rideCooldown) c = std::max<int64_t>(c - 1, 0);
}

void draw(Actor* actor) {
    const SpinTrap& t = dataOf<SpinTrap>(actor);
    const SpintrapSys* s = state.spintrapSys;
    if (!s) return;
    const Vec2i at = prop::screenOf(actor);
    const int32_t sx = at.x, sy = at.y;
    if (sx + 7 >= -16 && sx + 7 <= 319) {
        const int32_t anchor = t.anchorY - camera::cameraOffset.y;
        auto link = [&](int32_t ly) {
            if (ly >= -16 && ly <= 179) prop::putSprite(wordsOf(s->chainObj), sx + 7, ly);
        };
        // Links run every 16 pixels from the trap towards the anchor. For a standing trap at
        // screen height 60 with its anchor at 100, they are drawn at 92 and 108.
        if (t.hanging)
            for (int32_t ly = sy - 16; ly > anchor - 24; ly -= 16) link(ly);
        else
            for (int32_t ly = sy + 32; ly < anchor + 24; ly += 16) link(ly);
    }
    if (sx + 28 >= 0 && sx + 28 <= 351 && sy + 32 >= 0 && sy + 32 <= 211) {
        // A copy, so that turning a hanging trap over does not turn the other traps' shared words.
        prop::SpriteWords trap = wordsOf(s->trapObj);
        if (t.hanging) trap.attr1 |= 0x2000;  // upside down
        prop::putSprite(trap, sx - 4, sy);
    }
}

uint32_t hit(Actor*, const HitInfo* info) { return info->source ? 4 : 0; }

void getRideHitbox(Actor* actor, int64_t box[5]) {
    const Body& b = actor->body;
    box[0] = b.x >> 8;
    box[1] = b.y >> 8;
    box[2] = box[0] + b.w;
    // Cuts the box to the top 10 of 23 pixels, the part that lies above the hurting area.
    box[3] = box[1] + b.h - 13;
    box[4] = dataOf<SpinTrap>(actor).rideTop;
}

// Shifts each stored height by dy, given in pixels, so the track, chain and ride top stay in step;
// no horizontal position is stored, so that argument is unused.
void wrap(Actor* actor, int64_t, int64_t dy) {
    SpinTrap& t = dataOf<SpinTrap>(actor);
    t.rideTop += dy;
    t.anchorY += static_cast<int32_t>(dy);
    t.topY += static_cast<int32_t>(dy * 256);
    t.bottomY += static_cast<int32_t>(dy * 256);
}

void nothing(Actor*) {}

}  // namespace

constexpr ActorImpl SpinTrapImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = nothing,
    .resume = nothing,
    .hit = hit,
    .getRideHitbox = getRideHitbox,
    .wrap = wrap,
    .canSpawn = prop::canSpawnByGuard,
};

void acquireSpintrap() {
    SpintrapSys* s = state.spintrapSys;
    if (!s) return;
    if (++s->users == 1) takeShared();
}

void releaseSpintrap() {
    SpintrapSys* s = state.spintrapSys;
    if (!s || s->users == 0) return;
    // Compares the count from before the decrement, so the last user gives the graphics back.
    if (s->users-- == 1) giveShared();
}

Run runOf(Actor* trap) {
    const SpinTrap& t = dataOf<SpinTrap>(trap);
    return {t.topY, t.bottomY, t.halfCycle, t.countdown, t.goingDown != 0, t.arrived != 0, t.hanging != 0, t.vel.y};
}

int64_t rideCooldown(Actor* trap, int player) { return dataOf<SpinTrap>(trap).rideCooldown[player & 1]; }

void moduleInit() { state = {}; }
WENDLE_MODULE(531, actors_spintrap, moduleInit)
WENDLE_MODULE_STATE(actors_spintrap, state)

}  // namespace actors::spintrap

// Starts with no users and no graphics taken; the first trap's acquireSpintrap fetches them,
// starting from the sprite words set here.
void openSpintrapSys() {
    using actors::spintrap::SpintrapSys;
    auto* s = drune::systems::newSystem<SpintrapSys>(&actors::spintrap::spintrapSys_Procs);
    s->order = 110;
    s->flags = 0x11;
    s->animTimer = 1;
    s->frame = 0;
    s->trapObj[0] = 0;
    s->trapObj[1] = 0x8000;
    s->trapObj[2] = 0x1800;
    s->chainObj[0] = 0;
    s->chainObj[1] = 0x4000;
    s->chainObj[2] = 0x1800;
    s->users = 0;
    actors::spintrap::state.spintrapSys = s;
    drune::systems::addSystem(s);
}
