/*
 * Wraps one video per scene in a set of show, hide, update and draw hooks. A show hook passes its
 * timings to start, which opens the player and sets what runs when the video ends. Cues then
 * follow one of two clocks: update hooks count their own calls for sounds and rumble, while draw
 * hooks read the video position to dim bright frames. Mamacuda_Exit also runs a sprite layer whose
 * tiles and palette are set up in show and whose palette is given back in hide.
 */
#include "scenes/cutscene_fmv.h"

#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "drune/utils.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "savedata.h"
#include "output/scenes/switches.h"
#include "systems/fmv.h"

namespace scenes::cutscene_fmv {

// Shared by all the scenes here. A show hook resets just the part its own scene uses, so a scene
// with a new counter must clear it there.
constinit State state;

namespace {

namespace audio = drune::audio;
namespace fader = drune::systems::fader;
namespace fmv = systems::fmv;
using drune::scenes::SceneObj;

constexpr int32_t kJingleGroup = 1;  // the sound effects' group
constexpr int32_t kDimmed = 192;     // fader value that holds a bright frame down
constexpr int kDefaultPlayers = -1;

// Fills the hooks a scene has no use for, so every hook in the scene tables below holds a
// function.
void nothing() {}

// Gates music, effects and rumble together. Counters and dimming don't depend on it, so a muted
// video keeps its timing and its held-down frames.
bool quiet() { return fmv::muteFMV; }

// The flashing option is off: bright frames are held down.
bool reducedFlashing() { return savedata::opts.flashing == 0; }

// With a speed of 0 the value is held, not faded; the caller has to set it back to 0 once the
// bright frames are over.
void dimFader() {
    fader::fadeValue = kDimmed;
    fader::fadeSpeed = 0;
}

// The scenes fill this by position, so moving or inserting a field changes the meaning of their
// numbers without a compile error where the types still convert.
struct Play {
    const fmv::VideoData* video;
    int64_t startDelay, endDelay;
    int64_t fadeOutTimes;   // fade-out at change n * times + offset
    int64_t fadeOutOffset;
    int32_t fadeIn, fadeOut;
    bool loop;
};

// The fade-out point is worked out from the video's own length. Jailbreak, with 3 frames and times
// 7, fades at change 21; Ensis, with times 1 and offset -2, fades two changes before its frame
// count.
void start(const Play& p, void (*end)()) {
    const int64_t n = p.video->frameCount;
    openFmvSys(p.video, p.startDelay, p.endDelay, n * p.fadeOutTimes + p.fadeOutOffset, p.fadeIn, p.fadeOut, p.loop);
    fmv::setCallback(end);
}

void jingle(audio::Music song) {
    if (!quiet()) audio::playJingle(song, kJingleGroup);
}

void sound(audio::Sfx effect, int32_t rate) {
    if (!quiet()) audio::playSound(effect, rate);
}

void rumble(int32_t strength, int32_t decay, int64_t hold, int32_t floor) {
    if (!quiet()) drune::systems::rumbler::quickRumble(strength, decay, hold, floor, kDefaultPlayers);
}

// ---- BeastDie: the opening frames are bright.
constexpr int64_t kBeastBrightFrames = 4;
void beastDieShow() {
    jingle(audio::bgmFmvBeastdie);
    start({&fmv::fmvCorebeastdie, 2, 2, 1, 0, 128, 8, false}, drune::utils::doSoftReset);
}
// Positions 0 to 3 are held at 192 and position 4 clears the fader. Later positions leave it
// alone, so that a fade-out isn't overwritten on each draw.
void beastDieDraw() {
    if (!reducedFlashing()) return;
    const int64_t at = fmv::getFmvFrame();
    if (at < kBeastBrightFrames) dimFader();
    else if (at == kBeastBrightFrames) fader::fadeValue = 0;
}

// ---- Appear.
void appearShow() {
    jingle(audio::bgmPlanck);
    start({&fmv::fmvAppear, 5, 2, 1, 0, 32, 16, false}, drune::utils::doSoftReset);
}

// ---- SeeDrill: the drill's sounds, timed from show.
void seeDrillShow() {
    // The jingle helper covers playJingle only, so a call to playSong needs its own mute test.
    if (!quiet()) audio::playSong(audio::bgmDrillFight, 5, 256);
    start({&fmv::fmvSeeDrill, 5, 2, 1, 0, 16, 8, false}, drune::utils::doSoftReset);
    state.seeDrillFrames = 0;
}
// The count goes up before the tests, so the sounds come on the 100th and 200th update after show.
void seeDrillUpdate() {
    ++state.seeDrillFrames;
    if (state.seeDrillFrames == 100) sound(87, 1024);
    if (state.seeDrillFrames == 200) sound(102, 1536);
}

// ---- Jailbreak: three frames cycling seven times.
void jailbreakShow() {
    jingle(audio::bgmFmvJailbreak);
    start({&fmv::fmvJailbreak, 5, 2, 7, 0, 16, 8, true}, drune::utils::doSoftReset);
}

// ---- Space_Dogfight: shots and hits, and an explosion that flashes.
struct Cue {
    // Compared with the count before it is raised: the first update is frame 0, so a cue at 20
    // plays on the 21st update.
    int64_t frame;
    audio::Sfx effect;
    int32_t rate;
    int32_t strength, decay, hold, floor;  // strength 0: no rumble
};
constexpr Cue kDogfightCues[] = {
    {20, 84, 1432, 179, 51, 2, 0}, {30, 84, 1840, 204, 51, 2, 0}, {40, 84, 920, 256, 25, 8, 0},
    {45, 59, 1228, 0, 0, 0, 0},    {55, 84, 1840, 230, 51, 0, 0},
};
constexpr int64_t kDogfightDimFrom = 20;
void dogfightShow() {
    start({&fmv::fmvSpaceDogfight, 5, 2, 1, -4, 32, 64, false}, drune::utils::doSoftReset);
    sound(93, 1024);
    state.dogfightFrames = 0;
    state.dogfightLastPosition = 0;
}
// The count is raised before the mute test, so it keeps step with the updates even while nothing
// is heard.
void dogfightUpdate() {
    const int64_t frame = state.dogfightFrames++;
    if (quiet()) return;
    for (const Cue& c : kDogfightCues)
        if (c.frame == frame) {
            sound(c.effect, c.rate);
            if (c.strength) rumble(c.strength, c.decay, c.hold, c.floor);
        }
}
// Acts on the position stored by the previous draw, so the dimming starts one draw after position
// 20 is first read and is lifted one draw after 21 is.
void dogfightDraw() {
    if (reducedFlashing()) {
        if (state.dogfightLastPosition == kDogfightDimFrom) dimFader();
        else if (state.dogfightLastPosition == kDogfightDimFrom + 1) fader::fadeValue = 0;
    }
    state.dogfightLastPosition = fmv::getFmvFrame();
}

// ---- IntroMechanic, Ensis, BearsFull.
void mechanicShow() {
    jingle(audio::bgmFmvMechanic);
    start({&fmv::fmvIntroMechanic, 15, 4, 1, 0, 10, 64, false}, drune::utils::doSoftReset);
}
void ensisShow() {
    jingle(audio::bgmEnsisFlee);
    start({&fmv::fmvEnsis, 5, 2, 1, -2, 32, 32, false}, drune::utils::doSoftReset);
}
void bearsShow() {
    jingle(audio::bgmFmvBearcave);
    start({&fmv::fmvBearsFull, 5, 0, 1, 0, 32, 256, false}, drune::utils::doSoftReset);
}

// ---- Mamacuda_Exit: a pattern drifting behind the video.
constexpr uint16_t kSpritesOn1D = 0x1000 | 0x40;
constexpr int kRows = 4, kColumns = 8, kTileSize = 64;
constexpr uint32_t kPriorityBack = 3u << 11;
constexpr uint32_t kHFlip = 0x1000, kVFlip = 0x2000;

void layerShow() {
    SpriteLayer& l = state.layer;
    l = {};
    const auto& g = korri::graphics::staticGfxData[kLayerGraphic];
    korri::utils::memcpy32(korriGetTileMem() + 0x20000 + kLayerFirstTile * 32, korri::graphics::frameWords(g, 0),
                           g.frameSize);
    // The bank is held until layerHide releases it under the same palette id.
    const int bank = korri::graphics::acquireObjPal(&korri::graphics::palUsages[kLayerPaletteId],
                                                    korri::graphics::paletteColours(g),
                                                    korri::graphics::colourCountOf(g));
    // Tile in the low bits, priority from bit 11, bank from bit 16: bank 2 gives 0x2E0 | 0x1800 |
    // 0x20000 = 0x21AE0.
    l.attr2 = kLayerFirstTile | kPriorityBack | static_cast<uint32_t>(bank) << 16;
    l.shown = true;
    drune::scenes::display |= kSpritesOn1D;
}
void layerUpdate() {
    SpriteLayer& l = state.layer;
    if (!l.shown) return;
    // In 24.8 this is 12 pixels to the left per update, and the next line is half a pixel down.
    l.x -= 0xC00;
    l.y += 0x80;
    ++l.counter;
    // The table index advances by 1000/128, about 7.8 of 512 entries per update, so one wobble
    // takes about 66 updates. The mask keeps the index inside the table.
    l.wobble = sin_lut[((l.counter * 1000) >> 7) & 511] / 16 * 5;
}
void layerDraw() {
    SpriteLayer& l = state.layer;
    if (!l.shown) return;
    OBJ_ATTR* oam = korri::kit::oamMem();
    const int32_t x0 = l.x / 256, y0 = (l.y + l.wobble) / 256;
    // The second modulo is needed because % keeps the sign of a negative value, and x only falls.
    // Shifting by one tile before and after gives x from -64 to 447, so a sprite leaves the left
    // edge completely before it comes back on the right: -70 becomes 442.
    auto wrap = [](int32_t v, int32_t m) { return ((v % m) + m) % m; };
    for (int r = 0; r < kRows; ++r) {
        // A row needs eight free entries, taken from objNum downwards. With fewer left it is
        // skipped whole, which keeps the index from going below 0.
        if (drune::objs::objNum <= kColumns - 1) continue;
        for (int c = 0; c < kColumns; ++c) {
            const int32_t sx = wrap(x0 + kTileSize + kTileSize * c, 512) - kTileSize;
            const int32_t sy = wrap(y0 + kTileSize + kTileSize * r, 256) - kTileSize;
            // Odd columns and rows are mirrored, so neighbouring copies meet along matching edges.
            const uint32_t flips = (c & 1 ? kHFlip : 0) | (r & 1 ? kVFlip : 0);
            OBJ_ATTR& o = oam[--drune::objs::objNum];
            // The cast to 16 bits keeps a negative position within the upper half: -12 becomes
            // 0xFFF4.
            o.attr0 = l.attr0 | static_cast<uint32_t>(static_cast<uint16_t>(sy)) << 16;
            o.attr1 = (l.attr1 | flips) | static_cast<uint32_t>(static_cast<uint16_t>(sx)) << 16;
            o.attr2 = l.attr2;
        }
    }
}
// The shown flag pairs one release with one acquire, so a second hide does nothing.
void layerHide() {
    if (!state.layer.shown) return;
    korri::graphics::releaseObjPal(&korri::graphics::palUsages[kLayerPaletteId]);
    state.layer.shown = false;
}

void mamacudaShow() {
    jingle(audio::bgmFmvMamacudaExit);
    start({&fmv::fmvMamacudaExit, 5, 2, 1, -1, 32, 32, false}, drune::utils::doSoftReset);
    layerShow();
}

// ---- Xeno: two colours of the picture come from the sprite palette data.
constexpr int kXenoFirstColour = 23;
constexpr int kXenoSourceColour = 24 / 2;  // byte offset 24
void xenoShow() {
    if (!quiet()) {
        audio::playSong(audio::bgmXenolith, 5, 256);
        audio::playJingle(audio::bgmFmvXeno, kJingleGroup);
    }
    start({&fmv::fmvXeno, 5, 32, 1, -1, 32, 8, false}, drune::utils::doSoftReset);
    // The source is indexed in colours, not bytes: entries 12 and 13 go to picture colours 23 and
    // 24.
    korri::kit::pal_manager::colorBuf[kXenoFirstColour] = korriGfxPalData[kXenoSourceColour];
    korri::kit::pal_manager::colorBuf[kXenoFirstColour + 1] = korriGfxPalData[kXenoSourceColour + 1];
}

// ---- bearship_appear: part of the new game's opening.
void bearshipShow() {
    start({&fmv::fmvBearshipAppear, 10, 10, 1, -10, 16, 16, false}, nextSceneAfterFmvBearshipAppear);
    state.bearshipFrames = 0;
}
void bearshipUpdate() {
    // The equality test makes this fire once, on the 18th update.
    if (++state.bearshipFrames == 18) {
        sound(157, 1024);
        sound(125, 512);
        rumble(256, 12, 20, 128);
    }
}
// Starts at 128, the floor given to the rumble in bearshipUpdate, but with a floor of 0 so it can
// die away.
void bearshipHide() { rumble(128, 25, 0, 0); }

}  // namespace

// The extern declarations in the header give these constants external linkage; constexpr alone
// would keep them local to this file.
constexpr SceneObj Cutscene_FMV_BeastDie = {.show = beastDieShow, .hide = nothing, .update = nothing, .draw = beastDieDraw};
WENDLE_SCENE(Cutscene_FMV_BeastDie)
constexpr SceneObj Cutscene_FMV_Appear = {.show = appearShow, .hide = nothing, .update = nothing, .draw = nothing};
WENDLE_SCENE(Cutscene_FMV_Appear)
constexpr SceneObj Cutscene_FMV_SeeDrill = {.show = seeDrillShow, .hide = nothing, .update = seeDrillUpdate, .draw = nothing};
WENDLE_SCENE(Cutscene_FMV_SeeDrill)
constexpr SceneObj Cutscene_FMV_Jailbreak = {.show = jailbreakShow, .hide = nothing, .update = nothing, .draw = nothing};
WENDLE_SCENE(Cutscene_FMV_Jailbreak)
constexpr SceneObj Cutscene_FMV_Space_Dogfight = {
    .show = dogfightShow, .hide = nothing, .update = dogfightUpdate, .draw = dogfightDraw};
WENDLE_SCENE(Cutscene_FMV_Space_Dogfight)
constexpr SceneObj Cutscene_FMV_IntroMechanic = {.show = mechanicShow, .hide = nothing, .update = nothing, .draw = nothing};
WENDLE_SCENE(Cutscene_FMV_IntroMechanic)
constexpr SceneObj Cutscene_FMV_Ensis = {.show = ensisShow, .hide = nothing, .update = nothing, .draw = nothing};
WENDLE_SCENE(Cutscene_FMV_Ensis)
constexpr SceneObj Cutscene_FMV_BearsFull = {.show = bearsShow, .hide = nothing, .update = nothing, .draw = nothing};
WENDLE_SCENE(Cutscene_FMV_BearsFull)
constexpr SceneObj Cutscene_FMV_Mamacuda_Exit = {
    .show = mamacudaShow, .hide = layerHide, .update = layerUpdate, .draw = layerDraw};
WENDLE_SCENE(Cutscene_FMV_Mamacuda_Exit)
constexpr SceneObj Cutscene_FMV_Xeno = {.show = xenoShow, .hide = nothing, .update = nothing, .draw = nothing};
WENDLE_SCENE(Cutscene_FMV_Xeno)
constexpr SceneObj Cutscene_FMV_bearship_appear = {
    .show = bearshipShow, .hide = bearshipHide, .update = bearshipUpdate, .draw = nothing};
WENDLE_SCENE(Cutscene_FMV_bearship_appear)

void moduleInit() { state = {}; }
WENDLE_MODULE(610, scenes_cutscene_fmv, moduleInit)
WENDLE_MODULE_STATE(scenes_cutscene_fmv, state)

}  // namespace scenes::cutscene_fmv
