#include "tests/content/levels/collision_art.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "systems/lunarmine.h"
#include "systems/world.h"
#include "tools/levels/reach/traversal.h"

namespace collisionart {

namespace {

namespace world = systems::world;
namespace lv = systems::levels;

using levelreach::kBodyH;
using levelreach::kBodyW;
using levelreach::kRunSpeed;  // the player's run, 24.8
constexpr world::CellFlags kFloor = world::cfSolid | world::cfOneWay;
constexpr world::CellFlags kHurts = world::cfHurtsBelowFeet | world::cfHurtsSide | world::cfHurtsAbove;
constexpr world::CellFlags kBelts = world::cfConveyor | world::cfConveyorMud;
// A cell looks solid when at least this share of its solid part is drawn so
// (spikes leave gaps between their teeth; a cell drawn as nothing shows none).
constexpr double kSeenShare = 0.5;
// A floor's surface is drawn when at least this share of its columns shows
// it (surfaceDrawn); it counts from a few columns (the tip of a slope is no
// floor).
constexpr double kSurfaceShare = 0.75;
constexpr int kSurfaceColumns = 4;
// A lit edge is at least this much brighter (0..255) than what lies above it.
constexpr int kLitEdge = 24;
// The rows of a one-way cell he stands on, from its top.
constexpr int32_t kPlankRows = 3;
// The mines' rock markers: in a level that opens the mine, its system draws
// the rock of each as a sprite, not the tile map (systems/lunarmine.cpp);
// anywhere else nothing draws them.
constexpr world::CellKind kFirstMineRock = systems::lunarmine::kFirstMarker;
constexpr world::CellKind kLastMineRock = systems::lunarmine::kLastMarker;
// The steepest the ground may rise from one pixel column to the next and
// still be walked up: the world lifts a body by up to 2 px.
constexpr int32_t kClimb = 2;
// A walk gives up after this many frames (a fall through a shaft that wraps).
constexpr int kWalkFrames = 2400;
// A drawn floor counts from this many columns of its edge in a straight line.
constexpr int32_t kFloorRun = 16;
// Of the colours the level's floors show at their top edge, those that make
// up at least this share are its floors' colours.
constexpr double kTopShare = 0.02;

// What the census reads of a level: its stored cells and picture, and the
// live map the traversal loaded (with the hooks' cells).
struct Level {
    const lv::LevelData& data;
    const Picture& picture;
    bool mine;  // the level opens the mine

