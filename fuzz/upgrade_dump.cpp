// The upgrade dump: any file imports without a fault, and what it stored goes through an export
// and a second import unchanged (the export writes every value so that it comes back).
#include "DatabaseSupport.h"
#include "FuzzSupport.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/dump/DumpExport.h"
#include "data/dump/DumpFiles.h"
#include "data/dump/DumpImport.h"
#include "data/dump/DumpReport.h"
#include "platform/DatabaseField.h"
#include "platform/RecordSet.h"

#include <QFile>
#include <QStringList>

using namespace ambrel;
using namespace ambrel::databaseutils;

namespace {

// Both names serve as the table in the SQL and as the prefix of each row text, so an "items" row
// can never equal a "Pictures" row in the comparison.
const QStringList kTables = {QStringLiteral("items"), QStringLiteral("Pictures")};

// Every row of the item database's tables, each as "column=value" texts (pictures in hexadecimal).
QStringList rows() {
    OpenDatabase db(init::itemsbase);
    fuzzing::check(db != nullptr, "the item database opens");
    QStringList out;
    for (const QString& table : kTables) {
        auto records = db->select(QStringLiteral("select * from ") + table);
        fuzzing::check(records != nullptr, "the table can be read", db->errorMessage());
        for (; !records->eof(); records->moveNext()) {
            QStringList values;
            // Positions in a record set count from 1, so the last column is at fieldCount()
            // itself.
            for (int position = 1; position <= records->fieldCount(); ++position) {
                const platform::DatabaseField field(records->fieldName(position), records->value(position));
                // Hexadecimal keeps a picture comparable byte for byte: the bytes 00 and FF become
                // "00ff", where a plain text reading could lose or merge them.
                const bool picture = field.value().typeId() == QMetaType::QByteArray;
                values.append(field.name() + u'=' +
                              (picture ? QString::fromLatin1(field.bytes().toHex()) : field.stringValue()));
            }
            out.append(table + u':' + values.join(u'|'));
        }
    }
    db.close();
    // Sorting makes the comparison independent of the order in which the database returns rows.
    // Duplicates stay in the list, so a row that is lost or doubled still shows.
    out.sort();
    return out;
}

void emptyTables() {
    OpenDatabase db(init::itemsbase);
    for (const QString& table : kTables) {
        fuzzing::check(db->execute(QStringLiteral("delete from ") + table), "the table empties", db->errorMessage());
    }
    db.close();
}

DatabaseTally import() {
    // Neither import of a run meets an ".imported" file from an earlier one. The result is
    // ignored, since usually there may be nothing to remove.
    QFile::remove(dumpFile(init::itemsbase) + QStringLiteral(".imported"));
    return importdatabase(init::itemsbase);
}

}  // namespace

// The engine times inputs only after this.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)fuzzing::makeDatabases();
    // The set-up's result is dropped here because each input calls makeDatabases again and checks
    // it.
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::check(fuzzing::makeDatabases(), "the databases are set up");
    fuzzing::clearMessages();
    emptyTables();
    fuzzing::writeAppFile(QStringLiteral("Exports/") + init::itemsbase + QStringLiteral(".TXT"),
                          fuzzing::bytes(data, size));

    import();
    // The first import's tally is not looked at: an arbitrary file may be refused in part or
    // whole. Whatever rows it stored, even none, are the reference for the round trip.
    const QStringList stored = rows();
    const DatabaseTally exported = exportdatabase(init::itemsbase);
    fuzzing::check(exported.outcome == DatabaseTally::Outcome::Done, "the export goes through",
                   exportSummary({exported}));
    // Without this the rows of the first import would still be there, and a row missing from the
    // export would go unnoticed.
    emptyTables();
    const DatabaseTally again = import();
    fuzzing::check(again.outcome == DatabaseTally::Outcome::Done, "the export imports", importSummary({again}));
    // Outcome Done alone is not enough, so each table must also report no skipped row and no note.
    for (const TableTally& table : again.tables) {
        fuzzing::check(table.skipped == 0 && table.note.isEmpty(), "every row the export wrote is imported",
                       importSummary({again}));
    }
    const QStringList restored = rows();
    fuzzing::check(restored == stored, "what the export wrote comes back unchanged",
                   stored.join(u'\n') + QStringLiteral("\n<>\n") + restored.join(u'\n'));
    // The messages were cleared before the first import, so this covers both imports and the
    // export.
    fuzzing::check(fuzzing::messages().isEmpty(), "nothing is shown", fuzzing::messages().join(u'\n'));
    return 0;
}
