/*
 * Keeps a barrier shut or open according to the saved bit of its card. create reads that bit, and
 * after that a change takes effect when refreshState is called, since update does not look at the
 * save. The open flag turns true as the opening animation starts, so holdBack and hit already let
 * players and shots through while the gate is still moving. update then switches to the open
 * picture with a heavier shake.
 */
#include "actors/industrial/accessgate.h"

#include "actors/prop.h"
#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/platform.h"
#include "savedata.h"
#include "systems/hitinfo.h"
#include "systems/multiplayer.h"

namespace actors::accessgate {

namespace {

namespace gfx = korri::graphics;
namespace camera = drune::systems::camera;
namespace mp = systems::multiplayer;
using systems::actors::dataOf;
using systems::actors::HitInfo;

constexpr uint16_t kGraphic = gfx::gfxAccessGate;
constexpr uint16_t kShutAnim = gfx::animAccessGateShut, kOpeningAnim = gfx::animAccessGateOpening,
                   kOpenAnim = gfx::animAccessGateOpen;
constexpr uint8_t kLayer = 96;
constexpr uint16_t sfxOpen = 49;
// The card number has 7 bits, but the last card that spawns is 113, because 10 + 113 = 123.
constexpr uint32_t kPickupKinds = 124;

struct AccessGate {
    static constexpr const ActorImpl* kind = &AccessGateImpl;

    uint64_t reserved = 0;
    bool open = false;
    int64_t card = 0;
    int64_t frameBase = 0;  // first graphic frame of the card's colour
    uint32_t cardPickup = kFirstCard;
    prop::SpriteWords words{};
    drune::anims::AnimState anim{};
};

// Each card has four frames of its own: card 3 starts at frame 12, so frame 2 of its animation is
// graphic frame 14.
uint16_t frameOf(const AccessGate& g) { return static_cast<uint16_t>(prop::graphicFrame(g.anim) + g.frameBase); }
bool cardIn(const AccessGate& g) { return savedata::testBit(savedata::sav.pickupUsed, g.cardPickup); }

// Writes the camera's shake fields directly. Timer and target go back to zero so that nothing is
// carried over from a shake in progress.
void shake(int32_t amount, int32_t decay, uint8_t repeats) {
    camera::shakeAmount = amount;
    camera::shakeDecay = decay;
    camera::shakeRepeats = repeats;
    camera::shakeTimer = 0;
    camera::shakeTarget = 0;
}

const char* getName() { return "AccessGate"; }

void create(Actor* actor, uint32_t param) {
    AccessGate& g = systems::actors::startData<AccessGate>(actor);
    // With a parameter of 13, bit 0 asks for the flip and 13 >> 2 gives card 3, with frames from
    // 12 and pickup kind 13.
    g.card = param >> 2 & 0x7F;
    g.frameBase = 4 * g.card;
    g.cardPickup = static_cast<uint32_t>(kFirstCard + g.card);
    // The spawn point is the gate's centre; the body is moved back by half of its 32 by 64 pixels.
    actor->body.x -= 16 * 256;
    actor->body.y -= 32 * 256;
    actor->body.w = 32;
    actor->body.h = 64;
    actor->layer = kLayer;
    actor->flags = systems::actors::afShootable | systems::actors::afObstructive;
    g.words = prop::spriteWords(kGraphic, 2, param & 1);
    prop::takeGraphics(g.words, kGraphic, 5);
    // A card handed in earlier gives the open picture at once, without the opening animation,
    // sound or shake.
    g.open = cardIn(g);
    prop::startAnim(g.anim, g.open ? kOpenAnim : kShutAnim);
}

void destroy(Actor* actor) {
    prop::giveGraphics(dataOf<AccessGate>(actor).words, kGraphic);
    prop::clearInteractor(actor);
}

// A shut gate holds the player on its left; nothing stops one coming from the right.
void holdBack(const Actor* actor) {
    const drune::types::Body& b = actor->body;
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        drune::types::Body& p = mp::mplayerBodyRef(i);
        // Leaves one pixel between player and gate. With the gate at 100 and a player 12 wide,
        // stop is 87; a player between 87 and 100 who overlaps the gate in height is set back to
        // 87.
        const int32_t stop = b.x - (p.w + 1) * 256;
        if (b.y - p.h * 256 < p.y && p.y < b.y + b.h * 256 && stop < p.x && p.x < b.x) p.x = stop;
    }
}

void update(Actor* actor) {
    AccessGate& g = dataOf<AccessGate>(actor);
    if (!g.open) holdBack(actor);
    // The opening animation is replaced here as soon as it has finished, so the heavy shake comes
    // once per opening.
    if (prop::animId(g.anim) == kOpeningAnim && prop::animFinished(g.anim)) {
        prop::startAnim(g.anim, kOpenAnim);
        shake(1280, 128, 1);
    }
    drune::anims::update(g.anim);
}

void draw(Actor* actor) {
    const AccessGate& g = dataOf<AccessGate>(actor);
    prop::copyFrame(g.words, kGraphic, frameOf(g));
    const auto& cam = camera::cameraOffset;
    const int32_t cx = (actor->body.x >> 8) + 16 - cam.x, cy = (actor->body.y >> 8) + 32 - cam.y;
    // The limits apply to the centre of the gate on a 320 by 180 screen: at cx 336 its left edge
    // is at 320, and at cy 212 its top is at 180.
    if (cx < -16 || cx >= 336 || cy < -32 || cy > 211) return;
    prop::putSprite(g.words, cx - 16, cy - 32);
}

void suspend(Actor* actor) { prop::giveGraphics(dataOf<AccessGate>(actor).words, kGraphic); }

void resume(Actor* actor) {
    AccessGate& g = dataOf<AccessGate>(actor);
    prop::takeGraphics(g.words, kGraphic, 5);
    prop::copyFrame(g.words, kGraphic, frameOf(g));
}

// Shots pass an open gate (not absorbed) and stop at a shut one.
uint32_t hit(Actor* actor, const HitInfo*) { return dataOf<AccessGate>(actor).open ? 1 : 0; }

void interact(Actor*) {}

bool canSpawn(const systems::levels::SpawnInfo* info) {
    const uint32_t card = info->spawnParam >> 2 & 0x7F;
    if (kFirstCard + card >= kPickupKinds) {
        korri::logf("Access gate at (%lld, %lld) wants card %u, whose pickup kind %u is beyond the %u pickups. It is not made.",
                    static_cast<long long>(info->x), static_cast<long long>(info->y), card, kFirstCard + card, kPickupKinds);
        return false;
    }
    return prop::canSpawnByGuard(info);
}

}  // namespace

bool canOpen(Actor* gate) {
    const AccessGate& g = dataOf<AccessGate>(gate);
    return !g.open && cardIn(g);
}

void refreshState(Actor* gate) {
    // canOpen is false once the gate is open, so repeated calls do not restart the animation or
    // the sound.
    if (!canOpen(gate)) return;
    AccessGate& g = dataOf<AccessGate>(gate);
    g.open = true;
    prop::startAnim(g.anim, kOpeningAnim);
    drune::audio::playSound(sfxOpen);
    shake(384, 64, 0);
}

constexpr ActorImpl AccessGateImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .interact = interact,
    .canSpawn = canSpawn,
};

Gate gateOf(Actor* gate) {
    const AccessGate& g = dataOf<AccessGate>(gate);
    return {g.open, g.card, prop::animId(g.anim), frameOf(g)};
}

}  // namespace actors::accessgate
