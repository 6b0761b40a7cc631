// The obsidian system (the shared picture and palette) and the level block.
#include "actors/obsidian/obsidian.h"

#include <algorithm>

#include "actors/obsidian/obsidian_internal.h"
#include "actors/prop.h"
#include "actors/shard/shard.h"
#include "actors/chargeshot.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scriptstarters.h"
#include "systems/debris.h"
#include "systems/hitinfo.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace actors::obsidian {

// Keeps one set of tiles and one palette for all obsidian blocks and runs the level block, which
// is solid ground made of level cells. Blocks register as users on creation and unregister on
// destruction; the first user takes the graphics and the last gives them back. Meanwhile the
// system advances one animation and copies its frames into the shared tiles, so all blocks show
// the same picture. A breaking hit records the block, then crumbling restores the cells, throws
// debris, tells the story event and destroys the actor, in that order.
constinit State state = {};

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace world = systems::world;
namespace cam = drune::systems::camera;
namespace mp = systems::multiplayer;
using systems::actors::HitInfo;
using systems::levels::SpawnInfo;

constexpr world::CellKind kSolid = 1;
constexpr int kTiles = 16;
constexpr int kHalfTiles = 8;
constexpr uint32_t kWideShape = 0x4000;  // attr0: 32 x 16 with the size of a 32 x 32 sprite

struct Obsidian {
    static constexpr const ActorImpl* kind = &ObsidianImpl;

    uint8_t event = 0;
    uint8_t upperPriority = 0;
    uint8_t lowerPriority = 0;
    bool notRemembered = false;
};

Obsidian& block(Actor* a) { return systems::actors::dataOf<Obsidian>(a); }

// ---------------------------------------------------------------- cells

world::PixelRect cellsAt(int64_t xPx, int64_t yPx) {
    const int64_t left = (xPx >> 4) << 4, top = (yPx >> 4) << 4;
    return {left, top, left + 32, top + 32};
}
world::PixelRect cellsOf(const Actor* a) { return cellsAt(a->body.x >> 8, a->body.y >> 8); }

// ---------------------------------------------------------------- the system

const char* sysName() { return "obsidianSys"; }

// With no live blocks the animation does not advance; its timer is held at 1 until a block exists
// again.
void sysUpdate(drune::systems::System*) {
    if (state.obsidianCount > 0)
        drune::anims::update(state.anim);
    else
        state.anim.timer = 1;
}

// The tiles keep their picture between frames, so a copy is made only when a frame starts or one
// is pending. While no tiles are held, a pending copy stays pending.
void sysDraw(drune::systems::System*) {
    if (state.obsidianTid < 0) return;
    if (state.framePending || drune::anims::frameStarts(state.anim)) detail::copyCurrentFrame();
}

// The block count and altPalWanted are left alone on purpose: sysResume reads them to know what to
// take again.
void sysSuspend(drune::systems::System*) {
    if (state.obsidianCount > 0) detail::giveShared();
    if (state.altPalId != kNoPalette) {
        gfx::releaseObjPal(&gfx::palUsages[gfx::palObsidianHot]);
        state.altPalId = kNoPalette;
    }
}

void sysResume(drune::systems::System*) {
    if (state.obsidianCount > 0) detail::takeShared();
    if (state.altPalWanted) useSeparateAltObsidianPal();
}

// Unlike the suspension, this clears the wish as well, so a later resume does not bring the hot
// palette back.
void releaseAltPal() {
    if (state.altPalId != kNoPalette) gfx::releaseObjPal(&gfx::palUsages[gfx::palObsidianHot]);
    state.altPalId = kNoPalette;
    state.altPalWanted = false;
}

// The shared tiles are not given back here; that happens when the last block unregisters.
void sysClose(drune::systems::System* sys) {
    drune::systems::rumbler::destroyRumble(state.obsidianRumble);
    releaseAltPal();
    sys->procs = nullptr;
    state.obsidianSys = nullptr;
}

// ---------------------------------------------------------------- events

void tellRumbly(int bit) {
    savedata::sav.rumblyFlags = static_cast<uint16_t>(savedata::sav.rumblyFlags | 1u << bit);
    constexpr uint16_t kBoth = 1u << 9 | 1u << 10;
    if ((savedata::sav.rumblyFlags & kBoth) == kBoth) starters::runReuniteJeekoTeeko();
}

