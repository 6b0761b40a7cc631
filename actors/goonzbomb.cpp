/*
 * Runs falling bombs, which are actors, and a strip of fire along the floor, which is a system
 * reached through state.groundFlameSys. goonzbomb_drop makes a bomb, bombUpdate moves it until
 * explode ends it, and a flame bomb then lights one cell through createGroundFlames. From there
 * sysUpdate ages and spreads the fire between two rows, takes or frees its tiles and hurts the
 * player, while sysDraw turns a cell's timer into a picture. The warning signs live in the system
 * record and are stepped, suspended and closed with it. openGroundFlameSys must come first:
 * without the system, lighting a cell or showing signs does nothing.
 */
#include "actors/goonzbomb.h"

#include <algorithm>

#include "actors/mamacuda/motion.h"
#include "systems/player/motion.h"

#include "actors/npcs/goon.h"
#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/cellflags.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/explosions.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::goonzbomb {

// The pointer is null until openGroundFlameSys and again after sysClose, so code that reaches the
// strip through it has to test it first.
State state;

namespace {

namespace gfx = korri::graphics;
namespace anims = drune::anims;
namespace tiles = korri::kit::obj_tile_manager;
namespace world = systems::world;
namespace player = systems::player;
namespace camera = drune::systems::camera;
using drune::types::Body;
using mamacuda::motion::sign;
using systems::player::approach;

constexpr int32_t kPx = 256;
constexpr int32_t kBombW = 20, kBombH = 26;
constexpr int kBombTileShift = 6;  // 64 tiles a frame
// Speeds are 24.8 pixels per update: a fall speed of 1280 is 5 pixels.
constexpr int32_t kSideDrag = 32, kFallSpeed = 1280, kFallAccel = 25;
constexpr int16_t kSfxBlast = 59, kSfxBeep = 10;
constexpr int kFlameTiles = 48;        // six 16 x 32 frames
constexpr int kFrameTiles = 8;
constexpr uint16_t kSpreadAt = kLit - 5;  // five updates after catching
// Compared with the time a cell has left, which starts at 192: the first ten updates of a fire
// (192 to 183) and its last nine (9 to 1) do not hurt.
constexpr uint16_t kHurtFrom = 10, kHurtTo = 182;
constexpr int32_t kHurtLine = 20;      // pixels below the origin
constexpr uint32_t kTall = 0x8000, kSize2 = 0x8000, kPriority2 = 0x1000, kAffine = 0x100;
constexpr int64_t kWarningTime = 160;
constexpr int32_t kScaleStep = 8, kFullScale = 256;
constexpr uint8_t kOrder = 150;


gfx::PalUsage& effectsPalette() { return gfx::palUsages[gfx::palEffects]; }
// Each take needs its own releaseObjPal. The flames and the warning signs take the palette
// separately, so one can let go while the other still shows. The bank returned goes into attr2
// from bit 16 up.
int takeEffectsPalette() {
    const gfx::GfxData& g = gfx::staticGfxData[gfx::gfxFloorFlame];
    return gfx::acquireObjPal(&effectsPalette(), gfx::paletteColours(g), gfx::colourCountOf(g));
}

// ---- the bomb

void take(GoonzBomb& b) { prop::takeGraphicsOnce(b.words, b.held, b.graphic, kBombTileShift); }
void give(GoonzBomb& b) { prop::giveGraphicsOnce(b.words, b.held, b.graphic); }

const char* bombGetName() { return "GoonzBomb"; }

// Unpacks what bombParam packed: parameter 244 is 4 + (30 << 3), a flame bomb that falls through
// cells for 30 updates. The velocity and position are left for goonzbomb_drop to fill in.
void bombCreate(Actor* a, uint32_t param) {
    GoonzBomb& b = systems::actors::startData<GoonzBomb>(a);
    a->body.w = kBombW;
    a->body.h = kBombH;
    b.flame = param & kFlameBomb;
    b.graphic = b.flame ? gfx::gfxGoonFlameBomb : gfx::gfxGoonBomb;
    b.passThrough = (param >> 3) & 0x3FFFF;
    b.words = prop::spriteWords(b.graphic, 2);
    prop::startAnim(b.anim, gfx::animGoonBomb);
    take(b);
}

void bombDestroy(Actor* a) { give(of(a)); }

void bombUpdate(Actor* a) {
    GoonzBomb& b = of(a);
    anims::update(b.anim);
    // Sideways movement ignores the cells; only the fall is tested against them.
    a->body.x += b.vx;
    b.vx = approach(b.vx, 0, kSideDrag);
    b.vy = approach(b.vy, kFallSpeed, kFallAccel);
    // While this counts down the bomb drops straight through floors, so it can start above or
    // inside solid cells without going off there.
    if (b.passThrough > 0) {
        a->body.y += b.vy;
        --b.passThrough;
    } else if (world::moveY(a->body, b.vy, world::cfSolid | world::cfOneWay) & (world::cfSolid | world::cfOneWay)) {
        // The explosion destroys the actor, so the update must leave at once and not go on to the
        // player test, which could explode it a second time.
        explode(a);
        return;
    }
    // A flame bomb skips this test and goes on to the ground, where its fire has to start.
    if (!b.flame && !systems::cutscene::scriptInProgress() && player::isAffectable() &&
        prop::overlapsExactly(a->body, player::state.body))
        explode(a);
}

void bombDraw(Actor* a) {
    GoonzBomb& b = of(a);
    if (!b.held) return;
    prop::copyFrameWhenStarted(b.words, b.graphic, b.anim);
    // The anchor is the bottom centre of the body: w * 128 is half the width in 24.8. The 64 x 64
    // picture hangs above it, which is why the limits below reach 32 pixels past the sides and 64
    // past the bottom.
    const int32_t sx = ((a->body.x + a->body.w * 128) >> 8) - camera::cameraOffset.x;
    const int32_t sy = ((a->body.y + a->body.h * kPx) >> 8) - camera::cameraOffset.y;
    if (sx < -32 || sx > 351 || sy < 0 || sy > 243) return;
    prop::putSprite(b.words, sx - 32, sy - 64);
}

void bombSuspend(Actor* a) { give(of(a)); }

// Fresh tiles hold no picture, and bombDraw copies one only when a frame starts, so the current
// frame is copied here or the bomb would show stale tiles until the next one.
void bombResume(Actor* a) {
    GoonzBomb& b = of(a);
    take(b);
    prop::copyFrame(b.words, b.graphic, prop::graphicFrame(b.anim));
}

// ---- the strip

GroundFlameSys* sys() { return state.groundFlameSys; }

// Loads the six frames of both sets in one go, so sysDraw animates by choosing a tile number and
// copies nothing per frame. Catching and dying share one block of tiles; the phase decides which
// of them is in it.
void copyFlameGraphics(GroundFlameSys* s) {
    const gfx::GfxData& ignite = gfx::staticGfxData[s->phase ? gfx::gfxFloorFlameDying : gfx::gfxFloorFlameKindle];
    const gfx::GfxData& loop = gfx::staticGfxData[gfx::gfxFloorFlame];
    korri::utils::memcpy32(tiles::objTileMem(static_cast<int>(s->igniteTiles)), gfx::frameWords(ignite, 0), ignite.frameSize * 6);
    korri::utils::memcpy32(tiles::objTileMem(static_cast<int>(s->flameAttr2 & prop::kTileMask)), gfx::frameWords(loop, 0),
                           loop.frameSize * 6);
}

// Tests one horizontal line through the flames against the player's height, then the cells under
// the player's width. With the origin at y 100 the line is at 120, and a player from 90 to 120 is
// still hit.
void hurtPlayerInFlames(GroundFlameSys* s) {
    const Body& p = player::state.body;
    const int32_t line = (s->origin.y >> 8) + kHurtLine;
    const int32_t top = p.y >> 8;
    if (line < top || line > top + p.h) return;
    // Cells are counted on the world's 16-pixel grid here, so the strip's origin belongs on a
    // multiple of 16 for these to match the cells drawn.
    const int32_t ox = (s->origin.x >> 8) >> 4;
    const int32_t first = ((p.x >> 8) >> 4) - ox, last = (((p.x >> 8) + p.w) >> 4) - ox;
    const uint16_t* row = s->flames[s->currentRow];
    for (int32_t i = std::max(first, 0); i <= std::min(last, kCells - 1); ++i) {
        if (row[i] < kHurtFrom || row[i] > kHurtTo) continue;
        if (!player::isDamageable() || systems::cutscene::scriptInProgress()) return;
        player_hit({.kind = systems::actors::hkHurts, .source = nullptr, .damage = 1, .player = 0});
        // There is no source to be pushed away from, so the direction comes from the player's own
        // hflip. The return after it keeps a player standing in several cells to one hit per
        // update.
        player::state.knockbackVel = {player::state.hflip ? -512 : 512, -768};
        return;
    }
}

// Ages the current row into the other one, lets fire spread, then swaps them. maxLife is the time
// left to the youngest fire, and it alone decides when tiles are held and which phase is loaded.
void sysUpdate(drune::systems::System* base) {
    auto* s = static_cast<GroundFlameSys*>(base);
    if (s->warnings.active) update(s->warnings);
    const uint16_t* cur = s->flames[s->currentRow];
    uint16_t* next = s->flames[s->currentRow ^ 1];
    int32_t maxLife = 0;
    for (int i = 0; i < kCells; ++i) {
        next[i] = cur[i] > 0 ? static_cast<uint16_t>(cur[i] - 1) : 0;
        maxLife = std::max<int32_t>(maxLife, next[i]);
    }
    // Spreading reads only the old row: fire moves one cell every six updates.
    for (int i = 0; i < kCells; ++i) {
        if (cur[i] != kSpreadAt) continue;
        // Only a cell that is out can catch, so the fire does not run back into the cells it came
        // from while they burn.
        if (i > 0 && next[i - 1] == 0) next[i - 1] = kLit;
        if (i < kCells - 1 && next[i + 1] == 0) next[i + 1] = kLit;
    }
    s->currentRow ^= 1;
    // maxLife leaves out cells lit just above, which does no harm: the cell that lit them still
    // has 186 left, so the tiles are not freed under them.
    if (s->allocated && maxLife == 0) deallocateFlames();
    else if (!s->allocated && maxLife > 0) allocateFlames();
    // A newly lit cell reads 191 on its first update, which brings the catching frames back. The
    // dying frames wait until the youngest fire has 51 left, at age 141, long past the 24 updates
    // of catching that use the same tiles.
    if (maxLife == kLit - 1) s->phase = 0;
    else if (maxLife == 51) s->phase = 1;
    else if (maxLife >= 40 && maxLife <= 50) npcs::goon::state.goonBlockPrevented = false;
    if (s->phase != s->previousPhase) s->uploadPending = true;
    s->previousPhase = s->phase;
    hurtPlayerInFlames(s);
}

void sysDraw(drune::systems::System* base) {
    auto* s = static_cast<GroundFlameSys*>(base);
    if (s->warnings.active) draw(s->warnings);
    if (!s->allocated) return;
    if (s->uploadPending) {
        copyFlameGraphics(s);
        s->uploadPending = false;
    }
    const uint16_t* row = s->flames[s->currentRow];
    const int32_t sy = (s->origin.y >> 8) - camera::cameraOffset.y;
    for (int i = 0; i < kCells; ++i) {
        const int32_t v = row[i];
        if (v <= 0) continue;
        const int32_t age = kLit - v;
        int32_t tile;
        // A picture lasts 4 updates and takes 8 tiles. Age 10 gives catching frame 2, age 100
        // gives (25 - 6) % 6 = 1 of the loop, and ages 168 to 191 run through dying frames 0 to 5.
        if (age > 167) tile = static_cast<int32_t>(s->igniteTiles) + ((age >> 2) - 42) * kFrameTiles;
        else if (age >= 24) tile = static_cast<int32_t>(s->flameAttr2 & prop::kTileMask) + ((age >> 2) - 6) % 6 * kFrameTiles;
        else tile = static_cast<int32_t>(s->igniteTiles) + (age >> 2) * kFrameTiles;
        const int32_t sx = (s->origin.x >> 8) - camera::cameraOffset.x + 16 * i;
        if (sx < -16 || sx > 319 || sy < -32 || sy > 179) continue;
        prop::SpriteWords w{s->flameAttr0, s->flameAttr1, (s->flameAttr2 & ~prop::kTileMask) | static_cast<uint32_t>(tile)};
        if (!prop::putSprite(w, sx, sy)) return;
    }
}

// Frees the graphics but leaves the cells' timers and the signs' active flag alone, so sysResume
// can carry on from the same point.
void sysSuspend(drune::systems::System* base) {
    auto* s = static_cast<GroundFlameSys*>(base);
    suspend(s->warnings);
    if (s->allocated) {
        s->reallocateOnResume = true;
        deallocateFlames();
    }
}

void sysResume(drune::systems::System* base) {
    auto* s = static_cast<GroundFlameSys*>(base);
    resume(s->warnings);
    if (s->reallocateOnResume) {
        s->reallocateOnResume = false;
        allocateFlames();
    }
}

void sysClose(drune::systems::System* base) {
    auto* s = static_cast<GroundFlameSys*>(base);
    destroy(s->warnings);
    // Must come before the pointer is cleared below, because it finds the system through that
    // pointer.
    deallocateFlames();
    npcs::goon::state.goonBlockPrevented = false;
    s->procs = nullptr;
    state.groundFlameSys = nullptr;
}

const char* sysName() { return "groundFlameSys"; }

constexpr drune::systems::SystemProcs groundFlameSys_Procs = {
    .draw = sysDraw,
    .update = sysUpdate,
    .close = sysClose,
    .suspend = sysSuspend,
    .resume = sysResume,
    .getName = sysName,
};

// ---- the warning signs' graphics

void takeWarningGraphics(GroundFlameWarnings& w) {
    // Sets the whole word afresh, so nothing of an earlier tile or bank remains. The tiles are
    // still without a picture: resume copies one itself, and after init the first copy is left to
    // draw.
    w.attr2 = static_cast<uint32_t>(tiles::allocObjTiles(16, 4)) | kPriority2 |
              static_cast<uint32_t>(takeEffectsPalette()) << 16;
}

void giveWarningGraphics(GroundFlameWarnings& w) {
    tiles::freeObjTiles(static_cast<int>(w.attr2 & prop::kTileMask));
    gfx::releaseObjPal(&effectsPalette());
}

void copyWarningFrame(const GroundFlameWarnings& w) {
    const gfx::GfxData& g = gfx::staticGfxData[gfx::gfxWarningSign];
    korri::utils::memcpy32(tiles::objTileMem(static_cast<int>(w.attr2 & prop::kTileMask)),
                           gfx::frameWords(g, prop::graphicFrame(w.anim)), g.frameSize);
}

}  // namespace

