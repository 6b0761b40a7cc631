// One frame of 99 animated actors (update pass, draw pass, end-of-frame sprite
// pass) and of 99 free-standing sprites, on a fake block.
#include <benchmark/benchmark.h>

#include <vector>

#include "drune/anims.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/sprites.h"
#include "fake_host.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/oam.h"
#include "korri/kit/pal_manager.h"
#include "korri/utils.h"
#include "objresources.h"
#include "systems/actors.h"

namespace {

using systems::actors::Actor;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;

// Index of the first graphic with four bits a pixel and at least two frames, so that an animation
// step has another picture to copy. Falls back to graphic 0 when the table has none.
uint16_t benchGraphic() {
    for (size_t i = 0; i < gfx::staticGfxCount; ++i)
        if (gfx::staticGfxData[i].frameCount >= 2 && gfx::staticGfxData[i].bitsPerPixel == 4) return static_cast<uint16_t>(i);
    return 0;
}

uint16_t benchAnimation() {
    for (size_t i = 0; i < drune::anims::animCount; ++i)
        if (zudoAnimData[i].count > 0) return static_cast<uint16_t>(i);
    return 0;
}

// Four frames of two to five game frames each, looping.
constexpr uint32_t kWalk[] = {0x20000, 0x30001, 0x40000, 0x50001};
// Each entry packs its length in the high half and its frame number in the low half: 0x30001 shows
// frame 1 for three game frames.
constexpr drune::anims::AnimData kWalkAnim = {kWalk, 4, true};

// A walker that bounces across the screen with its own tiles and a shared
// palette, copying a frame into its tiles whenever the animation moves on.
struct Walker {
    drune::anims::AnimState anim;
    // In 1/256 pixel a frame: 256 is one pixel.
    int32_t vx;
    // Held from walkerCreate until walkerDestroy gives it back.
    int32_t tile;
    uint16_t graphic;
};

const char* walkerName() { return "Walker"; }
void walkerCreate(Actor* a, uint32_t param) {
    Walker& w = a->as<Walker>();
    w.graphic = benchGraphic();
    const gfx::GfxData& g = gfx::staticGfxData[w.graphic];
    // The two remainders repeat as a pair only every 12 actors, which spreads the tile copies over
    // different frames.
    w.anim = {&kWalkAnim, static_cast<int64_t>(param % 3), static_cast<int64_t>(param % 4)};
    w.vx = (param & 1) ? 256 : -256;
    // frameSize counts 32-bit words, and a tile of four bits a pixel takes eight: a 16x16 frame is
    // 32 words, so 4 tiles.
    w.tile = tiles::allocObjTiles(g.frameSize / 8, 2);
    // Every walker acquires the same palette record, so each needs its own release in
    // walkerDestroy.
    gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g));
    a->body.w = g.width;
    a->body.h = g.height;
}
void walkerDestroy(Actor* a) {
    Walker& w = a->as<Walker>();
    tiles::freeObjTiles(w.tile);
    gfx::releaseObjPal(&gfx::palUsages[gfx::staticGfxData[w.graphic].paletteId]);
}
void walkerUpdate(Actor* a) {
    Walker& w = a->as<Walker>();
    drune::anims::update(w.anim);
    a->body.x += w.vx;
    // Turning after the step is enough because both directions move equally far: from 0 a walker
    // steps to -256, turns, and is back at 0 next frame.
    if (a->body.x < 0 || a->body.x > 300 * 256) w.vx = -w.vx;
}
void walkerDraw(Actor* a) {
    Walker& w = a->as<Walker>();
    const gfx::GfxData& g = gfx::staticGfxData[w.graphic];
    const uint32_t entry = drune::anims::currentEntry(w.anim);
    // The timer equals the entry's full duration only as that entry begins, so the other frames
    // skip the copy. The remainder keeps the frame number inside a graphic with fewer frames.
    if (w.anim.timer == drune::anims::duration(entry))
        korri::utils::memcpy32(tiles::objTileMem(w.tile), gfx::frameWords(g, drune::anims::frameNumber(entry) % g.frameCount),
                               g.frameSize);
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    // Position goes in the high half as whole pixels, shape and size in bits 14 and 15: y 2560
    // gives 10 << 16, and sizeCode 6 splits into shape 1 here and size 2 in attr1.
    e.attr0 = static_cast<uint32_t>(a->body.y >> 8) << 16 | (g.sizeCode >> 2 & 3u) << 14;
    e.attr1 = static_cast<uint32_t>(a->body.x >> 8) << 16 | (g.sizeCode & 3u) << 14;
    e.attr2 = static_cast<uint32_t>(w.tile);
}
constexpr systems::actors::ActorImpl kWalker = {
    .getName = walkerName,
    .create = walkerCreate,
    .destroy = walkerDestroy,
    .update = walkerUpdate,
    .draw = walkerDraw,
};

void setUpEngine(test::FakeHost& host) {
    host.install();
    korri::kit::pal_manager::moduleInit();
    drune::objs::moduleInit();
    drune::systems::moduleInit();
    systems::actors::moduleInit();
    drune::systems::sprites::moduleInit();
    utils::deallocAllObjTilesAndPalettes();
}

void frame() {
    drune::systems::updateSystems();
    drune::systems::drawSystems();
    drune::objs::oamUpdate();
}

void BM_NinetyNineActors(benchmark::State& state) {
    test::FakeHost host;
    setUpEngine(host);
    // The system opens before any actor is created. Actor i starts at 3 * i pixels, the last at
    // 294, inside the walkers' turning point of 300.
    openActorSys();
    for (uint32_t i = 0; i < 99; ++i)
        systems::actors::createImpl(&kWalker, drune::types::Vec2f{static_cast<int32_t>(i * 3 * 256), static_cast<int32_t>(i % 160 * 256)},
                                    static_cast<uint8_t>(90 + i % 20), i);
    for (auto _ : state) frame();
    state.SetLabel("per frame");
    drune::systems::moduleInit();
    systems::actors::moduleInit();
}
BENCHMARK(BM_NinetyNineActors);

void BM_NinetyNineSprites(benchmark::State& state) {
    test::FakeHost host;
    setUpEngine(host);
    drune::systems::sprites::acquire();
    std::vector<drune::systems::sprites::SpriteRef> held;
    for (int i = 0; i < 99; ++i)
        held.push_back(drune::systems::sprites::newSprite(benchGraphic(), drune::types::Vec2f{i * 3 * 256, i % 160 * 256},
                                                                benchAnimation(), 0));
    for (auto _ : state) frame();
    state.SetLabel("per frame");
    // The references must go while the sprite system is still acquired; left to the vector's
    // destructor, they would go after the release below.
    held.clear();
    drune::systems::sprites::release();
    drune::systems::moduleInit();
}
BENCHMARK(BM_NinetyNineSprites);

}  // namespace
