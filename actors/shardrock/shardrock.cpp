// The rocks' system (shared looks, sparkle, spawn hooks) and the drillable rock.
#include "actors/shardrock/shardrock.h"

#include <algorithm>

#include "actors/prop.h"
#include "actors/shardrock/shardrock_internal.h"
#include "actors/shard/shard.h"
#include "drune/anims.h"
#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/bios.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/hitinfo.h"
#include "systems/lunarmine.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace actors::shardrock {

constinit State state;

namespace detail {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace world = systems::world;

constexpr int kLookTiles = 16;  // one 32 x 32 frame, 4 bits a pixel
constexpr int kAlignShift = 4;

const gfx::GfxData& graphic(uint16_t id) { return gfx::staticGfxData[id]; }

// Shifting by 4 and back rounds down to a 16-pixel cell edge, below zero too: 37 gives 32 and -5
// gives -16. The block then spans 32 pixels from there.
world::PixelRect blockAt(int64_t xPx, int64_t yPx) {
    const int64_t left = (xPx >> 4) << 4, top = (yPx >> 4) << 4;
    return {left, top, left + 32, top + 32};
}
world::PixelRect blockOf(const Actor* a) { return blockAt(a->body.x >> 8, a->body.y >> 8); }

int16_t allocLook() { return static_cast<int16_t>(tiles::allocObjTiles(kLookTiles, kAlignShift)); }
void freeLook(int16_t& tile) {
    if (tile >= 0) tiles::freeObjTiles(tile);
    tile = -1;
}

void copyFrameTo(int tile, uint16_t graphicId, uint16_t frame) {
    if (tile < 0) return;
    const gfx::GfxData& g = graphic(graphicId);
    if (frame >= g.frameCount) return;
    korri::utils::memcpy32(tiles::objTileMem(tile), gfx::frameWords(g, frame), g.frameSize);
}

// A missing tile (-1) becomes tile 0; unclamped, the mask would turn it into 0x7FF. The other bits
// are kept, so tile and bank can be set in either order.
void setTile(uint32_t& word, int tile) { word = (word & ~0x7FFu) | (static_cast<uint32_t>(std::max(tile, 0)) & 0x7FF); }
void setBank(uint32_t& word, int bank) {
    word = (word & ~0x1F0000u) | (static_cast<uint32_t>(std::max(bank, 0)) & 31) << 16;
}

}  // namespace detail

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace world = systems::world;
namespace cam = drune::systems::camera;
namespace mp = systems::multiplayer;
using namespace detail;
using drune::types::Vec2f;
using systems::actors::HitInfo;
using systems::levels::SpawnInfo;

// Variants 0 to 2 give 126, 127 and 128, just below kMineRockMarker. restoreHardrockCells tests
// for that range, so a fourth variant would run into the next marker.
constexpr world::CellKind kFirstMineMarker = 126;  // + variant: a mine rock still standing
constexpr world::CellKind kMineRockMarker = 129;   // under a rock the mine made
constexpr uint16_t kOverlayFrame = 13;
constexpr uint16_t kPlainFrame = 12, kShortSparkle = 8;
constexpr uint16_t kSfxBurst = 101;
constexpr int64_t kHealth = 20, kCrackAt = 10;

// ---------------------------------------------------------------- cells

// The top-left cell and the three others of a block: one kind, then another.
void writeBlock(const world::PixelRect& r, world::CellKind topLeft, world::CellKind rest) {
    world::applyCells(r, rest);
    world::cellRef(r.left >> 4, r.top >> 4) = topLeft;
}

// ---------------------------------------------------------------- the system

int acquire(uint16_t graphicId) {
    const gfx::GfxData& g = graphic(graphicId);
    return gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g));
}
void release(uint16_t graphicId) { gfx::releaseObjPal(&gfx::palUsages[graphic(graphicId).paletteId]); }

// Run at the opening and at each resume. It overwrites the fields without freeing anything, so
// they must be -1 before it, as openShardrockSys and unload leave them. Tiles and banks may come
// back with other numbers.
void load(ShardrockSys* s) {
    s->hardBank = static_cast<int8_t>(acquire(gfx::gfxHardrock));
    if (s->extraGraphics) {
        s->shardBank = static_cast<int8_t>(acquire(gfx::gfxShardrock));
        s->shardTiles2 = allocLook();
        s->shardTiles1 = allocLook();
        s->shardTiles0 = allocLook();
    }
    s->hardTilesStill = allocLook();
    s->hardTilesUp = allocLook();
    s->hardTilesDown = allocLook();
    s->hardTilesSide = allocLook();
}

