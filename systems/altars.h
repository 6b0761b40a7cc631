// Altars: the gates of a planet's puzzle paths. Walking through an altar
// takes one of the player's abilities (the gun, the shield or the jetpack);
// while it is taken, energy beams close every other altar of the level with
// solid cells, until an altar exit gives the ability back, records the path
// in the save record and opens the beams again. A used path stays closed
// until every path of the planet has been used; then all gates open.
//
// The system (altarSys, order 150, suspendable and pausable) holds the
// altars of the open level; the spawner adds one for each altar entity. The
// exits are actors (actors/altars/altarexit.h).
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems.h"
#include "drune/systems/rumbler.h"
#include "drune/types.h"
#include "korri/kit/oam.h"
#include "systems/leveldata.h"

namespace systems::altars {

// Altar kinds (and paths): 0 takes the gun, 1 the shield, 2 the jetpack;
// path 3 is made by no altar and counts as always used.
enum AltarKind : uint8_t { akGun = 0, akShield = 1, akJetpack = 2, akNoPath = 3 };

inline constexpr int kMaxAltars = 16;

struct Altar {
    uint8_t kind = akGun;
    uint8_t beamEnabled = 0;
    uint8_t beamOnScreen = 0;
    uint8_t playerInside = 0;
    uint8_t wildcard = 0;
    uint8_t facing = 0;  // 1: the altar faces right (entity parameter bit 0)
    int32_t x = 0, y = 0;  // the entity's position, pixels
    int32_t beamScreenX = 0, beamScreenY = 0;
    OBJ_ATTR emblem = {};  // 16 x 8, two tiles of its own
    drune::anims::AnimState emblemAnim = {};
    int32_t shownFrame = -1;  // emblem frame in its tiles
    drune::types::Body zone = {};  // the trigger zone: 24.8 corner, 31 x 64 pixels
    bool operator==(const Altar&) const = default;
};

// The beams' shared graphics (32 tiles and the beam palette), held while
// any beam of the level's altars is on; the two-player altars keep their own.
struct Beams {
    uint16_t count = 0;    // references: beams on
    uint16_t tid = 0xFFFF;  // first of the 32 tiles, 0xFFFF none
    drune::anims::AnimState anim = {};
    int32_t shownFrame = -1;
    bool cameOnScreen = false;  // upload the frame at the next draw
    bool operator==(const Beams&) const = default;
};

struct State {
    drune::systems::System* altarSys = nullptr;
    Altar altars[kMaxAltars] = {};
    int64_t count = 0;
    bool itemTaken = false;     // an ability is taken; survives level changes
    int8_t currentAltar = -1;   // the altar the player is in or passed through, -1 none
    uint8_t wildcardLastKind = akGun;
    uint8_t wildcardTimer = 0;
    int64_t darkTimer = 0;
    bool anyBeamOnscreen = false;
    Beams beams = {};
    drune::systems::rumbler::Rumble* altarRumble = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& itemTaken = state.itemTaken;

void moduleInit();

// Appends an altar for an altar entity of the open level (a wildcard takes
// the last wildcard kind).
void spawnAltar(const levels::SpawnInfo* info, uint32_t kind, uint8_t wildcard);
// Gives the ability back and records the path; with an exit procedure, its
// level point becomes the save point (saving toast, save). Called by the
// exits and by one script.
using ExitProc = uint32_t (*)();
void exitAltar(ExitProc exit);

bool pathLocked(uint8_t kind);
void chooseBeamEnabled(Altar& altar);
void chooseAnim(Altar& altar, bool current);
// currentAltar is set and has that kind (the map icons ask).
bool currentAltarIsKind(uint8_t kind);
// The altar of a current altar, -1 none.
const Altar* current();

// ---- what the two-player altars share

// An altar's item emblem: 16 x 8 under it, two tiles of its own, in the
// emblem palette (taken once by each altar system while it is open). Its
// frame is copied into its tiles when the animation's frame changes; it is
// put at a screen position when that is on the screen.
void acquireEmblemPalette();
void releaseEmblemPalette();
void takeEmblemTiles(OBJ_ATTR& emblem, int32_t& shownFrame);
void freeEmblemTiles(OBJ_ATTR& emblem);
void drawEmblem(const OBJ_ATTR& emblem, const drune::anims::AnimState& anim, int32_t& shownFrame, int32_t x, int32_t y);
// A reference on the beam graphics (the first takes them) and its release
// (the last frees them); a suspend gives them back, a resume takes them again.
void takeBeams(Beams& b);
void dropBeams(Beams& b);
void suspendBeams(Beams& b);
void resumeBeams(Beams& b);
// The beam animation's frame; a beam that came on screen has it uploaded.
void advanceBeams(Beams& b, bool cameOnScreen);
// Uploads the current frame when it changed (or a beam came on screen).
void showBeamFrame(Beams& b, bool anyOnScreen);
// One beam sprite (32 x 64) at a screen position.
void drawBeam(const Beams& b, int32_t x, int32_t y);
// rows x 2 cells from (c0, r0) set to the kind (1 solid, 0 open).
void writeBeamCells(int64_t c0, int64_t r0, int rows, uint8_t kind);
// The level's altar set (animated tiles of kind 1) at rest (0) or lit (1).
void setAltarTiles(int frame);
// The altars' palettes (and the backgrounds' first banks) out of the fades
// and back in.
void excludeFromFade();
void includeInFade();
// Live obstructive actors in the zone are put beside it, on the side of
// their centre.
void pushObstructiveActors(const drune::types::Body& zone);

// Quests that become active once every path of planets 3, 4 and 5 (139,
// 140), or of planets 6 and 7 (141), is used.
void tryActivateFallbackQuests();

}  // namespace systems::altars

void openAltarSys();
// The ability set as a path: set 1 (no gun) 0, set 2 (no jetpack) 2, set 3
// (no shield) 1, any other 3.
uint8_t getQuestPathByPlayerState();
// Entity procedure of a switch: every wildcard altar the player stands in
// turns to its next open kind.
void WildcardAltarCycle();
