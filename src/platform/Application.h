#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringView>

#include <exception>
#include <functional>

// The application object's services: its folder, the event pump and quitting.
namespace ambrel::platform {

// The folder that relative file names are taken in: the executable's folder, unless the
// environment variable AMBREL_HOME names another (every test uses a fresh temporary one).
QString appFolder();
// A path under the application folder ("Preferences/AMPrefs.prf"); an absolute path stays as it is.
QString appPath(QStringView relative);
// Tests point the application folder somewhere else without touching the environment.
void setAppFolderForTests(const QString& folder);

// Lets the event loop handle the pending events once. milliseconds < 0 means the default wait
// (one pass without waiting). A quit asked for while the events ran does not return here.
void doEvents(int milliseconds = -1);

// Thrown by quit() so that the caller never goes on; the event boundary (runHandler) catches
// it, and the program leaves its event loop. It is no std::exception, and every catch-all hands
// it on through currentFailure(), so that no handler on the way can swallow it.
struct QuitRequest {
    int code = 0;
};

// For a catch-all (catch (...)): rethrows a quit request, and gives any other failure in hand as
// the text the operator reads. Call it first thing in every catch-all of the program.
QString currentFailure();
// Keeps a failure that a peer met and the operator did not see in the program's log (the system
// log or the terminal that started it): where it happened, then the cause.
void logFailure(QStringView where, const QString& cause);
// Keeps in the same log what the program did on its own that someone may ask about later (the
// databases brought up to date at a start): where, then what.
void logNote(QStringView where, const QString& what);

// Runs the quit hooks once, asks the event loop to end and never returns to its caller.
[[noreturn]] void quit(int code = 0);
// The same after the operator has read why the program ends (the window edge shows the messages),
// for a failure that leaves the program nothing to go on with.
[[noreturn]] void quit(int code, const Status& why);
bool quitRequested();
int quitCode();
void addQuitHook(std::function<void()> hook);
// Tests that check a quit start afresh.
void resetQuitForTests();

// Throws QuitRequest again if a quit happened while a nested event loop ran.
void rethrowPendingQuit();

// For a catch-all at the window edge: the failure in hand reaches the operator with its cause
// ("An unexpected error occurred."); a quit request passes on.
void tellCaughtFailure();

// The boundary around every event handler of the program: a quit ends the handler, and any other
// failure reaches the operator as a message instead of escaping into the event loop.
void runHandler(const std::function<void()>& handler) noexcept;

}  // namespace ambrel::platform
