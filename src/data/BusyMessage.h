#pragma once

#include <QString>

// The busy window: a small window over the main window that shows what a long operation is doing,
// or confirms for a moment what was just done. It is one window for the whole program: the last text
// given wins, and whoever keeps it open closes it. The window belongs to the application shell, which installs it here
// when it starts; until then nothing is shown.
namespace ambrel::databaseutils {

class BusyMessage {
public:
    virtual ~BusyMessage();

    // Sets the text, keeps the window from closing by itself, places it at the top of the main
    // window, centred across it, shows it and redraws it at once.
    virtual void show(const QString& text) = 0;
    // A new text, redrawn at once (no other event runs).
    virtual void setText(const QString& text) = 0;
    virtual void close() = 0;
    // A short confirmation (a booking made): sets the text, places the window over the main window
    // and shows it, and lets it close by itself one second later. It runs no events: the window is
    // drawn when the caller returns to the event loop. A later show() keeps it open again.
    virtual void showBriefly(const QString& text) = 0;
};

// The busy window in force: the installed one, or one that shows nothing.
BusyMessage& busyMessage();
void setBusyMessage(BusyMessage* busy);  // not owned; nullptr restores the one that shows nothing

}  // namespace ambrel::databaseutils

namespace ambrel::datastore {

// Shows the text in the busy window and lets pending events run, so that it is drawn before a long
// operation goes on; the window stays up until its user closes it.
void showmessage(const QString& text);

}  // namespace ambrel::datastore
