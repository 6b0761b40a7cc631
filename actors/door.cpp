/*
 * Runs doors and touch zones that move the players to another level point; both write
 * targetDoorDest and then defer goToTargetDoorDest, so the slot must stay untouched until that
 * call reads it. doorUpdate drives a door by its doorState: readDestination makes it usable or
 * shut, doorInteract turns it to entering, and walkInStep then takes a player from esWalking to
 * esDone and shuts it. offerTo links the two sides by making the door a player's interactor. A
 * passage keeps no such state: passageUpdate starts a script on contact, and the script does the
 * travelling.
 */
#include "actors/door.h"

#include <algorithm>
#include <cstdlib>

#include "actors/prop_links.h"
#include "drune/audio.h"
#include "drune/audio/songs.h"
#include "drune/scenes.h"
#include "drune/systems/transition.h"
#include "korri/graphics/gfxdata.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "systems/cutscene.h"
#include "systems/cutscene_links.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/playerinput.h"
#include "systems/world.h"

namespace actors::door {

constinit State state;

namespace {

namespace sys = systems;
namespace actorsys = systems::actors;
using drune::types::Body;
using drune::types::Vec2i;

constexpr uint8_t kLayer = 40;
constexpr int kAlignShift = 4;
constexpr int32_t kOpenSound = 49;
constexpr int32_t kCloseSound = 48;
constexpr int32_t kPassageSound = 165;
constexpr int32_t kFadeSpeed = 25;
constexpr int64_t kInteractDelay = 6;
constexpr int64_t kSettleFrames = 2;
// The countdown of esGoingIn. kCloseAt, kFadeAt and kStopSongAt are frames left on it, not frames
// elapsed, so the door closes after 90 - 20 = 70 frames. Keep it below 100, the weight ahead()
// gives to one step.
constexpr int64_t kGoingInFrames = 90;
constexpr int64_t kCloseAt = 20;
constexpr int64_t kFadeAt = 10;
constexpr int64_t kStopSongAt = 60;
constexpr int32_t kWiden = 6;  // pixels either side of the door a player may stand
constexpr int32_t kOutpostOutside = 34;
constexpr uint32_t kHoldTextBit = 1u << 30;

// lockable selects the locking and locked animations only; whether a door can be used depends on
// its destination, whatever its type.
struct TypeRow {
    uint16_t graphic;
    bool tall;
    bool lockable;
};
// Indexed by door type, so the order of the rows matters. Type 2 has graphic 0 and its sprite must
// not be drawn; doorDraw returns before that.
constexpr TypeRow kTypes[kDoorTypes] = {
    {237, false, false}, {236, false, true}, {0, false, false}, {230, true, false},
    {240, false, false}, {240, false, true}, {239, false, false},
};
constexpr uint8_t kGoalDoor = 6;
constexpr uint8_t kInvisibleDoor = 2;

// The shift binds before the mask: a param of 20 gives 20 >> 2 = 5. Five bits can hold up to 31,
// so callers must check against kDoorTypes before indexing kTypes.
uint8_t typeOf(uint32_t param) { return static_cast<uint8_t>(param >> 2 & 31); }
bool twoPlayers() { return sys::world::isMultiplayerMode(); }

Door& doorOf(Actor* a) { return actorsys::dataOf<Door>(a); }
bool lockable(const Door& d) { return d.doorType < kDoorTypes && kTypes[d.doorType].lockable; }

// Asks the entity's procedure where the door leads now: usable when it
// leads somewhere, shut otherwise (and without a procedure).
void readDestination(Door& d) {
    // Only the destination decides the state here; ok is the answer that doorCanSpawn uses.
    if (d.entityProc) {
        bool ok = false;
        d.entityProc(&ok, &d.destination);
    } else {
        d.destination = 0;
    }
    d.doorState = d.destination != 0 ? dsUsable : dsShut;
}

// A sound of 0 plays nothing, which refresh uses for locking and unlocking.
void play(Door& d, uint16_t anim, int32_t sound) {
    prop::startAnim(d.anim, anim);
    if (sound) drune::audio::playSound(sound);
}

bool isAnim(const Door& d, uint16_t anim) { return prop::animId(d.anim) == anim; }
bool finished(const Door& d, uint16_t anim) { return isAnim(d, anim) && prop::animFinished(d.anim); }

// Can be called every frame: once daOpening runs, no condition matches, so it does not restart. A
// door caught in mid-closing finishes that first. The locked and locking animations match nothing,
// so a locked door stays put even when forced open.
void openWhenClosed(Door& d, bool fromUnlocking) {
    if (isAnim(d, daClosedStill) || finished(d, daClosing) || (fromUnlocking && finished(d, daUnlocking)))
        play(d, daOpening, kOpenSound);
}

// The mirror of openWhenClosed: a door still swinging open completes the swing before it closes.
void closeWhenOpen(Door& d) {
    if (isAnim(d, daOpenStill) || finished(d, daOpening)) play(d, daClosing, kCloseSound);
}

// ---- the players at the door

int32_t centreX(const Body& b) { return b.x + b.w * 128; }

void hideHoldText(const Door& d) {
    if (d.showHoldText) sys::world::hideArrowHoldText(0);
}

// Built anew for each step. The timers, steps, state and animation point into the door, so
// walkInStep changes the door itself, while the destination is a copy.
WalkIn walkInOf(Actor* door) {
    Door& d = doorOf(door);
    return {.door = door,
            .timer = d.enterTimer,
            .step = d.enterStep,
            .doorState = &d.doorState,
            .anim = d.doorType == kInvisibleDoor ? nullptr : &d.anim,
            .destination = d.destination,
            .fromRight = d.enterFromRight,
            .goal = d.doorType == kGoalDoor};
}

void setPlayerX(int player, int32_t x) { sys::multiplayer::mplayerBodyRef(player).x = x; }

void stopPlayerX(int player) {
    const sys::multiplayer::PlayerFields f = sys::multiplayer::mplayerFields(player);
    f.vel.x = 0;
}

// These five wrappers pick the two-player or the single-player call; the single-player one takes
// no player number.
void runRight(int p) { twoPlayers() ? prop::links::mpRunRight(p) : sys::player::runRight(); }
void runLeft(int p) { twoPlayers() ? prop::links::mpRunLeft(p) : sys::player::runLeft(); }
void stopRunning(int p) { twoPlayers() ? prop::links::mpStopRunning(p) : sys::player::stopRunning(); }
void beginEnteringDoor(int p) { twoPlayers() ? prop::links::mpBeginEnteringDoor(p) : sys::player::beginEnteringDoor(); }
void playEnterDoor(int p) { twoPlayers() ? prop::links::mpPlayEnterDoor(p, 0) : sys::player::playEnterDoor(0); }

// Centres the player on the door: 1 px right of its centre when it came
// from the right and is still right of it, exactly when it came from the
// left and is not 1 px past it. Nothing for a door that does not hold.
void align(const WalkIn& w, int p) {
    if (!w.fromRight) return;
    const Body body = sys::multiplayer::mplayerBody(p);
    const int32_t dc = centreX(w.door->body);
    const int32_t delta = centreX(body) - dc;
    // Gives the left edge that centres the body. With the door's centre at 100 px (25600) and a
    // body 16 px wide, x is 25600 - 2048 = 23552, and a player from the right is held at 23808.
    const int32_t x = dc - (body.w / 2) * 256;
    if (w.fromRight[p] && delta > 0)
        setPlayerX(p, x + 256);
    else if (!w.fromRight[p] && delta < 256)
        setPlayerX(p, x);
}

// The other player is further behind in its own walk-in: the player further
// along leaves closing, fading and travelling to the one behind.
bool ahead(const WalkIn& w, int p) {
    if (!twoPlayers()) return false;
    const int o = p ^ 1;
    // A partner who is idle or done does not count, so the remaining player does the closing and
    // travelling himself.
    if (w.step[o] < esWalking || w.step[o] > esGoingIn) return false;
    // The lower value is further along, and a step outweighs any timer up to 90. Going in with 50
    // frames left gives -250, settling with 2 left gives -198, so the first is ahead.
    return -100 * w.step[p] + w.timer[p] < -100 * w.step[o] + w.timer[o];
}

void endMission() {
    drune::audio::stopSong(5);
    prop::links::openResultsTransitionSys();
}

void travel(uint32_t destination) {
    // The slot is written before the call is queued because goToTargetDoorDest takes no argument
    // and reads the slot when it runs.
    targetDoorDest = destination;
    drune::scenes::deferFn(goToTargetDoorDest);
}

// Everyone is in: the door shuts and the players travel (or the mission ends).
void leave(const WalkIn& w) {
    *w.doorState = dsShut;
    if (w.goal && twoPlayers())
        endMission();
    else
        travel(w.destination);
}

// Without an animation there is no closing sound either.
void shutBehind(const WalkIn& w) {
    if (!w.anim) return;
    prop::startAnim(*w.anim, daClosing);
    drune::audio::playSound(kCloseSound);
}

}  // namespace

void walkInStep(const WalkIn& w, int p) {
    const bool missionEnd = twoPlayers() && w.goal;
    switch (w.step[p]) {
        case esWalking: {
            const int32_t delta = centreX(sys::multiplayer::mplayerBody(p)) - centreX(w.door->body);
            // Positions are in 1/256 px, so the player counts as arrived from 3 px left to 4 px
            // right of the centre, both included. Outside that band he is made to run towards it
            // again each frame.
            if (delta < -768) {
                runRight(p);
            } else if (delta < 1025) {
                stopRunning(p);
                w.step[p] = esSettling;
                w.timer[p] = kSettleFrames;
                align(w, p);
            } else {
                runLeft(p);
            }
            break;
        }
        case esSettling: {
            const Body body = sys::multiplayer::mplayerBody(p);
            const int32_t delta = centreX(body) - centreX(w.door->body);
            // Moves at most half a pixel (128) a frame, and never past the centre. This is the
            // only centring for a door without fromRight, where align does nothing.
            setPlayerX(p, body.x - std::clamp(delta, -128, 128));
            stopPlayerX(p);
            align(w, p);
            // The timer starts at 2, so the second settling frame moves on to esGoingIn.
            if (--w.timer[p] <= 0) {
                w.step[p] = esGoingIn;
                w.timer[p] = kGoingInFrames;
                playEnterDoor(p);
            }
            break;
        }
        case esGoingIn: {
            align(w, p);
            const int64_t t = --w.timer[p];
            // Judged after this player's countdown and before the other's. With both timers at 50,
            // player 0 drops to 49 and is ahead; player 1 then drops to 49 too, is level, and so
            // does the closing and fading.
            const bool front = !ahead(w, p);
            if (t == kCloseAt) {
                // Not tied to front: each player who goes through the goal door pauses the play
                // time.
                if (w.goal) savedata::pausePlaytime();
                if (front) shutBehind(w);
            }
            // A two-player mission end leaves here every frame, so it never reaches esDone or
            // travel; the results transition takes over at 10 frames left.
            if (missionEnd) {
                if (t == kStopSongAt && front) drune::audio::stopSong(5);
                if (t == kFadeAt && front) prop::links::openResultsTransitionSys();
                break;
            }
            if (t == kFadeAt && front) drune::systems::transition::closingFade(kFadeSpeed, nullptr);
            if (t < 1) {
                w.step[p] = esDone;
                if (front) {
                    // Pairs with the lockInput of startWalkIn. In two-player play the input is not
                    // unlocked here.
                    if (!twoPlayers()) prop::unlockInput(p);
                    *w.doorState = dsShut;
                    travel(w.destination);
                }
            }
            break;
        }
        case esDone: {
            // Waits while the partner is still on his way in. The dsShut test keeps a door that
            // has already sent the players off from travelling twice.
            const uint8_t other = twoPlayers() ? w.step[p ^ 1] : uint8_t{esIdle};
            if ((other == esIdle || other == esDone) && *w.doorState != dsShut) leave(w);
            break;
        }
        default:
            break;
    }
}

// Only prepares the player. The caller must set his enterStep to esWalking and the door's state to
// dsEntering, as doorInteract does, or no step will move him.
int startWalkIn() {
    // The mask keeps the id to 0 or 1, since it indexes the two-entry arrays of the door.
    const int p = twoPlayers() ? static_cast<int>(sys::cutscene::links::interactorPlayerId() & 1) : 0;
    prop::lockInput(p);
    prop::setInteractor(p, nullptr);
    beginEnteringDoor(p);
    return p;
}

namespace {

// The player's body overlaps the door's widened by `widen` px on each side.
bool standsAt(const Actor* door, const Body& b, int32_t widen) {
    // Widens in x only. A door at 100 px, 32 wide, widened by 6, spans 94 to 138.
    const int32_t left = (door->body.x >> 8) - widen, right = (door->body.x >> 8) + door->body.w + widen;
    const int32_t top = door->body.y >> 8, bottom = top + door->body.h;
    const int32_t pl = b.x >> 8, pt = b.y >> 8;
    // Strict comparisons, so touching edges do not count: against a left edge of 94, a player 16
    // px wide is outside at 78 and inside at 79.
    return left < pl + b.w && right > pl && top < pt + b.h && bottom > pt;
}

// Of the doors of one kind a player stands at, the one nearest his centre
// is his (a lift's up and down doors stand side by side, both within reach);
// of two as near, the one further left.
bool nearestDoorTo(const Actor* door, const Body& b, int32_t widen) {
    const int64_t pc = centreX(b), dc = centreX(door->body);
    const int64_t distance = std::llabs(pc - dc);
    for (Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a)) {
        // Doors of another kind do not compete, and neither does a door out of the player's reach.
        if (a == door || a->impl != door->impl || !standsAt(a, b, widen)) continue;
        const int64_t ac = centreX(a->body), d = std::llabs(pc - ac);
        // On a tie the door further left wins: both doors run this test, and only the right one
        // finds a rival with a smaller centre.
        if (d < distance || (d == distance && ac < dc)) return false;
    }
    return true;
}

}  // namespace

