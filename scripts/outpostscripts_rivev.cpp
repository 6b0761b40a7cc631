// Rivev's collection at the outpost: oranges handed to her in her talks,
// her gift at 22 and the last one at 30, then the three lost cartridges for
// her friendship card; and the task list kept in step as oranges and
// cartridges are picked up.
#include <cstdint>

#include "actors/npcs/roster.h"
#include "korri/platform.h"
#include "pickups.h"
#include "savedata.h"
#include "scripts/outpostscripts.h"
#include "scripts/outpostscripts_internal.h"
#include "scripts/steps.h"
#include "systems/player.h"

namespace scripts::outpostscripts {

namespace {

using namespace detail;
using systems::actors::ActorRef;

constexpr uint8_t kRivev = 31;
constexpr uint8_t kOrangeGroup = 7, kCartridgeGroup = 6;
constexpr int kOrangesNeeded = 22, kAllOranges = 30, kAllCartridges = 3;
constexpr uint8_t kOrangeGift = 99, kLastGift = 73, kRivevsCard = 63;
// Task entries: questActive/questDone bits.
constexpr unsigned kTalkedToRivev = 187;
// The range holds 32 entries for 30 oranges, because GotAnOrange ticks two entries for each of two
// of them.
constexpr unsigned kFirstOrangeEntry = 107, kLastOrangeEntry = 138;
constexpr unsigned kEnoughOranges = 102;
constexpr unsigned kFirstCartridgeEntry = 103;  // .. 105, one per cartridge
constexpr unsigned kAllCartridgesEntry = 106;

// The talks read held as including the oranges or cartridges already handed over, so held minus
// handed is what the player still carries for her.
struct Counts {
    int held = 0, handed = 0;
};

// Both ends of the group are inclusive. The result is a snapshot, so callers count again after a
// handover.
Counts count(uint8_t group) {
    const auto& g = pickups::pickupGroups[group];
    Counts c;
    for (unsigned k = g.first; k <= g.last; ++k) {
        c.held += steps::hasPickup(k) ? 1 : 0;
        c.handed += steps::pickupUsed(k) ? 1 : 0;
    }
    return c;
}

// The player comes to rest before anything is handed over (at most 200
// frames).
void settle() {
    steps::wait(20);
    steps::yieldFrame();
    steps::waitUntil([] { return systems::player::state.vel.x == 0; }, 200);
}

Actor* rivev() { return steps::firstOfKind(&actors::npcs::RivevImpl); }

void sayNeeded() {
    // TalkToRivev comes here only with fewer than 22 held, so the number stays at 1 or more: with
    // 5 held she asks for 17.
    steps::sayCounted(kRivev, 1061, kOrangesNeeded - count(kOrangeGroup).held, steps::cfAll);
}

}  // namespace

void Rivev_First() {
    steps::sayLines(kRivev, 1053, 1054);
    steps::say(kDeduver, 1055);
    steps::say(kRivev, 1056, kOrangesNeeded);
    steps::say(kDeduver, 1057);
    steps::say(kRivev, 1058, kOrangesNeeded);
    for (unsigned q = kFirstOrangeEntry; q <= kLastOrangeEntry; ++q) steps::setQuestActive(q);
}

void deliverAllYourOranges() {
    settle();
    // Without her the oranges are handed over all the same, only without
    // their flight.
    const ActorRef her(rivev());
    if (!her.get()) korri::logf("deliverAllYourOranges: Rivev is not here; the oranges are handed over unseen.");
    const auto& g = pickups::pickupGroups[kOrangeGroup];
    for (unsigned k = g.first; k <= g.last; ++k) {
        // Skipping the used ones makes a second call harmless: it hands nothing over twice.
        if (!steps::hasPickup(k) || steps::pickupUsed(k)) continue;
        // She is looked up through the reference on each pass, since frames go by in the waits and
        // she may be gone by then.
        if (Actor* r = her.get()) steps::sendOver(static_cast<uint8_t>(k), r);
        steps::markPickupUsed(k);
        steps::wait(6);
    }
    steps::wait(10);
}

void Rivev_Need_X_More_To_Go_To_Orange_Dimension() { sayNeeded(); }

void Rivev_Update1() {
    deliverAllYourOranges();
    steps::say(kRivev, 1062);
    sayNeeded();
}

void Rivev_Update_Some() {
    deliverAllYourOranges();
    // This is the total so far and not this delivery: 6 handed earlier and 4 now gives 10, and
    // sayNeeded then asks for 12.
    steps::sayCounted(kRivev, 1060, count(kOrangeGroup).held);
    sayNeeded();
}

void Rivev_Update_Found_Enough() {
    deliverAllYourOranges();
    steps::say(kRivev, 1063);
    // Holding this gift is also the mark TalkToRivev tests to move on to the cartridges, so it is
    // given once.
    steps::give(kOrangeGift);
    steps::sayLines(kRivev, 1064, 1066);
    steps::setQuestDone(kEnoughOranges);
    for (unsigned q = kFirstCartridgeEntry; q < kFirstCartridgeEntry + kAllCartridges; ++q) steps::setQuestActive(q);
}

void Rivev_Found_Nescart() {
    settle();
    const ActorRef her(rivev());
    const auto& g = pickups::pickupGroups[kCartridgeGroup];
    for (unsigned k = g.first; k <= g.last; ++k) {
        if (!steps::hasPickup(k) || steps::pickupUsed(k)) continue;
        if (Actor* r = her.get()) steps::handOver(static_cast<uint8_t>(k), r);
        steps::markPickupUsed(k);
    }
    // Counted after the loop, so the cartridges just handed over are included: with two found, she
    // asks for one more.
    const Counts c = count(kCartridgeGroup);
    if (c.handed < kAllCartridges) steps::say(kRivev, 1067, kAllCartridges - c.held);
    steps::sayLines(kRivev, 1068, 1069);
    steps::friendCard(kRivevsCard);
    // The cartridges count as returned once all three are.
    if (c.handed == kAllCartridges) steps::setQuestDone(kAllCartridgesEntry);
}

void Rivev_Waiting_For_Nescart() { steps::sayLines(kRivev, 1065, 1066); }
void Rivev_Done() { steps::say(kRivev, 1070); }

void TalkToRivev(Coro&) {
    steps::setQuestDone(kTalkedToRivev);
    steps::lockInput();
    // Taken before anything changes hands. h stays valid for the whole talk, but the handed counts
    // go stale after a delivery and are counted afresh below.
    const Counts oranges = count(kOrangeGroup), carts = count(kCartridgeGroup);
    const int h = oranges.held;
    if (Actor* r = rivev()) steps::approach(r, 40);

    if (!flag(kRivevMet)) {
        setFlag(kRivevMet);
        Rivev_First();
        // With fewer than 22 at the first meeting nothing is taken; those oranges wait for the
        // next talk.
        if (h >= kOrangesNeeded) {
            steps::say(kDeduver, 1059, h);
            Rivev_Update_Found_Enough();
        }
    } else {
        if (h >= kOrangesNeeded) {
            if (!steps::hasPickup(kOrangeGift))
                Rivev_Update_Found_Enough();
            else if (carts.held != carts.handed)
                Rivev_Found_Nescart();
            else if (carts.held < kAllCartridges)
                Rivev_Waiting_For_Nescart();
            else
                Rivev_Done();
        } else if (h - oranges.handed <= 0) {
            // Nothing new since the last delivery, so she only repeats what she needs.
            steps::say(kRivev, 1058, kOrangesNeeded);
        } else if (h == 1) {
            Rivev_Update1();
        } else {
            Rivev_Update_Some();
        }
        // Oranges found since her gift go to her now.
        if (h - count(kOrangeGroup).handed > 0) {
            // Reached with, say, 25 held and 22 handed: three go over and she asks for 5 more. The
            // branches above that deliver leave nothing for this step.
            steps::say(kRivev, 1071);
            deliverAllYourOranges();
            if (h < kAllOranges) steps::say(kRivev, 1072, kAllOranges - h);
        }
    }

    // Outside the branches, so a first meeting with all 30 brings both gifts in one talk.
    if (h >= kAllOranges && !steps::hasPickup(kLastGift)) {
        steps::say(kRivev, 1073);
        steps::give(kLastGift);
    }
    steps::unlockInput();
}

void GotAnOrange(Coro&) {
    // Two oranges stand for two entries each: 30 oranges, 32 entries.
    constexpr unsigned kFirstOrange = 38, kDoubleA = 59, kDoubleB = 65;
    const auto& g = pickups::pickupGroups[kOrangeGroup];
    int held = 0;
    for (unsigned k = g.first; k <= g.last; ++k) {
        if (!steps::hasPickup(k)) continue;
        ++held;
        // Each doubled orange shifts the later ones by one: 38 gives 107, 59 gives 128 and 129, 60
        // gives 130, 65 gives 135 and 136, 66 gives 137.
        const unsigned entry = k + 69 + (k > kDoubleA ? 1 : 0) + (k > kDoubleB ? 1 : 0);
        steps::setQuestDone(entry);
        if (k == kDoubleA || k == kDoubleB) steps::setQuestDone(entry + 1);
    }
    static_assert(kFirstOrange + 69 == kFirstOrangeEntry);
    // Entry 102 is bit 6 of byte 12. It is written both ways, so the entry shows only while at
    // least 22 are held.
    uint8_t& byte = savedata::sav.questActive[kEnoughOranges / 8];
    const auto bit = static_cast<uint8_t>(1u << (kEnoughOranges % 8));
    byte = static_cast<uint8_t>(held >= kOrangesNeeded ? byte | bit : byte & ~bit);
}

void GotANesCart(Coro&) {
    const auto& g = pickups::pickupGroups[kCartridgeGroup];
    int held = 0;
    for (unsigned k = g.first; k <= g.last; ++k) {
        if (!steps::hasPickup(k)) continue;
        ++held;
        steps::setQuestDone(kFirstCartridgeEntry + (k - g.first));
    }
    // Only the last cartridge opens this entry; Rivev_Found_Nescart closes it once all three are
    // handed over.
    if (held == kAllCartridges) steps::setQuestActive(kAllCartridgesEntry);
}

}  // namespace scripts::outpostscripts
