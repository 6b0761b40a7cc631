// The target a lane's notes meet at x = 24 pixels; it flashes when its key
// is pressed. Lane 1 shares lane 0's receptor.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems/onegraphic.h"

namespace minigames::rhythmgame::note_receptor {

enum ReceptorState : uint8_t { rsIdle = 0, rsHit = 2 };

struct NoteReceptor {
    drune::systems::onegraphic::Sprite sprite;
    uint8_t lane = 0;
    uint8_t state = rsIdle;
    drune::anims::AnimState anim{};
    bool operator==(const NoteReceptor&) const = default;
};

void initNoteReceptor(uint8_t lane, NoteReceptor* receptor);
void kiHit(NoteReceptor* receptor);
void update(NoteReceptor* receptor);
void draw(NoteReceptor* receptor);
void destroy(NoteReceptor* receptor);

}  // namespace minigames::rhythmgame::note_receptor
