#pragma once

#include "platform/widgets/Window.h"

namespace ambrel::ui {

// The Getting Started window: the introduction pages installed beside the application
// ("help/index.html") in a viewer, a "Show At Startup" box and a "Close" button. Its one lasting
// effect is the setting "startedg", which only its "Close" button writes.
class started : public platform::Window {
public:
    started();

    // The one instance: made and opened on first use (the page loads then), brought to the
    // front when shown again while open.
    static started& instance();

    // Loads the introduction page into the viewer.
    void loadhelp();

    // Handlers.
    void HTMLViewer1_Error();
    void BevelButton1_Action();

protected:
    void onOpen() override;

private:
    // Reloads that a failing page has had during this opening.
    int reloads_ = 0;
};

}  // namespace ambrel::ui
