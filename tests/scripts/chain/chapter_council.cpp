// The end of the story. Heaven's gate with the friends the cherubs ask
// for: their count, their cards and Mamacuda's bombing, and through the gate
// into the council's hall, which saves. From there the council's meeting,
// the trapdoor and the fall into the core beast's arena: the beast worn
// down, Planck's thefts and the items won back at the altar, the drill that
// heats the big shard and the blow that ends the beast, which saves at the
// council's fight. Then, from that save (the hero at the council fight's
// drop, all his gear back): the three council
// members fought in free fall with the hyper beam the falling core
// fragments charge; the true core's collapse, the fragment's beam to the
// picnic, the last talk in the observatory, which saves, and the carnival
// into the credits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <vector>

#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

using F = scripts::story::Field;
using T = scripts::story::Test;

constexpr int kCouncilFight = 10, kTrueCore = 16, kObservatory = 33;
constexpr int kUpperCity = 17, kCouncilRoom = 9, kArtificialCore = 7, kStation = 15;
constexpr int kStationShip = 336, kUpperCityLocation = 13;  // the station's ship bay; the upper city on the map
constexpr unsigned kGateOpen = 84;  // quests
constexpr uint16_t kCouncilSavePoint = 123;
constexpr unsigned kCherubGal = 60, kCherubGuy = 61;  // friends
constexpr uint32_t kEndingSeen = 1u << 9, kFinalChapterDone = 1u << 10;  // outpostFlags
constexpr int kShaftMiddle = 256;  // x of the shaft's centre line
constexpr uint16_t kFinalSavePoint = 236;
// The fight until it is won, again after every fall (a member's dash or beam that gets
// through ends a run and the fight starts over).
constexpr int kFightFrames = 150000;

// ---------------------------------------------------------------- the council in free fall

// The fight as a player fights it, in free fall. Left and Right move him
// across the shaft; Up and Down slow or speed his fall and the view slides
// after him, lagging, and the members, who keep their places in the view,
// rise or sink against him by up to 50 pixels. Each frame he weighs the
// nine ways to hold the keys by where they take him over the next second
// against where the members are heading (each as it moved last frame; one
// winding up dashes ahead soon, one dashing speeds up ahead, one aiming or
// firing its beam sweeps its side at its height): the way that runs into
// nothing and comes nearest what he wants. What he wants: while they ring
// him, the ring's middle; while one comes level with him to dash or to
// fire, its back; else the core fragments drifting up the shaft (every
// tenth charges the hyper beam, which shows on him). With the beam charged
// he faces a member that is out and not dashing and fires once it is level
// with him; a member stunned by a clash takes the blaster's plain shots.
// Until the fight's own end: the screen fades and the true core is the
// level.
namespace fall {

using Thing = Seen::Thing;

constexpr int kSlide = 12800, kSlideStep = 384;  // the view's slide while Up or Down is held (24.8)
constexpr int kHorizon = 40;                      // frames he looks ahead
constexpr int kTouchX = 29, kTouchY = 30;         // centres nearer than this on both axes touch (with a margin)
constexpr int kBehind = 64;                       // how far behind a member he keeps out of its way
constexpr int kFragmentReach = 100;               // how far from the middle he goes for a fragment
constexpr int kPassX = 60, kPassY = 34;           // a member passed this far over or under, from this far
constexpr int kWallLeft = 48, kWallRight = 464;   // the shaft's walls, less his half width

int approach(int v, int to, int step) { return v < to ? std::min(v + step, to) : std::max(v - step, to); }

struct Member {
    int x, y;    // against him (pixels, 24.8 kept in the sums)
    int vx, vy;  // its own speed (24.8 a frame)
    int action;
    bool left;
};

struct Fighter {
    int slide = 0, lerp = 0;  // the view's slide and where it stands, as the keys held move them (24.8)
    int lastLerpStep = 0;
    std::array<Thing, 3> last{};
    int lastCount = 0, lastY = 0;
    int shotWait = 0;
    int falls = 0;  // the runs that ended with him hit
    bool fallen = false;

