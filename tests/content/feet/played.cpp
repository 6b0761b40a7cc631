#include "tests/content/feet/played.h"

#include <dlfcn.h>

#include <cstring>
#include <type_traits>

namespace feet {

namespace {

constexpr int kMaxActors = 99;
constexpr int kScreenColumns = 320, kScreenRows = 180;
constexpr int kMaxWords = 32 * 3;

// The kind table's line for every one of a kind (not one for a field), or
// none: whether the kind is a character, and its excuse.
const KindFeet* kindLine(const std::string& kind) {
    for (int32_t i = 0; i < kindFeetCount; ++i)
        if (!kindFeet[i].field && kind == kindFeet[i].kind) return &kindFeet[i];
    return nullptr;
}

// The level's entity line of the record that made it.
const Stander* standerOf(int level, int32_t entity) {
    if (level < 0 || level >= kLevels || entity < 0) return nullptr;
    const LevelStanders& table = levelStanders[level];
    for (int32_t i = 0; i < table.count; ++i)
        if (table.standers[i].entity == entity) return &table.standers[i];
    return nullptr;
}

std::string at(const OnScreen& a) {
    return a.kind + " (body " + std::to_string(a.body[0]) + "," + std::to_string(a.body[1]) + " " +
           std::to_string(a.body[2]) + "x" + std::to_string(a.body[3]) +
           (a.entity >= 0 ? ", the level's entity " + std::to_string(a.entity) : ", made by a script") + ")";
}

}  // namespace

bool Played::bind(const char* modulePath) {
    void* handle = dlopen(modulePath, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return false;
    auto find = [handle](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
        return fn != nullptr;
    };
    const bool all = find(probe.sprites, "playedSprites") && find(probe.body, "playedBody") &&
                     find(probe.camera, "playedCamera") && find(probe.floor, "playedFloor") &&
                     find(actors, "playedActors") && find(measuring, "playedMeasuring") && find(kind, "playedKind") &&
                     find(steady, "playedSteady") && find(serial, "playedSerial") &&
                     find(comingToRest, "playedComingToRest") && find(entity, "playedEntity") && find(rides, "playedRides") && find(hero, "playedHero") &&
                     find(speaker, "playedSpeaker");
    dlclose(handle);
    return all;
}

std::vector<PlaceExcuse> scriptPlaceExcuses(const char* feetProbeModule) {
    std::vector<PlaceExcuse> out;
    void* handle = dlopen(feetProbeModule, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return out;
    auto* count = reinterpret_cast<decltype(Probe::scriptPlaces)>(dlsym(handle, "feetScriptPlaces"));
    auto* place = reinterpret_cast<decltype(Probe::scriptPlace)>(dlsym(handle, "feetScriptPlace"));
    for (int32_t i = 0; count && place && i < count(); ++i) {
        int32_t level = -1;
        const char *kind = nullptr, *what = nullptr, *excuse = nullptr;
        bool walks = false;
        if (place(i, &level, &kind, &what, &excuse, &walks) && excuse) out.push_back({level, kind, excuse});
    }
    dlclose(handle);
    return out;
}

namespace {

std::vector<OnScreen> ofSlots(const Played& played, int level, const std::vector<PlaceExcuse>& places,
                              const int32_t* slots, int32_t n) {
    std::vector<OnScreen> out;
    for (int32_t i = 0; i < n; ++i) {
        OnScreen a;
        a.slot = slots[i];
        a.serial = played.serial(a.slot);
        const char* kind = played.kind(a.slot);
        a.kind = kind ? kind : "?";
        a.entity = played.entity(a.slot);
        played.probe.body(a.slot, a.body);
        if (const Stander* s = standerOf(level, a.entity); s && a.kind == s->kind) {
            a.character = true;
            a.excuse = s->excuse ? s->excuse : "";
            a.own = s->excuse && !s->kindLine;
        } else if (const KindFeet* k = kindLine(a.kind)) {
            a.character = true;
            a.excuse = k->excuse ? k->excuse : "";
        }
        for (const PlaceExcuse& p : places)
            if (a.character && a.entity < 0 && a.excuse.empty() && p.level == level && p.kind == a.kind) {
                a.excuse = p.excuse;
                a.own = true;
            }
        out.push_back(a);
    }
    return out;
}

}  // namespace

std::vector<OnScreen> onScreen(const Played& played, int level, const std::vector<PlaceExcuse>& places) {
    int32_t slots[kMaxActors];
    return ofSlots(played, level, places, slots, played.actors(slots, kMaxActors));
}

std::vector<OnScreen> cameToRest(const Played& played, int level, const std::vector<PlaceExcuse>& places) {
    int32_t slots[kMaxActors];
    std::vector<OnScreen> out = ofSlots(played, level, places, slots, played.comingToRest(kSteadyFrames, slots, kMaxActors));
    std::erase_if(out, [](const OnScreen& a) { return a.entity >= 0; });
    return out;
}

namespace {

// Whether all the actor's entries are drawn see-through (blended with what
// lies behind): a projection, no body on a floor.
bool seeThrough(const Played& played, int32_t slot) {
    constexpr uint32_t kModeBits = 0xC00, kBlended = 0x400, kHiddenBits = 0x300, kHidden = 0x200;
    uint32_t words[kMaxWords];
    const int32_t n = played.probe.sprites(slot, words, kMaxWords / 3);
    int shown = 0;
    for (int32_t i = 0; i < n; ++i) {
        if ((words[i * 3] & kHiddenBits) == kHidden) continue;
        if ((words[i * 3] & kModeBits) != kBlended) return false;
        ++shown;
    }
    return shown > 0;
}

}  // namespace

Footing footing(harness::Session& session, const Played& played, Painter& painter, const OnScreen& actor) {
    Footing out;
    if (!actor.excuse.empty() && !actor.own) {
        out.what = at(actor) + ": not held to its floor (\"" + actor.excuse + "\")";
        return out;
    }
    if (const char* ridden = played.rides(actor.slot)) {
        out.what = at(actor) + ": it rides " + ridden + ", not a floor";
        return out;
    }
    if (played.steady(actor.slot) < kSteadyFrames) {
        out.what = at(actor) + ": on its way up or down by its own motion";
        return out;
    }
    if (seeThrough(played, actor.slot)) {
        out.what = at(actor) + ": drawn see-through (a projection, a cloak), not judged as a body on a floor";
        return out;
    }
    played.measuring(actor.slot);
    const Feet f = look(session, played.probe, painter, actor.slot);
    played.measuring(-1);
    if (!f.drawn) {
        out.what = at(actor) + ": nothing of it painted on the screen";
        return out;
    }
    int32_t camera[2];
    played.probe.camera(camera);
    if (f.row - camera[1] >= kScreenRows - 1 || f.left <= camera[0] || f.right >= camera[0] + kScreenColumns - 1) {
        out.what = at(actor) + ": its feet cut off by the screen's edge";
        return out;
    }
    out.measured = true;
    const std::string feet = at(actor) + ": the lowest row of its drawn feet (" + std::to_string(f.row) + ", x " +
                             std::to_string(f.left) + ".." + std::to_string(f.right) + ")";
    const std::string excused = actor.own ? ", excused (\"" + actor.excuse + "\")" : "";
    const int32_t offset = f.offset();
    const bool stands = f.floorFound && offset >= kHighest && offset <= kLowest;
    // Excused by its own line: anywhere but just over its floor.
    const bool justOver = f.floorFound && offset < kHighest && offset > -kClear;
    out.holds = actor.own ? !justOver : stands;
    const std::string floor = "the floor's top row " + std::to_string(f.floor);
    if (!f.floorFound)
        out.what = feet + " has no floor under it as far as the census looks, over it or under it";
    else if (offset > kLowest)
        out.what = feet + " lies " + std::to_string(offset) + " px below " + floor + ", in the floor";
    else if (offset < kHighest)
        out.what = feet + " lies " + std::to_string(-offset) + " px above " + floor + ", in the air";
    else
        out.what = feet + (offset == 0 ? " is " : " rests on ") + floor;
    out.what += excused;
    if (actor.own && justOver) out.what += "; it stays just over its floor, whatever its line says";
    return out;
}

Painted painted(harness::Session& session, const Played& played, Painter& painter, int32_t slot) {
    uint32_t words[kMaxWords];
    const int32_t n = slot < 0 ? played.hero(words, kMaxWords / 3) : played.probe.sprites(slot, words, kMaxWords / 3);
    std::vector<Entry> entries;
    for (int32_t i = 0; i < n; ++i) entries.push_back({words[i * 3], words[i * 3 + 1], words[i * 3 + 2]});
    return painter.paint(session.block(), entries);
}

}  // namespace feet
