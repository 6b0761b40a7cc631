/*
 * Runs two kinds of floating pickup, power-ups and pawstars, through shared templates over a
 * Floater record. update lets a pickup fall or hover until a player touches it, calls the kind's
 * take function, plays the collecting motion by phase, and finally counts the spawner as disabled
 * and destroys the actor. Taking one also marks the level's collected table, which canSpawn
 * checks. Graphics taken by start or resume are returned by destroy, which doubles as suspend; the
 * phase tells them which palette is held.
 */
#include "actors/multiplayer/powerup.h"

#include <cstdlib>

#include "actors/multiplayer/mchargeshot.h"
#include "actors/multiplayer/propgfx.h"
#include "actors/shard/shard.h"
#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/platform.h"
#include "korri/posprintf.h"
#include "missions.h"
#include "savedata.h"
#include "systems/cutscene.h"
#include "systems/multiplayer.h"
#include "systems/spawners.h"
#include "systems/world.h"
#include "toasts.h"

namespace actors::multiplayer {

namespace {

namespace actorsys = systems::actors;
namespace gfx = korri::graphics;
namespace ids = ::actors::multiplayer::propgfx;
namespace fader = drune::systems::fader;
namespace mps = systems::multiplayer;

// A bit of the spawn parameter, just above the eight bits that powerupCreate reads as the kind.
constexpr uint32_t kRestingBit = 1u << 10;
constexpr drune::audio::Sfx kPowerupSound = 109, kSwordToastSound = 170, kChargeToastSound = 75, kPawstarSound = 108;
constexpr uint16_t kPowerupToastFrames = 160, kPawstarToastFrames = 300;
constexpr uint8_t kSwordIcon = 9, kPawstarIcon = 3;
// The toast icon of charge-shot kind k.
constexpr uint8_t kChargeIcons[4] = {4, 6, 7, 5};
constexpr int kToastBytes = 16;

const gfx::GfxData& graphic(uint16_t id) { return gfx::staticGfxData[id]; }
// Usage is recorded per palette, not per graphic, so pictures with the same paletteId share one
// entry.
gfx::PalUsage* usageOf(uint16_t id) { return &gfx::palUsages[graphic(id).paletteId]; }
// Sprite banks start at bit 16 of the mask. Bank 20 is bit 36, which is why the shift must be done
// in 64 bits.
uint64_t exclusionOf(int bank) { return uint64_t{1} << (16 + (bank & 31)); }

// beginCollect enters at -3 and collectStep takes it on from there, so a waiting pickup must have
// a phase below -3.
bool collecting(const Floater& f) { return f.phase >= -3; }

// ---- graphics: the picture's tiles, and its palette while idle or a white bank once taken

void takeGraphics(Floater& f) {
    // Graphic 0 means no picture: nothing is taken, returned or drawn for it.
    if (f.graphic == 0) return;
    pickup::takePictureGraphics(f.sprite, f.graphic, collecting(f));
    prop::copyFrame(f.sprite, f.graphic, prop::graphicFrame(f.anim));
}

void giveGraphics(Floater& f) {
    if (f.graphic != 0) pickup::givePictureGraphics(f.sprite, f.graphic, collecting(f));
}

// The body inset by 3 pixels on each side of the picture and centred on the
// entity; it floats 5 pixels higher, bobbing, unless it rests.
void start(Actor* actor, Floater& f, uint16_t graphicId, uint16_t animId, uint32_t param) {
    f.graphic = graphicId;
    // A pickup with no picture borrows the pawstar's size, so it still has a body that can be
    // touched.
    const gfx::GfxData& g = graphic(graphicId == 0 ? ids::gfxPawstar : graphicId);
    actor->body.w = g.width - 6;
    actor->body.h = g.height - 6;
    prop::centreBody(actor, actor->body.w, actor->body.h);
    if (!(param & kRestingBit)) {
        // Starts 2 pixels off its middle, which gives the hovering motion something to swing from.
        f.bobOffset = 2 * 256;
        actor->body.y -= 5 * 256;
    }
    prop::startAnim(f.anim, animId);
    f.sprite = {prop::shapeBits(g.sizeCode), prop::sizeBits(g.sizeCode), prop::priorityBits(2)};
    // Must come last: it reads the graphic, the animation and the sprite words set above.
    takeGraphics(f);
}

// Taken: the white flash and the rise begin.
void beginCollect(Floater& f) {
    if (f.graphic != 0) {
        // The picture's palette is released before a white bank is taken, since from here on the
        // sprite uses only the white one.
        gfx::releaseObjPal(usageOf(f.graphic));
        const int bank = pickup::takeWhiteBank();
        prop::setBank(f.sprite, bank);
        // Keeps screen fades from recolouring the white bank while the pickup rises.
        fader::fadeExclusions |= exclusionOf(bank);
    }
    // Set after the palette swap: from now on giveGraphics is told that the white bank is the one
    // to return.
    f.phase = -3;
    f.bobVel = 0;
}

// The entity stays taken while the level's collected table keeps its bit.
void markCollected(Actor* actor) {
    // The index comes from the spawn info, the same key canSpawn looks up, so a taken pickup does
    // not spawn again while its entry is set.
    const systems::levels::SpawnInfo* info = prop::spawnInfoOf(actor);
    shard::setShardIndexCollected(info ? shard::getShardIndex(info) : 0);
}

// The first player (0, then 1) that may take it now, or -1.
int taker(const Actor* actor) {
    // Nothing can be taken outside two-player mode or while a script runs.
    if (!systems::world::state.mpMode || systems::cutscene::scriptInProgress()) return -1;
    for (int i = 0; i < 2; ++i)
        if (mps::mplayerIsAffectable(i) && !mps::mplayerIsDead(i) && prop::overlaps(mps::mplayerBody(i), actor->body))
            return i;
    return -1;
}

template <class T>
T& of(Actor* actor) {
    return actorsys::dataOf<T>(actor);
}

// One frame: the removal, the vanish, the motion and, hovering, the taking
// (take(actor, record, player) when a player touches it).
template <class T, void (*take)(Actor*, T&, int)>
void update(Actor* actor) {
    T& f = of<T>(actor);
    // Tested before everything else, and leaves the spawner's disabledCount alone; only a pickup
    // that was collected to the end raises it.
    if (f.flags & kRemoval) {
        actorsys::destroyActor(actor);
        return;
    }
    if (f.phase == pickup::kFinished) {
        if (systems::spawners::Spawner* s = prop::spawnerOf(actor)) ++s->disabledCount;
        actorsys::destroyActor(actor);
        return;
    }
    // Collecting pickups return here, so they can't be taken twice and their turning animation
    // stands still.
    if (collecting(f)) {
        pickup::collectStep(f.phase, f.bobVel, f.bobOffset, f.matrix);
        return;
    }
    // While fallStep reports a fall, both hovering and the touch test are skipped, so a falling
    // pickup can't be taken.
    if (!pickup::fallStep(actor, f.mode, f.velocityY, f.bobVel, f.bobOffset)) {
        pickup::hoverStep(f.bobVel, f.bobOffset);
        const int player = taker(actor);
        if (player >= 0) {
            take(actor, f, player);
            return;
        }
    }
    drune::anims::update(f.anim);
}

template <class T>
void drawFloater(Actor* actor, bool visible) {
    T& f = of<T>(actor);
    if (f.graphic == 0) return;
    const gfx::GfxData& g = graphic(f.graphic);
    const auto& camera = drune::systems::camera::cameraOffset;
    // The body is smaller than the picture, so half the difference is taken off to find the
    // picture's corner: a 32-pixel picture with a 26-pixel body starts 3 pixels further left.
    const int32_t x = (actor->body.x >> 8) - camera.x - (g.width - actor->body.w) / 2;
    const int32_t y = (actor->body.y >> 8) + (f.bobOffset >> 8) - camera.y - (g.height - actor->body.h) / 2;
    // Done even when the picture is not visible, so a frame that starts during a hidden draw of a
    // blinking pawstar is still copied.
    prop::copyFrameWhenStarted(f.sprite, f.graphic, f.anim);
    if (visible) pickup::drawPicture(g, f.sprite.attr0, f.sprite.attr1, f.sprite.attr2, x, y, f.phase, f.matrix);
}

template <class T>
void destroy(Actor* actor) {
    giveGraphics(of<T>(actor));
}

template <class T>
void resume(Actor* actor) {
    takeGraphics(of<T>(actor));
}

bool canSpawn(const systems::levels::SpawnInfo* info) {
    // The collected table is asked first; a pickup already taken is refused whatever its guard
    // says.
    if (shard::isShardIndexCollected(shard::getShardIndex(info))) return false;
    return prop::canSpawnByGuard(info);
}

template <class T>
void setModeOf(Actor* actor, uint8_t mode) {
    T& f = of<T>(actor);
    f.mode = mode;
    // A dropped pickup begins at its body's true height, without the offset left from bobbing.
    if (mode == pickup::pmDropped) f.bobOffset = 0;
}

// ---------------------------------------------------------------- power-ups

using powerup::Powerup;

// This table, kGraphics and kCharges are all indexed by kind, so a new kind needs an entry at the
// same place in each.
constexpr const char* kNames[powerup::kKindCount] = {"pwUnused", "pwSword",    "pwShrink",
                                                     "pwTeleport", "pwObsidian", "pwDrill"};
constexpr uint16_t kGraphics[powerup::kKindCount] = {0,
                                                     ids::gfxPowerupLaserBlade,
                                                     ids::gfxPowerupShrinkRay,
                                                     ids::gfxPowerupWarpBolt,
                                                     ids::gfxPowerupPowerShot,
                                                     ids::gfxPowerupDrill};
// Charge-shot kind and announcement of kinds 2..5.
constexpr struct {
    uint8_t chargeKind;
    uint16_t text;
} kCharges[powerup::kKindCount] = {{},
                                   {},
                                   {mplayer::ckShrinkRay, txtCmShrink},
                                   {mplayer::ckWarpBolt, txtCmTeleport},
                                   {mplayer::ckPowerShot, txtCmObsidian},
                                   {mplayer::ckDrill, txtCmDrill}};

const char* powerupName() { return "Powerup"; }

void powerupCreate(Actor* actor, uint32_t param) {
    Powerup& p = actorsys::startData<Powerup>(actor);
    // The kind is in bits 2 to 9 of the parameter: 20 >> 2 gives 5, the drill.
    p.powerupKind = static_cast<uint8_t>(param >> 2 & 0xFF);
    start(actor, p, powerup::graphicOf(p.powerupKind), powerup::getAnimId(p.powerupKind != 0), param);
}

void takePowerup(Actor* actor, Powerup& p, int player) {
    // Collecting begins before the reward is applied, so the phase has already changed when
    // control returns to update.
    beginCollect(p);
    powerup::applyPowerup(mplayer::mplayers[player], p.powerupKind, true);
    markCollected(actor);
}

void powerupDraw(Actor* actor) { drawFloater<Powerup>(actor, true); }

void giveChargeShot(mplayer::MPlayer& p, uint8_t chargeKind, uint16_t text, bool announce) {
    if (announce) {
        toasts::showToast(kPowerupToastFrames, drune::translations::getText(text), false, toasts::kTagWeaponMode,
                          kChargeIcons[chargeKind & 3]);
        drune::audio::playSound(kChargeToastSound, 2048);
    }
    // Charge shots and the sword exclude each other, so the sword bit goes.
    p.powerFlags &= static_cast<uint8_t>(~mplayer::pwSword);
    p.chargeKind = chargeKind;
    // Assigned and not added, so the new kind replaces those owned before. pageFor relies on
    // finding a single bit here.
    p.chargeKindsOwned = static_cast<uint8_t>(1u << chargeKind);
    // Called after the kind fields are set, so the refresh sees the new weapon.
    mchargeshot::refreshChargeShot(p);
}

// ---------------------------------------------------------------- pawstars

using pawstar::Pawstar;

const char* pawstarName() { return "Pawstar"; }

void pawstarCreate(Actor* actor, uint32_t param) {
    Pawstar& s = actorsys::startData<Pawstar>(actor);
    // Nine bits from bit 2 up: a parameter of 44 gives number 11.
    s.number = param >> 2 & 0x1FF;
    // Looked up at creation, before this pickup can be taken, so the flag tells of an earlier find
    // and not of this one.
    if (missions::pawstarFound(static_cast<int64_t>(missions::currentMissionId), s.number)) s.flags |= kFoundBefore;
    start(actor, s, ids::gfxPawstar, ids::animPawstarTurn, param);
}

void takePawstar(Actor* actor, Pawstar& s, int) {
    beginCollect(s);
    drune::audio::playSound(kPawstarSound, 1024, 256, 128);
    const auto mission = static_cast<int64_t>(missions::currentMissionId);
    // Marked before the count is made below, so the toast's number includes this pawstar.
    missions::markPawstarFound(mission, s.number);
    // A mission id outside the table gives a total of 0 instead of reading past missionData.
    const int64_t total = mission >= 0 && mission < missions::kMissionCount ? missions::missionData[mission].pawstarCount : 0;
    // If the allocation fails, only the toast is lost; the pawstar is already marked as found.
    if (char* text = static_cast<char*>(std::calloc(kToastBytes, 1))) {
        pawstar::formatCount(text, kToastBytes, missions::countPawstarsFound(mission), total);
        toasts::showToast(kPawstarToastFrames, text, true, toasts::kTagOneOff, kPawstarIcon);
    }
    markCollected(actor);
}

// One found in an earlier run blinks while it waits: drawn every other frame.
void pawstarDraw(Actor* actor) {
    Pawstar& s = of<Pawstar>(actor);
    bool visible = true;
    // The counter moves only while waiting, and even values are drawn. Once taken, the pawstar is
    // drawn on each frame, so the collecting motion does not blink.
    if ((s.flags & kFoundBefore) && s.phase == pickup::kIdle) visible = (s.drawCounter++ & 1) == 0;
    drawFloater<Pawstar>(actor, visible);
}

}  // namespace

constexpr ActorImpl PowerupImpl = {
    .getName = powerupName,
    .create = powerupCreate,
    .destroy = destroy<Powerup>,
    .update = update<Powerup, takePowerup>,
    .draw = powerupDraw,
    .suspend = destroy<Powerup>,
    .resume = resume<Powerup>,
    .canSpawn = canSpawn,
};

constexpr ActorImpl PawstarImpl = {
    .getName = pawstarName,
    .create = pawstarCreate,
    .destroy = destroy<Pawstar>,
    .update = update<Pawstar, takePawstar>,
    .draw = pawstarDraw,
    .suspend = destroy<Pawstar>,
    .resume = resume<Pawstar>,
    .canSpawn = canSpawn,
};

namespace powerup {

// Kinds past the end of the table give an empty name, and graphicOf gives 0 for them, which is
// treated as no picture.
const char* nameOf(uint8_t kind) { return kind < kKindCount ? kNames[kind] : ""; }
uint16_t graphicOf(uint8_t kind) { return kind < kKindCount ? kGraphics[kind] : 0; }
uint16_t getAnimId(bool kindPresent) { return kindPresent ? ids::animPowerupTurn : ids::animPawstarTurn; }

// Gives a player the weapon of a kind, replacing the current one. The sword is handled here and
// the charge kinds by giveChargeShot; announce governs the toast and its sound, while the pickup
// sound plays either way.
void applyPowerup(mplayer::MPlayer& p, uint8_t kind, bool announce) {
    korri::logf("%s%s%s%ld", "Giving powerup ", nameOf(kind), " to player ", static_cast<long>(p.id));
    if (kind == pwSword) {
        drune::audio::playSound(kPowerupSound, 1024, 256, 128);
        if (announce) {
            toasts::showToast(kPowerupToastFrames, drune::translations::getText(txtPkSword), false,
                              toasts::kTagWeaponMode, kSwordIcon);
            drune::audio::playSound(kSwordToastSound, 2048);
        }
        // The sword takes away all charge kinds, as a charge shot takes away the sword. The
        // refresh follows so that it sees none owned.
        p.chargeKindsOwned = 0;
        mchargeshot::refreshChargeShot(p);
        p.powerFlags |= mplayer::pwSword;
        return;
    }
    // The sword has returned above, so only kinds 2 to 5 pass. Kind 0 and values beyond the table
    // are logged and change nothing.
    if (kind < pwShrink || kind >= kKindCount) return;
    drune::audio::playSound(kPowerupSound, 1024, 256, 128);
    giveChargeShot(p, kCharges[kind].chargeKind, kCharges[kind].text, announce);
}

void setMode(Actor* actor, uint8_t mode) { setModeOf<Powerup>(actor, mode); }
bool isCollecting(const Actor* actor) {
    // The const_cast is there only because dataOf is given a non-const actor; the record is just
    // read.
    return collecting(actorsys::dataOf<Powerup>(const_cast<Actor*>(actor)));
}
bool isCollectable(const Actor* actor) {
    const Powerup& p = actorsys::dataOf<Powerup>(const_cast<Actor*>(actor));
    // A pickup flagged for removal still exists until its next update, so the flag is checked
    // along with the phase.
    return p.phase == pickup::kIdle && !(p.flags & kRemoval);
}

}  // namespace powerup

namespace pawstar {

void setMode(Actor* actor, uint8_t mode) { setModeOf<Pawstar>(actor, mode); }
bool isCollecting(const Actor* actor) {
    return collecting(actorsys::dataOf<Pawstar>(const_cast<Actor*>(actor)));
}
bool isCollectable(const Actor* actor) {
    const Pawstar& s = actorsys::dataOf<Pawstar>(const_cast<Actor*>(actor));
    return s.phase == pickup::kIdle && !(s.flags & kRemoval);
}

void formatCount(char* out, int capacity, int64_t found, int64_t total) {
    // Both counts are narrowed to int to match %d; 3 found of 12 gives "3/12".
    korri::posprintf::format(out, static_cast<std::size_t>(capacity), "%d/%d", static_cast<int>(found),
                             static_cast<int>(total));
}

}  // namespace pawstar

}  // namespace actors::multiplayer