bool offerTo(Actor* door, bool enable, int32_t widen, bool holdText) {
    bool took = false;
    for (int p = 0; p < prop::playerCount(); ++p) {
        const Body b = prop::playerBody(p);
        // The arrow shows over the door he stands in front of, and Up takes it.
        const bool over = standsAt(door, b, widen) && nearestDoorTo(door, b, widen);
        // Repeated on each call while he stands there, so the claim follows him from one door to a
        // nearer one.
        if (enable && over && prop::canInteract(p)) {
            prop::setInteractor(p, door);
            if (holdText) sys::world::showArrowHoldText(0);
            // Only a door that still holds the player lets go. If another door has claimed him
            // since, its claim and its arrow text stay as they are.
            took = true;
        } else if (prop::interactorOf(p) == door) {
            prop::setInteractor(p, nullptr);
            if (holdText) sys::world::hideArrowHoldText(0);
        }
    }
    return took;
}

namespace {

// ---- the door kind

const char* doorName() { return "Door"; }

bool doorCanSpawn(const systems::levels::SpawnInfo* info) {
    const uint8_t type = typeOf(info->spawnParam);
    if (type >= kDoorTypes) {
        korri::logf("Door at (%lld, %lld) has type %u; doors are of types 0 to 6. It is not made.",
                    static_cast<long long>(info->x), static_cast<long long>(info->y), static_cast<unsigned>(type));
        return false;
    }
    const auto proc = info->procAs<systems::levels::DestinationProc>();
    // A door without a procedure is still made; readDestination then leaves it shut.
    if (!proc) return true;
    bool ok = true;
    uint32_t scratch = 0;
    proc(&ok, &scratch);
    // The procedure may refuse the door by clearing ok. The destination it gives is dropped here
    // and asked for again in doorCreate.
    return ok;
}

void doorCreate(Actor* actor, uint32_t param) {
    Door& d = actorsys::startData<Door>(actor);
    ++doorCount;
    d.doorType = typeOf(param);
    if (d.doorType >= kDoorTypes) {
        // Made without the spawner's check: an invisible door that never opens.
        korri::logf("Door of type %u made; it stays shut and unseen.", static_cast<unsigned>(d.doorType));
        d.doorType = kInvisibleDoor;
        param = 0;
    }
    const TypeRow& row = kTypes[d.doorType];
    d.graphic = row.graphic;
    actor->body.w = 32;
    actor->body.h = row.tall ? 64 : 32;
    // The spawn point is the middle of the door, while body.x and body.y are its top left corner.
    // A tall door of 64 px therefore moves up by 32.
    actor->body.x -= 16 * 256;
    actor->body.y -= (row.tall ? 32 : 16) * 256;
    actor->layer = kLayer;
    d.entityProc = prop::entityProc<systems::levels::DestinationProc>(actor);
    // In level 34 the saved outpostStage decides and the spawn bit is ignored; elsewhere bit 30
    // decides.
    d.showHoldText = sys::world::state.currentLevelId == kOutpostOutside ? savedata::sav.outpostStage <= 1
                                                                        : (param & kHoldTextBit) != 0;
    // Must come before the first animation is chosen, which depends on doorState.
    readDestination(d);
    d.interactDelay = kInteractDelay;
    if (d.doorType == kInvisibleDoor)
        prop::startAnim(d.anim, 0);
    else
        prop::startAnim(d.anim, lockable(d) && d.doorState == dsShut ? daLockedStill : daClosedStill);
    d.sprite = prop::spriteWords(d.graphic, 2);
    prop::takeGraphics(d.sprite, d.graphic, kAlignShift);
    prop::copyFrame(d.sprite, d.graphic, prop::graphicFrame(d.anim));  // drawn before its first tick
}

void doorDestroy(Actor* actor) {
    Door& d = doorOf(actor);
    // Gives back what doorCreate or doorResume took, with the same sprite and graphic.
    prop::giveGraphics(d.sprite, d.graphic);
    // A player may still have this door as his interactor, and that pointer must not outlive the
    // actor.
    if (prop::interactingPlayer(actor) >= 0) {
        hideHoldText(d);
        prop::clearInteractor(actor);
    }
    --doorCount;
}

void refresh(Actor* actor) {
    Door& d = doorOf(actor);
    // refreshDoors hands out one ticket per live door. With three doors it sets 3, and the next
    // three door updates each use one.
    if (doorsToRefresh == 0) return;
    --doorsToRefresh;
    // The ticket is spent, but a door being entered keeps its state and destination, so the
    // walk-in ends where it began to lead.
    if (d.doorState == dsEntering) return;
    const uint8_t before = d.doorState;
    readDestination(d);
    if (d.doorState == before || !lockable(d)) return;
    play(d, d.doorState == dsUsable ? daUnlocking : daLocking, 0);
}

void doorUpdate(Actor* actor) {
    Door& d = doorOf(actor);
    refresh(actor);
    switch (d.doorState) {
        case dsUsable: {
            // The delay is tested before it is lowered: starting from 6, the first six updates
            // make no offer and the seventh can.
            const bool near = checkForInteractions(actor, d.interactDelay == 0);
            if (d.interactDelay > 0) --d.interactDelay;
            if (near || d.forceOpen)
                openWhenClosed(d, true);
            else
                closeWhenOpen(d);
            break;
        }
        case dsShut:
            // A door that shut while a player stood at it no longer offers itself.
            checkForInteractions(actor, false);
            if (d.forceOpen)
                openWhenClosed(d, false);
            else
                closeWhenOpen(d);
            break;
        case dsEntering:
            // A player who has not interacted is at esIdle, for which walkInStep does nothing.
            for (int p = 0; p < prop::playerCount(); ++p) walkInStep(walkInOf(actor), p);
            // Lets a second player still take the door while it is open. It runs after the steps,
            // so the offer is withdrawn in the same frame as the door starts to close.
            checkForInteractions(actor, isAnim(d, daOpenStill) || isAnim(d, daOpening));
            break;
        default:
            break;
    }
    drune::anims::update(d.anim);
}

void doorDraw(Actor* actor) {
    Door& d = doorOf(actor);
    // Done before the screen test, so the graphic keeps up with the animation while the door is
    // out of view.
    prop::copyFrameWhenStarted(d.sprite, d.graphic, d.anim);
    const Vec2i s = prop::screenOf(actor);
    const int32_t w = actor->body.w, h = actor->body.h;
    if (s.x + w < 0 || s.y + h < 0 || s.x > 319 || s.y > 179) return;
    // Small doors are treated as 48 px high: a 32 px door puts the arrow at y + 48 - 65 = y - 17,
    // a 64 px door at y - 1. The hold label raises it by one pixel.
    if (prop::interactingPlayer(actor) >= 0)
        prop::drawTalkArrow(s.x + 12, s.y + std::max(h, 48) - (d.showHoldText ? 66 : 65), 0);
    // Comes after the arrow, so an invisible door still shows where it can be used.
    if (d.doorType == kInvisibleDoor) return;
    prop::putSprite(d.sprite, s.x, s.y);
}

void doorSuspend(Actor* actor) {
    Door& d = doorOf(actor);
    prop::giveGraphics(d.sprite, d.graphic);
}

void doorResume(Actor* actor) {
    Door& d = doorOf(actor);
    prop::takeGraphics(d.sprite, d.graphic, kAlignShift);
    // Restores the current frame at once, as the graphics were given up in doorSuspend.
    if (d.anim.anim) prop::copyFrame(d.sprite, d.graphic, prop::graphicFrame(d.anim));
}

void doorInteract(Actor* actor) {
    Door& d = doorOf(actor);
    const int p = startWalkIn();
    d.doorState = dsEntering;
    d.enterStep[p] = esWalking;
    // Recorded once, before the walk moves him, since align needs the side he came from. A player
    // exactly on the centre counts as coming from the left.
    d.enterFromRight[p] = centreX(sys::multiplayer::mplayerBody(p)) > centreX(actor->body);
}

// ---- the passage kind

struct Passage {
    static constexpr const ActorImpl* kind = &PassageImpl;
    systems::levels::DestinationProc entityProc = nullptr;
};

const char* passageName() { return "Passage"; }

void passageCreate(Actor* actor, uint32_t param) {
    Passage& p = actorsys::startData<Passage>(actor);
    actor->body.w = prop::paramWidth(param);
    actor->body.h = prop::paramHeight(param);
    // Centres the zone on the spawn point; the half width is whole pixels, so an odd width loses
    // half a pixel.
    actor->body.x -= actor->body.w / 2 * 256;
    actor->body.y -= actor->body.h / 2 * 256;
    actor->flags = actorsys::afNotObstacle;
    actor->layer = kLayer;
    p.entityProc = prop::entityProc<systems::levels::DestinationProc>(actor);
}

void passageUpdate(Actor* actor) {
    Passage& p = actorsys::dataOf<Passage>(actor);
    const Vec2i s = drune::types::getSeparation(sys::player::state.body, actor->body);
    if (s.x == 0 && s.y == 0) return;
    // The player overlaps the zone for many frames, so without the script test each of them would
    // start the passage again.
    if (sys::cutscene::scriptInProgress() || !p.entityProc) return;
    bool ok = true;
    uint32_t destination = 0;
    // Asked on every contact, so a passage can open or close during play; 0 means it leads nowhere
    // now.
    p.entityProc(&ok, &destination);
    if (destination == 0) return;
    targetDoorDest = destination;
    if (s.x != 0) {
        // A positive x separation makes the run go left, a negative one right. It must be set
        // before the script starts, because runTheWayIn reads it.
        passageWalkingLeft = s.x > 0;
        sys::cutscene::startScript(EnterPassageHorizontal);
    } else {
        sys::cutscene::startScript(EnterPassageVertical);
    }
}

void nothing(Actor*) {}

// ---- the passage scripts

void retractShield() {
    // A shield whose regeneration timer is running is left alone.
    if (sys::player::state.hasShield && sys::player::state.shieldRegenTimer == 0) sys::player::breakShield(0, 120, false);
}

// Reads the module state, not a local of the script, and is called again after the scene change,
// so passageWalkingLeft must keep its value until then.
void runTheWayIn() {
    if (passageWalkingLeft)
        sys::player::runLeft();
    else
        sys::player::runRight();
}

}  // namespace

