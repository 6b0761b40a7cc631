// The order in which the game's modules set their starting values: the
// platform first, then the engine, then the game's scenes. Each runs once
// per load, before boot; nothing relies on the order of static initialisers.
#include "drune/audio.h"
#include "drune/labels.h"
#include "drune/lib/lcoro.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/circularwindow.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "drune/systems/sprites.h"
#include "drune/systems/tileengine.h"
#include "drune/systems/transition.h"
#include "korri/graphics/palusage.h"
#include "korri/input.h"
#include "korri/irq.h"
#include "korri/kit/div_lut.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/utils.h"
#include "gameinput.h"
#include "main.h"
#include "savedata.h"
#include "scenes/langselect.h"
#include "scenes/newtitle.h"
#include "scenes/pda/pda.h"
#include "scenes/unlockgbp.h"
#include "systems/actors.h"
#include "systems/cutscene.h"
#include "systems/overlay.h"
#include "systems/overlay/dialogue.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/overlay/popups.h"
#include "systems/overlay_links.h"
#include "systems/playerinput.h"

namespace wendle {
namespace {
using Init = void (*)();
constexpr Init kModuleInitialisers[] = {
    // platform
    korri::irq::moduleInit,
    korri::utils::moduleInit,
    korri::input::moduleInit,
    korri::kit::initSinLut,
    korri::kit::initDivLut,
    korri::kit::pal_manager::moduleInit,
    korri::kit::pal_manager::moduleInitObjPals,
    korri::kit::obj_tile_manager::moduleInit,
    korri::graphics::moduleInit,
    // engine
    drune::objs::moduleInit,
    drune::systems::moduleInit,
    drune::scenes::moduleInit,
    drune::lib::lcoro::moduleInit,
    drune::audio::moduleInit,
    drune::systems::rumbler::moduleInit,
    drune::systems::camera::moduleInit,
    drune::systems::fader::moduleInit,
    drune::systems::circularwindow::moduleInit,
    drune::systems::transition::moduleInit,
    drune::systems::tileengine::moduleInit,
    systems::cutscene::moduleInit,
    drune::systems::sprites::moduleInit,
    systems::actors::moduleInit,
    systems::playerinput::moduleInit,
    drune::labels::moduleInit,
    systems::overlay::overlaycommon::moduleInit,
    systems::overlay::moduleInit,
    systems::overlay::dialogue::moduleInit,
    systems::overlay::popups::moduleInit,
    systems::overlay::links::standin::reset,
    // game
    wendle::moduleInit,
    savedata::moduleInit,
    gameinput::moduleInit,
    scenes::langselect::moduleInit,
    scenes::newtitle::moduleInit,
    scenes::unlockgbp::moduleInit,
    scenes::pda::moduleInit,
};
}  // namespace

void runModuleInitialisers() {
    for (Init init : kModuleInitialisers) init();
}

}  // namespace wendle
