#include "tests/content/feet/played.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <type_traits>


namespace feet {

namespace {

constexpr int kMaxActors = 99;
constexpr int kScreenColumns = 320, kScreenRows = 180;
constexpr int kMaxWords = 32 * 3;
constexpr uint16_t kSpritesOn = 0x1000;  // DISPCNT: the sprites shown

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
                     find(steady, "playedSteady") && find(serial, "playedSerial") && find(madeAt, "playedMadeAt") &&
                     find(comingToRest, "playedComingToRest") && find(entity, "playedEntity") && find(rides, "playedRides") && find(hero, "playedHero") &&
                     find(speaker, "playedSpeaker") && find(speakerActors, "playedSpeakerActors") &&
                     find(line, "playedLine") && find(nameTagRow, "playedNameTagRow") && find(plant, "playedPlant");
    dlclose(handle);
    return all;
}

std::vector<ScriptPlace> scriptPlaces(const char* feetProbeModule) {
    std::vector<ScriptPlace> out;
    void* handle = dlopen(feetProbeModule, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return out;
    auto* count = reinterpret_cast<decltype(Probe::scriptPlaces)>(dlsym(handle, "feetScriptPlaces"));
    auto* place = reinterpret_cast<decltype(Probe::scriptPlace)>(dlsym(handle, "feetScriptPlace"));
    for (int32_t i = 0; count && place && i < count(); ++i) {
        int32_t level = -1;
        const char *kind = nullptr, *what = nullptr, *excuse = nullptr;
        bool walks = false;
        if (place(i, &level, &kind, &what, &excuse, &walks)) out.push_back({level, kind, excuse ? excuse : ""});
    }
    dlclose(handle);
    return out;
}

namespace {

std::vector<OnScreen> ofSlots(const Played& played, int level, const std::vector<ScriptPlace>& places,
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
        // Of a kind the census's script places make: a character; one a
        // script made in the level of such a place may be held off its floor
        // by the place's own excuse.
        for (const ScriptPlace& p : places) {
            if (p.kind != a.kind) continue;
            a.character = true;
            if (a.entity < 0 && p.level == level && !p.excuse.empty() && a.excuse.empty()) {
                a.excuse = p.excuse;
                a.own = true;
            }
        }
        out.push_back(a);
    }
    return out;
}

}  // namespace

std::vector<OnScreen> onScreen(const Played& played, int level, const std::vector<ScriptPlace>& places) {
    int32_t slots[kMaxActors];
    return ofSlots(played, level, places, slots, played.actors(slots, kMaxActors));
}

std::vector<OnScreen> cameToRest(const Played& played, int level, const std::vector<ScriptPlace>& places) {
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

// Whether the feet are unseen on the screen: no pixel of their painted row,
// nor of the rows between them and the rows where feet meet their floor
// (kHighest..kLowest, when a floor was found), shows in the frame the runner
// drew as the actor's entries paint it alone (something is drawn over them
// all: a wall the level draws in front, the dialogue box, another sprite; or
// the frame leaves the sprite out). Feet sunk into a floor the level draws in
// front of sprites are hidden by it, but the body over the floor's top is
// not: they are seen where they are.
bool feetUnseen(harness::Session& session, const Played& played, Painter& painter, int32_t slot, const Feet& f,
                const int32_t camera[2]) {
    uint32_t words[kMaxWords];
    const int32_t n = played.probe.sprites(slot, words, kMaxWords / 3);
    std::vector<Entry> entries;
    for (int32_t i = 0; i < n; ++i) entries.push_back({words[i * 3], words[i * 3 + 1], words[i * 3 + 2]});
    const hw::SharedHardwareBlock& block = session.block();
    const std::vector<uint8_t> oam = Painter::tableOf(block, entries);
    const uint16_t dispcnt = Painter::showing(block, kSpritesOn);
    const harness::Picture dark = painter.picture(block, oam.data(), dispcnt, 0x0000, 0, kScreenRows - 1);
    const harness::Picture light = painter.picture(block, oam.data(), dispcnt, 0x7FFF, 0, kScreenRows - 1);
    const harness::Picture screen = session.picture();
    if (f.row - camera[1] < 0 || f.row - camera[1] >= kScreenRows) return true;
    const int32_t first = f.floorFound ? std::min(f.row, f.floor + kHighest) : f.row;
    const int32_t last = f.floorFound ? std::max(f.row, f.floor + kLowest) : f.row;
    for (int32_t y = std::max(first - camera[1], 0); y <= std::min(last - camera[1], kScreenRows - 1); ++y)
        for (int32_t x = 0; x < kScreenColumns; ++x) {
            const size_t i = static_cast<size_t>(y) * kScreenColumns + static_cast<size_t>(x);
            if (dark.pixels[i] == light.pixels[i] && dark.pixels[i] == screen.pixels[i]) return false;
        }
    return true;
}

// The other actor on screen whose drawn picture's top the feet rest on (a
// character it stands on, as the goons of a tower stand on each other's
// heads): in one of the feet's columns, the first row of its picture from
// as far over them as the census looks for a floor is their own row or the
// row under it, as on a floor (kHighest..kLowest).
const OnScreen* carrier(harness::Session& session, const Played& played, Painter& painter, const OnScreen& actor,
                        const Feet& f, const std::vector<OnScreen>& others, const int32_t camera[2]) {
    constexpr int kAbove = 12;  // as the census looks over the feet for their floor
    const int feetRow = f.row - camera[1];
    for (const OnScreen& o : others) {
        if (o.slot == actor.slot || o.body[0] > f.right || o.body[0] + o.body[2] <= f.left) continue;
        const Painted p = painted(session, played, painter, o.slot);
        if (!p.any) continue;
        for (int32_t x = f.left; x <= f.right; ++x) {
            const int sx = x - camera[0];
            if (sx < 0 || sx >= p.width) continue;
            for (int sy = std::max(0, feetRow - kAbove); sy <= std::min(p.height - 1, feetRow - kHighest); ++sy) {
                if (!p.at(sx, sy)) continue;
                if (feetRow - sy >= kHighest && feetRow - sy <= kLowest) return &o;
                break;
            }
        }
    }
    return nullptr;
}

}  // namespace

Footing footing(harness::Session& session, const Played& played, Painter& painter, const OnScreen& actor,
                const std::vector<OnScreen>& others) {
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
        out.outOfView = true;
        return out;
    }
    int32_t camera[2];
    played.probe.camera(camera);
    if (f.row - camera[1] >= kScreenRows - 1 || f.left <= camera[0] || f.right >= camera[0] + kScreenColumns - 1) {
        out.what = at(actor) + ": its feet cut off by the screen's edge";
        out.outOfView = true;
        return out;
    }
    out.measured = true;
    const std::string feet = at(actor) + ": the lowest row of its drawn feet (" + std::to_string(f.row) + ", x " +
                             std::to_string(f.left) + ".." + std::to_string(f.right) + ")";
    const std::string excused = actor.own ? ", excused (\"" + actor.excuse + "\")" : "";
    // Excused by its own line: anywhere but just over its floor.
    const bool justOver = f.floorFound && f.offset() < kHighest && f.offset() > -kClear;
    out.holds = actor.own ? !justOver : f.floorFound && f.meetsFloor();
    if (!f.floorFound)
        out.what = feet + " has no floor under it as far as the census looks, over it or under it";
    else
        out.what = feet + againstFloor(f);
    out.what += excused;
    if (actor.own && justOver) out.what += "; it stays just over its floor, whatever its line says";
    if (out.holds) return out;
    if (feetUnseen(session, played, painter, actor.slot, f, camera)) {
        out.measured = false;
        out.outOfView = true;
        out.what = at(actor) + ": its feet, and the rows from them to its floor's top, not seen on the screen (something drawn over them)";
        return out;
    }
    if (actor.own) return out;
    if (const OnScreen* o = carrier(session, played, painter, actor, f, others, camera)) {
        out.holds = true;
        out.what += "; but it stands on the drawn top of a " + o->kind;
    }
    return out;
}

