/*
 * Drives the frog, the water jets that it and the mini frog spout, and the hearts of petting. An
 * update of the big frog finds its riders, senses ground and player, runs one state step, moves,
 * and then carries the riders along. The functions after the unnamed namespace work on FrogData
 * and a Ways table, so that both sizes can use them. Frog and jet are linked through f.geyser: the
 * frog keeps the jet's base line at its body and ends its spout when the jet reports gpDone. A
 * frog that goes early sets finish, and the jet removes itself.
 */
#include "actors/creatures/frog.h"

#include <algorithm>

#include "actors/creatures/minifrog.h"
#include "actors/temple/geyser.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/sin_lut.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/world.h"
#include "wendle/aiutils.h"

namespace actors::frog {

namespace {

namespace gfx = korri::graphics;
namespace anims = drune::anims;
namespace world = systems::world;
namespace mp = systems::multiplayer;
namespace pl = systems::player;
namespace sa = systems::actors;
using creature::approach;
using creature::centreX;
using creature::centreY;
using creature::px;
using drune::types::Body;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::HitInfo;

constexpr uint16_t kSfxLand = 83;
constexpr uint16_t kSfxHop = 67;
constexpr uint16_t kSfxSquash = 133;
constexpr uint16_t kSfxRise = 68;
constexpr int64_t kSpoutRest = 40;  // idle frames after a jet

void play(FrogData& f, uint16_t anim) { prop::startAnim(f.anim, anim); }
bool playing(const FrogData& f, uint16_t anim) { return prop::animId(f.anim) == anim; }
// An animation from its first entry with its own timer.
void playFor(FrogData& f, uint16_t anim, int64_t timer) {
    play(f, anim);
    // Set after play, which starts the animation, so that the first entry lasts as long as the
    // caller asks.
    f.anim.timer = timer;
}
bool facesRight(const FrogData& f) { return creature::flipped(f); }
int ahead(const FrogData& f) { return facesRight(f) ? 1 : -1; }
bool isBig(const Actor* a) { return a->impl == &FrogImpl; }
const Ways& waysOf(const Actor* a) { return isBig(a) ? kFrogWays : minifrog::kMiniWays; }
bool spouting(uint8_t state) { return state == fsSpout || state == fsHappySpout; }
// A speed brought up to `top` the way it points by `step` a frame; a
// faster one is left alone.
int32_t speedUp(int32_t v, int dir, int32_t step, int32_t top) {
    // With step 16 and top 256, a speed of 250 to the right becomes 256, 400 stays 400, and -100
    // turns towards the right as -84.
    if (dir > 0) return v < top ? std::min(v + step, top) : v;
    return v > -top ? std::max(v - step, -top) : v;
}

bool patPatting(int p) {
    if (mp::mplayerCount() == 1) return pl::isPatPatting();
    return mp::mplayerFields(p).mode == pl::pmPatPat;
}
void beginPatPat(int p) { mp::mplayerBeginPatpat(p); }

// Where a player faces, for a frog that carries him: both players' way
// when they agree, else the frog keeps its own.
bool riderFacesLeft(const FrogData& f) {
    const bool first = mp::mplayerHFlip(0);
    if (mp::mplayerCount() == 1 || mp::mplayerHFlip(1) == first) return first;
    // Riders who disagree yield the frog's present direction, which swimStep reads as no wish to
    // turn.
    return !facesRight(f);
}

// The point 33 px ahead of the body's centre and 10 px below it lies in a
// solid cell.
bool blockedAhead(const Actor* a, const FrogData& f) {
    // The point is tested against the hitbox inside its 16 px cell and not just the cell, so a
    // solid cell that is partly open blocks only where it is filled. The hitbox's right and bottom
    // edges are exclusive.
    const int64_t x = px(static_cast<int32_t>(centreX(a->body))) + 33 * ahead(f);
    const int64_t y = px(static_cast<int32_t>(centreY(a->body))) + 10;
    const int64_t cx = x >> 4, cy = y >> 4;
    const world::CellKind kind = world::cellAt(cx, cy);
    if (!(world::cellFlags[kind] & world::cfSolid)) return false;
    const world::PixelRect box = world::getCellHitbox(cx, cy, x, kind);
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

// ---- the frog's own steps

// The interactor test of an idle frog: a player who may interact and
// stands within its body, narrowed by 5 px a side, may pet it.
void offerPetting(Actor* a) {
    const int64_t left = px(a->body.x) + 5, right = px(a->body.x) + a->body.w - 5;
    const int64_t top = px(a->body.y), bottom = top + a->body.h;
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        const Body b = mp::mplayerBody(p);
        const int64_t bl = px(b.x), bt = px(b.y);
        const bool within = left < bl + b.w && right > bl && top < bt + b.h && bottom > bt;
        if (prop::canInteract(p) && within) {
            // A player who already has something to interact with is taken over only if this frog
            // is closer; below, the frog lets go only of a player who is still its own.
            if (!prop::interactorOf(p) || aiutils::isCloserToPlayerThanInteractor(a, p)) prop::setInteractor(p, a);
        } else if (prop::interactorOf(p) == a) {
            prop::setInteractor(p, nullptr);
        }
    }
}

void pettedStep(Actor* a, FrogData& f) {
    // The timer counts up from the 0 that setState gave it, so the hearts come on the 8th and 16th
    // steps. Petting has no end of its own: it lasts until the player in f.petter stops.
    const int64_t before = f.timer++;
    if (before == 7 || before == 15) spawnHeart(a);
    if (patPatting(static_cast<int>(f.petter))) return;
    setState(a, fsHappyHop);
    // The hop goes backwards, 1.5 px a frame away from the way the frog faces and 3 px a frame up
    // at the start.
    f.vel = {facesRight(f) ? -384 : 384, -768};
}

void happyHopStep(Actor* a, FrogData& f, const Sense& s) {
    if (playing(f, gfx::animFrogHappyHop) && f.anim.frame > 10 && f.anim.timer <= 0)
        playFor(f, gfx::animFrogFall, 3);
    f.vel.x = approach(f.vel.x, 0, 7);
    // Once per hop, on the way down, the frog is moved one more pixel backwards. setState clears
    // hopNudged when a hop begins.
    if (f.vel.y > 0 && !f.hopNudged) {
        f.hopNudged = 1;
        world::moveX(a->body, facesRight(f) ? -256 : 256, world::cfSolid);
    }
    if (s.grounded) {
        setState(a, fsHappyLand);
        f.timer = 12;
    }
}

void landIdleStep(Actor* a, FrogData& f, const Sense& s) {
    f.vel.x = approach(f.vel.x, 0, 51);
    // A player has to be more than 10 px behind before the frog turns, which keeps it from
    // flipping to and fro over someone standing at its centre.
    if ((!s.facingRight && s.dx > 10) || (s.facingRight && s.dx < -10)) {
        setState(a, fsTurnStart);
        return;
    }
    if (f.timer != 0) {
        --f.timer;
        return;
    }
    // A player far behind has already caused a turn above, so whoever is more than 45 px away here
    // is ahead, and the jump leads towards him.
    if (s.dx > 45 || s.dx < -45) {
        setState(a, fsJump);
        f.vel = {s.facingRight ? 256 : -256, -512};
    }
}

// Swimming: a rider steers it the way he faces, turning it after 11 frames
// facing the other way; alone it follows the player and leaps out of the
// water at a bank he is beyond. False: a leap began (no vertical step).
bool swimStep(Actor* a, FrogData& f, const Riders& r, const Sense& s) {
    const bool riderLeft = riderFacesLeft(f);
    if (f.timer != 0) --f.timer;
    const bool blocked = blockedAhead(a, f);
    const int dir = ahead(f);
    if (r.any) {
        // True while rider and frog face the same way. That reloads the timer with 10, so facing
        // the other way uses up ten frames and the turn starts on the 11th.
        if (riderLeft == !s.facingRight) {
            f.swimTurnTimer = 10;
            if (!blocked) f.vel.x = speedUp(f.vel.x, dir, 16, 256);
        } else if (f.swimTurnTimer == 0) {
            setState(a, fsTurnStart);
        } else {
            --f.swimTurnTimer;
        }
        if (blocked) f.vel.x = approach(f.vel.x, 0, 16);
        return true;
    }
    if (f.timer != 0) {
        // Drag in the water: the frog loses 1/32 of its speed a frame, so 128 becomes 124.
        f.vel.x = f.vel.x * 248 / 256;
        return true;
    }
    if ((!s.facingRight && s.dx > 40) || (s.facingRight && s.dx < -40)) {
        setState(a, fsTurnStart);
        return true;
    }
    if (!blocked) {
        // Alone, the frog gathers speed by 8 a frame up to 128, half of what it reaches under a
        // rider, and it drifts once the player is within 60 px.
        if (s.dx > 60 || s.dx < -60)
            f.vel.x = speedUp(f.vel.x, dir, 8, 128);
        else
            f.vel.x = f.vel.x * 248 / 256;
        return true;
    }
    f.vel.x = approach(f.vel.x, 0, 16);
    if (s.dx * dir > 60) {
        setState(a, fsJump);
        f.waterMode = wmLeaping;
        f.vel = {0, -736};
        // floatStep must not run in this frame, as its pull towards the water line would change
        // the leap's speed. The x speed starts at 0 because the bank is right ahead; the jump
        // state builds it up on the way.
        return false;
    }
    return true;
}

// Afloat: the body's top held 14 px above the water line with a slow bob.
// False when there is no water under it any more (it is gone).
bool floatStep(Actor* a, FrogData& f) {
    if (f.waterLine == cutline::kNone) {
        sa::destroyActor(a);
        return false;
    }
    // A spring on the distance to the resting height. With the water line at 100 the top belongs
    // at 86; at 76 it is 10 px too high, and 2560 * 21 / 256 = 210 is added to the speed
    // downwards.
    const int64_t e = ((((f.waterLine - 14) * 256 - a->body.y) * 21) >> 8) + f.vel.y;
    if (e >= -768 && e <= 768) {
        // The index moves about 14 places a frame and wraps at 512, so the bob repeats after some
        // 36 frames.
        const int64_t angle = (world::state.globalTimer * 1800 / 128) % 512;
        const int64_t bob = sin_lut[angle] >> 8;
        f.vel.y = static_cast<int32_t>((e + bob) * 240 / 256);
    } else {
        // A frog that plunges in faster than 3 px a frame loses half its speed each frame, until
        // it is slow enough for the gentle branch.
        f.vel.y = static_cast<int32_t>((e * 128) >> 8);
    }
    return true;
}

// ---- the frog's slots

const char* getName() { return "Frog"; }

void create(Actor* a, uint32_t) {
    Frog& f = sa::startData<Frog>(a);
    // Compared before the body is shifted, while body.x is still the spawn point and not the left
    // edge. The frog starts out facing player 0.
    const bool right = px(a->body.x) < px(static_cast<int32_t>(centreX(mp::mplayerBody(0))));
    a->body.x -= 14 * 256;
    a->body.y -= 11 * 256;
    a->body.w = 28;
    a->body.h = 23;
    a->flags = kFlags;
    f.health = kHealth;
    f.state = fsIdle;
    f.timer = 30;
    creature::start(f, kFrog, right, gfx::animFrogIdle);
}

void update(Actor* a) {
    Frog& f = sa::dataOf<Frog>(a);
    // Kept from before any movement, since carryRiders moves the riders by the difference.
    const Vec2f before = {a->body.x, a->body.y};
    const Riders r = ridersOf(a);
    const Sense s = sense(a, f, r);
    // This repeats on each update while a full-size rider stays, which holds the squash at its
    // first entry; the sound plays on the first one only. The state is set without setState, and
    // that works because spouting, whose flags setState has to clear, is ruled out here.
    if (r.fullSize && f.waterMode == wmLand && f.state != fsHurt && !spouting(f.state)) {
        if (f.state != fsSquashed) drune::audio::playSound(kSfxSquash, 1280);
        f.state = fsSquashed;
        playFor(f, gfx::animFrogSquashed, 4);
    }
    bool vertical = true;
    switch (f.state) {
        case fsPetted:
            pettedStep(a, f);
            break;
        case fsHappyHop:
            happyHopStep(a, f, s);
            break;
        case fsHappyLand:
            if (prop::animFinished(f.anim)) setState(a, fsHappySpout);
            break;
        default:
            vertical = stateStep(a, f, kFrogWays, r, s);
            break;
    }
    // False means that floatStep has destroyed the frog, so f must not be touched again.
    if (!moveStep(a, f, s, vertical)) return;
    anims::update(f.anim);
    carryRiders(a, before);
    // Looked up after the move, as draw and the next update's floatStep both use the line.
    findWaterLine(a, f);
    sinkBehindDrowningPlayers(f);
    // The comparison rests on the order of the states in their enum, so renumbering them changes
    // which ones allow petting. It also replaces whatever setState left in the flag during this
    // update.
    if (f.state <= fsJump && s.grounded)
        a->flags &= ~sa::afNoInteract;
    else
        a->flags |= sa::afNoInteract;
}

uint32_t hit(Actor* a, const HitInfo* info) {
    Frog& f = sa::dataOf<Frog>(a);
    // A spouting frog takes no damage and is not interrupted, though the hit still counts as
    // taken.
    if (spouting(f.state)) return creature::kHitTaken;
    f.health -= info->damage;
    if (f.health <= 0) return creature::defeat(a, kFrog, *info);
    creature::playImpactSound();
    setState(a, fsHurt);
    f.timer = 30;
    // The last argument is true for a frog that is ridden or swimming. The result is added to the
    // speed it already has.
    const Vec2f k = creature::knockback(a, f, *info, creature::ridden(a) || f.waterMode == wmSwimming);
    f.vel.x += k.x;
    f.vel.y += k.y;
    creature::offerCapture(a, f, kFrog);
    return creature::kHitTaken;
}

void destroy(Actor* a) {
    Frog& f = sa::dataOf<Frog>(a);
    creature::destroyGraphics(a, f, kFrog);
    creature::dropRiders(a);
    prop::clearInteractor(a);
    // The jet is only told to finish here; it destroys itself at its own next update and releases
    // any riders then.
    finishGeyser(f);
}

void draw(Actor* a) {
    Frog& f = sa::dataOf<Frog>(a);
    const Vec2i at = uploadCut(a, f, kFrog.graphic, {-2, -8});
    if (at.x < -32 || at.x > 319 || at.y < -32 || at.y > 179) return;
    prop::putSprite(f.words, at.x, at.y);
    const int p = prop::interactingPlayer(a);
    if (p < 0 || (a->flags & sa::afNoInteract)) return;
    const Vec2i s = prop::screenOf(a);
    world::drawArrow({s.x + a->body.w / 2 - 4, s.y + a->body.h - 40}, 0);
}

void interact(Actor* a) {
    Frog& f = sa::dataOf<Frog>(a);
    int p = -1;
    if (prop::interactorOf(0) == a)
        p = 0;
    else if (mp::mplayerCount() > 1 && prop::interactorOf(1) == a)
        p = 1;
    // A second press during petting is ignored; otherwise it would restart the timer and the
    // hearts.
    if (p < 0 || f.state == fsPetted) return;
    beginPatPat(p);
    setState(a, fsPetted);
    f.petter = p;
}

// Left, top, right and bottom in whole pixels, followed by the ride top that sense stored during
// the last update.
void getRideHitbox(Actor* a, int64_t box[5]) {
    const FrogData& f = sa::dataOf<Frog>(a);
    box[0] = px(a->body.x);
    box[1] = px(a->body.y) + (mp::mplayerIsDodaRovwell(0) ? 0 : 1);
    box[2] = box[0] + a->body.w;
    box[3] = px(a->body.y) + a->body.h;
    box[4] = f.rideTop;
}

// ---- the jet

// What tells the two sizes of jet apart.
struct JetWays {
    Vec2i fromPoint;       // the body's top-left from the point it is made at
    int32_t width;
    int32_t baseBelow;     // the base line below the top
    int32_t rise;          // the highest top above the point, pixels
    uint16_t column, cap;  // graphics
    int alignShift;
    int32_t piece;         // height of a piece, pixels
    uint32_t attr1;        // size
    int32_t drawLeft;      // the pieces' left from the body's
    int32_t cullLeft, cullRight;
};
// Filled in by position, so a field added to or moved within JetWays needs the same change in both
// tables.
constexpr JetWays kJet = {{-8, -4}, 14, 8, 59, gfx::gfxFrogJetColumn, gfx::gfxFrogJetCap, 3, 16, 0x8000, -8, -24, 327};
constexpr JetWays kMiniJet = {{-4, -2}, 8, 4, 57, gfx::gfxMiniFrogJetColumn, gfx::gfxMiniFrogJetCap, 1, 8, 0, -4, -12,
                              323};

// Holds nothing beyond GeyserData; it is a type of its own so that its record is tied to the mini
// jet's table.
struct MiniFrogGeyser : GeyserData {
    static constexpr const ActorImpl* kind = &MiniFrogGeyserImpl;
};

const JetWays& jetWaysOf(const Actor* g) { return g->impl == &FrogGeyserImpl ? kJet : kMiniJet; }

void takeJetGraphics(GeyserData& g, const JetWays& w) {
    for (prop::SpriteWords* part : {&g.column, &g.cap}) {
        const uint16_t graphic = part == &g.column ? w.column : w.cap;
        *part = prop::spriteWords(graphic, 2);
        part->attr0 = 0x4000;
        part->attr1 = w.attr1;
        prop::takeGraphics(*part, graphic, w.alignShift);
        // The frame is copied at once because geyserDraw copies on a frame change, and a resumed
        // jet may be between two.
        prop::copyFrame(*part, graphic, static_cast<uint16_t>(g.streamFrame));
    }
}
void giveJetGraphics(GeyserData& g, const JetWays& w) {
    prop::giveGraphics(g.column, w.column);
    prop::giveGraphics(g.cap, w.cap);
}

const char* geyserName() { return "FrogGeyser"; }
const char* miniGeyserName() { return "MiniFrogGeyser"; }

template <class G>
void geyserCreate(Actor* a, uint32_t) {
    GeyserData& g = sa::startData<G>(a);
    const JetWays& w = jetWaysOf(a);
    // The target height is measured from the point as given, before the shift. For the big jet
    // made at pixel 100, the top starts at 96, the base line is 104 and the target top is 41.
    const int32_t madeAt = a->body.y;
    a->body.x += w.fromPoint.x * 256;
    a->body.y += w.fromPoint.y * 256;
    a->body.w = w.width;
    a->body.h = 4;
    a->layer = 50;
    a->flags = sa::afNotObstacle;
    g.baseLine = static_cast<int32_t>(px(a->body.y)) + w.baseBelow;
    g.startTop = a->body.y;
    g.targetTop = madeAt - w.rise * 256;
    takeJetGraphics(g, w);
}

// The top within 40 px of where it started (sinking).
bool nearStart(const Actor* a, const GeyserData& g) { return g.startTop - a->body.y <= 10239; }

void carry(Actor* a, GeyserData& g, int p) {
    mp::PlayerFields pf = mp::mplayerFields(p);
    // The player is drawn towards the middle of the jet by at most 2 px a frame.
    const int32_t dx = static_cast<int32_t>(
        std::clamp<int64_t>(centreX(a->body) - centreX(pf.body), -512, 512));
    pf.body.x += dx;
    pf.vel.x = dx;
    const int32_t bottom = pf.body.y + pf.body.h * 256;
    // The lift starts at 3 px a frame and grows by 16/256 px with each carried frame, until the
    // gap to the jet's top is smaller. From then on the feet are put exactly on the top.
    pf.vel.y = std::max(-768 - 16 * static_cast<int32_t>(g.rideCounter[p]), a->body.y - bottom);
    if (g.phase >= gpSpurt && g.phase <= gpSink && (world::moveY(pf.body, pf.vel.y, 3) & 3)) pf.vel.y = 0;
    ++g.rideCounter[p];
}

void launch(GeyserData& g, int p, int32_t vy) {
    g.riding[p] = 0;
    geyser::throwFromColumn(p, vy);
}

void riders(Actor* a, GeyserData& g) {
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        const Body pb = mp::mplayerBody(p);
        const bool over = prop::overlapsExactly(pb, a->body);
        if (!g.riding[p]) {
            // A jet can be mounted from the spurt to the sink, but not once it has sunk to within
            // 40 px of its start, where a rider would be thrown off again at once.
            const bool mounts = a->body.h > 0 && g.phase >= gpSpurt && g.phase <= gpSink && over &&
                                !(g.phase == gpSink && nearStart(a, g));
            if (!mounts) {
                g.rideCounter[p] = 0;
                continue;
            }
            g.riding[p] = 1;
            geyser::takeIntoColumn(p);
            carry(a, g, p);
            continue;
        }
        // While the jet goes up the rider stays on it without conditions. From the 16th sinking
        // frame on he is thrown low, near the start.
        if (g.phase == gpSpurt || g.phase == gpRise) {
            carry(a, g, p);
        } else if (g.phase == gpSink && g.sinkFrames >= 16) {
            if (nearStart(a, g) || a->body.h <= 0)
                launch(g, p, kLaunchLow);
            else
                carry(a, g, p);
        } else if (a->body.y + 511 < pb.y + pb.h * 256) {
            carry(a, g, p);
        } else {
            launch(g, p, kLaunchHigh);
        }
    }
}

void geyserUpdate(Actor* a) {
    GeyserData& g = geyserOf(a);
    // Tested before anything else, so a jet whose frog has gone moves no rider in its last update.
    if (g.finish) {
        sa::destroyActor(a);
        return;
    }
    // The countdown swings between 1 and 0, so the stream changes frame every second update and
    // its six frames take twelve. geyserDraw copies the graphics while the countdown stands at 1.
    if (g.streamCountdown < 1) {
        g.streamCountdown = 1;
        g.streamFrame = (g.streamFrame + 1) % 6;
    } else {
        --g.streamCountdown;
    }
    switch (g.phase) {
        case gpWait:
            if (g.timer < 1) {
                g.phase = gpSpurt;
                g.vel.y = -832;
            } else {
                --g.timer;
            }
            break;
        // A first small burst: starting at -832 and gaining 32 a frame, the top climbs 11232 /
        // 256, almost 44 px, and falls back until the rise begins on the 40th update.
        case gpSpurt:
            g.vel.y += 32;
            if (g.vel.y >= 448) {
                g.phase = gpRise;
                drune::audio::playSound(kSfxRise);
            }
            break;
        case gpRise:
            g.vel.y = approach(g.vel.y, -1280, 64);
            // Passing the target does not stop the jet. The hold then takes 128 a frame off its
            // speed, so the top overshoots a little.
            if (a->body.y < g.targetTop) {
                g.phase = gpHold;
                g.timer = 110;
            }
            break;
        case gpHold:
            g.vel.y = approach(g.vel.y, 0, 128);
            if (g.timer > 0) --g.timer;
            if (g.timer == 0) g.phase = gpSink;
            break;
        case gpSink:
            g.vel.y = approach(g.vel.y, 1024, 85);
            // Back at its starting height the jet stands still in gpDone and waits there for
            // followGeyser to destroy it.
            if (a->body.y > g.startTop) {
                g.vel.y = 0;
                g.phase = gpDone;
            }
            break;
        default:
            break;
    }
    // Updated before riders, which reads it; any other phase sets it back to 0.
    g.sinkFrames = g.phase == gpSink ? static_cast<uint16_t>(g.sinkFrames + 1) : 0;
    riders(a, g);
    if (g.phase == gpRise || g.phase == gpHold) {
        // Shortened for the collision step so that the lowest 48 px of the column meet nothing.
        // The height is worked out afresh at the end of the update.
        a->body.h -= 48;
        if (world::moveY(a->body, g.vel.y, 3) & 3) {
            if (g.vel.y < 0) {
                g.phase = gpHold;
                // Under a ceiling the jet holds for 27 frames in place of 110.
                g.timer = 27;
                g.vel.y = 0;
            }
            if (world::collide(a->body) & world::cfSolid) {
                a->body.y = (a->body.y & ~7) + 8 * 256;
                world::moveY(a->body, -16 * 256, 3);
            }
        }
    } else {
        a->body.y += g.vel.y;
    }
    a->body.h = g.baseLine - 20 - static_cast<int32_t>(px(a->body.y));
}

void geyserDraw(Actor* a) {
    GeyserData& g = geyserOf(a);
    const JetWays& w = jetWaysOf(a);
    if (g.streamCountdown == 1) {
        prop::copyFrame(g.column, w.column, static_cast<uint16_t>(g.streamFrame));
        prop::copyFrame(g.cap, w.cap, static_cast<uint16_t>(g.streamFrame));
    }
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t sx = static_cast<int32_t>(px(a->body.x)) - cam.x;
    if (sx < w.cullLeft || sx > w.cullRight) return;
    const int32_t top = static_cast<int32_t>(px(a->body.y));
    // The pieces on screen, the lowest last: under water it goes behind.
    int32_t rows[32];
    int n = 0;
    for (int32_t y = top; y < g.baseLine - w.piece && n < 32; y += w.piece)
        if (y - cam.y >= -w.piece && y - cam.y <= 179) rows[n++] = y - cam.y;
    for (int k = 0; k < n; ++k) {
        prop::SpriteWords piece = g.column;
        if (g.inWater && k == n - 1) piece.attr2 = (piece.attr2 & ~prop::kPriorityMask) | prop::priorityBits(3);
        prop::putSprite(piece, sx + w.drawLeft, rows[k]);
    }
    const int32_t capY = top - cam.y;
    if (top + w.piece < g.baseLine && capY >= -w.piece && capY <= 179) prop::putSprite(g.cap, sx + w.drawLeft, capY);
}

void geyserDestroy(Actor* a) {
    GeyserData& g = geyserOf(a);
    giveJetGraphics(g, jetWaysOf(a));
    // Whoever it still carries goes back to plain play.
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        pl::PlayerMode& mode = mp::mplayerFields(p).mode;
        // A player marked as riding who has since gone into some other mode keeps that mode.
        if (g.riding[p] && (mode == pl::pmInGeyser || mode == pl::pmHeld || mode == pl::pmLaunched))
            mode = pl::pmNormal;
    }
}

