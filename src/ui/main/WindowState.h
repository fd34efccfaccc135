#pragma once

#include "ui/main/MainWindow.h"

#include <QPointer>

namespace ambrel::ui {

// The state a folder keeps about the main window, one value of State per window: a new main
// window starts from State's defaults, as the ones before it did, however long the folder lives.
template <class State>
State& windowState(const MainWindow& window) {
    static struct {
        QPointer<const MainWindow> owner;
        State state;
    } held;
    if (held.owner != &window) {
        held.state = State{};
        held.owner = &window;
    }
    return held.state;
}

}  // namespace ambrel::ui
