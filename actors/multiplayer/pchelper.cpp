/*
 * Lets a player near the terminal open a help popup picked from that player's own weapon. update
 * claims or gives up each player's interactor slot according to a zone around the body, and draw
 * shows the talk arrow for the player who holds it. interact then locks input, darkens the
 * backgrounds and passes closed to the popup, which reverses both. Graphics are taken by create
 * and resume and returned by destroy and suspend.
 */
#include "actors/multiplayer/pchelper.h"

#include "actors/multiplayer/propgfx.h"
#include "drune/systems/fader.h"
#include "korri/graphics/gfxnames.h"
#include "systems/overlay.h"
#include "systems/playerinput.h"
#include "systems/world.h"
#include "wendle/aiutils.h"

namespace actors::multiplayer::pchelper {

namespace {

namespace actorsys = systems::actors;
namespace gfx = korri::graphics;
namespace ids = ::actors::multiplayer::propgfx;
namespace fader = drune::systems::fader;

constexpr uint16_t kGraphic = ids::gfxHelpPoint;
constexpr int32_t kReach = 20;  // the zone is the body grown by this on every side
constexpr int32_t kDarkAmount = 153, kFadeSpeed = 19;

PcHelper& of(Actor* a) { return actorsys::dataOf<PcHelper>(a); }

const char* getName() { return "PcHelper"; }

void create(Actor* actor, uint32_t param) {
    PcHelper& h = actorsys::startData<PcHelper>(actor);
    // The spawn point is the centre of the 32 by 32 body, so the corner moves 16 pixels up and
    // left.
    actor->body.x -= 16 * 256;
    actor->body.y -= 16 * 256;
    actor->body.w = actor->body.h = 32;
    prop::startAnim(h.anim, ids::animHelpPointScreen);
    h.sprite = prop::spriteWords(kGraphic, 2, param & 1);
    prop::takeGraphicsShowing(h.sprite, kGraphic, 4, h.anim);
}

void destroy(Actor* actor) {
    prop::giveGraphics(of(actor).sprite, kGraphic);
    prop::clearInteractor(actor);
}

// The animation state stays in the record, so resume can take the graphics again showing the frame
// where it stopped.
void suspend(Actor* actor) { prop::giveGraphics(of(actor).sprite, kGraphic); }
void resume(Actor* actor) {
    PcHelper& h = of(actor);
    prop::takeGraphicsShowing(h.sprite, kGraphic, 4, h.anim);
}

void update(Actor* actor) {
    PcHelper& h = of(actor);
    drune::anims::update(h.anim);
    // Works on a copy, so the actor's own body keeps its size. 32 pixels grow to 72, reaching 20
    // beyond each edge.
    drune::types::Body zone = actor->body;
    zone.x -= kReach * 256;
    zone.y -= kReach * 256;
    zone.w += 2 * kReach;
    zone.h += 2 * kReach;
    for (int p = 0; p < prop::playerCount(); ++p) {
        if (prop::canInteract(p) && prop::overlaps(prop::playerBody(p), zone)) {
            // An actor already in the slot is not set again, and another one is replaced only if
            // this one is closer to the player.
            if (prop::interactorOf(p) != actor && aiutils::isCloserToPlayerThanInteractor(actor, p))
                prop::setInteractor(p, actor);
        } else if (prop::interactorOf(p) == actor) {
            // The slot is cleared only while it names this actor; otherwise a distant help point
            // would wipe out the claim of a nearer one.
            prop::setInteractor(p, nullptr);
        }
    }
}

void draw(Actor* actor) {
    PcHelper& h = of(actor);
    prop::copyFrameWhenStarted(h.sprite, kGraphic, h.anim);
    const prop::Vec2i s = prop::screenOf(actor);
    if (s.y + 1 >= -32 && s.y + 1 <= 179 && s.x + 32 <= 351) prop::putSprite(h.sprite, s.x, s.y + 1);
    const int player = prop::interactingPlayer(actor);
    if (player >= 0) prop::drawTalkArrow(s.x + actor->body.w / 2 - 4, s.y + actor->body.h - 45, player);
}

void closed() {
    systems::overlay::setOverlayImpl(systems::overlay::okDialogue);
    fader::undarkenBgs(kFadeSpeed);
    // inputLock is a counter, so this must run once for each interact; a missed call would leave
    // input locked.
    --systems::playerinput::inputLock;
}

void interact(Actor*) {
    const int player = static_cast<int>(mplayer::state.interactorPlayerId & 1);
    ++systems::playerinput::inputLock;
    fader::darkenBgs(kDarkAmount, kFadeSpeed);
    systems::overlay::showHelpPopup(pageForPlayer(player), player, closed);
}

}  // namespace

constexpr actorsys::ActorImpl PcHelperImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .interact = interact,
    .canSpawn = prop::canSpawnByGuard,
};

uint8_t pageFor(const mplayer::MPlayer& p) {
    // Without a gun, the sword bit alone decides the page; the charge kinds are not looked at.
    if (mplayer::mplayer_getState(p) == systems::player::psNoGun)
        return (p.powerFlags & mplayer::pwSword) ? hpLaserBlade : hpNoUpgrade;
    // giveChargeShot leaves exactly one kind bit set, so the order of these tests matters only if
    // several bits are ever set.
    const uint8_t owned = p.chargeKindsOwned;
    if (owned & 1u << mplayer::ckPowerShot) return hpPowerShot;
    if (owned & 1u << mplayer::ckWarpBolt) return hpWarpBolt;
    if (owned & 1u << mplayer::ckShrinkRay) return hpShrinkRay;
    if (owned & 1u << mplayer::ckDrill) return hpDrill;
    return hpNoUpgrade;
}

uint8_t pageForPlayer(int player) {
    // Outside two-player mode the player records are not consulted.
    if (!systems::world::state.mpMode) return hpPowerShot;
    return pageFor(mplayer::mplayers[player & 1]);
}

}  // namespace actors::multiplayer::pchelper
