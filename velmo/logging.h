// Where SDL's log lines go: coloured to the standard output, or into a new
// dated log file in the working folder, keeping the newest four older ones.
#pragma once

#include <SDL.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmo::logging {

void setLogOutputToConsole();
// Rotates the old logs, opens a new one and installs the file writer; the file
// is closed by an exit procedure. Throws velmo::Fatal "cannot open: <name>".
void setLogOutputToFile(const std::filesystem::path& folder = ".");

void logToConsole(void* userdata, int category, SDL_LogPriority priority, const char* message);
// The message that ends the runner (also written to the standard error
// stream): into the log file when the log goes to one, so that a player's
// log says why the game stopped. Nothing in console mode.
void logFatal(std::string_view message);
void logToFile(void* userdata, int category, SDL_LogPriority priority, const char* message);

// Writes one console line to out, coloured by priority when out is a
// terminal, plain otherwise.
void writeConsoleLine(std::FILE* out, SDL_LogPriority priority, std::string_view message);

// "log-YYYY-MM-DD_HHMMSS.txt" for a local time.
std::string logFileName(const std::tm& local);
// True only for names of exactly that form.
bool isLogFileName(std::string_view name);
// Deletes all but the newest `keep` log files of the folder (by name order).
void rotateLogs(const std::filesystem::path& folder, size_t keep = 4);

struct OpenedLog {
    std::FILE* file = nullptr;
    std::string name;
};
// Creates a log file named for the current second without ever reusing an
// existing name: when the name is taken it waits for the next second.
OpenedLog openNewLogFile(const std::filesystem::path& folder);

}  // namespace velmo::logging
