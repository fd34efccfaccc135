#pragma once

#include "handheld/KeyPoster.h"
#include "platform/Result.h"

#include <QString>

// The keyboard wedge: what the Quenby I reader sends, typed into the application in front as key
// presses, at most one character a tick.
namespace ambrel::handheld {

class Clock;
class ReaderPort;

class KeyboardWedge {
public:
    KeyboardWedge(KeyPoster& keys, Clock& clock) : keys_(keys), clock_(clock) {}

    // Each character as its keys (CR as Return, Tab as Tab, a printable character
    // as the layout types it); line feeds and other control characters post nothing. The reason
    // when the layout has no key for some printable character, which is then left out.
    platform::Status sendkeys(const QString& text);

    struct Reading {
        int firstData = 0;      // milliseconds for the first bytes
        int quiet = 0;          // the quiet time that ends the typing
        int quietAfterEnd = 0;  // ... once the reader's end marker has come
    };
    // Types what arrives on the port, with the maker's names put right, until the
    // reader has been quiet for the reading's time.
    platform::Status typeFrom(ReaderPort& port, const Reading& reading);

private:
    void tap(quint32 key);

    KeyPoster& keys_;
    Clock& clock_;
};

}  // namespace ambrel::handheld
