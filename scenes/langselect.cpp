#include "scenes/langselect.h"

#include "drune/audio/songs.h"
#include "scenes/plainscreen.h"

namespace scenes::langselect {

namespace {
constexpr plainscreen::Look kLook = {0x1A8A, 0x7FFF, 0x03E0, 12};  // green, white band in the middle

void show() {
    drune::audio::playSong(drune::audio::bgmTitle, 5, 256);
    plainscreen::show(kLook, "LangSelect");
}
void hide() {}
void update() {}
void draw() { plainscreen::draw(); }
}  // namespace

constexpr drune::scenes::SceneObj LangSelect = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(LangSelect)

}  // namespace scenes::langselect
