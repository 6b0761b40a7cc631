// The player's weapons from scripted keys: the magazine, its reload and the
// empty gun's smoke, rapid fire against one shot a press; where each aim's
// shot leaves the gun and how it flies, standing, running and in the air;
// the gunless slash and what it hits; the drill taking hold, boring and
// coming out; a hostile bullet reaching the player.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "actors/shardrock/shardrock.h"
#include "korri/graphics/playergfx.h"
#include "savedata.h"
#include "systems/debris.h"
#include "systems/gunfx.h"
#include "systems/playerpalettes.h"
#include "systems/spawnkinds.h"
#include "toasts.h"
#include "tests/systems/player/player_fixture.h"

namespace playertest {
namespace {

namespace bullet = actors::bullet;
namespace gfx = korri::graphics;
namespace gunfx = systems::gunfx;
using systems::actors::Actor;
using systems::actors::HitInfo;

constexpr uint32_t kCharge = key(gameinput::gkCharge);

// Something the slash and the drill reach: its flags say what it takes;
// every hit it gets is kept, and it answers what the test asks.
struct Struck {
    std::vector<HitInfo> hits;
    uint32_t answer = 0;
};
Struck struck[systems::actors::kActorCount];
int indexOf(Actor* a) { return static_cast<int>(systems::actors::pool.index(a)); }

const char* dummyName() { return "Dummy"; }
void dummyCreate(Actor* a, uint32_t size) { a->body.w = a->body.h = static_cast<int32_t>(size); }
void nothing(Actor*) {}
uint32_t dummyHit(Actor* a, const HitInfo* h) {
    struck[indexOf(a)].hits.push_back(*h);
    return struck[indexOf(a)].answer;
}
constexpr systems::actors::ActorImpl DummyImpl = {
    .getName = dummyName, .create = dummyCreate, .destroy = nothing, .update = nothing, .draw = nothing,
    .hit = dummyHit};

class PlayerWeapons : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        for (Struck& s : struck) s = {};
        savedata::sav.extraBullets = 1;  // a magazine of 3
        savedata::sav.upgradeBits = 0;
    }
    void openArmed(int64_t x, int64_t feetY, uint8_t abilitySet = player::psAll) {
        open(x, feetY, abilitySet);
        openBulletSys();
        openDebrisSys();
        openGunFxSys();
    }
    static std::vector<Actor*> bullets() {
        std::vector<Actor*> out;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &bullet::BulletImpl) out.push_back(a);
        return out;
    }
    static Actor* place(int64_t x, int64_t y, int32_t size, uint32_t flags) {
        Actor* a = systems::actors::createImpl(&DummyImpl, {px(x), px(y)}, static_cast<uint32_t>(size));
        a->flags = flags;
        return a;
    }
    // Shoot pressed for a frame (with other keys), then let go for one.
    static void press(uint32_t keys = 0) {
        frame(keys | kShoot);
        frame(keys & ~kShoot);
    }
    static int puffCount() { return static_cast<int>(gunfx::state.gunFxSys->puffNext); }
};

