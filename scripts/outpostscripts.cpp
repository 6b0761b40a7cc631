#include "scripts/outpostscripts.h"

#include "actors/brokenship.h"
#include "actors/door.h"
#include "actors/gardenfurniture.h"
#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "drune/systems/tileengine.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scenes/cutscene_fmv.h"
#include "scenes/levelview.h"
#include "scripts/steps.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "systems/playerinput.h"

namespace scripts::outpostscripts {

namespace {

namespace cs = systems::cutscene;
namespace steps = scripts::steps;
namespace cam = drune::systems::camera;
namespace fader = drune::systems::fader;
namespace audio = drune::audio;
namespace player = systems::player;
namespace actorsys = systems::actors;
using systems::actors::Actor;
using systems::actors::ActorRef;

constexpr int32_t px(int32_t pixels) { return pixels * 256; }

constexpr int32_t kOutpostOutside = 34;
constexpr int32_t kMusicLow = 51;
constexpr uint16_t kFlashWhite = 32767;
constexpr uint16_t kFlashSoft = 32763;  // a gentler white for players who turned flashing off
constexpr int kDefaultPlayers = -1;
constexpr int kDomeTiles = 2;  // the animated tile set of the observatory's dome

void holdDoorOpen(bool open) {
    if (Actor* door = steps::firstOfKind(&actors::door::DoorImpl))
        actorsys::dataOf<actors::door::Door>(door).forceOpen = open;
}

// The dome's glass bursting where the wing hit it: position (pixels) and
// velocity (24.8 per frame) of each shard.
struct Shard {
    int32_t x, y, vx, vy;
};
constexpr Shard kGlass[] = {
    {1472, 270, -384, -1024}, {1482, 260, 409, -1280}, {1468, 255, -384, -947},
    {1472, 310, -76, -896},   {1460, 250, 512, -1075}, {1497, 250, 128, -1024},
    {1502, 280, 460, -1152},  {1462, 256, -576, -921}, {1466, 256, -960, -1177},
};
void createAllTheGlass() {
    for (const Shard& g : kGlass) systems::debris::createObservatoryGlassDebris({px(g.x), px(g.y)}, {g.vx, g.vy});
}

uint16_t flashColour() { return savedata::opts.flashing ? kFlashWhite : kFlashSoft; }

}  // namespace

void OutpostIntro(drune::lib::lcoro::Coro&) {
    // The picnic outside the observatory. The Professor is not in the game
    // yet: his walk and the talk over the picnic are left out.
    cam::instantLookAt(1506, 537);
    drune::systems::tileengine::redraw();
    holdDoorOpen(false);
    cam::lookAt(1326, 537, 1, true);
    cs::wait(10);
    fader::fadeIn(10, false);
    cs::wait(22);
    audio::setMusicFade(2, kMusicLow);
    cs::wait(123);

    // The battle in the sky.
    fader::fadeOut(16, 0, false);
    audio::setMusicFade(4, 0);
    cs::wait(16);
    steps::playVideo(&scenes::cutscene_fmv::Cutscene_FMV_Space_Dogfight);
    fader::fadeIn(42, false);
    audio::setMusicFade(1, kMusicLow);
    cs::wait(12);
    korri::logf("OutpostIntro: no Professor and no crash scene yet, going on to the crash site.");

    // The impact.
    fader::fadeOut(32, flashColour(), false);
    cs::wait(8);
    drune::systems::rumbler::quickRumble(256, 12, 30, 0, kDefaultPlayers);
    if (savedata::sav.outpostStage < 2) savedata::sav.outpostStage = 1;

    // The crash site.
    actorsys::createImpl(&actors::brokenship::BrokenShipImpl, {px(1296), px(528)}, 0);
    if (Actor* picnic = steps::firstOfKind(&actors::gardenfurniture::GardenFurnitureImpl))
        actorsys::dataOf<actors::gardenfurniture::GardenFurniture>(picnic).frame = actors::gardenfurniture::kPicnicToppled;
    fader::fadeIn(4, false);
    audio::playSound(59);
    audio::playSound(45);
    audio::playSound(91);
    const ActorRef wing(actorsys::createImpl(&actors::brokenship::BrokenWingImpl, {px(1320), px(530)}, 0));
    cs::wait(5);
    cam::bounceAmount = {0, 4};
    cam::bounceFrame = 0;
    cs::wait(2);
    if (Actor* w = wing.get()) {
        actorsys::dataOf<actors::brokenship::BrokenWing>(w).vx = 512;
        actorsys::dataOf<actors::brokenship::BrokenWing>(w).vy = -1536;
    }
    cs::wait(12);

    // The wing comes down on the observatory's dome.
    cam::lookAt(1458, 244, 4, true);
    audio::playSound(91, 1228);
    cs::wait(64);
    if (Actor* w = wing.get()) {
        w->body.x = px(1432);
        w->body.y = px(110);
        actorsys::dataOf<actors::brokenship::BrokenWing>(w).vx = 768;
        actorsys::dataOf<actors::brokenship::BrokenWing>(w).vy = 3072;
    }
    cs::wait(4);
    fader::fadeOut(64, flashColour(), false);
    cs::wait(4);
    if (Actor* w = wing.get()) {
        w->body.x = px(1472);
        w->body.y = px(208);
        actorsys::dataOf<actors::brokenship::BrokenWing>(w).vx = 0;
        actorsys::dataOf<actors::brokenship::BrokenWing>(w).vy = 0;
    }
    drune::systems::animtiles::forceFrame(kDomeTiles, 1);
    fader::fadeIn(4, false);
    cam::bounceAmount = {0, 4};
    cam::bounceFrame = 0;
    cs::wait(2);
    createAllTheGlass();
    audio::playSound(70, 1024, 230);
    audio::playSound(31);
    audio::playSound(70, 768);
    drune::systems::rumbler::quickRumble(204, 25, 10, 0, kDefaultPlayers);
    cs::wait(64);
    cam::lookAt(1340, 532, 4, true);
    cs::wait(44);

    // The hero by his wreck.
    const ActorRef crashed(actorsys::createImpl(&actors::brokenship::CrashedMaxImpl, {px(1312), px(542)}, 0));
    cs::wait(65);
    audio::playSound(83);
    drune::systems::rumbler::quickRumble(204, 25, 10, 0, kDefaultPlayers);
    cs::wait(120);

    // Play begins where he lay.
    Actor* lying = crashed.get();
    const drune::types::Body at = lying ? lying->body : drune::types::Body{px(1312), px(542), 32, 16};
    if (lying) actorsys::destroyActor(lying);
    player::state.spawnMode = player::smScripted;
    player::state.spawnLevel = kOutpostOutside;
    player::state.scriptedSpawnPos = {at.x + px(at.w / 2 - player::kBodyWidth / 2),
                                      at.y + px(at.h - player::kBodyHeight)};
    player::state.scriptedSpawnHFlip = false;
    player::setState(player::psNoJetOrShield);
    openPlayerInputSys();
    openPlayerSys();

    player::state.camCenterDisplacement = {0, -px(12)};
    ++systems::playerinput::inputLock;
    cs::wait(30);
    --systems::playerinput::inputLock;

    const drune::types::Vec2i centre = cam::cameraCenter;
    player::resetCamera();
    cam::instantLookAt(centre.x, centre.y);
    cam::stopLooking(8, true);
    audio::playSong(audio::bgmWindyAmbience, 5, 256);
    audio::setMusicFade(256, 0);
    cs::yieldSafe();
    audio::setMusicFade(1, 256);
    korri::platform::setAchievement("ACH_VISIT_OUTPOST");
}

}  // namespace scripts::outpostscripts
