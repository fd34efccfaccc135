/*
 * Writes a control, a form and an item file into a folder shared with a handheld, and reads one
 * file of returned rows back into the items table. The export goes on after a failed file and
 * joins the failures at the end. The import works in batches: it fetches the loans, begins the
 * writer, writes the rows, commits, and only then adds the batch's counts to the report. The line
 * built by itemLine and the field numbers read by importFromHandheld follow one layout, so a
 * change to either needs the same change in the other.
 */
#include "import/HandheldSync.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/records/RecordStore.h"
#include "data/schema/RecordKinds.h"
#include "import/CSVRecordSet.h"
#include "import/RecordWriter.h"
#include "platform/AtomicWriter.h"
#include "platform/Dates.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace ambrel::importstuff {

namespace {

constexpr char kReaderLineEnd = '\r';
constexpr int kNotesShown = 48;
constexpr int kRowsPerProgress = 50;

// A message and, on a line of its own, its cause.
QString withCause(const QString& text, const QString& cause) { return cause.isEmpty() ? text : text + u'\n' + cause; }

QString inFolder(const QString& folder, const char16_t* name) {
    return QDir(folder).filePath(QString::fromUtf16(name));
}

// The lines of a value-list file, without their line ends; an empty file has one empty line. Nothing
// when the file cannot be read.
std::optional<QStringList> listLines(const QString& file) {
    const platform::Result<QByteArray> bytes = platform::readBinaryFile(file);
    if (!bytes) return std::nullopt;
    // CR LF stands first in the pattern so that it splits once; tried after a lone CR it would
    // leave an empty line between two values.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = platform::textFromFileBytes(*bytes).split(lineEnd);
    // A file that ends in a line end splits into one empty piece too many: "A", CR LF gives "A"
    // and "". The size test keeps the single empty line of an empty file.
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Values "A" and "B" under the head "7:Users:" give "7:Users:|A|B|". The line end is written even
// when the list cannot be read, so each list keeps its line number in the form file.
void appendList(QByteArray& form, const QString& file, const QString& head) {
    if (const std::optional<QStringList> lines = listLines(file)) {
        QString line = head;
        for (const QString& value : *lines) line += u'|' + value;
        form += (line + u'|').toUtf8();
    }
    form += kReaderLineEnd;
}

// A field of the item file: in quotes when it holds a comma, a quote or a line end, so that the
// return file's reader reads it back as it was.
QByteArray csvField(const QString& value) {
    QByteArray bytes = value.toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\r') || bytes.contains('\n')) {
        // Inner quotes are doubled before the outer ones go on; the other way round the enclosing
        // quotes would be doubled too. The value 5" pipe, long becomes "5"" pipe, long".
        bytes.replace("\"", "\"\"");
        bytes = '"' + bytes + '"';
    }
    return bytes;
}

// The cut comes first, so the result never exceeds kNotesShown characters; a CR LF inside it
// shrinks to one dash. A cut between CR and LF leaves a lone CR, which the pattern still replaces.
QString notesShown(const QString& notes) {
    QString shown = notes.left(kNotesShown);
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return shown.replace(lineEnd, QStringLiteral("-"));
}

}  // namespace

QString syncFolder(const QString& setting) {
    if (!setting.trimmed().isEmpty()) return setting;
    return QDir::home().filePath(QStringLiteral("Orvandel Hotsync"));
}

platform::Status makeSyncFolder(const QString& folder) {
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder)) return platform::Status::success();
    return platform::Status::failure(QStringLiteral("The synchronisation folder cannot be made: ") + folder);
}

QByteArray itemLine(const QStringList& columns) {
    // The leading comma makes an empty first field, so column 0, the ID, is field 2 and columns 1
    // to 6 are fields 3 to 8. Column 16 follows as field 9, the notes as 10 and the status (column
    // 7) as 11.
    QByteArray line = ",";
    for (const int column : {0, 1, 2, 3, 4, 5, 6, 16}) line += csvField(columns.value(column)) + ',';
    line += csvField(notesShown(columns.value(36))) + ',';
    line += csvField(columns.value(7)) + ',';
    return line + kReaderLineEnd;
}

