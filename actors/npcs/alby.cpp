/*
 * Runs a traveller and his parked ship, both of which may spawn only where the save's visit count
 * places them. Scripts start a turn, a shock or the idle look through the functions in alby, and
 * update carries it on frame by frame, ending a turn by itself and pulling a hop back down. Draw
 * adds the hop to the sprite's height. The module's one piece of shared state keeps the message
 * about an overlong visit count from repeating.
 */
#include "actors/npcs/alby.h"

#include "actors/npcs/storynpc.h"

#include <array>

#include "drune/audio/sounds.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "scriptstarters.h"
#include "systems/world.h"
#include "wendle/savedata.h"

namespace actors::npcs {

AlbyState albyState;

namespace {

namespace gfx = korri::graphics;

// Where Alby stays while that many visits are done.
constexpr std::array<uint8_t, alby::kVisitStops> kProgressPlanet = {2, 4, 5, 3, 9, 6, 7, 12, 2};
// The look changes from the eighth visit on, which is the table's last entry, index 8; it names
// the same planet as index 0.
constexpr int kLastLookVisits = 7;        // more visits than this: the look after his travels
constexpr int32_t kHopGravity = 51;       // 24.8 per frame
constexpr int32_t kHopSpeed = -512;
constexpr drune::audio::Sfx kTurnSound = 165, kShockSound = 11;

constexpr NpcKind kAlby = {.impl = &AlbyImpl, .name = "Alby", .graphic = gfx::gfxNpcAlby,
                           .anim = gfx::animNpcAlbyIdle, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                           .spriteX = 0, .spriteY = 1, .arrowX = 12, .arrowY = -12, .layer = 50,
                           .script = [](const Npc&) -> Starter { return starters::runTalkToAlby; }};
constexpr NpcKind kShip = {.impl = &AlbyShipImpl, .name = "AlbyShip", .graphic = gfx::gfxNpcAlbyShip, .anim = 0,
                           .bodyW = 64, .bodyH = 64, .bodyX = -32, .bodyY = -32, .spriteX = 0, .spriteY = 0,
                           .arrowX = 0, .arrowY = 0, .layer = 49, .copy = FrameCopy::once};

struct Ship : Npc {
    static constexpr const ActorImpl* kind = &AlbyShipImpl;
};

using P = NpcProcs<AlbyFields, kAlby>;
using S = NpcProcs<Ship, kShip>;


uint16_t idleAnim() {
    return savedata::sav.albyVisits > kLastLookVisits ? gfx::animNpcAlbyHome : gfx::animNpcAlbyIdle;
}

void create(Actor* a, uint32_t param) {
    AlbyFields& f = systems::actors::startData<AlbyFields>(a);
    createNpc(a, f, kAlby, param);
    prop::startAnim(f.anim, idleAnim());
}

void update(Actor* a) {
    AlbyFields& f = P::of(a);
    drune::anims::update(f.anim);
    claimZone(a, zoneOf(a, kAlby.marginLeft, kAlby.marginRight), kAlby.talkers);
    // Only the turn ends by itself. The shocked picture stays until a caller picks another.
    if (prop::animId(f.anim) == gfx::animNpcAlbyTurn && prop::animFinished(f.anim)) alby::setToIdle(a);
    // From setToShocked's -512 the offset peaks at -2315 after ten updates, about 9 pixels up, is
    // still -38 after nineteen and would be 470 after twenty, which the clamp turns to 0. At rest
    // the same clamp undoes each frame's pull, so no speed builds up.
    f.vy += kHopGravity;
    f.hopOffset += f.vy;
    if (f.hopOffset > 0) f.hopOffset = f.vy = 0;
}

// The hop lifts the sprite, never the arrow.
void draw(Actor* a) {
    AlbyFields& f = P::of(a);
    const prop::Vec2i s = prop::screenOf(a);
    const int32_t x = s.x, y = s.y + 1 + (f.hopOffset >> 8);
    if (!prop::offScreen(x, y, 32, 32)) copyCurrentFrame(f, kAlby.graphic);
    putNpcSprite(f, kAlby.graphic, x, y);
    if (heldBy(a, kAlby.talkers)) prop::drawTalkArrow(s.x + kAlby.arrowX, s.y + kAlby.arrowY, 0);
}

bool canSpawn(const systems::levels::SpawnInfo* info) {
    return prop::canSpawnByGuard(info) && alby::onCurrentPlanet();
}

void nothing(Actor*) {}

void moduleInit() { albyState = {}; }

}  // namespace

constexpr ActorImpl AlbyImpl = {
    .getName = P::getName,
    .create = create,
    .destroy = P::destroy,
    .update = update,
    .draw = draw,
    .suspend = P::suspend,
    .resume = P::resume,
    .interact = P::interact,
    .canSpawn = canSpawn,
};

// The picture is copied once after create and after resume, on screen or not.
constexpr ActorImpl AlbyShipImpl = {
    .getName = S::getName,
    .create = S::create,
    .destroy = S::destroy,
    .update = nothing,
    .draw = S::draw,
    .suspend = S::suspend,
    .resume = S::resume,
    .canSpawn = canSpawn,
};

namespace alby {

int progressPlanet(int visits) {
    if (visits >= kVisitStops) {
        // Reading past the table would send him to whatever byte follows it.
        if (!albyState.visitsPastTableLogged)
            korri::logf("Alby: %d visits is past his table; read as %d", visits, kVisitStops - 1);
        // Set with the first report, so later calls stay silent until moduleInit clears it.
        albyState.visitsPastTableLogged = true;
        visits = kVisitStops - 1;
    }
    // Counts below 0 read as 0. For example, 3 visits give planet 3, while 12 are first cut to 8
    // and give planet 2.
    return kProgressPlanet[visits < 0 ? 0 : visits];
}

bool onCurrentPlanet() {
    return progressPlanet(savedata::sav.albyVisits) == systems::world::state.currentPlanet;
}

AlbyFields& fieldsOf(Actor* alby) { return P::of(alby); }

void setToIdle(Actor* alby) { prop::startAnim(P::of(alby).anim, idleAnim()); }

bool facingLeft(const Actor* alby) { return mirrored(npcFieldsOf(alby)); }
bool facingRight(const Actor* alby) { return !facingLeft(alby); }

void setHflip(Actor* alby, bool flip) { setMirrored(P::of(alby), flip); }

// Toggles the facing as the animation begins instead of setting it, so faceLeft and faceRight must
// test the facing first; an unconditional call would turn him away from the side he already faces.
void turn(Actor* alby) {
    AlbyFields& f = P::of(alby);
    prop::startAnim(f.anim, gfx::animNpcAlbyTurn);
    drune::audio::playSound(kTurnSound, 1024, 256, 128);
    f.obj.attr1 ^= prop::kHFlip;
}

void faceRight(Actor* alby) {
    if (facingLeft(alby)) turn(alby);
}

void faceLeft(Actor* alby) {
    if (facingRight(alby)) turn(alby);
}

void setToShocked(Actor* alby) {
    AlbyFields& f = P::of(alby);
    drune::audio::playSound(kShockSound, 1536, 256, 128);
    prop::startAnim(f.anim, gfx::animNpcAlbyShocked);
    // hopOffset is left alone, so a shock during a hop launches him again from the height he has
    // reached.
    f.vy = kHopSpeed;
}

}  // namespace alby

WENDLE_MODULE(575, actors_npcs_alby, moduleInit)
WENDLE_MODULE_STATE(actors_npcs_alby, albyState)

}  // namespace actors::npcs
