/*
 * Wraps the hero's draw procedure and lets a test read, between frames, what the hero and the
 * other actors drew. recordPlayedDraws() has to run after each frame: it keeps the recording
 * switched on, removes planted characters whose time is up, and puts heroDraw in front of the
 * player's system's own draw. From then on each hero draw leaves its entries in gHero, which
 * playedHero copies out. The other exports mostly look up an actor by its pool slot and answer
 * from the records the feet probe keeps, or from the live spawner, rider and dialogue state.
 */
#include "tests/content/feet/probe/played_probe.h"

#include <cstdint>
#include <optional>
#include <string>

#include "actors/npcs/movers.h"
#include "actors/npcs/rudodir.h"
#include "actors/npcs/vorore.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "drune/translations/translations.h"
#include "korri/kit/oam.h"
#include "main.h"
#include "systems/actors.h"
#include "systems/leveldata.h"
#include "systems/overlay/dialogue.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"
#include "tests/content/feet/probe/drawn.h"

// C linkage and default visibility keep each export's name unmangled and visible, so it can be
// looked up by name from outside the library.
#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace ac = systems::actors;
using drune::systems::System;
using drune::systems::SystemProcs;
using feetprobe::drawn;

int32_t gMeasuring = -1;
constexpr uint8_t kRudodirRides = 6;  // RudodirFields::mode while he rides another actor

// The hero's entries, kept as the player's system draws.
feetprobe::Drawn gHero;
void (*gPlayerDraw)(System*) = nullptr;
void heroDraw(System* s) {
    // objNum counts down as entries are taken, so the hero's entries are those between its value
    // before and after the draw. Going from 128 to 125, the loop reads 127, 126 and 125, which is
    // the order they were taken in.
    const int64_t before = drune::objs::objNum;
    gPlayerDraw(s);
    gHero.count = 0;
    const OBJ_ATTR* oam = korri::kit::oamMem();
    for (int64_t i = before - 1; i >= drune::objs::objNum && i >= 0 && gHero.count < feetprobe::kMaxEntries; --i) {
        gHero.words[gHero.count * 3] = oam[i].attr0;
        gHero.words[gHero.count * 3 + 1] = oam[i].attr1;
        gHero.words[gHero.count * 3 + 2] = oam[i].attr2;
        ++gHero.count;
    }
}
// The player's system's procedures with the draw above around its own.
std::optional<SystemProcs> gHeroProcs;

ac::Actor* actorAt(int32_t slot) { return feetprobe::keptAt(slot); }

// A test's plant (playedPlant): the kind, and the frames its characters
// are drawn at rest before they go (0: they stay), counted by slot.
std::string gPlanted;
int32_t gLeaveAfter = 0;
int32_t gShownAtRest[ac::kActorCount] = {};
constexpr int32_t kAtRest = 8;  // frames of kept height the test takes for at rest (feet::kSteadyFrames)

}  // namespace

void feetprobe::recordPlayedDraws() {
    recordDraws(true);
    watchLines();
    if (gLeaveAfter > 0)
        for (ac::Actor* a = ac::firstActor(); a; a = ac::nextActor(a)) {
            const feetprobe::Drawn* d = feetprobe::drawnBy(a);
            if (!d || !a->impl || gPlanted != a->impl->getName()) continue;
            int32_t& shown = gShownAtRest[ac::pool.index(a)];
            // One frame undrawn or with fewer than kAtRest steady frames starts the run again.
            // With leaveAfter 3, the third such frame in a row destroys the actor.
            shown = d->count > 0 && d->steady >= kAtRest ? shown + 1 : 0;
            if (shown >= gLeaveAfter) {
                shown = 0;
                ac::destroyActor(a);
            }
        }
    System* sys = systems::player::state.playerSys;
    if (!sys) gHero.count = 0;
    // A system that already points at gHeroProcs must be left alone: wrapping it again would make
    // gPlayerDraw heroDraw itself, which would then call itself without end. A new system brings
    // other procedures and gets wrapped afresh.
    if (!sys || !sys->procs || (gHeroProcs && sys->procs == &*gHeroProcs) || !sys->procs->draw) return;
    // The whole table is copied and only draw replaced, so the system's other procedures run
    // unchanged.
    gHeroProcs.emplace(*sys->procs);
    gPlayerDraw = gHeroProcs->draw;
    gHeroProcs->draw = heroDraw;
    sys->procs = &*gHeroProcs;
}

PROBE_EXPORT int32_t playedActors(int32_t* slots, int32_t max) {
    int32_t n = 0;
    for (ac::Actor* a = ac::firstActor(); a && n < max; a = ac::nextActor(a))
        if (const feetprobe::Drawn* d = feetprobe::drawnBy(a); d && d->count > 0) slots[n++] = static_cast<int32_t>(ac::pool.index(a));
    return n;
}

PROBE_EXPORT int32_t playedSprites(int32_t slot, uint32_t* words, int32_t max) {
    return feetprobe::keptSprites(slot, words, max);
}

PROBE_EXPORT bool playedBody(int32_t slot, int32_t* out) { return feetprobe::keptBody(slot, out); }

PROBE_EXPORT void playedCamera(int32_t* out) {
    out[0] = drune::systems::camera::cameraOffset.x;
    out[1] = drune::systems::camera::cameraOffset.y;
}

PROBE_EXPORT void playedMeasuring(int32_t slot) { gMeasuring = slot; }

