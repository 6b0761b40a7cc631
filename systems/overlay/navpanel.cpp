/*
 * Drives the world map's location strip as a state machine that update steps, one state a frame
 * except while it slides or waits to be dismissed. show and setLoc only record a location and a
 * state; a later update calls build, which lays the strip into background 0, creates the sprites
 * and writes the texts, each taking its tiles from where the last one stopped. panelScroll is the
 * shared position: slide changes it, placeSprites moves the sprites and button with it, and draw
 * puts it in the scroll register. open must come first and close last, since they take and release
 * the sprite system.
 */
#include "systems/overlay/navpanel.h"

#include <bit>
#include <cstring>

#include "drune/lib/rluncompvram.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/shared/langs.h"
#include "drune/systems/sprites.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "drune/utils.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/oam.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/posprintf.h"
#include "korri/tte/writer.h"
#include "locations.h"
#include "planets.h"
#include "savedata.h"
#include "actors/npcs/alby.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/uibuttons.h"
#include "systems/visuals/framework.h"

namespace systems::overlay::navpanel {

constinit State state;

namespace {

namespace oc = overlaycommon;
namespace sprites = drune::systems::sprites;
namespace langs = shared::langs;
using korri::backgrounds::staticBgData;

constexpr uint16_t kLayerControl = 1u << 14 | 4u << 8 | 2u << 2;  // 64 x 32 tiles, screen block 4, char block 2
constexpr uint16_t kShowBg0 = 0x100;
constexpr int kScreenBlock = 4;
constexpr int kStripRow = 15;  // the strip's first row of the map
constexpr int kStripRows = 5;
constexpr int kStripTop = kStripRow * 8;
constexpr int kMapWidth = 32;
// Text tiles therefore start at 304 + 51 = 355.
constexpr int kReservedTiles = 51;  // the clear tile and what follows it, before the text tiles
constexpr int kSlideStep = 5;
constexpr int kHorizontalScroll = -40;
constexpr int kButtonX = 217, kButtonY = 137;
constexpr int kEmblemX = 51, kEmblemY = 137, kSlotPitch = 20;
constexpr int kBadgeX = 48, kBadgeY = 134;
constexpr int kHubBadgeY = 126;
constexpr uint16_t kEmblemGraphic = 190, kNoEmblemGraphic = 193, kBadgeGraphic = 662, kHubGraphic = 192;
constexpr uint16_t kNoEmblemAnim = 641, kStillAnim = 700;
// Indexed by the altar path's bit number, 0 to 2, not by the slot on the panel.
constexpr uint16_t kEmblemAnims[3] = {korri::graphics::animEmblemGun, korri::graphics::animEmblemShield,
                                      korri::graphics::animEmblemJetpack};
constexpr int kRudodir = 44, kJunkPlanet = 3;
constexpr int kTravellingFriend = 62;  // Alby

// The sprites the panel holds (counted references, outside the state).
struct Sprites {
    sprites::SpriteRef emblems[3];
    sprites::SpriteRef badges[3];
    sprites::SpriteRef hub;
};
Sprites gSprites;

uint16_t* screenBlock(int n) { return korriGetSeMem() + n * 0x400; }
uint8_t* panelTiles(int tile) { return oc::textTileBase() + tile * 32; }

// One bit per friend, eight to a byte: id 62 is bit 6 of byte 7. An id outside 0 to 87 counts as
// not found instead of reading past the bits.
bool hasFriend(int id) { return id >= 0 && id < 88 && (savedata::sav.friendBits[id >> 3] >> (id & 7)) & 1; }

void setShown(bool on) {
    if (on)
        drune::scenes::display |= kShowBg0;
    else
        drune::scenes::display &= static_cast<uint16_t>(~kShowBg0);
}

void dropSprites() {
    for (auto& s : gSprites.emblems) s.reset();
    for (auto& s : gSprites.badges) s.reset();
    gSprites.hub.reset();
}

// Sprite positions are 24.8 fixed point, so whole pixels are scaled by 256.
drune::types::Vec2f at(int x, int y) { return {x * 256, y * 256}; }

// Emblems, badges and the hub badge follow the panel's scroll.
void placeSprites() {
    const int scroll = static_cast<int>(state.panelScroll);
    for (int k = 0; k < 3; ++k) {
        if (auto* s = gSprites.emblems[k].get()) s->position = at(kEmblemX + kSlotPitch * k, scroll + kEmblemY);
        if (auto* s = gSprites.badges[k].get()) s->position = at(kBadgeX + kSlotPitch * k, scroll + kBadgeY);
    }
    if (auto* s = gSprites.hub.get()) s->position = at(state.hubBadgeX, scroll + kHubBadgeY);
    // showButton only moves a button that is visible, but on a hidden one it would take tiles and
    // a palette. The test keeps a late slide step from bringing the button back after hideButton.
    if ((oc::buttonObj.attr0 & 0x300) != ATTR0_HIDE) oc::showButton(kButtonX, scroll + kButtonY, 0);
}

// Loads the strip picture and lays the chosen variant into the map.
void loadStrip() {
    const auto& bg = staticBgData[korri::backgrounds::bgNavigatorPanel];
    // Both screen blocks are filled with this one blank tile, so nothing left in the map shows
    // around the five strip rows.
    std::memset(panelTiles(kClearTile), 0, 32);
    for (int b = 0; b < 2; ++b) {
        uint16_t* map = screenBlock(kScreenBlock + b);
        for (int i = 0; i < 0x400; ++i) map[i] = kClearTile;
    }
    uint8_t* tiles = panelTiles(bg.firstTile);
    if (bg.tileCompression)
        drune::lib::rluncompvram::rlUncompVram(korriBgImgData[korri::backgrounds::bgNavigatorPanel], tiles);
    else
        std::memcpy(tiles, korriBgImgData[korri::backgrounds::bgNavigatorPanel], 4u * bg.tileLength);
    // Both lengths are in larger units than bytes: palette entries are 2 bytes each, and the tile
    // length above counts 4-byte words.
    std::memcpy(korri::kit::pal_manager::colorBuf + 16 * bg.paletteBank, korriBgPalData[korri::backgrounds::bgNavigatorPanel],
                2u * bg.paletteLength);
    const uint16_t* strips = korriBgMapData[korri::backgrounds::bgNavigatorPanel];
    uint16_t* map = screenBlock(kScreenBlock);
    // The picture's map stacks the variants five rows apart, so variant 5 is read from rows 25 to
    // 29. The strip lands in rows 15 to 19 of the first screen block.
    for (int r = 0; r < kStripRows; ++r)
        std::memcpy(map + (kStripRow + r) * kMapWidth, strips + (state.variant * kStripRows + r) * kMapWidth,
                    2 * kMapWidth);
    // Starting over on each build keeps repeated cursor moves from using up ever more tiles.
    state.nextTile = kClearTile + kReservedTiles;
}

oc::PixelRect stripRect(int x1, int y1, int x2, int y2) { return {x1, kStripTop + y1, x2, kStripTop + y2}; }

// The text layers write into fresh copies of the strip's tiles (a rebuild
// lays the strip again, so they never need restoring).
void writeTravel(uint8_t language) {
    // The box spans map columns 24 to 29 and rows 17 and 18, so it takes 12 tiles and moves
    // nextTile from 355 to 367. The next text must start there or it would overwrite this one.
    state.nextTile = oc::initMainText(state.nextTile, nullptr, nullptr, stripRect(195, 20, 239, 30),
                                      screenBlock(kScreenBlock));
    TTC* tc = tte_get_context();
    const char* text = drune::translations::getText(txtMenuTravel, language);
    if (langs::isRightToLeft(language)) {
        tc->marginRight = static_cast<int16_t>(tc->marginRight - 14);
        tte_set_pos(tc->marginRight, tc->marginTop);
        tte_write_rtl(text);
    } else {
        tte_write(text);
    }
}

void writeCounter(int planet, int paths) {
    const FriendCount c = friendCount(planet);
    // Emptied first, so a planet without friends leaves an empty text in the state and not the
    // last planet's count.
    state.counter[0] = 0;
    if (c.total <= 0) return;
    korri::posprintf::format(state.counter, sizeof state.counter, "%d/%d", c.found, c.total);
    // Measured in the main font (the TRAVEL layer left the context on it).
    const int width = tte_get_text_size(state.counter).x;
    // The counter sits after the last emblem: three paths give x = 46 + 2 * 20 = 86. A text wider
    // than 28 pixels starts further left by the excess, so a width of 34 gives 80 and its right
    // end stays put.
    int x = 46 + (paths - 1) * kSlotPitch;
    if (width > 28) x -= width - 28;
    state.nextTile = oc::initMainText(state.nextTile, nullptr, nullptr, stripRect(x, 17, x + 32, 27),
                                      screenBlock(kScreenBlock));
    tte_write(state.counter);
}

void writeName(uint8_t language) {
    state.nextTile = oc::initSmallText(state.nextTile, nullptr, nullptr, stripRect(19, 8, 155, 15),
                                       screenBlock(kScreenBlock));
    TTC* tc = tte_get_context();
    const char* name = locations::getLocationName(state.selectedLoc);
    if (langs::isRightToLeft(language)) {
        const int width = tte_get_text_size(name).x;
        // Keeps the name's middle 76 pixels left of the old right margin whatever its width. The
        // margin starts at 155 - 16 = 139, so a name 60 wide starts at 139 + 30 - 76 = 93 and runs
        // left to 33.
        tc->marginRight = static_cast<int16_t>(tc->marginRight + width / 2 - 76);
        tte_set_pos(tc->marginRight, tc->marginTop);
        tte_write_rtl(name);
    } else {
        tte_write(name);
    }
}

void build() {
    const uint8_t language = getLanguage();
    const int planet = locations::getPlanet(state.selectedLoc);
    const uint8_t mask = planets::planetOf(planet).altarPaths;
    const int paths = std::popcount(mask);
    state.variant = variantOf(planet);
    loadStrip();

    // setLoc can bring build back while the last location's sprites are held; a slot or hub badge
    // not filled this time would otherwise keep its old sprite.
    dropSprites();
    // Planets numbered 33 and up read as having no used path, which keeps the index inside the
    // table.
    const uint8_t used = planet < 33 ? savedata::sav.altarPathBits[planet] : 0;
    int slot = 0;
    for (int p = 0; p < 3; ++p) {
        if (!(mask >> p & 1)) continue;
        // Slots are filled from the left without gaps: a planet with paths 0 and 2 puts path 2's
        // emblem in slot 1.
        const int k = slot++;
        state.emblemGraphics[k] = 0;
        state.badges[k] = false;
        if (used >> p & 1) {
            gSprites.emblems[k] = sprites::newSprite(kEmblemGraphic, {}, kEmblemAnims[p], 0);
            state.emblemGraphics[k] = kEmblemGraphic;
            // A badge needs more than something to do on its path: it waits until all of the
            // planet's altar paths have been used.
            if (savedata::pathIsInteresting(planet, p) && used == mask) {
                gSprites.badges[k] = sprites::newSprite(kBadgeGraphic, {}, kStillAnim, 0);
                state.badges[k] = true;
            }
        } else {
            gSprites.emblems[k] = sprites::newSprite(kNoEmblemGraphic, {}, kNoEmblemAnim, 0);
            state.emblemGraphics[k] = kNoEmblemGraphic;
        }
    }
    // Clears what an earlier planet with more paths left in the unused slots.
    for (int k = slot; k < 3; ++k) {
        state.emblemGraphics[k] = 0;
        state.badges[k] = false;
    }
    const bool hub = savedata::pathIsInteresting(planet, 3);
    if (hub) gSprites.hub = sprites::newSprite(kHubGraphic, {}, kStillAnim, 0);

    writeTravel(language);
    writeCounter(planet, paths);
    writeName(language);
    // writeName must be the last text written, because the hub badge is placed from where the
    // cursor stopped after the name. A left-to-right name ending at 60 puts the badge at 117.
    const int cursor = tte_get_context()->cursorX;
    state.hubBadgeX = hub ? cursor + (langs::isRightToLeft(language) ? 49 : 57) : -1;
    placeSprites();
}

void slide() {
    // Moves 5 a frame and clamps at the target, so sliding in from 58 to 22 takes eight steps: 53,
    // 48 and so on to 23, then 22. When already at the target it stays there, which lets a rebuilt
    // panel settle in one step.
    if (state.panelScroll < state.targetScroll)
        state.panelScroll = std::min(state.panelScroll + kSlideStep, state.targetScroll);
    else
        state.panelScroll = std::max(state.panelScroll - kSlideStep, state.targetScroll);
    placeSprites();
    // Reaching the target moves on to psShown or psGone, whichever follows the current slide in
    // the enum.
    if (state.panelScroll == state.targetScroll) ++state.panelState;
}

}  // namespace

uint8_t variantOf(int planet) {
    // The result picks the strip's rows in loadStrip: two altar paths and a friend give 2 * 2 + 1
    // = 5.
    const planets::PlanetRecord& p = planets::planetOf(planet);
    return static_cast<uint8_t>(2 * std::popcount(p.altarPaths) + (p.friends.empty() ? 0 : 1));
}

FriendCount friendCount(int planet) {
    FriendCount c{0, 0};
    // These friends always count towards the total; the two below join only while their conditions
    // hold, so the total can change as the save progresses.
    for (uint8_t id : planets::planetOf(planet).friends) {
        ++c.total;
        c.found += hasFriend(id);
    }
    // The travelling friend counts where he stays now.
    if (::actors::npcs::alby::progressPlanet(savedata::sav.albyVisits) == planet) {
        ++c.total;
        c.found += hasFriend(kTravellingFriend);
    }
    if (planet == kJunkPlanet && savedata::sav.lunarPenStage > 9) {
        ++c.total;
        c.found += hasFriend(kRudodir);
    }
    return c;
}

void show(uint8_t location) {
    // Nothing is drawn yet: update does the work, starting from the hidden position.
    state.panelState = psShow;
    state.selectedLoc = location;
}

void setLoc(uint8_t location, uint8_t) {
    state.selectedLoc = location;
    // Going back to psBuild leaves panelScroll and targetScroll alone, so the panel stays where it
    // is while its content is replaced. An idle panel only remembers the location.
    if (state.panelState != psIdle) state.panelState = psBuild;
}

void open() {
    state.navPanelAnimatingOut = false;
    state.panelState = psIdle;
    sprites::acquire();
}

void close() {
    oc::hideButton();
    setShown(false);
    // The references must be dropped before the sprite system they belong to is released.
    dropSprites();
    sprites::release();
}

void update() {
    switch (state.panelState) {
        case psIdle:
            return;
        case psShow:
            // Background 0 stays off until psLayer, so the map and tiles are not seen while build
            // rewrites them.
            setShown(false);
            state.panelScroll = kHiddenScroll;
            state.targetScroll = kShownScroll;
            oc::showButton(kButtonX, static_cast<int>(state.panelScroll) + kButtonY, 0);
            break;
        case psBuild:
            build();
            break;
        case psLayer:
            korri::reg16(hw::reg::BG0CNT) = kLayerControl;
            korri::reg16(hw::reg::BG0HOFS) = static_cast<uint16_t>(kHorizontalScroll);
            // A smaller register value moves the picture down: at scroll 22 it is -21, which puts
            // the strip's top, map row 120, at screen row 141.
            korri::reg16(hw::reg::BG0VOFS) = static_cast<uint16_t>(1 - state.panelScroll);
            setShown(true);
            break;
        case psWait:
            // Returns because it sets the next state itself; falling through to the increment
            // below would skip the slide in.
            state.panelState = psSlidingIn;
            return;
        case psSlidingIn:
        case psSlidingOut:
            slide();
            return;
        case psShown:
            // The panel rests here until navPanelAnimatingOut is set from outside; open clears it
            // again.
            if (!state.navPanelAnimatingOut) return;
            oc::hideButton();
            state.targetScroll = kHiddenScroll;
            break;
        case psGone:
            setShown(false);
            return;
        default:
            return;
    }
    // Relies on the enum's order: each state that breaks out of the switch is followed by the one
    // numbered one higher.
    ++state.panelState;
}

void draw() {
    korri::reg16(hw::reg::BG0HOFS) = static_cast<uint16_t>(kHorizontalScroll);
    korri::reg16(hw::reg::BG0VOFS) = static_cast<uint16_t>(1 - state.panelScroll);
    const OBJ_ATTR& button = oc::buttonObj;
    if ((button.attr0 & 0x300) == ATTR0_HIDE) return;
    // With no object entry left only the button's own sprite is skipped; the confirm icon is still
    // drawn at its position.
    if (drune::objs::objNum > 0) {
        OBJ_ATTR& o = korri::kit::oamMem()[drune::objs::objAlloc()];
        o.attr0 = button.attr0;
        o.attr1 = button.attr1;
        o.attr2 = button.attr2;
    }
    // The button keeps x in the upper half of attr1 and y in the upper half of attr0, as
    // showButton stores them.
    systems::uibuttons::drawConfirmIcon(static_cast<int16_t>(button.attr1 >> 16),
                                        static_cast<int16_t>(button.attr0 >> 16), 0, 0);
}

void moduleInit() {
    gSprites = Sprites{};
    state = {};
}
WENDLE_MODULE(370, systems_overlay_navpanel, moduleInit)
WENDLE_MODULE_STATE(systems_overlay_navpanel, state)

}  // namespace systems::overlay::navpanel
