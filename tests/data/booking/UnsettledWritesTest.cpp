// What a desk promised when a commit's answer was lost is kept in its application folder: the
// program started again in a new process on the same folder looks it up at its start and tells it,
// and the same count file run there counts the written entry once; another desk on the same server
// meanwhile neither looks up nor removes what this desk promised. Where the marks cannot be kept (a
// log-on without CREATE), a lost count is "may or may not", never "could not be written". A look-up
// whose file cannot be rewritten settles nothing. A count file is known by itself, not by its
// values: another file of the same name is counted as asked.
#include "data/booking/RelayedBookingTest.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/ConnectionPool.h"
#include "data/booking/LostAnswers.h"
#include "data/booking/PendingItems.h"
#include "data/booking/UnsettledWrites.h"
#include "desk/BookingDesk.h"
#include "platform/AtomicWriter.h"
#include "stock/Components.h"
#include "stock/MarkedWrites.h"
#include "stock/StockCounts.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <functional>

namespace {

using namespace ambrel;
using namespace Qt::StringLiterals;
using ambrel::desk::Field;
using ambrel::testing::Backend;
using Drop = ambrel::testing::DroppingRelay::Drop;

const QString kLost = QStringLiteral("the connection to the database was lost before the database answered.");

class UnsettledWritesTest : public ambrel::testing::RelayedBookingTest {
protected:
    QString countFile(const QString& name, const QByteArray& bytes) {
        const QString file = path(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        return file;
    }

    // The notes and failures of a count run here.
    static QStringList counted(const QString& file) {
        const auto report = stock::applyCounts(file, stock::CountDirection::Add, {});
        if (!report) return {report.reason()};
        QStringList words = report.status().messages();
        for (const QString& failure : report->failures) words.append(QStringLiteral("failed ") + failure);
        return words;
    }

    // The program started again in a process of its own on the application folder `home` (this
    // test's own when empty), on the same databases through the relay; then the count file `file`
    // run there. What the operator would read, one line each ("told ...", "failed ...").
    QStringList restart(const QString& home = {}, const QString& file = {}) {
        const QString folder = home.isEmpty() ? folder_.path() : home;
        QDir().mkpath(folder);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("AMBREL_HOME"), folder);
        child.setProcessEnvironment(environment);
        const QString report = path(QStringLiteral("restart.txt"));
        child.start(QStringLiteral(AMBREL_DESK_CHILD),
                    {QStringLiteral("A"), report, QStringLiteral("start"), QStringLiteral("1"),
                     QStringLiteral("backend=") + ambrel::testing::backendName(backend()),
                     QStringLiteral("host=") + datastore::host, QStringLiteral("user=") + datastore::dbusername,
                     QStringLiteral("password=") + datastore::dbpassword, QStringLiteral("items=") + init::itemsbase,
                     QStringLiteral("users=") + init::userbase, QStringLiteral("log=") + init::logbase,
                     QStringLiteral("locations=") + init::locbase, QStringLiteral("file=") + file});
        EXPECT_TRUE(child.waitForReadyRead(60000)) << child.readAllStandardError().toStdString();
        child.write("go\n");
        EXPECT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        QFile lines(report);
        EXPECT_TRUE(lines.open(QIODevice::ReadOnly));
        QStringList told;
        for (const QString& line : QString::fromUtf8(lines.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(u"told ") || line.startsWith(u"failed ")) told.append(line);
        }
        return told;
    }

