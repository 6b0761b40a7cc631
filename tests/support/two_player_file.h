// The two-player save file the title's storyboards start from: missions 0,
// 1 and 3 cleared in 2:30 each, 9 pawstars found, 20 minutes played, the
// robot in its second palette.
#pragma once

#include <cstdint>
#include <string>

#include "wendle/savedata_record.h"

namespace test {

inline std::string twoPlayerFile() {
    savedata::SaveRecord r{};
    r.playTime = 20 * 60 * 60;
    r.player2Palette = 1;
    for (uint32_t& t : r.missionBestTimes) t = 0xFFFFFFFFu;
    r.missionBestTimes[0] = r.missionBestTimes[1] = r.missionBestTimes[3] = 9000;
    r.missionPawstars[0] = 0x1F;  // 5
    r.missionPawstars[1] = 0x07;  // 3
    r.missionPawstars[3] = 0x01;  // 1
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

}  // namespace test
