/*
 * Runs a walking, kicking and shooting robot as a state machine. Each update lets the present
 * state pick a move, then moves the body and pushes players out of it. A move sets state and
 * animation together, and the animation's progress in turn times the shots, the kick and the
 * move's end. Hits leave alerted and turnPending behind, which the hurt, turning and kicking
 * states read to choose what follows. Two module-wide flags decide how peaceful the bots are.
 * Velocities and body positions are 24.8 fixed point, while ranges are whole pixels.
 */
#include "actors/robots/prisonbot.h"

#include <algorithm>

#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "actors/robots/robots.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "scriptstarters.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/world.h"
#include "wendle/accolades.h"
#include "wendle/aiutils.h"
#include "wendle/savedata.h"

namespace actors::prisonbot {

namespace {

namespace gfx = korri::graphics;
namespace mp = systems::multiplayer;
namespace world = systems::world;
namespace utils = korri::utils;
using creature::px;
using drune::types::Body;
using drune::types::Vec2i;
using systems::actors::HitInfo;

struct State {
    bool prisonBotsDocile = false;        // copied into every bot made
    bool prisonBotsShootOnSight = false;  // read live
    bool operator==(const State&) const = default;
};
constinit State state;

void moduleInit() { state = {}; }

constexpr const creature::Kind& kBot = kPrisonBot;

constexpr int32_t kBrake = 51, kGravity = 51;
// The kick and sight ranges count from the body's centre. The reach is 4 more than the range that
// starts a kick, so a player who steps back slightly during the wind-up is still hit.
constexpr int64_t kKickRange = 30, kKickReach = 34, kSightRange = 70, kTalkMargin = 30;
constexpr int64_t kKickCooldown = 40;
constexpr int64_t kExplodingTime = 6;
constexpr uint16_t kSfxBurst = 75, kSfxShot = 21, kSfxKick = 82;

// The burst: the shots leave at these pictures of the shooting animation,
// from the body centre plus an offset, the arm sweeping down and back up.
struct Shot {
    int64_t index;
    Vec2i offset;    // pixels, facing right
    Vec2i velocity;  // pixels per frame, facing right
};
constexpr Shot kBurst[5] = {
    {3, {22, -3}, {6, 0}}, {6, {21, 2}, {5, 1}}, {9, {18, 6}, {4, 2}}, {12, {21, 2}, {5, 1}}, {15, {22, -3}, {6, 0}},
};
constexpr int64_t kBurstLength = 15;

PrisonBot& of(Actor* a) { return systems::actors::dataOf<PrisonBot>(a); }
bool facesLeft(const PrisonBot& b) { return creature::flipped(b); }
int ahead(const PrisonBot& b) { return facesLeft(b) ? -1 : 1; }
int64_t leftPx(const Actor* a) { return px(a->body.x); }
int64_t topPx(const Actor* a) { return px(a->body.y); }
int64_t centreXPx(const Actor* a) { return leftPx(a) + a->body.w / 2; }
int64_t bottomPx(const Actor* a) { return topPx(a) + a->body.h; }
bool twoPlayer() { return world::isMultiplayerMode(); }
bool scriptRunning() { return systems::cutscene::scriptInProgress(); }

void play(PrisonBot& b, uint16_t anim) { prop::startAnim(b.anim, anim); }

// ---- the moves every state goes to

void shoot(PrisonBot& b) {
    b.state = bsShooting;
    b.vel.x = 0;
    play(b, gfx::animPrisonBotShoot);
    drune::audio::playSound(kSfxBurst, 1536, 256, 128);
}

void startKick(PrisonBot& b) {
    b.state = bsKicking;
    b.vel.x = 0;
    // Counted down only while walking or in a patrolling bot's idle, so time spent shooting,
    // turning or hurt does not shorten it.
    b.kickCooldown = kKickCooldown;
    play(b, gfx::animPrisonBotKick);
}

void turn(PrisonBot& b) {
    b.state = bsTurning;
    b.turnPending = 0;
    // The facing flips as the turn begins, so sight, probes and shots already use the new side
    // while the animation plays.
    b.words.attr1 ^= prop::kHFlip;
    play(b, gfx::animPrisonBotTurn);
    b.vel.x = 0;
}

void goIdle(PrisonBot& b, int64_t frames) {
    b.state = bsIdle;
    b.timer = frames;
    play(b, gfx::animPrisonBotIdle);
    b.vel.x = 0;
}

void walk(PrisonBot& b) {
    b.state = bsWalking;
    b.timer = 240 + utils::randomBelow(241);
    play(b, gfx::animPrisonBotWalk);
}

bool pinched(const PrisonBot& b) { return b.health <= PrisonBotPinchHealth(); }
// Docile outranks both reasons to shoot here; walking has a further test for a pinched bot that is
// docile.
bool mayShoot(const PrisonBot& b) { return !b.docile && (state.prisonBotsShootOnSight || pinched(b)); }

bool playerBehind(Actor* a, const PrisonBot& b) {
    const int64_t player = getPlayerCenterX(a) * 256;
    const int64_t centre = creature::centreX(a->body);
    return facesLeft(b) ? player > centre : player < centre;
}

// ---- talking

bool overlapsTalkZone(const Actor* a) {
    const Body& p = systems::player::state.body;
    const int64_t left = leftPx(a) - kTalkMargin, right = leftPx(a) + a->body.w + kTalkMargin;
    const int64_t top = topPx(a), bottom = bottomPx(a);
    const int64_t pl = px(p.x), pt = px(p.y);
    return pl < right && pl + p.w > left && pt < bottom && pt + p.h > top;
}

void offerTalk(Actor* a) {
    if (twoPlayer()) return;
    // The slot holds a single actor, so a bot takes it only when it is empty or when this bot is
    // the closer one, and clears it only while holding it itself.
    systems::actors::ActorRef& slot = systems::player::state.interactor;
    if (canInteract(a) && systems::player::canInteract() && overlapsTalkZone(a)) {
        if (!slot.get() || aiutils::isCloserToPlayerThanInteractor(a, 0)) slot = systems::actors::ActorRef(a);
    } else if (slot.get() == a) {
        slot = {};
    }
}

void startTalk(Actor* a) {
    switch (of(a).role) {
        case roPatrol:
        case roGuard: return;
        case roMineshaftEntranceWarden: starters::runLunarPen_TalkToMineshaftEntranceWarden(); return;
        case roRudodirWarden: starters::runLunarPen_TalkToRudodirWarden(); return;
        case roBarrierWarden: starters::runLunarPen_TalkToPrisonBarrierWarden(); return;
        default: starters::runLunarPen_TalkToMineshaftExitWarden(); return;
    }
}

// ---- the kick and the burst

void kickPlayer(Actor* a, const PrisonBot& b, int p) {
    drune::audio::playSound(kSfxKick, 1328);
    if (!scriptRunning())
        mp::mplayerHit(p, {.kind = systems::actors::hkHurtsAndThrows, .source = a, .damage = 1, .player = p});
    const Body body = mp::mplayerBody(p);
    const int d = creature::sign(creature::centreX(body) - creature::centreX(a->body));
    // Set after the hit, so it replaces any knockback the hit gave. A docile kick throws at 2
    // pixels per frame sideways and 2 up, any other at 4 sideways and 3 up.
    mp::mplayerFields(p).knockbackVel = b.docile ? Vec2f{d * 512, -512} : Vec2f{d * 1024, -768};
    // The single player curls up and rolls away; a two-player player has no roll.
    if (!twoPlayer() && !mp::mplayerIsDead(p)) systems::player::beginRolling();
}

// Range is tested again at the moment of impact, so a player who has left the bot's front escapes,
// and in two-player play one kick can land on both.
void landKick(Actor* a, PrisonBot& b) {
    for (int p = 0; p < mp::mplayerCount(); ++p)
        if (playerInRange(a, twoPlayer() ? p : 0, kKickReach) && mp::mplayerIsDamageable(p)) kickPlayer(a, b, p);
}

void fireBurst(Actor* a, const PrisonBot& b) {
    // A picture can last several frames; requiring timer 0 gives one bullet per picture instead of
    // one per frame.
    if (b.anim.timer != 0) return;
    for (const Shot& s : kBurst) {
        if (b.anim.frame != s.index) continue;
        const Vec2f c = creature::centreOf(a);
        const int d = ahead(b);
        actors::bullet::fire({c.x + d * s.offset.x * 256, c.y + s.offset.y * 256},
                             {d * s.velocity.x * 256, s.velocity.y * 256}, -1, true, -1, 0);
        // The playback rate climbs through the burst: index 3 gives 18 * 256 / 15 = 307, times 4
        // is 1228, and index 15 gives 512 * 4 = 2048.
        const int32_t rate = static_cast<int32_t>((s.index + kBurstLength) * 256 / kBurstLength) * 4;
        drune::audio::playSound(kSfxShot, rate, 256);
    }
}

// ---- the states

void idle(Actor* a, PrisonBot& b) {
    if (shouldStopToShoot(a)) {
        shoot(b);
        return;
    }
    // A standing role stops here, so neither its timer nor its kick cooldown runs while it idles.
    if (b.role != roPatrol) return;
    if (--b.timer > 0) {
        if (b.kickCooldown == 0 && !b.docile && anyPlayerInRange(a, kKickRange))
            startKick(b);
        else if (b.kickCooldown > 0)
            --b.kickCooldown;
        return;
    }
    // turnPending carries walking's decision through the pause, so the bot turns even if the
    // obstacle has since moved away.
    if (b.turnPending || shouldTurn(a))
        turn(b);
    else if (!b.alerted)
        walk(b);
    else
        shoot(b);
}

void walking(Actor* a, PrisonBot& b) {
    // The table's step is applied on one frame of each picture and the speed is 0 on the rest:
    // picture 6 facing left gives -1 * 4 * 256 = -1024, or 4 pixels. Set before the tests, because
    // the moves they start zero it again.
    b.vel.x = b.anim.timer == 0 ? ahead(b) * frameWalkSpeeds[b.anim.frame & 15] * 256 : 0;
    if (mayShoot(b) && anyPlayerInRange(a, kSightRange)) {
        shoot(b);
    } else if (shouldTurn(a)) {
        b.turnPending = 1;
        goIdle(b, 30 + utils::randomBelow(11));
    } else if (--b.timer <= 0) {
        goIdle(b, 60 + utils::randomBelow(41));
    } else if (b.kickCooldown > 0) {
        --b.kickCooldown;
    } else if (!b.docile && b.anim.frame >= 3 && b.anim.frame <= 10 && anyPlayerInRange(a, kKickRange)) {
        startKick(b);
    } else if (pinched(b) && anyPlayerInRange(a, kSightRange)) {
        // Past the first test above, a pinched bot with a player in sight can only be a docile
        // one, for instance one made docile after it was beaten down.
        shoot(b);
    }
}

// After a kick a hunting bot goes for the player: turning first when he is
// behind it.
void afterKick(Actor* a, PrisonBot& b) {
    if (!b.alerted)
        goIdle(b, 12);
    else if (playerBehind(a, b))
        turn(b);
    else
        shoot(b);
}

void physics(Actor* a, PrisonBot& b, bool lifted) {
    b.vel.y += kGravity;
    const uint32_t met = creature::walkMove(a, b);
    // The carrier holds the bot up, so without ground contact the gravity just added is dropped;
    // otherwise it would build up and come out as a sudden fast fall.
    if (lifted && !(met & (world::cfSolid | world::cfOneWay))) b.vel.y = 0;
    // The flag serves one update, so a carrier must set it again. Clearing it this late lets
    // shouldTurn still read it during the state step.
    a->flags &= ~systems::actors::afCarried;
    // Advanced last, so the states judge the picture left by the previous update. An exploding bot
    // skips physics and therefore freezes on its picture.
    drune::anims::update(b.anim);
}

// ---- the procedures

const char* getName() { return "PrisonBot"; }

void create(Actor* a, uint32_t param) {
    PrisonBot& b = systems::actors::startData<PrisonBot>(a);
    const int64_t entityX = px(a->body.x);
    robots::placeBody(a, 28, 46, 12, 15, kFlags);
    b.docile = state.prisonBotsDocile;
    b.role = static_cast<uint8_t>(param >> 2 & 0x7F);
    b.health = PrisonBotMaxHealth();
    b.timer = 30;
    const bool left = systems::player::state.center.x < entityX + 2;
    creature::start(b, kBot, left, gfx::animPrisonBotIdle);
}

void destroy(Actor* a) {
    for (int p = 0; p < mp::mplayerCount(); ++p)
        if (mp::mplayerInteractor(p) == a) mp::mplayerSetInteractor(p, nullptr);
    creature::destroyGraphics(a, of(a), kBot);
}

void update(Actor* a) {
    PrisonBot& b = of(a);
    const bool lifted = (a->flags & systems::actors::afCarried) != 0;
    // Wears down a charge shot's push: 1024 becomes 973 at the next update, and so on until
    // leaving the hurt state zeroes the rest. Walking sets its own speed afterwards.
    b.vel.x = creature::approach(b.vel.x, 0, kBrake);
    offerTalk(a);
    switch (b.state) {
        case bsIdle: idle(a, b); break;
        case bsWalking: walking(a, b); break;
        case bsTurning:
            if (prop::animFinished(b.anim)) {
                if (!b.alerted)
                    goIdle(b, 12);
                else if (anyPlayerInRange(a, kKickReach))
                    startKick(b);
                else
                    shoot(b);
            }
            break;
        case bsShooting:
            fireBurst(a, b);
            if (prop::animFinished(b.anim)) {
                goIdle(b, 12);
                b.alerted = 0;
            }
            break;
        case bsKicking:
            if (drune::anims::startedEntry(b.anim, 3)) landKick(a, b);
            if (prop::animFinished(b.anim)) afterKick(a, b);
            break;
        case bsHurt:
            if (--b.timer > 0) break;
            // Turning comes first so that the bot faces its attacker; the turning state then
            // chooses between kick, burst and idle.
            if (b.turnPending)
                turn(b);
            else if (!b.alerted)
                goIdle(b, 12);
            else
                shoot(b);
            break;
        case bsExploding:
            if (--b.timer <= 0) {
                // Copied before destroyActor, since the bot's data must not be read afterwards;
                // the return keeps physics and the push from touching it too.
                const Vec2f topLeft = {a->body.x, a->body.y};
                systems::actors::destroyActor(a);
                doPrisonBotExplosion(topLeft);
                return;
            }
            break;
        default: break;
    }
    if (b.state != bsExploding) physics(a, b, lifted);
    // True when a player is wedged against something solid. Zeroing the speed alone would not hold
    // a walking bot, which sets it again at the next update, so it also goes idle.
    if (robots::pushPlayersOut(a)) {
        b.vel.x = 0;
        if (b.state == bsWalking) goIdle(b, 60);
    }
}

void draw(Actor* a) {
    const PrisonBot& b = of(a);
    creature::drawSprite(a, b, kBot);
    if (twoPlayer() || systems::player::state.interactor.get() != a) return;
    const auto& cam = drune::systems::camera::cameraOffset;
    const Vec2f c = creature::centreOf(a);
    world::drawArrow({(c.x >> 8) - cam.x - 4, (c.y >> 8) - cam.y - 40}, 0);
}

// The end: the kill for the player's own weapons, the record waits, the
// blast freezes the game, and 6 frames later the bot flies apart.
uint32_t defeat(Actor* a, PrisonBot& b, const HitInfo& hit) {
    if (hit.kind <= systems::actors::hkDrill) accolades::incKillsStat(static_cast<int>(hit.player));
    creature::setRespawnDelay(a, robots::kRespawnDelay);
    robots::blowUp(creature::centreOf(a));
    // The actor outlives its defeat by this countdown, and hit ignores blows in this state, so the
    // kill is counted once.
    b.state = bsExploding;
    b.timer = kExplodingTime;
    return robots::kHitDestroyed;
}

void turnOnSource(PrisonBot& b, Actor* source) {
    const Vec2i v = prop::ownVelocity(source);
    // A shot flying the way the bot faces has come from behind: facing left, a v.x below 0 means
    // it struck the bot's back.
    if (facesLeft(b) ? v.x < 0 : v.x > 0) b.turnPending = 1;
    if (source->impl != &actors::chargeshot::ChargeShotImpl) return;
    // Only a charge shot shoves the bot: 1 pixel per frame upward on top of its present motion,
    // and 4 along the shot's flight. hit zeroes vel.x before calling this, as doing so later would
    // lose the push.
    b.vel.y -= 256;
    b.vel.x = creature::sign(v.x) * 1024;
}

// A slash or the drill: the bot goes for that player; the drill throws him off.
void turnOnMelee(Actor* a, PrisonBot& b, const HitInfo& hit) {
    const int p = static_cast<int>(hit.player);
    b.targetPlayer = hit.player;
    const Body body = mp::mplayerBody(p);
    const int64_t d = creature::centreX(body) - creature::centreX(a->body);
    if (facesLeft(b) ? d > 0 : d < 0) b.turnPending = 1;
    if (hit.kind != systems::actors::hkDrill) return;
    Vec2f& k = mp::mplayerFields(p).knockbackVel;
    // Repeated drilling adds up but is capped at 3 pixels per frame: 500 + 512 gives 768, not
    // 1012.
    k.x = std::clamp(k.x + creature::sign(d) * 512, -768, 768);
    k.y = -512;
}

uint32_t hit(Actor* a, const HitInfo* info) {
    PrisonBot& b = of(a);
    if (b.state == bsExploding) return robots::kHitTaken;
    b.health -= info->damage;
    if (b.health < 1) return defeat(a, b, *info);
    robots::playHurtSound();
    const uint16_t hurtAnim = creature::nextHurtAnim(b, kBot);
    b.vel.x = 0;
    if (info->source) turnOnSource(b, info->source);
    const bool melee = info->kind == systems::actors::hkSlash || info->kind == systems::actors::hkDrill;
    if (melee) turnOnMelee(a, b, *info);
    b.timer = info->kind == systems::actors::hkDrill ? 5 : 18;
    b.state = bsHurt;
    play(b, hurtAnim);
    // A docile bot keeps its peace (it turns to look, and hunts no one)
    // until it is beaten down to its pinch health.
    if (b.docile && !pinched(b)) return robots::kHitTaken;
    b.docile = 0;
    b.alerted = 1;
    creature::offerCapture(a, b, kBot);
    return robots::kHitTaken;
}

uint32_t capture(Actor* a) { return creature::captureNow(a, of(a), kBot); }

void interact(Actor* a) { startTalk(a); }

}  // namespace

constexpr creature::Kind kPrisonBot = {
    .graphic = korri::graphics::gfxPrisonBot,
    .priority = 2,
    .spriteOffset = {-32, -39},
    .window = {-32, -25, 351, 218},
    .hurtAnims = {korri::graphics::animPrisonBotHurtA, korri::graphics::animPrisonBotHurtB},
    .hurtState = bsHurt,
    .species = kSpecies,
    .captureDy = -2,
};

WENDLE_MODULE(564, actors_prisonbot, moduleInit)
WENDLE_MODULE_STATE(actors_prisonbot, state)

constexpr ActorImpl PrisonBotImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = creature::suspend<PrisonBot>,
    .resume = creature::resume<PrisonBot>,
    .hit = hit,
    .interact = interact,
    .canSpawn = creature::canSpawn,
    .capture = capture,
};

