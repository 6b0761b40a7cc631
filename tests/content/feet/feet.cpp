#include "tests/content/feet/feet.h"

#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "renderer/scanline_renderer.h"
#include "tests/content/screens/screens.h"

namespace feet {

namespace {

constexpr int kScreenW = 320, kScreenH = 180;
constexpr int kEntrySize = 16;           // bytes of one sprite entry in the block
constexpr uint32_t kHidden = 0x200;      // attr0: the entry is not drawn
constexpr uint16_t kObjOn = 0x1000;      // DISPCNT: sprites shown
constexpr uint16_t kModeAndMapping = 0x0047;  // DISPCNT: the mode and the sprite tile mapping
constexpr uint32_t kFirstLayerRegister = 0x008, kLastLayerRegister = 0x03E;  // the layers' controls, offsets, matrices

// How far above its feet and how far below them the floor is looked for.
constexpr int kFloorAbove = 12, kFloorReach = 64;

// An entry's height on screen: its shape and size, twice that for an affine
// entry drawn at double size.
int spriteHeight(uint32_t attr0, uint32_t attr1) {
    constexpr int kHeights[3][4] = {{8, 16, 32, 64}, {8, 8, 16, 32}, {16, 32, 32, 64}};  // square, wide, tall
    const int shape = static_cast<int>(attr0 >> 14 & 3), size = static_cast<int>(attr1 >> 14 & 3);
    const int h = shape < 3 ? kHeights[shape][size] : 8;
    return (attr0 & 0x300) == 0x300 ? 2 * h : h;
}

}  // namespace

bool Probe::bind(const char* modulePath) {
    void* handle = dlopen(modulePath, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return false;
    auto find = [handle](auto& fn, const char* name) { fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name)); };
    find(enter, "feetEnter");
    find(stands, "feetStands");
    find(spawn, "feetSpawn");
    find(follow, "feetFollow");
    find(sprites, "feetSprites");
    find(body, "feetBody");
    find(move, "feetMove");
    find(camera, "feetCamera");
    find(floor, "feetFloor");
    find(remove, "feetRemove");
    find(scriptPlaces, "feetScriptPlaces");
    find(scriptPlace, "feetScriptPlace");
    find(scriptMake, "feetScriptMake");
    find(scriptFaults, "feetScriptFaults");
    find(plant, "feetPlant");
    find(followed, "feetFollowed");
    find(kind, "feetKind");
    find(levelOf, "feetLevelOf");
    dlclose(handle);
    return enter && stands && spawn && follow && sprites && body && move && camera && floor && remove && scriptPlaces &&
           scriptPlace && scriptMake && scriptFaults && plant && followed && kind && levelOf;
}

Painter::Painter() : renderer_(std::make_unique<ruvo::ScanlineRenderer>()), output_(kScreenW * kScreenH) {}
Painter::~Painter() = default;

harness::Picture Painter::picture(const hw::SharedHardwareBlock& block, const uint8_t* oam, uint16_t dispcnt,
                                  uint16_t backdrop, int first, int last) {
    ruvo::ScanlineRenderer& r = *renderer_;
    uint16_t palette[768];
    std::memcpy(palette, block.bgPalMem, sizeof palette);
    palette[0] = backdrop;
    // A renderer afresh for each picture: it keeps lines whose registers did
    // not change since the last one it drew.
    r = ruvo::ScanlineRenderer{};
    ruvo::rendererCreate(&r);
    r.paletteMemory = palette;
    r.videoMemory = block.vram;
    r.spriteMemory = oam;
    r.outputPixels = output_.data();
    r.outputStride = kScreenW;
    r.ops.init(&r);
    ruvo::markAllLinesDirty(&r);
    for (int y = first; y <= last; ++y) {
        r.spriteListDirty = true;
        r.ops.writeVideoRegister(&r, hw::reg::DISPCNT, dispcnt);
        for (uint32_t reg = kFirstLayerRegister; reg <= kLastLayerRegister; reg += 2)
            r.ops.writeVideoRegister(&r, reg, block.reg16(reg));
        r.ops.drawScanline(&r, y);
    }
    r.ops.finishFrame(&r);
    harness::Picture p{kScreenW, kScreenH, output_};
    for (auto& px : p.pixels) px &= 0x00FFFFFF;
    return p;
}

