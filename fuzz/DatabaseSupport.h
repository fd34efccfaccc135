#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <utility>

// The program's embedded databases, for the targets whose inputs reach them.
namespace ambrel::fuzzing {

// Makes the databases of a first start in the application folder, once per process, runs the
// statements (database name, statement) on them and keeps a copy of the result. False when they
// cannot be made. Call it from LLVMFuzzerInitialize too, so that the engine never times it.
bool makeDatabases(const QList<std::pair<QString, QString>>& statements = {});
// Closes every connection and puts the databases back as made, so that no input sees what an
// earlier one changed.
void restoreDatabases();
// Whether a path inside the application folder is one of the program's database files, or a
// file that the database engine keeps beside one.
bool databaseFile(const QString& relative);

// The databases of the targets whose requests run SQL (a record in the item, user and location
// tables), the application folder's entries once they are made, and a current folder of their own,
// where a relative file name that a statement led to would land. Made once per process.
struct WatchedDatabases {
    bool ready = false;
    QSet<QString> appEntries;
    QTemporaryDir current;
};
WatchedDatabases& watchedDatabases();
// The start of every input of such a target: the databases as made and no messages shown yet.
const WatchedDatabases& freshWatchedDatabases();
// Fails the input when it left a file in the application folder other than the program's
// databases, or any file in the current folder.
void checkNoOtherFiles(const WatchedDatabases& watched);

}  // namespace ambrel::fuzzing
