// The world system: opens the level's map and keeps the level-wide state
// (level, planet, frame counter, switch groups) and the players' talk arrows.
#include <algorithm>
#include <string>

#include "drune/objs.h"
#include "drune/shared/langs.h"
#include "drune/systems/rumbler.h"
#include "drune/translations/translations.h"
#include "korri/block.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/utils.h"
#include "systems/actor.h"
#include "systems/cutscene.h"
#include "systems/multiplayer.h"
#include "systems/playerinput.h"
#include "systems/world.h"
#include "systems/world_links.h"
#include "wendle/gameinput.h"
#include "wendle/savedata.h"

namespace systems::world {

// The entries must stay in language id order, and the language count must stay 8 to match the
// declaration in the header.
const uint16_t holdTextGraphics[shared::langs::kLanguageCount] = {78, 80, 79, 81, 83, 82, 76, 77};

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
using drune::systems::System;

constexpr uint16_t kArrowGfx = 75;   // 35 frames of 8 x 8
constexpr int64_t kFillFrame = 5;    // first of the hold fill frames
constexpr int64_t kFillSteps = 11;   // fill frames 5 .. 16
constexpr int kIdleAnim = 683;
constexpr int kBusyAnim = 685;
// The tile number takes the 11 bits below this one, hence the 0x7FF masks; the palette bank starts
// at bit 16.
constexpr uint32_t kPriority1 = 1u << 11;
constexpr uint32_t kAttr0Wide = 1u << 14;   // shape 1
constexpr uint32_t kAttr1Size2 = 2u << 14;  // 32 x 16 with the wide shape

// The flag tells suspend, resume and close whether the arrows hold their tiles and palettes, so
// that nothing is released or taken twice.
struct WorldSys : System {
    bool suspended;  // tiles and palettes given back until resume
};

const gfx::GfxData& arrowGfx() { return gfx::staticGfxData[kArrowGfx]; }

const gfx::GfxData& labelGfx() {
    const uint8_t lang = getLanguage();
    // The language is read each time the label is loaded, so a change shows the next time its
    // tiles are taken. An id out of range falls back to entry 0.
    return gfx::staticGfxData[holdTextGraphics[lang < shared::langs::kLanguageCount ? lang : 0]];
}

int arrowTile(const TalkArrow& a) { return static_cast<int>(a.obj.attr2 & 0x7FF); }

void copyFrame(int tile, const gfx::GfxData& g, int64_t frame) {
    korri::utils::memcpy32(tiles::objTileMem(tile), gfx::frameWords(g, static_cast<size_t>(frame)), g.frameSize);
}

// Takes the arrow's tile and palette and shows frame 0.
void takeArrowResources(TalkArrow& a) {
    const gfx::GfxData& g = arrowGfx();
    const int tile = tiles::allocObjTiles(1, 0);
    const int bank = gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), 16);
    // This replaces the whole of attr2, which is the one record of the arrow's tile. Any earlier
    // tile must have been freed before, or its number is lost.
    a.obj.attr2 = static_cast<uint32_t>(tile) | kPriority1 | static_cast<uint32_t>(bank) << 16;
    copyFrame(tile, g, 0);
}

void releaseArrowResources(TalkArrow& a) {
    // Each arrow acquired the palette for itself, so with two arrows this has to run once for each
    // of them.
    gfx::releaseObjPal(&gfx::palUsages[arrowGfx().paletteId]);
    tiles::freeObjTiles(arrowTile(a));
}

void takeLabelTiles(TalkArrow& a) {
    const gfx::GfxData& g = labelGfx();
    const int tile = tiles::allocObjTiles(8, 3);
    copyFrame(tile, g, 0);
    a.holdTextTile = tile;
}

void freeLabelTiles(TalkArrow& a) {
    // holdTextShown is left alone on purpose of the callers: suspend keeps it so that resume knows
    // which labels to load again, while close and hideArrowHoldText clear it themselves.
    if (a.holdTextTile != -1) tiles::freeObjTiles(static_cast<int>(a.holdTextTile));
    a.holdTextTile = -1;
}

// Sets an animation, starting it over when the current frame index is past
// its end; otherwise the frame and timer carry on.
void setAnim(drune::anims::AnimState& s, int id) {
    s.anim = &zudoAnimData[id];
    // update calls this every frame, so an unconditional restart would hold the animation at its
    // first frame.
    if (s.frame >= s.anim->count) {
        s.frame = 0;
        s.timer = drune::anims::duration(s.anim->frames[0]) + 1;
    }
}

bool arrowIsBusy(const TalkArrow& a) {
    // A running script makes every arrow busy; otherwise it depends on the player's own
    // interactor, and having none counts as not busy.
    if (cutscene::scriptInProgress()) return true;
    const actors::Actor* it = multiplayer::mplayerInteractor(static_cast<int>(a.playerIndex));
    return it && (it->flags & actors::afNoInteract);
}

