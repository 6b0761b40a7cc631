// A two-player player's side of shrinking: its shrunk form made and bound,
// the player following it while small, growing back.
#include <algorithm>

#include "actors/multiplayer/mchargeshot.h"
#include "actors/multiplayer/mdodarov.h"
#include "actors/multiplayer/mplayer.h"
#include "drune/audio.h"
#include "systems/player/miniform.h"

namespace actors::multiplayer::mplayer {

namespace {

namespace player = systems::player;
using systems::actors::Actor;

constexpr uint16_t kSfxShrink = 123;

player::FadeFields fadeOf(MPlayer& p) { return {p.fadeColor, p.fadeAlpha, p.fadeTarget, p.fadeSpeed}; }

// The shrunk form at the body's centre, facing and standing as the player;
// it follows the body from here.
Actor* createForm(MPlayer& p) {
    p.oldPos = {p.body.x, p.body.y};
    const Vec2f centre = {((p.body.x >> 8) + p.body.w / 2) * 256, ((p.body.y >> 8) + p.body.h / 2) * 256};
    Actor* a = systems::actors::createImpl(&mdodarov::MDodarovImpl, centre, player::miniFormParam(p));
    if (a) mdodarov::setMPlayer(a, p);
    return a;
}

void gunAway(MPlayer& p, const Actor* form) {
    mchargeshot::cancelChargeShot(p);
    mchargeshot::hideDrill(p);
    p.distancePos = {form->body.x, form->body.y};
}

}  // namespace

void mplayer_minimise(MPlayer& p) {
    Actor* a = createForm(p);
    if (!a) return;
    drune::audio::playSound(kSfxShrink);
    player::shrinkFlash(fadeOf(p));
    player::shrinkJolt();
    gunAway(p, a);
}

void minimiseInstantly(MPlayer& p) {
    p.scale = {0, 0};
    Actor* a = createForm(p);
    if (!a) return;
    mdodarov::skipIntro(a);
    a->body.y += 8 * 256;
    p.body = a->body;
    gunAway(p, a);
}

bool unminimise(MPlayer& p) {
    Actor* form = p.mdodarov.get();
    if (!form) return false;
    if (!player::growBack({p, form, p.shrinkTimer, fadeOf(p)}, 256)) return false;
    p.distancePos = {p.body.x, p.body.y};
    return true;
}

int shrunkFormState(const MPlayer& p) {
    Actor* a = p.mdodarov.get();
    return a ? mdodarov::stateOf(a) : -1;
}

void updateDodaRovwell(MPlayer& p) { player::copyFromForm({p, p.mdodarov.get(), p.shrinkTimer, fadeOf(p)}); }

}  // namespace actors::multiplayer::mplayer
