// Console colours, log file names, rotation and the file writer.
#include "velmo/logging.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "temp_files.h"
#include "velmo/fatal.h"

namespace fs = std::filesystem;
using test::namesIn;
using test::readWholeFile;
using test::TempDir;
using test::writeWholeFile;

namespace {

// Pairs a priority with the bytes expected on a terminal. Files and pipes expect plain text
// whatever the priority.
struct ColourCase {
    SDL_LogPriority priority;
    std::string bytes;
};

// What writeConsoleLine puts out on a terminal (a pseudo-terminal here).
std::string onTerminal(SDL_LogPriority priority) {
    int master = -1, slave = -1;
    termios raw{};
    ::cfmakeraw(&raw);  // no line-ending translation
    // Setup failure is returned as text, so the caller's comparison fails and shows the reason.
    if (::openpty(&master, &slave, nullptr, &raw, nullptr) != 0) return "no pseudo-terminal";
    std::FILE* f = ::fdopen(slave, "w");
    velmo::logging::writeConsoleLine(f, priority, "msg");
    // Closing the stream flushes the line and closes the slave end. With no slave open, the read
    // loop below ends once the buffered bytes are drained instead of waiting for more.
    std::fclose(f);
    std::string bytes;
    char buf[64];
    for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<size_t>(n));
    ::close(master);
    return bytes;
}

