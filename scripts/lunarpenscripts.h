// The lunar penitentiary's story scripts: the prison day (the day card,
// the morning in cell B, the bed that ends the day and moves the inmates'
// line counters), the mine shift (the entrance warden's quota and trapdoor,
// the quota filled, the shaft's bottom, the lift up, the warden's comment on
// the day's result and the shards he takes, the wardens' rounds at the
// barrier and at Rudodir's cell) and the inmates' talks (Xex, Klik,
// Spatchi and Harpon: first talks with their cards, one line a day in the
// cells and another in the dining hall, their words at the gathering and
// in the escape, Harpon's shoes); Vorore, the cellmate (his days in cell B,
// the parts of his bomb, its reveal), the break (the gathering and the
// blast, the vents, the lockdown) and the escape (the things given back,
// Rudodir freed, the ship boarded). Also the penitentiary's level
// procedures: its opening, the airlock reset, the exit lift and the
// gathering guard.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"

namespace scripts::lunarpenscripts {

using drune::lib::lcoro::Coro;

// prisonDayFlags
inline constexpr uint8_t kThingsConfiscated = 1u << 0;
inline constexpr uint8_t kMorningOver = 1u << 1;
inline constexpr uint8_t kDayBegun = 1u << 2;
inline constexpr uint8_t kVororeTalkDone = 1u << 3;
inline constexpr uint8_t kResultRecorded = 1u << 4;

// The bytes of inmateLineCounters: each counts the next entry of a table.
enum Counter : uint8_t {
    cXexCell,
    cHarponCell,
    cXexDiningHall,
    cKlikCell,
    cKlikDiningHall,
    cSpatchiCell,
    cSpatchiDiningHall,
    cVororeMorningStarts,
    cVororeMorningResponse,
    cVororeFoundNothing,
    cVororeEveningResponse,
    kCounterCount,
};

// What the module keeps while the game runs (not saved): which tables had
// their current entry said today, the mine's result streak, the wardens'
// rounds, and whether Harpon's first talk was given.
struct State {
    bool xexCellResponseUpdate = false;
    bool xexDiningHallResponseUpdate = false;
    bool harponCellResponseUpdate = false;
    bool klikCellResponseUpdate = false;
    bool klikDiningHallResponseUpdate = false;
    bool spatchiCellResponseUpdate = false;
    bool spatchiDiningHallResponseUpdate = false;
    bool vororeMorningStartsUpdate = false;
    bool vororeMorningResponseUpdate = false;
    bool vororeFoundNothingUpdate = false;
    bool vororeEveningResponseUpdate = false;
    uint8_t drill_results_index = 0;
    uint8_t drill_results_yesterday = 0;
    uint8_t highSecurityBotIndex = 0;
    uint8_t doorGuardBotIndex = 0;
    bool spokenToHarpon = false;
    bool operator==(const State&) const = default;
};
extern State state;

void moduleInit();

// ---- the prison day

// The player arrives in cell B: the card first when none was shown since
// the game module started, then once a day the morning (things taken,
// saved, the player getting up from the floor).
void BeginPrisonDay(Coro&);
// The bed: the day ends and the next card shows.
void UsePrisonBed(Coro&);
// The day's bookkeeping: its bits cleared, each counter whose table was
// said today moved once, the next day (at most 999).
void finishDay();
// The bomb display's picture: the parts delivered before the reveal, the
// whole bomb after it.
void updateDaBombState();
// The penitentiary's opening: the airlock, the robots and guns by stage,
// the stage's animated tiles.
void onLunarPenLevelOpen();
void lunarPenResetAirlock();
// Arrival from the mine: the lift up (the lock it takes is released by
// LunarPen_AfterLeavingMineshaft).
void createLunarPenExitElevator();
// The inmates gather for the bomb (stages 2 and 3).
bool gatheringForTheBomb();

// ---- the mine shift and the wardens

void LunarPen_TalkToMineshaftEntranceWarden(Coro&);
void LunarPen_FilledQuota(Coro&);
void LunarPen_ReachedBottomOfMineshaft(Coro&);
void LunarPen_AfterLeavingMineshaft(Coro&);
void LunarPen_TalkToMineshaftExitWarden(Coro&);
void LunarPen_TalkToRudodirWarden(Coro&);
void LunarPen_TalkToPrisonBarrierWarden(Coro&);

// ---- the inmates

void LunarPen_TalkToXex(Coro&);
void LunarPen_TalkToKlik(Coro&);
void LunarPen_TalkToSpatchi(Coro&);
void LunarPen_TalkToHarpon(Coro&);

// ---- Vorore, the cellmate

// Cell B's trigger: the first morning, every evening with the parts found
// in the mine handed over, and once all five are in, the bomb.
void LunarPen_AutoTalkToVorore(Coro&);
// Talking to him: his lines of the morning and the evening in the cell, and
// his words in the halls and the vents as the escape goes on.
void LunarPen_TalkToVorore(Coro&);

// ---- the break

// The gathering in the hall: the speech, the cards, the duds and the blast.
void LunarPen_GatheringForTheBomb(Coro&);
// Walking away from the hole: Vorore calls the player back.
void LunarPen_DontGoAwayFromBlast(Coro&);
// The vent: the others catch up and the gun wakes; back from it, the alert
// and the lockdown.
void LunarPen_BeforeEscapeVent(Coro&);
// After the lockdown's trapdoors: the escape's song and the others' words.
void LunarPen_Escape_AfterTrapdoorsClosed(Coro&);
// The override found: the vent is open again.
void LunarPen_EscapeVentReopened(Coro&);
// The lockdown wing: the nearest trapdoor shuts.
void LunarPen_LockdownCell();

// ---- the escape

// The storage's shard box: the things taken at the arrest come back, and by
// the box the talk of the hangar gate's password.
void LunarPen_ShardBoxGivesYourStuffBack(Coro&);
// Cell D: Rudodir breaks out, and at the hangar gate he opens it and gives
// the new cloaking device.
void LunarPen_MeetRudodir(Coro&);
void LunarPen_TalkToRudodir(Coro&);
// The ship: the jailbreak film, then the flight across the map.
void LunarPen_BoardingShip(Coro&);

}  // namespace scripts::lunarpenscripts
