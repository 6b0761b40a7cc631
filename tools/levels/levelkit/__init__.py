"""Level descriptions (content/levels) to game data: parsing, checks, tiles,
C++ output, the map viewer's pictures."""
