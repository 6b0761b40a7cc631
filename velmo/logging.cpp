/*
 * Sends SDL's log messages either to the console or to a new file in a log folder. Switching to a
 * file first deletes old logs, then creates one named after the local time, and installs the SDL
 * callback last. The callback, logFatal and the closing code share one global file pointer, and
 * while it is null, file writes do nothing.
 */
#include "velmo/logging.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "velmo/fatal.h"

namespace velmo::logging {
namespace {

std::FILE* gLogFile = nullptr;

void closeLogFile() {
    if (gLogFile) std::fclose(gLogFile);
    gLogFile = nullptr;
}

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// SDL drops messages of its error category below critical priority by
// default; the runner's errors (the panic message among them) must show.
void letErrorsThrough() {
    // SDL priorities grow with severity, so this only ever lowers the threshold; a more talkative
    // setting stays as it is.
    if (SDL_LogGetPriority(SDL_LOG_CATEGORY_ERROR) > SDL_LOG_PRIORITY_ERROR)
        SDL_LogSetPriority(SDL_LOG_CATEGORY_ERROR, SDL_LOG_PRIORITY_ERROR);
}

}  // namespace

void writeConsoleLine(std::FILE* out, SDL_LogPriority priority, std::string_view message) {
    const char* colour = nullptr;
    switch (priority) {
    case SDL_LOG_PRIORITY_VERBOSE: break;
    case SDL_LOG_PRIORITY_DEBUG:
    case SDL_LOG_PRIORITY_INFO:
    case SDL_LOG_PRIORITY_WARN: colour = "\x1b[33m"; break;
    case SDL_LOG_PRIORITY_ERROR: colour = "\x1b[31m"; break;
    // CRITICAL lands here, as does any value outside the known priorities.
    default: colour = "\x1b[35m"; break;
    }
    // Colour codes are for a person at a terminal; a file or a pipe gets the
    // plain text.
    const int fd = ::fileno(out);
    if (fd < 0 || !::isatty(fd)) colour = nullptr;
    if (colour) {
        std::fputs(colour, out);
        std::fputs("\x1b[1m", out);
    }
    // Written by length, since a string_view need not end in a null character.
    std::fwrite(message.data(), 1, message.size(), out);
    if (colour) std::fputs("\x1b[0m", out);
    std::fputc('\n', out);
    std::fflush(out);
}

void logToConsole(void*, int, SDL_LogPriority priority, const char* message) {
    writeConsoleLine(stdout, priority, message ? message : "");
}

void logToFile(void*, int, SDL_LogPriority, const char* message) {
    if (!gLogFile) return;
    std::string_view text = message ? message : "";
    std::fwrite(text.data(), 1, text.size(), gLogFile);
    std::fputc('\n', gLogFile);
    // Flushed after each message, so that the lines already logged survive an abrupt end of the
    // process.
    std::fflush(gLogFile);
}

// Calls the file writer directly, so SDL's priority filter and current output function play no
// part. Without an open log file the message is dropped.
void logFatal(std::string_view message) {
    logToFile(nullptr, SDL_LOG_CATEGORY_ERROR, SDL_LOG_PRIORITY_CRITICAL, std::string(message).c_str());
}

void setLogOutputToConsole() {
    closeLogFile();
    letErrorsThrough();
    SDL_LogSetOutputFunction(logToConsole, nullptr);
}

std::string logFileName(const std::tm& t) {
    char buf[64];
    // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 give 2000 and 01. The zero padding
    // makes names sort by time, which rotateLogs depends on.
    std::snprintf(buf, sizeof buf, "log-%04d-%02d-%02d_%02d%02d%02d.txt", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

bool isLogFileName(std::string_view n) {
    // log-YYYY-MM-DD_HHMMSS.txt
    if (n.size() != 25 || !n.starts_with("log-") || !n.ends_with(".txt")) return false;
    // The length test above keeps these fixed positions in range. Only the shape is checked, so a
    // month of 99 would pass.
    return allDigits(n.substr(4, 4)) && n[8] == '-' && allDigits(n.substr(9, 2)) && n[11] == '-' &&
           allDigits(n.substr(12, 2)) && n[14] == '_' && allDigits(n.substr(15, 6));
}

void rotateLogs(const std::filesystem::path& folder, size_t keep) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (isLogFileName(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    if (names.size() <= keep) return;
    // The oldest names come first: with seven logs and keep at 5, entries 0 and 1 go. A file that
    // can't be removed is skipped without an error.
    for (size_t i = 0; i + keep < names.size(); ++i) {
        std::error_code ignored;
        fs::remove(folder / names[i], ignored);
    }
}

OpenedLog openNewLogFile(const std::filesystem::path& folder) {
    std::string name;
    for (int attempt = 0; attempt < 4; ++attempt) {
        // One clock for the name and the wait, so the wait always reaches a new name.
        std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm local{};
        localtime_r(&now, &local);
        name = logFileName(local);
        // O_EXCL makes the call fail with EEXIST when the name is taken, so an existing log is
        // never truncated.
        int fd = ::open((folder / name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            std::FILE* f = ::fdopen(fd, "w");
            if (!f) {
                ::close(fd);
                break;
            }
            return {f, name};
        }
        // Waiting only helps against a taken name; other errors, such as a missing folder, lead
        // straight to the throw.
        if (errno != EEXIST) break;
        // A log of this second exists already (two starts in one second):
        // wait for the next second rather than overwrite it.
        auto next = std::chrono::system_clock::from_time_t(now + 1);
        std::this_thread::sleep_until(next);
    }
    throw Fatal("cannot open: " + name);
}

void setLogOutputToFile(const std::filesystem::path& folder) {
    rotateLogs(folder);
    // Opened before the current log is closed: if this throws, logging carries on as before.
    OpenedLog log = openNewLogFile(folder);
    closeLogFile();
    gLogFile = log.file;
    static bool registered = false;
    // One exit handler is enough for later switches too, as closeLogFile acts on whichever file is
    // open then.
    if (!registered) {
        std::atexit(closeLogFile);
        registered = true;
    }
    letErrorsThrough();
    SDL_LogSetOutputFunction(logToFile, nullptr);
}

}  // namespace velmo::logging
