/*
 * Settles which databases a dump covers, which tables go with each, where a dumped table lands in
 * this installation, and how a dump already taken in is recognised. Everything starts from roles:
 * dumpDatabases derives them from the configured database names, and the table functions turn a
 * list of roles into table names for a given dialect. On the file side, surveyDump yields the
 * table names in the form that importTable takes as `inFile`, together with a fingerprint.
 * markImported stores a fingerprint beside the dump, and dumpImported later compares it with the
 * file as it then stands.
 */
#include "data/dump/DumpFiles.h"

#include "core/Init.h"
#include "data/dump/DumpFormat.h"
#include "data/dump/DumpLineReader.h"
#include "platform/Application.h"
#include "platform/AtomicWriter.h"
#include "platform/Text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace ambrel::databaseutils {

namespace {

const QString kImportedMark = QStringLiteral(".imported");

// The number that pictureTable takes for the record type. The log has no pictures and gives -1,
// which importTable leaves out.
int pictureKind(DumpRole role) {
    switch (role) {
        case DumpRole::Items:
            return 0;
        case DumpRole::Users:
            return 1;
        case DumpRole::Locations:
            return 2;
        case DumpRole::Log:
            break;
    }
    return -1;
}

// The dialect matters only for the name of the picture table. The log's list stands after the
// switch, so that every path returns one.
QStringList tablesOfRole(DumpRole role, const SqlDialect& dialect) {
    switch (role) {
        case DumpRole::Items:
            // bookeditems travels with pendingitems: together they tell which bookings reached their
            // item; changeditems with pendingchanges, for the location moves; the runs of count and
            // kit files with their entries, so that the same file run again writes nothing twice.
            return {QStringLiteral("items"),       pictureTable(0, dialect).name,  QStringLiteral("bookeditems"),
                    QStringLiteral("stockmarks"),  QStringLiteral("changeditems"), QStringLiteral("stockruns"),
                    QStringLiteral("stockentries")};
        case DumpRole::Users:
            // bookedusers travels with pendingitems as bookeditems does, for the balance changes that
            // an earlier version kept there; changedusers with pendingchanges.
            return {QStringLiteral("users"), pictureTable(1, dialect).name, QStringLiteral("bookedusers"),
                    QStringLiteral("changedusers")};
        case DumpRole::Locations:
            return {QStringLiteral("locations"), pictureTable(2, dialect).name};
        case DumpRole::Log:
            break;
    }
    // pendingitems and pendingchanges travel too: a booking or a change that a crash interrupted is
    // completed in the new installation; logmarks as stockmarks does, for the writes a desk looks up.
    return {QStringLiteral("log"),         QStringLiteral("transdata"),
            QStringLiteral("curlist"),     QStringLiteral("loclist"),
            QStringLiteral("complist"),    QStringLiteral("reservelist"),
            QStringLiteral("depositlist"), QStringLiteral("pendingitems"),
            QStringLiteral("dispnumber"),  QStringLiteral("pendingchanges"),
            QStringLiteral("logmarks")};
}

const SchemaTable* schemaOf(const QString& table) {
    for (const SchemaTable& candidate : schemaTables()) {
        if (platform::sameText(candidate.name, table)) return &candidate;
    }
    return nullptr;
}

QString markerFile(const QString& name) { return dumpFile(name) + kImportedMark; }

}  // namespace

// Roles whose configured names are equal share one entry, in the order below: if the user and log
// databases have the same name, the result is three entries, one of them with the roles Users and
// Log. The names are read at each call, so a changed setting counts at once.
QList<DumpDatabase> dumpDatabases() {
    const std::pair<const QString*, DumpRole> order[] = {{&init::itemsbase, DumpRole::Items},
                                                         {&init::userbase, DumpRole::Users},
                                                         {&init::logbase, DumpRole::Log},
                                                         {&init::locbase, DumpRole::Locations}};
    QList<DumpDatabase> databases;
    for (const auto& [name, role] : order) {
        auto same = std::find_if(databases.begin(), databases.end(),
                                 [&](const DumpDatabase& database) { return database.name == *name; });
        if (same != databases.end()) {
            same->roles.append(role);
        } else {
            databases.append({*name, {role}});
        }
    }
    return databases;
}

// A name that is not among the configured four gets every role, so that none of the known tables
// is held back from it.
QList<DumpRole> rolesOf(const QString& name) {
    for (const DumpDatabase& database : dumpDatabases()) {
        if (database.name == name) return database.roles;
    }
    return {DumpRole::Items, DumpRole::Users, DumpRole::Locations, DumpRole::Log};
}

// A table keeps its first place and is listed once, even where the dialect gives two roles the
// same picture table.
QStringList roleTables(const QList<DumpRole>& roles, const SqlDialect& dialect) {
    QStringList tables;
    for (DumpRole role : roles) {
        for (const QString& table : tablesOfRole(role, dialect)) {
            if (!tables.contains(table)) tables.append(table);
        }
    }
    return tables;
}