PrisonBot& dataOf(Actor* a) { return of(a); }

// Difficulty is read on each call, so a bot keeps the health it was made with while its pinch
// follows the current setting. At difficulty 0 the pinch comes after 18 damage out of 36,
// otherwise after 30 out of 66.
int64_t PrisonBotMaxHealth() { return robots::difficulty() == 0 ? 36 : 66; }
int64_t PrisonBotPinchHealth() { return robots::difficulty() == 0 ? 18 : 36; }

// Docility is stored per bot because hit can clear it for one alone, so living bots must be
// rewritten here. The shoot-on-sight flag is read live and needs no such loop.
void setPrisonBotsDocile(bool docile) {
    state.prisonBotsDocile = docile;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &PrisonBotImpl) of(a).docile = docile;
}
void setPrisonBotsShootOnSight(bool on) { state.prisonBotsShootOnSight = on; }
bool prisonBotsDocile() { return state.prisonBotsDocile; }
bool prisonBotsShootOnSight() { return state.prisonBotsShootOnSight; }

void kick(Actor* a) { startKick(of(a)); }

bool canInteract(Actor* a) {
    const PrisonBot& b = of(a);
    return b.role != roPatrol && b.role != roGuard && b.docile && b.state == bsIdle;
}

bool canWalkAround(Actor* a) { return of(a).role == roPatrol; }

