// The ensis egg: it rests and now and then wobbles, and when a player
// comes within 64 px while at most two ensis are about it wakes, wobbles
// harder and hatches an ensis that leaps out at once. Its empty shell stays
// until the camera leaves it. A blade kills a hatching egg with the ensis
// in it; any other kill lets the ensis jump out. Two sprites: the egg, and
// above it while it hatches the top piece with the cap flying off.
#include "actors/creatures/ensis.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/multiplayer.h"
#include "systems/spawners.h"
#include "systems/splatfx.h"
#include "systems/world.h"

namespace actors::ensis {

namespace {

namespace gfx = korri::graphics;
using creature::sign;
namespace anims = drune::anims;
namespace camera = drune::systems::camera;
namespace debris = systems::debris;
using drune::types::Body;
using drune::types::Vec2f;
using systems::actors::HitInfo;
using systems::actors::dataOf;

constexpr uint16_t kEggGfx = gfx::gfxEnsisEgg;
constexpr uint16_t kTopGfx = gfx::gfxEnsisEggTop;
// The two sprites share one animation: from frame 24 on the top piece shows as well, its own frame
// being the difference. Frame 26 draws egg frame 26 with top frame 2.
constexpr uint16_t kFirstTopFrame = 24;
constexpr uint16_t kSfxSlash = 124;
constexpr uint16_t kSfxBurst = 57;
constexpr int64_t kWakeDistanceSq = 64 * 64;

// Positions are in 1/256 px but w and h in whole pixels, so half a width is w * 128: a 24 px body
// adds 3072, which is 12 px.
Vec2f centre(const Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}; }
int rnd(int32_t n) { return korri::utils::randomBelow(n); }

// Both words flip together so that the cap stays mirrored like the egg under it. Called as a
// wobble ends, it makes the next one play the other way round.
void toggleFlips(EnsisEgg& g) {
    g.egg.attr1 ^= prop::kHFlip;
    g.top.attr1 ^= prop::kHFlip;
}

const char* getName() { return "EnsisEgg"; }

// The spawn point ends up in the middle of the body's width and 10 px below its top. setState
// comes last because it starts the first animation and loads the rest timer.
void create(Actor* a, uint32_t) {
    EnsisEgg& g = systems::actors::startData<EnsisEgg>(a);
    a->flags = 0x40014;
    a->body.x -= 12 * 256;
    a->body.y -= 10 * 256;
    a->body.w = 24;
    a->body.h = 26;
    const bool flip = korri::utils::prngStep() & 1;
    g.egg = prop::spriteWords(kEggGfx, 1, flip);
    g.top = prop::spriteWords(kTopGfx, 1, flip);
    prop::takeGraphics(g.egg, kEggGfx, 4);
    prop::takeGraphics(g.top, kTopGfx, 3);
    setState(a, egResting);
}

void destroy(Actor* a) {
    EnsisEgg& g = dataOf<EnsisEgg>(a);
    prop::giveGraphics(g.egg, kEggGfx);
    prop::giveGraphics(g.top, kTopGfx);
}

// destroy does no more than give the graphics back, so it serves here too; state and timers stay
// in the data for resume.
void suspend(Actor* a) { destroy(a); }

void resume(Actor* a) {
    EnsisEgg& g = dataOf<EnsisEgg>(a);
    prop::takeGraphics(g.egg, kEggGfx, 4);
    prop::takeGraphics(g.top, kTopGfx, 3);
    // draw copies a frame when that frame starts, so without this the newly taken graphics would
    // stay unfilled until the next frame change.
    g.upload = true;
}

bool playerNear(const Actor* a) {
    const Vec2f c = centre(a);
    for (int p = 0; p < systems::multiplayer::mplayerCount(); ++p) {
        const Body b = systems::multiplayer::mplayerBody(p);
        const int64_t dx = ((int64_t{b.x} + b.w * 128) >> 8) - (c.x >> 8);
        const int64_t dy = ((int64_t{b.y} + b.h * 128) >> 8) - (c.y >> 8);
        // Whole pixels between the centres: 40 across and 49 down give 1600 + 2401 = 4001, under
        // 4096, and the egg wakes; 64 straight across gives 4096 and it does not.
        if (dx * dx + dy * dy < kWakeDistanceSq) return true;
    }
    return false;
}

void update(Actor* a) {
    EnsisEgg& g = dataOf<EnsisEgg>(a);
    switch (g.state) {
        case egEmpty:
            if (systems::world::canDespawn(centre(a), 60)) {
                systems::actors::destroyActor(a);
                return;
            }
            break;
        case egWaking:
            if (anims::ended(g.anim)) toggleFlips(g);
            if (--g.timer <= 0) setState(a, egHatching);
            break;
        case egHatching:
            if (anims::ended(g.anim)) {
                // The egg is emptied before the spawn is tried, so when no ensis can be made the
                // shell stays and the hatching is not repeated.
                setState(a, egEmpty);
                if (Actor* e = spawnEnsis(a, {0, -512})) {
                    g.hatched = ActorRef(e);
                    ensis::dataOf(e).seen = ensis::seAhead;
                }
            }
            break;
        case egHurt:
            if (g.hurtTimer < 1) {
                // Resting must come first: attemptToWakeUp counts hurt eggs and would count this
                // one against itself. If too many are about, the egg simply stays at rest. No
                // player has to be near for this attempt.
                setState(a, egResting);
                attemptToWakeUp(a);
            } else {
                --g.hurtTimer;
            }
            break;
        case egResting:
            if (g.timer < 1) {
                prop::startAnim(g.anim, gfx::animEnsisEggWobble);
                g.timer = 60 + rnd(61);
            } else {
                --g.timer;
                if (prop::animId(g.anim) == gfx::animEnsisEggWobble && anims::ended(g.anim)) {
                    toggleFlips(g);
                    prop::startAnim(g.anim, gfx::animEnsisEggRest);
                }
            }
            if (playerNear(a)) attemptToWakeUp(a);
            break;
        default:
            break;
    }
    anims::update(g.anim);
}

// The egg goes and its entity stays spent for this visit.
void spend(Actor* a) {
    if (systems::spawners::Spawner* record = systems::spawners::spawnerOf(a)) record->disabledCount = 1;
    systems::actors::destroyActor(a);
}

uint32_t hit(Actor* a, const HitInfo* info) {
    EnsisEgg& g = dataOf<EnsisEgg>(a);
    g.health -= info->damage;
    // A hatching or empty egg falls to any hit, whatever its damage.
    if (info->kind == systems::actors::hkKills || g.state == egHatching || g.state == egEmpty) g.health = 0;
    if (g.health > 0) {
        setState(a, egHurt);
        return creature::kHitTaken;
    }
    if (info->kind == systems::actors::hkSlash)
        diebythesword(a);
    else
        die(a);
    return creature::kHitDefeated;
}

void draw(Actor* a) {
    EnsisEgg& g = dataOf<EnsisEgg>(a);
    const uint16_t frame = prop::graphicFrame(g.anim);
    if (anims::frameStarts(g.anim) || g.upload) {
        prop::copyFrame(g.egg, kEggGfx, frame);
        if (frame >= kFirstTopFrame) prop::copyFrame(g.top, kTopGfx, frame - kFirstTopFrame);
        g.upload = false;
    }
    const auto& cam = camera::cameraOffset;
    const Vec2f c = centre(a);
    const int32_t sx = (c.x >> 8) - cam.x - 16;
    const int32_t sy = ((a->body.y >> 8) + a->body.h) - cam.y - 30;
    if (sx < -32 || sx > 319) return;
    if (sy >= -32 && sy <= 179) prop::putSprite(g.egg, sx, sy);
    // The top piece sits 16 px above the egg and has its own limits: at sy 190 the egg is below
    // the screen, yet the piece is still drawn at 174.
    if (frame >= kFirstTopFrame && sy >= 0 && sy <= 195) prop::putSprite(g.top, sx, sy - 16);
}

}  // namespace

