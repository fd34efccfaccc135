#include "handheld/XTestKeyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

// Xlib's names that collide with the program's.
#undef Status

namespace ambrel::handheld {

struct XTestKeyboard::Display {
    ::Display* x = nullptr;
    ~Display() {
        if (x != nullptr) XCloseDisplay(x);
    }
};

platform::Result<std::unique_ptr<XTestKeyboard>> XTestKeyboard::open(const QByteArray& display) {
    auto connection = std::make_unique<Display>();
    connection->x = XOpenDisplay(display.isEmpty() ? nullptr : display.constData());
    if (connection->x == nullptr) {
        return platform::Status::failure(
            QStringLiteral("No X display can be reached (%1).")
                .arg(display.isEmpty() ? QString::fromLocal8Bit(qgetenv("DISPLAY")) : QString::fromLocal8Bit(display)));
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(connection->x, &event, &error, &major, &minor)) {
        return platform::Status::failure(QStringLiteral("The X display has no test extension to post keys with."));
    }
    std::unique_ptr<XTestKeyboard> keyboard(new XTestKeyboard(std::move(connection)));
    keyboard->initkeycodes();
    return keyboard;
}

XTestKeyboard::XTestKeyboard(std::unique_ptr<Display> display) : display_(std::move(display)) {}

XTestKeyboard::~XTestKeyboard() = default;

void XTestKeyboard::initkeycodes() {
    ::Display* x = display_->x;
    // The layout may have changed since the table was made.
    XSync(x, False);
    for (char16_t c = 32; c <= 126; ++c) {
        // Keysyms of the printable ASCII characters are their codes.
        const KeySym sym = c;
        const KeyCode code = XKeysymToKeycode(x, sym);
        std::optional<KeyStroke>& row = table_[c - 32];
        row.reset();
        if (code == 0) continue;
        if (XkbKeycodeToKeysym(x, code, 0, 0) == sym)
            row = KeyStroke{code, false};
        else if (XkbKeycodeToKeysym(x, code, 0, 1) == sym)
            row = KeyStroke{code, true};
    }
    named_ = {XKeysymToKeycode(x, XK_Return), XKeysymToKeycode(x, XK_Tab), XKeysymToKeycode(x, XK_Shift_L)};
}

std::optional<KeyStroke> XTestKeyboard::stroke(char16_t character) const {
    if (character < 32 || character > 126) return std::nullopt;
    return table_[character - 32];
}

quint32 XTestKeyboard::key(Named named) const { return named_[static_cast<std::size_t>(named)]; }

void XTestKeyboard::post(quint32 key, bool down) {
    XTestFakeKeyEvent(display_->x, key, down ? True : False, CurrentTime);
    // Wait until the server has taken the key: the pause between keys is then the window's, and
    // once a text is typed every key of it has reached the focused window.
    XSync(display_->x, False);
}

}  // namespace ambrel::handheld
