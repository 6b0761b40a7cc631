/*
 * Plays the player's movement frame by frame to find where in a level he can stand and what he can
 * touch. explore and routeToAny are both breadth-first searches: they take a standing place from a
 * queue, fly each plan from it and queue the new places where it lands. explore goes on until the
 * queue is empty, while routeToAny stops at the first goal and gives the hops that lead there. The
 * cells and the conveyor mode are global state in world, so each search loads its level first, and
 * two must not run at once. A Body is placed in 1/256 pixel, a Stand in whole pixels.
 */
#include "tools/levels/reach/traversal.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "systems/world.h"

namespace levelreach {

namespace {

namespace world = systems::world;
using world::Body;
using world::Fixed;

// The rest of the player's physics (one-player normal form).
constexpr int32_t kGroundAccel = 128, kAirAccel = 64;
// Speeds are in 1/256 pixel a frame and y grows downwards, so a jump is negative and the fastest
// fall is 7 pixels a frame.
constexpr int32_t kGravity = 51, kMaxFall = 1792;
// With the key held and nothing overhead, the plain jump rises about 20 pixels in 14 frames and
// the jet's about 53 in 23.
constexpr int32_t kPlainJump = -755, kJetJump = -1203;
constexpr int32_t kCeilingBump = 76;
// A plan still in the air after this many frames counts as never landing, which also ends a fall
// that wraps round the level for ever.
constexpr int kMaxFrames = 200;
constexpr world::CellKind kSpikeBlock = 10;  // solid, hurts from every side
constexpr world::CellFlags kHurts = world::cfHurtsBelowFeet | world::cfHurtsSide | world::cfHurtsAbove;

// Stops exactly at the target, so a speed does not swing back and forth around it.
int32_t approach(int32_t v, int32_t target, int32_t step) {
    if (v < target) return std::min(v + step, target);
    if (v > target) return std::max(v - step, target);
    return v;
}

// f counts the frames in the air. Pattern 1 steers and then lets go, 2 rises straight before it
// steers, 3 goes out and comes back, and the default steers all the way.
int32_t airDir(const Plan& p, int32_t f) {
    switch (p.airPattern) {
    case 1: return f < 10 ? p.dir : 0;
    case 2: return f < 12 ? 0 : p.dir;
    case 3: return f < 14 ? p.dir : -p.dir;
    default: return p.dir;
    }
}

struct Grid {
    // Targets by 64-px bucket, so each frame tests a few boxes.
    int32_t bucketsX = 1, bucketsY = 1;
    // Row by row, the indices of the targets overlapping each bucket; a large target is listed in
    // several. The Grid keeps only a pointer to the check, which must outlive it.
    std::vector<std::vector<int32_t>> buckets;
    const levelchecks::LevelCheck* check = nullptr;
    const BodySeen* seen = nullptr;  // told every place the body passes

    void build(const levelchecks::LevelCheck& c, int32_t w, int32_t h) {
        check = &c;
        bucketsX = w / 64 + 1;
        bucketsY = h / 64 + 1;
        buckets.assign(static_cast<size_t>(bucketsX * bucketsY), {});
        for (int32_t i = 0; i < c.targetCount; ++i) {
            const auto& t = c.targets[i];
            // Right and bottom are exclusive, hence the - 1: a target from x 60 to 130 goes into
            // buckets 0, 1 and 2, one from 0 to 64 into bucket 0 alone.
            for (int32_t by = std::max(0, t.top / 64); by <= std::min(bucketsY - 1, (t.bottom - 1) / 64); ++by)
                for (int32_t bx = std::max(0, t.left / 64); bx <= std::min(bucketsX - 1, (t.right - 1) / 64); ++bx)
                    buckets[static_cast<size_t>(by * bucketsX + bx)].push_back(i);
        }
    }

