/*
 * Puts several story characters on the NPC template, replacing its procedures where their looks,
 * sizes or placing need it, and adds a plain looping prop for Crox's stab. Bits of the save choose
 * looks, idle animations and scripts, and the ActorImpl tables near the end join it all together.
 * The namespaces after them let scripts change a character that already stands in the level.
 * Graphics are given back under the same sheet they were taken with, so the create, suspend,
 * resume and destroy written here for one character have to agree on it.
 */
#include "actors/npcs/storylooks.h"

#include "actors/npcs/storynpc.h"
#include "drune/systems/camera.h"
#include "drune/translations/translations.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "scriptstarters.h"
#include "scripts/steps.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "systems/world.h"
#include "wendle/savedata.h"

namespace actors::npcs {

WilboState wilboState;

namespace {

namespace gfx = korri::graphics;
namespace st = starters;
using drune::types::Vec2f;
using savedata::sav;

const gfx::GfxData& graphicData(uint16_t graphic) { return gfx::staticGfxData[graphic]; }
Vec2f centreOf(const Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}; }
bool twoPlayers() { return systems::world::isMultiplayerMode(); }

// ---- Bones

constexpr unsigned kBatteryQuest = 20;  // questDone: he has his battery
// The arrow offsets are 0 because bonesDraw works out the arrow's place itself.
constexpr NpcKind kBones = {.impl = &BonesImpl, .name = "Bones", .graphic = gfx::gfxNpcBones,
                            .anim = gfx::animNpcBones, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                            .spriteX = 0, .spriteY = 0, .arrowX = 0, .arrowY = 0,
                            .script = [](const Npc&) -> Starter { return st::runTalkToBones; }};
using BonesP = NpcProcs<BonesFields, kBones>;

// Both looks take the charged look's 64 tiles, so the change never reallocates.
void bonesCreate(Actor* a, uint32_t param) {
    BonesFields& b = systems::actors::startData<BonesFields>(a);
    const bool charged = savedata::testBit(sav.questDone, kBatteryQuest);
    b.state = charged ? 1 : 0;
    b.graphic = charged ? gfx::gfxNpcBonesCharged : gfx::gfxNpcBones;
    // The body is 32 wide in both looks but sits differently on the spawn point: for x = 100 it
    // spans 84 to 116 uncharged and 96 to 128 charged.
    a->body.x += (charged ? -4 : -16) * 256;
    a->body.y -= 16 * 256;
    a->body.w = a->body.h = 32;
    a->layer = kBones.layer;
    b.variant = static_cast<uint8_t>(param >> 2);
    // Made already charged, he starts on the still animation; the charging one is played by
    // bones::becomeCharged.
    prop::startAnim(b.anim, charged ? gfx::animNpcBonesChargedStill : gfx::animNpcBones);
    b.obj = prop::spriteWords(b.graphic, 2, param & 1);
    // Taken under the charged sheet whichever look is showing, so suspend, resume and destroy must
    // name that sheet too, not b.graphic.
    takeNpcGraphics(b, kBones, gfx::gfxNpcBonesCharged);
}

// The picture stands on the body's bottom, centred on it: growing, it grows
// upwards and to both sides.
void bonesDraw(Actor* a) {
    BonesFields& b = BonesP::of(a);
    const gfx::GfxData& g = graphicData(b.graphic);
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t cx = static_cast<int32_t>((a->body.x + a->body.w * 128) >> 8) - cam.x;
    const int32_t bottom = static_cast<int32_t>((a->body.y + a->body.h * 256) >> 8) - cam.y;
    // Sizes come from the current sheet, so a change of look needs no move of the body. The 2 sets
    // the picture's lower edge two pixels below the body's.
    const int32_t x = cx - g.width / 2, y = bottom - g.height + 2;
    // Fixed bounds that fit the larger, 64-pixel picture and so serve both looks. Testing y - 2
    // against -66 and 177 is the same as testing y against -64 and 179.
    if (x < -64 || x > 319 || y - 2 < -66 || y - 2 > 177) return;
    copyCurrentFrame(b, b.graphic);
    if (b.hasTiles) prop::putSprite(b.obj, x, y);
    if (heldBy(a, kBones.talkers)) prop::drawTalkArrow(cx - 4, bottom - (b.state ? 42 : 40), 0);
}

void bonesSuspend(Actor* a) { giveNpcGraphics(BonesP::of(a), gfx::gfxNpcBonesCharged); }
// The space taken is the charged sheet's, but the frame copied into it is the present look's.
void bonesResume(Actor* a) {
    BonesFields& b = BonesP::of(a);
    takeNpcGraphics(b, kBones, gfx::gfxNpcBonesCharged);
    copyCurrentFrame(b, b.graphic);
}
void bonesDestroy(Actor* a) {
    giveNpcGraphics(BonesP::of(a), gfx::gfxNpcBonesCharged);
    releaseAll(a, kBones.talkers);
}

// ---- Crox and his stab

constexpr unsigned kGloves = 23, kJacket = 33;  // pickups he has been handed
// The jacket is tested first, so it wins when both pickups have been handed over.
uint16_t croxIdle(const Npc&) {
    if (savedata::testBit(sav.pickupUsed, kJacket)) return gfx::animNpcCroxJacket;
    if (savedata::testBit(sav.pickupUsed, kGloves)) return gfx::animNpcCroxGloves;
    return gfx::animNpcCrox;
}
// Crox of place 1 waits for the hero after the drill fight: talking to him
// there is his finding (the trigger at his place plays it too), not his
// yard's talk, which walks the hero back to the yard.
constexpr uint8_t kWaitingAfterTheDrill = 1;
// Multiplayer is decided before the place, so a Crox of place 1 has the multiplayer talk there
// too.
Starter croxTalk(const Npc& n) {
    if (twoPlayers()) return st::runMpCrox;
    return n.variant == kWaitingAfterTheDrill ? st::runCompletedLaserDrillAndFoundCrox : st::runTalkToCrox;
}
constexpr NpcKind kCrox = {.impl = &CroxImpl, .name = "Crox", .graphic = gfx::gfxNpcCrox, .anim = gfx::animNpcCrox,
                           .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16, .spriteX = 0, .spriteY = 1,
                           .arrowX = 12, .arrowY = -11, .script = croxTalk, .chooseAnim = croxIdle};
using CroxP = NpcProcs<NpcOf<kCrox>, kCrox>;

// A hold of 3 shows a frame for 4 updates: one sets the timer to 3, three count it down to 0, and
// the next moves on. The loop of 4 frames takes 16 updates.
constexpr int64_t kStabFrames = 4, kStabHold = 3;

// The given point becomes the middle of the body's bottom edge: 16 pixels to each side of it and
// 64 up.
void stabCreate(Actor* a, uint32_t) {
    CroxStabFields& s = systems::actors::startData<CroxStabFields>(a);
    a->body.x -= 16 * 256;
    a->body.y -= 64 * 256;
    a->body.w = 32;
    a->body.h = 64;
    s.obj = prop::spriteWords(gfx::gfxNpcCroxStab, 2);
    prop::takeGraphics(s.obj, gfx::gfxNpcCroxStab, 5);
}
void stabUpdate(Actor* a) {
    CroxStabFields& s = systems::actors::dataOf<CroxStabFields>(a);
    if (s.frameTimer < 1) {
        s.frameTimer = kStabHold;
        // The remainder wraps frame 3 back to 0, so the stab loops until something destroys it.
        s.frameIndex = (s.frameIndex + 1) % kStabFrames;
    } else {
        --s.frameTimer;
    }
}
void stabDraw(Actor* a) {
    CroxStabFields& s = systems::actors::dataOf<CroxStabFields>(a);
    const prop::Vec2i p = prop::screenOf(a);
    // Skips the copy and the sprite when the 32 by 64 picture lies wholly outside the 320 by 180
    // screen.
    if (p.x < -32 || p.x > 319 || p.y < -64 || p.y > 179) return;
    prop::copyFrame(s.obj, gfx::gfxNpcCroxStab, static_cast<uint16_t>(s.frameIndex));
    prop::putSprite(s.obj, p.x, p.y);
}
// Serves as both suspend and destroy, since the graphics are all there is to give back.
void stabGive(Actor* a) { prop::giveGraphics(systems::actors::dataOf<CroxStabFields>(a).obj, gfx::gfxNpcCroxStab); }
// No frame is copied here because stabDraw copies one each time it draws.
void stabResume(Actor* a) { prop::takeGraphics(systems::actors::dataOf<CroxStabFields>(a).obj, gfx::gfxNpcCroxStab, 5); }

// ---- Nuyu

constexpr unsigned kCooledDown = 77;  // questDone: her battery is fine
constexpr NpcKind kNuyu = {.impl = &NuyuImpl, .name = "Nuyu", .graphic = gfx::gfxNpcNuyu,
                           .anim = gfx::animNpcNuyuNormal, .bodyW = 64, .bodyH = 64, .bodyX = -32, .bodyY = -32,
                           .spriteX = 0, .spriteY = 1, .arrowX = 28, .arrowY = -4,
                           .script = [](const Npc&) -> Starter { return st::runTalkToNuyu; },
                           .chooseAnim = [](const Npc&) -> uint16_t {
                               // She idles on low battery until the quest bit is set. The overheat
                               // animation is not chosen here and comes only from
                               // nuyu::setOverheat.
                               return savedata::testBit(sav.questDone, kCooledDown) ? gfx::animNpcNuyuNormal
                                                                                    : gfx::animNpcNuyuLowBattery;
                           }};
using NuyuP = NpcProcs<NpcOf<kNuyu>, kNuyu>;

// ---- Wilbo

constexpr uint16_t kWilboGfx[2] = {gfx::gfxNpcWilbo, gfx::gfxNpcWilboOffDuty};
// The body offsets are 0 because wilboCreate bypasses createNpc, and setupWilbo places and sizes
// the body.
constexpr NpcKind kWilbo = {.impl = &WilboImpl, .name = "Wilbo", .graphic = gfx::gfxNpcWilbo,
                            .anim = gfx::animNpcWilbo, .bodyW = 32, .bodyH = 64, .bodyX = 0, .bodyY = 0,
                            .spriteX = 0, .spriteY = 1, .arrowX = 0, .arrowY = 0,
                            .script = [](const Npc&) -> Starter { return st::runTalkToWilbo; }};
using WilboP = NpcProcs<NpcOf<kWilbo>, kWilbo>;


// The index is not checked here; it relies on wilboCreate having cut the variant to 0 or 1.
uint16_t wilboGraphic(const Npc& w) { return kWilboGfx[w.variant]; }

void wilboCreate(Actor* a, uint32_t param) {
    Npc& w = systems::actors::startData<NpcOf<kWilbo>>(a);
    w.variant = static_cast<uint8_t>(param >> 2);
    if (w.variant > 1) {
        // Past the two looks the graphic table would be read out of its end.
        if (!wilboState.variantLogged) korri::logf("Wilbo: variant %d has no look; variant 0 stands", w.variant);
        // The flag is module state, so the message appears once until moduleInit clears it,
        // however many such Wilbos are made.
        wilboState.variantLogged = true;
        // Must happen before the sprite words and graphics below, which look up the sheet by
        // variant.
        w.variant = 0;
    }
    a->layer = kWilbo.layer;
    w.obj = prop::spriteWords(wilboGraphic(w), 2, param & 1);
    takeNpcGraphics(w, kWilbo, wilboGraphic(w));
    if (w.variant == 0)
        wilbo::setupNormal(a);
    else
        wilbo::setupOffDuty(a);
}

void wilboDraw(Actor* a) {
    Npc& w = WilboP::of(a);
    const gfx::GfxData& g = graphicData(wilboGraphic(w));
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t sx = static_cast<int32_t>(a->body.x >> 8) - cam.x;
    const int32_t sy = static_cast<int32_t>(a->body.y >> 8) - cam.y + 1;
    // Uses the sheet's own size because the two looks may differ in it. The screen position is the
    // body's corner, one pixel down.
    if (sx < -g.width || sx > 319 || sy < -g.height || sy > 179) return;
    copyCurrentFrame(w, wilboGraphic(w));
    if (w.hasTiles) prop::putSprite(w.obj, sx, sy);
    if (heldBy(a, kWilbo.talkers))
        prop::drawTalkArrow(static_cast<int32_t>((a->body.x + a->body.w * 128) >> 8) - cam.x - 4, sy + 15, 0);
}

// Finds the sheet through the variant, which has to be unchanged since the graphics were taken.
void wilboSuspend(Actor* a) { giveNpcGraphics(WilboP::of(a), wilboGraphic(WilboP::of(a))); }
void wilboResume(Actor* a) {
    Npc& w = WilboP::of(a);
    takeNpcGraphics(w, kWilbo, wilboGraphic(w));
    copyCurrentFrame(w, wilboGraphic(w));
}
// Giving the graphics back is the same work as suspending; dropping the players who hold him is
// what destroying adds.
void wilboDestroy(Actor* a) {
    wilboSuspend(a);
    releaseAll(a, kWilbo.talkers);
}

// Moves the body from where it is now, so it expects the bare spawn point; a second call would
// shift it again. For x = 100 the normal look spans 84 to 116 and the off-duty one 68 to 132, both
// reaching 32 pixels above and below the point.
void setupWilbo(Actor* a, int dx, int w, uint16_t anim) {
    a->body.x -= dx * 256;
    a->body.y -= 32 * 256;
    a->body.w = w;
    a->body.h = 64;
    prop::startAnim(WilboP::of(a).anim, anim);
}

// ---- Teeko

constexpr uint8_t kTeekoAvatar = 21, kTeekoFriend = 3;
constexpr NpcKind kTeeko = {.impl = &TeekoImpl, .name = "Teeko", .graphic = gfx::gfxNpcTeeko,
                            .anim = gfx::animNpcTeeko, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                            .spriteX = 0, .spriteY = 1, .arrowX = 12, .arrowY = -11,
                            .script = [](const Npc&) -> Starter { return st::runTalkToTeeko; }};
using TeekoP = NpcProcs<NpcOf<kTeeko>, kTeeko>;

// In a wrapping level she stands in the repeat nearest the player.
void teekoUpdate(Actor* a) {
    // The position goes through a local pair that the call adjusts, and is then written back. This
    // comes before updateNpc so that the template works from the moved position.
    Vec2f at = {a->body.x, a->body.y};
    const auto& p = systems::player::state.body;
    systems::world::moveToCorrectUniverse(at, {p.x, p.y});
    a->body.x = at.x;
    a->body.y = at.y;
    updateNpc(a, TeekoP::of(a), kTeeko);
}

// Fits drawWhileShown to the one-argument draw slot of ActorImpl, supplying the fields and kind of
// the character it is instantiated for.
template <class P, const NpcKind& K>
void drawShown(Actor* a) {
    drawWhileShown(a, P::of(a), K, K.graphic);
}

void moduleInit() { wilboState = {}; }

}  // namespace

