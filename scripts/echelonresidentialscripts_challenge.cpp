// The arcade's champion Fennor and his challenge (his card for rank S in the
// shooter cabinet beside him, judged by the saved best when the hero comes
// back from the cabinet); NuYu the fashion mirror, overclocked by a power gem
// until it blows up and blasts away the rocks that shut Perchi in his shoe
// shop, and its new colours afterwards; Perchi's thanks, the platform shoes
// and Tamsk the sandwich guard.
#include <cstdint>

#include "actors/npcs/partyhat.h"
#include "actors/npcs/posers.h"
#include "actors/npcs/roster.h"
#include "actors/npcs/storylooks.h"
#include "actors/shardrock/shardrock.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/transition.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "minigames/general/minigame_rank_tools.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scenes/lilac_force_title.h"
#include "scripts/echelonresidentialscripts.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/debris.h"
#include "systems/explosions.h"
#include "systems/player.h"

namespace scripts::echelonresidentialscripts {

namespace {

using drune::types::Vec2i;
using systems::actors::Actor;
namespace cam = drune::systems::camera;
namespace npcs = actors::npcs;
namespace player = systems::player;
namespace ranks = minigames::general::minigame_rank_tools;

constexpr uint8_t kFennor = 80, kNuyu = 66, kNuyuLowPower = 67, kTamsk = 85, kPerchi = 96;
constexpr uint8_t kFennorCard = 51, kTamskCard = 52, kNuyuCard = 55, kPerchiCard = 56;
// questActive
constexpr unsigned kGemWanted = 75, kChallengeKnown = 94, kHarponWantsToBeTall = 95, kShoesForHarpon = 96;
// questDone
constexpr unsigned kNuyuPowered = 77, kChallengeBeaten = 94, kShoesFound = 95, kTalkedToFennor = 179,
                   kTalkedToTamsk = 180, kTalkedToNuyu = 183, kTalkedToPerchi = 184;
constexpr uint32_t kNuyuMet = 1u << 14;  // of echelonFlags
constexpr uint8_t kPowerGem = 111;

constexpr int32_t kCabinetPoint = 168;
constexpr Vec2i kCabinet = {1136, 1664};  // the closing circle's centre, world pixels

// The blast.
constexpr uint16_t kWhite = 0x7FFF, kSoftWhite = 0x7FFB, kFlashColour = 25567;
constexpr uint8_t kFlashJingle = 149;
constexpr uint32_t kBlastRandomState = 0x4E75597F;  // the rocks fly the same way every time

bool friendOf(uint8_t card) { return savedata::testBit(savedata::sav.friendBits, card); }

// ---- Fennor

// After the challenge: one pair of lines drawn at random.
constexpr uint16_t kAfterTalks[3][2] = {{2336, 2337}, {2338, 2339}, {2340, 2341}};

Actor* fennor() { return steps::firstOfKind(&npcs::FennorImpl); }

// Fennor turns to the hero beside the cabinet and the hero to him; without
// his actor only the lines are said.
void turnToEachOther(Actor* f) {
    if (f) npcs::fennor::faceRight(f);
    steps::faceLeft();
}

void turnBack(Actor* f) {
    if (f) npcs::fennor::faceLeft(f);
}

void fennor_first() { steps::sayLines(kFennor, 2326, 2330); }
void fennor_then() { steps::sayLines(kFennor, 2331, 2332); }

void fennor_after() {
    const auto& pair = kAfterTalks[korri::utils::randomBelow(3)];
    steps::say(kFennor, pair[0]);
    steps::say(kFennor, pair[1]);
}

void fennor_before_playing() {
    Actor* f = fennor();
    if (!f) korri::log("Fennor is not here: his challenge is said without him turning.");
    turnToEachOther(f);
    steps::sayLines(kFennor, 2329, 2330);
    turnBack(fennor());
}

void fennor_beaten() {
    Actor* f = fennor();
    if (!f) korri::log("Fennor is not here: his card is given without him turning.");
    turnToEachOther(f);
    steps::sayLines(kFennor, 2333, 2335);
    steps::setQuestDone(kChallengeBeaten);
    steps::friendCard(kFennorCard);
    turnBack(fennor());
}

// The shooter's way out: back at the cabinet, to be greeted there.
void returnToCab() {
    state.returningFromDozidOzivo = true;
    steps::goToLevelPoint(kCabinetPoint);
}

// The closing circle's end: into the shooter's attract screen.
void goToDozidOzivo() {
    steps::unlockInput();
    goToDozidOzivoTitle();
    drune::scenes::cancelSfxOnSceneChange = true;
}

// ---- NuYu

Actor* nuyu() { return steps::firstOfKind(&npcs::NuyuImpl); }

void change_clothes() {
    steps::cameraGlideAtDistanceSpeed(496, 1072, 8);
    steps::palettePicker();
    const Vec2i shown = cam::cameraCenter;
    steps::cameraResetToPlayer();
    steps::cameraJumpTo(shown.x, shown.y);
    steps::cameraReturnToPlayer(8);
    steps::say(kNuyu, 2325);
    steps::achievement("ACH_MISC_CHANGEOUTFIT");
}

void nuyu_after() {
    steps::say(kNuyu, 2324);
    change_clothes();
}

void nuyuFlash(Actor* n) {
    steps::screenFlash(kFlashColour, 1, 5, 12);
    steps::jingle(kFlashJingle);
    cam::shake(1280, 64);
    cam::hitStop(8);
    if (n) npcs::nuyu::spark(n, 5);
}

// Waits, then NuYu's flash (it may have gone meanwhile: looked up again).
void flashAfter(int16_t frames) {
    steps::wait(frames);
    nuyuFlash(nuyu());
}

void sparks(int64_t n) {
    if (Actor* a = nuyu()) npcs::nuyu::spark(a, n);
}

// Every hard rock of the shoe shop crumbles into obsidian debris thrown to
// the upper left; its cells are given back. The scatter is seeded, so the
// blast looks the same every time.
void blastTheRocks() {
    korri::utils::prngState = kBlastRandomState;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (a->impl != &actors::shardrock::HardrockImpl) continue;
        const int32_t vx = -1280 + korri::utils::randomBelow(513);
        const int32_t vy = -1024 + korri::utils::randomBelow(1025);
        systems::debris::createObsidianDebris({a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}, {vx, vy});
        actors::shardrock::restoreHardrockCells(static_cast<int64_t>(static_cast<uint32_t>(a->body.x)) |
                                                static_cast<int64_t>(a->body.y) << 32);
        systems::actors::destroyActor(a);
    }
}

// The hero thrown up and to the left, rolling, his shield broken.
void throwThePlayer() {
    player::breakShield(70, 130, true);
    player::state.knockbackVel = {-1280, -1280};
    player::beginRolling();
    player::state.rollDecel = 4;
    player::state.rollSpeed = 1152;
}

void overclock() {
    Actor* n = nuyu();
    if (!n) korri::log("NuYu is not here: the gem is used and the rocks blasted without its show.");
    const systems::actors::ActorRef ref(n);
    if (n) n->flags |= systems::actors::afNeverDespawn;
    steps::handOver(kPowerGem, n);
    steps::markPickupUsed(kPowerGem);
    steps::setQuestDone(kNuyuPowered);
    steps::pauseSong(5);
    steps::wait(20);
    if (Actor* a = ref.get()) npcs::nuyu::setOverheat(a);
    nuyuFlash(ref.get());
    flashAfter(30);
    steps::wait(30);
    steps::say(kNuyuLowPower, 2319);
    sparks(3);
    steps::say(steps::kDeduver, 2320);
    sparks(3);
    flashAfter(20);
    flashAfter(30);
    steps::wait(30);

    steps::sound(44);
    steps::fadeOut(savedata::opts.flashing ? kWhite : kSoftWhite, 25);
    steps::wait(15);
    steps::sound(45);
    if (Actor* a = ref.get()) {
        const Vec2i c = steps::centreOf(a);
        systems::explosions::createExplosion({c.x, a->body.y >> 8}, 3, 7);
    }
    steps::wait(1);
    steps::fadeIn(128);
    cam::shake(2560, 64);
    throwThePlayer();
    blastTheRocks();
    steps::wait(150);
    if (Actor* a = ref.get()) npcs::nuyu::setNormal(a);
    steps::standWithin(423, 441, 430, 434, true);
    steps::wait(60);
    steps::resumeSong(5);
    steps::wait(60);

    steps::sayLines(kNuyu, 2321, 2322);
    steps::friendCard(kNuyuCard);
    steps::say(kNuyu, 2323);
    change_clothes();
    if (Actor* a = ref.get()) a->flags &= ~systems::actors::afNeverDespawn;
}

void nuyu_before() {
    steps::say(kNuyuLowPower, 2314);
    steps::say(steps::kDeduver, 2315);
    steps::say(kNuyuLowPower, 2316);
    if (!steps::hasPickup(kPowerGem)) {
        steps::say(steps::kDeduver, 2317);
        steps::setQuestActive(kGemWanted);
        return;
    }
    steps::say(steps::kDeduver, 2318);
    overclock();
}

}  // namespace

