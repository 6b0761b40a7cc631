// Temporary folders and whole files, for tests that work on disk.
#pragma once

#include <atomic>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace test {

// A fresh empty folder under the system's temporary folder, removed on
// destruction (with whatever permissions a test took away given back).
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
};

// The names of the entries directly inside a folder.
std::set<std::string> namesIn(const std::string& folder);

// The file's bytes; empty when it cannot be read.
std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& bytes);

// What each entry directly inside a folder is, by name, to tell whether
// anything in it changed: a small file's bytes; a large file's size, inode
// and modification time (a file written again, in place or by a rename,
// changes one of them); a link's target; a folder's or a FIFO's mark.
std::map<std::string, std::string> folderState(const std::string& folder);

// FIFOs made at the given paths, and a thread that, while this lives, opens
// each for writing and closes it again whenever a reader waits on it: code
// that opens one of them and waits there for a writer reads an empty file
// instead of holding the test for ever. Fed (`endless`), each is kept full
// instead, as a device that never ends gives bytes: code that reads one to
// its end never gets there.
class FifoUnblocker {
public:
    explicit FifoUnblocker(std::vector<std::string> paths, bool endless = false);
    ~FifoUnblocker();
    FifoUnblocker(const FifoUnblocker&) = delete;
    FifoUnblocker& operator=(const FifoUnblocker&) = delete;

private:
    std::vector<std::string> paths_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace test
