// The progress tests' set-up: a fake host that records every achievement and
// statistic, every module started, a new game in the chosen file, and the
// stand-in level table filled with room maps where a test asks for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fake_host.h"
#include "korri/modules.h"
#include "savedata.h"
#include "systems/leveldata.h"

namespace progresstest {

// A level of the stand-in table: 4 x 4 cells, rooms numbered by the caller.
struct RoomLevel {
    systems::levels::LevelData data{};
    uint8_t rooms[16] = {};
};

struct Progress {
    test::FakeHost host;
    RoomLevel levels[systems::levels::kLevelCount];

    explicit Progress(int file = 0) {
        host.install();
        korri::modules::runAll();
        savedata::activeSavFileIndex = file;
        savedata::reset(file == 4);
        for (auto& l : systems::levels::levelList) l = nullptr;
        host.storefront.clear();
    }
    ~Progress() {
        for (auto& l : systems::levels::levelList) l = nullptr;
        korri::modules::runAll();
    }

    // Gives level `id` a room map of `count` rooms: cell k holds room k mod count.
    void roomMap(int id, int count) {
        RoomLevel& l = levels[id];
        l.data.width = 4;
        l.data.height = 4;
        for (int k = 0; k < 16; ++k) l.rooms[k] = static_cast<uint8_t>(k % count);
        l.data.rooms = l.rooms;
        l.data.roomCount = count;
        systems::levels::levelList[id] = &l.data;
    }
    // Marks the first n rooms of level `id` discovered.
    static void discovered(int id, int n) {
        savedata::sav.roomsDiscovered[id] = n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1;
    }

    std::vector<std::string> sent() {
        std::vector<std::string> s = host.storefront;
        host.storefront.clear();
        return s;
    }
};

}  // namespace progresstest
