/*
 * Streams animated background tiles into tile memory: opening a level lays its sets end to end and
 * uploads their first frames, and the draw pass then counts, steps and uploads the running ones.
 * Forcing a frame copies nothing itself; it marks the set, and the next draw uploads it.
 * Everything works on one shared state, whose records stay filled after a close, so lookups by
 * kind still find them.
 */
#include "drune/systems/animtiles.h"

#include "korri/block.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "systems/world.h"

namespace drune::systems::animtiles {

State state = {};

namespace {

constexpr int64_t kTileBytes = 32;

// Frames the counter must exceed before a set of each kind steps.
constexpr uint8_t kDelays[9] = {4, kStatic, kStatic, kStatic, 2, 0, 8, 16, 0};

int kindOf(const AnimTilesetData* t) { return static_cast<int>(t->kind & 0xFF); }
uint16_t frameCount(const AnimTilesetData* t) { return static_cast<uint16_t>(t->frameCount & 0xFFFF); }

// frameSize is in bytes while the copy counts 32-bit words, hence the division by 4.
void upload(const AnimTileState& s) {
    const uint64_t size = s.tileset->frameSize;
    korri::utils::memcpy32(s.dest, s.tileset->frames + s.frame * size, static_cast<uint32_t>(size / 4));
}

// With 4 frames, forward stepping goes from 3 to 0 and reversed stepping from 0 to 3.
void step(AnimTileState& s) {
    const uint16_t count = frameCount(s.tileset);
    if (kindOf(s.tileset) == kConveyorKind && ::systems::world::conveyorsAreReversed())
        s.frame = s.frame == 0 ? count - 1 : s.frame - 1;
    else
        s.frame = s.frame + 1 >= count ? 0 : s.frame + 1;
}

void draw(System*) {
    for (int64_t i = 0; i < state.numAnims; ++i) {
        AnimTileState& s = state.animStates[i];
        // Handled before the pause check, so a forced frame appears even while paused.
        if (s.delay == kStatic) {
            if (s.counter == 1) {
                s.counter = 0;
                upload(s);
            }
            continue;
        }
        // The counter has to pass the delay: 4 steps on every fifth draw, 0 on each draw. A pause
        // holds the count, so nothing steps.
        if (pauseVal <= 0) ++s.counter;
        if (s.counter <= s.delay) continue;
        s.counter = 0;
        step(s);
        upload(s);
    }
}

// Tile memory may have been reused during the suspension, so the current frames are copied again
// without stepping.
void resume(System*) {
    for (int64_t i = 0; i < state.numAnims; ++i) upload(state.animStates[i]);
}

void close(System* sys) {
    state.numAnims = 0;
    sys->procs = nullptr;
    state.animtileSys = nullptr;
}

const char* getName() { return "animtileSys"; }

constexpr SystemProcs animtileSys_Procs = {
    .draw = draw,
    .close = close,
    .resume = resume,
    .getName = getName,
};

}  // namespace

void open(int64_t levelId) {
    System* sys = newSystem<System>(&animtileSys_Procs);
    sys->order = 230;
    // Clears all 16 records, or a search by kind could find a set of the previous level.
    for (AnimTileState& s : state.animStates) s = {};
    state.numAnims = 0;
    state.altarAnimTiles = nullptr;

    const ::systems::levels::LevelData* level =
        levelId >= 0 && levelId < ::systems::levels::kLevelCount ? ::systems::levels::levelList[levelId] : nullptr;
    int64_t count = level ? level->animTilesetCount : 0;
    if (count > kMaxStates) {
        korri::logf("Level %lld has %lld animated tile sets; the sets after the first %d are left out.",
                    static_cast<long long>(levelId), static_cast<long long>(count), kMaxStates);
        count = kMaxStates;
    }
    int64_t t = 1;  // tile 0 stays empty
    for (int64_t i = 0; i < count; ++i) {
        const AnimTilesetData* set = level->animTilesets[i];
        AnimTileState& s = state.animStates[i];
        s.frame = 0;
        s.counter = 0;
        s.dest = korriGetTileMem() + kTileBytes * t;
        s.tileset = set;
        ++state.numAnims;
        upload(s);
        // A set reserves the room of one frame: 256 bytes take 8 tiles, so a set at tile 1 puts
        // the next at tile 9.
        t += static_cast<int64_t>(set->frameSize / kTileBytes);
        const int kind = kindOf(set);
        s.delay = kind < 9 ? kDelays[kind] : 0;
        if (kind == kAltarKind) state.altarAnimTiles = &s;
    }
    state.animTilesEnd = t;
    state.animtileSys = sys;
    addSystem(sys);
}

// The frame is not checked against the set's count, so callers must pass one that exists.
void forceFrame(AnimTileState* s, int frame) {
    if (!s) return;
    s->frame = static_cast<uint16_t>(frame);
    s->delay = kStatic;
    s->counter = 1;
}

void forceFrame(int kind, int frame) {
    for (AnimTileState& s : state.animStates)
        if (s.tileset && kindOf(s.tileset) == kind) forceFrame(&s, frame);
}

AnimTileState* findAnimTileState(int kind) {
    for (AnimTileState& s : state.animStates)
        if (s.tileset && kindOf(s.tileset) == kind) return &s;
    return nullptr;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(380, drune_systems_animtiles, moduleInit)
WENDLE_MODULE_STATE(drune_systems_animtiles, state)

}  // namespace drune::systems::animtiles

void openAnimtileSys(int64_t levelId) { drune::systems::animtiles::open(levelId); }