// Lets go of just what is held and marks it -1, so closing a system that is already suspended
// releases nothing twice. The rumble is not touched here and lasts through a suspend.
void unload(ShardrockSys* s) {
    if (s->hardBank >= 0) release(gfx::gfxHardrock);
    s->hardBank = -1;
    if (s->shardBank >= 0) release(gfx::gfxShardrock);
    s->shardBank = -1;
    for (int16_t* t : {&s->shardTiles2, &s->shardTiles1, &s->shardTiles0, &s->hardTilesStill, &s->hardTilesUp,
                       &s->hardTilesDown, &s->hardTilesSide})
        freeLook(*t);
}

const char* sysName() { return "shardrockSys"; }

// The sparkle clock: the first step five frames after open, then every four.
void sysUpdate(drune::systems::System* sys) {
    ShardrockSys* s = static_cast<ShardrockSys*>(sys);
    if (s->sparkleTimer < 1) {
        s->sparkleTimer = 3;
        s->sparkleFrame = (s->sparkleFrame + 1) & 7;
    } else {
        --s->sparkleTimer;
    }
}

// Intact rocks of one look point at the same tiles, so one copy here animates them together.
// Copying on each draw also refills the tiles after a resume, when load has taken new ones.
void sysDraw(drune::systems::System* sys) {
    const ShardrockSys* s = static_cast<ShardrockSys*>(sys);
    if (s->extraGraphics) {
        copyFrameTo(s->shardTiles2, gfx::gfxShardrock, static_cast<uint16_t>(s->sparkleFrame));
        // The short sparkle runs twice while the long one runs once: step 6 shows frame 6 for
        // variant 2 and 8 + 2 = 10 for variant 1.
        copyFrameTo(s->shardTiles1, gfx::gfxShardrock, static_cast<uint16_t>(kShortSparkle + (s->sparkleFrame & 3)));
        copyFrameTo(s->shardTiles0, gfx::gfxShardrock, kPlainFrame);
    }
    copyFrameTo(s->hardTilesStill, gfx::gfxHardrock, 0);
    copyFrameTo(s->hardTilesUp, gfx::gfxHardrock, 3);
    copyFrameTo(s->hardTilesDown, gfx::gfxHardrock, 1);
    copyFrameTo(s->hardTilesSide, gfx::gfxHardrock, 2);
}

void sysSuspend(drune::systems::System* sys) { unload(static_cast<ShardrockSys*>(sys)); }
void sysResume(drune::systems::System* sys) { load(static_cast<ShardrockSys*>(sys)); }

void sysClose(drune::systems::System* sys) {
    ShardrockSys* s = static_cast<ShardrockSys*>(sys);
    unload(s);
    drune::systems::rumbler::destroyRumble(s->rumble);
    s->rumble = nullptr;
    sys->procs = nullptr;
    state.shardrockSys = nullptr;
}

// ---------------------------------------------------------------- the drillable rock

enum RockState : uint8_t { rsIntact = 0, rsCracked = 1, rsBreaking = 2 };

// One rock's record. The state only moves forward: a light drill hit or enough beam damage cracks
// the rock, and a stronger drill hit can take it from intact straight to breaking. Until it cracks
// it borrows the system's tiles.
struct Shardrock {
    static constexpr const ActorImpl* kind = &ShardrockImpl;

    uint32_t attr0 = 0;
    uint32_t attr1 = 0;
    uint32_t tileWord = 0;  // tile bits 0-10, priority 2, palette bank bits 16-20
    uint8_t variant = 0;
    uint16_t jitterTimer = 0;
    int16_t drillTiles = -1;    // its own tiles for the crack and the burst
    int16_t overlayTiles = -1;  // its own tiles for the drill's glow
    uint8_t state = rsIntact;
    bool lunarRock = false;
    drune::anims::AnimState anim{};
    int64_t health = kHealth;
};

Shardrock& rock(Actor* a) { return systems::actors::dataOf<Shardrock>(a); }


Vec2f centreOf(const Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}; }

const char* getName() { return "Shardrock"; }

