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
    find(make, "feetMake");
    dlclose(handle);
    return enter && stands && spawn && follow && sprites && body && move && camera && floor && remove && make;
}

Painter::Painter() : renderer_(std::make_unique<ruvo::ScanlineRenderer>()), output_(kScreenW * kScreenH) {}
Painter::~Painter() = default;

harness::Picture Painter::once(const hw::SharedHardwareBlock& block, const std::vector<uint8_t>& oam,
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
    r.spriteMemory = oam.data();
    r.outputPixels = output_.data();
    r.outputStride = kScreenW;
    r.ops.init(&r);
    ruvo::markAllLinesDirty(&r);
    const uint16_t dispcnt = static_cast<uint16_t>((block.reg16(hw::reg::DISPCNT) & kModeAndMapping) | kObjOn);
    for (int y = first; y <= last; ++y) {
        r.spriteListDirty = true;
        r.ops.writeVideoRegister(&r, hw::reg::DISPCNT, dispcnt);
        r.ops.drawScanline(&r, y);
    }
    r.ops.finishFrame(&r);
    harness::Picture p{kScreenW, kScreenH, output_};
    for (auto& px : p.pixels) px &= 0x00FFFFFF;
    return p;
}

Painted Painter::paint(const hw::SharedHardwareBlock& block, const std::vector<Entry>& entries) {
    // The block's sprite table as it stands (its matrices with it), every
    // entry hidden but the actor's own.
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
    // Only the lines the entries cover are painted.
    int first = kScreenH, last = -1;
    for (const Entry& e : entries) {
        if ((e.attr0 & 0x300) == kHidden) continue;
        const int y = static_cast<int16_t>(e.attr0 >> 16);
        const int h = spriteHeight(e.attr0, e.attr1);
        first = std::min(first, std::max(y, 0));
        last = std::max(last, std::min(y + h - 1, kScreenH - 1));
    }
    Painted out;
    out.width = kScreenW;
    out.height = kScreenH;
    out.opaque.assign(static_cast<size_t>(kScreenW) * kScreenH, 0);
    if (first > last) return out;
    const harness::Picture dark = once(block, oam, 0x0000, first, last);
    const harness::Picture light = once(block, oam, 0x7FFF, first, last);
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
    // nearest the feet counts. It is looked for from a little above the
    // feet, so that feet sunk into a floor find its top, and a platform a
    // character stands under, across its body, is not taken for its floor;
    // nor is a one-way platform whose top the feet are already under (it
    // holds nothing coming up through it).
    const int32_t from = std::max(f.row - kFloorAbove, cam[1] + p.top);
    auto consider = [&](int32_t x) {
        const int32_t top = probe.floor(x, from, f.row + kFloorReach, f.row - kTolerance);
        if (top == INT32_MIN) return;
        if (!f.floorFound || std::abs(f.row - top) < std::abs(f.row - f.floor)) f.floor = top;
        f.floorFound = true;
    };
    for (int x = 0; x < p.width; ++x) {
        if (!p.at(x, p.bottom)) continue;
        f.left = std::min(f.left, cam[0] + x);
        f.right = std::max(f.right, cam[0] + x);
        consider(cam[0] + x);
    }
    consider(f.body[0] + f.body[2] / 2);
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

// Whether the screen of each measure is kept (WENDLE_FEET_PICTURES set), read
// once.
bool picturesAsked() {
    static const bool asked = std::getenv("WENDLE_FEET_PICTURES") != nullptr;
    return asked;
}

// Lets the actor in the slot settle, measures its feet and removes it; `w`
// says which one it is.
void measureSlot(harness::Session& session, const Probe& probe, Painter& painter, int32_t slot, const std::string& w,
                 int lower, Finding& out) {
    probe.follow(slot);
    session.run(kSettleFrames);
    if (lower) probe.move(slot, 0, lower);
    // The frame where the feet are lowest against their floor (and the
    // screen then, to look at, when pictures are asked for).
    const bool pictures = picturesAsked();
    bool drawn = false, gone = false, floorless = false;
    Feet deepest;
    for (int i = 0; i < kMeasureFrames; ++i) {
        session.run(1);
        const Feet f = look(session, probe, painter, slot);
        if (!f.there) {
            gone = true;
            break;
        }
        if (!f.drawn) continue;
        drawn = true;
        if (!f.floorFound) floorless = true;
        if (!deepest.drawn || (f.floorFound && (!deepest.floorFound || f.offset() > deepest.offset()))) {
            deepest = f;
            if (pictures) out.screen = session.picture();
        }
    }
    probe.remove(slot);
    if (gone && !drawn) {
        out.what = w + ": it went away before it was drawn";
    } else if (!drawn) {
        out.what = w + ": it drew nothing in " + std::to_string(kMeasureFrames) + " frames";
    } else if (floorless && !deepest.floorFound) {
        out.what = w + ": no floor from " + std::to_string(kFloorAbove) + " px over its drawn feet to " +
                   std::to_string(kFloorReach) + " px under them (row " +
                   std::to_string(deepest.row) + ", x " + std::to_string(deepest.left) + ".." +
                   std::to_string(deepest.right) + ")";
    } else {
        const int32_t offset = deepest.offset();
        const std::string feet = "the lowest row of its drawn feet (" + std::to_string(deepest.row) + ", x " +
                                 std::to_string(deepest.left) + ".." + std::to_string(deepest.right) + "; its body " +
                                 std::to_string(deepest.body[0]) + "," + std::to_string(deepest.body[1]) + " " +
                                 std::to_string(deepest.body[2]) + "x" + std::to_string(deepest.body[3]) + ")";
        const std::string floor = "the floor's top row " + std::to_string(deepest.floor);
        out.ok = offset >= -kTolerance && offset <= kTolerance;
        if (offset > 0)
            out.what = w + ": " + feet + " lies " + std::to_string(offset) + " px below " + floor + ", in the floor";
        else if (offset < 0)
            out.what = w + ": " + feet + " lies " + std::to_string(-offset) + " px above " + floor + ", in the air";
        else
            out.what = w + ": " + feet + " is " + floor;
    }
}

Finding measure(harness::Session& session, const Probe& probe, Painter& painter, int level, const Stander& s,
                int lower) {
    Finding out{.level = level, .stander = s};
    const int32_t slot = probe.spawn(s.entity);
    if (slot < 0)
        out.what = where(level, s) + ": no actor could be made of it";
    else
        measureSlot(session, probe, painter, slot, where(level, s), lower, out);
    return out;
}

}  // namespace

