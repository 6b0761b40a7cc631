/*
 * Runs a day in the mine: it judges the shard quota and turns rock markers in the level map into
 * live actors around the player. Each update settles the outcome first, then trackRocks compares
 * the nearby markers with the tracked list, dropping rocks left behind and creating at most one
 * new one. sysDraw paints the visible markers straight from the map, independently of that list. A
 * death or a missed quota is recorded once a day, guarded by kDayRecorded in the save data.
 */
#include "systems/lunarmine.h"

#include <algorithm>

#include "actors/prop.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scriptstarters.h"
#include "systems/cutscene.h"
#include "systems/lunarmine_links.h"
#include "systems/player.h"
#include "systems/spawnkinds.h"
#include "systems/world.h"

namespace systems::lunarmine {

constinit State state;

namespace {

namespace world = systems::world;
namespace player = systems::player;
using actors::Actor;
using actors::ActorRef;

constexpr uint16_t kShardrockKind = 57;
constexpr uint32_t kMineRock = 0x80;
constexpr int64_t kQuotas[4] = {100, 115, 125, 140};

struct Cell {
    int64_t col, row;
};

bool marker(world::CellKind k) { return k >= kFirstMarker && k <= kLastMarker; }
bool visibleMarker(world::CellKind k) { return k >= kFirstMarker && k <= kLastVisibleMarker; }
bool playerDead() { return player::state.mode == player::pmDead; }

// Fills the gap with the last entry and clears the vacated slot, so order is not kept: removing
// entry 0 of three puts entry 2 there. A loop must look at index i again after a removal.
void removeAt(int64_t i) {
    state.rocks[i] = state.rocks[--state.rockCount];
    state.rocks[state.rockCount] = {};
}

void outcome(LunarMineSys* s) {
    const bool quotaMet = static_cast<int64_t>(savedata::sav.shards) >= getLunarMineQuota();
    if (quotaMet) state.miningDayResult = mrQuotaMet;
    // Once the day is recorded, or while a script runs, neither a death nor a filled quota is
    // acted on here.
    if ((savedata::sav.prisonDayFlags & kDayRecorded) || systems::cutscene::scriptInProgress()) return;
    // Death goes first, so a player who dies with the quota filled does not start the script.
    if (playerDead()) {
        setLunarPenPlayerDied();
    } else if (quotaMet && !s->quotaScriptRun) {
        // Set before the script starts; shards stay at or above the quota on later updates, and
        // this keeps the script to one run per opening.
        s->quotaScriptRun = true;
        starters::runLunarPen_FilledQuota();
    }
}

// The markers within 48 px of the player's box (31 px below and right), in
// row order; at most the list's 16 (one marker a 2 x 2 block never gives more).
int gather(Cell (&cells)[kTracked]) {
    const drune::types::Body& b = player::state.body;
    const int64_t left = b.x >> 8, top = b.y >> 8, right = left + b.w, bottom = top + b.h;
    // Clamped to the map, so markers beyond an edge are not found. A box from x = 100 to 116
    // searches columns 52 >> 4 = 3 to 147 >> 4 = 9.
    const int64_t c0 = std::max<int64_t>((left - 48) >> 4, 0), c1 = std::min(world::state.width - 1, (right + 31) >> 4);
    const int64_t r0 = std::max<int64_t>((top - 48) >> 4, 0), r1 = std::min(world::state.height - 1, (bottom + 31) >> 4);
    int n = 0;
    for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c) {
            if (!marker(world::cellAt(c, r))) continue;
            if (n == kTracked) {
                korri::logf("Lunar mine: more than %d rock markers near the player; the one at cell (%lld, %lld) waits.",
                            kTracked, static_cast<long long>(c), static_cast<long long>(r));
                continue;
            }
            cells[n++] = {c, r};
        }
    return n;
}

void trackRocks() {
    Cell cells[kTracked];
    int n = gather(cells);
    // An entry stays only while its actor exists and its cell is among those gathered. After a
    // removal i does not advance, because removeAt has moved another entry into that slot.
    for (int64_t i = 0; i < state.rockCount;) {
        Actor* rock = state.rocks[i].actor.get();
        const TrackedRock& t = state.rocks[i];
        const auto at = std::find_if(cells, cells + n, [&](const Cell& c) { return c.col == t.col && c.row == t.row; });
        if (rock && at != cells + n) {
            *at = cells[--n];  // still near: its cell is taken care of
            // Filling the hole with the last cell broke the row order; sorting restores it, so
            // cells[0] ends up as the topmost, then leftmost, marker without a rock.
            std::sort(cells, cells + n, [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
            ++i;
            continue;
        }
        removeAt(i);
        // The pointer was read before removeAt overwrote the entry; it is null when the actor had
        // already gone, and then there is nothing to destroy.
        if (rock) systems::actors::destroyActor(rock);
    }
    if (n == 0 || state.rockCount >= kTracked) return;
    const Cell c = cells[0];
    const world::CellKind kind = world::cellAt(c.col, c.row);
    // The marker's index sits above two clear low bits, with the mine flag added: the third marker
    // kind, index 2, gives 8 | 0x80 = 0x88.
    const uint32_t param = static_cast<uint32_t>(kind - kFirstMarker) << 2 | kMineRock;
    Actor* rock = systems::actors::createImpl(systems::spawnkinds::implOf(kShardrockKind, false),
                                              {static_cast<int32_t>(c.col * 16 * 256), static_cast<int32_t>(c.row * 16 * 256)}, param);
    // If creation fails nothing is listed, so the cell still counts as uncovered and is tried
    // again on the next update.
    if (rock) state.rocks[state.rockCount++] = {ActorRef(rock), c.col, c.row};
}

void sysUpdate(drune::systems::System* sys) {
    LunarMineSys* s = static_cast<LunarMineSys*>(sys);
    outcome(s);
    trackRocks();
    const drune::types::Vec2f ref = {player::state.body.x, player::state.body.y};
    // Actors with a backRef have their position adjusted relative to the player's; the others are
    // left where they are.
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (!a->backRef) continue;
        drune::types::Vec2f pos = {a->body.x, a->body.y};
        world::moveToCorrectUniverse(pos, ref);
        a->body.x = pos.x;
        a->body.y = pos.y;
    }
}

void sysDraw(drune::systems::System*) {
    const auto& cam = drune::systems::camera::cameraOffset;
    // Starts 32 pixels left of and above the camera because a picture extends right and down from
    // its marker cell, and would otherwise vanish while still partly on screen. With cam.x = 160,
    // columns 8 to 31 are scanned.
    const int64_t c0 = (cam.x - 32) >> 4, c1 = (cam.x + 351) >> 4, r0 = (cam.y - 32) >> 4, r1 = (cam.y + 211) >> 4;
    for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c) {
            const world::CellKind k = world::cellAt(c, r);
            if (!visibleMarker(k)) continue;
            const int64_t tile = links::shardrockTile(k - kFirstMarker);
            if (tile < 0) continue;
            // With no sprite entries left the whole pass ends; rows go from top to bottom, so the
            // lower rocks are the ones dropped.
            if (drune::objs::objNum <= 0) return;
            ::actors::prop::SpriteWords w = {0, ::actors::prop::sizeBits(2), ::actors::prop::priorityBits(2)};
            ::actors::prop::setTile(w, static_cast<int>(tile));
            ::actors::prop::setBank(w, links::shardrockBank());
            ::actors::prop::putSprite(w, static_cast<int32_t>(c * 16 - cam.x), static_cast<int32_t>(r * 16 - cam.y));
        }
}

void sysClose(drune::systems::System* sys) {
    // Catches a death that outcome did not get to record, for example while a script was running;
    // if the day is already recorded, this changes nothing.
    if (playerDead()) setLunarPenPlayerDied();
    for (TrackedRock& r : state.rocks) r = {};
    state.rockCount = 0;
    sys->procs = nullptr;
    state.lunarMineSys = nullptr;
}

const char* sysName() { return "lunarMineSys"; }

}  // namespace

