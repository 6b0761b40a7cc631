/*
 * Runs pickup items through the real spawner, overlay and save data, and checks what a player
 * would get out of them. A spawned item is driven from a record whose parameter packs its kind and
 * flags: touched, it flashes and stretches, is marked in the save data as it vanishes, and hands
 * over to a popup, whose confirmation runs the kind's collect procedure. Input and invincibility
 * locks are held from the touch until that procedure has run, so the cases check both together.
 * Deposited items skip the spawner and are created directly as actors.
 */
#include "actors/pickup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "drune/systems/fader.h"
#include "korri/graphics/gfxdata.h"
#include "korri/kit/pal_manager.h"
#include "prop_fixture.h"
#include "savedata.h"
#include "scenes/pda/pda.h"
#include "systems/overlay/itempopup.h"

namespace proptest {
namespace {

namespace pk = actors::pickup;
namespace ov = systems::overlay;
namespace ip = systems::overlay::itempopup;
using pk::PickupItem;

// The entity kind of the level record; the pickup's own kind travels in the record's parameter.
constexpr uint16_t kKind = 33;
constexpr int64_t kItemX = 200, kItemY = 176;  // floating over the floor
// The flags lie above the kind's eight bits, which fill bits 2 to 9 of the parameter.
constexpr uint32_t kGroupBit = 1u << 12, kCollectOnlyBit = 1u << 11, kRestingBit = 1u << 10;
constexpr uint8_t kRapidFire = 5;  // a kind whose collect procedure shows

uint32_t param(uint32_t kind, uint32_t bits = 0) { return kind << 2 | bits; }
// One bit per kind, eight kinds to a byte: kind 14 is bit 6 of byte 1.
void receive(uint8_t kind) { savedata::sav.pickupHave[kind >> 3] |= static_cast<uint8_t>(1u << (kind & 7)); }
bool held(uint8_t kind) { return savedata::sav.pickupHave[kind >> 3] >> (kind & 7) & 1; }

// The guard is a plain function without arguments, so a case gives its answer through this global.
// SetUp puts it back to true for the next test.
bool gGuard = true;
bool guard() { return gGuard; }

class PickupTest : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        savedata::reset(false);
        gGuard = true;
        // Read after the reset, or the count of collects would start from an earlier test's
        // bullets.
        bulletsBefore = savedata::sav.extraBullets;
    }
    // By default the player stands 80 pixels to the right, clear of the item, so that it isn't
    // taken before the case wants it. Returns null when the record makes no actor.
    Actor* openWith(uint32_t p, levels::EntityProc proc = nullptr, int64_t playerX = kItemX + 80) {
        add(kKind, kItemX, kItemY, p, proc);
        open(playerX);
        return actorOf(0);
    }
    static PickupItem& item(Actor* a) { return systems::actors::dataOf<PickupItem>(a); }
    // Kind 5's collect procedure adds 2 to the extra bullets: how often it ran.
    int bulletsBefore = 0;
    int collected() const { return (savedata::sav.extraBullets - bulletsBefore) / 2; }
    static void pressOnce(uint32_t keys) {
        frame(keys);
        frame();
    }
    // The colours of an item's palette bank.
    static std::vector<uint16_t> bankColours(const PickupItem& p) {
        // Sprite banks start at colour 256, 16 colours each. Colour 0 of the bank is left out,
        // which leaves 15 to compare.
        const uint16_t* c = korri::kit::pal_manager::colorBuf + 256 + actors::prop::bankOf(p.sprite) * 16;
        return {c + 1, c + 16};
    }
};

