/*
 * Runs a star map on which a cursor glides between linked locations and a choice leads to a level,
 * a set scene or a cutscene script. show builds one record of map state, update advances its state
 * machine, camera, glow and sprites once a frame, and draw turns the result into scroll registers
 * and sprites. hide gives back the tiles and palettes and drops the record. As a subscene the map
 * takes no keys and is moved by the script procedures at the end, which do nothing while no record
 * exists.
 */
#include "scenes/navigator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "actors/shard/counter.h"
#include "drune/audio/songs.h"
#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/shared/langs.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "gameinput.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/input.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "locations.h"
#include "objresources.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scenes/navigator_internal.h"
#include "scenes/pda/pdacommon.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/cutscene.h"
#include "systems/overlay.h"
#include "systems/overlay/navpanel.h"
#include "systems/visuals/framework.h"
#include "systems/world.h"

namespace scenes::navigator {

constinit State state;

namespace detail {
namespace {

namespace parts = scenes::pda::parts;
namespace fader = drune::systems::fader;
namespace tiles = korri::kit::obj_tile_manager;
namespace panel = systems::overlay::navpanel;
using drune::types::Vec2i;

constexpr uint16_t kPathsControl = 1u << 14 | kPathsScreenBlock << 8 | 1u << 2 | 3;  // 64 x 32, char block 1
constexpr uint16_t kStarsControl = 30u << 8 | 1u << 2 | 3;                           // 32 x 32, char block 1
constexpr uint16_t kDisplay = 0x0040 | 0x0200 | 0x0800 | 0x1000 | 0x2000;           // 1D sprites, BG1, BG3, sprites, window 0
// No layer is set as a first target here, so only sprites marked semi-transparent blend; the other
// sprites stay solid.
constexpr uint16_t kBlendAlpha = 0x2A40;  // alpha blending over BG1, BG3 and the backdrop
constexpr int kScreenBlockEntries = 0x400;
constexpr int64_t kBlinkFrames = 14;
constexpr uint64_t kLeaveFrames = 32;
constexpr int32_t kLookStep = 4;
// A reveal starts the glow at 1408, and it loses 51 a frame while above 1024: eight frames bring
// it to 1000, where the spring in springGlow takes over.
constexpr int32_t kGlowRise = 1408, kGlowFall = 51;
constexpr uint16_t kIconAnim = 700;
constexpr uint16_t kCaptionInk = 0x7FB0;     // (16, 29, 31)
constexpr uint16_t kCaptionShadow = 0x7EC7;  // (7, 22, 31)
constexpr int kCaptionSprites = 10, kCaptionSizeCode = 4;
// Indexed by direction: 0 up, 1 right, 2 down, 3 left. kDirectionKeys and each location's
// neighbours use the same order, so all of them must change together.
constexpr int kDx[4] = {0, 1, 0, -1};
constexpr int kDy[4] = {-1, 0, 1, 0};
// Handheld keys of the four directions: up, right, down, left.
constexpr korri::input::KeyIndex kDirectionKeys[4] = {korri::input::kiUp, korri::input::kiRight,
                                                      korri::input::kiDown, korri::input::kiLeft};

// Dereferences without a check, so every entry point tests vars before it gets here.
NavVars& v() { return *vars; }
// A subscene that is ending still counts as one, so the map does not start to act as a scene of
// its own in its last frames.
bool subscene() {
    const auto s = drune::scenes::status;
    return s == drune::scenes::ssSubscene || s == drune::scenes::ssEndSubscene;
}
// The range test comes first because shifting a 32-bit value by 32 or more is undefined; such a
// location counts as not set.
bool bitSet(uint32_t bits, uint8_t location) { return location < 32 && (bits >> location & 1); }
bool known(uint8_t location) { return bitSet(savedata::sav.knownLocations, location); }
bool unlocked(uint8_t location) { return bitSet(savedata::sav.unlockedLocations, location); }
bool prisonPassedOver() { return savedata::sav.lunarPenStage == 0; }

uint16_t* screenBlock(int n) { return korriGetSeMem() + n * kScreenBlockEntries; }

// Never overshoots: from 10 toward 12 by 4 gives 12, and a value already at its target stays
// there.
int32_t stepToward(int32_t value, int32_t target, int32_t step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

// libtonc's brightness adjustment: every channel + bright / 8, clamped.
void brighten(uint16_t* dst, const uint16_t* src, int count, int32_t bright) {
    // Eight units of brightness make one step of a 5-bit channel, so 176 adds 22 and a channel at
    // 12 clamps to 31. A negative brightness darkens.
    const int32_t d = bright >> 3;
    for (int i = 0; i < count; ++i) {
        int32_t out = 0;
        for (int shift = 0; shift < 15; shift += 5) {
            const int32_t c = std::clamp(static_cast<int32_t>(src[i] >> shift & 31) + d, 0, 31);
            out |= c << shift;
        }
        dst[i] = static_cast<uint16_t>(out);
    }
}

uint16_t* colours(int bank) { return korri::kit::pal_manager::colorBuf + 16 * bank; }

// ---- show

void loadLayers() {
    for (int r : {hw::reg::BG0HOFS, hw::reg::BG0VOFS, hw::reg::BG1HOFS, hw::reg::BG1VOFS, hw::reg::BG2HOFS,
                  hw::reg::BG2VOFS, hw::reg::BG3HOFS, hw::reg::BG3VOFS})
        korri::reg16(r) = 0;
    // The pathways' tiles and colours; the map starts empty.
    const uint16_t paths = korri::backgrounds::bgNavigatorPaths;
    korri::reg16(hw::reg::BG1CNT) = kPathsControl;
    systems::visuals::loadBackground(1, paths);
    // Two screen blocks of 0x400 two-byte entries, the whole 64 x 32 map.
    std::memset(screenBlock(kPathsScreenBlock), 0, 2 * 2 * kScreenBlockEntries);
    // Banks 1 and 2 start as copies of bank 0. springGlow rewrites bank 2 from bank 0 each frame,
    // so bank 0 must keep the plain colours and only pathways drawn with bank 2 glow.
    std::memcpy(colours(1), colours(0), 32);
    std::memcpy(colours(2), colours(0), 32);
    for (int k = 0; k < locations::kPathwayCount; ++k) {
        const auto& p = locations::pathwayData[k];
        // Only a pathway with both ends unlocked is drawn from the start. The others are filled
        // with the map's first entry until revealPathways draws them.
        if (pathwayStatus(p.from, p.to) == 2) {
            drawPathway(k, 0);
        } else {
            const uint16_t blank = korriBgMapData[paths][0];
            for (int i = p.first; i <= p.last; ++i) screenBlock(kPathsScreenBlock)[locations::pathwaySeIndexes[i]] = blank;
        }
    }
    korri::reg16(hw::reg::BG3CNT) = kStarsControl;
    systems::visuals::loadBackground(3, korri::backgrounds::bgNavigatorStars);

    drune::scenes::display = kDisplay;
    korri::reg16(hw::reg::BLDCNT) = 0;
    korri::reg16(hw::reg::BLDY) = 0;
    korri::reg16(hw::reg::WININ) = 0x3F;
    // Outside window 0 every layer but BG1 shows. draw fits the window to the 512-pixel map, so
    // the pathways do not repeat past its edges, while the stars and sprites go on.
    korri::reg16(hw::reg::WINOUT) = 0x3D;
}

// Starts at 1 because 0 stands for no location in the neighbour lists. A location without a
// graphic keeps icon.graphic at 0, which the release, update and draw loops take as no icon.
void setUpIcons() {
    for (uint8_t loc = 1; loc < locations::kLocationCount; ++loc) {
        Icon& icon = v().icons[loc];
        const uint16_t graphic = locations::locationData[loc].icon;
        if (!graphic) continue;
        const auto& g = korri::graphics::staticGfxData[graphic];
        const int tile = tiles::allocObjTiles(g.frameSize / 8, 0);
        const int bank = parts::acquirePal(graphic);
        parts::copyFrame(tile, graphic, 0);
        icon.graphic = graphic;
        // The size code holds the sprite's shape above its two size bits: code 6 is shape 1, size
        // 2. The shape goes to bits 14 and 15 of attr0.
        icon.obj = parts::makeObj(static_cast<uint32_t>(g.sizeCode >> 2) << 14, g.sizeCode & 3, tile, bank, 1);
        drune::anims::restart(icon.anim, &zudoAnimData[kIconAnim]);
        icon.hidden = !known(loc) || passedOver(loc);
    }
}

void releaseIcons() {
    for (Icon& icon : v().icons) {
        if (!icon.graphic) continue;
        tiles::freeObjTiles(parts::tileOf(icon.obj));
        parts::releasePal(icon.graphic);
        // Clearing the graphic marks the icon as released, so a second pass cannot free its tiles
        // or palette again.
        icon.graphic = 0;
    }
}

// Eight tiles of 32 bytes: the first four are one 16 x 16 corner of the cursor, and tiles 4 and 5
// are the sideways and upward arrows that drawCursor picks out.
void setUpCursor() {
    const int tile = tiles::allocObjTiles(8, 2);
    const int bank = parts::acquirePal(kCursorGraphic);
    parts::copyImage(tile, kCursorGraphic, 0, 8 * 32);
    v().cursor = parts::makeObj(parts::kSquare, 1, tile, bank, 1);
}

// Jumps without a glide; clearing the velocity and the frame count also cancels a move under way.
void placeCursor(uint8_t location) {
    v().cursorLocation = location;
    v().cursorPos = pointOf(location);
    v().cursorVelocity = {};
    v().travelFrames = 0;
}

// The hidden flag lives in the mode bits of the cursor's own template, which cursorHidden reads
// back, so there is no second flag to keep in step.
void setCursorHidden(bool hidden) {
    uint32_t& a0 = v().cursor.attr0;
    a0 = (a0 & ~parts::kModeMask) | (hidden ? parts::kModeHidden : 0);
}
bool cursorHidden() { return (v().cursor.attr0 & parts::kModeMask) == parts::kModeHidden; }

// ---- update

void select() {
    NavVars& t = v();
    panel::navPanelAnimatingOut = true;
    drune::audio::playJingle(drune::audio::bgmNavigatorSelect, 1);
    drune::audio::setMusicFade(4, 0);
    const uint8_t loc = t.cursorLocation;
    // A script comes before a level: a location that has one never reaches the level lookup below,
    // and its fade waits for the script's end rather than for a timer.
    if (const drune::lib::lcoro::CoroProc script = specialScript(loc)) {
        t.state = nsInSpecialScript;
        t.stateTimer = 0;
        if (!systems::cutscene::cutsceneSys) openCutsceneSys();
        systems::cutscene::startScript(script);
        return;
    }
    if (const auto level = locations::getLevelId(loc)) {
        t.state = nsWaiting;
        // Kept in the record because the level is entered only in leave, after the wait and the
        // fade.
        t.levelId = *level;
        t.stateTimer = 0;
    }
}

// One frame of the cursor's glide to its location; false when none runs.
bool glide() {
    NavVars& t = v();
    if (t.travelFrames <= 0) return false;
    t.cursorPos.x += t.cursorVelocity.x;
    t.cursorPos.y += t.cursorVelocity.y;
    // The velocity is a quarter of the distance with the remainder cut off, so the last frame sets
    // the exact point and no error builds up over many moves.
    if (--t.travelFrames == 0) t.cursorPos = pointOf(t.cursorLocation);
    return true;
}

void navigate() {
    // No key is read during a glide, so a move always ends before the next move or choice.
    if (glide()) return;
    // Left, right, up, down: the first one hit this frame.
    for (int d : {3, 1, 0, 2}) {
        if (gameinput::menukeyHit(kDirectionKeys[d], 0)) {
            moveCursor(d, true);
            return;
        }
    }
    const gameinput::PlayerControls& c = gameinput::controls[0];
    // Only keys pressed since the last frame count, so a held button does not select again. Cancel
    // chooses the location just as confirm does.
    const uint32_t hits = c.keysNow & ~c.keysBefore;
    if ((hits >> gameinput::gkConfirm & 1) || (hits >> gameinput::gkCancel & 1)) select();
}

void leave() {
    NavVars& t = v();
    systems::world::state.willSetShipSpawnPoint = true;
    systems::world::state.willSaveOnArrival = true;
    // A scene stored in nextScene wins over the level that select stored.
    if (t.nextScene)
        drune::scenes::setScene(t.nextScene);
    else
        goToLevel(static_cast<int32_t>(t.levelId));
}

void stateStep() {
    NavVars& t = v();
    switch (t.state) {
        case nsFadingIn:
            // Keys and scripted glides wait until the fade-in is complete.
            if (fader::fadeValue != 0) return;
            t.state = subscene() ? nsShowcasing : nsNavigating;
            t.stateTimer = 0;
            return;
        case nsShowcasing:
            // Scripts drive the map; a scripted move glides as a key's does.
            glide();
            return;
        case nsNavigating:
            navigate();
            return;
        case nsWaiting:
            // update raises the timer before this test, so the fade starts on the 33rd update
            // after the choice; the cursor blinks meanwhile.
            if (t.stateTimer > kLeaveFrames) fadeOutNow();
            return;
        case nsInSpecialScript:
            if (!systems::cutscene::scriptInProgress()) fadeOutNow();
            return;
        case nsFadingOut:
            // Leaving needs a full fade and more than 32 frames in this state. A subscene stays
            // here, since it must not change the scene itself.
            if (fader::fadeValue == 256 && !subscene() && t.stateTimer > kLeaveFrames) {
                leave();
                t.stateTimer = 0;  // one request; the scene changes before the next update
            }
            return;
        default:
            return;
    }
}

// The camera heads for the cursor's destination, not its gliding position. lookBlend mixes in
// lookAtX: at 128 of 256 the target lies halfway between the two. The step is a sixteenth of the
// distance plus 8, so 4096 away (16 pixels) moves 264; the added 8 makes sure the camera arrives.
void updateCamera() {
    NavVars& t = v();
    t.lookBlend = stepToward(t.lookBlend, t.lookBlendTarget, kLookStep);
    const int64_t l = static_cast<int64_t>(locations::locationData[t.cursorLocation].mapX) * 256;
    const int32_t target = static_cast<int32_t>(l + (t.lookAtX - l) * t.lookBlend / 256);
    const int32_t step = static_cast<int32_t>(std::abs(static_cast<int64_t>(target) - t.camera.x) * 16 / 256) + 8;
    t.camera.x = std::clamp(stepToward(t.camera.x, target, step), kCameraMinX, kCameraMaxX);
}

// Done once per request, for the whole queue. Each pathway between a queued location and a known
// one is drawn in the glowing bank 2, even if an end is still locked.
void revealPathways() {
    NavVars& t = v();
    if (!t.revealPending) return;
    t.revealPending = false;
    for (int64_t q = 0; q < t.revealCount; ++q) {
        const uint8_t loc = t.revealQueue[q];
        for (int k = 0; k < locations::kPathwayCount; ++k) {
            const auto& p = locations::pathwayData[k];
            // The pathway's far end seen from loc, or 0xFF when the pathway does not touch it.
            const uint8_t other = p.from == loc ? p.to : p.to == loc ? p.from : 0xFF;
            if (other != 0xFF && known(other)) drawPathway(k, 2);
        }
    }
}

void springGlow() {
    NavVars& t = v();
    if (t.glow > 1024) {
        t.glow -= kGlowFall;
    } else {
        // A damped spring: the pull is 8/256 of the distance, and 235/256 of the speed is kept.
        // From 1000 at rest with target 0 the velocity becomes -28 and the glow 972. It can swing
        // past its target, and a negative glow darkens the bank.
        t.glowVelocity = (((t.glowTarget - t.glow) * 8 / 256) + t.glowVelocity) * 235 / 256;
        t.glow += t.glowVelocity;
    }
    // The division by 8 here and the shift by 3 in brighten make 64 units of glow one colour step:
    // 1408 adds 22, 1000 adds 15.
    brighten(colours(2), colours(0), 16, t.glow / 8);
}

void updateBlend() {
    NavVars& t = v();
    t.blendValue = stepToward(t.blendValue, t.blendTarget, t.blendStep);
}

// ---- draw

void drawIcons() {
    NavVars& t = v();
    const bool cursorShown = cursorVisible();
    for (uint8_t loc = 1; loc < locations::kLocationCount; ++loc) {
        Icon& icon = t.icons[loc];
        if (!icon.graphic) continue;
        bool shown = !icon.hidden;
        // A queued location blinks in time with the cursor whatever its own hidden flag says,
        // unless it is passed over. Once fadeOutNow empties the queue, the hidden flag decides
        // again.
        for (int64_t q = 0; q < t.revealCount; ++q)
            if (t.revealQueue[q] == loc && !passedOver(loc)) shown = cursorShown;
        if (!shown) continue;
        const auto& g = korri::graphics::staticGfxData[icon.graphic];
        const auto& r = locations::locationData[loc];
        // The location's map point is the middle of the icon.
        const int32_t x = r.mapX - scrollX() - g.width / 2, y = r.mapY - scrollY() - g.height / 2;
        if (x + g.width <= 0 || x >= kScreenW || y + g.height <= 0 || y >= kScreenH) continue;
        parts::put(icon.obj, x, y);
    }
}

void drawBlend() {
    NavVars& t = v();
    if (!t.blendActive) return;
    // The two weights always add up to 16, so the total brightness holds: a blend value of 128
    // gives 8 and 8.
    const int32_t e = std::clamp(t.blendValue * 16 / 256, 0, 16);
    korri::reg16(hw::reg::BLDCNT) = kBlendAlpha;
    korri::reg16(hw::reg::BLDALPHA) = static_cast<uint16_t>(e | (16 - e) << 8);
}

void drawCursor() {
    NavVars& t = v();
    if (!cursorVisible()) return;
    const int32_t x = (t.cursorPos.x >> 8) - scrollX(), y = (t.cursorPos.y >> 8) - scrollY();
    // The arrows reach 17 pixels from the centre, so beyond these bounds nothing would show. The
    // sprite count is tested up front so that the cursor is never drawn with corners missing.
    if (x < -18 || x > 337 || y < -18 || y > 197 || drune::objs::objNum < 4) return;
    constexpr uint32_t hflip = 1u << 12, vflip = 1u << 13;
    // One corner graphic serves all four: each copy is the template with other flip bits, set
    // around the centre.
    OBJ_ATTR corner = t.cursor;
    parts::put(corner, x - 16, y - 16);
    corner.attr1 = t.cursor.attr1 | hflip;
    parts::put(corner, x, y - 16);
    corner.attr1 = t.cursor.attr1 | vflip;
    parts::put(corner, x - 16, y);
    corner.attr1 = t.cursor.attr1 | hflip | vflip;
    parts::put(corner, x, y);
    if (t.state != nsNavigating) return;
    const uint8_t* n = locations::locationData[t.cursorLocation].neighbours;
    const int tile = parts::tileOf(t.cursor);
    // Clearing the size bits makes the copy 8 x 8, and the tile number moves on to the arrow's
    // tile. An arrow at -17 covers -17 to -10 and one at 10 covers 10 to 17, so opposite arrows
    // lie evenly about the centre.
    const auto arrow = [&](int tileOffset, uint32_t flips, int32_t ax, int32_t ay) {
        OBJ_ATTR a = t.cursor;
        a.attr1 = (a.attr1 & ~(3u << 14)) | flips;  // 8 x 8
        a.attr2 = (a.attr2 & ~0x7FFu) | static_cast<uint32_t>((tile + tileOffset) & 0x7FF);
        parts::put(a, x + ax, y + ay);
    };
    // The same test as in moveCursor, so an arrow shows only where a key press would move the
    // cursor.
    if (n[0] && unlocked(n[0])) arrow(5, 0, -4, -17);
    if (n[2] && unlocked(n[2])) arrow(5, vflip, -4, 10);
    if (n[1] && unlocked(n[1])) arrow(4, 0, 10, -4);
    if (n[3] && unlocked(n[3])) arrow(4, hflip, -17, -4);
}

// ---- the scene

void show() {
    const bool sub = subscene();
    // Skipped for a subscene, whose parent scene still holds its sprite tiles and palettes.
    if (!sub) utils::deallocAllObjTilesAndPalettes();
    vars = std::make_unique<NavVars>();
    NavVars& t = v();
    // Must come before the camera and the ship, which start from the cursor's location.
    placeCursor(locations::getLocationByPlanet(systems::world::state.currentPlanet));
    t.camera = {static_cast<int32_t>(locations::locationData[t.cursorLocation].mapX) * 256, kCameraStartY};
    loadLayers();
    setUpIcons();
    setUpCursor();
    setUpShip(t.cursorLocation);
    if (sub) {
        setCursorHidden(true);
    } else {
        navShowCursor();
        openOverlaySys();
        // The toasts: a notice of the files cut short as the level ended (a
        // save that did not land) is seen whole here, and so is one raised
        // here (the settings not saved).
        openShardSys(-1);
        systems::overlay::showNavPanel(t.cursorLocation);
        navSetCaption(drune::translations::getText(txtChooseDestination, getLanguage()));
        drune::audio::playSong(drune::audio::bgmNavigator, 5, 256);
    }
    // Held for the map's whole life; hide allows pausing again.
    systems::overlay::state.pausingDisabled = true;
    if (savedata::sav.echelonFlags & 0x10) createCity();
    t.cloakThreshold = kStartCloakThreshold;
    t.state = nsFadingIn;
    fader::fadeIn(kFadeSpeed, false);
    if (void (*opened)() = navOpenCallback) {
        // Cleared before the call, so the callback runs once and may set a new one for the next
        // opening. It comes last so that the script procedures it may call find the record
        // complete.
        navOpenCallback = nullptr;
        opened();
    }
}

// Everything is released before the record goes, because the tile numbers and graphics to free are
// read from it. Without a record there is nothing to release, so a repeated call is harmless.
void hide() {
    if (!vars) return;
    NavVars& t = v();
    releaseIcons();
    tiles::freeObjTiles(parts::tileOf(t.cursor));
    parts::releasePal(kCursorGraphic);
    releaseShip();
    releaseSprite(t.echelon);
    for (NavSprite& p : t.police) releaseSprite(p);
    if (t.policeActive) korri::graphics::releaseObjPal(&korri::graphics::palUsages[1]);
    releaseSprite(t.puff);
    drune::labels::destroy(&t.caption);
    systems::overlay::state.pausingDisabled = false;
    korri::reg16(hw::reg::BLDCNT) = 0;
    vars.reset();
}

void update() {
    if (!vars) return;
    NavVars& t = v();
    ++t.stateTimer;
    if (t.blinkTimer > 0) --t.blinkTimer;
    stateStep();
    // t refers into the record, so if a call made by stateStep has dropped it, nothing below may
    // run.
    if (!vars) return;
    for (Icon& icon : t.icons)
        if (icon.graphic) drune::anims::update(icon.anim);
    updateCamera();
    // Comes before springGlow, so newly drawn pathways get this frame's glow colours.
    revealPathways();
    springGlow();
    updateShip();
    if (t.echelon.active) animateSprite(t.echelon);
    if (t.policeActive) updatePolice();
    if (t.puff.active) {
        animateSprite(t.puff);
        if (drune::anims::ended(t.puff.anim)) releaseSprite(t.puff);
    }
    updateBlend();
}

void draw() {
    if (!vars) return;
    NavVars& t = v();
    const int32_t sx = scrollX(), sy = scrollY();
    korri::reg16(hw::reg::BG1HOFS) = static_cast<uint16_t>(sx);
    korri::reg16(hw::reg::BG1VOFS) = static_cast<uint16_t>(sy);
    // The stars scroll at a quarter of the map's speed, which makes them look farther away.
    korri::reg16(hw::reg::BG3HOFS) = static_cast<uint16_t>(sx / 4);
    korri::reg16(hw::reg::BG3VOFS) = static_cast<uint16_t>(sy / 4 + 4);
    // The window is the part of the screen the 512-pixel map covers: with sx = -20 it opens at
    // column 20, and its right edge is column 512 - sx unless the screen ends first.
    korri::reg16(hw::reg::WIN0L) = static_cast<uint16_t>(std::clamp(-sx, 0, kScreenW));
    korri::reg16(hw::reg::WIN0R) = static_cast<uint16_t>(std::clamp(512 - sx, 0, kScreenW));
    korri::reg16(hw::reg::WIN0T) = 0;
    korri::reg16(hw::reg::WIN0B) = kScreenH;
    drawIcons();
    if (t.echelon.active) {
        // Semi-transparent (the blend's first target) while the blend runs.
        t.echelon.obj.attr0 = (t.echelon.obj.attr0 & ~0xC00u) | (t.blendActive ? 0x400u : 0);
        drawSprite(t.echelon);
    }
    drawPolice();
    drawBlend();
    drawCursor();
    // A toast on the counter stands where the caption does: the caption
    // gives way for its time.
    if (subscene() || actors::shard::hud.counterState == actors::shard::csHidden) drune::labels::draw(&t.caption);
    drawShip();
}

}  // namespace

Vec2i pointOf(uint8_t location) {
    const auto p = locations::cursorPoint(location);
    return {p.x * 256, p.y * 256};
}

// The camera is the middle of the screen in 24.8 pixels, so the scroll is its whole part less half
// a screen.
int32_t scrollX() { return (vars->camera.x >> 8) - kScreenW / 2; }
int32_t scrollY() { return (vars->camera.y >> 8) - kScreenH / 2; }

uint16_t pathsEntry(int32_t cx, int32_t cy) {
    if (cx < 0 || cx >= 64 || cy < 0 || cy >= 32) return 0;
    // A 64-wide map is stored as two 32 x 32 blocks side by side, the right one from entry 1024:
    // cell (40, 3) is 1024 + 96 + 8 = 1128. Cells off the map read as 0.
    return korriBgMapData[korri::backgrounds::bgNavigatorPaths][(cx >= 32 ? 1024 : 0) + cy * 32 + (cx & 31)];
}

void drawPathway(int k, int bank) {
    const auto& p = locations::pathwayData[k];
    const uint16_t* map = korriBgMapData[korri::backgrounds::bgNavigatorPaths];
    uint16_t* se = screenBlock(kPathsScreenBlock);
    for (int i = p.first; i <= p.last; ++i) {
        const uint16_t index = locations::pathwaySeIndexes[i];
        // Tile and flips come from the stored map and only the palette bits change, so this works
        // over blanked entries too.
        se[index] = static_cast<uint16_t>((map[index] & 0x0FFF) | bank << 12);
    }
}

void moveCursor(int d, bool sound) {
    NavVars& t = v();
    const Vec2i here = pointOf(t.cursorLocation);
    // The ship's heading and tile are set even when the way is closed and the cursor stays.
    t.ship.heading = {kDx[d], kDy[d]};
    t.ship.tile = {(here.x >> 8) / 8, (here.y >> 8) / 8};
    const uint8_t next = locations::locationData[t.cursorLocation].neighbours[d];
    if (!next || !unlocked(next)) return;
    if (sound) scenes::pda::pdacommon::playCursorSound(1024);
    t.cursorLocation = next;
    t.travelFrames = 4;
    const Vec2i there = pointOf(next);
    // Measured from where the cursor is drawn, not from its last location. When the prison is
    // passed over, the second call starts from the prison's neighbours but still aims from the
    // unmoved cursor, so the player sees one glide of four frames.
    t.cursorVelocity = {(there.x - t.cursorPos.x) / 4, (there.y - t.cursorPos.y) / 4};
    panel::setLoc(next);
    // The prison is passed over until it is part of the story; a move down
    // onto it goes on to the left.
    if (passedOver(next)) moveCursor(d == 2 ? 3 : d, true);
}

// Emptying the queue stops the icons' blinking, and the timer restarts because nsFadingOut counts
// its own 32 frames.
void fadeOutNow() {
    NavVars& t = v();
    t.revealCount = 0;
    t.state = nsFadingOut;
    t.stateTimer = 0;
    fader::fadeOut(kFadeSpeed, 0, false);
}

}  // namespace detail

using namespace detail;

bool passedOver(uint8_t location) { return location == kPrison && prisonPassedOver(); }
drune::lib::lcoro::CoroProc specialScript(uint8_t location) {
    if (location == kFishing) return FishingPlanet;
    if (location == kLowerCity && prisonPassedOver()) return DeduverGetsArrested;
    return nullptr;
}

constexpr drune::scenes::SceneObj Navigator = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(Navigator)

int pathwayStatus(uint8_t from, uint8_t to) {
    // The stronger case is tested first: 2 with both ends unlocked, 1 with both known, else 0.
    // loadLayers draws only pathways of status 2.
    if (unlocked(from) && unlocked(to)) return 2;
    if (known(from) && known(to)) return 1;
    return 0;
}

// A hidden cursor stays hidden in every state. Next, a running blink timer shows it two frames out
// of four, whatever the state; after that the state decides, with four frames on and four off
// while waiting to leave. Queued icons follow the same answer.
bool cursorVisible() {
    if (!vars) return false;
    const NavVars& t = *vars;
    if (cursorHidden()) return false;
    if (t.blinkTimer > 0) return t.stateTimer & 2;
    switch (t.state) {
        case nsFadingIn:
        case nsShowcasing:
        case nsNavigating:
            return true;
        case nsWaiting:
            return t.stateTimer & 4;
        default:
            return false;
    }
}

// ---- script procedures

void navShowCursor() {
    if (!vars) return;
    setCursorHidden(false);
    vars->blinkTimer = kBlinkFrames;
}

void navSetCaption(const char* text) {
    if (!vars) return;
    const bool rtl = shared::langs::isRightToLeft(getLanguage());
    drune::labels::Label& label = vars->caption;
    drune::labels::init(&label, 5, 3, kCaptionSizeCode, kCaptionSprites, text, &SmallFont, 1, 2, 0, rtl);
    // Bank 0 must be the one selected, because the caption's two colours are written there below.
    label.attr2 &= ~(0x1Fu << 16);  // sprite palette bank 0
    // Right-to-left text ends at column 315 instead of starting at 5.
    if (rtl) drune::labels::alignRight(&label, 315);
    uint16_t* bank0 = korri::kit::pal_manager::colorBuf + korri::kit::pal_manager::kObjPalBase;
    bank0[1] = kCaptionInk;
    bank0[2] = kCaptionShadow;
}

void navSetCursor(uint8_t location) {
    if (!vars) return;
    // The location indexes the map's tables, so one past their end is logged and refused.
    if (location >= locations::kLocationCount) {
        korri::logf("Location %u is not on the map; the cursor stays.", location);
        return;
    }
    placeCursor(location);
}

void navAddRevealLocation(uint8_t location) {
    if (!vars) return;
    if (location >= locations::kLocationCount) {
        korri::logf("Location %u is not on the map; nothing to reveal.", location);
        return;
    }
    NavVars& t = v();
    if (t.revealCount >= kRevealQueueSize) {
        korri::logf("The reveal queue holds %d locations; location %u is dropped.", kRevealQueueSize, location);
        return;
    }
    t.revealQueue[t.revealCount++] = location;
    // With the flag set, show has already made the city; otherwise the first of these locations to
    // be queued brings it in.
    if (location >= 10 && location <= 13 && !(savedata::sav.echelonFlags & 0x10)) {
        t.cityPending = true;
        createCity();
    }
}

// Only marks the request: the next update draws the pathways from the queue as it stands then, so
// the locations must be added before that.
void navRevealPathways() {
    if (!vars) return;
    NavVars& t = v();
    t.revealPending = true;
    t.glow = kGlowRise;
    t.glowTarget = 0;
    t.glowVelocity = 0;
    // 176 is kGlowRise / 8, the value springGlow would use, so bank 2 is bright before the next
    // update.
    brighten(colours(2), colours(0), 16, 176);
}

// x is in 24.8 like the camera, so map column 100 is 25600. The blend gains 4 a frame and needs 64
// frames from 0 to 256.
void navCamLookAtX(int32_t x) {
    if (!vars) return;
    vars->lookAtX = x;
    vars->lookBlendTarget = 256;
}

// Also in 24.8. updateCamera moves and clamps only x, so a change of y stays as given.
void navAddCamY(int32_t dy) {
    if (vars) vars->camera.y += dy;
}

void navMoveShip(uint8_t direction) {
    // Directions index four-entry tables, so anything above 3 is ignored.
    if (!vars || direction > 3) return;
    moveCursor(direction, false);
}

void navSetCloakDistanceThreshold(int32_t pixels) {
    // Kept as a square, so 100 pixels is stored as 10000; widening first keeps the product from
    // overflowing 32 bits.
    if (vars) vars->cloakThreshold = static_cast<int64_t>(pixels) * pixels;
}

void navSetEchelonTransparency(int32_t alpha) {
    if (!vars) return;
    NavVars& t = v();
    t.blendActive = true;
    // With value and target equal, updateBlend leaves the transparency where it is; 0 is invisible
    // and 256 solid.
    t.blendValue = t.blendTarget = alpha;
}

void navFadeInEchelon() {
    if (!vars) return;
    NavVars& t = v();
    t.blendActive = true;
    t.blendValue = 0;
    t.blendTarget = 256;
    // Three a frame takes 86 frames to 256, the last step cut short by stepToward.
    t.blendStep = 3;
}

void navFadeOut() {
    if (vars) fadeOutNow();
}

void moduleInit() {
    state = {};
}
WENDLE_MODULE(600, scenes_navigator, moduleInit)
WENDLE_MODULE_STATE(scenes_navigator, state)

}  // namespace scenes::navigator
