/*
 * Implements two actors that share their drawing and collect animation: an item lying in the level
 * and a picture that flies to a target and is deposited there. The item falls, bounces and hovers
 * until the player touches it, then turns white, stretches away and, unless it is collect-only,
 * opens a popup whose callback finishes the job. The deposited picture ends its flight with the
 * same flash. One counter drives both: below -3 the picture is whole, from -3 it is white, from 0
 * it stretches until kFinished. That counter also decides whether a shared palette or a private
 * white bank is held, so counter and bank have to change together.
 */
#include "actors/pickup.h"

#include <algorithm>

#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "pickups.h"
#include "savedata.h"
#include "systems/cutscene.h"
#include "systems/overlay.h"
#include "systems/player.h"
#include "systems/playerinput.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace actors::pickup {

constinit State state;

namespace {

namespace actorsys = systems::actors;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace pm = korri::kit::pal_manager;
namespace fader = drune::systems::fader;

// The kind fills bits 2 to 9 of the spawn parameter and the draw priority bits 13 and 14. A group
// item of kind 5 with priority 2 is 20 + 4096 + 16384 = 20500.
constexpr uint32_t kRestingBit = 1u << 10, kCollectOnlyBit = 1u << 11, kGroupItemBit = 1u << 12;
constexpr uint8_t kCollectOnly = 1, kForced = 2;
constexpr uint8_t kDepositedLayer = 110;
constexpr int32_t kWhite = 0x7FFF;
constexpr int32_t kDarkAmount = 153, kDarkSpeed = 19;
constexpr int32_t kBounceSound = 83, kDepositSound = 116;
constexpr int kAffineCount = 58;

uint8_t kindOf(uint32_t param) { return static_cast<uint8_t>(param >> 2 & 255); }
// One bit per kind, eight to a byte: kind 13 is bit 5 of byte 1. The kind has to be checked
// against kKindCount before it comes here.
bool received(uint8_t kind) { return savedata::sav.pickupHave[kind >> 3] >> (kind & 7) & 1; }

// A group item stands for the first kind of its group not yet received.
uint8_t standIn(uint8_t kind) {
    if (!received(kind)) return kind;
    const auto& g = pickups::pickupGroups[pickups::groupOf(kind) % pickups::kGroupCount];
    // With a group of kinds 4 to 7 of which 4 and 5 are received, an item made as 5 becomes 6. If
    // the whole group is received it keeps its own kind.
    for (int k = g.first; k <= g.last; ++k)
        if (!received(static_cast<uint8_t>(k))) return static_cast<uint8_t>(k);
    return kind;
}

// The kinds' record gives the sprite and its animation (the frog apple for
// the fruit in the second character's missions).
uint16_t graphicOf(uint8_t kind) { return pickups::spriteOf(kind); }
uint16_t animOf(uint8_t kind) { return pickups::animOf(kind); }

const gfx::GfxData& graphic(uint16_t id) { return gfx::staticGfxData[id]; }

// The body is the picture inset by 3 pixels on each side.
void placeBody(Actor* actor, uint16_t id) {
    const gfx::GfxData& g = graphic(id);
    actor->body.w = g.width - 6;
    actor->body.h = g.height - 6;
    // The position comes in as the picture's centre and leaves as the body's corner. A picture 16
    // wide gives a body 10 wide, moved left by 5 pixels.
    actor->body.x += (6 - g.width) / 2 * 256;
    actor->body.y += (6 - g.height) / 2 * 256;
}

// The mask's bits for object banks start at 16, so bank 3 is bit 19.
uint64_t exclusionOf(int bank) { return uint64_t{1} << (16 + (bank & 31)); }

// The collect animation's matrix of stretching step p (0..5): the picture
// narrows to a sliver and stretches up.
void stretch(int32_t (&m)[4], int64_t p) {
    // The matrix holds inverse scales in 8.8, so larger numbers shrink. Step 0 gives 384 and 224,
    // two thirds of the width and slightly taller; step 5 gives 4352 and 64, a seventeenth of the
    // width and four times the height.
    m[0] = (256 << p) / 2 + 256;
    m[1] = m[2] = 0;
    m[3] = 256 - static_cast<int32_t>((p + 1) * 256 / 8);
}

// ---------------------------------------------------------------- the item

PickupItem& item(Actor* a) { return actorsys::dataOf<PickupItem>(a); }
// Also true once the phase is kFinished, as the white bank is held until the actor is destroyed.
bool collecting(const PickupItem& p) { return p.phase >= -3; }

void takeGraphics(PickupItem& p) { takePictureGraphics(p.sprite, p.graphic, collecting(p)); }
void giveGraphics(PickupItem& p) { givePictureGraphics(p.sprite, p.graphic, collecting(p)); }

const char* itemName() { return "PickupItem"; }

bool itemCanSpawn(const systems::levels::SpawnInfo* info) {
    const uint8_t k = kindOf(info->spawnParam);
    // Comes before anything that looks the kind up in the received bits or the group table.
    if (k >= kKindCount) {
        korri::logf("PickupItem at (%lld, %lld) is of kind %u; the kinds are 0 to 123. It is not made.",
                    static_cast<long long>(info->x), static_cast<long long>(info->y), static_cast<unsigned>(k));
        return false;
    }
    if (!(info->spawnParam & kGroupItemBit)) {
        if (received(k)) return false;
    } else {
        const auto& g = pickups::pickupGroups[pickups::groupOf(k) % pickups::kGroupCount];
        const int size = g.last < g.first ? 0 : g.last - g.first + 1;
        int have = 0;
        for (int j = g.first; j <= g.last; ++j) have += received(static_cast<uint8_t>(j));
        // A group item stays away once its whole group is received. An empty group has size 0 and
        // none received, so it is not made either.
        if (have == size) return false;
    }
    return prop::canSpawnByGuard(info);
}

void itemCreate(Actor* actor, uint32_t param) {
    PickupItem& p = actorsys::startData<PickupItem>(actor);
    uint8_t k = kindOf(param);
    if (k >= kKindCount) {
        // Made by a creature without the spawner's check: gone at once.
        korri::logf("PickupItem of kind %u made; it is taken away.", static_cast<unsigned>(k));
        // Pictures are still taken below and given back on destroy, so a valid kind is needed even
        // for the one tick this actor lasts.
        k = 0;
        p.flags = kForced;
        actor->flags |= actorsys::afNotObstacle;
    } else if (param & kGroupItemBit) {
        // Settled once at creation; receiving other kinds later does not change an item that is
        // already out.
        k = standIn(k);
    }
    p.pickupKind = k;
    p.graphic = graphicOf(k);
    placeBody(actor, p.graphic);
    if (!(param & kRestingBit)) {
        p.bobOffset = 512;
        // An item not placed as resting is lifted 5 pixels, with its picture starting 2 pixels
        // below the body as the hover's first offset.
        actor->body.y -= 1280;
    }
    if (param & kCollectOnlyBit) p.flags |= kCollectOnly;
    prop::startAnim(p.anim, animOf(k));
    const gfx::GfxData& g = graphic(p.graphic);
    p.sprite = {prop::shapeBits(g.sizeCode), prop::sizeBits(g.sizeCode), prop::priorityBits(param >> 13 & 3)};
    // Needs the sprite words from the line before, since it writes the tile and bank into them.
    takeGraphics(p);
    prop::copyFrame(p.sprite, p.graphic, prop::graphicFrame(p.anim));  // in case it is taken before its first tick
}

void itemDestroy(Actor* actor) { giveGraphics(item(actor)); }

// The player takes the item: a white bank of its own, the collect
// animation, and (unless it only runs its collect procedure) the player
// held still and the backgrounds darkened under it.
void take(PickupItem& p) {
    // The shared palette goes back while the phase still says it is held. From the change to -3
    // on, giveGraphics frees the white bank instead, so leaving out either step would unbalance
    // the palettes.
    gfx::releaseObjPal(&gfx::palUsages[graphic(p.graphic).paletteId]);
    const int bank = takeWhiteBank();
    p.phase = -3;
    p.bobVel = 0;
    prop::setBank(p.sprite, bank);
    // A collect-only item takes effect at once and leaves the locks and the darkening alone,
    // because no popup will come to undo them.
    if (p.flags & kCollectOnly) {
        pickups::collect(p.pickupKind);
        return;
    }
    // Both locks are counters, and onItemPopupComplete takes one off each. A change to one place
    // needs the same change in the other.
    ++systems::playerinput::inputLock;
    ++systems::player::state.invincibilityLock;
    fader::darkenBgs(kDarkAmount, kDarkSpeed);
    // Keeps the white bank out of the fade, so the item stays bright over the darkened
    // backgrounds.
    fader::fadeExclusions |= exclusionOf(bank);
}

bool touched(Actor* actor) {
    namespace player = systems::player;
    // An item cannot be taken while a script runs, while the player is dead or while the player
    // cannot be affected.
    return player::isAffectable() && player::state.mode != player::pmDead && !systems::cutscene::scriptInProgress() &&
           prop::overlaps(player::state.body, actor->body);
}

void itemUpdate(Actor* actor) {
    PickupItem& p = item(actor);
    if (p.flags & kForced) {
        actorsys::destroyActor(actor);
        return;
    }
    // Tested before the collecting phases, because kFinished is also at least -3 and would
    // otherwise be stepped on for ever.
    if (p.phase == kFinished) {
        if (!(p.flags & kCollectOnly)) {
            savedata::addPickup(p.pickupKind);
            // The popup's callback receives no item, and this actor is destroyed below, so the
            // kind is kept outside it.
            gift = p.pickupKind;
            systems::overlay::showItemPopup(p.pickupKind, onItemPopupComplete);
        }
        // The record makes nothing more while the level stays open.
        for (int64_t i = 0; i < systems::spawners::spawnerCount(); ++i)
            if (actor->backRef == &systems::spawners::spawners[i].actor) ++systems::spawners::spawners[i].disabledCount;
        actorsys::destroyActor(actor);
        return;
    }
    if (p.phase >= -3) {
        collectStep(p.phase, p.bobVel, p.bobOffset, p.matrix);
        return;
    }
    // While the item falls or bounces it neither hovers nor can be touched; both start once it
    // rests.
    if (!fallStep(actor, p.mode, p.velocity.y, p.bobVel, p.bobOffset)) {
        hoverStep(p.bobVel, p.bobOffset);
        if (touched(actor)) {
            take(p);
            // Returns before the animation is advanced, and the collecting branch does not advance
            // it either, so the picture holds its frame through the flash.
            return;
        }
    }
    drune::anims::update(p.anim);
}

void itemDraw(Actor* actor) {
    PickupItem& p = item(actor);
    const gfx::GfxData& g = graphic(p.graphic);
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t x = (actor->body.x >> 8) - camera.x - (g.width - actor->body.w) / 2;
    // The bob moves the picture and not the body, so the area the player has to touch stays still.
    const int32_t y = (actor->body.y >> 8) - camera.y - (g.height - actor->body.h) / 2 + (p.bobOffset >> 8);
    prop::copyFrameWhenStarted(p.sprite, p.graphic, p.anim);
    drawPicture(g, p.sprite.attr0, p.sprite.attr1, p.sprite.attr2, x, y, p.phase, p.matrix);
}

void itemSuspend(Actor* actor) { giveGraphics(item(actor)); }

void itemResume(Actor* actor) {
    PickupItem& p = item(actor);
    takeGraphics(p);
    // The tiles are newly allocated and drawing copies a frame only when one starts, so without
    // this copy the old contents would show until the next frame.
    prop::copyFrame(p.sprite, p.graphic, prop::graphicFrame(p.anim));
}

// ---------------------------------------------------------------- the deposited item

DepositedPickup& deposited(Actor* a) { return actorsys::dataOf<DepositedPickup>(a); }

int tileOf(const DepositedPickup& d) { return static_cast<int>(d.spriteWord >> 6 & 0x7FF); }
int bankOf(const DepositedPickup& d) { return static_cast<int>(d.spriteWord & 63); }
void setWord(DepositedPickup& d, int tile, int bank) {
    // The bank takes bits 0 to 5 and the tile bits 6 to 16: tile 100 with bank 3 is 6403.
    d.spriteWord = static_cast<uint32_t>(bank & 63) | static_cast<uint32_t>(tile & 0x7FF) << 6;
}
uint16_t graphicOf(const DepositedPickup& d) { return graphicOf(d.pickupKind); }
bool flashing(const DepositedPickup& d) { return d.state >= -3; }

void takeGraphics(DepositedPickup& d) {
    const gfx::GfxData& g = graphic(graphicOf(d));
    const int tile = tiles::allocObjTiles(g.frameSize / 8, 0);
    int bank;
    if (flashing(d)) {
        bank = takeWhiteBank();
        fader::fadeExclusions |= exclusionOf(bank);
    } else {
        bank = gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g));
    }
    setWord(d, tile, bank);
}

