/*
 * Keeps the totem positions, their turning animation and the check for a solved puzzle. A turn
 * changes a component's target and its set's code at once; sysUpdate then moves the shown frame
 * towards the target step by step and starts the completion script when the codes match. A room
 * opens the system first, then sets the solution, then the puzzle number, since a puzzle solved
 * before copies its positions from the solution. Calls made without a system, or with an index out
 * of range, change nothing.
 */
#include "systems/totummy.h"

#include "actors/temple/totummydoor.h"
#include "drune/audio.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scriptstarters.h"
#include "systems/leveldata.h"

namespace systems::totummy {

constinit State state;

namespace {

constexpr uint16_t kComponentKind = 97;
constexpr void (*kCompletionScripts[kPuzzles])() = {
    starters::runTotummyPuzzle1Complete,    starters::runTotummyPuzzle2Complete,
    starters::runTotummyPuzzle3Complete,    starters::runTotummyPuzzleHardComplete,
    starters::runTotummyPuzzleMP1Complete,  starters::runTotummyPuzzleMP2Complete,
};

TotummySys* sys() { return state.totummySys; }
bool validSet(int64_t set) { return set >= 0 && set < kSets; }
bool validComponent(int64_t set, int64_t c) { return validSet(set) && c >= 0 && c < kComponents; }
bool validCounter(int64_t c) { return c >= 0 && c < kCounters; }

// Two bits for each component: positions 1, 3 and 2 for components 2, 1 and 0 give 16 + 12 + 2 =
// 30. The code is stored before the doors are refreshed, so they can read the new value.
void recomputeCode(TotemSet& s) {
    s.code = s.components[2].state * 16 + s.components[1].state * 4 + s.components[0].state;
    ::actors::totummydoor::refreshTotummyDoors();
}

// At most one turn sound a frame, at a slightly random pitch.
void turnSound() {
    if (sys()->turnSoundPlayed) return;
    sys()->turnSoundPlayed = 1;
    const uint32_t r = korri::utils::prngStep();
    // The random part is 0 to 204, so the rate lies between 1434 and 1638.
    drune::audio::playSound(kTurnSound, 1434 + static_cast<int32_t>(((r & 0x7FFF) * 205) >> 15), 256, 128);
}

void turn(int64_t set, int64_t component, int64_t delay, int64_t direction) {
    if (!sys() || !validComponent(set, component)) return;
    TotemSet& s = sys()->sets[set];
    Component& c = s.components[component];
    // The mask wraps both ways: a left turn from 0 gives -1 & 3 = 3, a right turn from 3 gives 0.
    c.state = (c.state + direction) & 3;
    c.direction = direction;
    // The first frame step comes on update number delay; 0 and 1 both step on the next update.
    c.timer = delay;
    turnSound();
    recomputeCode(s);
}

// A quarter turn is four frame steps, kFrameTime updates apart. From frame 0 to state 1 with delay
// 1, the steps fall on updates 1, 4, 7 and 10; bump is then set on updates 11 to 13 and cleared on
// 14.
void updateComponent(Component& c) {
    if (c.frame != c.state * 4) {
        --c.timer;
        if (c.timer >= 1) {
            c.solved = 0;
            return;
        }
        // Wraps over the 16 frames, so a left turn from frame 0 runs 15, 14, 13, 12 and stops at
        // state 3.
        c.frame = (c.frame + c.direction) & 15;
        // Besides starting the wait for the next step, this value is what getTotummyAnimFrameDirty
        // looks for.
        c.timer = kFrameTime;
        c.solved = c.frame == c.state * 4 && c.solution == c.state;
    } else if (c.timer < 1) {
        c.bump = 0;
        c.solved = c.solution == c.state;
    } else {
        --c.timer;
        c.bump = c.direction;
        c.solved = c.solution == c.state;
    }
}

void sysUpdate(drune::systems::System*) {
    TotummySys* t = sys();
    for (TotemSet& s : t->sets)
        for (Component& c : s.components) updateComponent(c);
    // The check compares codes, not the solved flags, so the script can start while a component is
    // still turning. It also passes while no set is active, so the solution must be in place
    // before an update sees a valid puzzle number.
    if (!t->completionHandled && checkPuzzleSolved()) {
        t->completionHandled = 1;
        if (t->puzzleNumber >= 1 && t->puzzleNumber <= kPuzzles) kCompletionScripts[t->puzzleNumber - 1]();
    }
    t->turnSoundPlayed = 0;
}

void sysClose(drune::systems::System* s) {
    s->procs = nullptr;
    state.totummySys = nullptr;
}

const char* sysName() { return "totummySys"; }

constexpr drune::systems::SystemProcs kProcs = {.update = sysUpdate, .close = sysClose, .getName = sysName};

}  // namespace

void setTotummyPuzzleNumber(int64_t puzzle) {
    TotummySys* t = sys();
    if (!t) return;
    t->puzzleNumber = puzzle;
    // The puzzle number is also the bit number in the save flags: puzzle 3 reads bit 3. Numbers
    // outside 0 to 31 count as unsolved, which keeps the shift valid.
    const bool solvedBefore = puzzle >= 0 && puzzle < 32 && (savedata::sav.totummyFlags >> puzzle & 1);
    t->completionHandled = solvedBefore;
    if (!solvedBefore) return;
    for (int set = 0; set < kSets; ++set) {
        TotemSet& s = t->sets[set];
        for (Component& c : s.components) {
            c.state = c.solution;
            c.frame = c.solution * 4;
            c.timer = 0;
            c.bump = 0;
            c.solved = 1;
        }
        // Written directly instead of through recomputeCode, so the doors are refreshed once,
        // after both sets are complete.
        s.code = t->solution[set];
    }
    ::actors::totummydoor::refreshTotummyDoors();
}

void setPuzzleSolution(bool setAActive, bool setBActive, int64_t solutionA, int64_t solutionB) {
    TotummySys* t = sys();
    if (!t) return;
    t->setActive[0] = setAActive;
    t->setActive[1] = setBActive;
    t->solution[0] = solutionA;
    t->solution[1] = solutionB;
    // The reverse of recomputeCode: solution 30 gives component 0 the value 2, component 1 the
    // value 3 and component 2 the value 1.
    for (int set = 0; set < kSets; ++set)
        for (int c = 0; c < kComponents; ++c) t->sets[set].components[c].solution = t->solution[set] >> (2 * c) & 3;
    t->solutionSet = 1;
}

void totummyTurnLeft(int64_t set, int64_t component, int64_t delay) { turn(set, component, delay, -1); }
void totummyTurnRight(int64_t set, int64_t component, int64_t delay) { turn(set, component, delay, 1); }

void totummyAuxControl(int64_t counter, int64_t delta) {
    if (!sys() || !validCounter(counter)) return;
    AuxCounter& a = sys()->counters[counter];
    a.state += delta;
    a.refresh = 1;
    // Overshooting goes to the other end, not to a remainder: with maximum 3, state 2 plus 3 gives
    // 0, and 0 minus 1 gives 3.
    if (a.state > a.maximum) a.state = 0;
    if (a.state < 0) a.state = a.maximum;
}

int64_t getTotummyCode(int64_t set) { return sys() && validSet(set) ? sys()->sets[set].code : 0; }

// Inactive sets are ignored, and without a system the puzzle counts as solved.
bool checkPuzzleSolved() {
    const TotummySys* t = sys();
    if (!t) return true;
    if (t->setActive[0] && t->sets[0].code != t->solution[0]) return false;
    if (!t->setActive[1]) return true;
    return t->sets[1].code == t->solution[1];
}

int64_t getTotummyAnimFrame(int64_t set, int64_t c) {
    return sys() && validComponent(set, c) ? sys()->sets[set].components[c].frame : 0;
}
int64_t getTotummyBump(int64_t set, int64_t c) {
    return sys() && validComponent(set, c) ? sys()->sets[set].components[c].bump : 0;
}
bool checkTotummyComponentSolved(int64_t set, int64_t c) {
    return sys() && validComponent(set, c) && sys()->sets[set].components[c].solved;
}
bool getTotummyAnimFrameDirty(int64_t set, int64_t c) {
    return sys() && validComponent(set, c) && sys()->sets[set].components[c].timer == kFrameTime;
}
void setTotummyAuxMaxState(int64_t counter, int64_t maximum) {
    if (sys() && validCounter(counter)) sys()->counters[counter].maximum = maximum;
}
int64_t getTotummyAuxState(int64_t counter) { return sys() && validCounter(counter) ? sys()->counters[counter].state : 0; }
bool getTotummyAuxRefresh(int64_t counter) { return sys() && validCounter(counter) && sys()->counters[counter].refresh; }
void setTotummyAuxRefresh(int64_t counter, bool refresh) {
    if (sys() && validCounter(counter)) sys()->counters[counter].refresh = refresh;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(520, systems_totummy, moduleInit)
WENDLE_MODULE_STATE(systems_totummy, state)

}  // namespace systems::totummy

void openTotummySys(int32_t levelId) {
    namespace t = systems::totummy;
    t::TotummySys* s = drune::systems::newSystem<t::TotummySys>(&t::kProcs);
    s->flags = drune::systems::sfSuspendable | drune::systems::sfPausable;
    // An unknown level id leaves the components at position 0.
    if (levelId >= 0 && levelId < systems::levels::kLevelCount && systems::levels::levelList[levelId]) {
        const systems::levels::LevelData* level = systems::levels::levelList[levelId];
        for (int64_t i = 0; i < level->spawnCount; ++i) {
            const systems::levels::SpawnInfo& e = level->spawns[i];
            if (e.kind != t::kComponentKind) continue;
            const uint32_t c = e.spawnParam >> 10 & 3, set = e.spawnParam >> 12 & 3;
            // Both fields are two bits wide and can hold values beyond the arrays, so such spawns
            // are skipped.
            if (c >= t::kComponents || set >= t::kSets) continue;
            t::Component& comp = s->sets[set].components[c];
            comp.state = e.spawnParam >> 14 & 3;
            // Frame and state are set together; otherwise the first updates would play a turn.
            comp.frame = comp.state * 4;
        }
    }
    // Maximum 0 holds a counter at 0 until setTotummyAuxMaxState is called; refresh starts set.
    for (t::AuxCounter& a : s->counters) a = {0, 0, 1};
    // Must come before the codes are computed, because the door refresh runs then and
    // getTotummyCode reads through this pointer.
    t::state.totummySys = s;
    for (t::TotemSet& set : s->sets) t::recomputeCode(set);
    drune::systems::addSystem(s);
}
