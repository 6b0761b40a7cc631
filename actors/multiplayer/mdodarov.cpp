/*
 * Runs one shrunk figure on behalf of a two-player record, leaving movement, drawing and tiles to
 * the shared figure code. create only starts the figure; setMPlayer must then bind it to a player,
 * and until that happens update and draw do nothing. The bond goes both ways: the form points at
 * the player, and the player's mdodarov refers back to the actor. destroy gives back what the
 * figure holds and undoes the player's side of the bond.
 */
#include "actors/multiplayer/mdodarov.h"

#include "korri/graphics/gfxnames.h"
#include "systems/player.h"

namespace actors::multiplayer::mdodarov {

namespace {

namespace figure = ::actors::dodarov;
namespace player = systems::player;
namespace gfx = korri::graphics;
using systems::actors::dataOf;

MDodarov& of(Actor* a) { return dataOf<MDodarov>(a); }

// Player 0 is the small hero, player 1 the small robot, at the same frame
// numbers.
uint16_t sheetOf(int64_t id) { return id == 1 ? gfx::gfxMiniRobot : gfx::gfxMiniForm; }

// Reads and clears the request in one go, so one faceLeft or faceRight turns the form once. The
// cast holds because update passes an MPlayer as the state.
bool takeForcedTurn(player::State& s) {
    MPlayer& p = static_cast<MPlayer&>(s);
    const bool turn = p.forceTurn;
    p.forceTurn = false;
    return turn;
}

bool damageable(player::State& s) { return mplayer::isDamageable(static_cast<MPlayer&>(s)); }

const char* getName() { return "MDodarov"; }

void create(Actor* a, uint32_t param) {
    systems::actors::startData<MDodarov>(a);
    figure::startFigure(a, param, gfx::gfxMiniForm);
}

void destroy(Actor* a) {
    MDodarov& m = of(a);
    figure::freeTiles(m.form);
    figure::releasePalette(m.form);
    // The player's reference is cleared only if it still names this actor, so a newer form bound
    // to the same player keeps its bond.
    if (m.plr && m.plr->mdodarov.get() == a) m.plr->mdodarov = {};
    figure::releaseDodarovSystem();
}

void update(Actor* a) {
    MDodarov& m = of(a);
    if (!m.plr) return;
    MPlayer& p = *m.plr;
    figure::countDownSmall(p.shrinkTimer);
    figure::updateFigure(a, {p, static_cast<int>(p.id & 1), p.id, p.forceRun, takeForcedTurn, damageable});
}

void draw(Actor* a) {
    if (MPlayer* p = of(a).plr) figure::drawFigure(a, *p);
}

void suspend(Actor* a) { figure::suspendFigure(of(a).form); }
void resume(Actor* a) { figure::resumeFigure(of(a).form); }

}  // namespace

constexpr ActorImpl MDodarovImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

void setMPlayer(Actor* a, MPlayer& player) {
    MDodarov& m = of(a);
    m.plr = &player;
    player.mdodarov = systems::actors::ActorRef(a);
    player.shrinkTimer = kShrinkFrames;
    m.form.sheet = sheetOf(player.id);
    figure::takePalette(m.form, mplayer::paletteGraphic(player.id));
    const uint8_t set = mplayer::mplayer_getState(player);
    // Set 1 is the jetless one, chosen from the player's abilities at the moment of binding.
    figure::setAnimSet(a, set == player::psNoJet || set == player::psNoJetOrShield ? 1 : 0);
}

MPlayer* plr(Actor* a) { return of(a).plr; }

uint8_t stateOf(Actor* a) { return of(a).form.state; }

}  // namespace actors::multiplayer::mdodarov