void update(System*) {
    ++state.globalTimer;
    // Switch changes written since the last update become visible here, all at once, so readers
    // see one steady value between updates.
    state.switchCurr = state.switchNext;
    for (int64_t i = 0; i < state.arrowCount; ++i) {
        TalkArrow& a = state.arrows[i];
        if (arrowIsBusy(a)) {
            // Clearing the counter makes draw show the busy animation instead of the fill frames,
            // and a hold has to start again from nothing afterwards.
            a.holdCounter = 0;
            setAnim(a.anim, kBusyAnim);
            drune::anims::update(a.anim);
        } else if (a.holding) {
            ++a.holdCounter;
        } else {
            // After a release the fill drains by one per frame instead of vanishing, and the
            // counter comes to rest at 0.
            a.holdCounter += a.holdCounter > 0 ? -1 : a.holdCounter < 0 ? 1 : 0;
            setAnim(a.anim, kIdleAnim);
            drune::anims::update(a.anim);
        }
    }
    if (gameinput::anyGamepadDisconnectedThisFrame())
        links::showToast(180, drune::translations::getText(txtControlsGamepadDisconnected), false, 3, 0);
}

void draw(System* sys) {
    // While suspended the tile numbers are out of date, and copying frames would write over tiles
    // that may belong to something else.
    if (static_cast<WorldSys*>(sys)->suspended) return;
    for (int64_t i = 0; i < state.arrowCount; ++i) {
        const TalkArrow& a = state.arrows[i];
        // The fill advances every second frame: a counter of 1 shows frame 5, 10 shows frame 10,
        // and from 22 on it stays at frame 16. This refreshes the tile's pixels; drawArrow places
        // the sprite.
        const int64_t frame = a.holdCounter > 0 ? kFillFrame + std::clamp<int64_t>(a.holdCounter >> 1, 0, kFillSteps)
                                                : drune::anims::frameNumber(drune::anims::currentEntry(a.anim));
        copyFrame(arrowTile(a), arrowGfx(), frame);
    }
}

void suspend(System* sys) {
    auto* w = static_cast<WorldSys*>(sys);
    if (w->suspended) return;
    for (int64_t i = 0; i < state.arrowCount; ++i) {
        releaseArrowResources(state.arrows[i]);
        freeLabelTiles(state.arrows[i]);
    }
    w->suspended = true;
}

void resume(System* sys) {
    auto* w = static_cast<WorldSys*>(sys);
    if (!w->suspended) return;
    for (int64_t i = 0; i < state.arrowCount; ++i) {
        TalkArrow& a = state.arrows[i];
        // The new tile and bank may differ from those before the suspend; attr2 is rewritten here,
        // so drawArrow picks them up.
        takeArrowResources(a);
        if (a.holdTextShown) takeLabelTiles(a);
    }
    w->suspended = false;
}

void close(System* sys) {
    auto* w = static_cast<WorldSys*>(sys);
    for (int64_t i = 0; i < state.arrowCount; ++i) {
        TalkArrow& a = state.arrows[i];
        // A suspended world has already given its tiles and palettes back, so releasing them again
        // would free what it no longer holds.
        if (!w->suspended) {
            releaseArrowResources(a);
            freeLabelTiles(a);
        }
        a.holdTextShown = false;
    }
    // With no arrows, arrowFor returns null, which turns later draw, show and hide calls into
    // no-ops. The level, map and timer stay in state.
    state.arrowCount = 0;
    sys->procs = nullptr;
    state.worldSys = nullptr;
}

const char* getName() { return "worldSys"; }

constexpr drune::systems::SystemProcs worldSys_Procs = {
    .draw = draw,
    .update = update,
    .close = close,
    .suspend = suspend,
    .resume = resume,
    .getName = getName,
};

// The level record of an id, or a panic that names the level.
const LevelData* levelToOpen(int32_t levelId) {
    if (levelId < 0 || levelId >= levels::kLevelCount || !levels::levelList[levelId]) {
        const std::string msg = "Level " + std::to_string(levelId) + " has no level data";
        korriPanic(msg.c_str(), nullptr);
    }
    return levels::levelList[levelId];
}

}  // namespace

void openWorldSys(int32_t levelId, bool twoPlayer) { openWorldSys(levelToOpen(levelId), levelId, twoPlayer); }

