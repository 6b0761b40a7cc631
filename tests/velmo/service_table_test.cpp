// The host service table as the game finds it: the runner's service of each
// row of the slot list, read at the slot's byte offset in the block.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "velmo/audio/mixer.h"
#include "velmo/files.h"
#include "velmo/input/input.h"
#include "velmo/services.h"
#include "velmo/storefront.h"
#include "velmo/video/video.h"

namespace {

// Byte offset of slot 0 in the block. Slots follow 8 bytes apart, so slot 35 is read at 0x41A28 +
// 280 = 0x41B40.
constexpr size_t kFirstSlot = 0x41A28;

// Deduces each service's own signature and drops it, so that functions of different types fit in
// one array and compare as plain addresses.
template <typename Fn>
const void* address(Fn* fn) {
    return reinterpret_cast<const void*>(fn);
}

// Copies the pointer's bytes out at the computed offset, so the test checks the layout itself and
// not whatever member name the block gives the slot.
const void* slotAt(const hw::SharedHardwareBlock& block, int slot) {
    const void* fn = nullptr;
    std::memcpy(&fn, reinterpret_cast<const unsigned char*>(&block) + kFirstSlot + 8 * slot, sizeof fn);
    return fn;
}

TEST(ServiceTable, EverySlotHoldsTheServiceOfItsRow) {
    // The position in this array is the slot number: velmoQuit is slot 0, the null row slot 35 and
    // velmoGetSteamLanguage slot 42. Reordering rows changes what is tested.
    const void* const rows[] = {
        address(velmoQuit),
        address(velmoPanic),
        address(SDL_Log),
        address(velmoSetSampleData),
        address(velmoCreateSourceFromSample),
        address(velmoCreateSourceFromFile),
        address(velmoDestroySource),
        address(velmoSourceDone),
        address(velmoPlaySource),
        address(velmoPauseSource),
        address(velmoCancelSource),
        address(velmoSetSourceRate),
        address(velmoSetSourceVolume),
        address(velmoSetSourcePanning),
        address(velmoSetSourcePosition),
        address(velmoGetSourcePosition),
        address(velmoSetSourceTime),
        address(velmoGetSourceTime),
        address(velmoSetSourceGroup),
        address(velmoSetAudioGroupVolume),
        address(velmoStartDma),
        address(velmoStopDma),
        address(velmoGetGamepad),
        address(velmoNumGamepads),
        address(velmoSwapGamepads),
        address(velmoSetKeyboardOnly),
        address(velmoIsKeyboardOnly),
        address(velmoApplyRumble),
        address(velmoKeyIsDown),
        address(velmoKeyWasDown),
        address(velmoGetPerfTimer),
        address(velmoReadFile),
        address(velmoWriteFile),
        address(velmoFileExists),
        address(velmoGetEnv),
        nullptr,  // apply video settings: only once the window exists
        address(velmoSetAchievement),
        address(velmoSetIntStat),
        address(velmoSetFloatStat),
        address(velmoSetAvgStat),
        address(velmoStoreStats),
        address(velmoGetSaveDir),
        address(velmoGetSteamLanguage),
    };
    // Ties the row count to the loop bound below, so a row added or dropped stops the build.
    static_assert(std::size(rows) == 43);
    auto block = std::make_unique<hw::SharedHardwareBlock>();
    velmo::fillServiceTable(*block);
    for (int slot = 0; slot < 43; ++slot) EXPECT_EQ(slotAt(*block, slot), rows[slot]) << "slot " << slot;

    // Must follow the loop, which expects slot 35 to be still null after the table was filled.
    velmo::publishApplyVideoSettings(*block);
    EXPECT_EQ(slotAt(*block, 35), address(velmoApplyVideoSettings));
}

}  // namespace
