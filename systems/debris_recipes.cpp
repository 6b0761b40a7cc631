// The debris recipes: one procedure each, in the terms of debris_recipe.h.
// Where a recipe draws at random more than once, the life is drawn first.
// The graphic and animation numbers form the recipe table and stay numbers.
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/debris_recipe.h"
#include "systems/world.h"

namespace systems::debris {

namespace {

using namespace recipe;

// Used for the picture alone; createPlayerItemDebris() gets the palette from its caller, so the
// same sheet can appear in different colours.
constexpr uint16_t kItemSheet = korri::graphics::gfxPlayerItems;
// The acid drip's palette: its five colours take the place of a splash bank's first five.
constexpr uint16_t kAcidColours = korri::graphics::gfxAcidDrip;

// Bit 0 of flipBits is the horizontal flip, set here for slots 0, 2, 4 and so on, so neighbouring
// slots are mirrored differently without a random draw.
uint8_t evenFlip(const Slot& s) { return s.even() ? 1 : 0; }
// Bit 1 of the index changes every second slot: slots 0 and 1 give otherwise, 2 and 3 give
// whenBit1. Argument order matters, since the small chips pass 654 first and the large ones 653
// first.
uint16_t spin(const Slot& s, uint16_t whenBit1, uint16_t otherwise) { return s.bit1() ? whenBit1 : otherwise; }
// Positions are 24.8 fixed point, so whole pixels are scaled by 256: a dy of -16 moves p.y by
// -4096.
Vec2f offsetPx(Vec2f p, int32_t dx, int32_t dy) { return {p.x + dx * 256, p.y + dy * 256}; }
// The low four bits of the timer, 0 to 15: timer 37 gives 5. Pieces created at the same timer
// value all start on the same frame.
int64_t globalFrame16() { return systems::world::state.globalTimer & 15; }

// A chip of rock or shell that bounces: the many recipes that differ only
// in graphic, life and size.
void bouncingChunk(const Slot& s, Vec2f p, Vec2f v, uint16_t graphic, uint16_t life, bool big, uint16_t anim,
                   int32_t firstDrawnBy) {
    // The caller must have taken and checked the slot, since nothing here tests it. The big flag
    // switches box, tiles, alignment and sprite together: 16 x 16 pixels need 2 x 2 = 4 tiles, and
    // shift 2 is log2 of 4. firstDrawnBy comes in positive and is negated, 8 becoming (-8, -8); 0
    // turns the first-draw shift off.
    start(s, {.p = p, .v = v, .motion = dmBouncing, .life = life, .w = big ? 10 : 2, .h = big ? 10 : 2,
              .anim = anim, .frame = noiseFrame(), .graphic = graphic, .palGraphic = graphic,
              .tiles = big ? 4 : 1, .shift = big ? 2 : 0, .sprite = big ? k16x16 : k8x8,
              .firstDrawn = firstDrawnBy != 0, .firstDx = -firstDrawnBy, .firstDy = -firstDrawnBy});
}

// Recolours the palette bank of a record that has just been started. The bank is read back from
// attr2, so start() must run first, and the change lands in the common colour buffer, reaching
// whatever else draws with that bank.
void paintAcid(const Slot& s) {
    namespace gfx = korri::graphics;
    // The shift binds before the mask, so this is bits 16 to 20 of attr2, a bank from 0 to 31.
    // Bank 3 begins at entry 16 * 3 = 48 past kObjPalBase.
    const int bank = static_cast<int>(s.record->attr2 >> 16 & 31);
    const uint16_t* acid = gfx::paletteColours(gfx::staticGfxData[kAcidColours]);
    // Colours 0 to 4 of the bank are replaced; 5 to 15 keep what they had.
    for (int i = 0; i < 5; ++i)
        korri::kit::pal_manager::colorBuf[korri::kit::pal_manager::kObjPalBase + 16 * bank + i] = acid[i];
}

}  // namespace

// take() comes before the random draws, so a refused slot returns without using up random numbers
// in the recipe. The other recipes keep the same order.
void createMudParticle(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    // Life, gravity and palette are settled in this order, and noiseFrame() follows inside the
    // braces, which are evaluated left to right. Moving a rand() call changes what the later ones
    // get.
    const auto life = static_cast<uint16_t>(80 + rand(51));
    const int32_t gravity = 38 + rand(27);
    const auto pal = static_cast<uint16_t>(mudPalette());
    start(s, {.p = p, .v = v, .motion = dmFlying, .life = life, .gravity = gravity, .w = 2, .h = 2,
              .anim = spin(s, 665, 664), .frame = noiseFrame(), .graphic = 335, .palGraphic = pal});
}

// Unlike createMudParticle() it has a fixed life and a single animation, so gravity is the one
// value drawn with rand() here.
void createTinyMudParticle(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    const int32_t gravity = 38 + rand(27);
    const auto pal = static_cast<uint16_t>(mudPalette());
    start(s, {.p = p, .v = v, .motion = dmFlying, .life = 20, .gravity = gravity, .w = 2, .h = 2, .anim = 663,
              .frame = noiseFrame(), .graphic = 334, .palGraphic = pal});
}

// Gravity arrives unsigned but is stored signed, so 0xFFFFFFF0 becomes -16. The mirror argument
// picks an animation only; the sprite's flip follows the slot's parity.
void createPlayerItemDebris(Vec2f p, Vec2f v, uint8_t mirror, uint32_t gravity, uint16_t palGraphic) {
    const Slot s = take();
    if (!s) return;
    // The start frame comes from the slot, so successive slots begin on successive frames: slot 43
    // gives 43 % 20 = 3. Life is not named and falls back to Make's 200.
    start(s, {.p = p, .v = v, .motion = dmFlying, .gravity = static_cast<int32_t>(gravity),
              .anim = static_cast<uint16_t>(mirror ? 657 : 658), .frame = s.index % 20, .graphic = kItemSheet,
              .palGraphic = palGraphic, .tiles = 16, .shift = 4, .sprite = k32x32, .flipBits = evenFlip(s),
              .priority = 1});
}

void createBigSplash(Vec2f p, uint16_t palGraphic) {
    const Slot s = take();
    if (!s) return;
    // Motion, life and frame are not named, so Make's defaults hold: in place, 200 and frame 0. A
    // 64 x 32 picture is 8 x 4 tiles, hence 32.
    start(s, {.p = p, .anim = 484, .graphic = 280, .palGraphic = palGraphic, .tiles = 32, .sprite = k64x32,
              .flipBits = evenFlip(s), .priority = 1});
}

// Flip bits pass through unchanged, so a caller can ask for both directions with 3. The start
// frame runs through 0 to 7 with the slot index.
void createPlayerDrillDebris(Vec2f p, Vec2f v, uint32_t gravity, uint8_t flipBits) {
    const Slot s = take();
    if (!s) return;
    start(s, {.p = p, .v = v, .motion = dmFlying, .gravity = static_cast<int32_t>(gravity), .anim = 653,
              .frame = s.index % 8, .graphic = 127, .palGraphic = 127, .tiles = 16, .shift = 4, .sprite = k32x32,
              .flipBits = flipBits, .priority = 1});
}

void createSmallShardrockDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    const auto life = static_cast<uint16_t>(80 + rand(51));
    const int32_t gravity = 38 + rand(27);
    start(s, {.p = p, .v = v, .motion = dmFlying, .life = life, .gravity = gravity, .w = 2, .h = 2,
              .anim = spin(s, 654, 653), .frame = noiseFrame(), .graphic = 321, .palGraphic = 321});
}

void createSmallObsidianDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    // The life argument is evaluated before bouncingChunk() is entered, so its rand() still comes
    // ahead of the noiseFrame() call made inside.
    bouncingChunk(s, p, v, 141, static_cast<uint16_t>(200 + rand(101)), false, spin(s, 654, 653), 8);
}

void createSparkDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    // The kind of spark is drawn ahead of the life here, and it decides whether a gravity is drawn
    // at all: a flying spark makes three random calls, a falling one two.
    const bool flying = (korri::utils::prngStep() & 1) != 0;
    // Masking to 15 bits and shifting by 13 leaves 0 to 3, so the life is 24 to 27: a masked value
    // of 0x5000 gives 2 and a life of 26.
    const auto life = static_cast<uint16_t>(24 + ((korri::utils::prngStep() & 0x7FFF) >> 13));
    const int32_t gravity = flying ? 76 + rand(19) : 0;
    // Speeds are in 1/256 pixels, so the slightest rightward v.x already sets the horizontal flip;
    // zero and leftward speeds leave it clear.
    start(s, {.p = p, .v = v, .motion = flying ? dmFlying : dmFallingThrough, .life = life, .gravity = gravity,
              .w = 2, .h = 2, .anim = static_cast<uint16_t>(flying ? 756 : 755), .graphic = 322, .palGraphic = 322,
              .flipBits = static_cast<uint8_t>(v.x >= 1 ? 1 : 0)});
}

