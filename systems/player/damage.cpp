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
#include "systems/player/anyplayer.h"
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

// Up is negative. With kDeadGravity added after each move the sprite climbs for 27 updates, about
// 73 pixels, before it falls.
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
bool shieldUp(const State& p) { return p.hasShield && p.shieldRegenTimer == 0; }
bool miniForm() { return links::miniFormExists(); }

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

// Looks for whichever shield animation is running, in either form, and swaps it for the current
// form's; an animation outside the four pairs is left alone.
void followForm(State& s, bool small) {
    for (const ShieldPair& p : kShieldPairs)
        if (shows(s, p)) {
            changeShield(s, small, p);
            return;
        }
}

void rumbleStrength(State& p, int32_t strength) {
    if (p.rumble) p.rumble->strength = std::clamp(strength, 0, 256);
}

// The dying rumble: a sine wave at `speed` fading over 64 frames.
void wavingRumble(State& p, int32_t speed) {
    // The added 128 is a quarter of the 512 step circle, so the shaking starts at its peak. From
    // count 64 on the fading factor is zero or negative, and rumbleStrength clamps the result to
    // 0.
    const int32_t s = sin_lut[(((p.deadTimer * speed) >> 7) + 128) & 511];
    rumbleStrength(p, std::abs(s) / 16 * (256 - static_cast<int32_t>(p.deadTimer) * 4) / 256);
}

// The move of kinds 0 and 1: a leap and a fall through everything.
void flyDead(State& p) {
    p.deadPos.x += p.deadVel.x;
    p.deadPos.y += p.deadVel.y;
    p.deadVel.y += kDeadGravity;
}

void flash() { cam::bgFlash(kDeathFlash, 1, 5, 8); }

void impact(int64_t freeze) {
    cam::shake(1024, 128);
    drune::audio::playSound(sfxDeath);
    cam::hitStop(freeze);
}

Vec2f bodyCentreFixed(const State& p) { return {p.body.x + p.body.w * 128, p.body.y + p.body.h * 128}; }
int facing(const State& p) { return p.hflip ? -1 : 1; }

// ---------------------------------------------------------------- dead sequences

void plainDeath(State& p, void (*camera)(State&)) {
    const Vec2f centre = bodyCentreFixed(p);
    if (p.deadTimer == 0) {
        const Vec2f from = {centre.x, centre.y + 6 * 256};
        const bool jet = p.animSet != asNoJet, gun = p.animSet != asNoGun;
        const int32_t drift = p.vel.x / 8;
        // The jet flies backwards and the gun forwards, both carrying an eighth of the player's
        // speed: facing right at 800 with both, they leave at 100 - 358 = -258 and 100 + 460 =
        // 560.
        if (jet) links::dropEquipment(from, {drift - (gun ? 358 : 256) * facing(p), -1254}, true, 38);
        if (gun) links::dropEquipment(from, {drift + (jet ? 460 : 358) * facing(p), -1203}, false, 40);
        restartAnim(p, akTumble);
    } else if (p.animKind == akTumble && animEnded(p)) {
        restartAnim(p, akLying);
    }
    if (p.flags & pfFreeFall) {
        // In free fall the body sinks six pixels an update and the sprite three and a half, so the
        // sprite drifts up against a camera that follows the body.
        p.body.y += 6 * 256;
        p.deadPos.y += 896;
    } else {
        flyDead(p);
    }
    camera(p);
    wavingRumble(p, 5000);
}

void thrownDeath(State& p, void (*camera)(State&)) {
    if (p.deadTimer == 0) {
        // Compares the throw from beginDeath with the way the player faces; a throw without
        // sideways speed counts as backwards.
        const bool forwards = (p.deadVel.x > 0 && !p.hflip) || (p.deadVel.x < 0 && p.hflip);
        if (forwards) {
            restartAnim(p, akCurled);
            p.anim.frame = std::min<int64_t>(1, p.anim.anim->count - 1);
            p.anim.timer = anims::duration(anims::currentEntry(p.anim)) + 1;
        } else {
            restartAnim(p, akThrownBack);
        }
    }
    flyDead(p);
    camera(p);
    wavingRumble(p, 5000);
}

