/*
 * Runs the drifting streaks that updraughts and fans share, and the updraught actor that feeds
 * them. An actor takes a reference on create and drops it on destroy; in between it hands
 * createParticle a start point on every fourth tick. createParticle fills the next ring slot,
 * sysUpdate moves and ages the live slots, and sysDraw puts them on screen. All of them reach the
 * system through the one pointer in state, which is null while the system is closed, so a particle
 * asked for before the first acquire is silently dropped.
 */
#include "actors/air/updraught.h"

#include "actors/prop.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/world.h"

namespace actors::updraught {

constinit State state = {};

namespace {

namespace gfx = korri::graphics;
using drune::types::Vec2f;
using korri::utils::randomBelow;

constexpr uint16_t kGraphic = gfx::gfxGeyserMist;
constexpr uint8_t kOrder = 130;
constexpr uint8_t kLayer = 200;
constexpr uint32_t kPriority1 = 1u << 11;
constexpr uint32_t kAffine = 0x100;
// The preset matrices that turn the rising streak sideways (blowing right, left).
constexpr uint32_t kTurnRight = 59, kTurnLeft = 62;
constexpr int64_t kEvery = 4;  // frames between an updraught's particles

// Returns a copy, so a change to it stays local unless the caller writes it back.
prop::SpriteWords wordsOf(const ParticleSys* s) { return {s->attr0, s->attr1, s->attr2}; }

void takeTile(ParticleSys* s) {
    prop::SpriteWords w = wordsOf(s);
    prop::takeGraphics(w, kGraphic, 0);
    prop::copyFrame(w, kGraphic, 0);
    // The graphics calls worked on the copy; without this store sysDraw would go on using the old
    // attr2.
    s->attr2 = w.attr2;
}

void giveTile(ParticleSys* s) {
    prop::SpriteWords w = wordsOf(s);
    prop::giveGraphics(w, kGraphic);
}

// ---------------------------------------------------------------- the shared system

void sysUpdate(drune::systems::System*) {
    for (Particle& p : state.updraughtParticleSys->particles) {
        if (!p.alive) continue;
        p.y += p.vy;
        p.x += p.vx;
        // Life drops after the move, so a particle of life 20 moves 20 times before its slot goes
        // dead.
        if (--p.life == 0) p.alive = 0;
    }
}

void sysDraw(drune::systems::System*) {
    ParticleSys* s = state.updraughtParticleSys;
    const auto& camera = drune::systems::camera::cameraOffset;
    const int64_t timer = systems::world::state.globalTimer;
    for (int i = 0; i < kParticles; ++i) {
        const Particle& p = s->particles[i];
        // Even slots show on even ticks and odd slots on odd ones, so at most 10 of the 20 are
        // drawn in a frame.
        if ((timer + i) % 2 != 0 || !p.alive) continue;
        const int32_t x = (p.x >> 8) - camera.x, y = (p.y >> 8) - camera.y;
        // The point is the centre of the sprite: at x = 323 it covers columns 319 to 326, at y =
        // 183 rows 179 to 186.
        if (x < -4 || x > 323 || y < -4 || y > 183) continue;
        prop::SpriteWords w = wordsOf(s);
        if (p.direction == dirRight || p.direction == dirLeft) {
            w.attr0 |= kAffine;
            // 0xC0FF clears bits 8 to 13, where the matrix number goes: 59 << 8 is 0x3B00.
            // Particles moving up or down keep the streak upright.
            w.attr1 = (w.attr1 & 0xC0FF) | (p.direction == dirRight ? kTurnRight : kTurnLeft) << 8;
        }
        prop::putSprite(w, x - 4, y - 4);
    }
}

void clearParticles(ParticleSys* s) {
    for (Particle& p : s->particles) p = {};
}

void sysClose(drune::systems::System* sys) {
    ParticleSys* s = static_cast<ParticleSys*>(sys);
    giveTile(s);
    clearParticles(s);
    sys->procs = nullptr;
    // With the pointer gone, createParticle does nothing and the next acquire opens a new system.
    if (state.updraughtParticleSys == s) state.updraughtParticleSys = nullptr;
}

// Only the tile is given back; particles, references and ring position stay as they are for
// sysResume.
void sysSuspend(drune::systems::System* sys) { giveTile(static_cast<ParticleSys*>(sys)); }
void sysResume(drune::systems::System* sys) { takeTile(static_cast<ParticleSys*>(sys)); }
const char* sysName() { return "updraughtParticleSys"; }

constexpr drune::systems::SystemProcs updraughtParticleSys_Procs = {
    .draw = sysDraw,
    .update = sysUpdate,
    .close = sysClose,
    .suspend = sysSuspend,
    .resume = sysResume,
    .getName = sysName,
};

// ---------------------------------------------------------------- the updraught

const char* getName() { return "Updraught"; }

// Parameter: bits 0-10 the width, bits 16-27 the height (pixels), centred on
// the entity point.
void create(Actor* actor, uint32_t param) {
    actor->flags = systems::actors::afNotObstacle;
    actor->body.w = prop::paramWidth(param);
    actor->body.h = prop::paramHeight(param);
    // The halving is done in whole pixels before scaling to 24.8: a width of 33 moves the left
    // edge by 16 * 256.
    actor->body.x -= actor->body.w / 2 * 256;
    actor->body.y -= actor->body.h / 2 * 256;
    actor->layer = kLayer;
    acquireUpdraughtParticleSystem();
}

void destroy(Actor*) { releaseUpdraughtParticleSystem(); }

void update(Actor* actor) {
    if (systems::world::state.globalTimer % kEvery != 0) return;
    const drune::types::Body& b = actor->body;
    createParticle({b.x + randomBelow(b.w + 1) * 256, b.y + b.h * 256}, dirUp);
}

void nothing(Actor*) {}

}  // namespace

constexpr ActorImpl UpdraughtImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = nothing,
    .suspend = nothing,
    .resume = nothing,
};

