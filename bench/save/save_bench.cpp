// Cost of a save (record checksum, bank copies, handing the image to the
// runner) and of the per-frame option check, with a runner whose file
// services keep everything in memory.
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "configprocs.h"
#include "korri/platform.h"
#include "literal_string.h"
#include "savedata.h"
#include "savedata_crc.h"

namespace {

// Holds the last image written. Each write replaces the whole content, so repeated saves don't
// make it grow.
std::string gStored;

// The static keeps the string alive after the return, so the handle given out doesn't refer to a
// dead local.
hw::SharedString folderName() {
    static const test::LiteralString folder("/in-memory");
    return folder.get();
}

hw::FileResult ok() { return {1, {}, 0, {0, nullptr}}; }

void noLog(const char*, ...) {}
// Copies exactly length bytes, so zero bytes inside the image are kept; this copy is part of the
// time BM_Save measures.
hw::FileResult writeFile(const char*, const hw::SharedString* data) {
    gStored.assign(data->payload->data, static_cast<size_t>(data->length));
    return ok();
}
// Answers 0 with ENOENT even after a write, so gStored is never read back and each runner starts
// as if no file existed.
hw::FileResult readFile(const char*) { return {0, {}, ENOENT, {0, nullptr}}; }
bool fileExists(const char*) { return false; }
hw::SharedString saveDir() { return folderName(); }
void storeStats() {}

struct InMemoryRunner {
    std::unique_ptr<hw::SharedHardwareBlock> block = std::make_unique<hw::SharedHardwareBlock>();
    InMemoryRunner() {
        // Clears the block first, since doing it later would wipe the services set below.
        std::memset(block.get(), 0, sizeof *block);
        auto& s = block->services;
        s.log = noLog;
        s.writeFile = writeFile;
        s.readFile = readFile;
        s.fileExists = fileExists;
        s.getSaveDir = saveDir;
        s.storeStats = storeStats;
        // The block is handed over by raw pointer with its services already filled in, ahead of
        // the savedata calls that may need them. The runner must therefore outlive the timed loop.
        korriSetMem(block.get());
        savedata::moduleInit();
        savedata::readSaveFile();
        savedata::resetOptions();
        savedata::saveOptions();
    }
};

void BM_RecordChecksum(benchmark::State& state) {
    uint8_t record[1724];
    // The cast wraps at 256, so the pattern repeats: record[300] is 44.
    for (size_t i = 0; i < sizeof record; ++i) record[i] = static_cast<uint8_t>(i);
    for (auto _ : state) benchmark::DoNotOptimize(savedata::checksum(record, sizeof record));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1724);
}
BENCHMARK(BM_RecordChecksum);

void BM_Save(benchmark::State& state) {
    InMemoryRunner runner;
    savedata::activeSavFileIndex = 0;
    savedata::reset(false);
    for (auto _ : state) benchmark::DoNotOptimize(savedata::save());
}
BENCHMARK(BM_Save);

void BM_DetectConfigChangesPerFrame(benchmark::State& state) {
    InMemoryRunner runner;
    // The loop itself sets no option between passes.
    for (auto _ : state) {
        configprocs::detectConfigChanges();
        savedata::incPlaytime();
    }
}
BENCHMARK(BM_DetectConfigChangesPerFrame);

}  // namespace