// The magazine of 3: a shot from a full one leaves 2 and a 25-frame reload;
// a shot before the reload is through starts a longer one (20 frames more
// for each missing shot, at most 75, plus 25) and nothing comes back until a
// whole reload passes without a shot. Emptied, the gun smokes every 8 frames
// while it reloads and shines when it is full again.
TEST_F(PlayerWeapons, MagazineAndReload) {
    openArmed(160, 192);
    settle();
    ASSERT_EQ(p().maxBullets, 3);
    ASSERT_EQ(p().ammoCount, 3);
    frame(kShoot);
    EXPECT_EQ(p().ammoCount, 2);
    EXPECT_EQ(p().reloadTimer, 25);
    EXPECT_EQ(bullets().size(), 1u);
    frames(23);
    EXPECT_EQ(p().ammoCount, 2);
    EXPECT_EQ(p().reloadTimer, 2);
    frame(kShoot);  // one frame short of the refill
    EXPECT_EQ(p().ammoCount, 1);
    EXPECT_EQ(p().reloadTimer, 45);
    frames(44);
    EXPECT_EQ(p().ammoCount, 1);
    frame();
    EXPECT_EQ(p().ammoCount, 3);

    // Three shots in a row empty it; the last starts a 65-frame reload.
    press();
    press();
    frame(kShoot);
    ASSERT_EQ(p().ammoCount, 0);
    ASSERT_EQ(p().reloadTimer, 65);
    std::vector<int> puffsAt;
    for (int f = 1; f <= 65; ++f) {
        const int before = puffCount();
        frame();
        if (puffCount() != before) puffsAt.push_back(f);
        if (f < 65) { EXPECT_FALSE(gunfx::state.gunFxSys->shines[0].active) << "frame " << f; }
    }
    EXPECT_EQ(puffsAt, (std::vector<int>{1, 9, 17, 25, 33, 41, 49, 57}));
    EXPECT_EQ(p().ammoCount, 3);
    EXPECT_TRUE(gunfx::state.gunFxSys->shines[0].active);

    // Emptied from outside (the radial menu), it reloads for the whole 100.
    player::forceWeaponCooldown();
    frame();
    EXPECT_EQ(p().reloadTimer, 100);
    EXPECT_EQ(p().ammoCount, 0);
}

