// The headless harness: runs a game module through the runner's own loader,
// service table and per-frame emulation, without a window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "abi/velmo_abi.h"
#include "tests/harness/picture.h"

namespace harness {

// Handheld keys (hw::HandheldKey bits) held from a frame on; later steps replace earlier ones.
struct KeyStep {
    int frame = 0;  // 0-based frame index
    uint16_t keys = 0;
};

class Session {
public:
    // Loads the module, fills the service table, sets the LCD size from the
    // module, writes the register defaults, boots the game and starts the renderer.
    explicit Session(const std::string& modulePath);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs frames: write KEYINPUT, update, then draw one emulated frame.
    // afterFrame (optional) sees each frame's index once it is drawn.
    void run(int frames, const std::vector<KeyStep>& keys = {},
             const std::function<void(int frame)>& afterFrame = {});

    Picture picture() const;
    hw::SharedHardwareBlock& block() { return *block_; }
    int framesRun() const { return frame_; }

private:
    std::unique_ptr<hw::SharedHardwareBlock> block_;
    std::vector<uint32_t> output_;
    int width_ = 0;
    int height_ = 0;
    int frame_ = 0;
};

}  // namespace harness