// What it puts out into a file or a pipe.
std::string intoFile(SDL_LogPriority priority) {
    std::FILE* f = std::tmpfile();
    velmo::logging::writeConsoleLine(f, priority, "msg");
    // Moving from writing to reading on one stream needs a flush or a reposition; rewind does both
    // and puts the read at the first byte.
    std::rewind(f);
    char buf[64] = {};
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    return std::string(buf, n);
}
std::string intoPipe(SDL_LogPriority priority) {
    int ends[2];
    if (::pipe(ends) != 0) return "no pipe";
    std::FILE* f = ::fdopen(ends[1], "w");
    velmo::logging::writeConsoleLine(f, priority, "msg");
    // The write end must be closed before the read: this flushes the line, and if nothing was
    // written, read returns 0 instead of blocking. One read is enough for a line this short.
    std::fclose(f);
    char buf[64];
    const ssize_t n = ::read(ends[0], buf, sizeof buf);
    ::close(ends[0]);
    return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

TEST(Logging, ConsoleLineColoursByPriorityOnlyOnATerminal) {
    // Verbose stays plain even on a terminal. The last row passes a value one past the real
    // priorities and expects the same bytes as critical. In coloured rows the reset comes before
    // the newline, so the colour never runs into the next line.
    const ColourCase cases[] = {
        {SDL_LOG_PRIORITY_VERBOSE, "msg\n"},
        {SDL_LOG_PRIORITY_DEBUG, "\x1b[33m\x1b[1mmsg\x1b[0m\n"},
        {SDL_LOG_PRIORITY_INFO, "\x1b[33m\x1b[1mmsg\x1b[0m\n"},
        {SDL_LOG_PRIORITY_WARN, "\x1b[33m\x1b[1mmsg\x1b[0m\n"},
        {SDL_LOG_PRIORITY_ERROR, "\x1b[31m\x1b[1mmsg\x1b[0m\n"},
        {SDL_LOG_PRIORITY_CRITICAL, "\x1b[35m\x1b[1mmsg\x1b[0m\n"},
        {static_cast<SDL_LogPriority>(SDL_NUM_LOG_PRIORITIES), "\x1b[35m\x1b[1mmsg\x1b[0m\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(onTerminal(c.priority), c.bytes) << "priority " << c.priority;
        EXPECT_EQ(intoFile(c.priority), "msg\n") << "priority " << c.priority;
        EXPECT_EQ(intoPipe(c.priority), "msg\n") << "priority " << c.priority;
    }
}

TEST(Logging, FileNameFromLocalTime) {
    // tm_year counts from 1900 and tm_mon from 0, so month 9 must come out as 10.
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 9;
    t.tm_mday = 28;
    t.tm_hour = 17;
    t.tm_min = 56;
    t.tm_sec = 58;
    EXPECT_EQ(velmo::logging::logFileName(t), "log-2024-10-28_175658.txt");
    // Clearing the struct leaves tm_mon at 0, which is January. Single digits must be zero-padded
    // to keep the width fixed, which makes name order match time order.
    t = {};
    t.tm_year = 2001 - 1900;
    t.tm_mday = 2;
    t.tm_hour = 3;
    t.tm_min = 4;
    t.tm_sec = 5;
    EXPECT_EQ(velmo::logging::logFileName(t), "log-2001-01-02_030405.txt");
}

TEST(Logging, OnlyExactLogNamesCount) {
    // Only the shape is checked, not the calendar: month 00 and day 00 still count.
    for (const char* good : {"log-2024-10-28_175658.txt", "log-0000-00-00_000000.txt"})
        EXPECT_TRUE(velmo::logging::isLogFileName(good)) << good;
    // Near misses: wrong text, a trailing suffix, a short month, a short time, a wrong separator,
    // a leading character, upper-case extension, a letter among the digits, and no stamp.
    for (const char* bad : {"log-notes.txt", "log-2024-10-28_175658.txt.bak", "log-2024-1-28_175658.txt",
                            "log-2024-10-28_17565.txt", "log-2024-10-28-175658.txt", "xlog-2024-10-28_175658.txt",
                            "log-2024-10-28_175658.TXT", "log-2024-10-28_17565a.txt", "log-.txt"})
        EXPECT_FALSE(velmo::logging::isLogFileName(bad)) << bad;
}

TEST(Logging, RotationKeepsNewestFourAndLeavesOthersAlone) {
    TempDir dir;
    // Listed oldest first, which the expected set below relies on. Neighbours differ by as little
    // as one second, and one pair crosses a year boundary.
    const std::vector<std::string> logs = {
        "log-2023-12-31_235959.txt", "log-2024-01-01_000000.txt", "log-2024-01-01_000001.txt",
        "log-2024-02-01_120000.txt", "log-2024-10-28_175658.txt", "log-2024-10-28_175659.txt"};
    // Written newest first, so creation order and name order disagree.
    for (auto it = logs.rbegin(); it != logs.rend(); ++it) writeWholeFile(dir.path + "/" + *it, *it);
    // Several carry 2020 stamps, older than every real log, so a loose name match would delete
    // them first.
    const std::vector<std::string> unrelated = {"log-notes.txt", "log-2020-01-01_000000.txt.bak", "readme.txt",
                                                "log-2020-1-01_000000.txt"};
    for (const auto& n : unrelated) writeWholeFile(dir.path + "/" + n, "keep");
    // By name this is the oldest entry, so it would go first if folders counted as logs.
    fs::create_directory(dir.path + "/log-2019-01-01_000000.txt");  // a folder with a log's name
    fs::create_directory(dir.path + "/old");
    writeWholeFile(dir.path + "/old/log-2018-01-01_000000.txt", "nested");

    velmo::logging::rotateLogs(dir.path);

    // Six logs with four kept means the first two go, so the expected set starts at the third.
    std::set<std::string> expected(logs.begin() + 2, logs.end());
    expected.insert(unrelated.begin(), unrelated.end());
    expected.insert("log-2019-01-01_000000.txt");
    expected.insert("old");
    EXPECT_EQ(namesIn(dir.path), expected);
    EXPECT_TRUE(fs::exists(dir.path + "/old/log-2018-01-01_000000.txt"));
    for (const auto& n : unrelated) EXPECT_EQ(readWholeFile(dir.path + "/" + n), "keep");
}

TEST(Logging, RotationWithFewLogsDeletesNothing) {
    TempDir dir;
    for (const char* n : {"log-2024-01-01_000000.txt", "log-2024-01-02_000000.txt"})
        writeWholeFile(dir.path + "/" + n, "x");
    velmo::logging::rotateLogs(dir.path);
    EXPECT_EQ(namesIn(dir.path).size(), 2u);
}

TEST(Logging, FileModeRotatesThenWritesEveryLine) {
    TempDir dir;
    // Gives days 01 to 06, all in 2000, so a file named from the current clock sorts after them.
    for (int i = 0; i < 6; ++i) writeWholeFile(dir.path + "/log-2000-01-0" + std::to_string(i + 1) + "_000000.txt", "");
    velmo::logging::setLogOutputToFile(dir.path);
    SDL_Log("first %d", 1);
    SDL_LogError(SDL_LOG_CATEGORY_ERROR, "second");
    // Output has to leave the file before its contents are read and before the temporary folder
    // goes away.
    velmo::logging::setLogOutputToConsole();

    auto names = namesIn(dir.path);
    // Rotation runs before the new file is made: six old logs shrink to four, and the new one
    // makes five.
    EXPECT_EQ(names.size(), 5u);
    EXPECT_FALSE(names.count("log-2000-01-01_000000.txt"));
    EXPECT_FALSE(names.count("log-2000-01-02_000000.txt"));
    // The set is sorted, so its last name is the log just written.
    const std::string newest = *names.rbegin();
    EXPECT_TRUE(velmo::logging::isLogFileName(newest));
    EXPECT_EQ(readWholeFile(dir.path + "/" + newest), "first 1\nsecond\n");
}

TEST(Logging, TwoStartsInOneSecondKeepBothLogs) {
    TempDir dir;
    // The caller owns the returned stream and closes it. If the clock ticks between the two calls,
    // the names differ anyway, so the test passes either way.
    auto first = velmo::logging::openNewLogFile(dir.path);
    ASSERT_NE(first.file, nullptr);
    std::fputs("earlier run\n", first.file);
    std::fclose(first.file);
    auto second = velmo::logging::openNewLogFile(dir.path);
    ASSERT_NE(second.file, nullptr);
    std::fclose(second.file);
    EXPECT_NE(first.name, second.name);
    // Rotation picks the logs to delete by name, so a later start must also sort later or the
    // wrong one could be removed.
    EXPECT_LT(first.name, second.name) << "name order stays start order";
    EXPECT_TRUE(velmo::logging::isLogFileName(second.name));
    EXPECT_EQ(readWholeFile(dir.path + "/" + first.name), "earlier run\n");
}

TEST(Logging, UnopenableLogFileIsFatal) {
    try {
        velmo::logging::openNewLogFile("/nonexistent/folder");
        FAIL() << "expected a fatal error";
    } catch (const velmo::Fatal& e) {
        // Only the start is compared, since the rest of the name depends on the clock.
        EXPECT_TRUE(std::string(e.what()).starts_with("cannot open: log-")) << e.what();
    }
}

}  // namespace
