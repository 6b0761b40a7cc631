/*
 * Runs solid blocks that crumble when hit, wait, and form again, with one shared system holding
 * the graphics for all of them. The system owns the tiles, the palette bank and the idle
 * animation, so blocks own no tiles and draw nothing until openBreakableSys has run. A block goes
 * from intact to broken through vanish, and update brings it back through reforming. The shared
 * state also names the block now reforming, which makes others wait their turn.
 */
#include "actors/mech/breakable.h"

#include "actors/prop.h"
#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/hitinfo.h"
#include "systems/world.h"

namespace actors::breakable {

constinit State state = {};

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace world = systems::world;
namespace anims = drune::anims;
using drune::types::Body;
using systems::actors::dataOf;
using systems::actors::HitInfo;

constexpr uint16_t kBlockGraphic = gfx::gfxBreakableBlock;
constexpr uint16_t kPieceGraphic = gfx::gfxBreakablePieces;
constexpr uint16_t kIdleAnim = gfx::animBreakableIdle;
constexpr uint16_t kCrumbleAnim = gfx::animBreakableCrumble;
constexpr uint16_t kReformAnim = gfx::animBreakableReform;
constexpr int kPieceFrames = 6;
constexpr uint32_t kBreakableFlags =
    systems::actors::afShootable | systems::actors::afSlashable | systems::actors::afDrillDamage;
constexpr uint8_t kLayer = 50;
constexpr int32_t kWidth = 32, kHeight = 31;
constexpr world::CellKind kSolid = 1;
enum Sfx : uint16_t { sfxReform = 24, sfxCrumble = 25 };
// The broken block looks at its place at these counts of its timer; a place
// found taken sets the timer back to kRecheck.
constexpr int64_t kRecheck = 24;

struct Breakable {
    static constexpr const ActorImpl* kind = &BreakableImpl;

