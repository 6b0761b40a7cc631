// The game's audio and rumble services as test doubles on the fake block:
// every request is recorded in order, sources are numbered handles whose
// done flag the test sets.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "abi/velmo_abi.h"
#include "fake_host.h"

namespace sfxtest {

struct Call {
    std::string what;  // the service, e.g. "play", "volume", "createFile"
    int source = 0;    // source number (0 for none)
    float value = 0;   // float argument
    int32_t number = 0;  // integer argument (position, group, player)
    std::string path;  // file path of createFile

    bool operator==(const Call&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Call& c);

class FakeAudio {
public:
    // Installs the doubles into the host's service table (after install()).
    explicit FakeAudio(test::FakeHost& host);
    ~FakeAudio();

    std::vector<Call> calls;
    std::set<int> doneSources;       // sources that report done
    std::set<int> destroyedSources;  // sources destroyed so far
    const float* sampleData = nullptr;
    int sampleDataCalls = 0;
    float sourceTime = 0;            // what getSourceTime answers
    int32_t sourcePosition = 0;      // what getSourcePosition answers
    std::vector<const hw::SampleInfo*> sampleInfos;  // per source number - 1

    // The requests since the last take(), then forgets them.
    std::vector<Call> take();
    // The game's effect numbers (indexes of drune::audio::sampleInfos)
    // started since the last take, in order; then forgets every request.
    std::vector<int> takeEffects();
    // Requests of one kind.
    std::vector<Call> only(const std::string& what) const;
    int sourceCount() const { return nextSource_ - 1; }
    void finish(int source) { doneSources.insert(source); }

    static int number(hw::SourceHandle h) { return static_cast<int>(reinterpret_cast<intptr_t>(h)); }
    static hw::SourceHandle handle(int n) { return reinterpret_cast<hw::SourceHandle>(static_cast<intptr_t>(n)); }

    // Used by the doubles.
    int newSource() { return nextSource_++; }

private:
    int nextSource_ = 1;
};

}  // namespace sfxtest
