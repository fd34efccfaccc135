#pragma once

#include "platform/widgets/Window.h"

namespace ambrel::ui {

// The progress window: a small floating notice "Processing ... Please wait" above a progress bar
// without an end and the product logo. It takes no input, has no title and no close box; its
// callers show it before a long operation and close it at the end.
class Waiting : public platform::Window {
public:
    Waiting();

    static Waiting& instance();

private:
    void paintLogo();
};

}  // namespace ambrel::ui