    static void slideWith(int& sl, int& lr, Keys k) {
        const int to = (k & kUp) ? kSlide : (k & kDown) ? -kSlide : 0;
        sl = approach(sl, to, kSlideStep);
        lr = approach(lr, sl, std::abs(sl - lr) / 16 + 64);
    }

    std::vector<Member> members(const Seen& s) {
        std::vector<Member> out;
        std::array<Thing, 3> now{};
        int n = 0;
        for (int i = 0; i < s.thingCount && n < 3; ++i) {
            const Thing& t = s.things[static_cast<size_t>(i)];
            if (t.what != Thing::member) continue;
            Member m{(t.x - s.x) * 256, (t.y - s.y) * 256, 0, 0, t.shows & 15, t.facesLeft()};
            if (n < lastCount) {
                const Thing& was = last[static_cast<size_t>(n)];
                // Its own move: how it moved against him, less his own move and the view's slide.
                const int vx = (t.x - was.x) * 256, vy = ((t.y - s.y) - (was.y - lastY)) * 256 - lastLerpStep;
                if (std::abs(vx) < 24 * 256 && std::abs(vy) < 24 * 256) {
                    m.vx = vx;
                    m.vy = vy;
                }
            }
            now[static_cast<size_t>(n++)] = t;
            out.push_back(m);
        }
        last = now;
        lastCount = n;
        lastY = s.y;
        return out;
    }

    // How badly holding these keys runs him into the members.
    int danger(const Seen& s, const std::vector<Member>& ms, Keys k) const {
        int sl = slide, lr = lerp, vx = s.vx, x = 0;
        const int h = (k & kLeft) ? -512 : (k & kRight) ? 512 : 0;
        std::vector<Member> m = ms;
        int cost = 0;
        for (int t = 1; t <= kHorizon; ++t) {
            const int before = lr;
            slideWith(sl, lr, k);
            vx = approach(vx, h, 64);
            x += vx;
            const int px = s.x + x / 256;
            if (px < kWallLeft || px > kWallRight) cost += 1;
            for (Member& e : m) {
                if (e.action == 0 || e.action == 9) continue;
                if (e.action == 6 || (e.action == 5 && t > 8)) {  // dashing, or about to
                    e.vx = approach(e.vx, e.left ? -1792 : 1792, 192);
                    e.vy = 0;
                } else if (e.action == 5) {
                    e.vx = e.vx * 240 / 256;
                    e.vy = e.vy * 240 / 256;
                }
                e.x += e.vx;
                e.y += e.vy + (lr - before);
                if (e.action == 8) continue;  // stunned: harmless to touch
                const int dx = (e.x - x) / 256, dy = e.y / 256;
                const int weight = kHorizon + 1 - t;
                if (std::abs(dx) < kTouchX && std::abs(dy) < kTouchY) cost += 50 * weight;
                if ((e.action == 12 || e.action == 13) && std::abs(dy) < 22 && (e.left ? dx > 0 : dx < 0))
                    cost += 30 * weight;
            }
        }
        return cost;
    }

