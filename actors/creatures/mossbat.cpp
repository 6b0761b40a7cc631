/*
 * Runs bats of three sizes that hang until a player passes below, then chase the nearest one and
 * bump into him. setState is where the state, the body box and the animation change together, and
 * update runs the step of the current state. A medium or large bat that dies is replaced by two of
 * the next size down, so a large one can end as four small ones. Split and shrunk bats have no
 * spawner of their own but may point to their first ancestor's, whose disabledCount rises in
 * create and falls in destroy.
 */
#include "actors/creatures/mossbat.h"

#include <algorithm>

#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/utils.h"
#include "systems/capture.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/delaydraw.h"
#include "systems/multiplayer.h"
#include "systems/splatfx.h"
#include "wendle/accolades.h"

namespace actors::mossbat {

namespace {

namespace gfx = korri::graphics;
namespace mp = systems::multiplayer;
namespace capture = systems::capture;
using creature::px;
using creature::sign;
using drune::types::Body;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::HitInfo;
using systems::spawners::Spawner;

// Per variant (rows 0 small, 1 medium, 2 large).
struct Size {
    Vec2i flying, hanging;               // body boxes, pixels
    // Pixels taken off each side of the picture, with left and right as they lie when the sprite
    // is flipped; hurtBoxOf swaps them otherwise.
    int32_t top, bottom, left, right;    // hurt box margins inside the sprite
    Vec2i childOffset;                   // where this size's children sit in a dead parent's body
    uint16_t hangAnim, flyAnim, turnAnim;
};
constexpr Size kSizes[kVariants] = {
    {{10, 8}, {10, 16}, 7, 4, 5, 4, {2, 1}, gfx::animMossbatSmallHang, gfx::animMossbatSmallFly,
     gfx::animMossbatSmallTurn},
    {{16, 12}, {14, 23}, 14, 11, 13, 9, {2, 2}, gfx::animMossbatHang, gfx::animMossbatFly, gfx::animMossbatTurn},
    {{22, 18}, {16, 29}, 12, 7, 11, 5, {0, 0}, gfx::animMossbatHang, gfx::animMossbatFly, gfx::animMossbatTurn},
};
// 1.75 pixels per update on each axis. It limits vel alone: knock is added on top, so a bumped or
// newly split bat can move faster.
constexpr int32_t kMaxSpeed = 448;
constexpr int64_t kBumpPause = 30, kChildPause = 60;

MossbatData& batOf(Actor* a) { return systems::actors::dataOf<MossbatData>(a); }
const creature::Kind& kindOf(const MossbatData& b) { return kMossbatKinds[b.variant]; }
const Size& sizeOf(const MossbatData& b) { return kSizes[b.variant]; }

void decayKnock(MossbatData& b) {
    b.knock.x = creature::approach(b.knock.x, 0, 8);
    b.knock.y = creature::approach(b.knock.y, 0, 16);
}
// The position changes directly, with no collision test, so terrain does not stop a bat.
void drift(Actor* a, MossbatData& b) {
    a->body.x += b.knock.x + b.vel.x;
    a->body.y += b.knock.y + b.vel.y;
}

// The hurt animations alternate; from any other the lowest random bit
// chooses (1: the first).
void startHurt(MossbatData& b) {
    const creature::Kind& k = kindOf(b);
    const uint16_t now = prop::animId(b.anim);
    const uint16_t next = now == k.hurtAnims[0]   ? k.hurtAnims[1]
                          : now == k.hurtAnims[1] ? k.hurtAnims[0]
                          : (korri::utils::prngStep() & 1) ? k.hurtAnims[0]
                                                            : k.hurtAnims[1];
    prop::startAnim(b.anim, next);
}

void setState(Actor* a, MossbatData& b, uint8_t s) {
    const Size& size = sizeOf(b);
    if (s != msHanging) {
        // Tested against the old state, which is why b.state is assigned last. Only crossing
        // between hanging and the other states resizes the body, and the 8 pixel shifts cancel out
        // over a round trip. The top edge stays put, so a medium bat going from 32 to 12 pixels
        // tall has its centre raised by 10.
        if (b.state == msHanging) {
            if (b.variant > 0) a->body.x -= 8 * 256;
            a->body.w = size.flying.x;
            a->body.h = size.flying.y;
        }
        if (s == msFlying) prop::startAnim(b.anim, size.flyAnim);
        if (s == msTurning) prop::startAnim(b.anim, size.turnAnim);
        if (s == msHurt) startHurt(b);
    } else {
        if (b.state != msHanging) {
            if (b.variant > 0) a->body.x += 8 * 256;
            a->body.w = size.hanging.x;
            a->body.h = size.hanging.y;
        }
        prop::startAnim(b.anim, size.hangAnim);
        b.vel = {};
    }
    b.state = s;
}

// The mark of the capturable one, taken at once (a split child of a marked
// bat, a bat shrunk from one): the capture bank in place of its palette.
void markCapturable(Actor* a, MossbatData& b) {
    // The bank is asked for first, so that a refusal leaves the bat with its own palette still in
    // use.
    const int64_t bank = capture::makeCapturable(a);
    if (bank < 0) return;
    gfx::releaseObjPal(&gfx::palUsages[gfx::staticGfxData[kindOf(b).graphic].paletteId]);
    prop::setBank(b.words, static_cast<int>(bank));
}

bool anyPlayerDead() {
    for (int p = 0; p < mp::mplayerCount(); ++p)
        if (mp::mplayerIsDead(p)) return true;
    return false;
}

Vec2i centrePx(const Body& b) { return {(b.x >> 8) + b.w / 2, (b.y >> 8) + b.h / 2}; }

// ---- the states

void hang(Actor* a, MossbatData& b) {
    if (systems::cutscene::scriptInProgress() || anyPlayerDead()) return;
    const Vec2i c = centrePx(a->body);
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        const Vec2i pc = centrePx(mp::mplayerBody(p));
        // The waking zone is 32 pixels wide and spans 20 to 99 pixels below the bat's centre,
        // measured to the player's centre.
        if (pc.x >= c.x - 16 && pc.x < c.x + 16 && pc.y >= c.y + 20 && pc.y < c.y + 100) {
            setState(a, b, msFlying);
            return;
        }
    }
}

// The target: the single player, or in two-player play the nearer one.
int targetOf(const Actor* a) {
    if (mp::mplayerCount() < 2) return 0;
    const Vec2i c = centrePx(a->body);
    int64_t best = -1;
    int target = 0;
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        const Vec2i pc = centrePx(mp::mplayerBody(p));
        const int64_t dx = pc.x - c.x, dy = pc.y - c.y;
        const int64_t d2 = dx * dx + dy * dy;
        // Squared distances are enough for comparing. A tie keeps the player with the lower
        // number.
        if (best < 0 || d2 < best) {
            best = d2;
            target = p;
        }
    }
    return target;
}

