// Static sprites: any sprite graphic placed in a level as scenery, by its
// graphic id, with a layer, a priority and flips. Every static sprite of one
// graphic shares one set of tiles and one palette user through a table of
// at most eight graphics, so one frame's upload serves all of them; level
// procedures may switch their animation.
//
// Spawn parameter: bit 0 h-flip, bit 1 v-flip; bits 2-15 the graphic; bit 16
// in front (layer 150, priority 1) unless bits 17-26 give a layer (bits
// 17-24, priority 2); bit 27 priority 3 whatever else. Without bits 16-27:
// layer 50, priority 3. The entity point is the sprite's centre.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::staticsprite {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl StaticSpriteImpl;

inline constexpr int kMaxGraphics = 8;
// A graphic the table has no room for: it takes nothing and is not drawn.
inline constexpr uint32_t kNoGraphic = 0xFFFFFFFF;

struct Entry {
    uint16_t users = 0;
    uint16_t graphic = 0;
    uint32_t packed = 0;  // first tile in bits 6-16, palette bank in bits 0-5
    bool operator==(const Entry&) const = default;
};

struct State {
    Entry entries[kMaxGraphics] = {};
    int64_t count = 0;
    bool operator==(const State&) const = default;
};
extern State state;

inline int tileOf(uint32_t packed) { return static_cast<int>(packed >> 6 & 0x7FF); }
inline int bankOf(uint32_t packed) { return static_cast<int>(packed & 0x3F); }

// One more user of a graphic's shared tiles and palette: the packed word
// (kNoGraphic when the table is full, logged).
uint32_t acquireGraphic(uint16_t graphic);
// One user fewer; the last frees the tiles and the palette and gives its
// place to the table's last entry.
void releaseGraphic(uint16_t graphic);

// A level procedure plays another animation of the sprite's graphic.
void setAnim(Actor* sprite, uint16_t animId);
uint16_t animOf(Actor* sprite);
// Another animation at a picture and frame timer of the caller's choosing,
// then advanced once (to keep in step with something else that animates).
void setAnimInStep(Actor* sprite, uint16_t animId, int64_t frame, int64_t timer);
uint16_t graphicOf(Actor* sprite);

void moduleInit();

}  // namespace actors::staticsprite
