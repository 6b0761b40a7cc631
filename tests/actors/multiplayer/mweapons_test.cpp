// Each two-player player's weapons from its own keys: the magazine and its
// reload, the weapon switch losing a full charge, the sword's refusal and
// the slash that needs the shield, the drill's strike from above, the small
// form's shield; each player's own charge shot (charging, changing kind, no
// kind at all, a shrink ray fired at the other player, the burst shown at
// the shooter's gun) and the sounds these play.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "actors/multiplayer/mchargeshot.h"
#include "actors/multiplayer/mplayer.h"
#include "drune/objs.h"
#include "fake_audio.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "savedata.h"
#include "systems/debris.h"
#include "systems/gunfx.h"
#include "systems/hitinfo.h"
#include "systems/player/anyplayer.h"
#include "systems/player/weapons.h"
#include "tests/actors/multiplayer/two_player_fixture.h"
#include "tests/support/two_players.h"
#include "toasts.h"
#include "wendle/accolades.h"

namespace {

namespace cs = actors::chargeshot;
namespace mcs = actors::multiplayer::mchargeshot;
namespace bullet = actors::bullet;
namespace tp = testsupport::two_players;
using namespace twoplayertest;
using systems::actors::Actor;
using systems::actors::HitInfo;
using worldtest::px;

constexpr int kSfxChargeShot = 34, kSfxCharging = 35, kSfxEmptyClick = 72, kSfxDenied = 73, kSfxReloaded = 74,
              kSfxReloading = 75;

// Something the slash and the drill reach: every hit it gets is kept.
std::vector<HitInfo> hitsOf[systems::actors::kActorCount];
int indexOf(Actor* a) { return static_cast<int>(systems::actors::pool.index(a)); }
const char* dummyName() { return "Dummy"; }
void dummyCreate(Actor* a, uint32_t size) { a->body.w = a->body.h = static_cast<int32_t>(size); }
void nothing(Actor*) {}
uint32_t dummyHit(Actor* a, const HitInfo* h) {
    hitsOf[indexOf(a)].push_back(*h);
    return 0;
}
constexpr systems::actors::ActorImpl DummyImpl = {
    .getName = dummyName, .create = dummyCreate, .destroy = nothing, .update = nothing, .draw = nothing,
    .hit = dummyHit};

class MWeaponsTest : public TwoPlayerTest {
protected:
    std::unique_ptr<sfxtest::FakeAudio> audio;

    void SetUp() override {
        audio = std::make_unique<sfxtest::FakeAudio>(host);
        TwoPlayerTest::SetUp();
        for (auto& h : hitsOf) h.clear();
        savedata::sav.extraBullets = 1;  // a magazine of 3
    }
    void TearDown() override {
        TwoPlayerTest::TearDown();
        audio.reset();
    }
    void openArmed(int64_t x0, int64_t x1, uint8_t set0 = player::psAll, uint8_t set1 = player::psAll) {
        open(x0, x1, 192, set0, set1);
        openBulletSys();
        openDebrisSys();
        openGunFxSys();
        settle();
        audio->takeEffects();
    }
    // Player i owns these charge kinds (bit k: kind k) with `kind` chosen.
    static void arm(int i, uint8_t owned, uint8_t kind) {
        rec(i).chargeKindsOwned = owned;
        rec(i).chargeKind = kind;
        mcs::refreshChargeShot(rec(i));
    }
    static uint32_t keysOf(int i, uint32_t keys, uint32_t other = 0) { return i == 0 ? keys : other; }
    // A frame with player i's keys (the other player's keys held too).
    static void frameOf(int i, uint32_t keys, uint32_t other = 0) {
        frame(keysOf(i, keys, other), keysOf(i, other, keys));
    }
    static void pressOf(int i) {
        frameOf(i, kShoot);
        frameOf(i, 0);
    }
    static std::vector<Actor*> actorsOf(const systems::actors::ActorImpl* kind) {
        std::vector<Actor*> out;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == kind) out.push_back(a);
        return out;
    }
    static Actor* place(int64_t x, int64_t y, int32_t size, uint32_t flags) {
        Actor* a = systems::actors::createImpl(&DummyImpl, {px(x), px(y)}, static_cast<uint32_t>(size));
        a->flags = flags;
        return a;
    }
    int played(int sfx) {
        const std::vector<int> e = audio->takeEffects();
        return static_cast<int>(std::count(e.begin(), e.end(), sfx));
    }
    bool playedAny(const std::vector<int>& effects, std::initializer_list<int> sfx) {
        return std::any_of(effects.begin(), effects.end(),
                           [&](int e) { return std::find(sfx.begin(), sfx.end(), e) != sfx.end(); });
    }
};