void create(Actor* a, uint32_t param) {
    Shardrock& r = systems::actors::startData<Shardrock>(a);
    a->body.w = a->body.h = 32;
    a->flags = systems::actors::afDrillable;
    r.lunarRock = param & kLunarRock;
    if (r.lunarRock) {
        writeBlock(blockOf(a), kMineRockMarker, kSolid);
    } else {
        // The entity's point is the rock's middle, so the body moves up and left by 16 pixels.
        // This has to come before blockOf, which reads the body.
        a->body.x -= 16 * 256;
        a->body.y -= 16 * 256;
        world::applyCells(blockOf(a), kSolid);
    }
    r.variant = static_cast<uint8_t>(param >> 2 & 31);
    prop::startAnim(r.anim, 0);  // shown only once cracked
    r.attr1 = kSize32 | ((param & 1) ? prop::kHFlip : 0);
    r.tileWord = kPriority2;
    // Without a system the look is -1 and the word gets tile 0; draw checks for that before it
    // shows an intact rock.
    setTile(r.tileWord, static_cast<int>(shardLookTile(r.variant)));
    setBank(r.tileWord, shardBank());
}

bool canSpawn(const SpawnInfo* info) {
    if (prop::canSpawnByGuard(info)) return true;
    world::restoreCells(blockAt(info->x - 16, info->y - 16));  // undoes the spawn hook
    return false;
}

// Ends the sharing of the look, since crack and burst frames copied to the shared tiles would show
// on other rocks too. The block is taken once; a second call just points the word at it again.
void ownTiles(Shardrock& r) {
    if (r.drillTiles < 0) r.drillTiles = allocLook();
    setTile(r.tileWord, r.drillTiles);
}

void crack(Shardrock& r) {
    ownTiles(r);
    if (r.overlayTiles < 0) r.overlayTiles = allocLook();
    r.state = rsCracked;
    prop::startAnim(r.anim, gfx::animShardrockCrack);
}

void chunks(const Actor* a, int n) {
    const Vec2f c = centreOf(a);
    for (int i = 0; i < n; ++i) {
        // The start point lies up to 11 pixels from the centre each way. Sideways speed runs from
        // -384 to 384 and vertical speed from -768 to -256, so no chunk starts downward.
        const int32_t dx = korri::utils::randomBelow(23) - 11, dy = korri::utils::randomBelow(23) - 11;
        const int32_t vx = korri::utils::randomBelow(769) - 384, vy = korri::utils::randomBelow(513) - 768;
        systems::debris::createShardrockDebris({c.x + dx * 256, c.y + dy * 256}, {vx, vy});
    }
    cam::shake(768, 64);
    drune::audio::playSound(kSfxBurst);
}

void drop(uint8_t variant, Vec2f at, Vec2f v) {
    if (variant == 1) shard::dropShardPair(at, v);
    if (variant == 2) shard::dropShardQuad(at, v);
}

// The record is not brought back for the rest of the visit; the rock starts
// its burst and the drill lets go of it.
void retire(Actor* a, Shardrock& r) {
    if (systems::spawners::Spawner* s = prop::spawnerOf(a)) ++s->disabledCount;
    if (r.state == rsBreaking) return;
    freeLook(r.overlayTiles);
    // A rock broken while still intact has no tiles of its own yet, and the burst needs them.
    ownTiles(r);
    r.state = rsBreaking;
    prop::startAnim(r.anim, gfx::animShardrockBreak);
    a->flags &= ~systems::actors::afDrillable;
}

void breakByDrill(Actor* a, Shardrock& r, const HitInfo& h) {
    chunks(a, 2);
    if (r.lunarRock) {
        systems::lunarmine::onLunarMineShardrockDrilled(a);
        // Cleared before the actor goes, or destroy would write the marker back and the mine would
        // make the rock again.
        r.lunarRock = false;
        world::restoreCells(blockOf(a));
        // The level's own top-left cell may be a mine marker, so it is emptied after the restore;
        // done before, the restore would bring it back.
        world::cellRef(a->body.x >> 12, a->body.y >> 12) = 0;
    } else {
        world::restoreCells(blockOf(a));
    }
    Vec2f v;
    if (h.source) {
        const prop::Vec2i sv = prop::ownVelocity(h.source);
        v = {sv.x, sv.y};
    } else {
        v = mp::mplayerVel(static_cast<int>(h.player));
    }
    const Vec2f c = centreOf(a);
    // Four steps back along the drill's motion: with v = (512, 0) the drop starts 8 pixels left of
    // the centre and is handed a speed of -256.
    const Vec2f at = {c.x - 4 * v.x, c.y - 4 * v.y};
    if (r.variant == 1 || r.variant == 2) {
        cam::hitStop(5);
        cam::bgFlash(kFlashColour, 1, 5, 8);
        drop(r.variant, at, {-v.x / 2, -v.y / 2});
    } else if (r.variant == 0) {
        cam::hitStop(4);
    }
    retire(a, r);
}