constexpr drune::systems::SystemProcs lunarMineSys_Procs = {
    .draw = sysDraw, .update = sysUpdate, .close = sysClose, .getName = sysName};

// Repeats every four days: day 1 needs 100 shards, day 4 needs 140, and day 5 is back to 100.
int64_t getLunarMineQuota() { return kQuotas[(savedata::sav.prisonDay - 1) & 3]; }
bool lunarMineSystemActive() { return state.lunarMineSys != nullptr; }

// Takes the drilled rock off the list without destroying it, so trackRocks will not destroy it
// later when the player moves away.
void onLunarMineShardrockDrilled(Actor* rock) {
    LunarMineSys* s = state.lunarMineSys;
    if (!s) return;
    for (int64_t i = 0; i < state.rockCount; ++i)
        if (state.rocks[i].actor.get() == rock) return removeAt(i);
}

namespace {
// The day's result, once a day: Vorore's talk of this half day is due again.
void recordDayResult(MiningResult result) {
    // The first result stands: later calls on the same day change neither the flags nor
    // miningDayResult.
    if (savedata::sav.prisonDayFlags & kDayRecorded) return;
    savedata::sav.prisonDayFlags = static_cast<uint8_t>((savedata::sav.prisonDayFlags & ~kVororeTalkDone) | kDayRecorded);
    state.miningDayResult = result;
}
}  // namespace

void setLunarPenPlayerDied() { recordDayResult(mrDied); }
void setLunarPenPlayerMissedQuota() { recordDayResult(mrMissed); }

void moduleInit() { state = {}; }
WENDLE_MODULE(523, systems_lunarmine, moduleInit)
WENDLE_MODULE_STATE(systems_lunarmine, state)

}  // namespace systems::lunarmine

void openLunarMineSys(int32_t) {
    namespace lm = systems::lunarmine;
    namespace world = systems::world;
    lm::LunarMineSys* s = drune::systems::newSystem<lm::LunarMineSys>(&lm::lunarMineSys_Procs);
    s->order = 99;
    systems::player::setSpawnPos(lm::kPrisonReturnPoint);
    for (int64_t r = 0; r < world::state.height; ++r)
        for (int64_t c = 0; c < world::state.width; ++c) {
            const world::CellKind k = world::cellAt(c, r);
            // Sets the two cells below each marker to kind 1, leaving the marker itself in place.
            // A marker at column 5, row 3 covers x 80 to 112 and y 64 to 80. The whole map is done
            // at opening, however far away the player is.
            if (k >= lm::kFirstMarker && k <= lm::kLastMarker) world::applyCells({c * 16, (r + 1) * 16, c * 16 + 32, (r + 2) * 16}, 1);
        }
    lm::state.lunarMineSys = s;
    for (lm::TrackedRock& r : lm::state.rocks) r = {};
    lm::state.rockCount = 0;
    drune::systems::addSystem(s);
}
