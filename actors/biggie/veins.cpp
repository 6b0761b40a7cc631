// The core boss's veins: pulsing walls the player squeezes against until a
// slash cuts one. A slash that reaches both at once cuts only the nearer.
#include <algorithm>

#include "actors/biggie/biggie.h"
#include "actors/biggie/parts.h"
#include "actors/prop.h"
#include "drune/audio/sounds.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::biggie {

namespace {

namespace gfx = korri::graphics;
namespace player = systems::player;
namespace world = systems::world;
using systems::actors::dataOf;
using systems::actors::HitInfo;
using systems::actors::startData;

constexpr int32_t kW = 32, kH = 64;
constexpr int kCutFrames = 12;        // the stump's pictures; 12 and 13 are the rubble
constexpr int kRubbleFrame = 12;
constexpr int32_t kMaxPush = 768;     // 3 pixels a frame
constexpr int kDebrisPieces = 5;
constexpr uint32_t kLiveFlags =
    systems::actors::afShootable | systems::actors::afSlashable | systems::actors::afObstructive;
constexpr drune::audio::Sfx kSfxCut = static_cast<drune::audio::Sfx>(25);
constexpr uint32_t kWide = 0x4000;    // attr0 shape 1
constexpr uint32_t kSize32x16 = 0x8000;  // attr1 size 2

struct Vein {
    static constexpr const ActorImpl* kind = &BiggieVeinsImpl;
    prop::SpriteWords words{};
    drune::anims::AnimState anim{};
    // Makes the next draw copy tiles even between two frame starts. It is set wherever the tiles
    // are new or the picture changes: in create, in resume and at the cut.
    bool repaint = true;
    bool broken = false;
    uint8_t index = 0;
};

const char* getName() { return "BiggieVeins"; }

void take(Vein& v) { prop::takeGraphics(v.words, gfx::gfxBiggieVein, 5); }

// The spawn point is the body's centre, so the corner moves back by half of 32x64. Bit 0 of the
// parameter mirrors and bits 10 to 12 give the index: 0x401 is vein 1, mirrored.
void create(Actor* a, uint32_t param) {
    Vein& v = startData<Vein>(a);
    a->body.x -= 16 * 256;
    a->body.y -= 32 * 256;
    a->body.w = kW;
    a->body.h = kH;
    v.index = static_cast<uint8_t>(param >> 10 & 7);
    v.words = prop::spriteWords(gfx::gfxBiggieVein, 2, param & 1);
    prop::startAnim(v.anim, gfx::animBiggieVein);
    // breakVein writes the cut into the boss's record, so a vein made again later starts out
    // broken. Only indices 0 and 1 have an entry there, and sys() may be null.
    v.broken = sys() && v.index < 2 && sys()->veinBroken[v.index];
    a->flags = v.broken ? systems::actors::afObstructive : kLiveFlags;
    take(v);
    v.repaint = true;
}

void destroy(Actor* a) { prop::giveGraphics(dataOf<Vein>(a).words, gfx::gfxBiggieVein); }

void update(Actor* a) {
    Vein& v = dataOf<Vein>(a);
    drune::anims::update(v.anim);
    if (!v.broken) pushPlayerOut(a->body.x, a->body.x + a->body.w * 256, a->body.y, a->body.y + a->body.h * 256);
}

// Squared and in whole pixels: the result is only compared, so no root is needed, and 64 bits keep
// a far player from overflowing it.
int64_t distanceToPlayer(const Actor* a) {
    const drune::types::Vec2i c = player::bodyCenter(player::state.body);
    const int64_t dx = (a->body.x >> 8) + a->body.w / 2 - c.x;
    const int64_t dy = (a->body.y >> 8) + a->body.h / 2 - c.y;
    return dx * dx + dy * dy;
}

// Clearing both flags ends the hits, while afObstructive stays as it was. The pushing in update
// stops through `broken`.
void breakVein(Actor* a, Vein& v) {
    v.broken = true;
    if (sys() && v.index < 2) sys()->veinBroken[v.index] = 1;
    a->flags &= ~(systems::actors::afShootable | systems::actors::afSlashable);
    v.repaint = true;
    drune::audio::playSound(kSfxCut);
    for (int i = 0; i < kDebrisPieces; ++i) veinDebris(a);
}

uint32_t hit(Actor* a, const HitInfo* info) {
    Vein& v = dataOf<Vein>(a);
    if (v.broken || info->kind != systems::actors::hkSlash) return 0;
    // One swing may reach both veins: only the one nearer the player is cut
    // (on a tie, the one hit first).
    const int64_t mine = distanceToPlayer(a);
    // Other veins count only if afSlashed marks them too. A broken one means the cut is already
    // spent. A nearer one gets the hit passed on, and since the test is strict it can't pass it
    // back, so the calls end.
    for (Actor* o = systems::actors::firstActor(); o; o = systems::actors::nextActor(o)) {
        if (o == a || o->impl != &BiggieVeinsImpl || !(o->flags & systems::actors::afSlashed)) continue;
        if (dataOf<Vein>(o).broken) return 0;
        if (distanceToPlayer(o) < mine) return o->impl->hit(o, info);
    }
    breakVein(a, v);
    return 0;
}

void draw(Actor* a) {
    Vein& v = dataOf<Vein>(a);
    const uint16_t frame = prop::graphicFrame(v.anim);
    const bool started = drune::anims::frameStarts(v.anim);
    const int tile = prop::tileOf(v.words);
    if (started || v.repaint) {
        v.repaint = false;
        if (v.broken) {
            // The stump runs on the uncut vein's animation, so the frame wraps below the rubble
            // pictures: 14 becomes 2.
            prop::copyFrame(v.words, gfx::gfxBiggieVeinCut, frame % kCutFrames);
            prop::SpriteWords rubble = v.words;
            // A 32x16 piece is 8 tiles, so stump and rubble lie at 0, 8 and 16 within the 32 tiles
            // of the whole picture.
            prop::setTile(rubble, tile + 8);
            prop::copyFrame(rubble, gfx::gfxBiggieVeinCut, kRubbleFrame);
            prop::setTile(rubble, tile + 16);
            prop::copyFrame(rubble, gfx::gfxBiggieVeinCut, kRubbleFrame + 1);
        } else {
            prop::copyFrame(v.words, gfx::gfxBiggieVein, frame);
        }
    }
    const drune::types::Vec2i s = prop::screenOf(a);
    if (!v.broken) {
        if (s.x >= -32 && s.x <= 319 && s.y >= -64 && s.y <= 179) prop::putSprite(v.words, s.x, s.y);
        return;
    }
    prop::SpriteWords piece = v.words;
    // The words describe the 32x64 sprite, so the two shape bits and the two size bits are
    // replaced before a piece is put.
    piece.attr0 = (piece.attr0 & ~0xC000u) | kWide;
    piece.attr1 = (piece.attr1 & ~0xC000u) | kSize32x16;
    const auto put = [&](int32_t x, int32_t y, int tileOffset, bool flip) {
        if (x < -32 || x > 319 || y < -16 || y > 179) return;
        prop::SpriteWords w = piece;
        prop::setTile(w, tile + tileOffset);
        // `flip` keeps the vein's own mirror bit; the rubble drops it and looks the same on both
        // sides.
        if (!flip) w.attr1 &= ~prop::kHFlip;
        prop::putSprite(w, x, y);
    };
    put(s.x, s.y, 0, true);
    put(s.x - 16, s.y + 48, 8, false);
    put(s.x + 16, s.y + 48, 16, false);
}

void suspend(Actor* a) { prop::giveGraphics(dataOf<Vein>(a).words, gfx::gfxBiggieVein); }

void resume(Actor* a) {
    // The tiles taken here don't hold the picture yet, and the next frame start may be some way
    // off.
    Vein& v = dataOf<Vein>(a);
    take(v);
    v.repaint = true;
}

}  // namespace

