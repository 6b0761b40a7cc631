/*
 * Gives four characters the actions their dialogue scripts ask for. Each has a constant kind with
 * its art and placement, shared procedures stamped out by NpcProcs, and an ActorImpl table that
 * puts the character's own procedure in place of a shared one where more is needed. The script
 * calls near the end mostly start an animation or set a field, and later updates and draws carry
 * it out, so a turn begun by a script is finished by fennorUpdate. Harpon also owns a second
 * sprite, whose graphics are taken and given back along with the body's.
 */
#include "actors/npcs/posers.h"

#include "actors/npcs/storynpc.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "scriptstarters.h"
#include "systems/debris.h"
#include "wendle/savedata.h"

namespace actors::npcs {

namespace {

namespace gfx = korri::graphics;
namespace st = starters;
namespace camera = drune::systems::camera;

constexpr drune::audio::Sfx kTurnSound = 165, kTeleportSound = 102;
constexpr int kTallQuest = 96;           // questDone: Harpon stands tall
constexpr int64_t kSparkEvery = 10;      // frames
constexpr uint16_t kTeleportFlash = 0x63DF;

constexpr NpcKind kFennor = {.impl = &FennorImpl, .name = "Fennor", .graphic = gfx::gfxNpcFennor,
                             .anim = gfx::animNpcFennorIdle, .bodyW = 64, .bodyH = 64, .bodyX = -32, .bodyY = -32,
                             .spriteX = 0, .spriteY = 1, .arrowX = 28, .arrowY = -4,
                             .script = [](const Npc&) -> Starter { return st::runTalkToFennor; }};
constexpr NpcKind kTootie = {.impl = &TootieImpl, .name = "Tootie", .graphic = gfx::gfxNpcTootie,
                             .anim = gfx::animNpcTootieIdle, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                             .spriteX = 0, .spriteY = 1, .arrowX = 12, .arrowY = -12,
                             .script = [](const Npc&) -> Starter { return st::runTalkToTootie; }};
constexpr NpcKind kHarpon = {.impl = &HarponImpl, .name = "Harpon", .graphic = gfx::gfxNpcHarpon,
                             .anim = gfx::animNpcHarpon, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                             .spriteX = 0, .spriteY = 1, .arrowX = 12, .arrowY = -12,
                             .script = [](const Npc&) -> Starter { return st::runLunarPen_TalkToHarpon; }};
constexpr NpcKind kHarponTop = {.impl = &HarponImpl, .name = "Harpon", .graphic = gfx::gfxNpcHarponTop, .anim = 0,
                                .bodyW = 32, .bodyH = 32, .bodyX = 0, .bodyY = 0, .spriteX = 0, .spriteY = 0,
                                .arrowX = 0, .arrowY = 0};
constexpr NpcKind kBughero = {.impl = &BugheroImpl, .name = "Bughero", .graphic = gfx::gfxNpcBughero,
                              .anim = gfx::animNpcBugheroNormal, .bodyW = 32, .bodyH = 32, .bodyX = -16,
                              .bodyY = -16, .spriteX = 0, .spriteY = 1, .arrowX = 12, .arrowY = -12,
                              .script = [](const Npc&) -> Starter { return st::runTalkToBughero; }};

using F = NpcProcs<FennorFields, kFennor>;
using T = NpcProcs<NpcOf<kTootie>, kTootie>;
using H = NpcProcs<HarponFields, kHarpon>;
using B = NpcProcs<BugheroFields, kBughero>;

// ---- Fennor: the pose, the flip, the pose again, then idle

void fennorUpdate(Actor* a) {
    FennorFields& f = F::of(a);
    claimZone(a, zoneOf(a, kFennor.marginLeft, kFennor.marginRight), kFennor.talkers);
    // A turn needs two finishes: the first flips him and replays the pose with turning cleared,
    // the second lands in the else branch and goes to idle.
    if (prop::animFinished(f.anim)) {
        if (f.turning) {
            f.turning = false;
            // XOR swaps the side whichever way he faced, so one turn serves both directions.
            f.obj.attr1 ^= prop::kHFlip;
            prop::startAnim(f.anim, gfx::animNpcFennorTurn);
        } else {
            prop::startAnim(f.anim, gfx::animNpcFennorIdle);
        }
    }
    drune::anims::update(f.anim);
}

// ---- Tootie: back to her idle once the appearance has played

void tootieUpdate(Actor* a) {
    Npc& t = T::of(a);
    claimZone(a, zoneOf(a, kTootie.marginLeft, kTootie.marginRight), kTootie.talkers);
    if (prop::animFinished(t.anim)) prop::startAnim(t.anim, gfx::animNpcTootieIdle);
    drune::anims::update(t.anim);
}

// ---- Harpon: standing tall adds the top sprite above his body's

void harponCreate(Actor* a, uint32_t param) {
    HarponFields& h = systems::actors::startData<HarponFields>(a);
    createNpc(a, h, kHarpon, param);
    h.top.obj = prop::spriteWords(kHarponTop.graphic, 2);
    // Copies bits 12-15 of attr1, the flips and size in GBA sprite words, from the body so both
    // halves face the same way; the body's words must be ready first.
    h.top.obj.attr1 = (h.top.obj.attr1 & ~0xF000u) | (h.obj.attr1 & 0xF000u);
    takeNpcGraphics(h.top, kHarponTop, kHarponTop.graphic);
    h.tall = savedata::testBit(savedata::sav.questDone, kTallQuest);
}

// Both sprites hang from the body's bottom edge, sb. With body.y at 100 pixels, height 32 and
// cam.y 40, sb is 92: the body sprite goes to 61, the top to 45, and the arrow to 33 when tall or
// 49 when not.
void harponDraw(Actor* a) {
    HarponFields& h = H::of(a);
    const auto& cam = camera::cameraOffset;
    const int32_t sx = static_cast<int32_t>(a->body.x >> 8) - cam.x;
    const int32_t sb = static_cast<int32_t>((a->body.y >> 8) + a->body.h) - cam.y;
    const uint16_t picture = prop::graphicFrame(h.anim);
    if (sx >= -32 && sx <= 319 && sb - 31 >= -32 && sb - 31 <= 179 && h.hasTiles) {
        // The tall body's pictures lie 8 after the normal ones, so picture 3 becomes 11; the top
        // sprite uses the plain number and stays in step.
        prop::copyFrame(h.obj, kHarpon.graphic, static_cast<uint16_t>(picture + (h.tall ? 8 : 0)));
        prop::putSprite(h.obj, sx, sb - 31);
    }
    // Tested apart from the body because the top can still show when the body is below the screen:
    // at sb 216 the body is at 185 and the top at 169.
    if (h.tall && sx >= -32 && sx <= 319 && sb - 47 >= -16 && sb - 47 <= 179 && h.top.hasTiles) {
        prop::copyFrame(h.top.obj, kHarponTop.graphic, picture);
        prop::putSprite(h.top.obj, sx, sb - 47);
    }
    if (heldBy(a, kHarpon.talkers)) prop::drawTalkArrow(sx + 12, sb - (h.tall ? 59 : 43), 0);
}

// The top's graphics go back even when he is not tall, because creating and resuming take them
// regardless; that lets setTall be a plain flag.
void harponSuspend(Actor* a) {
    HarponFields& h = H::of(a);
    giveNpcGraphics(h, kHarpon.graphic);
    giveNpcGraphics(h.top, kHarponTop.graphic);
}

// The pictures come with the next draw.
void harponResume(Actor* a) {
    HarponFields& h = H::of(a);
    takeNpcGraphics(h, kHarpon, kHarpon.graphic);
    takeNpcGraphics(h.top, kHarponTop, kHarponTop.graphic);
}

void harponDestroy(Actor* a) {
    HarponFields& h = H::of(a);
    destroyNpc(a, h, kHarpon);
    giveNpcGraphics(h.top, kHarponTop.graphic);
}

// ---- Bughero: sparks every ten frames while they are on

void bugheroUpdate(Actor* a) {
    BugheroFields& b = B::of(a);
    updateNpc(a, b, kBughero);
    // While sparks are off the countdown stands still. While on, a timer of 10 returns nine times
    // and throws on the tenth update; the starting 0 drops to -1 and throws at once.
    if (!b.sparks || --b.sparkTimer >= 1) return;
    // Sideways -768 to 768 and upwards -768 to -256, which in 24.8 is up to three pixels either
    // way and one to three up.
    const int32_t vx = korri::utils::randomBelow(1537) - 768;
    const int32_t vy = korri::utils::randomBelow(513) - 768;
    // Half a size in 24.8 is size * 128: 32 pixels give 4096, or 16 pixels, so sparks leave from
    // the middle of the body.
    systems::debris::createSparkDebris({a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}, {vx, vy});
    b.sparkTimer = kSparkEvery;
}

// The old bits are cleared first, or priority 2 over an old 1 would merge into 3.
void setPriority(BugheroFields& b, int priority) {
    b.obj.attr2 = (b.obj.attr2 & ~prop::kPriorityMask) | prop::priorityBits(priority);
}

}  // namespace

constexpr ActorImpl FennorImpl = {
    .getName = F::getName,
    .create = F::create,
    .destroy = F::destroy,
    .update = fennorUpdate,
    .draw = F::draw,
    .suspend = F::suspend,
    .resume = F::resume,
    .interact = F::interact,
    .canSpawn = prop::canSpawnByGuard,
};

constexpr ActorImpl TootieImpl = {
    .getName = T::getName,
    .create = T::create,
    .destroy = T::destroy,
    .update = tootieUpdate,
    .draw = T::draw,
    .suspend = T::suspend,
    .resume = T::resume,
    .interact = T::interact,
    .canSpawn = prop::canSpawnByGuard,
};

constexpr ActorImpl HarponImpl = {
    .getName = H::getName,
    .create = harponCreate,
    .destroy = harponDestroy,
    .update = H::update,
    .draw = harponDraw,
    .suspend = harponSuspend,
    .resume = harponResume,
    .interact = H::interact,
    .canSpawn = prop::canSpawnByGuard,
};

constexpr ActorImpl BugheroImpl = {
    .getName = B::getName,
    .create = B::create,
    .destroy = B::destroy,
    .update = bugheroUpdate,
    .draw = B::draw,
    .suspend = B::suspend,
    .resume = B::resume,
    .interact = B::interact,
    .canSpawn = prop::canSpawnByGuard,
};

namespace fennor {
FennorFields& fieldsOf(Actor* fennor) { return F::of(fennor); }
// Called again during the first pose, this restarts the pose and still flips him only once, since
// the side changes in fennorUpdate.
void turn(Actor* fennor) {
    drune::audio::playSound(kTurnSound, 1024, 256, 128);
    prop::startAnim(F::of(fennor).anim, gfx::animNpcFennorTurn);
    F::of(fennor).turning = true;
}
// A mirrored sprite faces right. If he already faces that way there is no sound and no pose.
void faceRight(Actor* fennor) {
    if (!mirrored(F::of(fennor))) turn(fennor);
}
void faceLeft(Actor* fennor) {
    if (mirrored(F::of(fennor))) turn(fennor);
}
void setHflip(Actor* fennor, bool flip) { setMirrored(F::of(fennor), flip); }
}  // namespace fennor

namespace tootie {
void appear(Actor* tootie) { prop::startAnim(T::of(tootie).anim, gfx::animNpcTootieAppear); }
void setHflip(Actor* tootie, bool flip) { setMirrored(T::of(tootie), flip); }
}  // namespace tootie

namespace harpon {
HarponFields& fieldsOf(Actor* harpon) { return H::of(harpon); }
bool facingRight(const Actor* harpon) { return mirrored(npcFieldsOf(harpon)); }
void setTall(Actor* harpon, bool tall) { H::of(harpon).tall = tall; }
}  // namespace harpon

namespace bughero {
BugheroFields& fieldsOf(Actor* bughero) { return B::of(bughero); }
// Only drawing is switched off; the body stays where it was, and the effects take their position
// from it.
void teleportOut(Actor* bughero) {
    bughero->flags |= systems::actors::afNoDraw;
    teleportEffects(bughero);
}
void teleportIn(Actor* bughero) {
    bughero->flags &= ~systems::actors::afNoDraw;
    teleportEffects(bughero);
}
void teleportEffects(Actor* bughero) {
    systems::debris::createBigPuff({bughero->body.x + bughero->body.w * 128, bughero->body.y + bughero->body.h * 128});
    camera::shake(768, 64);
    camera::hitStop(8);
    camera::bgFlash(kTeleportFlash, 1, 5, 8);
    drune::audio::playSound(kTeleportSound, 1536, 256, 128);
}
// Priority 1 puts him in front of his normal level of 2, as lower numbers draw on top.
void setToPose(Actor* bughero) {
    prop::startAnim(B::of(bughero).anim, gfx::animNpcBugheroPose);
    setPriority(B::of(bughero), 1);
}
void setToNormal(Actor* bughero) {
    prop::startAnim(B::of(bughero).anim, gfx::animNpcBugheroNormal);
    setPriority(B::of(bughero), 2);
}
void setSparks(Actor* bughero, bool sparks) { B::of(bughero).sparks = sparks; }
}  // namespace bughero

}  // namespace actors::npcs
