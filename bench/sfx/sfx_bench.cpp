// Per-frame cost of the game's audio requests and the rumbler, on a host
// whose services only count their calls.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "drune/audio.h"
#include "drune/systems.h"
#include "drune/systems/rumbler.h"
#include "korri/platform.h"

namespace {

int64_t calls = 0;
int64_t nextSource = 1;

extern "C" {
// Effects carry bit 40 in their handle, songs not.
constexpr intptr_t kEffect = intptr_t{1} << 40;
hw::SourceHandle createSample(const hw::SampleInfo*) { return reinterpret_cast<hw::SourceHandle>(kEffect | nextSource++); }
hw::SourceHandle createFile(const char*, bool) { return reinterpret_cast<hw::SourceHandle>(nextSource++); }
void anySource(hw::SourceHandle) { ++calls; }
// Every effect has finished by the next sweep; songs play on.
bool done(hw::SourceHandle s) { return (reinterpret_cast<intptr_t>(s) & kEffect) != 0; }
void sourceFloat(hw::SourceHandle, float) { ++calls; }
void sourceInt(hw::SourceHandle, int32_t) { ++calls; }
void rumble(int32_t, float) { ++calls; }
}

struct Host {
    std::unique_ptr<hw::SharedHardwareBlock> block = std::make_unique<hw::SharedHardwareBlock>();
    Host() {
        hw::HostServiceTable& s = block->services;
        s.createSourceFromSample = createSample;
        s.createSourceFromFile = createFile;
        s.destroySource = anySource;
        s.sourceDone = done;
        s.playSource = anySource;
        s.pauseSource = anySource;
        s.cancelSource = anySource;
        s.setSourceRate = sourceFloat;
        s.setSourceVolume = sourceFloat;
        s.setSourcePanning = sourceFloat;
        s.setSourcePosition = sourceInt;
        s.setSourceGroup = sourceInt;
        s.applyRumble = rumble;
        korriSetMem(block.get());
    }
};

// A busy frame: four effects (one cancelled by the ring), a ducked song with
// a crossfade running, the audio step and the sweep.
void BM_AudioFrame(benchmark::State& state) {
    Host host;
    drune::audio::moduleInit();
    drune::audio::musicStyleId = 1;
    drune::audio::playSong(drune::audio::bgmFishing, 5, 256);
    drune::audio::updateAudio();
    int frame = 0;
    for (auto _ : state) {
        for (int k = 0; k < 4; ++k) drune::audio::playSound((frame * 4 + k) % 170, 1100, 200, 64);
        if (frame % 120 == 0)
            drune::audio::crossfadeToSong(frame % 240 ? drune::audio::bgmFishing : drune::audio::bgmFishingFrantic, 5,
                                          256, 1.0f);
        if (frame % 60 == 0) drune::audio::duckSong(128, 30, 4);
        drune::audio::updateAudio();
        drune::audio::clearInactiveSoundInstances();
        ++frame;
    }
    drune::audio::moduleInit();
}
BENCHMARK(BM_AudioFrame);

// The rumbler with all 32 slots and both quick rumbles running.
void BM_RumblerFrame(benchmark::State& state) {
    Host host;
    drune::systems::moduleInit();
    drune::systems::rumbler::moduleInit();
    openRumblerSys(false);
    drune::systems::rumbler::setRumbleMultiplayer(true);
    for (int k = 0; k < drune::systems::rumbler::kRumbleSlots; ++k)
        drune::systems::rumbler::setRumble(drune::systems::rumbler::createRumble(-1), 256, 1, 10, 0);
    for (auto _ : state) {
        drune::systems::rumbler::quickRumble(200, 10, 2, 0, -1);
        drune::systems::updateSystems();
    }
    drune::systems::moduleInit();
}
BENCHMARK(BM_RumblerFrame);

}  // namespace
