/*
 * Joins the serial reader engine and the keyboard wedge to the program's windows. One ReaderPort
 * and one wedge are kept in function statics. The first call of port() hooks in the listener that
 * copies state changes to the main window's HandheldState and passes them to the reader window;
 * keyboardWedge() opens the X display on demand through initkeycodes().
 */
#include "ui/handheld/HandheldPort.h"

#include "core/Init.h"
#include "handheld/KeyboardWedge.h"
#include "handheld/QuenbyReader.h"
#include "handheld/XTestKeyboard.h"
#include "platform/Responder.h"
#include "ui/handheld/ReaderMessages.h"
#include "ui/handheld/SerialPortLine.h"
#include "ui/handheld/mobilewindow.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowState.h"
#include "ui/settings/HandheldPorts.h"

#include <memory>

namespace ambrel::ui::handheldport {

namespace {

ambrel::handheld::ReaderPort& programPort() {
    // The lambda looks the main window up when it is called and gives null when there is none, so
    // no Serial pointer is kept here past the window's life.
    static SerialPortLine line([]() -> Serial* {
        MainWindow* w = MainWindow::existingInstance();
        return w != nullptr ? &w->Serial1() : nullptr;
    });
    static ambrel::handheld::ReaderPort port(line, ambrel::handheld::systemClock());
    return port;
}

// The main window's handheld state and the reader window's controls follow the state.
void follow(ambrel::handheld::ReaderPort& port) {
    port.onStateChange([](ambrel::handheld::TransferState state) {
        if (MainWindow* w = MainWindow::existingInstance()) handheldState(*w).dataav = static_cast<int>(state);
        if (mobilewindow* window = mobilewindow::existingInstance()) window->transferStateChanged(state);
    });
}

// keys stands before wedge because the wedge is built on *keys: members are destroyed in reverse
// order, so the wedge goes first.
struct Keyboard {
    std::unique_ptr<ambrel::handheld::XTestKeyboard> keys;
    std::unique_ptr<ambrel::handheld::KeyboardWedge> wedge;
    QString failure;
};

Keyboard& keyboard() {
    static Keyboard made;
    return made;
}

}  // namespace

HandheldState& handheldState(const MainWindow& window) { return windowState<HandheldState>(window); }

ambrel::handheld::ReaderPort& port() {
    ambrel::handheld::ReaderPort& program = programPort();
    // A static's initialiser runs once, so the listener is hooked in one time however often port()
    // is called.
    [[maybe_unused]] static const bool followed = [&program] {
        follow(program);
        return true;
    }();
    return program;
}

void initkeycodes() {
    Keyboard& made = keyboard();
    if (made.keys != nullptr) return made.keys->initkeycodes();
    platform::Result<std::unique_ptr<ambrel::handheld::XTestKeyboard>> opened = ambrel::handheld::XTestKeyboard::open();
    if (!opened) {
        // Without an X display nothing can be typed; the wedge says so when it is used.
        made.failure = opened.reason();
        return;
    }
    made.keys = std::move(opened.value());
    made.wedge = std::make_unique<ambrel::handheld::KeyboardWedge>(*made.keys, ambrel::handheld::systemClock());
}

platform::Result<ambrel::handheld::KeyboardWedge*> keyboardWedge() {
    Keyboard& made = keyboard();
    // A failed open leaves wedge null, so the next call tries the display again and failure holds
    // the latest reason.
    if (made.wedge == nullptr) initkeycodes();
    if (made.wedge == nullptr) return platform::Status::failure(made.failure);
    return made.wedge.get();
}

void downloadquenby() {
    const ambrel::handheld::QuenbyReader::Connection connection = ambrel::handheld::QuenbyReader(port()).connect(
        init::prefsdictionary.text(QStringLiteral("quenby")), ui::handheld::serialPortNames());
    if (const QString message = readermessages::quenbyConnection(connection); !message.isEmpty()) {
        platform::responder().message(message);
    }
}

}  // namespace ambrel::ui::handheldport
