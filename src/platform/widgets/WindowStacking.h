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

}  // namespace ambrel::platform
