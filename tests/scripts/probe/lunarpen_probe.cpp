// The penitentiary's storyboard probe: the game booted into one of the
// prison's places, chosen by WENDLE_STORY_SCENE, on a prison day:
//   card      the arrest's first card (day 0): cell B, whose trigger shows
//             the card, then the first morning
//   card_ar   the same in Arabic
//   shift     the mine's entrance on the first day: the entrance warden's
//             talk at frame 40 (the drill, the quota, the trapdoor); in the
//             mine the quota is filled 60 frames after the arrival, the lift
//             brings the player up and the warden takes the shards
//   bed       cell B in the evening of day 1: the bed at frame 40, the card
//             of day 2 and its morning
//   cell      cell A: Xex's first talk at frame 40, Klik's at frame 300
//   gallery   the mess hall's gallery: Harpon's first talk at frame 150, once
//             the player has walked up to him
//   mess      the halls outside cell B: Spatchi's first talk at frame 40
//   morning   cell B on the first morning, Vorore not yet met: the player
//             walks right into his corner
//   evening   cell B on the evening of day 3 with a part found and one
//             handed over before
//   reveal    cell B with all five parts handed over
//   gathering the gathering hall at the blast spot on the day of the bomb
//   vent      the vents from the torn bulkhead on the day of the blast
//   reopened  the upper vent with the lockdown's override found
//   shardbox  the storage: the box opens at frame 40
//   rudodir   cell D before the crates
//   boarding  by the ship with the gate open: the boarding at frame 40
// A line is confirmed with the keyboard's confirm key.
#include <string>

#include "actors/dabomb.h"
#include "actors/shardbox.h"
#include "korri/platform.h"
#include "scripts/steps.h"
#include "savedata.h"
#include "scenes/prison_day.h"
#include "scripts/lunarpenscripts.h"
#include "scriptstarters.h"
#include "systems/world.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

namespace lp = scripts::lunarpenscripts;

constexpr int kCellBFloor = 276, kMineEntrance = 271, kCellA = 275, kGallery = 273, kOutsideCellB = 267;
constexpr int kBlastSpot = 274, kFromTheHalls = 296, kUpperVent = 290, kStorage = 291, kBeforeTheCrates = 282,
              kByTheShip = 289;
constexpr int32_t kFirstMine = 20, kLastMine = 23;
constexpr int kQuotaDelay = 60;

std::string scene() { return korri::platform::env("WENDLE_STORY_SCENE"); }
bool isCard() { return scene().rfind("card", 0) == 0; }

int frameCount = 0;
int inMineSince = -1;

struct Cue {
    const char* scene;
    int frame;
    void (*run)();
};
constexpr Cue kCues[] = {
    {"shift", 40, starters::runLunarPen_TalkToMineshaftEntranceWarden},
    {"bed", 40, starters::runUsePrisonBed},
    {"cell", 40, starters::runLunarPen_TalkToXex},
    {"cell", 300, starters::runLunarPen_TalkToKlik},
    {"gallery", 150, starters::runLunarPen_TalkToHarpon},
    {"mess", 40, starters::runLunarPen_TalkToSpatchi},
    {"boarding", 40, starters::runLunarPen_BoardingShip},
};

// The storage's box bursts open as if shot.
void openTheBox() {
    if (systems::actors::Actor* box = scripts::steps::firstOfKind(&actors::shardbox::ShardBoxImpl))
        actors::shardbox::open(box);
}

void partsInHand(std::initializer_list<uint8_t> had, std::initializer_list<uint8_t> used) {
    for (uint8_t k : had) savedata::setBit(savedata::sav.pickupHave, k);
    for (uint8_t k : used) {
        savedata::setBit(savedata::sav.pickupHave, k);
        savedata::setBit(savedata::sav.pickupUsed, k);
    }
}

struct Stage {
    const char* scene;
    uint8_t stage;
    int point;
};
constexpr Stage kEscape[] = {
    {"gathering", 2, kBlastSpot}, {"vent", 3, kFromTheHalls}, {"reopened", 5, kUpperVent},
    {"shardbox", 6, kStorage},    {"rudodir", 7, kBeforeTheCrates}, {"boarding", 9, kByTheShip},
};
const Stage* escapeScene() {
    for (const Stage& e : kEscape)
        if (scene() == e.scene) return &e;
    return nullptr;
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = 0,
    .beforeLevel =
        [] {
            frameCount = 0;
            inMineSince = -1;
            const std::string s = scene();
            if (s == "card_ar") setLanguage(6);
            savedata::SaveRecord& sav = savedata::sav;
            sav.lunarPenStage = 1;
            sav.playerPalette = 17;
            if (isCard()) {
                sav.prisonDay = 0;
                return;
            }
            sav.prisonDay = 1;
            sav.prisonDayFlags = lp::kThingsConfiscated | lp::kDayBegun | lp::kMorningOver;
            scenes::prison_day::state.hasShownDay = true;
            if (s == "bed") sav.prisonDayFlags |= lp::kResultRecorded;
            if (s == "morning") sav.prisonDayFlags = lp::kThingsConfiscated | lp::kDayBegun;
            if (s == "evening") {
                sav.prisonDay = 3;
                sav.prisonDayFlags |= lp::kResultRecorded;
                partsInHand({17}, {15});
            }
            if (s == "reveal") {
                sav.prisonDay = 6;
                partsInHand({}, {15, 16, 17, 18, 19});
                actors::dabomb::daBombState = 5;
            }
            if (const Stage* e = escapeScene()) {
                sav.prisonDay = 9;
                sav.lunarPenStage = e->stage;
                sav.playerPalette = 0;
                if (e->stage >= 7) sav.prisonDayFlags &= static_cast<uint8_t>(~lp::kThingsConfiscated);
            }
        },
    .afterFrame =
        [] {
            ++frameCount;
            const std::string s = scene();
            for (const Cue& c : kCues)
                if (c.frame == frameCount && s == c.scene) c.run();
            if (s == "shardbox" && frameCount == 40) openTheBox();
            if (s != "shift") return;
            const int32_t level = systems::world::state.currentLevelId;
            if (level < kFirstMine || level > kLastMine) return;
            if (inMineSince < 0) inMineSince = frameCount;
            if (frameCount == inMineSince + kQuotaDelay) savedata::sav.shards = 104;
        },
    .chooseLevelPoint =
        [] {
            const std::string s = scene();
            if (s == "shift") return kMineEntrance;
            if (s == "cell") return kCellA;
            if (s == "gallery") return kGallery;
            if (s == "mess") return kOutsideCellB;
            if (const Stage* e = escapeScene()) return e->point;
            return kCellBFloor;
        },
};
