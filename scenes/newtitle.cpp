#include "scenes/newtitle.h"

#include "drune/audio/songs.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "scenes/plainscreen.h"
#include "wendle/utils.h"

namespace scenes::newtitle {

constinit NewTitleState state;

namespace {
constexpr plainscreen::Look kLook = {0x5A86, 0x03FF, 0x7FFF, 4};  // blue, yellow band near the top

void show() {
    const uint16_t mission = utils::getRegister(hw::reg::MISSION_RETURN);
    if (mission != 0) {
        korri::log("Go straight to mission select.");
        selectedMission = mission - 1;
        utils::setRegister(hw::reg::MISSION_RETURN, 0);
    } else {
        korri::log("Normal title screen.");
    }
    drune::audio::playSong(drune::audio::bgmTitle, 5, 256);
    plainscreen::show(kLook, "NewTitle");
}
void hide() {}
void update() {}
void draw() { plainscreen::draw(); }
}  // namespace

constexpr drune::scenes::SceneObj NewTitle = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(NewTitle)

void moduleInit() { state = {}; }
WENDLE_MODULE(600, scenes_newtitle, moduleInit)
WENDLE_MODULE_STATE(scenes_newtitle, state)

}  // namespace scenes::newtitle
