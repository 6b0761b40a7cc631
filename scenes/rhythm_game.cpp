/*
 * Plays one song as a scene. show builds a record in state.vars and starts the song, update and
 * draw work on that record, and hide frees it. The real-time timer sets the pace: checkSongEvents
 * walks the song's entries against it and turns them into notes, speed changes and queued mode
 * changes. Key presses go from judgeKeys to checkNotes, which scores a note and pops it, while
 * cleanUpNotes removes finished notes and charges for misses. endSong writes the result to state
 * and the save data and fades to the script's callback. v() dereferences state.vars, so its users
 * need the record to exist.
 */
#include "scenes/rhythm_game.h"

#include <algorithm>

#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems/fader.h"
#include "drune/systems/transition.h"
#include "gameinput.h"
#include "gameinput_icons.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "main.h"
#include "minigames/general/realtime_timer.h"
#include "minigames/general/score_label.h"
#include "savedata.h"
#include "systems/uibuttons.h"
#include "systems/visuals/framework.h"

namespace scenes::rhythm_game {

constinit RhythmGameState state;

// The records are compared by presence alone: two states that each hold a record can be equal here
// even if their songs differ. RhythmGameVars has its own operator for the contents.
bool RhythmGameState::operator==(const RhythmGameState& o) const {
    return nextRhythmMinigameSong == o.nextRhythmMinigameSong && rhythmMinigameCallback == o.rhythmMinigameCallback &&
           rhythmMinigameBailed == o.rhythmMinigameBailed && rhythmMinigameLastScore == o.rhythmMinigameLastScore &&
           rhythmMinigameLastScoreWasHighScore == o.rhythmMinigameLastScoreWasHighScore && !vars == !o.vars;
}

namespace {

namespace og = drune::systems::onegraphic;
namespace songs = minigames::rhythmgame::songs;
namespace note = minigames::rhythmgame::note;
namespace receptor = minigames::rhythmgame::note_receptor;
namespace dd = minigames::rhythmgame::rhythm_deduver;
namespace mic = minigames::rhythmgame::rhythm_mic;
namespace choir = minigames::rhythmgame::rhythm_choir;
namespace bar = minigames::general::minigame_scorebar;
namespace ind = minigames::general::minigame_indicator;
namespace labels = minigames::general::score_label;
namespace rt = minigames::general::realtime_timer;
namespace audio = drune::audio;
namespace transition = drune::systems::transition;
namespace rumbler = drune::systems::rumbler;
namespace ub = systems::uibuttons;
using gameinput::GameKey;

constexpr int32_t kFade = 25;
constexpr int32_t kSongFade = 5, kSongLevel = 256, kPauseFade = 256;
// Points are in 256ths: 2560 / 256 is the 10 of slPlusTen, and 1280 / 256 is the 5 of slPlusFive
// and slMinusFive.
constexpr int32_t kPointsPerfect = 2560, kPointsGood = 1280, kPenalty = 1280;
constexpr int32_t kLabelSpeed = 512;
constexpr double kSpawnDistance = 376.0;  // pixels a note crosses from where it appears to the receptor

// Sounds.
constexpr audio::Sfx kSfxMissed = 72, kSfxNoNote = 73, kSfxWrong = 79, kSfxPause = 107, kSfxMushroom = 134;
constexpr audio::Sfx kSfxLane[3] = {110, 111, 112};  // lane 0, lane 1, the choir's lanes
constexpr int32_t kPauseVolume = 204;
// The rates of each lane's sound in songs without pitches.
constexpr uint64_t kPlainRates[5] = {1024, 1024, 1180, 990, 1043};

// Layers: the score bar on BG0 and BG1 (its own code), the stage on BG3
// (the room) and BG2 (the perches), character block 0.
constexpr uint16_t kWideMap = 1 << 14;
constexpr uint16_t kRoomScreen = 28, kPerchScreen = 30;
constexpr uint16_t kDisplay = 0x0100 | 0x0200 | 0x0400 | 0x0800 | 0x1000 | 0x2000 | 0x0040;  // BG0-3, sprites,
                                                                                           // window 0, 1D
constexpr uint16_t kWinIn = 0x3F, kWinOut = 0x3E;  // BG0 (the full gauge) only inside window 0
struct StagePlace {
    int32_t bg3X, bg3Y, bg2X, bg2Y;
};
constexpr StagePlace kStage[2] = {{105, 54, 95, 57}, {135, 50, 95, 56}};

// Places (pixels).
constexpr int32_t kDeduverX = 184, kDeduverY = 83, kMicX = 125, kMicY = 33, kChoirX = 156, kChoirY = 71;
constexpr int32_t kMushroomX = -16, kMushroomY = 150, kIndicatorX = 240, kIndicatorY = 120;

// Shakes and rumbles (24.8 and rumble units).
constexpr int32_t kMicShakeGood = 384, kMicShakeGoodDecay = 128;
constexpr int32_t kStageShake = 1280, kStageShakeDecay = 128, kMicShakeBad = 1280, kMicShakeBadDecay = 64;

RhythmGameVars& v() { return *state.vars; }

bool pressed(GameKey k) {
    const gameinput::PlayerControls& c = gameinput::controls[0];
    // A bit that is set now and was clear before means the key has just gone down, so holding a
    // key does not hit note after note.
    return ((c.keysNow & ~c.keysBefore) >> k) & 1;
}

const songs::Song& currentSong() { return songs::songData[v().song % songs::kSongCount]; }

// The cast of a mode comes on stage (in) or leaves it: the woofer and his
// microphone, or the choir.
void slide(uint8_t mode, bool in) {
    RhythmGameVars& g = v();
    if (mode == 0) {
        (in ? dd::transitionIn : dd::transitionOut)(&g.deduver);
        (in ? mic::transitionIn : mic::transitionOut)(&g.mic);
    } else {
        (in ? choir::transitionIn : choir::transitionOut)(&g.choir);
    }
}

void destroyAllNotes(int start) {
    for (int i = start; i < v().noteCount; ++i) note::destroy(&v().notes[i]);
    v().noteCount = std::min(v().noteCount, start);
}

void addNote(int64_t index) {
    RhythmGameVars& g = v();
    if (g.noteCount >= kMaxNotes) return;  // the songs never need more
    const songs::Song& s = currentSong();
    const songs::SongEntry& e = s.entries[index];
    const uint64_t pitch =
        s.pitched ? songs::tweetNotePitches[e.pitch % songs::kPitchCount] : kPlainRates[e.lane % note::kLaneCount];
    note::initNote(e.lane, e.time, g.speed, pitch, e.mushroom, rt::rtTimerGetCurrentTime(), &g.notes[g.noteCount++]);
}

void scheduleModeChange(const songs::SongEntry& e) {
    // The queue keeps the order of the song's entries, which update relies on when it looks at
    // slot 0 alone. With eight changes waiting, a further one is dropped.
    if (v().pendingCount < kMaxPendingModes) v().pendingModes[v().pendingCount++] = e;
}

void transitionMode() {
    RhythmGameVars& g = v();
    slide(g.mode, false);
    g.mode = g.pendingModes[0].mode;
    slide(g.mode, true);
}

void addNoteScore(const note::RhythmNote& n, uint8_t kind, int32_t points) {
    bar::changeScore(&v().scorebar, points);
    labels::addScoreLabel((n.x >> 8) + 8, (n.y >> 8) + 12, kind, kLabelSpeed);
}

void correctNote(int index) {
    RhythmGameVars& g = v();
    const note::RhythmNote& n = g.notes[index];
    dd::noteSuccess(&g.deduver);
    ind::indicateGood(&g.indicator);
    mic::setScreenShake(&g.mic, kMicShakeGood, kMicShakeGoodDecay);
    if (n.mushroom) {
        audio::playSound(kSfxMushroom);
        choir::toot(&g.mushrooms);
    } else if (currentSong().hitSounds) {
        audio::playSound(kSfxLane[std::min<int>(n.lane, 2)], static_cast<int32_t>(n.pitch));
    }
    // Perfect is tested first, so a note that passes both tests earns ten points and not both
    // amounts. One that passes neither gets no points and no label.
    if (note::isPerfect(&n))
        addNoteScore(n, labels::slPlusTen, kPointsPerfect);
    else if (note::isGood(&n))
        addNoteScore(n, labels::slPlusFive, kPointsGood);
}

void incorrectNote(int index) {
    RhythmGameVars& g = v();
    dd::noteFailure(&g.deduver);
    ind::indicateBad(&g.indicator);
    audio::playSound(kSfxWrong);
    g.shakeAmplitude = kStageShake;
    g.shakeDecay = kStageShakeDecay;
    mic::setScreenShake(&g.mic, kMicShakeBad, kMicShakeBadDecay);
    // The label appears where the wrongly hit note is, so the slot must still hold that note;
    // checkNotes pops it only afterwards.
    addNoteScore(g.notes[index], labels::slMinusFive, -kPenalty);
    rumbler::setRumble(g.rumble, 204, 51, 3, 0);
}

void missedNote() {
    audio::playSound(kSfxMissed);
    bar::changeScore(&v().scorebar, -kPenalty);
    rumbler::setRumble(v().rumble, 179, 12, 3, 0);
}

// A press with no note in range costs no points.
void buttonPressedNoNote() { audio::playSound(kSfxNoNote); }

void updateBackgrounds() {
    RhythmGameVars& g = v();
    // The decay runs before the jitter. A wrong key sets 1280 and 128, so the room first shakes
    // with 1152, and the tenth update reaches 0, where max holds it.
    g.shakeAmplitude = std::max(g.shakeAmplitude - g.shakeDecay, 0);
    const int32_t j1 = mic::jitter(g.shakeAmplitude), j2 = mic::jitter(g.shakeAmplitude);
    korri::reg16(hw::reg::BG3HOFS) = static_cast<uint16_t>((g.bg3X >> 8) + j1);
    korri::reg16(hw::reg::BG3VOFS) = static_cast<uint16_t>((g.bg3Y >> 8) + j2);
    // The perches slide with the choir.
    korri::reg16(hw::reg::BG2HOFS) = static_cast<uint16_t>((g.bg2X >> 8) - (g.choir.slide.offset >> 8));
    korri::reg16(hw::reg::BG2VOFS) = static_cast<uint16_t>(g.bg2Y >> 8);
}

void loadStage(uint8_t startMode) {
    korri::reg16(hw::reg::BG3CNT) = static_cast<uint16_t>(kWideMap | 3 | kRoomScreen << 8);
    korri::reg16(hw::reg::BG2CNT) = static_cast<uint16_t>(kWideMap | 3 | kPerchScreen << 8);
    // One 64 x 64 picture: its upper half (the room) lands in BG3's screen
    // blocks, its lower half (the perches) in BG2's.
    systems::visuals::loadBackground(3, startMode == 0 ? korri::backgrounds::bgRhythmStageWoofer
                                                       : korri::backgrounds::bgRhythmStageChoir);
    const StagePlace& p = kStage[startMode & 1];
    v().bg3X = p.bg3X * 256;
    v().bg3Y = p.bg3Y * 256;
    v().bg2X = p.bg2X * 256;
    v().bg2Y = p.bg2Y * 256;
}

void setUpDisplay() {
    drune::scenes::display = kDisplay;
    korri::reg16(hw::reg::WININ) = kWinIn;
    korri::reg16(hw::reg::WINOUT) = kWinOut;
    korri::reg16(hw::reg::BLDCNT) = 0;
}

// Fills the two icon sprites that live in the note module and not in the record, which is why hide
// destroys them by name. The pictures are chosen once, when the scene opens: the gamepad's if one
// is there, otherwise the keyboard's.
void setUpKeyIcons() {
    namespace gfx = korri::graphics;
    og::Sprite& a = note::noteIcons.a;
    og::Sprite& b = note::noteIcons.b;
    const bool pad = korriMem()->services.getGamepad && korriMem()->services.getGamepad(0);
    const uint16_t graphic = pad ? gameinput::getIconsetGraphic(gameinput::getIconset(0), 0) : gfx::gfxKeyboardKeys;
    og::setUp(&a, graphic, 0, 0, 0);
    og::setUp(&b, graphic, 0, 0, 0);
    if (pad) {
        og::setFrame(&a, static_cast<uint32_t>(gameinput::getButtonIconFrame(gameinput::gkJump, 0)));
        og::setFrame(&b, static_cast<uint32_t>(gameinput::getButtonIconFrame(gameinput::gkShoot, 0)));
    } else {
        og::setFrame(&a, static_cast<uint32_t>(gameinput::getKeyboardIconFrame(gameinput::gkJump)));
        og::setFrame(&b, static_cast<uint32_t>(gameinput::getKeyboardIconFrame(gameinput::gkShoot)));
    }
}

// Stops the song and the timer together, so that music and notes are still in step after the
// pause, and swaps in a greyscale palette copier. The replaced copier waits in g.keptCopier, from
// where resuming or hide puts it back.
void togglePause() {
    RhythmGameVars& g = v();
    g.paused = !g.paused;
    if (g.paused) {
        audio::playSound(kSfxPause, 1024, kPauseVolume);
        audio::pauseSong(kPauseFade);
        g.shakeAmplitude = 0;
        mic::setScreenShake(&g.mic, 0, 0);
        g.keptCopier = customPaletteCopier;
        customPaletteCopier = drune::systems::fader::flushPalsGreyscale;
        rt::rtTimerPause();
    } else {
        audio::resumeSong(kPauseFade);
        customPaletteCopier = g.keptCopier;
        rt::rtTimerResume();
    }
}

void closingFade() {
    if (state.rhythmMinigameCallback) transition::closingFade(kFade, state.rhythmMinigameCallback);
}

// Judges just the keys of the current part, so after a mode change the other part's keys do
// nothing. The tests are separate: two keys pressed in one frame are both judged, the lower lane
// first.
void judgeKeys() {
    RhythmGameVars& g = v();
    if (g.mode == 0) {
        receptor::update(&g.receptors[0]);
        if (pressed(gameinput::gkJump)) {
            receptor::kiHit(&g.receptors[0]);
            dd::keyHitA(&g.deduver);
            checkNotes(0);
        }
        if (pressed(gameinput::gkShoot)) {
            receptor::kiHit(&g.receptors[0]);
            dd::keyHitB(&g.deduver);
            checkNotes(1);
        }
        return;
    }
    // Receptors follow kReceptorLanes and not lane order: index 3 serves lane 3 (down) and index 2
    // serves lane 4 (right).
    for (int r = 1; r < 4; ++r) receptor::update(&g.receptors[r]);
    if (pressed(gameinput::gkUp)) {
        receptor::kiHit(&g.receptors[1]);
        choir::keyHitUp(&g.choir);
        checkNotes(2);
    }
    if (pressed(gameinput::gkDown)) {
        receptor::kiHit(&g.receptors[3]);
        choir::keyHitDown(&g.choir);
        checkNotes(3);
    }
    if (pressed(gameinput::gkRight)) {
        receptor::kiHit(&g.receptors[2]);
        choir::keyHitRight(&g.choir);
        checkNotes(4);
    }
}

// The cast and the score bar must be set up before startSong, which already slides the cast in and
// resets the bar. loadStage comes after it, because startSong stores the song whose start mode
// picks the stage.
void show() {
    state.vars = std::make_unique<RhythmGameVars>();
    RhythmGameVars& g = v();
    labels::setupScoreLabelModule();
    bar::init(&g.scorebar, korri::backgrounds::bgRhythmScorebar, 0, -48, false, 2, 16);
    dd::initRhythmDeduver(kDeduverX, kDeduverY, &g.deduver);
    mic::initRhythmMic(kMicX, kMicY, &g.mic);
    choir::initRhythmChoir(kChoirX, kChoirY, &g.choir);
    choir::initRhythmMushroomGroup(kMushroomX, kMushroomY, &g.mushrooms);
    ind::initIndicator(kIndicatorX, kIndicatorY, &g.indicator);
    for (int r = 0; r < 4; ++r) receptor::initNoteReceptor(kReceptorLanes[r], &g.receptors[r]);
    startSong(state.nextRhythmMinigameSong);
    loadStage(currentSong().startMode);
    setUpDisplay();
    g.rumble = rumbler::createRumble(-1);
    og::setUp(&g.resumeSign, korri::graphics::gfxPauseSign, ub::kKeySignX, ub::kKeySignY, 0);
    og::setUp(&g.exitSign, korri::graphics::gfxPauseSign, ub::kExitSignX, ub::kKeySignY, 0);
    og::setFrame(&g.exitSign, 1);
    g.keptCopier = customPaletteCopier;
    setUpKeyIcons();
}

// Gives back what show took and restores the palette copier, which matters when the scene is left
// from the pause. The record goes last, since g refers into it. A second call finds no record and
// does nothing.
void hide() {
    if (!state.vars) return;
    RhythmGameVars& g = v();
    labels::destroyScoreLabelModule();
    destroyAllNotes(0);
    dd::destroy(&g.deduver);
    mic::destroy(&g.mic);
    choir::destroy(&g.choir);
    choir::destroy(&g.mushrooms);
    ind::destroy(&g.indicator);
    for (receptor::NoteReceptor& r : g.receptors) receptor::destroy(&r);
    rumbler::destroyRumble(g.rumble);
    og::destroy(&g.resumeSign);
    og::destroy(&g.exitSign);
    og::destroy(&note::noteIcons.a);
    og::destroy(&note::noteIcons.b);
    customPaletteCopier = g.keptCopier;
    audio::setSongEventHandler(nullptr);
    state.vars.reset();
}

// The order counts: song entries are read before the notes move, so a new note gets its first
// update in the same frame, and keys are judged before cleanUpNotes takes finished notes away and
// charges for misses.
void update() {
    if (!state.vars) return;
    RhythmGameVars& g = v();
    // Once ending is set the pause key does nothing, so the closing fade cannot be paused or
    // resumed.
    if (pressed(gameinput::gkPause) && !g.ending) togglePause();
    if (g.paused) {
        if (pressed(gameinput::gkAbort) && !g.ending && !transition::transitionSys) {
            g.ending = true;
            state.rhythmMinigameBailed = true;
            closingFade();
        }
        return;
    }
    const songs::Song& s = currentSong();
    const double now = rt::rtTimerGetCurrentTime();
    // The music is asked for from time -offset on: with an offset of 0.5 the calls begin at -0.5.
    if (now + s.offset >= 0.0) audio::playSong(s.music, kSongFade, kSongLevel);
    if (g.pendingCount > 0 && now >= g.pendingModes[0].time) {
        transitionMode();
        std::copy(g.pendingModes + 1, g.pendingModes + g.pendingCount, g.pendingModes);
        --g.pendingCount;
    }
    checkSongEvents();
    for (int i = 0; i < g.noteCount; ++i) note::update(&g.notes[i], now);
    labels::updateScoreLabels();
    // Silence alone does not end the song, since nothing plays during the lead-in either; the time
    // must also have passed the song's end. endSong clears running, so this happens once.
    if (g.running && !audio::isPlayingSong() && now >= songs::endTime(g.song)) endSong();
    judgeKeys();
    cleanUpNotes(0);
    labels::cleanUpScoreLabels(0);
    updateBackgrounds();
    dd::update(&g.deduver);
    mic::update(&g.mic);
    choir::update(&g.choir);
    choir::update(&g.mushrooms);
    ind::update(&g.indicator);
}

void draw() {
    if (!state.vars) return;
    RhythmGameVars& g = v();
    // The cast of the current part is always drawn, the other cast only while it is still sliding
    // away. The mushrooms go with the choir's part and disappear at once when it ends.
    if (g.mode == 0) {
        dd::draw(&g.deduver);
        mic::draw(&g.mic);
        if (choir::transitionActive(&g.choir)) choir::draw(&g.choir);
        receptor::draw(&g.receptors[0]);
    } else {
        choir::draw(&g.choir);
        choir::draw(&g.mushrooms);
        if (dd::transitionActive(&g.deduver)) dd::draw(&g.deduver);
        if (mic::transitionActive(&g.mic)) mic::draw(&g.mic);
        for (int r = 1; r < 4; ++r) receptor::draw(&g.receptors[r]);
    }
    ind::draw(&g.indicator);
    bar::draw(&g.scorebar);
    for (int i = 0; i < g.noteCount; ++i) note::draw(&g.notes[i]);
    labels::drawScoreLabels();
    if (g.paused) {
        og::draw(&g.resumeSign);
        og::draw(&g.exitSign);
        ub::drawPauseSignIcons();
    }
}

}  // namespace

// Seconds a note needs to cross the spawn distance, with the speed in pixels per frame at 60
// frames a second: a speed of 2 gives 376 / 120, about 3.13. The speed must not be 0.
double lookAhead(double speed) { return kSpawnDistance / (speed * 60.0); }

void startSong(uint8_t song) {
    RhythmGameVars& g = v();
    transition::openingFade(kFade, nullptr);
    audio::setSongEventHandler(nullptr);
    g.song = static_cast<uint8_t>(song % songs::kSongCount);
    g.running = true;
    g.pendingCount = 0;
    g.nextEntry = 0;
    const songs::Song& s = currentSong();
    g.mode = s.startMode;
    g.speed = s.speed;
    rt::rtTimerRhythmGameReset(s.leadIn);
    rt::rtTimerAddResidualOffset(-s.offset);
    slide(g.mode, true);
    destroyAllNotes(0);
    bar::reset(&g.scorebar, songs::maxScore(g.song) * 256);
}

void endSong() {
    RhythmGameVars& g = v();
    state.rhythmMinigameBailed = false;
    g.running = false;
    g.ending = true;
    const int32_t score = bar::getScore(&g.scorebar);
    state.rhythmMinigameLastScore = score;
    uint32_t& best = savedata::sav.rhythmBestScores[g.song];
    // The comparison is signed, so a negative score loses to a best of 0 and does not wrap to a
    // huge number. Equalling the best is not a new high score.
    state.rhythmMinigameLastScoreWasHighScore = score > static_cast<int32_t>(best);
    if (state.rhythmMinigameLastScoreWasHighScore) {
        best = static_cast<uint32_t>(score);
        savedata::sav.rhythmSongsPlayed = static_cast<uint8_t>(savedata::sav.rhythmSongsPlayed | 1u << g.song);
    }
    closingFade();
}

// Reads the entries in order and stops at the first note that is not yet due within the
// look-ahead. Speed and mode entries have no time test here: they are taken as soon as the note
// before them has been read.
void checkSongEvents() {
    RhythmGameVars& g = v();
    const songs::Song& s = currentSong();
    const double now = rt::rtTimerGetCurrentTime();
    double ahead = lookAhead(g.speed);
    // Nothing is read until the look-ahead reaches time 0: with 3.13 seconds ahead, reading starts
    // at time -3.13.
    while (g.nextEntry < static_cast<int64_t>(s.entryCount) && now + ahead >= 0.0) {
        const songs::SongEntry& e = s.entries[g.nextEntry];
        if (e.kind == songs::seNote) {
            if (now + ahead < e.time) break;
            addNote(g.nextEntry);
        } else if (e.kind == songs::seSpeed) {
            g.speed = e.speed;
            // The next note is already measured with the new speed: going from 2 to 4 halves the
            // look-ahead from 3.13 to 1.57 seconds.
            ahead = lookAhead(g.speed);
        } else {
            scheduleModeChange(e);
        }
        ++g.nextEntry;
    }
}

// Looks for the leftmost note in range in the pressed lane and, failing that, the leftmost one in
// another lane. The first counts as a hit, the second as a wrong key. Either way that note is
// popped, so one press uses up at most one note. At equal x the earlier slot wins.
void checkNotes(uint8_t lane) {
    RhythmGameVars& g = v();
    int candidate = -1, fallback = -1;
    for (int i = 0; i < g.noteCount; ++i) {
        const note::RhythmNote& n = g.notes[i];
        if (!note::isWithinRange(&n)) continue;
        if (n.lane == lane) {
            if (candidate < 0 || n.x < g.notes[candidate].x) candidate = i;
        } else if (candidate < 0 && (fallback < 0 || n.x < g.notes[fallback].x)) {
            fallback = i;
        }
    }
    if (candidate >= 0) {
        correctNote(candidate);
        note::pop(&g.notes[candidate]);
    } else if (fallback >= 0) {
        incorrectNote(fallback);
        note::pop(&g.notes[fallback]);
    } else {
        buttonPressedNoNote();
    }
}

// Closes the gaps in the list and keeps the notes in order. With notes 0, 1 and 2 and note 1
// finished, note 2 moves to slot 1 and the count becomes 2. start must not exceed noteCount,
// because the new count is built up from it.
void cleanUpNotes(int start) {
    RhythmGameVars& g = v();
    int kept = start;
    for (int i = start; i < g.noteCount; ++i) {
        note::RhythmNote& n = g.notes[i];
        if (!n.finished) {
            if (kept != i) {
                g.notes[kept] = n;
                // The old slot is blanked so that one slot alone holds the note and its sprite is
                // not destroyed twice.
                n = {};
            }
            ++kept;
            continue;
        }
        // A finished note is charged as a miss only if it is still travelling; in another state it
        // goes without a penalty.
        if (n.state == note::nsTravelling && note::missed(&n)) missedNote();
        note::destroy(&n);
        n = {};
    }
    g.noteCount = kept;
}

constexpr drune::scenes::SceneObj RhythmGame = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(RhythmGame)

namespace {
void moduleInit() {
    // Every other module starts afresh too: the record's tiles and palettes
    // are theirs to forget.
    state.vars.reset();
    state.nextRhythmMinigameSong = 0;
    state.rhythmMinigameCallback = nullptr;
    state.rhythmMinigameBailed = false;
    state.rhythmMinigameLastScore = 0;
    state.rhythmMinigameLastScoreWasHighScore = false;
}
}  // namespace
WENDLE_MODULE(640, scenes_rhythm_game, moduleInit)
WENDLE_MODULE_STATE(scenes_rhythm_game, state)

}  // namespace scenes::rhythm_game