// The drop is sent away from the hitter's centre. With the rock 30 pixels right of it and 40
// below, d is 50 and v becomes (307, 409), a length of about 512 whatever the distance; the drop
// starts four such steps out.
void breakByBeam(Actor* a, Shardrock& r, const HitInfo& h) {
    chunks(a, 3);
    world::restoreCells(blockOf(a));
    const drune::types::Body from = h.source ? h.source->body : mp::mplayerBody(static_cast<int>(h.player));
    const int64_t dx = (a->body.x >> 8) + a->body.w / 2 - ((from.x >> 8) + from.w / 2);
    const int64_t dy = (a->body.y >> 8) + a->body.h / 2 - ((from.y >> 8) + from.h / 2);
    // At least 1, so a hitter right on the centre gives v = (0, 0) and no division by zero.
    const int64_t d = std::max<int64_t>(Sqrt(static_cast<uint32_t>(dx * dx + dy * dy)), 1);
    const Vec2f v = {static_cast<int32_t>(dx * 512 / d), static_cast<int32_t>(dy * 512 / d)};
    const Vec2f c = centreOf(a);
    drop(r.variant, {c.x + 4 * v.x, c.y + 4 * v.y}, v);
    retire(a, r);
}

// 0: taken, nothing more; 2: the rock breaks.
uint32_t hit(Actor* a, const HitInfo* info) {
    Shardrock& r = rock(a);
    switch (info->kind) {
        case systems::actors::hkDrill:
            // For the drill, damage is a signal and not an amount: 0 shakes the rock, 1 shakes and
            // cracks it, and other values break it, cracked or not.
            if (info->damage == 0 || info->damage == 1) {
                r.jitterTimer = 2;
                if (info->damage == 1 && r.state == rsIntact) crack(r);
                return 0;
            }
            if (r.state == rsBreaking) return 0;  // already bursting: not twice
            breakByDrill(a, r, *info);
            return 2;
        case systems::actors::hkHyperBeam:
        case systems::actors::hkKills:
            r.health -= info->damage;
            // The hit that cracks does not also break, however strong: damage 25 on a fresh rock
            // leaves -5 and a crack, and the next hit bursts it.
            if (r.state == rsIntact) {
                if (r.health <= kCrackAt) crack(r);
                return 0;
            }
            // A crack from the drill takes no health, so a beam may still have to wear off the
            // full 20.
            if (r.state != rsCracked || r.health > 0) return 0;
            breakByBeam(a, r, *info);
            return 2;
        default:
            return 0;
    }
}

void update(Actor* a) {
    Shardrock& r = rock(a);
    if (r.jitterTimer > 0) --r.jitterTimer;
    // Tested before the animation steps, and the return matters: r belongs to the actor being
    // destroyed.
    if (r.state == rsBreaking && prop::animFinished(r.anim)) {
        systems::actors::destroyActor(a);
        return;
    }
    drune::anims::update(r.anim);
}

void draw(Actor* a) {
    Shardrock& r = rock(a);
    prop::Vec2i s = prop::screenOf(a);
    if (r.jitterTimer > 0) {
        s.x += korri::utils::randomBelow(3) - 1;
        s.y += korri::utils::randomBelow(3) - 1;
    }
    // The screen is 320 x 180 and the sprite 32 wide and high. Leaving before the frame copies
    // means rocks out of view cost none.
    if (s.x < -32 || s.x > 319 || s.y < -32 || s.y > 179) return;
    if (r.state != rsIntact) copyFrameTo(r.drillTiles, gfx::gfxShardrock, prop::graphicFrame(r.anim));
    if (r.overlayTiles >= 0) copyFrameTo(r.overlayTiles, gfx::gfxShardrock, kOverlayFrame);
    if (r.state == rsIntact && shardLookTile(r.variant) < 0) return;  // no system: no look
    if (!prop::putSprite({r.attr0, r.attr1, r.tileWord}, s.x, s.y) || r.overlayTiles < 0) return;
    // Same palette and flip, other tiles, and priority 1 in place of the rock's own, even after
    // pushToBack.
    uint32_t overlay = (r.tileWord & ~(0x7FFu | prop::kPriorityMask)) | kPriority1;
    setTile(overlay, r.overlayTiles);
    prop::putSprite({r.attr0, r.attr1, overlay}, s.x, s.y);
}

// The shared look and bank come back with the system; a rock that has its
// own tiles keeps showing them (the shared look would be drawn over).
void resume(Actor* a) {
    Shardrock& r = rock(a);
    setBank(r.tileWord, shardBank());
    setTile(r.tileWord, r.drillTiles >= 0 ? r.drillTiles : static_cast<int>(shardLookTile(r.variant)));
}