constexpr ActorImpl GoonzBombImpl = {
    .getName = bombGetName,
    .create = bombCreate,
    .destroy = bombDestroy,
    .update = bombUpdate,
    .draw = bombDraw,
    .suspend = bombSuspend,
    .resume = bombResume,
};

GoonzBomb& of(Actor* bomb) { return systems::actors::dataOf<GoonzBomb>(bomb); }

void explode(Actor* a) {
    GoonzBomb& b = of(a);
    const int32_t left = a->body.x >> 8, top = a->body.y >> 8, w = a->body.w, h = a->body.h;
    if (!systems::cutscene::scriptInProgress() && player::isAffectable()) {
        // The body grown by 20 pixels on both sides and 4 above and below, so a 20 x 26 bomb
        // reaches over 60 x 34.
        const Body blast = {(left - 20) * kPx, (top - 4) * kPx, w + 40, h + 8};
        if (prop::overlapsExactly(blast, player::state.body) && player::isDamageable()) {
            // The hit names the bomb as its source, so it has to come before destroyActor.
            player_hit({.kind = systems::actors::hkHurts, .source = a, .damage = 1, .player = 0});
            const int32_t pc = player::state.body.x + player::state.body.w * 128, bc = a->body.x + w * 128;
            player::state.knockbackVel = {512 * sign(pc - bc), -768};
        }
    }
    systems::actors::destroyActor(a);
    systems::explosions::createExplosion({left + w / 2, (2 * top + h) / 2 - 37}, 3, 7);
    // Debris leaves from both top corners, flying outwards at 2 pixels an update and upwards at 4.
    systems::debris::createGoonzDebris({left * kPx, top * kPx}, {-512, -1024});
    systems::debris::createGoonzDebris({(left + w) * kPx, top * kPx}, {512, -1024});
    drune::audio::playSound(kSfxBlast, 1024, 256, 128);
    if (b.flame) createGroundFlames((left + w / 2) * kPx);
}

