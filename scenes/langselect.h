// The language select: the eight languages, each written in its own
// language, over a quiet moving pattern. The first start on a machine whose
// storefront language the game does not know opens it; the choice is stored
// in the options and the title follows. A choice that could not be stored
// is said under the rows, in the language chosen; the next confirm goes on.
#pragma once

#include <cstdint>
#include <memory>

#include "drune/scenes.h"
#include "korri/kit/oam.h"
#include "korri/tte/context.h"
#include "scenes/newtitle.h"

namespace scenes::langselect {

extern const drune::scenes::SceneObj LangSelect;

inline constexpr int kRowCount = 8;

// The scene's record (allocated by show, released by hide).
struct LangSelectVars {
    bool cursorShown = false;
    OBJ_ATTR cursor{};
    bool cursorDouble = false;  // never set here
    int64_t selected = 0;       // row 0..7, in the menus' order of the languages
    uint16_t frameCounter = 0;
    bool inputEnabled = false;
    bool notSaved = false;      // the choice could not be saved: a line says so until the next confirm
    TTC text{};                 // the rows' text layer on background 0
};

struct State {
    std::unique_ptr<LangSelectVars> vars;
    const drune::scenes::SceneObj* langSelectNextScene = &scenes::newtitle::NewTitle;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& vars = state.vars;
inline constexpr auto& langSelectNextScene = state.langSelectNextScene;

// The language's name in its own language, as a row shows it.
const char* rowText(int row);
// Width of a row's text in pixels.
int rowWidth(int row);

void moduleInit();

}  // namespace scenes::langselect
