// One desk of several that book on the same databases at once, through the engine's checks and its
// booking step as the booking page does. Each line of its report tells what became of one booking;
// the parent compares the reports of all desks with the records they leave.
//
//   booking_desk_child <desk> <report file>
//   <race|numbers|stock|count|kit|reserve|takeback|return|readerbatch|start> <rounds>
//   <setting=value>...
//
// The settings name the back end and the databases: backend (Embedded, MySql, Odbc), datalocation,
// host, user, password, items, users, log, locations, and prefix (the desk's dispnumpre); now (a
// moment in ISO form) stops the desk's clock there and gives it the dates of en_GB, as its parent's.
//
// race: the desk's user U<desk> books item R1 out and, when written, back in a few milliseconds
//   later, `rounds` times.
//   Report lines: "OUT written", "IN written", "refused <message>", "failed <out|in> <message>".
// numbers: the desk books its own items D<desk>1 and D<desk>2 out and in, one or two bookings a
//   transaction, under the transaction number of its settings, which it then advances as the
//   booking page does. Report lines: "number <transaction> <number written>", "failed <message>".
// stock: the desk's user books items S1 and S2 out and back in, one after the other. Report lines:
//   "OUT <item> written", "IN <item> written", "refused <message>", "failed <message>".
// count: the desk applies a stock count file that adds 2 to S1 and 3 to S2, `rounds` times. Report
//   lines: "counted <item> <count>" for each count applied, "failed <message>".
// kit: the desk checks the kit M1 (parts S1 and S2) scanned with none of its parts, each part
//   missing leaving its stock, `rounds` times. Report lines: "kit <item>" for each part taken
//   from stock, "failed <message>".
// reserve: the desk's user reserves item R2, answering No when others wait, then cancels it. Report
//   lines: "reserved <rows of R2 right after>", "asked", "failed <message>".
// journals: the writes with a journal row besides the bookings, each leaving its mark in the log:
//   a deposit of 1 for the desk's user, a move of its item J<desk> to the other of LA and LB, a
//   link of its part P<desk> to kit K1 and its removal, and a transaction record, `rounds` times.
//   Report lines: "round written", "failed <message>".
// takeback: one round at each "go" line of the parent: the desk books item R3 in with Book
//   Multiples' quantity row shown (a quantity of 1), answering Yes to the holder question; desk B
//   with the item's ID alone, any other desk under its user. It says "done" when the round's line is
//   in the report. Report lines: "IN R3 written", "refused <message>", "failed <message>".
// return: rounds as takeback's: the desk books in a till's goods-in line of 2 units of item R4 from
//   the customer UC. Report lines: "IN R4 written", "refused <message>", "failed <message>".
// readerbatch: rounds as takeback's: the desk runs a reader window's book-in batch of two lines of
//   item R5 without a user, with Book Multiples ticked, taking it from the first holder asked.
//   Report lines: "booked <lines booked>", "refused <message>" for each line refused, "failed
//   <message>".
// start: the program's start on its application folder (AMBREL_HOME): interrupted bookings and
//   changes completed, the writes that it promised to look up looked up, its settled marks
//   removed; then, with the setting file=<path>, that count file added (a file counted to its end
//   before is not counted again). Report lines: "told <message>" for each message the operator
//   would read, "asked <question>", "failed <failure>".
// lose: the desk takes its mark prefix and a connection to the items before it says it is ready,
//   then counts 1 to item S<desk> once, as a desk whose answer is lost does while the server lets
//   no new connection in. Report lines: "told <message>", "failed <failure>", "prefix <prefix>".
// The booking modes: each booking's pending row as the booking committed its log,
// "pending <token> <seq> <stock>".
#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/Transactions.h"
#include "data/booking/BookIn.h"
#include "data/booking/BookOut.h"
#include "data/booking/BookingRecords.h"
#include "data/booking/LocationMove.h"
#include "data/booking/LostAnswers.h"
#include "data/booking/MoneyBox.h"
#include "data/booking/PendingItems.h"
#include "data/booking/Reservations.h"
#include "data/booking/UnsettledWrites.h"
#include "data/booking/WriteMarks.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "pos/SaleFinish.h"
#include "stock/BatchRun.h"
#include "stock/Components.h"
#include "stock/FileRun.h"
#include "stock/StockCounts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

using namespace ambrel;
using datastore::BookingOutcome;

QFile report;

// One line each: a cause on a line of its own joins the message.
void tell(const QString& line) { report.write((QString(line).replace(u'\n', u'|') + u'\n').toUtf8()); }

