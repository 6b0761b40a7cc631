// What hurts the player and what follows: the shield that takes one hit and
// grows back, invulnerability and its flashing, spikes under the feet, on
// walls and overhead, liquids, the seven deaths and the way back into the
// level.
#include <algorithm>
#include <cstdlib>

#include "actors/chargeshot.h"
#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/transition.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "output/scenes/levelscenes.h"
#include "savedata.h"
#include "systems/player.h"
#include "systems/player/links.h"
#include "systems/player/motion.h"
#include "systems/playerpalettes.h"
#include "systems/world.h"

namespace systems::player {

const int64_t fadeAfter[kDeathKinds] = {60, 60, 110, 100, 40, 70, 110};

namespace {

namespace gfx = korri::graphics;
namespace cam = drune::systems::camera;
namespace anims = drune::anims;
namespace world = systems::world;
using actors::Actor;

constexpr uint32_t kHFlip = 1u << 12;
constexpr uint32_t kVFlip = 1u << 13;
constexpr uint32_t kAffine = 0x100;
constexpr uint32_t kMatrixShift = 8;
constexpr uint32_t kQuarterClockwise = 59;      // preset matrices: the quarter turns
constexpr uint32_t kQuarterAnticlockwise = 62;

constexpr int32_t kRiseOnDeath = -1356;  // the dead sprite's first leap
constexpr int32_t kDeadGravity = 51;
constexpr uint16_t kDeathFlash = 0x109F;

enum Sfx : uint16_t {
    sfxDeath = 46,
    sfxAcid = 8,
    sfxShieldBreak = 118,
    sfxShieldFuzz = 119,
    sfxShieldBack = 120,
};

uint8_t difficulty() { return savedata::opts.difficulty; }
bool shieldUp() { return state.hasShield && state.shieldRegenTimer == 0; }
bool miniForm() { return links::miniFormExists(); }
int facing() { return state.hflip ? -1 : 1; }

// ---------------------------------------------------------------- shield animations

// The same shield animation in the full-size and the mini form; the
// retracted shield has no mini one.
struct ShieldPair {
    uint16_t full, mini;
};
constexpr ShieldPair kShieldUp = {gfx::animShieldUp, gfx::animShieldUpMini};
constexpr ShieldPair kShieldBreak = {gfx::animShieldBreak, gfx::animShieldBreakMini};
constexpr ShieldPair kShieldGrow = {gfx::animShieldGrow, gfx::animShieldGrowMini};
constexpr ShieldPair kShieldFuzz = {gfx::animShieldFuzz, gfx::animShieldFuzzMini};
constexpr ShieldPair kShieldPairs[] = {kShieldUp, kShieldBreak, kShieldGrow, kShieldFuzz};

const anims::AnimData& formAnim(ShieldPair p, bool small) { return zudoAnimData[small ? p.mini : p.full]; }
const anims::AnimData& formAnim(ShieldPair p) { return formAnim(p, miniForm()); }
bool shows(const State& s, ShieldPair p) {
    return s.shieldAnim.anim == &zudoAnimData[p.full] || s.shieldAnim.anim == &zudoAnimData[p.mini];
}
void restartShield(State& s, bool small, ShieldPair p) { anims::restart(s.shieldAnim, &formAnim(p, small)); }
void restartShield(ShieldPair p) { restartShield(state, miniForm(), p); }
void changeShield(State& s, bool small, ShieldPair p) { anims::change(s.shieldAnim, formAnim(p, small)); }

void followForm(State& s, bool small) {
    for (const ShieldPair& p : kShieldPairs)
        if (shows(s, p)) {
            changeShield(s, small, p);
            return;
        }
}

void rumbleStrength(int32_t strength) {
    if (state.rumble) state.rumble->strength = std::clamp(strength, 0, 256);
}

// The dying rumble: a sine wave at `speed` fading over 64 frames.
void wavingRumble(int32_t speed) {
    const int32_t s = sin_lut[(((state.deadTimer * speed) >> 7) + 128) & 511];
    rumbleStrength(std::abs(s) / 16 * (256 - static_cast<int32_t>(state.deadTimer) * 4) / 256);
}

// The move of kinds 0 and 1: a leap and a fall through everything.
void flyDead() {
    state.deadPos.x += state.deadVel.x;
    state.deadPos.y += state.deadVel.y;
    state.deadVel.y += kDeadGravity;
}

void flash() { cam::bgFlash(kDeathFlash, 1, 5, 8); }

void impact(int64_t freeze) {
    cam::shake(1024, 128);
    drune::audio::playSound(sfxDeath);
    cam::hitStop(freeze);
}

Vec2f bodyCentreFixed() { return {state.body.x + state.body.w * 128, state.body.y + state.body.h * 128}; }

// ---------------------------------------------------------------- dead sequences

void plainDeath() {
    const Vec2f centre = bodyCentreFixed();
    if (state.deadTimer == 0) {
        const Vec2f from = {centre.x, centre.y + 6 * 256};
        const bool jet = state.animSet != asNoJet, gun = state.animSet != asNoGun;
        const int32_t drift = state.vel.x / 8;
        if (jet)
            links::dropEquipment(from, {drift - (gun ? 358 : 256) * facing(), -1254}, true, 38);
        if (gun)
            links::dropEquipment(from, {drift + (jet ? 460 : 358) * facing(), -1203}, false, 40);
        tumble();
    } else if (state.animKind == akTumble && animEnded()) {
        restartAnim(akLying);
    }
    if (state.flags & pfFreeFall) {
        state.body.y += 6 * 256;
        state.deadPos.y += 896;
    } else {
        flyDead();
    }
    positionCamera();
    wavingRumble(5000);
}

void thrownDeath() {
    if (state.deadTimer == 0) {
        const bool forwards = (state.deadVel.x > 0 && !state.hflip) || (state.deadVel.x < 0 && state.hflip);
        if (forwards) {
            restartAnim(akCurled);
            state.anim.frame = std::min<int64_t>(1, state.anim.anim->count - 1);
            state.anim.timer = anims::duration(anims::currentEntry(state.anim)) + 1;
        } else {
            restartAnim(akThrownBack);
        }
    }
    flyDead();
    positionCamera();
    wavingRumble(5000);
}

// Crushed, then blown flat and fluttering down like a sheet of paper.
void flattenedDeath() {
    if (state.deadTimer == 0) restartAnim(akFlattened);
    if (state.deadTimer == 4) {
        impact(12);
        state.deadVel = {512, 0};
        state.deadTargetPos.x = 0;
        state.deadPos.y += state.deathFlatOffsetY * 256;
    } else if (state.deadTimer > 4) {
        int32_t& a = state.deadTargetPos.x;
        a += state.deadVel.x < 0 ? 4 : -4;
        state.deadVel.x += a;
        state.deadPos.x += state.deadVel.x;
        state.deadPos.y += 512 - std::abs(state.deadVel.x);
    }
    positionCamera();
    wavingRumble(2000);
}

void acidDeath() {
    if (state.deadTimer == 0) {
        restartAnim(akDissolving);
        state.deadPos.y -= 1792;
        drune::audio::playSound(sfxAcid);
    }
    positionCamera();
    state.deadPos.y = approach(state.deadPos.y, state.deadTargetPos.y, 768);
    rumbleStrength(256 - static_cast<int32_t>(state.deadTimer) * 4);
}

void sinkingDeath() {
    if (state.deadTimer == 0) {
        state.deadPos.y -= 1792;
        restartAnim(akSinking);
        links::bigSplash(bodyCentreFixed());
    }
    state.fallingTime = std::min<int64_t>(state.fallingTime + 1, 26);
    positionCamera();
    state.deadPos.y = approach(state.deadPos.y, state.deadTargetPos.y, 768);
}

// The spawn level's scene is set again: its show reopens the player from the
// unchanged spawn request.
void restartLevel(int32_t level) {
    if (level < 0 || level >= output::scenes::kLevelScenes) {
        korri::logf("The player's spawn level %d is not a level; the dead player stays.", level);
        return;
    }
    drune::scenes::setScene(output::scenes::scenesByLevelId[level]);
}

}  // namespace

int32_t settleDepth() {
    const int32_t feet = (state.body.y + state.body.h * 256) >> 8;
    return ((feet & ~15) + 11 - feet) * 256;
}

// ---------------------------------------------------------------- hits

bool modeIsAffectable(PlayerMode mode) {
    switch (mode) {
        case pmDead:
        case pmTeleporting:
        case pmEnteringCrate:
        case pmInCrate:
        case pmSubmerged:
        case pmEnteringDoor:
        case pmPatPat: return false;
        default: return true;
    }
}

bool isAffectable() {
    if (!modeIsAffectable(state.mode)) return false;
    const int mini = links::miniFormState();
    return mini != 0 && mini != 3;
}

bool isDamageable() { return isAffectable() && state.invulnTimer <= 0 && state.invincibilityLock <= 0; }

void hurtMid(Actor* source, uint8_t kind) {
    if (state.invulnTimer > 0) return;
    if (shieldUp()) {
        drune::systems::rumbler::setRumble(state.rumble, 256, 51, 15, 0);
        drune::audio::playSound(sfxShieldBreak);
        breakShield(60, 130, false);
        return;
    }
    if (state.invincibilityLock > 0) return;
    die(kind == actors::hkHurtsAndThrows ? dkThrown : dkPlain, source);
}

void breakShield(State& p, bool small, int64_t invuln, int64_t regen, bool withSound) {
    if (!p.hasShield) return;
    if (withSound) drune::audio::playSound(sfxShieldBreak);
    p.invulnTimer = invuln;
    p.shieldRegenTimer = difficulty() == 0 ? regen - 20 : regen;
    p.invulnFlashTimer = 0;
    restartShield(p, small, kShieldBreak);
}

void breakShield(int64_t invuln, int64_t regen, bool withSound) {
    breakShield(state, miniForm(), invuln, regen, withSound);
}

void instantBreakShield(int64_t invuln, int64_t regen) {
    state.invulnFlashTimer = 0;
    state.shieldRegenTimer = regen;
    state.invulnTimer = invuln;
    const anims::AnimData& a = formAnim(kShieldBreak);
    state.shieldAnim = {&a, 0, a.count - 1};
}

void restoreShield(State& p, bool small) {
    drune::audio::playSound(sfxShieldBack);
    p.invulnTimer = 0;
    restartShield(p, small, kShieldGrow);
}

void restoreShield() { restoreShield(state, miniForm()); }

void instantRestoreShield() {
    state.invulnTimer = 0;
    state.shieldRegenTimer = 0;
    restartShield(kShieldUp);
}

// ---------------------------------------------------------------- shield

void updateShield(State& p, bool small, uint16_t& fadeColor, int32_t& fadeExtra) {
    if (p.shieldRegenTimer >= 1 && !(p.flags & pfHidden)) {
        if (--p.shieldRegenTimer == 0 && p.hasShield) restoreShield(p, small);
    }
    if (p.invulnTimer > 0) {
        --p.invulnTimer;
        if (p.invulnFlashTimer != -1) {
            if (p.invulnFlashTimer < 1)
                p.invulnFlashTimer = p.invulnTimer >= 31 ? 7 : 4;
            else
                --p.invulnFlashTimer;
        }
    }
    followForm(p, small);
    if (p.hasShield && shows(p, kShieldGrow) && anims::ended(p.shieldAnim)) changeShield(p, small, kShieldUp);

    const int32_t calming = approach(fadeExtra, 0, 32);
    if (p.shieldFuzzTimer >= 20) {
        if (shows(p, kShieldFuzz)) changeShield(p, small, kShieldUp);
        fadeExtra = calming;
    } else {
        if (shows(p, kShieldUp)) changeShield(p, small, kShieldFuzz);
        if (shows(p, kShieldUp) || shows(p, kShieldFuzz)) {
            fadeColor = playerpalettes::kWhite;
            fadeExtra = std::clamp(static_cast<int32_t>((5120 - p.shieldFuzzTimer * 256) / 20), 51, 128);
        } else {
            fadeExtra = calming;
        }
    }
    anims::update(p.shieldAnim);
}

void updateShield() {
    updateShield(state, miniForm(), playerpalettes::state.playerFadeColor, playerpalettes::state.playerFadeExtra);
}

void drawShield(State& p, bool small) {
    if (!p.wasOnscreen || !p.hasShield || p.mode == pmDead || (p.flags & pfHidden)) return;
    if (p.shieldRegenTimer > 0 && anims::ended(p.shieldAnim)) return;
    const Vec2i at = p.playerScreenPos;
    auto put = [&p](int32_t x, int32_t y, uint32_t attr0, uint32_t attr1) {
        OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
        e.attr0 = (p.shieldObj.attr0 & 0xFFFF) | attr0 | static_cast<uint32_t>(y & 0xFFFF) << 16;
        e.attr1 = (p.shieldObj.attr1 & 0xFFFF) | attr1 | static_cast<uint32_t>(x & 0xFFFF) << 16;
        e.attr2 = p.shieldObj.attr2;
    };
    if (small) {
        if (drune::objs::objNum < 1) return;
        put(at.x, at.y, 0, 0);
    } else {
        if (drune::objs::objNum < 4) return;
        put(at.x - 16, at.y - 16, 0, 0);
        put(at.x + 16, at.y + 16, 0, kHFlip | kVFlip);
        put(at.x + 15, at.y - 16, kAffine, kQuarterClockwise << kMatrixShift);
        put(at.x - 16, at.y + 15, kAffine, kQuarterAnticlockwise << kMatrixShift);
    }
    const gfx::GfxData& g = gfx::staticGfxData[gfx::gfxShield];
    korri::utils::memcpy32(korri::kit::obj_tile_manager::objTileMem(p.shieldTile),
                           gfx::frameWords(g, anims::frameNumber(anims::currentEntry(p.shieldAnim))), g.frameSize);
}

void drawShield() { drawShield(state, miniForm()); }

// ---------------------------------------------------------------- spikes and liquids

void checkSpikes() {
    const uint32_t probes[2] = {state.collideDownLeft, state.collideDownRight};
    int spikes = 0, solid = 0;
    for (uint32_t f : probes) {
        spikes += (f & world::cfHurtsBelowFeet) != 0;
        solid += (f & world::cfSolid) != 0;
    }
    bool holds = false;  // the shield holds the spikes off
    const bool fuzzing = state.shieldFuzzTimer < 20;

    if (state.invulnTimer <= 0) {
        if (state.hitFeetOnSpikes) {
            state.hitFeetOnSpikes = false;
            if (spikes == 2 || (spikes == 1 && solid == 1) || (spikes == 0 && solid == 0)) {
                holds = difficulty() < 2 && state.shieldFuzzTimer >= 1 && shieldUp();
                ++state.spikeStandingTimer;
                const bool grace = state.spikeStandingTimer <= 2 && state.canJumpTimer > 2 && state.animSet != asNoJet;
                if (fuzzing && !state.wasOnFloor2) {
                    if (grace)
                        holds = false;
                    else
                        hurtMid(nullptr, actors::hkHurts);
                } else if (!grace && !holds) {
                    hurtMid(nullptr, actors::hkHurts);
                }
            }
        } else {
            state.spikeStandingTimer = 0;
        }

        if (state.hitSpikesFromBelow) {
            state.knockbackVel.x -= 256;
            state.hitSpikesFromBelow = false;
            hurtMid(nullptr, actors::hkHurts);
        }

        if ((state.collideLeft & world::cfHurtsSide) && !(fuzzing && state.vel.x > 0)) {
            state.knockbackVel.x += 512;
            state.knockbackVel.y -= 384;
            hurtMid(nullptr, actors::hkHurts);
        }
        if (state.collideRight & world::cfHurtsSide) {
            if (!(fuzzing && state.vel.x < 0)) {
                state.knockbackVel.x -= 512;
                state.knockbackVel.y -= 384;
                hurtMid(nullptr, actors::hkHurts);
            } else if (holds) {
                --state.shieldFuzzTimer;
                return;
            }
        }
        if (holds) {
            if (state.shieldFuzzTimer == 20) drune::audio::playSound(sfxShieldFuzz);
            --state.shieldFuzzTimer;
            return;
        }
    }
    if (((state.onFloor && state.wasOnFloor2) || state.ride) && spikes == 0) state.shieldFuzzTimer = 20;
}

void checkWaterAndAcid() {
    if (!(state.collideDownLeft & state.collideDownRight & world::cfLiquid)) return;
    positionCamera();
    if (state.geyserPolylines[0] >= 0) {
        state.storedGeyserPolyline = state.geyserPolylines[0];
        links::beginSubmerged();
        return;
    }
    if (state.invincibilityLock > 0) return;
    die(dkAcid, nullptr);
}

// ---------------------------------------------------------------- death

void die(uint8_t kind, Actor* source) {
    if (state.invincibilityLock > 0 || state.mode == pmDead) return;
    if (kind >= kDeathKinds) {
        korri::logf("The player died in an unknown way (%d); it dies the plain way.", kind);
        kind = dkPlain;
    }
    if (links::secondFormExists()) {
        links::secondFormDie(kind);
        if (kind == dkPlain) kind = dkSecondForm;
    }
    if (miniForm()) kind = dkMiniForm;
    state.drillWasDrawn = ::actors::chargeshot::state.drill.active;
    ::actors::chargeshot::hideDrill();

    state.deathKind = kind;
    state.mode = pmDead;
    state.ride = {};
    state.deadPos = bodyCentreFixed();
    state.deadTimer = 0;
    state.invulnTimer = 0;
    ::actors::chargeshot::cancelChargeShot();

    switch (kind) {
        case dkPlain:
        case dkThrown: {
            int32_t vx = 0;
            if (kind == dkThrown && source) {
                const int64_t theirs = int64_t{source->body.x} + source->body.w * 128;
                vx = theirs < state.deadPos.x ? 512 : -512;
            }
            state.deadVel = {vx, kRiseOnDeath};
            impact(16);
            flash();
            if (state.drillWasDrawn) {
                const Vec2f centre = state.deadPos;
                links::dropDrill({centre.x + 10 * 256 * facing(), centre.y + 6 * 256},
                                 {state.vel.x / 8 + 281 * facing(), -1177}, 35, state.hflip);
            }
            break;
        }
        case dkFlattened: {
            flash();
            state.deadVel = {};
            const int32_t vy = source ? actors::ownVelocityY(source) : 0;
            state.deathFlatOffsetY = vy > 0 ? 6 : vy < 0 ? -6 : 0;
            break;
        }
        case dkAcid:
        case dkSinking:
            state.deadVel = {};
            state.deadTargetPos = {state.deadPos.x, state.deadPos.y + settleDepth()};
            break;
        case dkMiniForm:
            impact(16);
            flash();
            links::miniFormDie();
            break;
        default:  // the second form
            impact(16);
            flash();
            break;
    }
}

void updateDeath() {
    switch (state.deathKind) {
        case dkPlain: plainDeath(); break;
        case dkThrown: thrownDeath(); break;
        case dkFlattened: flattenedDeath(); break;
        case dkAcid: acidDeath(); break;
        case dkSinking: sinkingDeath(); break;
        default: break;  // the forms play their own deaths
    }
    anims::update(state.anim);
    if (::actors::chargeshot::chargeShotState == ::actors::chargeshot::csCharging) ::actors::chargeshot::cancelChargeShot();
    if (state.rumble) {
        state.rumble->decay = 25;
        state.rumble->hold = 0;
    }
    ++state.deadTimer;
    const int64_t fade = fadeAfter[state.deathKind % kDeathKinds];
    if (state.deadTimer == fade) {
        drune::systems::transition::closingFade(12, nullptr);
        if (state.deathKind == dkFlattened) korri::platform::setAchievement("ACH_DEATH_FLATTENED");
        if (state.deathKind == dkAcid) korri::platform::setAchievement("ACH_DEATH_ACID");
    } else if (state.deadTimer == fade + kRespawnAfterFade) {
        restartLevel(state.spawnLevel);
    }
}

}  // namespace systems::player

void player_hit(const systems::actors::HitInfo& hit) {
    namespace player = systems::player;
    switch (hit.kind) {
        case systems::actors::hkHurts:
        case systems::actors::hkHurtsAndThrows: player::hurtMid(hit.source, hit.kind); break;
        case systems::actors::hkKills:
            if (player::state.invincibilityLock <= 0) player::die(player::dkPlain, hit.source);
            break;
        default: break;
    }
}
