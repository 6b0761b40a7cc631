// Game keys and their bindings. Only the calls that boot and the frame make
// exist yet; they do nothing so far.
#pragma once

namespace gameinput {
void loadGameInputConfig();
void updateGameInput();
}  // namespace gameinput
