// The real runner on a virtual X display: a probe's picture appears in its
// window, scaled by the probe's pixel scale, pixel for pixel as the golden.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/picture.h"

// Starts the runner as a child process with the text probe, then polls the X server's screen file
// until the picture in it matches the golden or 20 seconds pass. Each poll decodes the file, finds
// the box of lit pixels and, if its size is right, compares it with the golden at half the
// coordinates. The child is stopped before the results are checked, and a failed match leaves a
// screenshot.
extern char** environ;

namespace {

// Going through uint8_t keeps bytes of 0x80 and above from sign-extending into the higher bits.
// The caller must make sure that at + 3 lies inside d.
uint32_t bigEndian(const std::string& d, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(d[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 8) | static_cast<uint8_t>(d[at + 3]);
}

// The virtual screen from the server's XWD file (24-bit depth, 32 bits per pixel).
std::optional<harness::Picture> readScreen(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty and ends here too. The last header field used
    // ends at byte 80, so the reads below stay in range.
    if (d.size() < 100) return std::nullopt;
    const uint32_t headerSize = bigEndian(d, 0), width = bigEndian(d, 16), height = bigEndian(d, 20);
    const uint32_t lsbFirst = bigEndian(d, 28) == 0, bitsPerPixel = bigEndian(d, 44), bytesPerLine = bigEndian(d, 48);
    const uint32_t colours = bigEndian(d, 76);
    // The pixels follow the header and a colour table of 12 bytes per entry: 160 header bytes and
    // 256 colours would put them at 3232.
    const size_t pixels = headerSize + 12 * static_cast<size_t>(colours);
    if (bitsPerPixel != 32 || !lsbFirst || d.size() < pixels + static_cast<size_t>(bytesPerLine) * height) return std::nullopt;
    harness::Picture p{static_cast<int>(width), static_cast<int>(height), std::vector<uint32_t>(width * height)};
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const char* q = d.data() + pixels + y * bytesPerLine + 4 * x;
            // Bytes are stored blue, green, red, and the result has red in its low byte: bytes
            // 0x10, 0x20, 0x30 become 0x102030.
            p.pixels[y * width + x] = static_cast<uint8_t>(q[2]) | (static_cast<uint8_t>(q[1]) << 8) |
                                      (static_cast<uint8_t>(q[0]) << 16);
        }
    return p;
}

// Where the window's picture is: the box of pixels that are not the black root window.
struct Box {
    int left = 0, top = 0, width = 0, height = 0;
};
Box pictureBox(const harness::Picture& screen) {
    // The limits start inside out so that the first lit pixel sets all four; right stays -1 if the
    // whole screen is black.
    int left = screen.width, top = screen.height, right = -1, bottom = -1;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            if (screen.at(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

TEST(WindowShot, ProbePictureFillsTheScaledWindow) {
    const char* fbdir = std::getenv("WENDLE_XVFB_FBDIR");
    ASSERT_NE(fbdir, nullptr) << "run through xvfb_fbdir.sh";
    const auto golden = harness::readPng(std::string(GOLDEN_DIR) + "/text_tiles4_flips.png");
    ASSERT_TRUE(golden);

    const std::string runner = std::string(WENDLE_DIST_DIR) + "/velmo";
    std::vector<std::string> args = {runner, PROBE_TEXT};
    std::vector<char*> argv;
    // The reference matters: argv must point into args, which outlives the spawn call, not into a
    // loop copy.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, runner.c_str(), nullptr, nullptr, argv.data(), environ), 0);

    // The probe's last scene (no key held: the 4-bit tile scene) stays on screen; wait for it at 2x.
    int mismatches = -1;
    Box box;
    std::optional<harness::Picture> screen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        screen = readScreen(std::string(fbdir) + "/Xvfb_screen0");
        if (!screen) continue;
        box = pictureBox(*screen);
        if (box.width != 640 || box.height != 360) continue;
        // Counting restarts for each shot; -1 remains only if no shot had a 640 x 360 picture.
        mismatches = 0;
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 640; ++x)
                mismatches += screen->at(box.left + x, box.top + y) != golden->at(x / 2, y / 2);
        if (mismatches == 0) break;
    }
    // No assertion returns between the spawn and here, so a failed comparison still stops and
    // reaps the child.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    const std::string shot = std::string(GOLDEN_FAILURE_DIR) + "/window_shot.png";
    if (screen && mismatches != 0) harness::writePng(shot, *screen);
    else std::remove(shot.c_str());
    EXPECT_EQ(box.width, 640);
    EXPECT_EQ(box.height, 360);
    EXPECT_EQ(mismatches, 0) << "screen written to " << GOLDEN_FAILURE_DIR << "/window_shot.png";
}

}  // namespace
