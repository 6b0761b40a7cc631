/*
 * Drives a game module frame by frame and keeps the last drawn picture. The constructor loads the
 * module, prepares the block and starts the renderer on output_; each turn of run then merges the
 * keys, updates the game, draws and steps the clock, and picture copies the result. The clock is
 * one variable for the whole file, reset by each new session, so sessions must follow one another
 * and not overlap.
 */
#include "tests/harness/harness.h"

#include <SDL.h>

#include "velmo/input/input.h"
#include "velmo/loader.h"
#include "velmo/services.h"
#include "velmo/video/video.h"

namespace harness {

namespace {
// The performance timer the game reads: stepped 1/60 s a frame, so that
// storyboards of real-time clocks repeat exactly.
double gPerfSeconds = 0.0;
double steppedPerfTimer() { return gPerfSeconds; }
}  // namespace

Session::Session(const std::string& modulePath, const std::function<void(hw::SharedHardwareBlock&)>& beforeBoot)
    : block_(std::make_unique<hw::SharedHardwareBlock>()), modulePath_(modulePath) {
    velmo::loader::loadKorriGame(modulePath);
    const auto& entry = velmo::loader::entryPoints();
    velmo::fillServiceTable(*block_);
    gPerfSeconds = 0.0;
    // Must follow fillServiceTable, which would otherwise put the runner's timer back.
    block_->services.getPerfTimer = steppedPerfTimer;
    const hw::LcdSize size = entry.getLcdSize();
    velmo::video::setLcdSize(size.width, size.height);
    width_ = velmo::video::lcdWidth();
    height_ = velmo::video::lcdHeight();
    velmo::video::gbaInit(*block_);
    if (beforeBoot) beforeBoot(*block_);
    entry.init(block_.get());
    output_.assign(static_cast<size_t>(width_) * height_, 0);
    // The pitch is in bytes, 4 per pixel. The renderer draws through this raw pointer, so output_
    // must not be resized afterwards.
    velmo::video::vidStart(*block_, width_ * 4, output_.data());
}

Session::~Session() {
    velmo::loader::unloadKorriGame();
    if (runnerInput_) {
        velmo::input::shutdownInput();
        for (auto& pad : pads_)
            if (pad->joystick) SDL_JoystickClose(pad->joystick);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }
}

void Session::useRunnerInput() {
    // A second SDL_InitSubSystem would add a reference that the destructor's single quit does not
    // release.
    if (runnerInput_) return;
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    velmo::input::initInput(&block_->inputFrame);
    runnerInput_ = true;
}

VirtualPad& Session::attachPad(const char* name) {
    useRunnerInput();
    pads_.push_back(attachVirtualPad(static_cast<uint16_t>(pads_.size() + 1), 0, name));
    // A failed attach still needs an object to refer to; the destructor checks its joystick before
    // closing.
    if (!pads_.back()) pads_.back() = std::make_unique<VirtualPad>();
    return *pads_.back();
}

void Session::reload() {
    // Left set, the request would trigger another reload on the next frame.
    block_->softResetRequest = 0;
    velmo::loader::unloadKorriGame();
    velmo::loader::loadKorriGame(modulePath_);
    if (runnerInput_) velmo::input::unpinAllControllers();
    velmo::loader::entryPoints().init(block_.get());
    ++reloads_;
}

void Session::run(int frames, const std::vector<KeyStep>& keys, const std::function<void(int)>& afterFrame) {
    for (int i = 0; i < frames; ++i, ++frame_) {
        if (reloadOnSoftReset_ && block_->softResetRequest != 0) reload();
        // Fetched each frame, after any reload, since a reload replaces the module.
        const auto& entry = velmo::loader::entryPoints();
        uint16_t held = 0;
        for (const KeyStep& step : keys) {
            // The last listed step already reached wins, so steps must be in frame order. Frames
            // count from the session's start: after run(60), the next call begins at 60.
            if (step.frame <= frame_) held = step.keys;
        }
        if (runnerInput_) {
            velmo::app::handleEvents(app_, *block_, true);
            // A zero bit in KEYINPUT means held, so it is inverted before merging and back again
            // below: register 0x03FE with key 0x0008 added is written as 0x03F6.
            held = static_cast<uint16_t>(held | ~block_->reg16(hw::reg::KEYINPUT));
        }
        block_->reg16(hw::reg::KEYINPUT) = static_cast<uint16_t>(~held);
        entry.update();
        velmo::video::vidDraw(*block_, entry.handleIrq);
        gPerfSeconds += 1.0 / 60.0;
        if (afterFrame) afterFrame(frame_);
    }
}

Picture Session::picture() const {
    Picture p{width_, height_, output_};
    for (auto& px : p.pixels) px &= 0x00FFFFFF;  // the top byte carries flags, not alpha
    return p;
}

}  // namespace harness