// The result is the table's name in this installation, which can differ from the one in the file;
// nothing comes back for a table that none of the roles holds.
std::optional<QString> importTable(const QString& dumped, const QList<DumpRole>& roles, const SqlDialect& dialect,
                                   const QStringList& inFile) {
    if (dump::isPictureTable(dumped)) {
        QList<int> kinds;
        for (DumpRole role : roles) {
            if (pictureKind(role) >= 0) kinds.append(pictureKind(role));
        }
        // Only a single record type tells whose pictures these are: Users with Log leaves {1} and
        // is settled here, while all four roles leave {0, 1, 2} and go on to the comparison by
        // name below.
        if (kinds.size() == 1) {
            // The picture table of this record type where every database lives in one source
            // ("Pictures" for items), and "Pictures" where each lives apart, unless the file
            // also holds the former: then "Pictures" is the items' table of such a source.
            const QString ownName =
                pictureTable(kinds.first(), SqlDialect::of(platform::DatabaseBackend::Odbc, OdbcDialect::SqlServer))
                    .name;
            const auto holds = [&inFile](const QString& table) {
                return std::any_of(inFile.cbegin(), inFile.cend(),
                                   [&](const QString& listed) { return platform::sameText(listed, table); });
            };
            const bool ours =
                platform::sameText(dumped, ownName) || (platform::sameText(dumped, u"Pictures") && !holds(ownName));
            // Ends here instead of falling through: where the dialect calls this type's table
            // "Pictures" too, the comparison below would accept the items' pictures as its own.
            if (!ours) return std::nullopt;
            return pictureTable(kinds.first(), dialect).name;
        }
    }
    for (const QString& table : roleTables(roles, dialect)) {
        if (platform::sameText(table, dumped)) return table;
    }
    return std::nullopt;
}

// Picture tables are answered before the schema is asked; a table that the schema does not know
// gives an empty list.
QStringList schemaColumns(const QString& table) {
    if (dump::isPictureTable(table)) return {QStringLiteral("ID"), QStringLiteral("Picture")};
    QStringList names;
    if (const SchemaTable* schema = schemaOf(table)) {
        for (const SchemaColumn& column : allColumns(*schema)) names.append(column.name);
    }
    return names;
}

// An unknown table or column counts as not numeric.
bool numericColumn(const QString& table, const QString& column) {
    const SchemaTable* schema = schemaOf(table);
    if (schema == nullptr) return false;
    for (const SchemaColumn& candidate : allColumns(*schema)) {
        if (!platform::sameText(candidate.name, column)) continue;
        return candidate.type == ColumnType::LogInteger || candidate.type == ColumnType::ListInteger ||
               candidate.type == ColumnType::Amount;
    }
    return false;
}

bool priceColumn(const QString& table, const QString& column) {
    if (platform::sameText(table, u"items")) {
        return platform::sameText(column, u"itemfield31") || platform::sameText(column, u"itemfield32");
    }
    return platform::sameText(table, u"log") && platform::sameText(column, u"price");
}

QString exportsFolder() { return platform::appPath(u"Exports"); }

platform::Result<QString> madeExportsFolder() {
    const QString folder = exportsFolder();
    // The outcome of mkpath is not consulted; the second look at the folder decides, so a plain
    // file of that name also ends in the failure.
    if (!QFileInfo(folder).isDir()) QDir().mkpath(folder);
    if (!QFileInfo(folder).isDir())
        return platform::Result<QString>::failure(QStringLiteral("Cannot create Exports folder"));
    return folder;
}

QString dumpFile(const QString& name) { return QDir(exportsFolder()).filePath(name + QStringLiteral(".TXT")); }

std::optional<QByteArray> dumpFingerprint(const QString& name) {
    QFile file(dumpFile(name));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return std::nullopt;
    return hash.result().toHex();
}

// Names and fingerprint come from one pass over the file. The hash is filled through the reader,
// so its result may be taken only after the loop has run to the end.
std::optional<DumpSurvey> surveyDump(const QString& name) {
    QFile file(dumpFile(name));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    DumpLineReader lines(file, &hash);
    DumpSurvey survey;
    while (const std::optional<QString> line = lines.next()) {
        if (platform::startsWithText(*line, dump::kTable)) survey.tables.append(line->mid(dump::kTable.size()));
    }
    // The loop also ends on a read error; without this check a list cut short would pass for the
    // whole file.
    if (!lines.error().isEmpty()) return std::nullopt;
    survey.fingerprint = hash.result().toHex();
    return survey;
}

// Empty both for a missing marker and for an empty one. Trimming takes off the line end that
// markImported adds.
QByteArray importedFingerprint(const QString& name) {
    QFile marker(markerFile(name));
    if (!marker.open(QIODevice::ReadOnly)) return {};
    return marker.readAll().trimmed();
}

// Content decides, not the file's date: a dump replaced by a different one counts as not imported.
// Without a marker the dump is not hashed at all.
bool dumpImported(const QString& name) {
    const QByteArray recorded = importedFingerprint(name);
    if (recorded.isEmpty()) return false;
    const std::optional<QByteArray> current = dumpFingerprint(name);
    return current && recorded == *current;
}

// The caller hands in the fingerprint of what it read; hashing the file here instead could mark a
// dump that was replaced during the import.
platform::Status markImported(const QString& name, const QByteArray& fingerprint) {
    return platform::AtomicWriter::writeFile(markerFile(name), fingerprint + '\n');
}

}  // namespace ambrel::databaseutils
