// The storefront reports a script gives as rewards: all of them less the
// map's share, which the hero reports by himself as he walks into rooms he
// has not seen before.
#pragma once

#include <string>
#include <vector>

namespace test {

inline std::vector<std::string> rewardsOf(const std::vector<std::string>& reports) {
    std::vector<std::string> out;
    for (const std::string& r : reports)
        if (!r.starts_with("STA_MAPTOTAL_") && !r.starts_with("ACH_MAP_")) out.push_back(r);
    return out;
}

}  // namespace test