void giveGraphics(DepositedPickup& d) {
    tiles::freeObjTiles(tileOf(d));
    if (flashing(d)) {
        fader::fadeExclusions &= ~exclusionOf(bankOf(d));
        pm::freeObjPal(bankOf(d));
    } else {
        gfx::releaseObjPal(&gfx::palUsages[graphic(graphicOf(d)).paletteId]);
    }
}

void copyFrame(const DepositedPickup& d) {
    const gfx::GfxData& g = graphic(graphicOf(d));
    const uint16_t frame = prop::graphicFrame(d.anim);
    if (frame < g.frameCount) korri::utils::memcpy32(tiles::objTileMem(tileOf(d)), gfx::frameWords(g, frame), g.frameSize);
}

const char* depositedName() { return "DepositedPickup"; }

void depositedCreate(Actor* actor, uint32_t param) {
    DepositedPickup& d = actorsys::startData<DepositedPickup>(actor);
    actor->layer = kDepositedLayer;
    d.pickupKind = kindOf(param);
    if (d.pickupKind >= kKindCount) d.pickupKind = 0;
    // Both are centres, so they are read before placeBody moves the position to the body's corner.
    d.start = d.target = {actor->body.x, actor->body.y};
    placeBody(actor, graphicOf(d));
    prop::startAnim(d.anim, animOf(d.pickupKind));
    takeGraphics(d);
    copyFrame(d);
}

