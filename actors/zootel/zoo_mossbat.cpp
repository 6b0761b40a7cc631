/*
 * Runs a bat that hangs until a player comes beneath it, then chases with a loose, random flutter.
 * update dispatches on the state: hang watches for players, fly steers at player 0 and handles
 * contact, and the turning state coasts until the flip. Flying and turning both move through
 * glide, which adds the decaying knock to the bat's own velocity. The variant, fixed in create,
 * selects the row of each table, so it must be set before any table is read. setState swaps the
 * hanging body for the flying one.
 */
#include "actors/zootel/zoo_mossbat.h"

#include <algorithm>

#include "actors/zootel/zootel_world.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "systems/cutscene.h"
#include "systems/multiplayer.h"
#include "systems/spawners.h"

namespace actors::zoo_mossbat {

namespace {

namespace gfx = korri::graphics;
namespace af = systems::actors;
namespace mp = systems::multiplayer;
namespace zoo = actors::zootel_world;
using creature::centreX;
using creature::centreY;
using creature::px;
using drune::types::Body;
using drune::types::Vec2i;

// Per variant (0 small, 1 medium, 2 large).
struct Variant {
    Vec2i flying;                        // the body while flying or turning, pixels
    int32_t left, right, top, bottom;    // touch box margins, facing right
    uint16_t hangAnim, flyAnim, turnAnim;
};
// Medium and large share their animations but differ in graphic, body and margins.
constexpr Variant kVariantsOf[kVariants] = {
    {{10, 8}, 5, 4, 7, 4, gfx::animMossbatSmallHang, gfx::animMossbatSmallFly, gfx::animMossbatSmallTurn},
    {{16, 12}, 13, 9, 14, 11, gfx::animMossbatHang, gfx::animMossbatFly, gfx::animMossbatTurn},
    {{22, 18}, 11, 5, 12, 7, gfx::animMossbatHang, gfx::animMossbatFly, gfx::animMossbatTurn},
};
// The sprite is culled by the graphic's own size: the window of the body
// centre follows from it and the sprite's offset.
constexpr creature::Kind kShapes[kVariants] = {
    {.graphic = gfx::gfxMossbatSmall, .priority = 3, .spriteOffset = {-8, -8}, .window = {-8, -8, 327, 187}},
    {.graphic = gfx::gfxMossbatMedium, .priority = 3, .spriteOffset = {-16, -16}, .window = {-16, -16, 335, 195}},
    {.graphic = gfx::gfxMossbatLarge, .priority = 3, .spriteOffset = {-16, -16}, .window = {-16, -16, 335, 195}},
};

ZooMossbatData& batOf(Actor* a) { return af::dataOf<ZooMossbatData>(a); }
const creature::Kind& kindOf(const ZooMossbatData& b) { return kShapes[b.variant]; }
const Variant& tablesOf(const ZooMossbatData& b) { return kVariantsOf[b.variant]; }
bool facingLeft(const ZooMossbatData& b) { return creature::flipped(b); }

bool canSpawn(const systems::levels::SpawnInfo* info) {
    const uint32_t variant = variantOf(info->spawnParam);
    // The parameter field can hold 0 to 15, so this test must come before the variant indexes the
    // three-entry species table.
    if (variant >= kVariants) {
        korri::logf("ZooMossbat at %lld,%lld: variant %u is not a bat; not spawned", static_cast<long long>(info->x),
                    static_cast<long long>(info->y), variant);
        return false;
    }
    return zoo::canSpawnSpecies(mossbatKindZooType[variant], info);
}

// Wakes the bat for a living player whose centre lies in a box below its own. With the bat's
// centre at pixel (100, 50), that is x from 84 to 115 and y from 70 to 199. A running cutscene
// script keeps it asleep.
void hang(Actor* a) {
    if (systems::cutscene::scriptInProgress()) return;
    const int64_t cx = px(static_cast<int32_t>(centreX(a->body))), cy = px(static_cast<int32_t>(centreY(a->body)));
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        if (mp::mplayerIsDead(p)) continue;
        const Body pb = mp::mplayerBody(p);
        const int64_t pxc = px(static_cast<int32_t>(centreX(pb))), pyc = px(static_cast<int32_t>(centreY(pb)));
        if (pxc >= cx - 16 && pxc < cx + 16 && pyc >= cy + 20 && pyc < cy + 150) {
            setState(a, zmFlying);
            return;
        }
    }
}

void decayKnock(ZooMossbatData& b) {
    b.knock.x = creature::approach(b.knock.x, 0, 8);
    b.knock.y = creature::approach(b.knock.y, 0, 16);
}

// The knock stays apart from vel so that the speed limit in fly does not cut it down. It decays
// before it is used, so a fresh push of 768 moves the bat by 760 in its first frame.
void glide(Actor* a, ZooMossbatData& b) {
    decayKnock(b);
    const zoo::Moved met = zoo::move(a->body, {b.vel.x + b.knock.x, b.vel.y + b.knock.y});
    // A wall sends the bat back at half speed: 448 becomes -224. The knock is not reversed and
    // simply runs out.
    if (met.x & zoo::kZooMask) b.vel.x = (-b.vel.x * 128) >> 8;
    if (met.y & zoo::kZooGround) b.vel.y = 0;
}

void fly(Actor* a, ZooMossbatData& b) {
    const Body pb = mp::mplayerBody(0);
    // Twice the horizontal distance in pixels, used below as an acceleration in 1/256 pixel. A
    // player 40 pixels to the right gives 80. The sign also tells which side the player is on.
    const int64_t d2 = (2 * (centreX(pb) - centreX(a->body))) >> 8;
    // After a touch the bat neither steers nor turns until this runs out, which lets the knock
    // carry it away. The drag and the contact test go on meanwhile.
    if (b.timer > 0) {
        --b.timer;
    } else {
        const int32_t rx = korri::utils::randomBelow(257), ry = korri::utils::randomBelow(257);
        // The random part spans -128 to 128, so close to the player it outweighs the pull and
        // makes the flight flutter.
        b.vel.x += static_cast<int32_t>(d2) + rx - 128;
        b.vel.y += static_cast<int32_t>((2 * (centreY(pb) - centreY(a->body))) >> 8) + ry - 128;
        // At zero distance the facing is kept, so a bat right above the player does not start a
        // turn.
        if ((d2 < 0 && !facingLeft(b)) || (d2 > 0 && facingLeft(b))) setState(a, zmTurning);
    }
    b.vel.x = std::clamp((b.vel.x * 250) >> 8, -kMaxSpeed, kMaxSpeed);
    b.vel.y = std::clamp((b.vel.y * 250) >> 8, -kMaxSpeed, kMaxSpeed);
    glide(a, b);
    // This is tested during the cooldown too, so a lasting contact renews both timer and knock.
    if (!mp::mplayerIsDamageable(0) || !touches(a, pb)) return;
    // The push points away from the player, and lighter bats fly farther: 768 for small, 512 for
    // medium, 256 for large. With no horizontal distance there is no push.
    const int s = d2 < 0 ? 1 : d2 > 0 ? -1 : 0;
    b.timer = kTouchCooldown;
    b.knock.x = s * (3 - b.variant) * 256;
}

const char* getName() { return "ZooMossbat"; }

void create(Actor* a, uint32_t param) {
    ZooMossbatData& b = af::startData<ZooMossbatData>(a);
    // A parameter past the three variants never spawns (canSpawn); one made
    // by hand is read as the largest.
    b.variant = static_cast<uint8_t>(std::min<uint32_t>(variantOf(param), kVariants - 1));
    a->flags = af::afHitByContact | (b.variant == 2 ? af::afHitByFallingPlatforms : 0u);
    // Either hanging body is centred on the spawn point.
    if (b.variant == 0)
        a->body = {a->body.x - 8 * 256, a->body.y - 8 * 256, 16, 16};
    else
        a->body = {a->body.x - 8 * 256, a->body.y - 16 * 256, 16, 32};
    // A bat without a spawner starts in flight.
    const bool flying = systems::spawners::spawnerOf(a) == nullptr;
    creature::start(b, kindOf(b), false, tablesOf(b).hangAnim);
    // The bat must count as hanging before setState is called, since leaving that state is what
    // gives it the flying body. creature::start comes first so that its hanging animation does not
    // replace the flying one.
    b.state = zmHanging;
    if (flying) setState(a, zmFlying);
}

void update(Actor* a) {
    ZooMossbatData& b = batOf(a);
    switch (b.state) {
        case zmHanging:
            hang(a);
            break;
        case zmFlying:
            fly(a, b);
            break;
        case zmTurning:
            // Coasts with a weaker drag than in flight, and without steering or contact tests.
            b.vel.x = (b.vel.x * 253) >> 8;
            b.vel.y = (b.vel.y * 253) >> 8;
            glide(a, b);
            if (prop::animFinished(b.anim)) {
                setState(a, zmFlying);
                // The flip changes only once the turn animation is over; until then the touch
                // margins keep the old facing.
                b.words.attr1 ^= prop::kHFlip;
            }
            break;
        default:
            break;
    }
    drune::anims::update(b.anim);
}

}  // namespace