// Starts the state's animation and loads its timer. Hatching and the empty shell get no timer: the
// first ends with its animation, the second once the world lets it despawn.
void setState(Actor* egg, uint8_t state) {
    EnsisEgg& g = dataOf<EnsisEgg>(egg);
    g.state = state;
    switch (state) {
        case egResting:
            prop::startAnim(g.anim, gfx::animEnsisEggRest);
            g.timer = 60 + rnd(61);
            break;
        case egHurt:
            prop::startAnim(g.anim, gfx::animEnsisEggHurt);
            g.hurtTimer = 20;
            break;
        case egWaking:
            prop::startAnim(g.anim, gfx::animEnsisEggWobble);
            g.timer = 10 + rnd(51);
            break;
        case egHatching:
            prop::startAnim(g.anim, gfx::animEnsisEggHatch);
            break;
        default:
            prop::startAnim(g.anim, gfx::animEnsisEggEmpty);
            break;
    }
}

// An ensis counts one, and so does an egg that is hurt, waking or hatching. With one ensis and one
// hatching egg the count is 2 and this egg wakes; the next egg then finds 3 and rests on. A
// resting egg asks again on each update while a player is near.
void attemptToWakeUp(Actor* egg) {
    int count = 0;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (a->impl == &EnsisImpl) ++count;
        if (a->impl == &EnsisEggImpl) {
            const uint8_t s = dataOf<EnsisEgg>(a).state;
            if (s == egHurt || s == egWaking || s == egHatching) ++count;
        }
    }
    if (count <= 2) setState(egg, egWaking);
}

