/*
 * Drives the list of systems by hand and compares what happened with short expected strings. Small
 * probe systems append their letter and a callback letter to one shared event list, and the
 * fixture turns that list, or the chain of linked records, into text. Reading the events also
 * empties them, so an expectation covers just the calls since the previous reading. Every test
 * begins and ends with moduleInit, because the list and the pause counters are global state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drune/systems.h"
#include "fake_host.h"

namespace {

using namespace drune::systems;

// A system that records what happens to it, named by a letter.
struct Probe : System {
    char name;
    bool pauseOnUpdate;
    bool closeOnUpdate;
    Probe* openOnUpdate;
};

std::vector<std::string> gEvents;

// The cast holds only because the tests link nothing but Probes. Probe 'a' being updated adds
// "au".
void note(System* s, const char* what) { gEvents.push_back(std::string(1, static_cast<Probe*>(s)->name) + what); }
void probeUpdate(System* s) {
    note(s, "u");
    auto* p = static_cast<Probe*>(s);
    // POSIX has a global pause() too, so the full name picks the one under test.
    if (p->pauseOnUpdate) drune::systems::pause();
    // Null procs mark the record as closed. It stays linked here; taking it out is left to the
    // list code.
    if (p->closeOnUpdate) s->procs = nullptr;
    if (p->openOnUpdate) {
        addSystem(p->openOnUpdate);
        // Cleared so that a later update can't link the same record twice, which would break the
        // next chain.
        p->openOnUpdate = nullptr;
    }
}
void probeDraw(System* s) { note(s, "d"); }
void probeClose(System* s) {
    note(s, "c");
    s->procs = nullptr;
}
void probeSuspend(System* s) { note(s, "s"); }
void probeResume(System* s) { note(s, "r"); }
const char* probeName() { return "probeSys"; }
constexpr SystemProcs kProbeProcs = {
    .draw = probeDraw,
    .update = probeUpdate,
    .close = probeClose,
    .suspend = probeSuspend,
    .resume = probeResume,
    .getName = probeName,
};

class Systems : public testing::Test {
protected:
    void SetUp() override {
        moduleInit();
        gEvents.clear();
    }
    void TearDown() override { moduleInit(); }

    Probe* make(char name, uint8_t order, uint8_t flags = sfSuspendable | sfPausable) {
        Probe* p = newSystem<Probe>(&kProbeProcs);
        p->name = name;
        p->order = order;
        p->flags = flags;
        return p;
    }
    // Order and flags must be set before addSystem, since the order decides where the record is
    // linked.
    Probe* open(char name, uint8_t order, uint8_t flags = sfSuspendable | sfPausable) {
        Probe* p = make(name, order, flags);
        addSystem(p);
        return p;
    }
    // The default argument is read anew at each call, so it is the head of that moment.
    static std::string list(System* from = head) {
        std::string s;
        for (System* sys = from; sys; sys = sys->next) s += static_cast<Probe*>(sys)->name;
        return s;
    }
    static std::string events() {
        std::string s;
        for (auto& e : gEvents) s += e + " ";
        gEvents.clear();
        return s;
    }
};

TEST_F(Systems, NewRecordsCarryTheDefaults) {
    Probe* p = make('a', 100);
    Probe* fresh = newSystem<Probe>(&kProbeProcs);
    EXPECT_EQ(fresh->order, 100);
    EXPECT_EQ(fresh->flags, sfSuspendable | sfPausable);
    EXPECT_EQ(fresh->next, nullptr);
    EXPECT_EQ(fresh->name, 0);
    addSystem(p);
    addSystem(fresh);
}

TEST_F(Systems, OrderDecidesAndEqualOrdersRunNewestFirst) {
    struct Case {
        std::vector<std::pair<char, uint8_t>> opened;
        std::string expected;
    };
    // First row: 'a' goes in at 130, 'b' at 90 goes before it, and 'c' at 130 goes before the
    // equal 'a', which gives "bca".
    const Case cases[] = {
        {{{'a', 130}, {'b', 90}, {'c', 130}}, "bca"},
        {{{'a', 10}, {'b', 20}, {'c', 30}}, "abc"},
        {{{'a', 30}, {'b', 20}, {'c', 10}}, "cba"},
        {{{'a', 5}, {'b', 5}, {'c', 5}, {'d', 1}}, "dcba"},
    };
    for (const Case& c : cases) {
        moduleInit();
        for (auto [name, order] : c.opened) open(name, order);
        EXPECT_EQ(list(), c.expected);
        updateSystems();
        drawSystems();
        std::string expectedEvents;
        for (char n : c.expected) expectedEvents += std::string(1, n) + "u ";
        for (char n : c.expected) expectedEvents += std::string(1, n) + "d ";
        EXPECT_EQ(events(), expectedEvents);
    }
}

TEST_F(Systems, PauseTakesEffectAtTheNextPass) {
    Probe* a = open('a', 10);
    a->pauseOnUpdate = true;
    open('b', 20);                              // pausable
    open('g', 30, sfGlobal);                    // not pausable
    updateSystems();
    EXPECT_EQ(events(), "au bu gu ");
    // 'a' is paused now, so this can't come from its own update; without it, 'a' would pause
    // everything again after unpause.
    a->pauseOnUpdate = false;
    updateSystems();
    EXPECT_EQ(events(), "gu ");
    drawSystems();  // paused systems still draw
    EXPECT_EQ(events(), "ad bd gd ");
    unpause();
    updateSystems();
    EXPECT_EQ(events(), "au bu gu ");
    unpause();  // below zero: not paused
    updateSystems();
    EXPECT_EQ(pauseVal, -1);
    EXPECT_EQ(events(), "au bu gu ");
}

TEST_F(Systems, ClosedRecordsAreSkippedThenUnlinked) {
    Probe* a = open('a', 10);
    open('b', 20);
    Probe* late = make('z', 90);
    a->closeOnUpdate = true;
    a->openOnUpdate = late;  // added behind the current one: updated in the same pass
    updateSystems();
    EXPECT_EQ(events(), "au bu zu ");
    EXPECT_EQ(list(), "bz");
    // Order 15 links 'c' ahead of 'b', yet with null procs it leaves no draw event.
    open('c', 15)->procs = nullptr;  // closed before any pass
    drawSystems();
    EXPECT_EQ(events(), "bd zd ");
}

TEST_F(Systems, SceneChangeClosesLocalSystemsOnly) {
    open('f', 130, sfGlobal);
    open('k', 130, sfSuspendable);
    open('p', 200, sfPausable | sfParentScene);
    // Only 'k' has neither sfGlobal nor sfParentScene, so it alone gets a close call.
    closeLocalSystems();
    EXPECT_EQ(events(), "kc ");
    EXPECT_EQ(list(), "fp");
}

TEST_F(Systems, SubsceneSuspendsAndResumesInFormerOrder) {
    open('k', 130, sfSuspendable);  // camera-like
    open('x', 130, sfSuspendable | sfPausable);
    open('t', 200, sfPausable);  // cutscene-like: local, not suspendable
    open('f', 130, sfGlobal);
    EXPECT_EQ(list(), "fxkt");
    suspendSystems();
    EXPECT_EQ(events(), "xs ks ");
    EXPECT_EQ(list(), "ft");
    // The walk meets x before k and puts each at the front of the suspended list, which reverses
    // them. Resuming from that front re-adds k, then x before it, and so restores the old order.
    EXPECT_EQ(list(suspendedHead), "kx");
    EXPECT_TRUE(static_cast<Probe*>(suspendedHead)->flags & sfSuspended);
    // This is 't', which kept running. The flag protects it from the closeLocalSystems call below,
    // which closes 'm' alone.
    EXPECT_TRUE(head->next->flags & sfParentScene);

    // The subscene's own systems; pauses count separately while it runs.
    open('m', 100);
    drune::systems::pause();
    EXPECT_EQ(nextPauseVal, 0);
    EXPECT_EQ(nextSuspendedPauseVal, 1);
    updateSystems();
    // 'm' and 't' are pausable and skipped; the global 'f' still runs.
    EXPECT_EQ(events(), "fu ");

    closeLocalSystems();
    EXPECT_EQ(events(), "mc ");
    resumeSystems();
    EXPECT_EQ(events(), "kr xr ");
    // The resumed pair keeps its order; being re-added, it goes before the
    // global system of the same order that stayed.
    EXPECT_EQ(list(), "xkft");
    for (System* s = head; s; s = s->next) EXPECT_EQ(s->flags & (sfParentScene | sfSuspended), 0);
    EXPECT_EQ(suspendedHead, nullptr);
    EXPECT_EQ(nextSuspendedPauseVal, 0);
}

}  // namespace