// Each player's magazine of 3 is its own: a shot from a full one leaves a
// 25-frame reload that refills it; quicker shots set 45 and then 65 frames,
// and the last empties it until the refill. The shots are the player's (its
// index as owner, its shot statistic) and one of sounds 21 to 23 plays.
TEST_F(MWeaponsTest, EachPlayersMagazineReloadsOnItsOwn) {
    for (int i : {0, 1}) {
        SCOPED_TRACE(i == 0 ? "player 0" : "player 1");
        openArmed(100, 200);
        accolades::resetAccolades();
        mp::MPlayer& p = rec(i);
        const mp::MPlayer& other = rec(1 - i);
        ASSERT_EQ(p.maxBullets, 3);
        frameOf(i, kShoot);
        EXPECT_EQ(p.ammoCount, 2);
        EXPECT_EQ(p.reloadTimer, 25);
        const std::vector<Actor*> shots = actorsOf(&bullet::BulletImpl);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(systems::actors::dataOf<bullet::Bullet>(shots[0]).owner, i);
        EXPECT_EQ(accolades::accoladeStats[i].shots, 1);
        EXPECT_EQ(accolades::accoladeStats[1 - i].shots, 0);
        EXPECT_TRUE(playedAny(audio->takeEffects(), {21, 22, 23}));
        frames(24);
        EXPECT_EQ(p.ammoCount, 2);
        frame();
        EXPECT_EQ(p.ammoCount, 3) << "25 frames after one shot";
        EXPECT_EQ(played(kSfxReloaded), 1);

        // Three quick shots: 25, 45, 65; the third empties the magazine.
        std::vector<int64_t> timers;
        for (int shot = 0; shot < 3; ++shot) {
            frameOf(i, kShoot);
            timers.push_back(p.reloadTimer);
            frameOf(i, 0);
        }
        EXPECT_EQ(timers, (std::vector<int64_t>{25, 45, 65}));
        EXPECT_EQ(p.ammoCount, 0);
        frameOf(i, kShoot);  // an empty gun clicks
        EXPECT_EQ(p.ammoCount, 0);
        EXPECT_GE(played(kSfxDenied), 1);
        int refilledAfter = 0;
        for (int f = 1; f <= 70 && p.ammoCount == 0; ++f) {
            frame();
            refilledAfter = f;
        }
        EXPECT_EQ(refilledAfter, 63) << "65 frames after the third shot, counting the two since";
        EXPECT_TRUE(systems::gunfx::state.gunFxSys->shines[i].active) << "the player's own reload shine";
        EXPECT_FALSE(systems::gunfx::state.gunFxSys->shines[1 - i].active);
        EXPECT_EQ(other.ammoCount, 3) << "the other player's gun is untouched";
        EXPECT_EQ(accolades::accoladeStats[i].shots, 4);
        nextCase();
    }
}

// A switch of kind while fully charged loses the charge with the magazine:
// sound 72, the kind's toast, and the 100-frame reload starts at once.
TEST_F(MWeaponsTest, ASwitchWhileFullyChargedEmptiesTheGun) {
    openArmed(100, 200);
    arm(1, 1u << mp::ckPowerShot | 1u << mp::ckShrinkRay, mp::ckPowerShot);
    frames(cs::kFullCharge, 0, kCharge);
    ASSERT_EQ(rec(1).gun.chargeShotState, cs::csCharged);
    audio->takeEffects();
    frame(0, kCharge | kSwitch);  // let go of on the next frame
    frame(0, 0);
    EXPECT_EQ(rec(1).chargeKind, mp::ckShrinkRay);
    EXPECT_EQ(rec(1).gun.chargeShotState, cs::csIdle);
    EXPECT_EQ(rec(1).ammoCount, 0);
    EXPECT_EQ(rec(1).reloadTimer, 100);
    const std::vector<int> e = audio->takeEffects();
    EXPECT_TRUE(playedAny(e, {kSfxEmptyClick}));
    EXPECT_TRUE(playedAny(e, {kSfxReloading}));
    ASSERT_EQ(toasts::state.toastQueue.count, 1);
    const toasts::Toast& t = toasts::state.toastQueue.entries[toasts::state.toastQueue.read];
    EXPECT_STREQ(t.text, "Shrink Ray");
    EXPECT_EQ(t.duration, 160);
    EXPECT_EQ(t.tag, 2);
    EXPECT_EQ(rec(0).chargeKind, mp::ckPowerShot) << "player 0 keeps its kind";
}

