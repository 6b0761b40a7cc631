#include "main.h"

#include <string>

#include "configprocs.h"
#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "drune/systems/visuals.h"
#include "drune/utils.h"
#include "gameinput.h"
#include "gameinput_file.h"
#include "korri/bios.h"
#include "korri/block.h"
#include "korri/input.h"
#include "korri/irq.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scenes/langselect.h"
#include "scenes/newtitle.h"
#include "scenes/savefolderinuse.h"
#include "scenes/storykeptaside.h"
#include "scenes/unlockgbp.h"
#include "systems/delaydraw.h"
#include "systems/uibuttons.h"
#include "toasts.h"

void korriUpdate() {
    korri::utils::prngStep();
    korri::input::readKeys();
    korri::input::updateRepeater();
    gameinput::updateGameInput();
    drune::scenes::updateScene();
    drune::audio::updateAudio();
    configprocs::detectConfigChanges();
    drune::utils::checkSoftResetKeyCombo();
    savedata::checkDumpSaveKeyCombo();
    drune::scenes::canRedrawScene = true;
    VBlankIntrWait();
    drune::audio::clearInactiveSoundInstances();
}

namespace wendle {

constinit MainState state;

namespace {
struct LanguageName {
    std::string_view name;
    uint8_t id;
};
constexpr LanguageName kStorefrontLanguages[] = {
    {"english", 0}, {"french", 1},    {"spanish", 2}, {"latam", 2},  {"japanese", 3},
    {"schinese", 4}, {"brazilian", 5}, {"arabic", 6},  {"german", 7},
};

std::string storefrontLanguage() {
    auto fn = korriMem()->services.getSteamLanguage;
    if (!fn) return {};
    return korri::platform::takeString(fn());
}

// The options in the storefront's language, saved: fresh ones, or those an
// "options.ini" without a language gave; without a language the game knows,
// the language select follows. A copy that may not write the save folder
// saves nothing. A choice that could not be saved is told on the title.
void chooseLanguage(bool mayWrite) {
    if (!savedata::validateOptions()) savedata::resetOptions();
    const std::string name = storefrontLanguage();
    const int id = storefrontLanguageId(name);
    if (id >= 0) {
        setLanguage(static_cast<uint8_t>(id));
        if (mayWrite && !savedata::saveOptions()) toasts::showLanguageNotSavedToast();
    } else {
        unknownLanguage = true;
        korriMem()->services.log("%s%s%s", "Unknown language '", name.c_str(), "'");
    }
}

const drune::scenes::SceneObj* usualFirstScene() {
    using namespace scenes;
    if (unknownLanguage) return &langselect::LangSelect;
    if (savedata::rumbleScreenFlag() && !unlockgbp::gbpUnlockAlreadyRun) {
        unlockgbp::gbpSkipWarning = true;
        return &unlockgbp::UnlockGBP;
    }
    return &newtitle::NewTitle;
}

// kept: what became of the save file when it could not be used as found
// (notDue when it was used); a page then says so, in the player's language:
// after the language select when the game does not know it yet.
const drune::scenes::SceneObj* firstScene(const filebackup::Kept& kept) {
    using namespace scenes;
    if (korri::platform::saveFolderInUse()) return &savefolderinuse::SaveFolderInUse;
    if (korriMem()->reg16(hw::reg::MISSION_RETURN) != 0) return &newtitle::NewTitle;
    const drune::scenes::SceneObj* next = usualFirstScene();
    if (kept.fate == filebackup::Kept::Fate::notDue) return next;
    if (storykeptaside::toldSinceStart(savedata::filePath(), kept)) {
        korri::log("The save file " + savedata::filePath() +
                   " could not be used as it was; the page told it already since the game started.");
        return next;
    }
    if (next == &langselect::LangSelect) {
        storykeptaside::tell(savedata::filePath(), kept, &newtitle::NewTitle);
        langselect::langSelectNextScene = &storykeptaside::StoryKeptAside;
        return next;
    }
    storykeptaside::tell(savedata::filePath(), kept, next);
    return &storykeptaside::StoryKeptAside;
}
}  // namespace

int storefrontLanguageId(std::string_view name) {
    for (const auto& entry : kStorefrontLanguages)
        if (entry.name == name) return entry.id;
    return -1;
}

void reportFatal(std::string_view message) {
    const std::string text = "main(30, 11) `false` " + std::string(message);
    korriPanic(text.c_str(), nullptr);
}

void onVBlank() {
    hw::SharedHardwareBlock* mem = korriMem();
    hw::DmaChannel& dma3 = mem->dma(3);
    dma3.control = 0;
    if (mem->services.stopDma) mem->services.stopDma(&dma3);
    if (inVBlank) return;
    inVBlank = true;
    if (auto* hook = drune::systems::visuals::state.vblank) hook();
    if (customVBlank) customVBlank();
    // Once a soft reset is requested the module is about to be reloaded: the
    // blanked display and the state kept in the palette stay as they are.
    if (drune::scenes::canRedrawScene && !mem->softResetRequest) {
        drune::scenes::canRedrawScene = false;
        drune::scenes::drawScene();
        if (customPaletteCopier)
            customPaletteCopier();
        else
            korri::utils::memcpy32(mem->bgPalMem, korri::kit::pal_manager::colorBuf,
                                   korri::kit::pal_manager::kColorCount / 2);
        drune::objs::oamUpdate();
    }
    mem->reg16(hw::reg::IME) = 1;
    savedata::incPlaytime();
    inVBlank = false;
}

void boot() {
    hw::SharedHardwareBlock* mem = korriMem();
    wasSoftReset = mem->reg16(hw::reg::WAITCNT) != 0;
    drune::utils::resetRegistersAndVram();
    mem->reg16(hw::reg::WAITCNT) = 0x4014;

    openDelayDrawSys();
    openUibuttonsSys();
    openFaderSys();
    openRumblerSys(scenes::unlockgbp::gbpDetected);

    // Another running copy of the game holds the save folder: this one reads
    // the player's options for the language of its page, writes nothing,
    // says why and ends.
    const bool mayWrite = !korri::platform::saveFolderInUse();
    if (!mayWrite)
        korri::log("The save folder is in use by another copy of the game: this copy shows why and closes.");
    savedata::readSaveFile();
    // An image the game cannot use as it found it is kept aside at once,
    // before the options may write it again, and the page says where.
    const filebackup::Kept kept = mayWrite ? savedata::keepImage() : filebackup::Kept{};
    savedata::loadOptions();
    if (!savedata::hasLanguage()) chooseLanguage(mayWrite);
    gameinput::loadGameInputConfig();
    configprocs::applyInitialOptions(wasSoftReset);
    drune::scenes::setScene(firstScene(kept));
    drune::audio::initAudio();
    korri::irq::enable(korri::irq::iiVBlank);
    korri::irq::put(korri::irq::iiVBlank, onVBlank);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(500, main, moduleInit)
WENDLE_MODULE_STATE(main, state)

}  // namespace wendle
