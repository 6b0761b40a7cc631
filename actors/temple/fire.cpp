/*
 * Runs fires through a repeating cycle of out, igniting, burning and dying, and hurts players who
 * touch a burning one. A new fire works out its place in the cycle from the world's timer, so
 * fires with the same times stay in step however late they spawn; from then on its own countdown
 * drives it. All fires share one sound system: each asks for a volume as it begins to burn, and
 * the system plays the loudest request and clears it. The first fire opens that system if none is
 * open.
 */
#include "actors/temple/fire.h"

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
#include "systems/world.h"

namespace actors::fire {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace mp = systems::multiplayer;
namespace anims = drune::anims;
using drune::types::Body;
using systems::actors::dataOf;

constexpr uint16_t kGraphic = gfx::gfxFire;
// Indexed by the fire's state; out has no animation.
constexpr uint16_t kAnims[4] = {0, gfx::animFireIgniting, gfx::animFireBurning, gfx::animFireDying};
constexpr uint8_t kLayer = 130;

struct Fire {
    static constexpr const ActorImpl* kind = &FireImpl;

    prop::SpriteWords words{};
    anims::AnimState anim{};
    uint8_t state = fsOut;
    int64_t onTime = 0;
    int64_t offTime = 0;
    // Updates left in the current state, counted down by update.
    int64_t timer = 0;
};

// ---------------------------------------------------------------- the crackle

void sysUpdate(drune::systems::System*) {
    FireSfxSys* s = state.fireSfxSys;
    // The random factor of 230 to 281 gives a rate of 920 to 1124, so repeated crackles do not
    // sound alike.
    if (s->volume >= 1) drune::audio::playSound(kCrackle, (230 + korri::utils::randomBelow(52)) * 4, s->volume, 128);
    // A request lasts for one update; without this the crackle would start again every frame.
    s->volume = 0;
}
void sysResume(drune::systems::System* s) { s->order = 101; }
void sysClose(drune::systems::System* s) {
    s->procs = nullptr;
    // Lets the next fire that is created open a new system, and keeps askCrackle off the closed
    // one.
    state.fireSfxSys = nullptr;
}
const char* sysName() { return "fireSfxSys"; }

constexpr drune::systems::SystemProcs kProcs = {
    .update = sysUpdate, .close = sysClose, .resume = sysResume, .getName = sysName};

// Louder the nearer the fire's centre is to the camera's (pixels, across
// plus down): silent from 256 px.
void askCrackle(const Actor* actor) {
    if (!state.fireSfxSys) return;
    const auto& cam = drune::systems::camera::cameraOffset;
    const int64_t cx = cam.x + 160, cy = cam.y + 90;
    const int64_t fx = (actor->body.x >> 8) + actor->body.w / 2, fy = (actor->body.y >> 8) + actor->body.h / 2;
    const int64_t d = std::llabs(cx - fx) + std::llabs(cy - fy);
    // At distance 0 this gives 256, at 100 it gives 156, and from 256 on 0.
    const int32_t volume = static_cast<int32_t>(std::clamp<int64_t>(286 - d, 30, 286) - 30);
    // Several fires lighting together give one crackle at the loudest volume, not a sum.
    state.fireSfxSys->volume = std::max(state.fireSfxSys->volume, volume);
}

// ---------------------------------------------------------------- the fire

const char* getName() { return "Fire"; }

// The state's animation as far as `elapsed` frames into the state: its
// entries last 2 frames and loop, so the entry is (elapsed / 2) mod count and
// an odd count of frames has used the entry's first frame.
void startAnimAt(Fire& f, int64_t elapsed) {
    // Must return here: the lines below read the entries of an animation, and this state has none.
    if (f.state == fsOut) {
        prop::startAnim(f.anim, 0);
        return;
    }
    prop::startAnim(f.anim, kAnims[f.state]);
    const int64_t count = f.anim.anim->count;
    // Only the first entry is measured, so the sum holds as long as all entries of an animation
    // last equally long. With a span of 2 and four entries, 5 elapsed frames give entry 2 with 1
    // frame left.
    const int64_t span = anims::duration(anims::currentEntry(f.anim)) + 1;  // an entry of duration d shows d + 1 frames
    f.anim.frame = (elapsed / span) % count;
    f.anim.timer = span - elapsed % span;
}

void enter(Fire& f, uint8_t s, int64_t timer) {
    f.state = s;
    f.timer = timer;
    startAnimAt(f, 0);
}

void create(Actor* actor, uint32_t param) {
    Fire& f = systems::actors::startData<Fire>(actor);
    if (!state.fireSfxSys) openFireSfxSys();
    // The times are stored in units of 6 frames, so each reaches at most 378 frames.
    f.onTime = static_cast<int64_t>(param >> 10 & 63) * 6;
    f.offTime = static_cast<int64_t>(param >> 16 & 63) * 6;
    const int64_t phase = static_cast<int64_t>(param >> 22 & 63) * 6;
    actor->body.x -= 10 * 256;
    actor->body.y -= 32 * 256;
    actor->body.w = 20;
    actor->body.h = 64;
    actor->layer = kLayer;
    f.words = prop::spriteWords(kGraphic, 2);
    prop::takeGraphics(f.words, kGraphic, 5);

    // Join the cycle where the world's timer has it (the timer may be
    // behind the phase just after a level opens: the modulo stays positive).
    const int64_t length = f.onTime + f.offTime + kIgniteTime + kDieTime;
    // C++ remainders keep the sign of the dividend: a timer of 10 with phase 60 gives -50, and
    // adding the length makes it 50 frames before the end of the cycle.
    const int64_t t = ((systems::world::state.globalTimer - phase) % length + length) % length;
    int64_t elapsed = 0;
    // t is measured from the start of the out state, and each branch takes off the states before
    // it. With offTime 120 and t = 30, the fire is out with 90 frames left.
    if (t < f.offTime) {
        f.state = fsOut;
        f.timer = f.offTime - t;
        elapsed = t;
    } else if (const int64_t u = t - f.offTime; u < kIgniteTime) {
        f.state = fsIgniting;
        f.timer = kIgniteTime - u;
        elapsed = u;
    } else if (u - kIgniteTime < f.onTime) {
        f.state = fsBurning;
        f.timer = kIgniteTime - u + f.onTime;
        elapsed = u - kIgniteTime;
    } else {
        f.state = fsDying;
        f.timer = kIgniteTime - u + f.onTime + kDieTime;
        elapsed = u - kIgniteTime - f.onTime;
    }
    startAnimAt(f, elapsed);
    // The fire may start in the middle of an entry, which draw would not copy until the next one
    // begins.
    if (f.state != fsOut) prop::copyFrame(f.words, kGraphic, prop::graphicFrame(f.anim));
}

void destroy(Actor* actor) { prop::giveGraphics(dataOf<Fire>(actor).words, kGraphic); }

int32_t sign(int64_t v) { return (v > 0) - (v < 0); }

bool overlapsPx(const Body& a, const Body& b) {
    // Compares whole pixels, and boxes that merely touch do not overlap: one at 0 with width 20
    // misses one starting at 20.
    const int64_t ax = a.x >> 8, ay = a.y >> 8, bx = b.x >> 8, by = b.y >> 8;
    return ax < bx + b.w && bx < ax + a.w && ay < by + b.h && by < ay + a.h;
}

void burn(Actor* actor) {
    const Body& fb = actor->body;
    const int64_t fireCentreX = (fb.x >> 8) + fb.w / 2, fireBottom = (fb.y >> 8) + fb.h;
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        // Asked anew for each player in every burning frame, so this test alone spaces out the
        // damage.
        if (!mp::mplayerIsDamageable(i)) continue;
        const mp::PlayerFields p = mp::mplayerFields(i);
        if (!overlapsPx(p.body, fb)) continue;
        mp::mplayerHit(i, {.kind = systems::actors::hkHurts, .source = actor, .damage = 1, .player = 0});
        const int64_t px = (p.body.x >> 8) + p.body.w / 2, py = (p.body.y >> 8) + p.body.h / 2;
        // Written after the hit, so these speeds are the ones that stand. The push is away from
        // the fire's centre, or none sideways if the player is exactly in line; the lift is left
        // out for a player whose centre is at or below the fire's bottom.
        p.knockbackVel.x = 512 * sign(px - fireCentreX);
        if (fireBottom > py) p.knockbackVel.y = -768;
    }
}

