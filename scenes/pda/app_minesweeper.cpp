/*
 * Runs a mine-hunting board game inside a handheld-menu window. The update function steps the
 * window through its phases and, once it is open, has playGame turn key edges into board actions;
 * draw then paints cells, face, timer, key icons and cursor from the result. The board lives in
 * the module's state while sprites, timer and message live in a record made by show and dropped by
 * close, so a game can be picked up again from the board alone. Losses are declared inside reveal,
 * while playGame finds a win by counting opened cells. Functions that go through v() need the
 * record to exist.
 */
#include "scenes/pda/app_minesweeper.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "drune/animdata.h"
#include "drune/audio/songs.h"
#include "drune/objs.h"
#include "drune/shared/langs.h"
#include "drune/translations/translations.h"
#include "gameinput.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/graphics/gfxnames.h"
#include "korri/input.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/posprintf.h"
#include "korri/tte/writer.h"
#include "korri/utils.h"
#include "minigames/general/minigame_rank_tools.h"
#include "savedata.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/uibuttons.h"

namespace scenes::pda::app_minesweeper {

// Holds the surviving board beside the pointer to the short-lived record. An empty pointer means
// the app is not shown, and update, draw and close then return at once.
constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace langs = shared::langs;
namespace timer = widget_timer;
namespace ub = systems::uibuttons;
using korri::backgrounds::bgPdaSweeper;

constexpr int32_t kWindowX = 40, kWindowY = 10;
constexpr int kWindowW = 240, kWindowH = 128;
constexpr int kTitleRegion = 0, kMessageRegion = 1;
// The face and the timer in their wells beside the heading's tab; the
// board's first cell under the message's band.
constexpr int32_t kFaceX = 153, kFaceY = 8;
constexpr int32_t kTimerX = 183, kTimerY = 8;
constexpr int32_t kBoardX = 37, kBoardY = 47;
constexpr uint16_t kDisplayBg0 = 0x0100;
// Calls of playGame after a win or loss during which confirm is ignored, so a quick extra press
// does not wipe the result before it is seen.
constexpr int64_t kPostGameDelay = 20;

// Dereferences without a test, so callers must know that show has run and close has not.
MinesweeperVars& v() { return *state.vars; }
Board& b() { return state.board; }

bool inside(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }
// Row by row with no bounds check: (13, 5) is index 83, the last one. Coordinates that may lie off
// the board must pass inside first.
uint8_t& cell(Board& bd, int x, int y) { return bd.cells[y * kWidth + x]; }

// ---------------------------------------------------------------- input

const gameinput::PlayerControls& keys() { return gameinput::controls[0]; }
// True only in the frame in which the key goes down; holding it gives no further hits.
bool hit(gameinput::GameKey k) { return ((keys().keysNow & ~keys().keysBefore) >> k) & 1; }
bool released(gameinput::GameKey k) { return ((keys().keysBefore & ~keys().keysNow) >> k) & 1; }

// ---------------------------------------------------------------- message

void buildMessage() {
    MinesweeperVars& a = v();
    const Board& bd = b();
    char text[64] = {};
    switch (bd.state) {
        case gsNotStarted:
            if (savedata::sav.minesweeperWins == 0)
                korri::posprintf::format(text, sizeof text, "%s", aw::text(txtMinesweeperFirstGame));
            else
                korri::posprintf::format(text, sizeof text, aw::text(txtMinesweeperBestTime),
                                         static_cast<int>(savedata::sav.minesweeperBestTime));
            break;
        case gsPlaying:
            // Flags may exceed the mines, so this can go below zero: 12 flags give 10 - 12 = -2.
            korri::posprintf::format(text, sizeof text, aw::text(txtMinesweeperRemaining),
                                     static_cast<int>(kMines - bd.flagsPlaced));
            break;
        case gsLost: korri::posprintf::format(text, sizeof text, "%s", aw::text(txtMinesweeperLose)); break;
        case gsWon:
            if (bd.newRecord)
                korri::posprintf::format(text, sizeof text, aw::text(txtMinesweeperNewRecord),
                                         static_cast<int>(savedata::sav.minesweeperBestTime));
            else
                korri::posprintf::format(text, sizeof text, "%s", aw::text(txtMinesweeperWin));
            break;
        default: return;  // clearing: unchanged
    }
    if (std::strcmp(text, a.message) == 0) return;
    // Copies the full 64 bytes, which works because both buffers have the same size and text
    // starts out zeroed.
    std::memcpy(a.message, text, sizeof a.message);
    a.messageChanged = 1;
}

void writeMessage() {
    MinesweeperVars& a = v();
    // The text region is set up before the context's margins are read below, since the starting
    // position comes from them.
    oc::initSmallText(bgPdaSweeper, kMessageRegion, 0, aw::screenMap());
    TTC* tc = tte_get_context();
    tte_set_ink(6);
    tte_set_shadow(4);
    const bool rtl = aw::rightToLeft();
    tte_set_pos(rtl ? tc->marginRight : tc->marginLeft, tc->marginTop);
    // A key's icon stands in the room of its spacer, filling the message's
    // band from three rows above the line.
    ub::writeTextPopulateGamekeysToDraw(a.message, aw::kKeySpacer);
    // Collects the icons that writing the text has just queued, at most two, and keeps them in the
    // record so that draw can show them every frame without writing the text again.
    a.keyCount = aw::takeKeyIcons(a.keys, 0, static_cast<int>(std::size(a.keys)), bgPdaSweeper, kMessageRegion);
}

// The window's picture again with the heading and the message.
void redrawWindow() {
    // The picture goes first because heading and message are written over it; it also clears the
    // previous message.
    aw::loadWindow(bgPdaSweeper);
    aw::writeTitle(bgPdaSweeper, kTitleRegion, txtMinesweeperTitle, {});
    writeMessage();
}

void setStatbox() {
    // Room for any 16-bit count: 65535 takes five digits and the terminator.
    char value[8];
    korri::posprintf::format(value, sizeof value, "%d", static_cast<int>(savedata::sav.minesweeperWins));
    aw::setStatbox(txtAppMinesweeperStat, value);
}

// ---------------------------------------------------------------- the game in the app

void resetGame() {
    resetBoard(b());
    timer::setTime(&v().timer, int64_t{0});
    buildMessage();
}

// Only starts the wipe. playGame then clears the columns over the following frames, and the new
// state keeps other input away from the board until resetGame.
void startClearing() {
    b().state = gsClearing;
    v().clearingColumn = 0;
    v().clearingFrames = 0;
}

// Carries out a completed press of confirm. The mines are placed only now, on the first press, so
// that they can avoid the chosen cell; a flagged cell ignores the press.
void actOnCursor() {
    Board& bd = b();
    const int x = bd.cursorX, y = bd.cursorY;
    if (bd.state == gsNotStarted) {
        startGame(bd, x, y);
        timer::setTime(&v().timer, int64_t{0});
        reveal(bd, x, y);
    } else if (bd.state == gsPlaying) {
        const uint8_t c = cell(bd, x, y);
        if (c & cbRevealed)
            chord(bd, x, y);
        else if (!(c & cbFlagged))
            reveal(bd, x, y);
    }
    // Covers a loss from either reveal or chord. A win is noticed later in the same frame by
    // playGame, which sets the delay itself.
    if (bd.state == gsLost) v().postGameDelay = kPostGameDelay;
}

void restartRepeatDelay() { korri::input::keyRepeater.timer = 15; }

void moveCursor() {
    using namespace korri::input;
    Board& bd = b();
    int dx = 0, dy = 0;
    // One direction per frame, tested in a fixed order, so the cursor does not move diagonally. A
    // step past the edge is dropped without a sound and does not wrap.
    if (gameinput::menukeyRepeated(kiLeft, 0))
        dx = -1;
    else if (gameinput::menukeyRepeated(kiRight, 0))
        dx = 1;
    else if (gameinput::menukeyRepeated(kiUp, 0))
        dy = -1;
    else if (gameinput::menukeyRepeated(kiDown, 0))
        dy = 1;
    if (!dx && !dy) return;
    const int x = bd.cursorX + dx, y = bd.cursorY + dy;
    if (!inside(x, y)) return;
    bd.cursorX = x;
    bd.cursorY = y;
    common::playCursorSound(1280);
}

void playGame() {
    MinesweeperVars& a = v();
    Board& bd = b();
    // Frames are counted in the board as well as in the timer, because the timer goes away with
    // the record and is set again from this count when the app reopens.
    if (bd.state == gsPlaying) {
        timer::update(&a.timer);
        ++bd.elapsedFrames;
    }
    if (bd.state == gsClearing) {
        // One column every second frame: column 0 at frame 2, column 13 at frame 28, after which
        // the board starts afresh. A zeroed cell has neither mine nor flag and is drawn covered.
        if (++a.clearingFrames % 2 == 0) {
            for (int y = 0; y < kHeight; ++y) cell(bd, static_cast<int>(a.clearingColumn), y) = 0;
            if (++a.clearingColumn >= kWidth) resetGame();
        }
    } else if (bd.state == gsLost || bd.state == gsWon) {
        // This key skips the delay, while confirm has to wait until the delay has run down.
        if (hit(gameinput::gkWeaponSwitch))
            startClearing();
        else if (a.postGameDelay > 0)
            --a.postGameDelay;
        else if (hit(gameinput::gkConfirm))
            startClearing();
    } else {
        bool handleKeys = true;
        // Confirm acts on release, not on press, so the cell can be shown pushed in first. Until
        // then the cursor stays put. Letting go of another key while confirm is held cancels the
        // press, and this frame's keys are then handled as usual.
        if (a.pressed) {
            handleKeys = false;
            if (released(gameinput::gkConfirm)) {
                a.pressed = 0;
                actOnCursor();
            } else if (keys().keysBefore & ~keys().keysNow) {
                a.pressed = 0;
                handleKeys = true;
            }
        }
        if (handleKeys) {
            const uint8_t c = cell(bd, bd.cursorX, bd.cursorY);
            if (hit(gameinput::gkConfirm)) {
                // A covered cell presses alone; a revealed number presses its whole 3 x 3 block,
                // as a preview of chording. A revealed empty cell has nothing to open and starts
                // no press.
                if (!(c & cbRevealed)) {
                    a.pressed = 1;
                    a.pressedLeft = a.pressedRight = bd.cursorX;
                    a.pressedTop = a.pressedBottom = bd.cursorY;
                } else if (neighbours(c) > 0) {
                    a.pressed = 1;
                    // May reach one cell past the board, such as -1 in column 0. That is harmless,
                    // since draw only compares real cell positions with these limits.
                    a.pressedLeft = bd.cursorX - 1;
                    a.pressedRight = bd.cursorX + 1;
                    a.pressedTop = bd.cursorY - 1;
                    a.pressedBottom = bd.cursorY + 1;
                }
                restartRepeatDelay();
            } else if (hit(gameinput::gkCancel) && bd.state == gsPlaying) {
                toggleFlag(bd, bd.cursorX, bd.cursorY);
                restartRepeatDelay();
            } else {
                moveCursor();
            }
        }
        // Testing the state first makes a loss win over a full count: a chord that opens the last
        // clear cells but also hits a mine stays lost. The mines exposed by a loss are not counted
        // in cellsRevealed.
        if (bd.state == gsPlaying && bd.cellsRevealed >= kSafeCells) {
            win(bd, a.timer.seconds);
            a.postGameDelay = kPostGameDelay;
            setStatbox();
        }
        // Comes after the win test so that the result, and a new record, is announced in the same
        // frame. Giving up comes after it and leaves the message standing during the wipe.
        buildMessage();
        if (bd.state == gsPlaying && hit(gameinput::gkWeaponSwitch)) startClearing();
    }
    // The held press counts too, because the state is still "not started" while the very first
    // confirm is down.
    common::disablePDABackgroundSwitching = bd.state != gsNotStarted || a.pressed;
}

void placeSprites() {
    MinesweeperVars& a = v();
    const int32_t x = a.slide.x >> 8, y = a.slide.y >> 8;
    // The target follows both the sliding window and the cell. With the window at x = 40 and the
    // cursor in column 6 it is 40 + 37 + 3 + 72 = 152 pixels, times 256 for the 24.8 format.
    a.cursorPosX = aw::glide(a.cursorPosX, (x + kBoardX + 3 + 12 * b().cursorX) * 256);
    a.cursorPosY = aw::glide(a.cursorPosY, (y + kBoardY + 6 + 12 * b().cursorY) * 256);
    uint16_t anim = gfx::animSweeperFace;
    if (b().state == gsLost)
        anim = gfx::animSweeperFaceLost;
    else if (b().state == gsWon)
        anim = gfx::animSweeperFaceWon;
    else if (a.pressed)
        anim = gfx::animSweeperFacePressed;
    // Changes the animation only when the face differs; doing so every frame would keep it from
    // advancing.
    if (anim != a.faceAnimId) {
        a.faceAnimId = anim;
        drune::anims::change(a.faceAnim, zudoAnimData[anim]);
    } else {
        drune::anims::update(a.faceAnim);
    }
    a.timer.x = x + kTimerX;
    a.timer.y = y + kTimerY;
}

}  // namespace