// The player may still hold this rock as the one being drilled; a reference to some other rock is
// left alone.
void clearDrillBlock(const Actor* a) {
    if (systems::player::state.drillBlock.get() == a) systems::player::state.drillBlock = {};
}

void destroy(Actor* a) {
    Shardrock& r = rock(a);
    freeLook(r.drillTiles);
    freeLook(r.overlayTiles);
    // A mine rock leaving unbroken leaves its marker for the mine to make it again.
    if (r.lunarRock) writeBlock(blockOf(a), static_cast<world::CellKind>(kFirstMineMarker + r.variant), kSolid);
    clearDrillBlock(a);
}

}  // namespace

void moduleInit() { state = {}; }
WENDLE_MODULE(565, actors_shardrock, moduleInit)
WENDLE_MODULE_STATE(actors_shardrock, state)

constexpr drune::systems::SystemProcs shardrockSys_Procs = {
    .draw = sysDraw,
    .update = sysUpdate,
    .close = sysClose,
    .suspend = sysSuspend,
    .resume = sysResume,
    .getName = sysName,
};

constexpr ActorImpl ShardrockImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .resume = resume,
    .hit = hit,
    .canSpawn = canSpawn,
};

// For an entity at x = 48 the point 40 falls in the cell at 32, the same block that create and
// canSpawn reach through 48 - 16.
void prepareShardrockSpawn(const SpawnInfo* info) { world::applyCells(blockAt(info->x - 8, info->y - 8), kSolid); }

void restoreHardrockCells(int64_t packed) {
    const int64_t cx = static_cast<int32_t>(packed & 0xFFFFFFFF) >> 12;
    const int64_t cy = static_cast<int32_t>(static_cast<uint64_t>(packed) >> 32) >> 12;
    const world::PixelRect r = {cx * 16, cy * 16, cx * 16 + 32, cy * 16 + 32};
    world::restoreCells(r);
    // Outside the mine, cells that happen to hold 126 to 128 are the level's own and stay.
    if (!systems::lunarmine::lunarMineSystemActive()) return;
    for (int64_t y = cy; y < cy + 2; ++y)
        for (int64_t x = cx; x < cx + 2; ++x) {
            world::CellKind& k = world::cellRef(x, y);
            if (k >= kFirstMineMarker && k < kMineRockMarker) k = 0;
        }
}

void pushToBack(Actor* a) {
    if (a->impl != &ShardrockImpl) return;
    // Both priority bits set make 3. Later tile and bank changes leave these bits, so the rock
    // stays behind.
    rock(a).tileWord |= prop::kPriorityMask;
}

int64_t shardLookTile(int64_t variant) {
    const ShardrockSys* s = state.shardrockSys;
    if (!s) return -1;
    switch (variant) {
        case 0: return s->shardTiles0;
        case 1: return s->shardTiles1;
        case 2: return s->shardTiles2;
        default: return s->shardTiles0;
    }
}

int shardBank() { return state.shardrockSys ? state.shardrockSys->shardBank : 0; }

View viewOf(Actor* a) {
    const Shardrock& r = rock(a);
    return {r.variant, r.state, r.jitterTimer, r.drillTiles, r.overlayTiles, r.lunarRock, r.health, r.tileWord,
            prop::animId(r.anim)};
}

}  // namespace actors::shardrock

void openShardrockSys(int32_t noExtra) {
    namespace sr = actors::shardrock;
    sr::ShardrockSys* s = drune::systems::newSystem<sr::ShardrockSys>(&sr::shardrockSys_Procs);
    s->order = 110;
    s->extraGraphics = noExtra == 0;
    s->sparkleTimer = 4;
    // Zero would be a valid tile and bank, and with noExtra set load leaves the shard fields
    // alone, so without the -1 unload would free tiles that were never taken.
    s->shardTiles2 = s->shardTiles1 = s->shardTiles0 = -1;
    s->hardTilesStill = s->hardTilesUp = s->hardTilesDown = s->hardTilesSide = -1;
    s->shardBank = s->hardBank = -1;
    sr::load(s);
    s->rumble = drune::systems::rumbler::createRumble(-1);
    sr::state.shardrockSys = s;
    for (auto& q : sr::state.moveQueue) q = {};
    sr::state.moveQueueCount = 0;
    for (auto& slot : sr::state.restSlots) slot[0] = slot[1] = 0;
    drune::systems::addSystem(s);
}
