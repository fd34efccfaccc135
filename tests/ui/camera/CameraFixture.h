#pragma once

#include "capture/SyntheticBackend.h"
#include "support/AppTest.h"

#include <memory>

namespace ambrel::ui {

class camwindow;

// The camera window's neighbours: the plug-in's controls, the capture canvas's kind, the camera as
// the main window's, and synthetic cameras that deliver a frame at every idle.
class CameraFixture : public testing::AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void useCameras(capture::SyntheticOptions options);
    // The camera window as the record pages' "Photograph" shows it.
    camwindow& photograph();

    std::shared_ptr<capture::SyntheticBackend> cameras_;
};

}  // namespace ambrel::ui
