/*
 * Adapts the single player's charge-shot operations to a two-player record. Nearly every function
 * wraps the player's gun, kinds and colours in a Wielder, or passes the gun alone, and hands it to
 * the shared code, so the state stays in MPlayer and the two players do not mix.
 */
#include "actors/multiplayer/mchargeshot.h"

#include "drune/audio.h"
#include "drune/systems.h"
#include "korri/graphics/gfxnames.h"
#include "systems/player/anyplayer.h"
#include "systems/player/weapons.h"

namespace actors::multiplayer::mchargeshot {

namespace cs = ::actors::chargeshot;
namespace player = systems::player;

namespace {

// The downcast holds because the only caller, drawMCHargeshot, passes a wielder built from an
// MPlayer.
void drawShield(player::State& s) {
    MPlayer& p = static_cast<MPlayer&>(s);
    player::drawShield(p, static_cast<bool>(p.mdodarov));
}

}  // namespace

uint16_t palGraphic(int64_t id) {
    namespace gfx = korri::graphics;
    switch (id) {
        case 0: return gfx::gfxChargeColoursWarp;
        case 1: return gfx::gfxChargeColoursShrink;
        default: return gfx::gfxChargeGlow;
    }
}

// Built anew for each operation and never stored, so a change of kind leaves no old copy behind.
cs::Wielder wielder(MPlayer& p) { return {p, p.gun, p.chargeKind, p.chargeKindsOwned, p.id, palGraphic(p.id)}; }

void openMChargeshot(MPlayer& p) {
    cs::openGun(wielder(p), static_cast<int>(p.id));
    refreshChargeShot(p);
}

void closeMChargeshot(MPlayer& p) { cs::closeGun(wielder(p)); }

// The sound is muted, not stopped, so its handle is still there for resumeMChargeshot, which sets
// the volume to 255 whatever it was before.
void suspendMChargeshot(MPlayer& p) {
    drune::audio::setVolume(p.gun.soundEffect.handle, 0);
    cs::releaseGunGraphics(wielder(p));
}

void resumeMChargeshot(MPlayer& p) {
    drune::audio::setVolume(p.gun.soundEffect.handle, 255);
    cs::takeGunGraphics(wielder(p));
}

void refreshChargeShot(MPlayer& p) { cs::refreshGun(wielder(p)); }
void copyChargeShotPalette(MPlayer& p) { cs::loadKindColours(wielder(p)); }
bool canChangeMode(MPlayer& p) { return cs::canChangeKind(wielder(p)); }

void changeMode(MPlayer& p) {
    // With no kind owned there is nothing to step to. Otherwise the step comes first, so that the
    // refresh sees the new kind.
    if (p.chargeKindsOwned == 0) return;
    cs::nextKind(wielder(p));
    refreshChargeShot(p);
}

void beginChargeShot(MPlayer& p) { cs::beginCharge(p.gun); }
void cancelChargeShot(MPlayer& p) { cs::cancelCharge(p.gun); }

void fire(MPlayer& p, Vec2f position, Vec2f velocity, int32_t affine) {
    if (p.chargeKind == cs::cmDrill) return;
    cs::fireShot(wielder(p), position, velocity, affine);
}

void showDrill(MPlayer& p, int running) { cs::showDrill(p.gun, running); }
void hideDrill(MPlayer& p) { cs::hideDrill(p.gun); }
void endDrillSound(MPlayer& p) { cs::endDrillSound(p.gun); }
bool isPlayingDrillSound(MPlayer& p) { return cs::isPlayingDrillSound(p.gun); }

void updateMChargeshot(MPlayer& p) {
    cs::tickSound(p.gun);
    cs::applyDrillRate(p.gun);
    // A pause holds back the charge and its effects, while the sound and drill rate above are
    // still tended.
    if (drune::systems::pauseVal > 0) return;
    cs::updateGun(wielder(p), player::getChargeshotAffId(p));
}

void drawMCHargeshot(MPlayer& p) { cs::drawGun(wielder(p), drawShield); }

}  // namespace actors::multiplayer::mchargeshot
