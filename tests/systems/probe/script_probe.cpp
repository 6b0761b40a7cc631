// A game module that starts a cutscene script at load and leaves it waiting.
// The script's locals own heap memory and count their destruction in a word
// of the block (the block outlives the module), so a test that loads and
// unloads the module tells whether the suspended script was unwound.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "abi/velmo_abi.h"
#include "drune/lib/lcoro.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "systems/cutscene.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

hw::SharedHardwareBlock* gBlock = nullptr;

// The last word of video memory: unwound scripts so far.
uint32_t& unwoundCount() { return *reinterpret_cast<uint32_t*>(gBlock->vram + sizeof gBlock->vram - 4); }

struct Owner {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(64 * 1024, 0x5A);
    std::unique_ptr<int[]> more = std::make_unique<int[]>(1024);
    ~Owner() { ++unwoundCount(); }
};

void waitingScript(drune::lib::lcoro::Coro&) {
    Owner owner;
    for (;;) systems::cutscene::wait(1000);
}

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    gBlock = block;
    korriSetMem(block);
    korri::modules::runAll();
    systems::cutscene::startScript(waitingScript);
}

PROBE_EXPORT void korriAppUpdate() {}
PROBE_EXPORT void korriAppHandleIrq(int32_t) {}
PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