// Holding Shoot: one shot a press, or with rapid fire one every 8 frames
// while shots are left (the first wait is a frame shorter: the press itself
// counts the first frame down). The magazine's size is the save's.
TEST_F(PlayerWeapons, RapidFireAndTheSavesMagazine) {
    struct Case {
        uint16_t upgrades;
        uint8_t extra;
        int held;
        std::vector<int> shotsAt;  // frames of the hold that fire
    };
    const Case cases[] = {
        {0, 1, 30, {1}},
        {1u << 9, 1, 30, {1, 8, 16}},
        {1u << 9, 3, 40, {1, 8, 16, 24, 32}},
        {1u << 9, 0, 30, {1, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upgrades);
        SCOPED_TRACE(static_cast<int>(c.extra));
        savedata::sav.upgradeBits = c.upgrades;
        savedata::sav.extraBullets = c.extra;
        openArmed(160, 192);
        settle();
        EXPECT_EQ(p().maxBullets, 2 + c.extra);
        std::vector<int> shots;
        for (int f = 1; f <= c.held; ++f) {
            const int64_t before = p().ammoCount;
            frame(kShoot);
            if (p().ammoCount < before) shots.push_back(f);
        }
        EXPECT_EQ(shots, c.shotsAt);
        nextCase();
    }
}

// With a full charge the shot is the charge shot's: from the same place,
// with the recoil and the camera's bounce and shake, and the gun empties for
// a whole reload. Letting go of WeaponSwitch changes the mode: a toast with
// the mode's name, and a full charge is lost with the magazine.
TEST_F(PlayerWeapons, ChargedShotsAndModeChanges) {
    namespace cs = actors::chargeshot;
    savedata::sav.upgradeBits = 1u << 0 | 1u << 2;  // power shot and shrink ray
    savedata::sav.chargeShotMode = 0;
    openArmed(160, 192);
    settle();
    frames(cs::kFullCharge, kCharge);
    ASSERT_EQ(cs::chargeShotState, cs::csCharged);
    frame(kCharge | kShoot);
    const drune::types::Vec2i gun = p().gunOffset;
    std::vector<Actor*> shots;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (cs::isChargeShot(a)) shots.push_back(a);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(bullets().empty());
    const cs::ChargeShot& shot = systems::actors::dataOf<cs::ChargeShot>(shots[0]);
    EXPECT_EQ(shot.vel, (drune::types::Vec2f{1536, 0}));
    EXPECT_EQ(shot.obj.attr0 & 0x300u, 0u) << "flying right: neither turned nor flipped";
    // Fired from the bullet's place (the shot offset and one frame of flight
    // beyond the gun), the 8 x 8 body centred on it.
    const int32_t sx = (p().body.x + p().body.w * 128 - 16 * 256) >> 8;
    EXPECT_EQ((shots[0]->body.x >> 8) + 4, sx + 4 + gun.x + 6);
    EXPECT_EQ(shots[0]->body.w, 8);
    EXPECT_EQ(cs::chargeShotState, cs::csIdle);
    EXPECT_EQ(p().recoil, -1536 * 102 / 256);
    EXPECT_EQ(p().ammoCount, 0);
    EXPECT_EQ(p().reloadTimer, 100);
    EXPECT_EQ(drune::systems::camera::bounceAmount, (drune::types::Vec2i{-1, 0}));

    constexpr uint32_t kSwitch = key(gameinput::gkWeaponSwitch);
    frames(110);
    frames(cs::kFullCharge, kCharge);
    ASSERT_EQ(cs::chargeShotState, cs::csCharged);
    frame(kCharge | kSwitch);
    frame();
    EXPECT_EQ(savedata::sav.chargeShotMode, 2);
    EXPECT_EQ(cs::chargeShotState, cs::csIdle);
    EXPECT_EQ(p().ammoCount, 0) << "the charge was lost with the magazine";
    ASSERT_EQ(toasts::state.toastQueue.count, 1);
    const toasts::Toast& t = toasts::state.toastQueue.entries[toasts::state.toastQueue.read];
    EXPECT_STREQ(t.text, "Shrink Ray");
    EXPECT_EQ(t.duration, 160);
    EXPECT_EQ(t.tag, 2);
    EXPECT_EQ(t.icon, 7);
}

// Every aim, standing, running and in the air, both ways: the bullet starts
// at the sprite's corner (the body centre less 16 pixels) plus the aim's shot
// offset, the gun's place in the frame shown (mirrored facing left) and one
// frame of its flight, and flies at the aim's speed, turned by the aim's
// matrix; the muzzle flash sits at the aim's muzzle offset. The frame shown
// has its gun pointing the way the shot flies.
TEST_F(PlayerWeapons, ShotOriginAndVectorInEveryAim) {
    // The aim table: shot offset and muzzle offset, facing right then left.
    const int32_t shotOffset[5][2][2] = {
        {{4, 0}, {-4, 0}}, {{1, -5}, {-1, -5}}, {{1, 2}, {-1, 2}}, {{3, -2}, {-4, -2}}, {{3, 3}, {-4, 3}}};
    const int32_t muzzleOffset[5][2][2] = {{{16, 0}, {-16, 0}},
                                           {{1, -16}, {-1, -16}},
                                           {{2, 16}, {-4, 16}},
                                           {{11, -12}, {-12, -12}},
                                           {{10, 10}, {-11, 10}}};
    enum Where { standing, running, flying };
    struct Case {
        Where where;
        uint8_t aim;
        bool left;
    };
    std::vector<Case> cases;
    for (bool left : {false, true}) {
        for (uint8_t aim = 0; aim < 5; ++aim) cases.push_back({standing, aim, left});
        for (uint8_t aim : {0, 3, 4}) cases.push_back({running, aim, left});
        for (uint8_t aim = 0; aim < 5; ++aim) cases.push_back({flying, aim, left});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where == standing ? "standing" : c.where == running ? "running" : "in the air") +
                     " aim " + std::to_string(c.aim) + (c.left ? " left" : " right"));
        openArmed(160, 192);
        settle();
        const uint32_t side = c.left ? kLeft : kRight;
        const uint32_t vertical = c.aim == 1 || c.aim == 3 ? kUp : c.aim == 2 || c.aim == 4 ? kDown : 0;
        uint32_t keys = vertical | (c.aim >= 3 ? side : 0);
        if (c.where == standing) {
            frame(kLook | side);  // face that way on the spot
            frame(kLook);
            keys |= c.aim >= 3 ? kLook : 0;
        } else if (c.where == running) {
            frames(10, side);
            keys |= side;
        } else {
            // Past the take-off animation, which keeps its gun forward.
            frame(kLook | side);
            frames(12, kJump);
            keys |= kJump;
        }
        frame(keys | kShoot);
        const std::vector<Actor*> live = bullets();
        ASSERT_EQ(live.size(), 1u);
        const Actor* shot = live[0];
        const bool flat = c.aim >= 3 && (c.where != standing);  // a sideways key is held
        const int32_t f = c.left ? -1 : 1;
        drune::types::Vec2f vel;
        int32_t matrix;
        switch (c.aim) {
            case 1: vel = {0, -1536}, matrix = 62; break;
            case 2: vel = {0, 1536}, matrix = 59; break;
            case 3: vel = flat ? drune::types::Vec2f{1280 * f, -768} : drune::types::Vec2f{1024 * f, -1024};
                    matrix = c.left ? 61 : 63; break;
            case 4: vel = flat ? drune::types::Vec2f{1280 * f, 768} : drune::types::Vec2f{1024 * f, 1024};
                    matrix = c.left ? 60 : 58; break;
            default: vel = {1536 * f, 0}, matrix = -1; break;
        }
        const uint16_t graphicFrame = player::animGraphicFrame();
        const int8_t* gun = gfx::gunOffsets[graphicFrame];
        ASSERT_NE(gun[0], -1) << "frame " << graphicFrame << " shows no gun";
        EXPECT_EQ(gfx::gunDirs[graphicFrame], c.aim) << "frame " << graphicFrame;
        const int32_t gx = c.left ? 32 - gun[0] : gun[0], gy = gun[1];
        const drune::types::Body& b = p().body;
        const int32_t sx = b.x + b.w * 128 - 16 * 256, sy = b.y + b.h * 128 - 16 * 256;
        const int32_t* o = shotOffset[c.aim][c.left];
        const drune::types::Vec2f spawn = {sx + (o[0] + gx + (vel.x >> 8)) * 256, sy + (o[1] + gy + (vel.y >> 8)) * 256};
        EXPECT_EQ(shot->body.x + 2 * 256, spawn.x);
        EXPECT_EQ(shot->body.y + 2 * 256, spawn.y);
        const bullet::Bullet& data = systems::actors::dataOf<bullet::Bullet>(const_cast<Actor*>(shot));
        EXPECT_EQ(data.vel, vel);
        EXPECT_FALSE(data.hostile);
        EXPECT_EQ(data.owner, 0);
        EXPECT_EQ((data.obj.attr0 & 0x100) != 0, matrix >= 0);
        if (matrix >= 0) { EXPECT_EQ(static_cast<int32_t>(data.obj.attr1 >> 8 & 63), matrix); }
        const int32_t* m = muzzleOffset[c.aim][c.left];
        const gunfx::GunFxSys& fx = *gunfx::state.gunFxSys;
        const gunfx::Blast& flash = fx.blasts[(fx.blastNext + gunfx::kBlasts - 1) % gunfx::kBlasts];
        ASSERT_TRUE(flash.active);
        EXPECT_EQ(flash.x + 16, (sx >> 8) + gx + m[0] + (vel.x >> 8));
        EXPECT_EQ(flash.y + 16, (sy >> 8) + gy + m[1] + (vel.y >> 8));
        nextCase();
    }
}

