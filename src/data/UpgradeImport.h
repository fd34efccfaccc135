#pragma once

#include "data/UpgradeReport.h"

#include <QString>

// Reading the upgrade dump back: the files of the folder "Exports" into the tables of this
// installation, each table's rows in one transaction.
namespace ambrel::databaseutils {

// After the databases are set up ("Setup Database"): offers the import when the folder Exports
// holds a dump file that has not been imported yet.
void checkforupdate();

// The settings window's "Import Upgrade Databases": backs up the four databases, imports the dump
// files that were not imported before and tells the operator how many rows of each table were
// imported and skipped, or why it stopped.
void importforimport();

// Imports the dump file of one database and marks it imported when every table went through.
// Shows nothing but what opening the database shows.
DatabaseTally importdatabase(const QString& name);

}  // namespace ambrel::databaseutils
