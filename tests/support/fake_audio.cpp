/*
 * Replaces the block's audio and rumble services with free functions that log requests as Call
 * records and answer queries from fields the test sets. The table holds plain function pointers,
 * so the functions reach their object through one file-level pointer, which the constructor sets
 * and the destructor clears. Sources are numbered from 1 and the number itself is the handle, so
 * no real audio object stands behind it. Construct it after the host, whose own constructor fills
 * the same table.
 */
#include "fake_audio.h"

#include <ostream>

#include "drune/audio/samples.h"

namespace sfxtest {
namespace {
// Null outside a FakeAudio's lifetime, so the services may be called only while one lives.
FakeAudio* gAudio = nullptr;

void record(const char* what, hw::SourceHandle s, float value = 0, int32_t number = 0) {
    gAudio->calls.push_back({what, FakeAudio::number(s), value, number, {}});
}

extern "C" {
void fSetSampleData(const float* blob) {
    gAudio->sampleData = blob;
    ++gAudio->sampleDataCalls;
}
hw::SourceHandle fCreateFromSample(const hw::SampleInfo* info) {
    const int n = gAudio->newSource();
    // Growing to n keeps the list indexed by source number - 1. A sample, a file and a sample
    // leave {info, null, info}.
    gAudio->sampleInfos.resize(static_cast<size_t>(n));
    gAudio->sampleInfos[static_cast<size_t>(n - 1)] = info;
    record("createSample", FakeAudio::handle(n));
    return FakeAudio::handle(n);
}
hw::SourceHandle fCreateFromFile(const char* path, bool loop) {
    const int n = gAudio->newSource();
    gAudio->sampleInfos.resize(static_cast<size_t>(n));
    // Pushed directly because record() carries no path; the loop flag travels as number 1 or 0.
    gAudio->calls.push_back({"createFile", n, 0, loop ? 1 : 0, path});
    return FakeAudio::handle(n);
}
void fDestroy(hw::SourceHandle s) {
    gAudio->destroyedSources.insert(FakeAudio::number(s));
    record("destroy", s);
}
bool fDone(hw::SourceHandle s) { return gAudio->doneSources.count(FakeAudio::number(s)) != 0; }
void fPlay(hw::SourceHandle s) { record("play", s); }
void fPause(hw::SourceHandle s) { record("pause", s); }
void fCancel(hw::SourceHandle s) { record("cancel", s); }
void fRate(hw::SourceHandle s, float v) { record("rate", s, v); }
void fVolume(hw::SourceHandle s, float v) { record("volume", s, v); }
void fPanning(hw::SourceHandle s, float v) { record("pan", s, v); }
void fSetPosition(hw::SourceHandle s, int32_t v) { record("setPosition", s, 0, v); }
// One answer serves every source, and the query is not recorded.
int32_t fGetPosition(hw::SourceHandle) { return gAudio->sourcePosition; }
void fSetTime(hw::SourceHandle s, float v) { record("setTime", s, v); }
float fGetTime(hw::SourceHandle) { return gAudio->sourceTime; }
void fGroup(hw::SourceHandle s, int32_t g) { record("group", s, 0, g); }
// A group is not a source, so source stays 0 and the group goes into number.
void fGroupVolume(int32_t g, float v) { gAudio->calls.push_back({"groupVolume", 0, v, g, {}}); }
void fRumble(int32_t player, float strength) { gAudio->calls.push_back({"rumble", 0, strength, player, {}}); }
}
}  // namespace

std::ostream& operator<<(std::ostream& os, const Call& c) {
    os << c.what << "(source " << c.source << ", " << c.value << ", " << c.number;
    if (!c.path.empty()) os << ", " << c.path;
    return os << ")";
}

FakeAudio::FakeAudio(test::FakeHost& host) {
    gAudio = this;
    hw::HostServiceTable& s = host.mem().services;
    s.setSampleData = fSetSampleData;
    s.createSourceFromSample = fCreateFromSample;
    s.createSourceFromFile = fCreateFromFile;
    s.destroySource = fDestroy;
    s.sourceDone = fDone;
    s.playSource = fPlay;
    s.pauseSource = fPause;
    s.cancelSource = fCancel;
    s.setSourceRate = fRate;
    s.setSourceVolume = fVolume;
    s.setSourcePanning = fPanning;
    s.setSourcePosition = fSetPosition;
    s.getSourcePosition = fGetPosition;
    s.setSourceTime = fSetTime;
    s.getSourceTime = fGetTime;
    s.setSourceGroup = fGroup;
    // Takes over from the host's own double, so FakeHost::groupVolume no longer follows these
    // requests.
    s.setAudioGroupVolume = fGroupVolume;
    s.applyRumble = fRumble;
}

FakeAudio::~FakeAudio() { gAudio = nullptr; }

std::vector<Call> FakeAudio::take() {
    std::vector<Call> out;
    // The swap leaves calls empty, which is what makes the next take() start afresh.
    out.swap(calls);
    return out;
}

// Subtracting the start of the game's sample table from the recorded pointer gives the effect
// number: a source made from &drune::audio::sampleInfos[5] yields 5. This holds only for infos
// that lie in that table.
std::vector<int> FakeAudio::takeEffects() {
    std::vector<int> out;
    for (const Call& c : take())
        if (c.what == "createSample")
            out.push_back(static_cast<int>(sampleInfos[static_cast<size_t>(c.source - 1)] - drune::audio::sampleInfos));
    return out;
}

// Unlike take(), this leaves the requests in place, so it can be asked repeatedly.
std::vector<Call> FakeAudio::only(const std::string& what) const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.what == what) out.push_back(c);
    return out;
}

}  // namespace sfxtest
