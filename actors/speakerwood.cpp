/*
 * Sets off a blast when the player lands on a 32 by 32 pixel block or something hits it. The
 * landing is found in update and the hit arrives through hit; both test the cooldown themselves
 * and then call blast, which restarts it. Update counts the cooldown down and stores the player's
 * vertical speed after the landing test, so the next update compares the speed from before the
 * landing. Tile graphics are given back on suspend, while the rumble handle lives from create to
 * destroy.
 */
#include "actors/speakerwood.h"

#include "actors/creatures/toot.h"
#include "actors/prop.h"
#include "drune/audio/music.h"
#include "drune/audio/songs.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "korri/graphics/gfxnames.h"
#include "scriptstarters.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/player.h"

namespace actors::speakerwood {

namespace {

namespace gfx = korri::graphics;
namespace rumbler = drune::systems::rumbler;
using drune::types::Body;
using systems::actors::HitInfo;

constexpr uint16_t kGraphic = gfx::gfxSpeakerWood;
constexpr int kAlignShift = 4;  // 16 tiles
constexpr int32_t kSize = 32;
// Counted in updates; the two later rumbles, at 48 and 36 left, come 12 and 24 updates after the
// blast.
constexpr int64_t kCooldown = 60;
constexpr int32_t kStompSpeed = 1408;       // 5.5 px a frame
constexpr int32_t kSoftStompSpeed = 256;    // 1 px a frame, stomp-sensitive

struct Speaker {
    static constexpr const ActorImpl* kind = &SpeakerWoodImpl;
    prop::SpriteWords words{};
    prop::AnimState anim{};
    int64_t cooldown = 0;
    int64_t colour = 0;
    uint8_t stompSensitive = 0;
    uint8_t startsDance = 0;
    int32_t lastFallSpeed = 0;  // the player's vertical speed in the previous update
    rumbler::Rumble* rumble = nullptr;
};

Speaker& speakerOf(Actor* a) { return systems::actors::dataOf<Speaker>(a); }

void rumble(Speaker& s) { rumbler::setRumble(s.rumble, 256, 25, 3, 0); }

// The player came down on it: falling fast enough in the last update, and
// its body meeting the speaker's, whose top counts one pixel higher.
bool stomped(const Actor* a, const Speaker& s) {
    const int32_t needed = s.stompSensitive ? kSoftStompSpeed : kStompSpeed;
    if (s.lastFallSpeed <= needed) return false;
    Body box = a->body;
    // Raised by a pixel and made a pixel taller, so the bottom edge stays put: 32 pixels from 100
    // become 33 from 99. A player resting exactly on the top edge can then meet it.
    box.y -= 256;
    box.h += 1;
    return prop::overlaps(systems::player::state.body, box);
}

const char* getName() { return "SpeakerWood"; }

void create(Actor* a, uint32_t param) {
    Speaker& s = systems::actors::startData<Speaker>(a);
    a->body = {a->body.x - 16 * 256, a->body.y - 16 * 256, kSize, kSize};
    a->flags = systems::actors::afShootable | systems::actors::afDrillDamage;
    // The mask drops the two option bits above the colour: colour 5 with the stomp bit is 13312,
    // shifted 13, masked 5.
    s.colour = param >> 10 & 7;
    s.stompSensitive = (param & kStompBit) ? 1 : 0;
    s.startsDance = (param & kDanceBit) ? 1 : 0;
    s.words = prop::spriteWords(kGraphic, 2);
    prop::takeGraphics(s.words, kGraphic, kAlignShift);
    prop::startAnim(s.anim, gfx::animSpeakerWoodIdle);
    s.lastFallSpeed = systems::player::state.vel.y;
    s.rumble = rumbler::createRumble(-1);
}

void destroy(Actor* a) {
    Speaker& s = speakerOf(a);
    prop::giveGraphics(s.words, kGraphic);
    rumbler::destroyRumble(s.rumble);
}

void suspend(Actor* a) { prop::giveGraphics(speakerOf(a).words, kGraphic); }

void resume(Actor* a) {
    Speaker& s = speakerOf(a);
    prop::takeGraphicsShowing(s.words, kGraphic, kAlignShift, s.anim);
}

void update(Actor* a) {
    Speaker& s = speakerOf(a);
    if (prop::animId(s.anim) == gfx::animSpeakerWoodBlast && prop::animFinished(s.anim))
        prop::startAnim(s.anim, gfx::animSpeakerWoodIdle);
    // Landings during the cooldown are ignored, but the fall speed below is still recorded, so the
    // first test afterwards does not use an old one.
    if (s.cooldown > 0) {
        --s.cooldown;
        if (s.cooldown == 48 || s.cooldown == 36) rumble(s);
    } else if (stomped(a, s)) {
        blast(a);
    }
    s.lastFallSpeed = systems::player::state.vel.y;
    drune::anims::update(s.anim);
}

void draw(Actor* a) {
    const Speaker& s = speakerOf(a);
    // Done before the screen test, so frame copying carries on while the speaker is out of view.
    prop::copyFrameWhenStarted(s.words, kGraphic, s.anim);
    const auto p = prop::screenOf(a);
    if (p.x < -32 || p.x > 319 || p.y < -32 || p.y > 179) return;
    prop::putSprite(s.words, p.x, p.y);
}

uint32_t hit(Actor* a, const HitInfo* info) {
    if (speakerOf(a).cooldown <= 0 && info->kind != systems::actors::hkHyperBeam) blast(a);
    return 0;
}

}  // namespace

constexpr ActorImpl SpeakerWoodImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
};

// Does not look at the cooldown, so a direct call blasts at once and starts the 60 updates afresh.
void blast(Actor* a) {
    Speaker& s = speakerOf(a);
    drune::audio::duckSong(128, 35, 4);
    const drune::types::Vec2f centre = {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128};
    systems::debris::createSpeakerBlast(centre);
    s.cooldown = kCooldown;
    prop::startAnim(s.anim, gfx::animSpeakerWoodBlast);
    drune::audio::playJingle(drune::audio::bgmSpeakerwood, 1);
    rumble(s);
    drune::systems::camera::shake(768, 32);
    // Colour decides only who wakes; the call goes to toots of other colours too. Waking comes
    // first, so a sleeper is already awake when called.
    for (Actor* o = systems::actors::firstActor(); o; o = systems::actors::nextActor(o)) {
        if (o->impl != &toot::TootImpl) continue;
        if (toot::isAsleep(o) && toot::colourOf(o) == s.colour) toot::wake(o);
        toot::call(o, centre.x);
    }
    if (s.startsDance && !systems::cutscene::scriptInProgress()) starters::runTootsDanceAgain();
}

int64_t cooldownOf(Actor* a) { return speakerOf(a).cooldown; }

}  // namespace actors::speakerwood
