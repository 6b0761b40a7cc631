// The camera walked over a whole level, the way the game moves it: a grid of
// camera centres one screen apart (320 x 180), visited row by row in a
// serpentine, so that each step is a plain scroll of one screen; at each the
// camera shows the point and the spawner visits all of its records, which
// makes the actors near the camera and removes those left behind. What is
// counted at each place: the level's records, the records with a live actor
// and the actor pool's slots in use.
//
// The booted game must stand in the level (prepareVisit and enterLevel, then
// frames until standsIn holds). The level's scripts may halt the spawner; the walk counts
// what the level's records make, so it runs the spawner regardless.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/circularwindow.h"
#include "drune/systems/transition.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "output/scenes/levelscenes.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scenes/cutscene_ie_maxcliff.h"
#include "scenes/prison_day.h"
#include "scripts/lunarpenscripts.h"
#include "systems/actors.h"
#include "systems/leveldata.h"
#include "systems/levelpoints.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace live_records {

inline constexpr int kScreenW = 320, kScreenH = 180;

struct Place {
    int level = -1;
    int32_t x = 0, y = 0;    // the camera centre asked for, pixels
    int64_t records = 0;     // the level's spawner records
    int64_t live = 0;        // records whose actor lives
    int64_t poolInUse = 0;   // actor slots taken (records' actors, immediate ones and the rest)
    int spriteTiles = 0;     // sprite tiles handed out (of 2,048)
    int spriteBanks = 0;     // sprite palette banks handed out (of 32)
    int sharedTiles = 0;     // tile runs given out shared for want of room
    int sharedBanks = 0;     // palettes given bank 0 for want of a bank
};

// What a visit starts from, as the level tour's: a fresh save in file 0 (after
// `prepare`, which may change it), the council level and the prison's cells
// as on a second arrival (without their cutscene or card), the player in its
// own form, and nothing left open that a door would shut on the way out
// (the last level's transition and a limited circle).
inline void prepareVisit(void (*prepare)() = nullptr) {
    savedata::activeSavFileIndex = 0;
    savedata::reset(false);
    if (prepare) prepare();
    scenes::cutscene_ie_maxcliff::state.hasPlayedMaxCliff = true;
    scenes::prison_day::state.hasShownDay = true;
    savedata::sav.prisonDayFlags =
        static_cast<uint8_t>(savedata::sav.prisonDayFlags | scripts::lunarpenscripts::kDayBegun);
    systems::player::state.spawnAsRudodir = false;
    namespace cw = drune::systems::circularwindow;
    namespace transition = drune::systems::transition;
    if (transition::transitionSys) transition::transitionSys->procs->close(transition::transitionSys);
    if (cw::circularWindowSys) cw::circularWindowSys->procs->close(cw::circularWindowSys);
    transition::transitionKind = transition::tkFade;
}

// Sends the game to the level as the level tour does: its player start when
// it has one, else its first level point (the true core a little further in,
// off the collapse's trigger).
inline void enterLevel(int level) {
    namespace lv = systems::levels;
    const auto* data = lv::levelList[level];
    for (int64_t i = 0; i < data->spawnCount; ++i)
        if (data->spawns[i].kind == 0) {
            goToLevel(level);
            return;
        }
    constexpr int kTrueCore = 16, kInsideTheTrueCore = 214;
    if (level == kTrueCore) {
        goToLevelPoint(kInsideTheTrueCore);
        return;
    }
    for (int p = 1; p < lv::kLevelPointCount; ++p)
        if (lv::levelPointLevels[p] == level) {
            goToLevelPoint(p);
            return;
        }
}

// The level's scene is the current one and its spawner is open.
inline bool standsIn(int level) {
    return drune::scenes::currentScene == output::scenes::scenesByLevelId[level] &&
           systems::world::state.currentLevelId == level && systems::spawners::spawnerSys;
}

// The camera centres of the walk, in the order of the walk.
inline std::vector<Place> grid(int level) {
    const auto* data = systems::levels::levelList[level];
    const int32_t w = static_cast<int32_t>(data->width * 16), h = static_cast<int32_t>(data->height * 16);
    auto steps = [](int32_t size, int32_t screen) {
        std::vector<int32_t> at;
        for (int32_t c = screen / 2; c < size - screen / 2; c += screen) at.push_back(c);
        if (at.empty() || at.back() < size - screen / 2) at.push_back(std::max(screen / 2, size - screen / 2));
        return at;
    };
    const auto xs = steps(w, kScreenW), ys = steps(h, kScreenH);
    std::vector<Place> out;
    for (size_t r = 0; r < ys.size(); ++r)
        for (size_t i = 0; i < xs.size(); ++i)
            out.push_back({level, xs[r % 2 ? xs.size() - 1 - i : i], ys[r]});
    return out;
}

// Moves the camera to the place and lets the spawner visit every record.
inline void moveTo(const Place& p) {
    namespace sp = systems::spawners;
    drune::systems::camera::instantLookAt(p.x, p.y);
    sp::spawnersHalted = false;
    sp::fullUpdate();
    // The slots of the actors the visit removed go back to the pool, as
    // after the actors' update.
    systems::actors::pool.reclaim([](const systems::actors::Actor& a) { return a.impl == nullptr; });
}

inline Place count(Place p) {
    namespace sp = systems::spawners;
    p.records = sp::spawnerCount();
    p.live = 0;
    for (int64_t i = 0; i < p.records; ++i)
        if (sp::state.spawners[i].actor) ++p.live;
    p.poolInUse = systems::actors::pool.count;
    namespace tiles = korri::kit::obj_tile_manager;
    namespace banks = korri::kit::pal_manager;
    p.spriteTiles = static_cast<int>(std::count_if(std::begin(tiles::objTiles), std::end(tiles::objTiles),
                                                   [](uint8_t t) { return t != tiles::tileFree; }));
    for (uint16_t n : tiles::state.sharedRuns) p.sharedTiles += n;
    p.spriteBanks = static_cast<int>(std::count(std::begin(banks::objPals), std::end(banks::objPals), 1));
    p.sharedBanks = banks::banksState.sharedBankUsers;
    return p;
}

// Walks the open level; `each` sees every place. Returns the place with the
// most live records (the first of equals).
inline Place walk(int level, const std::function<void(const Place&)>& each = {}) {
    Place densest{level};
    for (const Place& at : grid(level)) {
        moveTo(at);
        const Place p = count(at);
        if (each) each(p);
        if (p.live > densest.live) densest = p;
    }
    return densest;
}

}  // namespace live_records
