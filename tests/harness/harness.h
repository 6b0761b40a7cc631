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
#include "tests/harness/virtual_input.h"
#include "velmo/app.h"

namespace harness {

// Handheld keys (hw::HandheldKey bits) held from a frame on; later steps replace earlier ones.
struct KeyStep {
    int frame = 0;  // 0-based frame index
    uint16_t keys = 0;
};

class Session {
public:
    // Loads the module, fills the service table, sets the LCD size from the
    // module, writes the register defaults, boots the game and starts the
    // renderer. beforeBoot (optional) writes into the block what a runner
    // would have told the game by then (say, that the save folder is in use).
    explicit Session(const std::string& modulePath,
                     const std::function<void(hw::SharedHardwareBlock&)>& beforeBoot = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs frames: write KEYINPUT, update, then draw one emulated frame; the
    // host performance timer the game reads steps 1/60 s a frame.
    // afterFrame (optional) sees each frame's index once it is drawn.
    void run(int frames, const std::vector<KeyStep>& keys = {},
             const std::function<void(int frame)>& afterFrame = {});

    Picture picture() const;
    hw::SharedHardwareBlock& block() { return *block_; }
    int framesRun() const { return frame_; }

    // From now on each frame first runs the runner's own input pass (key
    // events pushed into SDL's queue, pads polled, KEYINPUT written from the
    // keyboard and the first pad); the held handheld keys of run() are added
    // to it. Starts SDL's controller subsystem; ends it with the session.
    void useRunnerInput();
    // A virtual pad the runner opens as a game controller at the next frame;
    // pads of different names have different uids.
    VirtualPad& attachPad(const char* name);
    void press(VirtualPad& pad, SDL_GameControllerButton button, bool down = true) {
        pressVirtualButton(pad, button, down);
    }
    void key(int32_t sdlKey, bool down) { pushKeyEvent(sdlKey, down); }

    // From now on a frame that begins with the game's soft reset request set
    // first reloads the module as the runner does: the request cleared, the
    // module unloaded and loaded again from the same path, the pads
    // unpinned, and its init run on the same block.
    void reloadOnSoftReset() { reloadOnSoftReset_ = true; }
    int reloads() const { return reloads_; }

private:
    void reload();

    std::unique_ptr<hw::SharedHardwareBlock> block_;
    std::vector<uint32_t> output_;
    int width_ = 0;
    int height_ = 0;
    int frame_ = 0;
    bool runnerInput_ = false;
    bool reloadOnSoftReset_ = false;
    int reloads_ = 0;
    std::string modulePath_;
    velmo::App app_{};
    std::vector<std::unique_ptr<VirtualPad>> pads_;
};

}  // namespace harness
