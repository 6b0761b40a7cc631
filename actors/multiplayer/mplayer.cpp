// The two players' records: the system, the placement when a level opens,
// the ability sets and equipment, the operations other code calls on one
// player, and the two-player checkpoint.
#include "actors/multiplayer/mplayer.h"

#include <algorithm>

#include "actors/multiplayer/mcamera.h"
#include "actors/multiplayer/mchargeshot.h"
#include "actors/multiplayer/mplayer_links.h"
#include "actors/multiplayer/mplayer_frame.h"
#include "actors/shard/checkpointmemory.h"
#include "actors/shard/shard.h"
#include "drune/systems/rumbler.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/platform.h"
#include "korri/modules.h"
#include "savedata.h"
#include "systems/barkfx.h"
#include "systems/player/anyplayer.h"
#include "systems/player/links.h"
#include "systems/playerinput.h"
#include "systems/playerpalettes.h"
#include "systems/world.h"

namespace actors::multiplayer::mplayer {

// The header's mplayers, mplayerSys and checkpointData are references into this object, so it must
// be reset by assignment, as moduleInit does.
constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace player = systems::player;
namespace palettes = systems::playerpalettes;
using systems::levels::SpawnInfo;

constexpr uint16_t kShieldPalette = 27;
constexpr int kSpriteTiles = 16;
constexpr uint32_t kSize32 = 0x8000;
constexpr uint32_t kPriority2 = 0x1000;

// init acquires and closed releases through this same lookup, so both act on one usage entry as
// long as the player's id stays the same in between.
gfx::PalUsage& paletteUsage(int64_t id) {
    return gfx::palUsages[gfx::staticGfxData[paletteGraphic(id)].paletteId];
}

// Takes the colours of the first graphic that uses the shield palette; if none does, graphic 0's
// colours stand in.
const uint16_t* shieldColours() {
    for (std::size_t i = 0; i < gfx::staticGfxCount; ++i)
        if (gfx::staticGfxData[i].paletteId == kShieldPalette) return gfx::paletteColours(gfx::staticGfxData[i]);
    return gfx::paletteColours(gfx::staticGfxData[0]);
}

// A bank is 16 colours, so bank 3 starts 48 entries after the first sprite colour.
uint16_t* bankColours(int bank) { return &korri::kit::pal_manager::colorBuf[korri::kit::pal_manager::kObjPalBase + bank * 16]; }

bool small(const MPlayer& p) { return static_cast<bool>(p.mdodarov); }

// Handed to player::setState as a callback, which knows only the base state. The cast is valid
// because setState below passes in an MPlayer.
void gunGone(player::State& s) {
    MPlayer& p = static_cast<MPlayer&>(s);
    mchargeshot::cancelChargeShot(p);
    mchargeshot::hideDrill(p);
}

// The body's top-left for a point the body stands centred on, feet 16
// pixels below it.
Vec2f standingAt(const MPlayer& p, Vec2i point) {
    // Pixels become 24.8 here. For a point at y 100 and a body 20 high, the feet are at 116 and
    // the top is at 96, stored as 24576.
    return {(point.x - p.body.w / 2) * 256, (point.y + 16 - p.body.h) * 256};
}

// Reads the start's parameter bits: bit 0 faces left, bit 2 starts shrunk, bits 4 to 6 are the
// ability set, and the higher bits go to giveSpawnPowerups. For example, 0x95 gives a left-facing,
// shrunk player with set 1 and, from 0x80, the sword.
void placeAtStart(MPlayer& p, const SpawnInfo& s, int32_t levelId) {
    setState(p, (s.spawnParam >> 4) & 7);
    p.body.x = static_cast<int32_t>((s.x - p.body.w / 2) * 256);
    // The body is centred on the start and then raised by 768, which is 3 pixels in 24.8.
    p.body.y = static_cast<int32_t>((s.y - p.body.h / 2) * 256 - 768);
    p.spawnLevel = levelId;
    p.hflip = (s.spawnParam & 1) != 0;
    p.spawnMini = (s.spawnParam & 4) != 0;
    giveSpawnPowerups(p, s.spawnParam);
}

// A checkpoint of kind 0 keeps only level point numbers, so position and facing are looked up in
// the level now. Kind 1 keeps pixel positions and one facing shared by both players.
void placeAtCheckpoint(MPlayer& p, int i) {
    const MCheckpointData& c = checkpointData;
    setState(p, c.states[i]);
    p.powerFlags = c.powerFlags[i];
    p.chargeKindsOwned = c.chargeKindsOwned[i];
    if (c.kind == 0) {
        const player::links::LevelPoint point = player::links::levelPoint(c.points[i].x);
        const Vec2f at = standingAt(p, point.position);
        p.body.x = at.x;
        p.body.y = at.y;
        p.hflip = point.direction == 255;
    } else {
        const Vec2f at = standingAt(p, c.points[i]);
        p.body.x = at.x;
        p.body.y = at.y;
        p.hflip = c.facing == -1;
    }
}

// The id and spawn mode are set in every case. With no start, or a mode not listed, the position
// and facing stay as the record has them.
void place(MPlayer& p, int i, const SpawnInfo* start, int32_t levelId, uint8_t spawnMode) {
    p.id = i;
    p.spawnMode = spawnMode;
    switch (spawnMode) {
        case player::smLevelStart:
            if (start) placeAtStart(p, *start, levelId);
            break;
        case player::smScripted:
            p.body.x = p.scriptedSpawnPos.x;
            p.body.y = p.scriptedSpawnPos.y;
            p.hflip = p.scriptedSpawnHFlip;
            break;
        case player::smAltar:
            setStateAll(p);
            p.body.x = p.altarSpawnPos.x;
            p.body.y = p.altarSpawnPos.y;
            p.hflip = p.altarSpawnHFlip;
            break;
        case player::smSavePoint: placeAtCheckpoint(p, i); break;
        default: break;
    }
}

void opened(drune::systems::System* sys, const SpawnInfo* const* spawnPoints, int count, int32_t levelId,
            uint8_t spawnMode) {
    sys->order = kSystemOrder;
    // A null list or a negative count is treated as no starts.
    const int starts = spawnPoints ? std::max(count, 0) : 0;
    if (spawnMode == player::smLevelStart && starts != kPlayers)
        korri::logf(starts == 1   ? "Two-player level %d has one player start; player 1 starts beside player 0."
                    : starts == 0 ? "Two-player level %d has no player start; the players keep their places."
                                  : "Two-player level %d has more than two player starts; the first two are used.",
                    levelId);
    for (int i = 0; i < kPlayers; ++i) {
        MPlayer& p = mplayers[i];
        // The index is clamped to the starts there are: with one start both players get entry 0,
        // with three they get entries 0 and 1, and with none each gets null.
        place(p, i, starts > 0 ? spawnPoints[std::min(i, std::min(starts, kPlayers) - 1)] : nullptr, levelId,
              spawnMode);
        // Must follow place: init works out the centre and the distance position from the body's
        // place, and acts on the spawnMini flag that placeAtStart sets.
        init(p);
        resetCamera(p);
        // Added after place, because a checkpoint overwrites powerFlags as a whole.
        p.powerFlags |= pwAutoFire;
        mchargeshot::openMChargeshot(p);
        p.fadeAlpha = 0;
        p.fadePalId = kNoFadePal;
        p.fadeColor = palettes::kWhite;
        p.fadeTarget = 0;
        p.fadeSpeed = 0;
    }
    // Passes each player's palette bank, read back from bits 16 to 20 of attr2. init packs it
    // there, so this has to wait until both players have been through the loop.
    openBarkfxSys(mplayers[0].obj.attr2 >> 16 & 31, mplayers[1].obj.attr2 >> 16 & 31);
}

// Gives back what init acquired, once per player; the shield palette is acquired by each player
// and so is released twice. Handles are set to -1, null or kNoFadePal afterwards, so that a second
// close would not free tiles, the rumble or the fade palette again.
void closed(drune::systems::System*) {
    state.interactorPlayerId = 0;
    for (MPlayer& p : mplayers) {
        gfx::releaseObjPal(&paletteUsage(p.id));
        gfx::releaseObjPal(&gfx::palUsages[kShieldPalette]);
        if (p.spriteTile >= 0) tiles::freeObjTiles(p.spriteTile);
        if (p.shieldTile >= 0) tiles::freeObjTiles(p.shieldTile);
        p.spriteTile = p.shieldTile = -1;
        drune::systems::rumbler::destroyRumble(p.rumble);
        p.rumble = nullptr;
        p.interactor = {};
        mchargeshot::closeMChargeshot(p);
        if (p.fadePalId != kNoFadePal) korri::kit::pal_manager::freeObjPal(p.fadePalId);
        p.fadePalId = kNoFadePal;
    }
}

}  // namespace