// With the sword: a press while the shield has more than 8 frames of
// regeneration left is refused with sound 73, with or without the gun (the
// shield's step has counted the press's frame down already). Without the
// gun the slash starts once the shield is up within the 9 frames the press
// is kept, and never for a player without the shield.
TEST_F(MWeaponsTest, TheSwordNeedsTheShield) {
    struct Case {
        const char* name;
        uint8_t set;
        bool shield;
        int64_t regenAtPress;
        bool refused;
        bool slashes;
    };
    const Case cases[] = {
        {"shield up", player::psNoGun, true, 0, false, true},
        {"back in 9 frames", player::psNoGun, true, 9, false, true},
        {"back in 10 frames", player::psNoGun, true, 10, true, false},
        {"no shield", player::psNoGun, false, 0, true, false},
        {"with the gun, back in 10 frames", player::psAll, true, 10, true, false},
        {"with the gun, shield up", player::psAll, true, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openArmed(100, 200, player::psAll, c.set);
        rec(1).powerFlags |= mp::pwSword;
        rec(1).hasShield = c.shield;
        frames(30);
        rec(1).shieldRegenTimer = c.regenAtPress;
        audio->takeEffects();
        frame(0, kShoot);
        EXPECT_EQ(played(kSfxDenied) > 0, c.refused);
        bool slashed = false;
        for (int f = 0; f < 30 && !slashed; ++f) {
            slashed = rec(1).mode == player::pmSlashWindUp;
            frame();
        }
        EXPECT_EQ(slashed, c.slashes);
        EXPECT_EQ(rec(0).mode, player::pmNormal);
        nextCase();
    }
}

// The second slash only follows a press during the first; each hit is the
// slashing player's (kind 1, damage 12, no source); the white flash is that
// player's own fade.
TEST_F(MWeaponsTest, ASecondSlashOnlyOnAPressDuringTheFirst) {
    struct Case {
        const char* name;
        int pressAt;  // frame of the first swing with Shoot pressed; -1 none
        std::vector<uint8_t> kinds;
        size_t hits;
    };
    const Case cases[] = {
        {"no press", -1, {player::akSlash1, player::akSlashEnd}, 1},
        // Past the hit's freeze of the game.
        {"a press during the first", 12, {player::akSlash1, player::akSlash2, player::akSlashEnd}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openArmed(100, 200, player::psAll, player::psNoGun);
        rec(1).powerFlags |= mp::pwSword;
        frames(30);
        const drune::types::Vec2i at = player::bodyCenter(rec(1).body);
        Actor* target = place(at.x + 4, at.y - 20, 40, systems::actors::afSlashable);
        frame(0, kShoot);
        EXPECT_EQ(rec(1).fadeColor, 0x7FFF);
        EXPECT_GT(rec(1).fadeAlpha, 0);
        EXPECT_EQ(rec(0).fadeAlpha, 0);
        frames(7);
        ASSERT_EQ(rec(1).mode, player::pmSlashing);
        std::vector<uint8_t> kinds;
        for (int f = 0; f < 120 && rec(1).mode == player::pmSlashing; ++f) {
            if (kinds.empty() || kinds.back() != rec(1).animKind) kinds.push_back(rec(1).animKind);
            frame(0, f == c.pressAt ? kShoot : 0);
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(rec(1).mode, player::pmNormal);
        const std::vector<HitInfo>& hits = hitsOf[indexOf(target)];
        ASSERT_EQ(hits.size(), c.hits);
        for (const HitInfo& h : hits) {
            EXPECT_EQ(h.kind, systems::actors::hkSlash);
            EXPECT_EQ(h.damage, 12);
            EXPECT_EQ(h.source, nullptr);
            EXPECT_EQ(h.player, 1);
        }
        for (auto& h : hitsOf) h.clear();
        nextCase();
    }
}

// The drill pointed down onto something it damages: the strike (kind 2,
// damage 4, the player's index) bounces the player up by 1024, and letting
// go of Jump then does not cut the rise short.
TEST_F(MWeaponsTest, ADrillStrikeFromAboveBouncesAtFullHeight) {
    struct Case {
        bool hop;  // the strike's hop (else a plain rise of the same speed)
        int32_t afterRelease;
    };
    const Case cases[] = {{true, -1024 + 51}, {false, -1024 / 2 + 51}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hop ? "after a strike" : "a plain rise");
        openArmed(100, 200);
        arm(0, 1u << mp::ckDrill, mp::ckDrill);
        // Up on the jet, then falling with the drill pointed down.
        const uint32_t drilling = kJump | kDown | kShoot;
        for (int f = 0; f < 90 && !(rec(0).vel.y > 0 && !rec(0).onFloor); ++f) frame(drilling);
        ASSERT_GT(rec(0).vel.y, 0);
        if (c.hop) {
            const drune::types::Vec2f tip = player::getDrillTip(rec(0));
            Actor* target = place((tip.x >> 8) - 8, (tip.y >> 8) + 6, 16, systems::actors::afDrillDamage);
            for (int f = 0; f < 20 && hitsOf[indexOf(target)].empty(); ++f) frame(drilling);
            ASSERT_FALSE(hitsOf[indexOf(target)].empty());
            const HitInfo& h = hitsOf[indexOf(target)].front();
            EXPECT_EQ(h.kind, systems::actors::hkDrill);
            EXPECT_EQ(h.damage, 4);
            EXPECT_EQ(h.player, 0);
            EXPECT_EQ(rec(0).vel.y, -1024);
            EXPECT_TRUE(rec(0).drillHop);
            EXPECT_TRUE(rec(0).gun.drill.active) << "the drill is shown on the player's own gun";
            EXPECT_FALSE(rec(1).gun.drill.active);
            // The strike freezes the game a moment; Jump is held through it.
            for (int f = 0; f < 10 && drune::systems::camera::freezeTimer > 0; ++f) frame(drilling);
            ASSERT_EQ(rec(0).vel.y, -1024);
        } else {
            rec(0).vel.y = -1024;
        }
        frame(kDown | kShoot);  // Jump let go
        EXPECT_EQ(rec(0).vel.y, c.afterRelease);
        for (auto& h : hitsOf) h.clear();
        nextCase();
    }
}

// The shield follows the size: the small form's set and one sprite entry,
// four entries at full size.
TEST_F(MWeaponsTest, TheShrunkShieldUsesTheSmallSetAndOneSprite) {
    struct Case {
        bool small;
        uint16_t anim;
        int entries;
    };
    const Case cases[] = {{false, 319, 4}, {true, 323, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.small ? "small" : "full size");
        openArmed(100, 200);
        frames(40);
        ASSERT_EQ(rec(1).shieldRegenTimer, 0);
        ASSERT_EQ(rec(1).shieldAnim.anim, &zudoAnimData[319]);
        player::updateShield(rec(1), c.small, rec(1).fadeColor, rec(1).fadeExtra);
        EXPECT_EQ(rec(1).shieldAnim.anim, &zudoAnimData[c.anim]);
        rec(1).wasOnscreen = true;
        rec(1).playerScreenPos = {120, 80};
        drune::objs::oamUpdate();  // a fresh frame's sprite table
        const int64_t before = drune::objs::objNum;
        player::drawShield(rec(1), c.small);
        EXPECT_EQ(before - drune::objs::objNum, c.entries);
        nextCase();
    }
}

// Each player's charge: full on the 41st update after it began, in the
// player's own colours; the other player's gun stays idle.
TEST_F(MWeaponsTest, EachPlayerChargesItsOwnShot) {
    for (int i : {0, 1}) {
        SCOPED_TRACE(i == 0 ? "player 0" : "player 1");
        openArmed(100, 200);
        arm(0, 1u << mp::ckPowerShot, mp::ckPowerShot);
        arm(1, 1u << mp::ckPowerShot, mp::ckPowerShot);
        frameOf(i, kCharge);
        ASSERT_EQ(rec(i).gun.chargeShotState, cs::csOpening);
        EXPECT_EQ(played(kSfxCharging), 1);
        // The frame it began in holds the first update.
        int fullAt = 0;
        for (int u = 2; u <= 45 && !fullAt; ++u) {
            frameOf(i, kCharge);
            if (rec(i).gun.chargeShotState == cs::csCharged) fullAt = u;
        }
        EXPECT_EQ(fullAt, 41);
        EXPECT_TRUE(rec(i).gun.readyFx.active);
        EXPECT_EQ(rec(1 - i).gun.chargeShotState, cs::csIdle);
        // The glow's bank is the player's own charge-shot palette.
        const uint16_t graphic = mcs::palGraphic(i);
        const int bank = korri::graphics::palBank(
            korri::graphics::palUsages[korri::graphics::staticGfxData[graphic].paletteId]);
        EXPECT_EQ(static_cast<int>(rec(i).gun.chargeFx.obj.attr2 >> 16 & 31), bank);
        EXPECT_EQ(graphic, i == 0 ? 180 : 181);
        nextCase();
    }
}

// Changing kind goes to the next owned one upward and wraps to 0, or to 1
// when 0 is not owned; with one kind or without the gun there is no change;
// with no kind at all (the laser blade) there is no charge shot.
TEST_F(MWeaponsTest, ChangingKindAndOwningNone) {
    struct Case {
        uint8_t owned, from;
        uint8_t set;
        bool changes;
        uint8_t to;
    };
    const Case cases[] = {
        {1u << 1 | 1u << 3, 3, player::psAll, true, 1},
        {1u << 0 | 1u << 2, 2, player::psAll, true, 0},
        {1u << 0 | 1u << 1 | 1u << 2, 0, player::psAll, true, 1},
        {1u << 2, 2, player::psAll, false, 2},
        {1u << 0 | 1u << 2, 0, player::psNoGun, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "owned " << int(c.owned) << " from " << int(c.from));
        openArmed(100, 200, player::psAll, c.set);
        arm(1, c.owned, c.from);
        EXPECT_EQ(mcs::canChangeMode(rec(1)), c.changes);
        frame(0, kSwitch);
        frame(0, 0);
        EXPECT_EQ(rec(1).chargeKind, c.to);
        nextCase();
    }

    openArmed(100, 200);
    arm(1, 0, 0);
    EXPECT_EQ(rec(1).gun.chargeShotState, cs::csNone);
    mcs::beginChargeShot(rec(1));
    EXPECT_EQ(rec(1).gun.chargeShotState, cs::csNone);
    frames(50, 0, kCharge);
    EXPECT_EQ(rec(1).gun.chargeShotState, cs::csNone);
    mcs::cancelChargeShot(rec(1));
    EXPECT_EQ(rec(1).gun.chargeShotState, cs::csNone);
}

// Player 0's charged shrink ray flies past player 0 and shrinks player 1;
// the shot carries player 0's index and kind, sound 34 plays, and the burst
// shows on player 0's gun.
TEST_F(MWeaponsTest, AShrinkRayShrinksTheOtherPlayer) {
    openArmed(100, 170);
    arm(0, 1u << mp::ckShrinkRay, mp::ckShrinkRay);
    frames(cs::kFullCharge + 1, kCharge);
    ASSERT_EQ(rec(0).gun.chargeShotState, cs::csCharged);
    audio->takeEffects();
    frame(kCharge | kShoot);
    const std::vector<Actor*> shots = actorsOf(&cs::ChargeShotImpl);
    ASSERT_EQ(shots.size(), 1u);
    const cs::ChargeShot& shot = systems::actors::dataOf<cs::ChargeShot>(shots[0]);
    EXPECT_EQ(shot.playerIndex, 0);
    EXPECT_EQ(shot.mode, cs::cmShrinkRay);
    EXPECT_EQ(shot.palGraphic, 180);
    EXPECT_EQ(played(kSfxChargeShot), 1);
    EXPECT_EQ(rec(0).ammoCount, 0);
    EXPECT_EQ(rec(0).reloadTimer, 100);
    for (int f = 0; f < 60 && !rec(1).mdodarov; ++f) frame();
    EXPECT_TRUE(rec(1).mdodarov) << "player 1 shrunk";
    EXPECT_FALSE(rec(0).mdodarov) << "player 0 spared";
    EXPECT_TRUE(actorsOf(&cs::ChargeShotImpl).empty());
    EXPECT_TRUE(rec(0).gun.impactFx.active) << "the burst on the shooter's gun";
    EXPECT_FALSE(rec(1).gun.impactFx.active);
}

}  // namespace
