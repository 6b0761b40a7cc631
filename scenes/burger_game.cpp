/*
 * Runs a burger level from its opening fade to the stored result. show builds the working
 * variables, loads the layers and starts the level chosen in state; update moves the hands, turns
 * the events they flag into shakes and strikes, then checks for the end; draw places the sprites
 * and scrolls the counter. The hands report points through changeScore, which they are given at
 * init. There are two ways out: endLevel stores a score after a delay, while quitting from the
 * pause skips it and marks the game as bailed.
 */
#include "scenes/burger_game.h"

#include <algorithm>

#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "drune/systems/fader.h"
#include "drune/systems/transition.h"
#include "gameinput.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "main.h"
#include "minigames/burgergame/burger_waves.h"
#include "minigames/general/score_label.h"
#include "savedata.h"
#include "systems/playerpalettes.h"
#include "systems/uibuttons.h"
#include "systems/visuals/framework.h"

namespace scenes::burger_game {

// The short names in the header are references into this object, so a script that sets one writes
// here directly.
constinit BurgerGameState state;

// The working variables count just by whether they exist; two running games with different
// contents still compare equal.
bool BurgerGameState::operator==(const BurgerGameState& o) const {
    return nextBurgerMinigameLevel == o.nextBurgerMinigameLevel && burgerMinigameCallback == o.burgerMinigameCallback &&
           burgerMinigameBailed == o.burgerMinigameBailed && burgerMinigameLastScore == o.burgerMinigameLastScore &&
           burgerMinigameLastScoreWasHighScore == o.burgerMinigameLastScoreWasHighScore && !vars == !o.vars;
}

namespace {

namespace og = drune::systems::onegraphic;
namespace hand = minigames::burgergame::burger_hand;
namespace food = minigames::burgergame::burger_food;
namespace waves = minigames::burgergame::burger_waves;
namespace bar = minigames::general::minigame_scorebar;
namespace timer = minigames::general::minigame_timer;
namespace labels = minigames::general::score_label;
namespace audio = drune::audio;
namespace transition = drune::systems::transition;
namespace ub = systems::uibuttons;
using gameinput::GameKey;

constexpr int32_t kFade = 25, kSongFade = 5, kSongLevel = 256, kPauseFade = 256;
constexpr audio::Sfx kSfxGameOver = 46, kSfxPause = 107, kSfxStrike = 118, kSfxStrikeBack = 120;
constexpr int32_t kPauseVolume = 204, kStrikeVolumeBomb = 192, kStrikeVolume = 256;
constexpr int64_t kEndDelay = 60;
// Shakes are 24.8 pixels and lose kShakeDrop per update: kStrikeShake starts at 3 pixels and
// reaches 0 on the 16th drop (15 * 51 = 765).
constexpr int32_t kShakeDrop = 51, kStrikeShake = 768, kHurtShake = 512, kBombShake = 1280;

// Layers: the score bar on BG0 and BG1 (its own code, character block 2),
// the cook's picture on BG2 (character block 1, screen blocks 20-23, banks
// 2-5), the counter on BG3 (character block 0, screen blocks 28-29, bank 0).
constexpr uint16_t kSize64x32 = 1 << 14, kSize64x64 = 3 << 14;
constexpr uint16_t kCounterCnt = kSize64x32 | 3 | 0 << 2 | 28 << 8;
constexpr uint16_t kPictureCnt = kSize64x64 | 3 | 1 << 2 | 20 << 8;
constexpr uint16_t kDisplay = 0x0100 | 0x0200 | 0x0400 | 0x0800 | 0x1000 | 0x2000 | 0x0040;  // BG0-3, sprites,
                                                                                           // window 0, 1D
constexpr uint16_t kWinIn = 0x3F, kWinOut = 0x3E;  // BG0 (the full gauge) only inside window 0
// Both cooks are in the one 512-pixel-high picture, 256 rows apart (57 + 256 = 313), so choosing a
// cook is a matter of vertical scroll.
constexpr int32_t kDeduverRow = 313, kBrekaRow = 57;

// Places (pixels).
constexpr int32_t kTimerX = 285, kTimerY = 8;
constexpr int32_t kStrikeX = 6, kStrikeY[kStrikeCount] = {58, 78, 98};
// Whole pixels; show multiplies them by 256 for the hands. exitX lies off the screen on the hand's
// own side.
struct HandPlace {
    int32_t x, y, leftSpot, rightSpot, exitX;
    bool flip;
};
constexpr HandPlace kHands[2] = {{53, 153, 53, 79, -40, false}, {181, 153, 181, 207, 328, true}};

// Valid just between show and hide. It does not test the pointer, so code that may run outside
// that time must test state.vars first.
BurgerGameVars& v() { return *state.vars; }

// True for the one update in which the key goes down: with keysNow 0b110 and keysBefore 0b010 just
// key 2 counts. A held key does not repeat.
bool pressed(GameKey k) {
    const gameinput::PlayerControls& c = gameinput::controls[0];
    return ((c.keysNow & ~c.keysBefore) >> k) & 1;
}

// A jitter of up to s pixels either way.
int32_t jitter(int32_t s) { return static_cast<int32_t>(((korri::utils::prngStep() & 0x7FFF) * (2 * s + 1)) >> 15) - s; }

// Without a callback there is no fade, and the scene stays up until something else switches it.
void closingFade() {
    if (state.burgerMinigameCallback) transition::closingFade(kFade, state.burgerMinigameCallback);
}

void togglePause() {
    BurgerGameVars& g = v();
    g.paused = !g.paused;
    if (g.paused) {
        audio::playSound(kSfxPause, 1024, kPauseVolume);
        audio::pauseSong(kPauseFade);
        // update returns early during a pause and would not let the shakes die down, while draw
        // goes on; left alone, they would rattle the picture for the whole pause.
        g.strikeShake = 0;
        g.screenShake = 0;
        // The current copier is kept so that resuming, or hide when the player quits from the
        // pause, can put it back.
        g.keptCopier = customPaletteCopier;
        customPaletteCopier = drune::systems::fader::flushPalsGreyscale;
    } else {
        audio::resumeSong(kPauseFade);
        customPaletteCopier = g.keptCopier;
    }
}

// Sets the picture's row and the paws' frame together, so that the paws match the cook. The hands
// must already be initialised.
void setPlayerRow(int32_t row, uint32_t pawFrame) {
    v().playerX = -48 * 256;
    v().playerY = row * 256;
    for (hand::BurgerHand& h : v().hands) hand::setFrame(&h, pawFrame);
}

// Asks for both buttons to be held on the first gamepad at the moment the scene opens. Without the
// service or a pad the answer is no, which gives the default cook.
bool brekaChosen() {
    const hw::HostServiceTable& s = korriMem()->services;
    const hw::Gamepad* pad = s.getGamepad ? s.getGamepad(0) : nullptr;
    if (!pad) return false;
    const uint32_t both = 1u << hw::btnUiA | 1u << hw::btnRightShoulder;
    return (pad->buttons & both) == both;
}

void loadLayers() {
    korri::reg16(hw::reg::BG3CNT) = kCounterCnt;
    korri::reg16(hw::reg::BG2CNT) = kPictureCnt;
    systems::visuals::loadBackground(3, korri::backgrounds::bgBurgerCounter);
    systems::visuals::loadBackground(2, korri::backgrounds::bgBurgerCooks);
    systems::playerpalettes::replaceDeduverColours();
    drune::scenes::display = kDisplay;
    korri::reg16(hw::reg::WININ) = kWinIn;
    korri::reg16(hw::reg::WINOUT) = kWinOut;
    // Turns off any blending that an earlier scene left on.
    korri::reg16(hw::reg::BLDCNT) = 0;
}

// The variables are allocated first because the rest is stored in them. The cook is chosen after
// the hands' init, since that sets their frames, and startLevel comes after the gauge, timer and
// hands, since it resets all three.
void show() {
    state.vars = std::make_unique<BurgerGameVars>();
    BurgerGameVars& g = v();
    labels::setupScoreLabelModule();
    food::setupBurgerFoodModule();
    const bool endless = state.nextBurgerMinigameLevel == waves::kEndlessLevel;
    bar::init(&g.scorebar, endless ? korri::backgrounds::bgBurgerScorebarEndless : korri::backgrounds::bgBurgerScorebar,
              0, 6, endless, 8, 0);
    timer::initMinigameTimer(kTimerX, kTimerY, &g.timer);
    for (int i = 0; i < 2; ++i) {
        const HandPlace& p = kHands[i];
        hand::init(&g.hands[i], p.x * 256, p.y * 256, p.leftSpot * 256, p.rightSpot * 256, 0, p.flip, p.exitX * 256,
                   static_cast<uint8_t>(i), changeScore);
    }
    loadLayers();
    if (brekaChosen())
        setPlayerBreka();
    else
        setPlayerDeduver();
    // Two sprites serve all three crosses: drawStrikes moves them from place to place, and frame 1
    // is the red one.
    og::setUp(&g.strikeGrey, korri::graphics::gfxBurgerStrikes, 0, 0, 0);
    og::setUp(&g.strikeRed, korri::graphics::gfxBurgerStrikes, 0, 0, 0);
    og::setFrame(&g.strikeRed, 1);
    startLevel(state.nextBurgerMinigameLevel);
    g.ending = false;
    g.ended = false;
    og::setUp(&g.resumeSign, korri::graphics::gfxPauseSign, ub::kKeySignX, ub::kKeySignY, 0);
    og::setUp(&g.exitSign, korri::graphics::gfxPauseSign, ub::kExitSignX, ub::kKeySignY, 0);
    og::setFrame(&g.exitSign, 1);
    g.paused = false;
    g.endDelay = kEndDelay;
    // hide writes keptCopier back even if the game was never paused, so it must hold the current
    // copier from the start.
    g.keptCopier = customPaletteCopier;
}

// Does nothing when there are no variables, so a second call does no harm. The copier is read out
// of the variables and must be restored before they are freed.
void hide() {
    if (!state.vars) return;
    BurgerGameVars& g = v();
    for (hand::BurgerHand& h : g.hands) hand::destroy(&h);
    timer::destroy(&g.timer);
    labels::destroyScoreLabelModule();
    food::destroyBurgerFoodModule();
    og::destroy(&g.strikeGrey);
    og::destroy(&g.strikeRed);
    og::destroy(&g.resumeSign);
    og::destroy(&g.exitSign);
    customPaletteCopier = g.keptCopier;
    state.vars.reset();
}

void steerHands() {
    BurgerGameVars& g = v();
    if (pressed(gameinput::gkBurgerLeftHandMoveLeft)) hand::switchState(&g.hands[0], 0);
    if (pressed(gameinput::gkBurgerLeftHandMoveRight)) hand::switchState(&g.hands[0], 1);
    if (pressed(gameinput::gkBurgerRightHandMoveLeft)) hand::switchState(&g.hands[1], 0);
    if (pressed(gameinput::gkBurgerRightHandMoveRight)) hand::switchState(&g.hands[1], 1);
}

// Once ending is set, 60 updates count endDelay down to 0 and the next one calls endLevel; ended
// then keeps it from running again. The endless level ends on the third strike, the others when
// both hands are exhausted, not when the timer says so.
void checkEnd() {
    BurgerGameVars& g = v();
    if (g.ending) {
        if (g.ended) return;
        if (g.endDelay < 1)
            endLevel();
        else
            --g.endDelay;
        return;
    }
    if (g.level == waves::kEndlessLevel) {
        if (g.strikes > 2) {
            for (hand::BurgerHand& h : g.hands) hand::kill(&h);
            audio::playSound(kSfxGameOver);
            g.ending = true;
        }
    } else if (g.hands[0].exhausted && g.hands[1].exhausted) {
        g.ending = true;
    }
}

void update() {
    if (!state.vars) return;
    BurgerGameVars& g = v();
    // Blocked once ending is set, so a player who has quit from the pause cannot resume while the
    // fade runs.
    if (pressed(gameinput::gkPause) && !g.ending) togglePause();
    if (g.paused) {
        // The pause shows the abort key beside the exit sign; the weapon
        // switch key quits too.
        const bool quit = pressed(gameinput::gkWeaponSwitch) || pressed(gameinput::gkAbort);
        // A running transition blocks quitting. The game stays paused afterwards, so checkEnd is
        // not reached and endLevel can neither store a score nor clear burgerMinigameBailed.
        if (quit && !g.ending && !transition::transitionSys) {
            g.ending = true;
            state.burgerMinigameBailed = true;
            closingFade();
        }
        return;
    }
    steerHands();
    // Shakes drop before the hands run, so one that starts in this update is drawn at full
    // strength.
    g.strikeShake = std::max(g.strikeShake - kShakeDrop, 0);
    g.screenShake = std::max(g.screenShake - kShakeDrop, 0);
    for (hand::BurgerHand& h : g.hands) {
        hand::update(&h);
        hand::updateWave(&h);
    }
    // The hands raise their flags in the loop above; here they are acted on and cleared. checkEnd
    // comes last and so sees strikes made in this same update.
    for (hand::BurgerHand& h : g.hands) {
        if (g.level == waves::kEndlessLevel)
            updateEndless(&h);
        else
            updateNormalShake(&h);
    }
    timer::update(&g.timer);
    labels::updateScoreLabels();
    labels::cleanUpScoreLabels(0);
    updatePlayerPosition();
    food::updateBurgerFoodModule();
    checkEnd();
}

void drawStrikes() {
    BurgerGameVars& g = v();
    // Cut to whole pixels before the jitter. Each jitter call steps the random generator even at
    // 0, so drawing the strikes always uses six steps.
    const int32_t s = g.strikeShake >> 8;
    for (int i = 0; i < kStrikeCount; ++i) {
        og::Sprite& cross = g.strikes > i ? g.strikeRed : g.strikeGrey;
        cross.x = kStrikeX + jitter(s);
        cross.y = kStrikeY[i] + jitter(s);
        og::draw(&cross);
    }
}

void draw() {
    if (!state.vars) return;
    BurgerGameVars& g = v();
    for (hand::BurgerHand& h : g.hands) hand::draw(&h);
    if (g.level == waves::kEndlessLevel)
        drawStrikes();
    else
        timer::draw(&g.timer);
    bar::draw(&g.scorebar);
    labels::drawScoreLabels();
    food::drawBurgerFoodModule();
    if (g.paused) {
        og::draw(&g.resumeSign);
        og::draw(&g.exitSign);
        ub::drawPauseSignIcons();
    }
    // Here the jitter is taken in 24.8 and cut afterwards: 512 gives -2 to 2 pixels. It moves the
    // counter on BG3 but not the cook on BG2.
    const int32_t s = g.screenShake;
    const int32_t dx = jitter(s) >> 8;
    const int32_t dy = jitter(s) >> 8;
    korri::reg16(hw::reg::BG3HOFS) = static_cast<uint16_t>((g.counterX >> 8) + dx);
    korri::reg16(hw::reg::BG3VOFS) = static_cast<uint16_t>((g.counterY >> 8) + dy);
}

}  // namespace

void changeScore(int32_t delta) {
    // A score reported when no game is running is dropped.
    if (state.vars) bar::changeScore(&v().scorebar, delta);
}

// Resets the gauge, hands and timer but not the strikes or the end flags, which start fresh
// because show allocates new variables.
void startLevel(uint8_t level) {
    BurgerGameVars& g = v();
    transition::openingFade(kFade, nullptr);
    g.level = level;
    bar::reset(&g.scorebar, waves::maxLevelScore(level));
    for (hand::BurgerHand& h : g.hands) hand::startLevel(&h, level);
    timer::setTimerCounter(&g.timer, waves::levelDuration(level));
    audio::playSong(audio::bgmBurgerdog, kSongFade, kSongLevel);
}

void endLevel() {
    BurgerGameVars& g = v();
    state.burgerMinigameBailed = false;
    g.ended = true;
    const int32_t score = bar::getScore(&g.scorebar);
    state.burgerMinigameLastScore = score;
    // The remainder keeps the index inside the table of best scores.
    const uint8_t level = static_cast<uint8_t>(g.level % waves::kLevelCount);
    uint32_t& best = savedata::sav.burgerBestScores[level];
    // A tie is no high score. With a stored best of 0, a score of 0 therefore leaves the level's
    // played bit unset.
    state.burgerMinigameLastScoreWasHighScore = score > static_cast<int32_t>(best);
    if (state.burgerMinigameLastScoreWasHighScore) {
        best = static_cast<uint32_t>(score);
        savedata::sav.burgerLevelsPlayed = static_cast<uint8_t>(savedata::sav.burgerLevelsPlayed | 1u << level);
    }
    closingFade();
}

void setPlayerDeduver() { setPlayerRow(kDeduverRow, 0); }
void setPlayerBreka() { setPlayerRow(kBrekaRow, 1); }

void updatePlayerPosition() {
    BurgerGameVars& g = v();
    // Positive when the hands stand to the right, negative when they stand to the left. The
    // picture moves half as far: 26 pixels (6656) become 3328, then 13, and a scroll that is 13
    // smaller shifts the cook right.
    const int32_t d = hand::stableDistanceToLeftLimit(&g.hands[1]) - hand::stableDistanceToRightLimit(&g.hands[0]);
    korri::reg16(hw::reg::BG2HOFS) = static_cast<uint16_t>((g.playerX >> 8) - (((d * 256) / 512) >> 8));
    korri::reg16(hw::reg::BG2VOFS) = static_cast<uint16_t>(g.playerY >> 8);
}

// In the timed levels a hurt hand costs no strike, just a shake. The flags are cleared so that one
// event is not counted again in the next update.
void updateNormalShake(hand::BurgerHand* h) {
    BurgerGameVars& g = v();
    if (h->hurt) g.screenShake = std::max(g.screenShake, kHurtShake);
    h->hurt = false;
    h->perfectBurger = false;
    h->bombCaught = false;
}

// Runs once per hand, so two hurt hands cost two strikes in one update.
void updateEndless(hand::BurgerHand* h) {
    BurgerGameVars& g = v();
    if (h->hurt) {
        ++g.strikes;
        g.strikeShake = kStrikeShake;
        audio::playSound(kSfxStrike, 1024, h->toppleCountdown >= 101 ? kStrikeVolumeBomb : kStrikeVolume);
        g.screenShake = std::max(g.screenShake, kHurtShake);
    }
    if (h->perfectBurger) {
        --g.strikes;
        audio::playSound(kSfxStrikeBack);
    }
    if (h->bombCaught) g.screenShake = std::max(g.screenShake, kBombShake);
    h->hurt = h->perfectBurger = h->bombCaught = false;
    // Clamped after both changes: at 0 strikes a perfect burger gives -1 and then 0, so strikes
    // cannot be saved up below zero.
    g.strikes = std::max<int64_t>(g.strikes, 0);
}

constexpr drune::scenes::SceneObj BurgerGame = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(BurgerGame)

namespace {
// Puts back the starting values. Freeing the variables here does not run the destroy calls that
// hide makes.
void moduleInit() {
    state.vars.reset();
    state.nextBurgerMinigameLevel = 0;
    state.burgerMinigameCallback = nullptr;
    state.burgerMinigameBailed = false;
    state.burgerMinigameLastScore = 0;
    state.burgerMinigameLastScoreWasHighScore = false;
}
}  // namespace
WENDLE_MODULE(640, scenes_burger_game, moduleInit)
WENDLE_MODULE_STATE(scenes_burger_game, state)

}  // namespace scenes::burger_game