void depositedDestroy(Actor* actor) { giveGraphics(deposited(actor)); }

void depositedUpdate(Actor* actor) {
    DepositedPickup& d = deposited(actor);
    if (d.state == kFinished) {
        // Without removeWhenDeposited the actor stays in this state, and its maker can go on
        // asking isDeposited.
        if (d.removeWhenDeposited) actorsys::destroyActor(actor);
        return;
    }
    if (d.state >= 0) {
        stretch(d.matrix, d.state);
        ++d.state;
        // The upward speed grows by 43 each step, so after nine steps the picture is 43 * 45 =
        // 1935, about 7.5 pixels, higher.
        d.hopVel = static_cast<int16_t>(d.hopVel - 43);
        d.hopOffset = static_cast<int16_t>(d.hopOffset + d.hopVel);
        return;
    }
    if (d.state >= -3) {
        ++d.state;
        d.hopVel = static_cast<int16_t>(d.hopVel - 43);
        d.hopOffset = static_cast<int16_t>(d.hopOffset + d.hopVel);
        return;
    }
    const int32_t cx = actor->body.x + actor->body.w * 128, cy = actor->body.y + actor->body.h * 128;
    // An exact comparison, which works because the last flight step lands on the target itself.
    if (cx == d.target.x && cy == d.target.y) {
        // The same exchange as in take: the shared palette is released before the state says the
        // white bank is held. The tiles are kept, and only the bank part of the word changes.
        gfx::releaseObjPal(&gfx::palUsages[graphic(graphicOf(d)).paletteId]);
        const int bank = takeWhiteBank();
        setWord(d, tileOf(d), bank);
        d.hopVel = 0;
        d.state = -3;
        fader::fadeExclusions |= exclusionOf(bank);
        drune::audio::playSound(kDepositSound, 1024, 256, 128);
        return;
    }
    if (d.hopOffset <= 0) {  // one hop of 22 frames, about 14 px high
        d.hopVel = static_cast<int16_t>(d.hopVel + 64);
        d.hopOffset = static_cast<int16_t>(d.hopOffset + d.hopVel);
    }
    // Steps of 14 reach 252 after 18 frames and are cut to 256 on the 19th. Without the limit the
    // picture would pass its target and the arrival test would fail.
    d.progress = static_cast<int16_t>(std::min(d.progress + 14, 256));
    // From 100 to 200 pixels with progress 126 the offset is 25600 * 126 >> 8 = 12600, about 49
    // pixels. Half the body is then taken off, since start and target are centres.
    actor->body.x = d.start.x + static_cast<int32_t>((int64_t{d.target.x} - d.start.x) * d.progress >> 8) -
                    actor->body.w / 2 * 256;
    actor->body.y = d.start.y + static_cast<int32_t>((int64_t{d.target.y} - d.start.y) * d.progress >> 8) -
                    actor->body.h / 2 * 256;
    drune::anims::update(d.anim);
}

