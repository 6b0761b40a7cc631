/*
 * Runs the slicing game as a system that stays idle until vegetableSamurai_start sets running.
 * From then on each update ticks the timer, fires the cannons when the volley delay runs out, and
 * walks the actor list to score vegetables marked hit and remove fallen ones. The end needs both a
 * finished timer and an update that finds no vegetable. Opening and closing must stay paired,
 * since the label's palette is acquired in one and released in the other.
 */
#include "systems/minigames/vegetablesamurai.h"

#include <algorithm>
#include <new>
#include <type_traits>

#include "actors/minigames/vegetablesamuraiactors.h"
#include "drune/fonts.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/modules.h"
#include "korri/posprintf.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "systems/world.h"

namespace systems::minigames::vegetablesamurai {

constinit State state = {};

// In 24.8 coordinates: the cannons stand 48 pixels apart at y 400, which is 64 pixels above the
// line where a vegetable counts as fallen.
constexpr drune::types::Vec2f cannonPositions[kCannonCount] = {
    {96 * 256, 400 * 256}, {144 * 256, 400 * 256}, {192 * 256, 400 * 256}, {240 * 256, 400 * 256}, {288 * 256, 400 * 256}};
constexpr drune::types::Vec2i scoreLabelPos = {10, 10};

namespace {

namespace veg = ::actors::minigames::vegetablesamuraiactors;
namespace timer = ::minigames::general::minigame_timer;
namespace labels = drune::labels;
namespace gfx = korri::graphics;
namespace camera = drune::systems::camera;
using systems::actors::Actor;

constexpr int32_t kTimerX = 213, kTimerY = 1;
constexpr uint16_t kLabelSizeCode = 8;  // 8 x 16
constexpr int kLabelSprites = 22;
constexpr unsigned kInk = 1, kShadow = 2;
constexpr uint16_t kLabelPaletteGraphic = gfx::gfxBreakableBlock;  // palette id 27
constexpr int32_t kPuffSpeed = 512;

// Opening and closing both go through here, so the palette acquired is the one released.
gfx::PalUsage* labelPalette() { return &gfx::palUsages[gfx::staticGfxData[kLabelPaletteGraphic].paletteId]; }

// Positions are 24.8 but sizes are whole pixels, so half a size is times 128: a width of 16 adds
// 2048, which is 8 pixels.
drune::types::Vec2f centreOf(const Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}; }

// A cut: a point, two clods of mud flung apart, a short freeze and a shake.
void cut(VegetableSamuraiSys* s, Actor* a) {
    ++s->score;
    // Taken first, while the actor still exists; it is destroyed at the end.
    const drune::types::Vec2f c = centreOf(a);
    systems::debris::createMudParticle(c, {-kPuffSpeed, -512 + korri::utils::randomBelow(257)});
    systems::debris::createMudParticle(c, {kPuffSpeed, -512 + korri::utils::randomBelow(257)});
    // Several cuts in one frame pause the systems once: the first one's
    // freeze is still running for the others.
    camera::hitStop(2);
    camera::shake(512, 128);
    systems::actors::destroyActor(a);
}

// Undoes what the start switched on. The score keeps its value, but draw shows nothing once
// running is false.
void end(VegetableSamuraiSys* s) {
    s->running = false;
    systems::world::setSwitch(0, false);
    systems::player::state.camCenterDisplacement.y = 0;
}

void update(drune::systems::System* sys) {
    auto* s = static_cast<VegetableSamuraiSys*>(sys);
    if (!s->running) return;
    timer::update(&s->timer);
    bool volley = false;
    // With a first delay of 30 and an interval of 120, volleys fall on updates 30, 150, 270 and so
    // on.
    if (s->volleyDelay > 0)
        volley = --s->volleyDelay == 0;
    else
        volley = true;
    // Once time is up the delay runs down to 0 and is not reloaded, so volley then stays true and
    // only the timer test holds the cannons back.
    if (volley && !timer::isFinished(&s->timer)) {
        for (Actor* c : s->cannons)
            if (c && c->impl) veg::fire(c, 30 + korri::utils::randomBelow(31));
        s->volleyDelay = kVolleyInterval;
    }
    bool inFlight = false, scored = false;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (a->impl != &veg::VegetableImpl) continue;
        // Set even for a vegetable removed in this same pass, so the game ends on a later update
        // at the earliest.
        inFlight = true;
        // The hit is looked at before the fall line, so a vegetable both hit and fallen still
        // scores.
        if (veg::vegetableOf(a).hit) {
            cut(s, a);
            scored = true;
        } else if (a->body.y > kFallenY) {
            systems::debris::createSplash(centreOf(a));
            systems::actors::destroyActor(a);
        }
    }
    if (scored) redrawScore();
    if (!inFlight && timer::isFinished(&s->timer)) end(s);
}