// Every pending row there is while this desk's booking stands between its two commits: its own is
// among them.
void reportPendingRows() {
    databaseutils::OpenDatabase db(init::logbase);
    if (!db) return;
    if (auto records = databaseutils::datasqlselect(
            *db, QStringLiteral("select booking, seq, itemafter from pendingitems where itemafter is not null"))) {
        for (; !records->eof(); records->moveNext()) {
            const auto after = datastore::ItemBookingColumns::fromJson(records->value(3).toString());
            tell(QStringLiteral("pending %1 %2 %3")
                     .arg(records->value(1).toString(), records->value(2).toString(),
                          after ? (*after)[datastore::ItemBookingColumns::Stock] : QStringLiteral("?")));
        }
        records->close();
    }
    db.close();
}

bool connect(const QHash<QString, QString>& settings) {
    const QString backend = settings.value(QStringLiteral("backend"));
    init::itemsbase = settings.value(QStringLiteral("items"), init::itemsbase);
    init::userbase = settings.value(QStringLiteral("users"), init::userbase);
    init::logbase = settings.value(QStringLiteral("log"), init::logbase);
    init::locbase = settings.value(QStringLiteral("locations"), init::locbase);
    datastore::host = settings.value(QStringLiteral("host"));
    datastore::dbusername = settings.value(QStringLiteral("user"));
    datastore::dbpassword = settings.value(QStringLiteral("password"));
    if (backend == u"MySql") {
        datastore::server = platform::DatabaseBackend::MySql;
    } else if (backend == u"Odbc") {
        datastore::server = platform::DatabaseBackend::Odbc;
        databaseutils::servertype = databaseutils::OdbcDialect::Generic;
        datastore::host4 = datastore::host;
        return databaseutils::openODBCdb().ok();
    } else {
        datastore::server = platform::DatabaseBackend::Embedded;
        datastore::datalocation = settings.value(QStringLiteral("datalocation"));
    }
    return true;
}

datastore::BookingDecisions noQuestions() {
    return {.extendLoan = [](const platform::Question&) { return false; },
            .takeFromHolder = [](const platform::Question&) { return false; },
            .reserveBehindOthers = [](const platform::Question&) { return false; }};
}

BookingOutcome book(bool out, const QString& user, const QString& item) {
    const datastore::BookingRequest request{.userId = user,
                                            .itemId = item,
                                            .dueBack = out ? QStringLiteral("01/01/2030") : QString(),
                                            .userName = QStringLiteral("Desk ") + user};
    return out ? datastore::dbbookout(request, noQuestions()) : datastore::dbbookin(request, noQuestions());
}

void race(const QString& desk, int rounds) {
    const QString user = QStringLiteral("U") + desk;
    for (int round = 0; round < rounds; ++round) {
        // Uneven steps, so that the other desk's bookings fall at every point of this one's.
        QThread::msleep(QRandomGenerator::global()->bounded(3));
        const BookingOutcome out = book(true, user, QStringLiteral("R1"));
        if (out.result == datastore::BookingResult::Refused) {
            tell(QStringLiteral("refused ") + out.status.reason());
            continue;
        }
        if (!out.written()) {
            tell(QStringLiteral("failed out ") + out.status.reason());
            continue;
        }
        tell(QStringLiteral("OUT written"));
        QThread::msleep(QRandomGenerator::global()->bounded(10));
        const BookingOutcome in = book(false, user, QStringLiteral("R1"));
        tell(in.written() ? QStringLiteral("IN written") : QStringLiteral("failed in ") + in.status.reason());
    }
}

// One line per booking written, refused or failed.
void tellBooking(const BookingOutcome& outcome, const QString& what) {
    if (outcome.written()) {
        tell(what + QStringLiteral(" written"));
    } else if (outcome.result == datastore::BookingResult::Refused) {
        tell(QStringLiteral("refused ") + outcome.status.reason());
    } else {
        tell(QStringLiteral("failed ") + outcome.status.reason());
    }
}

void stockBookings(const QString& desk, int rounds) {
    const QString user = QStringLiteral("U") + desk;
    for (int round = 0; round < rounds; ++round) {
        for (const QString& item : {QStringLiteral("S1"), QStringLiteral("S2")}) {
            QThread::msleep(QRandomGenerator::global()->bounded(3));
            const BookingOutcome out = book(true, user, item);
            tellBooking(out, QStringLiteral("OUT ") + item);
            if (!out.written()) continue;
            tellBooking(book(false, user, item), QStringLiteral("IN ") + item);
        }
    }
}