    // The marks in stockmarks and logmarks that a desk's prefix begins.
    int marksOf(const QString& desk) {
        int marks = 0;
        for (const auto& [database, table] : {std::pair{&init::itemsbase, QStringLiteral("stockmarks")},
                                              std::pair{&init::logbase, QStringLiteral("logmarks")}}) {
            marks +=
                rows(*database, QStringLiteral("select count(*) from %1 where mark like ?").arg(table), {desk + u'%'})
                    .value(0)
                    .value(0)
                    .toInt();
        }
        return marks;
    }
};

TEST_P(UnsettledWritesTest, WhatADeskPromisedIsLookedUpAfterARestartAndNoOtherDeskTakesIt) {
    addItem(QStringLiteral("S2"), QStringLiteral("IN"), QStringLiteral("5"));
    addItem(QStringLiteral("S3"), QStringLiteral("IN"), QStringLiteral("1"));
    addUser(QStringLiteral("U3"));
    const QString file = countFile(QStringLiteral("counts.txt"), "S2,4\r");

    // A count and a deposit whose answers are lost while the server goes away.
    relay_->dropAtCommit(1, Drop::AfterApplied, true);
    const QStringList lost = counted(file);
    relay_->refuseConnections(false);
    ASSERT_EQ(lost.size(), 1) << lost.join(u'|').toStdString();
    EXPECT_TRUE(lost.first().startsWith(datastore::lostWriteText(
        QStringLiteral("The count of 4 added to S2"), std::nullopt, QStringLiteral("stock count or kit check"))))
        << lost.first().toStdString();
    relay_->dropAtCommit(1, Drop::AfterApplied, true);
    page_.setText(Field::userid, QStringLiteral("U3"));
    page_.setText(Field::itemid, QStringLiteral("10"));
    desk::dbwithdraw(1);
    relay_->refuseConnections(false);
    ASSERT_EQ(responder_.messages().size(), 1);
    EXPECT_TRUE(responder_.messages().first().startsWith(datastore::lostWriteText(
        QStringLiteral("The deposit of 10.00 for U3"), std::nullopt, QStringLiteral("change of a balance"))))
        << responder_.messages().first().toStdString();
    const QString desk = datastore::UnsettledWrites::deskMark();
    // The count's and the deposit's.
    EXPECT_EQ(marksOf(desk), 2);
    databaseutils::dropKeptConnections();

    // Another desk on the same server starts and counts: it completes what the server holds half
    // written, and leaves this desk's promises to this desk.
    const QStringList other =
        restart(path(QStringLiteral("other desk")), countFile(QStringLiteral("other.txt"), "S3,1\r"));
    EXPECT_EQ(other, backend() == Backend::MySql
                         ? QStringList{QStringLiteral("told The deposit of 10.00 for U3 was interrupted before it was "
                                                      "complete; it has been completed.")}
                         : QStringList());
    EXPECT_EQ(marksOf(desk), 2);
    EXPECT_EQ(itemColumn(QStringLiteral("S3"), QStringLiteral("itemfield29")), QStringLiteral("2"));

    // This desk started again, then the same file counted again.
    const QStringList told = restart({}, file);
    EXPECT_EQ(
        told,
        (QStringList{
            QStringLiteral("told ") + datastore::lookedUpWriteText(QStringLiteral("The count of 4 added to S2"), true),
            QStringLiteral("told ") + datastore::lookedUpWriteText(QStringLiteral("The deposit of 10.00 for U3"), true),
            QStringLiteral("told The count of 4 added to S2 was written by the run whose answer "
                           "was lost, and is not written again.")}));
    EXPECT_EQ(itemColumn(QStringLiteral("S2"), QStringLiteral("itemfield29")), QStringLiteral("9"));
    EXPECT_EQ(rows(init::userbase, QStringLiteral("select userfield24 from users where userfield0 = 'U3'")),
              QList<QStringList>{{QStringLiteral("10.00")}});
    EXPECT_EQ(marksOf(desk), 0);

    // Nothing is left to look up, or to tell twice.
    EXPECT_EQ(restart(), QStringList());
}

// A kill between the look-up and the file that says so is a rewrite that never happened: the
// promise and its mark stay, also when the desk writes on meanwhile, and the next start finds the
// write as it was, once.
TEST_P(UnsettledWritesTest, ALookUpWhoseFileCannotBeRewrittenSettlesNothing) {
    addItem(QStringLiteral("S2"), QStringLiteral("IN"), QStringLiteral("5"));
    addItem(QStringLiteral("K1"));
    addUser(QStringLiteral("U3"));
    const QString file = countFile(QStringLiteral("counts.txt"), "S2,4\r");
    relay_->dropAtCommit(1, Drop::AfterApplied, true);
    std::ignore = counted(file);
    relay_->refuseConnections(false);
    relay_->dropAtCommit(1, Drop::AfterApplied, true);
    page_.setText(Field::userid, QStringLiteral("U3"));
    page_.setText(Field::itemid, QStringLiteral("10"));
    desk::dbwithdraw(1);
    relay_->refuseConnections(false);

    platform::AtomicWriter::setFailAfterBytesForTests(0);
    const platform::Status settled = datastore::settleRememberedWrites();
    stock::removeSettledMarks();
    platform::AtomicWriter::setFailAfterBytesForTests(std::nullopt);
    EXPECT_EQ(settled.messages().size(), 3) << settled.reason().toStdString();
    EXPECT_TRUE(settled.reason().contains(
        QStringLiteral("What was promised about the writes whose answer was lost could not be kept")));
    // A write of the log after it removes no mark that a promise waits for.
    ASSERT_TRUE(stock::attachComponent(QStringLiteral("K1"), QStringLiteral("S2"), false).ok());
    EXPECT_EQ(marksOf(datastore::UnsettledWrites::deskMark()), 3);
    databaseutils::dropKeptConnections();

    EXPECT_EQ(
        restart({}, file),
        (QStringList{
            QStringLiteral("told ") + datastore::lookedUpWriteText(QStringLiteral("The count of 4 added to S2"), true),
            QStringLiteral("told ") + datastore::lookedUpWriteText(QStringLiteral("The deposit of 10.00 for U3"), true),
            QStringLiteral("told The count of 4 added to S2 was written by the run whose answer was "
                           "lost, and is not written again.")}));
    EXPECT_EQ(itemColumn(QStringLiteral("S2"), QStringLiteral("itemfield29")), QStringLiteral("9"));
}

// Where the marks cannot be kept (a log-on without CREATE, on databases without the table), a write
// whose answer was lost is "may or may not", with what to look at, and nothing is promised.
TEST_P(UnsettledWritesTest, AWriteWhoseMarksCannotBeKeptIsMayOrMayNotNeverNotWritten) {
    if (backend() != Backend::MySql) GTEST_SKIP() << "a log-on of its own is a MariaDB one";
    struct Row {
        const char* name;
        const QString* database;
        QString marks;  // the table of marks that is not there
        std::function<QStringList()> write;
        QString told;  // how it starts
    };
    const Row table[] = {
        {"a count", &init::itemsbase, QStringLiteral("stockmarks"),
         [this] { return counted(countFile(QStringLiteral("counts.txt"), "S2,4\r")); },
         QStringLiteral("The count of 4 added to S2 may or may not have been written: ") + kLost +
             QStringLiteral(" It cannot be looked up without the table stockmarks: look at the stock of S2 before "
                            "counting it again.")},
        {"a link of a part", &init::logbase, QStringLiteral("logmarks"),
         [] { return stock::attachComponent(QStringLiteral("K1"), QStringLiteral("S2"), false).status.messages(); },
         QStringLiteral("The link of S2 to the kit K1 may or may not have been written: ") + kLost +
             QStringLiteral(" Without its mark in the table logmarks it cannot be looked up: check the records "
                            "against the log before trying it again.")},
    };
    addItem(QStringLiteral("S2"), QStringLiteral("IN"), QStringLiteral("5"));
    addItem(QStringLiteral("K1"));
    // A log-on that may change rows but not make tables.
    const QString logOn = init::itemsbase + QStringLiteral("_nocreate");
    ASSERT_TRUE(server_->exec(QStringLiteral("create user '%1'@'127.0.0.1' identified by 'pw'").arg(logOn)));
    for (const QString* database : {&init::itemsbase, &init::userbase, &init::logbase, &init::locbase}) {
        ASSERT_TRUE(server_->exec(QStringLiteral("grant select, insert, update, delete on `%1`.* to '%2'@'127.0.0.1'")
                                      .arg(*database, logOn)));
    }
    for (const Row& row : table) ambrel::testing::execute(*row.database, QStringLiteral("drop table ") + row.marks);
    datastore::dbusername = logOn;
    datastore::dbpassword = QStringLiteral("pw");
    databaseutils::dropKeptConnections();

    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        relay_->dropAtCommit(1, Drop::AfterApplied, true);
        const QStringList told = row.write();
        relay_->refuseConnections(false);
        ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
        EXPECT_TRUE(told.first().startsWith(row.told)) << told.first().toStdString();
        EXPECT_EQ(datastore::UnsettledWrites::read().valueOr({}).size(), 0);
    }
    server_->exec(QStringLiteral("drop user '%1'@'127.0.0.1'").arg(logOn));
}

