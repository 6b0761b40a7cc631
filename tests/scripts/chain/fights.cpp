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
// is beaten by the platform over it, shot down from beside it on the pillar
// once every platform stands again (up and across, so the shot meets the
// platform before the bear), or where no platform hangs over it, by a
// charged shot from beside it. While no bear can be beaten he waits on
// the pillar; fallen into a pit, he climbs out the way the traversal finds
// (Player::fightBoss). Not winning yet, and not the way: the platforms take
// no shots (they are not shootable); a platform shakes loose only under a
// rider. The way left to drive is the climb: from the east ledge over the
// platforms at x 328, 304 and 277, each a hop higher, onto the one over the
// shooter (224), standing there until it falls on him; above the bear's top
// the shooter does not aim at him. The east ledge is reached only through
// the gap the platform at 328 hangs in (touched, it falls), and the ledge and
// the pillar lie in the shooter's aim (his centre between the bear's top and
// bottom), so he must not wait there.
struct Bears {
    static constexpr int kWaitX = 224;     // the pillar's middle
    static constexpr int kPitTop = 930;    // a centre below this: in one of the pits
    static constexpr int kPillarY = 898;   // his centre standing on the pillar
    static constexpr int kPitY = 978, kWestPit = 136, kEastPit = 312;  // in the pits, below the shooter's aim
    static constexpr int kBeside = 36;     // how far from the bear's centre a charged shot is fired
    static constexpr int kUnderKick = 40;  // how far from it the jump for the platform shot starts (its kick reaches 30)
    static constexpr int kWest = 20, kEast = 376;
    static constexpr int kReload = 100, kCharged = 56, kPlatforms = 7;

    Keys step(const Seen& s) {
        const Seen::Thing* target = nullptr;
        int standing = 0;
        for (int i = 0; i < s.thingCount; ++i) {
            const Seen::Thing& t = s.things[static_cast<size_t>(i)];
            if (t.what == Seen::Thing::platform && t.shows == 0) ++standing;
            if (t.what != Seen::Thing::bear) continue;
            const int phase = t.shows >> 9 & 7, state = t.shows & 31, bear = t.shows >> 8 & 1;
            const bool away = state == 17 || state == 13 || state == 14;
            const bool wanted = (phase == 1 && bear == 1) || (phase == 3 && bear == 0) || phase == 5;
            if (!wanted || away) continue;
            if (!target || std::abs(t.x - s.x) < std::abs(target->x - s.x)) target = &t;
        }
        // The platform over the bear.
        const Seen::Thing* over = nullptr;
        for (int i = 0; target && i < s.thingCount; ++i) {
            const Seen::Thing& t = s.things[static_cast<size_t>(i)];
            if (t.what == Seen::Thing::platform && t.y < target->y && std::abs(t.x - target->x) <= t.w / 2 &&
                (!over || std::abs(t.x - target->x) < std::abs(over->x - target->x)))
                over = &t;
        }
        ++sinceShot;
        const int state = target ? target->shows & 31 : 0;
        const bool reeling = state == 12 || state == 15 || state == 7;  // hurt, dazed, recovering
        want = kWaitX;
        wantY = kPillarY;
        Keys aim = 0;
        bool ready = false;
        if (target && over) {
            // Straight up beside the bear, out of its kick's reach, and at the jump's top a shot
            // up and across into the platform over it.
            // Until the platforms all stand again he waits in the pit on his side, below the
            // shooter's aim.
            const int side = s.x < target->x ? -1 : 1;  // on his side of it
            want = target->x + side * kUnderKick;
            aim = kUp | (side < 0 ? kRight : kLeft);
            ready = standing == kPlatforms && !reeling && sinceShot > 60;
            if (standing < kPlatforms) {
                want = side < 0 ? kWestPit : kEastPit;
                wantY = kPitY;
                aim = 0;
            }
        } else if (target) {
            want = std::clamp(target->x + (target->x > kWaitX ? -kBeside : kBeside), kWest, kEast);
            aim = target->x < want ? kLeft : kRight;
            ready = !reeling && sinceShot > kReload + kCharged && std::abs(s.y - target->y) <= 24;
        }
        const bool charging = target && !over && sinceShot > kReload;
        const Keys hold = charging ? kCharge : 0;
        const bool onFloor = s.has(Seen::bFloor);
        if (rising) {
            // The platform shot: Jump held on the way up, the shot at the top.
            const bool top = !onFloor && s.y >= lastY;
            lastY = s.y;
            if (top) {
                rising = false;
                sinceShot = 0;
                return aim | kShoot;
            }
            if (onFloor && ++risingFrames > 4) rising = false;
            return kJump;
        }
        if (!onFloor) {
            Keys k = jumping > 0 ? kJump : 0;
            if (jumping > 0) --jumping;
            if (std::abs(s.x - want) > 2) k |= s.x < want ? kRight : kLeft;
            return k | hold;
        }
        jumping = 0;
        if (target && aim && std::abs(s.x - want) <= 2) {
            // In place: aim, and fire when the shot counts.
            Keys k = kLook | aim | hold;
            const bool facing = s.has(Seen::bFacesLeft) == ((aim & kLeft) != 0);
            if (ready && facing && over) {
                rising = true;
                risingFrames = 0;
                lastY = s.y;
                return kJump;
            }
            if (ready && facing) {
                k |= kShoot;
                sinceShot = 0;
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
    int want = -1, wantY = kPillarY;  // where he means to stand (his centre), once a frame is planned
    int sinceShot = 1000, jumping = 0, creep = 0, lastY = 0, risingFrames = 0;
    bool jumpHeld = false, rising = false;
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
                    // traversal finds; the last pixels step by step.
                    if (s.has(Seen::bFloor) && !bears.rising && bears.want >= 0 &&
                        ((s.y > Bears::kPitTop) != (bears.wantY > Bears::kPitTop) || std::abs(s.x - bears.want) > 10)) {
                        const int before = frames_;
                        if (play(reach(bears.want, bears.wantY, 4, 28).standing().firmly()) && frames_ > before) {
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
