/*
 * Runs the shooter's attract screen off two counters: frameCounter brings the borders, ship, pilot
 * and logo in, and startCounter takes them out once a run is paid for. Positions come as a value
 * and a target: timed steps and the key code set targets, update eases the values toward them, and
 * draw turns the ship's and pilot's into scroll offsets. Confirm pays and leads to the game after
 * 120 updates; pause starts a closing fade. The key code flips maxModeActive in the game's state,
 * which both scenes read.
 */
#include "scenes/lilac_force_title.h"

#include <algorithm>
#include <cstring>

#include "actors/shard/counter.h"
#include "drune/audio/groups.h"
#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "drune/fonts.h"
#include "drune/systems.h"
#include "drune/systems/transition.h"
#include "drune/translations/translations.h"
#include "drune/utils.h"
#include "gameinput.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/input.h"
#include "korri/irq.h"
#include "korri/kit/oam.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/posprintf.h"
#include "korri/utils.h"
#include "minigames/dozidozivo/mode7.h"
#include "minigames/dozidozivo/sky.h"
#include "minigames/dozidozivo/sprite_words.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scenes/lilac_force_game.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/uibuttons.h"
#include "systems/visuals/framework.h"

namespace scenes::lilac_force_title {

TitleModuleState state;

namespace {

namespace logo = minigames::dozidozivo::title_logo;
namespace borders = minigames::dozidozivo::borders;
namespace sky = minigames::dozidozivo::sky;
namespace m7 = minigames::dozidozivo::mode7;
namespace sw = minigames::dozidozivo::sprite_words;
namespace kg = korri::graphics;
namespace labels = drune::labels;
namespace audio = drune::audio;
namespace transition = drune::systems::transition;
namespace oc = systems::overlay::overlaycommon;
namespace game = scenes::lilac_force_game;
namespace reg = hw::reg;
namespace ub = systems::uibuttons;

// Size 1 is a map two screen blocks wide, so the ship uses blocks 28 and 29 and the pilot 30 and
// 31. show clears the second block of both.
constexpr uint16_t kShipControl = 1u << 14 | 28u << 8 | 2u;   // size 1, priority 2, blocks 0 and 28
constexpr uint16_t kPilotControl = 1u << 14 | 30u << 8 | 0u;  // size 1, priority 0, blocks 0 and 30
constexpr uint16_t kDisplay = 30u << 8 | 0x2040;  // BG1, BG2, BG3, objects; window 0; 1-D tiles
constexpr uint16_t kShowBg1Bg2 = 0x600;
constexpr int32_t kBordersClosed = 19456, kBordersOpenTop = -10240, kBordersOpenBottom = 46080;
constexpr int32_t kBordersShownTop = 5632, kBordersShownBottom = 33280;
constexpr uint16_t kExitPalette = 318, kLabelPalette = 27;
constexpr uint32_t kExitColoursOffset = 8624, kLabelColoursOffset = 864;
// The exit sign with the pause key's icon, where the other minigames show it.
constexpr int32_t kExitX = ub::kKeySignX, kExitY = ub::kKeySignY;
constexpr int kPromptCentre = 160;  // the insert-shards prompt with its key, under the ship
constexpr uint16_t kSquare32 = 2, kTall8x16 = 8, kWide16x8 = 4;
constexpr unsigned kInk = 1, kShadow = 2;
constexpr int32_t kFade = 25;
// Confirm and pause count from the update after the logo is sent in; the key code is not held back
// by this.
constexpr int64_t kInputFrom = 61, kDenied = 30;
constexpr audio::Sfx kSfxBorders = 86, kSfxDenied = 73, kSfxCode = 9;
constexpr uint8_t kArabic = 6;

DozidOzivoTitleVars& v() { return *vars; }

uint8_t language() {
    // A language number of 8 or more falls back to 0.
    const uint8_t l = getLanguage();
    return l < 8 ? l : 0;
}

bool pressed(gameinput::GameKey k) {
    const gameinput::PlayerControls& c = gameinput::controls[0];
    return ((c.keysNow & ~c.keysBefore) >> k) & 1;
}

// A bank below 0 means no palette was taken; 0 then keeps the tile word valid.
void setLabelBank(labels::Label& l, int bank) { l.attr2 = sw::withBank(l.attr2, bank < 0 ? 0 : bank); }

uint16_t shipPicture() {
    return game::maxModeActive ? korri::backgrounds::bgDozidozivoTitleShipMax : korri::backgrounds::bgDozidozivoTitleShip;
}

void loadShip() { systems::visuals::loadBackground(2, shipPicture()); }

// A screen block holds 0x400 map entries of 16 bits.
void clearScreenBlock(int block) { korri::utils::memset16(korriGetSeMem() + block * 0x400, 0, 0x400); }

// The text of an id with one number.
void formatText(char* out, uint16_t id, int value) {
    // out must have room for 64 characters, the limit passed on here.
    korri::posprintf::format(out, 64, drune::translations::getText(id), value);
}

// Uses t.labelBank, so show takes the palette first. The displayed high score is at least
// kDefaultHighScore, even if the saved best is lower.
void setUpLabels(DozidOzivoTitleVars& t) {
    const bool arabic = language() == kArabic;
    const int64_t best = static_cast<int32_t>(savedata::sav.dozidOzivoBestScore);
    formatText(t.highScoreText, txttitle_hiscorel, static_cast<int>(std::max(best, kDefaultHighScore)));
    formatText(t.priceText, txttitle_insertdshards, static_cast<int>(kPrice));
    labels::init(&t.highScoreLabel, 0, 2, kTall8x16, 20, t.highScoreText, &DialogueFont, kInk, kShadow, 0, arabic);
    setLabelBank(t.highScoreLabel, t.labelBank);
    labels::alignRight(&t.highScoreLabel, 317);
    labels::init(&t.priceLabel, 0, 165, kWide16x8, 8, t.priceText, &SmallFont, kInk, kShadow, 0, arabic);
    setLabelBank(t.priceLabel, t.labelBank);
    // Centred under the ship, clear of the pilot's sleeve in the longest language.
    const int width = t.priceLabel.textWidth;
    // Icon and text are centred as one unit, with 20 set aside for the icon: a text 100 wide puts
    // the icon at 90 and the text from 110 to 210. The width is read after init has been given the
    // text.
    labels::alignLeft(&t.priceLabel, kPromptCentre + 10 - (width + 20) / 2);
    oc::showButton(kPromptCentre - 10 - (width + 20) / 2, 160, 1);
}

// With too few shards just the song dips and the price flashes, and confirm can be tried again.
// Otherwise the price is taken at once and starting hands the updates over to updateStarting, so a
// second press cannot charge again.
void startRun() {
    DozidOzivoTitleVars& t = v();
    if (savedata::sav.shards <= kPrice - 1) {
        audio::duckSong(128, 10, 4);
        audio::playSound(kSfxDenied);
        t.deniedFrames = kDenied;
        return;
    }
    savedata::decShards(kPrice);
    actors::shard::counterBalanceChanged(actors::shard::kForever);
    t.starting = true;
    t.startCounter = 0;
    audio::playJingle(audio::bgmCoinInserted, audio::kSoundGroup);
}

void leave() {
    DozidOzivoTitleVars& t = v();
    hideCounter();
    // Blocks confirm and pause while the fade runs, so no run can be bought on the way out.
    t.exiting = true;
    transition::closingFade(kFade, dozidOzivoExitCallback);
    audio::playJingle(audio::bgmLilacExit, audio::kSoundGroup);
}

// The steps leave time for the easing between them: the ship is sent to the centre at 10 and has
// 50 updates before it leaves at 60, while the borders open from 40.
void updateStarting() {
    DozidOzivoTitleVars& t = v();
    ++t.startCounter;
    switch (t.startCounter) {
        case 10:
            t.lilacTarget = lilacHidePos;
            logo::setTarget(&t.logo, logoHidePos);
            logo::setTarget(&t.caption, andDeduverHidePos);
            logo::setTarget(&t.sticker, maxStickerHidePos);
            t.shipTarget = shipCenterPos;
            hideCounter();
            break;
        case 40:
            borders::setTopTarget(&t.borders, kBordersOpenTop);
            borders::setBottomTarget(&t.borders, kBordersOpenBottom);
            break;
        case 60:
            t.shipTarget = shipOffscreenLeftPos;
            break;
        case 119:
            // The ship and pilot layers go off one update before the change, as the game sets up
            // BG2 anew for its floor.
            drune::scenes::display = static_cast<uint16_t>(drune::scenes::display & ~kShowBg1Bg2);
            break;
        case 120:
            // Set ahead of the call, so that it holds for this change of scene.
            drune::scenes::skipBlackout = true;
            goToDozidOzivoGame();
            break;
        default:
            break;
    }
}

void updateIdle() {
    DozidOzivoTitleVars& t = v();
    bool consumed = false;
    const uint16_t hits = static_cast<uint16_t>(korri::input::keyCurrState & ~korri::input::keyPrevState);
    // No code is read while the ship is still being swapped after the last one. Both sequences are
    // fed the same new key presses and finish through the same callback, which sets
    // codeJustEntered.
    if (!t.codeJustEntered && hits) {
        const int64_t before = t.codeProgress, beforeAlt = t.codeAltProgress;
        drune::utils::checkCheatCode(maxModeCode, 10, hits, &t.codeProgress, maxModeCodeComplete);
        const bool ran = t.codeJustEntered;
        drune::utils::checkCheatCode(maxModeCodeAlt, 10, hits, &t.codeAltProgress, maxModeCodeComplete);
        // A press that finished a code, or that changed the progress of both, is not also taken as
        // confirm or pause. One that changed a single progress still is.
        consumed = ran || t.codeJustEntered || (t.codeProgress != before && t.codeAltProgress != beforeAlt);
    }
    // A larger scroll offset moves the picture left. Once the old ship has passed an offset of 128
    // pixels (32768 / 256), the position jumps to the right-hand start and the other picture is
    // loaded, ready to slide in.
    if (t.codeJustEntered && t.shipPos.x > 32768) {
        t.codeJustEntered = false;
        t.shipPos = shipOffscreenRightPos;
        t.shipTarget = shipShowPos;
        loadShip();
    }
    switch (t.frameCounter) {
        case 20:
            audio::playSound(kSfxBorders);
            borders::setTopTarget(&t.borders, kBordersShownTop);
            borders::setBottomTarget(&t.borders, kBordersShownBottom);
            break;
        case 30:
            t.shipTarget = shipShowPos;
            break;
        case 60:
            t.lilacTarget = lilacShowPos;
            logo::setTarget(&t.logo, logoShowPos);
            break;
        case 90:
            // Covers a mode that was on before this point; a later code moves the caption and
            // sticker through maxModeCodeComplete.
            if (game::maxModeActive) {
                logo::setTarget(&t.caption, andDeduverShowPos);
                logo::setTarget(&t.sticker, maxStickerShowPos);
            }
            break;
        default:
            break;
    }
    if (t.frameCounter < kInputFrom || t.exiting || consumed) return;
    // Confirm wins if both keys go down in the same frame.
    if (pressed(gameinput::gkConfirm))
        startRun();
    else if (pressed(gameinput::gkPause))
        leave();
}

void easeTo(Vec2i& position, Vec2i target) {
    position.x = logo::ease(position.x, target.x);
    position.y = logo::ease(position.y, target.y);
}

void show() {
    // The labels of a state still in place are released before it is replaced.
    if (vars) {
        labels::destroy(&v().highScoreLabel);
        labels::destroy(&v().priceLabel);
    }
    vars = std::make_unique<DozidOzivoTitleVars>();
    DozidOzivoTitleVars& t = v();
    m7::m7_reset_camera();
    t.exitTile = sw::takeTiles(16);
    sw::copyFrames(t.exitTile, kg::gfxShooterExitSign, 0);
    t.exitBank = sw::takePalette(kg::palUsages[kExitPalette], kExitColoursOffset, 15);
    t.exitAttr0 = sw::shapeWord(kSquare32, 0);
    t.exitAttr1 = sw::sizeWord(kSquare32);
    // If the tiles or the palette could not be taken, 0 stands in to form the word, and draw
    // leaves the sign out.
    t.exitAttr2 = sw::tileWord(t.exitTile < 0 ? 0 : t.exitTile, 0, t.exitBank < 0 ? 0 : t.exitBank);
    // After a run the counter is already open and was flagged sfGlobal by the results; the flag is
    // cleared and the counter stays.
    if (!actors::shard::hud.shardSys) {
        openShardSys(1);
        actors::shard::showCounter(actors::shard::kForever);
    } else {
        actors::shard::hud.shardSys->flags &= static_cast<uint8_t>(~drune::systems::sfGlobal);
    }
    logo::init(&t.logo, logoHidePos);
    logo::init(&t.caption, andDeduverHidePos);
    logo::init(&t.sticker, maxStickerHidePos);
    t.labelBank = sw::takePalette(kg::palUsages[kLabelPalette], kLabelColoursOffset, 16);
    setUpLabels(t);
    // The colour on which the game's closing fade ends, so the backdrop matches on the way back
    // from a run.
    korri::kit::pal_manager::colorBuf[0] = game::clrBorder;
    t.deniedFrames = 0;
    sky::initSky(3);
    korri::reg16(reg::BG2CNT) = kShipControl;
    // Clears leftovers from the second half of the ship's wide map, which can scroll into view as
    // the picture slides.
    clearScreenBlock(29);
    loadShip();
    // Value and target start equal, so the ship stays put until a timed step or the code sets a
    // new target.
    t.shipPos = t.shipTarget = shipOffscreenRightPos;
    t.codeJustEntered = false;
    korri::reg16(reg::BG1CNT) = kPilotControl;
    clearScreenBlock(31);
    systems::visuals::loadBackground(1, korri::backgrounds::bgDozidozivoTitleLilac);
    t.lilacPos = t.lilacTarget = lilacHidePos;
    drune::scenes::display = kDisplay;
    korri::reg16(reg::WININ) = 0x3F;
    // 18 is BG1 plus objects: the pilot and the sprites also show outside window 0, while the ship
    // and the sky are confined to it.
    korri::reg16(reg::WINOUT) = 18;
    borders::init(&t.borders, kBordersClosed, kBordersClosed);
    // Switches off the blending that the game's show sets up for its floor.
    korri::reg16(reg::BLDCNT) = 0;
    korri::reg16(reg::BLDALPHA) = 0;
    audio::playSong(audio::bgmDozidOzivo, 5, 153);
    transition::openingFade(kFade, nullptr);
}

void hide() {
    if (!vars) return;
    DozidOzivoTitleVars& t = v();
    logo::destroy(&t.logo);
    logo::destroy(&t.caption);
    logo::destroy(&t.sticker);
    sw::giveTiles(t.exitTile);
    t.exitTile = -1;
    // A negative bank means the palette was not taken, so there is nothing to release.
    if (t.exitBank >= 0) kg::releaseObjPal(&kg::palUsages[kExitPalette]);
    if (t.labelBank >= 0) kg::releaseObjPal(&kg::palUsages[kLabelPalette]);
    labels::destroy(&t.highScoreLabel);
    labels::destroy(&t.priceLabel);
    korri::irq::del(korri::irq::iiHBlank);
    oc::hideButton();
    borders::destroy(&t.borders);
    vars.reset();
}

void update() {
    if (!vars) return;
    DozidOzivoTitleVars& t = v();
    if (t.deniedFrames > 0) --t.deniedFrames;
    // Counted before use, so the timed steps see 1 first. It also runs on during the start
    // sequence, where draw needs it for the flashing and the bob.
    ++t.frameCounter;
    logo::update(&t.logo);
    logo::update(&t.caption);
    logo::update(&t.sticker);
    easeTo(t.shipPos, t.shipTarget);
    easeTo(t.lilacPos, t.lilacTarget);
    sky::translateSky(-1024, -128);
    sky::updateSky();
    borders::update(&t.borders);
    if (t.starting)
        updateStarting();
    else
        updateIdle();
}

void draw() {
    if (!vars) return;
    DozidOzivoTitleVars& t = v();
    logo::draw(&t.logo);
    logo::draw(&t.caption);
    logo::draw(&t.sticker);
    // After payment or a refusal the prompt shows in 3 of 8 frames, at counts 5, 6 and 7. A
    // refusal flashes for about 30 updates; after payment the prompt is gone from startCounter 60
    // on.
    const bool flashing = t.starting || t.deniedFrames >= 1;
    const bool priceShown = !flashing || (t.frameCounter & 7) >= 5;
    if (t.startCounter < 60 && priceShown) {
        labels::draw(&t.priceLabel);
        // The upper halves of the attribute words hold the icon's position; the signed casts keep
        // a value left of or above the screen negative.
        const OBJ_ATTR& button = oc::buttonObj;
        systems::uibuttons::drawConfirmIcon(static_cast<int16_t>(button.attr1 >> 16),
                                            static_cast<int16_t>(button.attr0 >> 16), 0, 0);
    }
    if (!t.starting) {
        labels::draw(&t.highScoreLabel);
        if (t.exitTile >= 0 && t.exitBank >= 0) sw::putPlain(t.exitAttr0, t.exitAttr1, t.exitAttr2, kExitX, kExitY);
        ub::drawPauseIcon(kExitX + ub::kKeySignIconX, kExitY + ub::kKeySignIconY, 0, 0);
    }
    sky::drawSky();
    // One sine drives both axes, so the ship bobs along a slant, twice as far sideways as up and
    // down. Positions are in 256ths of a pixel, hence the shifts before the scroll registers.
    const int32_t s = korri::kit::lu_sin(static_cast<uint32_t>(t.frameCounter * 500)) >> 4;
    korri::reg16(reg::BG2HOFS) = static_cast<uint16_t>((t.shipPos.x - 4 * s) >> 8);
    korri::reg16(reg::BG2VOFS) = static_cast<uint16_t>((t.shipPos.y + 2 * s) >> 8);
    korri::reg16(reg::BG1HOFS) = static_cast<uint16_t>(t.lilacPos.x >> 8);
    korri::reg16(reg::BG1VOFS) = static_cast<uint16_t>(t.lilacPos.y >> 8);
    borders::draw(&t.borders);
}

void moduleInit() { state = {}; }

}  // namespace

// A toggle: entering a code again turns the mode off. The mode lives with the game's state and
// changes even without a title present; the rest sends the old ship off to the left, and
// updateIdle then swaps its picture.
void maxModeCodeComplete() {
    game::maxModeActive = !game::maxModeActive;
    audio::playSound(kSfxCode);
    if (!vars) return;
    DozidOzivoTitleVars& t = v();
    t.codeJustEntered = true;
    t.shipTarget = shipOffscreenLeftPos;
    logo::setTarget(&t.caption, game::maxModeActive ? andDeduverShowPos : andDeduverHidePos);
    logo::setTarget(&t.sticker, game::maxModeActive ? maxStickerShowPos : maxStickerHidePos);
}

constexpr drune::scenes::SceneObj DozidOzivoTitle = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(DozidOzivoTitle)

WENDLE_MODULE(640, scenes_lilac_force_title, moduleInit)
WENDLE_MODULE_STATE(scenes_lilac_force_title, state)

}  // namespace scenes::lilac_force_title