    uint64_t reserved = 0;
    anims::AnimState anim{};
    int64_t timer = 0;
    int64_t state = bsIntact;
    int64_t priority = 0;
    int64_t delay = 0;
};

const gfx::GfxData& graphicOf(uint16_t id) { return gfx::staticGfxData[id]; }

// ---------------------------------------------------------------- cells

// The 2 x 2 cells whose top-left cell holds the pixel point.
world::PixelRect cellsAt(int64_t xPx, int64_t yPx) {
    // Rounds down to a multiple of 16: pixel 49 gives 48, so the area runs from 48 to 80.
    const int64_t left = (xPx >> 4) << 4, top = (yPx >> 4) << 4;
    return {left, top, left + 32, top + 32};
}
world::PixelRect cellsOf(const Actor* actor) { return cellsAt(actor->body.x >> 8, actor->body.y >> 8); }

void clearReforming(const Actor* block) {
    // Only the block that holds the claim may drop it; a block crumbling elsewhere must not
    // release another's turn.
    if (state.reforming.get() == block) state.reforming = ActorRef();
}
bool anotherReforms() { return state.reforming.get() != nullptr; }

// ---------------------------------------------------------------- the shared system

prop::SpriteWords blockWords(int64_t priority) {
    prop::SpriteWords w = prop::spriteWords(kBlockGraphic, static_cast<int>(priority));
    if (state.breakableSys) {
        prop::setTile(w, static_cast<int>(state.breakableSys->blockTiles));
        prop::setBank(w, static_cast<int>(state.breakableSys->bank));
    }
    return w;
}

// All six frames are loaded side by side, so blocks can each show a different crumbling frame at
// once. frameSize counts 32-bit words, 8 to a tile; draw steps 4 tiles a frame, which calls for 32
// words.
void copyPieces(BreakableSys* s) {
    const gfx::GfxData& g = graphicOf(kPieceGraphic);
    for (int f = 0; f < kPieceFrames; ++f)
        korri::utils::memcpy32(tiles::objTileMem(static_cast<int>(s->pieceTiles)) + f * g.frameSize * 4,
                               gfx::frameWords(g, static_cast<size_t>(f)), g.frameSize);
}

void copyBlockFrame(BreakableSys* s) {
    const prop::SpriteWords w = blockWords(0);
    prop::copyFrame(w, kBlockGraphic, prop::graphicFrame(s->anim));
}

// The sprite words here are only a carrier: takeGraphics fills in the tile and bank, which are
// then stored in the system for blockWords to apply to each block.
void takeShared(BreakableSys* s) {
    prop::SpriteWords w = prop::spriteWords(kBlockGraphic, 0);
    prop::takeGraphics(w, kBlockGraphic, 4);  // the block's tiles and the shared palette
    s->blockTiles = static_cast<uint64_t>(prop::tileOf(w));
    s->bank = prop::bankOf(w);
    s->pieceTiles = static_cast<uint64_t>(tiles::allocObjTiles(graphicOf(kPieceGraphic).frameSize / 8 * kPieceFrames, 2));
    copyPieces(s);
    copyBlockFrame(s);
}

void giveShared(BreakableSys* s) {
    tiles::freeObjTiles(static_cast<int>(s->pieceTiles));
    prop::SpriteWords w = blockWords(0);
    prop::giveGraphics(w, kBlockGraphic);
}

// Intact blocks share this one animation, so they move in step.
void sysUpdate(drune::systems::System*) { anims::update(state.breakableSys->anim); }

void sysDraw(drune::systems::System*) {
    BreakableSys* s = state.breakableSys;
    if (anims::frameStarts(s->anim)) copyBlockFrame(s);
}

void sysSuspend(drune::systems::System* sys) { giveShared(static_cast<BreakableSys*>(sys)); }
void sysResume(drune::systems::System* sys) { takeShared(static_cast<BreakableSys*>(sys)); }

// giveShared finds the block's tiles through state.breakableSys, so the pointer may be cleared
// only afterwards.
void sysClose(drune::systems::System* sys) {
    giveShared(static_cast<BreakableSys*>(sys));
    sys->procs = nullptr;
    state.breakableSys = nullptr;
    state.reforming = ActorRef();
}

const char* sysName() { return "breakableSys"; }

// ---------------------------------------------------------------- the block

const char* getName() { return "Breakable"; }

void setSolid(const Actor* actor) { world::applyCells(cellsOf(actor), kSolid); }
void giveCellsBack(const Actor* actor) { world::restoreCells(cellsOf(actor)); }

void create(Actor* actor, uint32_t param) {
    Breakable& b = systems::actors::startData<Breakable>(actor);
    actor->body.x -= 16 * 256;
    // The body is 31 pixels high and moved up by 15, not 16, so its top lies one pixel below the
    // top of the picture. The - 1 in update and draw makes up for that.
    actor->body.y -= 15 * 256;
    actor->body.w = kWidth;
    actor->body.h = kHeight;
    actor->layer = kLayer;
    // Bits 10 and 11 hold the priority and the bits from 12 up the delay in updates: 0x3C400 gives
    // priority 1 and delay 60.
    b.priority = param >> 10 & 3;
    b.delay = param >> 12;
    prop::startAnim(b.anim, 0);
    if (!prop::placeTaken(actor)) {
        actor->flags = kBreakableFlags;
        b.state = bsIntact;
        setSolid(actor);
    } else {
        // With something in the way the block begins broken and unseen, and cannot be hit. The
        // cells are given back because prepareBreakableSpawn may have made them solid already;
        // update then forms the block after its delay.
        giveCellsBack(actor);
        actor->flags = systems::actors::afNoDraw;
        b.state = bsBroken;
        b.timer = b.delay;
    }
}

void destroy(Actor* actor) {
    Breakable& b = dataOf<Breakable>(actor);
    clearReforming(actor);
    // A block removed while broken comes back solid for its next spawn.
    if (b.state == bsBroken && !prop::playerInPlace(actor)) setSolid(actor);
}

void startReform(Actor* actor, Breakable& b) {
    prop::startAnim(b.anim, kReformAnim);
    drune::audio::playSound(sfxReform);
    // The block is solid as soon as it starts to form, while the hit flags wait for entry 2 of the
    // animation in update.
    setSolid(actor);
    b.state = bsReforming;
    state.reforming = ActorRef(actor);
}

void update(Actor* actor) {
    Breakable& b = dataOf<Breakable>(actor);
    if (b.state == bsBroken) {
        const bool due = b.timer < 2;  // was 1 and reaches 0 now, or already ran out
        if (b.timer > 0) --b.timer;
        // A block whose time is up while another is reforming stays at 0 and tries again on each
        // update.
        const bool ready = due && !anotherReforms();
        const bool checkpoint = b.timer == 16 || b.timer == 8 || b.timer == 0;
        // The place is tested before ready is acted on. Since ready also means the timer is 0, a
        // block does not form over something in its place. If it is taken, the timer goes to 24
        // and the next check comes at 16.
        if (checkpoint && prop::placeTaken(actor))
            b.timer = kRecheck;
        else if (ready)
            startReform(actor, b);
        // Once the crumbling has played, the block stays hidden. It returns early because the
        // screen test below would clear afNoDraw and show it again.
        if (b.state == bsBroken && prop::animFinished(b.anim)) {
            actor->flags |= systems::actors::afNoDraw;
            anims::update(b.anim);
            return;
        }
    } else if (b.state == bsReforming) {
        if (anims::startedEntry(b.anim, 2)) actor->flags |= kBreakableFlags;
        if (prop::animFinished(b.anim)) {
            b.state = bsIntact;
            clearReforming(actor);
        }
    }
    const auto& camera = drune::systems::camera::cameraOffset;
    const int64_t sx = (actor->body.x >> 8) - camera.x, sy = (actor->body.y >> 8) - camera.y - 1;
    if (sx >= -32 && sx <= 319 && sy >= -32 && sy <= 179)
        actor->flags &= ~systems::actors::afNoDraw;
    else
        actor->flags |= systems::actors::afNoDraw;
    // Runs off screen too, so a reforming block there still finishes and releases its claim.
    anims::update(b.anim);
}

void draw(Actor* actor) {
    const Breakable& b = dataOf<Breakable>(actor);
    if (!state.breakableSys) return;
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t x = (actor->body.x >> 8) - camera.x, y = (actor->body.y >> 8) - camera.y - 1;
    if (b.state == bsIntact) {
        prop::putSprite(blockWords(b.priority), x, y);
        return;
    }
    // The crumbling picture needs four sprites, so with objNum at 3 or less it is left out
    // entirely instead of being drawn in part.
    if (drune::objs::objNum <= 3) return;
    const uint16_t frame = prop::graphicFrame(b.anim);
    prop::SpriteWords w = prop::spriteWords(kPieceGraphic, static_cast<int>(b.priority));
    // Each frame is 4 tiles, so frame 2 starts 8 tiles in. That 16 x 16 quarter is mirrored across
    // and down to fill 32 x 32.
    prop::setTile(w, static_cast<int>(state.breakableSys->pieceTiles) + 4 * frame);
    prop::setBank(w, static_cast<int>(state.breakableSys->bank));
    constexpr uint32_t kH = 0x1000, kV = 0x2000;
    const struct {
        int32_t dx, dy;
        uint32_t flips;
    } quarters[] = {{0, 0, 0}, {16, 0, kH}, {0, 16, kV}, {16, 16, kH | kV}};
    for (const auto& q : quarters) {
        prop::SpriteWords qw = w;
        qw.attr1 |= q.flips;
        prop::putSprite(qw, x + q.dx, y + q.dy);
    }
}

// A slash leaves the block whole and only throws three sparks; every other kind of hit crumbles
// it.
uint32_t hit(Actor* actor, const HitInfo* info) {
    if (info->kind != systems::actors::hkSlash) {
        vanish(actor);
        return 0;
    }
    const int64_t cx = actor->body.x + actor->body.w * 128, cy = actor->body.y + actor->body.h * 128;
    for (int i = 0; i < 3; ++i) {
        // Offsets from the centre set both place and speed, so sparks fly outward: dx of 15 gives
        // 15 * 256 / 5 = 768, or 3 pixels. The extra -768 lifts them.
        const int32_t dx = korri::utils::randomBelow(actor->body.w) - actor->body.w / 2;
        const int32_t dy = korri::utils::randomBelow(actor->body.h) - actor->body.h / 2;
        systems::debris::createSparkDebris({static_cast<int32_t>(cx + dx * 256), static_cast<int32_t>(cy + dy * 256)},
                                           {dx * 256 / 5, dy * 256 / 5 - 768});
    }
    return 0;
}

}  // namespace