    // Only ever sets flags, so a caller that wants the touches of one flight must clear them
    // first. Boxes that merely share an edge do not touch.
    void touch(const Body& b, std::vector<bool>& reached) const {
        const int32_t l = b.x >> 8, t = b.y >> 8, r = l + b.w, bt = t + b.h;
        if (seen && *seen) (*seen)(l, t);
        for (int32_t by = std::max(0, t / 64); by <= std::min(bucketsY - 1, (bt - 1) / 64); ++by)
            for (int32_t bx = std::max(0, l / 64); bx <= std::min(bucketsX - 1, (r - 1) / 64); ++bx)
                for (int32_t i : buckets[static_cast<size_t>(by * bucketsX + bx)]) {
                    const auto& tg = check->targets[i];
                    if (r > tg.left && l < tg.right && bt > tg.top && t < tg.bottom) reached[static_cast<size_t>(i)] = true;
                }
    }
};

bool inNoJet(const levelchecks::LevelCheck& c, const Body& b) {
    // The middle of the body decides. The searches ask this once for each standing place, so the
    // whole hop goes by where it begins.
    const int32_t cx = (b.x >> 8) + kBodyW / 2, cy = (b.y >> 8) + kBodyH / 2;
    for (int32_t i = 0; i < c.noJetCount; ++i) {
        const auto& r = c.noJet[i];
        if (cx >= r.left && cx < r.right && cy >= r.top && cy < r.bottom) return true;
    }
    return false;
}

// The player wraps at the level's edges, as in the game.
void wrap(Body& body, int32_t levelW, int32_t levelH) {
    // The top-left corner decides, so a body can hang over the right or bottom edge before it
    // wraps. A left edge at pixel -1 comes back at levelW - 1.
    if (body.x < 0) body.x += levelW << 8;
    if ((body.x >> 8) >= levelW) body.x -= levelW << 8;
    if (body.y < 0) body.y += levelH << 8;
    if ((body.y >> 8) >= levelH) body.y -= levelH << 8;
}

// The belts' push under a body standing on the floor, probed as the
// player's frame does: at the feet's corners, or a little in from them
// when both stand on something solid.
int32_t beltPush(const Body& b) {
    // Rounds up to the first row wholly below the body: feet at 124.0 probe row 124, feet at 124.5
    // row 125. right is the last column the body covers.
    const int32_t y = (b.y + b.h * 256 + 255) >> 8, left = b.x >> 8, right = (b.x + b.w * 256 - 256) >> 8;
    const world::CellFlags l = world::collidePoint({left, y}), r = world::collidePoint({right, y});
    if (!(l & world::cfSolid) || !(r & world::cfSolid)) return world::getConveyorVel(l, r).push;
    return world::getConveyorVel(world::collidePoint({left + 3, y}), world::collidePoint({left + b.w - 4, y})).push;
}

// Flies one plan from a standing place; returns where it ends standing, or
// false when the player gets hurt, drowns or never lands. With `toRest` the
// keys are let go where the plan ends and the player slows to a stop first,
// so that the next plan starts from rest.
bool fly(Body body, const Plan& plan, const Grid& grid, std::vector<bool>& reached, int32_t levelW, int32_t levelH,
         Stand& out, std::vector<uint8_t>* keys = nullptr, bool toRest = false, bool belts = false,
         std::vector<Stand>* flown = nullptr) {
    // What the belts add to the speed across (as the player's knockback):
    // one who stood on a belt starts at its full push.
    int32_t beltVx = belts ? 256 * beltPush(body) : 0;
    bool jumpHeld = false;
    int32_t vx = plan.startVx, vy = 0;
    // canJump is the one jump a flight has, spent either from the floor or by the jet in a fall.
    // jumped and leftGround stay set, so the next contact with a floor is known to be the landing.
    bool onFloor = true, canJump = true, jumped = false, leftGround = false, released = false, stopping = false;
    int32_t airFrame = 0;
    // The order of the steps in a frame shapes the flight. Gravity acts before the move, so a
    // plain jump rises at 704 in its first frame, not 755.
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        const bool walking = frame < plan.walkFrames && !leftGround;
        if (onFloor) {
            // The plan is over once he is back on a floor, or when a walk without a jump has run
            // out. The frame > 0 test gives a plan with neither walk nor jump one frame of
            // movement first.
            if (stopping || jumped || leftGround || (!walking && plan.jump == 0 && frame > 0)) {
                if (!toRest || vx == 0) {
                    out = {body.x >> 8, (body.y >> 8) + body.h};
                    return true;
                }
                // From here no direction is held and no jump starts, but the frames go on until vx
                // is 0. Should he slide off a ledge meanwhile, he must land again before the plan
                // can end.
                stopping = true;
                jumpHeld = false;
            }
            if (!stopping && !walking && plan.jump) {
                vy = plan.jump == 2 ? kJetJump : kPlainJump;
                // Drops the fraction of a pixel, so that each jump from the floor rises from a
                // whole pixel.
                body.y &= ~0xFF;
                jumped = true;
                canJump = onFloor = false;
                airFrame = 0;
                jumpHeld = true;
            }
        } else if (!stopping && plan.jetAfterFall >= 0 && airFrame == plan.jetAfterFall && canJump) {
            // Happens only in a fall off a ledge, since a jump from the floor has already spent
            // canJump.
            vy = kJetJump;
            canJump = false;
            jumpHeld = true;
        }
        const int32_t dir = stopping ? 0 : onFloor ? plan.dir : airDir(plan, airFrame);
        vx = approach(vx, dir * kRunSpeed, onFloor ? kGroundAccel : kAirAccel);
        // Letting go of the jump cuts the rise short, once. With release 5 a plain jump has slowed
        // from -755 to -500 by then and goes on at -250.
        if (!onFloor && plan.release >= 0 && airFrame >= plan.release && vy < 0 && !released) {
            vy /= 2;
            released = true;
            jumpHeld = false;
        }
        // One byte for each frame played, so the length of keys is the length of the hop. The
        // frame that finds the plan finished returns earlier and adds none.
        if (keys) keys->push_back(static_cast<uint8_t>((dir < 0 ? kKeyLeft : dir > 0 ? kKeyRight : 0) | (jumpHeld ? kKeyJump : 0)));
        // Gravity pulls on the floor too: it presses the body down so that moveY reports the floor
        // each frame, and a frame without that report means he has walked off.
        vy = std::min(vy + kGravity, kMaxFall);
        // A belt under the feet pushes (up to a pixel a frame); the push
        // dies away on the floor and, slower, in the air.
        if (belts && onFloor) {
            const int32_t push = beltPush(body), bound = 256 * std::abs(push);
            // Stepping onto a belt with push 1 gives 64, 104, 144, 184, 224 and then 256 over the
            // frames, as 24 is taken off again after each move.
            beltVx = std::clamp(beltVx + 64 * push, -bound, bound);
        }
        const world::CellFlags hx = world::moveX(body, vx + beltVx, world::cfSolid);
        if (hx & world::cfHurtsSide) return false;
        if (hx & world::cfSolid) vx = 0;
        // The sign tells the two contacts apart: a hit while moving up is a ceiling, any other is
        // a floor.
        const int32_t dy = vy;
        const world::CellFlags hy = world::moveY(body, dy, world::cfSolid | world::cfOneWay);
        if ((hy & (world::cfSolid | world::cfOneWay)) && dy < 0) {
            if (hy & world::cfHurtsAbove) return false;
            // A ceiling takes only part of the upward speed, so a fast jump stays pressed against
            // it for some frames before it falls.
            vy += kCeilingBump;
        } else if (hy & (world::cfSolid | world::cfOneWay)) {
            if (hy & world::cfHurtsBelowFeet) return false;
            vy = 0;
            onFloor = true;
        } else if (onFloor) {
            onFloor = false;  // walked off a ledge: the jet still has its jump
            leftGround = true;
            airFrame = 0;
        }
        if (!onFloor) ++airFrame;
        beltVx = approach(beltVx, 0, onFloor ? 24 : 8);
        // Tests the cells the body now overlaps, besides those it ran into. It comes before touch,
        // so a target is not counted in the frame that hurts him.
        if (world::collide(body) & (world::cfLiquid | kHurts)) return false;
        wrap(body, levelW, levelH);
        if (flown) flown->push_back({body.x >> 8, (body.y >> 8) + body.h});
        grid.touch(body, reached);
    }
    return false;
}

// Gives 68 plans with the jet and 30 without. Their order matters: when two plans land on the same
// spot, the search keeps the first.
std::vector<Plan> plans(bool jet) {
    std::vector<Plan> out;
    for (int32_t d : {-1, 1}) {
        out.push_back({.dir = d, .walkFrames = 6});
        // Walks for up to 40 frames and fires the jet k frames into the fall if a ledge comes in
        // that time; otherwise it is just a longer walk.
        if (jet)
            for (int32_t k : {2, 6, 10, 16, 24}) out.push_back({.dir = d, .walkFrames = 40, .jetAfterFall = k});
        for (int32_t jump : {1, 2}) {
            if (jump == 2 && !jet) continue;
            // The second start speed stands for a player already running when he jumps, without
            // flying the run-up.
            for (int32_t vx0 : {0, d * kRunSpeed})
                for (int32_t pat : {0, 1, 3})
                    for (int32_t rel : {-1, 5}) out.push_back({.dir = d, .jump = jump, .startVx = vx0, .airPattern = pat, .release = rel});
            for (int32_t rel : {-1, 5}) out.push_back({.dir = d, .jump = jump, .airPattern = 2, .release = rel});
        }
    }
    return out;
}

// The cells the spawner's hooks write when the level opens, but for the
// blocks the description marks separate (they come and go with a condition).
void applyHooks(const systems::levels::LevelData& level, const levelchecks::LevelCheck& check) {
    auto solid2x2 = [](int64_t cx, int64_t cy) {
        for (int64_t dy = 0; dy < 2; ++dy)
            for (int64_t dx = 0; dx < 2; ++dx) world::cellRef(cx + dx, cy + dy) = 1;
    };
    for (int64_t i = 0; i < level.spawnCount; ++i) {
        const auto& s = level.spawns[i];
        // absent holds indices into the spawn table, so i must be the place in the whole table and
        // not a count of the blocks written.
        if (std::find(check.absent, check.absent + check.absentCount, i) != check.absent + check.absentCount) continue;
        switch (s.kind) {
        case 32:
        case 57:
        case 58:
        // These are placed by the middle of their top-left cell: x 40 gives (40 - 8) >> 4 = 2, so
        // columns 2 and 3 become solid.
        case 59: solid2x2((s.x - 8) >> 4, (s.y - 8) >> 4); break;
        case 75:
            // This kind is placed by the middle of the whole block instead: x 48 gives (48 - 16)
            // >> 4 = 2, again columns 2 and 3.
            if (s.spawnParam & (1u << 30)) solid2x2((s.x - 16) >> 4, (s.y - 16) >> 4);
            break;
        case 67: {
            const int64_t c = (s.x - 8) >> 4, r = (s.y - 8) >> 4;
            // Bit 0 chooses the side: for column 5 the pair is 4 and 5 when it is set, 6 and 7
            // when it is not.
            const int64_t c0 = (s.spawnParam & 1) ? c - 1 : c + 1;
            world::cellRef(c0, r) = world::cellRef(c0 + 1, r) = 98;
            world::cellRef(c0, r + 1) = world::cellRef(c0 + 1, r + 1) = 99;
            break;
        }
        default: break;
        }
    }
}

// The belts run (the world's conveyor mode of the mines) for one search.
struct BeltsRun {
    // Read before the constructor's body changes the mode, and put back by the destructor on every
    // way out of a search. A copy would put it back twice, so copying is deleted.
    uint8_t was = world::state.conveyorMode;
    explicit BeltsRun(bool on) {
        if (on) world::state.conveyorMode = 1;
    }
    BeltsRun(const BeltsRun&) = delete;
    BeltsRun& operator=(const BeltsRun&) = delete;
    ~BeltsRun() { world::state.conveyorMode = was; }
};

}  // namespace

