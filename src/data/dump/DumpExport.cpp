#include "data/dump/DumpExport.h"

#include "data/BusyMessage.h"
#include "data/Connections.h"
#include "data/SqlDialect.h"
#include "data/dump/DumpFiles.h"
#include "data/dump/DumpFormat.h"
#include "data/dump/DumpRun.h"
#include "data/schema/Schema.h"
#include "platform/Application.h"
#include "platform/AtomicWriter.h"
#include "platform/Text.h"

#include <QStringList>

#include <algorithm>

namespace ambrel::databaseutils {

namespace {

constexpr int kExportProgressEvery = 50;

MakeCode& makecode() {
    static MakeCode installed;
    return installed;
}

// Closes the busy window however the dump ends.
class BusyWhile {
public:
    explicit BusyWhile(const QString& text) { busyMessage().show(text); }
    ~BusyWhile() { busyMessage().close(); }
    BusyWhile(const BusyWhile&) = delete;
    BusyWhile& operator=(const BusyWhile&) = delete;
};

// The tables of the database that its dump carries: all of them but the parts of a substring index
// (made again from the rows), except where every database lives in one data source, which lists
// every table for every name: there each file carries the tables of its own database only, so that
// an import does not take the shared tables four times.
QStringList tablesToDump(platform::Database& db, const QList<DumpRole>& roles) {
    QStringList tables = db.tables();
    // A substring index is made again from the rows, not carried, and the databases that an import
    // fills keep their own schema version.
    tables.removeIf([](const QString& table) {
        return substringIndexPart(table) || platform::sameText(table, schemaVersionTable().name);
    });
    const SqlDialect& dialect = SqlDialect::current();
    if (!dialect.oneSourceForAllDatabases) return tables;
    const QStringList own = roleTables(roles, dialect);
    QStringList kept;
    for (const QString& table : tables) {
        if (std::any_of(own.cbegin(), own.cend(), [&](const QString& name) { return platform::sameText(name, table); }))
            kept.append(table);
    }
    return kept;
}

// The picture's bytes as stored: the SQL Server dialect keeps them as Base64 text.
QByteArray storedPicture(const platform::DatabaseField& field) {
    if (!SqlDialect::current().picturesAsText || field.value().typeId() == QMetaType::QByteArray) {
        return field.bytes();
    }
    auto decoded =
        QByteArray::fromBase64Encoding(field.stringValue().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : field.bytes();
}

// The columns that hold item IDs, by table: an ISBN-10 converted in one of them is converted in
// all, so that the item keeps its bookings, components, reservations and picture. A picture table
// holds item IDs only in the item database: user and location IDs keep their pictures.
QStringList itemIdColumns(const QString& table, const QList<DumpRole>& roles) {
    if (dump::isPictureTable(table)) {
        const bool items =
            roles.contains(DumpRole::Items) && platform::sameText(table, pictureTable(0, SqlDialect::current()).name);
        return items ? QStringList{QStringLiteral("ID")} : QStringList();
    }
    struct Holder {
        QStringView table;
        QStringList columns;
    };
    static const Holder holders[] = {
        {u"items", {QStringLiteral("itemfield0")}},
        {u"log", {QStringLiteral("itemid")}},
        {u"curlist", {QStringLiteral("itemid")}},
        {u"loclist", {QStringLiteral("itemid")}},
        {u"reservelist", {QStringLiteral("itemid")}},
        {u"complist", {QStringLiteral("masteritemid"), QStringLiteral("itemid")}},
        {u"pendingitems", {QStringLiteral("itemid")}},
    };
    for (const Holder& holder : holders) {
        if (platform::sameText(holder.table, table)) return holder.columns;
    }
    return {};
}

// The row's line; `unwritable` counts the values that the file cannot carry as they are.
QString rowLine(const platform::RecordSet& rows, const QStringList& columns, bool picture,
                const QStringList& isbnColumns, int& unwritable) {
    QString line;
    for (int position = 1; position <= columns.size(); ++position) {
        const platform::DatabaseField field(columns.at(position - 1), rows.value(position));
        if (picture && dump::isPictureColumn(field.name())) {
            line += dump::imageValue(storedPicture(field));
            continue;
        }
        QString value = field.stringValue();
        if (std::any_of(isbnColumns.cbegin(), isbnColumns.cend(),
                        [&field](const QString& column) { return platform::sameText(column, field.name()); })) {
            value = updateisbns(value);
        }
        if (dump::unwritable(value)) ++unwritable;
        line += picture ? dump::plainValue(value) : dump::quotedValue(value);
    }
    return line + dump::kLineEnd;
}

QString progressText(const QString& table, int row, qint64 total) {
    return QStringLiteral("Export In Progress...\r") +
           (dump::isPictureTable(table) ? QStringLiteral("Now Exporting data in ")
                                        : QStringLiteral("Now Exporting Data in ")) +
           table + u' ' + QString::number(row) + QStringLiteral(" of ") + QString::number(total);
}

// Writes the tables into the file; the reason it stopped, or nothing when every table went through.
std::optional<QString> writeTables(platform::Database& db, const QList<DumpRole>& roles, const ExportOptions& options,
                                   platform::AtomicWriter& file, DatabaseTally& tally) {
    qint64 total = 0;
    for (const QString& table : tablesToDump(db, roles)) {
        TableTally& written = tally.table(table);
        const QString quoted = db.quoteIdentifier(table);
        const QStringList columns = db.columns(table);
        if (db.error()) return db.errorMessage();
        file.writeText(dump::kLineEnd + dump::kTable + table + dump::kLineEnd + dump::fieldsLine(columns) +
                       dump::kLineEnd);

        // Rows that the set-up makes are made again by the set-up of the installation that imports.
        const SchemaTable* shape = schemaTable(table);
        auto count = db.select(dumpStatement(shape, quoted, true));
        if (!count) return db.errorMessage();
        total += count->eof() ? 0 : count->value(1).toLongLong();
        count->close();
        file.writeText(dump::kRecordCount + QString::number(total) + dump::kLineEnd + dump::kLineEnd);

        auto rows = db.select(dumpStatement(shape, quoted, false));
        if (!rows) return db.errorMessage();
        const bool picture = dump::isPictureTable(table);
        const QStringList isbnColumns = options.convertIsbns ? itemIdColumns(table, roles) : QStringList();
        int unwritable = 0;
        for (; !rows->eof(); rows->moveNext()) {
            platform::doEvents();
            file.writeText(rowLine(*rows, columns, picture, isbnColumns, unwritable));
            ++written.rows;
            if (written.rows % kExportProgressEvery == 0) {
                platform::doEvents();
                busyMessage().setText(progressText(table, written.rows, total));
            }
        }
        rows->close();
        if (unwritable > 0) {
            written.note = QStringLiteral(
                               "%1 of its values held characters that a text file cannot carry, which were "
                               "written as replacement characters")
                               .arg(unwritable);
        }
        file.writeText(dump::kLineEnd + dump::kEndTable + table + dump::kLineEnd);
    }
    return std::nullopt;
}

DatabaseTally exportOne(const QString& name, const QList<DumpRole>& roles, const ExportOptions& options) {
    DatabaseTally tally{.database = name};
    // An embedded database that is not there would end the program when opened.
    if (SqlDialect::current().fileBased && !dbdatabaseexists(name))
        return tally.stopped(QStringLiteral("the database does not exist"));
    databaseutils::OpenDatabase db(name);
    if (!db) {
        tally.messages.note(db.status());
        return tally.stopped(QStringLiteral("the database could not be opened"));
    }

    platform::AtomicWriter file(dumpFile(name));
    if (const platform::Status opened = file.open(); !opened) {
        db.close();
        return tally.stopped(QStringLiteral("the file ") + dumpFile(name) + QStringLiteral(" cannot be made: ") +
                             opened.reason());
    }
    std::optional<QString> failure;
    {
        file.writeText(dump::kLineEnd + dump::kDatabase + name + dump::kLineEnd + dump::formatLine() + dump::kLineEnd);
        const BusyWhile busy(QStringLiteral("Exporting In Progress..."));
        failure = writeTables(*db, roles, options, file, tally);
    }
    db.close();
    if (failure) {
        file.cancel();
        return tally.stopped(*failure + QStringLiteral("; the file ") + dumpFile(name) +
                             QStringLiteral(" was not written"));
    }
    if (const platform::Status written = file.commit(); !written) {
        return tally.stopped(QStringLiteral("the file ") + dumpFile(name) + QStringLiteral(" could not be written: ") +
                             written.reason());
    }
    return tally;
}

}  // namespace

platform::Status exportforimport(const ExportOptions& options) {
    return runDumpCommand(
        [&options](const DumpDatabase& database) { return exportOne(database.name, database.roles, options); },
        &exportSummary);
}

DatabaseTally exportdatabase(const QString& name, const ExportOptions& options) {
    if (const platform::Result<QString> folder = madeExportsFolder(); !folder) {
        DatabaseTally tally{.database = name, .messages = folder.status()};
        return tally.stopped(QStringLiteral("no folder Exports"));
    }
    return exportOne(name, rolesOf(name), options);
}

bool isIsbn10(const QString& text) {
    if (text.size() != 10) return false;
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        const QChar c = text.at(i);
        int digit = 0;
        if (c >= u'0' && c <= u'9') {
            digit = c.unicode() - u'0';
        } else if (i == 9 && (c == u'X' || c == u'x')) {
            digit = 10;
        } else {
            return false;
        }
        sum += digit * (10 - i);
    }
    return sum % 11 == 0;
}

QString updateisbns(const QString& old) {
    if (!makecode() || !isIsbn10(old)) return old;
    const QString code = QStringLiteral("978") + old.left(9);
    const QString text = makecode()(QStringLiteral("EAN 13"), code, 100, 2, 0, 1, 0);
    QString readable = text.section(u'\r', -1);
    readable.remove(u';');
    return readable.left(13);
}

void setMakecode(MakeCode installed) { makecode() = std::move(installed); }

}  // namespace ambrel::databaseutils