void depositedDraw(Actor* actor) {
    DepositedPickup& d = deposited(actor);
    const uint16_t id = graphicOf(d);
    const gfx::GfxData& g = graphic(id);
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t x = (actor->body.x >> 8) - camera.x - (g.width - actor->body.w) / 2;
    const int32_t y = (actor->body.y >> 8) - camera.y - (g.height - actor->body.h) / 2 + (d.hopOffset >> 8);
    if (d.anim.anim && drune::anims::frameStarts(d.anim)) copyFrame(d);
    const uint32_t attr2 = static_cast<uint32_t>(tileOf(d)) | prop::priorityBits(2) | static_cast<uint32_t>(bankOf(d)) << 16;
    drawPicture(g, prop::shapeBits(g.sizeCode), prop::sizeBits(g.sizeCode), attr2, x, y, d.state, d.matrix);
}

void depositedSuspend(Actor* actor) { giveGraphics(deposited(actor)); }
void depositedResume(Actor* actor) {
    takeGraphics(deposited(actor));
    // The tiles just taken are new, so the current frame has to be copied into them.
    copyFrame(deposited(actor));
}

}  // namespace

constexpr ActorImpl PickupItemImpl = {
    .getName = itemName,
    .create = itemCreate,
    .destroy = itemDestroy,
    .update = itemUpdate,
    .draw = itemDraw,
    .suspend = itemSuspend,
    .resume = itemResume,
    .canSpawn = itemCanSpawn,
};

