#include "data/dump/DumpImport.h"

#include "core/Init.h"
#include "data/BusyMessage.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/SqlDialect.h"
#include "data/dump/DumpFiles.h"
#include "data/dump/DumpFormat.h"
#include "data/dump/DumpLineReader.h"
#include "data/dump/DumpRun.h"
#include "platform/Application.h"
#include "platform/Text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace ambrel::databaseutils {

namespace {

constexpr int kImportProgressEvery = 50;

QString cutShort(const QString& table) {
    return QStringLiteral("the file ends inside table ") + table + QStringLiteral(", none of whose rows were kept");
}

// An empty value is the empty text in either form of the file, never NULL: a key column refuses
// NULL, and a row that one import stored must come back from its own export.
QString nonNull(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

// The rows a table holds; nothing when they cannot be counted.
std::optional<qint64> rowCount(platform::Database& db, const QString& table) {
    const auto rows = datasqlselect(db, QStringLiteral("select count(*) from ") + db.quoteIdentifier(table));
    if (!rows || rows.value()->eof()) return std::nullopt;
    return rows.value()->value(1).toLongLong();
}

// One dump file going into one database.
class DumpImport {
public:
    DumpImport(platform::Database& db, DumpLineReader& lines, const QList<DumpRole>& roles,
               const QStringList& tablesInFile, DatabaseTally& tally)
        : db_(db),
          lines_(lines),
          roles_(roles),
          tablesInFile_(tablesInFile),
          tally_(tally),
          dialect_(SqlDialect::current()),
          tables_(db.tables()) {}

    // The reason it stopped, or nothing when the whole file went through.
    std::optional<QString> run();

private:
    struct Target {
        QString table;
        QStringList columns;  // as the database spells them, in the order of the dump's columns
        QString insert;
    };

    std::optional<QString> readTable(const QString& dumped);
    std::optional<Target> target(const QString& dumped, const QStringList& dumpedColumns, QString& why);
    std::optional<QVariantList> values(const Target& target, const QString& line) const;
    QString name(const QString& identifier) const;
    void countStored(const QString& table, int stored);

    platform::Database& db_;
    DumpLineReader& lines_;
    const QList<DumpRole>& roles_;
    const QStringList& tablesInFile_;
    DatabaseTally& tally_;
    const SqlDialect& dialect_;
    const QStringList tables_;
    dump::ValueForm form_ = dump::ValueForm::Earlier;
};

std::optional<QString> DumpImport::run() {
    bool database = false;
    QString unended;  // a table whose "EndTable:" line has not come yet
    while (const std::optional<QString> line = lines_.next()) {
        if (line->isEmpty()) continue;
        if (platform::startsWithText(*line, dump::kDatabase)) {
            // A file whose lines end in line feeds reads as one line that holds everything.
            database = !line->contains(u'\n');
        } else if (platform::startsWithText(*line, dump::kTable)) {
            const QString table = line->mid(dump::kTable.size());
            if (std::optional<QString> failure = readTable(table)) return failure;
            unended = table;
        } else if (platform::startsWithText(*line, dump::kEndTable)) {
            unended.clear();
        } else if (const std::optional<dump::ValueForm> form = dump::valueForm(*line)) {
            form_ = *form;
        } else if (!tally_.tables.isEmpty()) {
            // A row after its table's rows ended: not the format's, so not stored.
            ++tally_.tables.last().skipped;
        }
    }
    if (!lines_.error().isEmpty()) return QStringLiteral("the file could not be read: ") + lines_.error();
    if (!database) {
        return QStringLiteral(
            "the file is not an upgrade file (it has no \"Database:\" line ended by a carriage "
            "return)");
    }
    if (!unended.isEmpty()) return QStringLiteral("the file ends before the end of table ") + unended;
    return std::nullopt;
}

QString DumpImport::name(const QString& identifier) const {
    // The database server lists nothing and its statements travel as plain text.
    return db_.backend() == platform::DatabaseBackend::Server ? identifier : db_.quoteIdentifier(identifier);
}

std::optional<DumpImport::Target> DumpImport::target(const QString& dumped, const QStringList& dumpedColumns,
                                                     QString& why) {
    std::optional<QString> table = importTable(dumped, roles_, dialect_, tablesInFile_);
    if (table && !tables_.isEmpty()) {
        const auto found = std::find_if(tables_.cbegin(), tables_.cend(),
                                        [&](const QString& listed) { return platform::sameText(listed, *table); });
        table = found != tables_.cend() ? std::optional<QString>(*found) : std::nullopt;
    }
    if (!table) {
        why = QStringLiteral("not a table of this database");
        return std::nullopt;
    }
    QStringList known = db_.columns(*table);
    if (known.isEmpty()) known = schemaColumns(*table);

    const QStringList wanted =
        dump::isPictureTable(dumped) ? QStringList{QStringLiteral("ID"), QStringLiteral("Picture")} : dumpedColumns;
    Target made{.table = *table};
    for (const QString& column : wanted) {
        const auto found = std::find_if(known.cbegin(), known.cend(),
                                        [&](const QString& listed) { return platform::sameText(listed, column); });
        if (found == known.cend()) {
            why = QStringLiteral("it has no column ") + column;
            return std::nullopt;
        }
        made.columns.append(*found);
    }
    QStringList names;
    for (const QString& column : made.columns) names.append(name(column));
    made.insert = QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(name(made.table), names.join(QStringLiteral(", ")),
                           QStringList(made.columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    return made;
}

std::optional<QVariantList> DumpImport::values(const Target& target, const QString& line) const {
    if (dump::isPictureTable(target.table)) {
        // Earlier versions pass a short line over, as it holds an empty or tiny picture; this
        // version's dumps carry every row as it was stored, an empty picture included, so that
        // whatever an import stored comes back from its own export.
        if (form_ == dump::ValueForm::Earlier && line.size() < dump::kShortestPictureLine) return std::nullopt;
        const std::optional<dump::PictureRow> row = dump::pictureRow(line, form_);
        if (!row) return std::nullopt;
        // Binary on every back end but the SQL Server dialect, whose picture column is Base64 text.
        if (dialect_.picturesAsText) {
            return QVariantList{nonNull(row->id), QString::fromLatin1(row->picture.toBase64())};
        }
        return QVariantList{nonNull(row->id), row->picture};
    }
    const std::optional<QStringList> texts = dump::rowValues(line, form_);
    if (!texts || texts->size() != target.columns.size()) return std::nullopt;
    QVariantList bound;
    for (qsizetype i = 0; i < texts->size(); ++i) {
        QString text = texts->at(i);
        const QString& column = target.columns.at(i);
        if (priceColumn(target.table, column)) {
            text.remove(u'£');
            text.remove(u'$');
        }
        if (text.isEmpty() && numericColumn(target.table, column)) {
            bound.append(QVariant());
        } else {
            bound.append(nonNull(text));
        }
    }
    return bound;
}

void DumpImport::countStored(const QString& table, int stored) {
    if (platform::sameText(table, u"items")) init::numitems += stored;
    if (platform::sameText(table, u"users")) init::numusers += stored;
    if (platform::sameText(table, u"locations")) init::numlocations += stored;
}

std::optional<QString> DumpImport::readTable(const QString& dumped) {
    const std::optional<QString> fieldLine = lines_.next();
    const std::optional<QString> countLine = lines_.next();
    if (!fieldLine || !countLine || !lines_.next()) return cutShort(dumped);

    TableTally& tally = tally_.table(dumped);
    const std::optional<QStringList> columns = dump::fieldNames(*fieldLine);
    const std::optional<qint64> count = dump::recordCount(*countLine);
    std::optional<Target> into;
    std::optional<qint64> countBefore;
    if (!columns || !count) {
        tally.note = QStringLiteral("its heading is damaged");
    } else {
        into = target(dumped, *columns, tally.note);
    }
    if (into) {
        // A picture table that goes into one of another name says so.
        if (!platform::sameText(dumped, into->table)) tally.table = dumped + QStringLiteral(" into ") + into->table;
        // Counted first, so that a commit whose answer is lost can be looked up by the rows it adds.
        countBefore = rowCount(db_, into->table);
        if (!db_.transaction())
            return QStringLiteral("table ") + into->table + QStringLiteral(": ") + db_.errorMessage();
    }

    int read = 0;
    int stored = 0;
    while (true) {
        const std::optional<QString> line = lines_.next();
        if (!line || lines_.unterminated()) {
            if (into) db_.rollback();
            if (line) ++read;  // the row the file ends in
            tally.skipped += read;
            return cutShort(dumped);
        }
        if (line->isEmpty()) break;
        ++read;
        if (!into) continue;
        const std::optional<QVariantList> row = values(*into, *line);
        if (row && db_.execute(into->insert, *row)) ++stored;
        if (read % kImportProgressEvery == 0) {
            // No other handler runs while the table's transaction is open: its statements would
            // join it on a shared connection, or wait for the file on an embedded one.
            busyMessage().setText(QStringLiteral("Import In Progress...\rNow Importing data in ") + into->table + u' ' +
                                  QString::number(read) + QStringLiteral(" of ") + QString::number(*count));
        }
    }
    if (into && !db_.commit()) {
        const QString why = db_.errorMessage();
        const bool answerLost = db_.errorIsConnectionLost();
        db_.rollback();
        const QString lost = QStringLiteral("the connection to the database was lost before the database answered");
        if (answerLost) {
            std::optional<qint64> countAfter;
            if (OpenDatabase again(tally_.database); again) countAfter = rowCount(*again, into->table);
            if (countBefore && countAfter == *countBefore + stored) {
                tally.rows += stored;
                tally.skipped += read - stored;
                countStored(into->table, stored);
                return QStringLiteral("table ") + into->table + QStringLiteral(" was stored, although ") + lost +
                       QStringLiteral("; the tables after it were not read");
            }
            tally.skipped += read;
            if (countBefore && countAfter == *countBefore) {
                return QStringLiteral("table ") + into->table + QStringLiteral(" could not be stored: ") + lost +
                       QStringLiteral("; none of its rows were kept");
            }
            return QStringLiteral("table ") + into->table + QStringLiteral(" may or may not have been stored: ") +
                   lost + QStringLiteral("; look at its rows before importing it again: ") + why;
        }
        tally.skipped += read;
        return QStringLiteral("table ") + into->table + QStringLiteral(" could not be stored: ") + why;
    }
    tally.rows += stored;
    tally.skipped += read - stored;
    if (into) countStored(into->table, stored);
    platform::doEvents();
    return std::nullopt;
}

DatabaseTally importOne(const QString& name, const QList<DumpRole>& roles) {
    DatabaseTally tally{.database = name};
    if (!QFileInfo(dumpFile(name)).isFile()) return tally.passed(QStringLiteral("no upgrade file"));
    const std::optional<DumpSurvey> survey = surveyDump(name);
    if (!survey) {
        return tally.stopped(QStringLiteral("the file ") + dumpFile(name) + QStringLiteral(" cannot be read"));
    }
    if (importedFingerprint(name) == survey->fingerprint) return tally.passed(QStringLiteral("already imported"));
    // An embedded database that is not there would end the program when opened.
    if (SqlDialect::current().fileBased && !dbdatabaseexists(name)) {
        return tally.stopped(QStringLiteral("the database does not exist"));
    }
    databaseutils::OpenDatabase db(name);
    if (!db) {
        tally.messages.note(db.status());
        return tally.stopped(QStringLiteral("the database could not be opened"));
    }
    QFile file(dumpFile(name));
    if (!file.open(QIODevice::ReadOnly)) {
        db.close();
        return tally.stopped(QStringLiteral("the file ") + dumpFile(name) + QStringLiteral(" cannot be read: ") +
                             file.errorString());
    }

    busyMessage().show(QStringLiteral("Importing In Progress..."));
    DumpLineReader lines(file);
    const std::optional<QString> failure = DumpImport(*db, lines, roles, survey->tables, tally).run();
    file.close();
    busyMessage().close();
    db.close();
    if (failure) return tally.stopped(*failure);
    if (const platform::Status marked = markImported(name, survey->fingerprint); !marked) {
        tally.note = QStringLiteral("it could not be marked as imported: ") + marked.reason();
    }
    return tally;
}

}  // namespace

platform::Status checkforupdate(const platform::Decide& importIt) {
    if (!QFileInfo(exportsFolder()).isDir()) return platform::Status::success();
    const QList<DumpDatabase> databases = dumpDatabases();
    const bool waiting = std::any_of(databases.cbegin(), databases.cend(), [](const DumpDatabase& database) {
        return QFileInfo(dumpFile(database.name)).isFile() && !dumpImported(database.name);
    });
    if (!waiting) return platform::Status::success();
    if (!importIt({.text = QStringLiteral("Some data exists from a previous version, do you want to import it?")})) {
        return platform::Status::success();
    }
    return importforimport();
}

platform::Status importforimport() {
    return runDumpCommand([](const DumpDatabase& database) { return importOne(database.name, database.roles); },
                          &importSummary);
}

DatabaseTally importdatabase(const QString& name) { return importOne(name, rolesOf(name)); }

}  // namespace ambrel::databaseutils
