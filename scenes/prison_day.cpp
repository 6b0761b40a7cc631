/*
 * Shows a timed card with the number of the prison day and updates the save record on the way in.
 * show writes the day's progress first, then loads the picture, builds the caption from the stored
 * day and fades in. update counts the shared timer down, starts the fade-out near the end and
 * leaves the scene at zero, while draw keeps the scroll and label in place. The label lives in the
 * module's state and is given back by hide.
 */
#include "scenes/prison_day.h"

#include "drune/audio.h"
#include "drune/fonts.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "objresources.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scripts/lunarpenscripts.h"
#include "scripts/steps.h"
#include "systems/player.h"
#include "systems/visuals/framework.h"
#include "textids.h"

namespace scenes::prison_day {

constinit State state;

namespace {

namespace fader = drune::systems::fader;
namespace labels = drune::labels;
namespace pals = korri::kit::pal_manager;

constexpr uint8_t kArabic = 6;
constexpr uint32_t kShipPoint = 289;
constexpr int32_t kCellArrival = 276;
constexpr uint8_t kPrisonOutfit = 17;
constexpr uint8_t kMorningOver = 1u << 1;  // prisonDayFlags: the cell door leads out

constexpr uint16_t kCardControl = 0x1E08;  // priority 0, character block 2, 16 colours, screen block 30
constexpr uint16_t kDisplay = 0x0800 | 0x1000 | 0x0040;  // BG3, sprites, 1D sprite tiles
// Negative scroll moves the picture 40 pixels right and 10 down; draw casts the values to the
// registers' unsigned 16 bits, where -40 becomes 0xFFD8.
constexpr int16_t kScrollX = -40, kScrollY = -10;
constexpr int32_t kFadeSpeed = 25;

constexpr drune::audio::Sfx kClank = 45, kShine = 82;
constexpr int32_t kClankRate = 768, kShineRate = 1280;

// The label: 20 sprites of 8 x 16 centred on x 159, with the card's own
// colours 1 (ink) and 2 (shadow).
constexpr int32_t kLabelX = 159, kLabelY = 79;
constexpr uint16_t kLabelSize = 8;
constexpr int kLabelSprites = 20;
constexpr unsigned kInk = 1, kShadow = 2;

void show() {
    utils::deallocAllObjTilesAndPalettes();
    state.hasShownDay = true;
    drune::audio::playJingle(drune::audio::bgmPrisonDay, drune::audio::kSoundGroup);

    savedata::SaveRecord& sav = savedata::sav;
    sav.shipPoint = kShipPoint;
    systems::player::setSavePoint(kCellArrival);
    // Day 0 becomes day 1 and puts on the prison outfit. A record already at day 1 is left as it
    // is, and from day 2 on the morning flag is added while the other flags stay. The day number
    // itself is not advanced here beyond the first step.
    if (sav.prisonDay == 0) {
        sav.playerPalette = kPrisonOutfit;
        sav.prisonDay = 1;
    } else if (sav.prisonDay != 1) {
        sav.prisonDayFlags = static_cast<uint8_t>(sav.prisonDayFlags | kMorningOver);
    }
    scripts::lunarpenscripts::updateDaBombState();

    korri::reg16(hw::reg::BG3CNT) = kCardControl;
    systems::visuals::loadBackground(3, korri::backgrounds::bgPrisonday);

    drune::audio::playSound(kClank, kClankRate);
    drune::audio::playSound(kShine, kShineRate);

    state.timer = kCardFrames;
    // Sprites use their own palette half, so the card's first 16 colours are copied there to let
    // the label use ink 1 and shadow 2. This has to follow loadBackground.
    for (int i = 0; i < 16; ++i) pals::colorBuf[pals::kObjPalBase + i] = pals::colorBuf[i];

    const uint8_t language = getLanguage();
    // Runs after the day was updated above, so the first card reads day 1, not 0. A caption that
    // is too long is logged and still shown, cut to fit.
    if (formatCaption(state.caption, sav.prisonDay, language))
        korri::logf("The caption of day %d is longer than the card's %d bytes; it was cut.",
                    static_cast<int>(sav.prisonDay), kCaptionBytes);
    labels::init(&state.label, kLabelX, kLabelY, kLabelSize, kLabelSprites, state.caption, &DialogueFont, kInk,
                 kShadow, 0, language == kArabic);
    labels::render(&state.label);
    labels::alignCenter(&state.label, kLabelX);

    drune::scenes::display = kDisplay;
    // Clears blend settings an earlier scene may have left before the fade-in starts.
    korri::reg16(hw::reg::BLDCNT) = 0;
    korri::reg16(hw::reg::BLDY) = 0;
    fader::fadeIn(kFadeSpeed, false);
}

void hide() { labels::destroy(&state.label); }

// The fade-out is started by an exact match, so it begins once, on the frame the timer reaches
// kFadeFrames; kCardFrames has to be larger for that to happen. After that the timer runs on to
// zero before the scene changes.
void update() {
    --state.timer;
    if (state.timer == kFadeFrames) fader::fadeOut(kFadeSpeed, 0, false);
    if (state.timer > 0) return;
    // The card can run inside another scene or on its own. As a subscene it hands control back to
    // the scene beneath; otherwise it picks the next scene itself.
    if (drune::scenes::status == drune::scenes::ssSubscene || drune::scenes::status == drune::scenes::ssEndSubscene)
        drune::scenes::endSubscene();
    else
        nextSceneAfterPrisonDay();
}

void draw() {
    korri::reg16(hw::reg::BG3HOFS) = static_cast<uint16_t>(kScrollX);
    korri::reg16(hw::reg::BG3VOFS) = static_cast<uint16_t>(kScrollY);
    labels::draw(&state.label);
}

}  // namespace

// Returns true when the text had to be cut to kCaptionBytes. Day and language come in as
// arguments, so the result does not depend on the save record, and the array reference holds
// callers to a buffer of exactly that size.
bool formatCaption(char (&out)[kCaptionBytes], uint16_t day, uint8_t language) {
    const bool cut = scripts::steps::formatLine(out, kCaptionBytes, drune::translations::getText(txtPrisonDay, language),
                                                static_cast<int>(day));
    return cut;
}

constexpr drune::scenes::SceneObj PrisonDay = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(PrisonDay)

void moduleInit() { state = {}; }
WENDLE_MODULE(612, scenes_prison_day, moduleInit)
WENDLE_MODULE_STATE(scenes_prison_day, state)

}  // namespace scenes::prison_day