// Mirroring is drawn with rand(2) instead of following the slot. The first-draw shift of (-4, -8)
// is half the 8 x 16 sprite, which puts its middle on p until the next update.
void createTeleportEffectDebris(Vec2f p, int16_t vy) {
    const Slot s = take();
    if (!s) return;
    const auto flip = static_cast<uint8_t>(rand(2));
    start(s, {.p = p, .v = {0, vy}, .anim = 661, .graphic = 43, .palGraphic = 43, .tiles = 2, .shift = 1,
              .sprite = k8x16, .flipBits = flip, .priority = 1, .firstDrawn = true, .firstDx = -4, .firstDy = -8});
}

void createSmallPrisonBotDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    const auto life = static_cast<uint16_t>(100 + rand(101));
    start(s, {.p = p, .v = v, .motion = dmBouncing, .life = life, .w = 1, .h = 1, .anim = 656, .frame = s.index % 8,
              .graphic = 298, .palGraphic = 298});
}

// Animation and start frame are the caller's, so pieces made together can each look different; the
// flip alone is decided here, by the slot.
void createPrisonBotPieceDebris(Vec2f p, Vec2f v, int32_t gravity, uint16_t animation, int64_t startFrame) {
    const Slot s = take();
    if (!s) return;
    start(s, {.p = p, .v = v, .motion = dmFlying, .life = 200, .gravity = gravity, .anim = animation,
              .frame = startFrame, .graphic = 297, .palGraphic = 297, .tiles = 16, .shift = 4, .sprite = k32x32,
              .flipBits = evenFlip(s)});
}

void createRumblyJungleDebris(Vec2f p, Vec2f v, uint16_t palGraphic) {
    const Slot s = take();
    if (!s) return;
    const auto life = static_cast<uint16_t>(180 + rand(61));
    // The first-draw shift is half the sprite: 8 of 16 pixels here, 4 of 8 in
    // createSmallRumblyJungleDebris(). Both recipes fix the graphic and let the caller choose the
    // palette.
    start(s, {.p = p, .v = v, .motion = dmFallingThrough, .life = life, .w = 10, .h = 10, .anim = spin(s, 653, 654),
              .frame = noiseFrame(), .graphic = 332, .palGraphic = palGraphic, .tiles = 4, .shift = 2,
              .sprite = k16x16, .firstDrawn = true, .firstDx = -8, .firstDy = -8});
}

void createBigAcidSplash(Vec2f p, uint8_t priority) {
    const Slot s = take();
    if (!s) return;
    start(s, {.p = p, .anim = 484, .graphic = 280, .palGraphic = 280, .tiles = 32, .sprite = k64x32,
              .flipBits = evenFlip(s), .priority = priority});
    // Has to follow start(), because the bank to recolour is read from the record's attr2. Without
    // this step, and with palette 280 and priority 1, the effect would equal createBigSplash().
    paintAcid(s);
}

void createBiggieVeinDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    const auto life = static_cast<uint16_t>(180 + rand(61));
    start(s, {.p = p, .v = v, .motion = dmBouncing, .life = life, .w = 10, .h = 10, .anim = 660,
              .frame = noiseFrame(), .graphic = 820, .palGraphic = 820, .tiles = 4, .shift = 2, .sprite = k16x16,
              .flipBits = evenFlip(s), .semi = true});
}

void createCoreShardDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    // Same chip as createSmallObsidianDebris() apart from the graphic and a first-draw shift of 4,
    // half of the 8 x 8 sprite.
    bouncingChunk(s, p, v, 182, static_cast<uint16_t>(200 + rand(101)), false, spin(s, 654, 653), 4);
}

void createAcidSplash(Vec2f p) {
    const Slot s = take();
    if (!s) return;
    start(s, {.p = p, .anim = 485, .graphic = 279, .palGraphic = 279, .tiles = 8, .sprite = k32x16,
              .flipBits = evenFlip(s)});
    // Recolours after start(), as createBigAcidSplash() does. The picture is the one
    // createSplash() uses, but the priority stays at the default 2 instead of 1.
    paintAcid(s);
}

void createBambooDebris(Vec2f p, Vec2f v, uint32_t gravity) {
    const Slot s = take();
    if (!s) return;
    // A 32 x 32 sprite takes 4 x 4 = 16 tiles and shift 4 is log2 of 16, so sprite, tiles and
    // shift have to change together.
    start(s, {.p = p, .v = v, .motion = dmFlying, .gravity = static_cast<int32_t>(gravity), .anim = 761,
              .frame = noiseFrame(), .graphic = 98, .palGraphic = 98, .tiles = 16, .shift = 4, .sprite = k32x32,
              .flipBits = evenFlip(s), .priority = 1});
}

void createMiniSplat(Vec2f p) {
    const Slot s = take();
    if (!s) return;
    start(s, {.p = p, .anim = 661, .graphic = 196, .palGraphic = 196, .tiles = 4, .sprite = k16x16,
              .flipBits = evenFlip(s), .semi = true, .priority = 1});
}

void createSmallRumblyJungleDebris(Vec2f p, Vec2f v, uint16_t palGraphic) {
    const Slot s = take();
    if (!s) return;
    const auto life = static_cast<uint16_t>(200 + rand(101));
    start(s, {.p = p, .v = v, .motion = dmFallingThrough, .life = life, .w = 2, .h = 2, .anim = spin(s, 654, 653),
              .frame = noiseFrame(), .graphic = 331, .palGraphic = palGraphic, .firstDrawn = true, .firstDx = -4,
              .firstDy = -4});
}

void createObsidianDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    bouncingChunk(s, p, v, 142, static_cast<uint16_t>(180 + rand(61)), true, spin(s, 653, 654), 8);
}

void createMediumExplosion(Vec2f p) {
    const Slot s = take();
    if (!s) return;
    // Sprite shape and tile count both come from the graphic, so neither needs an edit here if its
    // frame size changes. createSmallExplosion() works the same way and differs only in the
    // graphic.
    start(s, {.p = p, .anim = 519, .graphic = 166, .palGraphic = 166, .tiles = kTilesFromGfx, .sprite = kFromGfx,
              .flipBits = evenFlip(s), .priority = 1});
}

void createSmallExplosion(Vec2f p) {
    const Slot s = take();
    if (!s) return;
    start(s, {.p = p, .anim = 519, .graphic = 167, .palGraphic = 167, .tiles = kTilesFromGfx, .sprite = kFromGfx,
              .flipBits = evenFlip(s), .priority = 1});
}

void createDryGroundDebris(uint16_t graphic, Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    const auto life = static_cast<uint16_t>(180 + rand(61));
    // The caller picks the graphic, so shape, tiles and alignment are all derived from it: for 4
    // tiles kShiftLog2 stands for shift 2. The 10 x 10 box does not follow the graphic.
    start(s, {.p = p, .v = v, .motion = dmBouncing, .life = life, .w = 10, .h = 10, .anim = spin(s, 653, 654),
              .frame = noiseFrame(), .graphic = graphic, .palGraphic = graphic, .tiles = kTilesFromGfx,
              .shift = kShiftLog2, .sprite = kFromGfx});
}