constexpr ActorImpl DepositedPickupImpl = {
    .getName = depositedName,
    .create = depositedCreate,
    .destroy = depositedDestroy,
    .update = depositedUpdate,
    .draw = depositedDraw,
    .suspend = depositedSuspend,
    .resume = depositedResume,
};

int takeWhiteBank() {
    const int bank = pm::allocObjPal();
    // All 16 colours become white, which turns any picture using the bank into a white silhouette.
    // The bank belongs to the caller and goes back through freeObjPal, not through the shared
    // palettes' release.
    std::fill(pm::colorBuf + pm::kObjPalBase + bank * 16, pm::colorBuf + pm::kObjPalBase + bank * 16 + 16,
              static_cast<uint16_t>(kWhite));
    return bank;
}

void takePictureGraphics(prop::SpriteWords& sprite, uint16_t graphicId, bool collecting) {
    const gfx::GfxData& g = graphic(graphicId);
    prop::setTile(sprite, tiles::allocObjTiles(g.frameSize / 8, 0));
    // The flag has to describe the item's present phase, so that an item suspended during its
    // flash comes back white.
    if (collecting) {
        const int bank = takeWhiteBank();
        prop::setBank(sprite, bank);
        fader::fadeExclusions |= exclusionOf(bank);
    } else {
        prop::setBank(sprite, gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g),
                                                 gfx::colourCountOf(g)));
    }
}

void givePictureGraphics(const prop::SpriteWords& sprite, uint16_t graphicId, bool collecting) {
    tiles::freeObjTiles(prop::tileOf(sprite));
    // The flag chooses how the bank is returned and has to match how it was taken. The exclusion
    // bit is cleared too, or the bank's next owner would be left out of fades.
    if (collecting) {
        fader::fadeExclusions &= ~exclusionOf(prop::bankOf(sprite));
        pm::freeObjPal(prop::bankOf(sprite));
    } else {
        gfx::releaseObjPal(&gfx::palUsages[graphic(graphicId).paletteId]);
    }
}

void collectStep(int64_t& phase, int32_t& bobVel, int32_t& bobOffset, int32_t (&matrix)[4]) {
    // The matrix is made before the phase is counted up, and drawPicture uses it from phase 1, so
    // step 0's matrix shows at phase 1.
    if (phase >= 0) stretch(matrix, phase);
    ++phase;
    bobVel -= 43;
    bobOffset += bobVel;
}