// Only the graphics go; riders and phase are left as they are, unlike in geyserDestroy.
void geyserSuspend(Actor* a) { giveJetGraphics(geyserOf(a), jetWaysOf(a)); }
void geyserResume(Actor* a) { takeJetGraphics(geyserOf(a), jetWaysOf(a)); }

// The three stored heights are absolute, so they must shift when the world wraps. dy is in pixels,
// as baseLine is, and is scaled for the two tops. No x value is stored, hence the unused argument.
void geyserWrap(Actor* a, int64_t, int64_t dy) {
    GeyserData& g = geyserOf(a);
    g.baseLine += static_cast<int32_t>(dy);
    g.targetTop += static_cast<int32_t>(dy * 256);
    g.startTop += static_cast<int32_t>(dy * 256);
}

// ---- the heart

struct Heart {
    static constexpr const ActorImpl* kind = &PatPatHeartImpl;
    Vec2f vel = {};
    prop::SpriteWords words = {};
    anims::AnimState anim = {};
};

const char* heartName() { return "PatPatHeart"; }

void heartCreate(Actor* a, uint32_t) {
    Heart& h = sa::startData<Heart>(a);
    a->body.x -= 4 * 256;
    a->body.y -= 4 * 256;
    a->body.w = 8;
    a->body.h = 8;
    a->layer = 250;
    a->flags = sa::afNotObstacle;
    h.words = prop::spriteWords(gfx::gfxPatPatHeart, 2);
    prop::startAnim(h.anim, gfx::animPatPatHeart);
    prop::takeGraphics(h.words, gfx::gfxPatPatHeart, 0);
}

