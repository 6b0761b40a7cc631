// The Totummy temple played in the booted game with player one's keys: the
// guard met by walking up to him and pressing Up; in Big Dong's hall and
// Little Ding's chamber, a bullet fired up at the bell (its grumble) and then
// a charged shot (its ring). Every line and card is confirmed as it waits.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "actors/npcs/totummycitizen.h"
#include "actors/temple/bell.h"
#include "gameinput.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/world.h"
#include "totummy_fixture.h"

namespace {

using test::Totummy;
namespace player = systems::player;
namespace cs = systems::cutscene;
namespace steps = scripts::steps;
using gameinput::GameKey;
using systems::actors::Actor;
namespace keyboard = test::keyboard;

constexpr int kTemple = 43;

class TotummyPlaythrough : public Totummy {
protected:
    static int level() { return systems::world::state.currentLevelId; }
    static int x() { return player::state.center.x; }
    // Frames with these game keys held, confirming every line and card as
    // it waits, until `done` holds; whether it did within the limit.
    bool holdKeys(std::initializer_list<GameKey> keys, const std::function<bool()>& done, int limit = 3000) {
        for (int n = 0; n < limit; ++n) {
            if (done()) return true;
            const bool line = cs::bools & cs::cbWaitingForAdvance && !revealing();
            const bool popup = cs::bools & (cs::cbFriendCard | cs::cbItemPopup) && n % 30 == 0;
            if (line || popup)
                confirm();
            else
                hold(keys);
        }
        return done();
    }
    bool settleScripts(int limit = 6000) {
        return holdKeys({}, [] { return !scriptRunning() && inputLock() == 0; }, limit);
    }
    // Charges the gun fully, then fires with `also` held too (a direction
    // to aim, or the jump); each frame confirms lines as they wait.
    void chargeAndFire(std::initializer_list<GameKey> also = {}) {
        for (int n = 0; n < 50; ++n) hold({gameinput::gkCharge});
        for (int n = 0; n < 12; ++n) {
            keyboard::before = keyboard::now;
            keyboard::now.clear();
            for (const GameKey k : also) keyboard::now.insert(gameinput::getKeycode(k, 0));
            keyboard::now.insert(gameinput::getKeycode(gameinput::gkCharge, 0));
            if (n == 6) keyboard::now.insert(gameinput::getKeycode(gameinput::gkShoot, 0));
            host.holdKeys(0);
            korriAppUpdate();
            korriAppHandleIrq(0);
        }
        hold({});
    }
};

TEST_F(TotummyPlaythrough, TheGuardSendsTheHeroOffToTheBells) {
    enterAt(kGrandHall, [] { savedata::sav.upgradeBits |= 1u << 0; });
    ASSERT_EQ(level(), kTemple);
    Actor* guard = steps::nearestOfKind(&actors::npcs::TotummyCitizenImpl, steps::playerCentre());
    ASSERT_NE(guard, nullptr);
    ASSERT_TRUE(holdKeys({gameinput::gkRight}, [&] { return player::state.interactor.get() == guard; }, 300)) << x();
    said.clear();
    ASSERT_TRUE(holdKeys({gameinput::gkUp}, [] { return scriptRunning(); }, 60));
    ASSERT_TRUE(settleScripts());
    EXPECT_EQ(ids(), range(1729, 1732));
}

// Big Dong's hall from its checkpoint: under the bell, a bullet fired up at
// him (his grumble), then a full charge fired the same way: his ring, his
// card and the bell counted.
TEST_F(TotummyPlaythrough, BigDongGrumblesAtABulletAndRingsForAChargeFiredUpAtHim) {
    enterAt(kBigDongsHall, [] { savedata::sav.upgradeBits |= 1u << 0; });
    ASSERT_EQ(level(), kTemple);
    Actor* bell = steps::firstOfKind(&actors::bell::BellImpl);
    ASSERT_NE(bell, nullptr);
    const int under = static_cast<int>((bell->body.x >> 8) + bell->body.w / 2);
    ASSERT_TRUE(holdKeys({gameinput::gkLeft}, [under] { return x() <= under + 2; }, 600)) << x();
    ASSERT_TRUE(settleScripts());

    said.clear();
    for (int n = 0; n < 12; ++n) hold(n == 6 ? std::initializer_list<GameKey>{gameinput::gkUp, gameinput::gkShoot}
                                             : std::initializer_list<GameKey>{gameinput::gkUp});
    ASSERT_TRUE(holdKeys({}, [] { return !steps::firstOfKind(&actors::bullet::BulletImpl); }, 120));
    ASSERT_TRUE(settleScripts());
    EXPECT_EQ(ids(), Ids{1713});
    EXPECT_FALSE(questDone(65));

    said.clear();
    chargeAndFire({gameinput::gkUp});
    ASSERT_TRUE(holdKeys({}, [] { return !steps::firstOfKind(&actors::chargeshot::ChargeShotImpl); }, 120));
    ASSERT_TRUE(settleScripts());
    EXPECT_EQ(ids(), Ids{1714});
    EXPECT_TRUE(questDone(65));
    EXPECT_TRUE(friendMade(31));
}

// Little Ding's chamber: he hangs high over its east end, where the floor
// drops into the one-way exit, so he is shot at from the chamber's west
// end, up and to the right: a bullet (his grumble), then a full charge (his
// ring).
TEST_F(TotummyPlaythrough, LittleDingRingsForAChargeFiredUpAtHimFromTheWest) {
    enterAt(kDingsChamber, [] { savedata::sav.upgradeBits |= 1u << 0; });
    ASSERT_TRUE(holdKeys({gameinput::gkLeft}, [] { return x() <= 66; }, 300)) << x();
    ASSERT_TRUE(settleScripts());

    said.clear();
    hold({gameinput::gkUp, gameinput::gkRight, gameinput::gkShoot});
    ASSERT_TRUE(holdKeys({}, [] { return !steps::firstOfKind(&actors::bullet::BulletImpl); }, 120));
    ASSERT_TRUE(settleScripts());
    EXPECT_EQ(ids(), range(1696, 1697));
    EXPECT_FALSE(questDone(66));

    said.clear();
    chargeAndFire({gameinput::gkUp, gameinput::gkRight});
    ASSERT_TRUE(holdKeys({}, [] { return !steps::firstOfKind(&actors::chargeshot::ChargeShotImpl); }, 120));
    ASSERT_TRUE(settleScripts());
    EXPECT_EQ(ids(), Ids{1700});
    EXPECT_TRUE(questDone(66));
}

}  // namespace