TEST_P(UnsettledWritesTest, ACountFileIsKnownByItselfAndAnotherOfTheSameNameIsCountedAsAsked) {
    addItem(QStringLiteral("S2"), QStringLiteral("IN"), QStringLiteral("5"));
    const QString file = countFile(QStringLiteral("autoimport3.txt"), "S2,4\r");
    relay_->dropAtCommit(1, Drop::AfterApplied, true);
    std::ignore = counted(file);
    relay_->refuseConnections(false);

    // The reader writes the file of that name again, with the same item scanned twice.
    countFile(QStringLiteral("autoimport3.txt"), "S2,4\rS2,4\r");
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadWrite));
    ASSERT_TRUE(written.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    written.close();
    EXPECT_EQ(counted(file),
              QStringList{datastore::lookedUpWriteText(QStringLiteral("The count of 4 added to S2"), true)});
    EXPECT_EQ(itemColumn(QStringLiteral("S2"), QStringLiteral("itemfield29")), QStringLiteral("17"));
}

// What an earlier version kept, without a mark of its own, is told by what shows it, never by rows
// of equal values: a booking by its pending row and its item's mark, a count by its stock mark; a
// deposit whose journal row is one of the same values, but whose pending row is gone, cannot be
// shown, and is told so, with what to look at.
TEST_P(UnsettledWritesTest, WhatAnEarlierVersionKeptIsToldByWhatShowsItNeverByRowsOfEqualValues) {
    addUser(QStringLiteral("U3"));
    ambrel::testing::execute(init::logbase, QStringLiteral("insert into depositlist (date, time, userid, units) values "
                                                           "('01/12/2026', '09:30', 'U3', 10)"));
    ambrel::testing::execute(init::logbase,
                             QStringLiteral("insert into pendingitems (booking, seq, itemid, userid, direction) values "
                                            "('told', 9, 'W36', 'U1', 'OUT')"));
    ambrel::testing::execute(init::itemsbase, QStringLiteral("insert into bookeditems (booking) values ('told')"));
    const QString desk = datastore::UnsettledWrites::deskMark();
    ambrel::testing::execute(init::itemsbase, QStringLiteral("insert into stockmarks (mark) values (?)"),
                             {desk + QStringLiteral("counted")});
    // As that version wrote the file.
    const QString databases = datastore::PendingItems::databasesInForce();
    const QJsonArray writes{
        QJsonObject{{u"kind"_s, u"balance"_s},
                    {u"databases"_s, databases},
                    {u"token"_s, u"tdeposit"_s},
                    {u"what"_s, u"The deposit of 10.00 for U3"_s},
                    {u"database"_s, init::logbase},
                    {u"journal"_s,
                     u"select userid from depositlist where date = ? and time = ? and userid = ? and "
                     u"units = ?"_s},
                    {u"journalValues"_s, QJsonArray{u"01/12/2026"_s, u"09:30"_s, u"U3"_s, u"10.00"_s}}},
        QJsonObject{{u"kind"_s, u"booking"_s},
                    {u"databases"_s, databases},
                    {u"token"_s, u"told"_s},
                    {u"what"_s, u"The booking of W36 OUT to U1"_s}},
        QJsonObject{{u"kind"_s, u"stock"_s},
                    {u"databases"_s, databases},
                    {u"token"_s, desk + u"counted"_s},
                    {u"what"_s, u"The count of 4 added to S2"_s},
                    {u"retry"_s, u"file\nentry"_s}}};
    QFile file(datastore::UnsettledWrites::path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(QJsonObject{{u"desk"_s, desk}, {u"writes"_s, writes}}).toJson());
    file.close();

    EXPECT_EQ(
        datastore::settleRememberedWrites().messages(),
        (QStringList{QStringLiteral("The deposit of 10.00 for U3, whose answer was lost with the connection to the "
                                    "database, cannot be looked up, as it was kept without a mark of its own: "
                                    "check the records against the log before trying it again."),
                     datastore::lookedUpWriteText(QStringLiteral("The booking of W36 OUT to U1"), true),
                     datastore::lookedUpWriteText(QStringLiteral("The count of 4 added to S2"), true)}));
    // The count stays for the file run again; nothing else waits.
    const QList<datastore::KeptWrite> kept = datastore::UnsettledWrites::read().valueOr({});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().write.kind, datastore::WriteKind::Stock);
    EXPECT_TRUE(kept.first().written);
}

INSTANTIATE_TEST_SUITE_P(Backends, UnsettledWritesTest, ::testing::Values(Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

}  // namespace
