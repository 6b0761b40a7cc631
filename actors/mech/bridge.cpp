/*
 * Runs a span of 16-pixel pieces that grows from both ends to the middle. create measures the gap
 * and takes tiles and a palette, update steps a state machine driven by the switch bits in
 * world::state, and draw shows the pieces that are out. An extension begun outside a script goes
 * through ActivateBridge, which finds its bridge in state.currentBridge, sets it moving by writing
 * its state, and waits for update to reach bsExtended. The switch is read only while retracted or
 * extended, so a movement once begun runs to its end.
 */
#include "actors/mech/bridge.h"

#include "actors/prop.h"
#include "drune/audio.h"
#include "drune/audio/groups.h"
#include "drune/audio/music.h"
#include "drune/audio/songs.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/playerinput.h"
#include "systems/world.h"

namespace actors::bridge {

constinit State state = {};

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace actorsys = systems::actors;
namespace camera = drune::systems::camera;
namespace cs = systems::cutscene;
namespace tiles = korri::kit::obj_tile_manager;
namespace audio = drune::audio;
using drune::lib::lcoro::Coro;
using drune::types::Body;
using drune::types::Vec2f;
using systems::actors::dataOf;

constexpr uint16_t kGraphic = gfx::gfxBridge;
// The last frames of the inner slide (19-37) and of the bank slide (0-18), used as the pictures of
// pieces at rest. They must follow the frame ranges in movingFrame.
constexpr uint16_t kInnerDone = 37, kBankDone = 18;
constexpr int64_t kRun = 19;  // frames of one piece's slide
constexpr uint8_t kLayer = 90;
constexpr world::CellKind kOneWay = 2;
constexpr uint16_t kSfxDone = 74;
constexpr audio::Music kExtendJingle = audio::bgmBridgeClose, kRetractJingle = audio::bgmBridgeOpen;

struct Bridge {
    static constexpr const ActorImpl* kind = &BridgeImpl;

    int32_t velX = 0;
    int32_t velY = 0;
    prop::SpriteWords words{};
    uint8_t state = bsRetracted;
    int64_t length = 1;
    int64_t half = 1;
    // 0 to 18 after each update; 19 is reached only inside update and replaced there at once.
    int64_t progress = 0;
    int64_t delay = 0;
    // Counted from the bank, 0 to half - 1. Pieces before it are fully out; its partner on the
    // right is cell length - 1 - piece.
    int64_t piece = 0;
    uint64_t groupMask = 0;
};

const gfx::GfxData& graphic() { return gfx::staticGfxData[kGraphic]; }

// A slot is 4 tiles: 0 holds the moving piece, 1 an inner piece at rest, 2 a bank piece at rest.
void copyInto(const Bridge& b, int slot, uint16_t frame) {
    const gfx::GfxData& g = graphic();
    korri::utils::memcpy32(tiles::objTileMem(prop::tileOf(b.words) + 4 * slot), gfx::frameWords(g, frame), g.frameSize);
}

// resume calls this too: the new tiles may lie elsewhere, so slots 1 and 2 are copied again each
// time. Slot 0 is left to draw, which refills it on each call.
void takeGraphics(Bridge& b) {
    const gfx::GfxData& g = graphic();
    prop::setTile(b.words, tiles::allocObjTiles(12, 2));
    prop::setBank(b.words, gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g)));
    copyInto(b, 1, kInnerDone);
    copyInto(b, 2, kBankDone);
}

void giveGraphics(Bridge& b) {
    tiles::freeObjTiles(prop::tileOf(b.words));
    gfx::releaseObjPal(&gfx::palUsages[graphic().paletteId]);
}

bool groupOn(const Bridge& b) { return (world::state.switchCurr & b.groupMask) != 0; }

// Positions are in 1/256 pixel and a cell is 16 pixels, so one cell is 4096 units, or 12 bits.
int64_t cellX(const Actor* a) { return a->body.x >> 12; }
int64_t cellY(const Actor* a) { return a->body.y >> 12; }

// The piece's cell on the left side and its mirror on the right: one-way
// platform while out, the level's own cells back when retracted.
world::PixelRect cellRect(const Actor* a, int64_t offset) {
    const int64_t x = (cellX(a) + offset) * 16, y = cellY(a) * 16;
    return {x, y, x + 16, y + 16};
}
void extendPieceCells(const Actor* a, const Bridge& b) {
    world::applyCells(cellRect(a, b.piece), kOneWay);
    // In an odd span the middle piece is its own mirror: length 5 and piece 2 give 5 - 1 - 2 = 2,
    // so both calls name one cell.
    world::applyCells(cellRect(a, b.length - 1 - b.piece), kOneWay);
}
void retractPieceCells(const Actor* a, const Bridge& b) {
    world::restoreCells(cellRect(a, b.piece));
    world::restoreCells(cellRect(a, b.length - 1 - b.piece));
}

