#pragma once

// The start proper: the database start-up that chooses between the normal road and the first-run
// road, and the start-up sequence that the normal road (and every new connection) runs.
namespace ambrel::init {

// Sets the database defaults, makes the main window (hidden while the settings
// load) and, when the connection file "AMdbase.prf" exists, reads it and runs startup(0);
// without it, opens the settings window's first-run wizard. Returns when the start is over, or
// with the wizard on screen.
void dbstartup();

// Captions from the record titles, the MySQL log-on when none is stored, the
// databases opened or made, the record counts, the settings saved, the access log-on, the
// getting-started offer, and what the operator sees first: the reorder list, the opening screen
// (fromconnect 0) or the settings window (fromconnect 1, after a new connection).
void startup(int fromconnect);

}  // namespace ambrel::init