TEST_F(PickupTest, WhichItemsSpawnByTheKindsReceivedTheirGroupAndTheirGuard) {
    struct Case {
        const char* what;
        uint32_t param;
        std::vector<uint8_t> received;
        bool guardAnswer;
        bool hasGuard;
        int shows;  // the kind the item shows, -1: not made
    };
    // The group cases use kinds 10 to 13: an item whose own kind is held shows the first one
    // missing, so with 10 and 11 received it shows 12, and with the four received it isn't made.
    const Case cases[] = {
        {"a kind not received", param(14), {}, true, false, 14},
        {"a kind received", param(14), {14}, true, false, -1},
        {"a group item, its kind missing", param(10, kGroupBit), {}, true, false, 10},
        {"a group item, its kind received", param(10, kGroupBit), {10, 11}, true, false, 12},
        {"a group item, one kind left", param(12, kGroupBit), {10, 11, 12}, true, false, 13},
        {"a group item, the group received", param(11, kGroupBit), {10, 11, 12, 13}, true, false, -1},
        {"a guard that agrees", param(14), {}, true, true, 14},
        {"a guard that refuses", param(14), {}, false, true, -1},
        {"a guard, the kind received", param(14), {14}, true, true, -1},
        {"a kind past the table", param(124), {}, true, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Modules, records and save data start afresh for each row, so that record 0 is this row's
        // item and no kind stays received from the row before.
        restartModules();
        entities.clear();
        savedata::reset(false);
        for (uint8_t k : c.received) receive(k);
        gGuard = c.guardAnswer;
        host.clearLog();
        Actor* a = openWith(c.param, c.hasGuard ? proc(guard) : nullptr);
        ASSERT_EQ(a != nullptr, c.shows >= 0);
        if (a) { EXPECT_EQ(item(a).pickupKind, c.shows); }
        // The mask strips the flags: kind 10 with the group bit is 4136, shifted 1034, masked 10.
        // Only the row with kind 124 may log the message.
        EXPECT_EQ(host.loggedContaining("the kinds are 0 to 123"), (c.param >> 2 & 255) >= 124);
    }
}

TEST_F(PickupTest, TakingItFlashesStretchesShowsThePopupAndCollectsOnConfirm) {
    Actor* a = openWith(param(kRapidFire));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->body.w, 10);  // a 16 x 16 picture inset by 3 pixels
    EXPECT_EQ(a->body.y, px(kItemY - 5 - 5));  // 5 px higher, bobbing from 2 px
    EXPECT_EQ(item(a).bobOffset, 512);
    frames(6);
    EXPECT_TRUE(pk::isCollectable(a));
    placePlayer(kItemX);
    player::state.body.y = a->body.y;
    frame();
    // A reference into the actor's own data, so it is read only until the frame that removes the
    // actor.
    const PickupItem& p = item(a);
    EXPECT_EQ(p.phase, -3);
    EXPECT_TRUE(pk::isCollecting(a));
    EXPECT_EQ(bankColours(p), std::vector<uint16_t>(15, 0x7FFF));
    EXPECT_EQ(systems::playerinput::inputLock, 1);
    EXPECT_EQ(player::state.invincibilityLock, 1);
    // The exclusion mask has a bit per palette bank, sprite banks from bit 16 up; the item's bank
    // must be among those left out of fades.
    EXPECT_NE(drune::systems::fader::fadeExclusions & uint64_t{1} << (16 + actors::prop::bankOf(p.sprite)), 0u);
    // Three frames rising, six stretching (the matrix narrows and stretches), then gone.
    std::vector<int32_t> pa, pd;
    for (int i = 0; i < 9; ++i) {
        frame();
        if (p.phase >= 1) {
            pa.push_back(p.matrix[0]);
            pd.push_back(p.matrix[3]);
        }
    }
    // Matrix entries are inverse scales with 256 as 1: 4352 draws the picture at a seventeenth of
    // its width, while 64 below draws it at four times its height.
    EXPECT_EQ(pa, (std::vector<int32_t>{384, 512, 768, 1280, 2304, 4352}));
    EXPECT_EQ(pd, (std::vector<int32_t>{224, 192, 160, 128, 96, 64}));
    EXPECT_EQ(p.phase, pk::kFinished);
    // Finishing the animation records nothing yet; the next update removes the actor, marks the
    // kind as held and opens the popup.
    EXPECT_FALSE(held(kRapidFire));
    frame();
    EXPECT_EQ(actorOf(0), nullptr);
    EXPECT_GT(systems::spawners::spawners[0].disabledCount, 0);
    EXPECT_TRUE(held(kRapidFire));
    EXPECT_EQ(pk::gift, kRapidFire);
    EXPECT_EQ(ov::state.currentOverlay, ov::okItemPopup);
    EXPECT_EQ(ip::state.popups[ip::wItem].value, kRapidFire);

    // The popup drops in and waits; confirm lets it go and runs the collect procedure.
    for (int i = 0; i < 40 && ip::state.popups[ip::wItem].state != ip::psWaiting; ++i) frame();
    EXPECT_EQ(collected(), 0);
    pressOnce(key(gameinput::gkConfirm));
    for (int i = 0; i < 20 && collected() == 0; ++i) frame();
    EXPECT_EQ(collected(), 1);
    EXPECT_EQ(systems::playerinput::inputLock, 0);
    EXPECT_EQ(player::state.invincibilityLock, 0);
    EXPECT_EQ(drune::systems::nextPauseVal, 0);

    // The room entered again: the item is not there any more.
    drune::systems::closeLocalSystems();
    // The save data is not reset here, so kind 5 is still marked as received when the room opens.
    open(kItemX + 80);
    EXPECT_EQ(actorOf(0), nullptr);
}

