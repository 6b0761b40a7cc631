// Inside the giant davo: the first time the hero reaches the giant ensis's
// spot the game saves and the davo swallows the creature in a cutscene; when
// he comes back acid drips from the ceiling (fewer drips and shorter pauses
// once he has seen it), the creature drops in and the chase song starts. Its
// death sends the signpost it swallowed flying up from the acid and back
// down onto the tongue of flesh; the davo's own song returns. At the exit the
// next spawn is made small.
#include "actors/creatures/giantensis.h"
#include "actors/industrial/aciddrip.h"
#include "actors/pickup.h"
#include "actors/prop.h"
#include "drune/systems/camera.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scripts/places.h"
#include "scripts/steps.h"
#include "scripts/wytchbergscripts.h"
#include "scripts/wytchbergscripts_internal.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "toasts.h"

namespace scripts::wytchbergscripts {

namespace {

using namespace detail;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::Actor;
namespace cam = drune::systems::camera;
namespace player = systems::player;

constexpr uint8_t kSongDavoInside = 35, kSongChase = 36, kSongDrowning = 37;
constexpr int32_t kFirstAppearancePoint = 500;
constexpr uint16_t kFirstAppearanceToastFrames = 70;
constexpr int32_t kDripY = 42;
constexpr uint32_t kLootParam = kDavoSignpost * 4;
constexpr Vec2i kGiantEnsisItemStart{1296, 384}, kGiantEnsisItemEnd{1296, 208};
constexpr Vec2i kDeathLook{1296, 352};
constexpr uint8_t kAimUp = 3;

constexpr Vec2f fixed(Vec2i p) { return {p.x * 256, p.y * 256}; }

void drip(int32_t x) { actors::acid_drip::instantDrip(fixed({x, kDripY})); }

// The camera's centre moved by (dx, dy) pixels, as a 24.8 point.
Vec2f cameraCentreMoved(int32_t dx, int32_t dy) { return fixed({cam::cameraCenter.x + dx, cam::cameraCenter.y + dy}); }

// The custom focus (the creature's, set by the creature itself) weighed in
// over 33 frames, up to 128 across and 64 down; and weighed out again.
void easeCustomFocusIn() {
    for (int32_t i = 0; i <= 32; ++i) {
        cam::customMix = {4 * i, 2 * i};
        steps::yieldFrame();
    }
}
void easeCustomFocusOut() {
    for (int32_t v = 8192; v >= 0; v -= 256) {
        cam::customMix = {v / 64, v / 128};
        steps::yieldFrame();
    }
}

void setSpritePriority(Actor* item, int priority) {
    uint32_t& attr2 = systems::actors::dataOf<actors::pickup::PickupItem>(item).sprite.attr2;
    attr2 = (attr2 & ~actors::prop::kPriorityMask) | actors::prop::priorityBits(priority);
}

// The first pass: saved here, the creature swallowed in the cutscene.
void firstAppearance() {
    setFlag(kGiantFirstAppearance);
    steps::stopSong(5);
    toasts::showSavingToast(kFirstAppearanceToastFrames);
    player::setSavePoint(kFirstAppearancePoint);
    savedata::save();
    steps::runRight();
    for (int i = 0; i < 8; ++i) steps::yieldFrame();
    steps::stopRunning();
    steps::wait(20);
    steps::sound(59, 614, 179);
    steps::screenShake(512, 8);
    steps::wait(40);
    steps::fadeOut(0, 4);
    steps::wait(64);
    goToDavoEatEnsis();
}

// Later passes: the drips, the creature dropping in and the chase song. A
// hero who has seen it before gets the short version.
void fightIntro() {
    const bool seen = flag(kGiantMetAgain);
    setFlag(kGiantMetAgain);
    steps::musicFade(128, 5);
    steps::wait(10);
    drip(96);
    if (!seen) {
        steps::wait(18);
        drip(76);
        steps::wait(12);
        drip(106);
    }
    steps::wait(8);
    drip(91);
    steps::wait(8);
    if (!seen) {
        drip(81);
        steps::wait(20);
    }
    drip(116);
    steps::wait(20);
    steps::faceLeft();
    steps::wait(30);
    drip(96);
    steps::wait(seen ? 30 : 60);
    player::setAim(kAimUp);
    cam::lookAt(cameraCentreMoved(-16, -32), seen ? 8 : 4, true);
    steps::wait(seen ? 34 : 64);
    places::giantEnsisDropsIn();
    steps::wait(16);
    cam::lookAt(cameraCentreMoved(0, 16), 5, true);
    steps::song(kSongChase, 5, 256);
    steps::wait(16);
    steps::wait(25);
    steps::unlockInput();
    steps::cameraGlideBackToPlayer(32);
    player::setAim(0);
    steps::musicFade(256, 5);
    player::state.vel = {384, -640};
    easeCustomFocusIn();
}

}  // namespace

void GiantEnsisAppear(Coro&) {
    if (steps::firstOfKind(&actors::giant_ensis::GiantEnsisImpl) || flag(kGiantBeaten)) return;
    steps::lockInput();
    if (!flag(kGiantFirstAppearance)) {
        firstAppearance();
        steps::unlockInput();
        return;
    }
    fightIntro();
}

void GiantEnsisDie(Coro&) {
    steps::song(kSongDrowning, 256, 256);
    steps::yieldFrame();
    steps::waitUntil([] { return player::state.onFloor; });
    steps::lockInput();
    cam::lookAt(fixed(kDeathLook), 8, true);
    easeCustomFocusOut();
    steps::wait(130);
    steps::stopSong(5);
    cam::lookAt(fixed(kGiantEnsisItemEnd), 5, true);
    steps::wait(20);
    const systems::actors::ActorRef loot(
        systems::actors::createImpl(&actors::pickup::PickupItemImpl, fixed(kGiantEnsisItemStart), kLootParam));
    if (Actor* item = loot.get()) setSpritePriority(item, 3);
    steps::sound(132);
    // Up out of the acid at a steady pace, about 124 pixels in 18 frames...
    int32_t y = kGiantEnsisItemStart.y * 256, v = 0;
    for (int32_t t = 0; t <= 4352; t += 256) {
        Actor* item = loot.get();
        if (!item) break;
        const int32_t next = kGiantEnsisItemStart.y * 256 - t / 24 * 176 - item->body.h * 128;
        if (t > 0) v = next - y;
        y = next;
        item->body.x = kGiantEnsisItemStart.x * 256 - item->body.w * 128;
        item->body.y = y;
        steps::yieldFrame();
    }
    // ...then it slows, turns and falls back onto the tongue.
    if (Actor* item = loot.get()) setSpritePriority(item, 2);
    while (v <= 920) {
        Actor* item = loot.get();
        if (!item) break;
        v += 85;
        y += v;
        item->body.y = y;
        steps::yieldFrame();
    }
    steps::sound(47, 1450);
    steps::wait(40);
    steps::cameraGlideBackToPlayer(32);
    steps::unlockInput();
    setFlag(kGiantBeaten);
    steps::song(kSongDavoInside, 5, 256);
}

void GiantEnsisDieAlt(Coro&) {
    easeCustomFocusOut();
    steps::wait(30);
    steps::song(kSongDavoInside, 5, 256);
}

void PrepareDavoExit(Coro&) { player::state.spawnMini = true; }

}  // namespace scripts::wytchbergscripts

namespace scripts {

systems::actors::Actor* places::giantEnsisDropsIn() {
    return systems::actors::createImpl(&actors::giant_ensis::GiantEnsisImpl,
                                       {kGiantEnsisDropsIn.x * 256, kGiantEnsisDropsIn.y * 256}, 0);
}

}  // namespace scripts
