/*
 * Drives both sizes of a leaping fish through one state machine: a countdown under water leads to
 * a leap under gravity, the landing starts the next countdown, and a hit diverts the flight into a
 * short hold and a fall. The two actor tables at the end share update, hit, draw and wrap, which
 * learn the size by comparing the actor's impl. Everything is placed about home, and the parity of
 * leapCounter decides the side and direction of arcs. Shrinking packs the pattern and counter into
 * a parameter that the small form unpacks. Positions and speeds are 24.8, body widths whole
 * pixels.
 */
#include "actors/creatures/piranha.h"

#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/bios.h"
#include "korri/graphics/gfxnames.h"
#include "systems/debris.h"
#include "systems/spawners.h"

namespace actors::piranha {

namespace {

namespace gfx = korri::graphics;
namespace anims = drune::anims;
namespace sa = systems::actors;
using creature::centreX;
using creature::centreY;
using creature::px;
using drune::types::Body;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::HitInfo;

constexpr uint16_t kSfxLeap = 62;
// Set by leap and cleared by underWater as one group; update leaves them on through the hurt and
// falling states.
constexpr uint32_t kLeapingFlags = sa::afShootable | sa::afSlashable | sa::afDrillDamage;

// What tells the two sizes apart.
struct Ways {
    int32_t size;                // of the body, pixels
    const creature::Kind* kind;
    int32_t cull;                // the screen centre may lie this far off screen
    bool bigSplash;
};
constexpr Ways kBigWays = {30, &kPiranha, 16, true};
constexpr Ways kMiniWays = {14, &kMiniPiranha, 8, false};

bool isBig(const Actor* a) { return a->impl == &PiranhaImpl; }
const Ways& waysOf(const Actor* a) { return isBig(a) ? kBigWays : kMiniWays; }
bool flipped(const PiranhaData& p) { return creature::flipped(p); }
void setFlip(PiranhaData& p, bool on) {
    if (on)
        p.words.attr1 |= prop::kHFlip;
    else
        p.words.attr1 &= ~prop::kHFlip;
}
// The timer is written after startAnim so that the caller's value wins over whatever that call
// leaves there.
void playFor(PiranhaData& p, uint16_t anim, int64_t timer) {
    prop::startAnim(p.anim, anim);
    p.anim.timer = timer;
}
// Each component is cut to 16 bits and read as signed. As y grows downwards, a straight leap of
// (0, -1152) gives 0xC000, three quarters of a turn.
uint16_t angleOf(Vec2f v) {
    return static_cast<uint16_t>(
        ArcTan2(static_cast<int16_t>(v.x & 0xFFFF), static_cast<int16_t>(v.y & 0xFFFF)));
}

// Takes the body's centre at the moment of the call, so callers must have the body at the water's
// surface first.
void splash(Actor* a) {
    const Vec2f centre = creature::centreOf(a);
    if (waysOf(a).bigSplash)
        systems::debris::createBigSplash(centre, getSplashPalette(a));
    else
        systems::debris::createSplash(centre);
}

// The flip follows the flight: a straight leap once it falls, an arc while
// it flies left.
void flipByPattern(PiranhaData& p) {
    if (p.pattern == 0)
        setFlip(p, p.vel.y > 0);
    else if (p.pattern == 1)
        setFlip(p, p.vel.x < 0);
    else
        setFlip(p, false);
}

// Does not move the body; the caller places it. The timer is the number of updates until the next
// leap.
void underWater(Actor* a, PiranhaData& p, int64_t timer) {
    p.state = psUnderWater;
    p.timer = timer;
    a->flags = (a->flags & ~kLeapingFlags) | sa::afNotObstacle;
    playFor(p, gfx::animPiranhaUnderWater, 2);
}

void leap(Actor* a, PiranhaData& p) {
    p.state = psLeaping;
    p.timer = 0;
    a->flags = (a->flags & ~sa::afNotObstacle) | kLeapingFlags;
    playFor(p, gfx::animPiranhaLeap, 4);
    drune::audio::playSound(kSfxLeap);
    splash(a);
    // Speeds are 1/256 px per update and gravity takes off 32 each time. From -1152 the rise lasts
    // 36 updates and reaches about 83 px. An arc covers 1.5 px sideways per update; the big fish
    // lands after 64 updates, 96 px on, close to the 88 px between the two sides.
    if (p.pattern == 0)
        p.vel = {0, -1152};
    else if (p.pattern == 1)
        p.vel = {(p.leapCounter & 1) ? -384 : 384, -972};
    // Must follow the choice of direction. An odd counter starts on the right and flies left; made
    // even here, it lets resetBody put the fish on the left when it lands, ready to fly back.
    ++p.leapCounter;
    p.angle = angleOf(p.vel);
    flipByPattern(p);
}

void leapingStep(Actor* a, PiranhaData& p) {
    a->body.x += p.vel.x;
    a->body.y += p.vel.y;
    p.vel.y += 32;
    flipByPattern(p);
    // The limit is just under 8 px above home. The big body rests 15 px above home, so it sinks
    // about 7 px past its rest before it counts as landed; the small one rests 7 px above.
    if (a->body.y >= p.home.y - 2047 && p.vel.y > 0) {
        underWater(a, p, 40);
        // The splash needs the landing spot, so it comes before resetBody, which moves the body to
        // the start of the next leap.
        a->body.y = p.home.y - 11 * 256;
        splash(a);
        resetBody(a);
    }
    const Body& b = a->body;
    // Leaves out 5 px on each side: 20 px of the big body's 30 bite, 4 px of the small one's 14.
    const Body bite = {b.x + 5 * 256, b.y + 5 * 256, b.w - 10, b.h - 10};
    creature::hurtPlayers(a, bite, true);
    p.angle = angleOf(p.vel);
}

void update(Actor* a) {
    PiranhaData& p = dataOf(a);
    // Only leapingStep sets an angle again, so in the other states the sprite is drawn unturned.
    p.angle = 0;
    switch (p.state) {
        case psUnderWater:
            if (--p.timer < 1) leap(a, p);
            break;
        case psLeaping:
            leapingStep(a, p);
            break;
        // Nothing moves during the hold. The fall then starts from whatever vel.y still holds and
        // leaves x alone.
        case psHurt:
            if (--p.timer < 1) {
                p.state = psFalling;
                playFor(p, gfx::animPiranhaFall, 4);
            }
            break;
        case psFalling:
            a->body.y += p.vel.y;
            p.vel.y += 32;
            // Falling ends lower than a leap does, once the body's top passes home, and the body
            // stays where it fell in for the next leap.
            if (a->body.y > p.home.y) {
                underWater(a, p, 40);
                splash(a);
            }
            break;
        default:
            break;
    }
    anims::update(p.anim);
}

uint32_t hit(Actor* a, const HitInfo* info) {
    PiranhaData& p = dataOf(a);
    const creature::Kind& k = *waysOf(a).kind;
    p.state = psHurt;
    p.timer = 20;
    // With 18 health, three hits of 6 reach exactly 0 and defeat it. A hit it survives restarts
    // the 20-update hold.
    p.health -= info->damage;
    if (p.health <= 0) {
        if (isBig(a)) return creature::defeat(a, k, *info);
        systems::debris::createMiniSplat(creature::centreOf(a));
        drune::audio::playSound(creature::kSfxDefeat);
        return creature::defeat(a, k, *info, 600, false);
    }
    creature::playImpactSound();
    creature::startHurtAnim(p, k);
    creature::offerCapture(a, p, k);
    return creature::kHitTaken;
}

// Always a turned sprite, mirrored upside down while it flies flipped.
void draw(Actor* a) {
    PiranhaData& p = dataOf(a);
    const Ways& w = waysOf(a);
    const uint16_t graphic = w.kind->graphic;
    // A frame is otherwise copied only when it starts, so uploadNow forces the copy after creation
    // or resuming, which may fall in the middle of a frame.
    if (!isBig(a) && (p.uploadNow || anims::frameStarts(p.anim))) {
        prop::copyFrame(p.words, graphic, creature::frameOf(p));
        p.uploadNow = 0;
    }
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t x = static_cast<int32_t>(px(static_cast<int32_t>(centreX(a->body)))) - cam.x;
    const int32_t y = static_cast<int32_t>(px(static_cast<int32_t>(centreY(a->body)))) - cam.y;
    // Half the sprite's side, not the body's: the 30 px body sits in a 32 px sprite, the 14 px one
    // in 16 px.
    const int32_t half = w.size == 30 ? 16 : 8;
    if (x >= -w.cull && x <= 319 + w.cull && y >= -w.cull && y <= 179 + w.cull && drune::objs::objAffCount <= 57) {
        int32_t m[4];
        creature::turnMatrix(p.angle, flipped(p) && p.angle != 0, m);
        prop::SpriteWords words = p.words;
        // Selects the rotating sprite mode without double size, on a copy so that the stored words
        // stay as they are.
        words.attr0 = (words.attr0 & ~0x300u) | 0x100u;
        prop::putAffineSprite(words, x - half, y - half, m);
    }
    if (isBig(a)) prop::copyFrameWhenStarted(p.words, graphic, p.anim);
}

// Home has to shift with the level, or resetBody would put the fish back at the old place.
void wrap(Actor* a, int64_t dx, int64_t dy) {
    PiranhaData& p = dataOf(a);
    p.home.x += static_cast<int32_t>(dx * 256);
    p.home.y += static_cast<int32_t>(dy * 256);
}

// ---- the piranha

const char* getName() { return "Piranha"; }

void create(Actor* a, uint32_t param) {
    Piranha& p = sa::startData<Piranha>(a);
    a->layer = 255;
    a->flags = kUnderWaterFlags;
    // For example 0x805 gives splashKind 1, pattern 1 and leapCounter 1: it waits 44 px right of
    // home and leaps left first.
    p.splashKind = static_cast<uint8_t>(param >> 11 & 3);
    p.pattern = static_cast<uint8_t>(param >> 2 & 15);
    p.leapCounter = p.pattern == 1 ? (param & 1) : 0;
    p.health = kHealth;
    p.timer = 20;
    p.home = {a->body.x, a->body.y - 10 * 256};
    p.state = psUnderWater;
    // Reads pattern, leapCounter and home, so these must be set before it.
    resetBody(a);
    creature::start(p, kPiranha, false, gfx::animPiranhaUnderWater);
}

uint32_t shrink(Actor* a) {
    // Five bits of the counter are enough, since only its parity matters: 37 becomes 5, still odd.
    PiranhaData& p = dataOf(a);
    const uint32_t small = static_cast<uint32_t>(p.pattern) << 2 | (flipped(p) ? 1u : 0u) |
                           static_cast<uint32_t>(p.leapCounter & 31) << 6;
    return creature::shrinkNow(a, p, kPiranha, small);
}

// ---- the mini piranha

const char* miniName() { return "MiniPiranha"; }

// It falls in where the shrink left it and leaps on as the piranha would
// have; without a record it takes its home where it was made.
void miniCreate(Actor* a, uint32_t param) {
    MiniPiranha& p = sa::startData<MiniPiranha>(a);
    a->layer = 255;
    a->flags = sa::afNotObstacle;
    const systems::levels::SpawnInfo* info = prop::spawnInfoOf(a);
    // Taking home from the spawn record keeps the leaps about the same point as the big fish's,
    // wherever it was shrunk.
    p.home = info ? Vec2f{static_cast<int32_t>(info->x * 256), static_cast<int32_t>((info->y - 10) * 256)}
                  : Vec2f{a->body.x, a->body.y - 10 * 256};
    p.health = 1;
    p.timer = 20;
    // The given position is the centre, so the 14 px body moves back by half its size.
    a->body.x -= 7 * 256;
    a->body.y -= 7 * 256;
    a->body.w = a->body.h = 14;
    p.uploadNow = 1;
    p.state = psFalling;
    p.pattern = static_cast<uint8_t>(param >> 2 & 15);
    p.leapCounter = param >> 6 & 31;
    creature::start(p, kMiniPiranha, false, gfx::animPiranhaFall);
}

void miniResume(Actor* a) {
    PiranhaData& p = dataOf(a);
    creature::resumeGraphics(a, p, kMiniPiranha);
    p.uploadNow = 1;
}

}  // namespace

// The two sizes keep separate record types, so the impl must pick the right one.
PiranhaData& dataOf(Actor* a) {
    if (a->impl == &MiniPiranhaImpl) return sa::dataOf<MiniPiranha>(a);
    return sa::dataOf<Piranha>(a);
}

void resetBody(Actor* piranha) {
    PiranhaData& p = dataOf(piranha);
    const int32_t size = waysOf(piranha).size;
    Body& b = piranha->body;
    b.w = b.h = size;
    if (p.pattern > 1) return;
    // A big fish with an odd counter gets x = home + 44 - 15, or 29 px right of home, and y 15 px
    // above it. Patterns above 1 only get their size.
    const int32_t side = p.pattern == 0 ? 0 : (p.leapCounter & 1) ? kArcSide : -kArcSide;
    b.x = p.home.x + side * 256 - (size / 2) * 256;
    b.y = p.home.y - (size / 2) * 256;
}

uint16_t getSplashPalette(Actor* piranha) {
    return dataOf(piranha).splashKind == 1 ? gfx::gfxPiranhaSplashColours : 280;
}

constexpr creature::Kind kPiranha = {
    .graphic = gfx::gfxPiranha,
    .priority = 1,
    .hurtAnims = {gfx::animPiranhaHurtA, gfx::animPiranhaHurtB},
    .hurtState = psHurt,
    .hurtTime = 20,
    .species = kSpecies,
    .drop = actors::shard::drop3Shards,
    .shrinking = {.bigGraphic = gfx::gfxPiranha, .smallGraphic = gfx::gfxMiniPiranha, .smallFrame = 0,
                  .smallKind = &MiniPiranhaImpl},
    .shrinkDy = -2,
};

constexpr creature::Kind kMiniPiranha = {
    .graphic = gfx::gfxMiniPiranha,
    .priority = 1,
    .hurtAnims = {gfx::animPiranhaHurtA, gfx::animPiranhaHurtB},
    .hurtState = psHurt,
    .hurtTime = 20,
    .drop = actors::shard::drop3Shards,
};

constexpr ActorImpl PiranhaImpl = {
    .getName = getName,
    .create = create,
    .destroy = creature::destroy<Piranha>,
    .update = update,
    .draw = draw,
    .suspend = creature::suspend<Piranha>,
    .resume = creature::resume<Piranha>,
    .hit = hit,
    .wrap = wrap,
    .canSpawn = creature::canSpawn,
    .shrink = shrink,
    .capture = creature::capture<Piranha>,
};

constexpr ActorImpl MiniPiranhaImpl = {
    .getName = miniName,
    .create = miniCreate,
    .destroy = creature::destroy<MiniPiranha>,
    .update = update,
    .draw = draw,
    .suspend = creature::suspend<MiniPiranha>,
    .resume = miniResume,
    .hit = hit,
    .wrap = wrap,
};

}  // namespace actors::piranha
