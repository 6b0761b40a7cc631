// The view over the cliff before the council fight: the hero sits on the
// cliff's edge in his own colours, legs swinging, while the view sinks from
// the sky over the far city down to him. The council level's show asks for
// it (tryToPlayMaxCliff); it plays once per run of the game and then puts
// the player into the level at the cliff.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"
#include "drune/scenes.h"
#include "drune/systems/sprites.h"

namespace scenes::cutscene_ie_maxcliff {

extern const drune::scenes::SceneObj Cutscene_IE_Maxcliff;

inline constexpr uint16_t kLegsGraphic = 36;
inline constexpr uint16_t kLegsAnim = 1115;

struct State {
    int64_t t = 0;                // update frames since show
    bool hasPlayedMaxCliff = false;  // for the whole run of the game
    bool operator==(const State&) const = default;
};
extern State state;
// The legs, through the sprite system.
extern drune::systems::sprites::SpriteRef leggies;

// While the cutscene has not played in this run, switches to it once the
// current scene update is over.
void tryToPlayMaxCliff();

// The scene's script: music, the fade in, the view held shaking gently,
// the fade out, and on into the level.
void Script_Maxcliff(drune::lib::lcoro::Coro& coro);

}  // namespace scenes::cutscene_ie_maxcliff