std::vector<uint8_t> Painter::tableOf(const hw::SharedHardwareBlock& block, const std::vector<Entry>& entries) {
    std::vector<uint8_t> oam(block.oam, block.oam + sizeof block.oam);
    for (size_t i = 0; i < oam.size() / kEntrySize; ++i) {
        uint32_t* words = reinterpret_cast<uint32_t*>(oam.data() + i * kEntrySize);
        if (i < entries.size()) {
            words[0] = entries[i].attr0;
            words[1] = entries[i].attr1;
            words[2] = entries[i].attr2;
        } else {
            words[0] = kHidden;
        }
    }
    return oam;
}

std::vector<uint8_t> Painter::tableWithout(const hw::SharedHardwareBlock& block, const std::vector<Entry>& entries) {
    std::vector<uint8_t> oam(block.oam, block.oam + sizeof block.oam);
    for (size_t i = 0; i < oam.size() / kEntrySize; ++i) {
        uint32_t* words = reinterpret_cast<uint32_t*>(oam.data() + i * kEntrySize);
        for (const Entry& e : entries)
            if (words[0] == e.attr0 && words[1] == e.attr1 && words[2] == e.attr2) words[0] = kHidden;
    }
    return oam;
}

uint16_t Painter::showing(const hw::SharedHardwareBlock& block, uint16_t shown) {
    return static_cast<uint16_t>((block.reg16(hw::reg::DISPCNT) & kModeAndMapping) | shown);
}

Painted Painter::opaqueIn(const hw::SharedHardwareBlock& block, const uint8_t* oam, uint16_t dispcnt, int first,
                          int last) {
    Painted out;
    out.width = kScreenW;
    out.height = kScreenH;
    out.opaque.assign(static_cast<size_t>(kScreenW) * kScreenH, 0);
    if (first > last) return out;
    const harness::Picture dark = picture(block, oam, dispcnt, 0x0000, first, last);
    const harness::Picture light = picture(block, oam, dispcnt, 0x7FFF, first, last);
    for (size_t i = static_cast<size_t>(first) * kScreenW; i < static_cast<size_t>(last + 1) * kScreenW; ++i) {
        if (dark.pixels[i] != light.pixels[i]) continue;
        out.opaque[i] = 1;
        const int y = static_cast<int>(i / kScreenW);
        if (!out.any) out.top = y;
        out.any = true;
        out.bottom = y;
    }
    return out;
}

Painted Painter::paint(const hw::SharedHardwareBlock& block, const std::vector<Entry>& entries) {
    const std::vector<uint8_t> oam = tableOf(block, entries);
    // Only the lines the entries cover are painted.
    int first = kScreenH, last = -1;
    for (const Entry& e : entries) {
        if ((e.attr0 & 0x300) == kHidden) continue;
        const int y = static_cast<int16_t>(e.attr0 >> 16);
        const int h = spriteHeight(e.attr0, e.attr1);
        first = std::min(first, std::max(y, 0));
        last = std::max(last, std::min(y + h - 1, kScreenH - 1));
    }
    return opaqueIn(block, oam.data(), showing(block, kObjOn), first, last);
}

Painted Painter::paintLayer(const hw::SharedHardwareBlock& block, int layer) {
    return opaqueIn(block, block.oam, showing(block, static_cast<uint16_t>(1u << (8 + layer))), 0, kScreenH - 1);
}

