/*
 * Answers collision questions against the live cell map and moves bodies through it. loadCells
 * must run first: it copies the level and sets the masks and shifts that wrap cell lookups.
 * applyCells and restoreCells then edit that copy, while the stored level stays as it was.
 * getCellHitbox turns a cell into a pixel box, fitting slopes to a probe column; the collision
 * queries test such boxes and return cell flags. moveX and moveY place a body by those flags, with
 * the caller's mask deciding which of them block.
 */
#include "systems/world.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "korri/modules.h"

namespace systems::world {

State state = {};

namespace {

constexpr int64_t kPx = 256;  // one pixel in Fixed
// Starting values for moveX's search for the highest floor and the lowest ceiling. A value still
// unchanged after the scan means that no slope carries the body.
constexpr int64_t kNoFloor = 999999;
constexpr int64_t kNoCeiling = -999999;

// The slope surface: top of the solid part of a sloped cell for a probe
// column, or its lower edge for a ceiling slope.
void slopeHitbox(PixelRect& box, int64_t probeX, CellFlags f) {
    // The probe is a body's centre, so it may lie in a neighbouring cell and d may be negative or
    // above 16; the clamps below exist for that. u grows toward the high side of the slope, v
    // toward the low side.
    const int64_t d = probeX - box.left;
    const int64_t e = 16 - d;
    const int64_t u = (f & cfMirrored) ? e : d;
    const int64_t v = (f & cfMirrored) ? d : e;
    if (f & cfCeilingSlope) {
        box.bottom = box.top + 3 + std::min<int64_t>(u, 13);
        return;
    }
    int64_t h;
    // A continuation cell is full height for a probe inside it and slopes off for a probe still on
    // the cell before it: steep with u = -6 gives h = 10. The two gentle halves join at 8 pixels:
    // u = 8 gives h = 4 in the lower one and 12 in the upper one.
    if ((f & cfSteepSlope) && (f & cfContinuation))
        h = std::clamp<int64_t>(u + 16, 0, 16);
    else if (f & cfSteepSlope)
        h = std::min<int64_t>(u, 16);
    else if (f & cfContinuation)
        h = std::clamp<int64_t>((u + 32) >> 1, 0, 16);
    else if (f & cfGentleUpper)
        h = std::clamp<int64_t>((u + 16) >> 1, 0, 16);
    else
        h = std::min<int64_t>(u >> 1, 16);
    const int64_t bottom = box.top + 16;
    int64_t top = bottom - h;
    // A hill top also falls away on its far side, and the lower of the two surfaces wins. With an
    // unmirrored steep top and the probe 4 pixels past the right edge, v = -4 gives h2 = 12, so
    // the surface lies 4 pixels below the cell's top.
    if (f & cfHillTop) {
        const int64_t h2 = (f & cfHillTopSteep) ? std::clamp<int64_t>(v + 16, 0, 16) : std::clamp<int64_t>((v + 32) >> 1, 0, 16);
        top = std::max(top, bottom - h2);
    }
    box.top = top;
}

// The comparisons are strict, so a body that merely touches an edge does not overlap. The callers
// that scan one row or column too many rely on this.
bool overlaps(const PixelRect& box, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return right > box.left && left < box.right && bottom > box.top && top < box.bottom;
}

// Calls fn(cx, cy) for every cell of the rectangle operations' range.
template <class Fn>
void forRectCells(const PixelRect& r, Fn fn) {
    // Cell coordinates are passed on unwrapped, so fn has to mask them. A rectangle wider or
    // higher than the map visits the same stored cell more than once.
    const int64_t c0 = r.left >> 4, c1 = (r.right - 1) >> 4;
    const int64_t r0 = r.top >> 4, r1 = (r.bottom - 1) >> 4;
    if (c0 > c1) return;
    for (int64_t cy = r0; cy <= r1; ++cy)
        for (int64_t cx = c0; cx <= c1; ++cx) fn(cx, cy);
}

// Direction of one mode-1 conveyor cell: +1 rightward, -1 mirrored, the
// opposite when reversed; twice that for a double push.
int32_t conveyorStep(CellFlags f) {
    if (!(f & cfConveyor)) return 0;
    int32_t dir = (f & cfMirrored) ? -1 : 1;
    if (f & cfConveyorReversed) dir = -dir;
    return (f & cfConveyorDouble) ? dir * 2 : dir;
}

ConveyorPush modeOnePush(int32_t sum, CellFlags all) {
    // Two feet on the same belt sum to 2 but must not double its speed, so the limit is 1 unless a
    // double belt takes part. A double and a plain belt sum to 3 and give 2; opposite belts cancel
    // out. The switch group flips the push but not the press kind.
    const int32_t limit = (all & cfConveyorDouble) ? 2 : 1;
    ConveyorPush p{std::clamp(sum, -limit, limit), (all & cfConveyorReversed) ? 2 : 0};
    if (conveyorsAreReversed()) p.push = -p.push;
    return p;
}

}  // namespace

void moduleInit() { state = {}; }
WENDLE_MODULE(370, systems_world, moduleInit)
WENDLE_MODULE_STATE(systems_world, state)

bool fitsLiveMap(int64_t width, int64_t height) {
    // The sign tests come first because the cast and the division need positive values, and
    // dividing avoids an overflowing product. 128 x 128 fits; 256 x 128 fails, since 16384 / 256 =
    // 64.
    return width > 0 && height > 0 && std::has_single_bit(static_cast<uint64_t>(width)) &&
           std::has_single_bit(static_cast<uint64_t>(height)) && width <= levels::kMaxCells &&
           height <= levels::kMaxCells / width;
}

void loadCells(const LevelData* level) {
    // The level pointer is kept for restoreCells and getOriginalRectCellFlags, so the record must
    // outlive its use here. The size must have passed fitsLiveMap, or the copy could overrun the
    // array and the masks would not wrap. A width of 64 gives xMask 63 and xShift 6.
    state.level = level;
    state.width = level->width;
    state.height = level->height;
    std::memcpy(state.cells, level->cells, static_cast<size_t>(level->width * level->height));
    state.xMask = state.width - 1;
    state.yMask = state.height - 1;
    state.xShift = std::countr_zero(static_cast<uint64_t>(state.width));
    state.yShift = std::countr_zero(static_cast<uint64_t>(state.height));
    state.xMaskPx = state.width * 16 - 1;
    state.yMaskPx = state.height * 16 - 1;
}

PixelRect getCellHitbox(int64_t cx, int64_t cy, int64_t probeX, CellKind kind) {
    // The box uses the coordinates as given, without wrapping, so it lines up with a body on any
    // repeat of the map. Kinds without a case of their own fill the cell unless they are slopes.
    PixelRect box{cx * 16, cy * 16, cx * 16 + 16, cy * 16 + 16};
    switch (kind) {
    case 3: box.top += 2; break;
    case 4: box.top += 11; break;
    case 10:
        box.left += 2;
        box.top += 2;
        box.right = box.left + 12;
        box.bottom = box.top + 12;
        break;
    case 98: box.bottom = box.top + 9; break;
    case 99: box.top += 7; break;
    case 120: box.left += 10; break;
    case 121: box.right = box.left + 6; break;
    default:
        if (cellFlags[kind] & cfSlope) slopeHitbox(box, probeX, cellFlags[kind]);
        break;
    }
    return box;
}

CellFlags collide(const Body& body) {
    const int64_t px = body.x >> 8, py = body.y >> 8;
    const int64_t right = px + body.w, bottom = py + body.h;
    const int64_t c0 = px >> 4, c1 = right >> 4;
    if (c0 > c1) return 0;
    // The body's centre column is the slope probe: px = 10 and w = 12 give 16. One probe serves
    // all cells, so a body stands on a slope by its centre and not by its corners.
    const int64_t probe = (body.w + 2 * px) >> 1;
    CellFlags flags = 0;
    for (int64_t cy = py >> 4; cy <= bottom >> 4; ++cy)
        for (int64_t cx = c0; cx <= c1; ++cx) {
            const CellKind k = cellAt(cx, cy);
            if (!cellFlags[k]) continue;
            if (overlaps(getCellHitbox(cx, cy, probe, k), px, py, right, bottom)) flags |= cellFlags[k];
        }
    return flags;
}

// The cell is returned unwrapped, on the repeat where the body is, and is left untouched when
// nothing is found.
bool firstReflector(const Body& body, Vec2i& cell) {
    const int64_t px = body.x >> 8, py = body.y >> 8;
    const int64_t right = px + body.w, bottom = py + body.h;
    const int64_t probe = (body.w + 2 * px) >> 1;
    for (int64_t cx = px >> 4; cx <= right >> 4; ++cx)
        for (int64_t cy = py >> 4; cy <= bottom >> 4; ++cy) {
            const CellKind k = cellAt(cx, cy);
            if (!(cellFlags[k] & cfReflector)) continue;
            if (overlaps(getCellHitbox(cx, cy, probe, k), px, py, right, bottom)) {
                cell = {static_cast<int32_t>(cx), static_cast<int32_t>(cy)};
                return true;
            }
        }
    return false;
}

CellFlags collidePoint(Vec2i p) {
    const int64_t cx = int64_t{p.x} >> 4, cy = int64_t{p.y} >> 4;
    const CellKind k = cellAt(cx, cy);
    // The point is its own slope probe, so the surface is exact for that column.
    const PixelRect box = getCellHitbox(cx, cy, p.x, k);
    return (box.left <= p.x && p.x < box.right && box.top <= p.y && p.y < box.bottom) ? cellFlags[k] : 0;
}

bool groundAt(int64_t x, int64_t y) {
    return collidePoint({static_cast<int32_t>(x), static_cast<int32_t>(y)}) & (cfSolid | cfOneWay);
}

CellFlags collidePointFixed(Vec2f p) { return collidePoint({p.x >> 8, p.y >> 8}); }

CellFlags collideY(const Body& body, Fixed dy) {
    const int64_t px = body.x >> 8;
    const int64_t ny = (int64_t{body.y} + dy) >> 8;
    const int64_t c0 = px >> 4, c1 = (px + body.w - 1) >> 4;
    if (c0 > c1) return 0;
    const int64_t probe = (body.w + 2 * px) >> 1;
    const int64_t oldBottom = (body.y >> 8) + body.h;
    CellFlags flags = 0;
    for (int64_t cy = ny >> 4; cy <= (ny + body.h - 1) >> 4; ++cy)
        for (int64_t cx = c0; cx <= c1; ++cx) {
            const CellKind k = cellAt(cx, cy);
            const CellFlags f = cellFlags[k];
            if (!f) continue;
            // One-way cells skip the hitbox test and use the cell's top edge. They count if the
            // body's bottom was at or above that edge before the move: a bottom at 16 moving down
            // meets row 1 (16 <= 16) but not row 0.
            if (f & cfOneWay) {
                if (dy > 0 && oldBottom <= 16 * cy) flags |= f;
            } else if (overlaps(getCellHitbox(cx, cy, probe, k), px, ny, px + body.w, ny + body.h)) {
                flags |= f;
            }
        }
    return flags;
}

CellFlags moveX(Body& body, Fixed dx, CellFlags mask) {
    const int64_t oldX = body.x;
    const int64_t nx = oldX + dx;
    const int64_t npx = nx >> 8, py = body.y >> 8;
    const int64_t right = npx + body.w, bottom = py + body.h;
    const int64_t c0 = npx >> 4, c1 = right >> 4;
    if (c0 > c1) {
        body.x = static_cast<Fixed>(nx);
        return 0;
    }
    const int64_t probe = (body.w + 2 * npx) >> 1;
    const int64_t topRow = py >> 4, footRow = (bottom - 1) >> 4;
    int64_t floorY = kNoFloor, ceilY = kNoCeiling;
    CellFlags flags = 0;
    for (int64_t cy = topRow; cy <= bottom >> 4; ++cy)
        for (int64_t cx = c0; cx <= c1; ++cx) {
            const CellKind k = cellAt(cx, cy);
            const CellFlags f = cellFlags[k];
            if (!f) continue;
            const PixelRect box = getCellHitbox(cx, cy, probe, k);
            if (!overlaps(box, npx, py, right, bottom)) continue;
            if (!(f & cfSlope)) {
                flags |= f;
                continue;
            }
            // A slope entered from its high side, by a body that was wholly outside the cell, acts
            // as a wall; otherwise the body rides it. Mirrored slopes are high on the left.
            // cfSlopeWall blocks both sides, and hill tops skip the test.
            if (!(f & cfHillTop)) {
                const int64_t cellLeft = cx * 4096, cellRight = cellLeft + 4095;
                const bool fromRight = oldX > cellRight;
                // The 255 forgives the sub-pixel part. For w = 12 and cell 3 (left edge 12288),
                // oldX up to 9471 counts as outside, which is all of pixel 36, whose right edge is
                // 48.
                const bool fromLeft = oldX + int64_t{body.w} * kPx - 255 <= cellLeft;
                const bool wall = (f & cfSlopeWall) ? (fromRight || fromLeft) : (f & cfMirrored) ? fromLeft : fromRight;
                if (wall) {
                    flags |= f;
                    continue;
                }
            }
            // Ceiling slopes matter in the body's top row and floor slopes in its foot row; slopes
            // in other rows neither carry nor block it.
            if (f & cfCeilingSlope) {
                if (cy == topRow) ceilY = std::max(ceilY, box.bottom);
            } else if (cy == footRow) {
                floorY = std::min(floorY, box.top);
            }
        }

    if (flags & mask) {
        Body up = body;
        up.x = static_cast<Fixed>(nx);
        // Two pixels up is tried first: if that is blocked there is no ledge to climb and the body
        // goes on to the pixel steps. If it is clear, one pixel is preferred when enough. The full
        // dx is then applied, and the flags returned are those at the raised position.
        up.y = body.y - 512;
        const CellFlags twoUp = collide(up);
        if (!(twoUp & mask)) {
            up.y = body.y - 256;
            const CellFlags oneUp = collide(up);
            body.x = static_cast<Fixed>(nx);
            if (!(oneUp & mask)) {
                body.y -= 256;
                return oneUp;
            }
            body.y -= 512;
            return twoUp;
        }
        // The loop below runs at least once, so a zero move must leave here or it would step a
        // pixel to the left.
        if (dx == 0) return flags;
        const Fixed step = dx > 0 ? 256 : -256;
        // Whole-pixel steps keep the sub-pixel part of x. The last partial pixel counts as a step:
        // dx = 600 allows up to three (600, 344, 88).
        int64_t count = dx > 0 ? int64_t{dx} : -int64_t{dx};
        do {
            Body next = body;
            next.x += step;
            if (collide(next) & mask) break;
            body.x += step;
            count -= 256;
        } while (count > 0);
        return flags;
    }

    body.x = static_cast<Fixed>(nx);
    // The feet go exactly onto the surface, which drops the sub-pixel part of y: floorY = 100 and
    // h = 16 give y = 84 * 256. A floor takes precedence over a ceiling. The slopes that carry the
    // body are not in the returned flags.
    if (floorY != kNoFloor)
        body.y = static_cast<Fixed>((floorY - body.h) * kPx);
    else if (ceilY != kNoCeiling)
        body.y = static_cast<Fixed>(ceilY * kPx);
    return flags;
}

CellFlags moveY(Body& body, Fixed dy, CellFlags mask) {
    const CellFlags f = collideY(body, dy);
    if (!(f & mask)) {
        body.y += dy;
        return f;
    }
    // As in moveX, a zero move would otherwise take one step, here upward. The flags returned are
    // those of the full move, not of the place where the body stopped.
    if (dy == 0) return f;
    const Fixed step = dy > 0 ? 256 : -256;
    int64_t count = dy > 0 ? int64_t{dy} : -int64_t{dy};
    do {
        if (collideY(body, step) & mask) break;
        body.y += step;
        count -= 256;
    } while (count > 0);
    return f;
}

void unstick(Body& body, Fixed dx, Fixed dy) {
    const int64_t px = body.x >> 8, py = body.y >> 8;
    const int64_t right = px + body.w, bottom = py + body.h;
    const int64_t c0 = px >> 4, c1 = right >> 4;
    const int64_t probe = (2 * px + body.w) >> 1;
    int64_t minL = INT64_MAX, minT = INT64_MAX, maxR = INT64_MIN, maxB = INT64_MIN;
    bool any = false;
    for (int64_t cy = py >> 4; cy <= bottom >> 4; ++cy)
        for (int64_t cx = c0; cx <= c1; ++cx) {
            const CellKind k = cellAt(cx, cy);
            if (!(cellFlags[k] & cfSolid)) continue;
            const PixelRect box = getCellHitbox(cx, cy, probe, k);
            if (!overlaps(box, px, py, right, bottom)) continue;
            any = true;
            minL = std::min(minL, box.left);
            minT = std::min(minT, box.top);
            maxR = std::max(maxR, box.right);
            maxB = std::max(maxB, box.bottom);
        }
    if (!any) return;

    // Room is how far the body sticks out past the box around all the solid cells it overlaps; it
    // is zero or negative on a side where it does not. The largest room wins, and ties go to left,
    // up, right, down in that order. A body from 10 to 22 against a cell from 16 to 32 has 6 on
    // the left, so it moves 6 pixels left and ends flush at 16.
    const int64_t a = minL - px;      // room on the left
    const int64_t b = minT - py;      // room above
    const int64_t c = right - maxR;   // room on the right
    const int64_t d = bottom - maxB;  // room below
    const int64_t m = std::max(a, b);
    if (c > m) {
        if (c >= d && c >= 1) {
            body.x += static_cast<Fixed>((maxR - px) * kPx);
            return;
        }
    } else if (d <= m && m >= 1) {
        if (a >= b)
            body.x -= static_cast<Fixed>((right - minL) * kPx);
        else
            body.y -= static_cast<Fixed>((bottom - minT) * kPx);
        return;
    }
    const bool downIsLargest = (c > m && c < d) || (c <= m && d > m);
    if (downIsLargest && d > 0) {
        body.y += static_cast<Fixed>((maxB - py) * kPx);
        return;
    }
    // No side sticks out by a pixel, so the body is buried and taking back the move is all that is
    // left.
    body.x -= dx;
    body.y -= dy;
}

ColumnHit intersectWorldVertical(int64_t x, int64_t y0, int64_t y1, CellFlags mask) {
    const int64_t lo = std::min(y0, y1), hi = std::max(y0, y1);
    const bool up = y1 < y0;
    ColumnHit hit{0, hi};
    const int64_t cx = x >> 4;
    for (int64_t cy = lo >> 4; cy <= hi >> 4; ++cy) {
        const CellKind k = cellAt(cx, cy);
        const CellFlags f = cellFlags[k];
        // One-way cells are ignored on an upward walk. Flags of cells passed without a stop are
        // still collected, so hit.flags may hold more than the blocking cell's own.
        if (!f || (up && (f & cfOneWay))) continue;
        const PixelRect box = getCellHitbox(cx, cy, x, k);
        if (!(box.top < hi && box.bottom > lo && box.left <= x && box.right > x)) continue;
        hit.flags |= f;
        if (f & mask) {
            hit.y = up ? box.bottom : box.top;
            break;
        }
    }
    return hit;
}

// Whole cells count here; hitboxes are not consulted.
CellFlags getRectCellFlags(const PixelRect& rect) {
    CellFlags flags = 0;
    forRectCells(rect, [&](int64_t cx, int64_t cy) { flags |= flagsAt(cx, cy); });
    return flags;
}

CellFlags getOriginalRectCellFlags(const PixelRect& rect) {
    if (!state.level) return 0;
    const CellKind* stored = state.level->cells;
    CellFlags flags = 0;
    forRectCells(rect, [&](int64_t cx, int64_t cy) {
        // This must wrap exactly as cellRef does, so that a stored cell and its live copy share
        // one index.
        flags |= cellFlags[stored[((cy & state.yMask) << state.xShift) + (cx & state.xMask)]];
    });
    return flags;
}

void applyCells(const PixelRect& rect, CellKind kind) {
    forRectCells(rect, [&](int64_t cx, int64_t cy) { cellRef(cx, cy) = kind; });
}

void restoreCells(const PixelRect& rect) {
    if (!state.level) return;
    const CellKind* stored = state.level->cells;
    forRectCells(rect, [&](int64_t cx, int64_t cy) {
        const int64_t i = ((cy & state.yMask) << state.xShift) + (cx & state.xMask);
        state.cells[i] = stored[i];
    });
}

// This reads switchCurr, so a setSwitch made during a frame turns the belts once switchNext has
// been copied over.
bool conveyorsAreReversed() { return switchIsOn(kConveyorSwitchGroup); }

ConveyorPush getConveyorVel(CellFlags a, CellFlags b) {
    const CellFlags all = a | b;
    if (state.conveyorMode == 1) return modeOnePush(conveyorStep(a) + conveyorStep(b), all);
    if (state.conveyorMode == 2 && (all & cfConveyorMud)) {
        auto step = [](CellFlags f) { return (f & cfConveyorMud) ? ((f & cfMirrored) ? -1 : 1) : 0; };
        const int32_t push = std::clamp(step(a) + step(b), -1, 1);
        // A steep cell doubles the push and presses hardest, even when the two feet cancel to a
        // push of 0. The switch group does not affect this mode.
        if (all & cfSteepSlope) return {push * 2, 2};
        return {push, (all & cfSlope) ? 1 : 0};
    }
    return {0, 0};
}

ConveyorPush getConveyorVel(const Body& body, Fixed yOffset) {
    if (state.conveyorMode != 1) return {0, 0};
    // Adding 255 rounds the bottom edge up to a whole pixel, so a body a fraction above the belt
    // still finds it: a bottom at 8190 gives row 2, the same as 8192.
    const int64_t row = ((int64_t{body.y} + int64_t{body.h} * kPx + yOffset + 255) >> 12) & state.yMask;
    CellFlags all = 0;
    int32_t sum = 0;
    for (int64_t cx = body.x >> 12; cx <= (int64_t{body.x} + int64_t{body.w} * kPx) >> 12; ++cx) {
        const CellFlags f = flagsAt(cx, row);
        all |= f;
        sum += conveyorStep(f);
    }
    return modeOnePush(sum, all);
}

void moveToCorrectUniverse(Vec2f& pos, Vec2f ref) {
    const int64_t w = state.width * 16 * kPx, h = state.height * 16 * kPx;
    const int64_t dx = int64_t{pos.x} - ref.x, dy = int64_t{pos.y} - ref.y;
    // The offset is measured once, so each axis shifts by one map size at most; an offset of
    // exactly half the map stays. On a map 64 cells wide (262144 in Fixed), an offset of 200000
    // becomes -62144.
    if (w < 2 * dx) pos.x = static_cast<int32_t>(pos.x - w);
    if (2 * dx < -w) pos.x = static_cast<int32_t>(pos.x + w);
    if (h < 2 * dy) pos.y = static_cast<int32_t>(pos.y - h);
    if (2 * dy < -h) pos.y = static_cast<int32_t>(pos.y + h);
}

}  // namespace systems::world