// Frames 38-56 are met only in odd spans: length 5 ends on piece 2, which is 5 / 2, while length 4
// ends on piece 1 and closes with two inner pieces. A span of one cell uses the bank slide,
// because piece 0 is tested first.
uint16_t movingFrame(const Bridge& b) {
    if (b.piece == 0) return static_cast<uint16_t>(b.progress);
    if (b.piece == b.length / 2) return static_cast<uint16_t>(b.progress + 38);
    return static_cast<uint16_t>(b.progress + 19);
}

void finished(const Bridge&) {
    audio::stopJingle();
    audio::playSound(kSfxDone, 512, 256, 128);
}

// Which module a jingle uses depends on the music style, so both are looked up for the current
// style. A jingle of another origin does not match, and destroy leaves it playing.
bool playingOurJingle() {
    if (!audio::jingleSource) return false;
    const audio::AudioModule id = audio::currentJingleId;
    return id == audio::getData(kExtendJingle, audio::musicStyleId).module ||
           id == audio::getData(kRetractJingle, audio::musicStyleId).module;
}

const char* getName() { return "Bridge"; }

void create(Actor* actor, uint32_t param) {
    Bridge& b = actorsys::startData<Bridge>(actor);
    actor->body.x -= 8 * 256;
    actor->body.y -= 8 * 256;
    actor->body.h = 16;
    actor->layer = kLayer;
    b.groupMask = uint64_t{1} << (param >> 11 & 31);
    // The span: up to the first solid cell on the right, at most the level's
    // width (a row without one in a wrapping level would never end).
    const int64_t cx = cellX(actor), cy = cellY(actor);
    // The bridge's own cell is not tested. From cell 10 with the next solid cell at 15, n ends at
    // 5 and the span covers cells 10 to 14.
    int64_t n = 1;
    while (n < world::state.width && !(world::flagsAt(cx + n, cy) & world::cfSolid)) ++n;
    // n also reaches the width when a solid cell lies exactly that far away, so the cell is tested
    // again before the message.
    if (n >= world::state.width && !(world::flagsAt(cx + n, cy) & world::cfSolid))
        korri::logf("Bridge at cell (%lld, %lld) finds no solid cell on its right; it spans the level's width, %lld cells.",
                    static_cast<long long>(cx), static_cast<long long>(cy), static_cast<long long>(n));
    b.length = n;
    actor->body.w = static_cast<int32_t>(16 * n);
    // Rounded up so that the middle cell of an odd span gets a piece: 5 cells take 3 steps, 4
    // cells take 2.
    b.half = (n + 1) / 2;
    b.words = prop::spriteWords(kGraphic, 1);
    takeGraphics(b);
}

void destroy(Actor* actor) {
    giveGraphics(dataOf<Bridge>(actor));
    if (playingOurJingle()) audio::stopJingle();
    // ActivateBridge may still be waiting for this bridge; with the reference empty its loop ends
    // and it goes on to release the input.
    if (state.currentBridge.get() == actor) state.currentBridge = ActorRef();
}

void update(Actor* actor) {
    Bridge& b = dataOf<Bridge>(actor);
    switch (b.state) {
        case bsRetracted:
            if (!groupOn(b)) break;
            // With a script already running no second one is started: the bridge extends at once,
            // without camera or jingle.
            if (cs::scriptInProgress()) {
                b.state = bsExtending;
            } else {
                // update does nothing in this state; ActivateBridge moves the bridge on.
                b.state = bsWaiting;
                state.currentBridge = ActorRef(actor);
                cs::startScript(ActivateBridge);
            }
            break;
        case bsExtending:
            if (b.delay < 0) {
                ++b.delay;
                break;
            }
            ++b.progress;
            // Cells switch at 10 on the way out and at 9 on the way in, so a piece carries weight
            // exactly while its progress is 10 or more, in both directions.
            if (b.progress == 10) extendPieceCells(actor, b);
            if (b.progress < kRun) break;
            if (b.piece < b.half - 1) {
                b.progress = 0;
                ++b.piece;
            } else {
                // Back from 19 to the last real frame, which draw goes on showing and from which
                // the retraction counts down.
                b.progress = kRun - 1;
                b.state = bsExtended;
                finished(b);
            }
            break;
        case bsExtended:
            if (groupOn(b)) break;
            b.state = bsRetracting;
            audio::playJingle(kRetractJingle, 1);
            break;
        case bsRetracting:
            if (b.delay < 0) {
                ++b.delay;
                break;
            }
            --b.progress;
            if (b.progress == 9) retractPieceCells(actor, b);
            if (b.progress > 0) break;
            if (b.piece > 0) {
                b.progress = kRun - 1;
                --b.piece;
            } else {
                b.progress = 0;
                b.state = bsRetracted;
                finished(b);
            }
            break;
        default:
            break;
    }
    Vec2f pos = {actor->body.x, actor->body.y};
    // This may rewrite the position, so cell numbers are worked out from the body when needed and
    // not kept.
    world::moveToCorrectUniverse(pos, {systems::player::state.body.x, systems::player::state.body.y});
    actor->body.x = pos.x;
    actor->body.y = pos.y;
}

