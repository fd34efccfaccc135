#include "ui/settings/SharingSwitches.h"

#include "net/ServerSocket.h"
#include "platform/widgets/CheckBox.h"
#include "ui/settings/settings.h"

namespace ambrel::ui {

void switchSharing(settings& window, QStringView checkBox, net::ServerSocket& server) {
    platform::CheckBox& box = window.checkBox(checkBox);
    if (!box.value()) {
        server.stopListening();
        return;
    }
    // The main window tells the operator why the port cannot be opened.
    if (!server.listen().ok()) box.setValue(false);
}

}  // namespace ambrel::ui
