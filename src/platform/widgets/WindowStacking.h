#pragma once

class QWidget;

// Where the window manager stacks a window of the program.
namespace ambrel::platform {

// Makes the window, from its next showing on, one that belongs to the whole program rather than to
// one of its windows: the window manager keeps it above every other window of the program,
// whichever of them is active, and minimises it alone (a window that belongs to one window would
// take that window, and the windows under it, along when minimised). On X11 it becomes transient
// for the root window, which window managers read as transient for the program's window group;
// elsewhere nothing changes.
void belongToTheProgram(QWidget& window);

// From now on, a window that waits for the operator (a modal window: a message box, a question, a
// file, print or page set-up dialog, a modal window of the program) that opens while a window of
// the whole program is on the screen (a busy window, the palette) opens above it: it belongs to the
// whole program too, for as long as it is shown, and stays on top, so that nothing covers what it
// asks and clicks reach it. Once is enough, more changes nothing.
void keepQuestionsOnTop();

}  // namespace ambrel::platform
