/*
 * Runs a trader on the NPC template whose sheet depends on a look byte. create sets the byte from
 * the save, and graphicOf turns it into the sheet that draw and resume use. update reads the
 * tutorial flags every frame to size the talk zone and to start one script a single time.
 */
#include "actors/npcs/stalknstem.h"

#include "korri/graphics/gfxnames.h"
#include "scriptstarters.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/world.h"
#include "wendle/savedata.h"

namespace actors::npcs {

namespace {

namespace gfx = korri::graphics;
using savedata::sav;

constexpr int kTutorialInset = 8;  // pixels the zone narrows on each side during the tutorial

constexpr NpcKind kTrader = {.impl = &StalkNStemImpl, .name = "StalkNStem", .graphic = gfx::gfxNpcStalknstem,
                             .anim = gfx::animNpcRachael, .bodyW = 64, .bodyH = 64, .bodyX = -32, .bodyY = -32,
                             .spriteX = 0, .spriteY = 1, .arrowX = 28, .arrowY = 8, .marginLeft = 0,
                             .marginRight = 0};

struct Trader : Npc {
    static constexpr const ActorImpl* kind = &StalkNStemImpl;
    uint8_t look = 0;  // 0 the first look, 1 the second
};

using P = NpcProcs<Trader, kTrader>;

uint16_t graphicOf(const Trader& t) { return t.look ? gfx::gfxNpcStalknstemRich : gfx::gfxNpcStalknstem; }

// The look follows the story when he is made, not while he stands there.
void create(Actor* a, uint32_t param) {
    Trader& t = systems::actors::startData<Trader>(a);
    createNpc(a, t, kTrader, param);
    t.look = (sav.wytchbergFlags & wfSecondLook) ? 1 : 0;
}

void update(Actor* a) {
    Trader& t = P::of(a);
    drune::anims::update(t.anim);
    const uint16_t flags = sav.wytchbergFlags;
    const bool tutorial = (flags & wfShrinkTutorialStarted) && !(flags & wfShrinkTutorialEnded);
    // Passed on as a negative margin: 8 off each side leaves 48 of the body's 64 pixels.
    const int inset = tutorial ? kTutorialInset : 0;
    claimZone(a, zoneOf(a, -inset, -inset), kTrader.talkers);
    if (tutorial && !(flags & wfShrunkLineShown) && player_isDodaRovwell() && !systems::cutscene::scriptInProgress()) {
        // Marked before the script starts, so the next frame cannot start it again. While another
        // script runs the bit stays clear and the test is simply repeated.
        sav.wytchbergFlags = static_cast<uint16_t>(sav.wytchbergFlags | wfShrunkLineShown);
        startScript(starters::runShrinkTutorial_Shrunk);
    }
}

void draw(Actor* a) {
    Trader& t = P::of(a);
    drawNpc(a, t, kTrader, graphicOf(t));
}

void resume(Actor* a) {
    Trader& t = P::of(a);
    // Takes the sheet of the look chosen at creation, then refills its tiles with the current
    // frame.
    takeNpcGraphics(t, kTrader, graphicOf(t));
    copyCurrentFrame(t, graphicOf(t));
}

void interact(Actor*) {
    startScript(systems::world::isMultiplayerMode() ? starters::runMpStalknstem : starters::runTalkToStalknstem);
}

}  // namespace

bool hasSecondLook(const Actor* actor) {
    // The impl test must come before as<Trader>(), which is only valid for this kind; null gives
    // false.
    return actor && actor->impl == &StalkNStemImpl && const_cast<Actor*>(actor)->as<Trader>().look != 0;
}

constexpr ActorImpl StalkNStemImpl = {
    .getName = P::getName,
    .create = create,
    .destroy = P::destroy,
    .update = update,
    .draw = draw,
    .suspend = P::suspend,
    .resume = resume,
    .interact = interact,
    .canSpawn = prop::canSpawnByGuard,
};

}  // namespace actors::npcs
