"""The world map's generator: reads content/worldmap/worldmap.txt, routes the
pathways on the pathways picture's map and checks them against the ship's
steering."""