    Keys keys(const Seen& s) {
        if (shotWait > 0) --shotWait;
        if (s.level == kCouncilFight && s.mode == 2 && !fallen) ++falls;
        fallen = s.mode == 2;
        if (s.level != kCouncilFight || s.mode != 0 || s.has(Seen::bLocked)) {
            slide = lerp = lastLerpStep = 0;
            lastCount = 0;
            return 0;
        }
        const std::vector<Member> ms = members(s);
        const bool charged = (s.gun & 1) != 0;
        // What he wants across and whom to fire at.
        const Thing* target = nullptr;
        bool ring = false, stunnedAny = false;
        const Thing* passing = nullptr;  // the member between him and where he goes
        int gx = kShaftMiddle, behindBest = 1 << 30;
        for (int i = 0; i < s.thingCount; ++i) {
            const Thing& t = s.things[static_cast<size_t>(i)];
            if (t.what != Thing::member) continue;
            const int action = t.shows & 15;
            const int dy = t.y - s.y;
            if (action == 2) ring = true;
            const bool stunned = action == 8;
            stunnedAny = stunnedAny || stunned || action == 7;
            const bool hittable = action != 0 && action != 6 && action != 7 && action != 9;
            if (((charged && hittable) || stunned) && std::abs(t.x - s.x) < 300 &&
                (!target || std::abs(dy) < std::abs(target->y - s.y)))
                target = &t;
            if (std::abs(dy) > 140 || !(action == 4 || action == 5 || action == 6 || (action >= 10 && action <= 13)))
                continue;
            const int behind = std::clamp(t.x + (t.facesLeft() ? kBehind : -kBehind), kWallLeft, kWallRight);
            if (std::abs(behind - s.x) < behindBest) {
                behindBest = std::abs(behind - s.x);
                gx = behind;
                // In the way when it stands between him and its back.
                passing = (t.x - s.x > 0) == (behind - s.x > 0) && std::abs(t.x - s.x) < std::abs(behind - s.x) ? &t
                                                                                                            : nullptr;
            }
        }
        // Two coming from both sides at once clash in the middle, stunned: he waits behind the
        // nearer, then makes for the middle while they are stunned (they leave outwards, and the
        // ring comes next and closes round the middle).
        if (ring || stunnedAny) {
            gx = kShaftMiddle;
            passing = nullptr;
        } else if (behindBest == 1 << 30) {
            int best = 1 << 30;
            for (int i = 0; i < s.thingCount; ++i) {
                const Thing& t = s.things[static_cast<size_t>(i)];
                if (t.what != Thing::fragment || t.y < s.y - 12 || t.y > s.y + 160 ||
                    std::abs(t.x - kShaftMiddle) > kFragmentReach)
                    continue;
                const int d = std::abs(t.x - s.x) * 2 + (t.y - s.y);
                if (d < best) {
                    best = d;
                    gx = t.x;
                }
            }
        }
        // The nine ways.
        int bestCost = 1 << 30;
        Keys best = 0;
        for (const Keys v : {Keys{0}, Keys{kUp}, Keys{kDown}})
            for (const Keys h : {Keys{0}, Keys{kLeft}, Keys{kRight}}) {
                const Keys k = v | h;
                int cost = danger(s, ms, k);
                const int ex = s.x + (h == kLeft ? -40 : h == kRight ? 40 : 0);
                cost += std::abs(gx - ex) / 4 + (v ? 2 : 0);
                if (target && v) {  // towards the target's height
                    const int rise = v == kUp ? 20 : -20;
                    cost += (std::abs(target->y - s.y + rise) - std::abs(target->y - s.y)) / 2;
                }
                if (cost < bestCost) {
                    bestCost = cost;
                    best = k;
                }
            }
        // Round a member in the way to its back: over or under its line first (it holds its
        // height while it gathers or winds up), then past it; taken when it runs into nothing.
        if (passing) {
            const int dx = passing->x - s.x, dy = passing->y - s.y;
            Keys v = 0, h = gx < s.x - 3 ? kLeft : gx > s.x + 3 ? kRight : 0;
            if (std::abs(dy) < kPassY) {
                v = dy > 0 ? kUp : kDown;
                if (std::abs(dx) < kPassX) h = 0;
            }
            const Keys plan = v | h;
            if (danger(s, ms, plan) <= danger(s, ms, best)) best = plan;
        }
        Keys k = best;
        if (target && std::abs(target->y - s.y) <= 10 && shotWait == 0) {
            const bool left = target->x < s.x;
            if (s.has(Seen::bFacesLeft) != left) {
                k = (k & ~(kLeft | kRight)) | (left ? kLeft : kRight);
            } else {
                shotWait = charged ? 20 : 8;
                k |= kShoot;
            }
        }
        const int before = lerp;
        slideWith(slide, lerp, k);
        lastLerpStep = lerp - before;
        return k;
    }
};

}  // namespace fall

