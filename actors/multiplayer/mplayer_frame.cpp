#include "actors/multiplayer/mplayer_frame.h"

namespace actors::multiplayer::mplayer::frame {

void update(MPlayer& p) { p.center = systems::player::bodyCenter(p.body); }

void draw(MPlayer& p) { p.wasRendered = p.wasOnscreen = false; }

}  // namespace actors::multiplayer::mplayer::frame
