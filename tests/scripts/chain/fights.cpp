// The fight drivers: each plans a frame's keys from what the screen shows of
// the fight (the probe's list of its things: the boss, its parts, its bombs
// and the light that marks where they fall) and from where the player
// stands, as a player watches the boss and answers. A defeat puts the player
// back at the save point; the driver walks him into the fight again, until
// the story shows the fight won.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <map>
#include <utility>
#include <vector>

#include "systems/leveldata.h"
#include "tests/scripts/chain/chain.h"
#include "tools/levels/reach/traversal.h"

namespace chain {

namespace {

constexpr int kFightFrames = 60 * 60 * 15;  // fifteen minutes of play
// Her second fight: below half health she keeps to her nose's aimed volleys
// from the walls, with few openings, and a player takes longer.
constexpr int kLongFightFrames = 60 * 60 * 25;

// The nearest thing of a kind within `range` pixels across, at the player's height.
const Seen::Thing* nearest(const Seen& s, uint16_t what, int range) {
    const Seen::Thing* best = nullptr;
    for (int i = 0; i < s.thingCount; ++i) {
        const Seen::Thing& t = s.things[static_cast<size_t>(i)];
        if (t.what != what || std::abs(t.y - s.y) > 24 || std::abs(t.x - s.x) > range) continue;
        if (!best || std::abs(t.x - s.x) < std::abs(best->x - s.x)) best = &t;
    }
    return best;
}

// Mamacuda's submarine in the warehouse: only the pilot in the cockpit on
// top takes hits, and the hull takes every shot that meets it first, so a
// shot must fly over the hull: while the submarine stands on the floor the
// player jumps beside it, behind it (its nose and its ram go the way it
// faces), and fires straight across as the gun passes the pilot's height;
// and a jump over a ram passes the pilot too.
// While it hovers or jumps he keeps out from under it (the landing crushes)
// and out of the light where a bomb is about to fall, and he jumps over a
// ram that comes at him.
// Her second fight, before the temple's treasure room, is the same fight on
// a lower, narrower floor between two goon stacks; a defeat puts him back in
// the gift shop, and its door out starts the fight again.
struct Arena {
    int west, east;  // where his centre may go: the floor between the goons' towers
    int quickStart;  // the trigger that starts it again after a defeat (0: none, the way back is a door)
    int middle;      // east of it the wall is near
    int floor;       // the hull's bottom standing on the arena's floor
    int backLevel = -1, backDoor = 0;  // where a defeat puts him, and the door there back to the fight
    bool behind = false;  // he keeps behind her (the floor is too short for her nose to miss him in front)
};
constexpr Arena kWarehouseArena{784, 1116, 884, 952, 970};
constexpr Arena kTreasureArena{644, 908, 0, 776, 1098, 44, 96, true};

struct Submarine {
    Arena arena = kWarehouseArena;
    static constexpr int kBlast = 52;  // how far from a bomb's fall he keeps
    // What her nose shows: closing to charge, its gun charging, firing.
    static constexpr uint16_t kNoseClose = 7, kNoseCharge = 8, kNoseFire = 9;
    static constexpr int kAiming = 28, kAimedDelay = 4;  // her action while she aims her nose's gun at him
    static constexpr int kClosing = 27;                  // her action while her nose closes to charge
    static constexpr int kShotRoom = 112;  // how far from her nose he waits for its shot
    static constexpr int kNoseReach = 10;  // her nose's middle this far out of her hull
    static constexpr int kNoseOff = 50;    // her nose this far from her centre lies loose on the floor

    explicit Submarine(const Arena& a = kWarehouseArena) : arena(a) {}

    // The nearest place to `want` outside every danger, within the floor.
    int safe(int want, const std::vector<std::pair<int, int>>& dangers) const {
        int best = want, bestCost = 1 << 30;
        for (int x = arena.west; x <= arena.east; x += 4) {
            bool ok = true;
            for (const auto& [a, b] : dangers) ok = ok && (x < a || x > b);
            if (ok && std::abs(x - want) < bestCost) best = x, bestCost = std::abs(x - want);
        }
        return best;
    }