bool councilFight(Player& p) {
    fall::Fighter fighter;
    const bool done = p.until(
        kFightFrames, [&](const Seen& s) { return fighter.keys(s); }, [](const Seen& s) { return s.level == kTrueCore; });
    std::cout << "[ fight    ] the council fight: " << fighter.falls << " falls\n";
    if (!done) ADD_FAILURE() << "the council fight did not end; " << p.seen().text();
    return done;
}

// A long scene played out, its lines confirmed, until `done`.
bool watch(Player& p, int limit, const std::function<bool(const Seen&)>& done) {
    return p.until(limit, [](const Seen&) -> Keys { return 0; }, done);
}

// The true core's collapse, the fragment's beam and the crash at the
// picnic: until he stands in the observatory.
bool toTheObservatory(Player& p) {
    return watch(p, 9000, [](const Seen& s) { return s.level == kObservatory; }) && p.play({Do::settle});
}

// The last talk, the save and the carnival: until the credits roll.
bool toTheCredits(Player& p) {
    return watch(p, 12000, [](const Seen& s) { return s.has(Seen::bCredits); }) &&
           watch(p, 12000, [](const Seen& s) { return s.has(Seen::bCreditsRoll); });
}

// An achievement the story sends, as the storefront was told (since the game booted).
Move achievementSent(const char* label, const char* id) {
    return custom(label, [id](Player& p) {
        const auto& sent = p.achievements();
        const bool got = std::find(sent.begin(), sent.end(), id) != sent.end();
        EXPECT_TRUE(got) << "no " << id << " was sent";
        return got;
    });
}

// The shard count kept aside at the core beast's fall, and given back by
// the last talk (those won or spent between are gone).
Fact shardsAsAtTheBeastsFall() {
    return {"shards as at the core beast's fall",
            [](const savedata::SaveRecord& r) { return uint32_t{r.shards == r.confiscatedShards}; },
            scripts::story::Test::is, 1};
}

// ---------------------------------------------------------------- heaven's gate to the core beast

// The council's chamber: the meeting, the trapdoor, and the long fall into the core.
bool throughTheTrapdoor(Player& p) {
    return watch(p, 6000, [](const Seen& s) { return s.level == kArtificialCore; }) && p.play({Do::settle});
}

// ---------------------------------------------------------------- the core beast

constexpr uint16_t kPlanckSentIn = 1u << 3;  // the fight's flags: the council has sent Planck in
constexpr uint8_t kPhaseThefts = 2;          // the fight's phase while Planck steals the gear
// The fight's module state (its health is the boss's bar on screen).
struct BeastState {
    void* biggieSys;
    uint8_t phase, laps;
    int16_t health;
    uint16_t flags;
};

const Seen::Thing* face(const Seen& s) { return s.find(Seen::Thing::face); }

// Looked up once by each driver: the lookup reads the module's symbols.
const BeastState* beast(Player& p) { return static_cast<const BeastState*>(p.symbol("_ZN6actors6biggie5stateE")); }

// With CHAIN_TRACE set: where the fight stands at each of the driver's steps.
void trace(Player& p, const char* what) {
    if (!setting("CHAIN_TRACE")) return;
    const BeastState* b = beast(p);
    const Seen s = p.seen();
    const Seen::Thing* f = face(s);
    std::cerr << "[beast] " << what << " f" << p.frames() << " at " << s.x << "," << s.y << " bits " << s.bits
              << " hp " << (b ? b->health : -1) << " ph " << (b ? int(b->phase) : -1) << " fl " << (b ? b->flags : 0)
              << " laps " << (b ? int(b->laps) : -1) << " ab " << s.ability << " face " << (f ? f->shows : -1) << " bar " << s.bossBar << "\n";
}

// The face's laser round as it shows: 3 resting.
int laserRound(const Seen& s) {
    const Seen::Thing* f = face(s);
    return f ? f->shows & 15 : -1;
}

