// Twenty seconds in each hub of the city's planets and of Xenolith, played
// through the headless harness with scripted keys as a player would: the
// walk goes along the hub's floors past the creatures placed there, jumps
// what comes at it and shoots ahead. Golden pictures at chosen frames, each
// with creatures on screen. WALKS_STORYBOARD_DUMP=<folder> writes every frame.
#include <vector>

#include "tests/scripts/region_storyboard.h"

namespace {

using harness::KeyStep;
using regionboard::Board;

constexpr int kTwentySeconds = 1200;

// Holds `dir` from `from` to `to`, with a jump every `jumpEvery` frames and a
// shot every 24 frames in between.
void walk(std::vector<KeyStep>& s, int from, int to, uint16_t dir, int jumpEvery) {
    for (int f = from; f < to; f += 12) {
        uint16_t k = dir;
        if (jumpEvery && (f - from) % jumpEvery < 12 && f > from) k |= hw::keyA;
        if ((f - from) % 24 == 12) k |= hw::keyB;
        s.push_back({f, k});
    }
    s.push_back({to, 0});
}

std::vector<KeyStep> keys(std::initializer_list<std::pair<int, int>> legs, std::initializer_list<uint16_t> dirs,
                          int jumpEvery) {
    std::vector<KeyStep> s = {{0, 0}};
    auto d = dirs.begin();
    for (const auto& [from, to] : legs) walk(s, from, to, *d++, jumpEvery);
    return s;
}

void play(const Board& b) { regionboard::play(b, "WALKS_STORYBOARD_DUMP"); }

TEST(CityWalks, TheStationsPurpleConcourse) {
    play({"station",
          kTwentySeconds,
          keys({{30, 500}, {560, 1150}}, {hw::keyRight, hw::keyLeft}, 96),
          {{60, "walk_station_robot"},
           {240, "walk_station_bot_and_bats"},
           {420, "walk_station_bats_chase"},
           {660, "walk_station_stairs"}},
          {}});
}

TEST(CityWalks, TheResidentialExitHall) {
    play({"residential",
          kTwentySeconds,
          keys({{30, 1150}}, {hw::keyRight}, 72),
          {{180, "walk_residential_robot"},
           {300, "walk_residential_jump"},
           {420, "walk_residential_exit_hall"},
           {600, "walk_residential_second_robot"}},
          {}});
}

TEST(CityWalks, TheMallsFourthStorey) {
    play({"mall",
          kTwentySeconds,
          keys({{30, 1150}}, {hw::keyRight}, 60),
          {{60, "walk_mall_landing"}, {180, "walk_mall_guard"}, {360, "walk_mall_fight"}, {780, "walk_mall_bawa"}},
          {}});
}

TEST(CityWalks, TheWorksExitHall) {
    play({"industrial",
          kTwentySeconds,
          keys({{30, 600}, {640, 1150}}, {hw::keyRight, hw::keyLeft}, 84),
          {{120, "walk_works_scan_bot"},
           {300, "walk_works_bot_fires"},
           {480, "walk_works_robots"},
           {900, "walk_works_back_west"}},
          {}});
}

TEST(CityWalks, TheUpperCitysStreet) {
    play({"upper",
          kTwentySeconds,
          keys({{30, 330}, {360, 700}}, {hw::keyRight, hw::keyLeft}, 48),
          {{240, "walk_upper_bat_wakes"},
           {480, "walk_upper_houses"},
           {660, "walk_upper_bat_shot"},
           {900, "walk_upper_street"}},
          {}});
}

TEST(CityWalks, XenolithsEastTunnel) {
    play({"xenolith",
          kTwentySeconds,
          keys({{30, 1150}}, {hw::keyRight}, 90),
          {{120, "walk_xenolith_bat"},
           {240, "walk_xenolith_xeno"},
           {480, "walk_xenolith_dark"},
           {720, "walk_xenolith_shaft"}},
          {}});
}

}  // namespace
