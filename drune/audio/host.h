// The runner's audio services as the audio module calls them. A missing
// service (a host that offers no audio) makes the request do nothing.
#pragma once

#include <cstdint>
#include <type_traits>

#include "abi/velmo_abi.h"
#include "korri/platform.h"

namespace drune::audio::host {

using Source = hw::SourceHandle;

// Points into the shared block itself, not at a copy, and is null while there is no block.
inline hw::HostServiceTable* services() {
    hw::SharedHardwareBlock* mem = korriMem();
    return mem ? &mem->services : nullptr;
}

// Calls the service in `slot` with the arguments when the host has it;
// otherwise gives the result type's zero.
template <auto Slot, class... Args>
auto call(Args... args) {
    // Looked up again on each call, so no pointer to the table is kept between requests.
    hw::HostServiceTable* s = services();
    using Result = decltype((s->*Slot)(args...));
    // The table is tested before the slot, since the slot can't be read through a null table.
    if (!s || !(s->*Slot)) {
        // Chosen at compile time from the slot's own return type: a void service returns nothing,
        // a bool one gives false and a float one 0.0.
        if constexpr (std::is_void_v<Result>)
            return;
        else
            return Result{};
    }
    return (s->*Slot)(args...);
}

inline void setSampleData(const float* blob) { call<&hw::HostServiceTable::setSampleData>(blob); }
// Gives a zero handle when the service is missing, as createFromFile does.
inline Source createFromSample(const hw::SampleInfo* info) {
    return call<&hw::HostServiceTable::createSourceFromSample>(info);
}
inline Source createFromFile(const char* path, bool loop) {
    return call<&hw::HostServiceTable::createSourceFromFile>(path, loop);
}
inline void destroy(Source s) { call<&hw::HostServiceTable::destroySource>(s); }
// False can also mean that the host lacks this service, so a loop that waits for true might not
// end.
inline bool done(Source s) { return call<&hw::HostServiceTable::sourceDone>(s); }
inline void play(Source s) { call<&hw::HostServiceTable::playSource>(s); }
inline void pause(Source s) { call<&hw::HostServiceTable::pauseSource>(s); }
inline void cancel(Source s) { call<&hw::HostServiceTable::cancelSource>(s); }
inline void setRate(Source s, float v) { call<&hw::HostServiceTable::setSourceRate>(s, v); }
inline void setVolume(Source s, float v) { call<&hw::HostServiceTable::setSourceVolume>(s, v); }
inline void setPanning(Source s, float v) { call<&hw::HostServiceTable::setSourcePanning>(s, v); }
inline void setPosition(Source s, int32_t v) { call<&hw::HostServiceTable::setSourcePosition>(s, v); }
// A result of 0 doesn't prove that the source is at its start: a missing service gives the same.
inline int32_t getPosition(Source s) { return call<&hw::HostServiceTable::getSourcePosition>(s); }
inline void setTime(Source s, float v) { call<&hw::HostServiceTable::setSourceTime>(s, v); }
inline float getTime(Source s) { return call<&hw::HostServiceTable::getSourceTime>(s); }
inline void setGroup(Source s, int32_t g) { call<&hw::HostServiceTable::setSourceGroup>(s, g); }
// Uses the same slot as setAudioGroupVolume in groups.cpp, so the later of two calls for a group
// is the last one the runner gets.
inline void setGroupVolume(int32_t g, float v) { call<&hw::HostServiceTable::setAudioGroupVolume>(g, v); }

}  // namespace drune::audio::host
