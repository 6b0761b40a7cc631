#include "gameinput.h"

namespace gameinput {
void loadGameInputConfig() {}
void updateGameInput() {}
}  // namespace gameinput