bool shouldStopToShoot(Actor* a) { return mayShoot(of(a)) && anyPlayerInRange(a, kSightRange); }

int64_t getPlayerCenterX(Actor* a) {
    const PrisonBot& b = of(a);
    if (b.targetPlayer >= 0) {
        const Body body = mp::mplayerBody(static_cast<int>(b.targetPlayer));
        return px(body.x) + body.w / 2;
    }
    if (!twoPlayer()) return systems::player::state.center.x;
    const Body body = mp::mplayerBody(creature::nearestPlayer(a));
    return px(body.x) + body.w / 2;
}

bool playerInRange(Actor* a, int64_t player, int64_t range) {
    const PrisonBot& b = of(a);
    const int p = player < 0 ? (twoPlayer() ? creature::nearestPlayer(a) : 0) : static_cast<int>(player);
    if (twoPlayer()) {
        if (mp::mplayerFlags(p) & systems::player::pfHidden) return false;
    } else if (systems::player::isInvisible()) {
        return false;
    }
    if (mp::mplayerIsDead(p)) return false;
    const Body body = mp::mplayerBody(p);
    const int64_t eye = bottomPx(a) - 10;
    const int64_t top = px(body.y);
    // With the bot's feet at 200 the line is at 190. A player with top 150 and height 34 ends at
    // 184, yet is seen because the allowance reaches down to 194.
    if (eye < top || eye > top + body.h + 10) return false;
    // Starts at the centre, so a player behind is missed unless his body reaches that far. Facing
    // left puts the far end below the near one, hence min and max below. Terrain is not consulted.
    const int64_t from = centreXPx(a), to = from + ahead(b) * range;
    const int64_t l = px(body.x), r = l + body.w;
    return l <= std::max(from, to) && r >= std::min(from, to);
}

