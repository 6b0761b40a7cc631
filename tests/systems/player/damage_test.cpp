// What hurts the player: hits with and without the shield, invulnerability
// and the invincibility lock, the shield's regrowth and flashing by
// difficulty, spikes underfoot, liquids, and the way a death begins.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "actors/dodarov.h"
#include "actors/playerrudodir.h"
#include "drune/systems/camera.h"
#include "drune/systems/camera_options.h"
#include "korri/graphics/gfxnames.h"
#include "savedata.h"
#include "systems/actors.h"
#include "systems/hitinfo.h"
#include "systems/playerpalettes.h"
#include "tests/systems/player/player_fixture.h"

namespace {

using namespace playertest;
namespace actors = systems::actors;
namespace cam = drune::systems::camera;
using drune::types::Vec2f;

// A kind for hit sources: a body and, in its own fields' second word, a
// vertical velocity (as every rideable kind keeps it).
struct Source {
    static const actors::ActorImpl* const kind;
    int32_t unused = 0;
    int32_t velY = 0;
};
const char* sourceName() { return "DamageTestSource"; }
void sourceCreate(actors::Actor* a, uint32_t) { actors::startData<Source>(a); }
void noop(actors::Actor*) {}
constexpr actors::ActorImpl SourceImpl = {
    .getName = sourceName, .create = sourceCreate, .destroy = noop, .update = noop, .draw = noop};
const actors::ActorImpl* const Source::kind = &SourceImpl;

class PlayerDamage : public PlayerTest {
protected:
    // The player standing at pixel column x on the floor (row 12), the
    // shield grown back, nothing else going on.
    void SetUp() override {
        PlayerTest::SetUp();
        savedata::opts.difficulty = 1;
        cam::setFlashingAllowed(true);
    }
    void standWithShield(int64_t x = 160, uint8_t abilitySet = player::psAll) {
        open(x, 192, abilitySet);
        settle();
        frames(40);
        if (abilitySet == player::psAll || abilitySet == player::psNoGun || abilitySet == player::psNoJet) {
            ASSERT_TRUE(shieldUp());
        }
    }
    static bool shieldUp() { return p().hasShield && p().shieldRegenTimer == 0; }
    static bool dead() { return p().mode == player::pmDead; }

