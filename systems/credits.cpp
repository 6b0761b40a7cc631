/*
 * Scrolls a table of credit records up the screen as text on a 256-pixel ring of background tiles.
 * Each update moves the position, clears the tile row that has left at the top, and lets write
 * render the records coming in below, while view follows the first record below the top so that
 * resume can redraw from there. Marker records change the speed tier, end the roll or start a
 * replay, which runs as a cutscene script in a subscene while both walks stand still. Player
 * statistics may follow the end marker; the roll then stops on them, slides in a version label and
 * waits for a key.
 */
#include "systems/credits.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/shared/langs.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "gameinput.h"
#include "korri/block.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/tte/chr4c.h"
#include "korri/tte/surface.h"
#include "korri/tte/writer.h"
#include "korri/utils.h"
#include "savedata.h"
#include "systems/cutscene.h"
#include "systems/fmv.h"
#include "systems/overlay.h"
#include "tasks.h"

namespace systems::credits {

constinit State state;

namespace {

namespace sys = drune::systems;
namespace lcoro = drune::lib::lcoro;
namespace scenes = drune::scenes;
namespace labels = drune::labels;
namespace fader = drune::systems::fader;
using korri::input::KeyIndex;

// Text y is taken modulo this. It has to equal the surface's 32 tile rows, which is also the
// height at which the background map wraps.
constexpr int kRing = 256;          // pixels of the ring of tiles
constexpr int kSurfaceColumns = 32;  // 256 pixels
constexpr int kSurfaceRows = 32;
constexpr int32_t kDownStep = 51;
constexpr int32_t kUpStep = 12;
constexpr int32_t kIdleStep = 128;
constexpr int32_t kUpFrom = 100 * 256;
// A line is rendered once its y is at most this far below the top. The row being cleared starts at
// least 241 pixels below the top in ring terms, which leaves 45 pixels for a line's height.
constexpr int64_t kWriteAhead = 196;  // pixels below the top of the screen
// The end marker is written when it is at most 196 pixels below the top, so stopping 214 pixels
// further on leaves it at least 18 pixels above the screen, with the statistics after it in view.
constexpr int64_t kStatsStop = 214;   // pixels below the statistics marker's top of screen
constexpr int kLeftCentre = 64, kMiddle = 128, kRightCentre = 192;
constexpr uint16_t kInk = 0x0000, kShadow = 0x7BDC, kClear = 0x7FFF;
constexpr uint16_t kVersionInk = 0x0000, kVersionShadow = 0x4210;
constexpr int kVersionSprites = 5;
constexpr uint16_t kVersionSize = 4;  // 16 x 8
constexpr int32_t kVersionShownY = 168;
constexpr uint32_t kSemiTransparent = 1u << 10;
constexpr int kItemsTotal = 124, kFriendsTotal = 67;
constexpr int64_t kMaxHours = 9999;

CreditsSys* sysOf(sys::System* s) { return static_cast<CreditsSys*>(s); }

bool arabic() { return shared::langs::isRightToLeft(::getLanguage()); }

// Never passes the target: the last step is cut short, and a value already there stays.
int32_t moveTowards(int32_t value, int32_t target, int32_t step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

// ---- statistics

void copyLabel(char* out, uint16_t textId, bool rtl) {
    const char* text = drune::translations::getText(textId);
    if (rtl)
        drune::tte_rtl::copyStringMirrored(out, 32, text);
    else
        drune::tte_rtl::copyString(out, 32, text);
}

// Runs from setUpTextLayer, so the figures are those of the moment the system opened or last
// resumed.
void buildStatStrings(CreditsSys& s) {
    const bool rtl = arabic();
    const uint32_t frames = savedata::getPlaytime();
    // The playtime is counted at 60 frames a second. For example, 12345 frames are 205 seconds and
    // 45 frames, shown as 0:03:25.750. Only the hours are capped; minutes and seconds still come
    // from the full time.
    const int64_t seconds = frames / 60;
    const int64_t hours = std::min<int64_t>(seconds / 3600, kMaxHours);
    const int64_t minutes = seconds / 60 % 60;
    const int64_t ms = (frames % 60) * 1000 / 60;
    std::snprintf(s.time, sizeof s.time, "%d:%02d:%02d.%03d", static_cast<int>(hours), static_cast<int>(minutes),
                  static_cast<int>(seconds % 60), static_cast<int>(ms));
    const int pct = static_cast<int>(tasks::getCompletionPct());
    const int items = savedata::sav.pickupCount, friends = savedata::sav.friendCount;
    // In Arabic the percent sign goes in front of the number.
    std::snprintf(s.completion, sizeof s.completion, rtl ? "%%%d" : "%d%%", pct);
    std::snprintf(s.items, sizeof s.items, "%d/%d", items, kItemsTotal);
    std::snprintf(s.friends, sizeof s.friends, "%d/%d", friends, kFriendsTotal);
    copyLabel(s.timeLabel, txtTime, rtl);
    copyLabel(s.itemsLabel, txtAppInventoryStat, rtl);
    copyLabel(s.friendsLabel, txtAppFriendcardsStat, rtl);
    copyLabel(s.completionLabel, txtAppTasksStat, rtl);
}

// Thank-you lines in Arabic are laid down right to left, like the labels.
char gReversed[2][128];

// Gives an empty string, not null, for a text record without text and for kinds that carry none,
// since step reads the first character without a check.
const char* textOf(const CreditsSys& s, int64_t index) {
    const CreditRecord& r = creditTable[index];
    switch (r.kind) {
        case ckText: return r.text ? r.text : "";
        case ckThankYou:
        case ckAreYouAwake: {
            const char* text = drune::translations::getText(r.kind == ckThankYou ? txtCreditsThankYou
                                                                                 : txtCreditsAreYouAwake);
            if (!arabic()) return text;
            // Each of the two lines has its own buffer, so both results can be held at once. The
            // index works only while ckAreYouAwake comes directly after ckThankYou.
            char* out = gReversed[r.kind - ckThankYou];
            drune::tte_rtl::copyStringMirrored(out, sizeof gReversed[0], text);
            return out;
        }
        case ckTimeLabel: return s.timeLabel;
        case ckTimeValue: return s.time;
        case ckItemsLabel: return s.itemsLabel;
        case ckItemsValue: return s.items;
        case ckFriendsLabel: return s.friendsLabel;
        case ckFriendsValue: return s.friends;
        case ckCompletionLabel: return s.completionLabel;
        case ckCompletionValue: return s.completion;
        default: return "";
    }
}

const TFont* fontOf(int64_t index) { return creditTable[index].heading ? &DialogueFont : &SmallFont; }

// Changes the font of the current text context, so callers make state.text current first, as step
// does.
POINT16 measure(const CreditsSys& s, int64_t index) {
    tte_set_font(fontOf(index));
    return tte_get_text_size(textOf(s, index));
}

bool isMarkerOrReplay(uint8_t kind) {
    // The range test relies on the tier markers and ckEnd standing together in the enum, with no
    // text kind between them.
    return (kind >= ckTier0 && kind <= ckEnd) || kind == ckReplayVideo || kind == ckReplayInEngine;
}

bool isStatisticLabel(uint8_t kind) {
    return kind == ckTimeLabel || kind == ckItemsLabel || kind == ckFriendsLabel || kind == ckCompletionLabel;
}

// Whether the record shares its row with the next one.
bool pairs(const CreditsSys& s, int64_t index) {
    const CreditRecord& r = creditTable[index];
    if (index + 1 >= kRecordCount) return false;
    const CreditRecord& next = creditTable[index + 1];
    // A record marked pair asks for a shared row outright. Otherwise two neighbours share one when
    // neither is a heading or marked alone and the next is no marker or replay; the last two
    // records are not joined this way.
    const bool tried = r.pair || (!r.heading && !r.alone && index < kRecordCount - 2 && !next.heading &&
                                  !next.alone && !isMarkerOrReplay(next.kind));
    if (!tried) return false;
    // Even a marked pair is split when either text is too wide for its half, and each then gets a
    // centred row of its own.
    return measure(s, index).x <= kPairFirstMax && measure(s, index + 1).x <= kPairSecondMax;
}

// 13 becomes 16 and 16 stays 16. Advances in whole tiles keep each record at the same offset
// within a tile row, which suits clearing the ring row by row.
int64_t roundUp8(int64_t v) { return (v + 7) & ~int64_t{7}; }

// The lines stand out from the parade behind them: every clear pixel next to
// a letter's ink (its eight neighbours) takes the shadow's colour, so that
// the black letters are ringed in light grey wherever they pass.
void outline(int left, int top, int right, int bottom) {
    const TSurface* s = &state.text.dst;
    auto ink = [s](int x, int y) {
        // Only colour 1 counts as ink, so the shadow pixels plotted during the scan do not spread
        // the ring further. x is cut off at the edges, while y wraps because the ring joins top to
        // bottom.
        return x >= 0 && x < kRing && chr4c_get_pixel(s, x, (y + kRing) % kRing) == 1;
    };
    for (int y = top; y < bottom; ++y)
        for (int x = std::max(left, 0); x < std::min(right, kRing); ++x) {
            if (chr4c_get_pixel(s, x, (y + kRing) % kRing) != 0) continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) near = ink(x + dx, y + dy);
            if (near) chr4c_plot(s, x, (y + kRing) % kRing, 2);
        }
}

// Writes a line centred on x at y of the ring, outlined; a line that runs
// past the ring's bottom is written a second time from its top, so none is
// cut.
void writeCentred(const char* text, const TFont* font, int centre, int64_t y, int height) {
    tte_set_font(font);
    const POINT16 size = tte_get_text_size(text);
    // The second modulo brings a negative y into the ring: -20 becomes 236.
    const int ringY = static_cast<int>(((y % kRing) + kRing) % kRing);
    const int left = centre - size.x / 2;
    tte_set_pos(left, ringY);
    tte_write(text);
    // For example, a 16-pixel line at 250 is written again at -6, which puts its last 10 pixel
    // rows at the top of the ring.
    if (ringY + height > kRing) {
        tte_set_pos(left, ringY - kRing);
        tte_write(text);
    }
    // One pixel more on each side, since the ring of shadow lies just outside the text's box.
    outline(left - 1, ringY - 1, left + size.x + 1, ringY + height + 1);
}

struct Step {
    int64_t next;    // the record after this one (past both of a pair)
    int64_t height;  // the y advance
};

// One step of the writer (render) or of the viewer's walk over the record
// at index, at y.
Step step(CreditsSys& s, int64_t index, int64_t y, bool render) {
    // The writer and the viewer both take their advance from here, so their y values agree for the
    // same record. With render off the text is measured but not drawn.
    const CreditRecord& r = creditTable[index];
    int64_t height = 0;
    int64_t last = index;
    if (!isMarkerOrReplay(r.kind)) {
        TTC* previous = tte_get_context();
        tte_set_context(&state.text);
        if (pairs(s, index)) {
            last = index + 1;
            const POINT16 a = measure(s, index), b = measure(s, index + 1);
            height = std::max(a.y, b.y);
            if (render) {
                // Arabic reads from the right, so a statistic's label goes to the right half and
                // its value to the left. Other pairs keep their sides.
                const bool swap = arabic() && isStatisticLabel(r.kind);
                writeCentred(textOf(s, index), fontOf(index), swap ? kRightCentre : kLeftCentre, y,
                             static_cast<int>(height));
                writeCentred(textOf(s, index + 1), fontOf(index + 1), swap ? kLeftCentre : kRightCentre, y,
                             static_cast<int>(height));
            }
        } else if (*textOf(s, index)) {
            height = measure(s, index).y;
            if (render) writeCentred(textOf(s, index), fontOf(index), kMiddle, y, static_cast<int>(height));
        }
        tte_set_context(previous);
    }
    // Markers and empty texts have no height, but their margins still count. The top margin of the
    // following record is added here, so the margin of the very first record is not used. A height
    // of 13 with margins 4 and 6 gives 23, rounded up to 24.
    int64_t advance = height + creditTable[last].marginBottom;
    if (last + 1 < kRecordCount) advance += creditTable[last + 1].marginTop;
    return {last + 1, roundUp8(advance)};
}

// ---- the text layer

uint16_t* screenBlockMem(int block) { return korriGetSeMem() + block * 0x400; }
uint8_t* charBlockMem(int block) { return korriGetTileMem() + block * 0x8000; }
uint8_t* surfaceTiles(const CreditsSys& s) { return charBlockMem(s.charBlock) + (s.tileBase + 1) * 32; }

void setUpTextLayer(CreditsSys& s) {
    buildStatStrings(s);
    // Two screen blocks are cleared but only the first is filled below. The second stays blank and
    // provides the side margin that draw scrolls into view.
    std::memset(screenBlockMem(s.screenBlock), 0, 2 * 0x800);
    std::memset(surfaceTiles(s), 0, kSurfaceColumns * kSurfaceRows * 32);
    TTC* previous = tte_get_context();
    tte_set_context(&state.text);
    state.text.dst = TSurface{};
    srf_init(&state.text.dst, SRF_CHR4C, surfaceTiles(s), kSurfaceColumns * 8, kSurfaceRows * 8, 4,
             korri::kit::pal_manager::colorBuf);
    tte_init_base(&DialogueFont, chr4c_drawg_b4cts, chr4c_erase);
    tte_set_ink(1);
    tte_set_shadow(2);
    tte_set_paper(3);
    tte_set_margins(0, 0, 255, 255);
    tte_set_pos(0, 0);
    tte_set_context(previous);
    // The surface stores its tiles column by column, so the map does too: column 2, row 3 shows
    // tile tileBase + 1 + 64 + 3.
    uint16_t* map = screenBlockMem(s.screenBlock);
    for (int c = 0; c < kSurfaceColumns; ++c)
        for (int r = 0; r < kSurfaceRows; ++r)
            map[r * 32 + c] = static_cast<uint16_t>(((s.tileBase + 1 + 32 * c + r) & 0x3FF) | s.palBank << 12);
    uint16_t* pal = korri::kit::pal_manager::colorBuf + 16 * s.palBank;
    pal[0] = kClear;
    pal[1] = kInk;
    pal[2] = kShadow;
    // Bit 14 selects a map 64 tiles wide and 32 high, which is why two screen blocks are needed.
    const uint32_t cnt = static_cast<uint32_t>(s.charBlock) << 2 | static_cast<uint32_t>(s.screenBlock) << 8 | 1u << 14;
    korri::reg16(hw::reg::BG0CNT + 2 * s.bgIndex) = static_cast<uint16_t>(cnt);
}

void clearRingRow(CreditsSys& s, int64_t row) {
    uint8_t* tiles = surfaceTiles(s);
    // Tiles next to each other in a row lie 32 tiles apart in memory, so the row cannot be cleared
    // in one block.
    for (int c = 0; c < kSurfaceColumns; ++c) std::memset(tiles + (c * kSurfaceRows + row) * 32, 0, 32);
}

// ---- the version label

void setUpVersionLabel(CreditsSys& s) {
    if (savedata::sav.debugSaveMark)
        std::snprintf(s.version, sizeof s.version, "%s DEBUG", kVersion);
    else
        std::snprintf(s.version, sizeof s.version, "%s", kVersion);
    s.versionBank = korri::kit::pal_manager::allocObjPal();
    uint16_t* pal = korri::kit::pal_manager::colorBuf + korri::kit::pal_manager::kObjPalBase + 16 * s.versionBank;
    pal[1] = kVersionInk;
    pal[2] = kVersionShadow;
    // The label is built at versionPos, which survives a suspend, so after a resume it is back
    // where it was.
    labels::init(&s.versionLabel, s.versionPos.x, s.versionPos.y, kVersionSize, kVersionSprites, s.version,
                 &SmallFont, 1, 2, 0, false);
    s.versionLabel.attr2 |= static_cast<uint32_t>(s.versionBank) << 16;
    s.versionLabel.attr0 |= kSemiTransparent;
}

void dropVersionLabel(CreditsSys& s) {
    // Setting the bank to -1 afterwards keeps a close that follows a suspend from freeing it
    // twice.
    if (s.versionBank >= 0) korri::kit::pal_manager::freeObjPal(s.versionBank);
    s.versionBank = -1;
    labels::destroy(&s.versionLabel);
}

// ---- the procedures

bool newlyPressed(uint32_t keys) {
    const gameinput::PlayerControls& c = gameinput::controls[0];
    // A key held since the frame before does not count, so holding one down while the roll comes
    // to rest does not end the statistics.
    return (c.keysNow & ~c.keysBefore & keys) != 0;
}

// The unsigned parameter turns a negative tier into a huge one, so anything outside 0 to 2 falls
// back to the speed of tier 1.
int32_t tierSpeed(uint64_t tier) { return tier <= 2 ? kTierSpeeds[tier] : kTierSpeeds[1]; }

// Renders records until the next one lies too far below the screen. y grows by each record's
// advance, so several may be written in one frame.
void write(CreditsSys& s) {
    const int64_t top = s.position / 256;
    while (!s.replaying && s.writeIndex < kRecordCount && s.writeY <= top + kWriteAhead) {
        const int64_t index = s.writeIndex;
        const CreditRecord& r = creditTable[index];
        switch (r.kind) {
            case ckTier0:
            case ckTier1:
            case ckTier2: s.tier = r.kind - ckTier0; break;
            case ckEnd:
                if (!state.showPlayerStatsAtEndOfCredits) {
                    // Skips what follows the end marker; the next update sees the index at the end
                    // and sets finished.
                    s.writeIndex = kRecordCount;
                    return;
                }
                s.statsShown = 1;
                // From here update holds the position at this limit, while the statistics after
                // the marker go on being written.
                s.limit = static_cast<int32_t>((top + kStatsStop) * 256);
                break;
            case ckReplayVideo:
            case ckReplayInEngine: beginReplay(s, r, index); break;
            default: break;
        }
        // A replay record is stepped over as well, so its replay starts once.
        const Step st = step(s, index, s.writeY, true);
        s.writeY += st.height;
        s.writeIndex = st.next;
    }
}

// Leaves viewIndex and viewY at the first record that starts below the top of the screen. It has
// to treat the end marker as write does, or it would walk on into statistics that were never
// written.
void view(CreditsSys& s) {
    const int64_t top = s.position / 256;
    while (!s.replaying && s.viewIndex < kRecordCount && s.viewY <= top) {
        if (creditTable[s.viewIndex].kind == ckEnd && !state.showPlayerStatsAtEndOfCredits) {
            s.viewIndex = kRecordCount;
            return;
        }
        const Step st = step(s, s.viewIndex, s.viewY, false);
        s.viewY += st.height;
        s.viewIndex = st.next;
    }
}

void update(sys::System* base) {
    CreditsSys& s = *sysOf(base);
    const bool down = gameinput::menukeyIsDown(korri::input::kiDown, 0);
    const bool up = gameinput::menukeyIsDown(korri::input::kiUp, 0);
    // Down speeds the roll up towards the current tier's speed. Up drops a fast roll to the
    // starting speed at once, then brakes it to a standstill but never backwards. With neither, or
    // too early in the roll, the speed returns to its starting value.
    if (s.position > 0 && down)
        s.speed = moveTowards(s.speed, tierSpeed(s.tier), kDownStep);
    else if (s.position > kUpFrom && up)
        s.speed = s.speed > kStartSpeed ? kStartSpeed : moveTowards(s.speed, 0, kUpStep);
    else
        s.speed = moveTowards(s.speed, kStartSpeed, kIdleStep);

    s.position = std::min(s.position + s.speed, s.limit);
    // 248 pixels below the top is, on a 256-pixel ring, the tile row just above it: at top 20 this
    // is row 1, pixels 8 to 15. One row is cleared per frame, so a speed above 8 pixels a frame
    // would leave old text behind. It comes before write, so it cannot erase a line just rendered.
    if (s.position > 0) clearRingRow(s, ((s.position / 256 + 248) / 8) % kSurfaceRows);

    if (s.writeIndex >= kRecordCount) {
        if (!s.statsShown) {
            s.finished = 1;
        } else if (s.position >= s.limit &&
                   newlyPressed(1u << gameinput::gkConfirm | 1u << gameinput::gkCancel)) {
            s.finished = 1;
            // Lifting the limit lets the statistics scroll away after the key press, and tier 2
            // sets the speed that Down gives.
            s.limit = kNoLimit;
            s.tier = 2;
        }
    } else {
        write(s);
    }
    view(s);
}

void draw(sys::System* base) {
    CreditsSys& s = *sysOf(base);
    // Moves the text 32 pixels to the right. On the 512-pixel map this starts at x 480, in the
    // blank second screen block, so the margin is empty and does not repeat the text.
    korri::reg16(hw::reg::BG0HOFS + 4 * s.bgIndex) = static_cast<uint16_t>(-32);
    korri::reg16(hw::reg::BG0VOFS + 4 * s.bgIndex) = static_cast<uint16_t>(s.position / 256);
    // The label slides in one pixel a frame once the roll rests on the statistics, and back out as
    // soon as finished is set.
    const bool shown = s.statsShown && !s.finished && s.position == s.limit;
    const int32_t targetY = shown ? kVersionShownY : state.versionHidePos.y;
    s.versionPos.x = moveTowards(s.versionPos.x, state.versionHidePos.x, 1);
    s.versionPos.y = moveTowards(s.versionPos.y, targetY, 1);
    s.versionLabel.attr0 = (s.versionLabel.attr0 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(s.versionPos.y)) << 16;
    s.versionLabel.attr1 = (s.versionLabel.attr1 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(s.versionPos.x)) << 16;
    labels::draw(&s.versionLabel);
}

void suspend(sys::System* base) { dropVersionLabel(*sysOf(base)); }

// Everything that was on the ring is written again where it was.
void resume(sys::System* base) {
    CreditsSys& s = *sysOf(base);
    setUpTextLayer(s);
    int64_t index = s.viewIndex, y = s.viewY;
    // Goes through step and not write, so replay records on the way do not start again and the
    // tier and limit stay as they were.
    while (index < s.writeIndex && index < kRecordCount) {
        if (creditTable[index].kind == ckEnd && !state.showPlayerStatsAtEndOfCredits) break;
        const Step st = step(s, index, y, true);
        y += st.height;
        index = st.next;
    }
    setUpVersionLabel(s);
}

void close(sys::System* base) {
    dropVersionLabel(*sysOf(base));
    base->procs = nullptr;
    if (state.creditsSys == base) state.creditsSys = nullptr;
}

const char* getName() { return "creditsSys"; }

// ---- the replays

bool subsceneUp() { return scenes::status == scenes::ssSubscene || scenes::status == scenes::ssEndSubscene; }

void markOverlay(bool suspendable) {
    sys::System* o = systems::overlay::state.overlaySys;
    if (!o) return;
    if (suspendable)
        o->flags |= sys::sfSuspendable;
    else
        o->flags &= static_cast<uint8_t>(~sys::sfSuspendable);
}

// Runs as a coroutine, and the credits may close while it waits, so state.creditsSys is read
// afresh after each wait. Replaying is set only after the fade, so the roll keeps moving for those
// first frames.
void replay(bool video) {
    fader::fadeOut(32, kReplayFadeColour, false);
    systems::cutscene::wait(8);
    if (!state.creditsSys) return;
    state.creditsSys->replaying = 1;
    systems::fmv::muteFMV = true;
    systems::fmv::fmvFadeColor = kReplayFadeColour;
    // The overlay can be suspended just for the length of the subscene; the flag is taken off
    // again below.
    markOverlay(true);
    scenes::beginSubscene(state.creditsSys->replayScene);
    systems::cutscene::wait(1);
    // A video ends its subscene through this callback; an in-engine replay gets none.
    if (video) systems::fmv::setCallback(scenes::endSubscene);
    systems::cutscene::wait(1);
    while (subsceneUp()) systems::cutscene::yieldSafe();
    markOverlay(false);
    fader::fadeIn(8, false);
    systems::fmv::muteFMV = false;
    systems::fmv::fmvFadeColor = 0;
    if (state.creditsSys) state.creditsSys->replaying = 0;
}

// Compares both names in normalised form, and gives null when the name cannot be normalised or no
// declared scene matches.
const scenes::SceneObj* registered(const char* name) {
    char key[scenes::kMaxSceneName], other[scenes::kMaxSceneName];
    if (!scenes::normaliseName(name, key, sizeof key)) return nullptr;
    for (const scenes::SceneEntry& e : scenes::declaredScenes())
        if (scenes::normaliseName(e.name, other, sizeof other) && std::strcmp(key, other) == 0) return e.scene();
    return nullptr;
}

}  // namespace

// A record's scene number is an index into this table, so the order must not change without the
// credit table.
const char* const replayScenes[kReplayCount] = {
    "Cutscene_FMV_bearship_appear", "Cutscene_FMV_Space_Dogfight", "Cutscene_IE_Crashing",
    "Cutscene_FMV_Ensis",           "Cutscene_FMV_IntroMechanic",  "Cutscene_FMV_BearsFull",
    "Cutscene_FMV_Appear",          "Cutscene_FMV_SeeDrill",       "Cutscene_IE_Croxattack",
    "Cutscene_FMV_BeastDie",        "Cutscene_FMV_Mamacuda_Exit",  "Cutscene_FMV_Jailbreak",
    "Cutscene_FMV_Xeno",            "Cutscene_IE_Maxcliff",
};

void beginReplay(CreditsSys& s, const CreditRecord& r, int64_t index) {
    const scenes::SceneObj* scene = replaySceneFor(r.scene);
    if (!scene) {
        korri::logf("Credits: record %lld asks for replay %d, which is not one of the %d; skipped.",
                    static_cast<long long>(index), r.scene, kReplayCount);
        return;
    }
    s.replayScene = scene;
    // The replay uses the cutscene system's current script. The record's kind, not the scene's
    // name, decides between video and in-engine handling.
    lcoro::init(systems::cutscene::currentScript, r.kind == ckReplayVideo ? playFMV : playIE);
    lcoro::resume(systems::cutscene::currentScript);
}

const scenes::SceneObj* replaySceneFor(int64_t index) {
    if (index < 0 || index >= kReplayCount) return nullptr;
    return registered(replayScenes[index]);
}

constexpr sys::SystemProcs creditsSys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

// False as well when no credits are open, so a caller waiting on it must not outlast the system.
bool creditsFinished() { return state.creditsSys && state.creditsSys->finished; }

void playFMV(lcoro::Coro&) { replay(true); }
void playIE(lcoro::Coro&) { replay(false); }

void moduleInit() { state = {}; }
WENDLE_MODULE(560, systems_credits, moduleInit)
WENDLE_MODULE_STATE(systems_credits, state)

}  // namespace systems::credits

void openCreditsSys(uint16_t bgIndex, uint16_t charBlock, uint16_t screenBlock, int64_t palBank, int64_t tileBase) {
    namespace cr = systems::credits;
    // The text context in state is shared by whichever system is open, so an earlier one is closed
    // before the new one sets it up.
    if (cr::state.creditsSys) cr::state.creditsSys->procs->close(cr::state.creditsSys);
    auto* s = drune::systems::newSystem<cr::CreditsSys>(&cr::creditsSys_Procs);
    s->bgIndex = bgIndex;
    s->charBlock = charBlock;
    s->screenBlock = screenBlock;
    s->palBank = palBank;
    s->tileBase = tileBase;
    s->limit = cr::kNoLimit;
    s->tier = 1;
    s->replaying = 0;
    s->position = cr::kStartPosition;
    s->speed = cr::kStartSpeed;
    s->writeY = s->viewY = cr::kStartY;
    s->writeIndex = s->viewIndex = 0;
    s->versionBank = -1;
    s->versionPos = cr::state.versionHidePos;
    cr::setUpTextLayer(*s);
    cr::setUpVersionLabel(*s);
    cr::state.creditsSys = s;
    drune::systems::addSystem(s);
}