// From the face's floor, charging: near its west end until the beam has
// died down and rests (or, with `quietWillDo`, while the face is quiet), up
// onto the ledge under the face, and a charged shot west into the big shard.
bool chargedShotFromTheLedge(Player& p, bool quietWillDo) {
    if (!p.until(900, [](const Seen& s) { return Keys(kCharge | (s.x > 1162 ? kLeft : 0)); },
                 [quietWillDo](const Seen& s) {
                     return s.x <= 1162 && (laserRound(s) == 2 || (quietWillDo && laserRound(s) <= 0));
                 }))
        return false;
    if (laserRound(p.seen()) == 2 &&
        !p.until(400, [](const Seen&) { return Keys{kCharge}; }, [](const Seen& s) { return laserRound(s) == 3; }))
        return false;
    trace(p, "laser resting");
    int n = 0;
    if (!p.until(120, [&n](const Seen&) { return Keys(kCharge | kLeft | (n++ < 14 ? kJump : 0)); },
                 [](const Seen& s) { return s.has(Seen::bFloor) && s.y < 630 && s.x < 1125; }))
        return false;
    trace(p, "on the ledge");
    for (int i = 0; i < 12; ++i) p.frame(kCharge | kLeft | (i == 6 ? kShoot : 0));
    return true;
}

// Off the landing shelf westwards down onto the core floor, where small
// shard 0 stands in his way; a charged shot knocks it off (the other two
// sink in a moment later). East across the floor and the block top down to
// the face's floor, where the face first looks at him. Then, charged while
// the laser burns over his head, up onto the ledge under the face once it
// rests, and a charged shot west into the big shard's top: the beast
// screams and throws him; worn down, the council sends Planck in.
bool coreBeast(Player& p) {
    const BeastState* b = beast(p);
    if (!b) return false;
    trace(p, "arrived");
    const int before = b->health;
    if (!p.until(600, [](const Seen&) { return Keys{kLeft}; },
                 [](const Seen& s) { return s.has(Seen::bFloor) && s.y > 450 && s.x < 900; }))
        return false;
    trace(p, "on the core floor");
    if (!p.play(charge(kLeft)) || b->health != before - 1) return false;
    trace(p, "shard 0 off");
    if (!p.until(600, [](const Seen&) { return Keys{kRight}; },
                 [](const Seen& s) { return s.has(Seen::bFloor) && s.y > 630 && s.x > 1200; }))
        return false;
    if (!p.play({Do::settle})) return false;
    trace(p, "the face met");
    for (int tries = 0; tries < 4; ++tries) {
        const int h = b->health;
        if (!chargedShotFromTheLedge(p, false)) return false;
        for (int i = 0; i < 30 && b->health == h; ++i) p.frame(0);
        trace(p, "shot");
        // Missed: back down to the floor before the beam burns again.
        if (b->health == h &&
            !p.until(200, [](const Seen&) { return Keys{kRight}; },
                     [](const Seen& s) { return s.has(Seen::bFloor) && s.y > 630 && s.x > 1160; }))
            return false;
        if (!p.play({Do::settle})) return false;
        trace(p, "after");
        if (b->flags & kPlanckSentIn) return true;
    }
    return false;
}

// Back up to the face's floor: on its ledge Planck teleports in and takes
// the jetpack (the fight's thefts begin).
bool jetpackTheft(Player& p) {
    if (!p.play(reach(1222, 610, 16, 60))) return false;
    trace(p, "at the face's ledge");
    const BeastState* b = beast(p);
    const bool taken = b && p.until(600, [](const Seen&) { return Keys{0}; },
                                    [b](const Seen&) { return b->phase == kPhaseThefts; });
    if (!taken || !p.play({Do::settle})) return false;
    trace(p, "the jetpack taken");
    return true;
}

// Off the face's floor westwards, walking (a jump there rises into the
// beam's height), down past its west end, when he stands on it.
bool offTheFaceFloor(Player& p) {
    const Seen s = p.seen();
    if (!(s.y > 600 && s.y < 660 && s.x > 1140 && s.x < 1350)) return true;
    return p.until(400, [](const Seen&) { return Keys{kLeft}; },
                   [](const Seen& t) { return t.y > 680 || t.mode == 2; });
}

