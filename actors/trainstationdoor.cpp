/*
 * Runs boarding doors that share one animated sprite: the system holds the animation and sprite
 * words, while a door actor keeps its own mirroring and destination. The first door created opens
 * the system; from then on sysDraw copies the current frame into the shared tiles and each door's
 * draw places them at its own position. Interacting stores the door and its destination, then
 * starts the boarding coroutine, which ends by deferring the travel. A null system pointer means
 * closed, and the public door calls check it before touching the animation.
 */
#include "actors/trainstationdoor.h"

#include "actors/door.h"
#include "drune/audio.h"
#include "drune/scenes.h"
#include "drune/systems/transition.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "savedata.h"
#include "systems/cutscene.h"
#include "systems/leveldata.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/playerinput.h"

namespace actors::trainstationdoor {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace cs = systems::cutscene;
using drune::types::Body;
using drune::types::Vec2i;
using systems::actors::dataOf;

constexpr uint16_t kGraphic = gfx::gfxTrainDoor;  // 64 x 64, 10 frames, the door palette
constexpr uint16_t kGreen = gfx::gfxLiveryGreen, kPurple = gfx::gfxLiveryPurple;  // palettes only
constexpr int32_t kOpenSound = 163, kCloseSound = 48;
constexpr uint8_t kLayer = 40;
constexpr int32_t kSize = 64;
constexpr unsigned kTrainsRunBit = 5;  // of echelonFlags
constexpr int64_t kReachFrames = 200, kHoldFrames = 90;
constexpr int16_t kClosedFrames = 60, kFadeFrames = 64;
constexpr int32_t kFadeSpeed = 4;

TrainStationDoorSys* sys() { return state.trainStationDoorSys; }

bool isAnim(uint16_t id) { return sys() && actors::prop::animId(sys()->anim) == id; }
// The id is tested along with the end, so a finished closing cannot pass for an open door. With no
// system, isAnim is false and the animation is not read.
bool finished(uint16_t id) { return isAnim(id) && actors::prop::animFinished(sys()->anim); }

// ---- the shared door

prop::SpriteWords wordsOf(const TrainStationDoorSys* s) { return {s->attr0, s->attr1, s->tileWord}; }

// Stores the words back into the system, where draw and paint read them afresh, so whatever
// sysResume obtains after a suspend reaches every door.
void takeGraphics(TrainStationDoorSys* s) {
    prop::SpriteWords w = prop::spriteWords(kGraphic, 2);
    prop::takeGraphics(w, kGraphic, 6);
    s->attr0 = w.attr0;
    s->attr1 = w.attr1;
    s->tileWord = w.attr2;
}

void giveGraphics(TrainStationDoorSys* s) {
    prop::SpriteWords w = wordsOf(s);
    prop::giveGraphics(w, kGraphic);
}

void sysUpdate(drune::systems::System*) {
    drune::anims::update(sys()->anim);
    // Only closing moves on to a resting animation. A finished opening is left in place, because
    // trainDoorOpenComplete reads exactly that as standing open.
    if (finished(taClosing)) prop::startAnim(sys()->anim, taClosed);
}

void sysDraw(drune::systems::System*) {
    prop::copyFrame(wordsOf(sys()), kGraphic, prop::graphicFrame(sys()->anim));
}

void sysClose(drune::systems::System*) { closeTrainStationDoorSys(); }
void sysSuspend(drune::systems::System*) { giveGraphics(sys()); }
void sysResume(drune::systems::System*) { takeGraphics(sys()); }
const char* sysName() { return "trainStationDoorSys"; }

constexpr drune::systems::SystemProcs trainStationDoorSys_Procs = {
    .draw = sysDraw, .update = sysUpdate, .close = sysClose, .suspend = sysSuspend, .resume = sysResume,
    .getName = sysName};

// The 16 colours of a palette into the door's bank of the RAM palette.
void paint(uint16_t paletteGraphic) {
    if (!sys()) return;
    const gfx::GfxData& g = gfx::staticGfxData[paletteGraphic];
    // The bank is taken from the current sprite words: bank 3, for example, starts at entry 256 +
    // 16 * 3 = 304.
    korri::utils::memcpy16(korri::kit::pal_manager::colorBuf + 256 + 16 * prop::bankOf(wordsOf(sys())),
                           gfx::paletteColours(g), 16);
}

// ---- a door

struct TrainStationDoor {
    static constexpr const ActorImpl* kind = &TrainStationDoorImpl;

