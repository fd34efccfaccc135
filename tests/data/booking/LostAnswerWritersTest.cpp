// The writers besides the bookings and reservations whose commit the connection drops: stock counts,
// the counted kit check, deposits and withdrawals, location moves, and an import's batch. For each, with the answer
// lost after the server applied the commit, with the commit never reaching the server, and with the server away until
// the next attempt: what the desk says is what the server holds, and the next attempt applies nothing twice; a write
// that no retry carries (a deposit or a link asked for again) is a new one, as the operator asked. A write that never
// reached the server right after an identical one (two deposits of one amount in one minute) is told as not written,
// at once, by a start or by the next attempt: it is found by its own mark, never by the rows of the other.
#include "data/booking/RelayedBookingTest.h"

#include "data/booking/RunWords.h"

#include "core/Init.h"
#include "data/booking/LostAnswers.h"
#include "data/dump/DumpImport.h"
#include "desk/BookingDesk.h"
#include "import/RecordImport.h"
#include "platform/Application.h"
#include "pos/SaleFinish.h"
#include "stock/Components.h"
#include "stock/StockCounts.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <vector>

namespace {

using namespace ambrel;
using ambrel::desk::Field;
using ambrel::testing::Backend;
using ambrel::testing::DroppingRelay;
using Drop = DroppingRelay::Drop;

QString scanFile(const QByteArray& bytes) {
    const QString path = platform::appPath(u"scans.txt");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

// What the desk shows of a run on a scan file: its notes, then its failures under their heading.
template <class Report>
QStringList runWords(const platform::Result<Report>& report, const QString& heading) {
    if (!report) return {report.reason()};
    QStringList words = report.status().messages();
    if (!report->failures.isEmpty()) words.append(heading + u'\n' + report->failures.join(u'\n'));
    return words;
}

class LostAnswerWritersTest : public ambrel::testing::RelayedBookingTest {
protected:
    struct Writer {
        const char* name;
        std::function<void()> prepare;     // the records it starts from
        std::function<QStringList()> act;  // the words the desk gives
        std::function<QStringList()> held;
        QString what;
        QString next;     // whose next attempt looks it up
        QString heading;  // over the failures of a run, where they are listed
        QStringList before;
        QStringList after;  // applied once
        // The record's database commits after the log's (MariaDB, where each database has a
        // connection of its own).
        bool secondCommit = false;
        QStringList retried;  // what a second attempt says besides looking the first one up
        // What the desk says when it cannot look the write up yet, where it is not the look-up's
        // promise of the next attempt: a write that is safe to do again says so instead.
        QString unknown;
        bool remembered = true;  // the next attempt looks it up and tells
        // What the server holds after the next attempt where the first was written although the
        // desk could not tell: a write that no retry carries is a new one. Empty: `after`.
        QStringList afterRetry;
        // The same write made just before it, answered (where the writer can make it again, and its
        // rows would then be the same); nothing where it cannot.
        std::function<void()> identical;
        // What the server holds after that write, the lost one that never reached it, and the next
        // attempt.
        QStringList twice;
    };

    std::vector<Writer> writers() {
        const auto units = [this](const QString& item) {
            return QStringList{itemColumn(item, QStringLiteral("itemfield29"))};
        };
        const auto money = [this] {
            return QStringList{
                rows(init::userbase, QStringLiteral("select userfield24 from users where userfield0 = 'U3'"))
                    .value(0)
                    .value(0),
                rows(init::logbase, QStringLiteral("select count(*) from depositlist")).value(0).value(0)};
        };
        const auto moneyDesk = [this](int code, const QString& amount) {
            page_.setText(Field::userid, QStringLiteral("U3"));
            page_.setText(Field::itemid, amount);
            desk::dbwithdraw(code);
            return responder_.messages();
        };
        const bool two = backend() == Backend::MySql;
        return {
            {.name = "Add Item Counts",
             .prepare =
                 [this] {
                     addItem(QStringLiteral("S2"), QStringLiteral("IN"), QStringLiteral("5"));
                     scans_ = scanFile("S2,4\r");
                 },
             // The same file run again.
             .act =
                 [this] {
                     return runWords(stock::applyCounts(scans_, stock::CountDirection::Add, {}),
                                     QStringLiteral("These counts could not be written:"));
                 },
             .held = [=] { return units(QStringLiteral("S2")); },
             .what = QStringLiteral("The count of 4 added to S2"),
             .next = QStringLiteral("stock count or kit check"),
             .heading = QStringLiteral("These counts could not be written:"),
             .before = {QStringLiteral("5")},
             .after = {QStringLiteral("9")},
             .retried = {ambrel::testing::takenUpWords(QStringLiteral("scans.txt"), folder_.path(), now_, 1)}},
            {.name = "Remove Item Counts",
             .prepare =
                 [this] {
                     addItem(QStringLiteral("S2"), QStringLiteral("IN"), QStringLiteral("5"));
                     scans_ = scanFile("S2,4\r");
                 },
             .act =
                 [this] {
                     return runWords(stock::applyCounts(scans_, stock::CountDirection::Remove, {}),
                                     QStringLiteral("These counts could not be written:"));
                 },
             .held = [=] { return units(QStringLiteral("S2")); },
             .what = QStringLiteral("The count of 4 taken from S2"),
             .next = QStringLiteral("stock count or kit check"),
             .heading = QStringLiteral("These counts could not be written:"),
             .before = {QStringLiteral("5")},
             .after = {QStringLiteral("1")},
             .retried = {ambrel::testing::takenUpWords(QStringLiteral("scans.txt"), folder_.path(), now_, 1)}},
            {.name = "the counted kit check",
             .prepare =
                 [this] {
                     addItem(QStringLiteral("K1"));
                     addItem(QStringLiteral("P1"), QStringLiteral("IN"), QStringLiteral("3"));
                     ambrel::testing::execute(
                         init::logbase,
                         QStringLiteral(
                             "insert into complist (masteritemid, itemid, itename) values ('K1', 'P1', 'Pin')"));
                     // The kit scanned without its part.
                     scans_ = scanFile("K1\rK1\r");
                 },
             .act =
                 [this] {
                     return runWords(stock::checkComponents(scans_, stock::CheckKind::Counted, {}),
                                     QStringLiteral("The stock of these items could not be changed:"));
                 },
             .held = [=] { return units(QStringLiteral("P1")); },
             .what = QStringLiteral("The stock change of P1 for the part missing from K1"),
             .next = QStringLiteral("stock count or kit check"),
             .heading = QStringLiteral("The stock of these items could not be changed:"),
             .before = {QStringLiteral("3")},
             .after = {QStringLiteral("2")},
             .retried = {ambrel::testing::takenUpWords(QStringLiteral("scans.txt"), folder_.path(), now_, 1, true)}},
            {.name = "a deposit",
             .prepare = [this] { addUser(QStringLiteral("U3")); },
             .act = [=] { return moneyDesk(1, QStringLiteral("10")); },
             .held = money,
             .what = QStringLiteral("The deposit of 10.00 for U3"),
             .next = QStringLiteral("change of a balance"),
             .before = {QStringLiteral("<null>"), QStringLiteral("0")},
             .after = {QStringLiteral("10.00"), QStringLiteral("1")},
             .secondCommit = two,
             .retried = {QStringLiteral("This User now has 20.00 on deposit. Deposit accepted.")},
             .afterRetry = {QStringLiteral("20.00"), QStringLiteral("2")},
             .identical = [=] { std::ignore = moneyDesk(1, QStringLiteral("10")); },
             .twice = {QStringLiteral("20.00"), QStringLiteral("2")}},
            {.name = "a withdrawal",
             .prepare =
                 [this] {
                     addUser(QStringLiteral("U3"), QStringLiteral("Mr"), QStringLiteral("Tom"), QStringLiteral("Reed"),
                             QStringLiteral("10.00"));
                 },
             .act = [=] { return moneyDesk(0, QStringLiteral("3")); },
             .held = money,
             .what = QStringLiteral("The withdrawal of 3.00 from U3"),
             .next = QStringLiteral("change of a balance"),
             .before = {QStringLiteral("10.00"), QStringLiteral("0")},
             .after = {QStringLiteral("7.00"), QStringLiteral("1")},
             .secondCommit = two,
             .retried = {QStringLiteral("This User now has 4.00 on deposit. Withdrawal accepted.")},
             .afterRetry = {QStringLiteral("4.00"), QStringLiteral("2")},
             .identical = [=] { std::ignore = moneyDesk(0, QStringLiteral("3")); },
             .twice = {QStringLiteral("4.00"), QStringLiteral("2")}},
            {.name = "a location move",
             .prepare =
                 [this] {
                     addItem(QStringLiteral("F1"));
                     addLocation(QStringLiteral("LOC1"), QStringLiteral("Shed"), QStringLiteral("Yard"));
                 },
             .act =
                 [this] {
                     typeIds(QStringLiteral("LOC1"), QStringLiteral("F1"));
                     std::ignore = desk::dbchangelocation();
                     return responder_.messages();
                 },
             .held =
                 [this] {
                     return QStringList{
                         itemColumn(QStringLiteral("F1"), QStringLiteral("itemfield35")),
                         rows(init::logbase,
                              QStringLiteral("select count(*) from loclist where itemid = 'F1' and locid = "
                                             "'LOC1'"))
                             .value(0)
                             .value(0)};
                 },
             .what = QStringLiteral("The move of item F1 to LOC1"),
             .next = QStringLiteral("location move"),
             .before = {QStringLiteral("<null>"), QStringLiteral("0")},
             .after = {QStringLiteral("LOC1"), QStringLiteral("1")},
             .secondCommit = two,
             // To LOC1 and on to LOC2 in the same second: its journal row is the lost one's.
             .identical =
                 [this] {
                     addLocation(QStringLiteral("LOC2"), QStringLiteral("Barn"), QStringLiteral("Yard"));
                     for (const QString& location : {QStringLiteral("LOC1"), QStringLiteral("LOC2")}) {
                         typeIds(location, QStringLiteral("F1"));
                         std::ignore = desk::dbchangelocation();
                     }
                 },
             .twice = {QStringLiteral("LOC1"), QStringLiteral("2")}},
            {.name = "cancelling a reservation",
             .prepare =
                 [this] {
                     addUser(QStringLiteral("U1"));
                     addItem(QStringLiteral("W36"));
                     addReservation(QStringLiteral("W36"), QStringLiteral("U1"), QStringLiteral("Tom Reed"),
                                    3800000000);
                 },
             .act =
                 [this] {
                     typeIds(QStringLiteral("U1"), QStringLiteral("W36"));
                     std::ignore = desk::dbcancelreserveitem();
                     return responder_.messages();
                 },
             .held =
                 [this] {
                     return QStringList{
                         rows(init::logbase, QStringLiteral("select count(*) from reservelist")).value(0).value(0)};
                 },
             .what = QStringLiteral("The removal of the reservation of W36 for U1"),
             .before = {QStringLiteral("1")},
             .after = {QStringLiteral("0")},
             .unknown = QStringLiteral("The removal of the reservation of W36 for U1 may or may not have been written: "
                                       "the connection to the database was lost before the database answered. "
                                       "Cancelling it again does no harm."),
             .remembered = false,
             // Nothing is left to remove: the lost one removed nothing either.
             .identical =
                 [this] {
                     typeIds(QStringLiteral("U1"), QStringLiteral("W36"));
                     std::ignore = desk::dbcancelreserveitem();
                 },
             .twice = {QStringLiteral("0")}},
            {.name = "linking a part to a kit",
             .prepare =
                 [this] {
                     addItem(QStringLiteral("K1"));
                     addItem(QStringLiteral("P1"));
                 },
             .act =
                 [] {
                     return stock::attachComponent(QStringLiteral("K1"), QStringLiteral("P1"), false).status.messages();
                 },
             .held =
                 [this] {
                     return QStringList{
                         rows(init::logbase, QStringLiteral("select count(*) from complist")).value(0).value(0)};
                 },
             .what = QStringLiteral("The link of P1 to the kit K1"),
             .next = QStringLiteral("link of a part"),
             .before = {QStringLiteral("0")},
             .after = {QStringLiteral("1")},
             // A kit may need two of a part.
             .afterRetry = {QStringLiteral("2")},
             .identical =
                 [] { std::ignore = stock::attachComponent(QStringLiteral("K1"), QStringLiteral("P1"), false); },
             .twice = {QStringLiteral("2")}},
            {.name = "a sale's transaction record",
             .prepare = [this] { record_.reset(); },
             // The sale finished again carries its record.
             .act =
                 [this] {
                     return pos::addtransactiondetails(QStringLiteral("D7"), {QStringLiteral("Cash")}, &record_)
                         .messages();
                 },
             .held =
                 [this] {
                     return QStringList{
                         rows(init::logbase, QStringLiteral("select count(*) from transdata")).value(0).value(0)};
                 },
             .what = QStringLiteral("The transaction record of D7"),
             .next = QStringLiteral("finish of a sale"),
             .before = {QStringLiteral("0")},
             .after = {QStringLiteral("1")},
             // The same number and details, as a sale whose record is written twice would leave.
             .identical =
                 [] { std::ignore = pos::addtransactiondetails(QStringLiteral("D7"), {QStringLiteral("Cash")}); },
             .twice = {QStringLiteral("2")}},
        };
    }

    void startOver(const Writer& writer) {
        for (const char* table :
             {"depositlist", "loclist", "complist", "reservelist", "transdata", "bookedusers", "users"}) {
            const QString name = QString::fromLatin1(table);
            ambrel::testing::execute(name == u"bookedusers" || name == u"users" ? init::userbase : init::logbase,
                                     QStringLiteral("delete from ") + name);
        }
        ambrel::testing::execute(init::logbase, QStringLiteral("delete from pendingitems where booking <> 'sequence'"));
        ambrel::testing::execute(init::logbase, QStringLiteral("delete from pendingchanges"));
        ambrel::testing::execute(init::itemsbase, QStringLiteral("delete from items"));
        ambrel::testing::execute(init::itemsbase, QStringLiteral("delete from bookeditems"));
        // The runs of the scans' file, which would be taken up or asked about.
        ambrel::testing::execute(init::itemsbase, QStringLiteral("delete from stockruns"));
        ambrel::testing::execute(init::itemsbase, QStringLiteral("delete from stockentries"));
        // Every witness stays.
        ambrel::testing::execute(init::itemsbase, QStringLiteral("delete from changeditems where token not like 'w%'"));
        ambrel::testing::execute(init::userbase, QStringLiteral("delete from changedusers where token not like 'w%'"));
        ambrel::testing::execute(init::locbase, QStringLiteral("delete from locations"));
        datastore::forgetLostAnswers();
        writer.prepare();
        responder_.clear();
    }

    QString scans_;
    std::optional<datastore::LostWrite> record_;
};

TEST_P(LostAnswerWritersTest, WhatTheDeskSaysIsWhatTheServerHoldsAndTheNextAttemptAppliesNothingTwice) {
    struct Case {
        const char* name;
        int commit;  // 1: the writer's first (the log's where there are two); 2: the record's after it
        Drop drop;
        bool serverAway = false;
        bool identical = false;  // the same write made just before it
        bool atStart = false;    // what was kept is looked up by a start, not by the next attempt
    };
    const Case cases[] = {
        {.name = "the answer lost after the server applied the commit", .commit = 1, .drop = Drop::AfterApplied},
        {.name = "the commit never reached the server", .commit = 1, .drop = Drop::BeforeSent},
        {.name = "the answer lost and the server away until the next attempt",
         .commit = 1,
         .drop = Drop::AfterApplied,
         .serverAway = true},
        {.name = "the connection lost before the record's commit, after the log's",
         .commit = 2,
         .drop = Drop::BeforeSent},
        {.name = "an identical write just before it, and its commit never reached the server",
         .commit = 1,
         .drop = Drop::BeforeSent,
         .identical = true},
        {.name = "an identical write just before it, its commit never sent, the server away until a start",
         .commit = 1,
         .drop = Drop::BeforeSent,
         .serverAway = true,
         .identical = true,
         .atStart = true},
        {.name = "an identical write just before it, its commit never sent, the server away until the next attempt",
         .commit = 1,
         .drop = Drop::BeforeSent,
         .serverAway = true,
         .identical = true},
    };
    for (const Writer& writer : writers()) {
        for (const Case& one : cases) {
            if (one.commit == 2 && !writer.secondCommit) continue;
            if (one.identical && !writer.identical) continue;
            SCOPED_TRACE(std::string(writer.name) + ": " + one.name);
            startOver(writer);
            ASSERT_EQ(writer.held(), writer.before);
            if (one.identical) {
                writer.identical();
                responder_.clear();
            }
            const QStringList before = writer.held();
            relay_->dropAtCommit(one.commit, one.drop, one.serverAway);
            const QStringList told = writer.act();
            EXPECT_TRUE(relay_->dropped());
            relay_->refuseConnections(false);
            const bool reached = one.drop == Drop::AfterApplied || one.commit == 2;
            if (one.serverAway) {
                ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
                const QString unknown = writer.unknown.isEmpty()
                                            ? datastore::lostWriteText(writer.what, std::nullopt, writer.next)
                                            : writer.unknown;
                // With the back end's words after it, where it has any.
                EXPECT_TRUE(told.first() == unknown || told.first().startsWith(unknown + u'\n'))
                    << told.first().toStdString();
            } else if (reached) {
                EXPECT_EQ(told, QStringList{datastore::lostWriteText(writer.what, true, writer.next)});
            } else {
                const QString notWritten = datastore::lostWriteText(writer.what, false, writer.next);
                EXPECT_EQ(told,
                          QStringList{writer.heading.isEmpty() ? notWritten : writer.heading + u'\n' + notWritten});
            }
            // Where it is not known, the server may hold the log's part alone until the next attempt.
            if (!one.serverAway) {
                EXPECT_EQ(writer.held(), reached ? writer.after : before);
            }
            if (one.atStart) {
                const platform::Status started = datastore::settleRememberedWrites();
                EXPECT_EQ(started.messages(), writer.remembered
                                                  ? QStringList{datastore::lookedUpWriteText(writer.what, false)}
                                                  : QStringList());
                EXPECT_EQ(writer.held(), before);
                continue;
            }

            // The operator's next attempt, told what became of the first where it was not known.
            if (reached && !one.serverAway) continue;
            responder_.clear();
            const QStringList again = writer.act();
            if (one.serverAway) {
                EXPECT_EQ(again, writer.remembered
                                     ? QStringList{datastore::lookedUpWriteText(writer.what, reached)} + writer.retried
                                     : writer.retried);
            }
            if (one.identical) {
                EXPECT_EQ(writer.held(), writer.twice);
            } else {
                EXPECT_EQ(writer.held(),
                          one.serverAway && !writer.afterRetry.isEmpty() ? writer.afterRetry : writer.after);
            }
        }
    }
}

// An import's batch is one transaction, looked up by the last record it changed: the run stops
// saying whether the batch was written, and the same file imported again writes nothing twice.
TEST_P(LostAnswerWritersTest, AnImportBatchWhoseAnswerWasLostIsToldTrulyAndTheSameFileAgainWritesItOnce) {
    struct Case {
        const char* name;
        Drop drop;
        bool serverAway;
        importstuff::SkippedRecord stopped;
        QStringList held;  // the items on the server after the first run
    };
    const QString lost = QStringLiteral("the connection to the database was lost before the database answered");
    const QStringList both{QStringLiteral("I1 Chair"), QStringLiteral("I2 Table")};
    const Case cases[] = {
        {"the answer lost after the server applied the commit",
         Drop::AfterApplied,
         false,
         {3,
          QStringLiteral("records 1 to 2 were written, although ") + lost + QStringLiteral("; the rest was not read")},
         both},
        {"the commit never reached the server",
         Drop::BeforeSent,
         false,
         {1, QStringLiteral("records 1 to 2 could not be written: ") + lost +
                 QStringLiteral("; nothing of them was written")},
         {}},
        {"the answer lost and the server away until the next attempt",
         Drop::AfterApplied,
         true,
         {1, QStringLiteral("records 1 to 2 may or may not have been written: ") + lost},
         both},
    };
    const QString path = scanFile("I1,Chair\r\nI2,Table\r\n");
    importstuff::ColumnMap map;
    map.sources = {QStringLiteral("1"), QStringLiteral("2")};
    map.targets = {QStringLiteral("0"), QStringLiteral("1")};
    const importstuff::ImportRequest request{.table = QStringLiteral("items"), .path = path};
    const auto run = [&] { return importstuff::dbimport2(request, {.columnMap = [map] { return map; }}); };
    const auto held = [this] {
        QStringList found;
        for (const QStringList& row : rows(init::itemsbase, QStringLiteral("select itemfield0, itemfield1 from items")))
            found << row.join(u' ');
        found.sort();
        return found;
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        ambrel::testing::execute(init::itemsbase, QStringLiteral("delete from items"));
        relay_->dropAtCommit(1, one.drop, one.serverAway);
        const importstuff::ImportReport first = run();
        EXPECT_TRUE(relay_->dropped());
        relay_->refuseConnections(false);
        ASSERT_TRUE(first.stopped.has_value());
        EXPECT_EQ(first.stopped->record, one.stopped.record);
        // With the back end's words after it, where it has any.
        EXPECT_TRUE(first.stopped->reason == one.stopped.reason ||
                    first.stopped->reason.startsWith(one.stopped.reason + u'\n'))
            << first.stopped->reason.toStdString();
        EXPECT_EQ(first.inserted, one.stopped.record == 3 ? 2 : 0);
        EXPECT_EQ(held(), one.held);

        const importstuff::ImportReport again = run();
        EXPECT_FALSE(again.stopped.has_value());
        EXPECT_EQ(again.inserted, one.held.isEmpty() ? 2 : 0);
        EXPECT_EQ(again.unchanged, one.held.isEmpty() ? 0 : 2);
        EXPECT_EQ(held(), both);
    }
}

// An upgrade dump's table is one transaction, looked up by the rows the table holds: the import
// stops saying whether the table was stored, and importing the file again stores its rows once.
TEST_P(LostAnswerWritersTest, AnUpgradeTableWhoseAnswerWasLostIsToldTrulyAndImportedAgainOnce) {
    struct Case {
        const char* name;
        Drop drop;
        bool serverAway;
        QString note;
        int held;  // the items on the server after the first import
    };
    const QString lost = QStringLiteral("the connection to the database was lost before the database answered");
    const Case cases[] = {
        {"the answer lost after the server applied the commit", Drop::AfterApplied, false,
         QStringLiteral("table items was stored, although ") + lost +
             QStringLiteral("; the tables after it were not read"),
         2},
        {"the commit never reached the server", Drop::BeforeSent, false,
         QStringLiteral("table items could not be stored: ") + lost + QStringLiteral("; none of its rows were kept"),
         0},
        {"the answer lost and the server away until the next attempt", Drop::AfterApplied, true,
         QStringLiteral("table items may or may not have been stored: ") + lost +
             QStringLiteral("; look at its rows before importing it again: "),
         2},
    };
    const QByteArray dump = (QStringLiteral("\rDatabase:") + init::itemsbase +
                             QStringLiteral("\r\rTable:items\rFields:itemfield0,itemfield1,\rRecord Count:2\r\r'"
                                            "U1','Chair',\r'U2','Table',\r\rEndTable:items\r"))
                                .toUtf8();
    const auto items = [this] {
        return rows(init::itemsbase, QStringLiteral("select count(*) from items")).value(0).value(0).toInt();
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        ambrel::testing::execute(init::itemsbase, QStringLiteral("delete from items"));
        QDir().mkpath(platform::appPath(u"Exports"));
        QFile::remove(
            platform::appPath(QStringLiteral("Exports/") + init::itemsbase + QStringLiteral(".TXT.imported")));
        QFile file(platform::appPath(QStringLiteral("Exports/") + init::itemsbase + QStringLiteral(".TXT")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(dump);
        file.close();
        relay_->dropAtCommit(1, one.drop, one.serverAway);
        const databaseutils::DatabaseTally first = databaseutils::importdatabase(init::itemsbase);
        EXPECT_TRUE(relay_->dropped());
        relay_->refuseConnections(false);
        EXPECT_EQ(first.outcome, databaseutils::DatabaseTally::Outcome::Stopped);
        EXPECT_TRUE(first.note.startsWith(one.note)) << first.note.toStdString();
        EXPECT_EQ(items(), one.held);

        const databaseutils::DatabaseTally again = databaseutils::importdatabase(init::itemsbase);
        EXPECT_EQ(again.outcome, databaseutils::DatabaseTally::Outcome::Done) << again.note.toStdString();
        EXPECT_EQ(items(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LostAnswerWritersTest, ::testing::Values(Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

}  // namespace