// Events 6, 7 and 8 set bits 11, 12 and 13 by adding 5. Values without a case, such as 0, tell
// nothing.
void tellEvent(uint8_t event) {
    auto& sav = savedata::sav;
    switch (event) {
        case 1:
            tellRumbly(9);
            break;
        case 2:
            tellRumbly(10);
            break;
        case 3:
            starters::runWhippyChargeShotTutorialComplete();
            sav.zanduniaFlags = static_cast<uint16_t>(sav.zanduniaFlags | 1u << 12);
            break;
        case 4:
            starters::runRachaelsBlocksMove();
            sav.totummyFlags |= 1u;
            break;
        case 6:
        case 7:
        case 8:
            sav.wytchbergFlags = static_cast<uint16_t>(sav.wytchbergFlags | 1u << (event + 5));
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- the level block

const char* getName() { return "Obsidian"; }

// The position arrives as the block's centre and is moved to the top-left corner first, because
// cellsOf reads it. Parameter 0x2800, for example, decodes to event 0 and priority 2 for both
// halves.
void create(Actor* a, uint32_t param) {
    Obsidian& b = systems::actors::startData<Obsidian>(a);
    a->body.x -= 16 * 256;
    a->body.y -= 16 * 256;
    a->body.w = a->body.h = kSize;
    a->flags = kObsidianFlags;
    b.event = static_cast<uint8_t>(param >> 2 & 0xFF);
    b.upperPriority = static_cast<uint8_t>(param >> 10 & 3);
    b.lowerPriority = static_cast<uint8_t>(param >> 12 & 3);
    b.notRemembered = param & kParamNotRemembered;
    // Needed even though prepareObsidianSpawn may have done the same: a block left behind by a
    // boss block does not come from a level entity.
    world::applyCells(cellsOf(a), kSolid);
    detail::addUser();
}

// The handle is cleared only if it names this block, so a drill working on another one is not
// disturbed.
void clearDrillTarget(const Actor* a) {
    if (systems::player::state.drillBlock.get() == a) systems::player::state.drillBlock = {};
}

// Does not touch the cells. Restoring them is left to giveBack, so a block destroyed without
// crumbling leaves its ground solid.
void destroy(Actor* a) {
    detail::dropUser();
    clearDrillTarget(a);
}

void nothing(Actor*) {}

void draw(Actor* a) {
    const Obsidian& b = block(a);
    if (state.obsidianTid < 0) return;
    const prop::Vec2i s = prop::screenOf(a);
    if (s.x < -32 || s.x > 319 || s.y > 179 || s.y < -32) return;
    // With equal priorities one 32 x 32 sprite is enough. Otherwise the block is drawn as two 32 x
    // 16 halves, the lower one starting 8 tiles into the shared 16 and 16 px further down, so that
    // something can pass between them.
    if (b.upperPriority == b.lowerPriority) {
        prop::putSprite(detail::sharedWords(b.upperPriority), s.x, s.y);
        return;
    }
    prop::SpriteWords upper = detail::sharedWords(b.upperPriority);
    prop::SpriteWords lower = detail::sharedWords(b.lowerPriority);
    upper.attr0 |= kWideShape;
    lower.attr0 |= kWideShape;
    prop::setTile(lower, state.obsidianTid + kHalfTiles);
    prop::putSprite(upper, s.x, s.y);
    prop::putSprite(lower, s.x, s.y + 16);
}

// A regular charge shot, the hyper beam, or a drill boring out of it.
bool breaks(const HitInfo& h) {
    if (h.kind == systems::actors::hkShot || h.kind == systems::actors::hkOwnerlessShot)
        return h.source && chargeshot::getChargeShotOrd(h.source) == chargeshot::cmPowerShot;
    if (h.kind == systems::actors::hkHyperBeam) return true;
    return h.kind == systems::actors::hkDrill && h.damage >= 2;
}

// Returns 2 when the hit broke the block and 0 when it stands. After crumbleAndDestroy the actor
// must not be used again, so the record and the debris speed are worked out first.
uint32_t hit(Actor* a, const HitInfo* info) {
    if (info->kind == systems::actors::hkSlash) {
        detail::sparks(a, 3);
        return 0;
    }
    if (!breaks(*info)) return 0;
    const Obsidian& b = block(a);
    if (!b.notRemembered) {
        // A block without a level entity has no index to record, so its breaking is not
        // remembered.
        if (const SpawnInfo* entity = prop::spawnInfoOf(a))
            shard::setShardIndexCollected(shard::getShardIndex(entity));
    }
    Vec2f v;
    if (info->source) {
        const prop::Vec2i sv = prop::ownVelocity(info->source);
        // Debris takes half the source's sideways speed and all of its vertical speed: (1024,
        // -200) gives (512, -200). Without a source the hitting player's speed is used whole.
        v = {sv.x / 2, sv.y};
    } else {
        v = mp::mplayerVel(static_cast<int>(info->player));
    }
    crumbleAndDestroy(a, v);
    return 2;
}

// The record of broken blocks is asked first. Blocks marked as not remembered are not entered
// there by hit, so for them the guard decides.
bool canSpawn(const SpawnInfo* info) {
    if (shard::isShardIndexCollected(shard::getShardIndex(info))) return false;
    return prop::canSpawnByGuard(info);
}

void resume(Actor*) {}

// The cells are found from the body, so this must run before the actor is destroyed. Blocks made
// by a boss block may have no spawner, hence the test.
void giveBack(Actor* a) {
    world::restoreCells(cellsOf(a));
    if (systems::spawners::Spawner* s = prop::spawnerOf(a)) s->disabledCount = 1;
}

}  // namespace

// ---------------------------------------------------------------- shared parts

namespace detail {

const uint16_t* regularColours() { return gfx::paletteColours(gfx::staticGfxData[gfx::gfxObsidian]); }
// The offset is in bytes while the palette data is indexed by 16-bit colours, so it is halved.
const uint16_t* hotColours() { return korriGfxPalData + kHotColoursAt / 2; }

// Without a bank the index would be computed from -1 and land 16 colours before the object
// palettes, so nothing is written.
void writeSharedColours(const uint16_t* colours) {
    if (state.bank < 0) return;
    namespace pm = korri::kit::pal_manager;
    std::copy_n(colours, kColours, &pm::colorBuf[pm::kObjPalBase + 16 * state.bank]);
}

void copyCurrentFrame() {
    // A block can take the graphics before the system has been opened, so the animation is started
    // here if it has none yet.
    if (!state.anim.anim) prop::startAnim(state.anim, gfx::animObsidian);
    prop::SpriteWords w = sharedWords(0);
    prop::copyFrame(w, gfx::gfxObsidian, prop::graphicFrame(state.anim));
    state.framePending = false;
}

void takeShared() {
    prop::SpriteWords w = prop::spriteWords(gfx::gfxObsidian, 0);
    prop::takeGraphics(w, gfx::gfxObsidian, 4);
    // The tile and the bank must be stored before the frame is copied, because copyCurrentFrame
    // reads them back through sharedWords.
    state.obsidianTid = static_cast<int16_t>(prop::tileOf(w));
    state.bank = static_cast<int8_t>(prop::bankOf(w));
    copyCurrentFrame();
}

void giveShared() {
    // After a suspension the graphics are already gone; this keeps a block destroyed then from
    // giving them back twice.
    if (state.obsidianTid < 0) return;
    prop::SpriteWords w = sharedWords(0);
    prop::giveGraphics(w, gfx::gfxObsidian);
    state.obsidianTid = -1;
    state.bank = -1;
}

void addUser() {
    // The second condition covers live blocks whose graphics were given up. The count goes up in
    // either case.
    if (state.obsidianCount++ == 0 || state.obsidianTid < 0) takeShared();
}

void dropUser() {
    // The count is unsigned, so going below zero would wrap to 65535 and the graphics would not be
    // given back.
    if (state.obsidianCount > 0) --state.obsidianCount;
    if (state.obsidianCount == 0) giveShared();
}

// Missing tiles or a missing bank, both -1, become 0 so that the words stay valid. Callers that
// draw test obsidianTid themselves.
prop::SpriteWords sharedWords(int priority) {
    prop::SpriteWords w = prop::spriteWords(gfx::gfxObsidian, priority);
    prop::setTile(w, std::max<int>(state.obsidianTid, 0));
    prop::setBank(w, std::max<int>(state.bank, 0));
    return w;
}

void sparks(const Actor* a, int n) {
    const int64_t cx = a->body.x + a->body.w * 128, cy = a->body.y + a->body.h * 128;
    for (int i = 0; i < n; ++i) {
        // For a width of 32 this gives -16 to 15 px from the centre. The offset also sets the
        // speed, 51 units for each pixel, so sparks fly outwards: 10 px right gives 510, about 2
        // px a frame. The vertical speed gets another 3 px a frame upwards.
        const int32_t dx = korri::utils::randomBelow(a->body.w) - a->body.w / 2;
        const int32_t dy = korri::utils::randomBelow(a->body.h) - a->body.h / 2;
        systems::debris::createSparkDebris({static_cast<int32_t>(cx + dx * 256), static_cast<int32_t>(cy + dy * 256)},
                                           {dx * 13056 >> 8, (dy * 13056 >> 8) - 768});
    }
}

void effectsAndDebris(const Actor* a, Vec2f v, int n) {
    // Adding 1 makes the upper bound inclusive, as randomBelow stops short of its argument.
    auto between = [](int32_t lo, int32_t hi) { return lo + korri::utils::randomBelow(hi - lo + 1); };
    const int32_t x = a->body.x, y = a->body.y;
    // Each round throws one large and one small piece, so n = 3 makes six. Large pieces keep the
    // full given velocity and small ones half, with a wider random spread.
    for (int i = 0; i < n; ++i) {
        systems::debris::createObsidianDebris({x + between(5, 27) * 256, y + between(5, 27) * 256},
                                              {v.x + between(-256, 256), v.y + between(-768, -256)});
        systems::debris::createSmallObsidianDebris({x + between(2, 30) * 256, y + between(2, 30) * 256},
                                                   {v.x / 2 + between(-512, 512), v.y / 2 + between(-1024, -512)});
    }
    cam::shake(768, 64);
    cam::hitStop(5);
    cam::bgFlash(kFlashColour, 1, 5, 8);
}

}  // namespace detail

void moduleInit() {
    state = {};
}
WENDLE_MODULE(564, actors_obsidian, moduleInit)
WENDLE_MODULE_STATE(actors_obsidian, state)

constexpr drune::systems::SystemProcs obsidianSys_Procs = {
    .draw = sysDraw,
    .update = sysUpdate,
    .close = sysClose,
    .suspend = sysSuspend,
    .resume = sysResume,
    .getName = sysName,
};

constexpr ActorImpl ObsidianImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = nothing,
    .draw = draw,
    .suspend = nothing,
    .resume = resume,
    .hit = hit,
    .canSpawn = canSpawn,
};