constexpr ActorImpl ZooMossbatImpl = {
    .getName = getName,
    .create = create,
    .destroy = creature::destroyBy<ZooMossbatData, kindOf>,
    .update = update,
    .draw = creature::drawBy<ZooMossbatData, kindOf>,
    .suspend = creature::suspendBy<ZooMossbatData, kindOf>,
    .resume = creature::resumeBy<ZooMossbatData, kindOf>,
    .canSpawn = canSpawn,
};

ZooMossbatData& dataOf(Actor* bat) { return batOf(bat); }

void setState(Actor* bat, uint8_t state) {
    ZooMossbatData& b = batOf(bat);
    const Variant& v = tablesOf(b);
    // Reads the old state, so it must run before b.state is overwritten. The top edge stays put
    // while the height shrinks, from 32 to 12 for the medium bat, so the bat stays up by its
    // ceiling. Changes between flying and turning leave the body alone.
    if (b.state == zmHanging && state != zmHanging) {
        if (b.variant > 0) bat->body.x -= 8 * 256;
        bat->body.w = v.flying.x;
        bat->body.h = v.flying.y;
    }
    if (state == zmFlying) prop::startAnim(b.anim, v.flyAnim);
    if (state == zmTurning) prop::startAnim(b.anim, v.turnAnim);
    if (state == zmHanging) {
        b.vel = {};
        prop::startAnim(b.anim, v.hangAnim);
    }
    b.state = state;
}

Edges touchBoxOf(Actor* bat) {
    const ZooMossbatData& b = batOf(bat);
    const Variant& v = tablesOf(b);
    const int64_t left = facingLeft(b) ? v.right : v.left, right = facingLeft(b) ? v.left : v.right;
    const int64_t x = px(bat->body.x), y = px(bat->body.y);
    return {x + left, y + v.top, x + bat->body.w - right, y + bat->body.h - v.bottom};
}

// Bodies that merely share an edge do not touch. In flight the margins cross vertically for all
// three variants, and horizontally for the medium one: at x 100 facing right its left edge is 113
// and its right edge 107, so a body must start before 107 and end after 113.
bool touches(Actor* bat, const Body& body) {
    const Edges e = touchBoxOf(bat);
    const int64_t x = px(body.x), y = px(body.y);
    return x < e.right && x + body.w > e.left && y < e.bottom && y + body.h > e.top;
}

}  // namespace actors::zoo_mossbat
