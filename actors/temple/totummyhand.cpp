/*
 * Runs a rideable platform as a small state machine that polls a counter of the totem system.
 * create tells that system the highest point the counter may name; update then checks the refresh
 * flag, starts a leg, moves the hand along it and steps the turning picture, in that order.
 * Positions come from the polyline's end points and the step number, so no rounding error builds
 * up over a leg. Changing the picture only marks it dirty, and draw does the copying. Graphics are
 * held from create or resume until suspend or destroy.
 */
#include "actors/temple/totummyhand.h"

#include "actors/prop.h"
#include "korri/graphics/gfxnames.h"
#include "korri/platform.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/totummy.h"
#include "systems/world.h"

namespace actors::totummyhand {

namespace {

namespace gfx = korri::graphics;
namespace totummy = systems::totummy;
namespace levels = systems::levels;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::dataOf;

constexpr uint16_t kHandGraphic = gfx::gfxTempleHand;    // 32 x 32, 16 frames
constexpr uint16_t kThumbGraphic = gfx::gfxTempleThumb;  // 8 x 16, 16 frames
constexpr uint8_t kLayer = 90;
constexpr int32_t kW = 28, kH = 10;  // the palm the players stand on
constexpr int64_t kFacingLeft = 0, kFacingRight = 8, kFrames = 16;
// A half turn is 8 pictures of 2 updates each, 16 updates in all, so a hand that sets off facing
// the wrong way finishes turning in the update it arrives.
constexpr int16_t kJourney = 16;    // frames a move takes
constexpr int16_t kTurnStep = 2;    // frames a turning picture shows

struct TotummyHand {
    static constexpr const ActorImpl* kind = &TotummyHandImpl;

