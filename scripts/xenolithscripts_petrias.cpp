// Petrias, the living mountain: a stranger to meat-beings until the lamp by
// him is lit; then he befriends the hero, reads the warp history of his
// teleport gun and asks for food (the camera shows where the rock food
// lies). Fed, he warps the hero home to Echelon with flashes, sparkles and
// a fade. From the return on he only chats.
#include "actors/npcs/roster.h"
#include "drune/systems/camera.h"
#include "drune/systems/circularwindow.h"
#include "drune/systems/transition.h"
#include "savedata.h"
#include "scripts/playerscripts.h"
#include "scripts/steps.h"
#include "scripts/xenolithscripts.h"
#include "scripts/xenolithscripts_internal.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/playerpalettes.h"
#include "systems/world.h"

namespace scripts::xenolithscripts {

namespace {

using namespace detail;
using drune::types::Vec2i;
using systems::actors::Actor;
namespace cam = drune::systems::camera;
namespace player = systems::player;

constexpr int kLampGroup = 9;  // the switch group of the lights by him
constexpr Vec2i kFoodLocation{824, 1549};
constexpr int32_t kHomePoint = 232;  // Echelon's upper city
// Bit 15 stands for the planet in both location masks; the story steps use the same number as
// kXenolithLocation.
constexpr uint32_t kXenolithOnTheMap = 1u << 15;
constexpr uint8_t kJingleReturnToShip = 119, kJingleFlash = 149;

// Friendship is read from the saved card bits, so unlike alreadySpokenToPetrias it outlasts one
// run of the game.
bool isFriend() { return savedata::testBit(savedata::sav.friendBits, kPetriasCard); }

void Petrias_First() {
    steps::say(kPetrias, lnPeDangerousForMeatBeings);
    steps::say(kDeduverCrying, lnDdImPetrified);
    steps::say(kPetrias, lnPeYouDareMakeFun);
    steps::say(kDeduverShocked, lnDdImFriendly);
}

void Petrias_NoBefriend() { steps::say(kPetrias, lnPeNoEvidence); }

void Petrias_RemindFood() { steps::say(kPetrias, lnPeFindSomeFood); }

void Petrias_Revisit() { steps::sayLines(kPetrias, lnPeYouVisitPetrias, lnPeLikeRocks); }

// Reached only with the lamps lit and the hero not yet a friend. It ends early if the food quest
// is done, otherwise it opens that quest and shows the place; the caller decides whether the warp
// follows in the same talk.
void Petrias_Befriending() {
    steps::say(kPetrias, lnPeYouMakeFire);
    closeCircle();
    steps::wait(15);
    namespace cw = drune::systems::circularwindow;
    // The window may be absent, so the pointer is tested before the window's own close procedure
    // is called.
    if (cw::CircularWindow* w = cw::circularWindowSys) w->procs->close(w);
    steps::friendCard(kPetriasCard);
    openSmallCircle();
    steps::sayLines(kPetrias, lnPeTeleportGun, lnPeReverseIt);
    steps::say(kPetrias, lnPeFindSomeFood);
    // The rock food's story step closes this quest, so a hero who found it before this talk skips
    // the request and the camera trip, and a finished quest is not set active again.
    if (steps::questDone(kFindFoodQuest)) {
        steps::say(kDeduver, lnDdFoundThisThingie);
        return;
    }
    steps::say(kDeduver, lnDdNoIdeaWhatYouEat);
    steps::setQuestActive(kFindFoodQuest);
    closeCircle();
    // At 4 px a frame the 28 px circle needs 7 frames to shut; this wait gives it time before the
    // camera leaves the hero.
    steps::wait(10);
    cam::smoothLook(kFoodLocation.x, kFoodLocation.y, 4);
    steps::wait(60);
    steps::say(kPetrias, lnPeDelicious);
    steps::cameraGlideBackToPlayer(8);
    steps::wait(30);
    openSmallCircle();
}

// A jingle, a lasting rumble and a pale flash of the backdrop.
void ominousFlash() {
    steps::jingle(kJingleFlash);
    steps::screenShake(1280, 64);
    cam::shakeTarget = 256;
    steps::screenFlash(0x63DF, 1, 5, 14);
}

void Petrias_Warping() {
    if (Actor* a = steps::nearestOfKind(&actors::npcs::PetriasImpl, steps::playerCentre()))
        steps::handOver(kRockFood, a);
    // Makes sure the food counts as held before it is marked used, whatever the handover did to
    // it.
    if (!steps::hasPickup(kRockFood)) steps::addPickup(kRockFood);
    steps::markPickupUsed(kRockFood);
    steps::setQuestDone(kFeedPetriasQuest);
    steps::sayLines(kPetrias, lnPeIBecomePowerful, lnPeGoodbyeTraveller);
    namespace cw = drune::systems::circularwindow;
    if (cw::CircularWindow* w = cw::circularWindowSys) {
        w->mode = cw::cwOpening;
        w->radiusSpeed = 1280;
    }
    steps::openShipDust();
    cam::growingShake(0, 4, 256);
    steps::wait(64);
    steps::wait(30);
    ominousFlash();
    steps::wait(40);
    ominousFlash();
    steps::jingle(kJingleReturnToShip);
    namespace pal = systems::playerpalettes;
    // A fader that already exists is reused. Its alpha is put back to 0, so the white builds up
    // from nothing towards 128.
    if (!pal::state.playerFaderSys) pal::openPlayerFaderSys();
    pal::state.playerFadeColor = pal::kWhite;
    pal::state.playerFadeAlpha = 0;
    pal::state.playerFadeTarget = 128;
    pal::state.playerFadeSpeed = 8;
    steps::teleportBurst(player::state.center);
    steps::sound(157);
    scripts::playerscripts::heroCaptureEffect();
    player::State& p = player::state;
    // Hidden only once the burst and the capture effect have been started; the OR keeps the hero's
    // other flags.
    p.flags = static_cast<uint8_t>(p.flags | player::pfHidden);
    steps::screenShake(1024, 64);
    steps::wait(40);
    drune::systems::transition::closingFade(4, nullptr);
    steps::wait(64);
    steps::goToLevelPoint(kHomePoint);
    // Stage 4, not 5: the arrival in Echelon moves 4 on to 5, and only 5 makes TalkToPetrias take
    // the revisit branch.
    setStage(kWarpedBack);
    savedata::sav.knownLocations |= kXenolithOnTheMap;
    savedata::sav.unlockedLocations |= kXenolithOnTheMap;
}

}  // namespace

void TalkToPetrias(Coro&) {
    steps::lockInput();
    steps::approach(&actors::npcs::PetriasImpl, -45);
    steps::yieldFrame();
    steps::waitUntil([] { return !player::isRunning(); }, 40);
    if (stage() == kBackInEchelon) {
        Petrias_Revisit();
    } else {
        // Read before the branches so that a hero who comes with the food can be befriended and
        // warped home in one talk.
        const bool food = steps::hasPickup(kRockFood);
        if (isFriend()) {
            if (food)
                Petrias_Warping();
            else
                Petrias_RemindFood();
        } else {
            // The first lines do not end the talk: the lamp check follows at once, so a first
            // visit under lit lamps goes straight on to the befriending.
            if (!state.alreadySpokenToPetrias) {
                Petrias_First();
                state.alreadySpokenToPetrias = true;
            }
            if (systems::world::switchIsOn(kLampGroup)) {
                Petrias_Befriending();
                if (food) Petrias_Warping();
            } else {
                Petrias_NoBefriend();
            }
        }
    }
    steps::unlockInput();
}

}  // namespace scripts::xenolithscripts
