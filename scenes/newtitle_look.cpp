// What the title puts on screen: three background layers on their movers
// (the far sky, the clouds, the parked ship), the stars, the logo, the hero
// on the ship, the exhaust at take-off, the save card, and the per-line
// register writes that switch the cloud and ship layers on below their top
// edges and fade the menu.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/shared/langs.h"
#include "drune/shared/utf8.h"
#include "drune/systems/camera.h"
#include "drune/systems/visuals.h"
#include "drune/translations/translations.h"
#include "drune/utils.h"
#include "gameinput.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/playergfx.h"
#include "korri/irq.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/utils.h"
#include "korri/video.h"
#include "savedata.h"
#include "systems/playerpalettes.h"
#include "scenes/newtitle_parts.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/visuals/framework.h"
#include "toasts.h"

namespace scenes::newtitle::look {

namespace {

namespace labels = drune::labels;
namespace parts = scenes::pda::parts;
namespace tiles = korri::kit::obj_tile_manager;
namespace pal = korri::kit::pal_manager;
namespace gfx = korri::graphics;
using drune::types::Vec2i;

// Layers: control values (character block, screen block, size, priority 3).
constexpr uint16_t kFarControl = 3 << 2 | 0 << 8 | 3 << 14 | 3;     // 512 x 512
// All three background layers share priority 3, so their order comes from the layer number: on
// this hardware the lower number lies in front at equal priority. The ship (layer 1) therefore
// covers the clouds (layer 2), which cover the far sky (layer 3).
constexpr uint16_t kCloudsControl = 1 << 2 | 29 << 8 | 0 << 14 | 3;  // 256 x 256
constexpr uint16_t kShipControl = 0 << 2 | 30 << 8 | 1 << 14 | 3;    // 512 x 256
constexpr uint16_t kShowBg1 = 0x200, kShowBg2 = 0x400;
// Without a first target only sprites marked semi-transparent blend, using the weights lineBlend
// gives for the line. Opaque sprites and the layers themselves are left unchanged.
constexpr uint16_t kBlendAllSecond = 0x3F40;  // alpha blending, no first target, every layer second

// Mover places, pixels.
constexpr Vec2i kFarLowPos = {106, 124}, kFarHighPos = {96, 0}, kFarMidPos = {106, 124};
constexpr Vec2i kCloudsLowPos = {0, 61}, kCloudsHighPos = {50, -100}, kCloudsMidPos = {50, 61};
constexpr Vec2i kShipLowPos = {138, 0}, kShipHighPos = {238, -160}, kShipMidPos = {238, 0};
constexpr Vec2i kShipTakeOffPos = {96, 9};

// The logo of each language and how much lower it rests.
constexpr uint16_t kLogoGraphics[shared::langs::kLanguageCount] = {
    gfx::gfxTitleLogo, gfx::gfxTitleLogo, gfx::gfxTitleLogo,       gfx::gfxTitleLogo,
    gfx::gfxTitleLogoChinese, gfx::gfxTitleLogo, gfx::gfxTitleLogoArabic, gfx::gfxTitleLogo};
// Added only when the logo is drawn, so logoPos and logoTarget mean the same in every language.
// The fifth entry belongs to the taller-set Chinese logo, which rests 14 pixels lower.
constexpr uint8_t kLogoYOffsets[shared::langs::kLanguageCount] = {0, 0, 0, 0, 14, 0, 0, 0};
constexpr int kLogoBanks[2] = {1, 2};

// The place is in the far layer's own coordinates, and shape is a tile step added to the star
// sprite's tile number (0 or 1, as two tiles are loaded).
struct Star {
    int16_t x, y;
    uint8_t shape;
};
// With the far layer at its low place (y 124) all of these fall above the screen: the lowest star,
// at 100, lands on -24. At the high place (96, 0) the first one shows at 272 - 96 = 176, 52.
constexpr Star kConstellation[14] = {
    {272, 52, 0}, {256, 64, 0}, {231, 71, 0}, {256, 68, 0}, {273, 70, 0}, {220, 79, 0}, {237, 76, 0},
    {259, 75, 0}, {285, 75, 0}, {236, 84, 1}, {245, 89, 0}, {256, 89, 0}, {281, 95, 0}, {243, 100, 0},
};

// The card's colours: text inks and the three tab colours a tab (9, 10, 11).
constexpr unsigned kInk = 5, kShadow = 6, kDimInk = 7, kDimShadow = 8, kTabInk = 12, kTabShadow = 13;
constexpr int kTabColour = 9, kTabColourCount = 3;
// Each tab has three colours in a row from here, so tab 2 starts at 64 + 3 * 2 = 70.
constexpr int kTabColoursAt = 64;  // in the title's colours, after the logo's four sets
// The values are tile steps from the first icon's tile, so they must keep the order of the icons
// in the graphic.
enum CardIcon { kIconFriends = 0, kIconPawstars = 1, kIconPercent = 2 };

// The notice line: over the main menu, or under the options' band (clear of
// the rows that fade out below it), in the erase question's warning colour.
constexpr int kNoticeMainY = 98, kNoticeOptionsY = 152;
constexpr int kNoticeSprites = 9;
constexpr unsigned kNoticeInk = 5, kNoticeShadow = 8;

constexpr int kFriendTotal = 67;
// Two limits, because a line between them is left whole: 95 pixels passes the cutting point but
// still fits within 100.
constexpr int kLocationMaxWidth = 100, kLocationCutWidth = 89;
// The figures on the card (the empty file's and a used file's by ability set).
constexpr uint16_t kEmptyFigureAnim = 12;
// Indexed by the file's playerState, with larger states held at the last entry by rebuildCard.
constexpr uint16_t kFigureAnims[5] = {6, 7, 8, 6, 8};
constexpr uint16_t kThirdFigureAnims[2] = {577, 578};

// The first two are bits of a sprite's attr0 and kFlip is a bit of attr1, where it mirrors the
// sprite left to right.
constexpr uint32_t kSemiTransparent = 1u << 10;
constexpr uint32_t kHidden = 0x200;
constexpr uint32_t kFlip = 0x1000;
constexpr uint16_t kSmall16x8 = 4, kTall8x16 = 8;

// Dereferences vars unchecked, so it may be used only while the scene exists. The interrupt
// handlers and the functions that can run without the scene test vars themselves first.
NewTitleVars& v() { return *vars; }
TitleLook& look() { return vars->look; }
// Falls back to entry 0 for a language outside the tables, so the result can index kLogoGraphics
// and kLogoYOffsets directly.
uint8_t language() { return getLanguage() < shared::langs::kLanguageCount ? getLanguage() : 0; }
bool arabic() { return shared::langs::isRightToLeft(getLanguage()); }

// Positions are held in 1/256 pixel. The shift rounds down, also below zero: -384 (one and a half
// pixels) gives -2, not -1.
int32_t px(int32_t fixed) { return fixed >> 8; }
Vec2i toFixed(Vec2i p) { return {p.x * 256, p.y * 256}; }

// The layer's scroll this frame, pixels, the camera's shake included.
Vec2i scroll(const TitleMover& m) {
    // The shake is added here, once, and the stars, hero and exhaust are placed by subtracting
    // these same scrolls. That keeps them fixed to their layers while the camera shakes.
    const Vec2i shake = drune::systems::camera::cameraShakeOffset;
    return {px(m.pos.x) + shake.x, px(m.pos.y) + shake.y};
}

int takeTiles(int count, int shift) { return tiles::allocObjTiles(count, shift); }

// The bank sits in bits 16 to 20 of attr2. The old value is masked out first, so tile number and
// priority stay as they were.
void setBank(OBJ_ATTR& o, int bank) { o.attr2 = (o.attr2 & ~(0x1Fu << 16)) | static_cast<uint32_t>(bank & 0x1F) << 16; }
void setLabelBank(labels::Label& l, int bank) {
    l.attr2 = (l.attr2 & ~(0x1Fu << 16)) | static_cast<uint32_t>(bank & 0x1F) << 16;
}

// A bank of its own for colours the scene rewrites.
int ownBank(const uint16_t* colours) {
    // The bank belongs to the caller, who gives it back with freeObjPal as tearDown does. Sharing
    // a bank through acquirePal would not do here, since rewriting its colours would recolour
    // whatever else uses it.
    const int bank = pal::allocObjPal();
    std::memcpy(pal::colorBuf + pal::kObjPalBase + 16 * bank, colours, 16 * sizeof(uint16_t));
    return bank;
}

// ---------------------------------------------------------------- line handlers

void writeLine(int line) {
    // Both registers are written together so that the layers shown and the blend weights always
    // belong to the same line.
    korri::reg16(hw::reg::DISPCNT) = lineDisplay(line);
    korri::reg16(hw::reg::BLDALPHA) = menu::lineBlend(line);
}

void hblank() {
    if (!vars) return;
    const int line = korri::reg16(hw::reg::VCOUNT) + 1;
    if (line < 180) writeLine(line);
}

void vblankHook() {
    // The hook can be called when the scene's record is gone, and lineDisplay and lineBlend both
    // read it.
    if (!vars) return;
    korri::reg16(hw::reg::BLDCNT) = kBlendAllSecond;
    writeLine(0);
}

// ---------------------------------------------------------------- card

void putLabel(labels::Label& l, int x, int y, uint16_t size, int sprites, const char* text, const TFont* font,
              unsigned ink, unsigned shadow, bool rtl) {
    // The label is pointed at the card's bank after init; ink and shadow are entries of that bank.
    labels::init(&l, x, y, size, sprites, text, font, ink, shadow, 0, rtl);
    setLabelBank(l, look().cardBank);
}

void startFigure(CardFigure& f, uint16_t animId, int aheadBy) {
    f.animId = animId;
    // Stepping the animation ahead before it is shown puts it out of phase: rebuildCard starts the
    // second figure 4 updates ahead, so the pair does not move in step.
    drune::anims::restart(f.anim, &zudoAnimData[animId]);
    for (int i = 0; i < aheadBy; ++i) drune::anims::update(f.anim);
}

void copyFigureFrames() {
    for (int i = 0; i < 2; ++i) {
        CardFigure& f = look().figures[i];
        // No animation is set until rebuildCard has run for the first time.
        if (!f.anim.anim) continue;
        const int64_t frame = drune::anims::frameNumber(drune::anims::currentEntry(f.anim));
        // Tiles are copied only when the frame number changes. setUp leaves shownFrame at -1,
        // which no real frame matches, so the first frame is copied.
        if (frame == f.shownFrame) continue;
        // The second figure is the robot partner, in its own frames.
        const uint16_t sheet = i == 1 ? gfx::kRobotPartnerSheet : gfx::gfxPlayer;
        parts::copyFrame(parts::tileOf(f.obj), sheet, static_cast<int>(frame));
        f.shownFrame = frame;
    }
}

void drawCard() {
    TitleLook& l = look();
    NewTitleVars& t = v();
    // The shake gives a whole offset from -a to a on each axis. With a = 2 the 15-bit random
    // number scales to 0..4 and, less 2, to -2..2; with a = 0 both offsets are 0, though the
    // generator still steps twice.
    const int a = t.cardShake >> 8;
    const int dx = static_cast<int>((korri::utils::prngStep() & 0x7FFF) * (2 * a + 1) / 32768) - a;
    const int dy = static_cast<int>((korri::utils::prngStep() & 0x7FFF) * (2 * a + 1) / 32768) - a;
    const int x = px(t.cardPos.x) + dx, y = px(t.cardPos.y) + dy;
    const int tab = static_cast<int>(t.selectedTab);
    const bool twoPlayer = tab == kTwoPlayerTab;
    // Once a put returns false the function gives up: the pieces already placed stay, and
    // everything that would lie further in front is left out for this frame.
    auto put = [](const OBJ_ATTR& o, int sx, int sy) { return parts::put(o, sx, sy); };

    // Back to front (a later sprite entry lies in front): the frame, the
    // two-player tab's mark, the selected tab, the icons, the labels, the figures.
    const int frame = parts::tileOf(l.cardFrame);
    // One sprite is used three times, 64 tiles apart. The places overlap: the pieces cover 0 to
    // 63, 32 to 95 and 73 to 136, which makes the card 137 pixels wide. The mask keeps the tile
    // sum out of the priority bits just above it.
    OBJ_ATTR piece = l.cardFrame;
    constexpr int kPieceX[3] = {0, 32, 73};
    for (int k = 0; k < 3; ++k) {
        piece.attr2 = (piece.attr2 & ~0x7FFu) | ((frame + 64 * k) & 0x7FF);
        if (!put(piece, x + kPieceX[k], y + 1)) return;
    }
    if (!twoPlayer && !put(l.tabMark, x + 100, y + 1)) return;
    // Tabs stand 14 pixels apart. The shape is a 64-pixel sprite plus its mirror image 9 pixels to
    // the right, 73 pixels together.
    if (!put(l.tab, x + 14 * tab, y - 3)) return;
    OBJ_ATTR mirrored = l.tab;
    mirrored.attr1 |= kFlip;
    if (!put(mirrored, x + 14 * tab + 9, y - 3)) return;
    OBJ_ATTR icon = l.cardIcon;
    // The count's icon follows the tab: pawstars for two players, friends for a single file. The
    // copy is changed, never l.cardIcon, so steps do not add up from frame to frame.
    icon.attr2 += twoPlayer ? kIconPawstars : kIconFriends;
    if (!put(icon, x + 7, y + 37)) return;
    icon = l.cardIcon;
    icon.attr2 += kIconPercent;
    if (!put(icon, x + 7, y + 52)) return;

    // 36 is the middle of the 73-pixel tab, so the title moves along with the selected tab. Labels
    // are made at 0, 0 by rebuildCard and get their real place here, each frame, so that they
    // follow the card and its shake.
    labels::alignCenter(&l.cardTitle, x + 14 * tab + 36);
    l.cardTitle.attr0 = parts::withHigh(l.cardTitle.attr0, y);
    // The location hangs from the card's right side in a right-to-left language and from its left
    // side otherwise.
    if (arabic())
        labels::alignRight(&l.cardLocation, x + 103);
    else
        labels::alignLeft(&l.cardLocation, x + 4);
    l.cardLocation.attr0 = parts::withHigh(l.cardLocation.attr0, y + 17);
    labels::draw(&l.cardTitle);
    labels::draw(&l.cardLocation);
    if (!twoPlayer) {
        labels::alignLeft(&l.cardTime, x + 7);
        l.cardTime.attr0 = parts::withHigh(l.cardTime.attr0, y + 26);
        labels::draw(&l.cardTime);
    }
    // The count, then its slash and total in the small font, 4 pixels lower:
    // a number pair reads left to right in every language.
    labels::alignLeft(&l.cardCount, x + 19);
    // The total starts at the count's right edge, so the count has to be aligned first: its width
    // changes with its digits.
    labels::alignLeft(&l.cardTotal, labels::right(&l.cardCount));
    l.cardCount.attr0 = parts::withHigh(l.cardCount.attr0, y + 35);
    l.cardTotal.attr0 = parts::withHigh(l.cardTotal.attr0, y + 39);
    labels::draw(&l.cardCount);
    labels::draw(&l.cardTotal);
    labels::alignLeft(&l.cardPercent, x + 19);
    l.cardPercent.attr0 = parts::withHigh(l.cardPercent.attr0, y + 50);
    labels::draw(&l.cardPercent);

    // Only the two-player tab shows the partner; on the other tabs the single figure stands
    // further right, roughly between the two places.
    if (twoPlayer) {
        if (!put(l.figures[0].obj, x + 82, y + 28)) return;
        put(l.figures[1].obj, x + 104, y + 26);
    } else {
        put(l.figures[0].obj, x + 103, y + 27);
    }
}

}  // namespace

// The location line: cut after the character at which it first grows past
// 89 pixels, with "...", when the whole line is wider than 100 pixels.
void cutLocation(char* text, std::size_t capacity) {
    const TFont& f = SmallFont;
    // A character the font does not hold counts as 0 pixels wide. A font without a width table
    // gives every character the same width.
    auto widthOf = [&f](uint32_t code) -> int {
        if (code < f.charOffset || code >= static_cast<uint32_t>(f.charOffset + f.charCount)) return 0;
        return f.widths ? f.widths[code - f.charOffset] : f.charW;
    };
    // Measuring goes on after the cutting point is found, because whether to cut at all depends on
    // the width of the whole line.
    int total = 0;
    char* cut = nullptr;
    for (char* p = text; *p;) {
        const auto [rune, size] = drune::shared::utf8::getUtf8RuneWithSize(p);
        total += widthOf(rune);
        p += size;
        // p has already moved past the character, so the cut falls between whole UTF-8 characters
        // and never inside one.
        if (!cut && total > kLocationCutWidth) cut = p;
    }
    if (total <= kLocationMaxWidth || !cut) return;
    const std::size_t at = static_cast<std::size_t>(cut - text);
    // The dots and the closing zero take 4 bytes from the cut on. If the buffer cannot hold them
    // the text stays uncut.
    if (at + 4 > capacity) return;
    std::memcpy(cut, "...", 4);
}

// ---------------------------------------------------------------- movers

void moveTo(TitleMover& m, Vec2i target, Vec2i control, int32_t speed) {
    // A move starts from wherever the mover is now, so a new order in the middle of a move bends
    // the path without a jump. Progress runs from 0 to 256: speed 8 takes 32 updates.
    m.start = m.pos;
    m.control = toFixed(control);
    m.target = toFixed(target);
    m.progress = 0;
    m.speed = speed;
}

void place(TitleMover& m, Vec2i at) {
    // All four points are made equal, so arrived() holds at once and updateMover leaves the mover
    // alone until the next moveTo.
    m.pos = m.start = m.control = m.target = toFixed(at);
    m.progress = 256;
}

// Compares places, not progress, so an order to move to the current place counts as finished
// straight away.
bool arrived(const TitleMover& m) { return m.pos == m.target; }

void updateMover(TitleMover& m) {
    if (arrived(m)) return;
    // Held at 256 so the last step ends on the target: at speed 6 the 42nd update reaches 252 and
    // the 43rd would overshoot to 258.
    m.progress = std::min(m.progress + m.speed, 256);
    m.pos = drune::utils::bezierLerp(m.start, m.control, m.target, m.progress);
}

void toHighPositions() {
    // The far layer's middle place equals its low one, so its path is a straight line that starts
    // slowly: halfway through, it has covered a quarter of the way. The ship, at speed 8, arrives
    // 11 updates before the other two.
    TitleMover* m = v().movers;
    moveTo(m[kFar], kFarHighPos, kFarMidPos, 6);
    moveTo(m[kClouds], kCloudsHighPos, kCloudsMidPos, 6);
    moveTo(m[kShip], kShipHighPos, kShipMidPos, 8);
}

void toTakeoffPositions() {
    // The sky and the clouds go back to their low places but the ship goes to its own take-off
    // place. Equal speeds let all three arrive on the same update.
    TitleMover* m = v().movers;
    moveTo(m[kFar], kFarLowPos, kFarMidPos, 8);
    moveTo(m[kClouds], kCloudsLowPos, kCloudsMidPos, 8);
    moveTo(m[kShip], kShipTakeOffPos, kShipMidPos, 8);
}

// ---------------------------------------------------------------- set-up

void setUp() {
    // The order matters in places: loadLogo and setStars change sprites that must have been made
    // first, and card colours go into a bank that must have been allocated. Everything taken here
    // is given back by tearDown, so a new sprite or bank needs a line in both.
    NewTitleVars& t = v();
    TitleLook& l = look();
    using systems::visuals::loadBackground;
    korri::reg16(hw::reg::BG3CNT) = kFarControl;
    korri::reg16(hw::reg::BG2CNT) = kCloudsControl;
    korri::reg16(hw::reg::BG1CNT) = kShipControl;
    loadBackground(3, korri::backgrounds::bgTitleFar);
    loadBackground(2, korri::backgrounds::bgTitleClouds);
    loadBackground(1, korri::backgrounds::bgTitleShip);
    // The backdrop: the darkest sky, behind everything.
    pal::colorBuf[0] = korriBgPalData[korri::backgrounds::bgTitleFar][1];

    t.movers[kFar].bg = 3;
    t.movers[kClouds].bg = 2;
    t.movers[kShip].bg = 1;
    place(t.movers[kFar], kFarLowPos);
    place(t.movers[kClouds], kCloudsLowPos);
    place(t.movers[kShip], kShipLowPos);

    // The hero on the ship: head and body, and the legs' idle frames.
    const int heroBank = parts::acquirePal(gfx::gfxTitleHeroUpper);
    l.heroUpper = parts::makeObj(parts::kSquare, 3, takeTiles(64, 6), heroBank, 3);
    parts::copyFrame(parts::tileOf(l.heroUpper), gfx::gfxTitleHeroUpper, 0);
    l.heroLower = parts::makeObj(parts::kWide, 3, takeTiles(32, 5), heroBank, 3);
    // Forces the legs' tiles to be copied at the first draw.
    l.heroShownFrame = -1;

    // The logo in banks 1 and 2, which the scene keeps for itself.
    l.logoBanksTaken = !korri::kit::pal_manager::objPals[1] && !korri::kit::pal_manager::objPals[2];
    if (l.logoBanksTaken) korri::kit::pal_manager::objPals[1] = korri::kit::pal_manager::objPals[2] = 1;
    // Room for two 64 x 64 halves of 64 tiles each. The sprite stands for the left half; draw()
    // derives the right one by adding 64 tiles and switching the bank.
    l.logo = parts::makeObj(parts::kSquare, 3, takeTiles(128, 6), kLogoBanks[0], 3);
    loadLogo();
    // The position is in 1/256 pixel but the target is in whole pixels.
    t.logoPos = toFixed(kLogoShowPos);
    t.logoTarget = kLogoShowPos;

    const int starBank = parts::acquirePal(gfx::gfxTitleStar);
    // Two tiles, one for each star shape; 64 bytes are two 16-colour tiles of 32 bytes.
    l.star = parts::makeObj(parts::kSquare, 0, takeTiles(2, 1), starBank, 3);
    parts::copyImage(parts::tileOf(l.star), gfx::gfxTitleStar, 0, 64);
    setStars(kStarsSemi);

    const int exhaustBank = parts::acquirePal(gfx::gfxTitleExhaust);
    l.exhaust = parts::makeObj(parts::kSquare, 2, takeTiles(16, 4), exhaustBank, 3);
    parts::copyFrame(parts::tileOf(l.exhaust), gfx::gfxTitleExhaust, 0);
    const int tailBank = parts::acquirePal(gfx::gfxTitleExhaustTail);
    l.exhaustTail = parts::makeObj(parts::kTall, 0, takeTiles(2, 1), tailBank, 3);
    parts::copyFrame(parts::tileOf(l.exhaustTail), gfx::gfxTitleExhaustTail, 0);

    // The card: its own bank (the tab colours change with the tab).
    const gfx::GfxData& card = gfx::staticGfxData[gfx::gfxTitleCard];
    // A private copy, because rebuildCard overwrites entries 9 to 11 of this bank each time the
    // tab changes.
    l.cardBank = ownBank(gfx::paletteColours(card));
    l.cardFrame = parts::makeObj(parts::kSquare, 3, takeTiles(192, 6), l.cardBank, 0);
    for (int k = 0; k < 3; ++k) parts::copyFrame(parts::tileOf(l.cardFrame) + 64 * k, gfx::gfxTitleCard, k);
    l.tab = parts::makeObj(parts::kWide, 3, takeTiles(32, 5), l.cardBank, 0);
    parts::copyFrame(parts::tileOf(l.tab), gfx::gfxTitleTab, 0);
    l.tabMark = parts::makeObj(parts::kSquare, 1, takeTiles(4, 2), l.cardBank, 0);
    parts::copyFrame(parts::tileOf(l.tabMark), gfx::gfxTitleTabMark, 0);
    l.cardIcon = parts::makeObj(parts::kSquare, 0, takeTiles(3, 0), l.cardBank, 0);
    parts::copyImage(parts::tileOf(l.cardIcon), gfx::gfxTitleCardIcons, 0, 3 * 32);

    for (int i = 0; i < 2; ++i) {
        // Colours to start with only: rebuildCard puts in those of the selected file, with a
        // different set for the partner.
        l.figureBanks[i] = ownBank(systems::playerpalettes::playerColours(0));
        l.figures[i].obj = parts::makeObj(parts::kSquare, 2, takeTiles(16, 4), l.figureBanks[i], 0);
        l.figures[i].shownFrame = -1;
    }
    // Black until the first frame is drawn.
    t.blackout = t.blackoutOneFrame = true;
}

void tearDown() {
    TitleLook& l = look();
    // Labels, sprite tiles and colours are released separately. The colours come in two kinds:
    // graphics got with acquirePal go back through releasePal, while the scene's own banks go back
    // through freeObjPal.
    for (labels::Label* label : {&l.cardTitle, &l.cardLocation, &l.cardTime, &l.cardCount, &l.cardTotal, &l.cardPercent,
                                 &l.eraseLines[0], &l.eraseLines[1], &l.eraseLines[2], &l.notice})
        labels::destroy(label);
    for (const OBJ_ATTR* o : {&l.heroUpper, &l.heroLower, &l.logo, &l.star, &l.exhaust, &l.exhaustTail, &l.cardFrame,
                              &l.tab, &l.tabMark, &l.cardIcon, &l.figures[0].obj, &l.figures[1].obj})
        tiles::freeObjTiles(parts::tileOf(*o));
    parts::releasePal(gfx::gfxTitleHeroUpper);
    parts::releasePal(gfx::gfxTitleStar);
    parts::releasePal(gfx::gfxTitleExhaust);
    parts::releasePal(gfx::gfxTitleExhaustTail);
    pal::freeObjPal(l.cardBank);
    pal::freeObjPal(l.figureBanks[0]);
    pal::freeObjPal(l.figureBanks[1]);
    if (l.logoBanksTaken) korri::kit::pal_manager::objPals[1] = korri::kit::pal_manager::objPals[2] = 0;
    l.logoBanksTaken = false;
}

void installLineHandlers() {
    drune::systems::visuals::state.vblank = vblankHook;
    korri::irq::put(korri::irq::iiHBlank, hblank);
}

void removeLineHandlers() {
    // The hook is cleared only while it is still this scene's, so one installed by someone else in
    // the meantime survives.
    if (drune::systems::visuals::state.vblank == vblankHook) drune::systems::visuals::state.vblank = nullptr;
    korri::reg16(hw::reg::BLDCNT) = 0;
    korri::irq::del(korri::irq::iiHBlank);
}

uint16_t lineDisplay(int line) {
    const NewTitleVars& t = v();
    uint16_t value = drune::scenes::display & ~(kShowBg1 | kShowBg2);
    if (t.blackout) return value;
    if (line > 8 - px(t.movers[kClouds].pos.y)) value |= kShowBg2;
    if (line > 8 - px(t.movers[kShip].pos.y)) value |= kShowBg1;
    return value;
}

void loadLogo() {
    TitleLook& l = look();
    // Also called when the language changes in the options. The new halves go into the same tiles,
    // so the sprite itself needs no change.
    l.logoGraphic = kLogoGraphics[language()];
    const int tile = parts::tileOf(l.logo);
    parts::copyFrame(tile, l.logoGraphic, 0);
    parts::copyFrame(tile + 64, l.logoGraphic, 1);
}

void setStars(StarLook stars) {
    TitleLook& l = look();
    l.stars = stars;
    // Both bits are cleared first, so any look can follow any other. Hidden stars are handled by
    // draw(), which skips them. Semi-transparent ones take the menu's blend weights and so fade
    // together with the menu.
    l.star.attr0 &= ~(kSemiTransparent | kHidden);
    if (stars == kStarsSemi) l.star.attr0 |= kSemiTransparent;
}

void setFigurePalettes(int64_t playerPalette, int64_t secondPalette) {
    // May be called when there is no title scene, and then does nothing.
    if (!vars) return;
    TitleLook& l = look();
    const uint16_t* sets[2] = {systems::playerpalettes::playerColours(playerPalette),
                               systems::playerpalettes::rorovazeColours(secondPalette)};
    for (int i = 0; i < 2; ++i)
        std::memcpy(pal::colorBuf + pal::kObjPalBase + 16 * l.figureBanks[i], sets[i], 16 * sizeof(uint16_t));
}

void rebuildCard() {
    // Runs from draw() when refreshCard is set. It prepares texts, colours and figures for the
    // selected tab, and drawCard then only places them. The texts are written to buffers in
    // TitleLook, which outlive this call.
    NewTitleVars& t = v();
    TitleLook& l = look();
    const int tab = static_cast<int>(t.selectedTab);
    const bool twoPlayer = tab == kTwoPlayerTab;
    const bool rtl = arabic();
    const TitleSaveSummary& s = selectedSummary();
    using drune::translations::getText;

    if (twoPlayer)
        std::snprintf(l.titleText, sizeof l.titleText, "%s", getText(txtMenuTwoPlayer));
    else
        std::snprintf(l.titleText, sizeof l.titleText, getText(txtMenuFile), tab + 1);
    // This one text is itself a format with two numbers, the missions cleared and the total of 8.
    // The others are copied through "%s", so a per cent sign in them is harmless.
    if (s.locationText == txtMissionsCount)
        std::snprintf(l.locationText, sizeof l.locationText, getText(txtMissionsCount),
                      static_cast<int>(s.missionsCleared), 8);
    else
        std::snprintf(l.locationText, sizeof l.locationText, "%s", getText(s.locationText));
    // Cut after formatting, since the width depends on the finished text.
    cutLocation(l.locationText, sizeof l.locationText);
    const drune::utils::SplitTime time = drune::utils::splitTime(static_cast<uint64_t>(s.playTime));
    // Minutes and seconds are padded and hours are not: 3 hours, 7 minutes and 9 seconds read
    // 3:07:09.
    std::snprintf(l.timeText, sizeof l.timeText, "%d:%02d:%02d", static_cast<int>(time.hours),
                  static_cast<int>(time.minutes), static_cast<int>(time.seconds));
    const int64_t count = twoPlayer ? s.pawstarsFound : s.friends;
    const int total = twoPlayer ? 44 : kFriendTotal;
    std::snprintf(l.countText, sizeof l.countText, "%d", static_cast<int>(count));
    std::snprintf(l.totalText, sizeof l.totalText, "/%d", total);
    std::snprintf(l.percentText, sizeof l.percentText, rtl ? "%%%d" : "%d%%", static_cast<int>(s.percent));
    // Only the title and the location are written right to left; the numbers
    // stand as they are (the count and its total left to right, as a reader
    // of Arabic reads a number pair; the per cent sign before the number).
    putLabel(l.cardTitle, 0, 0, kTall8x16, 9, l.titleText, &DialogueFont, kTabInk, kTabShadow, rtl);
    putLabel(l.cardLocation, 0, 0, kSmall16x8, 7, l.locationText, &SmallFont, kInk, kShadow, rtl);
    putLabel(l.cardTime, 0, 0, kSmall16x8, 4, l.timeText, &SmallFont, kInk, kShadow, false);
    putLabel(l.cardCount, 0, 0, kTall8x16, 3, l.countText, &DialogueFont, kInk, kShadow, false);
    putLabel(l.cardTotal, 0, 0, kSmall16x8, 2, l.totalText, &SmallFont, kDimInk, kDimShadow, false);
    putLabel(l.cardPercent, 0, 0, kTall8x16, 5, l.percentText, &DialogueFont, kInk, kShadow, false);

    // The tab's colours.
    const uint16_t* tabColours = gfx::paletteColours(gfx::staticGfxData[gfx::gfxTitleColours]) + kTabColoursAt;
    // Only three entries change and the rest of the card's colours stay. Tab 1, for example,
    // copies colours 67 to 69 into entries 9 to 11.
    std::memcpy(pal::colorBuf + pal::kObjPalBase + 16 * l.cardBank + kTabColour, tabColours + kTabColourCount * tab,
                kTabColourCount * sizeof(uint16_t));

    setFigurePalettes(s.playerPalette, s.secondPalette);
    const bool empty = selectedFileEmpty();
    // States above 4 use the last entry. An empty file has its own figure whatever its state says.
    const uint16_t anim = empty ? kEmptyFigureAnim : kFigureAnims[std::min<uint8_t>(s.playerState, 4)];
    startFigure(l.figures[0], anim, 0);
    startFigure(l.figures[1], anim, 4);
    startFigure(l.figures[2], kThirdFigureAnims[empty ? 0 : 1], 0);
}

void updateFigures() {
    // Steps the animations without touching tiles; copyFigureFrames brings the new frame in at the
    // next draw.
    for (CardFigure& f : look().figures)
        if (f.anim.anim) drune::anims::update(f.anim);
}

void renderEraseTexts() {
    // Renders the three lines once in advance; draw() merely shows them while eraseMode is set.
    // They use the menu's normal bank, so the menu must be set up before this is called.
    TitleLook& l = look();
    static constexpr uint16_t kLines[3] = {txtMenuEraseConfirmLine1, txtMenuEraseConfirmLine2, txtMenuEraseConfirmLine3};
    static constexpr int kY[3] = {98, 106, 116};
    static constexpr unsigned kInks[3] = {5, 5, 3};
    const bool rtl = arabic();
    for (int i = 0; i < 3; ++i) {
        labels::Label& label = l.eraseLines[i];
        labels::init(&label, 0, kY[i], kSmall16x8, 7, drune::translations::getText(kLines[i]), &SmallFont, kInks[i], 8,
                     0, rtl);
        setLabelBank(label, static_cast<int>(v().menu.normalPal));
        labels::alignCenter(&label, static_cast<int>(menu::kMainCentreX));
        labels::render(&label);
    }
}

namespace {
void showNoticeText(const char* text, NoticeList list) {
    // Stored before the early return, so kNoticeNone takes down the line that is showing.
    v().notice = list;
    if (list == kNoticeNone) return;
    labels::Label& label = look().notice;
    const bool options = list == kNoticeOptions;
    labels::init(&label, 0, options ? kNoticeOptionsY : kNoticeMainY, kSmall16x8, kNoticeSprites, text, &SmallFont,
                 kNoticeInk, kNoticeShadow, 0, arabic());
    setLabelBank(label, static_cast<int>(v().menu.normalPal));
    labels::alignCenter(&label, static_cast<int>(options ? menu::kOptionsCentreX : menu::kMainCentreX));
    labels::render(&label);
}
}  // namespace

void showNotice(uint16_t textId, NoticeList list) { showNoticeText(drune::translations::getText(textId), list); }

void dropNoticeAtKey() {
    if (gameinput::anyKeyHit(0)) v().notice = kNoticeNone;
}

void takeToastNotice(NoticeList list) {
    // While a notice is showing, the toast is left where it is and can be taken in a later call.
    if (v().notice != kNoticeNone) return;
    toasts::Toast toast{};
    if (!toasts::takeToast(&toast)) return;
    // A toast that is not lasting is taken and dropped without being shown. Its text must still be
    // freed below if owned, and that has to wait until the rendering here is done.
    if (toast.lasting) showNoticeText(toast.text, list);
    if (!toast.owned) return;  // the translations' own text
    std::free(const_cast<char*>(toast.text));
    look().notice.text = nullptr;  // rendered: the text is not read again
}

// ---------------------------------------------------------------- drawing

void draw() {
    NewTitleVars& t = v();
    TitleLook& l = look();
    // The scrolls are worked out once, so registers and sprites use the same values throughout the
    // frame.
    const Vec2i far = scroll(t.movers[kFar]);
    const Vec2i clouds = scroll(t.movers[kClouds]);
    const Vec2i ship = scroll(t.movers[kShip]);

    korri::reg16(hw::reg::BG3HOFS) = static_cast<uint16_t>(far.x);
    korri::reg16(hw::reg::BG3VOFS) = static_cast<uint16_t>(far.y);
    // The clouds also drift a quarter of a pixel per count: 240 counts move them 60 pixels. Their
    // map repeats every 256 pixels, so the growing offset shows no seam.
    korri::reg16(hw::reg::BG2HOFS) = static_cast<uint16_t>(clouds.x + static_cast<int32_t>(t.frameCounter * 64 / 256));
    korri::reg16(hw::reg::BG2VOFS) = static_cast<uint16_t>(clouds.y);
    korri::reg16(hw::reg::BG1HOFS) = static_cast<uint16_t>(ship.x);
    korri::reg16(hw::reg::BG1VOFS) = static_cast<uint16_t>(ship.y);

    // The main menu is built again with the card because its rows depend on whether the selected
    // file is empty. This comes before copyFigureFrames, so the new figures show in the same
    // frame.
    if (t.refreshCard) {
        t.refreshCard = false;
        rebuildCard();
        menu::buildMain();
    }
    copyFigureFrames();

    // The constellation.
    if (l.stars != kStarsHidden) {
        for (const Star& s : kConstellation) {
            // Stars wholly off the 320 x 180 screen are skipped; each is 8 pixels on a side.
            const int x = s.x - far.x, y = s.y - far.y;
            if (x < -8 || x >= 320 || y < -8 || y >= 180) continue;
            OBJ_ATTR star = l.star;
            star.attr2 += s.shape;
            parts::put(star, x, y);
        }
    }

    // The hero on the ship until the menu is up; the legs' frame follows the
    // idle animation.
    if (t.state < tsMenu) {
        // The legs' tiles are rewritten only when the animation's frame has changed. Head and body
        // keep the single frame copied in setUp.
        if (t.deduverFrame != l.heroShownFrame) {
            parts::copyFrame(parts::tileOf(l.heroLower), gfx::gfxTitleHeroLower, static_cast<int>(t.deduverFrame));
            l.heroShownFrame = t.deduverFrame;
        }
        const int x = kShipDeduverPos.x - ship.x, y = kShipDeduverPos.y - ship.y;
        if (x > -65 && x < 320) {
            // Each part has its own vertical test, as the legs lie 64 pixels lower and can still
            // be in view after the upper part has left.
            if (y + 63 >= -64 && y <= 179) parts::put(l.heroUpper, x, y);
            if (y + 64 + 31 >= -64 && y + 64 <= 179) parts::put(l.heroLower, x, y + 64);
        }
    }

    // The logo's colours: each bank between its unlit and its lit set.
    const uint16_t* sets = gfx::paletteColours(gfx::staticGfxData[gfx::gfxTitleColours]);
    // A blend of 0 to 256 becomes a weight of 0 to 32, so 128 gives 16, midway between the sets.
    const uint32_t weight = static_cast<uint32_t>(t.logoBlend) * 32 / 256;
    // The sets lie in pairs, unlit then lit: bank 1 uses colours 0 to 15 and 16 to 31, bank 2 uses
    // 32 to 47 and 48 to 63.
    for (int b = 0; b < 2; ++b)
        korri::video::clrBlend(sets + 32 * b, sets + 32 * b + 16, pal::colorBuf + pal::kObjPalBase + 16 * kLogoBanks[b],
                               16, weight);

    // The logo's two halves.
    {
        const int x = px(t.logoPos.x), y = px(t.logoPos.y) + kLogoYOffsets[language()];
        // One unsigned comparison checks both ends, since a negative sum turns into a huge number:
        // x must be from -64 to 319 and y from -64 to 179.
        if (static_cast<uint32_t>(x + 64) < 384 && static_cast<uint32_t>(y + 64) < 244) {
            OBJ_ATTR half = l.logo;
            parts::put(half, x, y);
            half.attr2 += 64;
            setBank(half, kLogoBanks[1]);
            parts::put(half, x + 64, y);
        }
    }

    // The exhaust, showing on more and more frames as the engines warm.
    if (t.state == tsTakeoffSequence) {
        const int64_t r = korri::utils::prngStep() & 0x7FFF;
        // The random number is at most 32767, so nothing passes before the timer reaches 17 (18 *
        // 32767 is the first product above the limit). At 33 about half the frames pass, and
        // beyond 90 every frame does.
        if (r * (t.takeoffTimer + 1) > 0x87FFF || t.takeoffTimer > 90) {
            const int x = kShipExhaustOffset.x - ship.x, y = kShipExhaustOffset.y - ship.y;
            parts::put(l.exhaust, x, y);
            parts::put(l.exhaustTail, x + 29, y + 17);
        }
    }

    korri::reg16(hw::reg::BLDCNT) = kBlendAllSecond;
    menu::draw();
    const uint8_t s = t.state;
    if (s == tsMenuFadeIn || s == tsMenu || s == tsGameStartFade || s == tsOptionsFadeOut || s == tsMissionsFade)
        drawCard();
    if (t.eraseMode)
        for (labels::Label& line : l.eraseLines) labels::draw(&line);
    // The notice once its list has faded in (it is drawn opaque), and while
    // the options fade away to another screen.
    if ((t.notice == kNoticeMain && s == tsMenu) ||
        (t.notice == kNoticeOptions && (s == tsOptions || s == tsFadingOut)))
        labels::draw(&l.notice);
    if (t.blackoutOneFrame) t.blackout = t.blackoutOneFrame = false;
    scenes::pda::widget_statbox::draw(&t.statbox);
    // drawScene writes the display shadow after this draw: line 0's layers.
    drune::scenes::display = lineDisplay(0);
}

}  // namespace scenes::newtitle::look

namespace scenes::newtitle {

void drawMpTitleDeduvers(Vec2i first, Vec2i second, int priority) {
    if (!vars) return;
    // The first figure decides for both: if it is outside -32..319 by -32..179, neither is drawn.
    // The unsigned comparison covers both ends of each range.
    if (static_cast<uint32_t>(first.x + 32) >= 352 || static_cast<uint32_t>(first.y + 32) >= 212) return;
    // Takes the sprite by value, so the card's own figures keep their priority.
    const auto withPriority = [priority](OBJ_ATTR o) {
        o.attr2 = (o.attr2 & ~(3u << 11)) | static_cast<uint32_t>(priority & 3) << 11;
        return o;
    };
    if (!scenes::pda::parts::put(withPriority(vars->look.figures[0].obj), first.x, first.y)) return;
    scenes::pda::parts::put(withPriority(vars->look.figures[1].obj), second.x, second.y);
}

}  // namespace scenes::newtitle