void TalkToFennor(Coro&) {
    steps::setQuestDone(kTalkedToFennor);
    steps::lockInput();
    steps::approach(fennor(), -32);
    steps::setQuestActive(kChallengeKnown);
    if (friendOf(kFennorCard)) {
        fennor_after();
    } else if (!state.alreadySpokenToFennor) {
        fennor_first();
        state.alreadySpokenToFennor = true;
    } else {
        fennor_then();
    }
    steps::unlockInput();
}

void StartDozidOzivo(Coro&) {
    steps::lockInput();
    npcs::skipHatReset = true;
    if (!state.alreadySpokenToFennor && !friendOf(kFennorCard)) fennor_before_playing();
    namespace transition = drune::systems::transition;
    if (transition::transitionSys) {
        // Another transition holds the screen: no circle, so no way in; the
        // hero keeps his controls rather than waiting for it for ever.
        korri::log("StartDozidOzivo: the screen is in another transition; the cabinet is not entered.");
        npcs::skipHatReset = false;
        steps::unlockInput();
        return;
    }
    scenes::lilac_force_title::dozidOzivoExitCallback = returnToCab;
    const Vec2i offset = cam::cameraOffset;
    transition::closingCircle(goToDozidOzivo, {kCabinet.x - offset.x, kCabinet.y - offset.y});
}