TEST_F(PickupTest, ThePauseKeyInThePopupsWaitLeavesTheCollectingUntilTheMenuIsLeft) {
    Actor* a = openWith(param(kRapidFire), nullptr, kItemX);
    player::state.body.y = a->body.y;
    for (int i = 0; i < 80 && ip::state.popups[ip::wItem].state != ip::psWaiting; ++i) frame();
    ASSERT_EQ(ip::state.popups[ip::wItem].state, ip::psWaiting);
    pressOnce(key(gameinput::gkPause));
    for (int i = 0; i < 40 && drune::scenes::status != drune::scenes::ssBeginSubscene; ++i) frame();
    EXPECT_EQ(drune::scenes::nextScene, &scenes::pda::Pda);
    EXPECT_EQ(collected(), 0);
    EXPECT_EQ(systems::playerinput::inputLock, 1);
    // Called directly instead of playing through the menu: leaving it is what runs the pending
    // collect and releases the input lock.
    scenes::pda::state.onExit();
    EXPECT_EQ(collected(), 1);
    EXPECT_EQ(systems::playerinput::inputLock, 0);
}

TEST_F(PickupTest, ACollectOnlyItemRunsItsProcedureAtOnceAndRecordsNothing) {
    Actor* a = openWith(param(kRapidFire, kCollectOnlyBit), nullptr, kItemX);
    player::state.body.y = a->body.y;
    frame();
    EXPECT_EQ(collected(), 1);
    EXPECT_EQ(systems::playerinput::inputLock, 0);
    // Long enough for the item to vanish; the count must still be 1 afterwards, so the end of the
    // animation doesn't collect a second time.
    frames(12);
    EXPECT_EQ(actorOf(0), nullptr);
    EXPECT_FALSE(held(kRapidFire));
    EXPECT_EQ(ov::state.currentOverlay, ov::okNone);
    EXPECT_EQ(collected(), 1);
}

