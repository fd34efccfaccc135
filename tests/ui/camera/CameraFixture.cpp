/*
 * Gives a camera test the plug-in's controls, reset main window services and a synthetic backend,
 * and clears them away again. SetUp installs a default backend; a test that wants other cameras
 * calls useCameras before photograph opens the window through the main window's capture service.
 */
#include "ui/camera/CameraFixture.h"

#include "app/PluginControls.h"
#include "capture/CaptureBackend.h"
#include "platform/widgets/WindowInstance.h"
#include "ui/camera/CameraCommands.h"
#include "ui/camera/WebCam.h"
#include "ui/camera/camwindow.h"
#include "ui/common/CommonControls.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"

#include <QCoreApplication>

namespace ambrel::ui {

void CameraFixture::SetUp() {
    AppTest::SetUp();
    registerCommonControls();
    const platform::Status plugin = app::loadPlugin(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(plugin.ok()) << plugin.reason().toStdString();
    MainHandlers::clear();
    MainServices::reset();
    installCamera();
    useCameras({});
}

void CameraFixture::TearDown() {
    if (camwindow* window = platform::existingInstance<camwindow>()) window->close();
    delete MainWindow::existingInstance();
    // Deferred deletions run here, while the backend is still installed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    capture::installBackend(nullptr);
    // The picture is static and would otherwise reach the next test.
    WebCam::campic = QImage();
    MainServices::reset();
    AppTest::TearDown();
}

void CameraFixture::useCameras(capture::SyntheticOptions options) {
    // Overrides the caller's rate, so that frames do not wait for a clock.
    options.framesPerSecond = 0;
    cameras_ = std::make_shared<capture::SyntheticBackend>(std::move(options));
    capture::installBackend(cameras_);
}

camwindow& CameraFixture::photograph() {
    MainServices::current().capture->camwindow(MainWindow::instance());
    return camwindow::instance();
}

}  // namespace ambrel::ui