// The wish is noted even when the palette is already held, so that a resume can take it again.
// Returning early keeps it to one acquisition, which matches the single release.
void useSeparateAltObsidianPal() {
    state.altPalWanted = true;
    if (state.altPalId != kNoPalette) return;
    state.altPalId = static_cast<uint8_t>(
        gfx::acquireObjPal(&gfx::palUsages[gfx::palObsidianHot], detail::hotColours(), detail::kColours));
}

// Uses the same test as the spawner's hook, so a block that will not appear leaves no invisible
// ground. The entity position is in pixels: x = 104 becomes 96 and makes the cells from 96 to 128
// solid.
void prepareObsidianSpawn(const SpawnInfo* info) {
    if (!canSpawn(info)) return;
    world::applyCells(cellsAt(info->x - 8, info->y - 8), kSolid);
}

void crumbleAndDestroy(Actor* a, Vec2f v) {
    // A boss block has no level cells and its data is a different struct, so it must leave before
    // giveBack and before block(a) reads an event.
    if (a->impl == &BossObsidianImpl) {
        detail::effectsAndDebris(a, v, 3);
        drune::audio::playSound(detail::kSfxCrumble);
        systems::actors::destroyActor(a);
        return;
    }
    giveBack(a);
    detail::effectsAndDebris(a, v, 3);
    drune::audio::playSound(detail::kSfxCrumble);
    // The event is read from the actor's data, so this has to come before destroyActor.
    tellEvent(block(a).event);
    systems::actors::destroyActor(a);
}

