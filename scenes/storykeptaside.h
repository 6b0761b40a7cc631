// The page that tells the player, once at start, that the save file as the
// game found it could not be used as it was (it could not be read, or it held
// damage or had the wrong size), and under which name beside it the file is
// kept; once the player confirms, the start goes on to the scene it was
// headed for (the title, after the language select on a first start).
#pragma once

#include <cstdint>
#include <string>

#include "drune/scenes.h"
#include "scenes/messagepage.h"

namespace scenes::storykeptaside {

extern const drune::scenes::SceneObj StoryKeptAside;

enum Step : uint8_t {
    stStart = 0,    // black: the page is put up
    stShown = 1,    // waiting for confirm or cancel
    stLeaving = 2,  // fading out, then the next scene
};

struct State {
    int64_t timer = 0;  // +1 each update
    Step step = stStart;
    messagepage::Page page = {};
    std::string file;    // the save file's path
    std::string keptAs;  // the path it is kept under
    const drune::scenes::SceneObj* next = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;

// What the page names, and the scene after it.
void tell(std::string file, std::string keptAs, const drune::scenes::SceneObj* next);

void moduleInit();

}  // namespace scenes::storykeptaside
