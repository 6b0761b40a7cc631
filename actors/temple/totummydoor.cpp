/*
 * Runs temple doors that can depend on the codes of totem sets A and B. A door is locked, usable
 * or being entered: resolveLock chooses between the first two from the destination and the codes,
 * and interact starts the third. Update turns the state and the player's presence into opening and
 * closing animations, and draw adds a panel with lights for each set the door uses. The panel
 * graphics are shared by the doors and counted in state, as are the refreshes still owed after a
 * change.
 */
#include "actors/temple/totummydoor.h"

#include "actors/door.h"
#include "actors/temple/totummypadlock.h"
#include "drune/audio.h"
#include "drune/objs.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "savedata.h"
#include "systems/totummy.h"
#include "systems/world.h"

namespace actors::totummydoor {

// constinit demands constant initialisation, so the state is ready before any code runs at
// startup.
constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace totummy = systems::totummy;
using drune::types::Vec2i;
using systems::actors::dataOf;

constexpr uint16_t kDoorGraphic = gfx::gfxTempleDoor;
constexpr uint16_t kPanelGraphic = gfx::gfxTempleDoorPanel;
constexpr uint16_t kFootGraphic = gfx::gfxTempleDoorFoot;
constexpr uint16_t kLightGraphic = gfx::gfxTempleDoorLight;  // frame 0 off, 1 on
constexpr int32_t kOpenSound = 161, kCloseSound = 160;
constexpr uint8_t kLayer = 40;
constexpr int32_t kSize = 64;
constexpr int64_t kCooldown = 6;
constexpr int32_t kPadlockAbove = 22;  // the padlock's centre above the door's bottom, pixels
constexpr int32_t kOutpostOutside = 34;
constexpr uint32_t kPadlockBit = 1u << 7, kSetABit = 1u << 10, kSetBBit = 1u << 11, kHoldTextBit = 1u << 30;

TotummyDoor& doorOf(Actor* a) { return dataOf<TotummyDoor>(a); }
// dataOf is given a non-const actor, so the const is cast away for the call and put back on the
// result.
const TotummyDoor& doorOf(const Actor* a) { return dataOf<TotummyDoor>(const_cast<Actor*>(a)); }

// A code is three 2-bit digits: 35 is binary 100011, the digits 2, 0 and 3.
int64_t codeA(uint32_t param) { return param >> 12 & 63; }
int64_t codeB(uint32_t param) { return param >> 18 & 63; }

// A set the door does not use counts as matched, so a door that uses neither set passes.
bool codesMatch(const TotummyDoor& d) {
    if (d.usesA && totummy::getTotummyCode(0) != d.codeA) return false;
    return !(d.usesB && totummy::getTotummyCode(1) != d.codeB);
}

// Locked without a destination or with a code unmatched, else usable.
void resolveLock(TotummyDoor& d) {
    if (!d.targetProc) {
        d.destination = 0;
        d.state = tsLocked;
        return;
    }
    bool allowed = true;  // the procedure writes it only when the door has a condition
    uint32_t destination = 0;
    d.targetProc(&allowed, &destination);
    d.destination = destination;
    // Overwrites whatever state the door had, which is why update skips this call while a player
    // is entering.
    d.state = destination != 0 && codesMatch(d) ? tsUsable : tsLocked;
}

// ---- the panel, foot and lights the doors share

// The light takes two tiles: its off frame, then its on frame.
void takeLight(prop::SpriteWords& w) {
    const gfx::GfxData& g = gfx::staticGfxData[kLightGraphic];
    w = prop::spriteWords(kLightGraphic, 2);
    // Room for two frames in one block: a frameSize of 8 gives 2 tiles. The single copy below
    // fills both, so the frames must lie next to each other in the graphic.
    prop::setTile(w, tiles::allocObjTiles(2 * g.frameSize / 8, 1));
    prop::setBank(w, gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g)));
    korri::utils::memcpy32(tiles::objTileMem(prop::tileOf(w)), gfx::frameWords(g, 0), 2 * g.frameSize);
}

void takeShared() {
    // Only the first user loads the graphics; later ones just raise the count.
    if (state.refs++ > 0) return;
    state.panel = prop::spriteWords(kPanelGraphic, 2);
    prop::takeGraphics(state.panel, kPanelGraphic, 3);
    prop::copyFrame(state.panel, kPanelGraphic, 0);
    state.foot = prop::spriteWords(kFootGraphic, 2);
    prop::takeGraphics(state.foot, kFootGraphic, 0);
    prop::copyFrame(state.foot, kFootGraphic, 0);
    takeLight(state.light);
}

void dropShared() {
    // Frees the graphics with the last user. A drop without a matching take does nothing, so the
    // count cannot go below 0.
    if (state.refs <= 0 || --state.refs > 0) return;
    prop::giveGraphics(state.panel, kPanelGraphic);
    prop::giveGraphics(state.foot, kFootGraphic);
    prop::giveGraphics(state.light, kLightGraphic);
}

