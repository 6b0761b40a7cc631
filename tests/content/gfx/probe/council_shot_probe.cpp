// The council fight in the game's own shaft level (level 10, from the
// arrival's level point, the view over the cliff already seen), for the
// frames' census to look at what the fight draws as the runner shows it.
// Once the player has landed, the first member comes level with him on his
// right, facing him, and fires its beam; his shield broken, the beam ends
// his fall and the death's flash shows. Two ways to show a frame
// (councilShotShowBeamAlone):
//   the beam alone: after the game's drawing, every sprite but the beam's
//     segments hidden, the backgrounds off and the backdrop one colour no art
//     uses, so the picture is the beam's pixels and nothing else;
//   as shown: the frame as the game draws it, only the backdrop, while no
//     flash runs, in that colour, so what the screen shows of no layer can
//     be told from the layers' art.
// councilShotState tells the test where the fight stands.
#include "actors/council/council.h"
#include "actors/hyperbeam.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/kit/oam.h"
#include "scenes/cutscene_ie_maxcliff.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "tests/support/level_probe.h"

namespace {

namespace council = actors::council;
namespace hyperbeam = actors::hyperbeam;
using systems::actors::Actor;

constexpr int kFightLevel = 10;
constexpr int kArrival = 135;
constexpr uint16_t kBackdrop = 0x0421;  // (8, 8, 8): a colour no art uses
constexpr int32_t kAhead = 120 * 256;   // how far to the player's right the member fires from
constexpr uint32_t kBgLayers = 0xF00, kWindows = 0xE000;
constexpr int64_t kShieldGone = 600;    // frames before the broken shield comes back

bool gBeamAlone = false;
bool gFired = false;

Actor* firstMember() { return council::state.members[0].get(); }

Actor* beamOf(Actor* member) { return member ? council::memberOf(member).beam.get() : nullptr; }

// The member fires once the fight has landed: level with the player, on his right, facing him.
void fireAtThePlayer() {
    const auto* fight = council::councilBossFightSys;
    Actor* m = firstMember();
    if (gFired || !fight || fight->landingTimer > 0 || !m) return;
    gFired = true;
    const auto& body = systems::player::state.body;
    council::setHflip(m, true);
    council::setCenter(m, {body.x + body.w * 128 + kAhead, body.y + body.h * 128});
    council::setAction(m, council::caFire);
    // His shield broken a while, the beam's first touch ends his fall.
    systems::player::instantBreakShield(0, kShieldGone);
}

void showBeamAlone() {
    hw::SharedHardwareBlock& block = *probe::detail::block;
    block.reg16(hw::reg::DISPCNT) = static_cast<uint16_t>(block.reg16(hw::reg::DISPCNT) & ~(kBgLayers | kWindows));
    block.reg16(hw::reg::BLDCNT) = 0;
    Actor* beam = beamOf(firstMember());
    const int32_t tile = beam ? systems::actors::dataOf<hyperbeam::Hyperbeam>(beam).tile : -1;
    OBJ_ATTR* oam = korri::kit::oamMem();
    for (int64_t i = 0; i < drune::objs::kObjCount; ++i)
        if (static_cast<int32_t>(oam[i].attr2 & 0x7FF) != tile) oam[i].attr0 = (oam[i].attr0 & ~0x300u) | ATTR0_HIDE;
    block.bgPalMem[0] = kBackdrop;
}

void afterDraw() {
    if (gBeamAlone) showBeamAlone();
    else if (!drune::systems::camera::isFlashing) probe::detail::block->bgPalMem[0] = kBackdrop;
}

}  // namespace

// Shows frames with the beam alone (true) or as the game draws them.
PROBE_EXPORT void councilShotShowBeamAlone(bool alone) { gBeamAlone = alone; }

// out[0]: the member's beam's state (hyperbeam::BeamState), -1 without one;
// out[1]: whether the member has fired; out[2]: the player's mode (2 dead);
// out[3]: 1 while the background flash runs; out[4]: the backdrop colour of
// the frame last drawn (15-bit).
PROBE_EXPORT void councilShotState(int32_t* out) {
    Actor* beam = beamOf(firstMember());
    out[0] = beam ? hyperbeam::beamState(beam) : -1;
    out[1] = gFired;
    out[2] = static_cast<int32_t>(systems::player::state.mode);
    out[3] = drune::systems::camera::isFlashing;
    out[4] = probe::detail::block->bgPalMem[0];
}

const probe::Fixture probe::fixture = {
    .level = kFightLevel,
    .levelPoint = kArrival,
    .beforeLevel = [] { scenes::cutscene_ie_maxcliff::state.hasPlayedMaxCliff = true; },
    .afterFrame =
        [] {
            if (systems::actors::actorSys) fireAtThePlayer();
        },
    .afterDraw = afterDraw,
};
