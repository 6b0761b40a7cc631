/*
 * Shows the chosen desktop picture on BG3 and disturbs it with a rolling band and random line
 * jitter. Set-up picks the picture from the save data and installs hdmaRequest as the
 * vertical-blank hook; each update then edits the table of line offsets that the hook sends.
 * Cycling to the next picture changes the saved number first, because the logo's colours are
 * looked up from it. Resuming runs the whole set-up again.
 */
#include "systems/visuals/vis_pda.h"

#include "drune/audio/sounds.h"
#include "drune/scenes.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "savedata.h"
#include "systems/visuals/framework.h"

namespace systems::visuals::vis_pda {

State state;

// Indexed by the saved number, as is the colour table below, so a picture's position must be the
// same in both.
constexpr uint16_t pdaBackgrounds[kPictureCount] = {86, 87, 88, 91, 89, 90, 92};
constexpr uint16_t daviVuLogoColors[kPictureCount][2] = {
    {0x50DB, 0x4494}, {0x7B98, 0x7F13}, {0x7F68, 0x7EA0}, {0x7F68, 0x7EA0},
    {0x3148, 0x5A2C}, {0x3148, 0x5A2C}, {0x359F, 0x4EBF},
};

namespace {

namespace engine = drune::systems;
namespace pm = korri::kit::pal_manager;

// Priority 3, character block 0, screen block 30, 512 x 256.
constexpr uint16_t kBg3Control = 3 | 0 << 2 | 30 << 8 | 1 << 14;
// At the first position, -10, the band ends at -6, so it starts wholly above the screen and rolls
// in.
constexpr int32_t kBandHalf = 4;
constexpr int32_t kFirstLine = -10, kLastLine = 190;

void setUp(engine::System* sys) {
    sys->order = 190;
    sys->flags &= static_cast<uint8_t>(~engine::sfPausable);
    korri::reg16(hw::reg::BG3CNT) = kBg3Control;
    const uint8_t saved = savedata::sav.pdaBackground;
    // A saved number out of range leaves chosenBg as it was, 86 on a fresh state.
    if (saved < kPictureCount) state.chosenBg = pdaBackgrounds[saved];
    loadBackground(3, state.chosenBg);
    // A count of 0 makes the next update refill the whole table instead of adjusting old contents.
    // The band's position is not reset.
    state.n = 0;
    korri::reg16(hw::reg::BG3HOFS) = kClearOffset;
    korri::reg16(hw::reg::BG3VOFS) = kVerticalOffset;
    drune::scenes::display |= kShowBg3;
    drune::systems::visuals::state.vblank = hdmaRequest;
}

void update(engine::System*) {
    const int lo = static_cast<int>(clampTo(state.posY - kBandHalf, 0, kTableLines - 1));
    const int hi = static_cast<int>(clampTo(state.posY + kBandHalf, 0, kTableLines - 1));
    uint16_t* t = currentTable();
    // Seven updates out of eight nudge single lines at the band's edges by 3, the difference
    // between the two offsets, so jitter already in the table remains. The eighth refills all
    // lines and wipes it.
    if (state.n % 8 != 0) {
        if (lo > 0) t[lo - 1] = static_cast<uint16_t>(t[lo - 1] + 3);
        t[hi] = static_cast<uint16_t>(t[hi] - 3);
        // The count ranges from -50 to 10, and the loop runs only for positive values, so jitter
        // comes in occasional bursts of 1 to 10 lines, each moved by -3 to 3 pixels.
        const int32_t k = korri::utils::randomBelow(61) - 50;
        for (int32_t i = 0; i < k; ++i) {
            const int32_t line = korri::utils::randomBelow(kTableLines);
            t[line] = static_cast<uint16_t>(t[line] + korri::utils::randomBelow(7) - 3);
        }
    } else {
        fillBand(t, 0, lo, kClearOffset);
        fillBand(t, lo, hi, kBandOffset);
        fillBand(t, hi, kTableLines, kClearOffset);
    }
    if (++state.posY > kLastLine) state.posY = kFirstLine;
    ++state.n;
}

void suspend(engine::System*) { releaseHooks(hdmaRequest, false); }
void resume(engine::System* sys) { setUp(sys); }
void close(engine::System* sys) { closeVisual(sys, state.vis_pda_sys, hdmaRequest, false); }
const char* getName() { return "vis_pda_sys"; }

}  // namespace

// The saved picture's entry; a saved number out of range reads as the picture
// shown now (rather than an entry past the table's end).
int pictureIndex() {
    const uint8_t saved = savedata::sav.pdaBackground;
    if (saved < kPictureCount) return saved;
    for (int i = 0; i < kPictureCount; ++i)
        if (pdaBackgrounds[i] == state.chosenBg) return i;
    return 0;
}

const engine::SystemProcs vis_pda_sys_Procs = {
    .draw = nullptr, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void hdmaRequest() { requestTable(hw::reg::BG3HOFS, hw::reg::BG3VOFS, kVerticalOffset, false); }

void applyDaviVuLogoColor() {
    const korri::graphics::PalUsage usage =
        korri::graphics::palUsages[korri::graphics::staticGfxData[korri::graphics::gfxPdaLogo].paletteId];
    if (korri::graphics::palUsers(usage) == 0) return;  // the logo is not up: its bank is someone else's
    const int entry = pictureIndex();
    const int first = 16 * korri::graphics::palBank(usage);
    // Both the colour buffer and palette memory are written, so the two agree at once. In bank 3,
    // for instance, these are entries 62 and 63.
    for (int i = 0; i < 2; ++i) {
        pm::colorBuf[pm::kObjPalBase + first + 14 + i] = daviVuLogoColors[entry][i];
        korriMem()->objPalMem[first + 14 + i] = daviVuLogoColors[entry][i];
    }
}

void applyNewBackground() {
    drune::audio::playSound(168, 1024, 256, 128);
    uint8_t& saved = savedata::sav.pdaBackground;
    saved = static_cast<uint8_t>(saved + 1);
    // A saved 2 becomes 3 and shows picture 91; 6 becomes 7 and returns to the first. A number
    // already out of range is brought back to 0 here too.
    if (saved > kPictureCount - 1) {
        saved = 0;
        state.chosenBg = pdaBackgrounds[0];
    } else {
        state.chosenBg = pdaBackgrounds[saved];
    }
    // BG3 is hidden in the register while its picture is replaced; scenes::display keeps its bit.
    korri::reg16(hw::reg::DISPCNT) = static_cast<uint16_t>(korri::reg16(hw::reg::DISPCNT) & ~kShowBg3);
    const uint16_t backdrop = korriBgPalData[state.chosenBg][1];
    pm::colorBuf[0] = backdrop;
    korriMem()->bgPalMem[0] = backdrop;
    applyDaviVuLogoColor();
    loadBackground(3, state.chosenBg);
    korri::reg16(hw::reg::BG3HOFS) = kClearOffset;
    korri::reg16(hw::reg::BG3VOFS) = kVerticalOffset;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(720, systems_visuals_vis_pda, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_pda, state)

void open() { state.vis_pda_sys = openVisual(&vis_pda_sys_Procs, setUp); }

}  // namespace systems::visuals::vis_pda

void openVis_pda_sys() { systems::visuals::vis_pda::open(); }
