#pragma once

#include "platform/widgets/Window.h"

namespace ambrel::ui {

// The Edit Field Names window: the item fields in three columns (the current caption with a
// check box, an editable new caption and a "Popup List" check box) above "Cancel" and "OK". Its
// opener fills the list; nothing reads it back.
class fieldnames : public platform::Window {
public:
    fieldnames();

    static fieldnames& instance();

    // Handlers.
    void ListBox1_Open();
    // Both buttons close the window and change nothing: it has no close box of its own.
    void Box2_MouseUp(int index, int x, int y);
};

}  // namespace ambrel::ui
