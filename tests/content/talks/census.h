// The talks census: every thing a player talks to or works with Up in every
// level (characters, terminals, signs, interactables, doors) is made where
// its level's entity record puts it, in the booted game, and the player,
// set down on the floor under it, holds Up there until its talk starts, as
// a player does (the creatures at it cleared first, as a player clears them
// with his gun; in a level that wraps, set down again where he stood in the
// world as its wrap has moved it). The script that starts must be one of
// the story's scripts that level runs (tests/content/talks/hosts.h), and,
// played on with every line and popup confirmed, it must keep the hero in
// the level's walkable room: every walk it sends him on ends inside the
// level, on the floor he stood on or one he walks to without a fall, and
// every place it shows with the camera lies inside the level. A script that
// takes the hero to another scene (a door, a level point) is followed only
// until the change begins.
//
// Each record is met in the story it asks for: what its guard and its offer
// ask of the save (tests/content/talks/asks.h) is set before the level is
// entered, so a character the story keeps for a later chapter is talked to
// in that chapter. A thing the census cannot talk to (it offers no talk
// there, its talk starts nothing, a talk its place starts takes it away) is
// not judged, and says so: the census's test names each such thing and why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "savedata.h"
#include "story_test.h"
#include "systems/leveldata.h"
#include "tests/content/talks/asks.h"
#include "tests/content/talks/hosts.h"

namespace talks {

// A hero's fall the census takes for a drop the player did not come by: a
// landing this many pixels under where he left the floor. A step down a
// slope or a stair keeps him on the floor; a hop he is made to take lands
// where it rose.
inline constexpr int32_t kDrop = 24;
// Frames a talk is followed: long enough for the longest of the story's
// talks with every line confirmed as soon as it waits.
inline constexpr int kTalkFrames = 2400;
// Frames the hero stands at a thing before one that has not offered its talk
// is given up.
inline constexpr int kOfferFrames = 12;
// Frames Up is held before a talk that has not started is given up.
inline constexpr int kHoldFrames = 30;

// One interactable thing as the census met it.
struct Finding {
    int level = 0;
    int entity = 0;  // index in the level's entity table, or -1: planted by the census's own check
    std::string kind;
    int32_t x = 0, y = 0;  // the entity point
    int32_t line = 0;      // of the level description
    std::string script;    // the starter of the script its interact started; empty: none started
    std::string asked;     // what the census set in the save for its record ("quest(76)"); empty: nothing
    bool ok = true;
    bool judged = true;    // its talk was started and played; false: the census could not talk to it
    std::string what;      // who it is and what it started, and what is wrong or why it was not judged
};

// A record the census's own check adds to a level and measures with the
// level's own (the entity point and parameter of its kind).
struct Planted {
    const char* kind;  // the kind's name in the level descriptions ("InfoPoint")
    int32_t x, y;
    uint32_t param = 0;
};

class Census : public test::StoryTest {
protected:
    // The census of one level: each of its records whose kind works with Up,
    // and the planted record, when given (then only that one).
    std::vector<Finding> censusOfLevel(int level, const Planted* planted = nullptr);

    const Hosts hosts = storyHosts();

private:
    // The game started afresh and the level entered, the save set first as
    // `condition` asks (its answer in *asked).
    bool enterAfresh(int level, const std::string& condition = "", Asked* asked = nullptr,
                     const savedata::SaveRecord* base = nullptr);
    Finding measure(int level, int entity, const systems::levels::SpawnInfo& info);
    // The save as the talk the last measured thing's place started left it.
    std::optional<savedata::SaveRecord> afterPlaceTalk_;
};

}  // namespace talks