// Player 0's whole step is finished before player 1's begins, so player 1's frame sees player 0
// already moved. Within a step the camera share comes after the frame, and so works from the new
// position.
void sysUpdate(drune::systems::System*) {
    for (MPlayer& p : mplayers) {
        frame::update(p);
        updateCameraInfluence(p);
        mchargeshot::updateMChargeshot(p);
        frame::updateFader(p);
        frame::updateBarking(p);
    }
}

// Two loops, so that both players are drawn before either charge shot.
void sysDraw(drune::systems::System*) {
    for (MPlayer& p : mplayers) frame::draw(p);
    for (MPlayer& p : mplayers) mchargeshot::drawMCHargeshot(p);
}

// Resources go first, then the procedures and the global pointer are cleared, so mplayerSys is
// null while no system is open.
void sysClose(drune::systems::System* sys) {
    closed(sys);
    sys->procs = nullptr;
    mplayerSys = nullptr;
}

namespace {

void sysSuspend(drune::systems::System*) {
    for (MPlayer& p : mplayers) mchargeshot::suspendMChargeshot(p);
}
void sysResume(drune::systems::System*) {
    for (MPlayer& p : mplayers) mchargeshot::resumeMChargeshot(p);
}

const char* getName() { return "mplayerSys"; }

constexpr drune::systems::SystemProcs mplayerSys_Procs = {
    .draw = sysDraw,
    .update = sysUpdate,
    .close = sysClose,
    .suspend = sysSuspend,
    .resume = sysResume,
    .getName = getName,
};

}  // namespace

