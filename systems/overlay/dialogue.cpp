/*
 * Runs the dialogue box that slides up from the bottom edge with a speaker's portrait and name,
 * then reveals a line piece by piece with talk sounds. A state machine in update() sets the order:
 * the build steps load the picture, map and text surfaces, then the box waits hidden, slides in,
 * stays shown and slides out. The other calls mostly set flags and positions in the shared state
 * that update() acts on later. The line is read from utils::commonTextBuffer, so it has to stay
 * there until its reveal ends. draw() turns the same state into scroll registers and sprites.
 */
#include "systems/overlay/dialogue.h"

#include <algorithm>
#include <cstring>

#include "drune/anims.h"
#include "drune/audio/sounds.h"
#include "drune/fonts.h"
#include "drune/lib/rluncompvram.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/shared/langs.h"
#include "drune/shared/utf8.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/tte/writer.h"
#include "korri/utils.h"
#include "savedata.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/overlay_links.h"
#include "systems/uibuttons.h"
#include "wendle/utils.h"

namespace systems::overlay::dialogue {

State state;

// Indexed by language. The entries at 3 and 4 use slower timing and restart the talk sound for
// each sounding character. language() maps a value of 8 or more to entry 0, so the index stays in
// range.
const std::array<DialogueParams, 8> dialogueParams = {{
    {2, 4, 0}, {2, 4, 0}, {2, 4, 0}, {5, 7, 1}, {5, 7, 1}, {2, 4, 0}, {2, 4, 0}, {2, 4, 0},
}};

// Looked up after a code has been found in punctuationRunes, so a code added here has to be in
// that list too or it has no effect. The eight codes here are in both.
const std::array<uint16_t, 8> punctuationRunesLongPause = {10, 63, 46, 33, 1989, 483, 545, 847};
const std::array<uint16_t, 30> punctuationRunes = {32,  10,   63,   46,  45,  33,  294, 44,  1989, 127,
                                                   566, 481,  847,  1085, 1086, 545, 588, 591, 557,  58,
                                                   59,  91,   93,   40,  41,  482, 483, 295, 296,  477};
// Tested before the punctuation list: these codes neither stop the current talk sound nor start a
// new one, and they leave the normal interval in place.
const std::array<uint16_t, 22> silentRunes = {1665, 293, 253, 173, 287, 174, 175, 176, 177, 178, 179,
                                              180,  181, 207, 254, 255, 256, 257, 258, 259, 260, 261};

namespace {

namespace oc = systems::overlay::overlaycommon;
namespace ub = systems::uibuttons;
namespace fader = drune::systems::fader;
using oc::PixelRect;

constexpr uint16_t kDisplayBg0 = 0x0100;
constexpr int kTextBank = 13;
constexpr int kSecondBank = 14;
// The size and block numbers here have to agree with screenMap() and oc::textTileBase(), which
// address the same memory directly.
constexpr uint16_t kBgControl = 1u << 14 | 2u << 2 | 4u << 8;  // 64 x 32 map, char block 2, screen block 4
constexpr int kScreenBlockEntries = 0x400;
constexpr int kMapEntries = 2 * kScreenBlockEntries;  // screen blocks 4 and 5
constexpr int kBoxWidth = 32;                          // tiles
constexpr int kBoxHeight = 7;
constexpr int kPortraitTiles = 16;
constexpr int kPortraitY = 3;  // below popupY
// The advance key's icon stands on the box's top edge, at the corner away
// from the portrait: clear of every row of the text, whatever its length.
constexpr int kButtonY = 127;
// A key's icon stands in its row as tall as the row allows (uibuttons
// kIconInRow): from the first row's top, and a pixel lower in the rows
// after it, two rows clear of the row above and the row below.
constexpr int kKeyIconY = 14;  // below popupY, for the first row
constexpr uint32_t kObjWindowMode = 0x800;
constexpr uint32_t kSize32 = 2u << 14;
constexpr int32_t kPanelSound = 169;
constexpr int32_t kPanelOutSound = 167;
constexpr int32_t kSkipSound = 168;

struct Layout {
    PixelRect mainText;
    int mainCursorX, mainCursorY;
    PixelRect nameTag;
    int nameX, nameY;
    // Screen position of the sprite's left edge. The portrait is 32 pixels wide, so 52 and 236
    // mirror each other across a 320-pixel width: 52 + 32 + 236 = 320.
    int portraitX;
    int buttonX;
    int keyIconX;  // the text's surface on the screen: added to a key's room's left
};
// The text rectangles are in pixels of the box map, which draw() places at screen x 40. The main
// text's left edge, 48, is therefore at screen x 88, the last value here.
constexpr Layout kLeftToRight = {{48, 16, 237, 40}, 0, 0, {48, 0, 176, 16}, 2, 7, 52, 260, 88};
// The mirror of the box above (its panel is 240 pixels wide): the portrait's
// frame on the right, the text and the name ending two pixels before it, the
// name tag growing leftwards from the frame. Its rows are a pixel wider than
// the mirror's, reaching the panel's lit edge, as the translations were
// fitted to 190 pixels.
constexpr Layout kRightToLeft = {{2, 16, 192, 41}, 192, 1, {64, 0, 192, 16}, 126, 7, 236, 44, 40};

uint8_t language() {
    const uint8_t l = getLanguage();
    return l < dialogueParams.size() ? l : 0;
}
bool rtl() { return shared::langs::isRightToLeft(language()); }
const Layout& layout() { return rtl() ? kRightToLeft : kLeftToRight; }
const DialogueParams& params() { return dialogueParams[language()]; }

uint16_t* screenMap() { return korriGetSeMem() + 4 * kScreenBlockEntries; }
uint8_t* boxTiles() { return oc::textTileBase() + kFirstTile * 32; }

// The box picture's map, unpacked when it is stored packed.
uint16_t gBoxMap[kBoxWidth * kBoxHeight];
// A packed map is unpacked again on each call into one shared buffer, so the picture's map may
// hold at most 32 x 7 = 224 entries. An unpacked map is returned directly and may be null, which
// copyBoxMap() checks.
const uint16_t* boxMap() {
    const uint16_t id = rtl() ? kBoxPictureRtl : kBoxPicture;
    const auto& bg = korri::backgrounds::staticBgData[id];
    if (!bg.mapCompression) return korriBgMapData[id];
    drune::lib::rluncompvram::rlUncompVram(korriBgMapData[id], gBoxMap);
    return gBoxMap;
}

void setDisplayBg0(bool on) {
    if (on)
        drune::scenes::display = static_cast<uint16_t>(drune::scenes::display | kDisplayBg0);
    else
        drune::scenes::display = static_cast<uint16_t>(drune::scenes::display & ~kDisplayBg0);
}

// Covers both screen blocks, 2048 entries, with the first box tile in bank 13. loadBoxGraphic()
// places the picture at that same tile, so everything around the box shows the picture's first
// tile.
void fillMap() {
    uint16_t* map = screenMap();
    const uint16_t blank = static_cast<uint16_t>(kFirstTile | kTextBank << 12);
    std::fill(map, map + kMapEntries, blank);
}

// One bit per palette bank that the fader leaves out: background banks are bits 0 to 15 and sprite
// banks follow from bit 16. Sprite bank 3, for example, is bit 19.
uint64_t boxExclusions() { return uint64_t{1} << kTextBank | uint64_t{1} << kSecondBank; }
uint64_t portraitExclusion() { return uint64_t{1} << (16 + (state.portraitBank & 31)); }

// ---------------------------------------------------------------- talk sound

int32_t pick(const int32_t* list, uint64_t count) {
    if (!list || count == 0) return 0;
    return list[korri::utils::randomBelow(static_cast<int32_t>(count))];
}

// Also allows the next sound, even when none is playing. Without that, startTalkSound() would stay
// silent after its first sound.
void stopTalkSound() {
    state.talkAllowed = true;
    if (state.talkSound) {
        drune::audio::cancel(state.talkSound);
        state.talkSound = 0;
    }
}

// Starts one sound and then blocks further ones until stopTalkSound() runs. In languages without a
// restart per character, one sound thus carries on over a run of letters up to the next
// punctuation or backtick.
void startTalkSound() {
    if (!state.talkAllowed) return;
    const AvatarData& a = avatarList[state.speaker];
    state.rate = static_cast<int16_t>(1024 + pick(a.rateOffsets, a.rateOffsetCount));
    state.inflection = static_cast<int16_t>(pick(a.inflections, a.inflectionCount));
    const int32_t sound = pick(a.talkSounds, a.talkSoundCount);
    state.talkSound = drune::audio::playSoundRaw(sound);
    state.talkAllowed = false;
}

template <std::size_t N>
bool contains(const std::array<uint16_t, N>& runes, uint32_t code) {
    // Just the low 16 bits are compared, since the lists hold 16-bit codes.
    const uint16_t low = static_cast<uint16_t>(code & 0xFFFF);
    return std::find(runes.begin(), runes.end(), low) != runes.end();
}

// ---------------------------------------------------------------- portrait

void writeNameTag() {
    const Layout& l = layout();
    tte_set_context(&oc::tcSmall);
    const char* name = drune::translations::getText(state.nameTagText, language());
    state.nameTagWidth = static_cast<int16_t>(tte_get_text_size(name).x);
    if (rtl()) {
        oc::refreshNametagTilesRtl(state.nameTagWidth, kFirstTile);
        tte_set_pos(l.nameX, l.nameY);
        tte_write_rtl(name);
    } else {
        oc::refreshNametagTiles(state.nameTagWidth, kFirstTile);
        tte_set_pos(l.nameX, language() == shared::langs::langChineseSimplified ? l.nameY - 1 : l.nameY);
        tte_write(name);
    }
}

const korri::graphics::GfxData& portraitGraphic() {
    const uint16_t id = avatarList[state.speaker].graphic;
    return korri::graphics::staticGfxData[id < korri::graphics::staticGfxCount ? id : 0];
}

// Sprite attributes are 32-bit words here, with the position in the upper half. Narrowing y to 16
// bits first keeps the lower half, which holds shape and visibility, untouched.
void setPortraitY(int64_t y) {
    state.portraitAttr[0] = (state.portraitAttr[0] & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
}

// Colours, animation and name of the current speaker.
void refreshPortrait() {
    const auto& g = portraitGraphic();
    const int colours = std::min(korri::graphics::colourCountOf(g), 16);
    std::memcpy(korri::kit::pal_manager::colorBuf + korri::kit::pal_manager::kObjPalBase + state.portraitBank * 16,
                korri::graphics::paletteColours(g), static_cast<size_t>(colours) * 2);
    const auto& anim = zudoAnimData[avatarList[state.speaker].animation];
    state.portraitAnim = &anim;
    state.portraitFrame = 0;
    state.portraitTimer = anim.count > 0 ? drune::anims::duration(anim.frames[0]) + 1 : 1;
    writeNameTag();
}

// Tiles and a palette bank are allocated just when the portrait is hidden, so a repeated call, as
// in resume(), refreshes the speaker without taking a second set. Clearing the first attribute is
// what marks the portrait visible and its resources as held.
void showPortrait() {
    if (!portraitVisible()) {
        state.portraitTile = korri::kit::obj_tile_manager::allocObjTiles(kPortraitTiles, 2);
        state.portraitBank = korri::kit::pal_manager::allocObjPal();
        state.portraitAttr[0] = 0;  // square, 16 colours
        state.portraitAttr[1] = kSize32 | static_cast<uint32_t>(static_cast<uint16_t>(layout().portraitX)) << 16;
        state.portraitAttr[2] = static_cast<uint32_t>(state.portraitBank & 31) << 16 |
                                static_cast<uint32_t>(state.portraitTile & 0x7FF);  // priority 0
    }
    refreshPortrait();
}

// The visibility test makes a second call harmless: the tiles and bank are freed once per
// showPortrait(). portraitBank keeps its number afterwards.
void hidePortrait() {
    if (!portraitVisible()) return;
    korri::kit::pal_manager::freeObjPal(state.portraitBank);
    korri::kit::obj_tile_manager::freeObjTiles(state.portraitTile);
    state.portraitAttr[0] = ATTR0_HIDE;
}

void animatePortrait() {
    if (!state.portraitAnim) return;
    drune::anims::AnimState s{state.portraitAnim, state.portraitTimer, state.portraitFrame};
    drune::anims::update(s);
    state.portraitTimer = s.timer;
    state.portraitFrame = s.frame;
}

// ---------------------------------------------------------------- reveal

const char* line() { return utils::commonTextBuffer; }

// Builds the piece at the reveal position: colour markup first (cut at the
// piece's room or the text's end), then one character or a key token's two
// spaces when there is room for it; right to left, a number comes whole, so
// that the writer lays its digits down in reading order. Returns the offset
// of the character within the piece (its length when it holds markup only).
int buildPiece() {
    // Needs the main text context's cursor as the previous piece left it, because a key's place is
    // taken from it. Building and writing must therefore alternate, piece by piece.
    const char* text = line();
    const int end = static_cast<int>(strnlen(text, utils::kCommonTextBufferSize));
    int pos = std::min<int>(state.revealPos, end);
    int n = 0;
    char* out = state.piece;
    constexpr int kRoom = kPieceSize - 1;
    if (pos + 1 < end && text[pos] == '#' && text[pos + 1] == '{') {
        while (pos < end) {
            const char c = text[pos++];
            if (n < kRoom) out[n++] = c;
            if (c == '}') break;
        }
    }
    // A character or token that finds no room behind the markup is not consumed. It goes into the
    // next piece, which starts with an empty buffer.
    const int markup = n;
    if (pos < end) {
        if (const ub::GamekeyString* token = ub::getKeystr(text + pos)) {
            // The key's room, on the row that holds it whole (a row break
            // first where it would not fit); its icon goes over the room,
            // which is recorded by its left edge.
            const TTC* tc = &oc::tcMain;
            const char* spacer = ub::keySpacer(tc->font);
            const int size = static_cast<int>(std::strlen(spacer));
            const int width = ub::keySpacerWidth(tc->font);
            // With a room 16 pixels wide and a right margin of 189, a cursor at 173 still fits
            // (189) while 174 wraps. Right to left the room extends leftwards from the cursor, so
            // the left margin decides.
            const bool fits = rtl() ? tc->cursorX - width >= tc->marginLeft : tc->cursorX + width <= tc->marginRight;
            // The extra byte is for the line break that a wrapped room puts in front.
            if (n + size + 1 <= kRoom) {
                const int x = fits ? tc->cursorX : rtl() ? tc->marginRight : tc->marginLeft;
                const int y = fits ? tc->cursorY : tc->cursorY + tte_line_advance(tc);
                // Recorded before the spacer is written, while the cursor still stands at the
                // room's start. For a wrapped room the position is worked out as it will be after
                // the line break.
                ub::gamekeysToDraw.push_back({static_cast<uint8_t>(token->key), rtl() ? x - width : x, y});
                if (!fits) out[n++] = '\n';
                std::memcpy(out + n, spacer, static_cast<size_t>(size));
                n += size;
                pos += static_cast<int>(std::strlen(token->token));
            }
        } else {
            int size = drune::shared::utf8::charSize(text + pos);
            const int number = rtl() ? drune::tte_rtl::numberLength(text + pos) : 0;
            // A number too long for the piece falls back to one character at a time.
            if (number && n + number <= kRoom) size = number;
            // Keeps a multibyte character cut off at the end of the text from being copied past
            // that end.
            size = std::min(size, end - pos);
            if (n + size <= kRoom) {
                std::memcpy(out + n, text + pos, static_cast<size_t>(size));
                n += size;
                pos += size;
            }
        }
    }
    out[n] = '\0';
    state.revealPos = pos;
    return markup;
}

void writePiece() {
    tte_set_context(&oc::tcMain);
    if (rtl())
        tte_write_rtl(state.piece);
    else
        tte_write(state.piece);
}

// Reads as the end of the text when the position has reached the buffer's size, so the loops that
// use it stop there.
char nextByte() {
    const int pos = state.revealPos;
    return pos < utils::kCommonTextBufferSize ? line()[pos] : '\0';
}

void endReveal() {
    state.isRevealing = false;
    oc::showButton(layout().buttonX, kButtonY, 0);
}

// The pitch drifts by the inflection on every call, while text advances when the timer runs out.
// An interval of 2 gives one piece on every second call.
void revealStep() {
    state.rate = static_cast<int16_t>(state.rate + state.inflection);
    drune::audio::setRate(state.talkSound, state.rate);
    if (--state.revealTimer > 0) return;
    state.revealTimer = static_cast<int16_t>(params().interval);

    const int markup = buildPiece();
    writePiece();
    // The piece is read behind its markup, so a colour change before a letter does not hide the
    // letter. A piece with markup alone gives 0 and leaves the sound as it is.
    const uint32_t code = drune::shared::utf8::getUtf8Rune(state.piece + markup);
    if (code != 0 && !contains(silentRunes, code)) {
        if (contains(punctuationRunes, code)) {
            stopTalkSound();
            // Replaces the interval set above, so the pause comes after the punctuation has been
            // written.
            if (contains(punctuationRunesLongPause, code))
                state.revealTimer = static_cast<int16_t>(params().longPause);
        } else {
            if (params().restartPerCharacter & 0xFF) stopTalkSound();
            startTalkSound();
        }
    }
    // A backtick behind the piece is skipped without being drawn and restarts the talk sound. It
    // takes no step of its own, so a line ending in one finishes in this same call.
    if (nextByte() == '`') {
        ++state.revealPos;
        stopTalkSound();
        startTalkSound();
    }
    if (nextByte() == '\0') endReveal();
}

// Uses the same pieces as the timed reveal, so wrapping and key positions come out the same. An
// empty remainder skips the loop and still ends the reveal and shows the button.
void revealAll() {
    while (nextByte() != '\0') {
        buildPiece();
        writePiece();
        if (nextByte() == '`') ++state.revealPos;
    }
    state.instantReveal = false;
    endReveal();
    stopTalkSound();
}

void putMainCursorAtStart() {
    const Layout& l = layout();
    tte_set_context(&oc::tcMain);
    tte_set_pos(l.mainCursorX, l.mainCursorY);
}

// ---------------------------------------------------------------- build steps

void loadBoxGraphic() {
    const uint16_t id = rtl() ? kBoxPictureRtl : kBoxPicture;
    const auto& bg = korri::backgrounds::staticBgData[id];
    korriMem()->reg16(hw::reg::BG0CNT) = kBgControl;
    const uint32_t* data = korriBgImgData[id];
    int tiles = 0;
    if (data && bg.tileCompression) {
        drune::lib::rluncompvram::rlUncompVram(data, boxTiles());
        // The upper 24 bits of the packed data's first word hold the unpacked size in bytes, and a
        // 16-colour tile takes 32: 3200 bytes are 100 tiles.
        tiles = static_cast<int>((data[0] >> 8) / 32);
    } else if (data) {
        std::memcpy(boxTiles(), data, static_cast<size_t>(bg.tileLength) * 4);
        // tileLength counts 32-bit words, eight to a tile, so 800 words are also 100 tiles.
        tiles = bg.tileLength / 8;
    }
    const uint16_t* pal = korriBgPalData[id];
    if (pal)
        std::memcpy(korri::kit::pal_manager::colorBuf + kTextBank * 16, pal,
                    static_cast<size_t>(std::min<int>(bg.paletteLength, 16)) * 2);
    // The text surfaces built in the later steps take their tiles from here on. Skipping this
    // would let them overwrite the picture.
    state.nextTile += tiles;
}

void copyBoxMap() {
    const uint16_t* source = boxMap();
    if (!source) return;
    uint16_t* map = screenMap();
    for (int y = 0; y < kBoxHeight; ++y)
        std::memcpy(map + y * 32, source + y * kBoxWidth, kBoxWidth * 2);
}

void buildMainText() {
    const Layout& l = layout();
    state.nextTile = oc::initMainText(state.nextTile, boxTiles(), boxMap(), l.mainText, screenMap());
    oc::refreshMainTextTiles(kFirstTile);
    putMainCursorAtStart();
}

// Prepares the surface without writing a name. The name is written by refreshPortrait() when the
// box is shown.
void buildNameTag() {
    const Layout& l = layout();
    state.nextTile = oc::initSmallText(state.nextTile, boxTiles(), boxMap(), l.nameTag, screenMap());
    if (rtl()) {
        oc::refreshNametagTilesRtl(state.nameTagWidth, kFirstTile);
        tte_set_pos(l.nameX, l.nameY);
    } else {
        oc::refreshNametagTiles(state.nameTagWidth, kFirstTile);
        tte_set_pos(0, 6);
    }
}

}  // namespace

bool portraitVisible() { return (state.portraitAttr[0] & 0x300) != ATTR0_HIDE; }

// Sets the wish to be shown, which update() reads in the hidden and shown states. Called during a
// slide out, it lets that slide and its completion finish before the box comes back.
void show() {
    drune::audio::playSound(kPanelSound, 1024, 256, 128);
    state.isShown = true;
    state.revealDelay = kRevealStartDelay;
}

// A box still sliding in first arrives and then leaves. The completion runs after the slide out,
// so hiding a box that is already hidden does not run it.
void hide(Proc completion) {
    state.isShown = false;
    state.hideProc = completion;
    oc::hideButton();
}

// While the portrait is hidden this just stores the speaker, since no palette bank is held yet.
// showPortrait() applies the colours and name later. The range check protects the table lookups
// that use the speaker as index.
void setAvatar(uint8_t speaker) {
    if (speaker >= kSpeakerCount) {
        korri::logf("dialogue: no speaker %u, showing speaker 0", static_cast<unsigned>(speaker));
        speaker = 0;
    }
    state.speaker = speaker;
    state.nameTagText = avatarExtras[speaker];
    if (portraitVisible()) refreshPortrait();
}

void clear() {
    // Step 4 builds the main text surface and moves on to 5, so below 5 there is nothing ready to
    // empty.
    if (state.dialogueState < 5) return;
    oc::refreshMainTextTiles(kFirstTile);
    putMainCursorAtStart();
}

// Neither empties the box nor moves the cursor: text is appended unless clear() is called first.
// For a box already shown, the opening sound and start delay are not repeated.
void doReveal() {
    // A line is at most the buffer with its terminator: the reveal never reads past it.
    utils::commonTextBuffer[utils::kCommonTextBufferSize - 1] = '\0';
    if (!state.isShown) show();
    state.talkAllowed = true;
    state.revealPos = 0;
    state.isRevealing = true;
    state.revealTimer = static_cast<int16_t>(params().interval);
    oc::hideButton();
    ub::gamekeysToDraw.clear();
}

// Acted on in the shown state once the start delay is over, so a skip made during the slide in is
// kept until then.
void skip() {
    state.instantReveal = true;
    drune::audio::playSound(kSkipSound);
}

void open() { state.dialogueState = bsBuildStart; }

// Takes the box away at once, without sliding and without running the completion given to hide().
// The fade bits have to be worked out before the state and portrait are reset, as both decide
// which bits to give back.
void close() {
    // A box that was on screen also gives its banks back to the fades.
    if (state.dialogueState >= bsSlidingIn && state.dialogueState <= bsSlidOut)
        fader::fadeExclusions &= ~(boxExclusions() | (portraitVisible() ? portraitExclusion() : 0));
    state.dialogueState = bsClosed;
    hidePortrait();
    oc::hideButton();
    ub::gamekeysToDraw.clear();
    state.isShown = false;
    state.isRevealing = false;
    setDisplayBg0(false);
}

// One step per call. A case that breaks moves on to the next state through the increment at the
// end, so the states must keep consecutive numbers; a case that returns stays where it is.
void update() {
    switch (state.dialogueState) {
        case bsClosed:
            return;
        case 1:
            state.nextTile = kFirstTile;
            setDisplayBg0(false);
            fillMap();
            break;
        case 2:
            loadBoxGraphic();
            break;
        case 3:
            copyBoxMap();
            break;
        case 4:
            buildMainText();
            break;
        case 5:
            buildNameTag();
            break;
        case bsHidden:
            if (!state.isShown) return;
            // Comes first because it chooses the palette bank for the fade exclusion and resets
            // the sprite's position, which is set just below.
            showPortrait();
            state.popupY = kHiddenY;
            setPortraitY(kHiddenY + kPortraitY);
            setDisplayBg0(true);
            fader::fadeExclusions |= portraitExclusion() | boxExclusions();
            break;
        case bsSlidingIn:
            animatePortrait();
            // The clamp makes the last step land on 132 from any start: 180, 172, 164, 156, 148,
            // 140, 132. Reaching kShownY ends the slide.
            state.popupY = std::max<int64_t>(state.popupY, 140) - 8;
            setPortraitY(state.popupY + kPortraitY);
            if (state.popupY != kShownY) return;
            break;
        case bsShown:
            animatePortrait();
            if (!state.isShown) {
                drune::audio::playSound(kPanelOutSound, 1024, 256, 128);
                break;
            }
            // The reveal begins in the same call that brings the delay to zero. The portrait is
            // animated during the delay as well.
            if (state.revealDelay > 0) --state.revealDelay;
            if (state.revealDelay > 0 || !state.isRevealing) return;
            if (state.instantReveal)
                revealAll();
            else
                revealStep();
            return;
        case bsSlidingOut:
            // The mirror of the slide in, stopping at 180.
            state.popupY = std::min<int64_t>(state.popupY, 172) + 8;
            setPortraitY(state.popupY + kPortraitY);
            if (state.popupY != kHiddenY) return;
            break;
        case bsSlidOut:
            setDisplayBg0(false);
            fader::fadeExclusions &= ~(boxExclusions() | portraitExclusion());
            hidePortrait();
            // Set before the completion runs, so that a completion that calls open(), close() or
            // show() is not overwritten. Returning here also skips the increment.
            state.dialogueState = bsHidden;
            if (Proc done = state.hideProc) done();
            return;
        default:
            return;
    }
    ++state.dialogueState;
}

void draw() {
    hw::SharedHardwareBlock* mem = korriMem();
    mem->reg16(hw::reg::BG0HOFS) = static_cast<uint16_t>(-40);
    // Puts the map's top row at screen line popupY - 2, which is 130 when popupY is 132.
    mem->reg16(hw::reg::BG0VOFS) = static_cast<uint16_t>(2 - state.popupY);
    const int player = links::interactorPlayerId();
    const bool up = state.dialogueState >= bsSlidingIn && state.dialogueState <= bsSlidingOut;
    if (up && portraitVisible() && state.portraitAnim) {
        const auto& g = portraitGraphic();
        const uint16_t frame = drune::anims::frameNumber(state.portraitAnim->frames[state.portraitFrame]);
        // A frame number outside the graphic leaves the tiles as they were. The copy is capped at
        // the 16 allocated tiles, 128 words, so a larger frame cannot run into other sprites'
        // tiles.
        if (frame < g.frameCount)
            std::memcpy(korri::kit::obj_tile_manager::objTileMem(state.portraitTile), korri::graphics::frameWords(g, frame),
                        std::min<size_t>(g.frameSize, kPortraitTiles * 8) * 4);
        OBJ_ATTR* oam = korri::kit::oamMem();
        if (drune::objs::objNum > 0) {
            OBJ_ATTR& e = oam[drune::objs::objAlloc()];
            e.attr0 = state.portraitAttr[0];
            e.attr1 = state.portraitAttr[1];
            e.attr2 = state.portraitAttr[2];
            // A second copy of the portrait in object window mode, where its opaque pixels shape
            // the window and are not drawn. If no sprite is left for it, the portrait itself still
            // appears.
            if (drune::objs::objNum > 0) {
                OBJ_ATTR& w = oam[drune::objs::objAlloc()];
                w.attr0 = (state.portraitAttr[0] & ~0xC00u) | kObjWindowMode;
                w.attr1 = state.portraitAttr[1];
                w.attr2 = state.portraitAttr[2];
            }
        }
    }
    const OBJ_ATTR& button = oc::buttonObj;
    if (up && (button.attr0 & 0x300) != ATTR0_HIDE)
        ub::drawConfirmIcon(static_cast<int16_t>(button.attr1 >> 16), static_cast<int16_t>(button.attr0 >> 16), 1,
                            player);
    // Each key's icon in the middle of its room.
    const int keyX = layout().keyIconX + (ub::keySpacerWidth(&DialogueFont) - ub::kIconSize) / 2;
    for (const auto& k : ub::gamekeysToDraw)
        ub::drawGamekeyIcon(static_cast<gameinput::GameKey>(k.key), k.x + keyX,
                            static_cast<int32_t>(k.y - layout().mainCursorY + state.popupY + kKeyIconY +
                                                 (k.y > layout().mainCursorY ? 1 : 0)),
                            ub::kIconInRow, player);
}

// Rebuilds the box's video memory by replaying update() from the first build step up to the state
// it was in. Five build steps, one from hidden and six of sliding make 12 calls, within the limit
// of 20. The limit also ends the loop when the box is not meant to be shown and waits in the
// hidden state.
void resume() {
    fillMap();
    const uint8_t target = state.dialogueState;
    if (target < 1 || target > bsShown) return;
    state.dialogueState = bsBuildStart;
    for (int i = 0; i < 20 && state.dialogueState != target; ++i) update();
}

// gBoxMap lies outside the state and needs no reset, since boxMap() fills it before returning it.
void moduleInit() { state = {}; }
WENDLE_MODULE(370, systems_overlay_dialogue, moduleInit)
WENDLE_MODULE_STATE(systems_overlay_dialogue, state)

}  // namespace systems::overlay::dialogue