void createEnsisDebris(Vec2f p, Vec2f v, int8_t mirror, uint32_t gravity, uint32_t graphic) {
    const Slot s = take();
    if (!s) return;
    // Only the low 16 bits survive the cast, 0x10005 becoming 5, so callers must pass graphic
    // numbers below 65536.
    const auto g = static_cast<uint16_t>(graphic);
    start(s, {.p = p, .v = v, .motion = dmFlying, .gravity = static_cast<int32_t>(gravity),
              .anim = static_cast<uint16_t>(mirror ? 377 : 378), .frame = globalFrame16(), .graphic = g,
              .palGraphic = g, .tiles = kTilesFromGfx, .sprite = kFromGfx, .flipBits = evenFlip(s), .priority = 1});
}

void createSliceSplat(Vec2f p, uint8_t hflip, uint8_t vflip, uint16_t animation) {
    const Slot s = take();
    if (!s) return;
    // Any non-zero argument counts as set: hflip 5 and vflip 1 give 1 | 2 = 3, a flip both ways.
    start(s, {.p = p, .anim = animation, .graphic = 197, .palGraphic = 197, .tiles = 32, .sprite = k64x32,
              .flipBits = static_cast<uint8_t>((hflip ? 1 : 0) | (vflip ? 2 : 0)), .priority = 1});
}

void createEnsisEggDebris(Vec2f p, Vec2f v, uint8_t hflip, uint32_t gravity, uint32_t graphic) {
    const Slot s = take();
    if (!s) return;
    const auto g = static_cast<uint16_t>(graphic);
    // The flip is the caller's, reduced to bit 0, whereas createEnsisDebris() takes it from the
    // slot and uses its mirror argument to pick an animation.
    start(s, {.p = p, .v = v, .motion = dmFlying, .gravity = static_cast<int32_t>(gravity), .anim = 1048,
              .frame = globalFrame16(), .graphic = g, .palGraphic = g, .tiles = kTilesFromGfx, .sprite = kFromGfx,
              .flipBits = static_cast<uint8_t>(hflip ? 1 : 0), .priority = 1});
}

void createBigPuff(Vec2f p) {
    const Slot s = take();
    if (!s) return;
    start(s, {.p = p, .anim = 1026, .graphic = 173, .palGraphic = 173, .tiles = kTilesFromGfx, .sprite = kFromGfx,
              .flipBits = evenFlip(s), .priority = 1, .firstDrawn = true, .firstDx = -16, .firstDy = -16});
}

void createGeyserMistDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    const auto life = static_cast<uint16_t>(30 + rand(91));
    // Sprite, tiles and shift keep Make's defaults, a single 8 x 8 tile. Life is the one drawn
    // value, so mist started together can end at different times.
    start(s, {.p = p, .v = v, .motion = dmFlying, .life = life, .gravity = 32, .anim = 0, .graphic = 7,
              .palGraphic = 7, .flipBits = evenFlip(s), .priority = 1});
}

void createSmallPuff(Vec2f p) {
    const Slot s = take();
    if (!s) return;
    start(s, {.p = p, .anim = 1025, .graphic = 174, .palGraphic = 174, .tiles = kTilesFromGfx, .sprite = kFromGfx,
              .flipBits = evenFlip(s), .priority = 1, .firstDrawn = true, .firstDx = -8, .firstDy = -8});
}

void createGoonzDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    const int32_t gravity = 38 + rand(27);
    start(s, {.p = p, .v = v, .motion = dmFlying, .gravity = gravity, .anim = 935, .frame = noiseFrame(),
              .graphic = 740, .palGraphic = 740, .tiles = 16, .shift = 4, .sprite = k32x32, .flipBits = evenFlip(s)});
}

void createSmallScanBotDebris(Vec2f p, Vec2f v, uint16_t animation, int64_t startFrame) {
    const Slot s = take();
    if (!s) return;
    const auto life = static_cast<uint16_t>(100 + rand(101));
    start(s, {.p = p, .v = v, .motion = dmBouncing, .life = life, .w = 1, .h = 1, .anim = animation,
              .frame = startFrame, .graphic = 294, .palGraphic = 294, .tiles = 4, .shift = 2, .sprite = k16x16});
}

void createScanBotBodyDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    start(s, {.p = p, .v = v, .motion = dmFlying, .gravity = 48, .anim = 511, .graphic = 291, .palGraphic = 291,
              .tiles = 16, .shift = 4, .sprite = k32x32});
}

void createMaintenanceBotBodyDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    // Parity is the reverse of evenFlip(): slot 4 gives 0 and slot 5 gives 1. Using evenFlip()
    // here would mirror the opposite pieces.
    start(s, {.p = p, .v = v, .motion = dmFlying, .gravity = 48, .anim = 448, .graphic = 294, .palGraphic = 294,
              .tiles = 4, .shift = 2, .sprite = k16x16, .flipBits = static_cast<uint8_t>(s.even() ? 0 : 1)});
}

void createMaintenanceBotEyeDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    const auto life = static_cast<uint16_t>(100 + rand(101));
    start(s, {.p = p, .v = v, .motion = dmBouncing, .life = life, .w = 1, .h = 1, .anim = 449, .graphic = 312,
              .palGraphic = 312, .tiles = 4, .shift = 2, .sprite = k16x16});
}

void createSmallMaintenanceBotDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    const auto life = static_cast<uint16_t>(100 + rand(101));
    start(s, {.p = p, .v = v, .motion = dmBouncing, .life = life, .w = 1, .h = 1, .anim = 655, .frame = s.index % 8,
              .graphic = 313, .palGraphic = 313});
}

void createTentacoreSplat(Vec2f p, int32_t size) {
    // Checked before take(), so a size outside 1 to 3 leaves the ring untouched, and 345 + size
    // stays within graphics 346 to 348.
    if (size < 1 || size > 3) return;
    const Slot s = take();
    if (!s) return;
    const auto g = static_cast<uint16_t>(345 + size);
    start(s, {.p = p, .anim = static_cast<uint16_t>(size == 3 ? 662 : 661), .frame = noiseFrame(), .graphic = g,
              .palGraphic = g, .tiles = kTilesFromGfx, .sprite = kFromGfx, .flipBits = evenFlip(s), .semi = true,
              .firstDrawn = true, .firstDx = -4, .firstDy = -8});
}

void createShardrockDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    // The final 0 leaves firstDrawn false, so this chip gets no first-draw shift, unlike the
    // obsidian and core shard chips.
    bouncingChunk(s, p, v, 320, static_cast<uint16_t>(70 + rand(41)), true, spin(s, 653, 654), 0);
}

void createSplash(Vec2f p) {
    const Slot s = take();
    if (!s) return;
    start(s, {.p = p, .anim = 485, .graphic = 279, .palGraphic = 279, .tiles = 8, .sprite = k32x16,
              .flipBits = evenFlip(s), .priority = 1});
}

void createShardBoxLidDebris(Vec2f p, Vec2f v, uint32_t gravity) {
    const Slot s = take();
    if (!s) return;
    const auto life = static_cast<uint16_t>(70 + rand(41));
    // The box is as large as the sprite here, while the other flying 32 x 32 pieces leave it at 0.
    start(s, {.p = p, .v = v, .motion = dmFlying, .life = life, .gravity = static_cast<int32_t>(gravity), .w = 32,
              .h = 32, .anim = 363, .frame = noiseFrame(), .graphic = 238, .palGraphic = 238, .tiles = 16, .shift = 4,
              .sprite = k32x32});
}

void createSpeakerBlastSegment(Vec2f p, uint8_t vflip) {
    const Slot s = take();
    if (!s) return;
    // A non-zero vflip becomes 2, the vertical bit. Shift 5 aligns the 32 tiles to their own
    // count, which the other 64 x 32 recipes do not ask for.
    start(s, {.p = p, .anim = 1006, .graphic = 813, .palGraphic = 813, .tiles = 32, .shift = 5, .sprite = k64x32,
              .flipBits = static_cast<uint8_t>(vflip ? 2 : 0), .priority = 1});
}