// The mask keeps any id to graphic 45 or 46; id 3, for instance, gives 46.
uint16_t paletteGraphic(int64_t id) { return static_cast<uint16_t>(45 + (id & 1)); }

// ---------------------------------------------------------------- the system

void openMplayerSys(const SpawnInfo* const* spawnPoints, int count, int32_t levelId, uint8_t spawnMode) {
    // The system is added last, when its order is set and both players are placed and hold their
    // tiles and palettes.
    auto* sys = drune::systems::newSystem<drune::systems::System>(&mplayerSys_Procs);
    mplayerSys = sys;
    opened(sys, spawnPoints, count, levelId, spawnMode);
    drune::systems::addSystem(sys);
}

// Resets a player for a newly opened level but keeps what place has just chosen: position, facing
// and powers. It takes tiles, palettes and a rumble without freeing earlier ones, so closed must
// have run between two calls.
void init(MPlayer& p) {
    p.flags = 0;
    p.mode = player::pmNormal;
    p.shieldRegenTimer = p.preSlashTimer = p.invulnTimer = p.reloadTimer = p.gunCooldownTimer = 0;
    p.coyoteTimer = p.fallingTime = p.jumpInputBuffer = p.slashInputBuffer = p.spikeStandingTimer = 0;
    p.maxBullets = p.ammoCount = savedata::getMaxBullets();
    p.camCenterDisplacement = p.camCenterActiveDisplacement = {};
    p.geyserPolylines[0] = p.geyserPolylines[1] = -1;
    p.hitSpikesFromBelow = p.hitFeetOnSpikes = p.forceCamUpdate = p.polyWait = p.diedInLeafRace = false;
    p.camInfluence = 1024;
    p.camWeight = 512;
    p.shieldFuzzTimer = 20;

    p.vel = p.knockbackVel = {};
    p.body.w = player::kBodyWidth;
    p.body.h = player::kBodyHeight;
    p.scale = {256, 256};
    // The offsets are 7 and 13.5 pixels in 24.8, and the shift drops the fraction. A body at
    // (2560, 2560), which is pixel 10 each way, gets the centre (17, 23).
    p.center = {(p.body.x + 1792) >> 8, (p.body.y + 3456) >> 8};
    setAnim(p, player::akStand);
    // Starts equal to the body's place, so the move to the spawn point is not counted as distance
    // travelled.
    p.distancePos = {p.body.x, p.body.y};

    p.spriteTile = tiles::allocObjTiles(kSpriteTiles, 4);
    const uint16_t graphic = paletteGraphic(p.id);
    const int bank = gfx::acquireObjPal(&paletteUsage(p.id), gfx::paletteColours(gfx::staticGfxData[graphic]), 16);
    // attr2 holds the tile in its low bits, the priority from bit 12 and the palette bank from bit
    // 16; bank 3 adds 0x30000.
    p.obj = {0, kSize32, static_cast<uint32_t>(p.spriteTile) | kPriority2 | static_cast<uint32_t>(bank) << 16, 0};
    // The bank was filled with the graphic's own colours when acquired. The saved choice of each
    // player is copied over them, which can only happen once the bank is known.
    if (p.id == 0) {
        palettes::state.playerPaletteIndex = savedata::sav.playerPalette;
        std::copy_n(palettes::playerColours(savedata::sav.playerPalette), 16, bankColours(bank));
    } else {
        palettes::state.rorovazePaletteIndex = savedata::sav.player2Palette;
        std::copy_n(palettes::rorovazeColours(savedata::sav.player2Palette), 16, bankColours(bank));
    }

    player::shieldAtBreakEnd(p, small(p));
    // Set after the shield call, so 24 frames stand whatever that call leaves in the timer.
    p.shieldRegenTimer = 24;
    const int shieldBank = gfx::acquireObjPal(&gfx::palUsages[kShieldPalette], shieldColours(), 16);
    p.shieldTile = tiles::allocObjTiles(kSpriteTiles, 4);
    p.shieldObj = {0, kSize32,
                   static_cast<uint32_t>(p.shieldTile) | kPriority2 | static_cast<uint32_t>(shieldBank) << 16, 0};

    // The flag is used up here, so a later opening that does not pass through placeAtStart does
    // not shrink the player again.
    if (p.spawnMini) {
        p.spawnMini = false;
        minimiseInstantly(p);
    }
    p.rumble = drune::systems::rumbler::createRumble(static_cast<int>(p.id));
}

