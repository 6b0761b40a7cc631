/*
 * Keeps one spinning picture for all blades while each blade moves, hurts and cuts on its own.
 * Every blade holds one reference on the shared object from create to destroy, given up over a
 * suspend and taken again on resume; the first reference loads the graphics and the last returns
 * them. Each frame the first blade to update advances the spin and the first to draw copies the
 * new frame into the tiles, with the updated flag passing between the two. Updates therefore have
 * to come before draws for the spin to go on.
 */
#include "actors/sawblade.h"

#include "actors/creatures/ensis.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "systems/hitinfo.h"
#include "systems/multiplayer.h"
#include "systems/world.h"

namespace actors::sawblade {

constinit Shared shared = {};

namespace {

namespace gfx = korri::graphics;
namespace mp = systems::multiplayer;
namespace world = systems::world;
using drune::types::Body;
using systems::actors::HitInfo;

constexpr uint16_t kMiddle = gfx::gfxSawbladeMiddle, kTop = gfx::gfxSawbladeTop, kSide = gfx::gfxSawbladeSide;
constexpr int kPriority = 0;
constexpr uint32_t kVFlip = 0x2000;  // attr1
constexpr uint8_t kSawCut = 10;      // the hit kind of a saw's cut
constexpr int32_t kFlipLift = 10;    // px: an upside-down blade cuts an ensis this much higher

struct Sawblade {
    static constexpr const ActorImpl* kind = &SawbladeImpl;

    int64_t track = 0;
    int64_t nextPoint = 1;
    int32_t trackX = 0, trackY = 0;    // 24.8
    int32_t offsetX = 0, offsetY = 0;  // the body from the track's point, 24.8
    bool hflip = false, vflip = false, onTrack = false;
    uint32_t speed = 0;  // 24.8 per frame
};

// A track number past the level's polylines, or a line of fewer than two points, gives null, so
// callers can index points 0 and 1 freely.
const systems::levels::Polyline* trackOf(int64_t track) {
    const systems::levels::LevelData* level = world::state.level;
    if (!level || track >= level->polylineCount) return nullptr;
    const systems::levels::Polyline* line = &level->polylines[track];
    return line->count >= 2 ? line : nullptr;
}

// Along the track: toward the next point's x by the speed, not past it, then
// on to the point after (the first after the last). Its y stays the first
// point's.
void runTrack(Actor* a, Sawblade& s) {
    const systems::levels::Polyline* line = trackOf(s.track);
    if (!line) return;
    // Track points are whole pixels and positions are 24.8. With a speed of 0x180, trackX at
    // 0x1000 and a target of 0x1200, the first frame gives 0x1180; the second would reach 0x1300,
    // so it is held at 0x1200 and the next point is chosen. Landing exactly on the target is what
    // makes the equality test below work.
    const int32_t target = static_cast<int32_t>(line->points[s.nextPoint].x * 256);
    const int32_t step = static_cast<int32_t>(s.speed);
    if (s.trackX < target) {
        s.trackX = s.trackX + step >= target ? target : s.trackX + step;
    } else {
        s.trackX = s.trackX - step <= target ? target : s.trackX - step;
    }
    if (s.trackX == target) s.nextPoint = (s.nextPoint + 1) % line->count;
    // The body is rebuilt from the track position plus a fixed offset, so anything else that moves
    // the body of a running blade is undone here.
    a->body.x = s.trackX + s.offsetX;
    a->body.y = s.trackY + s.offsetY;
}

void hurtPlayers(Actor* a) {
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        const Body b = mp::mplayerBody(p);
        if (!mp::mplayerIsDamageable(p) || !prop::overlapsExactly(a->body, b)) continue;
        mp::mplayerHit(p, {.kind = systems::actors::hkHurts, .source = a, .damage = 1, .player = p});
        // Compares the two centres in 24.8: w is in pixels, so w * 128 is half the width. A player
        // 16 px wide at x 100 has its centre at 25600 + 2048, which is 108 px. The sign throws the
        // player away from the blade, and equal centres give no sideways push. It is written after
        // the hit, so it replaces any sideways knockback the hit has set.
        const int64_t d = (int64_t{b.x} + b.w * 128) - (int64_t{a->body.x} + a->body.w * 128);
        mp::mplayerFields(p).knockbackVel.x = d > 0 ? kKnockback : d < 0 ? -kKnockback : 0;
    }
}

// Every ensis whose top-left lies up to 16 px left of the blade and 24 px
// above it, down to its bottom right, is cut.
void cutEnsis(Actor* a, const Sawblade& s) {
    // For a 32 x 16 blade at 100,50 the window is x 84 to 131 and y 26 to 65; right and bottom are
    // exclusive and fall on the blade's own edges.
    const int64_t left = (a->body.x >> 8) - 16, top = (a->body.y >> 8) - 24;
    const int64_t right = left + a->body.w + 16, bottom = top + a->body.h + 24;
    const HitInfo cut = {.kind = kSawCut, .source = a, .damage = kSawDamage, .player = 0};
    for (Actor* e = systems::actors::firstActor(); e;) {
        // The next actor is fetched before the hit, since the hit may take this one out of the
        // list.
        Actor* next = systems::actors::nextActor(e);
        const int64_t x = e->body.x >> 8, y = e->body.y >> 8;
        if (e->impl == &actors::ensis::EnsisImpl && x >= left && x < right && y >= top && y < bottom) {
            // The lift lasts only for the hit call. It is taken back unless the result has bit 1
            // set; in that case the ensis is not touched again.
            if (s.vflip) e->body.y -= kFlipLift * 256;
            const uint32_t result = e->impl->hit(e, &cut);
            if (s.vflip && !(result & 2)) e->body.y += kFlipLift * 256;
        }
        e = next;
    }
}

const char* getName() { return "Sawblade"; }

void create(Actor* a, uint32_t param) {
    Sawblade& s = systems::actors::startData<Sawblade>(a);
    // The spawn point becomes the centre of the 32 x 16 body. The track offset below is measured
    // from this shifted corner, so the shift has to come first.
    a->body.x -= 16 * 256;
    a->body.y -= 8 * 256;
    a->body.w = 32;
    a->body.h = 16;
    a->flags = 0;
    // For example, 0x180805 puts the mount on the left, leaves the blade upright, picks track 1,
    // sets it running and gives a speed of 0x180, or 1.5 px a frame.
    s.hflip = (param & 1) != 0;
    s.vflip = (param >> 1 & 1) != 0;
    s.track = param >> 2 & 0x1FF;
    s.onTrack = (param >> 11 & 1) != 0;
    s.speed = param >> 12;
    if (s.onTrack) {
        if (const systems::levels::Polyline* line = trackOf(s.track)) {
            s.trackX = static_cast<int32_t>(line->points[0].x * 256);
            s.trackY = static_cast<int32_t>(line->points[0].y * 256);
            // A blade spawned off its line keeps that distance from it for the whole run.
            s.offsetX = a->body.x - s.trackX;
            s.offsetY = a->body.y - s.trackY;
        } else {
            korri::logf("Sawblade at %d,%d: track %lld is not a polyline of two points or more; it stays put.",
                        a->body.x >> 8, a->body.y >> 8, static_cast<long long>(s.track));
            s.onTrack = false;
        }
    }
    init();
}

void destroy(Actor*) { release(); }

void updateBlade(Actor* a) {
    Sawblade& s = systems::actors::dataOf<Sawblade>(a);
    // The spin moves first, then the blade, so players and ensis are tested against the position
    // that will be drawn.
    update();
    if (s.onTrack) runTrack(a, s);
    hurtPlayers(a);
    cutEnsis(a, s);
}

void drawBlade(Actor* a) {
    const Sawblade& s = systems::actors::dataOf<Sawblade>(a);
    const drune::types::Vec2i at = prop::screenOf(a);
    draw(at.x, at.y, s.hflip, s.vflip);
}

void suspend(Actor*) { release(); }
void resume(Actor*) { init(); }

prop::SpriteWords flipped(prop::SpriteWords w, bool hflip, bool vflip) {
    if (hflip) w.attr1 |= prop::kHFlip;
    if (vflip) w.attr1 |= kVFlip;
    return w;
}

}  // namespace

