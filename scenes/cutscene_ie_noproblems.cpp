/*
 * Shows two ships hovering over racing speedlines while a script moves the camera between them and
 * runs their talk. show places the ships and loads their tiles before it starts the script, which
 * shifts one ship away from its place and later eases it back. update scrolls the background and
 * recopies a ship's tiles when its frame changes; draw alternates the flames and puts the ships
 * over them. The background's scroll is independent of the camera.
 */
#include "scenes/cutscene_ie_noproblems.h"

#include <algorithm>

#include "drune/audio.h"
#include "drune/easelut.h"
#include "drune/systems/camera.h"
#include "drune/translations/translations.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/modules.h"
#include "output/scenes/switches.h"
#include "scenes/iecutscene.h"
#include "systems/cutscene.h"

namespace scenes::cutscene_ie_noproblems {

constinit State state;

const Vec2i rudodirAfterburnerOffsets1[8] = {{-48, 2}, {-48, 1}, {-48, 1}, {-48, 2},
                                             {-48, 3}, {-48, 4}, {-48, 5}, {-48, 4}};
const Vec2i rudodirAfterburnerOffsets2[8] = {{-22, 24}, {-22, 25}, {-22, 24}, {-22, 23},
                                             {-22, 22}, {-22, 21}, {-22, 20}, {-22, 21}};
const Vec2i deduverAfterburnerOffsets[9] = {{-33, 46}, {-33, 47}, {-33, 48}, {-33, 48}, {-33, 48},
                                            {-33, 48}, {-33, 47}, {-33, 46}, {-33, 45}};

// Quadratic ease in two halves, cut towards zero at the end. For a change of 900 over 200 steps,
// step 50 gives 450 * 0.25 = 112, step 100 gives 450 and step 200 exactly 900. steps must not be
// 0.
int32_t inOutQuad(int32_t step, int32_t change, int32_t steps) {
    const double t = 2.0 * step / steps;
    if (t < 1) return static_cast<int32_t>(change / 2.0 * t * t);
    const double u = t - 1;
    return static_cast<int32_t>(-change / 2.0 * (u * (u - 2) - 1));
}

namespace {

namespace camera = drune::systems::camera;
namespace ie = scenes::iecutscene;
using drune::anims::AnimData;

constexpr Vec2i kRudodirStart = {180, 10}, kDeduverStart = {-20, 20};
constexpr int32_t kEaseSteps = 200;
constexpr Vec2i kEaseTo = {900, -300};
constexpr Vec2i kDriftPerFrame = {80, -40};

// The friend's ship: graphic 522 at (0, 0), 523 at (64, 0), 521 at (24, 64);
// one run of 128 tiles (521 at +0, 522 at +32, 523 at +96).
struct PieceAt {
    uint16_t graphic;
    int tileOffset;
    Vec2i at;
};
constexpr PieceAt kRudodirPieces[] = {{522, 32, {0, 0}}, {523, 96, {64, 0}}, {521, 0, {24, 64}}};
constexpr int kRudodirTiles = 128;
// The hero's ship: four 64 x 64 pieces in one run of 256 tiles.
constexpr PieceAt kDeduverPieces[] = {{520, 192, {0, 0}}, {519, 128, {64, 0}}, {518, 64, {16, 64}}, {517, 0, {80, 64}}};
// Four pieces of 64 tiles, stored in the reverse of the order in which they are listed.
constexpr int kDeduverTiles = 256;
constexpr uint16_t kBurner = 524;
constexpr int kBurnerFrameTiles = 64;

// Their hovering: eight frames for the friend's ship, nine for the hero's.
constexpr uint32_t kRudodirFrames[] = {0 | 5u << 16, 1 | 5u << 16, 2 | 5u << 16, 3 | 5u << 16,
                                       4 | 5u << 16, 5 | 5u << 16, 6 | 5u << 16, 7 | 5u << 16};
constexpr AnimData kRudodirHover = {kRudodirFrames, 8, true};
constexpr uint32_t kDeduverFrames[] = {0 | 4u << 16, 1 | 4u << 16, 2 | 4u << 16, 3 | 4u << 16, 4 | 4u << 16,
                                       5 | 4u << 16, 6 | 4u << 16, 7 | 4u << 16, 8 | 4u << 16};
constexpr AnimData kDeduverHover = {kDeduverFrames, 9, true};

constexpr uint8_t kDeduverAvatar = 1, kRudodirAvatar = 26, kRudodirWorriedAvatar = 28;

Vec2i px(Vec2i p) { return {p.x >> 8, p.y >> 8}; }

template <size_t N>
void copyShip(const Ship& s, const PieceAt (&pieces)[N]) {
    // Writes over the same tile run for each new frame, so the sprites' tile numbers stay valid.
    for (const PieceAt& p : pieces) ie::copyFrame(s.tiles + p.tileOffset, p.graphic, ie::frameOf(s.anim));
}

template <size_t N>
void drawShip(const Ship& s, const PieceAt (&pieces)[N], int bank, int tailBank) {
    const Vec2i at = px(s.pos);
    for (const PieceAt& p : pieces) {
        // Graphic 523 has a palette of its own. The hero's ship has no such piece, so its second
        // bank is not used.
        const int b = p.graphic == 523 ? tailBank : bank;
        ie::putSprite({p.graphic, s.tiles + p.tileOffset, b, 1}, at.x + p.at.x - camera::cameraOffset.x,
                      at.y + p.at.y - camera::cameraOffset.y);
    }
}

// The offset counts from the ship's top left, and frame picks one of the four 64-tile blocks that
// show copied.
void burner(Vec2i shipTopLeft, Vec2i offset, int frame) {
    ie::putSprite({kBurner, state.burnerTiles + frame * kBurnerFrameTiles, state.burnerBank, 1},
                  shipTopLeft.x + offset.x - camera::cameraOffset.x, shipTopLeft.y + offset.y - camera::cameraOffset.y);
}

}  // namespace

void Script_Ie_No_Problems(drune::lib::lcoro::Coro&) {
    drune::audio::setMusicFade(1, 0);
    // Added to the place show has set, so show has to run first.
    state.rudodir.pos.x += cropDisplacement.x * 256;
    state.rudodir.pos.y += cropDisplacement.y * 256;
    // Kept as the fixed starting point of the way back.
    const Vec2i displaced = state.rudodir.pos;
    camera::instantLookAt(-214, 170);
    ie::fadeIn(4);
    ie::wait(60);
    camera::lookAt(kDeduverStart.x + 60, kDeduverStart.y + 64, 2, true);
    ie::wait(90);
    ie::wait(30);
    ie::say(kDeduverAvatar, txtdeduver_areyousurenobodysawusinthecorechamber);
    // Aims at the ship's undisplaced place, so the view is already where the ship is heading.
    camera::lookAt(kRudodirStart.x + 30, kRudodirStart.y + 42, 2, true);
    for (int k = 1; k <= 52; ++k) {
        // The index rises by 20 a frame; the last, 20 * 52 = 1040, is held at 1024. The shift
        // leaves e as a fraction in 1/256.
        const int32_t e = drune::utils::lutEaseInOutQuad[std::min(20 * k, 1024)] >> 8;
        // Worked out afresh from the starting point, so no rounding error builds up. When e is 256
        // the whole displacement is undone and the ship is back where show put it.
        state.rudodir.pos = {displaced.x - cropDisplacement.x * e, displaced.y - cropDisplacement.y * e};
        systems::cutscene::yieldSafe();
    }
    ie::say(kRudodirAvatar, txtrudodir_ohnoproblems);
    ie::wait(60);
    ie::say(kRudodirWorriedAvatar, txtrudodir_imeanohnoproblems);
    drune::audio::playSong(drune::audio::bgmIntro, 5, 256);
    ie::wait(40);
    // The dialogue closes before the fade begins.
    ie::closeDialogue();
    ie::fadeOut(10);
    ie::wait(24);
    nextSceneAfterIeNoProblems();
}

namespace {

void show() {
    state = {};
    ie::loadLayer(3, ie::bgControl(28, 1, 3), korri::backgrounds::bgSpeedlines);
    ie::clearCharBlock(2);
    ie::setDisplay(ie::kShowBg3 | ie::kShowSprites);

    state.rudodir.pos = {kRudodirStart.x * 256, kRudodirStart.y * 256};
    state.deduver.pos = {kDeduverStart.x * 256, kDeduverStart.y * 256};
    drune::anims::restart(state.rudodir.anim, &kRudodirHover);
    drune::anims::restart(state.deduver.anim, &kDeduverHover);
    state.rudodir.tiles = ie::takeTiles(kRudodirTiles);
    state.deduver.tiles = ie::takeTiles(kDeduverTiles);
    // All four flame frames stay loaded, so draw switches between them without copying.
    state.burnerTiles = ie::takeTiles(4 * kBurnerFrameTiles);
    copyShip(state.rudodir, kRudodirPieces);
    copyShip(state.deduver, kDeduverPieces);
    for (int f = 0; f < 4; ++f) ie::copyFrame(state.burnerTiles + f * kBurnerFrameTiles, kBurner, f);
    state.rudodirBank = ie::takePalette(522);
    // The tail piece's separate palette, released separately in hide.
    state.rudodirTailBank = ie::takePalette(523);
    state.deduverBank = ie::takePalette(520);
    state.burnerBank = ie::takePalette(kBurner);

    ie::startScript(Script_Ie_No_Problems);
}

void hide() {
    // The tile numbers are read from state, so the clearing comes last.
    ie::freeTiles(state.rudodir.tiles);
    ie::freeTiles(state.deduver.tiles);
    ie::freeTiles(state.burnerTiles);
    for (uint16_t g : {uint16_t{522}, uint16_t{523}, uint16_t{520}, kBurner}) ie::releasePalette(g);
    ie::finish();
    state = {};
}

void update() {
    State& s = state;
    s.drift.x += kDriftPerFrame.x;
    s.drift.y += kDriftPerFrame.y;
    // After 200 steps the ease stays at (900, -300) and only the steady drift is left.
    if (s.easeStep < kEaseSteps) {
        ++s.easeStep;
        s.ease = {inOutQuad(s.easeStep, kEaseTo.x, kEaseSteps), inOutQuad(s.easeStep, kEaseTo.y, kEaseSteps)};
    }
    // At update 200 this is (900 + 16000) / 4 = 4225 across and (-300 - 8000) / 4 = -2075 down.
    // The narrowing to 16 bits wraps by 65536, a multiple of the layer's size, so the picture does
    // not jump.
    s.bg3 = {static_cast<int16_t>((s.ease.x + s.drift.x) / 4), static_cast<int16_t>((s.ease.y + s.drift.y) / 4)};
    if (ie::advance(s.rudodir.anim)) copyShip(s.rudodir, kRudodirPieces);
    if (ie::advance(s.deduver.anim)) copyShip(s.deduver, kDeduverPieces);
    ++s.frames;
}

void draw() {
    const State& s = state;
    ie::setOffset(3, s.bg3.x, s.bg3.y);
    // The flames first, so that the ships stand in front of them.
    const Vec2i rudo = px(s.rudodir.pos), dedu = px(s.deduver.pos);
    const int rn = ie::frameOf(s.rudodir.anim), dn = ie::frameOf(s.deduver.anim);
    // Bit 1 of the frame count swaps each flame between its two pictures: 2 and 3 for the friend's
    // ship, 0 and 1 for the hero's.
    const int rudoFlame = s.frames & 2 ? 3 : 2, deduFlame = s.frames & 2 ? 1 : 0;
    // Odd frames light only the friend's first nozzle, even ones his second and the hero's. Over
    // frames 0 to 3 the friend's flame goes second, first, second, first, with picture 2 twice and
    // then picture 3 twice.
    if (s.frames & 1) {
        burner(rudo, rudodirAfterburnerOffsets1[rn % 8], rudoFlame);
    } else {
        // The modulo keeps the frame within the table's nine entries.
        const Vec2i d = deduverAfterburnerOffsets[dn % 9];
        burner(dedu, {d.x - 2, d.y - 1}, deduFlame);
        burner(rudo, rudodirAfterburnerOffsets2[rn % 8], rudoFlame);
    }
    drawShip(s.rudodir, kRudodirPieces, s.rudodirBank, s.rudodirTailBank);
    drawShip(s.deduver, kDeduverPieces, s.deduverBank, s.deduverBank);
}

}  // namespace

constexpr drune::scenes::SceneObj Cutscene_IE_No_Problems = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(Cutscene_IE_No_Problems)

void moduleInit() { state = {}; }
WENDLE_MODULE(611, scenes_cutscene_ie_noproblems, moduleInit)
WENDLE_MODULE_STATE(scenes_cutscene_ie_noproblems, state)

}  // namespace scenes::cutscene_ie_noproblems
