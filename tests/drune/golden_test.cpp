// The engine's objects on screen through the headless harness: sprites of
// the sprite list and actors in layer order, some turned by preset matrices,
// compared pixel by pixel with the golden picture.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

TEST(EngineGolden, SpritesAndActorsOfTheProbeScene) {
    for (int frames : {1, 9}) {
        harness::Session session(PROBE_MODULE);
        session.run(frames);
        const harness::Picture picture = session.picture();
        ASSERT_EQ(picture.width, 320);
        ASSERT_EQ(picture.height, 180);
        const std::string name = "engine_objects_frame" + std::to_string(frames);
        const auto result =
            harness::compareWithGolden(picture, std::string(GOLDEN_DIR) + "/" + name + ".png", GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(result.ok) << result.message;
    }
}

}  // namespace
