// The tail spikes: fourteen spikes along the core boss's tail on one
// timetable, set by the fight's lap. Each rises out of the tail after its
// sunk time, stays up, and sinks when its cycle ends; every spike follows
// the world's timer, so one made late is where the others expect it.
#include <algorithm>
#include <cstdlib>

#include "actors/biggie/biggie.h"
#include "actors/biggie/parts.h"
#include "actors/biggie/tiles.h"
#include "actors/prop.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/utils.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::biggie {

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace player = systems::player;
using systems::actors::dataOf;
using systems::actors::startData;

constexpr int32_t kW = 20, kH = 64;
constexpr uint8_t kLayer = 130;
constexpr int kTiles = 16;            // a picture: its upper and lower halves, 8 tiles each
constexpr int64_t kMoveTime = 14;     // rising and sinking each take 14 updates
constexpr uint16_t kHurtingFrom = 5;  // pictures above 4 hurt
constexpr int32_t kKnockX = 512, kKnockY = -768;

struct Spike {
    static constexpr const ActorImpl* kind = &BiggieTailSpikeImpl;
    prop::SpriteWords words{};
    drune::anims::AnimState anim{};
    int64_t up = 0, down = 0, cycle = 1, cycleTime = 0;
    bool repaint = true;
};

const gfx::GfxData& graphic() { return gfx::staticGfxData[gfx::gfxBiggieSpike]; }

void take(Spike& s) { takeTiles(s.words, gfx::gfxBiggieSpike, kTiles, 4); }
void give(Spike& s) { giveTiles(s.words, gfx::gfxBiggieSpike); }

// The animation from entry k with that entry's full time.
void play(Spike& s, uint16_t anim, int k = 0) {
    prop::startAnim(s.anim, anim);
    s.anim.frame = k;
    s.anim.timer = drune::anims::duration(drune::anims::currentEntry(s.anim)) + 1;
}

const char* getName() { return "BiggieTailSpike"; }

void create(Actor* a, uint32_t param) {
    Spike& s = startData<Spike>(a);
    a->body.x -= 10 * 256;
    a->body.y -= 32 * 256;
    a->body.w = kW;
    a->body.h = kH;
    a->layer = kLayer;
    s.words = prop::spriteWords(gfx::gfxBiggieSpike, 2);
    const SpikeTimes t = tailSpikeTimes(std::min<int>(state.biggieLaps, 3), static_cast<int>(param >> 2 & 0xFF));
    s.up = t.up;
    s.down = t.down;
    s.cycle = t.up + t.down;
    take(s);
    setCycleTime(a, systems::world::state.globalTimer - t.offset);
    s.repaint = true;
}

void destroy(Actor* a) { give(dataOf<Spike>(a)); }

// How loud the spike is to the player: 256 close by, 0 from 256 pixels off.
int32_t volume(const Actor* a) {
    const drune::types::Vec2i p = player::bodyCenter(player::state.body);
    const drune::types::Vec2i c = player::bodyCenter(a->body);
    const int32_t d = std::abs(c.x - p.x) + std::abs(c.y - p.y);
    return std::clamp(286 - d, 30, 286) - 30;
}

void hurtPlayer(Actor* a) {
    if (prop::graphicFrame(dataOf<Spike>(a).anim) < kHurtingFrom || !player::isDamageable()) return;
    const player::State& p = player::state;
    const bool shield = p.hasShield && p.shieldRegenTimer == 0;
    const int32_t left = (a->body.x >> 8) + (shield ? -3 : 3);
    const int32_t right = (a->body.x >> 8) + a->body.w + (shield ? 3 : -3);
    const int32_t top = a->body.y >> 8, bottom = top + a->body.h;
    const int32_t pl = p.body.x >> 8, pt = p.body.y >> 8;
    if (pl + p.body.w <= left || pl >= right || pt + p.body.h <= top || pt >= bottom) return;
    player_hit({.kind = systems::actors::hkHurts, .source = a, .damage = 1, .player = 0});
    const int32_t pc = player::bodyCenter(p.body).x, sc = player::bodyCenter(a->body).x;
    player::state.knockbackVel.x = pc > sc ? kKnockX : (pc < sc ? -kKnockX : 0);
    if (bottom > player::bodyCenter(p.body).y) player::state.knockbackVel.y = kKnockY;
}

