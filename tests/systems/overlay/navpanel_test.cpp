// The world map's location panel in-process: the strip chosen for a planet,
// the emblems, badges and hub badge, the friend counter (with the travelling
// friend and the second character on the junk planet), and the panel's slide
// in and out, a rebuild while it slides, and what closing gives back.
#include <cstring>
#include <string>

#include "drune/scenes.h"
#include "drune/systems/sprites.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "drune/fonts.h"
#include "drune/translations/translations.h"
#include "korri/block.h"
#include "korri/tte/writer.h"
#include "locations.h"
#include "planets.h"
#include "overlay_fixture.h"
#include "savedata_quests.h"
#include "systems/overlay/navpanel.h"
#include "actors/npcs/alby.h"
#include "systems/overlay/overlaycommon.h"

namespace overlaytest {
namespace {

namespace panel = systems::overlay::navpanel;
namespace sprites = drune::systems::sprites;

constexpr uint8_t kOutpost = 1;      // planet 2: three paths, friends
constexpr uint8_t kJunkyard = 2;     // planet 3
constexpr uint8_t kMusic = 7;        // planet 9: the shield's path only
constexpr uint8_t kXenolith = 15;    // planet 16: no paths, one friend

void addFriend(int id) { savedata::sav.friendBits[id >> 3] |= static_cast<uint8_t>(1u << (id & 7)); }

// Makes an open quest on the path with its requirement met.
void makeInteresting(int planet, int path) {
    const auto quests = savedata::questsOnPath(planet, path);
    ASSERT_FALSE(quests.empty()) << "no quest on planet " << planet << " path " << path;
    const uint8_t q = quests[0];
    savedata::sav.questActive[q >> 3] |= static_cast<uint8_t>(1u << (q & 7));
    savedata::sav.questPathFlags |= static_cast<uint8_t>(1u << savedata::questData[q].pathClass);
}

struct Shown {
    uint16_t graphic;
    int x, y;
    uint16_t anim;
};

class NavPanel : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        std::memset(&savedata::sav, 0, sizeof savedata::sav);
    }
    // The panel shown for a location and slid in.
    void showAt(uint8_t location) {
        ov::showNavPanel(location);
        frame(12);
        ASSERT_EQ(panel::state.panelState, panel::psShown);
    }
    // The sprite objects alive, in the order the panel made them.
    static std::vector<Shown> shownSprites() {
        std::vector<Shown> out;
        for (auto* s = sprites::head; s; s = s->next)
            out.push_back({s->graphic, s->position.x >> 8, s->position.y >> 8,
                           static_cast<uint16_t>(s->anim.anim - zudoAnimData)});
        return out;
    }
    static uint16_t vofs() { return korri::reg16(hw::reg::BG0VOFS); }
    static bool bg0On() { return drune::scenes::display & 0x100; }
};

TEST_F(NavPanel, EachPlanetShowsTheStripOfItsPathsAndFriends) {
    struct Case {
        int planet;
        uint8_t variant;
    };
    // 2 x altar paths + 1 when friends live there.
    const Case cases[] = {{2, 7}, {9, 3}, {11, 5}, {13, 2}, {16, 1}, {0, 0}, {10, 1}};
    for (const Case& c : cases) EXPECT_EQ(panel::variantOf(c.planet), c.variant) << "planet " << c.planet;

    showAt(kXenolith);
    EXPECT_EQ(panel::state.variant, 1);
    // The strip's first row, in map row 15; a cell no text writes over keeps
    // the picture's own entry.
    const uint16_t* strips = korriBgMapData[korri::backgrounds::bgNavigatorPanel];
    const uint16_t* map = korriGetSeMem() + 4 * 0x400;
    EXPECT_EQ(map[15 * 32 + 0], strips[(1 * 5) * 32 + 0]);
    EXPECT_EQ(map[19 * 32 + 31], strips[(1 * 5 + 4) * 32 + 31]);
    EXPECT_EQ(map[14 * 32 + 5], systems::overlay::navpanel::kClearTile);
    EXPECT_TRUE(shownSprites().empty());
}