    Keys step(const Seen& s) {
        const Seen::Thing* sub = s.find(Seen::Thing::submarine);
        if (!sub && s.level == arena.backLevel) {
            // Back where a defeat put him: to the door, and Up through it.
            if (std::abs(s.x - arena.backDoor) > 4) return s.x < arena.backDoor ? kRight : kLeft;
            return kUp;
        }
        if (!sub) return arena.quickStart && s.x > arena.quickStart ? kLeft : 0;
        const Seen::Thing* pilot = s.find(Seen::Thing::pilot);
        const int py = pilot ? pilot->y : sub->y - sub->h / 2 - 10;
        const int action = sub->shows & 0xFF;
        const bool grounded = sub->y + sub->h / 2 >= arena.floor - 4;
        const bool jumping = action == 12 || action == 13;
        std::vector<std::pair<int, int>> dangers;
        for (int i = 0; i < s.thingCount; ++i) {
            const Seen::Thing& t = s.things[static_cast<size_t>(i)];
            if (t.what == Seen::Thing::shaft || t.what == Seen::Thing::bomb) dangers.push_back({t.x - kBlast, t.x + kBlast});
        }
        if (jumping) dangers.push_back({sub->x - sub->w / 2 - 20, sub->x + sub->w / 2 + 20});
        // In the treasure pit her nose may lie on the floor away from her, and it hurts: clear of it.
        if (const Seen::Thing* n = s.find(Seen::Thing::nose);
            arena.behind && n && n->y > s.y - 30 && std::abs(n->x - sub->x) > kNoseOff)
            dangers.push_back({n->x - n->w / 2 - 16, n->x + n->w / 2 + 16});
        // West of it: it turns to face him before the nose and the ram, and a ram west
        // runs out past the goons' tower, where there is no wall to be squeezed against.
        const int near = sub->w / 2 + 20, far = sub->w / 2 + 56;
        const int reach = grounded && !jumping ? near : far;
        int want = sub->x - reach >= arena.west ? sub->x - reach : std::min(sub->x + reach, arena.middle);
        if (arena.behind) {
            // The side she turns her back to, where there is floor enough; else, with her back to the
            // wall, in front as far from her nose as its shots take to meet him high in a jump.
            const int back = sub->facesLeft() ? sub->x + reach : sub->x - reach;
            const int dir = sub->facesLeft() ? -1 : 1;
            const int ahead = std::clamp(sub->x + dir * (sub->w / 2 + kNoseReach + kShotRoom), arena.west, arena.east);
            want = back >= arena.west && back <= arena.east ? back : ahead;
        }
        bool endangered = false;
        for (const auto& [a, b] : dangers) endangered = endangered || (s.x >= a && s.x <= b);
        // Out of a danger by the nearest way; else towards his place, but not through a danger.
        int target = safe(endangered ? s.x : want, dangers);
        for (const auto& [a, b] : dangers)
            if (!endangered && std::min(s.x, target) < a && std::max(s.x, target) > b) target = s.x;
        const bool onFloor = s.has(Seen::bFloor);
        const bool threatened = target != want;
        const bool facingSub = s.has(Seen::bFacesLeft) == (sub->x < s.x);
        Keys k = 0;
        // Her nose's gun charging or firing along the floor his way.
        const Seen::Thing* nose = s.find(Seen::Thing::nose);
        const bool aimedAt = sub->facesLeft() ? s.x < sub->x : s.x > sub->x;
        const bool gun = arena.behind && nose && (nose->shows == kNoseClose || nose->shows == kNoseCharge || nose->shows == kNoseFire) &&
                         aimedAt && grounded;
        const int away = nose && s.x < nose->x ? -1 : 1;
        const int spot = nose ? std::clamp(nose->x + away * kShotRoom, arena.west, arena.east) : s.x;
        // A ram coming at him in the treasure pit, where the floor is short: once she charges (she backs
        // away first), over her as her front comes near, the jump held and towards her.
        const int subMoved = sub->x - lastSubX;
        lastSubX = sub->x;
        if (arena.behind && onFloor && action == 26 && (sub->facesLeft() ? s.x < sub->x : s.x > sub->x)) {
            const int dir = sub->facesLeft() ? -1 : 1;
            int front = sub->x + dir * sub->w / 2;
            if (nose && std::abs(nose->y - sub->y) < 16)
                front = dir < 0 ? std::min(front, nose->x - nose->w / 2) : std::max(front, nose->x + nose->w / 2);
            const int gap = dir < 0 ? front - (s.x + kHalfWidth) : (s.x - kHalfWidth) - front;
            const bool charging = subMoved * dir >= kChargeSpeed;
            if (jumpHeld) {
                jumpHeld = false;
                return 0;
            }
            if (charging && gap <= kRamJump) {
                leap = kLeap;
                leapKeys = kJump | (dir < 0 ? kRight : kLeft);
                jumpHeld = true;
                return leapKeys;
            }
            return 0;
        }
        if (leap > 0) {
            // Over her nose's shot (or her ram): the jump held to its full height, and a shot across
            // at her cockpit as the gun passes its height (over her nose, which aims at his).
            --leap;
            k = leapKeys;
            if (!facingSub) k |= sub->x < s.x ? kLeft : kRight;  // turned to her in the air
            if (facingSub && s.y >= py - kLeapAim && s.y <= py + 14 && !shootHeld) k |= kShoot;
            shootHeld = (k & kShoot) != 0;
            return k;
        }
        if (!onFloor) {
            // In the air: out of a danger's way, else the jump held and a shot across at the pilot's height.
            if (endangered) return s.x < target ? kRight : kLeft;
            if (gun && nose->shows == kNoseCharge && std::abs(s.x - spot) > 4) return kJump | (s.x < spot ? kRight : kLeft);
            k = kJump;
            if (climb >= 0) {
                // Up to a hovering cockpit: the jump, a moment's release, then the jetpack held.
                ++climb;
                if (climb >= kJumpFrames && climb < kJumpFrames + 2) k = 0;
            }
            if (facingSub && s.y >= py && s.y <= py + 14 && !shootHeld) k |= kShoot;
            shootHeld = (k & kShoot) != 0;
            return k;
        }
        // On a ledge at her hovering cockpit's height: across at it.
        if (ledge(s) && std::abs(s.y - kLedgeY) <= 6) {
            k = kLook | (sub->x < s.x ? kLeft : kRight);
            if (facingSub && std::abs(s.y - py) <= 14 && !shootHeld) k |= kShoot;
            shootHeld = (k & kShoot) != 0;
            return k;
        }
        // A creature of the warehouse come into the arena: shot first.
        const Seen::Thing* creature = nearest(s, Seen::Thing::creature, 72);
        if (creature && !endangered) {
            k = kLook | (creature->x < s.x ? kLeft : kRight);
            if (!shootHeld) k |= kShoot;
            shootHeld = (k & kShoot) != 0;
            return k;
        }
        shootHeld = false;
        // Back to where the shot takes long enough to meet him high in a jump, and up as it fires.
        if (gun) {
            // While she aims (following him up and down) the jump waits a little into the firing.
            fireFrames = nose->shows == kNoseFire ? fireFrames + 1 : 0;
            if (nose->shows != kNoseFire || (action == kAiming && fireFrames < kAimedDelay)) {
                // While her nose closes she stands still on the floor (her aim follows him only once
                // its gun charges): up and across at her cockpit over it, and down again long before
                // the gun fires.
                if (action == kClosing && std::abs(s.x - spot) <= 4 && facingSub && !jumpHeld) {
                    leap = kLeap;
                    leapKeys = kJump;
                    jumpHeld = true;
                    return kJump;
                }
                if (std::abs(s.x - spot) > 4) {
                    jumpHeld = false;
                    return s.x < spot ? kRight : kLeft;
                }
                jumpHeld = false;
                return kLook | (away < 0 ? kRight : kLeft);
            }
            if (jumpHeld) {
                jumpHeld = false;
                return 0;
            }
            leap = kLeap;
            leapKeys = kJump;
            jumpHeld = true;
            return kJump;
        }
        if (std::abs(s.x - target) > 4) return s.x < target ? kRight : kLeft;
        k = kLook | (sub->x < s.x ? kLeft : kRight);
        // Up beside a standing submarine, facing it; or over a ram that comes his way.
        const bool inFront = sub->facesLeft() ? s.x < sub->x : s.x > sub->x;
        const bool ram = action == 26 && inFront && std::abs(s.x - sub->x) < sub->w / 2 + 40;
        if (((grounded && !jumping && !threatened && facingSub) || ram) && !jumpHeld) k |= kJump;
        // A cockpit hovering higher than a jump reaches (the treasure pit's bombing runs): the jetpack.
        const bool high = arena.behind && !grounded && !jumping && py < s.y - kJumpReach;
        if (high && !threatened && facingSub && !jumpHeld) k |= kJump;
        climb = high && (k & kJump) ? 0 : -1;
        jumpHeld = (k & kJump) != 0;
        return k;
    }
    // The ledge (its x) from which he shoots at her cockpit while it hovers high, or 0: none.
    static constexpr int kLedgeY = 994, kWestLedge = 680, kEastLedge = 888;
    int ledge(const Seen& s) const {
        const Seen::Thing* sub = s.find(Seen::Thing::submarine);
        const Seen::Thing* pilot = s.find(Seen::Thing::pilot);
        if (!arena.behind || !sub || !pilot) return 0;
        const int action = sub->shows & 0xFF;
        const bool grounded = sub->y + sub->h / 2 >= arena.floor - 4;
        if (grounded || action == 12 || action == 13 || pilot->y > kLedgeY + 12) return 0;
        return sub->x > arena.middle ? kWestLedge : kEastLedge;
    }
    int climb = -1;  // frames into a jetpack climb, -1: none
    static constexpr int kJumpFrames = 12, kJumpReach = 50;
    bool jumpHeld = false, shootHeld = false;
    int leap = 0;  // frames the jump over her nose's shot is held yet
    int fireFrames = 0;  // frames her nose has shown its firing
    static constexpr int kLeap = 30;
    Keys leapKeys = kJump;
    int lastSubX = 0;  // where she was the frame before
    // His body's half width; her speed (pixels a frame) once a ram charges; how near her front comes
    // before he jumps (at full speed she runs 5 pixels a frame, and a jump clears her hull from its
    // 9th frame to its 35th).
    static constexpr int kHalfWidth = 7, kChargeSpeed = 2, kRamJump = 40;
    // How far over her cockpit's middle a shot from a leap still meets it (she follows his height).
    static constexpr int kLeapAim = 8;
};

// The guard bears over the acid pit: only a platform falling on a bear or a
// charged shot hurts one, and only the bear the fight lets be beaten (the
// shooter on the pillar in the first and third phases, either in the last)
// counts once every platform stands again. The shooter fires along the
// pillar at whoever stands there, and a bear kicks at what comes within its
// reach; so the player charges the gun down in a pit, below the bears' aim,
// climbs out charged (the gun held charging on the way) to beside the bear,
// beyond its kick, and fires at once. In the last phase the bears guard
// their sides of the pillar back to back, and beside either is within the
// other's kick: there he fires at the east bear from the east ledge, where
// the missiles of the last phase do not come. While no bear can be beaten
// he waits on the pillar; fallen into a pit or away from his place, he goes
// the way the traversal finds (Player::fightBoss).
struct Bears {
    static constexpr int kWaitX = 224;     // the pillar's middle
    static constexpr int kPillarY = 898;   // his centre standing on the pillar
    static constexpr int kPitY = 978, kWestPit = 150, kEastPit = 306;  // in the pits, below the bears' aim
    static constexpr int kLedgeY = 882, kEastLedge = 352;  // his centre on the east ledge, clear of the platform over its edge
    static constexpr int kBeside = 44;     // how far from the bear's centre he fires (its kick reaches 30 past his body's edge)
    static constexpr int kWest = 184, kEast = 280;  // where his centre may stand on the pillar
    static constexpr int kReload = 100, kCharged = 64;