void heartUpdate(Actor* a) {
    Heart& h = sa::dataOf<Heart>(a);
    h.vel.x = approach(h.vel.x, 0, 12);
    // The heart speeds up to 1 px a frame during its first four frames and then slows to a stop.
    h.vel.y = h.anim.frame <= 3 ? approach(h.vel.y, -256, 25) : approach(h.vel.y, 0, 51);
    a->body.x += h.vel.x;
    a->body.y += h.vel.y;
    anims::update(h.anim);
    if (prop::animFinished(h.anim)) sa::destroyActor(a);
}

void heartDraw(Actor* a) {
    Heart& h = sa::dataOf<Heart>(a);
    prop::copyFrameWhenStarted(h.words, gfx::gfxPatPatHeart, h.anim);
    const Vec2i s = prop::screenOf(a);
    if (s.x < -8 || s.x > 319 || s.y < -8 || s.y > 179) return;
    prop::putSprite(h.words, s.x, s.y);
}

void heartDestroy(Actor* a) { prop::giveGraphics(sa::dataOf<Heart>(a).words, gfx::gfxPatPatHeart); }
void heartResume(Actor* a) {
    Heart& h = sa::dataOf<Heart>(a);
    // The current frame is passed along because heartDraw copies a frame when it starts, not while
    // it lasts.
    prop::takeGraphicsShowing(h.words, gfx::gfxPatPatHeart, 0, h.anim);
}

}  // namespace

