/*
 * Turns a block by quarter turns while its switch group is on, and keeps the level cells under it
 * matching its orientation. update moves angle towards target through turn; once they are equal it
 * may start the next turn or, failing that, write the pending cells. The picture follows angle
 * whenever it is drawn, whereas update writes the cells only at rest. Angles rest in 0 to 0xFFFF,
 * but target may lie outside that range during a turn.
 */
#include "actors/switches/rotblock.h"

#include <algorithm>

#include "actors/prop.h"
#include "actors/switches/groups.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/oam.h"
#include "korri/kit/sin_lut.h"
#include "systems/multiplayer.h"
#include "systems/world.h"

namespace actors::rotblock {

// Quarter turn 1 is 0x1302: piece 2 top left, 0 top right, 3 bottom left, 1 bottom right. Piece 0
// has moved from top left to top right, which is clockwise.
constexpr uint16_t orders[4] = {0x3210, 0x1302, 0x0123, 0x2031};
constexpr uint8_t blocks[1][4] = {{2, 3, 4, 0}};
constexpr uint8_t rotations[5][4] = {{1, 1, 1, 1}, {11, 11, 11, 11}, {12, 13, 14, 15}, {20, 1, 1, 1}, {1, 25, 1, 1}};

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace actorsys = systems::actors;
namespace camera = drune::systems::camera;
using systems::actors::dataOf;

constexpr uint16_t kGraphic = gfx::gfxRotblock;
constexpr int kAlignShift = 4;  // sixteen tiles at a multiple of sixteen
constexpr uint8_t kLayer = 90;   // before the default layer: it turns before others move
constexpr int64_t kTurn = 0x10000, kQuarter = 0x4000;
constexpr int64_t kStartSpeed = 30, kSpeedStep = 50, kTopSpeed = 800;
constexpr int64_t kCooldown = 51;
constexpr uint32_t kAffineDouble = 0x300;

struct Rotblock {
    static constexpr const ActorImpl* kind = &RotblockImpl;