void bump(Actor* a, MossbatData& b, int s) {
    const Body box = hurtBoxOf(a);
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        const Body pb = mp::mplayerBody(p);
        if (!mp::mplayerIsDamageable(p) || !prop::overlaps(box, pb)) continue;
        b.timer = kBumpPause;
        Vec2f& kb = mp::mplayerFields(p).knockbackVel;
        // The bigger the bat, the harder the player is pushed and the less the bat recoils: a
        // small one gives 256 and takes 768 the other way, a large one gives 768 and takes 256.
        // With s at 0 neither moves sideways.
        kb.x = (b.variant + 1) * s * 256;
        b.knock.x = (b.variant - 3) * s * 256;
        // The player is lifted only when the bat's bottom is below his middle, by 256 per size
        // step, so a small bat gives no lift.
        if (int64_t{a->body.y} + a->body.h * 256 > int64_t{pb.y} + pb.h * 128) kb.y = -b.variant * 256;
        if (b.variant == 2) mp::mplayerHit(p, {.kind = systems::actors::hkHurts, .source = a, .damage = 1, .player = p});
    }
}

// Answers false when the bat is gone.
bool fly(Actor* a, MossbatData& b) {
    const bool script = systems::cutscene::scriptInProgress();
    const Vec2i c = centrePx(a->body), t = centrePx(mp::mplayerBody(targetOf(a)));
    // The pull grows with distance: a player 40 pixels to the right adds 80 to the speed, give or
    // take up to 128 at random. During a script the pull is instead a small fixed one away from
    // the player.
    Vec2i d = {2 * (t.x - c.x), 2 * (t.y - c.y)};
    const int s = sign(d.x);
    if (script) d = {-51 * sign(d.x), -25 * sign(d.y)};
    // While the timer runs after a bump or a split there is no steering, so the knock carries the
    // bat away before it can turn back.
    if (b.timer < 1) {
        b.vel.x += d.x + korri::utils::randomBelow(257) - 128;
        b.vel.y += d.y + korri::utils::randomBelow(257) - 128;
        const bool facesRight = creature::flipped(b);
        if ((d.x < 0 && facesRight) || (d.x > 0 && !facesRight)) setState(a, b, msTurning);
    } else {
        --b.timer;
    }
    // Drag comes before the limit: a speed of 528 falls to 515 and is then cut to 448.
    b.vel.x = std::clamp(b.vel.x * 250 / 256, -kMaxSpeed, kMaxSpeed);
    b.vel.y = std::clamp(b.vel.y * 250 / 256, -kMaxSpeed, kMaxSpeed);
    decayKnock(b);
    drift(a, b);
    if (script) {
        const Vec2i centre = centrePx(a->body);
        if (canDespawn(centre, 0)) {
            // The false answer makes update return at once, since the bat's data must not be used
            // after this.
            systems::actors::destroyActor(a);
            return false;
        }
        return true;
    }
    bump(a, b, s);
    return true;
}