void draw(drune::systems::System* sys) {
    auto* s = static_cast<VegetableSamuraiSys*>(sys);
    if (!s->running) return;
    timer::draw(&s->timer);
    labels::draw(&s->scoreLabel);
}

void close(drune::systems::System* sys) {
    auto* s = static_cast<VegetableSamuraiSys*>(sys);
    timer::destroy(&s->timer);
    labels::destroy(&s->scoreLabel);
    gfx::releaseObjPal(labelPalette());
    sys->procs = nullptr;
    state.vegetableSamuraiSys = nullptr;
}

void none(drune::systems::System*) {}

const char* getName() { return "vegetableSamuraiSys"; }

constexpr drune::systems::SystemProcs vegetableSamuraiSys_Procs = {
    .draw = draw,
    .update = update,
    .close = close,
    .suspend = none,
    .resume = none,
    .getName = getName,
};

}  // namespace

void vegetableSamurai_start() {
    VegetableSamuraiSys* s = state.vegetableSamuraiSys;
    if (!s) return;
    s->running = true;
    systems::player::state.camCenterDisplacement.y = kViewLift;
    timer::setTimerCounter(&s->timer, kGameFrames);
    systems::world::setSwitch(0, true);
    // Zeroed before the redraw, which prints the current score.
    s->score = 0;
    redrawScore();
    s->volleyDelay = kFirstVolley;
}

void redrawScore() {
    VegetableSamuraiSys* s = state.vegetableSamuraiSys;
    if (!s) return;
    korri::posprintf::format(s->scoreText, sizeof s->scoreText, "%d", static_cast<int>(s->score));
    labels::put(&s->scoreLabel, s->scoreText);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(546, systems_minigames_vegetablesamurai, moduleInit)
WENDLE_MODULE_STATE(systems_minigames_vegetablesamurai, state)

}  // namespace systems::minigames::vegetablesamurai

void openVegetableSamuraiSystem() {
    namespace vs = systems::minigames::vegetablesamurai;
    namespace gfx = korri::graphics;
    // The timer's fields say their starting values, so the record is built
    // in place rather than through newSystem.
    static_assert(std::is_trivially_destructible_v<vs::VegetableSamuraiSys>);
    // The braces also zero the fields without a starting value, so running is false and update and
    // draw return at once until a game starts. Close runs no destructor, hence the assertion.
    auto* s = new (drune::systems::allocSystem(sizeof(vs::VegetableSamuraiSys))) vs::VegetableSamuraiSys{};
    s->procs = &vs::vegetableSamuraiSys_Procs;
    s->order = 100;
    s->flags = drune::systems::sfSuspendable | drune::systems::sfPausable;
    s->order = 101;
    ::minigames::general::minigame_timer::initMinigameTimer(vs::kTimerX, vs::kTimerY, &s->timer);
    for (int i = 0; i < vs::kCannonCount; ++i)
        s->cannons[i] = systems::actors::createImpl(&::actors::minigames::vegetablesamuraiactors::VegetableCannonImpl,
                                                    vs::cannonPositions[i], 0);
    drune::labels::init(&s->scoreLabel, vs::scoreLabelPos.x, vs::scoreLabelPos.y, vs::kLabelSizeCode, vs::kLabelSprites,
                        nullptr, &DialogueFont, vs::kInk, vs::kShadow, 0, false);
    const gfx::GfxData& g = gfx::staticGfxData[vs::kLabelPaletteGraphic];
    const int bank = gfx::acquireObjPal(vs::labelPalette(), gfx::paletteColours(g), gfx::colourCountOf(g));
    // The bank sits from bit 16 up (bank 3 adds 0x30000) and is joined in after init has set the
    // label up.
    s->scoreLabel.attr2 |= static_cast<uint32_t>(bank) << 16;
    vs::state.vegetableSamuraiSys = s;
    drune::systems::addSystem(s);
}

void openVegetableSamuraiSys() { openVegetableSamuraiSystem(); }