namespace {

std::vector<Entry> entriesOf(const Played& played, int32_t slot) {
    uint32_t words[kMaxWords];
    const int32_t n = slot < 0 ? played.hero(words, kMaxWords / 3) : played.probe.sprites(slot, words, kMaxWords / 3);
    std::vector<Entry> entries;
    for (int32_t i = 0; i < n; ++i) entries.push_back({words[i * 3], words[i * 3 + 1], words[i * 3 + 2]});
    return entries;
}

}  // namespace

Painted painted(harness::Session& session, const Played& played, Painter& painter, int32_t slot) {
    return painter.paint(session.block(), entriesOf(played, slot));
}

Painted shownInFrame(harness::Session& session, const Played& played, Painter& painter, int32_t slot,
                     const Painted& alone) {
    Painted out = alone;
    out.any = false;
    if (!alone.any) return out;
    const hw::SharedHardwareBlock& block = session.block();
    const std::vector<uint8_t> without = Painter::tableWithout(block, entriesOf(played, slot));
    const harness::Picture other = painter.picture(block, without.data(), block.reg16(hw::reg::DISPCNT),
                                                   block.bgPalMem[0], alone.top, alone.bottom);
    const harness::Picture screen = session.picture();
    for (int y = alone.top; y <= alone.bottom; ++y)
        for (int x = 0; x < alone.width; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(alone.width) + static_cast<size_t>(x);
            out.opaque[i] = alone.opaque[i] && other.pixels[i] != screen.pixels[i];
            if (!out.opaque[i]) continue;
            if (!out.any) out.top = y;
            out.any = true;
            out.bottom = y;
        }
    return out;
}

}  // namespace feet