// The gunless slash needs the shield: a press while the shield is growing
// back is kept for 9 frames, so one up to 9 frames before it is back still
// slashes once it is. The slash winds up for 7 frames, then swings.
TEST_F(PlayerWeapons, TheSlashNeedsTheShield) {
    struct Case {
        int64_t regenAtPress;
        bool slashes;
    };
    const Case cases[] = {{0, true}, {1, true}, {5, true}, {9, true}, {10, false}, {20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regenAtPress);
        savedata::sav.upgradeBits = 1u << 8;
        openArmed(160, 192, player::psNoGun);
        frames(30);
        ASSERT_EQ(p().shieldRegenTimer, 0);
        player::state.shieldRegenTimer = c.regenAtPress;
        int windUpFrom = -1;
        for (int f = 0; f < 30 && windUpFrom < 0; ++f) {
            frame(f == 0 ? kShoot : 0);
            if (p().mode == player::pmSlashWindUp) windUpFrom = f;
        }
        EXPECT_EQ(windUpFrom >= 0, c.slashes);
        if (c.slashes) {
            EXPECT_EQ(windUpFrom, std::max<int64_t>(c.regenAtPress - 1, 0));
            EXPECT_EQ(p().shieldRegenTimer, 90);
            EXPECT_EQ(p().invulnFlashTimer, -1);
            // A white flash from 153, the fader's first step of 16 already taken.
            EXPECT_EQ(systems::playerpalettes::state.playerFadeColor, 0x7FFF);
            EXPECT_EQ(systems::playerpalettes::state.playerFadeAlpha, 153 - 16);
            EXPECT_EQ(systems::playerpalettes::state.playerFadeTarget, 0);
            frames(6);
            EXPECT_EQ(p().mode, player::pmSlashWindUp);
            frame();
            EXPECT_EQ(p().mode, player::pmSlashing);
            EXPECT_EQ(p().animKind, player::akSlash1);
            EXPECT_EQ(p().shieldRegenTimer, 50);
            EXPECT_EQ(p().invulnTimer, 40);
        }
        nextCase();
    }
}