// ---------------------------------------------------------------- ability sets

void setState(MPlayer& p, uint8_t abilitySet) { player::setState(p, abilitySet, small(p), gunGone); }
// These shorthands go through setState, so each change also passes on whether the player is shrunk
// and the gunGone callback.
void setStateAll(MPlayer& p) { setState(p, player::psAll); }
void setStateNoGun(MPlayer& p) { setState(p, player::psNoGun); }
void setStateNoJet(MPlayer& p) { setState(p, player::psNoJet); }
void setStateNoShield(MPlayer& p) { setState(p, player::psNoShield); }
void setStateNoJetOrShield(MPlayer& p) { setState(p, player::psNoJetOrShield); }
uint8_t mplayer_getState(const MPlayer& p) { return player::getState(p); }
void setAnim(MPlayer& p, uint8_t kind) { player::setAnim(p, kind); }

// Each grant replaces the one before and takes the sword away. With 0x180 the sword is given and
// then lost to the shrink ray, leaving chargeKindsOwned at 4; with 0x500 the shrink ray gives way
// to the power shot, leaving 1.
void giveSpawnPowerups(MPlayer& p, uint32_t param) {
    if (param & 0x80) p.powerFlags |= pwSword;
    // Later bits win: the power shot is applied last.
    constexpr struct {
        uint32_t bit;
        uint8_t kind;
    } kGrants[] = {{0x800, ckDrill}, {0x100, ckShrinkRay}, {0x200, ckWarpBolt}, {0x400, ckPowerShot}};
    for (const auto& g : kGrants) {
        if (!(param & g.bit)) continue;
        p.powerFlags &= ~pwSword;
        p.chargeKind = g.kind;
        p.chargeKindsOwned = static_cast<uint8_t>(1u << g.kind);
        mchargeshot::refreshChargeShot(p);
    }
    // Done even when nothing was granted, so the checkpoint record matches what the player starts
    // with.
    checkpointData.chargeKindsOwned[p.id & 1] = p.chargeKindsOwned;
}