void loadLevel(const systems::levels::LevelData& level, const levelchecks::LevelCheck& check) {
    // The cells must be loaded first, as the hooks then write over some of them.
    world::loadCells(&level);
    applyHooks(level, check);
}

Result explore(const systems::levels::LevelData& level, const levelchecks::LevelCheck& check, bool jetAllowed, bool belts, bool links,
               const BodySeen& onBody) {
    loadLevel(level, check);
    const BeltsRun run(belts);
    Result res;
    res.reached.assign(static_cast<size_t>(check.targetCount), false);
    Grid grid;
    const int32_t w = static_cast<int32_t>(level.width * 16), h = static_cast<int32_t>(level.height * 16);
    grid.build(check, w, h);
    grid.seen = &onBody;
    const auto jetPlans = plans(true), plainPlans = plans(false);

    // Each stand's index in the order found, which is the order searched.
    std::unordered_map<uint64_t, int32_t> seen;
    std::deque<Stand> todo;
    // Places within the same 4 pixels across and at the same height count as one: x 100 to 103
    // share a key, 104 is new. This keeps the search small, and the first place found stands for
    // the rest.
    auto key = [](const Stand& s) { return (static_cast<uint64_t>(static_cast<uint32_t>(s.x >> 2)) << 32) | static_cast<uint32_t>(s.feet); };
    auto found = [&](const Stand& st) {
        // The size is read before the insertion, so a new place gets the next free number. As the
        // queue is first in, first out, that number is also its index in res.stands.
        const auto [it, fresh] = seen.emplace(key(st), static_cast<int32_t>(seen.size()));
        if (fresh) todo.push_back(st);
        return it->second;
    };
    auto settle = [&](Body b) {  // a start drops onto the floor below it
        // Falls 2 pixels a step for at most 240 pixels; a start with no floor in that distance
        // adds no standing place.
        for (int i = 0; i < 120; ++i) {
            const world::CellFlags hy = world::moveY(b, 512, world::cfSolid | world::cfOneWay);
            grid.touch(b, res.reached);
            if (hy & (world::cfSolid | world::cfOneWay)) {
                found(Stand{b.x >> 8, (b.y >> 8) + b.h});
                return;
            }
        }
    };
    for (int32_t i = 0; i < check.startCount; ++i) {
        const auto& s = check.starts[i];
        settle(Body{(s.x - kBodyW / 2) << 8, (s.y - kBodyH / 2) << 8, kBodyW, kBodyH});
    }
    std::vector<bool> touched(res.reached.size());
    // With `links`, what each hop (or standing still) touches is kept with it.
    auto link = [&](int32_t from, int32_t to) {
        Link l{from, to, {}};
        for (size_t i = 0; i < touched.size(); ++i)
            if (touched[i]) {
                res.reached[i] = true;
                l.touched.push_back(static_cast<int32_t>(i));
            }
        res.links.push_back(std::move(l));
    };
    while (!todo.empty()) {
        const Stand st = todo.front();
        todo.pop_front();
        const auto from = static_cast<int32_t>(res.stands.size());
        res.stands.push_back(st);
        const Body start{st.x << 8, (st.feet - kBodyH) << 8, kBodyW, kBodyH};
        std::fill(touched.begin(), touched.end(), false);
        // With links the touches go to a scratch list first, so that link can tell which hop made
        // them.
        grid.touch(start, links ? touched : res.reached);
        if (links) link(from, from);
        const bool jet = jetAllowed && !inNoJet(check, start);
        for (const Plan& p : jet ? jetPlans : plainPlans) {
            Stand end{};
            if (links) std::fill(touched.begin(), touched.end(), false);
            // Without links, targets touched before a flight fails stay marked; with links, only
            // flights that land pass theirs on.
            if (!fly(start, p, grid, links ? touched : res.reached, w, h, end, nullptr, false, belts)) continue;
            const int32_t to = found(end);
            if (links) link(from, to);
        }
    }
    return res;
}