// ---- shared with the mini frog

const Ways kFrogWays = {.geyserKind = &FrogGeyserImpl, .geyserAt = {14, 11}, .baseBelow = 15, .landHeight = 23, .big = true};

FrogData& dataOf(Actor* a) {
    // Picks the record type by the actor's table. Whatever is not a mini frog is read as a big
    // one, so only frogs may be passed in.
    if (a->impl == &minifrog::MiniFrogImpl) return sa::dataOf<minifrog::MiniFrog>(a);
    return sa::dataOf<Frog>(a);
}

GeyserData& geyserOf(Actor* geyser) {
    if (geyser->impl == &MiniFrogGeyserImpl) return sa::dataOf<MiniFrogGeyser>(geyser);
    return sa::dataOf<FrogGeyser>(geyser);
}

Riders ridersOf(const Actor* a) {
    Riders r;
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        if (!creature::riddenBy(a, p)) continue;
        r.any = true;
        if (!mp::mplayerIsDodaRovwell(p)) r.fullSize = true;
    }
    return r;
}

Sense sense(Actor* a, FrogData& f, const Riders& r) {
    Sense s;
    s.facingRight = facesRight(f);
    s.grounded = (a->flags & sa::afCarried) != 0;
    // Being carried counts as standing on ground, but the mark is used up here, so whatever
    // carries the frog has to set it again for the next update.
    a->flags &= ~sa::afCarried;
    f.rideTop = waysOf(a).big ? getRideTop(a) : minifrog::getRideTop(a);
    if (f.vel.y >= 0) {
        // The probe reaches 1 px beyond this frame's movement, so a frog at rest still finds the
        // floor under it. A rising frog is not probed, which keeps a jump from counting as landed
        // in its first frames.
        s.probe = world::collideY(a->body, f.vel.y + 256);
        s.grounded |= (s.probe & 3) != 0;
    }
    const int p = creature::nearestPlayer(a);
    s.dx = px(static_cast<int32_t>(centreX(mp::mplayerBody(p)))) - px(static_cast<int32_t>(centreX(a->body)));
    if (!r.any && f.waterMode == wmSwimming)
        a->flags |= sa::afTakesLandingSpeed;
    else
        a->flags &= ~sa::afTakesLandingSpeed;
    return s;
}