// From under the face's floor east off the rungs there and down to the
// lower gallery's floor, clear of the big shard's side (it hurts).
bool downToTheGallery(Player& p) {
    const Seen s = p.seen();
    if (s.y > 990 || s.x < 1080 || s.x > 1140) return true;
    return p.until(400, [](const Seen&) { return Keys{kRight}; },
                   [](const Seen& t) { return (t.y > 990 && t.has(Seen::bFloor)) || t.mode == 2; });
}

// Down to a theft's trigger in the lower gallery: Planck takes what the
// trigger's theft takes (and what he took before comes back).
std::function<bool(Player&)> stolenAt(int x, int y, int ability) {
    return [x, y, ability](Player& p) {
        if (!offTheFaceFloor(p) || !p.play(reach(x - 8, y - 16, 16, 32))) return false;
        trace(p, "at the theft");
        if (!p.until(900, [](const Seen&) { return Keys{0}; },
                     [ability](const Seen& s) { return s.ability == ability; }) ||
            !p.play({Do::settle}))
            return false;
        trace(p, "stolen");
        return true;
    };
}

constexpr uint8_t kPhaseDrill = 3;  // the fight's phase once the drill is shown
constexpr levelchecks::Rect kFaceLedgeTrigger{1216, 626, 1246, 658};  // Planck's quick theft of the jetpack
constexpr levelchecks::Rect kBearsTrigger{624, 648, 656, 712};        // the bears' interference begins

// The three laps: robbed of an item, he wins it back at the altar over the
// core's top (up the east shaft's rungs, over the pillar and west along the
// rungs to the core's top ladder); the altar gives everything back and the
// lap counts. Robbed again in the lower gallery (the shield: he keeps the gun
// against the eggs' creatures) and back up, until the third lap brings the
// drill: Planck turns, the drill is shown and the plan told. A fall (the
// face's beam, a creature) costs only time: he comes back (by the altar once
// a lap is won) with all his gear and the laps won so far.
bool altarLaps(Player& p) {
    const BeastState* b = beast(p);
    if (!b) return false;
    for (int step = 0; step < 16; ++step) {
        if (b->phase == kPhaseDrill) break;
        const int laps = b->laps;
        const Seen s = p.seen();
        trace(p, "lap step");
        if (s.ability == kAllAbilities) {
            // Robbed: the shield's theft, down in the lower gallery, by the face's
            // floor (west over the core's top, an egg by the bears' arena is in the
            // way). Landing on the face's ledge costs the jetpack: the next step
            // takes that theft instead.
            if (s.y < 600 && !p.play(reach(1175, 640, 50, 32))) return false;
            if (!offTheFaceFloor(p) || !downToTheGallery(p)) return false;
            if (!p.play(reach(835, 968, 16, 32).shutting({kFaceLedgeTrigger, kBearsTrigger}).firing())) return false;
            p.until(300, [](const Seen&) { return Keys{0}; }, [](const Seen& t) { return t.ability != kAllAbilities; });
            p.play({Do::settle});
        } else if (s.ability == kNoJet || s.ability == kNeitherJetNorShield) {
            // Without the jetpack there is no way up: robbed again below, which gives it back.
            if (!offTheFaceFloor(p) || !downToTheGallery(p)) return false;
            if (!p.play(reach(835, 968, 16, 32).shutting({kBearsTrigger}))) return false;
            p.until(300, [](const Seen&) { return Keys{0}; }, [](const Seen& t) { return t.ability == kNoShield; });
            p.play({Do::settle});
        } else {
            // Up to the altar, round the face's ledge (a quick theft of the jetpack there),
            // shooting ahead while he has the gun: without it the shoot key swings the
            // shield's slash, which stops him where he stands.
            Move up = reach(984, 376, 16, 16).shutting({kFaceLedgeTrigger, kBearsTrigger});
            if (s.ability != kNoBlaster) up = up.firing();
            if (!p.play(up)) return false;
            trace(p, "at the altar");
            // The recovery: the last lap's goes on into the drill's scenes. A fall on
            // the way up gave his gear back with no lap won: a second of quiet says so.
            int quiet = 0;
            p.until(9000, [](const Seen&) { return Keys{0}; }, [b, laps, &quiet](const Seen& t) {
                const bool free = t.level == kArtificialCore && !t.has(Seen::bScript) && !t.has(Seen::bLocked) &&
                                  !t.has(Seen::bChanging);
                quiet = free ? quiet + 1 : 0;
                return free && (b->laps != laps || b->phase == kPhaseDrill || quiet >= 60);
            });
            p.play({Do::settle});
        }
    }
    trace(p, "the drill shown");
    return b->phase == kPhaseDrill;
}