// ---------------------------------------------------------------- the board

void resetBoard(Board& bd) {
    bd = {};
}

void startGame(Board& bd, int cx, int cy) {
    std::memset(bd.cells, 0, sizeof bd.cells);
    // Counts mines placed, not tries: a draw that hits an existing mine or the 3 x 3 block around
    // the first cell is repeated. At most nine cells are barred, which leaves at least 75 for the
    // 10 mines.
    for (int placed = 0; placed < kMines;) {
        const uint32_t r1 = korri::utils::prngStep(), r2 = korri::utils::prngStep();
        // Scales 15 random bits to a column 0 to 13, and on the next line to a row 0 to 5. The
        // largest value, 32767, gives 458738 >> 15 = 13 and 98301 >> 14 = 5.
        const int x = static_cast<int>(((r1 & 0x7FFF) * 14) >> 15);
        const int y = static_cast<int>(((r2 & 0x7FFF) * 3) >> 14);
        if ((std::abs(x - cx) <= 1 && std::abs(y - cy) <= 1) || (cell(bd, x, y) & cbMine)) continue;
        cell(bd, x, y) |= cbMine;
        // The count sits in the upper four bits, so one more mine adds 16, and eight neighbours
        // make 128, which still fits. Mines carry counts as well. As no mine touches the first
        // cell, its count is 0 and revealing it floods.
        for (int ny = y - 1; ny <= y + 1; ++ny)
            for (int nx = x - 1; nx <= x + 1; ++nx)
                if (inside(nx, ny) && (nx != x || ny != y)) cell(bd, nx, ny) = static_cast<uint8_t>(cell(bd, nx, ny) + 16);
        ++placed;
    }
    bd.state = gsPlaying;
    bd.flagsPlaced = 0;
    bd.cellsRevealed = 0;
    bd.elapsedFrames = 0;
    bd.newRecord = 0;
}

