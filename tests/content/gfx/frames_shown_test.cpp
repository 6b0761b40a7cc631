// The frames' census on what the game itself shows, in the council fight
// through the real module (tests/content/gfx/probe/council_shot_probe.cpp):
// a member's beam fired at the player, and what his death by it shows,
// scored as the census scores a frame (tests/content/screens/flat.h).
//   The beam, every frame it fires, shown alone (the other sprites and the
//   backgrounds hidden): what it draws must not be a flat block.
//   Every frame from the firing until the death has shown, as the game
//   draws it: what the screen shows of no layer (the backdrop) must not be a
//   flat block, but in a background flash, which is one colour by design.
// The blocks found are written to the golden-failures folder.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/content/screens/flat.h"
#include "tests/harness/harness.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMostFrames = 900;  // the landing, the beam and the death take far less
constexpr int kBeamFiring = 2;    // the beam's firing state

struct Probe {
    void (*showBeamAlone)(bool) = nullptr;
    void (*state)(int32_t*) = nullptr;
    bool bind() {
        void* handle = dlopen(PROBE_MODULE, RTLD_NOW | RTLD_NOLOAD);
        if (!handle) return false;
        showBeamAlone = reinterpret_cast<void (*)(bool)>(dlsym(handle, "councilShotShowBeamAlone"));
        state = reinterpret_cast<void (*)(int32_t*)>(dlsym(handle, "councilShotState"));
        dlclose(handle);
        return showBeamAlone && state;
    }
};

struct Seen {
    int32_t beam = -1;
    bool fired = false, dead = false, flashing = false;
    uint16_t backdrop = 0;
};

Seen look(const Probe& probe) {
    int32_t s[5] = {};
    probe.state(s);
    return {s[0], s[1] != 0, s[2] == 2, s[3] != 0, static_cast<uint16_t>(s[4])};
}

// The picture's pixels of one 15-bit colour (as the runner widens it to 8
// bits a channel) with the others clear (`only`), or the others with those
// clear.
harness::Picture byColour(const harness::Picture& p, uint16_t c, bool only) {
    harness::Picture out = p;
    for (uint32_t& px : out.pixels) {
        const uint32_t r = px & 0xFF, g = px >> 8 & 0xFF, b = px >> 16 & 0xFF;
        const uint16_t back = static_cast<uint16_t>((r >> 3) | (g >> 3) << 5 | (b >> 3) << 10);
        if ((back == c) != only) px = screens::kClear;
    }
    return out;
}

// Colours as the runner writes them: red in the low byte.
std::string describe(const screens::Drawn& d) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", d.colour & 0xFF, d.colour >> 8 & 0xFF, d.colour >> 16 & 0xFF);
    return screens::describe(d, colour);
}

std::string keep(const harness::Picture& p, const std::string& name) {
    fs::create_directories(GOLDEN_FAILURE_DIR);
    const std::string path = (fs::path(GOLDEN_FAILURE_DIR) / name).string();
    harness::writePng(path, p);
    return path;
}

std::string listed(const std::vector<std::string>& lines) {
    std::string list;
    for (const auto& l : lines) list += "\n  " + l;
    return list;
}

// The fight in a session of its own, the probe's functions found.
class FramesAreDrawn : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(probe.bind()) << "the council shot probe's functions are missing"; }

    test::GameFolder folder{WENDLE_DIST_DIR};
    harness::Session session{PROBE_MODULE};
    Probe probe;
};

TEST_F(FramesAreDrawn, TheCouncilBeamAsTheFightShowsIt) {
    probe.showBeamAlone(true);
    int firing = 0, widest = 0;
    std::vector<std::string> blocks;
    while (session.framesRun() < kMostFrames) {
        session.run(1);
        const Seen s = look(probe);
        if (s.fired && s.beam < 0) break;  // it has fired and gone
        if (s.beam != kBeamFiring) continue;
        ++firing;
        const harness::Picture beam = byColour(session.picture(), s.backdrop, false);
        const screens::Drawn d = screens::scoreDrawn(beam);
        widest = std::max(widest, d.width);
        if (d.block())
            blocks.push_back("frame " + std::to_string(session.framesRun()) + ": " + describe(d) + " -> " +
                             keep(session.picture(), "council-beam-" + std::to_string(session.framesRun()) + ".png"));
    }
    ASSERT_GT(firing, 10) << "the member's beam did not fire";
    // The beam crossed the screen from the member to the player and on.
    EXPECT_GT(widest, 200);
    EXPECT_TRUE(blocks.empty()) << "the council's beam is a flat block in " << blocks.size() << " frames:"
                                << listed(blocks);
}

TEST_F(FramesAreDrawn, WhatTheCouncilBeamDoesShowsNoFlatBackdropButAFlash) {
    probe.showBeamAlone(false);
    int deadFrames = 0, flashes = 0;
    std::vector<std::string> blocks;
    while (session.framesRun() < kMostFrames && deadFrames < 30) {
        session.run(1);
        const Seen s = look(probe);
        if (!s.fired) continue;
        deadFrames += s.dead;
        const screens::Drawn d = screens::scoreDrawn(byColour(session.picture(), s.backdrop, true));
        if (!d.block()) continue;
        const std::string frame = std::to_string(session.framesRun());
        if (s.flashing) {
            ++flashes;
            std::printf("flat by design: frame %s, the background flash: %s\n", frame.c_str(), describe(d).c_str());
            continue;
        }
        blocks.push_back("frame " + frame + ": " + describe(d) + " -> " +
                         keep(session.picture(), "council-backdrop-" + frame + ".png"));
    }
    ASSERT_GT(deadFrames, 0) << "the beam did not end the player's fall";
    EXPECT_TRUE(blocks.empty()) << "the backdrop shows as a flat block, with no flash, in " << blocks.size()
                                << " frames:" << listed(blocks);
    std::printf("%d frames of the death's flash\n", flashes);
}

}  // namespace
