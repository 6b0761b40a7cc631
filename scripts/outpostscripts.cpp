/*
 * Plays the outpost's story scenes: the long intro from picnic to crash to the start of play, the
 * welcome inside the observatory, and the Professor's walk into the basement. Each scene is a
 * straight run of steps and waits, with helpers in detail for walking, fading and holding the
 * door. Actors are held through ActorRef and looked up again after waits, so a missing one costs
 * only its own steps. The saved outpostStage goes up from 1 to 3 and keeps the two later scenes
 * from playing twice.
 */
#include "scripts/outpostscripts.h"

#include <algorithm>

#include "actors/brokenship.h"
#include "actors/door.h"
#include "actors/gardenfurniture.h"
#include "actors/prop.h"
#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "drune/systems/sprites.h"
#include "drune/systems/tileengine.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "pickups.h"
#include "savedata.h"
#include "scenes/cutscene_fmv.h"
#include "scenes/cutscene_ie_crashing.h"
#include "scenes/levelview.h"
#include "scripts/outpostscripts_internal.h"
#include "scripts/outpostscripts_links.h"
#include "scripts/places.h"
#include "scripts/steps.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/playerinput.h"

namespace scripts::outpostscripts {

constinit State state;
void moduleInit() { state = {}; }
WENDLE_MODULE(820, scripts_outpostscripts, moduleInit)
WENDLE_MODULE_STATE(scripts_outpostscripts, state)

namespace detail {

namespace actorsys = systems::actors;
namespace player = systems::player;

Actor* firstAstronomer() { return steps::firstOfKind(links::astronomerKind()); }
Actor* nearestAstronomer() { return steps::nearestOfKind(links::astronomerKind(), steps::playerCentre()); }

// Adds dv to the speed once a frame, so a walk lasts until something takes the speed away again.
// The scenes mostly pair opposite calls: 14 frames of 25 add 350 and 14 frames of -25 remove it.
// Without an astronomer the frames still pass, which keeps the scene's timing.
void walk(Actor* astronomer, int32_t dv, int frames) {
    const actorsys::ActorRef ref(astronomer);
    for (int f = 0; f < frames; ++f) {
        if (Actor* a = ref.get()) links::addSpeed(a, dv);
        steps::wait(0);
    }
}

// Sets forceOpen on the first door found, so a level using this should have the wanted door first;
// with no door nothing happens. Each true needs a later false, or the door stays forced.
void holdDoorOpen(bool open) {
    if (Actor* door = steps::firstOfKind(&actors::door::DoorImpl))
        actorsys::dataOf<actors::door::Door>(door).forceOpen = open;
}

namespace {
// The Professor's sprite blends over every background and the backdrop.
constexpr uint16_t kBlendOverBackgrounds = 47 << 8;

void blendStep(int k) {
    // The low byte weighs the sprite and the high byte what lies behind it, and the two always add
    // up to 16. For k = 4 that is 12 in front and 4 behind.
    korri::reg16(hw::reg::BLDALPHA) = static_cast<uint16_t>((16 - k) | k << 8);
    steps::wait(0);
}
}  // namespace

void fadeOutAstronomer() {
    const actorsys::ActorRef ref(firstAstronomer());
    // Without an astronomer the fade returns at once and takes no frames, unlike walk, which still
    // waits.
    if (!ref.get()) return;
    links::setSpriteMode(ref.get(), links::smSemiTransparent);
    korri::reg16(hw::reg::BLDCNT) = kBlendOverBackgrounds;
    // Nine steps, from 16 to 0 for the sprite, one frame each.
    for (int k = 0; k <= 16; k += 2) blendStep(k);
    // Hiding him makes the fade last: a sprite left semi-transparent would show again as soon as
    // other code writes new blend weights, as streak does.
    if (Actor* a = ref.get()) links::setSpriteMode(a, links::smHidden);
}

void fadeInAstronomer() {
    const actorsys::ActorRef ref(firstAstronomer());
    if (!ref.get()) return;
    // Facing and blend mode are set before the loop, whose first step has k = 16, so he starts out
    // invisible and doesn't pop in.
    links::setWantedFacing(ref.get(), true);
    links::setSpriteMode(ref.get(), links::smSemiTransparent);
    korri::reg16(hw::reg::BLDCNT) = kBlendOverBackgrounds;
    for (int k = 16; k >= 0; k -= 2) blendStep(k);
    if (Actor* a = ref.get()) links::setSpriteMode(a, links::smNormal);
}

void lookAtEachother(Actor* astronomer) {
    // For the astronomer true means left, so the two are always given opposite directions. When
    // both centres have the same x, the player faces right.
    if (steps::playerCentre().x > steps::centreOf(astronomer).x) {
        steps::faceLeft();
        links::setWantedFacing(astronomer, false);
    } else {
        steps::faceRight();
        links::setWantedFacing(astronomer, true);
    }
}

uint16_t flashColour() {
    constexpr uint16_t kWhite = 32767;
    constexpr uint16_t kSoftWhite = 32763;  // for players who turned flashing off
    return savedata::opts.flashing ? kWhite : kSoftWhite;
}

// Returns a reference into the save data, so assigning to stage() changes the saved progress
// directly.
uint8_t& stage() { return savedata::sav.outpostStage; }
bool flag(uint16_t bit) { return (savedata::sav.outpostFlags & bit) != 0; }
void setFlag(uint16_t bit) { savedata::sav.outpostFlags = static_cast<uint16_t>(savedata::sav.outpostFlags | bit); }

int partsHeld() {
    constexpr uint8_t kSparePartGroup = 10;
    const auto& g = pickups::pickupGroups[kSparePartGroup];
    int n = 0;
    // Both ends of the group count. A kind adds 1 at most, so the result is the number of
    // different parts held.
    for (unsigned kind = g.first; kind <= g.last; ++kind) n += steps::hasPickup(kind) ? 1 : 0;
    return n;
}

}  // namespace detail

namespace {

using namespace detail;
namespace cam = drune::systems::camera;
namespace fader = drune::systems::fader;
namespace audio = drune::audio;
namespace player = systems::player;
namespace actorsys = systems::actors;
namespace gf = actors::gardenfurniture;
namespace bs = actors::brokenship;
namespace sprites = drune::systems::sprites;
using systems::actors::ActorRef;

constexpr int32_t kOutpostOutside = 34;
// A music level on the scale where these scenes use 256 as the level to return to: about a fifth.
constexpr int32_t kMusicLow = 51;
constexpr int kDefaultPlayers = -1;
constexpr int kDomeTiles = 2;  // the animated tile set of the observatory's dome

// The dome's glass bursting where the wing hit it: position (pixels) and
// velocity (24.8 per frame) of each shard.
struct Glass {
    int32_t x, y, vx, vy;
};
// The first shard starts at pixel 1472, 270 and moves 1.5 pixels left and 4 up per frame (-384 /
// 256 and -1024 / 256). Every vy is negative, so all of them start upwards.
constexpr Glass kGlass[] = {
    {1472, 270, -384, -1024}, {1482, 260, 409, -1280}, {1468, 255, -384, -947},
    {1472, 310, -76, -896},   {1460, 250, 512, -1075}, {1497, 250, 128, -1024},
    {1502, 280, 460, -1152},  {1462, 256, -576, -921}, {1466, 256, -960, -1177},
};
void createAllTheGlass() {
    // Only the positions go through px; the velocities are in fixed point already.
    for (const Glass& g : kGlass) systems::debris::createObservatoryGlassDebris({px(g.x), px(g.y)}, {g.vx, g.vy});
}

void bounceCamera() {
    cam::bounceAmount = {0, 4};
    // Starting again at frame 0 lets a second bounce run in full even if an earlier one hasn't
    // ended.
    cam::bounceFrame = 0;
}

// An actor of a kind the intro makes, or a log line naming what is left out.
Actor* make(const actorsys::ActorImpl* kind, int32_t x, int32_t y, uint32_t param = 0) {
    Actor* a = actorsys::createImpl(kind, {px(x), px(y)}, param);
    // The null goes back to the caller after the log line. Callers wrap it in an ActorRef or test
    // it, so the scene plays on without that actor.
    if (!a) korri::logf("OutpostIntro: no room for a %s, its steps are left out.", kind->getName());
    return a;
}

// A crash-site prop's animation from one of its entries.
void playFrom(Actor* actor, uint16_t anim, int64_t entry) {
    // Only the tossed items and the crashed hero have an animation state this can reach; for other
    // kinds it stays null and the call does nothing.
    drune::anims::AnimState* a = nullptr;
    if (actor->impl == &bs::TossedItemImpl) a = &bs::itemOf(actor).anim;
    if (actor->impl == &bs::CrashedMaxImpl) a = &bs::crashedOf(actor).anim;
    if (!a) return;
    actors::prop::startAnim(*a, anim);
    // Entry 0 keeps the start that startAnim made, and an entry past the end is ignored, so the
    // frame index stays inside the animation.
    if (entry > 0 && entry < a->anim->count) {
        a->frame = entry;
        // The frame is set first because the duration is that of the entry now current.
        a->timer = drune::anims::duration(drune::anims::currentEntry(*a)) + 1;
    }
}

template <class Data>
void setVelocity(const ActorRef& ref, int32_t vx, int32_t vy) {
    // Data must be the data type that belongs to the referenced actor's kind, since dataOf is told
    // the type and can't find it out here. An actor that is gone is skipped.
    if (Actor* a = ref.get()) {
        actorsys::dataOf<Data>(a).vx = vx;
        actorsys::dataOf<Data>(a).vy = vy;
    }
}

// The falling ship crossing the sky as a burning streak: it flickers
// between two strengths every two frames, then fades and glimmers out.
void streak() {
    constexpr uint16_t kBlendAll = 0x40 | 63 << 8;  // alpha blending over every layer
    constexpr int kFrames = 50;
    constexpr int kSteady = 41;
    // Not matched in this function: OutpostIntro calls sprites::release near its end, after the
    // last use of the sprites.
    sprites::acquire();
    steps::sound(95);
    korri::reg16(hw::reg::BLDCNT) = kBlendAll;
    sprites::SpriteRef s = sprites::newSprite(korri::graphics::gfxArrivalStreak, {px(60), px(20)},
                                              korri::graphics::animArrivalStreak, 0);
    if (s) s->attr0 |= 0x400;  // semi-transparent
    for (int f = 0; f < kFrames; ++f) {
        // v is 179 up to frame 41. From frame 42 it starts again at 0 and climbs by about 22 a
        // frame, since 45824 / 256 is 179 and an eighth of that is added each time: 22 at frame
        // 43, 156 at frame 49.
        const int32_t v = f <= kSteady ? 179 : ((45824 * (f - 42)) >> 8) / 8;
        // Bit 1 of f changes every two frames, and when it is clear 102 is taken off. In the
        // steady part the weight swings between 179 >> 4 = 11 and 77 >> 4 = 4. At frame 44 v is
        // 44, so the result is negative and the clamp makes it 0.
        const int32_t eva = std::clamp((v - ((f & 2) ? 0 : 102)) >> 4, 0, 16);
        // The background keeps its full weight of 16, so the streak adds light to the sky instead
        // of covering it.
        korri::reg16(hw::reg::BLDALPHA) = static_cast<uint16_t>(eva | 16 << 8);
        steps::wait(0);
    }
    // The sprite goes before blending is switched off, so no semi-transparent sprite is left to be
    // drawn solid.
    s.reset();
    korri::reg16(hw::reg::BLDCNT) = 0;
}

}  // namespace

void OutpostIntro(Coro&) {
    // The picnic outside the observatory.
    ActorRef prof(links::createAstronomer(places::kProfessorAtThePicnic));
    if (!prof.get()) korri::logf("OutpostIntro: no Professor yet, his walks and fades are left out.");
    cam::instantLookAt(1506, 537);
    // The camera has jumped rather than scrolled, so the tiles are drawn anew for the new view
    // before the fade in shows them.
    drune::systems::tileengine::redraw();
    holdDoorOpen(false);
    cam::lookAt(1326, 537, 1, true);
    steps::wait(10);
    fader::fadeIn(10, false);
    steps::wait(22);
    walk(prof.get(), -25, 14);
    steps::wait(25);
    walk(prof.get(), 25, 14);
    audio::setMusicFade(2, kMusicLow);
    steps::wait(123);
    steps::say(kProfessor, 976);
    steps::say(kClunkee, 977);

    // The battle in the sky.
    fader::fadeOut(16, 0, false);
    audio::setMusicFade(4, 0);
    // Gives the fade time to cover the picnic before the video takes over.
    steps::wait(16);
    steps::playVideo(&scenes::cutscene_fmv::Cutscene_FMV_Space_Dogfight);
    fader::fadeIn(42, false);
    audio::setMusicFade(1, kMusicLow);
    steps::wait(12);
    steps::say(kProfessor, 978);
    steps::say(kProfessor, 979);
    steps::wait(10);
    if (Actor* a = prof.get()) links::setWantedFacing(a, false);
    steps::wait(16);
    cam::lookAt(1468, 544, 4, true);
    walk(prof.get(), 25, 14);
    steps::wait(67);
    walk(prof.get(), -25, 14);
    steps::wait(10);
    holdDoorOpen(true);
    steps::wait(7);
    fadeOutAstronomer();
    steps::wait(8);
    holdDoorOpen(false);
    cam::lookAt(1388, 294, 1, true);
    steps::wait(160);

    // The streak, then the crash as its own scene.
    streak();
    audio::setMusicFade(1, 0);
    fader::fadeOut(8, 0, false);
    steps::wait(32);
    // Keeps the sprite system running while the subscene plays; it is made suspendable again once
    // the scene is back.
    steps::setSuspendable(sprites::spriteSys, false);
    steps::jingle(audio::bgmWhitenoise);
    steps::playSubscene(&scenes::cutscene_ie_crashing::Cutscene_IE_Crashing);
    steps::wait(1);
    steps::setSuspendable(sprites::spriteSys, true);
    fader::fadeIn(25, false);
    cam::instantLookAt(1326, 537);
    drune::systems::tileengine::redraw();
    steps::wait(40);

    // The impact.
    fader::fadeOut(32, flashColour(), false);
    steps::wait(8);
    drune::systems::rumbler::quickRumble(256, 12, 30, 0, kDefaultPlayers);
    // Seeing the intro again must not undo later progress: a stage of 2 or more stays as it is.
    if (savedata::sav.outpostStage < 2) savedata::sav.outpostStage = 1;

    // The crash site.
    make(&bs::BrokenShipImpl, 1296, 528);
    if (Actor* picnic = gf::findGardenFurniture()) gf::picnicOf(picnic).frame = gf::kPicnicToppled;
    fader::fadeIn(4, false);
    steps::sound(59);
    steps::sound(45);
    steps::sound(91);
    const ActorRef wing(make(&bs::BrokenWingImpl, 1320, 530));
    const ActorRef item1(make(&bs::TossedItemImpl, 1310, 540));
    const ActorRef item2(make(&bs::TossedItemImpl, 1310, 540));
    if (Actor* a = item1.get()) playFrom(a, 657, 13);
    if (Actor* a = item2.get()) {
        playFrom(a, 658, 0);
        a->body.h -= 4;
    }
    // In 24.8 the first item leaves at about 1.3 pixels right and 5.3 up per frame, the second
    // straight up at about 5.9.
    setVelocity<bs::TossedItem>(item1, 345, -1356);
    setVelocity<bs::TossedItem>(item2, 0, -1510);
    const ActorRef chair1(make(&gf::GardenChairImpl, 1296, 545));
    const ActorRef chair2(make(&gf::GardenChairImpl, 1356, 545));
    if (Actor* a = chair1.get()) gf::startAnimAt(a, 425, 5);
    if (Actor* a = chair2.get()) gf::startAnimAt(a, 426, 0);
    steps::wait(5);
    setVelocity<gf::GardenChair>(chair1, 998, -1024);
    setVelocity<gf::GardenChair>(chair2, 1024, -768);
    bounceCamera();
    steps::wait(2);
    setVelocity<bs::BrokenWing>(wing, 512, -1536);
    steps::wait(12);

    // The Professor comes out with the soup and finds the wreck.
    cam::lookAt(1478, 544, 4, true);
    steps::wait(64);
    holdDoorOpen(true);
    steps::wait(7);
    fadeInAstronomer();
    ActorRef bowl;
    if (Actor* p = prof.get()) {
        bowl = ActorRef(actorsys::createImpl(&gf::FoodBowlImpl, {p->body.x, p->body.y}, 0));
        // While the Professor is the host, the bowl belongs to him; it is cut loose before it is
        // thrown below.
        if (Actor* b = bowl.get()) gf::bowlOf(b).host = ActorRef(p);
    }
    steps::wait(4);
    walk(prof.get(), -25, 14);
    holdDoorOpen(false);
    steps::wait(26);
    cam::lookAt(1368, 544, 2, true);
    steps::wait(40);
    walk(prof.get(), 25, 14);
    if (Actor* b = bowl.get()) gf::startAnimAt(b, 422, 0);
    steps::wait(8);
    for (int n = 0; n < 2; ++n)
        if (Actor* c = steps::firstOfKind(&gf::GardenChairImpl)) actorsys::destroyActor(c);

    steps::say(kProfessor, 980);
    steps::sound(165);
    if (Actor* p = prof.get()) links::setMode(p, 1);
    steps::wait(10);
    if (Actor* b = bowl.get()) {
        gf::FoodBowl& f = gf::bowlOf(b);
        // The host is cleared before the bowl gets its own speed of 1 pixel right and 3 up per
        // frame, so it no longer depends on him.
        f.host = {};
        gf::startAnimAt(b, 423, 0);
        f.vx = 256;
        f.vy = -768;
    }
    steps::sound(10, 1636);
    steps::say(kProfessor, 981);
    steps::wait(40);
    if (Actor* p = prof.get()) links::setMode(p, 0);
    steps::wait(20);
    steps::say(kProfessor, 982);
    steps::say(kProfessor, 983);
    steps::wait(40);

    // The wing comes down on the observatory's dome.
    cam::lookAt(1458, 244, 4, true);
    steps::sound(91, 1228);
    steps::wait(64);
    if (Actor* w = wing.get()) {
        // The wing is taken from wherever its first flight left it and put above the dome, now
        // coming down at 3 pixels right and 12 down per frame.
        w->body.x = px(1432);
        w->body.y = px(110);
        bs::wingOf(w).anim.frame = 6;
    }
    setVelocity<bs::BrokenWing>(wing, 768, 3072);
    steps::wait(4);
    fader::fadeOut(64, flashColour(), false);
    steps::wait(4);
    if (Actor* w = wing.get()) {
        // Set by hand while the flash covers the screen. Eight frames at that speed would bring it
        // to about 1456, 206, so the step to 1472, 208 is small, and the wing is then stopped
        // there.
        w->body.x = px(1472);
        w->body.y = px(208);
    }
    setVelocity<bs::BrokenWing>(wing, 0, 0);
    // The broken dome tiles are also switched under the flash, before the fade in.
    drune::systems::animtiles::forceFrame(kDomeTiles, 1);
    fader::fadeIn(4, false);
    bounceCamera();
    steps::wait(2);
    createAllTheGlass();
    steps::sound(70, 1024, 230);
    steps::sound(31);
    steps::sound(70, 768);
    drune::systems::rumbler::quickRumble(204, 25, 10, 0, kDefaultPlayers);
    steps::wait(64);

    // The Professor sees his dome and goes in to sit down.
    cam::lookAt(1340, 532, 4, true);
    steps::wait(44);
    if (Actor* p = prof.get()) links::setMode(p, 2);
    steps::wait(20);
    steps::sound(11);
    steps::say(kProfessor, 984);
    steps::wait(12);
    steps::sound(165);
    if (Actor* p = prof.get()) links::setWantedFacing(p, false);
    steps::wait(5);
    // 16 frames of 64 add 1024 of speed, and the 8 frames of -128 below take off exactly as much.
    walk(prof.get(), 64, 16);
    steps::wait(16);
    cam::lookAtWithSpeed(1312, 532, 4, true);
    holdDoorOpen(true);
    walk(prof.get(), -128, 8);
    fadeOutAstronomer();
    steps::wait(25);
    // Here he is removed, not just hidden; OutpostEnterObservatory creates a new one.
    if (Actor* p = prof.get()) actorsys::destroyActor(p);
    holdDoorOpen(false);
    steps::wait(60);

    // The hero by his wreck.
    const ActorRef crashed(make(&bs::CrashedMaxImpl, 1312, 542));
    steps::wait(65);
    if (Actor* c = crashed.get()) playFrom(c, 123, 0);
    steps::wait(22);
    if (Actor* c = crashed.get()) playFrom(c, 124, 0);
    steps::wait(10);
    if (Actor* c = crashed.get()) playFrom(c, 125, 0);
    steps::wait(10);
    steps::sound(83);
    drune::systems::rumbler::quickRumble(204, 25, 10, 0, kDefaultPlayers);
    if (Actor* c = crashed.get()) {
        const drune::types::Vec2i centre = steps::centreOf(c);
        systems::dustfx::create({centre.x, centre.y + 1}, 2);
    }
    steps::wait(120);
    if (Actor* c = crashed.get()) playFrom(c, 126, 0);
    steps::sound(39);
    steps::waitUntil([&] {
        Actor* c = crashed.get();
        // Also true when the actor is gone, or the script would wait here for ever.
        return !c || drune::anims::ended(bs::crashedOf(c).anim);
    });

    // Play begins where he lay.
    Actor* lying = crashed.get();
    // Copied, because the actor is destroyed on the next line. The fallback is a 32 by 32 body
    // centred on the point where the actor was to be made: 1296 + 16 = 1312 and 526 + 16 = 542.
    const drune::types::Body at = lying ? lying->body : drune::types::Body{px(1296), px(526), 32, 32};
    if (lying) actorsys::destroyActor(lying);
    if (Actor* i = item2.get()) actorsys::destroyActor(i);
    // Matches the acquire in streak.
    sprites::release();
    // Spawn mode, level, position and state are all filled in before openPlayerSys, so the player
    // system finds them when it opens.
    player::state.spawnMode = player::smScripted;
    player::state.spawnLevel = kOutpostOutside;
    // Centres the player's body on the lying one and lines up their lower edges, so he gets up on
    // the same ground.
    player::state.scriptedSpawnPos = {at.x + px(at.w / 2 - player::kBodyWidth / 2),
                                      at.y + px(at.h - player::kBodyHeight)};
    player::state.scriptedSpawnHFlip = false;
    player::setState(player::psNoJetOrShield);
    openPlayerInputSys();
    openPlayerSys();

    player::state.camCenterDisplacement = {0, -px(12)};
    if (Actor* i = item1.get()) bs::itemOf(i).collect = 1;
    steps::lockInput();
    steps::wait(30);
    steps::say(kDeduver, 985);
    steps::unlockInput();

    steps::cameraGlideBackToPlayer(8, true);
    audio::playSong(audio::bgmWindyAmbience, 5, 256);
    audio::setMusicFade(256, 0);
    // The frame in between lets the fade to 0 run before the fade to 256 is asked for.
    steps::yieldFrame();
    audio::setMusicFade(1, 256);
    steps::achievement("ACH_VISIT_OUTPOST");
}

void OutpostEnterObservatory(Coro&) {
    // Does nothing in the final chapter or once the stage is 2 or more. The stage is raised before
    // the first wait, so setting off the trigger again during the scene can't start a second copy.
    if (finalChapter()) return;
    if (savedata::sav.outpostStage > 1) return;
    savedata::sav.outpostStage = 2;
    audio::setMusicFade(1, 76);
    steps::lockInput();
    const ActorRef prof(links::createAstronomer(places::kProfessorWelcomesTheHero));
    steps::wait(24);
    cam::lookAt(426, 1040, 2, true);
    walk(prof.get(), 25, 10);
    steps::wait(17);
    steps::faceLeft();
    steps::sound(165);
    steps::wait(20);
    walk(prof.get(), -25, 10);
    steps::wait(10);

    steps::say(kProfessor, 986);
    steps::say(kDeduver, 987);
    steps::sayLines(kProfessor, 988, 989);
    steps::wait(40);
    // Replaces the psNoJetOrShield state that the intro gave the player.
    player::setStateAll();
    steps::wait(40);
    steps::sayLines(kProfessor, 990, 992);

    // Clunkee up in his workshop and the hero on the floor below are too far
    // apart for one view over the dialogue box: the camera goes to each as
    // he speaks.
    cam::lookAt(358, 912, 4, true);
    steps::wait(64);
    steps::say(kClunkee, 993);
    cam::lookAt(426, 1040, 4, true);
    steps::wait(40);
    steps::say(kDeduver, 994);
    cam::lookAt(358, 912, 4, true);
    steps::wait(40);
    steps::say(kClunkee, 995);
    // He is moved 55 pixels right while the camera is up at the workshop, so the jump happens
    // before the view comes back to him.
    if (Actor* p = prof.get()) p->body.x += px(55);
    cam::lookAt(412, 1040, 4, true);
    steps::sayLines(kProfessor, 996, 997);

    savedata::sav.questPathFlags = static_cast<uint8_t>(savedata::sav.questPathFlags | 0x80);
    for (unsigned q = 0; q < 4; ++q) steps::setQuestActive(q);
    if (Actor* p = prof.get()) links::setPriority(p, 1);
    // Adds 17 * 32 = 544 of speed that no opposite walk takes away; professorLeftAfterTheWelcome
    // stops him after the wait.
    walk(prof.get(), 32, 17);
    steps::wait(80);
    if (Actor* p = prof.get()) places::professorLeftAfterTheWelcome(p);
    steps::cameraReturnToPlayer(5);
    // Input stays locked from the start of the scene until the camera has been sent back to the
    // player.
    steps::unlockInput();
    audio::setMusicFade(1, 256);
}

void OutpostAstronomerEnterBasement(Coro&) {
    if (finalChapter()) return;
    if (savedata::sav.outpostStage > 2) return;
    // The stage moves on before the astronomer is looked for, so progress is saved even when he
    // isn't there to walk. Input isn't locked, and the player can move during the scene.
    savedata::sav.outpostStage = 3;
    const ActorRef prof(firstAstronomer());
    if (!prof.get()) return;
    links::setWantedFacing(prof.get(), false);
    steps::wait(5);
    walk(prof.get(), 25, 15);
    steps::wait(30);
    walk(prof.get(), -25, 15);
    steps::wait(10);
    holdDoorOpen(true);
    steps::wait(7);
    // Leaves him hidden but still present, unlike the end of the intro, which destroys him after
    // the fade.
    fadeOutAstronomer();
    steps::wait(8);
    holdDoorOpen(false);
}

}  // namespace scripts::outpostscripts

namespace scripts {

// Facing left, still, in front of what is around him.
void places::professorLeftAfterTheWelcome(systems::actors::Actor* professor) {
    namespace links = outpostscripts::links;
    // The professor must not be null, as his body is written below. Setting the speed to 0 drops
    // whatever a walk has left, and the place, given in pixels, is scaled by 256 to the body's
    // fixed point.
    links::setWantedFacing(professor, true);
    links::setSpeed(professor, 0);
    links::setPriority(professor, 2);
    professor->body.x = kProfessorAfterTheWelcome.x * 256;
    professor->body.y = kProfessorAfterTheWelcome.y * 256;
}

}  // namespace scripts
