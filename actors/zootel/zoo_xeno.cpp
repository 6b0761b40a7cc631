/*
 * Fills the zoo xeno's actor slots and leaves the behaviour itself to the shared xeno work
 * functions, which take their speed, leap, walls and capture test from kRules. An update handles
 * collisions, runs one step for the current pattern, applies physics, then chooses and advances
 * the animation. When physics answers true the xeno goes over to sinking, and a sinking update
 * ends with its own step.
 */
#include "actors/zootel/zoo_xeno.h"

#include "actors/chargeshot.h"
#include "actors/zootel/zootel_world.h"
#include "korri/graphics/gfxnames.h"
#include "systems/capture.h"

namespace actors::zoo_xeno {

namespace {

namespace gfx = korri::graphics;
namespace af = systems::actors;
namespace zoo = actors::zootel_world;
namespace work = actors::xeno::work;

constexpr uint16_t kMain = gfx::gfxXeno, kExtra = gfx::gfxXenoExtra;

int32_t speed() { return 640; }

// Zoo walls stop it and one-way cells do not hold it up; its sprites stay
// at priority 3.
constexpr work::Rules kRules = {.speed = speed, .pounceVy = kLeapVy, .wallMask = zoo::kZooMask,
                                .floorMask = zoo::kZooMask, .layered = false, .mayCapture = mayCapture};

void startSinking(ZooXenoData& x) {
    x.pattern = zxSinking;
    work::play(x, gfx::animXenoSinkingA);
    work::set(x, actors::xeno::xfAnimUninterruptable, false);
    x.waitTimer = work::kSinkTime;
}

void create(Actor* a, uint32_t param) {
    ZooXenoData& x = af::startData<ZooXenoData>(a);
    // The spawn point lies at the middle of the 34 px width, with 8 px of the body above it and 32
    // below.
    a->body.x -= 17 * 256;
    a->body.y -= 8 * 256;
    a->body.w = 34;
    a->body.h = 40;
    a->layer = kLayer;
    a->flags = kFlags;
    // Spawn parameter 13 gives 13 >> 2 = 3, zxWandering, and its set bit 0 mirrors both sprites
    // below.
    x.pattern = static_cast<uint8_t>(param >> 2);
    if (param & 1) {
        x.main.attr1 |= prop::kHFlip;
        x.extra.attr1 |= prop::kHFlip;
    }
    work::takeGraphics(x, kMain, kExtra);
    x.main.attr2 |= prop::priorityBits(3);
    x.extra.attr2 |= prop::priorityBits(3);
    work::play(x, gfx::animXenoIdle);
}

void update(Actor* a) {
    ZooXenoData& x = dataOf(a);
    work::updateCollisions(a, x);
    if (x.turnTimer > 0) --x.turnTimer;
    switch (x.pattern) {
        case zxChasing: work::chase(a, x, kRules); break;
        case zxWandering: work::wander(a, x, kRules, false); break;
        case zxFleeing: work::fleeLight(a, x, kRules); break;
        case zxRecovering: work::lurk(a, x, kRules); break;
        // Going on to physics could start the sinking afresh and set waitTimer back to its full
        // length.
        case zxSinking: work::sink(a, x, kRules); return;
        default: break;
    }
    if (work::physics(a, x, kRules)) {
        startSinking(x);
        // Leaving here keeps chooseAnim from replacing the sinking animation in the frame that
        // starts it.
        return;
    }
    work::chooseAnim(x);
    drune::anims::update(x.anim);
}

void draw(Actor* a) { work::drawSprites(a, dataOf(a), kMain, kExtra); }
// Serves as the destroy slot too: giving the graphics back is all that either one does here.
void suspend(Actor* a) { work::giveGraphics(a, dataOf(a), kMain, kExtra); }
void resume(Actor* a) { work::resumeGraphics(a, dataOf(a), kMain, kExtra); }
uint32_t hit(Actor*, const af::HitInfo*) { return kHitBouncesOff; }
void wrap(Actor*, int64_t, int64_t) {}
const char* getName() { return "ZooXeno"; }

}  // namespace

constexpr ActorImpl ZooXenoImpl = {.getName = getName, .create = create, .destroy = suspend, .update = update,
                                   .draw = draw, .suspend = suspend, .resume = resume, .hit = hit, .wrap = wrap,
                                   .canSpawn = zoo::canSpawnSpecies<kSpecies>};

ZooXenoData& dataOf(Actor* a) { return af::dataOf<ZooXenoData>(a); }

bool mayCapture() { return systems::capture::captureShotReady() && actors::chargeshot::chargeShotState > 0; }

}  // namespace actors::zoo_xeno