constexpr drune::systems::SystemProcs breakableSys_Procs = {
    .draw = sysDraw,
    .update = sysUpdate,
    .close = sysClose,
    .suspend = sysSuspend,
    .resume = sysResume,
    .getName = sysName,
};

// There is no suspend or resume here, because the tiles belong to the system, whose own procs give
// them up and take them back.
constexpr ActorImpl BreakableImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .hit = hit,
    .canSpawn = prop::canSpawnByGuard,
};

void vanish(Actor* actor) {
    Breakable& b = dataOf<Breakable>(actor);
    // A block can be hit again while it is still reforming, so its claim is released here too.
    clearReforming(actor);
    b.timer = b.delay;
    // The cells open at once, and the delay already runs while the crumbling plays.
    giveCellsBack(actor);
    prop::startAnim(b.anim, kCrumbleAnim);
    actor->flags &= ~kBreakableFlags;
    b.state = bsBroken;
    drune::audio::playSound(sfxCrumble);
}

void prepareBreakableSpawn(const systems::levels::SpawnInfo* info) {
    if (!prop::canSpawnByGuard(info)) return;
    // Makes the cells solid ahead of the actor. They must be the cells create will use: for a
    // point at 64, 64 this gives 56, rounded to 48, and create's 48 and 49 round to 48 as well.
    world::applyCells(cellsAt(info->x - 8, info->y - 8), kSolid);
}

Block blockOf(Actor* block) {
    const Breakable& b = dataOf<Breakable>(block);
    return {b.state, b.timer, b.delay, b.priority};
}

void moduleInit() { state = {}; }
WENDLE_MODULE(533, actors_breakable, moduleInit)
WENDLE_MODULE_STATE(actors_breakable, state)

}  // namespace actors::breakable

void openBreakableSys() {
    using actors::breakable::BreakableSys;
    auto* s = drune::systems::newSystem<BreakableSys>(&actors::breakable::breakableSys_Procs);
    s->flags = 0x11;
    s->order = 110;
    actors::breakable::state.reforming = actors::breakable::ActorRef();
    // The animation is started before takeShared, which copies its current picture. The pointer in
    // state is set before addSystem, because sysUpdate and sysDraw use it without a test.
    actors::prop::startAnim(s->anim, actors::breakable::kIdleAnim);
    actors::breakable::takeShared(s);
    actors::breakable::state.breakableSys = s;
    drune::systems::addSystem(s);
}