// ---- death and the split

uint32_t die(Actor* a, MossbatData& b) {
    creature::setRespawnDelay(a, kindOf(b).respawnDelay);
    drune::audio::playSound(creature::kSfxDefeat);
    const Vec2f centre = creature::centreOf(a);
    if (b.variant > 0) {
        systems::splatfx::create({centre.x >> 8, centre.y >> 8}, false);
    } else {
        systems::debris::createMiniSplat(centre);
        drune::systems::camera::hitStop(3);
        drune::systems::camera::shake(768, 128);
    }
    // A bat with a parent passes that same record on; one from a spawner starts the tree with its
    // own. Everything the children need is read before destroyActor, including whether this bat
    // held the capture mark.
    Spawner* record = b.parent ? b.parent : systems::spawners::spawnerOf(a);
    const uint32_t index = record ? static_cast<uint32_t>(spawner_getId(record)) : kNoParent;
    const bool wasCapturable = capture::curCapturable() == a;
    const uint8_t variant = b.variant;
    const Vec2i topLeft = {a->body.x, a->body.y};
    systems::actors::destroyActor(a);
    if (variant == 0) return creature::kHitDefeated;

    const uint8_t child = variant - 1;
    const Vec2i offset = kSizes[child].childOffset;
    Actor* children[2] = {};
    for (int i = 0; i < 2; ++i) {
        Actor* c = systems::actors::createImpl(&MossbatImpl, {topLeft.x, topLeft.y}, batParam(child, index, true));
        if (!c) continue;
        MossbatData& cb = batOf(c);
        // create has already shifted and resized the child's body, so its place is set again here
        // from the dead parent's top left corner.
        c->body.x = topLeft.x + offset.x * 256;
        c->body.y = topLeft.y + offset.y * 256;
        cb.timer = kChildPause;
        // The two go opposite ways, medium children at 512 and small ones at 768.
        cb.knock.x = (i == 0 ? 1 : -1) * (3 - child) * 256;
        children[i] = c;
    }
    if (wasCapturable) {
        Actor* heir = children[korri::utils::prngStep() & 1];
        if (heir) markCapturable(heir, batOf(heir));
    }
    return creature::kHitDefeated;
}

// The push of a hit: from a moving source its way (turned to face it), from
// the slash and the drill away from the player, else back from its facing.
void knockBack(Actor* a, MossbatData& b, const HitInfo& hit) {
    // The push goes into vel and not knock, so it comes under the drag and speed limit of flight.
    const Vec2f k = creature::knockback(a, b, hit, false, creature::Lift::whole);
    b.vel.x += k.x;
    b.vel.y += k.y;
}

// ---- the slots

const char* getName() { return "Mossbat"; }

