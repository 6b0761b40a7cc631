/*
 * Follows the song's time through a sorted table of notes and rings a bell for each note that may
 * sound. state.i is the next table entry; a note that has come due waits in pendingValue until it
 * rings, is replaced or is dropped. The system pointer must be stored before opening runs, which
 * writes through it.
 */
#include "systems/totummybells.h"

#include "drune/audio.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "savedata.h"

namespace systems::totummybells {

constinit State state;

namespace {

namespace audio = drune::audio;

// The tenth of a second of slack keeps a note that has only just passed: at time 5.05 the event at
// 5.0 is still returned.
int64_t firstEventFrom(float time) {
    int64_t i = 0;
    while (i < kEvents && Events[i].time < time - 0.1f) ++i;
    return i;
}

void opening() {
    state.totummyBellsSys->pendingValue = kNone;
    state.curTime = audio::getSongTime();
    // Set a little behind, so the first update does not take the song for restarted.
    state.lastTime = state.curTime - 0.1f;
    state.i = firstEventFrom(state.curTime);
}

bool templeSong(audio::Music m) {
    return m == audio::bgmTotummyHub || m == audio::bgmTotummyNoShield || m == audio::bgmTotummyNoJet ||
           m == audio::bgmTotummyNoGun;
}

void sysUpdate(drune::systems::System*) {
    TotummyBellsSys* s = state.totummyBellsSys;
    state.curTime = audio::getSongTime();
    if (state.lastTime > state.curTime) state.i = firstEventFrom(state.curTime);  // looped or restarted
    // Events passed since the last update are used up together, and the latest note replaces one
    // still waiting.
    state.lastTime = state.curTime;
    while (state.i < kEvents && state.curTime >= Events[state.i].time) s->pendingValue = Events[state.i++].value;
    // Cleared on each update, so a bell's bit lasts for one update.
    s->ringMask = 0;
    if (!templeSong(audio::getCurrentMusic())) {
        s->pendingValue = kNone;
        return;
    }
    if (s->pendingValue == kNone) return;
    const uint16_t v = s->pendingValue;
    // Note 3, for example, belongs to bell 0, needs quest bit 66 and plays at rate 1060.
    const uint16_t b = bellsByVal[v];
    // A bell whose quest is not done keeps the note waiting.
    if (!savedata::testBit(savedata::sav.questDone, bellQuests[b])) return;
    s->ringMask |= static_cast<uint8_t>(1u << b);
    const audio::SoundInstance inst = audio::playSoundRaw(kBellSound);
    audio::setRate(inst, ratesByVal[v]);
    audio::setVolume(inst, kBellVolume);
    audio::setPanning(inst, korri::utils::randomBelow(129) + 64);
    audio::setGroup(inst, 0);
    s->pendingValue = kNone;
}

// The song may be elsewhere by now, so the position is looked up again and a waiting note is
// dropped.
void sysResume(drune::systems::System*) { opening(); }

void sysClose(drune::systems::System* s) {
    s->procs = nullptr;
    state.totummyBellsSys = nullptr;
}

const char* sysName() { return "totummyBellsSys"; }

}  // namespace

constexpr drune::systems::SystemProcs kBellsProcs = {
    .update = sysUpdate, .close = sysClose, .resume = sysResume, .getName = sysName};

bool smallBellImpulse(int64_t bell) {
    return state.totummyBellsSys && bell >= 0 && bell < kBells && (state.totummyBellsSys->ringMask >> bell & 1);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(522, systems_totummybells, moduleInit)
WENDLE_MODULE_STATE(systems_totummybells, state)

}  // namespace systems::totummybells

void openTotummyBellsSys() {
    namespace b = systems::totummybells;
    b::TotummyBellsSys* s = drune::systems::newSystem<b::TotummyBellsSys>(&b::kBellsProcs);
    b::state.totummyBellsSys = s;
    b::opening();
    drune::systems::addSystem(s);
}