// Returns false only when swimStep has begun a leap; the caller passes this on to moveStep as
// vertical.
bool stateStep(Actor* a, FrogData& f, const Ways& w, const Riders& r, const Sense& s) {
    switch (f.state) {
        case fsLand:
            if (prop::animFinished(f.anim)) setState(a, fsIdle);
            break;
        case fsIdle:
            if (w.big) offerPetting(a);
            if (f.waterMode == wmSwimming) return swimStep(a, f, r, s);
            landIdleStep(a, f, s);
            break;
        case fsJump: {
            if (playing(f, gfx::animFrogRise) && f.vel.y >= 77)
                play(f, gfx::animFrogApex);
            else if (playing(f, gfx::animFrogApex) && f.anim.frame > 1 && f.anim.timer <= 0)
                play(f, gfx::animFrogFall);
            const int32_t step = f.waterMode == wmLeaping ? 16 : 30;
            f.vel.x = approach(f.vel.x, ahead(f) * 256, step);
            if (!s.grounded) break;
            int64_t pause = 8;
            // Landings use up hopCount with short pauses of 8 frames. At 0 the frog rests for 20
            // to 40 frames and draws a new count of 1 to 3. The pause is counted down later, by
            // landIdleStep.
            if (f.hopCount > 0) {
                --f.hopCount;
            } else {
                f.hopCount = static_cast<uint8_t>(1 + korri::utils::randomBelow(3));
                pause = 20 + korri::utils::randomBelow(21);
            }
            setState(a, fsLand);
            f.timer = pause;
            break;
        }
        case fsTurnStart:
            if (prop::animFinished(f.anim)) {
                // The sprite is mirrored inside this setState, so the frog changes its facing
                // halfway through the turn.
                setState(a, fsTurnEnd);
                f.timer = 25;
            }
            break;
        case fsTurnEnd:
            if (prop::animFinished(f.anim)) {
                setState(a, fsIdle);
                f.timer = 25;
            }
            break;
        case fsSquashed:
            f.vel.x = approach(f.vel.x, 0, 51);
            // A big frog recovers once no full-size player is on it, a mini frog only when it has
            // no rider at all.
            if (w.big ? !r.fullSize : !r.any) {
                setState(a, fsIdle);
                f.timer = 30;
            } else if (playing(f, gfx::animFrogSquashed) && prop::animFinished(f.anim)) {
                playFor(f, gfx::animFrogIdle, 5);
            }
            break;
        case fsHurt:
            f.vel.x = approach(f.vel.x, 0, 12);
            if (f.timer != 0)
                --f.timer;
            else if (s.grounded || f.waterMode == wmSwimming)
                setState(a, fsSpout);
            break;
        case fsSpout:
        case fsHappySpout:
            if (f.state == fsHappySpout && world::state.globalTimer % 16 == 0) spawnHeart(a);
            followGeyser(a, f, w, w.big);
            break;
        default:
            break;
    }
    return true;
}

