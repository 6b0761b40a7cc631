// Sprite tiles and palette banks given back all at once when a scene goes.
#pragma once

namespace utils {

// Frees every sprite tile and palette bank and forgets every palette user.
void deallocAllObjTilesAndPalettes();

}  // namespace utils
