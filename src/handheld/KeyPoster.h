#pragma once

#include <QtGlobal>

#include <optional>

// Key presses posted to the application in front, as if typed on the keyboard.
namespace ambrel::handheld {

// The key that types a character on the keyboard layout in force, and whether the layout types it
// with Shift.
struct KeyStroke {
    quint32 key = 0;
    bool shift = false;
    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

class KeyPoster {
public:
    enum class Named { Return, Tab, Shift };

    virtual ~KeyPoster();
    // The stroke of a printable character (32 to 126); none when the layout has no key for it.
    virtual std::optional<KeyStroke> stroke(char16_t character) const = 0;
    virtual quint32 key(Named named) const = 0;
    virtual void post(quint32 key, bool down) = 0;
};

}  // namespace ambrel::handheld
