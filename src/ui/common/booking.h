#pragma once

#include "ui/common/BusyWindow.h"

namespace ambrel::ui {

// The busy window at the top edge of the main window, behind the database layer's busy message
// and the booking confirmations. Unless its users switch its timer off, it closes itself one
// second after it was made (or after the timer was set going again), which the booking
// confirmation relies on.
class booking : public BusyWindow {
public:
    booking();

    // The open busy window, or a new one (text "Initialising", timer armed).
    static booking& instance();
    static booking* existingInstance();

    platform::Timer& Timer1() const { return *closingTimer(); }
};

}  // namespace ambrel::ui