    Keys step(const Seen& s) {
        const Seen::Thing* target = nullptr;
        int phase = 0;
        for (int i = 0; i < s.thingCount; ++i) {
            const Seen::Thing& t = s.things[static_cast<size_t>(i)];
            if (t.what != Seen::Thing::bear) continue;
            phase = t.shows >> 9 & 7;
            const int state = t.shows & 31, bear = t.shows >> 8 & 1;
            const bool away = state == 17 || state == 13 || state == 14;
            const bool wanted = (phase == 1 && bear == 1) || (phase == 3 && bear == 0) || (phase == 5 && bear == 1);
            if (wanted && !away) target = &t;
        }
        ++sinceShot;
        const int state = target ? target->shows & 31 : 0;
        const bool reeling = state == 12 || state == 15 || state == 7;  // hurt, dazed, recovering
        const bool charged = charge >= kCharged;
        want = kWaitX;
        wantY = kPillarY;
        Keys aim = 0;
        if (target && phase == 5) {
            want = charged ? kEastLedge : kEastPit;
            wantY = charged ? kLedgeY : kPitY;
            aim = kLeft;
        } else if (target) {
            const int side = s.x < target->x ? -1 : 1;
            want = charged ? std::clamp(target->x + side * kBeside, kWest, kEast) : side < 0 ? kWestPit : kEastPit;
            wantY = charged ? kPillarY : kPitY;
            aim = side < 0 ? kRight : kLeft;
        }
        const bool reloaded = sinceShot > kReload;
        const Keys hold = target && reloaded ? kCharge : 0;
        charge = hold ? charge + 1 : 0;
        const bool onFloor = s.has(Seen::bFloor);
        if (!onFloor) {
            Keys k = jumping > 0 ? kJump : 0;
            if (jumping > 0) --jumping;
            if (std::abs(s.x - want) > 2) k |= s.x < want ? kRight : kLeft;
            return k | hold;
        }
        jumping = 0;
        const bool inPlace = std::abs(s.x - want) <= 2 && std::abs(s.y - wantY) <= 4;
        if (target && aim && inPlace && wantY != kPitY) {
            // In place: aim, and fire when the shot counts.
            Keys k = kLook | aim | hold;
            const bool facing = s.has(Seen::bFacesLeft) == ((aim & kLeft) != 0);
            if (charged && !reeling && facing) {
                k |= kShoot;
                sinceShot = 0;
                charge = 0;
            }
            return k;
        }
        if (std::abs(s.x - want) <= 2) return hold;
        const bool right = want > s.x;
        // Slowly over the last few pixels, so as not to run past the place.
        if (std::abs(s.x - want) < 8 && (++creep & 1)) return hold;
        Keys k = right ? kRight : kLeft;
        const bool wall = s.has(right ? Seen::bWallRight : Seen::bWallLeft);
        if (wall && !jumpHeld) {
            k |= kJump;
            jumping = 24;
        }
        jumpHeld = (k & kJump) != 0;
        return k | hold;
    }
    // Frames played by a move of the traversal's, with the gun held charging.
    void charging(int frames) {
        if (charge > 0) charge += frames;
    }
    int want = -1, wantY = kPillarY;  // where he means to stand (his centre), once a frame is planned
    int sinceShot = 1000, charge = 0, jumping = 0, creep = 0;
    bool jumpHeld = false;
};

// Planck's laser drill in the hill: it follows the player down the shaft
// floor by floor and fires straight down from its mouth, and the screen's
// sides move with it (a side that moves onto a player against a wall
// crushes him). Each floor opens at one end onto the next; the bottom
// floor's trigger ends the fight. The player goes for each floor's opening
// hop by hop as the traversal finds the way, shooting ahead at the
// creatures on it; he keeps out of the beam's column while the mouth
// charges or fires where no rock stops it above him, waits for a beam that
// stands still rather than run through it, waits out the sweeps along the
// drill's path under a slab's middle (the beam stops on the slab), and keeps
// off the moving sides, jumping a low wall that stands in the way out.
struct Drill {
    // The floors' tops and where each opens onto the next (the entry ledge
    // at its east end; the bottom floor into the shaft of the trigger).
    struct Floor {
        int top, left, right;
    };
    static constexpr Floor kFloors[] = {
        {208, 200, 320},  {528, 404, 444},  {752, 36, 76},    {944, 436, 476},   {1296, 36, 76},   {1552, 436, 476},
        {1840, 36, 76},   {2128, 436, 476}, {2384, 36, 76},   {2672, 436, 476},  {3232, 36, 76},   {3520, 132, 172},
    };
    static constexpr int kFeet = 14;        // from his centre down to his feet
    static constexpr int kBeamHalf = 8;     // the beam's half width
    static constexpr int kClear = 8;        // pixels kept between his body and the beam
    static constexpr int kSideMargin = 12;  // pixels kept from a moving side of the screen
    static constexpr int kJumpHold = 24;    // frames Jump is held for a jump out of the way