void create(Actor* a, uint32_t param) {
    MossbatData& b = systems::actors::startData<MossbatData>(a);
    // Bits 2 to 5 hold the size, limited to the last row so that the tables are not read past
    // their end.
    b.variant = static_cast<uint8_t>(std::min<uint32_t>(param >> 2 & 15, kVariants - 1));
    a->flags = kFlags | (b.variant > 0 ? systems::actors::afShrinkable : 0u) |
               (b.variant == 2 ? systems::actors::afHitByFallingPlatforms : 0u);
    bool flying = (param & kStartFlying) != 0;
    if (!systems::spawners::spawnerOf(a)) {
        // A split or shrunk bat: one more living bat of its first ancestor's record.
        const uint32_t index = param >> 6 & 0xFFFF;
        b.parent = index == kNoParent ? nullptr : getSpawnerById(index);
        // Counts living descendants. A large bat's death brings the count to 2; when one of those
        // medium bats dies, it takes 1 off and its two children add 2, making 3.
        if (b.parent) ++b.parent->disabledCount;
        flying = true;
    }
    if (b.variant > 0) {
        a->body = {a->body.x - 8 * 256, a->body.y - 16 * 256, 16, 32};
    } else {
        a->body = {a->body.x - 8 * 256, a->body.y - 8 * 256, 16, 16};
    }
    // 6, 12 or 18 by size.
    b.health = (b.variant * 3 + 3) * 2;
    creature::start(b, kindOf(b), false, sizeOf(b).hangAnim);
    // Has to follow start: the hanging animation is set there first, and this replaces it and
    // gives the body its flying box.
    if (flying) setState(a, b, msFlying);
    if (param & kStartCapturable) markCapturable(a, b);
}

void update(Actor* a) {
    MossbatData& b = batOf(a);
    switch (b.state) {
        case msHanging:
            hang(a, b);
            break;
        case msTurning:
            // A turning bat coasts with light drag, neither steering nor bumping, and the picture
            // is mirrored only once the turn has played out.
            b.vel.x = b.vel.x * 253 / 256;
            b.vel.y = b.vel.y * 253 / 256;
            decayKnock(b);
            drift(a, b);
            if (prop::animFinished(b.anim)) {
                setState(a, b, msFlying);
                b.words.attr1 ^= prop::kHFlip;
            }
            break;
        case msFlying:
            if (!fly(a, b)) return;
            break;
        // The bat stays where it is while hurt; the push stored in vel by the hit takes effect
        // when flight resumes.
        case msHurt:
            if (prop::animFinished(b.anim)) setState(a, b, msFlying);
            break;
        default:
            break;
    }
    drune::anims::update(b.anim);
}

void draw(Actor* a) {
    MossbatData& b = batOf(a);
    const creature::Kind& k = kindOf(b);
    prop::copyFrameWhenStarted(b.words, k.graphic, b.anim);
    const auto& camera = drune::systems::camera::cameraOffset;
    const Vec2f centre = creature::centreOf(a);
    const int32_t x = (centre.x >> 8) - camera.x + k.spriteOffset.x, y = (centre.y >> 8) - camera.y + k.spriteOffset.y;
    const gfx::GfxData& g = gfx::staticGfxData[k.graphic];
    if (x + g.width < 0 || y + g.height < 0 || x >= 320 || y >= 180) return;
    OBJ_ATTR* e = systems::delaydraw::getDelayedObj();
    // The upper half of each word holds the full 16-bit position and the lower half the usual
    // attributes. The casts keep a negative value within its half: y of -3 becomes 0xFFFD.
    e->attr0 = static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16 | (b.words.attr0 & 0xFFFF);
    e->attr1 = static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | (b.words.attr1 & 0xFFFF);
    e->attr2 = b.words.attr2;
}

uint32_t hit(Actor* a, const HitInfo* info) {
    MossbatData& b = batOf(a);
    // Done before the damage, so a hanging bat already has its flying box if this hit kills it and
    // die places the children.
    setState(a, b, msHurt);
    b.health -= info->damage;
    if (b.health < 1) {
        // Worked out before die destroys the bat. Only small bats count as kills, so a large one
        // is worth up to four and nothing by itself.
        const bool counts = b.variant == 0 && info->kind <= systems::actors::hkDrill;
        const int player = static_cast<int>(info->player);
        const uint32_t answer = die(a, b);
        if (counts) accolades::incKillsStat(player);
        return answer;
    }
    creature::playImpactSound();
    knockBack(a, b, *info);
    creature::offerCapture(a, b, kindOf(b));
    return creature::kHitTaken;
}

