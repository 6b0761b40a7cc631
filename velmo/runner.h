// The runner's main body: start-up, the main loop and the shutdown, in pieces
// a test can drive one by one.
#pragma once

#include "velmo/command_line.h"
#include "velmo/frame_pacer.h"

namespace velmo::runner {

// Log output, game module, service table, storefront, screen size, app start,
// apply-video-settings slot, input, frame timer. Throws velmo::Fatal.
void startUp(const RunOptions& options);
bool running();
// One pass of the main loop, measured with SDL's performance counter.
void runPass();
// The soft-reset reload: mixer closed, module unloaded and loaded again from
// the same path, mixer reopened, controllers unpinned, the game's init again.
void reloadGame();
// The ordered shutdown after the loop has ended.
void shutDown();
FramePacer& pacer();

// The whole program after the storefront binding: command line, start-up,
// loop and shutdown. Returns the exit code; fatal errors escape as velmo::Fatal.
int hostMain(int argc, const char* const* argv);

}  // namespace velmo::runner