// Update and interact are the template's. The procedures that take, give or copy graphics are his
// own, because the sheet reserved and the sheet shown can differ.
constexpr ActorImpl BonesImpl = {
    .getName = BonesP::getName,
    .create = bonesCreate,
    .destroy = bonesDestroy,
    .update = BonesP::update,
    .draw = bonesDraw,
    .suspend = bonesSuspend,
    .resume = bonesResume,
    .interact = BonesP::interact,
    .canSpawn = prop::canSpawnByGuard,
};

constexpr ActorImpl CroxImpl = {
    .getName = CroxP::getName,
    .create = CroxP::create,
    .destroy = CroxP::destroy,
    .update = CroxP::update,
    .draw = drawShown<CroxP, kCrox>,
    .suspend = CroxP::suspend,
    .resume = CroxP::resume,
    .interact = CroxP::interact,
    .canSpawn = prop::canSpawnByGuard,
};

// Has no interact or canSpawn entry: the stab is made by crox::createStab and is not a character
// to talk to.
constexpr ActorImpl CroxStabImpl = {
    .getName = [] { return "CroxStab"; },
    .create = stabCreate,
    .destroy = stabGive,
    .update = stabUpdate,
    .draw = stabDraw,
    .suspend = stabGive,
    .resume = stabResume,
};

