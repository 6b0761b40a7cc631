/*
 * Gives tests scratch folders, whole-file reads and writes, a comparable snapshot of a folder, and
 * named pipes whose readers a background thread keeps going. The snapshot lists the folder, asks
 * what each entry is without following links, and reads only small files. The pipe helper makes
 * its pipes before its thread starts; from then on the two sides share the path list, which stays
 * unchanged, and one atomic stop flag.
 */
#include "temp_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

TempDir::TempDir() {
    // mkdtemp replaces the six X's in place, so it is handed the string's own buffer, and `path`
    // is set only once that has worked.
    std::string templ = (std::filesystem::temp_directory_path() / "velmo-test-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path = templ;
}

TempDir::~TempDir() {
    // Errors are collected here instead of thrown, since an exception leaving a destructor would
    // end the program.
    std::error_code ec;
    // Restore permissions a test may have taken away, then remove.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    // The iterator enters a folder only when it is advanced, so rights given back in the loop body
    // come in time for the walk to go down into that folder.
    for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path, ec);
}

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::map<std::string, std::string> folderState(const std::string& folder) {
    std::map<std::string, std::string> state;
    for (const std::string& name : namesIn(folder)) {
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        std::string& what = state[name];
        // A pipe is only marked, because reading it could wait for a writer. A file of 1048576
        // bytes is still kept whole; one byte more and only its size, inode and time are noted.
        if (S_ISLNK(st.st_mode))
            what = "link to " + std::filesystem::read_symlink(path).string();
        else if (S_ISDIR(st.st_mode))
            what = "folder";
        else if (S_ISFIFO(st.st_mode))
            what = "FIFO";
        else if (st.st_size <= 1024 * 1024)
            what = readWholeFile(path);
        else
            what = std::to_string(st.st_size) + " bytes, inode " + std::to_string(st.st_ino) + ", modified " +
                   std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    }
    return state;
}

FifoUnblocker::FifoUnblocker(std::vector<std::string> paths, bool endless) : paths_(std::move(paths)) {
    for (const std::string& path : paths_)
        if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed: " + path);
    // Fed: held open for writing (and reading, so that opening it never
    // waits and a write never finds it without a reader) all along, and
    // filled again whenever a reader took some.
    std::vector<int> fed;
    for (const std::string& path : paths_)
        if (endless) fed.push_back(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    thread_ = std::thread([this, fed] {
        const std::string zeros(4096, '\0');
        while (!stop_) {
            // Each pipe is written until it is full; the non-blocking write then fails instead of
            // waiting, and the loop goes on to the next pipe.
            for (const int fd : fed)
                while (::write(fd, zeros.data(), zeros.size()) > 0) {
                }
            if (fed.empty())
                for (const std::string& path : paths_) {
                    // Succeeds only while some reader has the FIFO open.
                    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0) ::close(fd);
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (const int fd : fed) ::close(fd);
    });
}

// The thread uses this object's members, so it has to end before they go. Joining takes about one
// sleep of the loop at most when no write is under way.
FifoUnblocker::~FifoUnblocker() {
    stop_ = true;
    thread_.join();
}

}  // namespace test