    bool flip = false;
    uint32_t destination = 0;  // level point, 0 none
    systems::levels::DestinationProc targetProc = nullptr;
};

TrainStationDoor& doorOf(Actor* a) { return dataOf<TrainStationDoor>(a); }

const char* getName() { return "TrainStationDoor"; }

void create(Actor* actor, uint32_t param) {
    TrainStationDoor& d = systems::actors::startData<TrainStationDoor>(actor);
    prop::centreBody(actor, kSize, kSize);
    actor->layer = kLayer;
    d.flip = (param & 1) != 0;
    d.targetProc = prop::entityProc<systems::levels::DestinationProc>(actor);
    if (d.targetProc) {
        // The procedure writes the destination through the pointer; it stays 0 if nothing is
        // written. The result is not read here.
        bool result = true;
        d.targetProc(&result, &d.destination);
    }
    if (!sys()) openTrainStationDoorSys();
}

void nothing(Actor*) {}

void update(Actor* actor) {
    // Follows the shared animation, so all doors accept interaction together. The arrow's
    // condition below does not ask whether they are open.
    if (trainDoorOpenComplete())
        actor->flags &= ~systems::actors::afNoInteract;
    else
        actor->flags |= systems::actors::afNoInteract;
    const bool at = systems::player::canInteract() && trainsRunning() &&
                    prop::overlaps(systems::player::state.body, actor->body);
    if (at)
        prop::setInteractor(0, actor);
    else if (prop::interactorOf(0) == actor)
        prop::setInteractor(0, nullptr);
}

void draw(Actor* actor) {
    if (!sys()) return;
    const Vec2i s = prop::screenOf(actor);
    // The position is the sprite's top left corner, hence the margin of a full door size on the
    // left and top.
    if (s.x < -kSize || s.x > 319 || s.y < -kSize || s.y > 179) return;
    if (prop::interactorOf(0) == actor) prop::drawTalkArrow(s.x + 28, s.y, 0);
    // Works on a copy of the shared words, so mirroring one door leaves the others as they are.
    prop::SpriteWords w = wordsOf(sys());
    w.attr1 = (w.attr1 & ~prop::kHFlip) | (doorOf(actor).flip ? prop::kHFlip : 0u);
    prop::putSprite(w, s.x, s.y);
}

void interact(Actor* actor) {
    if (cs::scriptInProgress()) return;
    state.currentInteractedDoor = systems::actors::ActorRef(actor);
    door::targetDoorDest = doorOf(actor).destination;
    cs::startScript(TrainDoorInteract);
}

// ---- the boarding

int32_t centreX(const Body& b) { return b.x + b.w * 128; }
int32_t playerCentreX() { return centreX(systems::player::state.body); }
int32_t distance(int32_t a, int32_t b) { return a > b ? a - b : b - a; }

}  // namespace

constexpr ActorImpl TrainStationDoorImpl = {
    .getName = getName,
    .create = create,
    .destroy = nothing,
    .update = update,
    .draw = draw,
    .suspend = nothing,
    .resume = nothing,
    .interact = interact,
};

void trainDoorOpen() {
    if (!sys()) return;
    drune::audio::playSound(kOpenSound);
    prop::startAnim(sys()->anim, taOpening);
}

void trainDoorOpenImmediate() {
    if (!sys()) return;
    drune::audio::playSound(kOpenSound);
    prop::AnimState& a = sys()->anim;
    prop::startAnim(a, taOpening);
    // Jumps to the last frame, index 9 for a count of 10, while keeping the opening id that the
    // completion test looks for.
    a.frame = a.anim->count - 1;
    a.timer = 0;
}

bool trainDoorOpenComplete() { return finished(taOpening); }