// ---- animation

bool isAnim(const TotummyDoor& d, uint16_t id) { return prop::animId(d.anim) == id; }
bool finished(const TotummyDoor& d, uint16_t id) { return isAnim(d, id) && prop::animFinished(d.anim); }

void play(TotummyDoor& d, uint16_t id, int32_t sound) {
    prop::startAnim(d.anim, id);
    drune::audio::playSound(sound);
}

// Opens while `open` holds, closes otherwise, each once the other has run.
void followPresence(TotummyDoor& d, bool open) {
    if (open) {
        // An animation under way is left to finish: a player who leaves during the opening sees
        // the door open fully before it closes.
        if (isAnim(d, tdClosed) || finished(d, tdClosing)) play(d, tdOpening, kOpenSound);
    } else if (isAnim(d, tdOpen) || finished(d, tdOpening)) {
        play(d, tdClosing, kCloseSound);
    }
}

// Hands out pointers into the door's own data, so the result must not outlive the door. The
// destination is a copy, hence a new one is built for each step.
door::WalkIn walkInOf(Actor* actor) {
    TotummyDoor& d = doorOf(actor);
    return {.door = actor,
            .timer = d.enterTimer,
            .step = d.enterPhase,
            .doorState = &d.state,
            .anim = &d.anim,
            .destination = static_cast<uint32_t>(d.destination),
            .fromRight = nullptr,
            .goal = false};
}

// ---- the kind

const char* getName() { return "TotummyDoor"; }

bool canSpawn(const systems::levels::SpawnInfo* info) {
    const auto proc = info->procAs<systems::levels::DestinationProc>();
    // A door without a procedure does spawn, and resolveLock then keeps it locked. With one, only
    // allowed matters here, not the destination.
    if (!proc) return true;
    bool allowed = true;  // the procedure writes it only when the door has a condition
    uint32_t destination = 0;
    proc(&allowed, &destination);
    return allowed;
}

void create(Actor* actor, uint32_t param) {
    TotummyDoor& d = systems::actors::startData<TotummyDoor>(actor);
    ++state.doorCount;
    prop::centreBody(actor, kSize, kSize);
    actor->layer = kLayer;
    prop::startAnim(d.anim, tdClosed);
    d.interactCooldown = kCooldown;
    d.targetProc = prop::entityProc<systems::levels::DestinationProc>(actor);
    // One level ties the hint to the saved stage instead of the spawn parameter.
    d.holdHint = systems::world::state.currentLevelId == kOutpostOutside ? savedata::sav.outpostStage < 2
                                                                        : (param & kHoldTextBit) != 0;
    d.usesA = (param & kSetABit) != 0;
    d.usesB = (param & kSetBBit) != 0;
    d.codeA = codeA(param);
    d.codeB = codeB(param);
    // Needs targetProc, the used sets and both codes filled in above; the padlock test below needs
    // the destination it finds.
    resolveLock(d);
    // A door locked only by its codes has a destination and so gets no padlock. The padlock's
    // centre lies 42 px below the door's top.
    if ((param & kPadlockBit) && d.destination == 0) {
        const int32_t x = actor->body.x + kSize / 2 * 256, y = actor->body.y + (kSize - kPadlockAbove) * 256;
        d.padlock = systems::actors::ActorRef(
            systems::actors::createImpl(&totummypadlock::TotummyPadlockImpl, {x, y}, 0));
    }
    d.sprite = prop::spriteWords(kDoorGraphic, 2);
    prop::takeGraphicsShowing(d.sprite, kDoorGraphic, 6, d.anim);  // drawn before its first update
    if (totummy::state.totummySys) takeShared();
}

void destroy(Actor* actor) {
    TotummyDoor& d = doorOf(actor);
    prop::giveGraphics(d.sprite, kDoorGraphic);
    if (d.holdHint) systems::world::hideArrowHoldText(0);
    prop::clearInteractor(actor);
    --state.doorCount;
    if (totummy::state.totummySys) dropShared();
    // The reference yields null when there is no padlock to remove.
    if (Actor* lock = d.padlock.get()) totummypadlock::requestDestroy(lock);
}

void update(Actor* actor) {
    TotummyDoor& d = doorOf(actor);
    // Each door's update uses up one refresh. With three doors, the next three door updates take
    // one each; an entering door uses its share but keeps its state.
    if (state.doorsToRefresh > 0) {
        --state.doorsToRefresh;
        if (d.state != tsEntering) resolveLock(d);
    }
    switch (d.state) {
        case tsUsable: {
            const bool taken = door::offerTo(actor, d.interactCooldown == 0, 0, d.holdHint);
            // Falls only in this state: the first six usable updates offer nothing and the seventh
            // does.
            if (d.interactCooldown > 0) --d.interactCooldown;
            followPresence(d, taken || d.forceOpen);
            break;
        }
        case tsLocked:
            // With no player offer here, a locked door opens only when forced to.
            followPresence(d, d.forceOpen);
            break;
        case tsEntering:
            for (int p = 0; p < prop::playerCount(); ++p) door::walkInStep(walkInOf(actor), p);
            // The door can still be offered while a player walks in, but only as long as it is
            // opening or open.
            door::offerTo(actor, isAnim(d, tdOpening) || isAnim(d, tdOpen), 0, d.holdHint);
            break;
        default:
            break;
    }
    // Comes last so that an animation started above is advanced in the same update.
    drune::anims::update(d.anim);
}