    actors::Actor* source(int64_t centreX, int32_t velY = 0) {
        actors::Actor* a = actors::createImpl(&SourceImpl, {px(centreX - 8), px(176)}, 0);
        a->body.w = 16;
        a->body.h = 16;
        actors::dataOf<Source>(a).velY = velY;
        return a;
    }
};

// ---------------------------------------------------------------- hits

TEST_F(PlayerDamage, HitsByKindShieldInvulnerabilityAndLock) {
    struct Case {
        const char* name;
        uint8_t kind;
        bool shield;        // the shield is up
        int64_t invuln;     // frames of invulnerability when hit
        int64_t lock;       // invincibility lock
        bool sourceLeft;    // a source whose centre is left of the player's (else none)
        int expectDeath;    // death kind, or -1 alive
        bool expectBreak;   // the shield broke
    };
    const Case cases[] = {
        {"6 breaks the shield", actors::hkHurts, true, 0, 0, false, -1, true},
        {"7 breaks the shield", actors::hkHurtsAndThrows, true, 0, 0, false, -1, true},
        {"8 kills through the shield", actors::hkKills, true, 0, 0, false, player::dkPlain, false},
        {"6 kills without the shield", actors::hkHurts, false, 0, 0, false, player::dkPlain, false},
        {"7 throws without the shield", actors::hkHurtsAndThrows, false, 0, 0, true, player::dkThrown, false},
        {"7 without a source", actors::hkHurtsAndThrows, false, 0, 0, false, player::dkThrown, false},
        {"6 while invulnerable", actors::hkHurts, false, 30, 0, false, -1, false},
        {"7 while invulnerable, shield up", actors::hkHurtsAndThrows, true, 30, 0, false, -1, false},
        {"8 while invulnerable", actors::hkKills, false, 30, 0, false, player::dkPlain, false},
        {"8 under the lock", actors::hkKills, true, 0, 1, false, -1, false},
        {"6 under the lock, no shield", actors::hkHurts, false, 0, 1, false, -1, false},
        {"6 under the lock, shield up", actors::hkHurts, true, 0, 1, false, -1, true},
        {"a slash", actors::hkSlash, false, 0, 0, false, -1, false},
        {"a shot", actors::hkShot, false, 0, 0, false, -1, false},
        {"kind 9", 9, false, 0, 0, false, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standWithShield();
        if (!c.shield) player::breakShield(0, 500, false);
        player::state.invulnTimer = c.invuln;
        player::state.invincibilityLock = c.lock;
        actors::Actor* from = c.sourceLeft ? source(centreX() - 30) : nullptr;
        const int64_t regenBefore = p().shieldRegenTimer;
        player_hit({.kind = c.kind, .source = from, .damage = 1, .player = 0});

        EXPECT_EQ(dead() ? p().deathKind : -1, c.expectDeath);
        EXPECT_EQ(c.shield && !shieldUp(), c.expectBreak);
        if (c.expectBreak) {
            EXPECT_EQ(p().invulnTimer, 60);
            EXPECT_EQ(p().shieldRegenTimer, 130);
            EXPECT_EQ(p().rumble->strength, 256);
            EXPECT_EQ(p().rumble->hold, 15);
        } else if (!dead()) {
            EXPECT_EQ(p().shieldRegenTimer, regenBefore);
        }
        if (c.expectDeath == player::dkThrown) {
            EXPECT_EQ(p().deadVel, (Vec2f{c.sourceLeft ? 512 : 0, -1356}));
        }
        nextCase();
    }
}

// A broken shield comes back after 130 frames (110 on the easy difficulty):
// invulnerable for the first 60, blinking in cycles of 8 frames, then of 5
// for the last 31; then the growing-back animation and the shield is up.
TEST_F(PlayerDamage, ShieldRegrowthAndBlinkingByDifficulty) {
    for (uint8_t difficulty : {0, 1, 2}) {
        SCOPED_TRACE(difficulty);
        savedata::opts.difficulty = difficulty;
        standWithShield();
        player_hit({.kind = actors::hkHurts});
        const int64_t regen = difficulty == 0 ? 110 : 130;
        ASSERT_EQ(p().shieldRegenTimer, regen);

        std::string shown;  // the sprite frame by frame: 1 drawn, 0 blinked out
        int64_t upAfter = -1;
        for (int f = 1; f <= 140 && upAfter < 0; ++f) {
            frame();
            if (f <= 60) shown += p().wasRendered ? '1' : '0';
            if (shieldUp() && p().shieldAnim.anim == &zudoAnimData[korri::graphics::animShieldGrow]) upAfter = f;
        }
        EXPECT_EQ(upAfter, regen);
        // Phases 7..0 while 31 or more frames are left, then 4..0; hidden above 2.
        EXPECT_EQ(shown, "00000111000001110000011100000111"
                         "0011100111001110011100111001");
        EXPECT_EQ(p().invulnTimer, 0);
        // The growing-back animation gives way to the shield standing up.
        frames(30);
        EXPECT_EQ(p().shieldAnim.anim, &zudoAnimData[korri::graphics::animShieldUp]);
        nextCase();
    }
}

// ---------------------------------------------------------------- spikes

// Standing on spikes with the shield up: on the easy and normal difficulties
// the shield holds them off for 20 frames, fuzzing (the player whitened),
// then the next contact breaks it; on the hard difficulty the first contact
// breaks it.
TEST_F(PlayerDamage, SpikesFuzzThenBreakTheShieldByDifficulty) {
    for (uint8_t difficulty : {0, 1, 2}) {
        SCOPED_TRACE(difficulty);
        savedata::opts.difficulty = difficulty;
        map.fill(12, 12, 14, 12, 3);  // spikes, their tips 2 pixels below the floor
        standWithShield(120);
        int brokeAfter = -1, fuzzy = 0;
        int32_t mostWhite = 0;
        bool walking = true;
        for (int f = 1; f <= 90 && brokeAfter < 0; ++f) {
            frame(walking ? kRight : 0);  // walks onto the spikes and stops on them
            if (p().shieldAnim.anim == &zudoAnimData[korri::graphics::animShieldFuzz]) ++fuzzy;
            mostWhite = std::max(mostWhite, systems::playerpalettes::state.playerFadeExtra);
            if (!shieldUp()) brokeAfter = f;
            if (centreX() >= 13 * 16 + 8) walking = false;
        }
        ASSERT_GT(brokeAfter, 0);
        EXPECT_FALSE(dead());
        if (difficulty < 2) {
            EXPECT_GE(fuzzy, 19);
            EXPECT_EQ(mostWhite, 128);
        } else {
            EXPECT_EQ(fuzzy, 0);
        }
        nextCase();
    }
}

// Without the shield, standing on spikes kills once the invulnerability has
// run out; leaving them calms the fuzz.
TEST_F(PlayerDamage, SpikesKillWithoutTheShield) {
    map.fill(8, 12, 12, 12, 3);
    open(160, 192, player::psNoShield);
    int diedAfter = -1;
    for (int f = 1; f <= 60 && diedAfter < 0; ++f) {
        frame();
        if (dead()) diedAfter = f;
    }
    EXPECT_GT(diedAfter, 0);
    EXPECT_EQ(p().deathKind, player::dkPlain);
}

// A spike wall (kind 9) hurts and pushes away from it.
TEST_F(PlayerDamage, ASpikeWallHurtsAndPushesAway) {
    map.fill(12, 9, 12, 11, 9);
    standWithShield(160);
    for (int f = 0; f < 30 && shieldUp(); ++f) frame(kRight);
    EXPECT_FALSE(shieldUp());
    EXPECT_LT(p().knockbackVel.x, 0);
}

// ---------------------------------------------------------------- liquids

TEST_F(PlayerDamage, LiquidUnderBothFeet) {
    struct Case {
        const char* name;
        int64_t geyser;
        int64_t lock;
        bool dies;
    };
    const Case cases[] = {
        {"acid kills", -1, 0, true},
        {"a geyser's liquid submerges", 3, 0, false},
        {"the lock keeps the player", -1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map.fill(8, 12, 12, 12, 4);  // liquid surface, 11 pixels into the cell
        open(160, 192 + 11);
        player::state.geyserPolylines[0] = c.geyser;
        player::state.invincibilityLock = c.lock;
        frames(3);
        EXPECT_EQ(dead(), c.dies);
        if (c.dies) {
            EXPECT_EQ(p().deathKind, player::dkAcid);
            // The feet already stand 11 pixels into their cell row: the
            // sprite settles where the body was.
            EXPECT_EQ(p().deadTargetPos.y, p().body.y + p().body.h * 128);
        }
        EXPECT_EQ(links::tally::effects.submerged, c.geyser >= 0 ? 1 : 0);
        if (c.geyser >= 0) {
            EXPECT_EQ(p().storedGeyserPolyline, c.geyser);
            EXPECT_EQ(p().mode, player::pmSubmerged);
        }
        nextCase();
    }
}

// ---------------------------------------------------------------- the forms and odd calls

TEST_F(PlayerDamage, TheFormsChooseTheirOwnDeaths) {
    struct Case {
        const char* name;
        int mini;      // the mini form's state, -1 none
        bool second;
        uint8_t asked;
        uint8_t kind;  // the death that follows
        bool affectable;
    };
    const Case cases[] = {
        {"mini form, asked plain", 1, false, player::dkPlain, player::dkMiniForm, true},
        {"mini form, asked acid", 1, false, player::dkAcid, player::dkMiniForm, true},
        {"mini form growing", 0, false, player::dkFlattened, player::dkMiniForm, false},
        {"mini form shrinking", 3, false, player::dkPlain, player::dkMiniForm, false},
        {"second form, plain", -1, true, player::dkPlain, player::dkSecondForm, true},
        {"second form, flattened", -1, true, player::dkFlattened, player::dkFlattened, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standWithShield();
        if (c.mini >= 0) {
            links::minimiseInstantly();
            systems::actors::dataOf<::actors::dodarov::Dodarov>(::actors::dodarov::current()).state =
                static_cast<uint8_t>(c.mini);
        }
        if (c.second) links::rudodirise();
        EXPECT_EQ(player::isAffectable(), c.affectable);
        player::die(c.asked, nullptr);
        EXPECT_TRUE(dead());
        EXPECT_EQ(p().deathKind, c.kind);
        EXPECT_EQ(links::miniFormState(), c.mini >= 0 ? ::actors::dodarov::msDying : -1);
        if (c.second) {
            const auto& form = systems::actors::dataOf<::actors::playerrudodir::PlayerRudodir>(
                ::actors::playerrudodir::current());
            EXPECT_TRUE(form.dead);
            EXPECT_EQ(form.deathKind, c.asked);
        }
        nextCase();
    }
}

// An unknown death kind dies the plain way and is logged; a second death
// while dead changes nothing (the sequence would start over and never end).
TEST_F(PlayerDamage, UnknownKindsAndDyingTwice) {
    standWithShield();
    player::die(7, nullptr);
    ASSERT_TRUE(dead());
    EXPECT_EQ(p().deathKind, player::dkPlain);
    EXPECT_TRUE(host.loggedContaining("unknown way (7)"));
    frames(10);
    const int64_t timer = p().deadTimer;
    player::die(player::dkFlattened, nullptr);
    player_hit({.kind = actors::hkKills});
    EXPECT_EQ(p().deathKind, player::dkPlain);
    EXPECT_EQ(p().deadTimer, timer);
}

// ---------------------------------------------------------------- the first moments of each death

TEST_F(PlayerDamage, ThePlainDeathThrowsOffTheEquipmentItCarries) {
    struct Case {
        uint8_t set;
        int guns, jets;
    };
    for (const Case& c : {Case{player::psAll, 1, 1}, Case{player::psNoJet, 1, 0}, Case{player::psNoGun, 0, 1}}) {
        SCOPED_TRACE(int{c.set});
        standWithShield(160, c.set);
        player::die(player::dkPlain, nullptr);
        EXPECT_EQ(p().deadVel, (Vec2f{0, -1356}));
        EXPECT_EQ(cam::freezeTimer, 16);
        for (int f = 0; f < 30 && p().deadTimer == 0; ++f) frame();  // the hit-stop holds the player
        EXPECT_EQ(p().deadTimer, 1);
        EXPECT_EQ(links::tally::effects.equipment[0], c.guns);
        EXPECT_EQ(links::tally::effects.equipment[1], c.jets);
        EXPECT_EQ(p().animKind, player::akTumble);
        nextCase();
    }
}

// Flattened: the sheet settles 6 pixels lower under something coming down,
// 6 higher under something going up; its big moment is the fifth frame.
TEST_F(PlayerDamage, FlattenedBySomethingMoving) {
    struct Case {
        const char* name;
        int32_t velY;
        bool source;
        int32_t offset;
    };
    const Case cases[] = {
        {"coming down", 300, true, 6}, {"going up", -300, true, -6}, {"standing", 0, true, 0}, {"nothing", 0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standWithShield();
        actors::Actor* s = c.source ? source(centreX(), c.velY) : nullptr;
        player::die(player::dkFlattened, s);
        EXPECT_EQ(p().deathFlatOffsetY, c.offset);
        EXPECT_EQ(cam::flashPreTimer, 1);
        const int32_t y0 = p().deadPos.y;
        frames(4);  // dead frames 0-3
        EXPECT_EQ(p().deadPos.y, y0);
        EXPECT_EQ(cam::freezeTimer, 0);
        frame();    // dead frame 4
        EXPECT_EQ(p().deadPos.y, y0 + c.offset * 256);
        EXPECT_EQ(p().deadVel, (Vec2f{512, 0}));
        EXPECT_EQ(cam::freezeTimer, 11);  // 12, and the camera has counted this frame
        nextCase();
    }
}

}  // namespace