Feet look(harness::Session& session, const Probe& probe, Painter& painter, int32_t slot) {
    Feet f;
    if (!probe.body(slot, f.body)) return f;
    f.there = true;
    uint32_t words[32 * 3];
    const int32_t n = probe.sprites(slot, words, 32);
    if (n <= 0) return f;
    std::vector<Entry> entries;
    for (int32_t i = 0; i < n; ++i) entries.push_back({words[i * 3], words[i * 3 + 1], words[i * 3 + 2]});
    const Painted p = painter.paint(session.block(), entries);
    if (!p.any) return f;
    int32_t cam[2];
    probe.camera(cam);
    f.drawn = true;
    f.row = cam[1] + p.bottom;
    f.left = INT32_MAX;
    f.right = INT32_MIN;
    // The floor under the painted pixels of the lowest row, and under the
    // body's centre column (where the world stands a body on a slope, and
    // what is under a character whose foot reaches past a ledge): the one
    // nearest the feet counts. A slope's surface counts under the centre
    // only: a flat foot's toe over the slope's rising side dips into it
    // wherever the body stands (unless no other floor is under the feet).
    // It is looked for from a little above the
    // feet, so that feet sunk into a floor find its top, and a platform a
    // character stands under, across its body, is not taken for its floor;
    // nor is a one-way platform whose top the feet are already under by
    // more than a pixel past the window (it holds nothing coming up through
    // it; feet a pixel further in are sunk into it), unless the feet lie
    // inside it: sunk into a thin floor, they find its top (when no floor
    // under it is nearer).
    const int32_t from = std::max(f.row - kFloorAbove, cam[1] + p.top);
    bool toeOnASlope = false;
    int32_t toeFloor = 0;
    auto consider = [&](int32_t x, bool centre) {
        bool slope = false;
        const int32_t top = probe.floor(x, from, f.row + kFloorReach, f.row - kLowest - 1, &slope);
        if (top == INT32_MIN) return;
        if (slope && !centre) {
            if (!toeOnASlope || std::abs(f.row - top) < std::abs(f.row - toeFloor)) toeFloor = top;
            toeOnASlope = true;
            return;
        }
        if (!f.floorFound || std::abs(f.row - top) < std::abs(f.row - f.floor)) f.floor = top;
        f.floorFound = true;
    };
    for (int x = 0; x < p.width; ++x) {
        if (!p.at(x, p.bottom)) continue;
        f.left = std::min(f.left, cam[0] + x);
        f.right = std::max(f.right, cam[0] + x);
        consider(cam[0] + x, false);
    }
    consider(f.body[0] + f.body[2] / 2, true);
    if (!f.floorFound && toeOnASlope) f.floor = toeFloor, f.floorFound = true;
    return f;
}

