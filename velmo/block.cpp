#include "velmo/block.h"

namespace velmo {
namespace {
hw::SharedHardwareBlock gBlock{};  // all zero at process start
}  // namespace

hw::SharedHardwareBlock& sharedBlock() { return gBlock; }

}  // namespace velmo