bool reveal(Board& bd, int x, int y) {
    if (!inside(x, y)) return false;
    // The mark on a mine singles out the one that was hit, so that cellImage can show it
    // differently from the rest.
    if (cell(bd, x, y) & cbMine) {
        cell(bd, x, y) |= cbMark;
        lose(bd);
        return true;
    }
    // An explicit stack replaces recursion. A cell is pushed at most once, so the 84 cells fit in
    // the 88 entries, and a position packs into one byte: (13, 5) becomes 13 + 80 = 93.
    uint8_t stack[kStackSize];
    int count = 0;
    stack[count++] = static_cast<uint8_t>(x | y << 4);
    while (count > 0) {
        const uint8_t p = stack[--count];
        const int px = p & 15, py = p >> 4;
        uint8_t& c = cell(bd, px, py);
        if (!(c & cbRevealed)) {
            c |= cbRevealed;
            ++bd.cellsRevealed;
        }
        // A flag in the way of the flood is taken off and given back to the remaining count.
        if (c & cbFlagged) {
            c &= static_cast<uint8_t>(~cbFlagged);
            --bd.flagsPlaced;
        }
        // Numbers are opened but do not spread. Only cells with a count of 0 pass the flood on, so
        // it cannot run into a mine.
        if (neighbours(c) != 0) continue;
        for (int ny = py - 1; ny <= py + 1; ++ny)
            for (int nx = px - 1; nx <= px + 1; ++nx) {
                if (!inside(nx, ny) || (nx == px && ny == py)) continue;
                uint8_t& n = cell(bd, nx, ny);
                // Marking on push, not on pop, stops a cell bordering several empty ones from
                // being stacked repeatedly.
                if ((n & (cbRevealed | cbMark)) || count >= kStackSize) continue;
                n |= cbMark;
                stack[count++] = static_cast<uint8_t>(nx | ny << 4);
            }
    }
    // The marks were only needed during the flood. Those on mines stay, as there they mean the
    // mine that was hit.
    for (uint8_t& c : bd.cells)
        if (!(c & cbMine)) c &= static_cast<uint8_t>(~cbMark);
    return false;
}

