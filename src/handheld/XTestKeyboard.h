#pragma once

#include "handheld/KeyPoster.h"
#include "platform/Result.h"

#include <QByteArray>

#include <array>
#include <memory>

// Key presses posted through the X test extension to the window that has the keyboard focus on an X
// display. The key table follows the display's keyboard layout: each printable character gets the
// key that types it and Shift exactly when the layout needs Shift for it.
namespace ambrel::handheld {

class XTestKeyboard final : public KeyPoster {
public:
    // The display named (DISPLAY's when empty), or the reason it cannot post keys.
    static platform::Result<std::unique_ptr<XTestKeyboard>> open(const QByteArray& display = {});
    ~XTestKeyboard() override;

    // The key table read again from the display's layout.
    void initkeycodes();

    std::optional<KeyStroke> stroke(char16_t character) const override;
    quint32 key(Named named) const override;
    void post(quint32 key, bool down) override;

private:
    struct Display;
    explicit XTestKeyboard(std::unique_ptr<Display> display);

    std::unique_ptr<Display> display_;
    std::array<std::optional<KeyStroke>, 95> table_{};  // characters 32 to 126
    std::array<quint32, 3> named_{};
};

}  // namespace ambrel::handheld