QString returnedStatus(const QString& word) {
    if (word.isEmpty()) return QStringLiteral("IN");
    // A match is returned in this list's own spelling because importFromHandheld compares the
    // result exactly with IN and NEW. A word that matches none passes through unchanged.
    for (const QString& known : {QStringLiteral("NEW"), QStringLiteral("IN"), QStringLiteral("OUT")}) {
        if (platform::sameText(word, known)) return known;
    }
    return word;
}

platform::Status exportForHandheld(const SyncExport& job) {
    if (platform::Status made = makeSyncFolder(job.folder); !made) return made;
    QStringList failures;
    // A failed write is only noted, so the files after it are still attempted.
    const auto write = [&](const char16_t* name, const QByteArray& bytes) {
        const QString file = inFolder(job.folder, name);
        if (const platform::Status written = platform::AtomicWriter::writeFile(file, bytes); !written)
            failures << withCause(file, written.reason());
    };
    write(kControlFile, "OOU");

    QByteArray form;
    for (const QString& caption : job.captions) form += (caption + u'|').toUtf8();
    form += kReaderLineEnd;
    // Without the value-list folder the form holds the caption line alone, with no empty list
    // lines.
    if (QFileInfo(job.dataList).isDir()) {
        appendList(form, QDir(job.dataList).filePath(QStringLiteral("userlist")), QStringLiteral("7:Users:"));
        for (int list = 1; list <= 8; ++list) {
            appendList(form, QDir(job.dataList).filePath(QStringLiteral("datalist%1").arg(list)),
                       QStringLiteral("7:datalist%1:").arg(list));
        }
    }
    write(kFormFile, form);

    // An item file is replaced only by one that holds the items: the handheld keeps its list when
    // they cannot be read.
    QByteArray items;
    const datastore::RecordKindRow& kind = datastore::recordKind(datastore::RecordKind::Item);
    databaseutils::OpenDatabase db(init::itemsbase);
    std::unique_ptr<platform::RecordSet> rows = db ? db->select(QStringLiteral("select * from items")) : nullptr;
    if (rows) {
        QList<int> positions;
        // Positions are kept in the order of kind.names, so an entry's index in columns is the
        // number that itemLine asks for. A name without a position yields an empty string rather
        // than being dropped, which would shift every later column.
        for (const QString& name : kind.names) positions.append(rows->position(name));
        qint64 count = 0;
        for (; !rows->eof(); rows->moveNext()) {
            QStringList columns;
            for (const int position : positions)
                columns.append(position > 0 ? rows->idxField(position)->stringValue() : QString());
            items += itemLine(columns);
            // Reports at item 1, then at 50, 100 and so on, so a short list shows progress too.
            if ((++count == 1 || count % kRowsPerProgress == 0) && job.progress) {
                job.progress(
                    QStringLiteral("Mobile Syncronisation In Progress...\rNow syncronising item %1").arg(count));
            }
        }
        rows->close();
        write(kItemFile, items);
    } else {
        failures << withCause(QStringLiteral("The items cannot be read"),
                              db ? db->errorMessage() : db.status().reason());
    }
    db.close();
    if (failures.isEmpty()) return platform::Status::success();
    return platform::Status::failure(failures.join(u'\n'));
}

