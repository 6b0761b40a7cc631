/*
 * Runs three props of the boss fight: the player's stolen item floating in the air, the altar
 * where it is won back, and a bridge. The stolen item and the altar share one picture, chosen by
 * asking the player's state which ability is missing. The theft darkens the backgrounds and
 * switches a level tile set to frame 1; touching the altar restores the player and switches it
 * back to 0. Each actor gives up its graphics on suspend and takes them again on resume, keeping
 * the rest of its data.
 */
#include "actors/biggie/items.h"

#include "actors/biggie/biggie.h"
#include "actors/prop.h"
#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/fader.h"
#include "korri/graphics/gfxnames.h"
#include "systems/cutscene.h"
#include "systems/player.h"

namespace actors::biggie {

namespace {

namespace gfx = korri::graphics;
namespace player = systems::player;
using drune::types::Vec2i;
using systems::actors::dataOf;
using systems::actors::startData;

constexpr uint8_t kLayer = 150;
constexpr int kItemSize = 16;   // the body
constexpr int kAnimTileSet = 1;  // the level's background set the thefts switch
constexpr drune::audio::Sfx kSfxTheft = static_cast<drune::audio::Sfx>(64);
constexpr drune::audio::Sfx kSfxRecovered = static_cast<drune::audio::Sfx>(39);
constexpr int32_t kDarken = 153, kDarkenSpeed = 32, kDarkenFrames = 30;
// Constant pull toward the middle. From offset 512 at rest the item swings down to -622 and is
// back at 512, again at rest, after exactly 36 frames, so the bob neither grows nor fades.
constexpr int32_t kBobPull = 14;
// The item's turning picture by item (0 blaster, 1 shield, 2 jetpack).
constexpr uint16_t kItemAnims[3] = {gfx::animAltarExitGun, gfx::animAltarExitShield, gfx::animAltarExitJetpack};

// The item picture both the stolen item and the altar show.
struct ItemPicture {
    prop::SpriteWords words{};
    drune::anims::AnimState anim{};
    // -1 means no picture was ever started; the destroy, suspend, resume and draw functions test
    // it before touching the graphics.
    int64_t item = -1;
};

void takeItem(ItemPicture& p) { prop::takeGraphicsShowing(p.words, gfx::gfxPlayerItems, 4, p.anim); }
void giveItem(ItemPicture& p) { prop::giveGraphics(p.words, gfx::gfxPlayerItems); }

// The old graphics go back before the words that describe them are replaced. p.item must be 0 to
// 2, as it indexes kItemAnims; followMissing makes sure of that by returning early on a negative
// one.
void startItem(ItemPicture& p) {
    giveItem(p);
    p.words = prop::spriteWords(gfx::gfxPlayerItems, 2);
    prop::startAnim(p.anim, kItemAnims[p.item]);
    takeItem(p);
}

// Shows the missing item when it changes; false while none is missing.
bool followMissing(ItemPicture& p) {
    const int64_t item = missingItem(player::getState());
    // Leaves the last item and its graphics in place, so the same item going missing again needs
    // no restart.
    if (item < 0) return false;
    if (item != p.item) {
        p.item = item;
        startItem(p);
    }
    return true;
}

// ---- the stolen item

struct StolenItem {
    static constexpr const ActorImpl* kind = &StolenPlayerItemImpl;
    ItemPicture picture{};
    int32_t bobVel = 0;
    int32_t bobOffset = 512;
    int32_t matrix[4] = {256, 0, 0, 256};  // for the scripts' affine display
};

const char* stolenName() { return "StolenPlayerItem"; }

void createStolen(Actor* a, uint32_t) {
    StolenItem& s = startData<StolenItem>(a);
    a->body.x -= 8 * 256;
    a->body.y -= 13 * 256;  // centred on its point, then 5 pixels up
    a->body.w = a->body.h = kItemSize;
    a->layer = kLayer;
    s.picture.words = prop::spriteWords(gfx::gfxPlayerItems, 2);
    drune::audio::playSound(kSfxTheft);
    excludeDarkenedLayers();
    drune::systems::fader::darkenBgs(kDarken, kDarkenSpeed);
    // Only the countdown is set here, and only while the fight's system is open.
    if (sys()) sys()->darkenTimer = kDarkenFrames;
    drune::systems::animtiles::forceFrame(kAnimTileSet, 1);
}

void destroyStolen(Actor* a) {
    ItemPicture& p = dataOf<StolenItem>(a).picture;
    if (p.item >= 0) giveItem(p);
}

void updateStolen(Actor* a) {
    StolenItem& s = dataOf<StolenItem>(a);
    // Asks only until an item is found. After that the picture is fixed, even if the player's
    // state changes.
    if (s.picture.item < 0) followMissing(s.picture);
    // The velocity changes before the offset does. The first frame gives -14 and 498, the second
    // -28 and 470.
    s.bobVel += s.bobOffset <= 0 ? kBobPull : -kBobPull;
    s.bobOffset += s.bobVel;
    if (s.picture.item >= 0) drune::anims::update(s.picture.anim);
}

void drawStolen(Actor* a) {
    StolenItem& s = dataOf<StolenItem>(a);
    if (s.picture.item < 0) return;
    prop::copyFrameWhenStarted(s.picture.words, gfx::gfxPlayerItems, s.picture.anim);
    const Vec2i o = prop::screenOf(a);
    const int32_t x = o.x, y = o.y + s.bobOffset / 256 - 8;
    // The bounds suit the plain sprite, put 8 pixels to the left: x from -24 to 327 places its
    // corner at -32 to 319.
    if (x < -24 || x > 327 || y < -32 || y > 179) return;
    // Compares with the whole mask, so having just some of its bits set does not select the affine
    // path.
    if ((s.picture.words.attr0 & prop::kAffineDoubleSize) == prop::kAffineDoubleSize)
        prop::putAffineSprite(s.picture.words, x - 24, y - 16, s.matrix);
    else
        prop::putSprite(s.picture.words, x - 8, y);
}

// Destroying only gives the graphics back and leaves item set, which is how resumeStolen knows
// there is something to take again.
void suspendStolen(Actor* a) { destroyStolen(a); }

void resumeStolen(Actor* a) {
    ItemPicture& p = dataOf<StolenItem>(a).picture;
    if (p.item >= 0) takeItem(p);
}

// ---- the altar exit

struct AltarExit {
    static constexpr const ActorImpl* kind = &BiggieAltarExitImpl;
    ItemPicture picture{};
    bool triggered = false;
};

const char* altarName() { return "BiggieAltarExit"; }

void createAltar(Actor* a, uint32_t) {
    AltarExit& e = startData<AltarExit>(a);
    a->body.x -= 8 * 256;
    a->body.y -= 32 * 256;
    a->body.w = a->body.h = kItemSize;
    a->layer = kLayer;
    // Hidden from the start; updateAltar shows it once an item is missing.
    a->flags = systems::actors::afNoDraw;
    e.picture.words = prop::spriteWords(gfx::gfxPlayerItems, 2);
}

void destroyAltar(Actor* a) {
    ItemPicture& p = dataOf<AltarExit>(a).picture;
    if (p.item >= 0) giveItem(p);
}

void updateAltar(Actor* a) {
    AltarExit& e = dataOf<AltarExit>(a);
    if (followMissing(e.picture)) {
        a->flags &= ~systems::actors::afNoDraw;
        // Tested only while an item is missing, so a player with every ability can stand here
        // without setting anything off.
        if (prop::overlapsExactly(player::state.body, a->body)) {
            player::setStateAll();
            drune::audio::playSound(kSfxRecovered);
            drune::systems::animtiles::forceFrame(kAnimTileSet, 0);
            e.triggered = true;
        }
    } else {
        a->flags |= systems::actors::afNoDraw;
    }
    if (e.picture.item >= 0) drune::anims::update(e.picture.anim);
    // The touch is remembered until no cutscene script is running, which may be this same frame.
    // The flag is cleared before the call, so one touch runs the procedure once, and an entity
    // without a procedure is passed over.
    if (e.triggered && !systems::cutscene::scriptInProgress()) {
        e.triggered = false;
        if (auto run = prop::entityProc<void (*)()>(a)) run();
    }
}

void drawAltar(Actor* a) {
    AltarExit& e = dataOf<AltarExit>(a);
    if (e.picture.item < 0) return;
    prop::copyFrameWhenStarted(e.picture.words, gfx::gfxPlayerItems, e.picture.anim);
    const Vec2i o = prop::screenOf(a);
    const int32_t x = o.x - 8, y = o.y - 16;
    if (x >= -32 && x <= 319 && y >= -32 && y <= 179) prop::putSprite(e.picture.words, x, y);
}

void suspendAltar(Actor* a) { destroyAltar(a); }

void resumeAltar(Actor* a) {
    ItemPicture& p = dataOf<AltarExit>(a).picture;
    if (p.item >= 0) takeItem(p);
}

// ---- the bridge

struct Bridge {
    static constexpr const ActorImpl* kind = &BiggieBridgeImpl;
    prop::SpriteWords words{};
    uint16_t picture = 0;  // 0 before the third phase, 1 from it
    bool repaint = true;
};

const char* bridgeName() { return "BiggieBridge"; }

void createBridge(Actor* a, uint32_t param) {
    Bridge& b = startData<Bridge>(a);
    a->body.x -= 32 * 256;
    a->body.y -= 16 * 256;
    a->body.w = 64;
    a->body.h = 16;
    a->flags = systems::actors::afNotObstacle;
    b.words = prop::spriteWords(gfx::gfxBiggieBridge, 2, param & 1);
    // Chosen once, at creation. A bridge that already exists keeps its picture when the blockades
    // change later, as updateBridge does nothing.
    b.picture = biggieBlockadesActive() ? 1 : 0;
    prop::takeGraphics(b.words, gfx::gfxBiggieBridge, 4);
}

void destroyBridge(Actor* a) { prop::giveGraphics(dataOf<Bridge>(a).words, gfx::gfxBiggieBridge); }

void updateBridge(Actor*) {}

void drawBridge(Actor* a) {
    Bridge& b = dataOf<Bridge>(a);
    if (b.repaint) {
        b.repaint = false;
        prop::copyFrame(b.words, gfx::gfxBiggieBridge, b.picture);
    }
    const Vec2i o = prop::screenOf(a);
    // The 64-pixel bridge is one 32-pixel half and its mirror image, so both are left out when
    // objNum is below 2.
    if (o.x < -64 || o.x > 319 || o.y < -32 || o.y > 179 || drune::objs::objNum < 2) return;
    prop::putSprite(b.words, o.x, o.y);
    prop::SpriteWords mirrored = b.words;
    mirrored.attr1 |= prop::kHFlip;
    prop::putSprite(mirrored, o.x + 32, o.y);
}

void suspendBridge(Actor* a) { destroyBridge(a); }

void resumeBridge(Actor* a) {
    Bridge& b = dataOf<Bridge>(a);
    prop::takeGraphics(b.words, gfx::gfxBiggieBridge, 4);
    // The tiles taken again do not hold the picture, and with no animation to start a frame, only
    // this flag gets it copied.
    b.repaint = true;
}

}  // namespace

constexpr ActorImpl StolenPlayerItemImpl = {
    .getName = stolenName,
    .create = createStolen,
    .destroy = destroyStolen,
    .update = updateStolen,
    .draw = drawStolen,
    .suspend = suspendStolen,
    .resume = resumeStolen,
};

constexpr ActorImpl BiggieAltarExitImpl = {
    .getName = altarName,
    .create = createAltar,
    .destroy = destroyAltar,
    .update = updateAltar,
    .draw = drawAltar,
    .suspend = suspendAltar,
    .resume = resumeAltar,
};

constexpr ActorImpl BiggieBridgeImpl = {
    .getName = bridgeName,
    .create = createBridge,
    .destroy = destroyBridge,
    .update = updateBridge,
    .draw = drawBridge,
    .suspend = suspendBridge,
    .resume = resumeBridge,
};

// The result indexes kItemAnims, so the numbers must keep that table's order: blaster, shield,
// jetpack. A state other than these three gives -1, which callers take as nothing missing.
int64_t missingItem(uint8_t abilitySet) {
    switch (abilitySet) {
    case player::psNoGun: return 0;
    case player::psNoJet: return 2;
    case player::psNoShield: return 1;
    default: return -1;
    }
}

// Switches the item to the affine path of drawStolen. Against the 256 of the identity matrix, 3072
// is 12 times and 192 three quarters; matrix[1] keeps its 0. Call it once the item is showing,
// because startItem replaces the sprite words and would drop the flag.
void squeezeStolenItem(Actor* stolen) {
    StolenItem& s = dataOf<StolenItem>(stolen);
    s.picture.words.attr0 |= prop::kAffineDoubleSize;
    s.matrix[0] = 3072;
    s.matrix[2] = 0;
    s.matrix[3] = 192;
}

int64_t itemOf(Actor* a) {
    // An actor that is not the stolen item is read as an altar exit, so only these two kinds may
    // be passed.
    return a->impl == &StolenPlayerItemImpl ? dataOf<StolenItem>(a).picture.item : dataOf<AltarExit>(a).picture.item;
}

uint16_t bridgePicture(Actor* bridge) { return dataOf<Bridge>(bridge).picture; }

}  // namespace actors::biggie