TEST_F(PickupTest, ADroppedItemFallsBouncesOnceAndIsTakenOnlyOnceItRests) {
    Actor* a = openWith(param(14, kRestingBit));
    PickupItem& p = item(a);
    // Speeds are in 1/256 pixel a frame, so this throws the item upward at 4 pixels a frame.
    a->body.y = px(60);
    pk::setMode(a, pk::pmDropped);
    p.velocity.y = -1024;
    // Drops the sounds heard so far, so that the loop counts only those of the fall.
    effects();
    placePlayer(kItemX);  // the player stands under its fall
    int32_t last = a->body.y, fastest = 0;
    int bounces = 0, frame0 = 0;
    for (int i = 0; i < 200 && p.mode != pk::pmResting; ++i) {
        frame();
        fastest = std::max(fastest, a->body.y - last);
        last = a->body.y;
        // Also checked on the frame in which it comes to rest; the taking starts one frame later.
        EXPECT_FALSE(pk::isCollecting(a)) << i;
        const std::vector<int> heard = effects();
        bounces += static_cast<int>(std::count(heard.begin(), heard.end(), 83));
        frame0 = i;
    }
    EXPECT_EQ(p.mode, pk::pmResting);
    EXPECT_LE(fastest, 6 * 256);
    EXPECT_EQ(bounces, 1);
    EXPECT_GT(frame0, 10);
    frame();
    EXPECT_TRUE(pk::isCollecting(a));  // resting under the player: taken
}

TEST_F(PickupTest, ADestroyedCarrierTakesItsItemWithoutRetiringTheRecord) {
    Actor* a = openWith(param(14));
    pk::forceDestroy(a);
    EXPECT_FALSE(pk::isCollectable(a));
    frame();
    EXPECT_EQ(actorOf(0), nullptr);
    // Unlike a taken item, whose record is disabled, this one leaves its spawner's count at 0.
    EXPECT_EQ(systems::spawners::spawners[0].disabledCount, 0);
}

TEST_F(PickupTest, ADepositedItemHopsToItsTargetFlashesAndIsGoneWhenAsked) {
    open(100);
    Actor* a = systems::actors::createImpl(&pk::DepositedPickupImpl, {px(100), px(150)}, 14u << 2);
    ASSERT_NE(a, nullptr);
    auto& d = systems::actors::dataOf<pk::DepositedPickup>(a);
    EXPECT_EQ(a->layer, 110);
    d.target = {px(170), px(150)};
    int arrived = -1, highest = 0;
    effects();
    for (int i = 1; i <= 30 && arrived < 0; ++i) {
        frame();
        // The shift rounds down, so the -15 expected below means a peak more than 14 and at most
        // 15 pixels up.
        highest = std::min<int>(highest, d.hopOffset >> 8);
        if (d.state != pk::kIdle) arrived = i;
    }
    EXPECT_EQ(arrived, 20);  // there after 19 frames, seen there one update later
    EXPECT_EQ(highest, -15);
    EXPECT_EQ(effects(), std::vector<int>{116});
    EXPECT_FALSE(pk::isDeposited(a));
    frames(9);
    EXPECT_TRUE(pk::isDeposited(a));
    frames(5);
    EXPECT_TRUE(a->impl);  // waits for its script
    d.removeWhenDeposited = 1;
    frame();
    // The actor's slot stays in the pool after removal; a null impl marks it as free.
    EXPECT_FALSE(a->impl);

    // Made at its target: it flashes at its first update.
    Actor* b = systems::actors::createImpl(&pk::DepositedPickupImpl, {px(120), px(150)}, 14u << 2);
    frame();
    EXPECT_EQ(systems::actors::dataOf<pk::DepositedPickup>(b).state, -3);
}

TEST_F(PickupTest, WithTheActorPoolFullNoDepositedItemIsMade) {
    open(100);
    std::vector<Actor*> filler;
    while (Actor* f = systems::actors::createImpl(&pk::DepositedPickupImpl, {px(100), px(150)}, 0)) filler.push_back(f);
    EXPECT_EQ(systems::actors::freeSlots(), 0);
    // A copy of the whole pool, to show that the failed creation leaves it unchanged.
    const systems::actors::ActorsState before = systems::actors::state;
    EXPECT_EQ(systems::actors::createImpl(&pk::DepositedPickupImpl, {px(100), px(150)}, 14u << 2), nullptr);
    EXPECT_EQ(systems::actors::state, before);
}

}  // namespace
}  // namespace proptest