constexpr uint16_t kBeastFallSavePoint = 135;  // the council's fight, where the beast's fall saves
constexpr unsigned kPlanck = 65;                 // friends

// From the face's floor by its west end, charged: a shot west under the
// face into the shard's foot, and when that does not end it, the shot from
// the ledge under the face.
bool shotIntoTheHeatedShard(Player& p) {
    // First from the floor, under the face: the shot flies west under it into the shard's foot.
    if (!p.until(300, [](const Seen& s) { return Keys(kCharge | (s.x > 1160 ? kLeft : 0)); },
                 [](const Seen& s) { return s.x <= 1160 && s.has(Seen::bFloor); }))
        return false;
    for (int i = 0; i < 12; ++i) p.frame(kCharge | kLeft | (i == 6 ? kShoot : 0));
    for (int i = 0; i < 30 && !p.seen().has(Seen::bScript); ++i) p.frame(0);
    if (p.seen().has(Seen::bScript)) return true;
    trace(p, "the floor's shot missed");
    return chargedShotFromTheLedge(p, true);
}

// The plan: the switch on the east tower's floor opens the hatch over the
// big shard and sets the drill going for a while; back over the pillar and
// down to the face's floor, the gun charging on the way, and while the drill
// heats the shard the charged shot under the face (or from its ledge): the
// beast's end, which saves before the view over the cliff.
bool drillBlow(Player& p) {
    for (int tries = 0; tries < 4; ++tries) {
        trace(p, "to the switch");
        if (!p.play(reach(1888, 750, 22, 6))) return false;
        trace(p, "the switch pressed");
        if (!p.play(reach(1170, 640, 16, 32).holding(kCharge))) return false;
        trace(p, "on the face's floor");
        if (!shotIntoTheHeatedShard(p)) continue;
        // The blow on the heated shard runs long (the burst, the council's lines) before it saves.
        const bool blown = p.until(4000, [](const Seen&) { return Keys{0}; }, [&p](const Seen& s) {
            return p.record().savePoint == kBeastFallSavePoint ||
                   (!s.has(Seen::bScript) && !s.has(Seen::bLocked) && s.has(Seen::bFloor));
        });
        trace(p, "shot");
        if (blown && p.record().savePoint == kBeastFallSavePoint) {
            // The save, the white-out and the view over the cliff: until the council's fight.
            return p.until(6000, [](const Seen&) { return Keys{0}; },
                           [](const Seen& s) { return s.level == kCouncilFight && !s.has(Seen::bChanging); });
        }
        if (!p.play({Do::settle})) return false;
    }
    return false;
}

// The save point the file continues at.
// clang-format off
const Leg kLegs[] = {
    {"the drop", {{Do::resume}}, kCouncilFight, kAllAbilities, {}},
    {"the council in free fall", {idleFor("CHAIN_FALL_DELAY"), custom("the council fight", councilFight)}, kTrueCore,
     kAllAbilities, {story(F::fCoreStage, T::atLeast, 4)}},
    // The crash at the picnic leaves him without jetpack and shield until the last talk.
    {"the true core", {custom("the collapse and the crash at the picnic", toTheObservatory)}, kObservatory,
     kNeitherJetNorShield, {story(F::fOutpostFlags, T::bitsSet, kEndingSeen), story(F::fOutpostStage, T::is, 0)}},
    // The last talk saves before the carnival: the final chapter done, the
    // ending's mark taken back, the shards of the core beast's fall.
    {"the credits", {reach(816, 256, 32, 64), custom("the last talk and the carnival", toTheCredits),
                     achievementSent("the council's achievement", "ACH_BOSS_COUNCIL")}, kNoLevel, kAllAbilities,
     {story(F::fOutpostFlags, T::bitsSet, kFinalChapterDone)},
     {story(F::fOutpostFlags, T::bitsSet, kFinalChapterDone), story(F::fOutpostFlags, T::bitsClear, kEndingSeen),
      story(F::fOutpostStage, T::is, 14), savedAt(kFinalSavePoint), shardsAsAtTheBeastsFall()}},
};
// clang-format on