bool anyPlayerInRange(Actor* a, int64_t range) {
    for (int p = 0; p < mp::mplayerCount(); ++p)
        if (playerInRange(a, p, range)) return true;
    return false;
}

bool shouldTurn(Actor* a) {
    PrisonBot& b = of(a);
    if (b.alerted && playerBehind(a, b)) return true;
    const int64_t cx = centreXPx(a), top = topPx(a);
    const int64_t probeX = cx + ahead(b) * 15;
    for (int64_t dy : {1, 17, 33})
        if (world::collidePoint({static_cast<int32_t>(probeX), static_cast<int32_t>(top + dy)}) & world::cfSolid)
            return true;
    // A carried bot may have no floor beneath it, so it reacts to walls but skips the ledge and
    // actor tests.
    if (a->flags & systems::actors::afCarried) return false;
    // Looking 12 pixels below the feet lets shallow steps down pass without counting as ledges.
    const int64_t floorY = bottomPx(a) + 12;
    const bool floorLeft = world::groundAt(leftPx(a) - 8, floorY);
    const bool floorRight = world::groundAt(leftPx(a) + a->body.w + 8, floorY);
    // Missing ground ahead turns the bot only if there is ground behind. With none on either side,
    // as in mid-air, it would otherwise turn again and again.
    if (facesLeft(b) ? (!floorLeft && floorRight) : (!floorRight && floorLeft)) return true;
    const int64_t ox = cx + ahead(b) * 20, oy = px(static_cast<int32_t>(creature::centreY(a->body))) + 20;
    for (Actor* o = systems::actors::firstActor(); o; o = systems::actors::nextActor(o)) {
        if (o == a || !(o->flags & systems::actors::afObstructive)) continue;
        const int64_t ol = px(o->body.x), ot = px(o->body.y);
        if (ox >= ol && ox < ol + o->body.w && oy >= ot && oy < ot + o->body.h) return true;
    }
    return false;
}