void openWorldSys(const LevelData* level, int32_t levelId, bool twoPlayer) {
    // The live map holds only power-of-two sizes of at most 16,384 cells.
    if (!fitsLiveMap(level->width, level->height)) {
        const std::string msg = "Level " + std::to_string(levelId) + " is " + std::to_string(level->width) + " x " +
                                std::to_string(level->height) +
                                " cells; the collision map takes powers of two up to 16384 cells";
        korriPanic(msg.c_str(), nullptr);
    }
    auto* sys = drune::systems::newSystem<WorldSys>(&worldSys_Procs);
    sys->order = 140;

    state.currentLevelId = levelId;
    state.mpMode = twoPlayer;
    // The id indexes this table for a test level too, so it must be a valid level id even when the
    // record is not in levelList.
    state.currentPlanet = levels::levelPlanets[levelId];
    drune::systems::rumbler::setRumbleMultiplayer(twoPlayer);
    // The check works from currentLevelId, so that must be set by now.
    if (!twoPlayer) links::checkVisitingAchievements();

    loadCells(level);
    state.switchCurr = state.switchNext = 0;
    // This comes after the map load and the switch reset, which would otherwise wipe anything the
    // checkpoint had put into either.
    if (links::canUseMCheckpointData()) links::loadMCheckpointData();

    state.arrowCount = twoPlayer ? 2 : 1;
    for (int64_t i = 0; i < state.arrowCount; ++i) {
        TalkArrow& a = state.arrows[i];
        // The reset forgets the old tile numbers, so an earlier world must have been closed before
        // this point.
        a = TalkArrow{};
        a.playerIndex = i;
        takeArrowResources(a);
        a.anim.anim = &zudoAnimData[kIdleAnim];
        a.anim.frame = 0;
        a.anim.timer = drune::anims::duration(a.anim.anim->frames[0]) + 1;
    }
    // A script that is already running keeps its hold on the input.
    if (!cutscene::scriptInProgress()) playerinput::inputLock = 0;

    state.worldSys = sys;
    drune::systems::addSystem(sys);
}

bool isMultiplayerMode() { return state.mpMode; }

TalkArrow* arrowFor(int64_t player) {
    if (state.arrowCount == 0) return nullptr;
    // In one-player mode every index maps to arrow 0, and a negative index also gives the first
    // arrow.
    return &state.arrows[std::clamp<int64_t>(player, 0, state.arrowCount - 1)];
}

void loadSwitchState(uint32_t word) {
    // The saved index counts from 1, and 0 means that the switch is not saved. With index 3 and
    // group 5, bit 2 of switchFlags sets group 5. Indexes 32 apart share a bit.
    const uint32_t index = (word >> 17) & 127;
    if (index == 0) return;
    const uint32_t group = (word >> 11) & 31;
    setSwitch(static_cast<int>(group), (savedata::sav.switchFlags >> ((index - 1) % 32) & 1) != 0);
    // Copying at once lets the switch be read before the next update; it also publishes any other
    // change waiting in switchNext.
    state.switchCurr = state.switchNext;
}

void trySetShipSpawnPoint(uint32_t point) {
    if (state.willSetShipSpawnPoint) {
        // Both requests are cleared even when the point is 0, so they do not carry over to a later
        // arrival. The ship's point is stored before the save below, so that save includes it.
        state.willSetShipSpawnPoint = false;
        if (point != 0) savedata::sav.shipPoint = point;
    }
    if (state.willSaveOnArrival) {
        state.willSaveOnArrival = false;
        if (point != 0) {
            links::showSavingToast(90);
            links::setInstantShowToast();
            links::setSavePoint(point);
            savedata::save();
        }
    }
}

void drawArrow(Vec2i p, int64_t player) {
    TalkArrow* a = arrowFor(player);
    if (!a) return;
    a->obj.attr0 = static_cast<uint32_t>(p.y) << 16 | (a->obj.attr0 & 0xFFFF);
    a->obj.attr1 = static_cast<uint32_t>(p.x) << 16 | (a->obj.attr1 & 0xFFFF);
    // Sprite slots are handed out from the top of the table downward, and objNum is the number
    // still free. When none is left the arrow keeps its new position but is not shown.
    if (drune::objs::objNum < 1) return;
    OBJ_ATTR* oam = korri::kit::oamMem();
    OBJ_ATTR& e = oam[--drune::objs::objNum];
    e.attr0 = a->obj.attr0;
    e.attr1 = a->obj.attr1;
    e.attr2 = a->obj.attr2;
    if (a->holdTextTile == -1 || drune::objs::objNum < 1) return;
    OBJ_ATTR& l = oam[--drune::objs::objNum];
    l.attr0 = static_cast<uint32_t>(p.y + 5) << 16 | kAttr0Wide;
    // The 32-pixel label is centred on the 8-pixel arrow: it runs from x - 12 to x + 20, and both
    // centres are at x + 4. It borrows the arrow's priority and palette bank.
    l.attr1 = static_cast<uint32_t>(p.x - 12) << 16 | kAttr1Size2;
    l.attr2 = static_cast<uint32_t>(a->holdTextTile) | (a->obj.attr2 & ~0x7FFu);
}

void showArrowHoldText(int64_t player) {
    TalkArrow* a = arrowFor(player);
    // A second call must stop here, or new label tiles would replace a tile number that was never
    // freed.
    if (!a || a->holdTextShown) return;
    takeLabelTiles(*a);
    a->holdTextShown = true;
}

void hideArrowHoldText(int64_t player) {
    TalkArrow* a = arrowFor(player);
    if (!a || !a->holdTextShown) return;
    freeLabelTiles(*a);
    a->holdTextShown = false;
}

bool canDespawn(Vec2f pos, int64_t margin) { return links::canDespawn(pos.x >> 8, pos.y >> 8, margin); }
bool canDespawnManually(Vec2f pos) { return canDespawn(pos, 24); }

}  // namespace systems::world

void openWorldSys(int32_t levelId, bool twoPlayer) { systems::world::openWorldSys(levelId, twoPlayer); }