bool chord(Board& bd, int x, int y) {
    if (!inside(x, y)) return false;
    const uint8_t centre = cell(bd, x, y);
    if (!(centre & cbRevealed)) return false;
    int flagged = 0;
    // Wrong flags are noted before anything opens, because a flood started below may remove them.
    int wrong[8];
    int wrongCount = 0;
    for (int ny = y - 1; ny <= y + 1; ++ny)
        for (int nx = x - 1; nx <= x + 1; ++nx) {
            if (!inside(nx, ny) || (nx == x && ny == y)) continue;
            const uint8_t n = cell(bd, nx, ny);
            if (!(n & cbFlagged)) continue;
            ++flagged;
            if (!(n & cbMine)) wrong[wrongCount++] = ny * kWidth + nx;
        }
    // Compares numbers only, not correctness: a 2 with two flags opens its other neighbours even
    // if one flag is misplaced, and then the unflagged mine is hit.
    if (flagged != neighbours(centre)) return false;
    bool lost = false;
    for (int ny = y - 1; ny <= y + 1; ++ny)
        for (int nx = x - 1; nx <= x + 1; ++nx) {
            if (!inside(nx, ny) || (nx == x && ny == y)) continue;
            const uint8_t n = cell(bd, nx, ny);
            if (n & (cbFlagged | cbRevealed)) continue;
            // The state is tested for each neighbour, so opening stops at the first mine.
            if (bd.state == gsPlaying && reveal(bd, nx, ny)) lost = true;
        }
    // Puts back flags that a flood removed before the loss. Such cells are revealed by now, and
    // revealed, flagged and without a mine is what cellImage shows as a wrong flag.
    if (lost)
        for (int i = 0; i < wrongCount; ++i) bd.cells[wrong[i]] |= cbFlagged;
    return lost;
}

