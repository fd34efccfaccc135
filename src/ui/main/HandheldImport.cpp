#include "ui/main/HandheldImport.h"

#include "core/MainMod.h"
#include "mainmod/DueBackDate.h"
#include "platform/widgets/Window.h"
#include "ui/main/BookingPage.h"
#include "ui/main/BookingScreenCalls.h"
#include "ui/main/MainWindow.h"

namespace ambrel::mainmod {

void mobileimport(ui::MainWindow& w, int withDueBack) {
    const auto& reader = ui::bookingScreenCalls().mobilewindow;
    // Without the window nothing would ever set the import screen's marks back.
    if (!reader) return;
    ui::bookingpage::pickTarget(w).imposcre = 1;
    istartup = 1;
    platform::Window& window = reader();
    // A window made now cleared the flag at the end of its set-up; one that was there already was
    // not set up again, and its selectors must not stay quiet.
    istartup = 0;
    window.show();
    platform::Control* due = window.control(u"due");
    platform::Control* dueback = window.control(u"dueback");
    if (withDueBack == 1) {
        if (due != nullptr) due->setVisible(true);
        if (dueback != nullptr) dueback->setText(defaultDueBackText());
    } else {
        if (dueback != nullptr) dueback->setText(QString());
        if (due != nullptr) due->setVisible(false);
    }
    window.showModal();
}

}  // namespace ambrel::mainmod