bool moveStep(Actor* a, FrogData& f, const Sense& s, bool vertical) {
    if (vertical) {
        switch (f.waterMode) {
            case wmSwimming:
                if (!floatStep(a, f)) return false;
                break;
            case wmLeaping:
                if (f.state == fsJump) {
                    // The leap keeps its water mode and thin body while rising; as soon as the
                    // frog falls, it becomes a land frog of full height.
                    f.vel.y += 32;
                    if (f.vel.y > 0) exitWater(a);
                } else {
                    exitWater(a);
                }
                break;
            default:
                if (!s.grounded) f.vel.y += 32;
                break;
        }
    }
    // The belt's push is added to the movement and not to f.vel, so it ends as soon as the frog
    // leaves the belt.
    const world::ConveyorPush push = world::getConveyorVel(a->body, f.vel.y);
    if (world::moveX(a->body, push.push * 256 + f.vel.x, world::cfSolid) & world::cfSolid) f.vel.x = 0;
    if (world::moveY(a->body, push.kind * 256 + f.vel.y, 3) & 3) f.vel.y = 0;
    if (f.waterMode != wmSwimming && (s.probe & world::cfLiquid)) {
        enterWater(a);
        // Landing in water ends the hurt state early and skips the spout; the frog idles for 90
        // frames instead.
        if (f.state == fsHurt) {
            setState(a, fsIdle);
            f.timer = 90;
        } else {
            f.timer = 10;
        }
    }
    return true;
}

