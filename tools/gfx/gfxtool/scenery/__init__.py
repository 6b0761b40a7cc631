"""Background pictures drawn by code from the planet palette families. Each
recipe takes the families and returns a Picture; the manifest names it with
drawn=<recipe>."""
from . import (arrival, bolly, burger, croxco, fishing, laserdrill, echelon, echelon_lights, friendcards, frontend, lunar, navigator, opening, outpost, pda,
               popups, resonarion, results, rhythm, rumbly, shooter, story, switching, title, totummy, wytchberg, xenolith, zandunia,
               zootel)

RECIPES = {}
for _module in (burger, fishing, outpost, arrival, croxco, laserdrill, zandunia, rumbly, wytchberg, totummy, zootel, resonarion, lunar, echelon, echelon_lights, switching, bolly, pda,
                frontend, navigator, title, popups, friendcards, results, opening, story, rhythm, xenolith, shooter):
    RECIPES.update(_module.RECIPES)
