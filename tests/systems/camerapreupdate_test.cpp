// The camera pre-update hook: its procedure runs once a frame, before the
// camera's update, and no more once the system is closed.
#include "systems/camerapreupdate.h"

#include <gtest/gtest.h>

#include <string>

#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "game_test.h"

namespace {

int calls = 0;
int64_t cameraXSeen = 0;

void steer() {
    ++calls;
    // What the camera's update then reads: a custom focus set just before it.
    cameraXSeen = drune::systems::camera::cameraOffset.x;
}

class CameraPreUpdate : public test::GameTest {};

TEST_F(CameraPreUpdate, RunsOnceAFrameRightBeforeTheCameraAndStopsWhenClosed) {
    calls = 0;
    openCameraSys();
    openCameraPreUpdateSys(steer);
    drune::systems::System* hook = nullptr;
    drune::systems::System* camera = nullptr;
    for (drune::systems::System* s = drune::systems::head; s; s = s->next) {
        if (s->procs && std::string(s->procs->getName()) == "cameraPreUpdateSys") hook = s;
        if (s->procs && std::string(s->procs->getName()) == "cameraSys") camera = s;
    }
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->order, 128);
    EXPECT_EQ(hook->flags, 0x11);
    if (camera) {
        EXPECT_LT(hook->order, camera->order);
    }
    for (int i = 0; i < 3; ++i) drune::systems::updateSystems();
    EXPECT_EQ(calls, 3);
    hook->procs->close(hook);
    EXPECT_EQ(systems::camerapreupdate::code, nullptr);
    drune::systems::updateSystems();
    EXPECT_EQ(calls, 3);
}

}  // namespace