constexpr ActorImpl NuyuImpl = {
    .getName = NuyuP::getName,
    .create = NuyuP::create,
    .destroy = NuyuP::destroy,
    .update = NuyuP::update,
    .draw = NuyuP::draw,
    .suspend = NuyuP::suspend,
    .resume = NuyuP::resume,
    .interact = NuyuP::interact,
    .canSpawn = prop::canSpawnByGuard,
};

constexpr ActorImpl WilboImpl = {
    .getName = WilboP::getName,
    .create = wilboCreate,
    .destroy = wilboDestroy,
    .update = WilboP::update,
    .draw = wilboDraw,
    .suspend = wilboSuspend,
    .resume = wilboResume,
    .interact = WilboP::interact,
    .canSpawn = prop::canSpawnByGuard,
};

constexpr ActorImpl TeekoImpl = {
    .getName = TeekoP::getName,
    .create = TeekoP::create,
    .destroy = TeekoP::destroy,
    .update = teekoUpdate,
    .draw = drawShown<TeekoP, kTeeko>,
    .suspend = TeekoP::suspend,
    .resume = TeekoP::resume,
    .interact = TeekoP::interact,
    .canSpawn = prop::canSpawnByGuard,
};

namespace bones {
BonesFields& fieldsOf(Actor* bones) { return BonesP::of(bones); }
// Switches a standing Bones to the larger look. The body stays put and nothing is allocated, since
// bonesCreate already took the larger space. The quest bit is not written here, and a Bones made
// later takes his look from that bit.
void becomeCharged(Actor* bones) {
    BonesFields& b = BonesP::of(bones);
    // The top two bits of each word's low half are the sprite's shape and size: shape 0 with size
    // 3 is a 64 by 64 square. They must change along with b.graphic, or the new tiles would be
    // laid out at the old size.
    b.obj.attr0 &= ~0xC000u;
    b.obj.attr1 = (b.obj.attr1 & ~0xC000u) | 0xC000u;
    b.graphic = gfx::gfxNpcBonesCharged;
    b.state = 1;
    prop::startAnim(b.anim, gfx::animNpcBonesCharging);
}
}  // namespace bones

