// The real game, booted, showing the fishing game for the headless harness.
// Before the first frame the test writes into I/O word 0x300: 1 the fishing
// game on a fresh save, 2 the world map with its cursor on the fishing
// basin (0: the boot's own scene).
//
// Words the harness reads after every frame: 0x302 the scene on screen (1
// the fishing game, 2 the world map, 0 another), 0x304 the hook's state,
// 0x306 the hook's x and 0x308 its y (px), 0x30A the camera's top (px),
// 0x30C the x (px) of the nearest drifting junk below the hook (0: none),
// 0x30E the number of live junk, 0x312 the game's state, 0x314 the number
// of live fish, 0x316 1 while a dialogue line waits for its key, 0x318 1
// while the fish on the hook nibbles (a strike would hook it), 0x31A the
// angler's x (px), 0x31C the nearest fish that bites the bare hook (kinds
// 0..7, swimming): its x, 0x31E its y (0: none), 0x320 the card's state,
// 0x322 1 while a script runs, 0x324 the angler's state, 0x326 the number
// of kinds caught, 0x328 the shards (low 16 bits).
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "drune/systems/camera.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "savedata.h"
#include "scenes/fishing_game.h"
#include "scenes/navigator.h"
#include "systems/cutscene.h"
#include "systems/overlay/dialogue.h"
#include "tests/support/scene_probe.h"

namespace {

namespace fishing = minigames::fishinggame;
namespace camera = drune::systems::camera;
namespace cs = systems::cutscene;
using fishing::game;

uint16_t nearestJunkBelow() {
    const fishing::FishingHook& h = game->hook;
    int64_t best = -1;
    for (int64_t i = 0; i < game->obstacleCount; ++i) {
        const fishing::FishingObstacle& o = game->obstacles[i];
        if (o.state != fishing::obDrift || o.pos.y < h.pos.y) continue;
        if (best < 0 || o.pos.y < game->obstacles[best].pos.y) best = i;
    }
    return best < 0 ? 0 : static_cast<uint16_t>(game->obstacles[best].pos.x >> 8);
}

const fishing::Fish* nearestBiter() {
    const fishing::FishingHook& h = game->hook;
    const fishing::Fish* best = nullptr;
    int64_t bestD = 0;
    for (int64_t i = 0; i < game->fishCount; ++i) {
        const fishing::Fish& f = game->fish[i];
        if (f.kind > 7 || f.state > fishing::fsBite) continue;
        const int64_t d = std::abs(static_cast<int64_t>(f.pos.y - h.pos.y)) + std::abs(static_cast<int64_t>(f.pos.x - h.pos.x)) / 4;
        if (!best || d < bestD) {
            best = &f;
            bestD = d;
        }
    }
    return best;
}

void publish(hw::SharedHardwareBlock* mem) {
    const auto* scene = drune::scenes::currentScene;
    mem->reg16(0x302) = scene == &scenes::fishing_game::FishingGame ? 1 : scene == &scenes::navigator::Navigator ? 2 : 0;
    mem->reg16(0x316) = (cs::bools & cs::cbWaitingForAdvance) && !systems::overlay::dialogue::state.isRevealing;
    mem->reg16(0x322) = cs::scriptInProgress();
    mem->reg16(0x326) = static_cast<uint16_t>(std::popcount(static_cast<unsigned>(savedata::sav.fishKindsCaught & 0xFFF)));
    mem->reg16(0x328) = static_cast<uint16_t>(savedata::sav.shards);
    if (!game) return;
    const fishing::FishingHook& h = game->hook;
    mem->reg16(0x304) = h.state;
    mem->reg16(0x306) = static_cast<uint16_t>(h.pos.x >> 8);
    mem->reg16(0x308) = static_cast<uint16_t>(h.pos.y >> 8);
    mem->reg16(0x30A) = static_cast<uint16_t>(camera::cameraOffset.y);
    mem->reg16(0x30C) = nearestJunkBelow();
    mem->reg16(0x30E) = static_cast<uint16_t>(game->obstacleCount);
    mem->reg16(0x312) = game->state;
    mem->reg16(0x314) = static_cast<uint16_t>(game->fishCount);
    const fishing::Fish* on = fishing::getHookedFish(game.get());
    mem->reg16(0x318) = h.hasFish && on && on->state == fishing::fsBite;
    mem->reg16(0x31A) = static_cast<uint16_t>(game->deduver.pos.x >> 8);
    const fishing::Fish* biter = nearestBiter();
    mem->reg16(0x31C) = biter ? static_cast<uint16_t>(biter->pos.x >> 8) : 0;
    mem->reg16(0x31E) = biter ? static_cast<uint16_t>(biter->pos.y >> 8) : 0;
    mem->reg16(0x320) = game->card.state;
    mem->reg16(0x324) = game->deduver.state;
}

// The world map's fishing basin, known and open on the fresh save.
constexpr uint8_t kBasin = 6;

void start(hw::SharedHardwareBlock* mem) {
    const uint16_t choice = mem->reg16(0x300);
    if (choice == 1) drune::scenes::nextScene = &scenes::fishing_game::FishingGame;
    if (choice == 2) {
        savedata::sav.knownLocations |= 1u << kBasin;
        savedata::sav.unlockedLocations |= 1u << kBasin;
        scenes::navigator::navOpenCallback = [] { scenes::navigator::navSetCursor(kBasin); };
        drune::scenes::nextScene = &scenes::navigator::Navigator;
    }
}

}  // namespace

const probe::SceneStart probe::sceneStart = {start, publish};
