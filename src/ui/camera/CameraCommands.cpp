#include "ui/camera/CameraCommands.h"

#include "core/EditRight.h"
#include "platform/widgets/ControlKinds.h"
#include "ui/camera/RealCaptureCanvas.h"
#include "ui/camera/camwindow.h"
#include "ui/main/MainServices.h"

#include <memory>

namespace ambrel::ui {

void CameraCommands::camwindow(MainWindow& window) {
    // The picture becomes the record's: a change, which the operator must be allowed to make.
    if (!init::checkEditRight()) return;
    ui::camwindow::instance().showFor(window);
}

void installCamera() {
    platform::registerControlKind(RealCaptureCanvas::kKind, [](QWidget* parent, const platform::ControlSpec&) {
        return new RealCaptureCanvas(parent);
    });
    MainServices::current().capture = std::make_shared<CameraCommands>();
}

}  // namespace ambrel::ui