TEST_F(NavPanel, EmblemsShowTheUsedPathsAndBadgesOnlyOnceAllAreUsed) {
    struct Case {
        const char* name;
        uint8_t location;
        uint8_t used;
        int interesting;  // path with an open quest, -1 none
        std::vector<Shown> expected;
    };
    const int y = 22 + 137, by = 22 + 134;
    const Case cases[] = {
        {"none used", kOutpost, 0, 0, {{193, 51, y, 641}, {193, 71, y, 641}, {193, 91, y, 641}}},
        {"all used, the shield's path open", kOutpost, 7, 1,
         {{190, 51, y, 642}, {190, 71, y, 643}, {662, 68, by, 700}, {190, 91, y, 644}}},
        {"two used, the gun's open: no badge yet", kOutpost, 3, 0, {{190, 51, y, 642}, {190, 71, y, 643}, {193, 91, y, 641}}},
        {"the music planet's one path", kMusic, 2, 1, {{190, 51, y, 643}, {662, 48, by, 700}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(&savedata::sav, 0, sizeof savedata::sav);
        const int planet = locations::getPlanet(c.location);
        savedata::sav.altarPathBits[planet] = c.used;
        if (c.interesting >= 0) makeInteresting(planet, c.interesting);
        showAt(c.location);
        const auto got = shownSprites();
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].graphic, c.expected[i].graphic) << i;
            EXPECT_EQ(got[i].x, c.expected[i].x) << i;
            EXPECT_EQ(got[i].y, c.expected[i].y) << i;
            EXPECT_EQ(got[i].anim, c.expected[i].anim) << i;
        }
        ov::setOverlayImpl(ov::okNone);
        EXPECT_TRUE(shownSprites().empty());
    }
}

