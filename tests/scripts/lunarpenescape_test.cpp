// The escape: the shard box giving the things back and the hangar talk,
// Rudodir freed and the gate opened across the change of level, his talk,
// and the boarding with its film and the flight on the map.
#include <algorithm>
#include <vector>

#include "actors/chargeshot.h"
#include "actors/npcs/rudodir.h"
#include "actors/shardbox.h"
#include "drune/scenes.h"
#include "lunarpen_fixture.h"
#include "scenes/navprisonescape.h"
#include "systems/leveldata.h"
#include "systems/playerpalettes.h"
#include "systems/world.h"

namespace {

namespace lp = scripts::lunarpenscripts;
using test::LunarPen;

// Places handed to enterAt. The ship's point is used twice: boarding starts there, and the
// break-out must leave the same number, 289, in the saved shipPoint.
constexpr int32_t kStorage = 291, kBeforeTheCrates = 282, kByTheShip = 289;
constexpr int32_t kEscapeLevel = 29;
constexpr uint8_t kCloakingDevice = 22;

class Escape : public LunarPen {
protected:
    // Reads the bit in the saved day flags, so the tests see what the script wrote to the save.
    static bool thingsTaken() { return savedata::sav.prisonDayFlags & lp::kThingsConfiscated; }
};

// Lines, items and flag are decided apart. Stage 8 with the things taken gives two flying items
// and no talk; the vents at stage 6 give the talk and no items, since there is no box to throw
// them. In all four cases the flag ends up clear.
TEST_F(Escape, TheBoxGivesTheThingsBackWheneverTheyAreTakenAndTalksOnce) {
    struct Case {
        const char* name;
        int32_t point;  // the storage has the box; the vents have none near
        uint8_t stage;
        bool taken;
        Ids lines;
        int itemsFlying;
    };
    const Case cases[] = {
        {"the first opening", kStorage, 6, true, range(2094, 2100), 2},
        {"things back already, a later stage", kStorage, 7, false, {}, 0},
        {"things taken, a later stage", kStorage, 8, true, {}, 2},
        {"no box about", kVents, 6, true, range(2094, 2100), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(c.point, 12, [&] {
            savedata::sav.lunarPenStage = c.stage;
            savedata::sav.playerPalette = 17;
            // The flag is only cleared here and not set, so the taken cases count on enterAt
            // having set it before this lambda runs.
            if (!c.taken) savedata::sav.prisonDayFlags &= static_cast<uint8_t>(~lp::kThingsConfiscated);
            savedata::sav.chargeShotMode = 3;
        });
        // The live palette index is set beside the saved one, and after the entry, so that
        // entering the level cannot overwrite it.
        systems::playerpalettes::state.playerPaletteIndex = 17;
        int items = 0;
        // The callback keeps the highest count seen while the script runs, so 2 means that both
        // items were in the air at the same time.
        EXPECT_EQ(run("runLunarPen_ShardBoxGivesYourStuffBack",
                      [&] { items = std::max(items, count(&actors::shardbox::RecoveredPlayerItemImpl)); }),
                  c.lines);
        EXPECT_EQ(items, c.itemsFlying);
        EXPECT_FALSE(thingsTaken());
        // The stage is raised to 7 but not lowered: 6 becomes 7, while 8 stays 8.
        EXPECT_EQ(savedata::sav.lunarPenStage, std::max<uint8_t>(c.stage, 7));
        // The palette goes back to 0 only when the box throws the items. In the vents it stays 17
        // even though the flag is cleared there too.
        EXPECT_EQ(savedata::sav.playerPalette, c.itemsFlying ? 0 : 17);
        // Unlike the palette, the shot mode follows the flag alone: it drops to 0 in the vents as
        // well, and 3 survives only where nothing was taken.
        EXPECT_EQ(savedata::sav.chargeShotMode, c.taken ? 0 : 3);
        if (!c.lines.empty()) {
            EXPECT_EQ(avatars(), (std::vector<uint8_t>{1, 30, 30, 1, 12, 1, 30}));
        }
    }
}

TEST_F(Escape, RudodirBurstsOutAndOpensTheGateTheStagesOnTheWay) {
    struct Case {
        uint8_t mode;
        // Bit n stands for mode n. Bits 0 and 3 with mode 3 selected therefore leave mode 0 as the
        // one to fall back on.
        uint16_t owned;
        uint8_t after;
    };
    // The drill's mode gives way to the next one owned; another mode stays.
    for (const Case c : {Case{3, 1u << 0 | 1u << 3, 0}, Case{1, 1u << 1 | 1u << 3, 1}}) {
        SCOPED_TRACE(int{c.mode});
        enterAt(kBeforeTheCrates, 12, [&] {
            savedata::sav.lunarPenStage = 7;
            savedata::sav.prisonDayFlags &= static_cast<uint8_t>(~lp::kThingsConfiscated);
            savedata::sav.upgradeBits = c.owned;
            savedata::sav.chargeShotMode = c.mode;
        });
        ASSERT_NE(actors::npcs::curRudodir(), nullptr) << "Rudodir waits behind his crates";
        std::vector<uint8_t> stages;
        // 0xFF means not read yet; neither case expects it, so a level change that was missed
        // fails the check below.
        uint8_t modeAtTheChange = 0xFF;
        const Ids lines = run("runLunarPen_MeetRudodir", [&] {
            // Notes the stage only when it differs from the last one noted. The expected list
            // starts at 8, so the script must have left stage 7 before the callback's first look.
            if (stages.empty() || stages.back() != savedata::sav.lunarPenStage)
                stages.push_back(savedata::sav.lunarPenStage);
            if (modeAtTheChange == 0xFF && systems::world::state.currentLevelId == kEscapeLevel)
                modeAtTheChange = savedata::sav.chargeShotMode;
        });
        EXPECT_EQ(lines, range(2106, 2119));
        EXPECT_EQ(avatars(), (std::vector<uint8_t>{28, 2, 26, 1, 1, 28, 26, 26, 30, 26, 1, 26, 1, 26}));
        EXPECT_EQ(stages, (std::vector<uint8_t>{8, 9}));
        EXPECT_EQ(modeAtTheChange, c.after);
        EXPECT_EQ(systems::world::state.currentLevelId, kEscapeLevel);
        EXPECT_EQ(savedata::sav.shipPoint, 289u);
        EXPECT_EQ(savedata::sav.savePoint, 292);
        EXPECT_TRUE(savedata::sav.switchFlags & 1u << 18);
        EXPECT_TRUE(savedata::testBit(savedata::sav.pickupHave, kCloakingDevice));
        // The same starter again, now at stage 9, says nothing: the break-out cannot be replayed.
        EXPECT_EQ(run("runLunarPen_MeetRudodir"), Ids{});
    }
    // Runs in the state the loop's last case left, at stage 9 in the escape level, with no new
    // entry.
    EXPECT_EQ(run("runLunarPen_TalkToRudodir"), (Ids{2120, 2121}));
}

// Rudodir's cell opens to the airlock walk only once the gear is back:
// reached on the first day, his break-out ran into hostile guards with the
// hero unshielded, and a death at the gate left a stage from which neither
// the break-out nor the gate came back.
TEST_F(Escape, RudodirsCellOpensOnlyOnceTheGearIsBack) {
    constexpr int kHalls = 24;
    constexpr uint32_t kRudodirsCell = 281;
    const systems::levels::LevelData& halls = *systems::levels::levelList[kHalls];
    const systems::levels::SpawnInfo* door = nullptr;
    // The door is known only by its kind and position, so moving it in the level data means
    // changing these numbers too. Spawns without a proc are skipped because the proc is called
    // below.
    for (int64_t i = 0; i < halls.spawnCount; ++i)
        if (halls.spawns[i].spawnProc && halls.spawns[i].kind == 16 && halls.spawns[i].x == 1856 && halls.spawns[i].y == 608)
            door = &halls.spawns[i];
    ASSERT_NE(door, nullptr);
    for (uint8_t stage = 0; stage <= 10; ++stage) {
        SCOPED_TRACE(int{stage});
        savedata::sav.lunarPenStage = stage;
        // Both start at values the door must change: open is true so that stages 0 to 6 have to
        // write false, and the point is 0 so that it has to be filled in.
        bool open = true;
        uint32_t point = 0;
        door->procAs<systems::levels::DestinationProc>()(&open, &point);
        EXPECT_EQ(open, stage >= 7);
        // The destination is given for a closed door as well.
        EXPECT_EQ(point, kRudodirsCell);
    }
}

TEST_F(Escape, BoardingPlaysTheFilmBackToTheHangarThenTheMap) {
    enterAt(kByTheShip, 12, [] { savedata::sav.lunarPenStage = 9; });
    // Frames are counted from the script's start, and -1 means that the event has not come yet.
    int frame = 0, filmEnded = -1, mapShown = -1;
    bool filmPlayed = false;
    start("runLunarPen_BoardingShip");
    confirmLines(6000, [&] {
        ++frame;
        const bool film = drune::scenes::status == drune::scenes::ssSubscene;
        filmPlayed |= film;
        // The film counts as ended on the first frame after it that is neither in the subscene nor
        // in its closing state, so the closing itself is not part of the wait measured below.
        if (filmPlayed && !film && filmEnded < 0 && drune::scenes::status != drune::scenes::ssEndSubscene)
            filmEnded = frame;
    });
    const int last = frame;
    EXPECT_FALSE(scriptRunning());
    EXPECT_EQ(inputLock(), 0);
    mapShown = framesUntil([] { return drune::scenes::currentScene == &scenes::navprisonescape::NavPrisonEscape; },
                           10);
    EXPECT_EQ(ids(), Ids{2126});
    EXPECT_TRUE(filmPlayed);
    ASSERT_GE(filmEnded, 0);
    ASSERT_GE(mapShown, 0);
    // The script's last frame plus the frames waited after it is the frame of the map. With the
    // film over at 400, the script at 445 and the map 5 later, the gap is 50; 47 to 53 pass.
    EXPECT_NEAR(last + mapShown - filmEnded, 50, 3);
    EXPECT_EQ(savedata::sav.lunarPenStage, 10);
    EXPECT_EQ(savedata::sav.shipPoint, 194u);

    // At stage 10 the boarding is already done, and the starter must stay silent.
    enterAt(kByTheShip, 12, [] { savedata::sav.lunarPenStage = 10; });
    EXPECT_EQ(run("runLunarPen_BoardingShip"), Ids{});
}

}  // namespace