// A burning cell keeps its timer: a second bomb on it does not prolong the fire.
void ignite(uint16_t& cell) {
    if (cell == 0) cell = kLit;
}

void createGroundFlames(int32_t x) {
    GroundFlameSys* s = sys();
    if (!s) return;
    // Shifting by 12 takes 24.8 to cells of 16 pixels: 100 pixels in is 25600, cell 6. A point
    // left of the strip gives a negative number and is refused, where a division would round it up
    // into cell 0.
    const int32_t cell = (x - s->origin.x) >> 12;
    if (cell >= 0 && cell < kCells) ignite(s->flames[s->currentRow][cell]);
}

// The two rows change roles on every update, so fetch these pointers anew each time. Both are null
// while the system is closed.
uint16_t* getCurFlames() { return sys() ? sys()->flames[sys()->currentRow] : nullptr; }
uint16_t* getNextFlames() { return sys() ? sys()->flames[sys()->currentRow ^ 1] : nullptr; }

void allocateFlames() {
    GroundFlameSys* s = sys();
    if (!s || s->allocated) return;
    s->igniteTiles = tiles::allocObjTiles(kFlameTiles, 0);
    const int loop = tiles::allocObjTiles(kFlameTiles, 0);
    const int bank = takeEffectsPalette();
    // Only the tile and bank fields are replaced; the priority set on opening stays.
    s->flameAttr2 = (s->flameAttr2 & ~(prop::kTileMask | prop::kBankMask)) | static_cast<uint32_t>(loop) |
                    static_cast<uint32_t>(bank) << 16;
    s->allocated = true;
    s->uploadPending = true;
}

