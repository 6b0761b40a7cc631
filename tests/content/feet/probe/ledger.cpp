#include "tests/content/feet/probe/ledger.h"

#include <memory>

#include "systems/actors.h"

namespace feetprobe::ledger {

namespace {

namespace ac = systems::actors;

struct Ledger {
    // The pool as the last look left it.
    std::unique_ptr<ac::ActorsState> pool = std::make_unique<ac::ActorsState>();
    std::string what;  // what the list is doing: a place's making, its way on
    std::string last;  // what ran last: its start or a step
    std::string faults;
};
Ledger& ledger() {
    static Ledger l;
    return l;
}

std::string kindOf(const ac::Actor& a) { return a.impl ? a.impl->getName() : "destroyed actor"; }

std::string at(const ac::Actor& a) {
    return std::to_string(a.body.x >> 8) + "," + std::to_string(a.body.y >> 8);
}

void fault(const std::string& what) {
    Ledger& l = ledger();
    l.faults += (l.faults.empty() ? "" : "; ") + what;
}

// Compares the pool with the last look, naming what changed there after
// `last` and before `next` as a fault, unless it is a destroyed actor; with
// `bodies`, only what was made or moved.
void compare(std::string_view next, bool bodies = false, std::string_view why = {}) {
    Ledger& l = ledger();
    const ac::ActorsState& was = *l.pool;
    const std::string when =
        why.empty() ? " outside a step (" + l.what + ": after " + l.last + ", before " + std::string(next) + ")"
                    : " by " + std::string(next) + " (" + std::string(why) + "), which may change no body";
    for (int i = 0; i < ac::kActorCount; ++i) {
        const ac::Actor &before = was.pool.slots[i], &now = ac::pool.slots[i];
        if (ac::state.generations[i] != was.generations[i]) {
            fault("a " + kindOf(now) + " made at " + at(now) + when);
            continue;
        }
        if (now == before || (before.impl && !now.impl)) continue;
        const bool moved = now.body.x != before.body.x || now.body.y != before.body.y;
        if (bodies && !moved) continue;
        const std::string change = moved ? " moved from " + at(before) + " to " + at(now) : " at " + at(now) + " changed";
        fault("the " + kindOf(now) + change + when);
    }
    *l.pool = ac::state;
}

}  // namespace

void open(std::string_view what) {
    Ledger& l = ledger();
    *l.pool = ac::state;
    l.what = what;
    l.last = "its start";
}

void close() { compare("its end"); }

const std::string& faults() { return ledger().faults; }

void reset() { ledger().faults.clear(); }

namespace detail {

void before(std::string_view step) {
    compare(step);
    ledger().last = step;
}

void after() { *ledger().pool = ac::state; }

void afterOwn(std::string_view why) { compare(ledger().last, true, why); }

}  // namespace detail

}  // namespace feetprobe::ledger
