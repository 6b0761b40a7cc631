// The prison's mine shift played as a prisoner plays it: down the mine's
// galleries one at a time, every loose shard of a gallery taken and every
// piece of ore standing on its floor or on a shelf drilled (standing on it,
// Down and Shoot held), the day's bomb part fetched from its den by drilling
// the ore that plugs its mouth, and on down to the next gallery until the
// shards reach the day's quota, when the warden's script takes the player
// up. The driver steers by the mine's map (its cells and entities, as the
// traversal reads them) and by what the screen shows: where the player
// stands and the shard counter.
#pragma once

#include <cstdint>

#include "tests/scripts/chain/chain.h"

namespace chain {

// How a shift that falls short of its quota ends.
enum class Short : uint8_t {
    fails,           // the quota or nothing: a shift that ends short fails
    outWithParts,    // once the day's bomb parts are in hand he leaves by the
                     // teleport (the game counts a missed quota; the story needs
                     // only the parts), or short of it after the last gallery,
                     // by the shaft's bottom: alive either way
    shortWithParts,  // he plays for the quota; short of it after the last
                     // gallery, by the shaft's bottom, alive with the day's
                     // parts, the shift counts (the log says by how much)
};

// How a shift is played where one mine wants it otherwise than another
// (each default keeps the driver as it was).
struct ShiftOptions {
    // The ways kept from under the dripping roofs never touch the drops'
    // columns either: no landing on a column's top, no stop against its
    // side (it is no wall: the player falls or runs on through it).
    bool dripsUntouched = false;
    // The way down from a gallery stands in the next one where it can (not
    // a fall on past it, and past what it holds).
    bool landBelow = false;
    // The drops are waited out along the hop's own path (a jump that
    // starts one way and turns back passes where neither end is).
    bool dropsAlongThePath = false;
    // A jump the drill held at the wall it faces is tried again from a
    // step back from the wall.
    bool backOffWhenStuck = false;
    // Where the way keeps no margin from spikes (no other way), it still
    // keeps off the belts beside them and lands with the body's middle off
    // spikes (a landing on such a belt comes out a few pixels long).
    bool offSpikeBelts = false;
    // A long hop (a fall down a shaft) waits out a drop hanging anywhere
    // over its way, not only over where it lands.
    bool hangingOverLongHops = false;
    // The drops' wait before a hop follows the hop's own path (the part of
    // dropsAlongThePath that touches neither the creatures' wait nor a fall).
    bool pathForTheWait = false;
    // A hop is played only from where it starts, standing, after the waits
    // before it too (a bat's shove while he waits moved him, down a hole
    // say): else the way is planned again from where he comes to rest.
    bool startWhereItBegins = false;
    // Under a falling drop where a hop down out of the drop's column starts
    // (a shaft's edge, say): the hop at once, rather than a step aside
    // (nor does the wait for a creature keep him under a falling drop).
    bool downFromUnderADrop = false;
    // The drops are timed as they show (how long each still forms or hangs,
    // how fast it falls) against where the hop has him frame by frame, and
    // the drops the roofs may yet let fall within it: a hop under a roof
    // starts only when none of them can meet him on its way.
    bool timedDrops = false;
    // On a belt he holds his place walking against it, as far as it carries
    // him, frame by frame, and lets the key go before a hop, which then
    // starts as the way flies it (his own speed nil, the belt's full push);
    // the ways fly the belts' push; a creature that comes for him while he
    // waits is fled, and one that hangs where it hung at the last look has
    // the column under it kept clear of.
    bool beltHold = false;
    // The ways keep out of the pockets a drop leads into and none leads out
    // of down to the shaft's bottom (with the ore standing, the belts
    // running), as a player who has seen the gallery below does.
    bool deadEnds = false;
    // A long fall (down through the holes of the floors it passes) is
    // steered in the air: where it would come down on the edge of a floor
    // above where it was planned to land (the game's flight comes out a
    // pixel either way of the traversal's, and a hole's corner passed by a
    // pixel catches him), the key is let go or turned for a frame.
    bool threadTheHoles = false;
    // Landed on a belt that carries him towards its lip (a drop's mouth or
    // spikes a step ahead), he walks against it while the hop slows him to a
    // stop: the push would carry him on over the edge.
    bool holdTheLanding = false;
    // Under a falling drop's edge with an edge a step away on the side away
    // from it (a drop's mouth, spikes), the few pixels short of the edge that
    // clear the drop are taken before he turns back under it to its other side.
    bool shortStepFromDrops = false;
    // Where no way keeps every margin, one that still keeps off the belts'
    // lips (landing on one he is carried down the drop before the next hop)
    // is sought before one that keeps none.
    bool keepOffLips = false;
    // The way down, where it would land cut off from the next gallery's
    // shards and ore (but for ways that keep no margins), is the way to
    // those instead.
    bool downToPickings = false;
    // A goal whose way ends down in the next gallery, cut off there from its
    // pickings, is sought again by a way that stays up.
    bool takeUpHere = false;
};

// The shift in mine level `mine` (20..23) until the shards reach `quota`
// and the warden's script has taken the player back to the halls; or, as
// `orElse` allows, until he is back there alive with the day's parts.
Move shift(int mine, uint32_t quota, Short orElse = Short::fails, ShiftOptions options = {});

}  // namespace chain