void destroy(Actor* a) {
    MossbatData& b = batOf(a);
    creature::destroyGraphics(a, b, kindOf(b));
    // Undoes the count taken in create, whatever way the bat goes, and never takes it below zero.
    if (b.parent && b.parent->disabledCount > 0) --b.parent->disabledCount;
}

uint32_t captureBat(Actor* a) {
    MossbatData& b = batOf(a);
    return creature::captureNow(a, b, kindOf(b));
}

// Medium and large bats shrink into a small one, flying at once, capturable
// at once when the big one was, and of the same tree.
uint32_t shrink(Actor* a) {
    MossbatData& b = batOf(a);
    if (b.variant == 0) return 1;
    // The parent's number and the capture mark are put into the parameter before shrinkNow takes
    // over, for create to read back in the small bat.
    const uint32_t index = b.parent ? static_cast<uint32_t>(spawner_getId(b.parent)) : kNoParent;
    const uint32_t param = batParam(0, index, true) | (creature::flipped(b) ? 1u : 0u) |
                           (capture::curCapturable() == a ? kStartCapturable : 0u);
    return creature::shrinkNow(a, b, kindOf(b), param);
}

}  // namespace

// Rows follow the size order of kSizes, as both tables are indexed by variant. Both bigger sizes
// shrink straight to the small picture, skipping medium.
constexpr creature::Kind kMossbatKinds[kVariants] = {
    {.graphic = gfx::gfxMossbatSmall, .priority = 1, .spriteOffset = {-8, -8},
     .hurtAnims = {gfx::animMossbatSmallHurtA, gfx::animMossbatSmallHurtB}, .hurtState = msHurt, .species = 9},
    {.graphic = gfx::gfxMossbatMedium, .priority = 1, .spriteOffset = {-16, -16},
     .hurtAnims = {gfx::animMossbatHurtA, gfx::animMossbatHurtB}, .hurtState = msHurt, .species = 10,
     .shrinking = {.bigGraphic = gfx::gfxMossbatMedium, .smallGraphic = gfx::gfxMossbatSmall, .smallKind = &MossbatImpl}},
    {.graphic = gfx::gfxMossbatLarge, .priority = 1, .spriteOffset = {-16, -16},
     .hurtAnims = {gfx::animMossbatHurtA, gfx::animMossbatHurtB}, .hurtState = msHurt, .species = 11,
     .shrinking = {.bigGraphic = gfx::gfxMossbatLarge, .smallGraphic = gfx::gfxMossbatSmall, .smallKind = &MossbatImpl}},
};

constexpr ActorImpl MossbatImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = creature::suspendBy<MossbatData, kindOf>,
    .resume = creature::resumeBy<MossbatData, kindOf>,
    .hit = hit,
    .canSpawn = creature::canSpawn,
    .shrink = shrink,
    .capture = captureBat,
};

MossbatData& dataOf(Actor* bat) { return batOf(bat); }

Body hurtBoxOf(Actor* bat) {
    MossbatData& b = batOf(bat);
    const creature::Kind& k = kindOf(b);
    const Size& size = sizeOf(b);
    const gfx::GfxData& g = gfx::staticGfxData[k.graphic];
    const Vec2i c = centrePx(bat->body);
    // The margins trade places with the facing. For a medium bat the box starts 3 pixels left of
    // the centre when flipped (-16 + 13) and 7 when not (-16 + 9).
    const int32_t left = creature::flipped(b) ? size.left : size.right;
    const int32_t right = creature::flipped(b) ? size.right : size.left;
    const int32_t x = c.x + k.spriteOffset.x + left, y = c.y + k.spriteOffset.y + size.top;
    // The position is in 1/256 pixel but the size in whole pixels, as in an actor's body, so bump
    // can test it against a player's.
    return {x * 256, y * 256, std::max(g.width - left - right, 0), std::max(g.height - size.top - size.bottom, 0)};
}

Spawner* parentOf(Actor* bat) { return batOf(bat).parent; }

}  // namespace actors::mossbat