ImportReport importFromHandheld(const SyncImport& job) {
    ImportReport report;
    const QString file = inFolder(job.folder, kReturnFile);
    if (!QFileInfo(file).isFile()) {
        report.noFile = true;
        return report;
    }
    CSVRecordSet reader(file);
    // A return file without records ends here with an empty report, before the database is opened.
    if (reader.eof()) return report;

    ImportStateScope state;
    const datastore::RecordKindRow& kind = datastore::recordKind(datastore::RecordKind::Item);
    databaseutils::OpenDatabase db(init::itemsbase);
    if (!db) {
        report.stopped = SkippedRecord{
            1, platform::withCause(QStringLiteral("the database cannot be opened"), db.status().reason())};
        report.duplicates = state.duplicates();
        return report;
    }
    RecordWriter writer(kind, *db);
    qint64 record = 0;
    while (!reader.eof()) {
        // Fetched anew for every batch, so the loan check below does not rest on a list taken at
        // the start of a long run.
        const QSet<QString> loans = itemsOnLoan();
        writer.begin();
        ImportReport batch;
        const qint64 batchStart = record + 1;
        // At least one record is read per batch: with a size of 0 the inner loop would never move
        // the reader and the outer one would not end. The step expression also runs after
        // continue, so skipped records count towards the batch size.
        for (int n = 0; n < std::max(1, job.batchRecords) && !reader.eof(); ++n, reader.moveNext()) {
            ++record;
            const int fields = reader.fieldCount();
            const qint64 line = reader.lineNumber();
            if (reader.tooLong()) {
                batch.skip(record, QStringLiteral("too long"), line);
                continue;
            }
            if (reader.broken()) {
                batch.skip(record, brokenQuoteReason(reader.brokenField()), line);
                continue;
            }
            // Fields 2 to 8 are dereferenced below without a further check, and idxField gives
            // nothing past fieldCount(). Fields 9 to 11 are optional and tested one by one.
            if (fields < 8) {
                batch.skip(record, QStringLiteral("%1 fields, 8 needed").arg(fields), line);
                continue;
            }
            const QString id = reader.idxField(2)->stringValue();
            if (id.isEmpty()) {
                batch.skip(record, QStringLiteral("empty ID"), line);
                continue;
            }
            // Date and time come from one reading of the clock, so they belong together even when
            // midnight passes between the two inserts.
            const QDateTime moment = platform::now();
            const auto value = [&](int column) { return reader.idxField(column)->stringValue(); };
            SetList values;
            for (int column = 1; column <= 6; ++column) values.insert(column, value(column + 2));
            if (fields >= 9) values.insert(16, value(9));
            if (fields >= 10) values.insert(36, value(10));
            // A row without field 11 counts as an empty status word, which returnedStatus turns
            // into IN.
            const QString status = returnedStatus(fields >= 11 ? value(11) : QString());
            // A scan never takes an item from the holder of its current loan.
            if (!(loans.contains(id) && (status == u"IN" || status == u"NEW"))) values.insert(7, status);
            values.insert(13, platform::shortDate(moment.date()));
            values.insert(14, platform::shortTime(moment.time()));

            if (!writer.writeCounted(id, values, writer.find(id), {13, 14}, record, line, batch)) {
                // Refused while the database was busy: the batch is not committed.
                if (writer.refusedBusy()) break;
                continue;
            }
            // When the row has used the ID that would be handed out next, the item serial is
            // advanced. This happens only after the row was accepted.
            if (platform::sameText(id, datastore::nextitemprefix + datastore::nextitembody + datastore::nextitemsuffix))
                datastore::serialinc(u"item");
        }
        // Failed commit: the batch's counts are dropped and the stop is placed at its first
        // record. Commit done but answer lost: the counts stay and the stop is placed after its
        // last. For records 501 to 1000 that is 501 or 1001.
        if (const platform::Status committed = writer.commit(); !committed || writer.answerLost()) {
            if (committed) {
                // Written although its answer was lost: counted, and the run stops with its connection.
                report.add(batch);
                report.records = record;
            }
            report.stopped = SkippedRecord{
                committed ? record + 1 : batchStart,
                writer.stoppedText(QStringLiteral("rows %1 to %2").arg(batchStart).arg(record), committed)};
            break;
        }
        report.add(batch);
        report.records = record;
        report.lines = reader.linesRead();
        if (job.progress)
            job.progress(QStringLiteral("Mobile Syncronisation In Progress...\rNow syncronising item %1").arg(record));
    }
    // Reached after a normal end and after a stop alike, before the items are counted again.
    writer.rollback();
    if (std::unique_ptr<platform::RecordSet> count = db->select(QStringLiteral("select count(*) from items"))) {
        if (!count->eof()) init::numitems = int(count->idxField(1)->integerValue());
        count->close();
    }
    report.duplicates = state.duplicates();
    return report;
}

}  // namespace ambrel::importstuff
