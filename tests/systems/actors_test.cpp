/*
 * Checks the actor pool through a kind that writes every callback it receives into a shared event
 * log. Each entry is an actor's letter followed by a mark: + created, u updated, d drawn, x
 * destroyed, s suspended, r resumed. Tests build a list, clear the log, run a system pass and
 * compare the log, the order of the list and the pool's count. The log and the pending name are
 * globals, so the fixture resets them before it opens the actor system.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "drune/systems.h"
#include "game_test.h"
#include "systems/actors.h"

namespace {

using namespace systems::actors;
using drune::types::Vec2f;

// A kind whose instances are named by a letter and can be told what to do in
// their next update.
struct Probe {
    // These fields live in the actor's own data and are reset by its create, so a test sets its
    // orders after making the actor.
    char name;
    uint8_t layerInCreate;  // 0: leave the layer alone
    bool destroySelf;
    Actor* destroyOther;
    char spawnName;  // creates an actor of this name at spawnLayer
    uint8_t spawnLayer;
};

std::vector<std::string> gEvents;
// Name for the next actor created, used in place of the creation parameter when not zero. It is
// consumed by one create.
char gNextName = 0;

std::string events() {
    std::string s;
    for (const auto& e : gEvents) s += e + " ";
    if (!s.empty()) s.pop_back();
    return s;
}

// Reads the name from the slot's data, so it relies on that data still being intact when the
// destroy callback runs.
void note(Actor* a, const char* what) { gEvents.push_back(std::string(1, a->as<Probe>().name) + what); }
const char* probeName() { return "Probe"; }
void probeCreate(Actor* a, uint32_t param) {
    Probe& p = a->as<Probe>();
    p = Probe{};
    p.name = gNextName ? gNextName : static_cast<char>(param);
    gNextName = 0;
    if (p.layerInCreate) a->layer = p.layerInCreate;
    note(a, "+");
}
void probeDestroy(Actor* a) { note(a, "x"); }
void probeUpdate(Actor* a) {
    note(a, "u");
    Probe& p = a->as<Probe>();
    if (p.destroyOther) destroyActor(p.destroyOther);
    if (p.spawnName) {
        gNextName = p.spawnName;
        // Cleared before the creation, so the order is carried out once and not again in every
        // later pass.
        p.spawnName = 0;
        createImpl(a->impl, Vec2f{0, 0}, p.spawnLayer, 0);
    }
    // Comes last, so an actor can destroy another and spawn a third before it goes itself.
    if (p.destroySelf) destroyActor(a);
}
void probeDraw(Actor* a) { note(a, "d"); }
void probeSuspend(Actor* a) { note(a, "s"); }
void probeResume(Actor* a) { note(a, "r"); }

constexpr ActorImpl kProbe = {
    .getName = probeName,
    .create = probeCreate,
    .destroy = probeDestroy,
    .update = probeUpdate,
    .draw = probeDraw,
    .suspend = probeSuspend,
    .resume = probeResume,
};
// The same callbacks without suspend and resume, for checking that an empty entry is passed over.
constexpr ActorImpl kPlain = {
    .getName = probeName,
    .create = probeCreate,
    .destroy = probeDestroy,
    .update = probeUpdate,
    .draw = probeDraw,
};

// A kind whose create places itself on layer 200.
void highCreate(Actor* a, uint32_t param) {
    probeCreate(a, param);
    a->layer = 200;
}
constexpr ActorImpl kHigh = {
    .getName = probeName,
    .create = highCreate,
    .destroy = probeDestroy,
    .update = probeUpdate,
    .draw = probeDraw,
};

class Actors : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        gEvents.clear();
        gNextName = 0;
        openActorSys();
    }
    // The letter travels as the creation parameter, which probeCreate takes as the name when no
    // pending name is set.
    Actor* make(char name, const ActorImpl* kind = &kProbe) { return createImpl(kind, Vec2f{0, 0}, name); }
    void frame() {
        drune::systems::updateSystems();
        drune::systems::drawSystems();
    }
    // Names along the active list, '-' for destroyed slots.
    static std::string order() {
        std::string s;
        // A destroyed actor stays linked with a null impl until an update pass reclaims it, which
        // is why the walk can meet slots without a kind.
        for (Actor* a = firstActor(); a; a = nextActor(a)) s += a->impl ? a->as<Probe>().name : '-';
        return s;
    }
};

TEST_F(Actors, NinetyNineSlotsAndTheHundredthRefusedWithoutHarm) {
    std::vector<Actor*> made;
    for (int i = 0; i < 99; ++i) made.push_back(make('a'));
    EXPECT_EQ(made.front(), &pool.slots[0]);
    EXPECT_EQ(made.back(), &pool.slots[98]);
    EXPECT_EQ(pool.count, 99);
    gEvents.clear();
    // All three creation forms have to give null on a full pool, and the empty log shows that
    // create was not run for a slot that does not exist.
    EXPECT_EQ(make('z'), nullptr);
    EXPECT_EQ(createImpl(&kProbe, 'z'), nullptr);
    EXPECT_EQ(createImpl(&kProbe, Vec2f{1, 1}, 7, 'z'), nullptr);
    EXPECT_EQ(events(), "");  // no create called
    EXPECT_EQ(pool.count, 99);
    EXPECT_EQ(freeSlots(), 0);

    // A destroyed slot is reused only after the next update pass.
    destroyActor(made[40]);
    // Destroying has not lowered the count yet: it stays at 99 until the update pass reclaims slot
    // 40, then drops to 98, and exactly one creation fits again.
    EXPECT_EQ(make('z'), nullptr);
    EXPECT_EQ(pool.count, 99);
    drune::systems::updateSystems();
    EXPECT_EQ(pool.count, 98);
    EXPECT_EQ(make('z'), made[40]);
    EXPECT_EQ(make('y'), nullptr);
}

TEST_F(Actors, ListIsInLayerOrderNewestFirstAmongEquals) {
    struct Make {
        char name;
        const ActorImpl* kind;
        // Form 1 gives only a parameter, form 2 adds a position, form 3 adds a layer as well.
        int form;       // 1, 2 or 3
        uint8_t layer;  // for form 3
    };
    struct Case {
        const char* what;
        std::vector<Make> makes;
        const char* expected;
    };
    // Forms 1 and 2 start on layer 100 unless create changes it. So D on 99 goes before C, B and
    // A, and E on 101 after them, giving DCBAE. H puts itself on 200 and follows A, but form 3
    // applies its 50 after create, so there H comes first. Read as signed bytes, 255 and 128 would
    // be negative and sort before 0; the expected BCA rules that out.
    const Case cases[] = {
        {"equal layers: newest first", {{'A', &kProbe, 2, 0}, {'B', &kProbe, 2, 0}, {'C', &kProbe, 2, 0}}, "CBA"},
        {"lower layer goes first, higher last",
         {{'A', &kProbe, 2, 0}, {'B', &kProbe, 2, 0}, {'C', &kProbe, 2, 0}, {'D', &kProbe, 3, 99}, {'E', &kProbe, 3, 101}},
         "DCBAE"},
        {"create's layer counts", {{'H', &kHigh, 2, 0}, {'A', &kProbe, 1, 0}}, "AH"},
        {"third form overrides create's layer", {{'A', &kProbe, 2, 0}, {'H', &kHigh, 3, 50}}, "HA"},
        {"layers compared unsigned", {{'A', &kProbe, 3, 255}, {'B', &kProbe, 3, 0}, {'C', &kProbe, 3, 128}}, "BCA"},
    };
    for (const Case& c : cases) {
        // Each case needs an empty pool, or the actors of the case before would show up in the
        // order.
        restartModules();
        openActorSys();
        for (const Make& m : c.makes) {
            if (m.form == 1) createImpl(m.kind, static_cast<uint32_t>(m.name));
            if (m.form == 2) createImpl(m.kind, Vec2f{0, 0}, static_cast<uint32_t>(m.name));
            if (m.form == 3) createImpl(m.kind, Vec2f{0, 0}, m.layer, static_cast<uint32_t>(m.name));
        }
        EXPECT_EQ(order(), c.expected) << c.what;
        gEvents.clear();
        frame();
        std::string updates, draws;
        // The log was cleared before the frame, so it holds only updates and draws, and whatever
        // is not a u can be counted as a draw.
        for (const auto& e : gEvents) (e[1] == 'u' ? updates : draws) += e[0];
        EXPECT_EQ(updates, c.expected) << c.what;
        EXPECT_EQ(draws, c.expected) << c.what;
    }
}

TEST_F(Actors, AReusedSlotStartsClean) {
    Actor* a = createImpl(&kProbe, Vec2f{0x1234, 0x5678}, 'A');
    EXPECT_EQ(a->body.x, 0x1234);
    EXPECT_EQ(a->body.y, 0x5678);
    EXPECT_EQ(a->layer, 100);
    a->flags = 0xFFFF;
    a->layer = 9;
    a->body.w = 31;
    a->body.h = 17;
    // Fills the data with a pattern that is not zero, so anything left over would show in the
    // comparison with a fresh actor below.
    std::memset(a->data, 0xA5, sizeof a->data);
    Actor* owner = a;
    a->backRef = &owner;
    destroyActor(a);
    EXPECT_EQ(owner, nullptr);  // the referring variable is cleared
    EXPECT_EQ(a->backRef, nullptr);
    drune::systems::updateSystems();

    // The same slot again through the first form: nothing of the previous
    // occupant is left, only what the creation writes.
    Actor* b = takeSlot(&kPlain);
    ASSERT_EQ(b, a);
    // Compares the whole actor: apart from the kind and the starting layer of 100, every field
    // must equal its default, including the position and size set before.
    EXPECT_EQ(*b, (Actor{.impl = &kPlain, .layer = 100}));
}

TEST_F(Actors, AReferenceTellsWhenItsActorIsGone) {
    Actor* a = make('A');
    const ActorRef ref(a);
    EXPECT_EQ(ref.get(), a);
    EXPECT_FALSE(ActorRef().get());
    EXPECT_FALSE(ActorRef(nullptr));

    destroyActor(a);
    EXPECT_EQ(ref.get(), nullptr) << "destroyed, not yet reclaimed";
    drune::systems::updateSystems();
    // The new actor sits at the same address, so the old reference must tell the two apart by more
    // than the pointer.
    Actor* b = make('B');
    ASSERT_EQ(b, a) << "the freed slot is the first reused";
    EXPECT_EQ(ref.get(), nullptr) << "the slot's new actor is not the one referred to";
    EXPECT_EQ(ActorRef(b).get(), b);
    EXPECT_NE(ActorRef(b), ref);
}

TEST_F(Actors, SpawnerStepsRecordTheActorAndLoseItOnDestruction) {
    struct SpawnerRecord {
        Actor* actor;
    } record{nullptr};
    make('A');
    // Goes through the creation by hand: take a slot, set the back reference, run create, then
    // link. The actor is on the active list only after the last step.
    Actor* s = takeSlot(&kProbe);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(order(), "A");  // not linked before create
    s->backRef = &record.actor;
    record.actor = s;
    s->impl->create(s, 'S');
    linkActor(s);
    EXPECT_EQ(order(), "SA");
    EXPECT_EQ(pool.count, 2);
    destroyActor(s);
    EXPECT_EQ(record.actor, nullptr);
    drune::systems::updateSystems();
    EXPECT_EQ(order(), "A");
    // A holds one slot, so 98 more fill the pool. These are never linked, which shows that the
    // count follows taken slots and not the length of the list.
    for (int i = 0; i < 98; ++i) ASSERT_NE(takeSlot(&kProbe), nullptr);
    EXPECT_EQ(takeSlot(&kProbe), nullptr);
    EXPECT_EQ(pool.count, 99);
}

TEST_F(Actors, DestructionDuringThePassKeepsTheWalkIntact) {
    Actor* c = make('C');
    Actor* b = make('B');
    Actor* a = make('A');  // list: A B C
    a->as<Probe>().destroyOther = b;
    c->as<Probe>().destroySelf = true;
    // Covers three cases in one pass: the first on the list destroying itself, one destroying its
    // successor before that one's turn, and the last destroying itself. B therefore logs Bx but no
    // Bu.
    make('D')->as<Probe>().destroySelf = true;  // list: D A B C
    gEvents.clear();
    drune::systems::updateSystems();
    EXPECT_EQ(events(), "Du Dx Au Bx Cu Cx");
    EXPECT_EQ(order(), "A");
    EXPECT_EQ(pool.count, 1);
    EXPECT_FALSE(pool.deletePending);
    // The last slot reclaimed is reused first: C, the last on the list.
    EXPECT_EQ(make('E'), &pool.slots[0]);

    // Destroying twice tells the kind once.
    gEvents.clear();
    destroyActor(a);
    destroyActor(a);
    EXPECT_EQ(events(), "Ax");
}

TEST_F(Actors, ActorsCreatedDuringThePass) {
    Actor* a = make('A');
    a->as<Probe>().spawnName = 'H';
    a->as<Probe>().spawnLayer = 150;  // after A: updated this pass
    Actor* b = createImpl(&kProbe, Vec2f{0, 0}, 120, 'B');
    // When B runs, H is already linked further on at layer 150 and still gets its turn, while L at
    // layer 50 lands behind the walk. The second pass goes through all four, L A B H, and creates
    // nothing more.
    b->as<Probe>().spawnName = 'L';
    b->as<Probe>().spawnLayer = 50;  // before B: next pass only
    gEvents.clear();
    drune::systems::updateSystems();
    EXPECT_EQ(events(), "Au H+ Bu L+ Hu");
    gEvents.clear();
    drune::systems::updateSystems();
    EXPECT_EQ(events(), "Lu Au Bu Hu");
}

TEST_F(Actors, DrawSkipsHiddenAndDestroyedSuspendOnlyFilledSlots) {
    make('A', &kPlain);
    Actor* b = make('B');
    make('C')->flags |= afNoDraw;
    Actor* d = make('D');
    destroyActor(d);
    gEvents.clear();
    drune::systems::drawSystems();
    // The list is D C B A: D is destroyed and C hidden, which leaves B and A to draw.
    EXPECT_EQ(events(), "Bd Ad");
    gEvents.clear();
    drune::systems::suspendSystems();
    // The actors must outlive this close, since they were suspended first; the resume events that
    // follow show it. A logs neither event because its kind has no such callbacks.
    drune::systems::closeLocalSystems();
    drune::systems::resumeSystems();
    EXPECT_EQ(events(), "Cs Bs Cr Br");
    // Paused: not updated (nor reclaimed), still drawn.
    gEvents.clear();
    drune::systems::pause();
    frame();
    EXPECT_EQ(events(), "Bd Ad");
    EXPECT_EQ(order(), "-CBA");
    destroyActor(b);
    drune::systems::unpause();
    gEvents.clear();
    frame();
    // Once unpaused, the pass skips and reclaims both D and B. C is updated though hidden, so only
    // A is drawn.
    EXPECT_EQ(events(), "Cu Au Ad");
    EXPECT_EQ(order(), "CA");
}

TEST_F(Actors, CloseDestroysEveryActorAndFreesEverySlot) {
    std::vector<Actor*> made;
    // Keeps the letters within 90 printable characters; names repeat after that, which does no
    // harm as only the number of events is checked.
    for (int i = 0; i < 99; ++i) made.push_back(make(static_cast<char>('!' + i % 90)));
    // Active order is the reverse of creation (equal layers): 98, 97, ... 0.
    gEvents.clear();
    drune::systems::closeLocalSystems();
    EXPECT_EQ(gEvents.size(), 99u);
    EXPECT_EQ(actorSys, nullptr);
    EXPECT_EQ(pool.count, 0);
    EXPECT_EQ(firstActor(), nullptr);
    // The free list holds them in the reverse of the active order: 0 first.
    std::vector<int> freeOrder;
    // Follows the free list from its head entry through the `next` indexes to the end mark. Each
    // freed slot goes to the front, so slot 0, destroyed last, comes first.
    for (int8_t i = pool.next[ActorPool::kFreeHead]; i != drune::lib::pools::kFreeEnd; i = pool.next[i])
        freeOrder.push_back(i);
    ASSERT_EQ(freeOrder.size(), 99u);
    for (int i = 0; i < 99; ++i) EXPECT_EQ(freeOrder[i], i);
    // The next opening starts from the empty list.
    openActorSys();
    EXPECT_EQ(make('A'), &pool.slots[0]);
}

// A kind that leaves something behind when it goes: its destroy creates an
// actor at the front of the list, before the one being destroyed.
void leaveBehind(Actor* a) {
    probeDestroy(a);
    gNextName = static_cast<char>(a->as<Probe>().name + 1);
    // Layer 1 puts the newcomer ahead of the actor being destroyed, where a walk that only moved
    // forward would miss it. It is of the plain kind, which creates nothing on destruction, so
    // closing comes to an end.
    createImpl(&kPlain, Vec2f{0, 0}, uint8_t{1}, 0);
}
constexpr ActorImpl kLeavesBehind = {
    .getName = probeName,
    .create = probeCreate,
    .destroy = leaveBehind,
    .update = probeUpdate,
    .draw = probeDraw,
};

TEST_F(Actors, CloseAlsoDestroysActorsCreatedWhileClosing) {
    gNextName = 'A';
    ASSERT_NE(createImpl(&kLeavesBehind, Vec2f{0, 0}, 0), nullptr);
    gEvents.clear();
    drune::systems::closeLocalSystems();
    EXPECT_EQ(events(), "Ax B+ Bx");
    EXPECT_EQ(pool.count, 0);
    EXPECT_EQ(firstActor(), nullptr);
}

namespace kinddata {

// Declared ahead because each record below takes the address of its kind, while the kind's create
// needs the finished record.
extern const ActorImpl kCounterImpl;
extern const ActorImpl kOtherImpl;

// Records that name their kinds, with starting values that are not zero.
struct Counter {
    static constexpr const ActorImpl* kind = &kCounterImpl;
    int32_t count = 7;
    int16_t step = -2;
    bool started = true;
};
struct Other {
    static constexpr const ActorImpl* kind = &kOtherImpl;
    int64_t value = 0;
};

const char* counterName() { return "Counter"; }
const char* otherName() { return "Other"; }
// startData sets the record up in the actor's data with its default values, replacing whatever the
// slot held.
void counterCreate(Actor* a, uint32_t) { startData<Counter>(a); }
void otherCreate(Actor* a, uint32_t) { startData<Other>(a); }
void nothing(Actor*) {}

constexpr ActorImpl kCounterImpl = {
    .getName = counterName, .create = counterCreate, .destroy = nothing, .update = nothing, .draw = nothing};
constexpr ActorImpl kOtherImpl = {
    .getName = otherName, .create = otherCreate, .destroy = nothing, .update = nothing, .draw = nothing};

}  // namespace kinddata

TEST_F(Actors, AKindsDataStartsFromItsDefaultsAndIsReadOnlyAsItsOwn) {
    using namespace kinddata;
    Actor* slot = takeSlot(&kCounterImpl);
    // With a pattern in the slot, the values 7, -2 and true can only come from the record's own
    // defaults.
    std::memset(slot->data, 0xA5, sizeof slot->data);  // whatever was there
    kCounterImpl.create(slot, 0);
    const Counter& c = dataOf<Counter>(slot);
    EXPECT_EQ(c.count, 7);
    EXPECT_EQ(c.step, -2);
    EXPECT_TRUE(c.started);

    Actor* other = createImpl(&kOtherImpl, 0);
    EXPECT_EQ(dataOf<Other>(other).value, 0);
#ifdef WENDLE_CHECKED
    // In checked builds, reading an actor's data as another kind's record throws, and so does
    // reading it after destruction.
    EXPECT_THROW(dataOf<Counter>(other), std::logic_error);
    EXPECT_THROW(dataOf<Other>(slot), std::logic_error);
    destroyActor(other);
    EXPECT_THROW(dataOf<Other>(other), std::logic_error) << "a destroyed actor has no kind";
#else
    // The checks of the starting values above have already run here; only the kind checks are
    // skipped.
    GTEST_SKIP() << "kind checks are in builds with tests";
#endif
}

}  // namespace