// ---------------------------------------------------------------- one record

bool isAffectable(const MPlayer& p) {
    if (!player::modeIsAffectable(p.mode)) return false;
    const int form = shrunkFormState(p);
    // A player without a form gives -1 and passes. States 0, the intro, and 3 shield a shrunk
    // player from effects.
    return form != 0 && form != 3;
}

bool isDamageable(const MPlayer& p) { return p.invulnTimer <= 0 && isAffectable(p); }

// A killing hit goes straight to die, so the shield cannot absorb it and it is not counted as a
// hurt. Other kinds of hit are ignored.
void hit(MPlayer& p, const systems::actors::HitInfo& info) {
    if (info.kind == systems::actors::hkHurts || info.kind == systems::actors::hkHurtsAndThrows)
        hurtMid(p, info.source, info.kind);
    else if (info.kind == systems::actors::hkKills)
        die(p, player::dkPlain, info.source);
}


// One-way floors are tested only for the vertical move, so a sideways push goes through them.
void moveBy(MPlayer& p, Vec2f offset) {
    systems::world::moveX(p.body, offset.x, systems::world::cfSolid);
    systems::world::moveY(p.body, offset.y, systems::world::cfSolid | systems::world::cfOneWay);
}

// Either the shared input lock or this player's own lock forbids it, as does holding the look key.
bool canInteract(const MPlayer& p) {
    const int i = static_cast<int>(p.id & 1);
    const bool locked = systems::playerinput::inputLock > 0 || systems::playerinput::mpInputLocked(i);
    return p.onFloor && !locked && !systems::playerinput::kIsDown(gameinput::gkLook, i);
}

// distancePos moves along, so the jump does not enter the distance statistic.
void setPos(MPlayer& p, Vec2f position) {
    p.body.x = position.x;
    p.body.y = position.y;
    p.distancePos = position;
}

// Only asks for a turn, and only when facing the other way; hflip itself changes when the request
// is taken up at a movement step.
void faceLeft(MPlayer& p) {
    if (!p.hflip) p.forceTurn = true;
}
void faceRight(MPlayer& p) {
    if (p.hflip) p.forceTurn = true;
}
void runLeft(MPlayer& p) { p.forceRunInf = -1; }
void runRight(MPlayer& p) { p.forceRunInf = 1; }
void stopRunning(MPlayer& p) { p.forceRunInf = 0; }
void beginEnteringDoor(MPlayer& p) { p.mode = player::pmEnteringDoor; }
// A shrunk player that falls into acid does not count, since die swaps the kind for dkMiniForm.
bool isDrowning(const MPlayer& p) { return p.mode == player::pmDead && p.deathKind == player::dkAcid; }
bool isPatPatting(const MPlayer& p) { return p.mode == player::pmPatPat; }
bool isRidingOnLeaf(const MPlayer& p) { return p.mode == player::pmRidingLeaf; }
void endRidingOnLeaf(MPlayer& p) {
    p.mode = player::pmNormal;
    p.ride = {};
}
bool isSubmerged(const MPlayer& p) { return p.mode == player::pmSubmerged; }
bool mplayer_isDodaRovwell(const MPlayer& p) { return small(p); }