// A file of the desk's own in the report's folder.
QString deskFile(const QString& desk, const QString& name, const QByteArray& bytes) {
    const QString path = QFileInfo(report.fileName()).absolutePath() + QStringLiteral("/") + desk + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

// Whether a stock routine's failures name the item (its ID, then the cause on a line of its own).
bool failedFor(const QStringList& failures, const QString& item) {
    return std::any_of(failures.cbegin(), failures.cend(),
                       [&](const QString& failure) { return failure.startsWith(item + u'\n'); });
}

// Runs a stock routine `rounds` times, telling its failures; `applied` tells what each run did.
template <class Report>
void stockRounds(int rounds, const std::function<platform::Result<Report>()>& run,
                 const std::function<void(const Report&)>& applied) {
    for (int round = 0; round < rounds; ++round) {
        QThread::msleep(QRandomGenerator::global()->bounded(3));
        const platform::Result<Report> outcome = run();
        if (!outcome) {
            tell(QStringLiteral("failed ") + outcome.reason());
            continue;
        }
        for (const QString& failure : outcome->failures) tell(QStringLiteral("failed ") + failure);
        applied(*outcome);
    }
}

// Every round of the desk's own file is one the desk means to make: asked, it counts again.
const stock::RunHooks kEveryRound{.runAgain = [](const platform::Question&) { return true; }};

void counts(const QString& desk, int rounds) {
    const QString path = deskFile(desk, QStringLiteral("-count.txt"), "S1,2\rS2,3\r");
    stockRounds<stock::CountReport>(
        rounds, [&] { return stock::applyCounts(path, stock::CountDirection::Add, kEveryRound); },
        [](const stock::CountReport& counted) {
            for (const auto& [item, count] : {std::pair{QStringLiteral("S1"), 2}, std::pair{QStringLiteral("S2"), 3}}) {
                if (!failedFor(counted.failures, item)) tell(QStringLiteral("counted %1 %2").arg(item).arg(count));
            }
        });
}

void kits(const QString& desk, int rounds) {
    const QString path = deskFile(desk, QStringLiteral("-kit.txt"), "M1\rM1\r");
    stockRounds<stock::CheckReport>(
        rounds, [&] { return stock::checkComponents(path, stock::CheckKind::Counted, kEveryRound); },
        [](const stock::CheckReport& checked) {
            for (const QString& line : checked.lines.split(u'\r', Qt::SkipEmptyParts)) {
                const QString part = line.section(u',', 1, 1);
                if (line.endsWith(u",Missing") && !failedFor(checked.failures, part))
                    tell(QStringLiteral("kit ") + part);
            }
        });
}

void reservations(const QString& desk, int rounds) {
    const QString user = QStringLiteral("U") + desk;
    const QString item = QStringLiteral("R2");
    for (int round = 0; round < rounds; ++round) {
        QThread::msleep(QRandomGenerator::global()->bounded(3));
        bool asked = false;
        const datastore::CheckOutcome reserved = datastore::dbreserve(user, item, [&asked](const platform::Question&) {
            asked = true;
            return false;
        });
        if (!reserved.ok()) {
            tell(QStringLiteral("failed ") + reserved.status.reason());
            continue;
        }
        if (asked) {
            tell(QStringLiteral("asked"));
            continue;
        }
        // Only this desk takes its own row away again: until then it is the only one.
        databaseutils::OpenDatabase db(init::logbase);
        if (auto rows = databaseutils::datasqlselect(*db,
                                                     QStringLiteral("select count(*) from reservelist where "
                                                                    "itemid = ?"),
                                                     {item})) {
            tell(QStringLiteral("reserved ") + rows->value(1).toString());
            rows->close();
        }
        db.close();
        QThread::msleep(QRandomGenerator::global()->bounded(3));
        const datastore::CheckOutcome cancelled = datastore::dbcancelreserveitem(user, item);
        if (!cancelled.ok()) tell(QStringLiteral("failed ") + cancelled.status.reason());
    }
}

void journals(const QString& desk, int rounds) {
    const QString user = QStringLiteral("U") + desk;
    const QString item = QStringLiteral("J") + desk;
    const QString part = QStringLiteral("P") + desk;
    for (int round = 0; round < rounds; ++round) {
        QThread::msleep(QRandomGenerator::global()->bounded(3));
        const QStringList failed = [&] {
            QStringList failures;
            const auto note = [&](const platform::Status& status) {
                if (!status.ok() || !status.messages().isEmpty()) failures << status.reason();
            };
            const datastore::MoneyBoxOutcome paid = datastore::dbwithdraw(user, QStringLiteral("1"), true);
            if (!paid.ok()) failures << paid.status.reason();
            note(
                datastore::dbchangelocation(round % 2 == 0 ? QStringLiteral("LA") : QStringLiteral("LB"), item).status);
            note(stock::attachComponent(QStringLiteral("K1"), part, false).status);
            note(stock::attachComponent(QStringLiteral("K1"), part, true).status);
            note(pos::addtransactiondetails(desk + QString::number(round), {user}));
            return failures;
        }();
        tell(failed.isEmpty() ? QStringLiteral("round written") : QStringLiteral("failed ") + failed.join(u'|'));
    }
}

void start(const QString& file) {
    const auto told = [](const platform::Status& status) {
        for (const QString& message : status.messages()) tell(QStringLiteral("told ") + message);
    };
    told(datastore::PendingItems::settle());
    told(datastore::settleRememberedWrites());
    datastore::removeSettledWriteMarks();
    if (file.isEmpty()) return;
    // A file that ran to its end before: asked, and not counted again.
    const stock::RunHooks asked{.runAgain = [](const platform::Question& question) {
        tell(QStringLiteral("asked ") + question.text);
        return false;
    }};
    const platform::Result<stock::CountReport> counted = stock::applyCounts(file, stock::CountDirection::Add, asked);
    if (!counted) {
        tell(QStringLiteral("failed ") + counted.reason());
        return;
    }
    told(counted.status());
    for (const QString& failure : counted->failures) tell(QStringLiteral("failed ") + failure);
}

// Ready to lose an answer with no new connection to be had: the prefix is taken, the tables of runs
// looked at (by a count of a file without entries), and a connection to the items kept for the count.
void readyToLose(const QString& desk) {
    std::ignore = datastore::UnsettledWrites::deskMark();
    std::ignore = stock::applyCounts(deskFile(desk, QStringLiteral("-ready.txt"), {}), stock::CountDirection::Add, {});
}

void lose(const QString& desk) {
    const QString path = deskFile(desk, QStringLiteral("-lose.txt"), "S" + desk.toLatin1() + ",1\r");
    const platform::Result<stock::CountReport> counted = stock::applyCounts(path, stock::CountDirection::Add, {});
    if (!counted) {
        tell(QStringLiteral("failed ") + counted.reason());
        return;
    }
    for (const QString& message : counted.status().messages()) tell(QStringLiteral("told ") + message);
    for (const QString& failure : counted->failures) tell(QStringLiteral("failed ") + failure);
    tell(QStringLiteral("prefix ") + datastore::UnsettledWrites::deskMark());
}

void numbers(const QString& desk, int rounds) {
    const QString user = QStringLiteral("U") + desk;
    bool out[2] = {true, true};
    for (int transaction = 0; transaction < rounds; ++transaction) {
        // Every third transaction books two items under its one number, as a despatch batch does.
        const int bookings = transaction % 3 == 2 ? 2 : 1;
        for (int n = 0; n < bookings; ++n) {
            QThread::msleep(QRandomGenerator::global()->bounded(3));
            const BookingOutcome outcome = book(out[n], user, QStringLiteral("D%1%2").arg(desk).arg(n + 1));
            if (!outcome.written()) {
                tell(QStringLiteral("failed ") + outcome.status.reason());
                continue;
            }
            out[n] = !out[n];
            // The number written is the one the settings hold now (a number another desk took is
            // replaced there by the one taken).
            tell(QStringLiteral("number %1 %2")
                     .arg(transaction)
                     .arg(init::prefsdictionary.text(QStringLiteral("dispnumpre")) +
                          init::prefsdictionary.text(QStringLiteral("dispnumbody"))));
        }
        // The booking page's reset.
        const QString key = QStringLiteral("dispnumbody");
        init::prefsdictionary.setValue(
            key, platform::integerText(platform::leadingInteger(init::prefsdictionary.text(key)) + 1));
    }
}

// One booking at each "go" line of the parent (the first started the desks), then "done".
void goRounds(int rounds, const std::function<void()>& booking) {
    for (int round = 0; round < rounds; ++round) {
        char go[8];
        if (round > 0 && std::fgets(go, sizeof go, stdin) == nullptr) return;
        QThread::msleep(QRandomGenerator::global()->bounded(3));
        booking();
        std::fputs("done\n", stdout);
        std::fflush(stdout);
    }
}

void takeBack(const QString& desk, int rounds) {
    const QString user = desk == u"B" ? QString() : QStringLiteral("U") + desk;
    const datastore::BookingDecisions yes{.takeFromHolder = [](const platform::Question&) { return true; }};
    goRounds(rounds, [&] {
        tellBooking(datastore::dbbookin({.userId = user,
                                         .itemId = QStringLiteral("R3"),
                                         .userName = user.isEmpty() ? QString() : QStringLiteral("Desk ") + user,
                                         .quantity = QStringLiteral("1"),
                                         .quantityRowShown = true},
                                        yes),
                    QStringLiteral("IN R3"));
    });
}

void giveBack(int rounds) {
    goRounds(rounds, [] {
        tellBooking(
            datastore::dbbookin({.source = datastore::BookingSource::SaleRow,
                                 .userId = QStringLiteral("UC"),
                                 .userFound = true,
                                 .itemId = QStringLiteral("R4"),
                                 .saleRow = {QStringLiteral("R4"), QStringLiteral("Washer"), QStringLiteral("2"),
                                             QStringLiteral("1.00"), QStringLiteral("0.00"), QStringLiteral("0.20"),
                                             QStringLiteral("2.40")}},
                                noQuestions()),
            QStringLiteral("IN R4"));
    });
}

void readerBatch(int rounds) {
    init::prefsdictionary.setValue(QStringLiteral("batchmode"), true);
    stock::BatchSteps steps{.decisions = {.takeFromHolder = [](const platform::Question&) { return true; },
                                          .whoseLoan = [](const platform::Question&) { return true; }}};
    goRounds(rounds, [&] {
        const stock::BatchReport batch =
            stock::runBatchBooking({QStringLiteral("R5"), QStringLiteral("R5")},
                                   {.bookOut = false, .firstUser = QStringLiteral("0000")}, steps);
        if (batch.stopped()) tell(QStringLiteral("failed ") + batch.failure.reason());
        tell(QStringLiteral("booked %1").arg(batch.booked));
        for (const stock::BatchRefusal& refusal : batch.refusals) tell(QStringLiteral("refused ") + refusal.text);
    });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 5) return 2;
    const QString desk = QString::fromLocal8Bit(argv[1]);
    report.setFileName(QString::fromLocal8Bit(argv[2]));
    if (!report.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) return 3;
    const QString mode = QString::fromLocal8Bit(argv[3]);
    const int rounds = QString::fromLocal8Bit(argv[4]).toInt();
    QHash<QString, QString> settings;
    for (int n = 5; n < argc; ++n) {
        const QString setting = QString::fromLocal8Bit(argv[n]);
        settings.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    }
    if (settings.contains(QStringLiteral("now"))) {
        const QDateTime now = QDateTime::fromString(settings.value(QStringLiteral("now")), Qt::ISODate);
        platform::setClock([now] { return now; });
        platform::setDateLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    // Nobody answers in this process: the program's silent responder stands in.
    if (!connect(settings)) return 4;
    init::prefsdictionary.setValue(QStringLiteral("bookingmode"), 0);
    init::prefsdictionary.setValue(QStringLiteral("confirmbooking"), false);
    init::prefsdictionary.setValue(QStringLiteral("duedatequantity"), QStringLiteral("Do not evaluate"));
    init::prefsdictionary.setValue(QStringLiteral("multiitem"), false);
    init::prefsdictionary.setValue(QStringLiteral("dispnumpre"), settings.value(QStringLiteral("prefix")));
    init::prefsdictionary.setValue(QStringLiteral("dispnumbody"), QStringLiteral("1"));
    datastore::Transactions::setBetweenCommitsHook(reportPendingRows);
    if (mode == u"lose") readyToLose(desk);

    // Both desks start together: the parent says when.
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char go[8];
    if (std::fgets(go, sizeof go, stdin) == nullptr) return 5;
    if (mode == u"race") {
        race(desk, rounds);
    } else if (mode == u"stock") {
        stockBookings(desk, rounds);
    } else if (mode == u"count") {
        counts(desk, rounds);
    } else if (mode == u"kit") {
        kits(desk, rounds);
    } else if (mode == u"reserve") {
        reservations(desk, rounds);
    } else if (mode == u"journals") {
        journals(desk, rounds);
    } else if (mode == u"takeback") {
        takeBack(desk, rounds);
    } else if (mode == u"return") {
        giveBack(rounds);
    } else if (mode == u"readerbatch") {
        readerBatch(rounds);
    } else if (mode == u"lose") {
        lose(desk);
    } else if (mode == u"start") {
        start(settings.value(QStringLiteral("file")));
    } else {
        numbers(desk, rounds);
    }
    report.close();
    // Before Qt's own statics go: the shared ODBC connection is a global.
    databaseutils::resetConnections();
    return 0;
}
