// The real game, booted, that opens the shooter's attract screen as the
// cabinet would. Before the first frame the test writes: 0x300 1 to open it
// (0: the boot's own scene); 0x302 1 for the hidden mode; 0x304 the shards in
// the save file; 0x306 the best score in hundreds.
//
// Words the harness reads after every frame: 0x310 the scene (1 the attract
// screen, 2 the run, 0 another); 0x312 the run's state (0xFF without a run);
// 0x314 where a pilot would steer (0 hold, 1 left, 2 right); 0x316 the score
// in hundreds; 0x318 the shards; 0x31A the best score in hundreds; 0x31C 1
// once the exit procedure ran; 0x31E the level; 0x320 the attract screen's
// frame; 0x322 1 while the payout is finished; 0x324 the hidden mode.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "minigames/dozidozivo/dozidozivo_shards.h"
#include "savedata.h"
#include "scenes/lilac_force_game.h"
#include "scenes/lilac_force_title.h"
#include "tests/support/scene_probe.h"

namespace {

namespace game = scenes::lilac_force_game;
namespace title = scenes::lilac_force_title;
namespace ent = minigames::dozidozivo::dozidozivo_entities;

constexpr const drune::scenes::SceneObj* kScenes[] = {&title::DozidOzivoTitle, &game::DozidOzivoGame};
bool gExited = false;
void onExit() { gExited = true; }

constexpr int32_t px(int32_t p) { return p * 256; }

// A simple pilot: of the lanes within reach, the one farthest from the posts
// just ahead, then nearest a gem or ring; steered with a little lead.
uint16_t steer() {
    if (!game::vars || game::vars->gameState != game::gsPlay) return 0;
    const game::DozidOzivoGameVars& g = *game::vars;
    const int32_t sx = g.ship.obj.x, sz = g.ship.obj.z;
    int32_t best = sx;
    int64_t bestScore = INT64_MIN;
    for (int32_t lane = -px(140); lane <= px(140); lane += px(4)) {
        int64_t score = -std::abs(lane - sx) / 64;
        for (const game::LilacEntity& e : g.entities) {
            const int32_t ahead = sz - e.obj.z;  // > 0 in front of the ship
            if (ahead < -px(8) || ahead > px(260)) continue;
            const int64_t near = px(300) - ahead;
            const int32_t dx = std::abs(e.obj.x - lane);
            if (e.kind == ent::ekObstacle && dx < px(46)) score -= near * (px(46) - dx) / 256;
            if ((e.kind == ent::ekGem || e.kind == ent::ekTarget) && dx < px(14) && ahead < px(200)) score += near * 4;
        }
        if (score > bestScore) {
            bestScore = score;
            best = lane;
        }
    }
    const int32_t lead = sx + g.ship.vx * 6;
    if (lead < best - px(3)) return 2;
    if (lead > best + px(3)) return 1;
    return 0;
}

void start(hw::SharedHardwareBlock* mem) {
    game::maxModeActive = mem->reg16(0x302) == 1;
    savedata::sav.shards = mem->reg16(0x304);
    savedata::sav.dozidOzivoBestScore = static_cast<uint32_t>(mem->reg16(0x306)) * 100;
    title::dozidOzivoExitCallback = onExit;
    probe::pickScene(kScenes, mem->reg16(0x300));
}

void publish(hw::SharedHardwareBlock* mem) {
    mem->reg16(0x310) = probe::sceneOnScreen(kScenes);
    mem->reg16(0x312) = game::vars ? game::vars->gameState : 0xFF;
    mem->reg16(0x314) = steer();
    mem->reg16(0x316) = game::vars ? static_cast<uint16_t>(game::vars->score / 100) : 0;
    mem->reg16(0x318) = static_cast<uint16_t>(savedata::sav.shards);
    mem->reg16(0x31A) = static_cast<uint16_t>(savedata::sav.dozidOzivoBestScore / 100);
    mem->reg16(0x31C) = gExited;
    mem->reg16(0x31E) = game::vars ? static_cast<uint16_t>(game::vars->level) : 0;
    mem->reg16(0x320) = title::vars ? static_cast<uint16_t>(title::vars->frameCounter) : 0;
    mem->reg16(0x322) = minigames::dozidozivo::dozidozivo_shards::payoutIsFinished();
    mem->reg16(0x324) = game::maxModeActive;
}

}  // namespace

const probe::SceneStart probe::sceneStart = {start, publish};
