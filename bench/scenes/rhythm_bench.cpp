// One frame of the rhythm game at its busiest: the choir's part of the long
// tweeter song with 30 notes across the screen (the list's whole capacity),
// the three birds singing, the mushrooms tooting, the score bar redrawn and
// labels rising. The clock stands still, so the same picture is measured
// every frame.
#include <benchmark/benchmark.h>

#include "drune/objs.h"
#include "drune/scenes.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "minigames/general/minigame_scorebar.h"
#include "minigames/general/realtime_timer.h"
#include "minigames/general/score_label.h"
#include "minigames/rhythmgame/note.h"
#include "savedata.h"
#include "scenes/rhythm_game.h"

namespace {

namespace rg = scenes::rhythm_game;
namespace note = minigames::rhythmgame::note;
namespace choir = minigames::rhythmgame::rhythm_choir;

void frame() {
    drune::scenes::updateScene();
    drune::scenes::drawScene();
    drune::objs::oamUpdate();
}

void BM_RhythmFrameThirtyNotes(benchmark::State& state) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    savedata::reset(false);
    rg::nextRhythmMinigameSong = 2;
    drune::scenes::setScene(&rg::RhythmGame);
    frame();
    rg::RhythmGameVars& v = *rg::state.vars;
    const double now = minigames::general::realtime_timer::rtTimerGetCurrentTime();
    for (int i = 0; i < v.noteCount; ++i) note::destroy(&v.notes[i]);
    // Ten pixels apart from the receptor to the right edge, lanes in turn.
    for (int i = 0; i < rg::kMaxNotes; ++i)
        note::initNote(static_cast<uint8_t>(2 + i % 3), now + (i * 10.0) / (v.speed * 60.0), v.speed, 1024, 0, now,
                       &v.notes[i]);
    v.noteCount = rg::kMaxNotes;
    for (int i = 0; i < 60; ++i) frame();  // the choir slid in
    int64_t frames = 0;
    for (auto _ : state) {
        if (frames % 8 == 0) {
            choir::keyHitUp(&v.choir);
            choir::keyHitRight(&v.choir);
            choir::keyHitDown(&v.choir);
            if (!v.mushrooms.mushrooms[0].tooting) choir::toot(&v.mushrooms);
            minigames::general::score_label::addScoreLabel(40, 60, 0, 512);
            minigames::general::minigame_scorebar::changeScore(&v.scorebar, 256);
        }
        frame();
        ++frames;
    }
    state.counters["notes"] = static_cast<double>(v.noteCount);
    state.counters["sprites"] = static_cast<double>(drune::objs::kObjCount - drune::objs::objNumPrev);
    korri::modules::runAll();
}
BENCHMARK(BM_RhythmFrameThirtyNotes);

}  // namespace
