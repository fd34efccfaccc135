#pragma once

#include "ui/common/BusyWindow.h"

namespace ambrel::ui {

// The progress window: a floating notice "Processing ... Please wait" on the main screen, which
// stays until its caller closes it at the end of a long operation.
class Waiting : public BusyWindow {
public:
    Waiting();

    static Waiting& instance();
};

}  // namespace ambrel::ui
