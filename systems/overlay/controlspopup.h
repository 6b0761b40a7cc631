// The controls popup, as far as the rumbler needs it so far: while it is
// shown both players feel the default rumbles, so each can test their pad.
#pragma once

namespace systems::overlay::controlspopup {

void open();
void close();

}  // namespace systems::overlay::controlspopup
