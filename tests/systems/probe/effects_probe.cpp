// A game module that shows the effects on a plain backdrop for pictures
// through the headless harness. The key held at the first frame picks the
// picture:
//   none    every debris recipe in a contact sheet, a quarter into its animation
//           (the water splashes)
//   A       the same, three quarters in (the acid splashes)
//   B       gun effects (flashes, jet, impacts, empty-gun puff, smoke, reload
//           shines) and the two bark bubbles, at chosen frames
//   Select  the slash arc around two players, facing right and left, frames 3 and 5
//   Start   the same, frames 10 and 12
//   R       confetti falling
//   L       a sprite glitched like a faulty hologram
// Sheets are frozen by a hit-stop once made: the debris keeps its place on
// screen and the paused gun effects keep their frame.
#include <cstdint>

#include "abi/velmo_abi.h"
#include "drune/anims.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/irq.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "systems/barkfx.h"
#include "systems/confetti.h"
#include "systems/debris.h"
#include "systems/gunfx.h"
#include "systems/multiplayer.h"
#include "systems/sprite_glitcher.h"
#include "systems/world.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace sys = drune::systems;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace debris = systems::debris;
namespace gunfx = systems::gunfx;
using drune::types::Vec2f;
using drune::types::Vec2i;

enum class Picture { debrisEarly, debrisLate, gunEffects, slashA, slashB, confetti, glitch };

Picture gPicture = Picture::debrisEarly;
bool gOpen = false;

// Figures the probe draws itself: the player's sheet, frame 0, at these
// screen points (the slash's players and the glitched sprite).
struct Figure {
    Vec2i at;
    bool left;
};
Figure gFigures[2];
int gFigureCount = 0;
int gFigureTile = 0;
int gFigureBank = 0;

constexpr uint16_t rgb(int r, int g, int b) { return static_cast<uint16_t>(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10); }
Vec2f px(int x, int y) { return {x * 256, y * 256}; }

// ---- the debris sheet

void debrisSheet(int quarter) {
    openDebrisSys();
    const Vec2f v = {0, 0};
    // Two rows of small pieces (20 px apart), the two splashes, 32 x 32 pieces
    // (40 px apart) and the 64 x 32 ones on the right.
    int i = 0;
    const auto small = [&] {
        const int k = i++;
        return px(12 + 20 * (k % 15), 14 + 26 * (k / 15));
    };
    debris::createMudParticle(small(), v);
    debris::createTinyMudParticle(small(), v);
    debris::createSmallShardrockDebris(small(), v);
    debris::createSmallObsidianDebris(small(), v);
    debris::createSparkDebris(small(), v);
    debris::createTeleportEffectDebris(small(), 0);
    debris::createSmallPrisonBotDebris(small(), v);
    debris::createRumblyJungleDebris(small(), v, 332);
    debris::createBiggieVeinDebris(small(), v);
    debris::createCoreShardDebris(small(), v);
    debris::createMiniSplat(small());
    debris::createSmallRumblyJungleDebris(small(), v, 332);
    debris::createObsidianDebris(small(), v);
    debris::createSmallExplosion(small());
    debris::createDryGroundDebris(332, small(), v);
    debris::createGeyserMistDebris(small(), v);
    debris::createSmallPuff(small());
    debris::createSmallScanBotDebris(small(), v, 653, 0);
    debris::createMaintenanceBotEyeDebris(small(), v);
    debris::createSmallMaintenanceBotDebris(small(), v);
    debris::createTentacoreSplat(small(), 1);
    debris::createTentacoreSplat(small(), 2);
    debris::createShardrockDebris(small(), v);
    debris::createBigCoreShardDebris(small(), v);
    debris::createTrueCoreDebris(small(), v);
    debris::createSmallTrueCoreDebris(small(), v);
    debris::createTentacoreDebris(small(), v);
    debris::createBouncingGlassDebris(small(), v);
    debris::createPartyHatDebris(small(), v);
    debris::createObservatoryGlassDebris(small(), v);
    // Acid recolours the bank every splash shares: water on one sheet, acid on the other.
    if (quarter == 1) {
        debris::createSplash(px(40, 76));
        debris::createBigSplash(px(152, 72), 280);
    } else {
        debris::createAcidSplash(px(40, 76));
        debris::createBigAcidSplash(px(152, 72), 1);
    }
    int j = 0;
    const auto large = [&] {
        const int k = j++;
        return px(20 + 40 * (k % 6), 108 + 40 * (k / 6));
    };
    debris::createPlayerItemDebris(large(), v, 0, 0, gfx::gfxPlayer);
    debris::createPlayerDrillDebris(large(), v, 0, 0);
    debris::createBambooDebris(large(), v, 0);
    debris::createMediumExplosion(large());
    debris::createEnsisDebris(large(), v, 0, 0, 89);
    debris::createEnsisEggDebris(large(), v, 0, 0, 105);
    debris::createBigPuff(large());
    debris::createGoonzDebris(large(), v);
    debris::createTentacoreSplat(large(), 3);
    debris::createShardBoxLidDebris(large(), v, 0);
    debris::createSliceSplat(px(264, 72), 0, 0, 485);
    debris::createSpeakerBlast(px(288, 140));
    // Each piece at its chosen frame, shown as it starts.
    for (debris::Debris& d : debris::debris) {
        if (!d.life) continue;
        d.anim.frame = (d.anim.anim->count - 1) * quarter / 4;
        d.anim.timer = drune::anims::duration(drune::anims::currentEntry(d.anim));
    }
}

