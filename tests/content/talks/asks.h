// What a record asks of the story, made true in a save record: the census
// reads each record's conditions as its level description writes them (its
// guard, an interactable's "when": levelchecks::LevelCheck::entityConds) and
// sets the save's words so that they hold before the level is entered, as
// the story would have them when a player meets the thing and talks to it.
//
// The words it sets are the save's own: quest(N), active(N), has(N),
// friend(N), mission, flag(word, bit) and a save word compared with a number
// (outpostStage > 11, prisonDay == 2) or masked with a number (prisonDay & 2).
// `!`, `&&`, `||` and parentheses are
// followed (of an `||`, the first way that can be made true). A condition
// over anything else (the player's place, a live actor, arithmetic on a
// word) cannot be made from the save: the answer says which term.
#pragma once

#include <string>

#include "savedata.h"

namespace talks {

struct Asked {
    bool ok = true;
    std::string set;    // what was changed, "quest(76)" or "echelonFlags bit 3 clear"; empty: it held already
    std::string error;  // the term that cannot be made, when !ok
};

// Makes `condition` hold in `record`, changing as little as it can; an empty
// condition asks nothing.
Asked makeHold(const std::string& condition, savedata::SaveRecord& record);

}  // namespace talks
