#pragma once

// The database set-up of the settings window's database page ("Setup Database"), a routine of the
// booking screen's module (mainmod) that runs the start-up again.
namespace ambrel::mainmod {

// Checks the page's database names, tries the chosen back end with the
// page's values, and only once the connection is made puts the new settings into force, writes the
// connection file and runs the start-up, which opens the databases and makes their tables. 1 when
// the databases were set up; 0 after a message (a name or the host missing, a refused connection,
// a failure on the way), with the running program's connection as it was unless the failure came
// after the new settings took force.
int setupdatabases();

}  // namespace ambrel::mainmod