void init() {
    if (shared.refs++ > 0) return;
    shared.middle = prop::spriteWords(kMiddle, kPriority);
    shared.top = prop::spriteWords(kTop, kPriority);
    shared.side = prop::spriteWords(kSide, kPriority);
    prop::takeGraphics(shared.middle, kMiddle, 3);
    prop::takeGraphics(shared.top, kTop, 2);
    prop::takeGraphics(shared.side, kSide, 1);
    // Starting at 3 makes the first update land on 2, the value at which draw copies a frame, so
    // frame 0 gets into the tiles. From then on each frame lasts three updates: 2, 1, 0.
    shared.frameTimer = 3;
    shared.frame = 0;
    shared.updated = false;
}

void release() {
    // A release with no reference held does nothing, so the count cannot fall below zero.
    if (shared.refs <= 0 || --shared.refs > 0) return;
    prop::giveGraphics(shared.middle, kMiddle);
    prop::giveGraphics(shared.top, kTop);
    prop::giveGraphics(shared.side, kSide);
    shared = {};
}

void update() {
    if (shared.updated) return;
    if (--shared.frameTimer < 0) {
        shared.frameTimer = 2;
        shared.frame = (shared.frame + 1) % kFrames;
    }
    shared.updated = true;
}

void draw(int32_t sx, int32_t sy, bool hflip, bool vflip) {
    if (shared.refs <= 0) return;
    // This comes before the screen tests, so a blade out of view still copies the frame and clears
    // the flag for the others.
    if (shared.updated) {
        if (shared.frameTimer == 2) {
            const auto frame = static_cast<uint16_t>(shared.frame);
            prop::copyFrame(shared.middle, kMiddle, frame);
            prop::copyFrame(shared.top, kTop, frame);
            prop::copyFrame(shared.side, kSide, frame);
        }
        shared.updated = false;
    }
    // Each piece is tested by its own size against the 320 x 180 screen, so the top or the side
    // can still show when the middle is out of view.
    if (sx >= -32 && sx <= 319) {
        if (sy >= -16 && sy <= 179) prop::putSprite(flipped(shared.middle, hflip, vflip), sx, sy);
        const int32_t ty = vflip ? sy + 16 : sy - 8;
        if (ty >= -8 && ty <= 179) prop::putSprite(flipped(shared.top, hflip, vflip), sx, ty);
    }
    const int32_t cx = hflip ? sx - 8 : sx + 32;
    if (cx >= -8 && cx <= 319 && sy >= -16 && sy <= 179) prop::putSprite(flipped(shared.side, hflip, vflip), cx, sy);
}

Blade bladeOf(Actor* blade) {
    const Sawblade& s = systems::actors::dataOf<Sawblade>(blade);
    return {s.onTrack, s.nextPoint, s.trackX};
}

constexpr ActorImpl SawbladeImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = updateBlade,
    .draw = drawBlade,
    .suspend = suspend,
    .resume = resume,
    .canSpawn = prop::canSpawnByGuard,
};

void moduleInit() { shared = {}; }
WENDLE_MODULE(534, actors_sawblade, moduleInit)
WENDLE_MODULE_STATE(actors_sawblade, shared)

}  // namespace actors::sawblade