void doPrisonBotExplosion(Vec2f topLeft) {
    struct Piece {
        Vec2i at;          // from the top-left, pixels
        // Sideways speed is randomBelow(vxBelow) + vxPlus: the head's 513 and -256 give -256 to
        // 256, while 257 and 384 send a limb right at 384 to 640.
        int32_t vxBelow, vxPlus, vy, gravity;
        uint16_t anim;
        int64_t startFrame;
    };
    static constexpr Piece kPieces[5] = {
        {{19, 15}, 513, -256, -1280, 53, gfx::animPrisonBotPieceHead, 0},
        {{3, 21}, 257, -640, -1024, 46, gfx::animPrisonBotPieceLimb, 0},
        {{25, 36}, 385, 0, -1280, 43, gfx::animPrisonBotPiecePlate, 11},
        {{7, 36}, 385, -384, -1536, 51, gfx::animPrisonBotPiecePlate, 9},
        {{27, 21}, 257, 384, -768, 46, gfx::animPrisonBotPieceLimb, 8},
    };
    for (const Piece& p : kPieces) {
        const Vec2f at = {topLeft.x + p.at.x * 256, topLeft.y + p.at.y * 256};
        const Vec2f v = {utils::randomBelow(p.vxBelow) + p.vxPlus, p.vy};
        systems::debris::createPrisonBotPieceDebris(at, v, p.gravity, p.anim, p.startFrame);
    }
    systems::debris::createSmallPrisonBotDebris({topLeft.x + 26 * 256 + 128, topLeft.y + 20 * 256 + 128}, {-512, -512});
}

}  // namespace actors::prisonbot
