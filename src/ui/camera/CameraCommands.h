#pragma once

#include "ui/main/CaptureCommands.h"

namespace ambrel::ui {

// The record pages' "Photograph": the camera window, for an operator who may change records.
class CameraCommands final : public CaptureCommands {
public:
    void camwindow(MainWindow& window) override;
};

// Registers the capture canvas as a control kind and installs the camera as the main window's.
void installCamera();

}  // namespace ambrel::ui