void toggleFlag(Board& bd, int x, int y) {
    if (!inside(x, y)) return;
    uint8_t& c = cell(bd, x, y);
    if (c & cbFlagged) {
        c &= static_cast<uint8_t>(~cbFlagged);
        --bd.flagsPlaced;
    } else if (!(c & cbRevealed)) {
        c |= cbFlagged;
        ++bd.flagsPlaced;
    }
}

int cellImage(uint8_t c, bool pressed) {
    // A held covered cell gets no image, so it looks already opened, but a flag stays visible
    // under the press.
    if (!(c & cbRevealed)) {
        if (c & cbFlagged) return ciFlag;
        return pressed ? kHidden : ciCovered;
    }
    if (c & cbFlagged) return (c & cbMine) ? ciMine : ciWrongFlag;
    if (c & cbMine) return (c & cbMark) ? ciHitMine : ciMine;
    if (neighbours(c) == 0) return kHidden;
    // The number images follow each other from ciOne: a count of 3 gives ciOne + 2.
    return ciOne + neighbours(c) - 1;
}

void lose(Board& bd) {
    bd.state = gsLost;
    // Uncovers mines and flags so that cellImage can tell right flags from wrong ones.
    // cellsRevealed is left alone, as it counts towards a win.
    for (uint8_t& c : bd.cells)
        if (c & (cbMine | cbFlagged)) c |= cbRevealed;
    drune::audio::duckSong(64, 60, 4);
    drune::audio::playJingle(drune::audio::bgmPoopBad, 1);
}