void deallocateFlames() {
    GroundFlameSys* s = sys();
    if (!s || !s->allocated) return;
    gfx::releaseObjPal(&effectsPalette());
    tiles::freeObjTiles(static_cast<int>(s->igniteTiles));
    tiles::freeObjTiles(static_cast<int>(s->flameAttr2 & prop::kTileMask));
    s->allocated = false;
    s->uploadPending = false;
}

// Does nothing while signs still show, so showing them again neither restarts the timer nor takes
// a second set of tiles.
void init(GroundFlameWarnings& w) {
    if (w.active) return;
    w.active = true;
    prop::startAnim(w.anim, gfx::animDrillWarning);
    w.timer = kWarningTime;
    w.scale = 0;
    w.count = 0;
    w.attr0 = 0;
    w.attr1 = kSize2;
    takeWarningGraphics(w);
}

// With the timer at 160, the signs reach full size in 32 updates, beep at 150, 110, 70 and 30,
// then shrink for 32 updates and free themselves. The earlier beeps sound only when a longer timer
// has been set.
void update(GroundFlameWarnings& w) {
    if (!w.active) return;
    anims::update(w.anim);
    if (w.timer >= 1) {
        switch (w.timer) {
        case 270: case 230: case 190: case 150: case 110: case 70: case 30:
            drune::audio::playSound(kSfxBeep);
            break;
        default:
            break;
        }
        w.scale = std::min(w.scale + kScaleStep, kFullScale);
        --w.timer;
    } else {
        w.scale -= kScaleStep;
        if (w.scale <= 0) destroy(w);
    }
}

