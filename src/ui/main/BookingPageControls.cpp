/*
 * Turns the name of a control into a reference, so that the booking page's code needs no null test
 * of its own. Both lookups throw when the window finds nothing, and the text and visibility
 * helpers go through control(), so they throw on a wrong name too.
 */
#include "platform/widgets/EditField.h"
#include "platform/widgets/WindowInstance.h"
#include "ui/main/BookingPage.h"
#include "ui/main/MainWindow.h"

namespace ambrel::ui::bookingpage {

platform::Control& control(const MainWindow& w, QStringView name, int index) {
    platform::Control* found = index == platform::kNoIndex ? w.control(name) : w.control(name, index);
    if (found == nullptr) {
        // The message gives the name without the index, so a missing member of an indexed control
        // reads like a missing name.
        throw platform::WindowBuildError(QStringLiteral("The main window has no control %1.").arg(name));
    }
    return *found;
}

platform::EditField& field(const MainWindow& w, QStringView name) {
    auto* found = w.control<platform::EditField>(name);
    if (found == nullptr) {
        throw platform::WindowBuildError(QStringLiteral("The main window has no field %1.").arg(name));
    }
    return *found;
}

QString text(const MainWindow& w, QStringView name, int index) { return control(w, name, index).text(); }

void setText(MainWindow& w, QStringView name, const QString& value) { control(w, name).setText(value); }

void setText(MainWindow& w, QStringView name, int index, const QString& value) {
    control(w, name, index).setText(value);
}

bool shown(const MainWindow& w, QStringView name) { return control(w, name).visible(); }

}  // namespace ambrel::ui::bookingpage