namespace {

std::string where(int level, const Stander& s) {
    return "level " + std::to_string(level) + " " + levelStanders[level].file + ":" + std::to_string(s.line) + " " +
           s.kind + " at " + std::to_string(s.x) + "," + std::to_string(s.y);
}

// Enters the level and waits (in frames) until it stands there and has
// settled; false when it never does or hands over to a scene of its own.
bool enterLevel(harness::Session& session, const Probe& probe, int level) {
    return screens::enterLevel(session, probe.enter, probe.stands, level) == screens::Entry::stands;
}

Finding unopened(int level) { return {.level = level, .what = "level " + std::to_string(level) + " did not open"}; }

// Whether the screen of each measure is kept (WENDLE_FEET_PICTURES set), read
// once.
bool picturesAsked() {
    static const bool asked = std::getenv("WENDLE_FEET_PICTURES") != nullptr;
    return asked;
}

// What the frames of one character showed. A frame is judged when a floor
// lies under its drawn feet. One with no floor near them is passed over only
// for a reason named here: it drew nothing (its pose has no feet row); it
// was in the air by its own motion (no floor holding its body, as it rose
// and fell over the frames: a hop, a jump, a flight); or it was on its way
// off a ledge that still held its body, as it walked (it had moved in the
// last kStillFrames frames). Any other is held against it: feet drawn over
// nothing, or into a floor too thin to find, beside a body the floor holds
// at rest; a body hanging in the air that never rose or fell (unless its
// excuse says it lives off the floor).
struct Measured {
    bool made = false, drawn = false, gone = false;
    bool walkedOn = false;  // sent on its way, it never stopped
    std::string kind;       // of the actor measured
    Feet deepest;        // the judged frame where its feet were lowest against their floor
    bool still = true;   // its body never moved, its feet's row by a pixel at most
    bool level = true;   // its body never rose or fell
    bool rested = true;  // its body never moved
    int judged = 0;      // frames with a floor under its feet
    int undrawn = 0;     // it drew nothing
    int aloft = 0;       // no floor near its feet, and none holding its body
    int heldWalking = 0;  // no floor near its feet, its body held, moved of late
    int heldAtRest = 0;   // no floor near its feet, its body held, at rest of late
    Feet firstAloft, firstHeld;  // the first of each
    // In the air by its own motion: aloft, and rising or falling.
    int moving() const { return level ? 0 : aloft; }
    // On its way off a ledge: held, as it walked.
    int offALedge() const { return rested ? 0 : heldWalking; }
    // Over nothing beside a held body at rest.
    int overNothing() const { return heldAtRest + heldWalking - offALedge(); }
    // Held against it: over nothing, or aloft while it never rose or fell.
    int floorless() const { return overNothing() + aloft - moving(); }
};

// The walk of a character a script sends on its way, followed (the camera
// handed on as the place's way on says) until it has stopped (kStillFrames,
// kWaitFrames): the slot it stopped in; -1 when it went, or when it never
// stopped (walkedOn; it is removed).
int32_t walk(harness::Session& session, const Probe& probe, int32_t slot, bool& walkedOn) {
    probe.follow(slot);
    int32_t body[4] = {};
    probe.body(slot, body);
    int still = 0;
    bool moved = false;
    for (int frame = 0; frame < kWalkFrames; ++frame) {
        session.run(1);
        const int32_t now = probe.followed();
        int32_t b[4];
        if (now < 0 || !probe.body(now, b)) {
            still = 0;
            continue;
        }
        const bool same = now == slot && b[0] == body[0] && b[1] == body[1];
        moved = moved || !same;
        still = same ? still + 1 : 0;
        slot = now;
        std::copy(b, b + 4, body);
        if (still >= (moved ? kStillFrames : kWaitFrames)) return slot;
    }
    walkedOn = probe.followed() >= 0;
    if (walkedOn) probe.remove(probe.followed());
    return -1;
}

// Whether a floor holds the body: its top on the row under the body (a
// pixel either way), under one of its columns.
bool held(const Probe& probe, const Feet& f) {
    const int32_t under = f.body[1] + f.body[3];
    for (int32_t x = f.body[0]; x < f.body[0] + f.body[2]; ++x) {
        bool slope = false;
        const int32_t top = probe.floor(x, under - 1, under + 2, under - 1, &slope);
        if (top != INT32_MIN && std::abs(top - under) <= 1) return true;
    }
    return false;
}

// Lets the actor in the slot settle (after its walk, when it is sent on its
// way), measures its feet and removes it.
Measured measureSlot(harness::Session& session, const Probe& probe, Painter& painter, int32_t slot, int lower,
                     harness::Picture& screen, bool walks = false) {
    Measured m;
    if (slot < 0) return m;
    m.made = true;
    if (walks) slot = walk(session, probe, slot, m.walkedOn);
    if (slot < 0) {
        m.gone = true;
        return m;
    }
    if (const char* kind = probe.kind(slot)) m.kind = kind;
    probe.follow(slot);
    session.run(kSettleFrames);
    if (lower) probe.move(slot, 0, lower);
    const bool pictures = picturesAsked();
    int32_t body[4] = {};
    probe.body(slot, body);
    int atRest = 0;  // frames since its body last moved
    bool seen = false, faultShown = false;  // the screen kept shows feet over nothing
    Feet first;
    for (int i = 0; i < kMeasureFrames; ++i) {
        session.run(1);
        const Feet f = look(session, probe, painter, slot);
        if (!f.there) {
            m.gone = true;
            break;
        }
        const bool moved = f.body[0] != body[0] || f.body[1] != body[1];
        m.level = m.level && f.body[1] == body[1];
        m.rested = m.rested && !moved;
        atRest = moved ? 0 : atRest + 1;
        std::copy(f.body, f.body + 4, body);
        if (!f.drawn) {
            ++m.undrawn;
            continue;
        }
        if (!seen) first = f;
        seen = true;
        m.still = m.still && f.body[0] == first.body[0] && f.body[1] == first.body[1] && std::abs(f.row - first.row) <= 1;
        m.drawn = true;
        if (!f.floorFound) {
            if (!held(probe, f)) {
                if (m.aloft++ == 0) m.firstAloft = f;
                continue;
            }
            if (m.heldWalking + m.heldAtRest == 0) m.firstHeld = f;
            const bool atRestOverNothing = atRest >= kStillFrames;
            ++(atRestOverNothing ? m.heldAtRest : m.heldWalking);
            if (pictures && atRestOverNothing && !faultShown) screen = session.picture(), faultShown = true;
            continue;
        }
        ++m.judged;
        if (!m.deepest.floorFound || f.offset() > m.deepest.offset()) {
            m.deepest = f;
            if (pictures && !faultShown) screen = session.picture();
        }
    }
    probe.remove(slot);
    return m;
}

std::string drawnFeet(const Feet& d) {
    return "the lowest row of its drawn feet (" + std::to_string(d.row) + ", x " + std::to_string(d.left) + ".." +
           std::to_string(d.right) + "; its body " + std::to_string(d.body[0]) + "," + std::to_string(d.body[1]) + " " +
           std::to_string(d.body[2]) + "x" + std::to_string(d.body[3]) + ")";
}

}  // namespace