    explicit Drill(const systems::levels::LevelData& level) : level_(level) {}

    bool solidAt(int x, int y) const {
        if (x < 0 || y < 0) return true;
        const uint8_t k = level_.cells[(((y >> 4) & (level_.height - 1)) * level_.width) + ((x >> 4) & (level_.width - 1))];
        return k == 1 || k == 2;
    }
    // The beam from the mouth at (x, y) comes down as far as his feet.
    bool beamReaches(int x, int y, int feet) const {
        for (int at = y + 8; at < feet; at += 4)
            if (solidAt(x, at)) return false;
        return true;
    }

    // A wall a step away on his `dir` side, and whether a jump clears it.
    bool wallBeside(const Seen& s, int feet, int dir) const {
        return s.has(dir > 0 ? Seen::bWallRight : Seen::bWallLeft) || solidAt(s.x + dir * 10, feet - 8);
    }
    bool jumpable(const Seen& s, int feet, int dir) const { return !solidAt(s.x + dir * 10, feet - 50); }

    // Under a slab from `x - reach` to `x + reach`: any beam that could meet his body stops on it.
    bool covered(int x, int feet) const {
        constexpr int reach = kBeamHalf + 7;
        for (int dx = -reach; dx <= reach; dx += 5) {
            bool roof = false;
            for (int y = feet - 80; y <= feet - 30 && !roof; y += 4) roof = solidAt(x + dx, y);
            if (!roof) return false;
        }
        return true;
    }
    // The nearest place under a slab along the floor he stands on (not past a wall or a gap,
    // nor past the beam at `beam`), or -1.
    int shelter(int x, int feet, int beam) const {
        int best = -1;
        for (int dir : {-1, 1})
            for (int at = x; std::abs(at - x) <= 240; at += dir) {
                if (solidAt(at + dir * 8, feet - 8) || !solidAt(at, feet + 4)) break;
                if ((beam - x) * dir > 0 && std::abs(at - beam) <= kBeamHalf + 7 + kClear) break;
                if (covered(at, feet)) {
                    // Its middle: as deep under the slab as the slab goes.
                    int end = at;
                    while (std::abs(end - x) < 240 && covered(end + dir, feet)) end += dir;
                    const int middle = (at + end) / 2;
                    if (best < 0 || std::abs(middle - x) < std::abs(best - x)) best = middle;
                    break;
                }
            }
        return best;
    }