void createSpeakerBlast(Vec2f p) {
    // Each half is 32 pixels high, so centres 16 above and below p make them meet there: for y 100
    // they cover 68 to 99 and 100 to 131. Each takes its own slot, so one half can be refused
    // while the other appears.
    createSpeakerBlastSegment(offsetPx(p, 0, -16), 0);
    createSpeakerBlastSegment(offsetPx(p, 0, 16), 1);
}

void createBigCoreShardDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    bouncingChunk(s, p, v, 183, static_cast<uint16_t>(180 + rand(61)), true, spin(s, 653, 654), 8);
}

void createTrueCoreDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    const auto life = static_cast<uint16_t>(180 + rand(61));
    // Draws the same graphic 142 as createObsidianDebris(), but falls through instead of bouncing,
    // and bouncingChunk() fixes the motion to dmBouncing. createSmallTrueCoreDebris() pairs with
    // graphic 141 in the same way.
    start(s, {.p = p, .v = v, .motion = dmFallingThrough, .life = life, .w = 10, .h = 10, .anim = spin(s, 653, 654),
              .frame = noiseFrame(), .graphic = 142, .palGraphic = 142, .tiles = 4, .shift = 2, .sprite = k16x16,
              .firstDrawn = true, .firstDx = -8, .firstDy = -8});
}

void createSmallTrueCoreDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    const auto life = static_cast<uint16_t>(200 + rand(101));
    start(s, {.p = p, .v = v, .motion = dmFallingThrough, .life = life, .w = 2, .h = 2, .anim = spin(s, 654, 653),
              .frame = noiseFrame(), .graphic = 141, .palGraphic = 141, .firstDrawn = true, .firstDx = -4,
              .firstDy = -4});
}

void createTentacoreDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    const auto life = static_cast<uint16_t>(180 + rand(61));
    start(s, {.p = p, .v = v, .motion = dmBouncing, .life = life, .w = 10, .h = 10, .anim = 659,
              .frame = noiseFrame(), .graphic = 345, .palGraphic = 345, .tiles = 4, .shift = 2, .sprite = k16x16,
              .flipBits = evenFlip(s), .semi = true, .firstDrawn = true, .firstDx = -8, .firstDy = -8});
}

void createBouncingGlassDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    const auto life = static_cast<uint16_t>(200 + rand(101));
    // bouncingChunk() has no way to set hidden, so the record is filled directly; the other values
    // match its small chip with a shift of 8.
    start(s, {.p = p, .v = v, .motion = dmBouncing, .life = life, .w = 2, .h = 2, .anim = spin(s, 654, 653),
              .frame = noiseFrame(), .graphic = 699, .palGraphic = 699, .firstDrawn = true, .firstDx = -8,
              .firstDy = -8, .hidden = true});
}

void createPartyHatDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    const int32_t gravity = 38 + rand(27);
    start(s, {.p = p, .v = v, .motion = dmFlying, .gravity = gravity, .anim = 267, .frame = noiseFrame(),
              .graphic = 449, .palGraphic = 449, .tiles = 4, .shift = 2, .sprite = k16x16, .flipBits = evenFlip(s),
              .firstDrawn = true, .firstDx = -8, .firstDy = -8});
}

void createObservatoryGlassDebris(Vec2f p, Vec2f v) {
    const Slot s = take();
    if (!s) return;
    const auto life = static_cast<uint16_t>(200 + rand(101));
    // Gravity grows with the downward speed: v.y 512 gives 2048 >> 8 = 8, so 64. Multiplying
    // before the shift keeps small speeds from vanishing, 100 giving 1 rather than 0. Negative
    // speeds round down, so -1 already gives 55, and at -3584 gravity reaches 0.
    start(s, {.p = p, .v = v, .motion = dmFlying, .life = life, .gravity = 56 + ((v.y * 4) >> 8), .w = 2, .h = 2,
              .anim = spin(s, 654, 653), .frame = noiseFrame(), .graphic = 699, .palGraphic = 699});
}

}  // namespace systems::debris
