// The procedures the level table's lines are written with
// (content/scenes/levels.txt): save-record tests by bit number, the camera's
// bounds and displacement in pixels, the saves and circles some levels open
// with, the song rules of the hub areas, the visual conditions, the geyser
// polyline choosers, and the few longer per-level steps.
#pragma once

#include <cstdint>

#include "drune/audio/music.h"
#include "drune/types.h"

namespace output::scenes::lines {

using drune::audio::Music;
using drune::types::Vec2i;

// ---- the save record, by bit number (quests, pickups and friends as their
// bit sets number them; flags as bit n of the field)
bool questActive(unsigned quest);
bool questDone(unsigned quest);
void setQuestActive(unsigned quest);
void setQuestDone(unsigned quest);
bool hasPickup(unsigned kind);
bool pickupUsed(unsigned kind);
void setPickupUsed(unsigned kind);
bool hasFriend(unsigned id);
inline bool bit(uint32_t field, unsigned n) { return n < 32 && (field >> n & 1) != 0; }
// The second character's mission save (modeFlags bit 0).
bool missionMode();
// Gives pickup kind 99 unless it was ever received, then marks it used.
void givePickup99Once();

// ---- camera, in world pixels
int64_t W();  // the world's width
int64_t H();  // and height
void setCameraBounds(int64_t left, int64_t top, int64_t right, int64_t bottom);
// The player's camera displacement (stored as 24.8); `force` also asks the
// camera to move there at once.
void setCamDisplacement(int32_t x, int32_t y, bool force = false);
// A limited opening circle of that radius around the player's sprite,
// following it.
void circleAroundPlayer(int32_t radius);

// ---- saving on arrival
// When the save point is not `point`: a saving toast for 100 frames, the
// point becomes the save point, and the game saves. Again at that save point,
// nothing.
void saveAtPoint(int32_t point);

// ---- hub songs
// The songs of an area with a hub song and its three variants.
struct HubSongs {
    Music hub, noGun, noJet, noShield;
};
inline constexpr HubSongs outpostBasementSongs = {drune::audio::bgmOutpostBasementHub, drune::audio::bgmOutpostBasementNoGun,
                                                  drune::audio::bgmOutpostBasementNoJet, drune::audio::bgmOutpostBasementNoShield};
inline constexpr HubSongs rumblySongs = {drune::audio::bgmRumblyHub, drune::audio::bgmRumblyNoGun, drune::audio::bgmRumblyNoJet,
                                         drune::audio::bgmRumblyNoShield};
inline constexpr HubSongs zanduniaSongs = {drune::audio::bgmZanduniaHub, drune::audio::bgmZanduniaNoGun,
                                           drune::audio::bgmZanduniaNoJet, drune::audio::bgmZanduniaNoShield};
inline constexpr HubSongs croxcoSongs = {drune::audio::bgmCroxcoHub, drune::audio::bgmCroxcoNoGun, drune::audio::bgmCroxcoNoJet,
                                         drune::audio::bgmCroxcoNoShield};
inline constexpr HubSongs wytchbergSongs = {drune::audio::bgmWytchbergHub, drune::audio::bgmWytchbergNoGun,
                                            drune::audio::bgmWytchbergNoJet, drune::audio::bgmWytchbergNoShield};
inline constexpr HubSongs totummySongs = {drune::audio::bgmTotummyHub, drune::audio::bgmTotummyNoGun,
                                          drune::audio::bgmTotummyNoJet, drune::audio::bgmTotummyNoShield};
inline constexpr HubSongs resonarionSongs = {drune::audio::bgmResonarionHub, drune::audio::bgmResonarionNoGun,
                                             drune::audio::bgmResonarionNoJet, drune::audio::bgmResonarionNoShield};
inline constexpr HubSongs trainstationSongs = {
    drune::audio::bgmEchelonTrainstationHub, drune::audio::bgmEchelonTrainstationNoGun,
    drune::audio::bgmEchelonTrainstationNoJet, drune::audio::bgmEchelonTrainstationNoShield};
inline constexpr HubSongs residentialSongs = {
    drune::audio::bgmEchelonResidentialHub, drune::audio::bgmEchelonResidentialNoGun,
    drune::audio::bgmEchelonResidentialNoJet, drune::audio::bgmEchelonResidentialNoShield};
inline constexpr HubSongs industrialSongs = {
    drune::audio::bgmEchelonIndustrialHub, drune::audio::bgmEchelonIndustrialNoGun,
    drune::audio::bgmEchelonIndustrialNoJet, drune::audio::bgmEchelonIndustrialNoShield};

// One-player levels: the player's ability set 1 gives NoGun, 2 NoJet,
// 3 NoShield, any other the hub song.
Music byAbility(const HubSongs& songs);
// Two-player levels: the two-player altar in use 0 gives NoShield, 1 NoJet,
// 2 NoGun, none (-1) or any other the hub song.
Music byAltar(const HubSongs& songs);

// ---- visual conditions, from the camera centre (pixels; bounds inclusive)
uint32_t trainStationVisual(Vec2i center);
uint32_t outpostBasementVisual(Vec2i center);
uint32_t zootelVisual(Vec2i center);

// ---- geyser polylines, from a body centre (pixels; bounds inclusive)
int64_t zanduniaPolyline(Vec2i center);
// Every frame in Zandunia: the player's geyser polyline from its centre.
void chooseZanduniaPolyline();

// ---- the train station: return to the ship refused (3) while the top of
// the player's body lies below 912 px, allowed (0) above
uint8_t trainStationReturnToShip();

// ---- per-level steps
// The drill fight is over: every drillable rock's record is retired and the
// cells its spawn hook made solid get the level's own kinds back.
void retireDrillableRocks();
// The first live crate in the actor list is drawn in front (priority 1).
void bringFirstCrateForward();
// The jungle core's opening circle, by where the player arrives and the story.
void rumblyCoreCircle();

}  // namespace output::scenes::lines

namespace output::scenes::mp_zandunia {

// The polyline of a body centre (pixels; bounds inclusive), 0 for none.
int64_t polylineAt(drune::types::Vec2i center);
// From the centre of player i's body.
int64_t getPolylineIndexForPlayer(int player);
// Every frame: each player's geyser polyline.
void choosePolylines();

}  // namespace output::scenes::mp_zandunia
