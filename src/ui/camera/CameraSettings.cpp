/*
 * Runs a modal dialog in which the operator picks a capture device and one of its inputs. The
 * static ask builds the window, copies the device list into it, fills both menus, runs it and
 * deletes it afterwards. The menus are joined by position: a row of the device menu is the index
 * into devices_, and changing it refills the inputs. The button handlers report back through
 * choice_, which ask reads once the modal run has ended.
 */
#include "ui/camera/CameraSettings.h"

#include "platform/Responder.h"
#include "platform/widgets/PopupMenu.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace ambrel::ui {

namespace {

using platform::ControlSpec;
using platform::Event;

// Created hidden, so that ask can fill the menus before showModal puts the window up.
const platform::WindowSpec kCameraSettingsSpec = {
    .name = "CameraSettings",
    .title = "Camera Settings",
    .width = 360,
    .height = 150,
    .frame = platform::FrameKind::MovableModal,
    .placement = platform::Placement::ParentWindow,
    .closeButton = true,
    .visible = false,
};

// The handlers and ask find these controls by name, so a name changed here must change in their
// need calls too.
std::vector<ControlSpec> cameraSettingsControls() {
    return {
        // Told in place of the lists when the grabber finds no device.
        {.kind = platform::kinds::StaticText,
         .name = "NoDevices",
         .left = 20,
         .top = 90,
         .width = 320,
         .height = 16,
         .visible = false},
        {.kind = platform::kinds::StaticText,
         .name = "SourceLabel",
         .left = 20,
         .top = 24,
         .width = 70,
         .height = 20,
         .text = "Source:"},
        {.kind = platform::kinds::PopupMenu,
         .name = "Devices",
         .left = 95,
         .top = 22,
         .width = 245,
         .height = 22,
         .events = {platform::on<Event::Change>(&CameraSettings::Devices_Change)}},
        {.kind = platform::kinds::StaticText,
         .name = "InputLabel",
         .left = 20,
         .top = 62,
         .width = 70,
         .height = 20,
         .text = "Input:"},
        {.kind = platform::kinds::PopupMenu, .name = "Inputs", .left = 95, .top = 60, .width = 245, .height = 22},
        {.kind = platform::kinds::PushButton,
         .name = "Cancel",
         .left = 150,
         .top = 110,
         .width = 90,
         .height = 22,
         .text = "Cancel",
         .events = {platform::on<Event::Action>(&CameraSettings::Cancel_Action)}},
        {.kind = platform::kinds::PushButton,
         .name = "OK",
         .left = 250,
         .top = 110,
         .width = 90,
         .height = 22,
         .text = "OK",
         .events = {platform::on<Event::Action>(&CameraSettings::OK_Action)}},
    };
}

}  // namespace

CameraSettings::CameraSettings() : Window(kCameraSettingsSpec) { std::ignore = addControls(cameraSettingsControls()); }

namespace {

// Hands every event of the dialog and of its controls to the filter while the dialog runs.
class DialogEvents final : public QObject {
public:
    DialogEvents(QWidget& dialog, const CameraSettings::Filter& filter) : dialog_(&dialog), filter_(filter) {
        // Without a filter nothing is installed, so eventFilter never meets an empty function.
        // QObject's destructor takes the installed filter off again.
        if (filter_) QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* receiver, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(receiver);
        // The application's filter sees the events of every object in this thread; those outside
        // the dialog go on untouched.
        if (dialog_ == nullptr || widget == nullptr || (widget != dialog_ && !dialog_->isAncestorOf(widget))) {
            return false;
        }
        return filter_(dialog_, event, 0, 0);
    }

private:
    QPointer<QWidget> dialog_;
    // Only a reference: the caller's filter must outlive this object, which ask ensures by keeping
    // it in a block around the modal run.
    const CameraSettings::Filter& filter_;
};

}  // namespace

std::optional<CameraSettings::Choice> CameraSettings::ask(capture::MediaKind kind, const capture::DeviceList& devices,
                                                          Choice current, const Filter& filter) {
    platform::Result<CameraSettings*> made = Window::build<CameraSettings>();
    if (!made) {
        platform::responder().message(made.reason());
        return std::nullopt;
    }
    // A guarded pointer, since the window may be destroyed while its modal loop runs; it then
    // reads as null.
    QPointer<CameraSettings> dialog = *made;
    dialog->raiseOpen();
    if (kind == capture::MediaKind::Sound) dialog->setWindowTitle(QStringLiteral("Sound Settings"));
    dialog->devices_ = devices;
    auto& list = dialog->need<platform::PopupMenu>(u"Devices");
    // Devices in use get a row too: leaving one out would shift the rows against devices_.
    for (const capture::DeviceEntry& device : devices) {
        list.addRow(device.available ? device.name : device.name + QStringLiteral(" (in use)"));
    }
    list.setListIndex(current.device);
    // Comes after devices_ and the list index are set, because fillInputs reads both.
    dialog->fillInputs(current.input);
    dialog->need(u"OK").setEnabled(!devices.empty());
    if (devices.empty()) {
        platform::Control& none = dialog->need(u"NoDevices");
        none.setText(kind == capture::MediaKind::Sound ? QStringLiteral("No sound input was found on this computer.")
                                                       : QStringLiteral("No camera was found on this computer."));
        none.setVisible(true);
    }
    {
        const DialogEvents events(*dialog, filter);
        dialog->showModal();
    }
    std::optional<Choice> choice;
    // The choice is copied out before the window is deleted. After Cancel or a plain close it is
    // empty, and so is the result if the window is already gone.
    if (dialog) {
        choice = dialog->choice_;
        delete dialog.data();
    }
    return choice;
}

void CameraSettings::refused(const QString& cause) {
    platform::responder().message(platform::withCause(QStringLiteral("The chosen camera could not be used."), cause));
}

void CameraSettings::fillInputs(int input) {
    auto& inputs = need<platform::PopupMenu>(u"Inputs");
    inputs.deleteAllRows();
    const int device = need<platform::PopupMenu>(u"Devices").listIndex();
    // With no device chosen the input menu stays empty.
    if (device < 0 || device >= static_cast<int>(devices_.size())) return;
    for (const QString& name : devices_[static_cast<std::size_t>(device)].inputs) inputs.addRow(name);
    // A remembered input beyond the device's last falls back to the last: input 3 of a device with
    // two inputs selects row 1. No inputs selects nothing (-1).
    inputs.setListIndex(inputs.rowCount() > 0 ? std::min(input, inputs.rowCount() - 1) : -1);
}

// The old input number means nothing on another device, so the first input is chosen.
void CameraSettings::Devices_Change() { fillInputs(0); }

void CameraSettings::OK_Action() {
    const int device = need<platform::PopupMenu>(u"Devices").listIndex();
    // With no device selected choice_ stays empty, and OK then ends like Cancel. A device without
    // inputs has list index -1, which is stored as input 0.
    if (device >= 0)
        choice_ = Choice{.device = device, .input = std::max(0, need<platform::PopupMenu>(u"Inputs").listIndex())};
    hide();
}

void CameraSettings::Cancel_Action() {
    choice_.reset();
    hide();
}

}  // namespace ambrel::ui