// ---- gun effects and barks

void setFrame(drune::anims::AnimState& a, int64_t entry) {
    a.frame = entry < a.anim->count ? entry : a.anim->count - 1;
    a.timer = drune::anims::duration(drune::anims::currentEntry(a));
}

void gunSheet() {
    openGunFxSys();
    gunfx::GunFxSys& s = *gunfx::gunFxSys;
    // Row 1: the flash pointing right, the left and down-right ones, the jet, empty gun.
    gunfx::muzzle(Vec2i{30, 40}, uint8_t{0});
    gunfx::muzzle(Vec2i{80, 40}, uint8_t{1});
    gunfx::muzzle(Vec2i{130, 40}, gunfx::Affine{58});
    gunfx::jet(Vec2i{180, 40});
    gunfx::muzzleEmpty(Vec2i{230, 40}, uint8_t{0});
    // Row 2: an impact at three ages.
    gunfx::createBulletImpactEffect(Vec2i{30, 100}, 0);
    gunfx::createBulletImpactEffect(Vec2i{80, 100}, 0);
    gunfx::createAffineBulletImpactEffect(Vec2i{130, 100}, 60);
    const int blastFrames[8] = {0, 1, 0, 1, 1, 0, 2, 4};
    for (int i = 0; i < 8; ++i) setFrame(s.blasts[i].anim, blastFrames[i]);
    // Smoke puffs at every age, and two reload shines.
    for (int k = 0; k < 6; ++k) {
        gunfx::puff(px(184 + 12 * k, 100));
        setFrame(s.puffs[k].anim, k);
    }
    gunfx::createReloadShine(Vec2i{270, 40});
    gunfx::createMReloadShine(1, Vec2i{290, 40});
    setFrame(s.shines[0].anim, 2);
    setFrame(s.shines[1].anim, 3);
    // Two bark bubbles in the player's colours.
    const gfx::GfxData& player = gfx::staticGfxData[gfx::gfxPlayer];
    const int bank = gfx::acquireObjPal(&gfx::palUsages[player.paletteId], gfx::paletteColours(player), 16);
    openBarkfxSys(bank, bank);
    systems::barkfx::addBark(Vec2i{40, 128}, 0, 0);
    systems::barkfx::addBark(Vec2i{100, 128}, 1, 1);
    for (systems::barkfx::Bubble& b : systems::barkfx::barkfxSys->bubbles)
        if (b.active) setFrame(b.anim, 4);
}

// ---- the slash

// A one-entry animation of a chosen frame of the slash graphic, held.
drune::anims::AnimData gSlashAnims[2];
uint32_t gSlashFrames[2];