PROBE_EXPORT int32_t playedFloor(int32_t x, int32_t y0, int32_t y1, int32_t feet, bool* slope) {
    int32_t top = 0;
    // top stays 0 if the measuring does not get as far as setting it.
    wendle::guarded([&] { top = feetprobe::floorUnder(x, y0, y1, feet, slope, actorAt(gMeasuring)); });
    return top;
}

PROBE_EXPORT const char* playedKind(int32_t slot) {
    const ac::Actor* a = actorAt(slot);
    return a && a->impl ? a->impl->getName() : nullptr;
}

PROBE_EXPORT int32_t playedSteady(int32_t slot) { return actorAt(slot) ? drawn[slot].steady : 0; }

PROBE_EXPORT int32_t playedSerial(int32_t slot) { return actorAt(slot) ? drawn[slot].serial : 0; }

// When the slot holds no kept actor, out is left untouched.
PROBE_EXPORT bool playedMadeAt(int32_t slot, int32_t* out) {
    if (!actorAt(slot)) return false;
    out[0] = drawn[slot].madeX;
    out[1] = drawn[slot].madeY;
    return true;
}

PROBE_EXPORT int32_t playedComingToRest(int32_t frames, int32_t* slots, int32_t max) {
    int32_t n = 0;
    // The test is for equality, so an actor is listed while its count is exactly `frames` and no
    // longer once it has passed it.
    for (ac::Actor* a = ac::firstActor(); a && n < max; a = ac::nextActor(a))
        if (const feetprobe::Drawn* d = feetprobe::drawnBy(a); d && d->steady == frames)
            slots[n++] = static_cast<int32_t>(ac::pool.index(a));
    return n;
}

PROBE_EXPORT int32_t playedEntity(int32_t slot) {
    namespace sp = systems::spawners;
    const ac::Actor* a = actorAt(slot);
    const systems::levels::LevelData* level = systems::levels::levelList[systems::world::state.currentLevelId];
    if (!a || !level) return -1;
    for (int64_t i = 0; i < sp::state.count; ++i) {
        const sp::Spawner& s = sp::spawners[i];
        if (s.actor != a || !s.spawnInfo) continue;
        // The entity's index is the record's distance from the start of the level's spawns. A
        // result outside 0 to spawnCount - 1 is answered with -1.
        const int64_t entity = s.spawnInfo - level->spawns;
        return entity >= 0 && entity < level->spawnCount ? static_cast<int32_t>(entity) : -1;
    }
    return -1;
}

// The kind of the actor it rides, as the characters that ride another
// (actors/npcs/rider.h: the inmates, Vorore, Rudodir) hold it; nil when it
// rides none.
PROBE_EXPORT const char* playedRides(int32_t slot) {
    namespace npcs = actors::npcs;
    ac::Actor* a = actorAt(slot);
    if (!a) return nullptr;
    // The actor's kind is checked before its fields are read, since each accessor fits only its
    // own kind. ride stays null unless the character is riding at this moment.
    const npcs::Ride* ride = nullptr;
    if (a->impl == &npcs::KlikImpl || a->impl == &npcs::SpatchiImpl) {
        if (const npcs::InmateFields& m = npcs::inmate::fieldsOf(a); m.riding) ride = &m.ride;
    } else if (a->impl == &npcs::VororeImpl) {
        if (const npcs::VororeFields& v = npcs::vororeOf(a); v.riding) ride = &v.ride;
    } else if (a->impl == &npcs::RudodirImpl) {
        if (const npcs::RudodirFields& r = npcs::rudodirOf(a); r.mode == kRudodirRides) ride = &r.ride;
    }
    const ac::Actor* ridden = ride ? ride->actor.get() : nullptr;
    return ridden && ridden->impl ? ridden->impl->getName() : nullptr;
}

// Returns the full count even when max cuts the copy short: with 5 entries and max 4, 12 words are
// written and 5 is returned.
PROBE_EXPORT int32_t playedHero(uint32_t* words, int32_t max) {
    for (int32_t i = 0; i < gHero.count && i < max; ++i)
        for (int k = 0; k < 3; ++k) words[i * 3 + k] = gHero.words[i * 3 + k];
    return gHero.count;
}

PROBE_EXPORT void playedPlant(const char* kind, int32_t sink, int32_t leaveAfter) {
    // The name is copied, so the pointer handed to sinkDrawing does not depend on the caller's
    // string; it points into gPlanted and holds until the next plant changes it.
    gPlanted = kind ? kind : "";
    gLeaveAfter = leaveAfter;
    feetprobe::sinkDrawing(kind ? gPlanted.c_str() : nullptr, sink);
}

PROBE_EXPORT bool playedSpeaker(int32_t* avatar, const char** tag) {
    namespace box = systems::overlay::dialogue;
    // Both outputs are written whether or not the box is up. A speaker at or past kSpeakerCount
    // has no entry in avatarExtras, so text id 0 is used for the tag.
    const uint8_t speaker = box::state.speaker;
    *avatar = speaker;
    *tag = drune::translations::name(speaker < box::kSpeakerCount ? box::avatarExtras[speaker] : 0);
    // Relies on the order of the box's states: everything from sliding in to sliding out, both
    // included, counts as up.
    return box::state.dialogueState >= box::bsSlidingIn && box::state.dialogueState <= box::bsSlidingOut;
}
