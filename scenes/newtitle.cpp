#include "scenes/newtitle.h"

#include "drune/audio/songs.h"
#include "korri/platform.h"
#include "scenes/plainscreen.h"
#include "wendle/utils.h"

namespace scenes::newtitle {

int32_t selectedMission = -1;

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

const drune::scenes::SceneObj NewTitle = {show, hide, nullptr, nullptr, update, draw};

void moduleInit() {
    selectedMission = -1;
    drune::scenes::registerScene("NewTitle", &NewTitle);
}

}  // namespace scenes::newtitle