void update(Actor* actor) {
    Fire& f = dataOf<Fire>(actor);
    // A state entered with a timer of n lasts n updates, but a time of 0 still lasts one.
    if (--f.timer < 1) {
        switch (f.state) {
            case fsOut: enter(f, fsIgniting, kIgniteTime); break;
            case fsIgniting:
                enter(f, fsBurning, f.onTime);
                askCrackle(actor);
                break;
            case fsBurning: enter(f, fsDying, kDieTime); break;
            default: enter(f, fsOut, f.offTime); break;
        }
    }
    // Tested after the change of state, so a fire already hurts in the update in which it begins
    // to burn and no longer in the one in which it starts dying.
    if (f.state == fsBurning) burn(actor);
    anims::update(f.anim);
}

void draw(Actor* actor) {
    const Fire& f = dataOf<Fire>(actor);
    if (f.state == fsOut) return;
    // Ahead of the off-screen test, so a fire coming into view shows its current frame.
    prop::copyFrameWhenStarted(f.words, kGraphic, f.anim);
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t cx = (actor->body.x >> 8) + actor->body.w / 2 - cam.x;
    const int32_t cy = (actor->body.y >> 8) + actor->body.h / 2 - cam.y;
    if (cx < -16 || cx > 335 || cy < -32 || cy > 211) return;
    prop::putSprite(f.words, cx - 16, cy - 32);
}

void suspend(Actor* actor) { prop::giveGraphics(dataOf<Fire>(actor).words, kGraphic); }

void resume(Actor* actor) {
    Fire& f = dataOf<Fire>(actor);
    prop::takeGraphics(f.words, kGraphic, 5);
    // An extinguished fire needs no frame, since draw skips it and igniting starts a new
    // animation.
    if (f.state != fsOut) prop::copyFrame(f.words, kGraphic, prop::graphicFrame(f.anim));
}

}  // namespace

constexpr ActorImpl FireImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .canSpawn = prop::canSpawnByGuard,
};

Flame flameOf(Actor* fire) {
    const Fire& f = dataOf<Fire>(fire);
    return {f.state, f.onTime, f.offTime, f.timer, prop::animId(f.anim), f.anim.frame, f.anim.timer};
}

// Drops the pointer to the sound system, so the next fire opens one.
void moduleInit() { state = {}; }
WENDLE_MODULE(521, actors_fire, moduleInit)
WENDLE_MODULE_STATE(actors_fire, state)

}  // namespace actors::fire

// Does not check for an open system, and a second call would replace the shared pointer; create
// therefore tests the pointer first.
void openFireSfxSys() {
    namespace f = actors::fire;
    f::FireSfxSys* s = drune::systems::newSystem<f::FireSfxSys>(&f::kProcs);
    s->order = 101;
    f::state.fireSfxSys = s;
    drune::systems::addSystem(s);
}
