// The end of Captain Mamacuda's fight before the treasure room: her goons
// line up and dance, she offers the hero a place in her squad and gives her
// professional cloaking device, shows the way to the Echelon city on the
// world map, befriends the hero and sails off through the temple door; her
// departure's film, then the hero stands in the temple again and the game is
// saved.
#include <array>
#include <cstdint>

#include "actors/emote.h"
#include "actors/mamacuda/fightsteps.h"
#include "actors/mamacuda/mamacuda.h"
#include "actors/npcs/goon.h"
#include "actors/temple/totummydoor.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/systems/tileengine.h"
#include "korri/platform.h"
#include "output/scenes/levelscenes.h"
#include "savedata.h"
#include "scenes/cutscene_fmv.h"
#include "scenes/navigator.h"
#include "scripts/steps.h"
#include "scripts/totummyscripts.h"
#include "scripts/totummyscripts_internal.h"
#include "systems/actors.h"
#include "systems/bosshealthbar.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "locations.h"

namespace scripts::totummyscripts {

namespace {

using namespace detail;
using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorRef;
namespace cam = drune::systems::camera;
namespace goon = actors::npcs::goon;
namespace mama = actors::mamacuda;
namespace nav = scenes::navigator;

constexpr unsigned kMamacudaBeatenQuest = 74;  // questDone
constexpr unsigned kTotummyMamacudaBeaten = 4;  // echelonFlags
constexpr uint8_t kCloakingDevicePickup = 21, kMamacudaCard = 64;
constexpr uint8_t kTotummyLocation = 5;
constexpr uint8_t kNewLocations[2] = {9, 10};  // the moon prison and the Echelon city
constexpr int32_t kLeftOfDoorPoint = 444, kRightOfDoorPoint = 445;
constexpr int32_t kTempleLevel = 43;
// Where the goons line up, pixels (all at the door's y).
constexpr int32_t pA = 676, pB = 701, pC = 756, pD = 786, pE = 851, pF = 876;
constexpr int kDanceOrder[12] = {5, 1, 0, 2, 3, 4, 0, 4, 2, 5, 3, 1};
constexpr int kLeaveOrder[6] = {3, 0, 4, 1, 5, 2};

Vec2f centreOf(const Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}; }
Vec2f midpoint(Vec2f a, Vec2f b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
// Yields until she has finished what she does, a bounded number of frames.
void idleWait(const ActorRef& boss) { mama::fightsteps::waitUntilIdle(boss.get()); }

// The goons still in the fight (walking to a mark or riding a carrier), at
// most six, by x - y of their positions: left and low first.
struct GoonList {
    std::array<ActorRef, 6> refs{};
    int count = 0;

    Actor* at(int i) const { return i < count ? refs[static_cast<size_t>(i)].get() : nullptr; }
};

GoonList gatherGoons() {
    std::array<Actor*, 6> found{};
    GoonList list;
    list.count = mama::fightsteps::gatherTowerGoons(found);
    for (int i = 0; i < list.count; ++i) list.refs[static_cast<size_t>(i)] = ActorRef(found[static_cast<size_t>(i)]);
    if (list.count < 6) korri::logf("FinishMamacudaTotummyBossFight: %d goons of six; the missing places stay empty.", list.count);
    return list;
}

void sendTo(Actor* g, int32_t x, int32_t y) {
    if (!g) return;
    goon::Goon& f = goon::of(g);
    f.mode = goon::gmWalkStay;
    f.leader = {};
    f.targetX = x, f.targetY = y;
}

void faceLeft(Actor* g, bool left) {
    goon::Goon& f = goon::of(g);
    f.words.attr1 = left ? f.words.attr1 | actors::prop::kHFlip : f.words.attr1 & ~actors::prop::kHFlip;
}
bool facesLeft(Actor* g) { return (goon::of(g).words.attr1 & actors::prop::kHFlip) != 0; }

void emoteAt(Vec2f at) {
    if (!systems::actors::createImpl(&actors::emote::EmoteImpl, at, 0))
        korri::logf("FinishMamacudaTotummyBossFight: no room for an emote.");
}

// Where she stands for the talk: on the other side of the door from the
// hero, who steps to his mark and faces her. Her move's target, 24.8.
Vec2f FinishMamacudaTotummyBossFight_MamaPosition(const ActorRef& boss) {
    steps::yieldFrame();
    idleWait(boss);
    if (Actor* m = boss.get()) mama::runAction(m, 10);
    steps::yieldFrame();
    idleWait(boss);
    const bool heroRight = bodyCentre().x >= kDoorPoint.x * 256;
    const Vec2f target{(heroRight ? 726 : 826) * 256, 1054 * 256};
    if (heroRight)
        steps::standWithin(819, 829, 822, 826, false);
    else
        steps::standWithin(723, 733, 726, 730, true);
    if (Actor* m = boss.get()) mama::moveTo(m, target);
    steps::yieldFrame();
    idleWait(boss);
    if (Actor* m = boss.get()) mama::runAction(m, heroRight ? 25 : 24);
    return target;
}

// The camera's weight on the fight's focus falls back to nothing.
void FinishMamacudaTotummyBossFight_ReleaseCustomMix() {
    for (int32_t v = 8192; v >= 0; v -= 256) {
        cam::customMix = {v / 64, v / 128};
        steps::wait(1);
    }
}

// Three emotes over her cockpit, one after another.
void FinishMamacudaTotummyBossFight_MamaEmote(const ActorRef& boss) {
    Actor* m = boss.get();
    Actor* pilot = m ? mama::bossOf(m).pilot.get() : nullptr;
    if (!pilot) {
        korri::logf("FinishMamacudaTotummyBossFight: no pilot to show the emotes over.");
        steps::wait(22 + 30 + 80);
        return;
    }
    const Vec2f e{pilot->body.x + pilot->body.w * 128, pilot->body.y};
    constexpr struct {
        int32_t dx, dy;
        int16_t wait;
    } kEmotes[3] = {{0, 0, 22}, {-20, 0, 30}, {15, 4, 80}};
    for (const auto& k : kEmotes) {
        emoteAt({e.x + k.dx * 256, e.y + k.dy * 256});
        steps::sound(165);
        steps::wait(k.wait);
    }
}

// The world map: the Echelon city fades in beyond Totummy and the ways to
// the moon prison and the city open.
void FinishMamacudaTotummyBossFight_Navigator() {
    steps::fadeOut(0, 16);
    steps::wait(16);
    drune::scenes::beginSubscene(&nav::Navigator);
    steps::yieldFrame();
    nav::navSetEchelonTransparency(0);
    nav::navSetCaption(locations::getLocationName(kTotummyLocation));
    nav::navCamLookAtX(324 * 256);
    steps::wait(30);
    nav::navSetCursor(kTotummyLocation);
    nav::navShowCursor();
    steps::sound(129, 512);
    steps::wait(50);
    nav::navFadeInEchelon();
    steps::wait(60);
    for (const uint8_t location : kNewLocations) nav::navAddRevealLocation(location);
    steps::wait(18);
    nav::navRevealPathways();
    for (const uint8_t location : kNewLocations) {
        savedata::sav.knownLocations |= 1u << location;
        savedata::sav.unlockedLocations |= 1u << location;
    }
    steps::wait(80);
}

}  // namespace

void FinishMamacudaTotummyBossFight(Coro&) {
    steps::stopSong(5);
    steps::wait(60);
    const GoonList goons = gatherGoons();
    for (int i = 0; i < goons.count; ++i)
        if (Actor* g = goons.at(i)) goon::of(g).blockSide = goon::bsNone;
    steps::lockInput();

    // The goons line up before the door, in pairs from the outside in.
    constexpr int32_t kLineY = 1088;
    sendTo(goons.at(2), pF, kLineY), sendTo(goons.at(5), pA, kLineY);
    steps::wait(10);
    sendTo(goons.at(1), pE, kLineY), sendTo(goons.at(4), pB, kLineY);
    steps::wait(10);
    sendTo(goons.at(0), pD, kLineY), sendTo(goons.at(3), pC, kLineY);

    systems::bosshealthbar::hide();
    systems::player::state.camCenterDisplacement.y = 0;
    for (int n = 0; n < 28; ++n) {
        cam::cameraBounds.left -= 2;
        cam::cameraBounds.right += 2;
        steps::yieldFrame();
    }
    cam::cameraBounds = {0, 0, 0, 0};

    const ActorRef boss(steps::firstOfKind(&mama::MamacudaImpl));
    if (!boss) korri::logf("FinishMamacudaTotummyBossFight: no Mamacuda; her steps are skipped.");
    const Vec2f mark = FinishMamacudaTotummyBossFight_MamaPosition(boss);
    const Vec2f talk = midpoint(bodyCentre(), mark);
    glideTo({talk.x, talk.y + 5 * 256}, 4);
    FinishMamacudaTotummyBossFight_ReleaseCustomMix();

    // The goons turn to the hero, one a frame.
    for (int i = 0; i < goons.count; ++i) {
        if (Actor* g = goons.at(i)) faceLeft(g, centreOf(g).x >= bodyCentre().x);
        steps::yieldFrame();
    }
    steps::say(kMamacuda, 1678);
    steps::wait(20);

    // She rises out of the way for the dance.
    if (Actor* m = boss.get()) {
        mama::disableCollisions(m);
        mama::moveTo(m, {centreOf(m).x, 892 * 256});
    }
    steps::wait(20);
    const Vec2f up = bodyCentre();
    glideTo({up.x, up.y - 20 * 256}, 5);
    systems::player::setAim(3);
    steps::yieldFrame();
    idleWait(boss);
    if (Actor* m = boss.get()) mama::bossOf(m).health = 50;

    for (int i = 0; i < 12; ++i) {
        Actor* g = goons.at(kDanceOrder[i]);
        if (!g) continue;
        const bool left = facesLeft(g);
        faceLeft(g, !left);
        steps::wait(3);
        if (!(g = goons.at(kDanceOrder[i]))) continue;
        goon::of(g).vx = left ? 409 : -409;
        if (i == 0 || i == 1 || i == 3 || i == 5) {
            steps::sound(165, 819);
            emoteAt({centreOf(g).x - 2 * 256, g->body.y});
        }
        steps::wait(9);
        if (Actor* again = goons.at(kDanceOrder[i])) goon::of(again).vx = 0;
    }

    steps::wait(10);
    Vec2f p = midpoint(bodyCentre(), mark);
    if (Actor* m = boss.get()) {
        const Vec2f down{centreOf(m).x, 1054 * 256};
        mama::moveTo(m, down);
        p = midpoint(bodyCentre(), down);
    }
    p.y += 5 * 256;
    glideTo(p, 8);
    steps::yieldFrame();
    idleWait(boss);
    systems::player::setAim(0);
    steps::areaSong();

    steps::say(kMamacuda, 1679);
    steps::say(kDeduver, 1680);
    glideTo({p.x, p.y - 17 * 256}, 5);
    steps::wait(40);
    FinishMamacudaTotummyBossFight_MamaEmote(boss);
    steps::sayLines(kMamacuda, 1681, 1682);
    steps::give(kCloakingDevicePickup);

    steps::setQuestDone(kMamacudaBeatenQuest);
    setTrialFlag(kMamacudaBeaten);
    steps::wait(16);
    savedata::sav.echelonFlags |= 1u << kTotummyMamacudaBeaten;
    steps::musicFade(128, 5);
    FinishMamacudaTotummyBossFight_Navigator();
    steps::say(kDeduver, 1683);
    steps::say(kMamacuda, 1684);
    steps::say(kDeduver, 1685);
    steps::say(kMamacuda, 1686);
    steps::closeMap();
    steps::fadeIn(25);
    steps::musicFade(256, 5);
    glideTo(p, 5);
    steps::wait(40);

    // The door opens and the goons file out through it.
    const ActorRef door(steps::nearestOfKind(&actors::totummydoor::TotummyDoorImpl, kDoorPoint));
    if (Actor* d = door.get()) actors::totummydoor::setForceOpen(d, true);
    steps::wait(30);
    for (int k = 0; k < 6; ++k) {
        if (Actor* g = goons.at(kLeaveOrder[k])) {
            sendTo(g, kDoorPoint.x, kDoorPoint.y);
            goon::of(g).vanishOnArrival = true;
        }
        steps::wait(k < 5 ? 4 : 50);
    }
    const ActorRef stream(
        systems::actors::createImpl(&goon::GoonStreamImpl, {kDoorPoint.x * 256, kDoorPoint.y * 256}, 0));
    if (!stream) korri::logf("FinishMamacudaTotummyBossFight: no room for the goon stream.");
    systems::player::setSpawnPos(steps::playerCentre().x > 775 ? kRightOfDoorPoint : kLeftOfDoorPoint);
    steps::wait(150);

    steps::say(kDeduver, 1687);
    steps::say(kMamacuda, 1688);
    steps::achievement("ACH_BOSS_MAMACUDATOTUMMY");
    steps::friendCard(kMamacudaCard);
    steps::say(kMamacuda, 1689);

    if (Actor* s = stream.get()) systems::actors::destroyActor(s);
    steps::wait(20);
    if (Actor* d = door.get()) actors::totummydoor::setForceOpen(d, false);
    steps::wait(8);
    steps::sound(82);
    steps::stopSong(5);
    steps::wait(40);
    steps::fadeOut(0, 16);
    steps::wait(20);

    // Her departure's film, then the temple entered afresh.
    steps::unlockInput();
    steps::playVideo(&scenes::cutscene_fmv::Cutscene_FMV_Mamacuda_Exit);
    drune::scenes::setScene(output::scenes::scenesByLevelId[kTempleLevel]);
    steps::waitForSceneChange();

    systems::player::instantRestoreShield();
    steps::lockInput();
    drune::systems::fader::fadeValue = 256;
    drune::systems::fader::fadeTarget = 256;
    steps::yieldFrame();
    cam::instantLookAt(p);
    drune::systems::tileengine::redraw();
    steps::yieldFrame();
    steps::fadeIn(8);
    steps::wait(32);
    steps::saveAtLevelPoint(kUnlockSavePoint);
    steps::cameraReturnToPlayer(5);
    steps::wait(30);
    steps::say(kDeduver, 1690);
    steps::unlockInput();
    systems::player::state.returnToShipMode = 0;
}

}  // namespace scripts::totummyscripts