std::string againstFloor(const Feet& d) {
    const int32_t offset = d.offset();
    const std::string floor = "the floor's top row " + std::to_string(d.floor);
    if (offset > kLowest) return " lies " + std::to_string(offset) + " px below " + floor + ", in the floor";
    if (offset < kHighest) return " lies " + std::to_string(-offset) + " px above " + floor + ", in the air";
    return (offset == 0 ? " is " : " rests on ") + floor;
}

namespace {

std::string noFloor() {
    return "no floor from " + std::to_string(kFloorAbove) + " px over its drawn feet to " + std::to_string(kFloorReach) +
           " px under them";
}

std::string frames(int n) { return std::to_string(n) + " of " + std::to_string(kMeasureFrames) + " frames"; }

// What it showed, in words, and whether it stands on its floor: in every
// judged frame, and in one at least, its feet met the floor under them, and
// no frame with no floor near them is held against it. Such a frame is told
// as a fault unless the character is `excused`; those passed over are named.
std::string described(const Measured& m, bool& stands, bool excused) {
    stands = false;
    if (!m.made) return "no actor could be made of it";
    if (m.walkedOn) return "it was still on its way after " + std::to_string(kWalkFrames) + " frames";
    if (m.gone && !m.drawn) return "it went away before it was drawn";
    if (!m.drawn) return "it drew nothing in " + std::to_string(kMeasureFrames) + " frames";
    std::string out;
    if (m.judged) {
        const Feet& d = m.deepest;
        stands = d.meetsFloor();
        out = drawnFeet(d) + againstFloor(d);
    } else {
        out = "it was over no floor in any frame";
    }
    const std::string fault = excused ? "" : ", a fault";
    if (m.overNothing()) {
        stands = false;
        out += "; in " + frames(m.overNothing()) + " a floor held its body at rest while its drawn feet had " +
               noFloor() + " (" + drawnFeet(m.firstHeld) +
               "): feet drawn over nothing, or into a floor too thin to find" + fault;
    }
    if (m.floorless() > m.overNothing()) {
        stands = false;
        out += "; in " + frames(m.aloft) + " it hung in the air, still, with " + noFloor() +
               " and none holding its body (" + drawnFeet(m.firstAloft) + ")" + fault;
    }
    if (const int passed = m.undrawn + m.moving() + m.offALedge()) {
        std::string why;
        auto add = [&why](int n, const char* what) {
            if (n) why += (why.empty() ? "" : ", ") + std::to_string(n) + " " + what;
        };
        add(m.undrawn, "it drew nothing");
        add(m.moving(),
            "it was in the air by its own motion (no floor near its feet or holding its body, rising or falling)");
        add(m.offALedge(), "it was on its way off a ledge (no floor near its feet, its body held as it walked)");
        out += " (" + frames(passed) + " not judged: " + why + ")";
    }
    return out;
}

// Holds what it showed to its excuse: none, its own line's (`own`) or its
// kind's.
void judge(Finding& out, const Measured& m, const std::string& w, const char* excuse, bool own) {
    const std::string seen = described(m, out.stands, excuse != nullptr);
    const bool measured = m.drawn;
    if (!excuse) {
        out.ok = out.stands;
        out.what = w + ": " + seen;
        return;
    }
    const std::string excused = std::string("excused (\"") + excuse + "\")";
    out.ok = measured;
    out.what = w + ", " + excused + ": " + seen;
    if (!own || !measured) return;
    const Feet& d = m.deepest;
    if (out.stands) {
        out.ok = false;
        out.what += "; it stands on its floor, so its line's excuse is not needed";
    } else if (m.still && !m.floorless() && d.floorFound && d.offset() < kHighest && d.offset() > -kClear) {
        out.ok = false;
        out.what += "; it stays still just over its floor: one set down a little high, whatever its line says";
    }
}

Finding measure(harness::Session& session, const Probe& probe, Painter& painter, int level, const Stander& s,
                int lower) {
    Finding out{.level = level, .stander = s};
    const Measured m = measureSlot(session, probe, painter, probe.spawn(s.entity), lower, out.screen);
    judge(out, m, where(level, s), s.excuse, s.excuse && !s.kindLine);
    return out;
}

// The census's plants standing for the scripts' places while it lives.
struct Plants {
    const Probe& probe;
    Plants(const Probe& p, bool on) : probe(p) { probe.plant(on); }
    ~Plants() { probe.plant(false); }
    Plants(const Plants&) = delete;
    Plants& operator=(const Plants&) = delete;
};

// The kind table's excuse of a kind, by its name (nullptr: it stands, or it
// has no line).
const char* kindExcuse(const char* kind) {
    for (int32_t i = 0; i < kindFeetCount; ++i)
        if (!kindFeet[i].field && std::strcmp(kindFeet[i].kind, kind) == 0) return kindFeet[i].excuse;
    return nullptr;
}

}  // namespace