// A second slash follows only when Shoot is pressed during the first; after
// the last the blade is put away and the player is back to normal.
TEST_F(PlayerWeapons, ASecondSlashOnlyOnAPressDuringTheFirst) {
    struct Case {
        const char* name;
        int pressAt;  // frame of the first swing at which Shoot is pressed; -1 none
        std::vector<uint8_t> kinds;
    };
    const Case cases[] = {
        {"no press", -1, {player::akSlash1, player::akSlashEnd}},
        {"a press during the first", 4, {player::akSlash1, player::akSlash2, player::akSlashEnd}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        savedata::sav.upgradeBits = 1u << 8;
        openArmed(160, 192, player::psNoGun);
        frames(30);
        frame(kShoot);
        frames(7);
        ASSERT_EQ(p().mode, player::pmSlashing);
        std::vector<uint8_t> kinds;
        for (int f = 0; f < 120 && p().mode == player::pmSlashing; ++f) {
            if (kinds.empty() || kinds.back() != p().animKind) kinds.push_back(p().animKind);
            frame(f == c.pressAt ? kShoot : 0);
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(p().mode, player::pmNormal);
        EXPECT_EQ(p().invulnFlashTimer, 0);
        nextCase();
    }
}

// Each slashable actor in reach is hit once a slash (kind 1, damage 12, no
// source) with a hit-stop; one behind the player or one the slash does not
// reach is left alone. A second slash hits again.
TEST_F(PlayerWeapons, EachActorIsHitOncePerSlash) {
    for (bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "two slashes" : "one slash");
        savedata::sav.upgradeBits = 1u << 8;
        openArmed(160, 192, player::psNoGun);
        frames(30);
        const drune::types::Vec2i c = player::bodyCenter(p().body);
        // Big enough to stay in reach of the second slash after the lunge.
        Actor* front = place(c.x + 4, c.y - 20, 40, systems::actors::afSlashable);
        Actor* behind = place(c.x - 40, c.y - 12, 16, systems::actors::afSlashable);
        Actor* tough = place(c.x + 10, c.y - 30, 16, 0);
        frame(kShoot);
        bool stopped = false;
        for (int f = 0; f < 120 && (p().mode != player::pmNormal || f < 10); ++f) {
            const size_t before = struck[indexOf(front)].hits.size();
            frame(twice && f == 12 ? kShoot : 0);
            if (struck[indexOf(front)].hits.size() != before) stopped |= drune::systems::camera::freezeTimer > 0;
        }
        const std::vector<HitInfo>& hits = struck[indexOf(front)].hits;
        ASSERT_EQ(hits.size(), twice ? 2u : 1u);
        for (const HitInfo& h : hits) {
            EXPECT_EQ(h.kind, systems::actors::hkSlash);
            EXPECT_EQ(h.damage, 12);
            EXPECT_EQ(h.source, nullptr);
            EXPECT_EQ(h.player, 0);
        }
        EXPECT_TRUE(stopped);
        EXPECT_TRUE(struck[indexOf(behind)].hits.empty());
        EXPECT_TRUE(struck[indexOf(tough)].hits.empty());
        for (Struck& s : struck) s = {};
        nextCase();
    }
}

class PlayerDrill : public PlayerWeapons {
protected:
    // The drill selected (the charge shot owning it, idle).
    void SetUp() override {
        PlayerWeapons::SetUp();
        savedata::sav.upgradeBits = 1u << 3;
        savedata::sav.chargeShotMode = 3;
    }
    void openDrilling(int64_t x, int64_t feetY) {
        openArmed(x, feetY);
        settle();
    }
    // The suction depths frame by frame: 51 at first, each frame's step 16
    // more up to 128, up to full strength.
    static std::vector<int32_t> suction() {
        std::vector<int32_t> out;
        int32_t depth = 0, step = 51;
        while (depth < 1536) {
            depth = std::min(depth + step, 1536);
            step = std::min(step + 16, 128);
            out.push_back(depth);
        }
        return out;
    }
};

// Shoot held against a drillable block: the drill takes hold, the suction
// deepens to full strength and the player drills into it (mode 6), the
// block told of each frame (drill hits of 0 while taking hold, 1 inside,
// 2 on coming out); out of a block the drill's speed carries on as a push.
TEST_F(PlayerDrill, TakesHoldAndBoresThrough) {
    openDrilling(160, 192);
    const drune::types::Vec2f tip = player::getDrillTip();
    Actor* block = place((tip.x >> 8) - 4, (tip.y >> 8) - 16, 32, systems::actors::afDrillable);
    std::vector<int32_t> depths;
    for (int f = 0; f < 30 && p().mode != player::pmDrilling; ++f) {
        frame(kShoot);
        depths.push_back(p().drillSuck);
    }
    EXPECT_EQ(depths, suction());
    EXPECT_EQ(p().mode, player::pmDrilling);
    const std::vector<HitInfo>& hits = struck[indexOf(block)].hits;
    ASSERT_EQ(hits.size(), depths.size());
    for (const HitInfo& h : hits) {
        EXPECT_EQ(h.kind, systems::actors::hkDrill);
        EXPECT_EQ(h.damage, 0);
    }
    EXPECT_TRUE(actors::chargeshot::state.drill.active);

    struck[indexOf(block)].hits.clear();
    int32_t lastX = p().body.x;
    int frames = 0;
    while (p().mode == player::pmDrilling && frames < 60) {
        frame(kShoot);
        ++frames;
        if (p().mode == player::pmDrilling) { EXPECT_EQ(p().body.x - lastX, 1024) << "frame " << frames; }
        lastX = p().body.x;
    }
    ASSERT_EQ(p().mode, player::pmNormal);
    ASSERT_GE(hits.size(), 2u);
    for (size_t i = 0; i + 1 < hits.size(); ++i) EXPECT_EQ(hits[i].damage, 1);
    EXPECT_EQ(hits.back().damage, 2);
    EXPECT_EQ(p().knockbackVel, (drune::types::Vec2f{512, 0}));
}

// Boring through shard rocks throws chips every fourth frame; the drill
// goes on from one rock into the next.
TEST_F(PlayerDrill, ChipsFlyFromShardRocks) {
    openDrilling(160, 192);
    const drune::types::Vec2f tip = player::getDrillTip();
    for (int i = 0; i < 3; ++i) {
        Actor* rock = systems::actors::createImpl(systems::spawnkinds::kindImpls[57],
                                                  {tip.x + (4 + 16 * i) * 256, tip.y}, 0);
        rock->flags = systems::actors::afDrillable;
    }
    for (int f = 0; f < 30 && p().mode != player::pmDrilling; ++f) frame(kShoot);
    ASSERT_EQ(p().mode, player::pmDrilling);
    // A rock the drill comes out of bursts into chunks of its own: that
    // frame's debris is not the drill's.
    const auto standing = [] {
        int n = 0;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            n += a->impl == systems::spawnkinds::kindImpls[57] && actors::shardrock::viewOf(a).state != 2;
        return n;
    };
    int chipped = 0, due = 0;
    while (p().mode == player::pmDrilling) {
        const int64_t before = systems::debris::state.debrisNext;
        const int rocksBefore = standing();
        const bool now = systems::world::state.globalTimer % 4 == 0;  // the count the player's frame reads
        frame(kShoot);
        if (standing() != rocksBefore) continue;
        const bool chip = systems::debris::state.debrisNext != before;
        if (p().mode == player::pmDrilling) due += now;
        chipped += chip;
        if (chip) { EXPECT_TRUE(now); }
        ASSERT_LT(chipped + due, 40);
    }
    EXPECT_GE(chipped, 2);
    EXPECT_EQ(chipped, due);
}

// Drilling down into something the drill hurts throws the player up (the
// hop) and the drill waits 5 frames before it hurts again.
TEST_F(PlayerDrill, DrillingDownHopsOffWhatItHurts) {
    map.fill(0, 12, 31, 15, 0);  // falling, nothing below to hold the drill to
    openDrilling(160, 120);
    frame(kDown);
    const drune::types::Vec2f tip = player::getDrillTip();
    Actor* pest = place((tip.x >> 8) - 8, (tip.y >> 8) - 4, 16, systems::actors::afDrillDamage);
    frame(kDown | kShoot);
    const std::vector<HitInfo>& hits = struck[indexOf(pest)].hits;
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].kind, systems::actors::hkDrill);
    EXPECT_EQ(hits[0].damage, 4);
    EXPECT_EQ(p().vel.y, -1024);
    EXPECT_TRUE(p().drillHop);
    EXPECT_GT(drune::systems::camera::freezeTimer, 0);
    EXPECT_EQ(p().drillDamageCooldown, 4);
}