    prop::SpriteWords hand{}, thumb{};
    bool dirty = true;
    bool moving = false;
    // getRideHitbox reports this beside the current top, so a caller can tell where the palm was
    // before this update moved it.
    int64_t rideTop = 0;  // pixels, the palm's top at the start of the update
    uint8_t aux = 0;
    int64_t frame = kFacingLeft, targetFrame = kFacingLeft, frameStep = 1;
    int16_t turnTimer = 0;
    int16_t moveStep = 0;
    int64_t polyline = 0;
    int64_t fromPoint = 0, toPoint = 0;
};

TotummyHand& handData(Actor* a) { return dataOf<TotummyHand>(a); }

// The shift binds before the mask, so this keeps bits 2 to 10. With param 0x1015 the polyline is
// 5, the counter is 2 and bit 0 makes the hand face right.
int64_t polylineOf(uint32_t param) { return param >> 2 & 0x1FF; }

// Null when no level is loaded or the index is out of range; callers have to test for it.
const levels::Polyline* lineOf(int64_t index) {
    const levels::LevelData* level = systems::world::state.level;
    if (!level || index < 0 || index >= level->polylineCount) return nullptr;
    return &level->polylines[index];
}

// Clamps the index, so a counter beyond either end rests the hand on the first or last point. A
// missing or empty line gives the level's origin.
levels::Polypoint pointOf(const TotummyHand& h, int64_t index) {
    const levels::Polyline* line = lineOf(h.polyline);
    if (!line || line->count == 0) return {0, 0};
    if (index < 0) index = 0;
    if (index >= line->count) index = line->count - 1;
    return line->points[index];
}

// Newly taken graphics hold no picture of this hand yet, so the dirty mark makes the next draw
// copy both.
void take(TotummyHand& h) {
    prop::takeGraphics(h.hand, kHandGraphic, 4);
    prop::takeGraphics(h.thumb, kThumbGraphic, 1);
    h.dirty = true;
}

void give(TotummyHand& h) {
    prop::giveGraphics(h.hand, kHandGraphic);
    prop::giveGraphics(h.thumb, kThumbGraphic);
}

const char* getName() { return "TotummyHand"; }

void create(Actor* actor, uint32_t param) {
    TotummyHand& h = systems::actors::startData<TotummyHand>(actor);
    actor->flags = systems::actors::afRideable | systems::actors::afNeverDespawn;
    actor->layer = kLayer;
    actor->body.w = kW;
    actor->body.h = kH;
    // The spawn point is the palm's centre while the body is kept by its top left corner, in 1/256
    // pixel: 14 pixels left and 5 up.
    actor->body.x -= kW / 2 * 256;
    actor->body.y -= kH / 2 * 256;
    h.hand = prop::spriteWords(kHandGraphic, 2);
    h.thumb = prop::spriteWords(kThumbGraphic, 2);
    take(h);
    h.frame = h.targetFrame = (param & 1) ? kFacingRight : kFacingLeft;
    h.polyline = polylineOf(param);
    h.aux = static_cast<uint8_t>(param >> 11 & 0xFF);
    const levels::Polyline* line = lineOf(h.polyline);
    // The counter's states are point indices, so a line of five points allows states 0 to 4.
    totummy::setTotummyAuxMaxState(h.aux, line ? line->count - 1 : 0);
}

void destroy(Actor* actor) { give(handData(actor)); }

// The counter moved: off to the point it names, turning toward it.
void setOff(TotummyHand& h) {
    // Clearing the flag first makes each change start one leg; left set, it would restart the leg
    // in every update and the hand would never arrive.
    totummy::setTotummyAuxRefresh(h.aux, false);
    h.moving = true;
    h.moveStep = 0;
    // A leg begins at the last destination, which is point 0 for a new hand.
    h.fromPoint = h.toPoint;
    h.toPoint = totummy::getTotummyAuxState(h.aux);
    h.turnTimer = kTurnStep;
    const int64_t from = pointOf(h, h.fromPoint).x, to = pointOf(h, h.toPoint).x;
    // A leg straight up or down matches neither case, so the hand keeps the facing it has.
    if (to > from) {
        h.targetFrame = kFacingRight;
        h.frameStep = 1;
    } else if (to < from) {
        h.targetFrame = kFacingLeft;
        h.frameStep = -1;
    }
}

void travel(Actor* actor, TotummyHand& h) {
    ++h.moveStep;
    const levels::Polypoint from = pointOf(h, h.fromPoint), to = pointOf(h, h.toPoint);
    // A sixteenth of the way in 1/256 pixel is the distance times 256 / 16. For 40 pixels that is
    // 640, or 2.5 pixels a frame, which adds up to exactly 40 after 16 frames.
    const Vec2f step = {static_cast<int32_t>((to.x - from.x) * 16), static_cast<int32_t>((to.y - from.y) * 16)};
    for (int p = 0; p < systems::multiplayer::mplayerCount(); ++p)
        if (systems::multiplayer::mplayerFields(p).ride.get() == actor) systems::multiplayer::mplayerMoveBy(p, step);
    // Worked out afresh from the leg's ends; at step 16 the fraction is whole and the hand's
    // centre sits exactly on the point.
    const int64_t x = from.x + (to.x - from.x) * h.moveStep / kJourney - kW / 2;
    const int64_t y = from.y + (to.y - from.y) * h.moveStep / kJourney - kH / 2;
    actor->body.x = static_cast<int32_t>(x * 256);
    actor->body.y = static_cast<int32_t>(y * 256);
    if (h.moveStep >= kJourney) h.moving = false;
}

void update(Actor* actor) {
    TotummyHand& h = handData(actor);
    // Has to be read before travel changes the body, or the previous top would equal the new one.
    h.rideTop = actor->body.y >> 8;
    if (totummy::getTotummyAuxRefresh(h.aux)) setOff(h);
    if (h.moving) travel(actor, h);
    if (h.frame != h.targetFrame && --h.turnTimer <= 0) {
        h.frame = (h.frame + h.frameStep + kFrames) % kFrames;
        h.dirty = true;
        h.turnTimer = kTurnStep;
    }
    // Comes after travel, which writes plain level coordinates and would otherwise undo this
    // adjustment towards the player.
    Vec2f pos = {actor->body.x, actor->body.y};
    systems::world::moveToCorrectUniverse(pos, {systems::player::state.body.x, systems::player::state.body.y});
    actor->body.x = pos.x;
    actor->body.y = pos.y;
}

void draw(Actor* actor) {
    TotummyHand& h = handData(actor);
    const Vec2i s = prop::screenOf(actor);
    const int32_t cx = s.x + kW / 2, cy = s.y + kH / 2;
    if (h.dirty) {
        h.dirty = false;
        prop::copyFrame(h.hand, kHandGraphic, static_cast<uint16_t>(h.frame));
        prop::copyFrame(h.thumb, kThumbGraphic, static_cast<uint16_t>(h.frame));
    }
    // The limits are those of the 32 x 32 picture's corner, x -32 to 319 and y -32 to 179, shifted
    // by the 16 and 15 it is drawn away from the centre.
    if (cx >= -16 && cx <= 335 && cy >= -17 && cy <= 194) prop::putSprite(h.hand, cx - 16, cy - 15);
    const int32_t thumbY = cy - 8 + (h.frame == 10 || h.frame == 11 ? 0 : 1);
    if (cx >= -24 && cx <= 303 && thumbY >= -16 && thumbY <= 179) prop::putSprite(h.thumb, cx + 16, thumbY);
}

void suspend(Actor* actor) { give(handData(actor)); }
void resume(Actor* actor) { take(handData(actor)); }

void getRideHitbox(Actor* actor, int64_t box[5]) {
    const int64_t left = actor->body.x >> 8, top = actor->body.y >> 8;
    box[0] = left;
    box[1] = top;
    box[2] = left + actor->body.w;
    box[3] = top + actor->body.h;
    box[4] = handData(actor).rideTop;
}

}  // namespace

constexpr ActorImpl TotummyHandImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .getRideHitbox = getRideHitbox,
    .canSpawn = canSpawn,
};

// Uses the same lookup as create, so a hand that passes has a line to follow.
bool canSpawn(const levels::SpawnInfo* info) {
    const int64_t index = polylineOf(info->spawnParam);
    if (lineOf(index)) return true;
    const levels::LevelData* level = systems::world::state.level;
    korri::logf("TotummyHand at (%lld, %lld): polyline %lld is beyond the level's %lld; not made.",
                static_cast<long long>(info->x), static_cast<long long>(info->y), static_cast<long long>(index),
                static_cast<long long>(level ? level->polylineCount : 0));
    return false;
}

Hand handOf(Actor* hand) {
    const TotummyHand& h = handData(hand);
    return {h.moving, h.frame, h.targetFrame, h.frameStep, h.moveStep, h.fromPoint, h.toPoint, h.aux};
}

}  // namespace actors::totummyhand
