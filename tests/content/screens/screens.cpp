/*
 * Visits a level one screen at a time and measures how much of each picture is one flat region,
 * one repeated tile or one unbroken patch of the same tile. walkLevel drives it: enterLevel waits
 * until the level stands, grid lays out the places, shoot moves the view and takes the picture,
 * score measures it, and the caller's onPlace gets the result. Control of the running module goes
 * through the function pointers in Probe, so bind must have succeeded before a walk. The remaining
 * functions look up excuses for a place and shrink, frame and paste pictures.
 */
#include "tests/content/screens/screens.h"

#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

namespace screens {

namespace {

constexpr int kCell = 16;

}  // namespace

// left and top are the level position of the picture's upper left corner. They matter only for
// lining the cells up with the level; the flat share is taken over the whole picture.
Score score(const harness::Picture& picture, int32_t left, int32_t top) {
    Score s;
    const Region r = largestRegion(picture);
    s.flat = static_cast<double>(r.size) / (picture.width * picture.height);
    s.flatColour = picture.at(r.x, r.y);
    s.flatX = r.x;
    s.flatY = r.y;

    // The whole cells of the screen, on the level's cell grid: each cell's
    // picture by its pixels; a cell of one colour is not a tile picture.
    const int fx = ((kCell - left % kCell) % kCell + kCell) % kCell;
    // Pixels to skip to reach the first cell border, from 0 to 15, also for a negative corner: top
    // 37 gives 11 (37 + 11 = 48), top -5 gives 5.
    const int fy = ((kCell - top % kCell) % kCell + kCell) % kCell;
    // The division drops cells cut off at the right and bottom edges, as the offsets drop those at
    // the left and top.
    const int cols = (picture.width - fx) / kCell, rows = (picture.height - fy) / kCell;
    std::map<std::vector<uint32_t>, int> ids;
    // -1 stays on the cells of one colour, which keeps them out of both the count and the patches.
    std::vector<int> cell(static_cast<size_t>(cols) * rows, -1);
    std::unordered_map<int, int> counts;
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < cols; ++cx) {
            std::vector<uint32_t> px;
            px.reserve(kCell * kCell);
            bool oneColour = true;
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x) {
                    px.push_back(picture.at(fx + cx * kCell + x, fy + cy * kCell + y));
                    oneColour = oneColour && px.back() == px.front();
                }
            if (oneColour) continue;
            // A picture met before keeps its first number, since emplace then returns the existing
            // entry; a new one gets the next free number.
            const int id = ids.emplace(std::move(px), static_cast<int>(ids.size())).first->second;
            cell[cy * cols + cx] = id;
            ++counts[id];
        }
    // One-colour cells count here too: with 8 cells, 4 plain and 4 alike, repeat is 0.5, not 1.
    const int total = cols * rows;
    int most = 0;
    for (const auto& [id, n] : counts) most = std::max(most, n);
    s.repeat = total ? static_cast<double>(most) / total : 0;
    // Flood fill over cells of the same picture that touch by a side. A cell is marked when
    // pushed, not when popped, so it can't be counted twice.
    std::vector<uint8_t> done(cell.size(), 0);
    int biggest = 0;
    for (int start = 0; start < total; ++start) {
        if (done[start] || cell[start] < 0) continue;
        int size = 0;
        std::vector<int> stack{start};
        done[start] = 1;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++size;
            const int x = i % cols, y = i / cols;
            // The column tests stop a patch from running off one row's end into the next row,
            // where i - 1 and i + 1 are still valid indices.
            const int around[4] = {x > 0 ? i - 1 : -1, x + 1 < cols ? i + 1 : -1, y > 0 ? i - cols : -1,
                                   y + 1 < rows ? i + cols : -1};
            for (int j : around)
                if (j >= 0 && !done[j] && cell[j] == cell[start]) {
                    done[j] = 1;
                    stack.push_back(j);
                }
        }
        biggest = std::max(biggest, size);
    }
    s.wall = total ? static_cast<double>(biggest) / total : 0;
    return s;
}

// Gives the screen centres that cover the level, row by row. Steps are one screen long, and a last
// one is set against the far edge, overlapping the one before if need be: size 1000 with screen
// 400 gives 200, 600, 800. A level no larger than the screen gets the single centre 200.
std::vector<Place> grid(int level, int32_t w, int32_t h) {
    auto steps = [](int32_t size, int32_t screen) {
        std::vector<int32_t> at;
        for (int32_t c = screen / 2; c < size - screen / 2; c += screen) at.push_back(c);
        if (at.empty() || at.back() < size - screen / 2) at.push_back(std::max(screen / 2, size - screen / 2));
        return at;
    };
    const auto xs = steps(w, kScreenW), ys = steps(h, kScreenH);
    std::vector<Place> out;
    for (int32_t y : ys)
        for (int32_t x : xs) {
            Place p;
            p.level = level;
            p.index = static_cast<int>(out.size());
            p.x = x;
            p.y = y;
            out.push_back(p);
        }
    return out;
}