    world::CellKind stored(int64_t cx, int64_t cy) const {
        return data.cells[static_cast<size_t>((cy & (data.height - 1)) * data.width + (cx & (data.width - 1)))];
    }
    // A cell drawn by something other than the tile map: a hook's block,
    // which its actor draws, or a rock of the mine.
    bool drawnElsewhere(int64_t cx, int64_t cy) const {
        const world::CellKind live = world::cellAt(cx, cy);
        return live != stored(cx, cy) || (mine && live >= kFirstMineRock && live <= kLastMineRock);
    }
    bool drawnSolid(int64_t x, int64_t y) const {
        return looksSolid(picture.at(x, y)) || drawnElsewhere(x >> 4, y >> 4);
    }
    // How bright a drawn pixel is, 0..255 (clear is the darkest).
    int brightness(uint8_t px) const {
        if (!px || static_cast<int64_t>(px) * 2 >= data.paletteBytes) return 0;
        const uint16_t c = data.palette[px];
        return ((c & 31) * 299 + (c >> 5 & 31) * 587 + (c >> 10 & 31) * 114) * 255 / (31 * 1000);
    }
    // A floor's surface drawn at (x, y): solid-looking there or just under,
    // or a lit edge (a tile that draws its floor in the far wall's colours,
    // as one that is mostly wall behind a slope does, still lights its top).
    bool surfaceDrawn(int64_t x, int64_t y) const {
        const uint8_t at = picture.at(x, y);
        return looksSolid(at) || looksSolid(picture.at(x, y + 1)) || brightness(at) >= brightness(picture.at(x, y - 1)) + kLitEdge;
    }
};

std::string cellText(int64_t cx, int64_t cy) {
    const world::CellKind k = world::cellAt(cx, cy);
    char b[80];
    std::snprintf(b, sizeof b, "cell (%lld, %lld) of kind %d", static_cast<long long>(cx & world::state.xMask),
                  static_cast<long long>(cy & world::state.yMask), k);
    return b;
}

// The touched cells: every cell within a pixel of the body wherever the
// search sees it.
std::vector<uint8_t> touched(const lv::LevelData& level, const levelchecks::LevelCheck& check,
                             std::vector<levelreach::Stand>& stands) {
    std::vector<uint8_t> near(static_cast<size_t>(level.width * level.height), 0);
    const levelreach::BodySeen seen = [&](int32_t left, int32_t top) {
        for (int64_t cy = (top - 1) >> 4; cy <= (top + kBodyH) >> 4; ++cy)
            for (int64_t cx = (left - 1) >> 4; cx <= (left + kBodyW) >> 4; ++cx)
                near[static_cast<size_t>((cy & (level.height - 1)) * level.width + (cx & (level.width - 1)))] = 1;
    };
    stands = levelreach::explore(level, check, true, false, false, seen).stands;
    return near;
}

void unseenCells(const Level& l, const std::vector<uint8_t>& near, std::vector<Finding>& out, Seen& seen) {
    for (int64_t cy = 0; cy < l.data.height; ++cy)
        for (int64_t cx = 0; cx < l.data.width; ++cx) {
            if (!near[static_cast<size_t>(cy * l.data.width + cx)]) continue;
            const world::CellKind k = world::cellAt(cx, cy);
            const world::CellFlags f = world::cellFlags[k];
            if (!(f & kFloor) || l.drawnElsewhere(cx, cy)) continue;
            ++seen.touchedCells;
            // its solid part, and of it the surface he stands on (a floor's
            // top where nothing solid lies on it)
            int total = 0, drawn = 0, surface = 0, drawnSurface = 0;
            const bool floor = !(f & (kHurts | world::cfLiquid));
            for (int64_t x = cx * 16; x < cx * 16 + 16; ++x) {
                const world::PixelRect box = world::getCellHitbox(cx, cy, x, k);
                if (x < box.left || x >= box.right) continue;
                const int64_t top = std::max(box.top, cy * 16);
                const int64_t bottom = (f & world::cfSolid) ? std::min(box.bottom, cy * 16 + 16) : top + kPlankRows;
                for (int64_t y = top; y < bottom; ++y) {
                    ++total;
                    drawn += looksSolid(l.picture.at(x, y));
                }
                if (!floor || top >= bottom || (world::collidePoint({static_cast<int32_t>(x), static_cast<int32_t>(top - 1)}) & world::cfSolid))
                    continue;
                ++surface;
                drawnSurface += l.surfaceDrawn(x, top);
            }
            char b[200];
            if (total && drawn < kSeenShare * total)
                std::snprintf(b, sizeof b, "%s, which he touches, is drawn as nothing solid: %d of its %d solid pixels look solid",
                              cellText(cx, cy).c_str(), drawn, total);
            else if (surface >= kSurfaceColumns && drawnSurface < kSurfaceShare * surface)
                std::snprintf(b, sizeof b,
                              "the floor of %s, which he stands on, is drawn as nothing solid: %d of its %d surface pixels look solid",
                              cellText(cx, cy).c_str(), drawnSurface, surface);
            else
                continue;
            out.push_back({Finding::unseen, static_cast<int32_t>(cx * 16), static_cast<int32_t>(cy * 16), b});
        }
}

// The colours the level's floors are lit with along their top edge (the
// belts' moving stripes are their own).
std::array<bool, 256> floorTops(const Level& l) {
    std::array<int, 256> count{};
    int total = 0;
    for (int64_t cy = 0; cy < l.data.height; ++cy)
        for (int64_t cx = 0; cx < l.data.width; ++cx) {
            const world::CellKind k = world::cellAt(cx, cy);
            const world::CellFlags f = world::cellFlags[k];
            if (!(f & kFloor) || (f & (kHurts | world::cfLiquid | kBelts)) || l.drawnElsewhere(cx, cy)) continue;
            if (world::flagsAt(cx, cy - 1) & world::cfSolid) continue;
            // (a cell's outer columns are shaded where its side is open)
            for (int64_t x = cx * 16 + 2; x < cx * 16 + 14; ++x) {
                const world::PixelRect box = world::getCellHitbox(cx, cy, x, k);
                const int64_t y = (f & world::cfSolid) ? box.top : cy * 16;
                if (x < box.left || x >= box.right || y < cy * 16 || y >= cy * 16 + 16) continue;
                const uint8_t c = l.picture.at(x, y);
                if (!looksSolid(c) || looksSolid(l.picture.at(x, y - 1))) continue;
                ++count[c];
                ++total;
            }
        }
    std::array<bool, 256> tops{};
    for (int c = 0; c < 256; ++c) tops[static_cast<size_t>(c)] = total && count[static_cast<size_t>(c)] >= kTopShare * total;
    return tops;
}

void floatingFloors(const Level& l, std::vector<Finding>& out, Seen& seen) {
    const std::array<bool, 256> tops = floorTops(l);
    const int32_t w = l.picture.width, h = l.picture.height;
    std::vector<uint8_t> loose(static_cast<size_t>(w) * h, 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t c = l.picture.at(x, y);
            if (!tops[c] || looksSolid(l.picture.at(x, y - 1)) || !looksSolid(l.picture.at(x, y + 1))) continue;
            ++seen.edges;
            bool held = false;
            for (int32_t k = 0; k <= 2 && !held; ++k)
                held = (world::collidePoint({x, y + k}) & kFloor) || l.drawnElsewhere(x >> 4, (y + k) >> 4);
            if (!held) loose[static_cast<size_t>(y) * w + x] = 1;
        }
    // A floor is a straight line of them (flat, or as steep as a stair) at
    // least a cell long, not a crown or a pebble's top.
    auto isLoose = [&](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < w && y < h && loose[static_cast<size_t>(y) * w + x];
    };
    for (int32_t y0 = 0; y0 < h; ++y0)
        for (int32_t x0 = 0; x0 < w; ++x0) {
            if (!isLoose(x0, y0) || isLoose(x0 - 1, y0 - 1) || isLoose(x0 - 1, y0) || isLoose(x0 - 1, y0 + 1)) continue;
            // Along the line to the right while it stays straight: each column
            // a pixel on, the same way up or down, off the chord by a pixel at most.
            std::vector<int32_t> ys{y0};
            int32_t way = 0;
            for (int32_t x = x0 + 1;; ++x) {
                const int32_t y = ys.back();
                int32_t next = INT32_MIN;
                for (const int32_t dy : {0, way ? way : -1, way ? way : 1})
                    if (isLoose(x, y + dy)) {
                        next = y + dy;
                        break;
                    }
                if (next == INT32_MIN) break;
                ys.push_back(next);
                way = way ? way : next - y;
                const auto n = static_cast<int32_t>(ys.size()) - 1;
                bool straight = true;
                for (int32_t k = 0; k <= n && straight; ++k) straight = std::abs(ys[k] - (y0 + (next - y0) * k / n)) <= 1;
                if (!straight) {
                    ys.pop_back();
                    break;
                }
            }
            const auto length = static_cast<int32_t>(ys.size());
            if (length < kFloorRun) continue;
            char b[200];
            std::snprintf(b, sizeof b, "a floor drawn from (%d, %d) to (%d, %d) has no solid or one-way cell under it (%s)", x0,
                          y0, x0 + length - 1, ys.back(), cellText(x0 >> 4, y0 >> 4).c_str());
            out.push_back({Finding::floating, x0, y0, b});
        }
}

// The top of what he stands on at column x, from the collision: the first
// floor within a cell above or below `near`.
int32_t standingTop(int32_t x, int32_t near) {
    for (int32_t y = near - 16; y < near + 16; ++y)
        if (world::collidePoint({x, y}) & kFloor) return y;
    return near + 16;
}

// Whether the picture draws something in the way of a body standing at `at`
// that walks towards dir. His way is the line his feet follow, the ground
// under him (flat, or as steep as the slope under him) carried on past his
// front; something drawn above that line, higher than he climbs, within two
// pixels past his front is in his way (a wall, a step, a ceiling down to his
// head).
bool drawnInTheWay(const Level& l, const levelreach::Stand& at, int32_t dir) {
    constexpr int32_t kBack = 4;  // columns behind his middle that tell the slope he stands on
    const int32_t head = at.feet - kBodyH, centre = at.x + kBodyW / 2, front = dir > 0 ? at.x + kBodyW : at.x - 1;
    const int32_t rise = std::clamp(standingTop(centre - kBack * dir, at.feet) - standingTop(centre, at.feet), -kBack, kBack);
    for (int32_t x = centre + dir; x != front + 3 * dir; x += dir) {
        const int32_t way = at.feet - rise * (x - centre) * dir / kBack;
        for (int32_t y = head; y < way - kClimb; ++y)
            if (l.drawnSolid(x, y)) return true;
    }
    return false;
}

void snags(const Level& l, const std::vector<levelreach::Stand>& stands, std::vector<Finding>& out, Seen& seen) {
    auto key = [](const levelreach::Stand& s, int32_t dir) {
        return static_cast<uint64_t>(static_cast<uint32_t>(s.x)) << 24 | static_cast<uint64_t>(static_cast<uint32_t>(s.feet)) << 1 |
               (dir > 0 ? 1u : 0u);
    };
    std::unordered_set<uint64_t> walked, stopped, placed;
    for (const levelreach::Stand& from : stands)
        for (const int32_t dir : {-1, 1}) {
            int frames = 0;
            const levelreach::Walked w = levelreach::walk(from, dir, [&](const levelreach::Stand& at, int32_t vx, bool onFloor) {
                if (++frames > kWalkFrames) return false;
                // from here at full speed, the walk goes on as it did before
                return !(onFloor && std::abs(vx) == kRunSpeed) || walked.insert(key(at, dir)).second;
            });
            if (w.end != levelreach::WalkEnd::stopped || !stopped.insert(key(w.at, dir)).second) continue;
            ++seen.stops;
            if (drawnInTheWay(l, w.at, dir)) continue;
            // One finding a place: walks that come at it at other speeds stop a pixel or two apart.
            const uint64_t place = static_cast<uint64_t>(static_cast<uint32_t>(w.at.x >> 4)) << 24 |
                                   static_cast<uint64_t>(static_cast<uint32_t>(w.at.feet >> 4)) << 1 | (dir > 0 ? 1u : 0u);
            if (!placed.insert(place).second) continue;
            // What stops him: the solid cells his body meets a run's step on, standing
            // more than he climbs into his path.
            const world::Body ahead{(w.at.x + 2 * dir) << 8, (w.at.feet - kBodyH) << 8, kBodyW, kBodyH};
            const int32_t probe = w.at.x + 2 * dir + kBodyW / 2;
            std::string cells;
            Finding f{Finding::snag, 0, 0, ""};
            for (int64_t cx = (w.at.x + 2 * dir) >> 4; cx <= (w.at.x + 2 * dir + kBodyW - 1) >> 4; ++cx)
                for (int64_t cy = (w.at.feet - kBodyH) >> 4; cy <= (w.at.feet - 1) >> 4; ++cy) {
                    const world::CellKind k = world::cellAt(cx, cy);
                    if (!(world::cellFlags[k] & world::cfSolid)) continue;
                    const world::PixelRect box = world::getCellHitbox(cx, cy, probe, k);
                    const int64_t left = ahead.x >> 8, top = ahead.y >> 8;
                    if (box.left >= left + kBodyW || box.right <= left || box.top >= top + kBodyH || box.bottom <= top) continue;
                    // a slope he is on rises under the step: it does not stop him
                    if (w.at.feet - std::max<int64_t>(box.top, top) <= kClimb) continue;
                    // the finding's place: the foremost of them
                    if (cells.empty() || (dir > 0 ? cx * 16 > f.x : cx * 16 < f.x)) f.x = static_cast<int32_t>(cx * 16), f.y = static_cast<int32_t>(cy * 16);
                    char b[120];
                    std::snprintf(b, sizeof b, "%s%s (%lld px into his path)", cells.empty() ? "" : ", ", cellText(cx, cy).c_str(),
                                  static_cast<long long>(w.at.feet - std::max<int64_t>(box.top, top)));
                    cells += b;
                }
            if (cells.empty()) f.x = dir > 0 ? w.at.x + kBodyW : w.at.x - 1, f.y = w.at.feet - 1;
            f.x &= l.picture.width - 1;
            f.y &= l.picture.height - 1;
            char b[400];
            std::snprintf(b, sizeof b, "walking %s from (%d, %d) he is stopped standing at (%d, %d) where nothing is drawn in his way: %s",
                          dir > 0 ? "right" : "left", from.x, from.feet, w.at.x, w.at.feet, cells.c_str());
            f.what = b;
            f.bodyLeft = w.at.x;
            f.bodyFeet = w.at.feet;
            out.push_back(f);
        }
}

}  // namespace

Picture draw(const lv::LevelData& level) {
    Picture p;
    p.width = static_cast<int32_t>(level.width * 16);
    p.height = static_cast<int32_t>(level.height * 16);
    p.px.assign(static_cast<size_t>(p.width) * p.height, 0);
    // The animated sets take the tile numbers from 1 on, in order; the tile
    // set's entries follow them.
    struct Set {
        int64_t first, count;
        const uint8_t* frame0;
    };
    std::vector<Set> sets;
    int64_t start = 1;
    for (int64_t i = 0; i < level.animTilesetCount; ++i) {
        const lv::AnimTilesetData* a = level.animTilesets[i];
        const int64_t count = static_cast<int64_t>(a->frameSize / 32);
        sets.push_back({start, count, a->frames});
        start += count;
    }
    const int64_t columns = level.width * 2, rows = level.height * 2;
    for (int64_t ty = 0; ty < rows; ++ty)
        for (int64_t tx = 0; tx < columns; ++tx) {
            const uint32_t word = level.map[ty * columns + tx];
            const int64_t tile = word & 0xFFFF;
            if (tile == 0) continue;
            const uint8_t* data = nullptr;
            if (tile >= start) {
                if (tile - start < level.tileCount) data = level.tiles + (tile - start) * 32;
            } else {
                for (const Set& s : sets)
                    if (tile >= s.first && tile < s.first + s.count) data = s.frame0 + (tile - s.first) * 32;
            }
            if (!data) continue;
            const bool hflip = word >> 26 & 1, vflip = word >> 27 & 1;
            const auto bank = static_cast<uint8_t>(word >> 28);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const int sx = hflip ? 7 - x : x, sy = vflip ? 7 - y : y;
                    const uint8_t byte = data[sy * 4 + sx / 2];
                    const uint8_t colour = (sx & 1) ? byte >> 4 : byte & 15;
                    if (colour) p.ref(tx * 8 + x, ty * 8 + y) = static_cast<uint8_t>(bank << 4 | colour);
                }
        }
    return p;
}

