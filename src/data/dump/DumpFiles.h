#pragma once

#include "data/schema/Schema.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Where the upgrade dump files live and which tables each of them carries.
namespace ambrel::databaseutils {

enum class DumpRole { Items, Users, Locations, Log };

// One database of the upgrade set and what it holds. Several roles share a database when their
// names are the same (the connection dialog allows it).
struct DumpDatabase {
    QString name;
    QList<DumpRole> roles;
};

// The item, user, log and location databases in the order the upgrade commands take them; a
// name given twice is taken once, with the roles of both.
QList<DumpDatabase> dumpDatabases();
// The roles of a database name among those of the set; every role when it is not one of them.
QList<DumpRole> rolesOf(const QString& name);

// The program's own tables of the roles (record tables with their picture tables in the dialect,
// the log's tables).
QStringList roleTables(const QList<DumpRole>& roles, const SqlDialect& dialect);
// The table of the roles that rows dumped from `dumped` go into: the program's own name of that
// table; in the database of one record type, the rows of its picture table go to that type's
// picture table in the dialect, whichever back end wrote the dump (the ODBC back end names the
// user and location picture tables apart, and a dump of it may hold every picture table in every
// file: `inFile` lists the tables the file holds). Nothing for a table that is not the program's.
std::optional<QString> importTable(const QString& dumped, const QList<DumpRole>& roles, const SqlDialect& dialect,
                                   const QStringList& inFile);
// The program's own columns of a table, in order (for back ends that cannot list them).
QStringList schemaColumns(const QString& table);
// A column that holds numbers: an empty dumped value goes in as NULL, since the dump cannot tell
// NULL from empty and a server refuses an empty text for a number.
bool numericColumn(const QString& table, const QString& column);
// A price column: the currency signs "£" and "$" are taken off its values on import.
bool priceColumn(const QString& table, const QString& column);

// The folder "Exports" in the application folder.
QString exportsFolder();
// The folder, made when missing; the failure is "Cannot create Exports folder".
platform::Result<QString> madeExportsFolder();
// The dump file of a database: its name and ".TXT" in the folder Exports.
QString dumpFile(const QString& name);

// A marker beside a dump file records that exactly that file was imported completely, so that it
// is not offered again (a new export changes the file and so clears the mark).
std::optional<QByteArray> dumpFingerprint(const QString& name);
// What a first reading of a dump file finds: its fingerprint and the tables it holds.
struct DumpSurvey {
    QByteArray fingerprint;
    QStringList tables;
};
std::optional<DumpSurvey> surveyDump(const QString& name);
// The fingerprint recorded by the marker, if any.
QByteArray importedFingerprint(const QString& name);
bool dumpImported(const QString& name);
platform::Status markImported(const QString& name, const QByteArray& fingerprint);

}  // namespace ambrel::databaseutils