void win(Board& bd, uint16_t seconds) {
    namespace rank = minigames::general::minigame_rank_tools;
    bd.state = gsWon;
    uint16_t& wins = savedata::sav.minesweeperWins;
    // A reference into the save, so the reports below see the raised count. It stops at 999.
    if (wins < kMaxWins) ++wins;
    // Equalling the best time is not a record. Since the best time is updated first, the rank
    // below already includes this game.
    if (seconds < savedata::sav.minesweeperBestTime) {
        bd.newRecord = 1;
        savedata::sav.minesweeperBestTime = seconds;
    }
    // Flags the remaining mines without revealing them, so a won board shows flags where a lost
    // one shows mines.
    for (uint8_t& c : bd.cells)
        if (c & cbMine) c |= cbFlagged;
    drune::audio::duckSong(64, 60, 4);
    drune::audio::playJingle(drune::audio::bgmPoopGood, 1);
    if (wins == 5) korri::platform::setAchievement("ACH_MINIGAME_POOPSWEEPER_5WINS");
    korri::platform::setIntStat("STA_POOPSWEEPERWINS", wins);
    if (rank::poopsweeperRankIndex(savedata::sav.minesweeperBestTime) > 10)
        korri::platform::setAchievement("ACH_MINIGAME_POOPSWEEPER_SRANK");
}

// ---------------------------------------------------------------- the app

void show(uint8_t style) {
    // Showing the app again first ends the earlier record, so its sprites and timer are not left
    // behind when the pointer is replaced.
    if (state.vars) close();
    common::appIsBusy = true;
    state.vars = std::make_unique<MinesweeperVars>();
    MinesweeperVars& a = v();
    common::init(&a.slide, style, kWindowX * 256, kWindowY * 256);
    a.phase = 1;
    a.cursor = aw::takeSprite(gfx::gfxPdaCursor, 1);
    a.face = aw::takeSprite(gfx::gfxPdaSweeperFace, 6);
    a.cellImages = aw::takeSprite(gfx::gfxPdaSweeperCells, 13);
    // The spot of the starting cell (6, 2): 37 + 3 + 72 = 112 across and 6 + 24 = 30 below the
    // board's top. If the kept board has its cursor elsewhere, it glides there.
    a.cursorPosX = (kWindowX + 112) * 256;
    a.cursorPosY = (kWindowY + kBoardY + 30) * 256;
    a.faceAnimId = gfx::animSweeperFace;
    drune::anims::restart(a.faceAnim, &zudoAnimData[a.faceAnimId]);
    timer::initTimerWidget(kWindowX + kTimerX, kWindowY + kTimerY, &a.timer);
    setStatbox();
}

void hide(uint8_t style) { aw::hideWindow(state.vars.get(), style); }