// Nothing moves now: the values are used by place when a level is next opened in scripted mode. A
// point at (100, 60) is stored as (23808, 12544), which is pixel (93, 49).
void setSpawnPos(MPlayer& p, Vec2i position, int32_t levelId, int64_t facing) {
    p.spawnLevel = levelId;
    p.spawnMode = player::smScripted;
    p.scriptedSpawnHFlip = facing == -1 ? true : facing == 1 ? false : p.hflip;
    p.scriptedSpawnPos = {(position.x - 7) * 256, (position.y - 11) * 256};
}

// ---------------------------------------------------------------- checkpoints

namespace {
// The part both kinds of checkpoint share. Switching the spawn mode of both players and of the
// single player's state is what sends the next opening to placeAtCheckpoint.
void storeCheckpointPlayers() {
    for (int i = 0; i < kPlayers; ++i) {
        checkpointData.powerFlags[i] = mplayers[i].powerFlags;
        checkpointData.chargeKindsOwned[i] = mplayers[i].chargeKindsOwned;
        mplayers[i].spawnMode = player::smSavePoint;
    }
    player::state.spawnMode = player::smSavePoint;
    storeShardIndexesMultiplayer();
}
}  // namespace

// Keeps each player's present abilities. An altarIndex of -1 marks a checkpoint that no altar
// made, and the points' y is unused for this kind.
void saveMCheckpointData(int32_t point0, int32_t point1) {
    checkpointData.switchFlags = savedata::sav.switchFlags;
    checkpointData.altarIndex = -1;
    checkpointData.points[0] = {point0, 0};
    checkpointData.points[1] = {point1, 0};
    checkpointData.kind = 0;
    for (int i = 0; i < kPlayers; ++i) checkpointData.states[i] = mplayer_getState(mplayers[i]);
    storeCheckpointPlayers();
    links::saveMAltarData();
}

// Both players come back with all abilities, whatever they have at the moment of saving.
void saveMCheckpointData(Vec2i pos0, Vec2i pos1, int64_t facing, int64_t altarIndex) {
    checkpointData.switchFlags = savedata::sav.switchFlags;
    checkpointData.kind = 1;
    checkpointData.states[0] = checkpointData.states[1] = player::psAll;
    checkpointData.facing = facing;
    checkpointData.altarIndex = altarIndex;
    checkpointData.points[0] = pos0;
    checkpointData.points[1] = pos1;
    storeCheckpointPlayers();
    links::saveMAltarDataAllItems();
}

// Restores only the switches and the shard table; abilities, powers and positions come back
// through placeAtCheckpoint.
void loadMCheckpointData() {
    savedata::sav.switchFlags = checkpointData.switchFlags;
    loadShardIndexesMultiplayer();
}

// Player 0's mode speaks for both. After a scripted or altar spawn the answer is false.
bool canUseMCheckpointData() {
    const uint8_t mode = mplayers[0].spawnMode;
    return systems::world::state.mpMode && (mode == player::smLevelStart || mode == player::smSavePoint);
}

// The kind is tested first because kind 1 keeps pixels in x, and a pixel could equal a level
// point's number.
bool pointInMCheckpointData(int32_t point) {
    return checkpointData.kind == 0 && (checkpointData.points[0].x == point || checkpointData.points[1].x == point);
}

int64_t lastMCheckpointAltarIndex() { return checkpointData.altarIndex; }

// Only resets the record and releases nothing; tiles, palettes and rumbles are given back by
// closed.
void moduleInit() { state = {}; }
WENDLE_MODULE(562, actors_multiplayer_mplayer, moduleInit)
WENDLE_MODULE_STATE(actors_multiplayer_mplayer, state)

}  // namespace actors::multiplayer::mplayer