namespace crox {
// Reads the save bits again, so after a pickup is handed over call it once its bit is set.
void chooseIdleAnim(Actor* crox) { prop::startAnim(CroxP::of(crox).anim, croxIdle(CroxP::of(crox))); }
Actor* createStab(Vec2f point) { return systems::actors::createImpl(&CroxStabImpl, point, 0); }
CroxStabFields& stabOf(Actor* stab) { return systems::actors::dataOf<CroxStabFields>(stab); }
}  // namespace crox

namespace nuyu {
// These three start an animation and leave the save alone, so they do not alter what chooseAnim
// picks from the quest bit.
void setNormal(Actor* nuyu) { prop::startAnim(NuyuP::of(nuyu).anim, gfx::animNpcNuyuNormal); }
void setLowBattery(Actor* nuyu) { prop::startAnim(NuyuP::of(nuyu).anim, gfx::animNpcNuyuLowBattery); }
void setOverheat(Actor* nuyu) { prop::startAnim(NuyuP::of(nuyu).anim, gfx::animNpcNuyuOverheat); }
// Makes n sparks around her centre; with n of 0 or less there are none.
void spark(Actor* nuyu, int64_t n) {
    const Vec2f c = centreOf(nuyu);
    for (int64_t i = 0; i < n; ++i) {
        // Drawn in this order, each spark's four values before the debris takes any.
        const int32_t a = korri::utils::randomBelow(2561), b = korri::utils::randomBelow(33);
        const int32_t vx = korri::utils::randomBelow(1537), vy = korri::utils::randomBelow(1281);
        // Places each spark up to 5 pixels to either side and 16 up or down, with a sideways speed
        // of up to 3 pixels a frame and an upward one between 0 and 5. All four draws at 0 give 5
        // pixels left and 16 up, flying left at 3 and up at 5.
        systems::debris::createSparkDebris({c.x + a - 1280, c.y + (b - 16) * 256}, {vx - 768, vy - 1280});
    }
}
}  // namespace nuyu

namespace wilbo {
// Sets the box and the animation only; the sheet drawn still follows from the variant.
void setupNormal(Actor* wilbo) { setupWilbo(wilbo, 16, 32, gfx::animNpcWilbo); }
void setupOffDuty(Actor* wilbo) { setupWilbo(wilbo, 32, 64, gfx::animNpcWilboOffDuty); }
}  // namespace wilbo

namespace teeko {
void TeekoTest(drune::lib::lcoro::Coro&) {
    scripts::steps::say(kTeekoAvatar, txtteeko_hithere);
    scripts::steps::friendCard(kTeekoFriend);
}
}  // namespace teeko

WENDLE_MODULE(575, actors_npcs_storylooks, moduleInit)
WENDLE_MODULE_STATE(actors_npcs_storylooks, wilboState)

}  // namespace actors::npcs