std::vector<Hop> route(const systems::levels::LevelData& level, const levelchecks::LevelCheck& check, Stand from,
                       const levelchecks::Rect& goal, bool jetAllowed, const RouteOptions& options) {
    return routeToAny(level, check, from, std::span(&goal, 1), jetAllowed, options).hops;
}

Way routeToAny(const systems::levels::LevelData& level, const levelchecks::LevelCheck& check, Stand from,
               std::span<const levelchecks::Rect> goals, bool jetAllowed, const RouteOptions& options) {
    loadLevel(level, check);
    const BeltsRun belts(options.belts);
    // Rectangles are in pixels but whole cells are written: 20 to 40 covers columns 1 and 2.
    auto fill = [](std::span<const levelchecks::Rect> rects, world::CellKind kind) {
        for (const levelchecks::Rect& r : rects)
            for (int32_t y = r.top >> 4; y <= (r.bottom - 1) >> 4; ++y)
                for (int32_t x = r.left >> 4; x <= (r.right - 1) >> 4; ++x) world::cellRef(x, y) = kind;
    };
    // These go over the loaded level and must be in place before the first flight. Where
    // rectangles overlap, the later call wins.
    fill(options.shut, 1);
    fill(options.open, 0);
    fill(options.hurt, 3);
    fill(options.deadly, kSpikeBlock);
    std::vector<levelchecks::Target> targets;
    for (const levelchecks::Rect& g : goals) targets.push_back({g.left, g.top, g.right, g.bottom, "goal", "", false});
    // A copy of the check whose targets are the goals, so an index in reached is the number of a
    // goal. targets must not grow after its data pointer is taken.
    levelchecks::LevelCheck only = check;
    only.targets = targets.data();
    only.targetCount = static_cast<int32_t>(targets.size());
    Grid grid;
    const int32_t w = static_cast<int32_t>(level.width * 16), h = static_cast<int32_t>(level.height * 16);
    grid.build(only, w, h);
    // Every hop starts from rest, as a player who stops between hops: no
    // plan that begins at full speed, but a run-up before the jump instead.
    // The keys are played in the game, where a jump from the floor with the
    // jetpack is always the jet's: the plain jump is flown only without it.
    auto fromRest = [](bool jet) {
        std::vector<Plan> out;
        for (const Plan& p : plans(jet))
            if (p.startVx == 0 && !(jet && p.jump == 1)) out.push_back(p);
        for (int32_t d : {-1, 1})
            for (int32_t jump = jet ? 2 : 1; jump <= (jet ? 2 : 1); ++jump)
                for (int32_t run : {6, 12, 18, 24})
                    for (int32_t rel : {-1, 5}) out.push_back({.dir = d, .walkFrames = run, .jump = jump, .release = rel});
        return out;
    };
    const auto jetPlans = fromRest(true), plainPlans = fromRest(false);
    auto key = [](const Stand& s) { return (static_cast<uint64_t>(static_cast<uint32_t>(s.x >> 2)) << 32) | static_cast<uint32_t>(s.feet); };

    std::unordered_map<uint64_t, Hop> cameBy;  // each stand found, with the hop that found it first
    std::deque<Stand> todo{from};
    // The start leads back to itself, which marks the end of the trail in path.
    cameBy[key(from)] = Hop{from, {}, from, {}};
    std::vector<bool> reached(targets.size(), false);
    auto any = [&] { return std::find(reached.begin(), reached.end(), true) != reached.end(); };
    // Follows cameBy back from end to the start and turns the hops round. The last hop is passed
    // in because it need not be in cameBy. It reads the goal from reached, so it must be called
    // before the flags are cleared again.
    auto path = [&](Stand end, Hop last) {
        std::vector<Hop> out{std::move(last)};
        for (Stand at = end; !(at == from);) {
            const Hop& back = cameBy.at(key(at));
            if (back.from == at) break;
            out.push_back(back);
            at = back.from;
        }
        const int goal = static_cast<int>(std::find(reached.begin(), reached.end(), true) - reached.begin());
        return Way{goal, std::vector<Hop>(out.rbegin(), out.rend())};
    };
    while (!todo.empty()) {
        const Stand st = todo.front();
        todo.pop_front();
        const Body start{st.x << 8, (st.feet - kBodyH) << 8, kBodyW, kBodyH};
        std::fill(reached.begin(), reached.end(), false);
        grid.touch(start, reached);
        // Already standing in a goal: the way ends with a hop that has no keys, which keeps it
        // from being empty and read as no way.
        if (any()) return path(st, Hop{st, {}, st, {}});
        const bool jet = jetAllowed && !inNoJet(check, start);
        for (const Plan& p : jet ? jetPlans : plainPlans) {
            Stand end{};
            std::vector<uint8_t> keys;
            std::vector<Stand> flown;
            std::fill(reached.begin(), reached.end(), false);
            // A goal touched in a flight that ends hurt or never lands does not count, as the
            // flight is dropped here.
            if (!fly(start, p, grid, reached, w, h, end, &keys, true, options.belts, options.flown ? &flown : nullptr)) continue;
            Hop hop{st, p, end, std::move(keys), std::move(flown)};
            // With standIn, passing through is not enough; the landing is queued, and the test at
            // the top of the loop accepts it if it lies in a goal.
            if (any() && !options.standIn) return path(st, std::move(hop));
            // Wants a cell under the middle of the feet, which rules out standing on a ledge by
            // the body's edge. feet is the first row below the body, so feet 160 looks at cell row
            // 10. A hop returned just above is not held to this.
            if (options.firmLandings && world::cellAt((end.x + kBodyW / 2) >> 4, end.feet >> 4) == 0) continue;
            if (options.firmLandings && options.firmOffSpikes &&
                (world::flagsAt((end.x + kBodyW / 2) >> 4, end.feet >> 4) & kHurts))
                continue;
            if (cameBy.emplace(key(end), hop).second) todo.push_back(end);
        }
    }
    return {};
}

