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
// A line is confirmed with the keyboard's confirm key.
#include <string>

#include "korri/platform.h"
#include "savedata.h"
#include "scenes/prison_day.h"
#include "scripts/lunarpenscripts.h"
#include "scriptstarters.h"
#include "systems/world.h"
#include "tests/actors/probe/fixture_probe.h"

namespace {

namespace lp = scripts::lunarpenscripts;

constexpr int kCellBFloor = 276, kMineEntrance = 271, kCellA = 275, kGallery = 273, kOutsideCellB = 267;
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
};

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
        },
    .afterFrame =
        [] {
            ++frameCount;
            const std::string s = scene();
            for (const Cue& c : kCues)
                if (c.frame == frameCount && s == c.scene) c.run();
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
            return kCellBFloor;
        },
};
