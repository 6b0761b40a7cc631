// The temple's leaf rides with the real players, through the leaf-ride probe
// in the headless harness, the keys pressed on the runner's keyboard as
// players press them: each face of the ziggurat's ride and the race's chute
// walked up holding Left alone, as the picture shows nothing in the way; and
// each ride taken from its leaf to its end without a key, ending where it
// always has. With LEAF_RIDE_DUMP set to a folder, every 10th frame of each
// walk and ride is written there (walk<case>-<frame>.png, ride<case>-<frame>.png).
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "game_folder.h"
#include "tests/harness/harness.h"

namespace {

struct Probe {
    void (*arrive)(int32_t, int32_t) = nullptr;
    bool (*stands)(int32_t) = nullptr;
    void (*put)(int32_t, int32_t, int32_t) = nullptr;
    void (*player)(int32_t, int32_t*) = nullptr;
    bool (*finished)() = nullptr;
    bool bind(const char* path) {
        void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
        if (!handle) return false;
        arrive = reinterpret_cast<void (*)(int32_t, int32_t)>(dlsym(handle, "leafRideArrive"));
        stands = reinterpret_cast<bool (*)(int32_t)>(dlsym(handle, "leafRideStands"));
        put = reinterpret_cast<void (*)(int32_t, int32_t, int32_t)>(dlsym(handle, "leafRidePut"));
        player = reinterpret_cast<void (*)(int32_t, int32_t*)>(dlsym(handle, "leafRidePlayer"));
        finished = reinterpret_cast<bool (*)()>(dlsym(handle, "leafRideFinished"));
        dlclose(handle);
        return arrive && stands && put && player && finished;
    }
};

// A player as the probe sees him.
struct Seen {
    int32_t left = 0, top = 0, w = 0, h = 0, onFloor = 0, onLeaf = 0;
    int32_t x() const { return left + w / 2; }
    int32_t feet() const { return top + h; }
    bool riding() const { return onLeaf != 0; }
};

// The players' keys on the keyboard (the default bindings).
struct Keys {
    int32_t left, right;
};
constexpr Keys kKeys[2] = {{SDLK_LEFT, SDLK_RIGHT}, {SDLK_j, SDLK_l}};

constexpr int kTemple = 43, kTopTerrace = 451;
constexpr int kRaceLevel = 63, kDockPoints[2] = {694, 695};

// The game on the probe, arrived at a level point (two for the race).
class Ride {
public:
    explicit Ride(std::string dumpName) : dump_(std::move(dumpName)) {
        session_.useRunnerInput();
        bound_ = probe_.bind(PROBE_MODULE);
        if (const char* dir = std::getenv("LEAF_RIDE_DUMP")) {
            dir_ = dir;
            std::filesystem::create_directories(dir_);
        }
    }
    bool bound() const { return bound_; }
    bool arrive(int level, int point, int point2 = -1) {
        probe_.arrive(point, point2);
        for (int i = 0; i < 900; ++i) {
            session_.run(1);
            if (probe_.stands(level)) {
                session_.run(60);  // the opening fade, the players settled
                return true;
            }
        }
        return false;
    }
    Seen player(int i) {
        Seen s;
        probe_.player(i, &s.left);
        return s;
    }
    void put(int i, int x, int feet) { probe_.put(i, x, feet); }
    bool finished() { return probe_.finished(); }
    void key(int32_t key, bool down) { session_.key(key, down); }
    void frame() {
        session_.run(1);
        if (!dir_.empty() && frames_ % 10 == 0)
            harness::writePng((dir_ / (dump_ + "-" + std::to_string(frames_) + ".png")).string(), session_.picture());
        ++frames_;
    }

private:
    test::GameFolder folder_{WENDLE_DIST_DIR};
    harness::Session session_{PROBE_MODULE};
    Probe probe_;
    bool bound_ = false;
    std::string dump_;
    std::filesystem::path dir_;
    int frames_ = 0;
};

// Each face of the ride, walked up from the belt at its foot holding Left:
// he reaches its top slope, against the ledge or the terrace above it, with
// no jump. The race's chute runs down through the level's floor and on from
// under its roof; walked up by both racers side by side, it takes them back
// through the wrap to the dock's belt at its top.
TEST(CollisionMatchesArt, UpEachFaceOfTheTemplesLeafRidesHoldingLeft) {
    struct Face {
        const char* name;
        int level, point, point2;
        int players;
        int footX, footFeet;   // where they are put (24 px apart), on the belt at its foot
        int topLeft, topFeet;  // the body's left edge and the feet at the top, at most
    };
    const Face kFaces[] = {
        {"the first face, to the top terrace", kTemple, kTopTerrace, -1, 1, 880, 336, 656, 167},
        {"the second face", kTemple, kTopTerrace, -1, 1, 1232, 560, 1008, 391},
        {"the third face", kTemple, kTopTerrace, -1, 1, 1440, 720, 1264, 583},
        {"the race's chute, to the dock", kRaceLevel, kDockPoints[0], kDockPoints[1], 2, 1700, 288, 1152, 1840},
    };
    for (const Face& face : kFaces) {
        SCOPED_TRACE(face.name);
        Ride ride("walk" + std::to_string(&face - kFaces));
        ASSERT_TRUE(ride.bound()) << "the leaf-ride probe's functions are missing";
        ASSERT_TRUE(ride.arrive(face.level, face.point, face.point2)) << "the level did not open";
        for (int i = 0; i < face.players; ++i) ride.put(i, face.footX + 24 * i, face.footFeet);
        for (int f = 0; f < 30; ++f) ride.frame();
        for (int i = 0; i < face.players; ++i) {
            ASSERT_EQ(ride.player(i).feet(), face.footFeet) << "player " << i << " is not on the belt at the foot";
            ride.key(kKeys[i].left, true);
        }
        // At the top the feet are in the top slope's row (a cell higher is
        // some other floor).
        const auto atTop = [&face](const Seen& s) {
            return s.onFloor && s.left <= face.topLeft && s.feet() <= face.topFeet && s.feet() > face.topFeet - 16;
        };
        bool top = false;
        Seen s[2];
        // Some 30 cells of slope at a walk of a pixel and more a frame.
        for (int f = 0; f < 900 && !top; ++f) {
            ride.frame();
            top = true;
            for (int i = 0; i < face.players; ++i) {
                s[i] = ride.player(i);
                top = top && atTop(s[i]);
            }
        }
        for (int i = 0; i < face.players; ++i) {
            EXPECT_TRUE(atTop(s[i])) << "holding Left player " << i << " stands at (" << s[i].x() << ", "
                                     << s[i].feet() << "), short of the top at (" << face.topLeft << ", "
                                     << face.topFeet << ")";
            ride.key(kKeys[i].left, false);
        }
    }
}

// The ride from its leaf to its end, no key held after boarding: the end's
// trigger sees the rider on his leaf, and he comes to stand where the ride
// has always put him: on the plaza before Karl, and in the race against the
// block at the finish hall's far end, where both leaves break.
TEST(TheTemplesLeafRides, EndWhereTheyAlwaysHave) {
    struct Race {
        const char* name;
        int level, point, point2;
        int players;
        int leafX[2];    // the leaves' centres
        int boardFrom;   // one player: where he jumps from
        int endX, endFeet;  // where each rider comes to stand
    };
    const Race kRides[] = {
        {"the ziggurat's ride", kTemple, kTopTerrace, -1, 1, {608, 0}, 566, 1625, 960},
        {"the race", kRaceLevel, kDockPoints[0], kDockPoints[1], 2, {1124, 1156}, 0, 1881, 288},
    };
    for (const Race& race : kRides) {
        SCOPED_TRACE(race.name);
        Ride ride("ride" + std::to_string(&race - kRides));
        ASSERT_TRUE(ride.bound()) << "the leaf-ride probe's functions are missing";
        ASSERT_TRUE(ride.arrive(race.level, race.point, race.point2)) << "the level did not open";
        // Onto the leaves: the one player walks to the terrace's edge by his
        // leaf and jumps, steered over it; the racers walk off the dock's
        // floor over theirs and drop onto them.
        if (race.boardFrom) {
            ride.key(kKeys[0].right, true);
            for (int f = 0; f < 200 && ride.player(0).x() < race.boardFrom; ++f) ride.frame();
            ride.key(kKeys[0].right, false);
            for (int f = 0; f < 20; ++f) ride.frame();
        }
        bool aboard = false;
        for (int f = 0; f < 300 && !aboard; ++f) {
            aboard = true;
            for (int i = 0; i < race.players; ++i) {
                const Seen s = ride.player(i);
                ride.key(kKeys[i].right, !s.riding() && s.x() < race.leafX[i] - 2);
                ride.key(kKeys[i].left, !s.riding() && s.x() > race.leafX[i] + 2);
                aboard = aboard && s.riding();
            }
            if (race.boardFrom) ride.key(SDLK_z, f < 10);
            if (!aboard) ride.frame();
        }
        for (int i = 0; i < race.players; ++i) {
            ride.key(kKeys[i].right, false);
            ride.key(kKeys[i].left, false);
        }
        ride.key(SDLK_z, false);
        ASSERT_TRUE(aboard) << "not every player boarded his leaf";
        // Down the ride until every rider is off his leaf and stands.
        Seen end[2];
        bool off = false;
        for (int f = 0; f < 1200 && !off; ++f) {
            ride.frame();
            off = true;
            for (int i = 0; i < race.players; ++i) {
                end[i] = ride.player(i);
                off = off && !end[i].riding() && end[i].onFloor;
            }
        }
        ASSERT_TRUE(off) << "a rider is still on his leaf or in the air";
        EXPECT_TRUE(ride.finished()) << "the ride's end did not see him on his leaf";
        for (int i = 0; i < race.players; ++i) {
            SCOPED_TRACE(i);
            // To the pixel it stood as measured before the faces took their
            // continuation cells; half a cell either way is the same place to
            // a player.
            EXPECT_NEAR(end[i].x(), race.endX, 8) << "he comes to stand elsewhere";
            EXPECT_EQ(end[i].feet(), race.endFeet) << "he comes to stand on another floor";
        }
    }
}

}  // namespace
