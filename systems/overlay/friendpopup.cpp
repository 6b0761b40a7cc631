/*
 * Runs the friend card popup as a state machine: open resets it, show starts the drop, and update
 * carries out one state a frame until the card has gone and the completion runs. Story mode adds a
 * strip with the friend count and waits for a key press; browse mode adds side panels and steps
 * through the unlocked list. movement and slideIndex say how the card travels, and pendingAction
 * what carryOut does once it is out. draw turns what update left into scroll positions, the split
 * between card and strip, and sprites.
 */
#include "systems/overlay/friendpopup.h"

#include <algorithm>
#include <cstring>

#include "drune/anims.h"
#include "drune/audio/sounds.h"
#include "drune/fonts.h"
#include "drune/lib/rluncompvram.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/shared/langs.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "friends.h"
#include "gameinput.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/irq.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/posprintf.h"
#include "korri/tte/writer.h"
#include "savedata.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/overlay/dialogue.h"
#include "systems/overlay/friendcard.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/overlay/split_layout.h"
#include "systems/uibuttons.h"

namespace systems::overlay::friendpopup {

// open and close reset the popup member. friendOrd lies outside it and outlives both, so setFriend
// can choose the friend before the popup is opened.
constinit State state;

namespace {

namespace oc = overlaycommon;
namespace parts = scenes::pda::parts;
namespace tiles = korri::kit::obj_tile_manager;
namespace pal = korri::kit::pal_manager;
namespace gfx = korri::graphics;
namespace bgs = korri::backgrounds;
namespace fader = drune::systems::fader;
namespace langs = shared::langs;
namespace split = split_layout;
using namespace card;  // the card's layer: its pictures, texts and what they share with the popup

constexpr int kCardRow = 4;    // map rows 4..13
constexpr int kStripRow = 14;  // map rows 14..18
constexpr int kCardBank = 13;
constexpr int kStripBank = 14;
// The card picture's middle row on the screen, from the popup's y (the
// card's row 61, in its scene).
constexpr int kPictureCentreY = 93;
constexpr uint16_t kLayerControl = 1u << 14 | kScreenBlock << 8 | 2u << 2;  // 64 x 32, char block 2, priority 0
constexpr uint16_t kShowBg0 = 0x0100;
constexpr int kCycleFrames = 8;


// Card x offsets of the sideways movements, step by step (added for the
// moves from the right and to the left, taken away for the others).
constexpr int64_t kSlideIn[6] = {41, 4, 2, 0, -1, 0};
// Offsets count from kCardX and do not add up: leaving to the left puts the card at kCardX - 1,
// then - 3, then - 41. step and arrived use the table lengths 6 and 3 as plain numbers, so a
// change of length must be made there too.
constexpr int64_t kSlideOut[3] = {-1, -3, -41};

constexpr int32_t kScrollSound = 65, kNewestSound = 66, kCardSound = 169, kLiftSound = 167;

// The browse panels (the scorecards app's tabs): caps, pieces and arrows.
constexpr int kPanelTop = 51, kPanelMiddle = 59, kPanelMiddle2 = 75, kPanelArrow = 65, kPanelBottom = 91;
// The right-hand pieces are 16 wide and end at the screen edge, 304 + 16 = 320; the 8-wide arrow
// sits 4 further in, from 308 to 315.
constexpr int kRightX = 304, kRightArrowX = 308, kArrowInset = 4;
constexpr uint32_t kFlipH = 1u << 12;


void setDisplay(uint16_t bits, bool on) {
    drune::scenes::display = static_cast<uint16_t>(on ? drune::scenes::display | bits : drune::scenes::display & ~bits);
}

Popup& p() { return state.popup; }

// True in the one frame where the key's bit is set now and was clear before, so a key still held
// from earlier does not dismiss the card.
bool newlyPressed(gameinput::GameKey key) {
    const gameinput::PlayerControls& c = gameinput::controls[0];
    return ((c.keysNow & ~c.keysBefore) >> key) & 1;
}

int friendCountMade() { return static_cast<int>(savedata::unlockedFriends.count); }
bool hasPrevious() { return state.unlockedFriendIndex > 0; }
bool hasNext() { return state.unlockedFriendIndex < friendCountMade() - 1; }
// The id at the current list index, or -1 while no friend has been made. The clamp keeps the
// lookup inside the list if the index no longer fits it.
int shownFriend() {
    const int n = friendCountMade();
    if (n <= 0) return -1;
    return savedata::unlockedFriends.ids[std::clamp<int>(state.unlockedFriendIndex, 0, n - 1)];
}

// ---------------------------------------------------------------- sprites

uint64_t fadeBits() {
    // Background banks take bits 0 to 15 and sprite banks bits 16 to 31, so a portrait in sprite
    // bank 3 sets bit 19. The result follows the banks held at this moment: exclusions must be
    // dropped before a bank is released or taken, and set again afterwards, or a stale bit stays
    // behind.
    uint64_t bits = uint64_t{1} << kCardBank | uint64_t{1} << kStripBank | uint64_t{1} << kRainbowBank;
    for (const CardSprite* s : {&p().portrait, &p().picture, &p().extra})
        if (s->bank >= 0) bits |= uint64_t{1} << (16 + s->bank);
    if (p().panelBank >= 0) bits |= uint64_t{1} << (16 + p().panelBank);
    return bits;
}

void exclude(bool on) {
    if (on) {
        fader::fadeExclusions |= fadeBits();
    } else if (p().excluded) {
        // Cleared only when this popup set them, so closing before a card was shown leaves the
        // exclusions of others as they are.
        fader::fadeExclusions &= ~fadeBits();
    }
    p().excluded = on;
}

int tilesOf(const gfx::GfxData& g) { return std::max(1, static_cast<int>(g.frameSize / 8)); }
// The alignment as a power of two, capped at 6: 16 tiles give 4, and 64 or more give 6. Fewer than
// 4 tiles give 0.
int alignOf(int count) { return count >= 64 ? 6 : count >= 32 ? 5 : count >= 16 ? 4 : count >= 8 ? 3 : count >= 4 ? 2 : 0; }

// Overwrites the slot without freeing it, so the caller must have emptied it with freeSprite
// first. frame starts at -1 so that the first copyFrameOf does copy its tiles.
void takeSprite(CardSprite& s, uint16_t graphic) {
    const gfx::GfxData& g = gfx::staticGfxData[graphic];
    const int count = tilesOf(g);
    s.graphic = graphic;
    s.tile = tiles::allocObjTiles(count, alignOf(count));
    s.bank = parts::acquirePal(graphic);
    s.frame = -1;
    // sizeCode holds the shape in its upper bits and the size in the lower two: code 2 is shape 0
    // (square) with size 2, a 32 x 32 sprite.
    s.obj = parts::makeObj(static_cast<uint32_t>(g.sizeCode >> 2) << 14, g.sizeCode & 3u, s.tile, s.bank, 0);
}

void freeSprite(CardSprite& s) {
    // A negative tile marks an empty slot, so cards without a picture or an extra pass through
    // here unchanged. The palette is released by graphic, which must happen before the slot is
    // reset.
    if (s.tile < 0) return;
    tiles::freeObjTiles(s.tile);
    parts::releasePal(s.graphic);
    s = {};
}

void copyFrameOf(CardSprite& s, int frame) {
    // Tiles are copied when the frame number changes, not once per drawn frame. A number outside
    // the graphic's range leaves the previous image in place.
    if (s.tile < 0 || frame == s.frame) return;
    const gfx::GfxData& g = gfx::staticGfxData[s.graphic];
    if (frame < 0 || frame >= g.frameCount) return;
    parts::copyFrame(s.tile, s.graphic, frame);
    s.frame = frame;
}

void freeCardSprites() {
    Popup& a = p();
    const bool wasExcluded = a.excluded;
    // The exclusion bits are taken off while the old banks are still known, then set again below
    // for the banks that remain.
    if (wasExcluded) exclude(false);
    freeSprite(a.portrait);
    freeSprite(a.picture);
    freeSprite(a.extra);
    a.cardSpritesLoaded = false;
    a.cardSpritesShown = false;
    a.portraitAnim = a.pictureAnim = nullptr;
    if (wasExcluded) exclude(true);
}

void restartAnim(const drune::anims::AnimData* anim, int64_t& timer, int64_t& frame) {
    frame = 0;
    // The timer starts one above the first frame's duration, so a duration of 8 gives 9. A missing
    // or empty animation gets 1, which advance then leaves untouched.
    timer = anim && anim->count > 0 ? drune::anims::duration(anim->frames[0]) + 1 : 1;
}

int animFrame(const drune::anims::AnimData* anim, int64_t frame) {
    if (!anim || anim->count <= 0) return 0;
    return drune::anims::frameNumber(anim->frames[std::clamp<int64_t>(frame, 0, anim->count - 1)]);
}

void advance(const drune::anims::AnimData* anim, int64_t& timer, int64_t& frame) {
    if (!anim || anim->count <= 0) return;
    drune::anims::AnimState s{anim, timer, frame};
    drune::anims::update(s);
    timer = s.timer;
    frame = s.frame;
}

// Expects empty sprite slots; loadCard frees them just before. A picture, animation or extra of 0
// means the friend has none, and an avatar outside the list falls back to speaker 0.
void loadCardSprites(int id) {
    Popup& a = p();
    const friends::FriendData& f = friends::friendData[id];
    const dialogue::AvatarData& avatar = dialogue::avatarList[f.avatar < dialogue::kSpeakerCount ? f.avatar : 0];
    const bool wasExcluded = a.excluded;
    if (wasExcluded) exclude(false);
    takeSprite(a.portrait, avatar.graphic);
    a.portraitAnim = &zudoAnimData[avatar.animation];
    restartAnim(a.portraitAnim, a.portraitTimer, a.portraitFrame);
    if (f.cardPicture != 0) {
        takeSprite(a.picture, f.cardPicture);
        a.pictureAnim = f.pictureAnim != 0 ? &zudoAnimData[f.pictureAnim] : nullptr;
        restartAnim(a.pictureAnim, a.pictureTimer, a.pictureFrame);
    }
    if (f.extraGraphic != 0) {
        takeSprite(a.extra, f.extraGraphic);
        a.extraX = f.extraX;
        a.extraY = f.extraY;
    }
    a.cardSpritesLoaded = true;
    if (wasExcluded) exclude(true);
    // The first frames are copied already here because the sprites become visible a state later,
    // in showCard. A slot without tiles is skipped by copyFrameOf.
    copyFrameOf(a.portrait, animFrame(a.portraitAnim, a.portraitFrame));
    copyFrameOf(a.picture, animFrame(a.pictureAnim, a.pictureFrame));
    copyFrameOf(a.extra, 0);
}

// ---------------------------------------------------------------- panels

int panelX(int entry, int64_t offset) {
    // Entries 0 to 4 are the left panel and 5 to 9 its mirror image, so one offset moves both
    // sides outwards. At offset -6 the left pieces stand at -6 with the arrow at -2, the right
    // pieces at 310 with the arrow at 314.
    const int o = static_cast<int>(offset);
    switch (entry) {
        case 0: return o + kArrowInset;
        case 5: return kRightArrowX - o;
        default: return entry >= 5 ? kRightX - o : o;
    }
}

void loadPanels() {
    Popup& a = p();
    if (a.panelLoaded) return;
    a.panelBank = parts::acquirePal(gfx::gfxScorecardTabArrow);
    a.panelTiles[0] = tiles::allocObjTiles(4, 2);
    a.panelTiles[1] = tiles::allocObjTiles(4, 2);
    a.panelTiles[2] = tiles::allocObjTiles(4, 2);
    parts::copyImage(a.panelTiles[0], gfx::gfxScorecardTabArrow, 0, 128);
    parts::copyImage(a.panelTiles[1], gfx::gfxScorecardTabEnd, 0, 128);
    parts::copyImage(a.panelTiles[2], gfx::gfxScorecardTabMiddle, 0, 128);
    const int bank = a.panelBank;
    // Per side, front to back: arrow, bottom cap, lower piece, upper piece, top cap.
    const OBJ_ATTR top = parts::makeObj(parts::kWide, 0, a.panelTiles[1], bank, 0);
    // Each cap is two tiles wide and one high, so the end graphic's four tiles hold the top cap
    // first and the bottom cap from tile 2 on.
    const OBJ_ATTR bottom = parts::makeObj(parts::kWide, 0, a.panelTiles[1] + 2, bank, 0);
    const OBJ_ATTR middle = parts::makeObj(parts::kSquare, 1, a.panelTiles[2], bank, 0);
    const OBJ_ATTR arrow = parts::makeObj(parts::kTall, 0, a.panelTiles[0], bank, 0);
    const OBJ_ATTR pieces[5] = {arrow, bottom, middle, middle, top};
    const int ys[5] = {kPanelArrow, kPanelBottom, kPanelMiddle2, kPanelMiddle, kPanelTop};
    for (int e = 0; e < 10; ++e) {
        OBJ_ATTR o = pieces[e % 5];
        o.attr0 = parts::withHigh(o.attr0, ys[e % 5]);
        if (e >= 5) o.attr1 |= kFlipH;
        a.panel[e] = o;
    }
    a.panelOffset = kPanelHidden;
    a.panelLoaded = true;
}

void freePanels() {
    Popup& a = p();
    if (!a.panelLoaded) return;
    const bool wasExcluded = a.excluded;
    if (wasExcluded) exclude(false);
    parts::releasePal(gfx::gfxScorecardTabArrow);
    for (int& t : a.panelTiles) {
        tiles::freeObjTiles(t);
        t = -1;
    }
    a.panelBank = -1;
    a.panelLoaded = false;
    if (wasExcluded) exclude(true);
}

// The arrows' frames (1 at the first or last friend) and the panels' x.
void placePanels() {
    Popup& a = p();
    if (!a.panelLoaded) return;
    // The panels come out while the popup waits for input and go back in when it lifts out. During
    // a step from card to card neither branch applies and they stay where they are.
    const bool leaving = (state.popupState == psLeaving && state.movement == mvLiftOut) || state.popupState == psDone;
    if (state.popupState == psWaiting) {
        a.panelOffset = std::min<int64_t>(a.panelOffset + 2, 0);
    } else if (leaving && a.panelOffset >= kPanelHidden + 1) {
        a.panelOffset -= 2;
    }
    // Replaces just the tile number and keeps the priority and palette bits above it. Arrow frames
    // are two tiles each, hence the + 2 for the second one.
    const auto setTile = [](OBJ_ATTR& o, int tile) { o.attr2 = (o.attr2 & ~0x7FFu) | static_cast<uint32_t>(tile & 0x7FF); };
    setTile(a.panel[0], a.panelTiles[0] + (hasPrevious() ? 0 : 2));
    setTile(a.panel[5], a.panelTiles[0] + (hasNext() ? 0 : 2));
    for (int e = 0; e < 10; ++e) a.panel[e].attr1 = parts::withHigh(a.panel[e].attr1, panelX(e, a.panelOffset));
}

// ---------------------------------------------------------------- motion

bool arrived() {
    // In browse mode there is no strip to wait for, so the card's own position decides. Without a
    // movement the answer is true, which lets step run harmlessly on a card that is already in
    // place.
    const Popup& a = p();
    switch (state.movement) {
        case mvDropIn: return a.cardYOffset == 0 && (a.browseMode || a.stripTop == kStripShown);
        case mvLiftOut: return a.cardYOffset == kCardHiddenY && (a.browseMode || a.stripTop == kStripHidden);
        case mvInFromRight: case mvInFromLeft: return state.slideIndex >= 6;
        case mvOutToLeft: case mvOutToRight: return state.slideIndex >= 3;
        default: return true;
    }
}

// Moves v by at most step and stops exactly on the target: from 3 towards 0 by 5 gives 0, not -2.
// arrived compares with ==, so an overshoot would keep the movement from ending.
int64_t towards(int64_t v, int64_t target, int64_t step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

// One step of the current movement; true once it has ended.
bool step() {
    Popup& a = p();
    switch (state.movement) {
        case mvDropIn:
            // The speed drops before it is used: from show's 17 the card moves 16, 15, 14 and so
            // on, and no slower than 2 a frame, so it brakes as it lands.
            if (a.dropSpeed > 2) --a.dropSpeed;
            a.cardYOffset = std::min<int64_t>(a.cardYOffset + a.dropSpeed, 0);
            a.stripTop = towards(a.stripTop, kStripShown, 5);
            break;
        case mvLiftOut:
            a.cardYOffset = towards(a.cardYOffset, kCardHiddenY, 18);
            a.stripTop = towards(a.stripTop, kStripHidden, 5);
            break;
        case mvInFromRight:
        case mvInFromLeft:
            if (state.slideIndex < 6) {
                const int64_t d = kSlideIn[state.slideIndex++];
                a.cardX = kCardX + (state.movement == mvInFromRight ? d : -d);
            }
            break;
        case mvOutToLeft:
        case mvOutToRight:
            if (state.slideIndex < 3) {
                const int64_t d = kSlideOut[state.slideIndex++];
                a.cardX = kCardX + (state.movement == mvOutToLeft ? d : -d);
            }
            break;
        default:
            break;
    }
    // Tested after moving, so the frame that reaches the end also ends the movement, and the
    // caller can go on to the next state without a frame's pause.
    if (!arrived()) return false;
    state.movement = mvNone;
    return true;
}

bool moving() { return state.movement != mvNone; }

void sound(int32_t id) { drune::audio::playSound(id, 1024, 256, 128); }

void startLift() {
    state.movement = mvLiftOut;
    state.pendingAction = paFinish;
    state.popupState = psLeaving;
}

// A step left or right: the card slides out, the next one in after it.
void scroll(bool left) {
    // scrollSteps counts the run of steps in one direction, negative for left; turning round
    // starts it again at -1 or 1. hurry reads it to speed up a long hold.
    Popup& a = p();
    sound(kScrollSound);
    if (left)
        a.scrollSteps = a.scrollSteps < 0 ? a.scrollSteps - 1 : -1;
    else
        a.scrollSteps = a.scrollSteps > 0 ? a.scrollSteps + 1 : 1;
    state.slideIndex = 0;
    state.movement = left ? mvOutToRight : mvOutToLeft;
    state.pendingAction = left ? paPrevious : paNext;
    state.popupState = psLeaving;
}

bool leftHeld() { return gameinput::menukeyIsDown(korri::input::kiLeft, 0); }
bool rightHeld() { return gameinput::menukeyIsDown(korri::input::kiRight, 0); }

// Held on through the cards: true when the next slide started at once.
bool hurry(int64_t threshold, bool checkIndex) {
    // The longer the run, the earlier a slide-in is cut short. psMoving begins with slideIndex at
    // 3, and the test needs it below the run's length minus 4, so cutting starts at 8 steps (3 <
    // 4). From 16 steps on, psArriving's call with threshold 15 skips the rest of the slide
    // altogether.
    const int64_t steps = p().scrollSteps;
    const bool room = !checkIndex || state.slideIndex < (steps < 0 ? -steps : steps) - 4;
    if (leftHeld() && hasPrevious() && steps < -threshold && room) {
        scroll(true);
        return true;
    }
    if (rightHeld() && hasNext() && steps > threshold && room) {
        scroll(false);
        return true;
    }
    return false;
}

void input() {
    Popup& a = p();
    // A request from hide is looked at here, thus in psWaiting, so a card that is still arriving
    // finishes its movement before it lifts.
    if (a.hideRequest) {
        startLift();
        if (!a.browseMode) sound(kLiftSound);
        return;
    }
    if (a.storyMode) {
        if (newlyPressed(gameinput::gkPause) || newlyPressed(gameinput::gkConfirm) ||
            newlyPressed(gameinput::gkCancel)) {
            startLift();
            if (!a.browseMode) sound(kLiftSound);
        }
        return;
    }
    if (!a.browseMode) return;
    if (leftHeld() && hasPrevious()) {
        scroll(true);
    } else if (rightHeld() && hasNext()) {
        scroll(false);
    } else if (newlyPressed(gameinput::gkLook) && hasPrevious()) {
        sound(kScrollSound);
        state.slideIndex = 0;
        state.movement = mvOutToRight;
        state.pendingAction = paFirst;
        state.popupState = psLeaving;
    } else if (newlyPressed(gameinput::gkCharge) && hasNext()) {
        sound(kScrollSound);
        state.slideIndex = 0;
        state.movement = mvOutToRight;
        state.pendingAction = paLast;
        state.popupState = psLeaving;
    } else {
        // Reached when nothing was pressed or held that can move the list, at either end as well,
        // so the next hold starts at the slow pace again.
        a.scrollSteps = 0;
    }
}

void hideCardSprites() { p().cardSpritesShown = false; }

void carryOut() {
    // Called once the old card is off its place. The steps clamp the index to 0..last, and with an
    // empty list last is 0, not -1.
    const int last = std::max(friendCountMade() - 1, 0);
    int16_t& i = state.unlockedFriendIndex;
    uint8_t slideIn = mvNone;
    switch (state.pendingAction) {
        case paFinish:
            setDisplay(kShowBg0, false);
            hideCardSprites();
            freeCardSprites();
            state.popupState = psDone;
            return;
        case paNext: i = static_cast<int16_t>(std::min(i + 1, last)); slideIn = mvInFromRight; break;
        case paPrevious: i = static_cast<int16_t>(std::max(i - 1, 0)); slideIn = mvInFromLeft; break;
        case paFirst: i = 0; slideIn = mvInFromRight; break;
        case paLast: i = static_cast<int16_t>(last); slideIn = mvInFromLeft; break;
        default: return;
    }
    state.movement = slideIn;
    state.slideIndex = 0;
    state.pendingAction = paNone;
    hideCardSprites();
    state.popupState = psLoadCard;
}

void finish() {
    // onComplete is cleared before the call because the completion may itself call close or show:
    // close comes back through here and would run it again, and show may store a new one that must
    // survive. psDone can also call this on later frames without effect.
    if (Proc done = state.onComplete) {
        state.onComplete = nullptr;
        done();
    }
}

// ---------------------------------------------------------------- building

void clearLayer() {
    setDisplay(kShowBg0, false);
    // The layer is off while the shared blank tile is zeroed and both 32 x 32 halves of the map,
    // 0x800 cells in total, are pointed at it.
    std::memset(oc::textTileBase() + kClearTile * kTileBytes, 0, kTileBytes);
    std::fill(screenBlocks(), screenBlocks() + 0x800, static_cast<uint16_t>(kClearTile));
    loadPalette(bgs::bgRainbowTextPalette, kRainbowBank);
}

void findFriend() {
    // Turns friendOrd into an index in the refreshed list. A friend that is not in it leaves the
    // index at 0, so the first unlocked one is shown.
    savedata::updateUnlockedFriends();
    state.unlockedFriendIndex = 0;
    for (int k = 0; k < friendCountMade(); ++k)
        if (savedata::unlockedFriends.ids[k] == state.friendOrd) state.unlockedFriendIndex = static_cast<int16_t>(k);
}

void buildStrip() {
    // The strip's first tile lands on kClearTile itself, which the map's empty cells use too, so
    // that tile of the picture has to be blank.
    loadTiles(bgs::bgFriendCounter, kClearTile);
    copyMap(bgs::bgFriendCounter, kStripRow, kClearTile, [](int) { return kStripBank; });
    loadPalette(bgs::bgFriendCounter, kStripBank);
    writeStrip();
    state.cardFirstTile = kStoryFirstTile;
}

void loadCard(int id) {
    setDisplay(kShowBg0, false);
    // The banner's cells begin at map row 2, above the card's row 4, so copying the next card's
    // map would not remove them.
    if (p().rainbowTilesInUse) clearBanner();
    const uint16_t bg = friends::friendData[id].cardBackground;
    // The picture's tiles are loaded afresh for each card because writeCard draws the texts into
    // them. The banner's tiles start right behind, at nextTile.
    const int count = loadTiles(bg, state.cardFirstTile);
    state.nextTile = state.cardFirstTile + count;
    // The card's own bank 0 shows in bank 13.
    copyMap(bg, kCardRow, state.cardFirstTile, [](int bank) { return bank - 3; });
    loadPalette(bg, kCardBank);
    freeCardSprites();
    loadCardSprites(id);
}

void showCard(int id) {
    writeCard(id);
    korriMem()->reg16(hw::reg::BG0CNT) = kLayerControl;
    setDisplay(kShowBg0, true);
    if (id == state.newestFriendOrd) writeBanner(state.nextTile);
    p().cardSpritesShown = true;
    // Sprite banks are held by now, so they are included. On later cards the exclusion is already
    // on and loadCardSprites has renewed it.
    if (!p().excluded) exclude(true);
}

void runState() {
    Popup& a = p();
    switch (state.popupState) {
        case psClearing:
            clearLayer();
            if (a.browseMode) loadPanels();
            state.popupState = psFinding;
            break;
        case psFinding:
            findFriend();
            // With an empty list the popup waits with nothing on screen, which still lets hide or
            // a key take it through the normal way out.
            if (shownFriend() < 0) {  // no friend made: nothing to show
                state.movement = mvNone;
                state.pendingAction = paNone;
                state.popupState = psWaiting;
                break;
            }
            state.popupState = a.storyMode ? psStrip : psLoadCard;
            break;
        case psStrip:
            buildStrip();
            state.popupState = psLoadCard;
            break;
        case psLoadCard:
            loadCard(shownFriend());
            // The movement runs on while the card is built with its layer off. A card from the
            // right uses up offset 41 here and first appears at 4, after psWriteCard's step.
            step();
            state.popupState = psWriteCard;
            break;
        case psWriteCard:
            showCard(shownFriend());
            step();
            state.popupState = psArriving;
            break;
        case psArriving:
            if (hurry(15, false)) break;
            step();
            // Sounds once per drop, in the one frame spent here. A card swapped by setFriend while
            // waiting has no movement and stays silent.
            if (state.movement == mvDropIn && !a.browseMode)
                sound(shownFriend() == state.newestFriendOrd ? kNewestSound : kCardSound);
            state.popupState = psMoving;
            break;
        case psMoving:
            if (moving()) {
                if (hurry(4, true)) break;
                step();
            }
            if (!moving() && state.pendingAction == paNone) state.popupState = psWaiting;
            break;
        case psWaiting:
            input();
            break;
        case psLeaving:
            // The frame that completes the way out also carries out the pending action, so the
            // next card is loaded in the following frame.
            if (step()) carryOut();
            break;
        case psDone:
            finish();
            break;
        default:
            break;
    }
}

void installSplit() {
    // draw calls this each frame in story mode; the flag makes it a one-time action. While the
    // override is set, the HBlank slot belongs to someone else, so it is neither taken here nor
    // cleared in removeSplit.
    if (p().splitHandlerInstalled || state.friendCardStatIrqOverride) return;
    korri::irq::put(korri::irq::iiHBlank, split::hblank);
    p().splitHandlerInstalled = true;
}

void removeSplit() {
    if (!p().splitHandlerInstalled) return;
    if (!state.friendCardStatIrqOverride) korri::irq::del(korri::irq::iiHBlank);
    p().splitHandlerInstalled = false;
}

void putSprite(const CardSprite& s, int x, int y) {
    if (s.tile < 0) return;
    const gfx::GfxData& g = gfx::staticGfxData[s.graphic];
    // Leaves out sprites wholly outside the 320 x 180 screen, as happens while the card slides or
    // drops.
    if (x + g.width <= 0 || x >= 320 || y + g.height <= 0 || y >= 180) return;
    parts::put(s.obj, x, y);
}

}  // namespace

void open(bool storyMode, bool browseMode) {
    // Closing the old popup first releases its tiles and banks, which the reset below would
    // forget, and runs its completion.
    if (state.exists) close();
    state.exists = true;
    state.popup = {};
    state.popup.storyMode = storyMode;
    state.popup.browseMode = browseMode;
    state.popupState = psIdle;
    state.slideIndex = 0;
    state.movement = mvNone;
    state.pendingAction = paNone;
    state.cardFirstTile = storyMode ? kStoryFirstTile : kBrowseFirstTile;
    state.nextTile = state.cardFirstTile;
    state.onComplete = nullptr;
}

void show(Proc completion) {
    // Needs a preceding open. A completion still stored from an earlier show is replaced without
    // being run.
    if (!state.exists) return;
    state.popupState = psClearing;
    state.movement = mvDropIn;
    p().cardYOffset = kCardHiddenY;
    p().dropSpeed = 17;
    state.pendingAction = paNone;
    setDisplay(kShowBg0, false);
    state.onComplete = completion;
}

void setFriend(uint8_t friendId, bool newFriend) {
    if (friendId >= kFriendTotal) {
        korri::logf("friend card: no friend %u", static_cast<unsigned>(friendId));
        return;
    }
    state.friendOrd = friendId;
    // Goes back to psClearing because findFriend is what turns the new id into a list index.
    // movement is not touched, so a waiting card is replaced in place without dropping in again.
    if (state.exists && state.popupState >= psStrip && state.popupState <= psWaiting) state.popupState = psClearing;
    if (newFriend) state.newestFriendOrd = friendId;
}

void hide() {
    if (state.exists) p().hideRequest = true;
}

void close() {
    state.newestFriendOrd = -1;
    if (state.exists) {
        Popup& a = p();
        if (a.rainbowTilesInUse) clearBanner();
        // The order matters: fadeBits reads the banks that the next two calls release, and
        // removeSplit reads a flag that the reset of popup wipes.
        exclude(false);
        freeCardSprites();
        freePanels();
        removeSplit();
        if (state.popupState >= psLoadCard && state.popupState <= psLeaving) setDisplay(kShowBg0, false);
        state.popup = {};
        state.exists = false;
    }
    state.popupState = psIdle;
    state.movement = mvNone;
    // Comes last, when exists is already false and the state is idle, so a completion that opens
    // the popup again is not undone by this function.
    finish();
}

void update() {
    if (!state.exists) return;
    runState();
    // Runs after runState so that the arrows already match an index changed in this frame.
    placePanels();
    if (++state.frameCounter % kCycleFrames == 0) oc::rotateRainbowColours(bgBank(kRainbowBank));
    Popup& a = p();
    if (a.cardSpritesShown) {
        advance(a.portraitAnim, a.portraitTimer, a.portraitFrame);
        advance(a.pictureAnim, a.pictureTimer, a.pictureFrame);
    }
}

void draw() {
    if (!state.exists) return;
    if (state.popupState < psLoadCard || state.popupState > psLeaving) return;
    Popup& a = p();
    const int x = static_cast<int>(a.cardX), y = static_cast<int>(a.cardYOffset);
    split::upperBgBottom = y + 112;
    split::upperBgPoint = {static_cast<int16_t>(-x), static_cast<int16_t>(-y)};
    if (a.storyMode) {
        split::lowerBgTop = a.stripTop;
        split::lowerBgPoint = {0, static_cast<int16_t>(kStripRow * 8 - a.stripTop)};
        a.splitApplied = true;
        installSplit();
        systems::uibuttons::drawConfirmIcon(187, static_cast<int32_t>(a.stripTop + 17), 1, 0);
    }
    hw::SharedHardwareBlock* mem = korriMem();
    // Scroll registers say which map pixel is at the screen's corner, so moving the card right or
    // down takes negative values.
    mem->reg16(hw::reg::BG0HOFS) = static_cast<uint16_t>(-x);
    mem->reg16(hw::reg::BG0VOFS) = static_cast<uint16_t>(-y);
    if (a.cardSpritesShown) {
        copyFrameOf(a.portrait, animFrame(a.portraitAnim, a.portraitFrame));
        copyFrameOf(a.picture, animFrame(a.pictureAnim, a.pictureFrame));
        putSprite(a.portrait, x + 49, y + 47);
        if (a.picture.tile >= 0) {
            const gfx::GfxData& g = gfx::staticGfxData[a.picture.graphic];
            const int px = x + 179 - g.width / 2;
            const int py = y + kPictureCentreY - g.height / 2 - (g.height > 32 ? 15 : 0);
            if (a.extra.tile >= 0) putSprite(a.extra, px + a.extraX, py + a.extraY);
            putSprite(a.picture, px, py);
        }
    }
    // The ten entries are taken as one block so that their front-to-back order holds, or left out
    // together if there is no room. With a single friend there is nowhere to step, so no panels
    // are drawn.
    if (a.browseMode && a.panelLoaded && a.panelOffset >= kPanelHidden + 1 && friendCountMade() > 1 &&
        drune::objs::objNum >= 10) {
        OBJ_ATTR* oam = korri::kit::oamMem() + drune::objs::objAlloc(10);
        for (int i = 0; i < 10; ++i) oam[i] = a.panel[i];
    }
}

// Set by the first story-mode draw and kept until the popup is reset, even if the override kept
// the handler from being installed.
bool getFriendCardStatIrqApplied() { return state.exists && state.popup.splitApplied; }

// Puts the defaults back without releasing tiles, palettes or the handler; that is the work of
// close.
void moduleInit() { state = {}; }
WENDLE_MODULE(370, systems_overlay_friendpopup, moduleInit)
WENDLE_MODULE_STATE(systems_overlay_friendpopup, state)

}  // namespace systems::overlay::friendpopup
