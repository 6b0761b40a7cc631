/*
 * Checks the platform layer against a fake host: environment words, video settings, files, block
 * accessors, the soft reset request and logging. Each test installs its own host, sets up its
 * environment, services or memory, calls the platform function and reads the outcome from the
 * return value or from that same host.
 */
#include <cerrno>
#include <gtest/gtest.h>

#include <stdexcept>

#include "fake_host.h"
#include "korri/block.h"
#include "korri/platform.h"
#include "korri/timers.h"

namespace {

class Platform : public testing::Test {
protected:
    void SetUp() override { host.install(); }
    test::FakeHost host;
};

TEST_F(Platform, BooleanEnvironmentWords) {
    struct Case {
        const char* value;
        bool result;
    };
    // Case and underscores do not count, so "_t_r_u_e_" reads as "true". An empty value is false,
    // just like an unset one.
    const Case cases[] = {
        {"y", true},   {"YES", true},    {"True", true},  {"1", true},   {"on", true},    {"O_N", true},
        {"_t_r_u_e_", true},
        {"n", false},  {"No", false},    {"FALSE", false}, {"0", false}, {"off", false},  {"", false},
    };
    for (const Case& c : cases) {
        host.env["SteamTenfoot"] = c.value;
        EXPECT_EQ(korri::platform::envb("SteamTenfoot"), c.result) << c.value;
    }
    host.env.clear();
    EXPECT_FALSE(korri::platform::envb("SteamTenfoot"));  // unset
}

TEST_F(Platform, OtherWordsRaiseWithTheValue) {
    // Blanks are not trimmed, so " on" is refused. "__" raises too, although the empty string
    // reads as false.
    for (const char* value : {"2", "yess", "enabled", " on", "__"}) {
        host.env["SteamTenfoot"] = value;
        try {
            korri::platform::envb("SteamTenfoot");
            ADD_FAILURE() << value << " read as a boolean";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("cannot interpret as a bool: ") + value);
        }
    }
}

TEST_F(Platform, VideoSettingsReachTheBlockWithOrWithoutWindow) {
    hw::VideoSettings settings{};
    settings.title = "Wendle";
    settings.pixelScale = 4;
    settings.fullscreen = 1;
    // With a null service the settings must still be stored in the block, for a window made later
    // to find.
    host.mem().services.applyVideoSettings = nullptr;  // boot: no window yet
    korri::platform::applyVideoSettings(settings);
    EXPECT_EQ(host.mem().videoSettings.pixelScale, 4);
    EXPECT_EQ(host.applyVideoSettingsCalls, 0);

    host.mem().services.applyVideoSettings = [] {};
    settings.pixelScale = 2;
    korri::platform::applyVideoSettings(settings);
    EXPECT_EQ(host.mem().videoSettings.pixelScale, 2);
    EXPECT_EQ(host.mem().videoSettings.fullscreen, 1);
}

TEST_F(Platform, FilesRoundTripThroughTheServices) {
    EXPECT_FALSE(korri::platform::fileExists("options.ini"));
    // A missing file is reported in the result, not thrown: text then holds the message and error
    // the errno value.
    auto missing = korri::platform::readFile("options.ini");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.text, "IOError: cannot open: options.ini");
    EXPECT_EQ(missing.error, ENOENT);

    // The length is given because the zero byte would otherwise end the string at "a"; the round
    // trip must keep all 3 bytes.
    std::string data("a\0b", 3);
    EXPECT_TRUE(korri::platform::writeFile("options.ini", data).ok);
    EXPECT_TRUE(korri::platform::fileExists("options.ini"));
    auto read = korri::platform::readFile("options.ini");
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.text, data);
    EXPECT_EQ(korri::platform::saveDir(), "saves/test/");
    EXPECT_EQ(korri::timers::getPerfTimer(), 1.5);
}

TEST_F(Platform, BlockAccessorsAndSoftResetRequest) {
    auto* base = reinterpret_cast<uint8_t*>(host.block.get());
    // The accessors are compared with byte offsets from the block's start, so moving a field in
    // the block's layout fails here.
    EXPECT_EQ(korriGetRegBase(), base);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(korriGetBgPalMem()), base + 0x400);
    EXPECT_EQ(korriGetTileMem(), base + 0xA00);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(korriGetSeMem()), base + 0x30A00);
    korriReqSoftReset();
    EXPECT_EQ(base[0x41A00], 1);
    EXPECT_FALSE(korri::memory::slowGamePak());
}

TEST_F(Platform, LogPassesTextAsAnArgument) {
    // Used as a format string, this text would make "%s" read an argument that was not passed.
    // Only logf formats: "%d%%" with 5 gives "5%".
    korri::log("100% sure %s");
    korri::logf("%d%%", 5);
    EXPECT_EQ(host.logs, (std::vector<std::string>{"100% sure %s", "5%"}));
}

}  // namespace