void sinkBehindDrowningPlayers(FrogData& f) {
    for (int p = 0; p < mp::mplayerCount(); ++p)
        if (mp::mplayerIsDrowning(p)) {
            f.words.attr2 = (f.words.attr2 & ~prop::kPriorityMask) | prop::priorityBits(1);
            return;
        }
}

void findWaterLine(Actor* a, FrogData& f) {
    const int64_t top = px(a->body.y);
    // Searches 32 px down from the body's top along its middle. The line kept is one pixel above
    // the water found.
    const world::ColumnHit hit =
        world::intersectWorldVertical(px(static_cast<int32_t>(centreX(a->body))), top, top + 32, world::cfLiquid);
    f.waterLine = (hit.flags & world::cfLiquid) ? hit.y - 1 : cutline::kNone;
}

void carryRiders(const Actor* a, Vec2f before) {
    // The difference is taken between whole pixels so that riders move when the drawn frog does:
    // from 1000 to 1100 is 100 in position but pixel 3 to pixel 4, so they move 256.
    const Vec2f moved = {static_cast<int32_t>((px(a->body.x) - px(before.x)) * 256),
                         static_cast<int32_t>((px(a->body.y) - px(before.y)) * 256)};
    for (int p = 0; p < mp::mplayerCount(); ++p)
        if (creature::riddenBy(a, p)) mp::mplayerMoveBy(p, moved);
}

// The reference is emptied at once, so the frog can start another jet while the old one is still
// waiting for its last update.
void finishGeyser(FrogData& f) {
    if (Actor* g = f.geyser.get()) geyserOf(g).finish = 1;
    f.geyser = {};
}

// With the pool full a spout makes no jet: the frog then leaves its spout
// at its next step as when a jet ends.
void followGeyser(Actor* a, FrogData& f, const Ways& w, bool keepX) {
    Actor* jet = f.geyser.get();
    if (!jet) {
        setState(a, fsIdle);
        f.timer = kSpoutRest;
        return;
    }
    GeyserData& g = geyserOf(jet);
    // Both lines agree with how the jet was made: 14 px right of the frog less the jet's own 8 is
    // 6, and 11 down, less 4, plus 8 is the base line at 15.
    if (keepX) jet->body.x = a->body.x + 6 * 256;
    g.baseLine = static_cast<int32_t>(px(a->body.y)) + w.baseBelow;
    if (g.phase == gpDone) {
        sa::destroyActor(jet);
        f.geyser = {};
        setState(a, fsIdle);
        f.timer = kSpoutRest;
    } else if (f.waterMode == wmSwimming) {
        g.inWater = 1;
    }
}

void startGeyser(Actor* a, FrogData& f, const Ways& w) {
    f.vel = {};
    finishGeyser(f);
    const Vec2f at = {a->body.x + w.geyserAt.x * 256, a->body.y + w.geyserAt.y * 256};
    f.geyser = ActorRef(sa::createImpl(w.geyserKind, at, 0));
}

Vec2i uploadCut(const Actor* a, const FrogData& f, uint16_t graphic, Vec2i spriteAt) {
    prop::copyFrame(f.words, graphic, creature::frameOf(f));
    // Copied on every call, since the cut below alters the graphics and moves with the water line.
    // With the body's top at 86, a sprite 8 px above it and water at 100, the cut is at row 22.
    const int64_t top = px(a->body.y) + spriteAt.y;
    cutline::clearBelow(f.words, graphic, f.waterLine - top);
    const auto& cam = drune::systems::camera::cameraOffset;
    return {static_cast<int32_t>(px(a->body.x) + spriteAt.x) - cam.x, static_cast<int32_t>(top) - cam.y};
}