void update() {
    if (!state.vars) return;
    MinesweeperVars& a = v();
    switch (a.phase) {
        case 1: aw::beginWindow(a); break;
        case 2:
            a.nextTile += static_cast<uint64_t>(aw::loadWindow(bgPdaSweeper));
            a.phase = 3;
            break;
        case 3: {
            Board& bd = b();
            // Rebuilds what the new record lacks: the timer from the saved frames, and both counts
            // from the cell bits. A finished or half-wiped board is not resumed but reset.
            if (bd.state == gsPlaying) {
                timer::setTime(&a.timer, static_cast<int64_t>(bd.elapsedFrames));
                bd.flagsPlaced = bd.cellsRevealed = 0;
                for (uint8_t c : bd.cells) {
                    bd.flagsPlaced += (c & cbFlagged) != 0;
                    bd.cellsRevealed += (c & cbRevealed) != 0;
                }
            } else if (bd.state != gsNotStarted) {
                resetGame();
            }
            buildMessage();
            redrawWindow();
            // redrawWindow has just written the message, so draw need not do it again.
            a.messageChanged = 0;
            aw::setDisplay(kDisplayBg0, true);
            a.phase = 4;
            break;
        }
        case 7:
            aw::stepWindowPhases(a.phase, 4, a.slide, a.hiding, playGame);
            // Set after the step, so that a value left by playGame does not keep background
            // switching locked once the app is going away.
            common::disablePDABackgroundSwitching = false;
            break;
        default:
            aw::stepWindowPhases(a.phase, 4, a.slide, a.hiding, playGame);
            break;
    }
    // Tested again after the phase step, because placeSprites uses the record unchecked.
    if (state.vars) placeSprites();
}

void draw() {
    if (!state.vars) return;
    MinesweeperVars& a = v();
    if (a.phase < 4) return;
    const int32_t x = a.slide.x >> 8, y = a.slide.y >> 8;
    aw::placeWindow(x, y, kWindowW, kWindowH, 1);
    if (a.phase != 7) aw::windowOn();
    // Text changes are collected during update and written here once, however many there were.
    if (a.messageChanged) {
        a.messageChanged = 0;
        redrawWindow();
    }
    const Board& bd = b();
    // Later entries lie above earlier ones: the cells, then the face, the
    // timer and the cursor.
    for (int cy = 0; cy < kHeight; ++cy)
        for (int cx = 0; cx < kWidth; ++cx) {
            // Marks the held block. Cells in it that are already revealed or flagged keep their
            // look, as cellImage applies the press to plain covered ones.
            const bool inPress = a.pressed && cx >= a.pressedLeft && cx <= a.pressedRight && cy >= a.pressedTop &&
                                 cy <= a.pressedBottom;
            const int image = cellImage(bd.cells[cy * kWidth + cx], inPress);
            // An empty image takes no object and lets the window's picture show through.
            if (image == kHidden || drune::objs::objNum <= 0) continue;
            aw::put(aw::objOf(a.cellImages, parts::kSquare, 1, image), x + kBoardX + 12 * cx, y + kBoardY + 12 * cy, 16,
                   16);
        }
    const int faceFrame = drune::anims::frameNumber(drune::anims::currentEntry(a.faceAnim));
    aw::put(aw::objOf(a.face, parts::kSquare, 1, faceFrame), x + kFaceX, y + kFaceY, 16, 16);
    timer::draw(&a.timer);
    for (int i = 0; i < a.keyCount; ++i)
        ub::drawGamekeyIcon(static_cast<gameinput::GameKey>(a.keys[i].key), x + a.keys[i].x, y + a.keys[i].y, 0, 0);
    // Relies on the order of the states: those below gsLost are "not started" and "playing", the
    // two in which the cursor can act.
    if (bd.state < gsLost)
        aw::put(aw::objOf(a.cursor, parts::kSquare, 1, 0), a.cursorPosX >> 8, a.cursorPosY >> 8, 16, 16);
}

void close() {
    if (!state.vars) return;
    MinesweeperVars& a = v();
    // The callback takes care of what is not a sprite: the timer and the shared list of key icons.
    // The board is not touched, which is what lets a game continue later.
    aw::endWindow<MinesweeperVars>(state.vars, {&a.cellImages, &a.cursor, &a.face}, [](MinesweeperVars& m) {
        timer::destroy(&m.timer);
        ub::gamekeysToDraw.clear();
    });
}

void moduleInit() {
    // Unlike close, this also discards a game in progress.
    state = {};
}
WENDLE_MODULE(600, scenes_pda_app_minesweeper, moduleInit)
WENDLE_MODULE_STATE(scenes_pda_app_minesweeper, state)

}  // namespace scenes::pda::app_minesweeper
