// The fight drivers: each plans a frame's keys from what the screen shows of
// the fight (the probe's list of its things: the boss, its parts, its bombs
// and the light that marks where they fall) and from where the player
// stands, as a player watches the boss and answers. A defeat puts the player
// back at the save point; the driver walks him into the fight again, until
// the story shows the fight won.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <utility>
#include <vector>

#include "tests/scripts/chain/chain.h"

namespace chain {

namespace {

constexpr int kFightFrames = 60 * 60 * 15;  // fifteen minutes of play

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
struct Submarine {
    static constexpr int kWest = 784, kEast = 1116;  // where his centre may go: the floor between the goons' towers
    static constexpr int kQuickStart = 884;          // the trigger that starts it again after a defeat
    static constexpr int kMiddle = 952;              // east of it the wall is near
    static constexpr int kFloor = 970;               // the hull's bottom standing on the arena's floor
    static constexpr int kBlast = 52;                // how far from a bomb's fall he keeps

    // The nearest place to `want` outside every danger, within the floor.
    static int safe(int want, const std::vector<std::pair<int, int>>& dangers) {
        int best = want, bestCost = 1 << 30;
        for (int x = kWest; x <= kEast; x += 4) {
            bool ok = true;
            for (const auto& [a, b] : dangers) ok = ok && (x < a || x > b);
            if (ok && std::abs(x - want) < bestCost) best = x, bestCost = std::abs(x - want);
        }
        return best;
    }

    Keys step(const Seen& s) {
        const Seen::Thing* sub = s.find(Seen::Thing::submarine);
        if (!sub) return s.x > kQuickStart ? kLeft : 0;
        const Seen::Thing* pilot = s.find(Seen::Thing::pilot);
        const int py = pilot ? pilot->y : sub->y - sub->h / 2 - 10;
        const int action = sub->shows & 0xFF;
        const bool grounded = sub->y + sub->h / 2 >= kFloor - 4;
        const bool jumping = action == 12 || action == 13;
        std::vector<std::pair<int, int>> dangers;
        for (int i = 0; i < s.thingCount; ++i) {
            const Seen::Thing& t = s.things[static_cast<size_t>(i)];
            if (t.what == Seen::Thing::shaft || t.what == Seen::Thing::bomb) dangers.push_back({t.x - kBlast, t.x + kBlast});
        }
        if (jumping) dangers.push_back({sub->x - sub->w / 2 - 20, sub->x + sub->w / 2 + 20});
        // West of it: it turns to face him before the nose and the ram, and a ram west
        // runs out past the goons' tower, where there is no wall to be squeezed against.
        const int near = sub->w / 2 + 20, far = sub->w / 2 + 56;
        const int reach = grounded && !jumping ? near : far;
        const int want = sub->x - reach >= kWest ? sub->x - reach : std::min(sub->x + reach, kMiddle);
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
        if (!onFloor) {
            // In the air: out of a danger's way, else the jump held and a shot across at the pilot's height.
            if (endangered) return s.x < target ? kRight : kLeft;
            k = kJump;
            if (facingSub && s.y >= py && s.y <= py + 14 && !shootHeld) k |= kShoot;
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
        if (std::abs(s.x - target) > 4) return s.x < target ? kRight : kLeft;
        k = kLook | (sub->x < s.x ? kLeft : kRight);
        // Up beside a standing submarine, facing it; or over a ram that comes his way.
        const bool inFront = sub->facesLeft() ? s.x < sub->x : s.x > sub->x;
        const bool ram = action == 26 && inFront && std::abs(s.x - sub->x) < sub->w / 2 + 40;
        if (((grounded && !jumping && !threatened && facingSub) || ram) && !jumpHeld) k |= kJump;
        jumpHeld = (k & kJump) != 0;
        return k;
    }
    bool jumpHeld = false, shootHeld = false;
};

// The guard bears over the acid pit: the bear the fight lets be beaten (the
// shooter on the pillar in the first and third phases, either in the last)
// is struck with a charged shot from beside it, on its own ground, facing
// it; while the bears are away and the missiles fly, and while no bear can
// be struck, he waits under the west ledge of the pit, where a missile
// from above meets the rock before it can turn to him. A first cut: it
// does not win yet (the shooter that should hold the pillar falls into the
// east pit on its run there, and the driver loses its way out of the arena).
struct Bears {
    static constexpr int kHideX = 56;      // under the pit's west ledge
    static constexpr int kBeside = 36;     // how far from the bear's centre he fires
    static constexpr int kWest = 20, kEast = 376;
    static constexpr int kReload = 100, kCharged = 56;

