// The prison day: the morning in cell B after the day card, the bed that
// ends the day, the day's bookkeeping and the bomb display's picture; the
// penitentiary's level procedures.
#include "scripts/lunarpenscripts.h"

#include "actors/brokenship.h"
#include "actors/dabomb.h"
#include "actors/elevators.h"
#include "actors/robots/prisonbot.h"
#include "actors/robots/sentrygun.h"
#include "drune/scenes.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/fader.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scenes/prison_day.h"
#include "scripts/lunarpenscripts_internal.h"
#include "scripts/steps.h"
#include "systems/lunarmine.h"
#include "systems/player.h"
#include "systems/world.h"
#include "toasts.h"

namespace scripts::lunarpenscripts {

// Runs the prison's day cycle on top of the save record. BeginPrisonDay first switches to the day
// card, and when run again after it plays the morning once. UsePrisonBed closes the day through
// finishDay and returns to the card. In between, talks use sayCounted, which marks a flag in
// state, and finishDay turns the marks into moved line counters. The saved stage decides the bomb
// display and how the robots behave when the level opens.
constinit State state;
// Marks not yet turned into counter moves are lost here. The counters are saved apart from them,
// so the same entries are simply said again.
void moduleInit() { state = {}; }
WENDLE_MODULE(890, scripts_lunarpenscripts, moduleInit)
WENDLE_MODULE_STATE(scripts_lunarpenscripts, state)

namespace detail {

void sayEntry(const Entry& entry) {
    // A run whose first line is 0 is an unused slot and is skipped.
    for (const Lines& run : entry.runs)
        if (run.first) steps::sayLines(run.avatar, run.first, run.last);
}

void sayCounted(std::span<const Entry> table, Counter counter, bool& said) {
    // The remainder keeps the index inside the table: a counter of 5 with four entries picks entry
    // 1. The table must not be empty. The counter itself moves only in finishDay, so repeated
    // talks on one day give the same entry.
    sayEntry(table[savedata::sav.inmateLineCounters[counter] % table.size()]);
    said = true;
}

uint8_t counterOf(Counter counter) { return savedata::sav.inmateLineCounters[counter]; }

uint8_t stage() { return savedata::sav.lunarPenStage; }

void recordResult(uint8_t result) {
    systems::lunarmine::state.miningDayResult = result;
    // Touches two bits only. With flags 0b01111 the talk bit drops out and the result bit comes
    // in, giving 0b10111.
    savedata::sav.prisonDayFlags =
        static_cast<uint8_t>((savedata::sav.prisonDayFlags & ~kVororeTalkDone) | kResultRecorded);
}

}  // namespace detail

namespace {

using namespace detail;
using systems::actors::Actor;
using systems::actors::ActorRef;
namespace player = systems::player;
namespace bs = actors::brokenship;

constexpr uint16_t kLastDay = 999;
constexpr uint32_t kWholeBomb = 7;

// The morning: the player lies on the cell floor where the bed stands and
// gets up.
constexpr int32_t kWakeX = 192, kWakeFeetY = 306;
// In 24.8 this is x 192, y 290, the same x as kWakeX, so the lying figure and the player who
// replaces it share a centre line.
constexpr drune::types::Vec2f kLyingAt = {0xC000, 0x12200};
constexpr uint16_t kLying = 125, kGettingUp = 126;
constexpr int64_t kLyingEntry = 3;
constexpr uint16_t kGetUpSound = 39;
constexpr uint16_t kSaveToastFrames = 100;
constexpr int32_t kCellArrival = 276;

// The opening and the lift.
constexpr int kAirlockGroup = 14;
constexpr uint32_t kAirlockFlag = 1u << 19;  // switchFlags
constexpr int kStageTiles = 2;
constexpr drune::types::Vec2f kLiftAt = {0x30000, 0x47100};
constexpr int64_t kLiftFrames = 209;

// The counters move in the order the day's talks were given their tables.
struct Rotation {
    Counter counter;
    // A pointer to member, so each row can name the mark in state that belongs to its counter.
    bool State::*said;
    uint8_t modulus;
};
constexpr Rotation kRotations[] = {
    {cSpatchiCell, &State::spatchiCellResponseUpdate, 4},
    {cSpatchiDiningHall, &State::spatchiDiningHallResponseUpdate, 2},
    {cXexCell, &State::xexCellResponseUpdate, 4},
    {cXexDiningHall, &State::xexDiningHallResponseUpdate, 2},
    {cKlikCell, &State::klikCellResponseUpdate, 4},
    {cKlikDiningHall, &State::klikDiningHallResponseUpdate, 2},
    {cVororeMorningStarts, &State::vororeMorningStartsUpdate, 6},
    {cVororeMorningResponse, &State::vororeMorningResponseUpdate, 9},
    {cVororeEveningResponse, &State::vororeEveningResponseUpdate, 5},
    {cVororeFoundNothing, &State::vororeFoundNothingUpdate, 4},
    {cHarponCell, &State::harponCellResponseUpdate, 3},
};

void holdAt(bs::CrashedMax& c, uint16_t anim, int64_t entry) {
    actors::prop::startAnim(c.anim, anim);
    c.anim.frame = entry;
    // Taken from the entry that frame now selects, so frame has to be set first.
    c.anim.timer = drune::anims::duration(drune::anims::currentEntry(c.anim)) + 1;
}

// The player lying on the floor gets up. The script goes on without the
// picture when there is no room for it.
void getUp(uint16_t day) {
    const ActorRef lying(systems::actors::createImpl(&bs::CrashedMaxImpl, kLyingAt, 0));
    if (Actor* c = lying.get()) {
        holdAt(bs::crashedOf(c), kLying, kLyingEntry);
    } else {
        korri::logf("BeginPrisonDay: no room for the player lying in the cell; the morning goes on without him.");
    }
    steps::wait(day == 1 ? 160 : 50);
    if (Actor* c = lying.get()) holdAt(bs::crashedOf(c), kGettingUp, 0);
    steps::sound(kGetUpSound);
    // Also ends when the figure is gone. Otherwise the script would wait forever with the input
    // locked.
    steps::waitUntil([&] {
        Actor* c = lying.get();
        return !c || drune::anims::ended(bs::crashedOf(c).anim);
    });
    if (Actor* c = lying.get()) systems::actors::destroyActor(c);
}

}  // namespace

void BeginPrisonDay(Coro&) {
    savedata::SaveRecord& sav = savedata::sav;
    if (!scenes::prison_day::state.hasShownDay) {
        steps::stopSong(5);
        drune::scenes::setScene(&scenes::prison_day::PrisonDay);
        return;
    }
    steps::resumeSong(5);
    // The bit is cleared by finishDay, so coming back to the cell on the same day stops here.
    if (sav.prisonDayFlags & kDayBegun) return;
    if (sav.prisonDay == 0) sav.prisonDay = 1;
    if (!(sav.prisonDayFlags & kThingsConfiscated)) savedata::confiscateYourStuff();
    // The state is worked out before the display is refreshed, so that it shows the current count.
    updateDaBombState();
    if (Actor* bomb = steps::firstOfKind(&actors::dabomb::DaBombImpl)) actors::dabomb::refreshState(bomb);
    toasts::showSavingToast(kSaveToastFrames);
    savedata::save();
    // Set after the save is written, so a game loaded from that save goes through this morning
    // again.
    sav.prisonDayFlags = static_cast<uint8_t>(sav.prisonDayFlags | kDayBegun);
    steps::achievement("ACH_PROGRESS_LOCKEDUP");

    steps::lockInput();
    const uint16_t day = sav.prisonDay;
    drune::systems::fader::fadeSpeed = day == 1 ? 2 : 5;
    player::setStateNoJetOrShield();
    // Hidden while the figure in getUp stands in for him, and shown again once it has been
    // destroyed. His body is placed before that, so he appears where the figure lay.
    player::state.flags = static_cast<uint8_t>(player::state.flags | player::pfHidden);
    drune::types::Body& body = player::state.body;
    body.x = (kWakeX - body.w / 2) * 256;
    body.y = (kWakeFeetY - body.h) * 256;
    player::state.mode = player::pmFloating;
    getUp(day);
    player::state.flags = static_cast<uint8_t>(player::state.flags & ~player::pfHidden);
    player::state.mode = player::pmNormal;
    steps::unlockInput();
}

void UsePrisonBed(Coro&) {
    steps::lockInput();
    steps::fadeOut(0, 8);
    steps::wait(50);
    // Paused, not stopped, because BeginPrisonDay resumes the song after the card.
    steps::pauseSong(5);
    steps::wait(30);
    // Done once the screen is dark and before the card's scene is set, so the save already holds
    // the new day.
    finishDay();
    drune::scenes::setScene(&scenes::prison_day::PrisonDay);
    steps::unlockInput();
}

void finishDay() {
    savedata::SaveRecord& sav = savedata::sav;
    // Keeps the confiscation and morning-over bits, so all five set, 0b11111, become 0b00011.
    sav.prisonDayFlags = static_cast<uint8_t>(sav.prisonDayFlags & ~(kDayBegun | kVororeTalkDone | kResultRecorded));
    for (const Rotation& r : kRotations) {
        if (!(state.*r.said)) continue;
        state.*r.said = false;
        uint8_t& counter = sav.inmateLineCounters[r.counter];
        // Wraps within the table's length: with modulus 4, a counter of 3 goes back to 0.
        counter = static_cast<uint8_t>((counter + 1) % r.modulus);
    }
    player::setSavePoint(kCellArrival);
    if (sav.prisonDay < kLastDay) ++sav.prisonDay;
}

void updateDaBombState() {
    if (stage() <= 1) {
        uint32_t parts = 0;
        // Each part whose pickup is marked used adds one, so the display's state is a plain count
        // up to kBombPartCount.
        for (uint8_t k = kBombParts; k < kBombParts + kBombPartCount; ++k) parts += steps::pickupUsed(k) ? 1 : 0;
        actors::dabomb::daBombState = parts;
    } else {
        actors::dabomb::daBombState = kWholeBomb;
    }
}

void onLunarPenLevelOpen() {
    systems::world::setSwitch(kAirlockGroup, false);
    // One threshold governs both kinds of machine: up to the gathering they are docile, and after
    // it the bots shoot on sight.
    const bool calm = stage() <= kGathering;
    actors::sentrygun::setSentryGunsDocile(calm);
    actors::prisonbot::setPrisonBotsDocile(calm);
    actors::prisonbot::setPrisonBotsShootOnSight(!calm);
    actors::sentrygun::revealPlayerToSentryGuns();
    drune::systems::animtiles::forceFrame(kStageTiles, stage() <= kBombRevealed ? 1 : 0);
}

void lunarPenResetAirlock() {
    systems::world::setSwitch(kAirlockGroup, false);
    // Clears the saved flag as well as the live switch, whereas opening the level clears only the
    // switch.
    savedata::sav.switchFlags &= ~kAirlockFlag;
}

void createLunarPenExitElevator() {
    // Without a lift nothing would ever give the lock back.
    if (!actors::elevators::createElevator(kLiftAt, kLiftFrames)) {
        korri::logf("createLunarPenExitElevator: no room for the lift; the player climbs out on foot.");
        return;
    }
    steps::lockInput();
    steps::faceLeft();
}

// One unsigned comparison covers both ends of the range. Stages 2 and 3 give 0 and 1. Stage 4
// gives 2, and stage 1 wraps to 255, so both fail.
bool gatheringForTheBomb() { return static_cast<uint8_t>(stage() - kBombRevealed) <= 1; }

}  // namespace scripts::lunarpenscripts