// Crushed, then blown flat and fluttering down like a sheet of paper.
void flattenedDeath(State& p, void (*camera)(State&)) {
    if (p.deadTimer == 0) restartAnim(p, akFlattened);
    if (p.deadTimer == 4) {
        impact(12);
        p.deadVel = {512, 0};
        // For this kind of death deadTargetPos.x holds the sideways acceleration, not a place.
        p.deadTargetPos.x = 0;
        p.deadPos.y += p.deathFlatOffsetY * 256;
    } else if (p.deadTimer > 4) {
        int32_t& a = p.deadTargetPos.x;
        // The acceleration shifts by 4 an update against the motion, which makes the sheet swing:
        // 512 goes to 508, then 500. The fall takes what the swing leaves of 512, so the sheet
        // sinks 4, then 12, and fastest in mid-swing; the swing never passes 512, so it doesn't
        // rise.
        a += p.deadVel.x < 0 ? 4 : -4;
        p.deadVel.x += a;
        p.deadPos.x += p.deadVel.x;
        p.deadPos.y += 512 - std::abs(p.deadVel.x);
    }
    camera(p);
    wavingRumble(p, 2000);
}

void acidDeath(State& p, void (*camera)(State&)) {
    if (p.deadTimer == 0) {
        restartAnim(p, akDissolving);
        p.deadPos.y -= 1792;
        drune::audio::playSound(sfxAcid);
    }
    camera(p);
    p.deadPos.y = approach(p.deadPos.y, p.deadTargetPos.y, 768);
    rumbleStrength(p, 256 - static_cast<int32_t>(p.deadTimer) * 4);
}

void sinkingDeath(State& p, void (*camera)(State&)) {
    if (p.deadTimer == 0) {
        p.deadPos.y -= 1792;
        restartAnim(p, akSinking);
        links::bigSplash(bodyCentreFixed(p));
    }
    // Counting fallingTime up here makes positionCamera lead downwards; the cap of 26 limits that
    // lead to (26 - 4) >> 3 = 2 pixels an update.
    p.fallingTime = std::min<int64_t>(p.fallingTime + 1, 26);
    camera(p);
    p.deadPos.y = approach(p.deadPos.y, p.deadTargetPos.y, 768);
}

}  // namespace

void restartLevelScene(int32_t level) {
    if (level < 0 || level >= output::scenes::kLevelScenes) {
        korri::logf("The player's spawn level %d is not a level; the dead player stays.", level);
        return;
    }
    drune::scenes::setScene(output::scenes::scenesByLevelId[level]);
}

int32_t settleDepth(const State& p) {
    // The depth brings the feet to 11 pixels below the top of their 16 pixel cell: feet at 100
    // give 96 + 11 - 100 = 7 pixels down, feet at 110 give 3 up.
    const int32_t feet = (p.body.y + p.body.h * 256) >> 8;
    return ((feet & ~15) + 11 - feet) * 256;
}

int32_t settleDepth() { return settleDepth(state); }

// ---------------------------------------------------------------- hits