void draw(GroundFlameWarnings& w) {
    if (!w.active) return;
    // Copied before the size test, so a frame that starts while the signs have no size is not
    // missed. That test also keeps the division below from dividing by zero.
    if (anims::frameStarts(w.anim)) copyWarningFrame(w);
    if (w.scale <= 0) return;
    // The matrix goes from screen to picture, so it holds the inverse of the size in 8.8: scale
    // 256 gives 256, and half size, 128, gives 512.
    const int32_t inverse = 65536 / w.scale;
    const int32_t m[4] = {inverse, 0, 0, inverse};
    const prop::SpriteWords words{w.attr0 | kAffine, w.attr1, w.attr2};
    for (int64_t i = 0; i < w.count; ++i) {
        const Vec2i p = w.positions[i];
        if (!prop::putAffineSprite(words, p.x - camera::cameraOffset.x - 16, p.y - camera::cameraOffset.y - 16, m)) return;
    }
}

void suspend(GroundFlameWarnings& w) {
    if (w.active) giveWarningGraphics(w);
}

void resume(GroundFlameWarnings& w) {
    if (!w.active) return;
    takeWarningGraphics(w);
    copyWarningFrame(w);
}

void destroy(GroundFlameWarnings& w) {
    if (!w.active) return;
    giveWarningGraphics(w);
    w.scale = 0;
    w.active = false;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(576, actors_goonzbomb, moduleInit)
WENDLE_MODULE_STATE(actors_goonzbomb, state)

}  // namespace actors::goonzbomb