Actor* spawnEnsis(Actor* egg, Vec2f velocity) {
    const Vec2f c = centre(egg);
    Actor* e = systems::actors::createImpl(&EnsisImpl, {c.x, c.y - 15 * 256}, 0);
    if (!e) return nullptr;
    EnsisData& d = dataOf(e);
    d.vel = velocity;
    // The spawner record passes from the egg to the ensis: it points at the ensis, whose backRef
    // points into the record. The egg's own backRef is then cleared so that the shell no longer
    // claims that record.
    if (systems::spawners::Spawner* record = systems::spawners::spawnerOf(egg)) {
        record->actor = e;
        record->disabledCount = 1;
        e->backRef = &record->actor;
    }
    egg->backRef = nullptr;
    leapAtOnce(e);
    return e;
}

void diebythesword(Actor* egg) {
    EnsisEgg& g = dataOf<EnsisEgg>(egg);
    const Body pb = systems::multiplayer::mplayerBody(0);
    const Vec2f c = centre(egg);
    const int d = sign(int64_t{c.x} - (int64_t{pb.x} + pb.w * 128));
    debris::createSliceSplat({c.x + 30 * 256 * d, c.y}, d < 0, 0, gfx::animSliceSplatEnsis);
    // The x ranges drive the halves apart: -768 to -256 for the left one, 256 to 768 for the
    // right. Both fly up at 768 to 1280.
    debris::createEnsisEggDebris({c.x - 8 * 256, c.y}, {-768 + rnd(513), -1280 + rnd(513)}, 0, 64, kEggGfx);
    debris::createEnsisEggDebris({c.x + 8 * 256, c.y}, {256 + rnd(513), -1280 + rnd(513)}, 1, 64, kEggGfx);
    camera::shake(768, 64);
    camera::hitStop(8);
    camera::bgFlash(0x63DF, 1, 5, 8);
    drune::audio::playSound(kSfxSlash);
    if (g.state == egHatching) {
        debris::createEnsisDebris({c.x - 8 * 256, c.y + 12 * 256}, {-768 + rnd(513), -1280 + rnd(513)}, 1, 53,
                                  gfx::gfxEnsis);
        debris::createEnsisDebris({c.x + 8 * 256, c.y + 6 * 256}, {256 + rnd(513), -1280 + rnd(513)}, 0, 46,
                                  gfx::gfxEnsis);
    }
    spend(egg);
}

void die(Actor* egg) {
    EnsisEgg& g = dataOf<EnsisEgg>(egg);
    const Vec2f c = centre(egg);
    systems::splatfx::create({c.x >> 8, c.y >> 8}, false);
    // This has to precede spend, which destroys the egg whose body and spawner record spawnEnsis
    // reads.
    if (g.state == egHatching) spawnEnsis(egg, {0, -768});
    spend(egg);
    drune::audio::playSound(kSfxBurst);
}

constexpr ActorImpl EnsisEggImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
};

}  // namespace actors::ensis
