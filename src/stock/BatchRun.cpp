#include "stock/BatchRun.h"

#include "core/Init.h"
#include "core/MainMod.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/booking/BookIn.h"
#include "data/booking/BookOut.h"
#include "data/booking/CheckSupport.h"
#include "data/booking/ItemRules.h"
#include "data/booking/TransactionNumbers.h"
#include "data/schema/ItemColumns.h"
#include "mainmod/DueBackDate.h"
#include "mainmod/SaleLine.h"
#include "platform/Dates.h"
#include "platform/Text.h"
#include "stock/BatchJournal.h"

#include <QHash>
#include <QSet>

namespace ambrel::stock {

namespace {

using datastore::BookingOutcome;
using datastore::BookingRequest;
using datastore::BookingResult;
using datastore::BookingSource;

const QString kNoUser = QStringLiteral("0000");

bool isMarker(const QString& text, QStringView marker) { return platform::sameText(text, marker); }

void appendOnce(QStringList& list, const QString& id) {
    for (const QString& listed : list) {
        if (platform::sameText(listed.trimmed(), id.trimmed())) return;
    }
    list.append(id);
}

// The prices and due date that the item lookup gives a batch book-out.
struct ItemTerms {
    QString price, discount, tax, dueBack;
};

// The item rows of the lines ahead, read a few hundred at a time rather than one statement a line.
// Each row serves one line: an item scanned again is read again, as its first booking changed it.
class ItemRows {
public:
    ItemRows(platform::Database& items, const QStringList& lines) : items_(items), lines_(lines) {}

    // The item's row, or nothing when it is not on file; a failure when it cannot be read.
    platform::Result<std::optional<QStringList>> row(qsizetype index) {
        const QString& id = lines_.at(index);
        if (index >= fetchedTo_) {
            if (platform::Status read = fetch(index); !read) return read;
        }
        if (const auto found = rows_.find(id); found != rows_.end()) {
            QStringList row = found.value();
            rows_.erase(found);
            return std::optional<QStringList>(row);
        }
        if (!fetchedIds_.contains(id)) return std::optional<QStringList>();
        // Met again: read as it stands now.
        const auto rows = databaseutils::datasqlselect(
            items_, QStringLiteral("select ") + columns() + QStringLiteral(" from items where itemfield0 = ?"), {id});
        if (!rows) return rows.status();
        if (rows.value()->eof()) return std::optional<QStringList>();
        QStringList row = values(*rows.value());
        rows.value()->close();
        return std::optional<QStringList>(row);
    }

private:
    static QString columns() {
        return QStringLiteral("itemfield0, %1, itemfield9, itemfield31, itemfield32")
            .arg(databaseutils::kItemStatus.name);
    }
    static constexpr qsizetype kAhead = 400;

    static QStringList values(const platform::RecordSet& rows) {
        return {rows.value(2).toString(), rows.value(3).toString(), rows.value(4).toString(), rows.value(5).toString()};
    }

    platform::Status fetch(qsizetype from) {
        QVariantList ids;
        QSet<QString> asked;
        for (fetchedTo_ = from; fetchedTo_ < lines_.size() && ids.size() < kAhead; ++fetchedTo_) {
            const QString& id = lines_.at(fetchedTo_);
            if (id.trimmed().isEmpty() || asked.contains(id)) continue;
            asked.insert(id);
            ids.append(id);
        }
        if (ids.isEmpty()) return platform::Status::success();
        QString marks(ids.size() * 2 - 1, u',');
        for (qsizetype i = 0; i < marks.size(); i += 2) marks[i] = u'?';
        const auto rows = databaseutils::datasqlselect(
            items_,
            QStringLiteral("select ") + columns() + QStringLiteral(" from items where itemfield0 in (") + marks + u')',
            ids);
        if (!rows) return rows.status();
        for (; !rows.value()->eof(); rows.value()->moveNext()) {
            rows_.insert(rows.value()->value(1).toString(), values(*rows.value()));
        }
        rows.value()->close();
        fetchedIds_.unite(asked);
        return platform::Status::success();
    }

    platform::Database& items_;
    const QStringList& lines_;
    qsizetype fetchedTo_ = 0;
    QHash<QString, QStringList> rows_;
    QSet<QString> fetchedIds_;
};

ItemTerms itemTerms(const QStringList& row, const std::optional<QString>& discount) {
    const QString& status = row.at(0);
    const mainmod::SaleLine sale =
        mainmod::saleLine(row.at(2), row.at(3), init::prefsdictionary.text(QStringLiteral("vatrate")) + u'%', discount);
    ItemTerms terms{.price = sale.price, .discount = sale.discount, .tax = sale.tax};
    terms.dueBack = status.isEmpty() || platform::sameText(status, u"IN") || platform::sameText(status, u"NEW")
                        ? mainmod::defaultDueBackText()
                        : row.at(1);
    return terms;
}

// One run: the bookings of its lines, what the journal knows of them and what the report tells.
class Run {
public:
    Run(const QString& kind, const QStringList& lines, const BatchSteps& steps)
        : lines_(lines), steps_(steps), journal_(kind, lines) {}

