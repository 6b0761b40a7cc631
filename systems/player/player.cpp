// The player's lifecycle: opening at the spawn request, ability sets and the
// animation lookup, the sprite's draw, closing.
#include "systems/player.h"

#include "actors/chargeshot.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/graphics/playergfx.h"
#include "korri/kit/div_lut.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "savedata.h"
#include "systems/player/anyplayer.h"
#include "systems/player/links.h"
#include "systems/playerpalettes.h"
#include "systems/radialmenu.h"
#include "systems/world.h"

namespace systems::player {

// The single player's record; the functions that take a State& work on a two-player player's
// record as well. It outlives open and close, which is how a spawn request made by setSpawnPos or
// setSavePoint reaches the next opening.
State state = {};

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace world = systems::world;

constexpr uint16_t kPlayerPalette = gfx::palPlayer;
constexpr uint16_t kShieldPalette = 27;
constexpr uint32_t kPriority2 = 2u << 11;
constexpr uint32_t kSize32 = 2u << 14;  // attr1: 32 x 32 with a square shape
constexpr uint32_t kHFlip = 1u << 12;
constexpr uint32_t kAffine = 0x100;

const char* getName() { return "playerSys"; }

constexpr drune::systems::SystemProcs playerSys_Procs = {
    .draw = draw,
    .update = update,
    .close = close,
    .getName = getName,
};

const gfx::GfxData& sheet() { return gfx::staticGfxData[gfx::gfxPlayer]; }

// The colours of a palette id: those of the first graphic that uses it.
const uint16_t* paletteColoursOf(uint16_t paletteId) {
    for (std::size_t i = 0; i < gfx::staticGfxCount; ++i)
        if (gfx::staticGfxData[i].paletteId == paletteId) return gfx::paletteColours(gfx::staticGfxData[i]);
    // A palette that no graphic uses falls back to the start of the palette data, so the caller
    // gets a valid pointer and not null.
    return korriGfxPalData;
}

const drune::anims::AnimData& animOf(uint8_t set, uint8_t kind) {
    // The remainders keep both indexes inside the table: a set or kind past the end wraps round to
    // another animation.
    return zudoAnimData[animTable[set % kAnimSets][kind % kAnimKinds]];
}

// The kind's animation in the record's set, keeping the frame where it exists.
void switchAnim(State& p) {
    const drune::anims::AnimData& a = animOf(p.animSet, p.animKind);
    p.anim.anim = &a;
    // The timer is left alone, so a change of set in the middle of a run does not restart the
    // step. Frame 5 in an animation of 4 entries goes back to 0.
    if (p.anim.frame >= a.count || p.anim.frame < 0) p.anim.frame = 0;
}

void shieldDown() { shieldAtBreakEnd(state, links::miniFormExists()); }

// The body's top-left for a point the body stands centred on, feet 16
// pixels below it.
Vec2f standingAt(Vec2i point) {
    // With a body 24 pixels high, a point at y = 100 puts the top at 92 and the feet at 116. The
    // body's current size is used, which openStep sets before it places the player.
    return {(point.x - state.body.w / 2) * 256, (point.y + 16 - state.body.h) * 256};
}

void placeAtLevelStart() {
    state.spawnLevel = world::state.currentLevelId;
    const levels::LevelData* level = world::state.level;
    if (!level || !level->spawns) return;
    // The table is walked from its end, so the last entry of kind 0 decides. If there is none, the
    // body stays where it was.
    for (int64_t i = level->spawnCount - 1; i >= 0; --i) {
        const levels::SpawnInfo& s = level->spawns[i];
        if (s.kind != 0) continue;
        // The body is centred on the spawn in both directions, unlike standingAt, which works from
        // the feet.
        state.body.x = static_cast<int32_t>((s.x - state.body.w / 2) * 256);
        state.body.y = static_cast<int32_t>((s.y - state.body.h / 2) * 256);
        state.hflip = (s.spawnParam & 1) != 0;
        // Bit 0 of the parameter is the facing, bit 2 a small start and bit 3 the second form. Bit
        // 2 wins over bit 3: 5 means flipped and small, and 12 means small only.
        if (s.spawnParam & 4)
            state.spawnMini = true;
        else if (s.spawnParam & 8)
            state.spawnAsRudodir = true;
        return;
    }
}

void openMultiplayer() {
    state.spawnLevel = world::state.currentLevelId;
    const levels::LevelData* level = world::state.level;
    constexpr int kMaxStarts = 16;
    const levels::SpawnInfo* starts[kMaxStarts];
    int count = 0;
    // Collects up to 16 starts in the same backward order. The entries point into the level's own
    // table, but the array holding them ends with this function.
    if (level && level->spawns)
        for (int64_t i = level->spawnCount - 1; i >= 0 && count < kMaxStarts; --i)
            if (level->spawns[i].kind == 0) starts[count++] = &level->spawns[i];
    links::openMplayerSys(starts, count, world::state.currentLevelId, state.spawnMode);
    links::openOffscreenIndicators();
    // The camera has to be placed before the next two lines, which centre the record's body on
    // camPos; 128 per pixel is half a pixel in 24.8, hence half the size.
    positionCameraMultiplayer();
    state.body.x = state.camPos.x - state.body.w * 128;
    state.body.y = state.camPos.y - state.body.h * 128;
}

// Readies the record in a fixed order: timers and body size, then the place, then the sprite and
// shield graphics, and the forms last. The size must precede the placing, which subtracts it from
// the spawn point. The spawn request is not cleared here and the ability set is changed only by
// some spawn modes, so otherwise both carry over from before.
void openStep(drune::systems::System* sys) {
    state.mode = pmNormal;
    state.flags = 0;
    sys->order = kSystemOrder;
    state.shieldRegenTimer = 0;
    state.preSlashTimer = 0;
    state.invulnTimer = 0;
    state.reloadTimer = 0;
    state.gunCooldownTimer = 0;
    state.coyoteTimer = 0;
    state.fallingTime = 0;
    state.jumpInputBuffer = 0;
    state.slashInputBuffer = 0;
    state.spikeStandingTimer = 0;
    state.hitFeetOnSpikes = false;
    state.hitSpikesFromBelow = false;
    state.forceCamUpdate = false;
    state.camCenterDisplacement = {};
    state.camCenterActiveDisplacement = {};
    // Every opening refills the ammunition: with 3 extra bullets in the save, both values become 2
    // + 3 = 5.
    state.maxBullets = state.ammoCount = links::maxBulletsOfSave();
    state.geyserPolylines[0] = state.geyserPolylines[1] = -1;
    state.shieldFuzzTimer = 20;
    state.invincibilityLock = 0;
    state.body.w = kBodyWidth;
    state.body.h = kBodyHeight;

    if (world::state.mpMode) {
        openMultiplayer();
    } else {
        switch (state.spawnMode) {
            case smAltar:
                // An altar start gives the full ability set, whatever the player had lost before.
                setState(psAll);
                state.body.x = state.altarSpawnPos.x;
                state.body.y = state.altarSpawnPos.y;
                state.hflip = state.altarSpawnHFlip;
                break;
            case smScripted:
                state.body.x = state.scriptedSpawnPos.x;
                state.body.y = state.scriptedSpawnPos.y;
                state.hflip = state.scriptedSpawnHFlip;
                break;
            case smLevelStart:
                placeAtLevelStart();
                break;
            case smSavePoint: {
                // The abilities come back from the save as well, so they match what setSavePoint
                // recorded at this point.
                loadPlayerState();
                const links::LevelPoint p = links::levelPoint(savedata::sav.savePoint);
                const Vec2f at = standingAt(p.position);
                state.body.x = at.x;
                state.body.y = at.y;
                // The direction is a uint8_t, so only 255 passes and faces left; any other value
                // faces right here and does not keep the old facing.
                state.hflip = p.direction > 254;
                break;
            }
            default:
                break;
        }
        openRadialMenuSystem();
    }

    state.vel = {};
    // An earlier form may have left the scale at 0, which drawSprite does not draw. This must stay
    // ahead of the small start below, which sets it to 0 again.
    state.scale = {256, 256};
    state.knockbackVel = {};
    setAnim(akStand);
    state.center = bodyCenter(state.body);

    const gfx::GfxData& g = sheet();
    state.spriteTile = tiles::allocObjTiles(kSpriteTiles, 4);
    const int bank = gfx::acquireObjPal(&gfx::palUsages[kPlayerPalette], gfx::paletteColours(g), 16);
    // The palette bank sits in the upper half of attr2, where drawSprite can swap in a fade bank
    // without touching the tile or the priority.
    state.obj = {0, kSize32 | (state.hflip ? kHFlip : 0),
                 static_cast<uint32_t>(state.spriteTile) | kPriority2 | static_cast<uint32_t>(bank) << 16, 0};
    playerpalettes::state.playerPaletteIndex = savedata::sav.playerPalette;
    playerpalettes::applyPlayerPalette(bank);

    shieldDown();
    // Set after the spawn mode has chosen the abilities, so it replaces the 8 frames that setState
    // may have stored.
    state.shieldRegenTimer = 24;
    const int shieldBank = gfx::acquireObjPal(&gfx::palUsages[kShieldPalette], paletteColoursOf(kShieldPalette), 16);
    state.shieldTile = tiles::allocObjTiles(kSpriteTiles, 4);
    state.shieldObj = {0, kSize32,
                       static_cast<uint32_t>(state.shieldTile) | kPriority2 | static_cast<uint32_t>(shieldBank) << 16, 0};

    openChargeshotSys();
    playerpalettes::openPlayerFaderSys();
    state.drawOffset = {};

    // Must come before the check for a small start, which is dropped when the second form is
    // wanted.
    if (savedata::sav.modeFlags & 1) state.spawnAsRudodir = true;
    if (state.spawnMini) {
        // Cleared as soon as it is taken, so the request serves a single opening.
        state.spawnMini = false;
        // The companion's form has no small one: a level that starts in it
        // drops a small start left by the level before.
        if (!state.spawnAsRudodir) links::minimiseInstantly();
    }
    if (state.spawnAsRudodir) links::rudodirise();

    state.rumble = drune::systems::rumbler::createRumble(-1);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void open() {
    auto* sys = drune::systems::newSystem<drune::systems::System>(&playerSys_Procs);
    state.playerSys = sys;
    // Runs before addSystem, so the system is added with its order and its graphics already in
    // place.
    openStep(sys);
    drune::systems::addSystem(sys);
}

// Gives back what openStep acquired: two palettes, two tile blocks and the rumble. The tile
// handles become -1, which the tests for 0 or more skip, so a block is not freed twice.
void close(drune::systems::System* sys) {
    gfx::releaseObjPal(&gfx::palUsages[kPlayerPalette]);
    gfx::releaseObjPal(&gfx::palUsages[kShieldPalette]);
    if (state.spriteTile >= 0) tiles::freeObjTiles(state.spriteTile);
    if (state.shieldTile >= 0) tiles::freeObjTiles(state.shieldTile);
    state.spriteTile = state.shieldTile = -1;
    drune::systems::rumbler::destroyRumble(state.rumble);
    sys->procs = nullptr;
    state.playerSys = nullptr;
}

Vec2i screenPosition(const State& p) {
    const drune::types::Vec2i cam = drune::systems::camera::cameraOffset;
    // A dead player is drawn around deadPos, 16 pixels being half the 32-pixel sprite; the body
    // and the draw offset no longer count.
    if (p.mode == pmDead) return {(p.deadPos.x >> 8) - cam.x - 16, (p.deadPos.y >> 8) - cam.y - 16};
    // The offset is 18 pixels (4608), or 17.5 (4480) for an odd height, which cancels the half
    // pixel of h * 128. With y = 0, a height of 24 puts the sprite's top at -6 and 25 puts it at
    // -5, so both times it is 30 pixels above the feet.
    const int32_t down = (p.body.h & 1) ? 4480 : 4608;
    return {((p.body.x + p.body.w * 128 - 4096) >> 8) - cam.x + p.drawOffset.x,
            ((p.body.y + p.body.h * 128 - down) >> 8) - cam.y + p.drawOffset.y};
}

void drawSprite(State& p, int fadeBank, uint16_t sheetGraphic) {
    // Cleared first, so that the early returns below leave both false.
    p.wasRendered = p.wasOnscreen = false;
    const Vec2i pos = screenPosition(p);
    p.playerScreenPos = pos;
    if (p.flags & pfHidden) return;
    if (pos.x < -48 || pos.x > 335 || pos.y < -48 || pos.y > 195) return;
    // Onscreen but not rendered is a possible result: a flashing frame, a scale of 0 or a lack of
    // free matrices leaves the sprite out after this point.
    p.wasOnscreen = true;

    const bool flashedOut = p.invulnTimer > 0 && p.invulnFlashTimer > 2;
    const bool plain = p.scale.x == 256 && p.scale.y == 256;
    const bool scaled = !plain && p.scale.x > 0 && p.scale.y > 0;
    const bool matrixFree = drune::objs::objAffCount < drune::objs::kFreeAffines;
    // A matrix is needed only for a scaled sprite. When none is free the sprite is skipped for the
    // frame and not shown at the wrong size, while a plain one is drawn regardless.
    if (!flashedOut && (plain || (scaled && matrixFree)) && drune::objs::objNum >= 1) {
        const int64_t matrix = scaled ? drune::objs::objAffAlloc() : 0;
        OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
        uint32_t attr2 = p.obj.attr2;
        // A negative bank means that no fade is active, and the sprite keeps the bank it got in
        // openStep.
        if (fadeBank >= 0) attr2 = (attr2 & 0xFFFF) | static_cast<uint32_t>(fadeBank) << 16;
        // The position goes into the upper half as 16 bits, y here and x in attr1. The mask keeps
        // a negative value from spilling over: -5 becomes 0xFFFB.
        e.attr0 = (p.obj.attr0 & 0xFFFF) | static_cast<uint32_t>(pos.y & 0xFFFF) << 16;
        e.attr1 = (p.obj.attr1 & 0xFFFF) | static_cast<uint32_t>(pos.x & 0xFFFF) << 16;
        e.attr2 = attr2;
        if (scaled) {
            // The matrix undoes the scale; the flip bit shares the matrix
            // index's bits, so the facing goes into the matrix.
            auto inverse = [](int32_t s) { return s < kDivLutSize ? div_lut[s] : 65536 / s; };
            OBJ_AFFINE& m = korri::kit::affineMem()[matrix];
            // The matrix holds the reciprocal, 65536 / s: a scale of 128 gives 512, which steps
            // two texels per pixel and so draws at half size. A negative pa mirrors the sprite.
            m.pa = p.hflip ? -inverse(p.scale.x) : inverse(p.scale.x);
            m.pb = m.pc = 0;
            m.pd = inverse(p.scale.y);
            e.attr0 |= kAffine;
            // Bits 8 to 13 are cleared before the index goes in. A flip bit left at bit 12 would
            // add 16 to it, turning matrix 3 into 19.
            e.attr1 = (e.attr1 & ~0x3F00u) | static_cast<uint32_t>(matrix) << 8;
        }
        p.wasRendered = true;
    }
    // Also on frames the flashing leaves out, so the sprite comes back right.
    const gfx::GfxData& g = gfx::staticGfxData[sheetGraphic];
    const uint16_t frame = p.anim.anim ? drune::anims::frameNumber(drune::anims::currentEntry(p.anim)) : 0;
    korri::utils::memcpy32(tiles::objTileMem(p.spriteTile), gfx::frameWords(g, frame), g.frameSize);
}

void draw(drune::systems::System*) {
    if (world::state.mpMode) {
        // In two-player mode this record has no sprite drawn, but its screen position is still
        // kept up to date.
        state.wasRendered = state.wasOnscreen = false;
        state.playerScreenPos = screenPosition(state);
        return;
    }
    drawSprite(state, playerpalettes::fadeBank(), gfx::gfxPlayer);
}

// ---------------------------------------------------------------- ability sets

void shieldAtBreakEnd(State& p, bool small) {
    const drune::anims::AnimData& a = zudoAnimData[small ? gfx::animShieldBreakMini : gfx::animShieldBreak];
    // Parks the shield on the last entry of the break animation with no time left, so it stands as
    // already broken and the break does not play.
    p.shieldAnim = {&a, 0, a.count - 1};
}

// An ability set is not stored as such: it is split into hasShield and the animation set, from
// which getState puts it together again. A value outside the known sets changes nothing. The
// callback lets each player drop its own charge shot when the gun goes.
void setState(State& p, uint8_t abilitySet, bool small, void (*gunGone)(State&)) {
    switch (abilitySet) {
        case psAll:
            // Only a shield that was missing starts at the end of its break with 8 frames to wait;
            // a player who still has one keeps its timer and animation.
            if (!p.hasShield) {
                p.hasShield = true;
                p.shieldRegenTimer = 8;
                shieldAtBreakEnd(p, small);
            }
            setAnimSet(p, asFull);
            break;
        case psNoGun:
            p.hasShield = true;
            setAnimSet(p, asNoGun);
            gunGone(p);
            break;
        case psNoJet:
            p.hasShield = true;
            setAnimSet(p, asNoJet);
            break;
        case psNoShield:
            p.hasShield = false;
            setAnimSet(p, asFull);
            break;
        case psNoJetOrShield:
            p.hasShield = false;
            setAnimSet(p, asNoJet);
            break;
        default: break;
    }
}

uint8_t getState(const State& p) {
    // The shield is tested first, and without it only asNoJet is told apart; any other animation
    // set reads as psNoShield.
    if (!p.hasShield) return p.animSet == asNoJet ? psNoJetOrShield : psNoShield;
    if (p.animSet == asNoJet) return psNoJet;
    if (p.animSet == asNoGun) return psNoGun;
    return psAll;
}

namespace {
void chargeShotGone(State&) {
    ::actors::chargeshot::cancelChargeShot();
    ::actors::chargeshot::hideDrill();
}
}  // namespace

void setState(uint8_t abilitySet) { setState(state, abilitySet, links::miniFormExists(), chargeShotGone); }
void setStateAll() { setState(psAll); }
void setStateNoGun() { setState(psNoGun); }
void setStateNoJet() { setState(psNoJet); }
void setStateNoShield() { setState(psNoShield); }
void setStateNoJetOrShield() { setState(psNoJetOrShield); }
uint8_t getState() { return getState(state); }

void loadPlayerState() { setState(savedata::sav.abilitySet); }

// ---------------------------------------------------------------- animations

void setAnim(State& p, uint8_t kind) {
    p.animKind = kind;
    switchAnim(p);
}

void setAnimSet(State& p, uint8_t set) {
    p.animSet = set;
    switchAnim(p);
}

// Starts over from entry 0 even when this kind is already playing, where setAnim would keep the
// frame and the timer.
void restartAnim(State& p, uint8_t kind) {
    p.animKind = kind;
    p.anim.anim = &animOf(p.animSet, kind);
    p.anim.frame = 0;
    p.anim.timer = drune::anims::duration(p.anim.anim->frames[0]) + 1;
}

// True once the last entry has used up its time: frame 3 with timer 0 in an animation of 4. An
// animation must have been set, since the pointer is read unchecked.
bool animEnded(const State& p) { return p.anim.frame >= p.anim.anim->count - 1 && p.anim.timer <= 0; }

void setAnim(uint8_t kind) { setAnim(state, kind); }
void setAnimSet(uint8_t set) { setAnimSet(state, set); }
void restartAnim(uint8_t kind) { restartAnim(state, kind); }
bool animEnded() { return animEnded(state); }

uint16_t animGraphicFrame(const State& p) {
    if (!p.anim.anim) return 0;
    return drune::anims::frameNumber(drune::anims::currentEntry(p.anim));
}

uint16_t animGraphicFrame() { return animGraphicFrame(state); }

void land() { restartAnim(akLand); }
void tumble() { restartAnim(akTumble); }

// ---------------------------------------------------------------- spawn requests

void setSpawnPos(Vec2i point, int32_t level, int64_t facing) {
    state.spawnMode = smScripted;
    state.spawnLevel = level;
    state.scriptedSpawnPos = standingAt(point);
    // Facing -1 is left and 1 is right; any other value keeps the way the player faces now.
    state.scriptedSpawnHFlip = facing == -1 ? true : facing == 1 ? false : state.hflip;
}

void setSpawnPos(int32_t levelPoint) {
    const links::LevelPoint p = links::levelPoint(levelPoint);
    // Translates the table's direction into that facing: 255 becomes -1 and so flips the sprite, 1
    // stays 1, and the rest become 0.
    setSpawnPos(p.position, p.level, p.direction == 255 ? -1 : p.direction == 1 ? 1 : 0);
}

void setSavePoint(int32_t levelPoint) {
    state.spawnMode = smSavePoint;
    state.spawnLevel = links::levelPoint(levelPoint).level;
    savedata::sav.savePoint = static_cast<uint16_t>(levelPoint);
    // Stored along with the point, because an opening in smSavePoint mode takes its abilities from
    // the save and not from the record.
    savedata::sav.abilitySet = getState();
}

// ---------------------------------------------------------------- queries

bool isDodaRovwell() { return links::miniFormExists(); }
bool isPlayerRudodir() { return links::secondFormExists(); }
bool isRidingOnLeaf() { return state.mode == pmRidingLeaf; }
bool isPatPatting() { return state.mode == pmPatPat; }
// The mode is tested too, because openStep does not clear deathKind and it may still hold an
// earlier death.
bool isDrowning() { return state.mode == pmDead && state.deathKind == dkAcid; }

// Clears the whole record, the pending spawn request included, which openStep leaves in place.
void moduleInit() { state = {}; }
WENDLE_MODULE(380, systems_player, moduleInit)
WENDLE_MODULE_STATE(systems_player, state)

}  // namespace systems::player

void openPlayerSys() { systems::player::open(); }
uint8_t player_getState() { return systems::player::getState(); }
bool player_isDodaRovwell() { return systems::player::isDodaRovwell(); }
