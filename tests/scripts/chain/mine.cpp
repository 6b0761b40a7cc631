#include "tests/scripts/chain/mine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "systems/leveldata.h"
#include "systems/lunarmine.h"
#include "systems/player.h"
#include "tools/levels/reach/traversal.h"

namespace chain {

namespace {

namespace lv = systems::levels;
using levelchecks::Rect;

constexpr int kBodyW = 14, kBodyH = 27;
constexpr int kDead = 2;  // the player's mode
constexpr int kHalls = 24;
constexpr uint16_t kRobotKind = 66, kShardKind = 38, kPickupKind = 33, kShardrockKind = 57, kDripperKind = 106;
constexpr unsigned kFirstPart = 15, kLastPart = 19;
// The mines' galleries: the first floor's top row, then one every 16 rows.
constexpr int kFirstFloorRow = 12, kGalleryRows = 16, kGalleries = 15;
constexpr uint8_t kFirstMarker = 126, kLastDrawnMarker = 128;
constexpr uint8_t kEmptyCell = 0, kSpikeCell = 3;

bool overlaps(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
// Whether the body's feet stand in the rectangle (its bottom edge included).
bool feetIn(const Rect& body, const Rect& r) {
    return r.left < body.right && body.left < r.right && r.top <= body.bottom && body.bottom <= r.bottom;
}
Rect bodyOf(const Seen& s) {
    const int left = s.x - kBodyW / 2, top = s.y - kBodyH / 2;
    return {left, top, left + kBodyW, top + kBodyH};
}
int feetOf(const Seen& s) { return s.y - kBodyH / 2 + kBodyH; }
// The gallery a place belongs to, by its bottom (a standing body's feet): a
// gallery reaches from just under one floor down to the top of its own.
int galleryOf(int bottom) { return (bottom / 16 - kFirstFloorRow + kGalleryRows - 2) / kGalleryRows; }
int floorRow(int gallery) { return kFirstFloorRow + gallery * kGalleryRows; }

// The belts' cells (pushing right, left, right twice as hard, left twice as hard).
bool isBelt(uint8_t k) { return k == 38 || k == 53 || k == 68 || k == 83; }

bool still(const Seen& s) {
    return s.level >= 0 && !s.has(Seen::bScript) && !s.has(Seen::bLocked) && !s.has(Seen::bChanging) &&
           s.has(Seen::bFloor) && s.vx == 0;
}

// A piece of ore: a marker of the mine's cells (a rock standing on a floor)
// or a shard rock on a shelf; a den's plug is drilled from the side.
struct Ore {
    Rect block;
    bool drilled = false;
    int den = -1;  // the part (index into the things) whose den it plugs
    bool fromLeft = true;  // a plug: the side the player drills it from
    bool skip = false;     // out of the drill's reach: left standing
    int tries = 0;
    int replans = 0;
};
// A loose shard or a bomb part, taken once touched.
struct Thing {
    Rect box;
    bool taken = false;
    bool part = false;
    bool skip = false;  // never found where it lies: left for the next gallery
    int tries = 0;
    int replans = 0;
};

class Shift {
public:
    Shift(Player& p, int mine, uint32_t quota, Short orElse, ShiftOptions options)
        : p_(p), mine_(mine), quota_(quota), options_(options), level_(*lv::levelList[mine]), check_(levelchecks::levelChecks[mine]),
          width_(static_cast<int>(level_.width) * 16),
          outWithParts_(orElse == Short::outWithParts && !on("CHAIN_MINE_PLAY_ON")),
          shortWithParts_(orElse == Short::shortWithParts || (orElse == Short::outWithParts && on("CHAIN_MINE_PLAY_ON"))) {
        flight_ = flight_ || options_.dropsAlongThePath || options_.pathForTheWait;
        timed_ = options_.timedDrops || on("CHAIN_TIMED_DROPS");
        hero_ = static_cast<const systems::player::State*>(p_.symbol("_ZN7systems6player5stateE"));
        read();
    }

    bool run();

private:
    void read();
    void findDeadEnds();
    bool settle();
    bool follow(const std::vector<levelreach::Hop>& hops);
    void touch(const Seen& s);
    bool drillDown(Ore& ore);
    bool drillPlug(Ore& ore);
    bool stepOnto(const Ore& ore);
    bool waitForDrops(const levelreach::Hop& hop);
    void waitForCreatures(const levelreach::Hop& hop);
    bool dropMeetsTheFall(const Seen& s, const levelreach::Hop& hop, const std::vector<int>& path) const;
    bool dropMeetsTheHop(const Seen& s, const levelreach::Hop& hop) const;
    bool landsIn(int x, int y) const;
    void stay();
    Keys holdAt(const Seen& s, int x) const;
    int beltPushUnder(const Seen& s) const;
    int wrapped(int dx) const { return ((dx % width_) + width_ + width_ / 2) % width_ - width_ / 2; }
    bool alignTo(const levelreach::Stand& at);
    bool dropFalling(const Seen& s, int left, int right) const;
    bool edgeAhead(const Seen& s, bool toRight) const;
    bool solidAt(int x, int y) const;
    // The mine's cell at a point (pixels; the mine wraps both ways).
    uint8_t cellAt(int x, int y) const {
        return level_.cells[(((y >> 4) & (level_.height - 1)) * level_.width) + ((x >> 4) & (level_.width - 1))];
    }
    int landingFeet(const levelreach::Hop& hop, size_t next, int dir) const;
    Keys threaded(const levelreach::Hop& hop, size_t at, Keys planned) const;
    std::string tally() const;
    bool onBelt(const Seen& s) const;
    bool underStrip(const levelreach::Stand& at) const;
    void restOnBelt();
    std::string leftIn(int gallery) const;
    levelreach::Way way(const std::vector<Rect>& goals, bool standIn = false);
    levelreach::Way way(const std::vector<Rect>& goals, const std::vector<bool>& standIn);

    Player& p_;
    int mine_;
    uint32_t quota_;
    ShiftOptions options_;
    const lv::LevelData& level_;
    const levelchecks::LevelCheck& check_;
    int width_;
    std::vector<Ore> ores_;
    std::vector<Thing> things_;
    bool trace_ = on("CHAIN_HOPS");
    int stayX_ = -1;  // where the last frame of waiting began
    int anchor_ = -1;  // where a wait on a belt holds him
    bool cornered_ = false;  // a creature came for him where he could flee no further: down at once
    int fleeing_ = -1;  // the gallery he leaves so, without waiting for creatures
    std::vector<std::pair<int, int>> hanging_;  // where the creatures were at the last look
    // The options' belt hold (or, for development, CHAIN_BELT_HOLD set).
    bool beltHold_ = options_.beltHold || on("CHAIN_BELT_HOLD");
    std::vector<Rect> drips_;  // under each dripping roof, down to the floor the drops burst on
    // A dripping roof as its drops come: the strip's left and width, the
    // drops' top, the deepest floor one of them falls to, and the fewest
    // frames between two of its drops.
    struct Strip {
        int left, width, top, floor, gap;
    };
    std::vector<Strip> strips_;
    // The drops timed (timedDrops, or CHAIN_TIMED_DROPS for development):
    // the hops are flown as the way has them, so the drops' columns are no
    // walls to the way either (dripsUntouched).
    bool timed_ = false;
    // downFromUnderADrop (or, for development, CHAIN_DOWN_FROM_UNDER set).
    bool downFromUnder_ = options_.downFromUnderADrop || on("CHAIN_DOWN_FROM_UNDER");
    std::vector<Rect> spikeSides_;  // the floor cells beside spikes
    std::vector<Rect> beltBySpikes_;  // the belts' cells beside spikes
    // The gallery a piece of ore is drilled in. With CHAIN_ORE_BY_TOP, where
    // he stands on it: ore sunk in a floor's row (its foot under the floor)
    // is the gallery above's, not the one under it, out of reach from there.
    bool oreByTop_ = on("CHAIN_ORE_BY_TOP");
    int galleryOfOre(const Ore& o) const { return galleryOf(oreByTop_ && o.den < 0 ? o.block.top : o.block.bottom); }
    std::vector<Rect> beltLips_;  // the belts' cells at a drop's mouth
    // With keepOffLips (or, for development, CHAIN_KEEP_OFF_LIPS set): where no way keeps every margin, one that still
    // keeps off the belts' lips (landing on one he is carried down the drop
    // before the next hop) is sought before one that keeps none.
    bool keepOffLips_ = options_.keepOffLips || on("CHAIN_KEEP_OFF_LIPS");
    std::vector<Rect> deadEnds_;  // floor cells of the places with no way on down to the shaft's bottom
    // The options' dead ends kept out of (or, for development, CHAIN_DEAD_ENDS
    // set): mine 4's twelfth gallery, left of its pyramid, say.
    bool deadEndsOff_ = options_.deadEnds || on("CHAIN_DEAD_ENDS");
    // The options' short steps from under a drop's edge (or, for development, CHAIN_SHORT_STEP set).
    bool shortStep_ = options_.shortStepFromDrops || on("CHAIN_SHORT_STEP");
    // The options' landings held on belts (or, for development, CHAIN_HOLD_LANDING set).
    bool holdLanding_ = options_.holdTheLanding || on("CHAIN_HOLD_LANDING");
    // The options' long falls steered (or, for development, CHAIN_THREAD_HOLES set).
    bool threadHoles_ = options_.threadTheHoles || on("CHAIN_THREAD_HOLES");
    // For development (CHAIN_MINE_SHORT set): a shift that ends short of its
    // quota (at the shaft's bottom, or dead) counts, so that the chapters
    // after it can be played while the driver does not meet every quota; the
    // test that plays it fails all the same (a weakening switch, chain.h).
    bool shortCounts_ = on("CHAIN_MINE_SHORT");
    bool toBottom_ = false;  // a way to the shaft's bottom is sought
    // Out with the day's parts, short of the quota (a chapter's choice where
    // the story needs only the parts). For development (CHAIN_MINE_PLAY_ON
    // set), such a shift plays on for its quota instead and counts as
    // shortWithParts: how far the driver gets.
    bool outWithParts_;
    bool shortWithParts_;  // short of the quota, alive with the parts, counts
    std::string diedAt_;  // where he died, for the failure
    // For development (CHAIN_BELTS set): the ways fly the belts' push and
    // are planned again wherever a belt has carried him; landings keep off
    // spike cells, a step a cell down is no ledge to the drops' wait, and
    // that wait follows the hop's own path. Not yet as good as without over
    // the days' shifts; never set in CI.
    bool belts_ = on("CHAIN_BELTS");
    bool beltSearch_ = belts_ || beltHold_;
    bool spikesOff_ = belts_;
    bool steps_ = belts_;
    bool flight_ = belts_;
    bool replan_ = false;  // carried on by a belt: the way is planned again from where he is
    const systems::player::State* hero_ = nullptr;  // the player's public state: where he flies, how fast
    std::vector<Rect> robots_;  // where the walking robots start their rounds
    std::vector<Rect> stuckAt_;  // floor cells a jump was held at by the drill (backOffWhenStuck)
    std::map<std::pair<int, int>, int> sentBackFrom_;  // hop starts the drops sent him back from, how often (downFromUnderADrop)
    // With takeUpHere (or, for development, CHAIN_TAKE_UP_HERE set): what lies under the gallery's floor, kept out of the
    // ways while one that stays up is sought.
    std::vector<Rect> below_;
    levelreach::Stand fromThere_{-1, -1};  // way() from here instead of where he stands
    bool bareWay_ = false;  // the last way() found keeps no margins (from spikes, belts' lips)
    bool backOffNow_ = false;  // the way followed is played with backOffWhenStuck
    // Whether the next gallery's pickings are out of reach, but for ways
    // that keep no margins, from where a way lands.
    bool cutOff(const levelreach::Stand& at, int gallery);
    bool downToPickings_ = options_.downToPickings || on("CHAIN_DOWN_TO_PICKINGS");
    // A gallery's loose shards and the tops of its ore (not den plugs), and
    // which are stood in.
    std::pair<std::vector<Rect>, std::vector<bool>> pickingsIn(int gallery) const;
    bool takeUpHere_ = options_.takeUpHere || on("CHAIN_TAKE_UP_HERE");
};

void Shift::read() {
    auto cell = [&](int64_t c, int64_t r) {
        return level_.cells[((r & (level_.height - 1)) * level_.width) + (c & (level_.width - 1))];
    };
    for (int64_t r = 1; r < level_.height; ++r)
        for (int64_t c = 0; c < level_.width; ++c) {
            const uint8_t k = cell(c, r);
            if (k < kFirstMarker || k > kLastDrawnMarker) continue;
            const Rect block{static_cast<int>(c * 16), static_cast<int>(r * 16), static_cast<int>(c * 16 + 32),
                             static_cast<int>(r * 16 + 32)};
            ores_.push_back({block});
        }
    // A landing comes out a few pixels off the traversal's now and then:
    // beside spikes, that is on them. The floor cells beside spikes (and
    // the belts, which carry him on) count as spikes for the way (a cell's
    // margin).
    constexpr uint8_t kSpikes = 3, kSolid = 1;
    for (int64_t r = 1; r < level_.height; ++r)
        for (int64_t c = 0; c < level_.width; ++c) {
            if (cell(c, r) != kSpikes) continue;
            for (int64_t side : {c - 1, c + 1})
                if (cell(side, r) == kSolid || isBelt(cell(side, r))) {
                    const int x = static_cast<int>((side & (level_.width - 1)) * 16), y = static_cast<int>(r * 16);
                    spikeSides_.push_back({x, y, x + 16, y + 16});
                    if (isBelt(cell(side, r))) beltBySpikes_.push_back({x, y, x + 16, y + 16});
                }
        }
    // So does a belt's end at a drop's mouth: a hop from a belt starts at
    // the belt's speed and one onto it lands where it carries him.
    for (int64_t r = 1; r < level_.height; ++r)
        for (int64_t c = 0; c < level_.width; ++c)
            if (isBelt(cell(c, r)) && (cell(c - 1, r) == kEmptyCell || cell(c + 1, r) == kEmptyCell)) {
                const int x = static_cast<int>((c & (level_.width - 1)) * 16), y = static_cast<int>(r * 16);
                spikeSides_.push_back({x, y, x + 16, y + 16});
                beltLips_.push_back({x, y, x + 16, y + 16});
            }
    for (int64_t i = 0; i < level_.spawnCount; ++i) {
        const lv::SpawnInfo& s = level_.spawns[i];
        const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
        if (s.kind == kShardKind) {
            things_.push_back({{x - 6, y - 6, x + 6, y + 6}});
        } else if (s.kind == kPickupKind) {
            const unsigned pickup = s.spawnParam >> 2 & 0xFF;
            if (pickup >= kFirstPart && pickup <= kLastPart) things_.push_back({{x - 8, y - 8, x + 8, y + 8}, false, true});
        } else if (s.kind == kDripperKind) {
            // The strip's width, centred on its point; the drops fall from
            // it to the first floor under its middle.
            const int w = static_cast<int>(s.spawnParam & 0x7FF), left = x - w / 2;
            int floor = y;
            while (floor < static_cast<int>(level_.height) * 16 && cell(x >> 4, floor >> 4) == 0) floor += 16;
            drips_.push_back({left - 4, y, left + w + 4, floor & ~15});
            // Its drops start at its top, between 8 pixels in from either
            // side; a new one comes once its countdown (11 a frame) has run
            // down from at least the interval.
            const int h = static_cast<int>(s.spawnParam >> 16 & 0xFFF), top = y - h / 2;
            int deepest = top;
            for (int px = left + 5; px < left + w - 5; ++px) {
                int f = top + 16;
                while (f < static_cast<int>(level_.height) * 16 && !landsIn(px, f)) f += 16;
                deepest = std::max(deepest, f & ~15);
            }
            const int interval = std::max(200, 20000 / std::max(w, 1));
            strips_.push_back({left, w, top, deepest, (interval + 10) / 11});
        } else if (s.kind == kRobotKind) {
            robots_.push_back({x - 40, y - 24, x + 40, y + 16});
        } else if (s.kind == kShardrockKind) {
            ores_.push_back({{x - 16, y - 16, x + 16, y + 16}});
        }
    }
    // Each part's den: the ore level with it, nearest along the row (the
    // mine wraps), plugs its mouth.
    for (size_t t = 0; t < things_.size(); ++t) {
        if (!things_[t].part) continue;
        const int px = (things_[t].box.left + things_[t].box.right) / 2, py = (things_[t].box.top + things_[t].box.bottom) / 2;
        int best = -1, bestDistance = width_;
        for (size_t o = 0; o < ores_.size(); ++o) {
            const Rect& b = ores_[o].block;
            if (py < b.top || py >= b.bottom) continue;
            const int ox = (b.left + b.right) / 2;
            const int d = ((px - ox) % width_ + width_ + width_ / 2) % width_ - width_ / 2;
            if (std::abs(d) < std::abs(bestDistance)) {
                best = static_cast<int>(o);
                bestDistance = d;
            }
        }
        if (best >= 0) {
            ores_[static_cast<size_t>(best)].den = static_cast<int>(t);
            ores_[static_cast<size_t>(best)].fromLeft = bestDistance > 0;
        }
    }
    if (deadEndsOff_) findDeadEnds();
}

// The places a drop leads into but none leads on from, down to the shaft's
// bottom (with the ore standing, the belts running): a pocket the way keeps
// out of, as a player who has seen the gallery below does.
void Shift::findDeadEnds() {
    std::vector<uint8_t> cells(level_.cells, level_.cells + static_cast<size_t>(level_.width * level_.height));
    auto at = [&](int64_t c, int64_t r) -> uint8_t& {
        return cells[static_cast<size_t>(((r & (level_.height - 1)) * level_.width) + (c & (level_.width - 1)))];
    };
    for (const Ore& o : ores_)
        for (int y = o.block.top; y < o.block.bottom; y += 16)
            for (int x = o.block.left; x < o.block.right; x += 16) at(x >> 4, y >> 4) = 1;
    lv::LevelData mine = level_;
    mine.cells = cells.data();
    const levelreach::Result res = levelreach::explore(mine, check_, false, true, true);
    const size_t n = res.stands.size();
    std::vector<std::vector<int32_t>> from(n);
    for (const levelreach::Link& l : res.links)
        if (l.from != l.to) from[static_cast<size_t>(l.to)].push_back(l.from);
    std::vector<bool> on(n, false);
    std::vector<int32_t> todo;
    const int bottom = (floorRow(kGalleries - 1) + 3) * 16;
    for (size_t i = 0; i < n; ++i)
        if (res.stands[i].feet >= bottom) {
            on[i] = true;
            todo.push_back(static_cast<int32_t>(i));
        }
    while (!todo.empty()) {
        const int32_t v = todo.back();
        todo.pop_back();
        for (int32_t u : from[static_cast<size_t>(v)])
            if (!on[static_cast<size_t>(u)]) {
                on[static_cast<size_t>(u)] = true;
                todo.push_back(u);
            }
    }
    // A floor cell is a dead end's where only such places stand on it.
    std::vector<int> cell(static_cast<size_t>(level_.width * level_.height), 0);  // 1 dead, 2 on
    for (size_t i = 0; i < n; ++i) {
        const levelreach::Stand& st = res.stands[i];
        const int64_t c = ((st.x + kBodyW / 2) >> 4) & (level_.width - 1), r = (st.feet >> 4) & (level_.height - 1);
        int& k = cell[static_cast<size_t>(r * level_.width + c)];
        k |= on[i] ? 2 : 1;
    }
    for (int64_t r = 0; r < level_.height; ++r)
        for (int64_t c = 0; c < level_.width; ++c)
            if (cell[static_cast<size_t>(r * level_.width + c)] == 1) {
                const int x = static_cast<int>(c * 16), y = static_cast<int>(r * 16);
                deadEnds_.push_back({x, y, x + 16, y + 16});
                if (trace_) std::cout << "[ shift    ] a dead end's floor at " << x << ", " << y << "\n";
            }
}

bool Shift::settle() {
    return p_.until(
        3000, [](const Seen&) -> Keys { return 0; },
        [&](const Seen& s) { return still(s) || s.mode == kDead || (s.level >= 0 && s.level != mine_); });
}

void Shift::touch(const Seen& s) {
    Rect b = bodyOf(s);
    b.left -= 2;
    b.right += 2;
    b.top -= 2;
    b.bottom += 2;
    for (Thing& t : things_)
        if (!t.taken && overlaps(b, t.box)) t.taken = true;
}

levelreach::Way Shift::way(const std::vector<Rect>& goals, bool standIn) {
    const Seen s = p_.seen();
    std::vector<Rect> shut, open;
    for (const Ore& o : ores_) (o.drilled ? open : shut).push_back(o.block);
    // A warder on his round stands in the way like a wall (he pushes the
    // player back); he walks on, so the way is planned again hop by hop.
    // Never over the cells of his own body (the way would start in a wall).
    // (Or from a place he is not at yet: fromThere_.)
    const levelreach::Stand from = fromThere_.x >= 0 ? fromThere_ : levelreach::Stand{s.x - kBodyW / 2, feetOf(s)};
    const Rect body{from.x, from.feet - kBodyH, from.x + kBodyW, from.feet};
    bareWay_ = false;
    auto clipped = [&](Rect r) {
        if (r.left + r.right >= body.left + body.right)
            r.left = std::max(r.left, ((body.right - 1) / 16 + 1) * 16);
        else
            r.right = std::min(r.right, body.left / 16 * 16);
        return r;
    };
    for (Rect r : p_.blockers()) {
        r.left -= 6;
        r.right += 6;
        r = clipped(r);
        if (r.left < r.right) shut.push_back(r);
    }
    // Under a dripping roof one drop kills a prisoner: the way keeps out
    // from under the drips where it can, and goes under them only where
    // there is no other.
    std::vector<Rect> dry = shut, dripColumns, walled = shut;
    for (const Rect& d : drips_) {
        // Never over his own body's cells, where he stands under one now.
        const bool level = d.top < body.bottom && body.top < d.bottom;
        const Rect r = level ? clipped(d) : d;
        if (r.left < r.right) (options_.dripsUntouched || timed_ ? dripColumns : dry).push_back(r);
        if (r.left < r.right) walled.push_back(r);
    }
    // The spikes' margin, but not under his feet; and the shaft's bottom
    // under the last gallery, which ends the shift short of the quota.
    const Rect bottom{0, (floorRow(kGalleries - 1) + 3) * 16, width_, static_cast<int>(level_.height) * 16};
    std::vector<Rect> hurt = below_;
    if (!toBottom_) hurt.push_back(bottom);
    // (Out of a dead end, unless he stands in one already.)
    bool inDeadEnd = false;
    for (const Rect& r : deadEnds_)
        if (feetIn(body, r)) inDeadEnd = true;
    if (!inDeadEnd) hurt.insert(hurt.end(), deadEnds_.begin(), deadEnds_.end());
    for (const std::vector<Rect>* kept : {&spikeSides_, &stuckAt_})
        for (const Rect& r : *kept)
            if (!feetIn(body, r)) hurt.push_back(r);
    // The creatures about (a touch kills a prisoner): the way keeps clear
    // of where they are now, where it can.
    {
        std::vector<Rect> wary = hurt;
        for (int i = 0; i < s.thingCount; ++i) {
            const Seen::Thing& t = s.things[static_cast<size_t>(i)];
            if (t.what != Seen::Thing::creature) continue;
            for (int x : {t.x, t.x - width_, t.x + width_}) {
                const Rect r{x - t.w / 2 - 10, t.y - t.h / 2 - 10, x + t.w - t.w / 2 + 10, t.y + t.h - t.h / 2 + 10};
                if (!overlaps(r, body) && r.right > 0 && r.left < width_) wary.push_back(r);
            }
        }
        // (With the belt hold, a creature that hangs where it hung at the
        // last look, above him, wakes when he passes under it: the way keeps
        // from under it.)
        if (beltHold_) {
            std::vector<std::pair<int, int>> now;
            for (int i = 0; i < s.thingCount; ++i) {
                const Seen::Thing& t = s.things[static_cast<size_t>(i)];
                if (t.what != Seen::Thing::creature) continue;
                now.push_back({t.x, t.y});
                bool hangs = false;
                for (const auto& [x, y] : hanging_) hangs = hangs || (std::abs(x - t.x) <= 1 && std::abs(y - t.y) <= 1);
                if (!hangs) continue;
                for (int x : {t.x, t.x - width_, t.x + width_}) {
                    const Rect r{x - 24, t.y, x + 24, t.y + 200};
                    if (!overlaps(r, body) && r.right > 0 && r.left < width_) wary.push_back(r);
                }
            }
            hanging_ = std::move(now);
        }
        // A robot's round starts where the map has it: a landing out of
        // sight is kept off it.
        for (const Rect& r : robots_)
            if (!overlaps(r, body)) wary.push_back(r);
        if (wary.size() > hurt.size()) {
            levelreach::Way w = levelreach::routeToAny(
                level_, check_, from, goals, false,
                {.shut = dry, .open = open, .standIn = standIn, .firmLandings = true, .hurt = wary, .deadly = dripColumns, .belts = beltSearch_, .firmOffSpikes = spikesOff_, .flown = timed_});
            if (w.goal >= 0) return w;
        }
    }
    levelreach::Way w = levelreach::routeToAny(
        level_, check_, from, goals, false,
        {.shut = dry, .open = open, .standIn = standIn, .firmLandings = true, .hurt = hurt, .deadly = dripColumns, .belts = beltSearch_, .firmOffSpikes = spikesOff_, .flown = timed_});
    // (Timed, where no way keeps off the drops' columns, one that keeps out
    // from under them, taking their sides for walls, before one that minds
    // them not at all.)
    if (w.goal < 0 && timed_ && !dripColumns.empty())
        w = levelreach::routeToAny(level_, check_, from, goals, false,
                                   {.shut = walled, .open = open, .standIn = standIn, .firmLandings = true, .hurt = hurt, .belts = beltSearch_, .firmOffSpikes = spikesOff_, .flown = timed_});
    if (w.goal < 0 && !drips_.empty())
        w = levelreach::routeToAny(level_, check_, from, goals, false,
                                   {.shut = shut, .open = open, .standIn = standIn, .firmLandings = true, .hurt = hurt, .belts = beltSearch_, .firmOffSpikes = spikesOff_, .flown = timed_});
    // Spikes on both sides of him (a drilled pit between two spiked
    // stretches): the margin beside them is taken, as the only way on.
    if (w.goal >= 0 || hurt.size() <= 1 + below_.size()) return w;
    bareWay_ = true;
    // (With offSpikeBelts, the belts beside spikes stay out of it too, and it
    // lands with the body's middle off spikes: a landing on such a belt came
    // out a few pixels long, onto the spikes.)
    std::vector<Rect> bare = toBottom_ ? std::vector<Rect>{} : std::vector<Rect>{bottom};
    bare.insert(bare.end(), below_.begin(), below_.end());
    if (!inDeadEnd) bare.insert(bare.end(), deadEnds_.begin(), deadEnds_.end());
    const std::vector<Rect> last = bare;
    if (keepOffLips_) {
        std::vector<Rect> lips = bare;
        for (const Rect& r : beltLips_)
            if (!feetIn(body, r)) lips.push_back(r);
        w = levelreach::routeToAny(level_, check_, from, goals, false,
                                   {.shut = dry, .open = open, .standIn = standIn, .firmLandings = true, .hurt = lips, .deadly = dripColumns, .belts = beltSearch_, .firmOffSpikes = true, .flown = timed_});
        if (w.goal >= 0) return w;
    }
    if (options_.offSpikeBelts)
        for (const Rect& r : beltBySpikes_)
            if (!feetIn(body, r)) bare.push_back(r);
    w = levelreach::routeToAny(level_, check_, from, goals, false,
                               {.shut = dry, .open = open, .standIn = standIn, .firmLandings = true, .hurt = bare, .deadly = dripColumns, .belts = beltSearch_, .firmOffSpikes = spikesOff_ || options_.offSpikeBelts, .flown = timed_});
    if (w.goal >= 0 || drips_.empty()) return w;
    return levelreach::routeToAny(level_, check_, from, goals, false,
                                  {.shut = shut, .open = open, .standIn = standIn, .firmLandings = true, .hurt = last, .belts = beltSearch_, .firmOffSpikes = spikesOff_, .flown = timed_});
}

// The nearest of goals some of which are to be touched on the way (a shard)
// and some stood in (the top of ore to drill, the side of a plug).
levelreach::Way Shift::way(const std::vector<Rect>& goals, const std::vector<bool>& standIn) {
    std::vector<Rect> parts[2];
    std::vector<int> index[2];
    for (size_t i = 0; i < goals.size(); ++i) {
        parts[standIn[i]].push_back(goals[i]);
        index[standIn[i]].push_back(static_cast<int>(i));
    }
    levelreach::Way best;
    for (int k = 0; k < 2; ++k) {
        if (parts[k].empty()) continue;
        levelreach::Way w = way(parts[k], k == 1);
        if (w.goal < 0 || (best.goal >= 0 && w.hops.size() >= best.hops.size())) continue;
        w.goal = index[k][static_cast<size_t>(w.goal)];
        best = std::move(w);
    }
    return best;
}

// The hops as planned, frame by frame; false when the player lands
// elsewhere than planned (a bat's shove, a belt) or a script takes over.
bool Shift::follow(const std::vector<levelreach::Hop>& hops) {
    const levelreach::Hop* last = nullptr;
    const bool robots = !p_.blockers().empty();
    for (const levelreach::Hop& hop : hops) {
        // With a warder about, a few hops at a time: he moves.
        if (robots && last && &hop - hops.data() >= 2) return false;
        if (!settle()) return false;
        if (!waitForDrops(hop) || !alignTo(hop.from)) return false;
        const Seen s = p_.seen();
        if (s.level != mine_) return false;
        // The drill he holds stops him a few pixels short of a wall he faces,
        // which the traversal does not know: a hop is played from there.
        const int off = s.x - kBodyW / 2 - hop.from.x;
        if (std::abs(beltHold_ ? wrapped(off) : off) > 8 || feetOf(s) != hop.from.feet) {
            if (trace_)
                std::cout << "[ shift    ] off the way: at " << s.x - kBodyW / 2 << ", " << feetOf(s) << " for a hop from "
                          << hop.from.x << ", " << hop.from.feet << " to " << hop.to.x << ", " << hop.to.feet;
            if (trace_ && last)
                std::cout << " after a hop from " << last->from.x << ", " << last->from.feet << " (run " << last->plan.dir
                          << " for " << last->plan.walkFrames << ", jump " << last->plan.jump << ", "
                          << last->keys.size() << " frames)";
            if (trace_) std::cout << "\n";
            return false;
        }
        const auto before = p_.frames();
        if (!waitForDrops(hop)) return false;
        if (fleeing_ < 0) waitForCreatures(hop);
        if (cornered_) return false;
        // (With dropsAlongThePath, the wait for a creature gave a drop time
        // to fall: the drops are looked at again, as long as either waits,
        // and last of all once more.)
        for (int round = 0; options_.dropsAlongThePath || (timed_ && !underStrip(hop.to)); ++round) {
            const auto mark = p_.frames();
            if (!waitForDrops(hop)) return false;
            if (round == 8) break;
            if (fleeing_ < 0) waitForCreatures(hop);
            if (cornered_) return false;
            if (p_.frames() == mark) break;
        }
        // Waited on a belt: it carried him on meanwhile.
        if (belts_ && p_.frames() != before && onBelt(p_.seen()) && std::abs(p_.seen().x - kBodyW / 2 - hop.from.x) > 1) {
            replan_ = true;
            return false;
        }
        // Held in place on a belt by walking against it: the key let go
        // first, so that the hop starts as the way flies it (his own speed
        // nil, the belt's full push).
        if (beltHold_ && onBelt(p_.seen())) {
            // (The waits held him where they began: onto the hop's start again.)
            if (!alignTo(hop.from)) return false;
            for (int n = 0; n < 6 && p_.seen().vx != 0; ++n) p_.frame(0);
        }
        if (options_.startWhereItBegins) {
            const Seen now = p_.seen();
            if (!now.has(Seen::bFloor) || std::abs(now.x - kBodyW / 2 - hop.from.x) > 8 || feetOf(now) != hop.from.feet) {
                if (trace_)
                    std::cout << "[ shift    ] moved while he waited: at " << now.x - kBodyW / 2 << ", " << feetOf(now)
                              << " for a hop from " << hop.from.x << ", " << hop.from.feet << "\n";
                settle();
                return false;
            }
        }
        if (trace_) {
            const auto* pl = static_cast<const systems::player::State*>(p_.symbol("_ZN7systems6player5stateE"));
            std::cout << "[ shift    ] hop from " << hop.from.x << ", " << hop.from.feet << " to " << hop.to.x << ", "
                      << hop.to.feet << " (" << hop.keys.size() << " frames) at frame " << p_.frames();
            if (pl) std::cout << " vel " << pl->vel.x << " kb " << pl->knockbackVel.x << " bodyx " << (pl->body.x >> 8);
            std::cout << "\n";
        }
        // The hop's last frames, once no key steers him any more: he slows
        // to a stop where he landed.
        size_t slowing = hop.keys.size();
        while (slowing > 0 && (hop.keys[slowing - 1] & (levelreach::kKeyLeft | levelreach::kKeyRight)) == 0) --slowing;
        // (With holdTheLanding, on a belt that carries him towards its lip
        // meanwhile, a drop's mouth or spikes a step ahead, he walks against
        // it: the push would carry him on over the edge.)
        auto landed = [&](Keys keys) {
            const Seen now = p_.seen();
            if (!holdLanding_ || !now.has(Seen::bFloor) || feetOf(now) != hop.to.feet) return keys;
            const int push = beltPushUnder(now);
            if (push == 0 || !edgeAhead(now, push > 0)) return keys;
            return Keys{push > 0 ? kLeft : kRight};
        };
        for (size_t i = 0; i < hop.keys.size(); ++i) {
            const uint8_t k = hop.keys[i];
            Keys keys = 0;
            if (k & levelreach::kKeyLeft) keys |= kLeft;
            if (k & levelreach::kKeyRight) keys |= kRight;
            if (k & levelreach::kKeyJump) keys |= kJump;
            if (threadHoles_) keys = threaded(hop, i, keys);
            if (i >= slowing) keys = landed(keys);
            p_.frame(keys);
            const Seen now = p_.seen();
            if (now.level != mine_ || now.has(Seen::bScript) || now.mode == kDead) return false;
            touch(now);
        }
        p_.frame(landed(0));
        touch(p_.seen());
        last = &hop;
        // A jump that left him where it began: the drill he holds met the
        // wall it jumps up (it keeps him a few pixels short of a wall he
        // faces, which the way does not know). A step back from the wall,
        // and the way is planned again from there, with room for a run-up.
        if ((options_.backOffWhenStuck || backOffNow_) && settle()) {
            const Seen now = p_.seen();
            bool toRight = false, across = false;
            for (uint8_t k : hop.keys)
                if (k & (levelreach::kKeyLeft | levelreach::kKeyRight)) {
                    toRight = (k & levelreach::kKeyRight) != 0;
                    across = true;
                    break;
                }
            if (now.level == mine_ && across && hop.to.x != hop.from.x && feetOf(now) == hop.from.feet &&
                std::abs(now.x - kBodyW / 2 - hop.from.x) <= 3 && !edgeAhead(now, !toRight)) {
                // The floor under his leading foot is no place to jump from.
                const int edge = toRight ? hop.from.x + kBodyW - 1 : hop.from.x;
                stuckAt_.push_back({edge & ~15, hop.from.feet, (edge & ~15) + 16, hop.from.feet + 16});
                for (int n = 0; n < 6; ++n) p_.frame(toRight ? kLeft : kRight);
                p_.frame(0);
                return false;
            }
        }
        if (belts_ && &hop != &hops.back() && onBelt(p_.seen())) {
            replan_ = true;
            return false;
        }
    }
    return true;
}

bool Shift::underStrip(const levelreach::Stand& at) const {
    const Rect body{at.x, at.feet - kBodyH, at.x + kBodyW, at.feet};
    for (const Rect& d : drips_)
        for (int dx : {0, -width_, width_})
            if (overlaps({d.left + dx, d.top, d.right + dx, d.bottom + 16}, body)) return true;
    return false;
}

bool Shift::onBelt(const Seen& s) const {
    const int y = feetOf(s) + 1;
    for (int x : {s.x - kBodyW / 2 + 3, s.x + kBodyW / 2 - 4}) {
        const uint8_t k = cellAt(x, y);
        if (isBelt(k)) return true;
    }
    return false;
}

// On a belt his own speed is let go and the belt's push builds up under
// him, so that the way planned from there starts as the search flies it.
void Shift::restOnBelt() {
    if (!belts_) return;
    for (int n = 0; n < 8 && onBelt(p_.seen()) && p_.seen().has(Seen::bFloor); ++n) p_.frame(0);
}

// What a gallery still holds, for the trace.
std::string Shift::leftIn(int gallery) const {
    std::ostringstream o;
    for (const Ore& ore : ores_)
        if (!ore.drilled && galleryOfOre(ore) == gallery)
            o << " ore " << ore.block.left << "," << ore.block.top << (ore.skip ? " (given up)" : "")
              << (ore.den >= 0 ? " (plug)" : "");
    for (const Thing& t : things_)
        if (!t.taken && galleryOf(t.box.bottom) == gallery)
            o << " thing " << t.box.left << "," << t.box.top << (t.part ? " (part)" : "");
    return o.str();
}

// A frame of waiting where he stands. A belt carries a player who stands
// still (towards its drops, mostly): on one he walks against it, as far as
// it carried him the frame before.
void Shift::stay() {
    const Seen s = p_.seen();
    if (beltHold_ && s.has(Seen::bFloor) && onBelt(s)) {
        if (stayX_ < 0 || anchor_ < 0 || std::abs(s.x - anchor_) > 24) anchor_ = s.x;
        p_.frame(holdAt(s, anchor_));
        stayX_ = p_.seen().x;
        return;
    }
    anchor_ = -1;
    Keys keys = 0;
    if (s.has(Seen::bFloor) && stayX_ >= 0 && s.vx == 0 && s.x != stayX_) keys = s.x > stayX_ ? kLeft : kRight;
    stayX_ = s.x;
    p_.frame(keys);
    if (keys) p_.frame(0);
    stayX_ = keys ? -1 : stayX_;
}

// A falling drop above his feet over [left, right] (the mine wraps).
bool Shift::dropFalling(const Seen& s, int left, int right) const {
    for (int i = 0; i < s.thingCount; ++i) {
        const Seen::Thing& t = s.things[static_cast<size_t>(i)];
        if (t.what != Seen::Thing::drop || t.shows != 2 || t.y > feetOf(s) + 8 || t.y < feetOf(s) - 260) continue;
        for (int x : {t.x, t.x - width_, t.x + width_})
            if (x >= left && x <= right) return true;
    }
    return false;
}

// No floor a step ahead of his feet (a drop's mouth, spikes, drilled ore).
bool Shift::edgeAhead(const Seen& s, bool toRight) const {
    const int x = s.x + (toRight ? kBodyW / 2 + 4 : -kBodyW / 2 - 4), y = feetOf(s) + 4;
    // What stands at a point: ore (drilled: a hole), else the mine's cell.
    auto at = [&](int py) {
        for (const Ore& o : ores_)
            if (x >= o.block.left && x < o.block.right && py >= o.block.top && py < o.block.bottom)
                return o.drilled ? kEmptyCell : uint8_t{1};
        return cellAt(x, py);
    };
    const uint8_t k = at(y);
    if (k == kSpikeCell) return true;
    // Spikes a few steps on (a belt would carry him onto them).
    if (steps_) {
        const int further = x + (toRight ? 12 : -12);
        const uint8_t f = cellAt(further, y);
        if (f == kSpikeCell) return true;
    }
    if (k != kEmptyCell) return false;
    // A step a cell down onto floor is no edge (with CHAIN_BELTS).
    if (!steps_) return true;
    const uint8_t below = at(y + 16);
    return below == kEmptyCell || below == kSpikeCell;
}

// Whether a point is in something he stands on or is stopped by: ore (not
// once drilled) or any cell of the mine but the empty one.
bool Shift::solidAt(int x, int y) const {
    for (const Ore& o : ores_)
        if (x >= o.block.left && x < o.block.right && y >= o.block.top && y < o.block.bottom) return !o.drilled;
    return cellAt(x, y) != kEmptyCell;
}

// Where his feet come down from where he flies now, holding `dir` (-1 left,
// 1 right, 0 neither) this frame and the hop's keys from `next` on (none
// once they end): the game's air steering, fall and push dying away frame by
// frame; a wall ahead (and the drill's stop a few pixels short of it) halts
// him across. A pixel's margin is kept either side: a floor passed within a
// pixel counts as landed on. 0: not within 3 seconds.
int Shift::landingFeet(const levelreach::Hop& hop, size_t next, int dir) const {
    const systems::player::State* pl = hero_;
    if (!pl) return 0;
    constexpr int kDrillReach = 6;
    int64_t x = pl->body.x, y = pl->body.y;
    int vx = pl->vel.x, kb = pl->knockbackVel.x, vy = pl->vel.y + pl->knockbackVel.y;
    for (size_t n = 0; n < 180; ++n) {
        int d = dir;
        if (n > 0) {
            const size_t at = next + n - 1;
            const uint8_t k = at < hop.keys.size() ? hop.keys[at] : 0;
            d = k & levelreach::kKeyRight ? 1 : k & levelreach::kKeyLeft ? -1 : 0;
        }
        const int want = d * 512;
        vx = vx < want ? std::min(vx + 64, want) : std::max(vx - 64, want);
        const int feetBefore = static_cast<int>(y >> 8) + kBodyH;
        const int64_t nx = x + vx + kb;
        kb = kb > 0 ? std::max(kb - 8, 0) : std::min(kb + 8, 0);
        // Across, unless a wall stops him (at his head, middle or feet).
        const int move = static_cast<int>((nx >> 8) - (x >> 8));
        bool blocked = false;
        if (move != 0) {
            const int front = move > 0 ? static_cast<int>(nx >> 8) + kBodyW - 1 + kDrillReach : static_cast<int>(nx >> 8) - kDrillReach;
            for (int dy : {1, kBodyH / 2, kBodyH - 2}) blocked = blocked || solidAt(front, static_cast<int>(y >> 8) + dy);
        }
        if (blocked)
            vx = 0;
        else
            x = nx;
        vy = std::min(vy + 51, 1792);
        y += vy;
        const int feet = static_cast<int>(y >> 8) + kBodyH;
        if (vy <= 0) continue;
        // Down onto a floor's top between the feet then and now.
        const int left = static_cast<int>(x >> 8) - 1, right = static_cast<int>(x >> 8) + kBodyW;
        for (int top = (feetBefore + 15) & ~15; top <= feet; top += 16)
            for (int px = left; px < right + 4; px += 4) {
                const int at = std::min(px, right);
                if (solidAt(at, top) && !solidAt(at, top - 1)) return top;
            }
    }
    return 0;
}

// The key of a long fall's frame `at`: the planned one, unless the hop's
// keys from here would bring him down on a floor above its landing while
// letting the key go, or turning, this frame takes him on down past it.
Keys Shift::threaded(const levelreach::Hop& hop, size_t at, Keys planned) const {
    if (hop.to.feet < hop.from.feet + 64) return planned;
    const Seen s = p_.seen();
    if (s.has(Seen::bFloor)) return planned;
    const int dir = planned & kRight ? 1 : planned & kLeft ? -1 : 0;
    const int onPlan = landingFeet(hop, at + 1, dir);
    if (onPlan == 0 || onPlan >= hop.to.feet - 8) return planned;
    for (int other : {0, -dir, 1, -1}) {
        if (other == dir) continue;
        const int there = landingFeet(hop, at + 1, other);
        if (there == 0 || there > onPlan) {
            if (trace_)
                std::cout << "[ shift    ] steered " << other << " for " << dir << " at " << s.x << ", " << s.y << " (down at "
                          << onPlan << " on the plan, " << there << " so; planned " << hop.to.feet << ")\n";
            return static_cast<Keys>((planned & ~(kLeft | kRight)) | (other > 0 ? kRight : other < 0 ? kLeft : 0));
        }
    }
    return planned;
}

// Onto the hop's very start with taps of the direction (a jump over spikes
// or a gap wants it to the pixel), as far as a wall lets him.
// The key that brings his middle to `x` and keeps it there on a belt: on
// towards it while he is short of it by more than the way he slides once
// the key is let go, nothing once he would slide there.
Keys Shift::holdAt(const Seen& s, int x) const {
    const int dx = wrapped(x - s.x);
    // Against the belt he slides nowhere once the key is let go: on towards
    // the place until he is there.
    const int push = beltPushUnder(s);
    if (push != 0 && (dx > 0) != (push > 0) && dx != 0) return dx > 0 ? kRight : kLeft;
    const int slide = s.vx * std::abs(s.vx) / (2 * 128 * 256);  // pixels, signed
    if (dx > 1 && slide < dx) return kRight;
    if (dx < -1 && slide > dx) return kLeft;
    return 0;
}

// The way the belt under his feet pushes (0 off belts).
int Shift::beltPushUnder(const Seen& s) const {
    const int y = feetOf(s) + 1;
    int sum = 0;
    for (int x : {s.x - kBodyW / 2 + 3, s.x + kBodyW / 2 - 4}) {
        const uint8_t k = cellAt(x, y);
        sum += k == 38 ? 1 : k == 53 ? -1 : k == 68 ? 2 : k == 83 ? -2 : 0;
    }
    return sum;
}

bool Shift::alignTo(const levelreach::Stand& at) {
    if (beltHold_ && onBelt(p_.seen()) && feetOf(p_.seen()) == at.feet) {
        // (Upstream of the place by what the belt carries him while he lets
        // the key go before the hop.)
        const int push = beltPushUnder(p_.seen());
        const int mid = at.x + kBodyW / 2 - (push > 0 ? 2 : push < 0 ? -2 : 0);
        int held = 0, nearest = 1 << 20;
        for (int n = 0; n < 90; ++n) {
            const Seen s = p_.seen();
            if (s.level != mine_ || s.mode == kDead) return false;
            if (feetOf(s) != at.feet || !s.has(Seen::bFloor)) break;
            const int dx = wrapped(mid - s.x);
            // (Held short of it by a wall, or the drill's stop before one.)
            held = std::abs(dx) < nearest ? 0 : held + 1;
            nearest = std::min(nearest, std::abs(dx));
            if (std::abs(dx) <= 2 || (held >= 6 && std::abs(dx) <= 8)) return true;
            const int to = s.x + dx;
            if (dropFalling(s, std::min(s.x, to) - 24, std::max(s.x, to) + 24)) return true;
            p_.frame(holdAt(s, mid));
        }
        stayX_ = -1;
    }
    for (int tries = 0; tries < 24; ++tries) {
        const Seen s = p_.seen();
        if (s.level != mine_) return false;
        const int dx = at.x - (s.x - kBodyW / 2);
        if (std::abs(dx) <= 1 || feetOf(s) != at.feet || std::abs(dx) > 24) return true;
        // A drop falling on him or where he goes: the drops' wait steps
        // aside first (and the way is planned again from there).
        const int to = at.x + kBodyW / 2;
        if (dropFalling(s, std::min(s.x, to) - 24, std::max(s.x, to) + 24)) return true;
        p_.frame(dx > 0 ? kRight : kLeft);
        p_.frame(0);
        if (!settle()) return false;
    }
    return true;
}

// What the shift took and left, for a failure's message.
std::string Shift::tally() const {
    int drilled = 0, oreLeft = 0, taken = 0, thingsLeft = 0;
    for (const Ore& o : ores_) (o.drilled ? drilled : oreLeft) += 1;
    for (const Thing& t : things_) (t.taken ? taken : thingsLeft) += 1;
    return "ore drilled " + std::to_string(drilled) + ", left " + std::to_string(oreLeft) + "; shards and parts taken " +
           std::to_string(taken) + ", left " + std::to_string(thingsLeft);
}

// Acid drips from some roofs. A drop takes longer to form, hang and fall
// to a floor than a hop takes, so only a falling one is in the way: one over
// the hop's way is waited out before the hop, as a player waits for it to
// burst, and from under one he steps aside first (the other way when a wall
// or a belt holds him). False when he has moved: the hop is planned again
// from where he stands.
bool Shift::waitForDrops(const levelreach::Hop& hop) {
    int left = std::min(hop.from.x, hop.to.x) - 24, right = std::max(hop.from.x, hop.to.x) + kBodyW + 24;
    // Where the hop has his middle frame by frame, from its keys (the run's
    // speed and its gains on the floor and in the air): a jump that starts
    // one way and turns back passes where neither end is.
    std::vector<int> path;
    if (flight_) {
        int x = (hop.from.x + kBodyW / 2) * 256, vx = 0;
        bool air = false;
        for (uint8_t k : hop.keys) {
            air = air || (k & levelreach::kKeyJump);
            const int want = (k & levelreach::kKeyLeft) ? -512 : (k & levelreach::kKeyRight) ? 512 : 0;
            const int gain = air ? 64 : 128;
            vx = vx < want ? std::min(vx + gain, want) : std::max(vx - gain, want);
            x += vx;
            path.push_back(x / 256);
        }
        for (int at : path) {
            left = std::min(left, at - kBodyW / 2 - 24);
            right = std::max(right, at + kBodyW / 2 + 24);
        }
    }
    // The mine wraps: a drop's x taken nearest to `x`.
    auto near = [&](int dropX, int x) {
        int best = dropX;
        for (int c : {dropX - width_, dropX + width_})
            if (std::abs(c - x) < std::abs(best - x)) best = c;
        return best;
    };
    // A long hop (a fall down a shaft) lasts until a hanging drop has fallen.
    bool hanging = false;
    auto falling = [&](const Seen& s, auto&& in) {
        for (int i = 0; i < s.thingCount; ++i) {
            const Seen::Thing& t = s.things[static_cast<size_t>(i)];
            // Down to where the hop lands (a fall meets the drops of the shaft).
            if (t.what == Seen::Thing::drop && (t.shows == 2 || (t.shows == 1 && hanging)) &&
                t.y <= std::max(feetOf(s), hop.to.feet) + 8 && t.y >= feetOf(s) - 260 && in(t))
                return true;
        }
        return false;
    };
    bool moved = false, stopped = false, climbed = false;
    int steps = 0, startX = p_.seen().x, forced = 0;
    // (A hop that lands under a roof's strip, down the shaft its drops fall
    // down, is left to the wait by where the drops are: timed, the windows
    // between its drops came out too narrow for the start's lag.)
    const bool timed = timed_ && !underStrip(hop.to);
    int holdX = -1;  // where he stopped clear of a drop
    for (int n = 0; n < 300; ++n) {
        const Seen s = p_.seen();
        // (Dead meanwhile, or taken up: the shift sees it and says where.)
        if (s.mode == kDead || s.level != mine_) return false;
        int dropX = 0;
        // (Only a drop still above his feet falls on him; one under them
        // matters to a fall down a shaft, not to where he stands.)
        const bool under = falling(s, [&](const Seen::Thing& t) {
            if (t.y > feetOf(s)) return false;
            dropX = near(t.x, s.x);
            return std::abs(dropX - s.x) < 24;
        });
        if (under) {
            // Away from the drop: off the side he stands on, or (right under
            // it) the way the hop goes.
            const int hopMid = hop.to.x + kBodyW / 2;
            bool toRight = std::abs(s.x - dropX) > 4 ? s.x > dropX : hopMid != s.x ? hopMid > dropX : s.x >= dropX;
            // Turned back (a wall, a ledge, a belt): under the drop to its
            // other side, and away on that side once there.
            if (forced && std::abs(s.x - dropX) > 4 && (s.x > dropX) == (forced > 0)) forced = 0;
            if (forced) toRight = forced > 0;
            // Stopped where he is already clear of the drop (it is a few
            // pixels wide): he waits there rather than turn back under it.
            // (Timed, on a belt he holds where he stopped.)
            if (stopped && std::abs(dropX - s.x) >= kBodyW) {
                if (holdX < 0) holdX = s.x;
                p_.frame(timed_ && beltHold_ && s.has(Seen::bFloor) && onBelt(s) ? holdAt(s, holdX) : 0);
                moved = true;
                continue;
            }
            holdX = -1;
            // With downFromUnderADrop: the hop down out of the drop's column
            // at once, where it starts, when no step aside is left (an edge
            // on either side) or the drops sent him back from this start
            // twice already (a strip that drips without a pause over a
            // shaft's edge sends him back from it again and again).
            if (downFromUnder_ && !moved && hop.to.feet > hop.from.feet + 32 && !hop.keys.empty() &&
                std::abs(near(dropX, hop.to.x + kBodyW / 2) - (hop.to.x + kBodyW / 2)) > 24 &&
                ((edgeAhead(s, toRight) && edgeAhead(s, !toRight)) || sentBackFrom_[{hop.from.x / 8, hop.from.feet}] >= 2))
                return true;
            if (downFromUnder_ && !moved) ++sentBackFrom_[{hop.from.x / 8, hop.from.feet}];
            // Never off a ledge (down a drop's throat, onto spikes).
            if (edgeAhead(s, toRight)) {
                // (With shortStepFromDrops, the few pixels short of the edge
                // that clear the drop are taken, a tap at a time, before he
                // turns back under it.)
                if (shortStep_) {
                    constexpr int kDropHalfW = 3;
                    const int need = kBodyW / 2 + kDropHalfW + 1 - std::abs(dropX - s.x);
                    const int front = toRight ? s.x + kBodyW / 2 - 1 + need + 1 : s.x - kBodyW / 2 - need - 1;
                    const uint8_t floorCell = cellAt(front, feetOf(s));
                    if (need <= 0) {
                        p_.frame(0);
                        moved = true;
                        continue;
                    }
                    if (need <= 4 && floorCell != kSpikeCell && solidAt(front, feetOf(s))) {
                        p_.frame(toRight ? kRight : kLeft);
                        p_.frame(0);
                        moved = true;
                        stayX_ = -1;
                        continue;
                    }
                }
                stopped = std::abs(dropX - s.x) >= kBodyW;
                if (!stopped) forced = toRight ? -1 : 1;
                p_.frame(0);
                moved = true;
                continue;
            }
            stopped = false;
            p_.frame(toRight ? kRight : kLeft);
            moved = true;
            stayX_ = -1;  // the wait after this holds him here, not where he stood before
            // A wall that way (or the drill's stop short of it), or a belt as
            // fast as his walk: the other way, unless he is clear of the drop
            // (a belt that only slows him keeps him going).
            const int gained = (p_.seen().x - startX) * (toRight ? 1 : -1);
            if (p_.seen().has(toRight ? Seen::bWallRight : Seen::bWallLeft) || (++steps % 8 == 0 && gained <= 1)) {
                stopped = std::abs(dropX - p_.seen().x) >= kBodyW;
                // Held by a step (a rock, a ledge's wall): up onto it and on
                // away, once, before he turns back under the drop.
                if (!stopped && !climbed && !edgeAhead(p_.seen(), toRight)) {
                    climbed = true;
                    for (int k = 0; k < 14; ++k) p_.frame((toRight ? kRight : kLeft) | kJump);
                    steps = 0;
                    startX = p_.seen().x;
                    continue;
                }
                if (!stopped) forced = toRight ? -1 : 1;
                steps = 0;
            }
            if (steps == 0) startX = p_.seen().x;
            continue;
        }
        // (With CHAIN_BELTS, a hop that lands under a strip meets its hanging
        // drop too.)
        hanging = hop.keys.size() > 45 || (belts_ && underStrip(hop.to));
        // Where a drop meets his head height against where the hop has him
        // then (he walks about 2 pixels a frame along it; a drop falls 3 to 4
        // a frame): a drop elsewhere by then is no matter, so a roof that
        // drips without a pause is passed between its drops. A long hop (a
        // fall down a shaft) meets the drops hanging over where it lands.
        const int landing = hop.to.x + kBodyW / 2, start = hop.from.x + kBodyW / 2;
        const bool over = timed ? dropMeetsTheHop(s, hop) : falling(s, [&](const Seen::Thing& t) {
            const int x = near(t.x, (left + right) / 2);
            if (x < left || x > right) return false;
            if (hanging && std::abs(near(t.x, landing) - landing) < 24) return true;
            // (With CHAIN_BELTS or hangingOverLongHops, a long hop passes
            // under a hanging drop anywhere on its way.)
            if (hanging && t.shows == 1 && (belts_ || options_.hangingOverLongHops))
                for (int at : path)
                    if (std::abs(near(t.x, at) - at) < 20) return true;
            const int head = feetOf(s) - kBodyH;
            const int soonest = std::max(0, (head - (flight_ ? 24 : 0) - t.y) / 4 - 6), latest = std::max(0, (head - t.y) / 3 + 8);
            for (int k = soonest; k <= latest; ++k) {
                const int dx = landing - start;
                const int at = !path.empty() ? path[static_cast<size_t>(std::min<int>(k, static_cast<int>(path.size()) - 1))]
                                             : start + (dx > 0 ? std::min(dx, 2 * k) : std::max(dx, -2 * k));
                if (std::abs(near(t.x, at) - at) < kBodyW) return true;
            }
            return false;
        });
        hanging = false;
        if (!over && !(!timed && options_.dropsAlongThePath && dropMeetsTheFall(s, hop, path))) {
            if (moved) p_.frame(0);
            return !moved;
        }
        // (Timed, on a belt he holds the hop's very start: the wait may be
        // long, and a belt's end is a drop's mouth as often as not.)
        if (timed_ && beltHold_ && s.has(Seen::bFloor) && onBelt(s) && feetOf(s) == hop.from.feet) {
            p_.frame(holdAt(s, hop.from.x + kBodyW / 2));
            stayX_ = -1;
            continue;
        }
        stay();
    }
    // Drops without end over the way: another way is planned.
    return false;
}

// A fall down a shaft meets the drops below it late, where the screen showed
// them falling, hanging or forming at the hop's start: the body's place frame
// by frame (across from the hop's keys; down, a fall from rest that lands
// where the keys start to slow him) against where each drop can be by then
// (one falling goes on down 2 to 4 pixels a frame; one hanging lets go
// within 30 frames, one forming hangs 30 first; none falls faster).
bool Shift::dropMeetsTheFall(const Seen& s, const levelreach::Hop& hop, const std::vector<int>& path) const {
    const int drop = hop.to.feet - hop.from.feet;
    if (drop < 48 || path.empty()) return false;
    std::vector<int> fallen;  // pixels fallen, frame by frame from leaving the ledge
    for (int vy = 0, y = 0; y < drop * 256;) {
        vy = std::min(vy + 51, 1792);
        y += vy;
        fallen.push_back(std::min(y / 256, drop));
    }
    const int n = static_cast<int>(hop.keys.size());
    int landed = n;
    while (landed > 0 && (hop.keys[static_cast<size_t>(landed - 1)] & (levelreach::kKeyLeft | levelreach::kKeyRight)) == 0) --landed;
    const int leaves = landed - static_cast<int>(fallen.size());
    auto feetAt = [&](int k) {
        if (k < leaves) return hop.from.feet;
        return hop.from.feet + fallen[static_cast<size_t>(std::min<int>(k - leaves, static_cast<int>(fallen.size()) - 1))];
    };
    for (int i = 0; i < s.thingCount; ++i) {
        const Seen::Thing& t = s.things[static_cast<size_t>(i)];
        if (t.what != Seen::Thing::drop) continue;
        // The frames after which it may be falling, at the latest and soonest.
        const int soonest = t.shows == 2 ? 0 : t.shows == 1 ? 0 : 30;
        for (int k = 0; k < n; ++k) {
            const int at = path[static_cast<size_t>(std::min(k, static_cast<int>(path.size()) - 1))];
            int dx = t.x - at;
            for (int w : {width_, -width_})
                if (std::abs(t.x + w - at) < std::abs(dx)) dx = t.x + w - at;
            if (std::abs(dx) > kBodyW / 2 + 6) continue;
            const int falling = k - soonest;
            if (falling < 0 && t.shows != 2) continue;
            const int low = t.shows == 2 ? t.y + 2 * k : t.y, high = t.y + 4 * std::max(0, falling);
            const int feet = feetAt(k);
            if (high >= feet - kBodyH - 4 && low <= feet + 4) return true;
        }
    }
    return false;
}

// Whether a falling drop bursts at a point of the mine: on what stands
// (floors, one-way ledges, spikes, belts), not in the ore's rocks (they may
// have been drilled away: a drop is taken to fall on through them).
bool Shift::landsIn(int x, int y) const {
    const uint8_t k = cellAt(x, y);
    return k != kEmptyCell && k != 4 && k != 5 && k < 120;
}

// Each drop the screen shows, played on frame by frame as the game moves
// it (forming 40 frames, hanging 30, then falling ever faster, 8 more a
// frame up to 4 pixels; the first 10 frames of the fall never burst),
// against his body where the hop has him frame by frame, a few frames late
// and a few pixels off either way; and the drops the roofs may yet let go:
// one that starts to form now falls in 70 frames, so a column under the
// roof as deep as such a drop has fallen by each frame (no sooner than
// the roof's countdown allows after its last drop).
bool Shift::dropMeetsTheHop(const Seen& s, const levelreach::Hop& hop) const {
    constexpr int kForm = 40, kHang = 30, kNoLand = 10, kGravity = 8, kMaxFall = 1024, kDropW = 6, kDropH = 10;
    // (The drill he holds stops him a few pixels short of a wall he
    // faces, which the way does not know: a jump up a shaft's mouth comes
    // down a few frames late, or early.)
    bool jumps = false;
    for (uint8_t k : hop.keys) jumps = jumps || (k & levelreach::kKeyJump);
    const int kEarly = 3, kLate = jumps ? 12 : 4, kMargin = 4, kAfter = 8;
    if (hop.flown.empty()) return false;
    const int n = static_cast<int>(hop.flown.size());
    const int dx = (s.x - kBodyW / 2) - hop.from.x, dy = feetOf(s) - hop.from.feet;
    // His body after k frames, the hop `late` frames behind its keys.
    auto body = [&](int k, int late) {
        int left = s.x - kBodyW / 2, feet = feetOf(s);
        if (k > late) {
            const levelreach::Stand& at = hop.flown[static_cast<size_t>(std::clamp(k - late, 1, n) - 1)];
            left = at.x + dx;
            feet = at.feet + dy;
        }
        return Rect{left - kMargin, feet - kBodyH - kMargin, left + kBodyW + kMargin, feet + kMargin};
    };
    auto meets = [&](const Rect& drop, int k) {
        for (int late = -kEarly; late <= kLate; ++late) {
            const Rect b = body(k, late);
            const int across = wrapped(drop.left - b.left);
            if (overlaps({b.left + across, drop.top, b.left + across + (drop.right - drop.left), drop.bottom}, b)) return true;
        }
        return false;
    };
    const int frames = n + kLate + kAfter;
    // The drops he sees.
    for (int i = 0; i < s.thingCount; ++i) {
        const Seen::Thing& t = s.things[static_cast<size_t>(i)];
        if (t.what != Seen::Thing::drop) continue;
        int state = t.shows, timer = t.timer, vy = t.vy, y = (t.y - kDropH / 2) * 256;
        const int left = t.x - kDropW / 2;
        for (int k = 1; k <= frames; ++k) {
            vy = std::min(vy + kGravity, kMaxFall);
            if (state == 0) {
                if (--timer < 1) state = 1, timer = kHang;
            } else if (state == 1) {
                if (--timer < 1) state = 2, timer = kNoLand;
            } else {
                y += vy;
                if (timer > 0)
                    --timer;
                else if (landsIn(left, (y >> 8) + kDropH) || landsIn(left + kDropW - 1, (y >> 8) + kDropH))
                    break;
            }
            if (state == 2 && meets({left, y >> 8, left + kDropW, (y >> 8) + kDropH}, k)) return true;
        }
    }
    // The drops yet to come: how far one fallen j frames after it let go.
    std::vector<int> fallen{0};
    for (int j = 1, vy = (kForm + kHang) * kGravity, y = 0; j <= frames; ++j) {
        vy = std::min(vy + kGravity, kMaxFall);
        y += vy;
        fallen.push_back(y >> 8);
    }
    for (const Strip& st : strips_) {
        // The youngest of its drops on screen (its speed tells its age).
        int soonest = 0;
        for (int i = 0; i < s.thingCount; ++i) {
            const Seen::Thing& t = s.things[static_cast<size_t>(i)];
            if (t.what != Seen::Thing::drop || t.vy >= kMaxFall) continue;
            const int across = wrapped(t.x - (st.left + st.width / 2));
            if (std::abs(across) > st.width / 2) continue;
            const int top = t.y - kDropH / 2, age = t.vy / kGravity;
            if (t.shows != 2 ? std::abs(top - st.top) > 1 : top < st.top || top > st.floor) continue;
            soonest = std::max(soonest, st.gap - age);
        }
        for (int k = soonest + kForm + kHang + 1; k <= frames; ++k) {
            const int deep = std::min(st.top + kDropH + fallen[static_cast<size_t>(k - soonest - kForm - kHang)], st.floor);
            if (meets({st.left + 5, st.top, st.left + st.width - 5, deep}, k)) return true;
        }
    }
    return false;
}

// A creature flying about where the hop goes (a touch kills a prisoner):
// he waits for it to fly on, a while, where he stands.
void Shift::waitForCreatures(const levelreach::Hop& hop) {
    const int toX = hop.to.x - hop.from.x > width_ / 2    ? hop.to.x - width_
                    : hop.from.x - hop.to.x > width_ / 2 ? hop.to.x + width_
                                                         : hop.to.x;
    const Rect swept{std::min(hop.from.x, toX) - 12, std::min(hop.from.feet, hop.to.feet) - kBodyH - 56,
                     std::max(hop.from.x, toX) + kBodyW + 12, std::max(hop.from.feet, hop.to.feet) + 8};
    auto inTheWay = [&](const Seen& s) {
        for (int i = 0; i < s.thingCount; ++i) {
            const Seen::Thing& t = s.things[static_cast<size_t>(i)];
            if (t.what != Seen::Thing::creature) continue;
            for (int x : {t.x, t.x - width_, t.x + width_}) {
                const Rect r{x - t.w / 2, t.y - t.h / 2, x + t.w - t.w / 2, t.y + t.h - t.h / 2};
                if (overlaps(r, swept)) return true;
            }
        }
        return false;
    };
    // (With downFromUnderADrop, not while a drop falls on him: the drops'
    // wait after this one takes him out from under it.)
    const auto dropOnHim = [&](const Seen& s) { return downFromUnder_ && dropFalling(s, s.x - 20, s.x + 20); };
    // (With the belt hold, a creature that comes for him, nearer frame by
    // frame and close, is not waited for where he stands: he walks away
    // from it as far as the floor goes.)
    int fromX = 0;
    auto nearest = [&](const Seen& s) {
        int best = 1 << 20;
        for (int i = 0; i < s.thingCount; ++i) {
            const Seen::Thing& t = s.things[static_cast<size_t>(i)];
            if (t.what != Seen::Thing::creature) continue;
            const int d = std::abs(wrapped(t.x - s.x)) + std::abs(t.y - s.y);
            if (d < best) {
                best = d;
                fromX = s.x + wrapped(t.x - s.x);
            }
        }
        return best;
    };
    int before = nearest(p_.seen()), closing = 0;
    for (int n = 0; n < 120 && inTheWay(p_.seen()) && !dropOnHim(p_.seen()); ++n) {
        if (!beltHold_ || closing < 4 || before >= 64) {
            stay();
        } else {
            // Away from it, as far as the floor goes.
            const Seen s = p_.seen();
            const bool toRight = fromX < s.x;
            if (edgeAhead(s, toRight)) {
                cornered_ = true;
                return;
            }
            p_.frame(toRight ? kRight : kLeft);
            stayX_ = -1;
        }
        if (!beltHold_) continue;
        const int now = nearest(p_.seen());
        closing = now < before ? closing + 1 : std::max(0, closing - 1);
        before = now;
    }
    if (beltHold_) settle();
}

// Standing on the ore, its middle under the drill.
bool Shift::stepOnto(const Ore& ore) {
    const int mid = (ore.block.left + ore.block.right) / 2;
    for (int tries = 0; tries < 24; ++tries) {
        if (!settle()) return false;
        const Seen s = p_.seen();
        if (s.level != mine_) return false;
        if (feetOf(s) == ore.block.top && std::abs(s.x - mid) <= 6) return true;
        if (feetOf(s) != ore.block.top) {
            if (trace_)
                std::cout << "[ shift    ] not on the ore at " << ore.block.left << ", " << ore.block.top << ": at "
                          << s.x << ", feet " << feetOf(s) << "\n";
            return false;
        }
        const Keys dir = s.x < mid ? kRight : kLeft;
        // Held short of the middle by a higher rock beside it: the drill
        // bores the rock under his own middle, well on it.
        if (s.has(dir == kRight ? Seen::bWallRight : Seen::bWallLeft) && s.x >= ore.block.left + 6 &&
            s.x < ore.block.right - 6)
            return true;
        p_.frame(dir);
        p_.frame(0);
    }
    return false;
}

bool Shift::drillDown(Ore& ore) {
    // Ore under a dripping roof is drilled between two drops: a drop falling
    // over it is waited out aside (the drill and the step out of the hole
    // take less than a drop's fall from the roof).
    for (int tries = 0;; ++tries) {
        if (!stepOnto(ore)) return false;
        const Seen s = p_.seen();
        const levelreach::Stand here{s.x - kBodyW / 2, feetOf(s)};
        if (waitForDrops({here, {}, here, {}})) break;
        if (trace_)
            std::cout << "[ shift    ] a drop over the ore at " << ore.block.left << ", " << ore.block.top << ": aside to "
                      << p_.seen().x << ", feet " << feetOf(p_.seen()) << "\n";
        if (tries >= 8) return false;
    }
    const int before = feetOf(p_.seen());
    for (int n = 0; n < 150 && feetOf(p_.seen()) < before + 10; ++n) p_.frame(kDown | kShoot);
    p_.frame(0);
    ore.drilled = feetOf(p_.seen()) >= before + 10;
    if (trace_ && !ore.drilled)
        std::cout << "[ shift    ] the ore at " << ore.block.left << ", " << ore.block.top << " did not give: at "
                  << p_.seen().x << ", feet " << feetOf(p_.seen()) << "\n";
    // The ore's shards bounce about, then fly to the driller, who keeps out
    // from under the drops meanwhile (in the hole he drilled, to its far side).
    for (int n = 0; n < 40; ++n) {
        const Seen s = p_.seen();
        int dropX = 0;
        for (int i = 0; i < s.thingCount; ++i) {
            const Seen::Thing& t = s.things[static_cast<size_t>(i)];
            if (t.what != Seen::Thing::drop || t.shows == 0 || t.y > feetOf(s)) continue;
            for (int x : {t.x, t.x - width_, t.x + width_})
                if (std::abs(x - s.x) < 16) dropX = x;
        }
        if (dropX) {
            p_.frame(s.x >= dropX ? kRight : kLeft);
            stayX_ = -1;
        } else {
            stay();
        }
    }
    return ore.drilled;
}

bool Shift::drillPlug(Ore& ore) {
    if (!settle()) return false;
    const Keys toward = ore.fromLeft ? kRight : kLeft;
    const int before = p_.seen().x;
    for (int n = 0; n < 150 && std::abs(p_.seen().x - before) < 24; ++n) p_.frame(toward | kShoot);
    p_.frame(0);
    ore.drilled = std::abs(p_.seen().x - before) >= 24;
    return ore.drilled;
}

bool Shift::cutOff(const levelreach::Stand& at, int gallery) {
    const auto [rects, standIn] = pickingsIn(gallery);
    if (rects.empty() || galleryOf(at.feet) != gallery) return false;
    fromThere_ = at;
    const levelreach::Way w = way(rects, standIn);
    fromThere_ = {-1, -1};
    if (trace_)
        std::cout << "[ shift    ] from " << at.x << ", " << at.feet << " the pickings of gallery " << gallery << ": "
                  << (w.goal < 0 ? "none" : bareWay_ ? "bare" : "kept") << "\n";
    return w.goal < 0 || bareWay_;
}

std::pair<std::vector<Rect>, std::vector<bool>> Shift::pickingsIn(int gallery) const {
    std::pair<std::vector<Rect>, std::vector<bool>> out;
    for (const Thing& t : things_)
        if (!t.taken && !t.skip && !t.part && galleryOf(t.box.bottom) == gallery) {
            out.first.push_back(t.box);
            out.second.push_back(false);
        }
    for (const Ore& o : ores_)
        if (!o.drilled && !o.skip && o.den < 0 && galleryOfOre(o) == gallery) {
            out.first.push_back({o.block.left + 8, o.block.top - 6, o.block.right - 8, o.block.top - 1});
            out.second.push_back(true);
        }
    return out;
}

bool Shift::run() {
    // For development: CHAIN_SHIFT_DELAY=n idles n frames at the shift's
    // start, so that the drops and creatures come at other times: a sweep
    // over n shows how much a change to the driver holds.
    for (int n = number("CHAIN_SHIFT_DELAY"); n > 0; --n) p_.frame(0);
    int downTries = 0, downReplans = 0, waits = 0, lastGallery = -1;
    bool metQuota = false;
    uint32_t lastShards = 0;
    for (int step = 0; step < 4000; ++step) {
        if (!settle()) break;
        restOnBelt();
        const Seen s = p_.seen();
        if (s.level != mine_) {
            // The quota met: the warden's script takes him up to the halls.
            // Back there short of it, he died or fell to the shaft's bottom.
            if (s.level == kHalls && (metQuota || s.shards >= quota_)) return true;
            // Out by the teleport or the shaft's bottom, alive (the mine's
            // result: the quota missed, not died), as the chapter allows.
            if (s.level == kHalls && (outWithParts_ || shortWithParts_)) {
                const auto* mine = static_cast<const systems::lunarmine::State*>(p_.symbol("_ZN7systems9lunarmine5stateE"));
                if (mine && mine->miningDayResult == systems::lunarmine::mrMissed) {
                    std::cout << "[ shift    ] the shift in mine " << mine_ << " ended short of its quota, alive ("
                              << std::max(lastShards, s.shards) << " of " << quota_ << "); " << tally() << "\n";
                    return true;
                }
            }
            if (s.level == kHalls && shortCounts_) {
                std::cout << "[ shift    ] CHAIN_MINE_SHORT: the shift in mine " << mine_ << " ended short of its quota ("
                          << std::max(lastShards, s.shards) << " of " << quota_ << "); counted, for development (the test fails at its end)\n";
                return true;
            }
            ADD_FAILURE() << tally() << "; the shift in mine " << mine_ << " ended short of the quota of " << quota_ << " ("
                          << std::max(lastShards, s.shards) << " shards): "
                          << (diedAt_.empty() ? "he died or reached the shaft's bottom" : "he died " + diedAt_) << "; "
                          << s.text();
            return false;
        }
        lastShards = s.shards;
        // Dead (a drop, a creature, spikes): the mine takes him back up once
        // the fall is played out; where it happened goes into the failure.
        if (s.mode == kDead) {
            std::ostringstream at;
            at << "in gallery " << galleryOf(feetOf(s)) << " at " << s.x << ", " << s.y << " (frame " << p_.frames() << ")";
            diedAt_ = at.str();
            if (!p_.until(
                    3000, [](const Seen&) -> Keys { return 0; }, [&](const Seen& n) { return n.level != mine_; }))
                break;
            continue;
        }
        if (s.shards >= quota_) {
            metQuota = true;
            if (!p_.until(
                    3000, [](const Seen&) -> Keys { return 0; }, [&](const Seen& n) { return n.level == kHalls; }))
                break;
            continue;
        }
        // The day's parts in hand, where the chapter allows it: out by the
        // teleport (Select held), which counts a missed quota.
        if (outWithParts_ && std::all_of(things_.begin(), things_.end(), [](const Thing& t) { return !t.part || t.taken; })) {
            if (!p_.until(
                    600, [](const Seen&) -> Keys { return kSelect; },
                    [&](const Seen& n) { return n.level != mine_ || n.has(Seen::bScript) || n.has(Seen::bChanging); }) ||
                !p_.until(
                    3000, [](const Seen&) -> Keys { return 0; },
                    [&](const Seen& n) { return n.level >= 0 && n.level != mine_ && !n.has(Seen::bChanging); }))
                break;
            continue;
        }
        const int gallery = galleryOf(feetOf(s));
        // At the shaft's bottom: its trigger's script takes him up.
        if (gallery >= kGalleries) {
            if (!p_.until(
                    600, [](const Seen&) -> Keys { return 0; }, [&](const Seen& n) { return n.level != mine_; }))
                break;
            continue;
        }
        if (trace_ && gallery != lastGallery)
            std::cout << "[ shift    ] into gallery " << gallery << " from " << lastGallery << "; left there:"
                      << leftIn(lastGallery) << "\n";
        if (gallery != lastGallery) waits = downReplans = 0;
        // (With the belt hold: cornered by a creature, he leaves what the
        // gallery still holds and goes down, where the drop at the floor's
        // edge he fled to takes him.)
        if (fleeing_ != gallery) fleeing_ = -1;
        if (cornered_) {
            cornered_ = false;
            fleeing_ = gallery;
            for (Thing& t : things_)
                if (!t.taken && !t.part && galleryOf(t.box.bottom) == gallery) t.skip = true;
            for (Ore& o : ores_)
                if (!o.drilled && o.den < 0 && galleryOfOre(o) == gallery) o.skip = true;
        }
        lastGallery = gallery;
        // What this gallery still holds: its shards and parts, the ore to
        // drill from above, the plugs of dens whose part is still inside.
        enum Kind { kThing, kOre, kPlug };
        struct Goal {
            Kind kind;
            size_t index;
        };
        std::vector<Rect> rects;
        std::vector<Goal> goals;
        for (size_t i = 0; i < things_.size(); ++i)
            if (!things_[i].taken && !things_[i].skip && galleryOf(things_[i].box.bottom) == gallery) {
                rects.push_back(things_[i].box);
                goals.push_back({kThing, i});
            }
        for (size_t i = 0; i < ores_.size(); ++i) {
            const Ore& o = ores_[i];
            if (o.drilled || o.skip || galleryOfOre(o) != gallery) continue;
            if (o.den >= 0) {
                if (things_[static_cast<size_t>(o.den)].taken) continue;
                const int side = o.fromLeft ? o.block.left - 12 : o.block.right;
                // Standing with his feet no lower than the plug's foot (the
                // drill at his middle bores it; from a hole under it, it
                // passes under the plug).
                rects.push_back({side, o.block.top + 2, side + 12, o.block.top + 6});
                goals.push_back({kPlug, i});
            } else {
                rects.push_back({o.block.left + 8, o.block.top - 6, o.block.right - 8, o.block.top - 1});
                goals.push_back({kOre, i});
            }
        }
        // (With CHAIN_BELTS, shards beside a creature on their floor, or
        // where a robot starts its round, wait.)
        if (belts_)
            for (size_t i = 0; i < goals.size();) {
                bool near = false;
                const Rect& r = rects[i];
                for (int k = 0; k < s.thingCount; ++k) {
                    const Seen::Thing& t = s.things[static_cast<size_t>(k)];
                    if (t.what != Seen::Thing::creature || std::abs(t.y - (r.top + r.bottom) / 2) > 24) continue;
                    for (int x : {t.x, t.x - width_, t.x + width_})
                        if (std::abs(x - (r.left + r.right) / 2) < 48) near = true;
                }
                for (const Rect& robot : robots_)
                    if (overlaps(robot, r)) near = true;
                if (near && goals[i].kind == kThing) {
                    rects.erase(rects.begin() + static_cast<long>(i));
                    goals.erase(goals.begin() + static_cast<long>(i));
                } else {
                    ++i;
                }
            }
        // The day's bomb part comes first: its den's plug, then the part.
        std::vector<Rect> partRects;
        std::vector<Goal> partGoals;
        for (size_t i = 0; i < goals.size(); ++i) {
            const bool plug = goals[i].kind == kPlug;
            const bool part = goals[i].kind == kThing && things_[goals[i].index].part;
            if (plug || part) {
                partRects.push_back(rects[i]);
                partGoals.push_back(goals[i]);
            }
        }
        auto standing = [&](const std::vector<Goal>& of) {
            std::vector<bool> out;
            for (const Goal& g : of) out.push_back(g.kind != kThing);
            return out;
        };
        if (!partRects.empty()) {
            levelreach::Way first = way(partRects, standing(partGoals));
            if (first.goal >= 0) {
                rects = partRects;
                goals = partGoals;
            } else if (trace_) {
                std::cout << "[ shift    ] no way yet to the part's den:";
                for (const Rect& r : partRects) std::cout << " " << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
                std::cout << "\n";
            }
        }
        levelreach::Way w = rects.empty() ? levelreach::Way{} : way(rects, standing(goals));
        // (With takeUpHere, a goal the way takes on its way down, out of the
        // gallery, is sought again by a way that stays up, which leaves the
        // choice of where to go down to the way down.)
        if (takeUpHere_ && w.goal >= 0 && galleryOf(w.hops.back().to.feet) > gallery && cutOff(w.hops.back().to, gallery + 1)) {
            below_ = {{0, (floorRow(gallery) + 1) * 16, width_, static_cast<int>(level_.height) * 16}};
            levelreach::Way up = way(rects, standing(goals));
            below_.clear();
            if (trace_)
                std::cout << "[ shift    ] a way up here: " << (up.goal >= 0 ? "to " : "none")
                          << (up.goal >= 0 ? std::to_string(rects[static_cast<size_t>(up.goal)].left) : "") << "\n";
            if (up.goal >= 0) w = std::move(up);
        }
        // A way that ends down in the next gallery leaves the rest of this
        // one behind for good (there is no way back up): such goals wait
        // until nothing else up here is in reach.
        std::vector<Rect> leavingRects;
        std::vector<Goal> leavingGoals;
        while (w.goal >= 0 && galleryOf(w.hops.back().to.feet) > gallery && rects.size() > 1) {
            const auto at = static_cast<size_t>(w.goal);
            leavingRects.push_back(rects[at]);
            leavingGoals.push_back(goals[at]);
            rects.erase(rects.begin() + w.goal);
            goals.erase(goals.begin() + w.goal);
            w = way(rects, standing(goals));
        }
        if (w.goal < 0 && !leavingRects.empty()) {
            rects = leavingRects;
            goals = leavingGoals;
            w = way(rects, standing(goals));
        }
        // (With landBelow, a goal whose way falls on past the next gallery
        // is left: the galleries it passes are worth more.)
        if (options_.landBelow && w.goal >= 0 && galleryOf(w.hops.back().to.feet) > gallery + 1) {
            const Goal g = goals[static_cast<size_t>(w.goal)];
            (g.kind == kThing ? things_[g.index].skip : ores_[g.index].skip) = true;
            continue;
        }
        const bool robots = !p_.blockers().empty();
        if (w.goal < 0 && robots && ++waits < 40) {
            // A warder in the way: he walks on.
            for (int n = 0; n < 30; ++n) stay();
            continue;
        }
        if (w.goal < 0) {
            // Nothing more up here: down to the next gallery.
            for (Thing& t : things_)
                if (!t.taken && galleryOf(t.box.bottom) == gallery) t.skip = true;
            const Rect below{0, (floorRow(gallery) + 1) * 16, width_, floorRow(gallery + 1) * 16};
            // (With downToPickings, down where the next gallery's nearest
            // pickings are in reach: the way to them through the drops.)
            w = way({below}, options_.landBelow);
            if (downToPickings_ && w.goal >= 0 && cutOff(w.hops.back().to, gallery + 1)) {
                levelreach::Way to = way(pickingsIn(gallery + 1).first, pickingsIn(gallery + 1).second);
                if (to.goal >= 0 && !bareWay_) {
                    if (trace_) std::cout << "[ shift    ] down towards the pickings at " << to.hops.back().to.x << ", " << to.hops.back().to.feet << "\n";
                    w = std::move(to);
                    backOffNow_ = true;
                }
            }
            if (w.goal < 0 && options_.landBelow) w = way({below});
            // The last gallery done short of the quota: down to the shaft's
            // bottom, whose shards on the way may yet meet it (else the shift
            // ends short there: it counts where the chapter allows it, or
            // with CHAIN_MINE_SHORT).
            if (w.goal < 0 && gallery == kGalleries - 1) {
                toBottom_ = true;
                w = way({{0, (floorRow(kGalleries - 1) + 3) * 16, width_, static_cast<int>(level_.height) * 16}});
                toBottom_ = false;
            }
            if (w.goal < 0 && robots && ++waits < 80) {
                for (int n = 0; n < 30; ++n) stay();
                continue;
            }
            if (w.goal < 0) {
                ADD_FAILURE() << "the shift in mine " << mine_ << ": no way down from gallery " << gallery << ", "
                              << s.text() << "; " << tally();
                return false;
            }
            if (trace_)
                std::cout << "[ shift    ] down from gallery " << gallery << ", " << s.shards << " shards; left:"
                          << leftIn(gallery) << "\n";
            replan_ = false;
            const bool followed = follow(w.hops);
            backOffNow_ = false;
            if (!followed) {
                if (replan_ && ++downReplans < 60) continue;
                if (++downTries % 8 == 0) for (int n = 0; n < 60; ++n) stay();
                if (downTries > 60) break;
            }
            continue;
        }
        const Goal g = goals[static_cast<size_t>(w.goal)];
        waits = 0;
        if (trace_)
            std::cout << "[ shift    ] gallery " << gallery << ": " << (g.kind == kThing ? "thing" : g.kind == kOre ? "ore" : "plug")
                      << " at " << rects[static_cast<size_t>(w.goal)].left << ", " << rects[static_cast<size_t>(w.goal)].top
                      << " in " << w.hops.size() << " hops, " << s.shards << " shards, frame " << p_.frames() << "\n";
        replan_ = false;
        if (!follow(w.hops)) {
            // Carried on by a belt: planned again from where he is, a while
            // (a belt can carry him back to where the way began).
            int& replans = g.kind == kThing ? things_[g.index].replans : ores_[g.index].replans;
            if (replan_ && ++replans < 24) continue;
            // Thrown off the way (or a warder about, when the way is
            // followed a few hops at a time): planned again, but not for ever.
            int& tries = g.kind == kThing ? things_[g.index].tries : ores_[g.index].tries;
            const bool warder = !p_.blockers().empty();
            if (warder) for (int n = 0; n < 20; ++n) stay();
            // The plug of the day's part's den is tried on longer: without
            // the part the day fails.
            if (++tries >= (warder || g.kind == kPlug ? 16 : 4)) (g.kind == kThing ? things_[g.index].skip : ores_[g.index].skip) = true;
            continue;
        }
        if (!settle()) break;
        switch (g.kind) {
            case kThing: {
                // Taken on the way, or already gone (the shards taken on an
                // earlier shift stay taken).
                Thing& t = things_[g.index];
                if (!t.taken && overlaps(bodyOf(p_.seen()), t.box)) t.taken = true;
                if (!t.taken) t.skip = true;
                break;
            }
            case kOre:
                if (!drillDown(ores_[g.index]) && ++ores_[g.index].tries >= 4) ores_[g.index].skip = true;
                break;
            case kPlug:
                if (!drillPlug(ores_[g.index])) {
                    ADD_FAILURE() << "the shift in mine " << mine_ << ": the den's plug did not give; " << p_.seen().text();
                    return false;
                }
                break;
        }
    }
    ADD_FAILURE() << "the shift in mine " << mine_ << " did not end; " << p_.seen().text();
    return false;
}

// The quota met as the game holds it once he is back in the halls: the
// mine's result for the day (1, the quota filled; not 2, missed by the
// teleport or the shaft's bottom; not 0, died) and the warden's word for it
// on the screen ("Quota met: <shards> shards.", the shards at least the
// quota) among the lines shown since the shift began (from `firstLine` on).
bool quotaMet(Player& p, int mine, uint32_t quota, size_t firstLine) {
    const auto* state = static_cast<const systems::lunarmine::State*>(p.symbol("_ZN7systems9lunarmine5stateE"));
    const int result = state ? state->miningDayResult : -1;
    long said = -1;
    constexpr const char kQuotaMet[] = "Quota met: ";
    const std::vector<std::string>& lines = p.lines();
    for (size_t i = firstLine; i < lines.size(); ++i)
        if (lines[i].rfind(kQuotaMet, 0) == 0) said = std::strtol(lines[i].c_str() + sizeof kQuotaMet - 1, nullptr, 10);
    const bool met = result == systems::lunarmine::mrQuotaMet && said >= static_cast<long>(quota);
    if (!met)
        ADD_FAILURE() << "the shift in mine " << mine << " claims its quota of " << quota
                      << " met, but the mine's result for the day is " << result
                      << " (1: the quota filled, 2: missed, 0: died) and the warden's \"" << kQuotaMet << "\" line "
                      << (said < 0 ? std::string("was never shown") : "said " + std::to_string(said) + " shards")
                      << "; " << p.seen().text();
    return met;
}

}  // namespace

Move shift(int mine, uint32_t quota, Short orElse, ShiftOptions options) {
    return custom("the mine shift", [mine, quota, orElse, options](Player& p) {
        const size_t firstLine = p.lines().size();
        if (!Shift(p, mine, quota, orElse, options).run()) return false;
        // A shift that must meet its quota is checked on the game's side too
        // (unless CHAIN_MINE_SHORT lets it end short, for development: the
        // test fails all the same).
        return orElse != Short::fails || on("CHAIN_MINE_SHORT") || quotaMet(p, mine, quota, firstLine);
    });
}

}  // namespace chain