using namespace actors::goonzbomb;

systems::actors::Actor* goonzbomb_drop(drune::types::Vec2f position, drune::types::Vec2f velocity, uint32_t param) {
    Actor* a = systems::actors::createImpl(&GoonzBombImpl, param);
    if (!a) return nullptr;
    GoonzBomb& b = of(a);
    b.vx = velocity.x;
    b.vy = velocity.y;
    a->body.x = position.x - 10 * 256;
    a->body.y = position.y - 26 * 256;
    // Puts the timer at the entry's full length, so the first picture begins with the drop.
    b.anim.timer = drune::anims::duration(drune::anims::currentEntry(b.anim));
    return a;
}

void openGroundFlameSys(drune::types::Vec2f origin) {
    auto* s = drune::systems::newSystem<GroundFlameSys>(&groundFlameSys_Procs);
    s->order = kOrder;
    s->flags = drune::systems::sfSuspendable | drune::systems::sfPausable;
    s->origin = origin;
    s->flameAttr0 = kTall;
    s->flameAttr1 = kSize2;
    // This bank is provisional; allocateFlames writes the one it really gets when the first fire
    // starts.
    s->flameAttr2 = static_cast<uint32_t>(korri::graphics::palBank(korri::graphics::palUsages[korri::graphics::palEffects])) << 16 |
                    kPriority2;
    state.groundFlameSys = s;
    drune::systems::addSystem(s);
}

void goonzbomb_showGroundFlameWarnings() {
    GroundFlameSys* s = state.groundFlameSys;
    if (!s) return;
    GroundFlameWarnings& w = s->warnings;
    init(w);
    w.count = 0;  // a second call puts the four signs back rather than adding more
    const int32_t ox = s->origin.x >> 8, oy = s->origin.y >> 8;
    // positions has room for kMarkers entries, so this list must not grow beyond it.
    for (int32_t x : {42, 104, 166, 228}) w.positions[w.count++] = {ox + x, oy + 10};
}

// Call it after showing the signs, since init sets the timer to 160. Zero makes them start
// shrinking at the next update.
void goonzbomb_setGroundFlameWarningsTimer(int64_t frames) {
    if (state.groundFlameSys) state.groundFlameSys->warnings.timer = frames;
}
