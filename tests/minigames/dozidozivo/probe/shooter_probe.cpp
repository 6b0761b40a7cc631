// The real game, booted, that shows the shooter's world in a scene of its
// own: the floor and the sky, the borders, rows of posts, gems and rings
// ahead, and the ship. I/O word 0x300, written before the first frame, set
// to 1 puts the scene in place of the boot's first.
//
// Words the test writes at any time: 0x302 the camera's yaw and 0x304 its
// pitch (signed); 0x306 1 the camera stays where it is, with the ship held
// in front of it (0: the camera follows the flying ship); 0x308 a command,
// cleared once carried out: 1 the ship rolls, 2 it crashes and breaks up,
// 3 it blinks for 60 frames.
//
// Words the harness reads after every frame: 0x310 the ship's state, 0x312
// its bank and 0x314 its pitch component, 0x316 1 while it is blinked out,
// 0x318 the entities shown, 0x31A the horizon's line, 0x31C the ship's
// height in pixels, 0x31E its sideways position in pixels (signed).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "abi/velmo_abi.h"
#include "drune/scenes.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/irq.h"
#include "korri/kit/pal_manager.h"
#include "main.h"
#include "minigames/dozidozivo/borders.h"
#include "minigames/dozidozivo/dozidozivo_entities.h"
#include "minigames/dozidozivo/mode7.h"
#include "minigames/dozidozivo/ship.h"
#include "minigames/dozidozivo/sky.h"
#include "systems/visuals/framework.h"
#include "tests/support/scene_probe.h"

