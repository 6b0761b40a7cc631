// The placeholder figure: a plain character that runs whatever script its
// entity record hands it. The entity's procedure is not a spawn guard but a
// script getter, asked once when the figure is made; the figure always spawns.
#pragma once

#include "actors/npcs/npc.h"
#include "drune/lib/lcoro.h"

namespace actors::npcs {

extern const ActorImpl MrPlaceholderImpl;

// What a placeholder's entity procedure is: it answers the script starter
// the figure runs when talked to (none: the empty script below).
using ScriptGetter = Starter (*)();

// The script of a placeholder that was handed none: it ends at once.
void MrPlaceholderNoScript(drune::lib::lcoro::Coro& coro);

}  // namespace actors::npcs
