// The game's module initialisers run from the generated list of every
// WENDLE_MODULE declaration (korri/modules.h): the platform first, then the
// engine, then the game's own modules, scenes and levels; each runs once per
// load, before boot. Nothing relies on the order of static initialisers.
#include "korri/modules.h"
#include "main.h"

namespace wendle {

void runModuleInitialisers() { korri::modules::runAll(); }

}  // namespace wendle