std::vector<Finding> censusOfLevel(harness::Session& session, const Probe& probe, Painter& painter, int level,
                                   const char* only, int lower) {
    std::vector<Finding> out;
    const LevelStanders& table = levelStanders[level];
    auto measured = [only](const Stander& s) { return !s.excuse && (!only || std::strcmp(s.kind, only) == 0); };
    bool any = false;
    for (int32_t i = 0; i < table.count; ++i) any = any || measured(table.standers[i]);
    if (!any) return out;
    if (!enterLevel(session, probe, level)) {
        out.push_back({.level = level, .what = "level " + std::to_string(level) + " did not open"});
        return out;
    }
    for (int32_t i = 0; i < table.count; ++i) {
        const Stander& s = table.standers[i];
        if (!measured(s)) continue;
        out.push_back(measure(session, probe, painter, level, s, lower));
    }
    return out;
}

std::vector<Finding> censusOfScriptPlaces(harness::Session& session, const Probe& probe, Painter& painter, int level,
                                          const std::vector<ScriptPlace>& places) {
    std::vector<Finding> out;
    bool any = false;
    for (const ScriptPlace& p : places) any = any || (p.level == level && !p.excuse);
    if (!any) return out;
    if (!enterLevel(session, probe, level)) {
        out.push_back({.level = level, .what = "level " + std::to_string(level) + " did not open"});
        return out;
    }
    for (const ScriptPlace& p : places) {
        if (p.level != level || p.excuse) continue;
        Finding f{.level = level, .stander = {.entity = -1, .kind = p.kind, .line = 0, .x = p.x, .y = p.y}};
        const std::string w = "level " + std::to_string(level) + " " + p.kind + " " + p.what;
        const int32_t slot = probe.make(p.kind, p.x, p.y, p.param, static_cast<int32_t>(p.how));
        if (slot < 0)
            f.what = w + ": no actor could be made of it";
        else
            measureSlot(session, probe, painter, slot, w, 0, f);
        out.push_back(f);
    }
    return out;
}

}  // namespace feet