std::vector<Finding> censusOfLevel(harness::Session& session, const Probe& probe, Painter& painter, int level,
                                   const Altered& altered) {
    std::vector<Finding> out;
    const LevelStanders& table = levelStanders[level];
    auto measured = [&altered](const Stander& s) { return !altered.only || std::strcmp(s.kind, altered.only) == 0; };
    bool any = false;
    for (int32_t i = 0; i < table.count; ++i) any = any || measured(table.standers[i]);
    if (!any) return out;
    if (!enterLevel(session, probe, level)) return {unopened(level)};
    for (int32_t i = 0; i < table.count; ++i) {
        if (!measured(table.standers[i])) continue;
        Stander s = table.standers[i];
        if (altered.excuse) s.excuse = altered.excuse, s.kindLine = 0;
        out.push_back(measure(session, probe, painter, level, s, altered.lower));
    }
    return out;
}

int scriptPlaceCount(const Probe& probe) { return probe.scriptPlaces(); }

std::vector<Finding> censusOfScriptPlaces(harness::Session& session, const Probe& probe, Painter& painter, int level,
                                          const Altered& altered) {
    std::vector<Finding> out;
    bool entered = false;
    const Plants plants(probe, altered.plants);
    for (int32_t i = 0; i < probe.scriptPlaces(); ++i) {
        int32_t at = -1;
        const char *kind = nullptr, *what = nullptr, *excuse = nullptr;
        bool walks = false;
        if (!probe.scriptPlace(i, &at, &kind, &what, &excuse, &walks) || at != level) continue;
        if (altered.only && std::strcmp(kind, altered.only) != 0) continue;
        if (!entered && !enterLevel(session, probe, level)) return {unopened(level)};
        entered = true;
        if (altered.excuse) excuse = altered.excuse;
        Finding f{.level = level, .stander = {.entity = -1, .kind = kind, .line = 0, .x = 0, .y = 0, .excuse = excuse}};
        const Measured m = measureSlot(session, probe, painter, probe.scriptMake(i), altered.lower, f.screen, walks);
        const char* held = excuse ? excuse : kindExcuse(kind);
        judge(f, m, "level " + std::to_string(level) + " " + kind + " " + what, held, excuse != nullptr);
        if (m.drawn && m.kind != kind) {
            f.ok = false;
            f.what += "; its steps made a " + m.kind + ", not a " + kind;
        }
        if (const std::string faults = probe.scriptFaults(); !faults.empty()) {
            f.ok = false;
            f.what += "; the list did what no step did: " + faults;
        }
        out.push_back(f);
    }
    return out;
}

std::vector<KindExcuse> kindExcuses(harness::Session& session, const Probe& probe, Painter& painter) {
    std::vector<KindExcuse> out;
    auto find = [&out](int32_t line) -> KindExcuse* {
        for (KindExcuse& e : out)
            if (e.line == line) return &e;
        return nullptr;
    };
    for (int32_t i = 0; i < kindFeetCount; ++i)
        if (kindFeet[i].excuse) out.push_back({kindFeet[i].line, kindFeet[i].kind, kindFeet[i].excuse});
    for (int level = 0; level < kLevels; ++level) {
        const LevelStanders& table = levelStanders[level];
        bool entered = false;
        for (int32_t i = 0; i < table.count; ++i) {
            const Stander& s = table.standers[i];
            KindExcuse* e = s.kindLine ? find(s.kindLine) : nullptr;
            if (!e || e->needed) continue;
            if (!entered && !enterLevel(session, probe, level)) break;
            entered = true;
            harness::Picture unused;
            const Measured m = measureSlot(session, probe, painter, probe.spawn(s.entity), 0, unused);
            bool stands = false;
            e->seen = where(level, s) + ": " + described(m, stands, true);
            e->needed = m.drawn && !stands;
        }
    }
    return out;
}

}  // namespace feet