TEST_F(NavPanel, FriendCounterCountsTheTravellingFriendWhereHeStays) {
    struct Case {
        const char* name;
        int planet;
        uint8_t albyVisits;
        uint8_t lunarPenStage;
        std::vector<int> found;
        int expectFound, expectTotal;
    };
    const int stop0 = 2;  // where Alby stays before his first visit, and after his last
    const int outpostFriends = static_cast<int>(planets::planetOf(2).friends.size());
    const int junkFriends = static_cast<int>(planets::planetOf(3).friends.size());
    const Case cases[] = {
        {"outpost, none found", 2, 5, 0, {}, 0, outpostFriends},
        {"outpost, two found", 2, 5, 0, {0, 1}, 2, outpostFriends},
        {"travelling friend here, found", stop0, 0, 0, {62}, 1,
         static_cast<int>(planets::planetOf(stop0).friends.size()) + 1},
        {"travelling friend after two visits", 5, 2, 0, {62}, 1,
         static_cast<int>(planets::planetOf(5).friends.size()) + 1},
        {"a count past his table reads as his last visit", stop0, 10, 0, {62}, 1,
         static_cast<int>(planets::planetOf(stop0).friends.size()) + 1},
        {"elsewhere he is not counted", 4, 2, 0, {62}, 0, static_cast<int>(planets::planetOf(4).friends.size())},
        {"junk planet before the escape", 3, 9, 9, {44}, 0, junkFriends},
        {"junk planet after the escape", 3, 9, 10, {44}, 1, junkFriends + 1},
        {"no friends at all", 13, 9, 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(&savedata::sav, 0, sizeof savedata::sav);
        savedata::sav.albyVisits = c.albyVisits;
        savedata::sav.lunarPenStage = c.lunarPenStage;
        for (int id : c.found) addFriend(id);
        const auto got = panel::friendCount(c.planet);
        EXPECT_EQ(got.found, c.expectFound);
        EXPECT_EQ(got.total, c.expectTotal);
    }
}

// Found over total, left to right in Arabic too (a number pair reads so in
// a right-to-left line).
TEST_F(NavPanel, CounterIsWrittenFoundOverTotalInEveryLanguage) {
    addFriend(0);
    savedata::sav.albyVisits = 3;  // Alby away on the junk planet
    const int total = static_cast<int>(planets::planetOf(2).friends.size());
    showAt(kOutpost);
    EXPECT_EQ(std::string(panel::state.counter), "1/" + std::to_string(total));
    ov::setOverlayImpl(ov::okNone);
    setLanguage(6);
    showAt(kOutpost);
    EXPECT_EQ(std::string(panel::state.counter), "1/" + std::to_string(total));
    ov::setOverlayImpl(ov::okNone);
    showAt(kXenolith - 1);  // Zootel: one friend
    EXPECT_EQ(std::string(panel::state.counter), "0/1");
}

TEST_F(NavPanel, HubBadgeFollowsTheName) {
    makeInteresting(2, 3);
    showAt(kOutpost);
    const auto got = shownSprites();
    ASSERT_FALSE(got.empty());
    const Shown hub = got.back();
    EXPECT_EQ(hub.graphic, 192);
    EXPECT_EQ(hub.y, 22 + 126);
    EXPECT_EQ(hub.x, systems::overlay::overlaycommon::tcSmall.cursorX + 57);
    EXPECT_GT(hub.x, 57 + 20);  // after a name of some width
    ov::setOverlayImpl(ov::okNone);
    setLanguage(6);
    showAt(kOutpost);
    EXPECT_EQ(shownSprites().back().x, systems::overlay::overlaycommon::tcSmall.cursorX + 49);
    ov::setOverlayImpl(ov::okNone);
    std::memset(&savedata::sav, 0, sizeof savedata::sav);
    showAt(kOutpost);
    for (const Shown& s : shownSprites()) EXPECT_NE(s.graphic, 192);
}

TEST_F(NavPanel, SlidesInAfterItsBuildAndOutWhenTheNavigatorSaysSo) {
    ov::showNavPanel(kOutpost);
    frame(1);  // state 1: hidden, the advance button up at the hidden place
    EXPECT_FALSE(bg0On());
    EXPECT_EQ(panel::state.panelState, panel::psBuild);
    EXPECT_EQ(static_cast<int16_t>(systems::overlay::overlaycommon::buttonObj.attr0 >> 16), 58 + 137);
    frame(1);  // built
    frame(1);  // the layer on
    EXPECT_TRUE(bg0On());
    EXPECT_EQ(korri::reg16(hw::reg::BG0CNT), 0x4408);
    EXPECT_EQ(static_cast<int16_t>(vofs()), 1 - 58);
    frame(1);  // one frame's wait
    std::vector<int> scrolls;
    for (int i = 0; i < 9; ++i) {
        frame(1);
        scrolls.push_back(static_cast<int>(panel::state.panelScroll));
    }
    EXPECT_EQ(scrolls, (std::vector<int>{53, 48, 43, 38, 33, 28, 23, 22, 22}));
    EXPECT_EQ(panel::state.panelState, panel::psShown);
    EXPECT_EQ(static_cast<int16_t>(vofs()), 1 - 22);
    EXPECT_EQ(static_cast<int16_t>(systems::overlay::overlaycommon::buttonObj.attr0 >> 16), 22 + 137);

    panel::navPanelAnimatingOut = true;
    frame(1);
    EXPECT_EQ(systems::overlay::overlaycommon::buttonObj.attr0 & 0x300, ATTR0_HIDE);
    frame(8);
    EXPECT_EQ(panel::state.panelScroll, 58);
    frame(1);
    EXPECT_EQ(panel::state.panelState, panel::psGone);
    EXPECT_FALSE(bg0On());
    frame(5);
    EXPECT_EQ(panel::state.panelState, panel::psGone);
}

TEST_F(NavPanel, MovingTheCursorWhileItSlidesRebuildsAndLetsTheSlideFinish) {
    ov::showNavPanel(kOutpost);
    frame(6);  // two frames into the slide
    ASSERT_EQ(panel::state.panelState, panel::psSlidingIn);
    const int64_t at = panel::state.panelScroll;
    ASSERT_LT(at, 58);
    panel::setLoc(kMusic);
    frame(1);
    EXPECT_EQ(panel::state.variant, panel::variantOf(9));
    EXPECT_EQ(panel::state.panelScroll, at);  // rebuilt where it stood
    frame(12);
    EXPECT_EQ(panel::state.panelState, panel::psShown);
    EXPECT_EQ(panel::state.panelScroll, 22);
    // Idle (never shown): only remembered.
    ov::setOverlayImpl(ov::okNone);
    ov::setOverlayImpl(ov::okNavPanel);
    panel::setLoc(kJunkyard);
    frame(3);
    EXPECT_EQ(panel::state.panelState, panel::psIdle);
    EXPECT_EQ(panel::state.selectedLoc, kJunkyard);
}

TEST_F(NavPanel, ClosingGivesEverythingBack) {
    savedata::sav.altarPathBits[2] = 7;
    makeInteresting(2, 3);
    const uint16_t usersBefore = sprites::usages;
    showAt(kOutpost);
    EXPECT_EQ(sprites::usages, usersBefore + 1);
    ov::setOverlayImpl(ov::okNone);
    EXPECT_TRUE(shownSprites().empty());
    EXPECT_EQ(sprites::usages, usersBefore);
    EXPECT_FALSE(bg0On());
    EXPECT_EQ(systems::overlay::overlaycommon::buttonObj.attr0 & 0x300, ATTR0_HIDE);
}

TEST_F(NavPanel, EveryNameAndTravelFitTheirPlatesInEveryLanguage) {
    // The name's plate holds 136 pixels from x 19, TRAVEL's 44 from x 195
    // (30 more in Arabic, whose margin moves 14 pixels left but keeps the
    // plate's left end), the counter's recess 34.
    TTC tc{};
    tte_set_context(&tc);
    for (uint8_t lang = 0; lang < 8; ++lang) {
        tte_init_base(&SmallFont, nullptr, nullptr);
        for (uint8_t loc = 0; loc < locations::kLocationCount; ++loc)
            EXPECT_LE(tte_get_text_size(drune::translations::getText(locations::locationData[loc].name, lang)).x, 136)
                << int(lang) << " location " << int(loc);
        tte_init_base(&DialogueFont, nullptr, nullptr);
        EXPECT_LE(tte_get_text_size(drune::translations::getText(txtMenuTravel, lang)).x, lang == 6 ? 30 : 44)
            << int(lang);
        EXPECT_LE(tte_get_text_size("10/12").x, 34);
    }
}

}  // namespace
}  // namespace overlaytest
