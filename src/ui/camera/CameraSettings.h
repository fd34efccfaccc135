#pragma once

#include "capture/CaptureDevices.h"
#include "platform/widgets/Window.h"

#include <functional>
#include <optional>

namespace ambrel::ui {

// The grabber's settings dialog: the device of a channel and its input, chosen from the devices
// that the grabber lists. A device that another program holds is listed as in use.
class CameraSettings : public platform::Window {
public:
    struct Choice {
        int device = -1;
        int input = 0;
        friend bool operator==(const Choice&, const Choice&) = default;
    };

    CameraSettings();

    // Sees each event of the dialog (the dialog, the event, the item hit, a reference constant) while
    // it runs; true takes the event from the dialog.
    using Filter = std::function<bool(QObject* dialog, QEvent* event, int itemHit, int refCon)>;

    // Shows the dialog modally over `devices` with `current` chosen; the operator's choice after
    // OK, nothing after Cancel or closing.
    static std::optional<Choice> ask(capture::MediaKind kind, const capture::DeviceList& devices, Choice current,
                                     const Filter& filter = {});
    // Tells the operator that the chosen device could not be taken, with the system's words.
    static void refused(const QString& cause);

    void Devices_Change();
    void OK_Action();
    void Cancel_Action();

private:
    void fillInputs(int input);

    capture::DeviceList devices_;
    std::optional<Choice> choice_;
};

}  // namespace ambrel::ui