    // The booking of line `index`; false when a failure stops the batch.
    bool book(qsizetype index, BookingRequest request, datastore::Direction direction) {
        if (journal_.done(index)) {
            ++report.alreadyBooked;
            return true;
        }
        if (!mayWrite(index)) return false;
        request.source = BookingSource::HandheldLine;
        // Only lines without a user of their own take from whoever holds the item.
        const bool fromTheLoans = direction == datastore::Direction::In &&
                                  datastore::withoutOwnUser(BookingSource::HandheldLine, request.userId);
        const QString item = platform::foldedText(request.itemId);
        if (fromTheLoans && takenBack_.contains(item)) request.takenBack = takenBack_[item];
        const BookingOutcome outcome = direction == datastore::Direction::Out
                                           ? datastore::dbbookout(request, steps_.decisions)
                                           : datastore::dbbookin(request, steps_.decisions);
        if (outcome.bookedUser == kNoUser && request.userId != kNoUser) appendOnce(report.unknownUsers, request.userId);
        switch (outcome.result) {
            case BookingResult::Written:
                ++report.booked;
                if (fromTheLoans && outcome.takenBack) countTakenBack(item, *outcome.takenBack);
                return noted(index);
            case BookingResult::Refused:
                report.refusals.append({index + 1, request.itemId, outcome.status.reason()});
                return true;
            case BookingResult::Failed:
                // In the log, its item completed by the next booking: booked, and the batch goes on.
                if (outcome.logged) {
                    ++report.booked;
                    return noted(index);
                }
                report.failedLine = index + 1;
                report.failure = outcome.status;
                return false;
        }
        return true;
    }

    // A despatch batch end, once per line however often the batch runs; false when the batch stops.
    bool endBatch(qsizetype index, const QString& userId) {
        if (journal_.done(index)) return true;
        if (!mayWrite(index)) return false;
        // The number in force is the one this batch's lines took (restored before every line).
        if (steps_.endBatch) steps_.endBatch(userId, datastore::transactionNumber());
        return noted(index);
    }

    // The items not on file that the engine kept for the report, each once.
    BatchReport finish() {
        for (const QString& id : mainmod::noitem.split(u'\r')) {
            if (!id.trimmed().isEmpty()) appendOnce(report.unknownItems, id);
        }
        mainmod::noitem.clear();
        mainmod::nouser.clear();
        if (!report.stopped()) report.journalLeft = journal_.finish();
        report.journalKept = !unprotected_;
        return report;
    }

    QString line(qsizetype index) const { return index >= 0 && index < lines_.size() ? lines_.at(index) : QString(); }

    BatchReport report;

private:
    // What the batch's book-ins of an item brought back from the loan they last took from: a line
    // without a user of its own goes on with that loan, and past it is refused naming what it held.
    void countTakenBack(const QString& item, const datastore::TakenBack& taken) {
        datastore::TakenBack& counted = takenBack_[item];
        if (!platform::sameText(counted.holder, taken.holder)) counted = {.holder = taken.holder};
        counted.units += taken.units;
    }

    // Before line `index` is written: a journal that cannot keep it is the caller's decision.
    bool mayWrite(qsizetype index) {
        if (unprotected_ || journal_.status()) return true;
        return bookWithoutJournal(index, journal_.status());
    }
    // After line `index` was written: a journal that could not note it is asked about once, and the
    // batch goes on from the next line or stops before it.
    bool noted(qsizetype index) {
        const platform::Status marked = journal_.mark(index);
        return marked || unprotected_ || bookWithoutJournal(index + 1, marked);
    }
    bool bookWithoutJournal(qsizetype index, const platform::Status& why) {
        const platform::Question question{
            .text = QStringLiteral("Without its journal, the same batch run again after a failure books its lines "
                                   "twice. Go on with the batch?"),
            .before = why};
        if (steps_.withoutJournal && steps_.withoutJournal(question)) {
            unprotected_ = true;
            return true;
        }
        report.failedLine = index + 1;
        report.failure = platform::Status::failure(platform::Code::Declined, why.reason());
        return false;
    }

