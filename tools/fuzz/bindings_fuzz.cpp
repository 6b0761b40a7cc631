// libFuzzer entry for the key bindings file: any bytes are read as the file
// and applied over the default bindings; what comes out must be written in a
// form that reads back to the same bindings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "abi/velmo_abi.h"
#include "korri/platform.h"
#include "wendle/gameinput.h"
#include "wendle/gameinput_file.h"
#include "wendle/gameinput_icons.h"

namespace {

extern "C" void quietLog(const char*, ...) {}

hw::SharedHardwareBlock* block() {
    static auto* mem = [] {
        auto* b = static_cast<hw::SharedHardwareBlock*>(std::calloc(1, sizeof(hw::SharedHardwareBlock)));
        b->services.log = quietLog;
        return b;
    }();
    return mem;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korriSetMem(block());
    gameinput::controls[0] = gameinput::defaultControls[0];
    gameinput::controls[1] = gameinput::defaultControls[1];
    gameinput::gamepadInfos.clear();
    gameinput::applyGameInputConfig(std::string_view(reinterpret_cast<const char*>(data), size));

    const std::string text = gameinput::gameInputConfigText();
    gameinput::PlayerControls read[2];
    std::memcpy(read, gameinput::controls, sizeof read);
    gameinput::applyGameInputConfig(text);
    if (std::memcmp(read, gameinput::controls, sizeof read) != 0 || gameinput::gameInputConfigText() != text) {
        std::fprintf(stderr, "written bindings read back differently:\n%s\n", text.c_str());
        std::abort();
    }
    return 0;
}
