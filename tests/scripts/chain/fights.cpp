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
    static constexpr int kPitTop = 930;    // a centre below this: in one of the pits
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