bool modeIsAffectable(PlayerMode mode) {
    // A mode not listed here counts as affectable, so a new one that must not be touched needs its
    // own case.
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

// True means the hit has been dealt with. The invulnTimer test comes first, so a further hit just
// after the break costs nothing; without a ready shield this returns false and leaves the
// consequences to the caller.
bool shieldTakesHurt(State& p, bool small) {
    if (p.invulnTimer > 0) return true;
    if (!shieldUp(p)) return false;
    drune::systems::rumbler::setRumble(p.rumble, 256, 51, 15, 0);
    drune::audio::playSound(sfxShieldBreak);
    breakShield(p, small, 60, 130, false);
    return true;
}

void hurtMid(Actor* source, uint8_t kind) {
    // The shield is asked first, so it can break even while invincibilityLock holds; the lock only
    // prevents the death.
    if (shieldTakesHurt(state, miniForm()) || state.invincibilityLock > 0) return;
    die(kind == actors::hkHurtsAndThrows ? dkThrown : dkPlain, source);
}

void breakShield(State& p, bool small, int64_t invuln, int64_t regen, bool withSound) {
    if (!p.hasShield) return;
    if (withSound) drune::audio::playSound(sfxShieldBreak);
    p.invulnTimer = invuln;
    // The lowest difficulty gets the shield back 20 counts sooner: 130 becomes 110.
    p.shieldRegenTimer = difficulty() == 0 ? regen - 20 : regen;
    // Zero lets the flashing start at the next updateShield; a value of -1 would keep it off.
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
    // Starting on the last entry skips the break animation, and no sound is played; the regen time
    // is also taken as given, without the shortening for the lowest difficulty.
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
        // The countdown stands still while the player is hidden, and runs out without effect for a
        // player who has no shield.
        if (--p.shieldRegenTimer == 0 && p.hasShield) restoreShield(p, small);
    }
    if (p.invulnTimer > 0) {
        --p.invulnTimer;
        if (p.invulnFlashTimer != -1) {
            // Counting from 7 down to 0 makes a cycle of eight updates, and of five once no more
            // than 30 counts are left, so the flashing quickens near the end.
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
            // The glow grows as shieldFuzzTimer runs down: 19 gives 12, raised to 51; 14 gives 76;
            // from 10 down it is the full 128.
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
        // Asking for all four objects up front keeps the shield from being drawn in part. Its
        // quarters share one set of tiles: as it is, flipped both ways, and turned by a quarter
        // either way.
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

void checkSpikes(State& p, void (*hurt)(State&)) {
    const uint32_t probes[2] = {p.collideDownLeft, p.collideDownRight};
    int spikes = 0, solid = 0;
    for (uint32_t f : probes) {
        spikes += (f & world::cfHurtsBelowFeet) != 0;
        solid += (f & world::cfSolid) != 0;
    }
    bool holds = false;  // the shield holds the spikes off
    const bool fuzzing = p.shieldFuzzTimer < 20;

    // While the player is invulnerable the spike flags and the standing timer are neither used nor
    // cleared here, so a recorded hit can still count afterwards.
    if (p.invulnTimer <= 0) {
        if (p.hitFeetOnSpikes) {
            p.hitFeetOnSpikes = false;
            // Standing counts with spikes under both probes, with exactly one spiked and one
            // solid, or with neither; a single spiked probe with nothing solid under either does
            // no harm.
            if (spikes == 2 || (spikes == 1 && solid == 1) || (spikes == 0 && solid == 0)) {
                holds = difficulty() < 2 && p.shieldFuzzTimer >= 1 && shieldUp(p);
                ++p.spikeStandingTimer;
                // The timer was raised just above, so the grace covers the first two calls at
                // most, while a jump is still possible.
                const bool grace = p.spikeStandingTimer <= 2 && p.canJumpTimer > 2 && p.animSet != asNoJet;
                // Coming down again once the shield's 20 counts are in use gets no help from its
                // hold: outside the grace it hurts at once.
                if (fuzzing && !p.wasOnFloor2) {
                    if (grace)
                        holds = false;
                    else
                        hurt(p);
                } else if (!grace && !holds) {
                    hurt(p);
                }
            }
        } else {
            p.spikeStandingTimer = 0;
        }

        if (p.hitSpikesFromBelow) {
            p.knockbackVel.x -= 256;
            p.hitSpikesFromBelow = false;
            hurt(p);
        }

        // Moving away from the wall while fuzzing is spared. hurt may be reached several times in
        // one call, but with hurtMid only the first takes effect: breaking the shield starts
        // invulnTimer, and dying sets pmDead.
        if ((p.collideLeft & world::cfHurtsSide) && !(fuzzing && p.vel.x > 0)) {
            p.knockbackVel.x += 512;
            p.knockbackVel.y -= 384;
            hurt(p);
        }
        if (p.collideRight & world::cfHurtsSide) {
            if (!(fuzzing && p.vel.x < 0)) {
                p.knockbackVel.x -= 512;
                p.knockbackVel.y -= 384;
                hurt(p);
            } else if (holds) {
                --p.shieldFuzzTimer;
                return;
            }
        }
        if (holds) {
            // Each call that holds costs one of the 20 counts, the first with its sound, and the
            // return keeps the refill below from running. At 0 the shield no longer holds.
            if (p.shieldFuzzTimer == 20) drune::audio::playSound(sfxShieldFuzz);
            --p.shieldFuzzTimer;
            return;
        }
    }
    // Only floor in both checks or a ride, with no spikes under the feet, refills the counts; a
    // hop from spikes to spikes doesn't.
    if (((p.onFloor && p.wasOnFloor2) || p.ride) && spikes == 0) p.shieldFuzzTimer = 20;
}

void checkSpikes() {
    checkSpikes(state, [](State&) { hurtMid(nullptr, actors::hkHurts); });
}

void checkWaterAndAcid() {
    // Both probes must be in liquid; one foot still outside is enough to stay out of it.
    if (!(state.collideDownLeft & state.collideDownRight & world::cfLiquid)) return;
    positionCamera();
    // With a geyser polyline set the player goes under instead of dying, and that holds for a
    // locked player too, as the lock is tested later.
    if (state.geyserPolylines[0] >= 0) {
        state.storedGeyserPolyline = state.geyserPolylines[0];
        links::beginSubmerged();
        return;
    }
    if (state.invincibilityLock > 0) return;
    die(dkAcid, nullptr);
}

// ---------------------------------------------------------------- death

void makeDroppedDrillDebris(const State& p) {
    const Vec2f centre = bodyCentreFixed(p);
    links::dropDrill({centre.x + 10 * 256 * facing(p), centre.y + 6 * 256}, {p.vel.x / 8 + 281 * facing(p), -1177}, 35,
                     p.hflip);
}

void beginDeath(State& p, uint8_t kind, Actor* source) {
    p.deathKind = kind;
    p.mode = pmDead;
    p.ride = {};
    p.deadPos = bodyCentreFixed(p);
    p.deadTimer = 0;
    p.invulnTimer = 0;
    switch (kind) {
        case dkPlain:
        case dkThrown: {
            int32_t vx = 0;
            if (kind == dkThrown && source) {
                const int64_t theirs = int64_t{source->body.x} + source->body.w * 128;
                vx = theirs < p.deadPos.x ? 512 : -512;
            }
            p.deadVel = {vx, kRiseOnDeath};
            impact(16);
            flash();
            if (p.drillWasDrawn) makeDroppedDrillDebris(p);
            break;
        }
        case dkFlattened: {
            flash();
            p.deadVel = {};
            // A crusher moving down shifts the sprite six pixels down and one moving up six pixels
            // up; flattenedDeath applies this at count 4, together with the impact that the plain
            // death gets at once.
            const int32_t vy = source ? actors::ownVelocityY(source) : 0;
            p.deathFlatOffsetY = vy > 0 ? 6 : vy < 0 ? -6 : 0;
            break;
        }
        case dkAcid:
        case dkSinking:
            p.deadVel = {};
            p.deadTargetPos = {p.deadPos.x, p.deadPos.y + settleDepth(p)};
            break;
        default:  // the forms': they play their own deaths
            impact(16);
            flash();
            break;
    }
}

void die(uint8_t kind, Actor* source) {
    // The second test keeps a dead player from dying again, which would start deadTimer afresh.
    if (state.invincibilityLock > 0 || state.mode == pmDead) return;
    if (kind >= kDeathKinds) {
        korri::logf("The player died in an unknown way (%d); it dies the plain way.", kind);
        kind = dkPlain;
    }
    // The second form is told the original kind, and only a plain death is renamed for it; the
    // mini form then overrides every kind.
    if (links::secondFormExists()) {
        links::secondFormDie(kind);
        if (kind == dkPlain) kind = dkSecondForm;
    }
    if (miniForm()) kind = dkMiniForm;
    // This has to be read before hideDrill, as beginDeath uses it to decide whether to drop the
    // drill.
    state.drillWasDrawn = ::actors::chargeshot::state.drill.active;
    ::actors::chargeshot::hideDrill();
    ::actors::chargeshot::cancelChargeShot();
    beginDeath(state, kind, source);
    if (kind == dkMiniForm) links::miniFormDie();
}

void moveDeadBody(State& p, void (*camera)(State&)) {
    switch (p.deathKind) {
        case dkPlain: plainDeath(p, camera); break;
        case dkThrown: thrownDeath(p, camera); break;
        case dkFlattened: flattenedDeath(p, camera); break;
        case dkAcid: acidDeath(p, camera); break;
        case dkSinking: sinkingDeath(p, camera); break;
        default: break;  // the forms play their own deaths
    }
    anims::update(p.anim);
}

void settleDeathRumble(State& p) {
    if (!p.rumble) return;
    p.rumble->decay = 25;
    p.rumble->hold = 0;
}

bool fadeOrRestart(const State& p) {
    // Both moments are tested for equality, which works because updateDeath raises deadTimer by
    // exactly one. A plain death fades at 60 and restarts at 60 + kRespawnAfterFade.
    const int64_t fade = fadeAfter[p.deathKind % kDeathKinds];
    if (p.deadTimer == fade) {
        drune::systems::transition::closingFade(12, nullptr);
        if (p.deathKind == dkFlattened) korri::platform::setAchievement("ACH_DEATH_FLATTENED");
        if (p.deathKind == dkAcid) korri::platform::setAchievement("ACH_DEATH_ACID");
    } else if (p.deadTimer == fade + kRespawnAfterFade) {
        restartLevelScene(p.spawnLevel);
        return true;
    }
    return false;
}

void updateDeath() {
    // The move runs before the count goes up, so each sequence sees 0 once for its set-up, while
    // fadeOrRestart already sees 1 on the first update.
    moveDeadBody(state, [](State&) { positionCamera(); });
    if (::actors::chargeshot::chargeShotState == ::actors::chargeshot::csCharging) ::actors::chargeshot::cancelChargeShot();
    settleDeathRumble(state);
    ++state.deadTimer;
    fadeOrRestart(state);
}

}  // namespace systems::player

void player_hit(const systems::actors::HitInfo& hit) {
    namespace player = systems::player;
    switch (hit.kind) {
        case systems::actors::hkHurts:
        case systems::actors::hkHurtsAndThrows: player::hurtMid(hit.source, hit.kind); break;
        case systems::actors::hkKills:
            // A killing hit goes past the shield and invulnTimer; of the player's protections only
            // the lock stops it.
            if (player::state.invincibilityLock <= 0) player::die(player::dkPlain, hit.source);
            break;
        default: break;
    }
}