    Keys step(const Seen& s) {
        const Seen::Thing* target = nullptr;
        int phase = 0;
        for (int i = 0; i < s.thingCount; ++i) {
            const Seen::Thing& t = s.things[static_cast<size_t>(i)];
            if (t.what != Seen::Thing::bear) continue;
            phase = t.shows >> 9 & 7;
            const int state = t.shows & 31, bear = t.shows >> 8 & 1;
            const bool away = state == 17 || state == 13 || state == 14;
            const bool wanted = (phase == 1 && bear == 1) || (phase == 3 && bear == 0) || phase == 5;
            if (!wanted || away) continue;
            if (!target || std::abs(t.x - s.x) < std::abs(target->x - s.x)) target = &t;
        }
        ++sinceShot;
        Keys k = 0;
        int want = kHideX;
        if (target) {
            // Beside it on the arena's side that has room, at its feet's height.
            want = target->x + (target->x > 224 ? -kBeside : kBeside);
            want = std::clamp(want, kWest, kEast);
        }
        const bool onFloor = s.has(Seen::bFloor);
        if (!onFloor) {
            k = jumping > 0 ? kJump : 0;
            if (jumping > 0) --jumping;
            if (std::abs(s.x - want) > 2) k |= s.x < want ? kRight : kLeft;
            return k | (target ? kCharge : 0);
        }
        jumping = 0;
        if (target && std::abs(s.x - want) <= 6 && std::abs(s.y - target->y) <= 24) {
            // In place: face the bear, and fire once charged.
            k = kLook | kCharge | (target->x < s.x ? kLeft : kRight);
            const bool facing = s.has(Seen::bFacesLeft) == (target->x < s.x);
            if (facing && sinceShot > kReload + kCharged) {
                k |= kShoot;
                sinceShot = 0;
            }
            return k;
        }
        if (std::abs(s.x - want) <= 3) return target ? kCharge : 0;
        const bool right = want > s.x;
        k = right ? kRight : kLeft;
        // Up where a wall stands in the way, or where the bear stands higher.
        const bool wall = s.has(right ? Seen::bWallRight : Seen::bWallLeft);
        const bool climb = target && s.y > target->y + 24 && std::abs(s.x - want) < 48;
        if ((wall || climb) && !jumpHeld) {
            k |= kJump;
            jumping = 24;
        }
        jumpHeld = (k & kJump) != 0;
        return k | (target && sinceShot > kReload ? kCharge : 0);
    }
    int sinceShot = 1000, jumping = 0;
    bool jumpHeld = false;
};

}  // namespace

bool Player::fightBoss(const Move& m) {
    Submarine submarine;
    Bears bears;
    int defeats = 0;
    bool down = false;
    Seen last;
    for (int n = 0; n < kFightFrames; ++n) {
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
            if (traceHops_) std::cout << "[ fight    ] defeat at frame " << frames_ << ": " << last.text() << "\n";
        }
        down = dead;
        last = s;
        Keys k = 0;
        if (!dead && !s.has(Seen::bScript) && !s.has(Seen::bLocked)) {
            switch (static_cast<Boss>(m.x)) {
                case Boss::submarine: k = submarine.step(s); break;
                case Boss::bears: k = bears.step(s); break;
            }
        }
        frame(k);
    }
    std::cout << "[ fight    ] lost: " << defeats << " defeats\n";
    return false;
}

}  // namespace chain