    const QStringList& lines_;
    const BatchSteps& steps_;
    BatchJournal journal_;
    bool unprotected_ = false;
    QHash<QString, datastore::TakenBack> takenBack_;  // by the item's folded ID
};

// The batch's number, as its first booking took it from the log (another desk may have taken the one
// the batch began with).
void restoreNumber(const QString& body) {
    init::prefsdictionary.setValue(QStringLiteral("dispnumbody"), datastore::heldTransactionBody(body));
}

QString numberBody() { return init::prefsdictionary.text(QStringLiteral("dispnumbody")); }

}  // namespace

QString scannedId(const QString& line) {
    const QStringList fields = line.split(u',');
    return fields.size() > 1 ? fields.value(2) : line;
}

BatchReport runBatchBooking(const QStringList& lines, const BatchOptions& options, const BatchSteps& steps) {
    init::gprice.clear();
    init::gdiscount.clear();
    init::gtax.clear();
    Run run(QStringLiteral("batch %1 %2").arg(options.bookOut).arg(options.firstUser), lines, steps);
    databaseutils::OpenDatabase items(init::itemsbase);
    if (!items) {
        run.report.failedLine = options.firstLine + 1;
        run.report.failure = items.status();
        return run.finish();
    }
    ItemRows itemRows(*items, lines);
    QString user = options.firstUser;
    QString number = numberBody();
    bool userChanged = false;
    const qsizetype count = lines.size();
    for (qsizetype i = options.firstLine; i < count; ++i) {
        const QString line = lines.at(i);
        if (line.trimmed().isEmpty()) continue;
        restoreNumber(number);
        userChanged = false;
        if (isMarker(line, u"****")) {
            if (!run.endBatch(i, user)) return run.finish();
            number = numberBody();
            userChanged = true;
            ++i;
            user = run.line(i);
            continue;
        }
        const QString next = run.line(i + 1);
        if (isMarker(next, u"del")) {
            ++i;
            continue;
        }
        BookingRequest request{.userId = user, .itemId = line};
        if (!options.bookOut) {
            if (!run.book(i, request, datastore::Direction::In)) return run.finish();
            continue;
        }
        const platform::Result<std::optional<QStringList>> row = itemRows.row(i);
        if (!row) {
            run.report.failedLine = i + 1;
            run.report.failure = row.status();
            return run.finish();
        }
        if (!row.value()) {
            // Not booked: told with the other IDs that are not on file when the batch ends.
            appendOnce(run.report.unknownItems, line);
            continue;
        }
        const ItemTerms terms = itemTerms(**row, options.discount);
        request.price = terms.price;
        request.discount = terms.discount;
        request.tax = terms.tax;
        if (isMarker(next, u"ret")) {
            if (!run.book(i, request, datastore::Direction::In)) return run.finish();
            ++i;
            continue;
        }
        request.dueBack = options.dueBack.isEmpty() ? terms.dueBack : options.dueBack;
        if (!run.book(i, request, datastore::Direction::Out)) return run.finish();
    }
    if (options.bookOut && !userChanged) {
        restoreNumber(number);
        run.endBatch(count, user);
    }
    return run.finish();
}

namespace {

// The ID of a line, for the markers: the whole ID, so that "delta-3" or "MODEL7" is a scan.
QString markerId(const QString& line) { return scannedId(line).trimmed(); }

QString userOf(const QString& line) { return line.split(u',').size() > 1 ? line.split(u',').value(2) : line; }

// A scan date typed one character a line, from line `index` on. Returns the line that ended the
// collection (the scan line) and sets the stamp when the collected text is a date.
qsizetype collectDate(const QStringList& lines, qsizetype index, const QDateTime& start, QString& date, QString& time) {
    const qsizetype last = lines.size() - 1;
    QString collected = lines.at(index);
    while (index < last) {
        ++index;
        if (index == last) break;
        const QString line = lines.at(index);
        if (line.trimmed().isEmpty()) continue;
        if (platform::sameText(markerId(line), u"del")) {
            collected.clear();
        } else if (line.size() == 1) {
            collected += line;
            if (collected.size() == 2 || collected.size() == 5) collected += u'/';
        }
        if (line.size() > 1) break;
    }
    if (collected.size() == 8) {
        collected = collected.left(6) + QString::number(start.date().year()).left(2) + collected.right(2);
    }
    collected = collected.left(10);
    if (const std::optional<QDate> parsed = platform::parseShortDate(collected)) {
        date = platform::shortDate(*parsed);
        time = platform::shortTime(start.time());
    }
    return index;
}

}  // namespace

BatchReport runTimedBatch(const QStringList& lines, int kind, bool stamped, const BatchSteps& steps) {
    Run run(QStringLiteral("timed %1").arg(kind == 1 ? 1 : 0), lines, steps);
    const QDateTime start = platform::now();
    const qsizetype count = lines.size();
    QString user = kNoUser;
    qsizetype first = 0;
    if (kind == 1) {
        user = userOf(run.line(0));
        first = 1;
    }
    QString date;
    QString time;
    for (qsizetype i = first; i < count; ++i) {
        QString line = lines.at(i);
        if (line.trimmed().isEmpty()) continue;
        if (markerId(line) == u"****") {
            ++i;
            user = userOf(run.line(i));
            continue;
        }
        if (line.size() == 1) {
            i = collectDate(lines, i, start, date, time);
            line = lines.at(i);
            // A cancel marker that ended a date is no scan.
            if (platform::sameText(markerId(line), u"del")) continue;
        }
        QString id = line;
        if (const QStringList fields = line.split(u','); fields.size() > 1) {
            date = fields.at(0);
            time = fields.at(1);
            id = fields.value(2);
        }
        if (platform::sameText(markerId(run.line(i + 1)), u"del")) {
            ++i;
            continue;
        }
        if (steps.stamp) steps.stamp(date, time);
        BookingRequest request{.userId = user, .itemId = id};
        if (stamped) {
            request.batchDate = date;
            request.batchTime = time;
        }
        if (!run.book(i, request, datastore::Direction::Out)) break;
    }
    if (steps.stamp) steps.stamp(QString(), QString());
    return run.finish();
}

}  // namespace ambrel::stock