void update(Actor* a) {
    Spike& s = dataOf<Spike>(a);
    ++s.cycleTime;
    // The warning starts one update earlier here than where setCycleTime
    // puts a spike made in the middle of its cycle (D - 15 against D - 14):
    // a spike that runs through the moment warns for one frame more.
    if (s.cycleTime >= s.cycle) {
        s.cycleTime = 0;
        play(s, gfx::animBiggieSpikeSinking);
        noteSpikeFall(volume(a));
    } else if (s.cycleTime == s.down - kMoveTime - 1) {
        play(s, gfx::animBiggieSpikeWarning);
        noteSpikeRise(volume(a));
    } else if (s.cycleTime == s.down) {
        play(s, gfx::animBiggieSpikeRising);
    } else if (prop::animFinished(s.anim)) {
        const uint16_t id = prop::animId(s.anim);
        if (id == gfx::animBiggieSpikeRising) play(s, gfx::animBiggieSpikeRaised);
        else if (id == gfx::animBiggieSpikeSinking) play(s, gfx::animBiggieSpikeSunk);
    }
    hurtPlayer(a);
    drune::anims::update(s.anim);
}

void draw(Actor* a) {
    Spike& s = dataOf<Spike>(a);
    if (s.repaint || drune::anims::frameStarts(s.anim)) {
        s.repaint = false;
        const gfx::GfxData& g = graphic();
        korri::utils::memcpy32(tiles::objTileMem(prop::tileOf(s.words)), gfx::frameWords(g, 2 * prop::graphicFrame(s.anim)),
                               2 * g.frameSize);
    }
    const drune::types::Vec2i o = prop::screenOf(a);
    const int32_t x = o.x + a->body.w / 2 - 8, bottom = o.y + a->body.h;
    if (x < -16 || x > 319) return;
    if (bottom - 32 >= 0 && bottom - 32 <= 211) prop::putSprite(s.words, x, bottom - 64);
    if (bottom >= 0 && bottom <= 211) {
        prop::SpriteWords lower = s.words;
        prop::setTile(lower, prop::tileOf(s.words) + kTiles / 2);
        prop::putSprite(lower, x, bottom - 32);
    }
}

void suspend(Actor* a) { give(dataOf<Spike>(a)); }

void resume(Actor* a) {
    Spike& s = dataOf<Spike>(a);
    take(s);
    s.repaint = true;
}

}  // namespace

constexpr ActorImpl BiggieTailSpikeImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

SpikeTimes tailSpikeTimes(int lap, int index) {
    index = std::clamp(index, 0, kTailSpikes - 1);
    switch (std::clamp(lap, 0, 3)) {
    case 0: return {90, 90, 24 * index};
    case 1: return {50, 150, (index / 3) % 2 == 1 ? 100 : 0};
    default: return {257 - 18 * index, 60 + 18 * index, 0};
    }
}

void setCycleTime(Actor* spike, int64_t t) {
    Spike& s = dataOf<Spike>(spike);
    t %= s.cycle;
    if (t < 0) t += s.cycle;
    s.cycleTime = t;
    if (t < kMoveTime) play(s, gfx::animBiggieSpikeSinking, static_cast<int>(t / 2));
    else if (t < s.down - kMoveTime) play(s, gfx::animBiggieSpikeSunk);
    else if (t < s.down) play(s, gfx::animBiggieSpikeWarning);
    else if (t < s.down + kMoveTime) play(s, gfx::animBiggieSpikeRising, static_cast<int>((t - s.down) / 2));
    else play(s, gfx::animBiggieSpikeRaised);
}

SpikeView spikeView(Actor* spike) {
    const Spike& s = dataOf<Spike>(spike);
    const uint16_t frame = prop::graphicFrame(s.anim);
    return {s.cycle, s.cycleTime, s.up, s.down, prop::animId(s.anim), frame, frame >= kHurtingFrom};
}

}  // namespace actors::biggie