void acquireUpdraughtParticleSystem() {
    if (!state.updraughtParticleSys) {
        openUpdraughtParticleSys();
    }
    // Opening leaves the count at 0, so the first holder makes it 1.
    ++state.updraughtParticleSys->references;
}

void releaseUpdraughtParticleSystem() {
    ParticleSys* s = state.updraughtParticleSys;
    if (!s) return;
    if (--s->references <= 0) sysClose(s);
}

void createParticle(Vec2f position, uint8_t direction) {
    ParticleSys* s = state.updraughtParticleSys;
    if (!s) return;
    Particle& p = s->particles[s->next];
    // Slot 19 is followed by slot 0, even if the particle there is still alive. One source has at
    // most 15 alive (60 frames / 4), but two can want 30, and then the oldest are cut short.
    s->next = (s->next + 1) % kParticles;
    p.alive = 1;
    p.x = position.x;
    p.y = position.y;
    p.direction = direction;
    p.life = static_cast<uint16_t>(20 + randomBelow(41));
    const int32_t speed = 512 + randomBelow(513);
    // Only the axis of travel gets a speed; y grows downwards, so up is negative.
    p.vx = direction == dirLeft ? -speed : direction == dirRight ? speed : 0;
    p.vy = direction == dirUp ? -speed : direction == dirDown ? speed : 0;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(531, actors_updraught, moduleInit)
WENDLE_MODULE_STATE(actors_updraught, state)

}  // namespace actors::updraught

void openUpdraughtParticleSys() {
    using namespace actors::updraught;
    auto* s = drune::systems::newSystem<ParticleSys>(&updraughtParticleSys_Procs);
    s->order = kOrder;
    s->attr2 = kPriority1;
    // Must be set before addSystem: sysUpdate and sysDraw follow this pointer without a null
    // check.
    state.updraughtParticleSys = s;
    takeTile(s);
    drune::systems::addSystem(s);
}
