/*
 * Builds placeholder scenes from one macro: show hands plainscreen the common look and a name,
 * draw passes on to plainscreen, and hide and update are empty.
 */
#include "scenes/standins.h"

#include "scenes/plainscreen.h"

namespace scenes::standins {

namespace {
constexpr plainscreen::Look kLook = {0x2108, 0x4E73, 0x6318, 10};  // dark grey, grey band

void nothing() {}
void draw() { plainscreen::draw(); }
}  // namespace

// One stand-in: its show writes its name.
#define STANDIN_SCENE(Name)                                                   \
    namespace {                                                               \
    void show##Name() { plainscreen::show(kLook, #Name); }                    \
    }                                                                         \
    constexpr drune::scenes::SceneObj Name = {                                \
        .show = show##Name, .hide = nothing, .update = nothing, .draw = draw};

// The argument serves three times: in showStringCheck, as the table StringCheck, and as the text
// given to plainscreen.
STANDIN_SCENE(StringCheck)
WENDLE_SCENE(StringCheck)

}  // namespace scenes::standins
