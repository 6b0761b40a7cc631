/*
 * Swaps the actor system's draw procedure for one that runs the same per-actor draws and copies
 * out the sprite entries each produced, so a test can measure them between frames. Copies live in
 * a table indexed by pool slot, and a weak check of the slot's actor reference decides whether an
 * entry still counts. Keeping an actor comes first, then recording, then reading back. Apart from
 * that table, a floor search down one pixel column combines world cells with rideable actors.
 */
#include "tests/content/feet/probe/drawn.h"

#include <climits>
#include <cstring>
#include <optional>

#include "drune/objs.h"
#include "korri/kit/oam.h"
#include "systems/cellflags.h"
#include "systems/delaydraw.h"
#include "systems/world.h"

namespace feetprobe {

namespace {

namespace ac = systems::actors;
using drune::systems::System;
using drune::systems::SystemProcs;

bool gEveryActor = false;
int32_t gSerial = 0;
const char* gSunkKind = nullptr;
int32_t gSunk = 0;

// A test's plant: the entry moved down by gSunk pixels.
void sink(OBJ_ATTR& e) {
    // The upper half of attr0 holds y as a signed 16-bit number, so 0xFFF8 is -8, and sinking it
    // by 5 stores 0xFFFD, which is -3.
    const auto y = static_cast<int16_t>(e.attr0 >> 16);
    e.attr0 = (e.attr0 & 0xFFFFu) | static_cast<uint32_t>(static_cast<uint16_t>(y + gSunk)) << 16;
}

void keep(Drawn& d, const OBJ_ATTR& e) {
    // Entries past kMaxEntries are dropped, so count never runs beyond words.
    if (d.count >= kMaxEntries) return;
    d.words[d.count * 3] = e.attr0;
    d.words[d.count * 3 + 1] = e.attr1;
    d.words[d.count * 3 + 2] = e.attr2;
    ++d.count;
}

// The actor system's draw with each kept actor's entries kept as it writes
// them.
void recordingDraw(System*) {
    namespace dd = systems::delaydraw;
    for (ac::Actor* a = ac::firstActor(); a; a = ac::nextActor(a)) {
        if (!a->impl || (a->flags & ac::afNoDraw)) {
            // An undrawn actor keeps its steady count and bodyY; only its sprites are emptied.
            if (Drawn* d = drawnBy(a)) d->count = 0;
            continue;
        }
        // The sprite table fills downwards: if objNum goes from 128 to 125, the draw wrote 127,
        // 126 and 125. The delayed queue fills upwards.
        const int64_t before = drune::objs::objNum;
        const int64_t queued = dd::delayedObjs.count;
        a->impl->draw(a);
        Drawn* d = drawnBy(a);
        // An actor first kept here has bodyY set from its present height, so steady becomes 1 in
        // this same frame.
        if (!d && gEveryActor) d = &drawn[keepDrawing(a)];
        if (!d) continue;
        d->count = 0;
        OBJ_ATTR* oam = korri::kit::oamMem();
        // Sinking comes before keeping, so the kept copies match what the frame shows.
        if (gSunkKind && a->impl->getName() && std::strcmp(a->impl->getName(), gSunkKind) == 0) {
            for (int64_t i = before - 1; i >= drune::objs::objNum && i >= 0; --i) sink(oam[i]);
            for (int64_t i = queued; i < dd::delayedObjs.count && i < dd::kQueueSize; ++i) sink(dd::delayedObjs.entries[i]);
        }
        for (int64_t i = before - 1; i >= drune::objs::objNum && i >= 0; --i) keep(*d, oam[i]);
        for (int64_t i = queued; i < dd::delayedObjs.count && i < dd::kQueueSize; ++i) keep(*d, dd::delayedObjs.entries[i]);
        // Body positions are in 1/256 pixel; a move from 2560 to 2815 stays at pixel 10 and does
        // not reset steady.
        const auto y = static_cast<int32_t>(a->body.y >> 8);
        d->steady = y == d->bodyY ? d->steady + 1 : 0;
        d->bodyY = y;
    }
}
// The actor system's procedures with the draw above in place of its own.
std::optional<SystemProcs> gRecordingProcs;

}  // namespace

Drawn drawn[ac::kActorCount];

Drawn* drawnBy(const ac::Actor* actor) {
    Drawn& d = drawn[ac::pool.index(actor)];
    // A slot taken over by another actor fails this test, so old entries are not credited to it.
    return d.ref.get() == actor ? &d : nullptr;
}

int32_t keepDrawing(ac::Actor* actor) {
    const auto slot = static_cast<int32_t>(ac::pool.index(actor));
    drawn[slot] = {};
    drawn[slot].ref = ac::ActorRef(actor);
    drawn[slot].bodyY = static_cast<int32_t>(actor->body.y >> 8);
    drawn[slot].serial = ++gSerial;
    drawn[slot].madeX = static_cast<int32_t>(actor->body.x >> 8);
    drawn[slot].madeY = drawn[slot].bodyY;
    return slot;
}

ac::Actor* keptAt(int32_t slot) { return slot >= 0 && slot < ac::kActorCount ? drawn[slot].ref.get() : nullptr; }

int32_t keptSprites(int32_t slot, uint32_t* words, int32_t max) {
    if (!keptAt(slot)) return -1;
    const Drawn& d = drawn[slot];
    // Copying stops at max, yet the full count is returned, so the result can exceed what was
    // written to words.
    for (int32_t i = 0; i < d.count && i < max; ++i)
        for (int k = 0; k < 3; ++k) words[i * 3 + k] = d.words[i * 3 + k];
    return d.count;
}

bool keptBody(int32_t slot, int32_t* out) {
    const ac::Actor* a = keptAt(slot);
    if (!a) return false;
    out[0] = static_cast<int32_t>(a->body.x >> 8);
    out[1] = static_cast<int32_t>(a->body.y >> 8);
    out[2] = a->body.w;
    out[3] = a->body.h;
    return true;
}

void sinkDrawing(const char* kind, int32_t pixels) {
    // Only the pointer is stored; the string must outlive its use by later draws.
    gSunkKind = kind;
    gSunk = pixels;
}

void forgetDrawing() {
    for (Drawn& d : drawn) d = {};
}

void recordDraws(bool everyActor) {
    gEveryActor = everyActor;
    System* sys = ac::actorSys;
    // Once installed, the table must not be emplaced from itself, as emplace destroys the old
    // value before copying.
    if (!sys || !sys->procs || (gRecordingProcs && sys->procs == &*gRecordingProcs)) return;
    gRecordingProcs.emplace(*sys->procs);
    gRecordingProcs->draw = recordingDraw;
    sys->procs = &*gRecordingProcs;
}

int32_t floorUnder(int32_t x, int32_t y0, int32_t y1, int32_t feet, bool* slope, const ac::Actor* self) {
    namespace w = systems::world;
    int32_t top = INT32_MIN;
    *slope = false;
    // A one-way platform the row `feet` lies in, passed over (the feet are
    // sunk into it), counts unless a floor under it lies nearer.
    int32_t sunkInto = INT32_MIN;
    bool sunkIntoSlope = false;
    for (int64_t from = y0; from < y1;) {
        const auto hit = w::intersectWorldVertical(x, from, y1, w::cfSolid | w::cfOneWay);
        if (!(hit.flags & (w::cfSolid | w::cfOneWay))) break;
        // A one-way platform whose top the feet are under does not hold them.
        if ((hit.flags & w::cfSolid) || hit.y >= feet) {
            top = static_cast<int32_t>(hit.y);
            *slope = (hit.flags & w::cfSlope) != 0;
            break;
        }
        // Rows are 16 pixels high: feet at 100 and a top at 96 both give row 6.
        if (hit.y >> 4 == feet >> 4 && (w::collidePoint({x, feet}) & w::cfOneWay)) {
            sunkInto = static_cast<int32_t>(hit.y);
            sunkIntoSlope = (hit.flags & w::cfSlope) != 0;
        }
        // Goes on at the next row boundary, 96 to 112, so the search always advances.
        from = (hit.y + 16) & ~int64_t{15};
    }
    // With a platform at 96 and a floor at 112, feet at 100 take the platform (4 against 12), feet
    // at 109 the floor (13 against 3). A tie goes to the floor.
    if (sunkInto != INT32_MIN && (top == INT32_MIN || feet - sunkInto < top - feet)) {
        top = sunkInto;
        *slope = sunkIntoSlope;
    }
    // A platform actor (a lift) holds what comes down on it, as a one-way
    // platform does; the actor measured is no floor of its own.
    for (ac::Actor* a = ac::firstActor(); a; a = ac::nextActor(a)) {
        if (a == self || !a->impl || !(a->flags & ac::afRideable) || !a->impl->getRideHitbox) continue;
        int64_t box[5];
        a->impl->getRideHitbox(a, box);
        // The box's right edge is exclusive, and a box top above the feet is passed over.
        if (x < box[0] || x >= box[2] || box[1] < y0 || box[1] >= y1 || box[1] < feet) continue;
        // Smaller y is higher; on equal height the world's cell and its slope flag stay.
        if (top == INT32_MIN || box[1] < top) top = static_cast<int32_t>(box[1]), *slope = false;
    }
    return top;
}

}  // namespace feetprobe