constexpr ActorImpl DoorImpl = {
    .getName = doorName,
    .create = doorCreate,
    .destroy = doorDestroy,
    .update = doorUpdate,
    .draw = doorDraw,
    .suspend = doorSuspend,
    .resume = doorResume,
    .interact = doorInteract,
    .canSpawn = doorCanSpawn,
};

constexpr ActorImpl PassageImpl = {
    .getName = passageName,
    .create = passageCreate,
    .destroy = nothing,
    .update = passageUpdate,
    .draw = nothing,
    .suspend = nothing,
    .resume = nothing,
};

// Overwrites tickets left over instead of adding to them: two calls in a row with four doors still
// leave 4.
void refreshDoors() { doorsToRefresh = doorCount; }

void initDestAndState(Actor* door) { readDestination(doorOf(door)); }

void goToTargetDoorDest() {
    const auto point = static_cast<int32_t>(targetDoorDest);
    if (twoPlayers()) {
        // Called before the travel starts; both players then go to the same point.
        prop::links::giveMpItemsBackIfOneTaken();
        mpGoToLevelPoint(point, point);
    } else {
        goToLevelPoint(point);
    }
    drune::scenes::cancelSfxOnSceneChange = true;
}

bool checkForInteractions(Actor* door, bool enable) {
    return offerTo(door, enable, kWiden, doorOf(door).showHoldText);
}