namespace {

namespace m7 = minigames::dozidozivo::mode7;
namespace sky = minigames::dozidozivo::sky;
namespace borders = minigames::dozidozivo::borders;
namespace ent = minigames::dozidozivo::dozidozivo_entities;
namespace ship = minigames::dozidozivo::ship;
namespace reg = hw::reg;

constexpr uint16_t kSkyColour = 22815;
// BG2: affine size 1, priority 3, character block 2, screen block 28, wrapping.
constexpr uint16_t kFloorControl = 1u << 14 | 1u << 13 | 28u << 8 | 2u << 2 | 3u;

struct Probe {
    ship::LilacShip ship;
    borders::LilacBorders borders;
    std::vector<ent::LilacEntity> entities;  // far to near
    uint16_t shown;
};
// Held from the scene's show to its hide; the module's unload frees one left
// on screen.
std::unique_ptr<Probe> gProbe;

int16_t word(uint32_t at) { return static_cast<int16_t>(korri::reg16(at)); }

constexpr int32_t px(int32_t p) { return p * 256; }

void placeRows() {
    std::vector<ent::LilacEntity>& list = gProbe->entities;
    for (int row = 0; row < 12; ++row) {
        const int32_t z = -px(300 + 400 * row);
        ent::LilacEntity e;
        switch (row % 3) {
            case 0:
                for (int32_t x : {-120, -40, 40, 120}) {
                    ent::createObstacle({px(x), 0, z}, &e);
                    list.push_back(e);
                }
                break;
            case 1:
                for (int32_t x : {-80, 0, 80}) {
                    ent::createGem({px(x), px(32), z}, &e);
                    list.push_back(e);
                }
                break;
            default:
                ent::createTarget({0, px(32), z}, &e);
                list.push_back(e);
                break;
        }
    }
    std::sort(list.begin(), list.end(), [](const ent::LilacEntity& a, const ent::LilacEntity& b) { return a.obj.z < b.obj.z; });
}

void breakUp() {
    const ship::LilacShip& s = gProbe->ship;
    const m7::Vec3i at = {s.obj.x, s.obj.y, s.obj.z};
    ent::LilacEntity e;
    ent::createCockpitDebris(at, {300, 1300, 900}, &e);
    gProbe->entities.push_back(e);
    ent::createWingDebris({at.x + 5120, at.y, at.z}, {900, 700, -600}, false, &e);
    gProbe->entities.push_back(e);
    ent::createWingDebris({at.x - 5120, at.y, at.z}, {-900, 800, 400}, true, &e);
    gProbe->entities.push_back(e);
    ent::createEngineDebris({at.x + 2048, at.y, at.z + 2048}, {1200, 1100, 1200}, false, &e);
    gProbe->entities.push_back(e);
    ent::createEngineDebris({at.x - 2048, at.y, at.z + 2048}, {-1100, 1000, 1300}, true, &e);
    gProbe->entities.push_back(e);
    for (int i = 0; i < 2; ++i) {
        ent::createGemDebris({at.x, at.y + px(8), at.z - px(20)}, {i ? 1200 : -1200, 600, -300}, &e);
        gProbe->entities.push_back(e);
    }
}

void show() {
    gProbe = std::make_unique<Probe>();
    drune::scenes::display = 0x1840 | 1u << 13;  // BG3, objects, window 0, one-dimensional tiles
    korri::reg16(reg::WININ) = 0x3F;
    korri::reg16(reg::WINOUT) = 0;
    borders::init(&gProbe->borders, -10240, 46080);
    korri::reg16(reg::BG2CNT) = kFloorControl;
    systems::visuals::loadBackground(2, korri::backgrounds::bgDozidozivoFloor);
    korri::reg16(reg::BG2HOFS) = 0;
    korri::reg16(reg::BG2VOFS) = 0;
    sky::initSky(3);
    korri::kit::pal_manager::colorBuf[0] = kSkyColour;
    korri::reg16(reg::BLDCNT) = 0x40 | 4 | 59u << 8;
    korri::reg16(reg::BLDALPHA) = 4096;
    m7::m7_reset_camera();
    m7::m7_set_rotation(0, 2560);
    ship::init(&gProbe->ship, {0, 0x2000, 0}, korri::graphics::gfxShooterShip);
    ent::setupObstacleSystem();
    placeRows();
    customVBlank = m7::m7_vblank;
    korri::irq::put(korri::irq::iiHBlank, m7::m7_hbl_floor);
}

void hide() {
    korri::irq::del(korri::irq::iiHBlank);
    customVBlank = nullptr;
    for (ent::LilacEntity& e : gProbe->entities) ent::destroy(&e);
    ent::destroyObstacleSystem();
    ship::destroy(&gProbe->ship);
    borders::destroy(&gProbe->borders);
    gProbe.reset();
}

void update() {
    ship::LilacShip& s = gProbe->ship;
    switch (korri::reg16(0x308)) {
        case 1:
            ship::roll(&s);
            break;
        case 2:
            ship::die(&s);
            breakUp();
            break;
        case 3:
            ship::blink(&s, 60);
            break;
        default:
            break;
    }
    korri::reg16(0x308) = 0;
    borders::update(&gProbe->borders);
    const bool fixed = korri::reg16(0x306) != 0;
    m7::M7Camera& c = m7::camera3d;
    if (fixed) s.obj.z = c.z - 0x10000 - s.vz;  // held in front of the still camera
    ship::update(&s);
    if (!fixed && s.state != ship::ssExploded) {
        c.x = std::clamp(s.obj.x + 3 * s.vx, -38400, 38400);
        c.z = s.obj.z + 0x10000;
        c.y = s.obj.y + 3 * s.vy + 17920;
    }
    m7::m7_set_rotation(word(0x302), word(0x304));
    sky::updateSky();
    ent::updateObstacleSystem();
    m7::m7_update_camera();
    gProbe->shown = 0;
    for (ent::LilacEntity& e : gProbe->entities) {
        ent::update(&e);
        gProbe->shown = static_cast<uint16_t>(gProbe->shown + (e.obj.visible ? 1 : 0));
    }
}

void draw() {
    drune::scenes::display |= 1u << 10;  // BG2
    m7::m7_draw();
    sky::drawSky();
    ent::drawObstacleSystem();
    borders::draw(&gProbe->borders);
    std::vector<ent::LilacEntity>& list = gProbe->entities;
    std::stable_sort(list.begin(), list.end(), [](const ent::LilacEntity& a, const ent::LilacEntity& b) { return a.obj.z < b.obj.z; });
    size_t i = 0;
    for (; i < list.size() && list[i].obj.z <= gProbe->ship.obj.z; ++i) ent::draw(&list[i]);
    ship::draw(&gProbe->ship);
    for (; i < list.size(); ++i) ent::draw(&list[i]);
}

constexpr drune::scenes::SceneObj kShooterProbe = {.show = show, .hide = hide, .update = update, .draw = draw};

void start(hw::SharedHardwareBlock* mem) {
    if (mem->reg16(0x300) == 1) drune::scenes::nextScene = &kShooterProbe;
}

void publish(hw::SharedHardwareBlock* mem) {
    if (!gProbe) return;
    const ship::LilacShip& s = gProbe->ship;
    mem->reg16(0x310) = s.state;
    mem->reg16(0x312) = static_cast<uint16_t>(s.roll);
    mem->reg16(0x314) = static_cast<uint16_t>(s.pitch);
    mem->reg16(0x316) = s.hiddenNow;
    mem->reg16(0x318) = gProbe->shown;
    mem->reg16(0x31A) = static_cast<uint16_t>(m7::m7_horizon_line());
    mem->reg16(0x31C) = static_cast<uint16_t>(s.obj.y >> 8);
    mem->reg16(0x31E) = static_cast<uint16_t>(s.obj.x >> 8);
}

}  // namespace

const probe::SceneStart probe::sceneStart = {start, publish};