// clang-format off
const Leg kGateLegs[] = {
    // The landing in the residential district saves at the station's ship point: he goes on at the station.
    {"the station", {{Do::carryOn}}, kStation, kAllAbilities, {questDone(kGateOpen), friendMade(kCherubGal), friendMade(kCherubGuy)}},
    {"to the upper city", {reach(kStationShip, 264, 16, 16), {Do::board}, {Do::fly, kUpperCityLocation}}, kUpperCity,
     kAllAbilities, {}},
    // Through the bombed gate into the council's hall, which saves.
    {"heaven's gate", {talk(1046, 848), {Do::level, kCouncilRoom}}, kCouncilRoom, kAllAbilities, {},
     {questDone(kGateOpen), friendMade(kCherubGal), friendMade(kCherubGuy), savedAt(kCouncilSavePoint)}},
};

// From the council's hall: the meeting, the trapdoor and the fall into the
// core beast's arena; the fight until the council sends Planck in, his
// first two thefts (the jetpack, then the blaster, which gives the jetpack
// back), the three laps to the altar, and the drill's heat and the final
// blow, which saves at the council's fight.
const Leg kCoreLegs[] = {
    {"the council's hall", {{Do::carryOn}}, kCouncilRoom, kAllAbilities, {}},
    {"the council", {reach(920, 520, 32, 64), custom("the trapdoor", throughTheTrapdoor)}, kArtificialCore,
     kAllAbilities, {story(F::fCoreStage, T::is, 2)}},
    {"the core beast", {idleFor("CHAIN_BEAST_DELAY"), custom("the core beast's fight", coreBeast)}, kArtificialCore,
     kAllAbilities, {}},
    {"the jetpack stolen", {custom("Planck's first theft", jetpackTheft)}, kArtificialCore, kNoJet, {}},
    {"the blaster stolen", {custom("the blaster's theft", stolenAt(1544, 1008, kNoBlaster))}, kArtificialCore,
     kNoBlaster, {}},
    // Planck turns and is made a friend when the drill is shown.
    {"the altar laps", {idleFor("CHAIN_LAPS_DELAY"), custom("the items won back", altarLaps)}, kArtificialCore,
     kAllAbilities, {friendMade(kPlanck)}},
    // The fall of the beast saves at the council's fight before the view over the cliff.
    {"the beast's fall",
     {idleFor("CHAIN_DRILL_DELAY"), custom("the drill's heat and the final blow", drillBlow),
      achievementSent("the beast's achievement", "ACH_BOSS_SOVCOREBEAST")},
     kCouncilFight, kAllAbilities, {story(F::fCoreStage, T::atLeast, 2)},
     {savedAt(kBeastFallSavePoint), friendMade(kPlanck), shardsAsAtTheBeastsFall()}},
};
// clang-format on

}  // namespace

// From the core beast's fall, saved at the council's fight: the free fall,
// the true core and the credits.
const Chapter kCredits{"credits", "council_core", kLegs};

// Heaven's gate bombed open (the cherubs counted enough friends at the last
// visit): from the district's landing to the upper city and the council's
// hall, which saves.
const Chapter kCouncilGate{"council_gate", "gate_revisit", kGateLegs};
// From the council's hall to the core beast's arena, the fight, the three laps, the drill and the final
// blow, which saves at the council's fight.
const Chapter kCouncilCore{"council_core", "council_gate", kCoreLegs};

}  // namespace chain