    prop::SpriteWords words{};
    int64_t angle = 0;   // 0x10000 a turn
    int64_t target = 0;
    int64_t speed = 0;   // angle units a frame
    int64_t group = 0;
    uint8_t blockSet = 0;
    bool cellsPending = false;  // the cells wait for the new orientation
    int64_t cooldown = 0;       // frames before the held group turns it again
};

int64_t wrapAngle(int64_t a) { return ((a % kTurn) + kTurn) % kTurn; }

const char* getName() { return "Rotblock"; }

void takeGraphics(Rotblock& b) {
    prop::takeGraphics(b.words, kGraphic, kAlignShift);
    prop::copyFrame(b.words, kGraphic, 0);
}

void create(Actor* actor, uint32_t param) {
    Rotblock& b = actorsys::startData<Rotblock>(actor);
    actor->body.x -= 16 * 256;
    actor->body.y -= 16 * 256;
    actor->body.w = actor->body.h = 32;
    actor->flags = actorsys::afNeverDespawn;
    actor->layer = kLayer;
    b.angle = b.target = static_cast<int64_t>(param >> 2 & 255) * 256;
    b.group = switches::ofParam(param);
    // Needs the body and the angle set above.
    applyRotCells(actor);
    b.words = prop::spriteWords(kGraphic, 2);
    takeGraphics(b);
}

// The cells are left empty: the level's own are not put back.
void destroy(Actor* actor) {
    for (int64_t dy = 0; dy < 2; ++dy)
        for (int64_t dx = 0; dx < 2; ++dx) world::cellRef((actor->body.x >> 12) + dx, (actor->body.y >> 12) + dy) = 0;
    prop::giveGraphics(dataOf<Rotblock>(actor).words, kGraphic);
}

void suspend(Actor* actor) { prop::giveGraphics(dataOf<Rotblock>(actor).words, kGraphic); }
void resume(Actor* actor) { takeGraphics(dataOf<Rotblock>(actor)); }

bool aPlayerInside(const Actor* actor) {
    for (int i = 0; i < systems::multiplayer::mplayerCount(); ++i)
        if (prop::overlapsExactly(systems::multiplayer::mplayerBody(i), actor->body)) return true;
    return false;
}

void startTurn(Rotblock& b) {
    b.cellsPending = true;
    b.speed = kStartSpeed;
    b.cooldown = kCooldown;
    // Groups 16-31 have no direction group: they turn clockwise.
    const bool backward = b.group < 16 && world::switchIsOn(static_cast<int>(b.group + 16));
    // The direction is read only here, so a later change of the direction group does not affect
    // the running turn.
    b.target += backward ? -kQuarter : kQuarter;
}

void turn(Rotblock& b) {
    if (b.angle < b.target)
        b.angle = std::min(b.angle + b.speed, b.target);
    else
        b.angle = std::max(b.angle - b.speed, b.target);
    // From 30 the speed grows by 50 up to 800. A quarter of 16384 units takes 29 updates: 16 at 30
    // to 780 cover 6480, then 13 at 800, the last cut short by the clamp.
    b.speed = b.speed < kTopSpeed ? std::min(b.speed + kSpeedStep, kTopSpeed) : std::max(b.speed - kSpeedStep, kTopSpeed);
    if (b.angle != b.target) return;
    // From 0xC000 a clockwise turn ends at 0x10000, stored as 0; a backward one from 0 ends at
    // -0x4000, stored as 0xC000.
    b.angle = b.target = wrapAngle(b.target);
    camera::shakeAmount = 1075;
    camera::shakeDecay = 102;
    camera::shakeRepeats = 0;
    camera::shakeTimer = 0;
    camera::shakeTarget = 0;
}

void update(Actor* actor) {
    Rotblock& b = dataOf<Rotblock>(actor);
    prop::intoPlayersUniverse(actor);
    const bool groupOn = world::switchIsOn(static_cast<int>(b.group));
    const bool coolingDown = b.cooldown > 0;
    // Letting the group go clears the wait at once. Held, the wait runs out over the 51 updates
    // after the start, and since coolingDown was read before the decrement, the next turn starts
    // on the 52nd.
    if (coolingDown) b.cooldown = groupOn ? b.cooldown - 1 : 0;
    if (b.angle != b.target) {
        turn(b);
    } else if (!coolingDown && groupOn) {
        // A new turn comes before pending cells: if a player stays inside until then, the cells
        // skip this orientation.
        startTurn(b);
    } else if (b.cellsPending && !aPlayerInside(actor)) {
        // The old cells stay solid until nobody stands inside the block.
        b.cellsPending = false;
        applyRotCells(actor);
    }
}

// At rest unturned, the picture as it is; otherwise turned about the body's
// centre by an affine matrix, twice the size so the corners are not cut.
void draw(Actor* actor) {
    const Rotblock& b = dataOf<Rotblock>(actor);
    const auto s = prop::screenOf(actor);
    if (s.x < -44 || s.x > 331 || s.y < -44 || s.y > 191) return;
    if (b.angle == 0) {
        prop::putSprite(b.words, s.x, s.y);
        return;
    }
    if (drune::objs::objAffCount >= drune::objs::kFreeAffines || drune::objs::objNum <= 0) return;
    const int64_t m = drune::objs::objAffAlloc();
    // The matrix maps screen to picture, so the angle is negated. Shifting 0x10000 units by 7
    // gives 512 table steps: an angle of 0x4000 gives 384.
    const int64_t t = wrapAngle(kTurn - b.angle) >> 7;
    const int32_t sine = sin_lut[t] >> 4, cosine = sin_lut[(t + 128) % 512] >> 4;
    OBJ_AFFINE& aff = korri::kit::affineMem()[m];
    aff.pa = static_cast<int16_t>(cosine);
    aff.pb = static_cast<int16_t>(-sine);
    aff.pc = static_cast<int16_t>(sine);
    aff.pd = static_cast<int16_t>(cosine);
    prop::SpriteWords w = b.words;
    w.attr0 |= kAffineDouble;
    w.attr1 = (w.attr1 & ~0x3F00u) | static_cast<uint32_t>(m & 63) << 8;
    // The doubled box is 64 x 64, so 16 pixels back keeps its centre on the body's.
    prop::putSprite(w, s.x - 16, s.y - 16);
}

}  // namespace

constexpr ActorImpl RotblockImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

// Adding 8191 rounds to the nearest quarter, with halves going down: 0x2000 gives 0, 0x2001 gives
// 1. The mask brings 0xE001, which yields 4, back to 0.
int64_t toQuadAngle(int64_t angle) { return ((wrapAngle(angle) + 8191) >> 14) & 3; }

void applyRotCells(Actor* actor) {
    const Rotblock& b = dataOf<Rotblock>(actor);
    const int64_t q = toQuadAngle(b.angle);
    const int64_t cx = actor->body.x >> 12, cy = actor->body.y >> 12;
    for (int i = 0; i < 4; ++i) {
        // For q = 1 the top left takes piece 2, whose row 4 gives cell 25; the top right takes
        // piece 0, whose row 2 gives cell 13.
        const int piece = orders[q] >> (4 * i) & 15;
        world::cellRef(cx + (i & 1), cy + (i >> 1)) = rotations[blocks[b.blockSet][piece]][q];
    }
}

View viewOf(Actor* actor) {
    const Rotblock& b = dataOf<Rotblock>(actor);
    return {b.angle, b.target, b.speed, b.cooldown, b.cellsPending};
}

}  // namespace actors::rotblock