void trainDoorClose() {
    if (!sys()) return;
    prop::startAnim(sys()->anim, taClosing);
    drune::audio::playSound(kCloseSound);
}

// Needs both tests, since sysUpdate replaces a finished closing with the closed animation.
bool trainDoorCloseComplete() { return isAnim(taClosed) || finished(taClosing); }

bool trainDoorIsManuallyClosed() {
    if (!sys()) return false;
    const bool closed = sys()->manuallyClosed;
    sys()->manuallyClosed = false;
    return closed;
}

void trainDoor_setToGreen() { paint(kGreen); }
void trainDoor_setToPurple() { paint(kPurple); }

bool trainDoorSystemOpen() { return sys() != nullptr; }

// Reached both from outside and through sysClose; the null check makes a repeated call harmless.
// The graphics are given back while the stored words are still at hand.
void closeTrainStationDoorSys() {
    TrainStationDoorSys* s = sys();
    if (!s) return;
    giveGraphics(s);
    s->procs = nullptr;
    state.trainStationDoorSys = nullptr;
}

// The shift binds tighter than the mask: flags of 32 give 32 >> 5 = 1, so the trains run.
bool trainsRunning() { return (savedata::sav.echelonFlags >> kTrainsRunBit & 1) != 0; }

void TrainDoorInteract(drune::lib::lcoro::Coro&) {
    ++systems::playerinput::inputLock;
    Actor* door = state.currentInteractedDoor.get();
    // The centre is read once, so the door actor is not needed after this. If it is already gone,
    // the player's own centre serves and no run is started.
    const int32_t c = door ? centreX(door->body) : playerCentreX();
    const bool fromLeft = playerCentreX() <= c;
    if (distance(playerCentreX(), c) > 8 * 256) systems::player::runTo((c >> 8) - 2, (c >> 8) + 2);
    cs::yieldSafe();
    // The frame limit keeps the script from waiting forever when something stops the player short
    // of the door.
    for (int64_t i = 0; i < kReachFrames && distance(playerCentreX(), c) >= 8 * 256; ++i) cs::yieldSafe();
    systems::player::playEnterDoor(0);
    Body& body = systems::player::state.body;
    for (int64_t i = 0; i < kHoldFrames; ++i) {
        const int32_t at = playerCentreX();
        // Holds the centre on the door from the side he came from: at c from the left, one pixel
        // further at c + 256 from the right. A player already past that limit is not pulled back.
        if (fromLeft && at < c + 256) {
            systems::player::state.vel.x = 0;
            body.x = c - body.w * 128;
        } else if (!fromLeft && at > c) {
            systems::player::state.vel.x = 0;
            body.x = c + 256 - body.w * 128;
        }
        cs::yieldSafe();
    }
    // Only raises the flag; the closing animation starts when trainDoorClose is called. The system
    // may have closed during the yields, hence the check.
    if (sys()) sys()->manuallyClosed = true;
    cs::wait(kClosedFrames);
    drune::systems::transition::closingFade(kFadeSpeed, nullptr);
    cs::wait(kFadeFrames);
    // Pairs with the increment at the top; the lock is a counter, so a missed decrement would
    // leave input locked.
    --systems::playerinput::inputLock;
    drune::scenes::deferFn(door::goToTargetDoorDest);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(564, actors_trainstationdoor, moduleInit)
WENDLE_MODULE_STATE(actors_trainstationdoor, state)

}  // namespace actors::trainstationdoor

void openTrainStationDoorSys() {
    namespace t = actors::trainstationdoor;
    if (t::state.trainStationDoorSys) return;
    t::TrainStationDoorSys* s = drune::systems::newSystem<t::TrainStationDoorSys>(&t::trainStationDoorSys_Procs);
    t::takeGraphics(s);
    actors::prop::startAnim(s->anim, t::taClosed);
    s->manuallyClosed = false;
    // The pointer must be set before the system is added, because sysUpdate and sysDraw use it
    // unchecked.
    t::state.trainStationDoorSys = s;
    drune::systems::addSystem(s);
}