// Drilled up out of a block, the player keeps the push of the drill and its
// whole rise: letting go of Jump does not cut it short.
TEST_F(PlayerDrill, DrillingUpOutOfABlockKeepsTheWholeRise) {
    openDrilling(160, 192);
    frame(kUp);
    const drune::types::Vec2f tip = player::getDrillTip();
    place((tip.x >> 8) - 16, (tip.y >> 8) - 28, 32, systems::actors::afDrillable);
    // Taking hold, then boring with Jump held, until the drill comes out.
    bool bored = false;
    for (int f = 0; !(bored && p().mode == player::pmNormal); ++f) {
        const bool boring = p().mode == player::pmDrilling;
        frame(kUp | kShoot | (bored ? kJump : 0));
        ASSERT_LT(f, 120) << "never came out";
        if (p().mode == player::pmDrilling) bored = true;
        if (boring && p().mode == player::pmDrilling) { ASSERT_EQ(p().vel, (drune::types::Vec2f{0, -1280})); }
    }
    EXPECT_EQ(p().knockbackVel, (drune::types::Vec2f{0, -1920}));
    EXPECT_EQ(p().vel.y, -1312);
    EXPECT_TRUE(p().maxHeightJumpForced);
    int32_t v = p().vel.y;
    for (int k = 0; k < 20 && v < 0; ++k) {
        frame();  // Jump let go
        EXPECT_EQ(p().vel.y, v + 51) << "frame " << k;
        v = p().vel.y;
    }
}

// A hostile bullet that reaches the player hurts it through player_hit
// (kind 6, the bullet as source): the raised shield breaks, and the bullet
// is spent with a burst. The player's own bullets pass through it.
TEST_F(PlayerWeapons, AHostileBulletHitsThePlayer) {
    openArmed(160, 192);
    frames(30);
    ASSERT_EQ(p().shieldRegenTimer, 0);
    const drune::types::Vec2i c = player::bodyCenter(p().body);
    Actor* own = bullet::fire({px(c.x - 40), px(c.y)}, {1536, 0}, -1, false, 0, 0);
    frames(10);
    EXPECT_EQ(own->impl, &bullet::BulletImpl);
    EXPECT_EQ(p().shieldRegenTimer, 0);
    Actor* theirs = bullet::fire({px(c.x - 40), px(c.y)}, {1536, 0}, -1, true, -1, 0);
    frames(10);
    EXPECT_EQ(theirs->impl, nullptr);
    EXPECT_GT(p().shieldRegenTimer, 0) << "the shield broke";
    EXPECT_GT(p().invulnTimer, 0);
}

}  // namespace
}  // namespace playertest