std::span<const Hidden> hiddenLines(const levelchecks::LevelCheck& check) {
    return {check.hidden, static_cast<size_t>(check.hiddenCount)};
}

const Hidden* excused(std::span<const Hidden> hidden, const Finding& finding) {
    for (const Hidden& h : hidden)
        if (h.holds(finding.x >> 4, finding.y >> 4)) return &h;
    return nullptr;
}

std::vector<Finding> census(const lv::LevelData& level, const levelchecks::LevelCheck& check, const Picture& picture, Seen* seen) {
    Seen counted;
    std::vector<levelreach::Stand> stands;
    const std::vector<uint8_t> near = touched(level, check, stands);  // (explore left it loaded, hooks and all)
    const Level l{level, picture, check.mine};
    std::vector<Finding> out;
    unseenCells(l, near, out, counted);
    floatingFloors(l, out, counted);
    snags(l, stands, out, counted);
    if (seen) *seen = counted;
    return out;
}

harness::Picture shot(const lv::LevelData& level, const Picture& picture, const Finding& finding) {
    constexpr int kW = 160, kH = 112, kScale = 3;
    constexpr uint32_t kClear = 0x303030, kEdge = 0x00E0FF, kMark = 0x3030FF, kBody = 0xFFE040;
    harness::Picture s;
    s.width = kW * kScale;
    s.height = kH * kScale;
    s.pixels.assign(static_cast<size_t>(s.width) * s.height, kClear);
    const int32_t left = finding.x - kW / 2, top = finding.y - kH / 2;
    auto colour = [&](uint8_t px) -> uint32_t {
        if (!px || static_cast<int64_t>(px) * 2 >= level.paletteBytes) return kClear;
        const uint16_t c = level.palette[px];
        const uint32_t r = (c & 31) << 3, g = (c >> 5 & 31) << 3, b = (c >> 10 & 31) << 3;
        return r | g << 8 | b << 16;
    };
    auto put = [&](int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < s.width && y < s.height) s.pixels[static_cast<size_t>(y) * s.width + x] = c;
    };
    auto collides = [](int32_t x, int32_t y) { return (world::collidePoint({x, y}) & kFloor) != 0; };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int32_t wx = left + x, wy = top + y;
            const uint32_t c = colour(picture.at(wx, wy));
            const bool inside = collides(wx, wy);
            for (int dy = 0; dy < kScale; ++dy)
                for (int dx = 0; dx < kScale; ++dx) put(x * kScale + dx, y * kScale + dy, c);
            // the collision's outline, along the pixels inside it that border one outside
            if (inside && (!collides(wx - 1, wy) || !collides(wx + 1, wy) || !collides(wx, wy - 1) || !collides(wx, wy + 1)))
                put(x * kScale + 1, y * kScale + 1, kEdge);
        }
    auto box = [&](int32_t x0, int32_t y0, int32_t w, int32_t h, uint32_t c) {
        const int sx = (x0 - left) * kScale, sy = (y0 - top) * kScale;
        for (int i = 0; i < w * kScale; ++i) put(sx + i, sy, c), put(sx + i, sy + h * kScale - 1, c);
        for (int i = 0; i < h * kScale; ++i) put(sx, sy + i, c), put(sx + w * kScale - 1, sy + i, c);
    };
    if (finding.kind == Finding::snag)
        box(finding.bodyLeft, finding.bodyFeet - kBodyH, kBodyW, kBodyH, kBody);
    box(finding.x & ~15, finding.y & ~15, 16, 16, kMark);
    return s;
}

}  // namespace collisionart
