// The runner's command line: options, the game module path and the log mode.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velmo {

struct RunOptions {
    std::string logMode = "console";  // "console" or "file"
    std::string gamePath;             // the platform's default module when none is given
};

// What the command line asks for: either run with the options, or stop at
// once with a message for the standard error stream and an exit code.
struct CommandLineOutcome {
    bool run = false;
    int exitCode = 0;
    std::string message;  // ends with a line break when not empty
    RunOptions options;
};

std::string_view usageText();

// args[0] is the program name. envLogMode is VELMO_LOG_MODE (null when unset).
CommandLineOutcome parseCommandLine(std::span<const char* const> args, const char* envLogMode);

}  // namespace velmo
