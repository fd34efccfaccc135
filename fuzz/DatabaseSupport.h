#pragma once

#include <QList>
#include <QString>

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

}  // namespace ambrel::fuzzing