void slashSheet(int first, int second) {
    systems::world::state.mpMode = true;
    namespace mp = systems::multiplayer;
    gFigures[0] = {{60, 80}, false};
    gFigures[1] = {{228, 80}, true};
    gFigureCount = 2;
    openGunFxSys();
    const int frames[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        tp::rec(i).playerScreenPos = gFigures[i].at;
        tp::rec(i).hflip = gFigures[i].left;
        gSlashFrames[i] = static_cast<uint32_t>(frames[i]) | 1u << 16;
        gSlashAnims[i] = {&gSlashFrames[i], 1, false};
        gunfx::createMSlash(i, gfx::animMuzzleFlash);
        drune::anims::AnimState& a = gunfx::gunFxSys->slashes[i].anim;
        a.anim = &gSlashAnims[i];
        a.frame = 0;
        a.timer = 1;
    }
}

void glitchSheet() {
    gFigures[0] = {{144, 74}, false};
    gFigureCount = 1;
    openSpriteGlitcherSys();
    systems::sprite_glitcher::setGlitchIntensity(3);
}

void openScene(uint16_t held) {
    sys::camera::cameraOffset = {0, 0};  // no camera system: the screen is the world's top-left
    korri::kit::pal_manager::colorBuf[0] = rgb(80, 96, 120);  // slate: dark and light pieces both read
    if (held & hw::keyA) gPicture = Picture::debrisLate;
    else if (held & hw::keyB) gPicture = Picture::gunEffects;
    else if (held & hw::keySelect) gPicture = Picture::slashA;
    else if (held & hw::keyStart) gPicture = Picture::slashB;
    else if (held & hw::keyR) gPicture = Picture::confetti;
    else if (held & hw::keyL) gPicture = Picture::glitch;
    switch (gPicture) {
    case Picture::debrisEarly: debrisSheet(1); break;
    case Picture::debrisLate: debrisSheet(3); break;
    case Picture::gunEffects: gunSheet(); break;
    case Picture::slashA: slashSheet(3, 5); break;
    case Picture::slashB: slashSheet(10, 12); break;
    case Picture::confetti:
        openConfettiSys(1);
        systems::confetti::setConfettiCount(40);
        break;
    case Picture::glitch: glitchSheet(); break;
    }
    if (gFigureCount) {
        const gfx::GfxData& g = gfx::staticGfxData[gfx::gfxPlayer];
        gFigureTile = tiles::allocObjTiles(16, 4);
        gFigureBank = gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), 16);
        korri::utils::memcpy32(tiles::objTileMem(gFigureTile), gfx::frameWords(g, 0), g.frameSize);
    }
    if (gPicture != Picture::confetti && gPicture != Picture::glitch) sys::pause();  // a hit-stop for good
    gOpen = true;
}

void drawFigures() {
    for (int i = 0; i < gFigureCount && drune::objs::objNum > 0; ++i) {
        const int64_t id = drune::objs::objAlloc();
        OBJ_ATTR& e = korri::kit::oamMem()[id];
        const Figure& f = gFigures[i];
        e.attr0 = static_cast<uint32_t>(static_cast<uint16_t>(f.at.y)) << 16;
        e.attr1 = static_cast<uint32_t>(static_cast<uint16_t>(f.at.x)) << 16 | 0x8000 | (f.left ? 0x1000u : 0u);
        e.attr2 = static_cast<uint32_t>(gFigureTile) | static_cast<uint32_t>(gFigureBank) << 16 | 2u << 11;
        if (gPicture == Picture::glitch) systems::sprite_glitcher::applyGlitchEffect(id);
    }
}

void onVBlank() {
    if (!gOpen) return;
    hw::SharedHardwareBlock* mem = korriMem();
    sys::drawSystems();
    drawFigures();
    korri::utils::memcpy32(mem->bgPalMem, korri::kit::pal_manager::colorBuf, korri::kit::pal_manager::kColorCount / 2);
    drune::objs::oamUpdate();
    mem->reg16(hw::reg::DISPCNT) = 0x1040;  // sprites on, one-dimensional tile mapping
}

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    korriSetMem(block);
    korri::modules::runAll();
    korri::irq::put(korri::irq::iiVBlank, onVBlank);
}

PROBE_EXPORT void korriAppUpdate() {
    if (!gOpen) openScene(static_cast<uint16_t>(~korriMem()->reg16(hw::reg::KEYINPUT) & 0x3FF));
    sys::updateSystems();
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) { korri::irq::dispatch(irq); }

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