// Holds one direction without jumping and calls step after each frame. Only harm, a wall on the
// floor or step returning false ends it, so step must stop a walk that could go on round the
// level.
Walked walk(Stand from, int32_t dir, const std::function<bool(const Stand& at, int32_t vx, bool onFloor)>& step) {
    // Uses the level that is loaded already, with the cells an earlier search has changed; it
    // loads none itself.
    const int32_t levelW = static_cast<int32_t>(world::state.width * 16), levelH = static_cast<int32_t>(world::state.height * 16);
    constexpr world::CellFlags kFloor = world::cfSolid | world::cfOneWay;
    Body body{from.x << 8, (from.feet - kBodyH) << 8, kBodyW, kBodyH};
    int32_t vx = 0, vy = 0;
    bool onFloor = true;
    auto at = [&] { return Stand{body.x >> 8, (body.y >> 8) + body.h}; };
    for (;;) {
        vx = approach(vx, dir * kRunSpeed, onFloor ? kGroundAccel : kAirAccel);
        vy = std::min(vy + kGravity, kMaxFall);
        const int32_t before = body.x >> 8;
        const world::CellFlags hx = world::moveX(body, vx, world::cfSolid);
        if (hx & world::cfHurtsSide) return {WalkEnd::hurt, at()};
        // vy is never negative here, so a contact is always a floor and needs no ceiling case.
        const world::CellFlags hy = world::moveY(body, vy, kFloor);
        if ((hy & kFloor) && (hy & world::cfHurtsBelowFeet)) return {WalkEnd::hurt, at()};
        if (hy & kFloor) vy = 0;
        // the floor under his feet, or within the pixel gravity has yet to cross
        onFloor = (hy & kFloor) || (world::collideY(body, 256) & kFloor);
        if (world::collide(body) & (world::cfLiquid | kHurts)) return {WalkEnd::hurt, at()};
        // on the floor, pressed against something solid and not a pixel on: he stays there
        if (onFloor && (hx & world::cfSolid) && (body.x >> 8) == before) return {WalkEnd::stopped, at()};
        if (hx & world::cfSolid) vx = 0;
        // Comes after the comparison with before, so that a jump to the other edge is not taken
        // for movement.
        wrap(body, levelW, levelH);
        if (!step(at(), vx, onFloor)) return {WalkEnd::ended, at()};
    }
}

Verdict check(const systems::levels::LevelData& level, const levelchecks::LevelCheck& c) {
    Result first = explore(level, c, c.jet);
    Verdict v{std::move(first.reached), std::move(first.stands), {}};
    bool wantsJet = false;
    // A second search is needed only when the level is built for the plain jump and some target is
    // kept for the jetpack.
    for (int32_t i = 0; i < c.targetCount; ++i) wantsJet |= c.targets[i].jet && !c.jet;
    if (!wantsJet) return v;
    Result second = explore(level, c, true);
    // Only the targets marked for the jet take the second result. Any other that just the jetpack
    // reaches stays unreached, as the level promises it to the plain jump.
    for (int32_t i = 0; i < c.targetCount; ++i)
        if (c.targets[i].jet) v.reached[static_cast<size_t>(i)] = second.reached[static_cast<size_t>(i)];
    v.jetStands = std::move(second.stands);
    return v;
}

}  // namespace levelreach
