// The real game module, booted from a working folder of its own, shows its
// first screen: on a first start with no storefront language the language
// screen, with valid saved options the title. Each is a plain screen that
// writes the scene's name, centred, in black on its band; the settled frame is
// compared pixel by pixel with its golden PNG.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSettledFrame = 30;
constexpr uint32_t kBlack = 0x000000;

void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t crc32(const uint8_t* data, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A save image holding only a valid options record: English, no rumble
// screen, the first music style at full volume.
std::string saveImage() {
    std::string image(17968, '\0');
    auto* o = reinterpret_cast<uint8_t*>(image.data()) + 128;
    std::memcpy(o + 4, "WdStore1", 8);
    o[14] = 1;           // flashing
    put32(o + 16, 3);    // pixel scale
    put32(o + 20, 0);    // music style
    put32(o + 24, 100);  // music volume
    put32(o + 28, 70);   // sound volume
    o[34] = 1;           // difficulty
    put32(o, crc32(o + 4, 544));
    return image;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

struct BootCase {
    const char* name;
    bool savedOptions;
    int bandTop;  // first pixel row of the scene's band
};

std::ostream& operator<<(std::ostream& os, const BootCase& c) { return os << c.name; }

class FirstScreen : public ::testing::TestWithParam<BootCase> {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        char pattern[] = "/tmp/wendle-standins-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        fs::create_directory_symlink(fs::path(WENDLE_DIST_DIR) / "modules", folder_ / "modules");
        const fs::path saves = folder_ / "saves/default";
        fs::create_directories(saves);
        if (GetParam().savedOptions) {
            writeFile(saves / "wendle.sav", saveImage());
            writeFile(saves / "gameinput.ini", "");
            writeFile(saves / "options.ini", "language=en\nmusicStyle=0\nmusicVolume=100\n");
        }
        fs::current_path(folder_);
    }

    void TearDown() override {
        fs::current_path(previous_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

private:
    fs::path previous_;
    fs::path folder_;
};

TEST_P(FirstScreen, ShowsTheSceneNameCentredOnItsBand) {
    const BootCase& c = GetParam();
    harness::Session session(WENDLE_DIST_DIR "/libwendle.so");
    session.run(kSettledFrame);
    const harness::Picture picture = session.picture();
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 180);

    // The name's black ink lies inside the band, centred across the screen.
    int left = picture.width, right = -1, top = picture.height, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.at(x, y) != kBlack) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, 0) << "no text on the screen";
    EXPECT_GE(top, c.bandTop);
    EXPECT_LT(bottom, c.bandTop + 24);
    EXPECT_GT(right - left, 40) << "too narrow for the scene's name";
    EXPECT_NEAR(left + right + 1, picture.width, 4) << "ink spans x " << left << " to " << right;

    const auto result = harness::compareWithGolden(picture, std::string(GOLDEN_DIR) + "/" + c.name + ".png",
                                                   GOLDEN_FAILURE_DIR, c.name);
    EXPECT_TRUE(result.ok) << result.message;

    // Settled: the next frame is the same picture.
    session.run(1);
    EXPECT_TRUE(session.picture().pixels == picture.pixels) << "the screen still changes after frame " << kSettledFrame;
}

INSTANTIATE_TEST_SUITE_P(Boot, FirstScreen,
                         ::testing::Values(BootCase{"langselect", false, 12 * 8}, BootCase{"newtitle", true, 4 * 8}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
