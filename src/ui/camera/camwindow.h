#pragma once

#include "capture/CaptureCodes.h"
#include "data/schema/RecordKinds.h"
#include "platform/widgets/Window.h"

#include <QString>

#include <optional>

namespace ambrel::ui {

class MainWindow;
class RealCaptureCanvas;

// The camera import window "Webcam Import": the live image of a camera in its capture canvas, Take
// Picture into a small preview, Save Picture into the item, user or location whose record page it
// was opened from (the record is then marked as changed, and saved with its picture by the record
// store). A record no longer on screen gets nothing, and the operator is told. Save Picture and
// Cancel hide the window; while hidden, capture stops, and each showing starts it again with no
// picture taken yet. Closing the window gives the camera back.
class camwindow : public platform::Window {
public:
    static constexpr int kPictureWidth = 160, kPictureHeight = 120;

    camwindow();
    ~camwindow() override;

    // The one instance: made and opened on first use, the same one (visible or hidden) afterwards,
    // a new one after it was closed.
    static camwindow& instance();
    // Shows the window (again) in front, for the record on the main window's record page. Shown
    // for another record than before, it starts without a picture.
    void showFor(const MainWindow& window);

    RealCaptureCanvas& capture() const;

    void RealCaptureCanvas1_Open();
    void RealCaptureCanvas1_Error(capture::Code code);
    void ListBox1_Change();
    void PushButton5_Action();
    void PushButton1_Action();
    void PushButton3_Action();
    void PushButton2_Action();
    void PushButton4_Action();

protected:
    void onOpen() override;
    void onClose() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The record a picture is taken for: its kind and the ID its page showed.
    struct Target {
        datastore::RecordKind kind;
        QString id;
    };
    static std::optional<Target> recordOnScreen(const MainWindow& window);
    // Why Save Picture stored nothing, naming the record the picture was taken for.
    QString notSavedText() const;
    void startShowing();

    std::optional<Target> target_;
    // A Take Picture is under way (its grab lets other events run).
    bool taking_ = false;
    // The camera's failure has been told during this showing.
    bool failureTold_ = false;
    // Capture was stopped when the window was hidden.
    bool suspended_ = false;
};

}  // namespace ambrel::ui