void draw(Actor* actor) {
    Bridge& b = dataOf<Bridge>(actor);
    copyInto(b, 0, movingFrame(b));
    const auto& cam = camera::cameraOffset;
    const int32_t x = static_cast<int32_t>((actor->body.x >> 8) - cam.x);
    const int32_t y = static_cast<int32_t>((actor->body.y >> 8) - cam.y);
    if (y < -15 || y > 180 || x + 16 * b.length < 0 || x > 320) return;
    const bool moving = b.state == bsExtending || b.state == bsRetracting;
    const bool any = moving || b.state == bsExtended;
    if (!any) return;
    const int tile = prop::tileOf(b.words);
    for (int64_t i = 0; i < b.length; ++i) {
        const int32_t px = x + static_cast<int32_t>(16 * i);
        const int64_t mirror = b.length - 1 - b.piece;
        // With length 5 and piece 1, cells 0 and 1 are drawn from the left, cells 3 and 4 flipped
        // from the right, and cell 2 is still open.
        if (i <= b.piece && px >= -15) {
            prop::SpriteWords w = b.words;
            prop::setTile(w, i == b.piece ? tile : i == 0 ? tile + 8 : tile + 4);
            prop::putSprite(w, px, y);
        }
        if (i >= mirror && px <= 319) {
            prop::SpriteWords w = b.words;
            prop::setTile(w, i == mirror ? tile : i == b.length - 1 ? tile + 8 : tile + 4);
            w.attr1 |= prop::kHFlip;
            prop::putSprite(w, px, y);
        }
    }
}

void suspend(Actor* actor) { giveGraphics(dataOf<Bridge>(actor)); }
void resume(Actor* actor) { takeGraphics(dataOf<Bridge>(actor)); }

// Sets the whole shake state, so nothing of an earlier shake carries over; shake(0, 0) ends one.
void shake(int32_t amount, int32_t decay) {
    camera::shakeAmount = amount;
    camera::shakeDecay = decay;
    camera::shakeTarget = 0;
    camera::shakeRepeats = 0;
    camera::shakeTimer = 0;
}

}  // namespace

constexpr ActorImpl BridgeImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .canSpawn = prop::canSpawnByGuard,
};

// The bridge is looked up again after each wait because it may be destroyed meanwhile. The script
// then runs on without it, so the input lock, a count raised here, is still lowered at the end.
void ActivateBridge(Coro&) {
    ++systems::playerinput::inputLock;
    cs::wait(20);
    if (Actor* a = state.currentBridge.get()) {
        // Sizes are in pixels and positions in 1/256 pixel, so size * 128 is half the size and the
        // camera aims at the middle of the span.
        const Body& body = a->body;
        camera::lookAt({body.x + body.w * 128, body.y + body.h * 128}, 4, true);
    }
    cs::wait(36);
    audio::playJingle(kExtendJingle, 1);
    if (Actor* a = state.currentBridge.get()) dataOf<Bridge>(a).state = bsExtending;
    shake(256, 0);
    cs::wait(8);
    shake(0, 0);
    while (Actor* a = state.currentBridge.get()) {
        if (dataOf<Bridge>(a).state == bsExtended) break;
        cs::yieldSafe();
    }
    shake(1280, 128);
    cs::wait(20);
    camera::stopLooking(5);
    cs::wait(52);
    --systems::playerinput::inputLock;
}

View viewOf(Actor* actor) {
    const Bridge& b = dataOf<Bridge>(actor);
    return {b.state, b.length, b.half, b.progress, b.piece};
}

void moduleInit() { state = {}; }
WENDLE_MODULE(534, actors_bridge, moduleInit)
WENDLE_MODULE_STATE(actors_bridge, state)

}  // namespace actors::bridge