// The panel of a set at (x, y) with its foot and a light per code digit
// (the head's digit on top), mirrored for set B.
void drawPanel(int set, int64_t target, int32_t x, int32_t y, bool mirrored) {
    if (drune::objs::objNum < 2) return;
    const uint32_t flip = mirrored ? prop::kHFlip : 0;
    // Copies, because the flip for set B must not stay in the sprite words that other doors share.
    prop::SpriteWords panel = state.panel, foot = state.foot;
    panel.attr1 |= flip;
    foot.attr1 |= flip;
    prop::putSprite(panel, x, y + 16);
    prop::putSprite(foot, x + (mirrored ? 3 : 5), y + 48);
    if (drune::objs::objNum < 3) return;
    const int64_t code = totummy::getTotummyCode(set);
    const int32_t lx = x + (mirrored ? 6 : 3);
    for (int i = 0; i < 3; ++i) {
        // Shifts 4, 2 and 0 pick the digits from top to bottom. Code 39 (2, 1, 3) against target
        // 35 (2, 0, 3) lights the first and third.
        const int shift = 4 - 2 * i;
        const bool on = (code >> shift & 3) == (target >> shift & 3);
        prop::SpriteWords light = state.light;
        prop::setTile(light, prop::tileOf(light) + (on ? 1 : 0));
        prop::putSprite(light, lx, y + 20 + 8 * i);
    }
}

void draw(Actor* actor) {
    TotummyDoor& d = doorOf(actor);
    // Done before the screen test, so a door that changes out of view has the right picture when
    // it appears.
    prop::copyFrameWhenStarted(d.sprite, kDoorGraphic, d.anim);
    const Vec2i s = prop::screenOf(actor);
    if (s.x < -kSize || s.x > 319 || s.y < -kSize || s.y > 179) return;
    const int player = prop::interactingPlayer(actor);
    if (player >= 0) prop::drawTalkArrow(s.x + 28, s.y + (d.holdHint ? 2 : 3), 0);
    prop::putSprite(d.sprite, s.x, s.y);
    // Without a user of the shared graphics there is nothing to draw the panels from.
    if (state.refs <= 0) return;
    if (d.usesA) drawPanel(0, d.codeA, s.x, s.y, false);
    if (d.usesB) drawPanel(1, d.codeB, s.x + 48, s.y, true);
}

// Gives back the door's own sprite only; its share of the panel graphics is held until destroy.
void suspend(Actor* actor) { prop::giveGraphics(doorOf(actor).sprite, kDoorGraphic); }

void resume(Actor* actor) {
    TotummyDoor& d = doorOf(actor);
    prop::takeGraphicsShowing(d.sprite, kDoorGraphic, 6, d.anim);
}

void interact(Actor* actor) {
    TotummyDoor& d = doorOf(actor);
    const int p = door::startWalkIn();
    // From here update walks the player in, and a refresh no longer changes the state.
    d.state = tsEntering;
    d.enterPhase[p] = door::esWalking;
}

}  // namespace

constexpr ActorImpl TotummyDoorImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .interact = interact,
    .canSpawn = canSpawn,
};

void refreshTotummyDoors() { state.doorsToRefresh = state.doorCount; }

void prepareTotummyDoor(const systems::levels::SpawnInfo* info) {
    const uint32_t param = info->spawnParam;
    // A door that uses neither set leaves the puzzle's solution as it is.
    if (!(param & (kSetABit | kSetBBit))) return;
    totummy::setPuzzleSolution((param & kSetABit) != 0, (param & kSetBBit) != 0, codeA(param), codeB(param));
}

void initDestAndState(Actor* door) { resolveLock(doorOf(door)); }

// Looks at the codes alone: a door whose codes match but which has no destination is still locked,
// yet gives true.
bool checkUnlocked(const Actor* door) { return codesMatch(doorOf(door)); }

// Takes effect at the next update of a usable or locked door; an entering one does not read it.
void setForceOpen(Actor* door, bool open) { doorOf(door).forceOpen = open; }

Actor* padlockOf(Actor* door) { return doorOf(door).padlock.get(); }

void moduleInit() { state = {}; }
WENDLE_MODULE(563, actors_totummydoor, moduleInit)
WENDLE_MODULE_STATE(actors_totummydoor, state)

}  // namespace actors::totummydoor