// For level blocks only, as it restores cells. No event is told and the block is not recorded as
// broken.
void crumbleAndDestroyOffscreen(Actor* a) {
    giveBack(a);
    systems::actors::destroyActor(a);
}

View view(Actor* a) {
    const Obsidian& b = block(a);
    return {b.event, b.upperPriority, b.lowerPriority, b.notRemembered};
}

// Null while no shared bank is held, so callers must test the result.
const uint16_t* sharedColours() {
    namespace pm = korri::kit::pal_manager;
    return state.bank < 0 ? nullptr : &pm::colorBuf[pm::kObjPalBase + 16 * state.bank];
}

}  // namespace actors::obsidian

void openObsidianSys() {
    namespace ob = actors::obsidian;
    auto* s = drune::systems::newSystem<drune::systems::System>(&ob::obsidianSys_Procs);
    s->flags = 0x11;
    s->order = 110;
    ob::state.obsidianSys = s;
    // The count stays: it counts live blocks, which the previous level's
    // close has destroyed (and a probe may open the system after its level's
    // blocks exist).
    actors::prop::startAnim(ob::state.anim, korri::graphics::animObsidian);
    // Asks for a copy at the first draw with tiles held, which matters when blocks took their
    // tiles before the animation was restarted here.
    ob::state.framePending = true;
    ob::state.obsidianRumble = drune::systems::rumbler::createRumble(-1);
    drune::systems::addSystem(s);
}
