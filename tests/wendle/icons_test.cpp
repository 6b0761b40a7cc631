// Icon sets per controller model, the Nintendo-layout swap of the label
// buttons, and the icon frames of buttons and keys.
#include <gtest/gtest.h>

#include <string>

#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/input.h"
#include "tests/support/game_input_host.h"
#include "wendle/gameinput.h"
#include "wendle/gameinput_icons.h"

namespace input_game_test {
namespace {

using namespace gameinput;
using korri::input::getKeycodeByName;

using IconsTest = GameInputTest;

// The set is chosen from the controller type when a frame first sees the pad, and types past the
// table get set 2 like unknown ones. The same frame also writes nintendoLayout, which is on for
// sets 1 and 5.
TEST_F(IconsTest, EachControllerTypeGetsItsDefaultSetInItsFirstFrame) {
    const struct {
        uint8_t type;
        uint8_t iconset;
        bool nintendo;
    } rows[] = {
        {0, 2, false},   // unknown
        {1, 2, false},   // other
        {2, 0, false},   // Xbox 360
        {3, 0, false},   // Xbox One
        {4, 3, false},   // PS3
        {5, 3, false},   // PS4
        {6, 3, false},   // PS5
        {7, 1, true},    // Switch Pro
        {8, 5, true},    // Joy-Con left
        {9, 5, true},    // Joy-Con right
        {10, 1, true},   // Joy-Con pair
        {11, 2, false},  // beyond the table
        {255, 2, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(int{row.type});
        SetUp();
        EXPECT_EQ(getDefaultIconset(row.type), row.iconset);
        // The pad goes into slot 1 so that slot 0 stays empty and can show the answer for a slot
        // without a pad. The type in the uid gives each row a model of its own.
        plug(1, "model" + std::to_string(row.type), row.type);
        padIn(1)->nintendoLayout = row.nintendo ? 0 : 1;  // stale value the frame must correct
        frame();
        EXPECT_EQ(getIconset(1), row.iconset);
        EXPECT_EQ(padIn(1)->nintendoLayout, row.nintendo ? 1 : 0);
        EXPECT_EQ(getIconset(0), 2) << "a slot without a pad";
    }
}

TEST_F(IconsTest, ChoosingANintendoSetSwapsTheLabelButtonsOfThatModel) {
    // Icon sets are stored per model, keyed by the pad's uid. Two pads with the same uid therefore
    // share one entry, and a choice made for player 0 also changes player 1.
    plug(0, "xbox", 3);
    plug(1, "xbox", 3);  // a second pad of the same model
    frame();
    EXPECT_EQ(getButtonIconFrame(hw::btnUiA, 0), 0);
    setIconset(1, 0);
    EXPECT_EQ(getIconset(1), 1) << "the same model shares the set";
    // setIconset changes the stored entry, and the frame then carries it over to the
    // nintendoLayout of every pad of that model.
    frame();
    EXPECT_EQ(padIn(0)->nintendoLayout, 1);
    EXPECT_EQ(padIn(1)->nintendoLayout, 1);
    EXPECT_EQ(getButtonIconFrame(hw::btnUiA, 0), 1);
    EXPECT_EQ(getButtonIconFrame(gkConfirm, 1), 1);
    EXPECT_EQ(getIconsetGraphic(getIconset(0), 0), 1041);
    // Set 6 is not a Nintendo set, so the layout has to switch back. The flag follows the chosen
    // set, not the controller type.
    setIconset(6, 0);
    frame();
    EXPECT_EQ(padIn(0)->nintendoLayout, 0);
}

TEST_F(IconsTest, ModelsWithoutAnEntryAreLoggedAndGetNothing) {
    // No frame is run, so the model has no entry yet. Reading gives 0 and a log line instead of
    // the type's default, and setting an icon set does not create an entry either.
    plug(0, "0a0b");
    EXPECT_EQ(getIconset(0), 0);
    EXPECT_TRUE(logged("Player 0 gamepad (0a0b) has no associated info."));
    setIconset(3, 1);
    EXPECT_TRUE(logged("Player 1 gamepad () has no associated info."));
    EXPECT_TRUE(gamepadInfos.empty());
}

TEST_F(IconsTest, ButtonFramesFollowThePadsLayout) {
    // Only the label buttons change places on a Nintendo layout: UiA with UiB, and UiX with UiY.
    // Buttons named by position, such as btnA, keep their frame. A button without an icon gives 0,
    // which is also the frame of btnUiA, so 0 alone does not mean "none".
    const struct {
        hw::GamepadButton button;
        int standard;
        int nintendo;
    } rows[] = {
        {hw::btnUiA, 0, 1},         {hw::btnUiB, 1, 0},           {hw::btnUiX, 2, 3},
        {hw::btnUiY, 3, 2},         {hw::btnA, 0, 0},             {hw::btnY, 3, 3},
        {hw::btnLeftShoulder, 4, 4}, {hw::btnRightTrigger, 7, 7}, {hw::btnBack, 10, 10},
        {hw::btnStart, 11, 11},     {hw::btnLeftStickLeft, 12, 12}, {hw::btnRightStickDown, 19, 19},
        {hw::btnLeft, 20, 20},      {hw::btnDown, 23, 23},        {hw::btnGuide, 0, 0},
        {hw::btnMisc1, 0, 0},       {hw::btnNone, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(int{row.button});
        SetUp();
        EXPECT_EQ(getButtonIconFrame(row.button, 0), row.standard) << "no pad";
        plug(0, "switch", 7);
        frame();
        EXPECT_EQ(getButtonIconFrame(row.button, 0), row.nintendo);
    }
    // The loop's last row leaves a Switch pad in slot 0. Jump is on btnB, a positional button, so
    // its frame stays 1. Teleport is on right stick left for player 1 and gives 16, while player 0
    // has no button there.
    EXPECT_EQ(getButtonIconFrame(gkJump, 0), 1);
    EXPECT_EQ(getButtonIconFrame(gkRadialTeleport, 1), 16);
}

TEST_F(IconsTest, KeyboardFrames) {
    // The rows test the ends of each run of keys: A to Z take frames 5 to 30, the digits 31 to 40,
    // F1 to F12 51 to 62. A key without an icon, such as F13, gives 0, the same frame as Escape.
    const struct {
        const char* key;
        int frame;
    } rows[] = {
        {"kEscape", 0}, {"kSpace", 4},      {"kA", 5},        {"kZ", 30},     {"k0", 31},
        {"k9", 40},     {"kUp", 41},        {"kRight", 44},   {"kLCtrl", 45}, {"kRAlt", 50},
        {"kF1", 51},    {"kF12", 62},       {"kKp0", 63},     {"kKp9", 72},   {"kKpPeriod", 78},
        {"kBackquote", 79}, {"kSlash", 89}, {"kPageup", 90},  {"kDelete", 95}, {"kUnderscore", 97},
        {"kF13", 0},    {"kUnknown", 0},
    };
    for (const auto& row : rows) EXPECT_EQ(getKeyboardIconFrame(getKeycodeByName(row.key)), row.frame) << row.key;
    EXPECT_EQ(getKeyboardIconFrame(gkPause), 1);  // player 0's Return
    // The frame is looked up from the current binding on each call, so a rebound key shows its new
    // icon without another frame.
    controls[0].bindings[gkPause].keycode = getKeycodeByName("kKpEnter");
    EXPECT_EQ(getKeyboardIconFrame(gkPause), 77);
}

TEST_F(IconsTest, IconSetGraphicsStayInsideTheEightSets) {
    const uint16_t graphics[] = {1043, 1041, 1039, 1037, 1044, 1042, 1040, 1038};
    for (uint8_t set = 0; set < 8; ++set) EXPECT_EQ(getIconsetGraphic(set, 0), graphics[set]);
    // A set number of 8 or more is replaced by the default of the player's pad. Here that is set
    // 2, and graphics[2] is 1039.
    EXPECT_EQ(getIconsetGraphic(8, 0), 1039) << "no pad: set 2";
    plug(0, "ps", 5);
    // No frame has run, so this default comes straight from the pad's type, 5, and not from a
    // stored entry.
    EXPECT_EQ(getIconsetGraphic(200, 0), 1037) << "the type's default, set 3";
}

TEST(IconGraphics, EverySetHasAFramePerButtonIconAndTheKeyCapsOnePerKeyIcon) {
    using korri::graphics::staticGfxData;
    for (uint16_t id : iconsetGraphics) {
        // An assertion that stops the test, because the next lines use the id as an index into
        // staticGfxData.
        ASSERT_LT(id, korri::graphics::staticGfxCount);
        // The frame number of a button is its place in btnIconIndexToButton, so a graphic with
        // fewer frames than that table would be read past its end.
        EXPECT_EQ(staticGfxData[id].frameCount, std::size(btnIconIndexToButton)) << id;
        EXPECT_EQ(staticGfxData[id].paletteId, korri::graphics::palUiButtons) << id;
    }
    // The table keeps numbers; they are the sets' named graphics.
    namespace gfx = korri::graphics;
    const uint16_t named[] = {gfx::gfxIconSet0, gfx::gfxIconSet1, gfx::gfxIconSet2, gfx::gfxIconSet3,
                              gfx::gfxIconSet4, gfx::gfxIconSet5, gfx::gfxIconSet6, gfx::gfxIconSet7};
    for (uint8_t set = 0; set < 8; ++set) EXPECT_EQ(iconsetGraphics[set], named[set]) << int(set);
    const auto& keys = staticGfxData[korri::graphics::gfxKeyboardKeys];
    // The same rule for the key caps: the graphic and kbdIconIndexToKeycode must grow together,
    // one frame per entry.
    EXPECT_EQ(keys.frameCount, std::size(kbdIconIndexToKeycode));
    EXPECT_EQ(keys.paletteId, korri::graphics::palUiButtons);
}

}  // namespace
}  // namespace input_game_test