// RTLD_NOLOAD finds the module only if it is already loaded, so bind fails before that. dlclose
// gives back just the reference taken here; the pointers hold as long as the module stays loaded
// elsewhere. One missing symbol makes the result false.
bool Probe::bind(const char* modulePath) {
    void* handle = dlopen(modulePath, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return false;
    enter = reinterpret_cast<void (*)(int32_t)>(dlsym(handle, "screensEnter"));
    stands = reinterpret_cast<bool (*)(int32_t)>(dlsym(handle, "screensStands"));
    look = reinterpret_cast<void (*)(int32_t, int32_t)>(dlsym(handle, "screensLook"));
    camera = reinterpret_cast<void (*)(int32_t*)>(dlsym(handle, "screensCamera"));
    things = reinterpret_cast<int32_t (*)(const char**, int32_t)>(dlsym(handle, "screensThings"));
    arrive = reinterpret_cast<void (*)(int32_t)>(dlsym(handle, "screensArrive"));
    player = reinterpret_cast<void (*)(int32_t*)>(dlsym(handle, "screensPlayer"));
    dlclose(handle);
    return enter && stands && look && camera && things && arrive && player;
}

// Asks after each of up to 600 frames whether the level stands, and asks again once the opening is
// over, as the answer may have changed by then.
Entry enterLevel(harness::Session& session, void (*enter)(int32_t), bool (*stands)(int32_t), int level) {
    enter(level);
    for (int i = 0; i < 600; ++i) {
        session.run(1);
        if (stands(level)) {
            // its show, its opening fade
            session.run(40);
            // A level that hands over to a scene of its own as it opens (the
            // fishing spot's game) has no screens a player walks.
            return stands(level) ? Entry::stands : Entry::handsOver;
        }
    }
    return Entry::never;
}

harness::Picture shoot(harness::Session& session, const Probe& probe, Place& place) {
    // Frames for the view to settle: the camera there, the tiles streamed, the
    // backgrounds and the actors made there drawn.
    constexpr int kSettle = 3;
    probe.look(place.x, place.y);
    session.run(kSettle);
    int32_t cam[4];
    probe.camera(cam);
    // The corner is read back after the frames have run rather than worked out from x and y, so
    // the cell grid fits the view really shown.
    place.left = cam[2];
    place.top = cam[3];
    harness::Picture pic = session.picture();
    // This replaces the whole score, so things and kinds must be filled in after it.
    place.score = score(pic, place.left, place.top);
    const char* names[128];
    const int32_t n = probe.things(names, 128);
    place.score.things = n;
    std::set<std::string> kinds;
    // things keeps the full number reported, but no more than the 128 names there is room for are
    // read.
    for (int32_t i = 0; i < std::min<int32_t>(n, 128); ++i) kinds.insert(names[i]);
    place.kindNames.assign(kinds.begin(), kinds.end());
    place.score.kinds = static_cast<int>(kinds.size());
    return pic;
}

// Places and pictures last only for their turn of the loop, so onPlace must copy what it wants to
// keep. standsOn needs the corner that shoot fills in, hence the order.
Entry walkLevel(harness::Session& session, const Probe& probe, int level, int32_t widthPx, int32_t heightPx,
                const StandsOn& standsOn, const OnPlace& onPlace) {
    const Entry entry = enterLevel(session, probe, level);
    if (entry != Entry::stands) return entry;
    for (Place& p : grid(level, widthPx, heightPx)) {
        harness::Picture pic = shoot(session, probe, p);
        p.seen = standsOn(p.left, p.top);
        onPlace(p, pic);
    }
    return entry;
}

// The span copies nothing: the list behind check must outlive it.
std::span<const Excuse> excuses(const levelchecks::LevelCheck& check) {
    return {check.flat, static_cast<size_t>(check.flatCount)};
}

// Tests the cell under the middle of the screen, so the place must have been shot first. The first
// excuse that holds wins; the result points into the list, or is null.
const Excuse* excused(std::span<const Excuse> list, const Place& place) {
    const int c = (place.left + kScreenW / 2) / kCell, r = (place.top + kScreenH / 2) / kCell;
    for (const Excuse& e : list)
        if (e.holds(c, r)) return &e;
    return nullptr;
}

// Averages each block of scale by scale pixels; scale must be at least 1. Rows and columns that
// don't fill a block are dropped: 100 wide at scale 3 gives 33.
harness::Picture shrink(const harness::Picture& picture, int scale) {
    harness::Picture out;
    out.width = picture.width / scale;
    out.height = picture.height / scale;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            uint32_t r = 0, g = 0, b = 0;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) {
                    const uint32_t c = picture.at(x * scale + dx, y * scale + dy);
                    // Each channel is summed on its own so that none carries into the next; the
                    // top byte is left out and ends up 0.
                    r += c & 0xFF, g += c >> 8 & 0xFF, b += c >> 16 & 0xFF;
                }
            const uint32_t n = static_cast<uint32_t>(scale * scale);
            out.pixels[static_cast<size_t>(y) * out.width + x] = r / n | (g / n) << 8 | (b / n) << 16;
        }
    return out;
}

// Paints a border t thick outside the w by h box and leaves the inside alone: x 10, w 20, t 2
// colours columns 8, 9, 30 and 31 beside the box. Parts beyond the picture are skipped.
void frame(harness::Picture& p, int x, int y, int w, int h, int t, uint32_t colour) {
    for (int yy = y - t; yy < y + h + t; ++yy)
        for (int xx = x - t; xx < x + w + t; ++xx) {
            if (xx < 0 || yy < 0 || xx >= p.width || yy >= p.height) continue;
            if (xx >= x && xx < x + w && yy >= y && yy < y + h) continue;
            p.pixels[static_cast<size_t>(yy) * p.width + xx] = colour;
        }
}

// Overwrites without blending. x and y may be negative, as pixels that fall outside are dropped.
void paste(harness::Picture& into, const harness::Picture& small, int x, int y) {
    for (int yy = 0; yy < small.height; ++yy)
        for (int xx = 0; xx < small.width; ++xx) {
            const int tx = x + xx, ty = y + yy;
            if (tx < 0 || ty < 0 || tx >= into.width || ty >= into.height) continue;
            into.pixels[static_cast<size_t>(ty) * into.width + tx] = small.at(xx, yy);
        }
}

}  // namespace screens