    Keys step(const Seen& s, int level) {
        const Seen::Thing* drill = s.find(Seen::Thing::drill);
        const Seen::Thing* mouth = s.find(Seen::Thing::mouth);
        const int feet = s.y + kFeet;
        const Floor* floor = nullptr;
        for (const Floor& f : kFloors)
            if (f.top >= feet - 2) {
                floor = &f;
                break;
            }
        const bool onFloor = s.has(Seen::bFloor);
        const bool firing = mouth && (mouth->shows == 1 || mouth->shows == 2) && beamReaches(mouth->x, mouth->y, feet);
        const bool sweeping = firing && drill && drill->shows == 3;  // along its path
        // The beam: out of its column; and no step towards it while it stands still (a
        // sweep comes on faster than he runs: there no waiting for it).
        int flee = 0;
        bool hold = false;
        if (firing) {
            const int dx = s.x - mouth->x;
            const int reach = kBeamHalf + 7 + kClear;
            if (std::abs(dx) < reach) flee = dx >= 0 ? 1 : -1;
            else if (std::abs(dx) < reach + 40 && !sweeping) hold = true;
        }
        // The sweep along the drill's path stops on a slab: as the mouth charges for it he
        // goes under the nearest slab's middle (not one past the beam) and waits there while
        // it lasts; between sweeps he goes on.
        int side = 0;
        if (drill) {
            const int left = std::clamp(drill->x - 160, 0, 192), right = std::clamp(drill->x + 160, 320, 512);
            if (s.x - 7 < left + kSideMargin && left > 0) side = 1;
            if (s.x + 7 > right - kSideMargin && right < 512) side = -1;
        }
        if (onFloor && sweeping && !side) {
            const int cover = shelter(s.x, feet, mouth->shows == 2 ? mouth->x : -1000);
            if (cover >= 0) {
                hop.clear();
                if (std::abs(s.x - cover) <= 2) return 0;
                if (std::abs(s.x - cover) < 8 && (++creep & 1)) return 0;
                return s.x < cover ? kRight : kLeft;
            }
        }
        // The screen's sides follow the drill.
        if (side) flee = side;
        if (onFloor && (flee || hold)) hop.clear();
        if (!hop.empty()) {
            const Keys k = hop.front();
            hop.pop_front();
            return k;
        }
        if (flee) {
            // Away; over a low wall in the way, or back the other way from a high one.
            if (onFloor && wallBeside(s, feet, flee) && !jumpable(s, feet, flee)) flee = -flee;
            if (onFloor && jumping == 0 && wallBeside(s, feet, flee)) jumping = kJumpHold;
            Keys k = flee > 0 ? kRight : kLeft;
            if (jumping > 0) {
                --jumping;
                k |= kJump;
            }
            return k;
        }
        jumping = 0;
        if (!onFloor || hold || !floor) return 0;
        if (s.vx != 0) return 0;  // from rest, as the traversal flies its hops
        if (wait > 0 && floor->top > kFloors[0].top) {  // once the chase is on
            --wait;
            return 0;
        }
        // The next hop of the way to this floor's opening, the way the traversal finds.
        const levelchecks::Rect goal{floor->left, floor->top, floor->right, floor->top + 32};
        const levelreach::Stand from{s.x - 7, feet};
        // Firm landings where there are (a hop onto a ledge's very edge may come out short).
        auto hops = levelreach::route(level_, levelchecks::levelChecks[level], from, goal, true, {.firmLandings = true});
        if (hops.empty()) hops = levelreach::route(level_, levelchecks::levelChecks[level], from, goal, true);
        // A step of a few pixels into place that the keys keep missing: the next hop from here.
        const bool again = ++visits[{s.x, s.y}] > 1;
        if (again && hops.size() > 1 && hops.front().plan.jump == 0 && hops.front().plan.jetAfterFall < 0 &&
            std::abs(hops.front().to.x - hops.front().from.x) <= 12 && hops.front().to.feet == hops.front().from.feet)
            hops.erase(hops.begin());
        if (hops.empty()) {
            if (traceMisses) std::cout << "[ drill    ] no way from " << s.text() << "\n";
            const int target = (floor->left + floor->right) / 2;
            return s.x < target ? kRight : kLeft;
        }
        if (traceMisses)
            std::cout << "[ drill    ] hop from " << s.text() << ": run " << hops.front().plan.dir << ", jump "
                      << hops.front().plan.jump << ", jet blast at air frame " << hops.front().plan.jetAfterFall
                      << ", to (" << hops.front().to.x << ", " << hops.front().to.feet << "); " << hops.size()
                      << " hops to go\n";
        const std::vector<Keys> keys = hopKeys(hops.front(), true);
        hop.assign(keys.begin(), keys.end());
        hop.push_back(0);
        const Keys k = hop.front();
        hop.pop_front();
        return k;
    }
    std::deque<Keys> hop;  // the keys of the hop under way
    std::map<std::pair<int, int>, int> visits;  // where he stood to plan a hop, and how often
    int wait = 0;          // frames to wait before the next hop (a later start after each defeat)
    int creep = 0, jumping = 0;
    bool traceMisses = false;
    const systems::levels::LevelData& level_;
};

}  // namespace

bool Player::fightBoss(const Move& m) {
    Submarine submarine(static_cast<Boss>(m.x) == Boss::treasure ? kTreasureArena : kWarehouseArena);
    Bears bears;
    Drill drill(*systems::levels::levelList[std::max(seen().level, 0)]);
    drill.traceMisses = traceHops_;
    int defeats = 0;
    bool down = false;
    Seen last;
    const int limit = static_cast<Boss>(m.x) == Boss::treasure ? kLongFightFrames : kFightFrames;
    for (int n = 0; n < limit; ++n) {
        const savedata::SaveRecord r = record();
        bool won = true;
        for (const Fact& f : m.until) won = won && holds(f, r);
        if (won) {
            std::cout << "[ fight    ] won after " << n << " frames and " << defeats << " defeats\n";
            return play({Do::settle});
        }
        const Seen s = seen();
        const bool dead = s.mode == 2 || s.level < 0;
        if (dead && !down) {
            ++defeats;
            // Back at the entry the chase starts over: a little later each time, so that it
            // does not go the same way again.
            drill.hop.clear();
            drill.wait = defeats * 23 % 97;
            if (traceHops_) std::cout << "[ fight    ] defeat at frame " << frames_ << ": " << last.text() << "\n";
        }
        down = dead;
        last = s;
        Keys k = 0;
        if (!dead && !s.has(Seen::bScript) && !s.has(Seen::bLocked)) {
            switch (static_cast<Boss>(m.x)) {
                case Boss::submarine: k = submarine.step(s); break;
                case Boss::treasure: {
                    // Her cockpit hovering higher than a jump reaches: up the wall's ledges on the side away
                    // from her, the way the traversal finds, to shoot across at it from there.
                    const int ledge = submarine.ledge(s);
                    if (ledge && s.has(Seen::bFloor) && std::abs(s.y - Submarine::kLedgeY) > 6) {
                        const int before = frames_;
                        if (play(reach(ledge, Submarine::kLedgeY, 16, 28).standing().firmly()) && frames_ > before) {
                            n += frames_ - before;
                            continue;
                        }
                    }
                    k = submarine.step(s);
                    break;
                }
                case Boss::drill: k = drill.step(s, s.level); break;
                case Boss::bears:
                    // On his feet away from his place (down in a pit, too): there the way the
                    // traversal finds, round the platforms (one touched shakes loose and falls),
                    // the gun held charging; the last pixels step by step.
                    if (s.has(Seen::bFloor) && bears.want >= 0 &&
                        (std::abs(s.y - bears.wantY) > 6 || std::abs(s.x - bears.want) > 10)) {
                        const int before = frames_;
                        std::vector<levelchecks::Rect> platforms;
                        for (int i = 0; i < s.thingCount; ++i) {
                            const Seen::Thing& t = s.things[static_cast<size_t>(i)];
                            if (t.what == Seen::Thing::platform && t.shows != 6 && t.shows != 3)
                                platforms.push_back({t.x - t.w / 2, t.y - t.h / 2, t.x + t.w / 2, t.y + t.h / 2});
                        }
                        const Keys held = bears.charge > 0 ? kCharge : 0;
                        if (play(reach(bears.want, bears.wantY, 4, 28, platforms).standing().firmly().holding(held)) &&
                            frames_ > before) {
                            bears.charging(frames_ - before);
                            n += frames_ - before;
                            continue;
                        }
                    }
                    k = bears.step(s);
                    break;
            }
        }
        frame(k);
    }
    std::cout << "[ fight    ] lost: " << defeats << " defeats\n";
    return false;
}

}  // namespace chain