constexpr ActorImpl BiggieVeinsImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
};

// Starts anywhere in the body, far edges included, moving up to 1 pixel a frame sideways and 1 to
// 3 upward.
void veinDebris(Actor* vein) {
    using korri::utils::randomBelow;
    const drune::types::Body& b = vein->body;
    const drune::types::Vec2f p = {b.x + randomBelow(b.w * 256 + 1), b.y + randomBelow(b.h * 256 + 1)};
    systems::debris::createBiggieVeinDebris(p, {randomBelow(513) - 256, randomBelow(513) - 768});
}

// All edges are 24.8, and boxes that only touch don't overlap. The player leaves by the side he
// sticks out of: 6 pixels in from the left takes two frames of 3. One wholly inside the width
// isn't moved. Only speed into the wall is cancelled.
void pushPlayerOut(int32_t left, int32_t right, int32_t top, int32_t bottom) {
    player::State& p = player::state;
    const int32_t pl = p.body.x, pr = p.body.x + p.body.w * 256;
    const int32_t pt = p.body.y, pb = p.body.y + p.body.h * 256;
    if (pr <= left || pl >= right || pb <= top || pt >= bottom) return;
    if (pl < left) {
        world::moveX(p.body, -std::min(pr - left, kMaxPush), world::cfSolid);
        p.vel.x = std::min(p.vel.x, 0);
    } else if (pr > right) {
        world::moveX(p.body, std::min(right - pl, kMaxPush), world::cfSolid);
        p.vel.x = std::max(p.vel.x, 0);
    }
}

bool veinIsBroken(Actor* vein) { return dataOf<Vein>(vein).broken; }

}  // namespace actors::biggie