void ReturnFromDozidOzivo(Coro&) {
    if (!state.returningFromDozidOzivo) return;
    state.returningFromDozidOzivo = false;
    steps::lockInput();
    steps::wait(10);
    if (!friendOf(kFennorCard) &&
        ranks::dozidOzivoRankIndex(savedata::sav.dozidOzivoBestScore) >= ranks::kRankS)
        fennor_beaten();
    steps::unlockInput();
}

void TalkToNuyu(Coro&) {
    steps::setQuestDone(kTalkedToNuyu);
    steps::lockInput();
    steps::standWithin(427, 442, 430, 434, true);
    savedata::sav.echelonFlags |= kNuyuMet;
    if (friendOf(kNuyuCard) && steps::questDone(kNuyuPowered))
        nuyu_after();
    else
        nuyu_before();
    steps::unlockInput();
}

void TalkToPerchi(Coro&) {
    steps::setQuestDone(kTalkedToPerchi);
    steps::approach(&npcs::PerchiImpl, -32);
    if (friendOf(kPerchiCard)) {
        steps::say(kPerchi, 2370);
        return;
    }
    steps::sayLines(kPerchi, 2368, 2369);
    steps::friendCard(kPerchiCard);
}

void FoundTheShoes(Coro&) {
    steps::setQuestDone(kShoesFound);
    const bool forHarpon = steps::questActive(kHarponWantsToBeTall);
    steps::say(steps::kDeduver, 2371);
    if (!forHarpon) return;
    steps::setQuestActive(kShoesForHarpon);
    steps::say(steps::kDeduver, 2372);
}

void TalkToTamsk(Coro&) {
    steps::setQuestDone(kTalkedToTamsk);
    steps::lockInput();
    steps::approach(&npcs::TamskImpl, 32);
    if (friendOf(kTamskCard)) {
        steps::sayLines(kTamsk, 2428, 2430);
        steps::say(steps::kDeduver, 2432);
        steps::say(kTamsk, 2431);
    } else {
        steps::say(steps::kDeduver, 2422);
        steps::sayLines(kTamsk, 2423, 2427);
        steps::friendCard(kTamskCard);
    }
    steps::unlockInput();
}

}  // namespace scripts::echelonresidentialscripts
