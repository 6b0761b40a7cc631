// The page that tells the player, once at start, that the save file as the
// game found it could not be used as it was (it could not be read, or it held
// damage or had the wrong size), and what became of it as the game kept it:
// the name beside it that now holds it, or, when nothing could be kept, that
// it is left as it is and why (the folder takes no writes; too many
// backups). Once the player confirms (the confirm key's icon shows which),
// the start goes on to the scene it was headed for (the title, after the
// language select on a first start). It comes once a start: a soft reset
// that finds the file as the page told it does not bring it back.
#pragma once

#include <cstdint>
#include <string>

#include "drune/scenes.h"
#include "filebackup.h"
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
    std::string file;      // the save file's path
    filebackup::Kept kept;  // what became of it
    const drune::scenes::SceneObj* next = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;

// What the page tells, and the scene after it.
void tell(std::string file, filebackup::Kept kept, const drune::scenes::SceneObj* next);
// The page was put up since the game started telling the same of the file
// (a soft reset finds the file as the page left it): it comes once a start.
bool toldSinceStart(const std::string& file, const filebackup::Kept& kept);
// What the page told, kept in the block across the soft reset about to come.
void softResetKeepTold();

void moduleInit();

}  // namespace scenes::storykeptaside