bool fallStep(Actor* actor, uint8_t& mode, int32_t& velocityY, int32_t& bobVel, int32_t& bobOffset) {
    switch (mode) {
        case pmDropped: {
            // Gains an eighth of a pixel per frame each frame, up to 6 pixels per frame.
            velocityY = std::min(velocityY + 32, 1536);
            const auto met = systems::world::moveY(actor->body, velocityY, 3);
            // The speed test keeps an item thrown upwards from bouncing off what it meets on the
            // way up.
            if ((met & 3) && velocityY > 0) {
                mode = pmBouncing;
                velocityY = -832;
                drune::audio::playSound(kBounceSound, 2048, 256, 128);
            }
            return true;
        }
        case pmBouncing:
            // No floor is tested during the bounce; speed alone ends it. From -832 in steps of 64
            // it reaches 320 after 18 frames, about 16 pixels above where the item landed, so it
            // comes to rest in the air.
            velocityY += 64;
            actor->body.y += velocityY;
            if (velocityY >= 320) {
                // The body drops 2 pixels while the offset raises the picture by the same 2, so
                // nothing jumps on screen and the hover starts from its upper side.
                actor->body.y += 512;
                mode = pmResting;
                bobVel = 0;
                bobOffset = -512;
                velocityY = 0;
            }
            return true;
        default: return false;
    }
}

void drawPicture(const gfx::GfxData& g, uint32_t attr0, uint32_t attr1, uint32_t attr2, int32_t x, int32_t y,
                 int64_t phase, const int32_t (&m)[4]) {
    if (prop::offScreen(x, y, g.width, g.height)) return;
    // If the matrices have run out, the picture is drawn unstretched rather than left out.
    if (phase >= 1 && drune::objs::objAffCount < kAffineCount) {
        const int64_t index = drune::objs::objAffAlloc();
        OBJ_AFFINE& a = korri::kit::affineMem()[index];
        a.pa = m[0];
        a.pb = m[1];
        a.pc = m[2];
        a.pd = m[3];
        attr0 |= 0x300;
        attr1 |= static_cast<uint32_t>(index & 63) << 8;
        // The sprite's box is now twice the size, so it moves back by half a picture to keep the
        // same centre.
        x -= g.width / 2;
        y -= g.height / 2;
    }
    // From phase 2 two copies drift apart to lengthen the streak: a picture 16 high at phase 3
    // gives a distance of 8, drawn 4 above and 4 below.
    const int32_t d = phase >= 2 ? static_cast<int32_t>(g.height / 4 * (phase - 1)) : 0;
    const int count = phase >= 2 ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        const int32_t sy = y - d / 2 + i * d;
        // With no sprite left, the remaining copies are dropped for this frame.
        if (drune::objs::objNum <= 0) return;
        OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
        e.attr0 = attr0 | static_cast<uint32_t>(static_cast<uint16_t>(sy)) << 16;
        e.attr1 = attr1 | static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16;
        e.attr2 = attr2;
    }
}

void setMode(Actor* a, uint8_t mode) {
    PickupItem& p = item(a);
    p.mode = mode;
    if (mode == pmDropped) p.bobVel = 0;
}

bool isCollecting(Actor* a) { return item(a).phase >= -3; }

// False as well for an item marked to go, which still exists until its next update.
bool isCollectable(Actor* a) { return item(a).phase < -3 && !(item(a).flags & kForced); }

void forceDestroy(Actor* a) {
    item(a).flags |= kForced;
    // The item is only marked here; its next update destroys it, which also gives back its tiles
    // and palette. Until then it no longer counts as an obstacle.
    a->flags |= actorsys::afNotObstacle;
}

bool isDeposited(Actor* a) { return deposited(a).state == kFinished; }

void onItemPopupComplete() {
    // Undoes what take set up, then runs the collect procedure once the player is free again.
    // Collect-only items ran theirs in take and do not come here.
    --systems::playerinput::inputLock;
    --systems::player::state.invincibilityLock;
    fader::undarkenBgs(kDarkSpeed);
    pickups::collect(gift);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(563, actors_pickup, moduleInit)
WENDLE_MODULE_STATE(actors_pickup, state)

}  // namespace actors::pickup