void setForceOpen(Actor* door, bool open) { doorOf(door).forceOpen = open; }

void EnterPassageHorizontal(drune::lib::lcoro::Coro&) {
    namespace cs = sys::cutscene;
    // The lock is a count, so each increment needs its own decrement. The script holds it twice,
    // once on each side of the scene change.
    ++sys::playerinput::inputLock;
    runTheWayIn();
    cs::wait(8);
    retractShield();
    cs::wait(2);
    drune::audio::playSound(kPassageSound);
    openTransitionSys(drune::systems::transition::tkCircle, true, nullptr);
    cs::wait(60);
    --sys::playerinput::inputLock;
    drune::scenes::deferFn(goToTargetDoorDest);
    cs::waitForSceneChange();
    // Second half, in the new scene: the player runs on in the same direction for 15 frames and
    // then gets control back.
    ++sys::playerinput::inputLock;
    runTheWayIn();
    cs::wait(15);
    sys::player::stopRunning();
    --sys::playerinput::inputLock;
}

// Unlike the horizontal script it never runs the player, and it has nothing to do once the scene
// has changed.
void EnterPassageVertical(drune::lib::lcoro::Coro&) {
    namespace cs = sys::cutscene;
    ++sys::playerinput::inputLock;
    cs::wait(4);
    retractShield();
    cs::wait(2);
    drune::audio::playSound(kPassageSound);
    openTransitionSys(drune::systems::transition::tkCircle, true, nullptr);
    // Yields once before the first test, then until the transition has gone, where the horizontal
    // script waits a fixed 60.
    cs::yieldSafe();
    while (drune::systems::transition::transitionSys) cs::yieldSafe();
    cs::wait(5);
    --sys::playerinput::inputLock;
    drune::scenes::deferFn(goToTargetDoorDest);
    cs::waitForSceneChange();
}

// Clears doorCount as well, so it must not run while doors are live: a later doorDestroy would
// wrap the count from 0 to 255.
void moduleInit() { state = {}; }
WENDLE_MODULE(562, actors_door, moduleInit)
WENDLE_MODULE_STATE(actors_door, state)

}  // namespace actors::door