void setState(Actor* frog, uint8_t state) {
    FrogData& f = dataOf(frog);
    const Ways& w = waysOf(frog);
    // These two flags belong to spouting and go when it ends, by whatever way; changing from one
    // spout state to the other keeps them.
    if (spouting(f.state) && !spouting(state)) frog->flags &= ~(sa::afNeverDespawn | sa::afArmoured);
    bool barred = false;  // not interactable until the update's own rule
    switch (state) {
        case fsLand:
        case fsHappyLand:
            play(f, gfx::animFrogLand);
            if (w.big) drune::audio::playSound(kSfxLand);
            barred = state == fsLand;
            break;
        case fsIdle:
            play(f, gfx::animFrogIdle);
            f.swimTurnTimer = 10;
            barred = true;
            break;
        case fsJump:
            play(f, gfx::animFrogRise);
            if (w.big) drune::audio::playSound(kSfxHop);
            barred = true;
            break;
        case fsTurnStart:
            play(f, gfx::animFrogTurnStart);
            break;
        case fsTurnEnd:
            play(f, gfx::animFrogTurnEnd);
            f.words.attr1 ^= prop::kHFlip;
            break;
        case fsSquashed:
            anims::change(f.anim, zudoAnimData[gfx::animFrogSquashed]);
            break;
        case fsHurt:
            creature::startHurtAnim(f, w.big ? kFrog : minifrog::kMiniFrog);
            break;
        case fsSpout:
        case fsHappySpout:
            play(f, state == fsSpout ? gfx::animFrogSpout : gfx::animFrogHappySpout);
            frog->flags |= sa::afNeverDespawn | sa::afArmoured;
            f.state = state;
            startGeyser(frog, f, w);
            break;
        case fsPetted:  // the mini frog: crushed
            if (w.big) {
                f.timer = 0;
                korri::platform::setAchievement("ACH_MISC_PETKAPPA");
            } else {
                anims::change(f.anim, zudoAnimData[gfx::animFrogSquashed]);
                f.scale = 256;
            }
            break;
        case fsHappyHop:
            play(f, gfx::animFrogHappyHop);
            drune::audio::playSound(kSfxHop);
            f.hopNudged = 0;
            break;
        default:
            break;
    }
    f.state = state;
    // The interaction flag is managed for the big frog alone. It is set here as well because hit
    // and interact change the state outside the update that normally decides it.
    if (!w.big) return;
    if (barred)
        frog->flags |= sa::afNoInteract;
    else
        frog->flags &= ~sa::afNoInteract;
}

void spawnHeart(Actor* frog) {
    const FrogData& f = dataOf(frog);
    // Hearts appear over the 16 px at the front of the body: its right end when facing right, its
    // left end otherwise.
    const int32_t start = facesRight(f) ? frog->body.x + (frog->body.w - 16) * 256 : frog->body.x;
    const int32_t x = start + korri::utils::randomBelow(16 * 256 + 1);
    sa::createImpl(&PatPatHeartImpl, {x, frog->body.y - 4 * 256}, 0);
}

void enterWater(Actor* frog) {
    dataOf(frog).waterMode = wmSwimming;
    // The top stays where it is and the body shrinks to 4 px, so floatStep can hold that top above
    // the water. exitWater grows it downwards again, to 23 px for the big frog.
    frog->body.h = 4;
}

void exitWater(Actor* frog) {
    dataOf(frog).waterMode = wmLand;
    frog->body.h = waysOf(frog).landHeight;
}

int64_t getRideTop(Actor* frog) { return px(frog->body.y) + (mp::mplayerIsDodaRovwell(0) ? 0 : 1); }

void reposition(Actor* geyser, Vec2f position) {
    geyser->body.x = position.x - 8 * 256;
    geyserOf(geyser).baseLine = static_cast<int32_t>(px(position.y) + 4);
}

constexpr creature::Kind kFrog = {
    .graphic = gfx::gfxFrog,
    .hurtAnims = {gfx::animFrogHurtA, gfx::animFrogHurtB},
    .hurtState = fsHurt,
    .hurtTime = 30,
    .knockback = true,
    .species = kSpecies,
    .captureDy = -2,
    .drop = actors::shard::drop3Shards,
    .shrinking = {.bigGraphic = gfx::gfxFrog, .smallGraphic = gfx::gfxMiniFrog, .smallFrame = 0,
                  .smallKind = &minifrog::MiniFrogImpl},
    .shrinkDy = -2,
};

constexpr ActorImpl FrogImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = creature::suspend<Frog>,
    .resume = creature::resume<Frog>,
    .hit = hit,
    .getRideHitbox = getRideHitbox,
    .interact = interact,
    .shrink = creature::shrink<Frog>,
    .capture = creature::capture<Frog>,
};

// Both sizes of jet: one table but for the name and the record.
template <class G, const char* (*name)()>
constexpr ActorImpl geyserTable() {
    return {
        .getName = name,
        .create = geyserCreate<G>,
        .destroy = geyserDestroy,
        .update = geyserUpdate,
        .draw = geyserDraw,
        .suspend = geyserSuspend,
        .resume = geyserResume,
        .wrap = geyserWrap,
        .canSpawn = creature::canSpawn,
    };
}
constexpr ActorImpl FrogGeyserImpl = geyserTable<FrogGeyser, geyserName>();
constexpr ActorImpl MiniFrogGeyserImpl = geyserTable<MiniFrogGeyser, miniGeyserName>();

constexpr ActorImpl PatPatHeartImpl = {
    .getName = heartName,
    .create = heartCreate,
    .destroy = heartDestroy,
    .update = heartUpdate,
    .draw = heartDraw,
    .suspend = heartDestroy,
    .resume = heartResume,
};

}  // namespace actors::frog
