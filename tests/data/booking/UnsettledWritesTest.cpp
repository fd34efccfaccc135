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
#include <memory>
#include <utility>
#include <vector>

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
    // The same of a counted kit check.
    static QStringList checked(const QString& file) {
        const auto report = stock::checkComponents(file, stock::CheckKind::Counted, {});
        if (!report) return {report.reason()};
        QStringList words = report.status().messages();
        for (const QString& failure : report->failures) words.append(QStringLiteral("failed ") + failure);
        return words;
    }

    // The program in a process of its own on the application folder `home` (this test's own when
    // empty), on the same databases through the relay, ready to do `mode` (DeskChild.cpp) at "go".
    std::unique_ptr<QProcess> startDesk(const QString& desk, const QString& home, const QString& mode,
                                        const QString& file = {}) {
        const QString folder = home.isEmpty() ? folder_.path() : home;
        QDir().mkpath(folder);
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("AMBREL_HOME"), folder);
        child->setProcessEnvironment(environment);
        child->start(QStringLiteral(AMBREL_DESK_CHILD),
                     {desk, reportOf(desk), mode, QStringLiteral("1"),
                      QStringLiteral("backend=") + ambrel::testing::backendName(backend()),
                      QStringLiteral("host=") + datastore::host, QStringLiteral("user=") + datastore::dbusername,
                      QStringLiteral("password=") + datastore::dbpassword, QStringLiteral("items=") + init::itemsbase,
                      QStringLiteral("users=") + init::userbase, QStringLiteral("log=") + init::logbase,
                      QStringLiteral("locations=") + init::locbase, QStringLiteral("file=") + file});
        EXPECT_TRUE(child->waitForReadyRead(60000)) << child->readAllStandardError().toStdString();
        return child;
    }
    QString reportOf(const QString& desk) { return path(QStringLiteral("desk-") + desk + QStringLiteral(".txt")); }
    // What the desk's operator would read once it has ended, one line each ("told ...", "failed
    // ..."), and its prefix ("prefix ...").
    QStringList endOf(QProcess& child, const QString& desk) {
        EXPECT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        QFile lines(reportOf(desk));
        EXPECT_TRUE(lines.open(QIODevice::ReadOnly));
        QStringList told;
        for (const QString& line : QString::fromUtf8(lines.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(u"told ") || line.startsWith(u"failed ") || line.startsWith(u"prefix ")) {
                told.append(line);
            }
        }
        return told;
    }

    // The program started again on the application folder `home`; then the count file `file` run
    // there.
    QStringList restart(const QString& home = {}, const QString& file = {}) {
        const std::unique_ptr<QProcess> child = startDesk(QStringLiteral("A"), home, QStringLiteral("start"), file);
        child->write("go\n");
        return endOf(*child, QStringLiteral("A"));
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
    // The count's mark went with the run that took it up. The deposit's waits for this desk's own
    // next start: the desk started again beside this one, which still runs, took a prefix of its own,
    // and a desk removes only its own marks.
    EXPECT_EQ(rows(init::itemsbase, QStringLiteral("select count(*) from stockmarks where mark like ?"), {desk + u'%'}),
              QList<QStringList>{{QStringLiteral("0")}});
    EXPECT_EQ(marksOf(desk), 1);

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

// A file is read as if it ended in a line end and is never written to: run again as the operator
// left it, whatever ends its last line, it is the same file, and what its lost answer wrote is
// applied once.
TEST_P(UnsettledWritesTest, AFileRunAgainAfterALostAnswerAppliesItOnceWhateverEndsItsLastLine) {
    struct Row {
        const char* name;
        QByteArray ending;
        bool kit = false;
    };
    const Row table[] = {{.name = "LF", .ending = "\n"},
                         {.name = "CR LF", .ending = "\r\n"},
                         {.name = "CR", .ending = "\r"},
                         {.name = "none", .ending = ""},
                         {.name = "kit check, LF", .ending = "\n", .kit = true}};
    addItem(QStringLiteral("M1"));
    int n = 0;
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const QString item = QStringLiteral("C0%1").arg(++n);
        addItem(item, QStringLiteral("IN"), QStringLiteral("10"));
        QString what = QStringLiteral("The count of 3 added to ") + item;
        QByteArray bytes = item.toLatin1() + ",3" + row.ending;
        if (row.kit) {
            ASSERT_TRUE(stock::attachComponent(QStringLiteral("M1"), item, false).ok());
            what = QStringLiteral("The stock change of ") + item + QStringLiteral(" for the part missing from M1");
            bytes = "M1" + row.ending;
        }
        const QString file = countFile(QStringLiteral("counts%1.txt").arg(n), bytes);
        const auto run = [&] { return row.kit ? checked(file) : counted(file); };

        relay_->dropAtCommit(1, Drop::AfterApplied, true);
        const QStringList lost = run();
        relay_->refuseConnections(false);
        ASSERT_EQ(lost.size(), 1) << lost.join(u'|').toStdString();
        EXPECT_TRUE(lost.first().startsWith(what + QStringLiteral(" may or may not have been written")))
            << lost.first().toStdString();

        EXPECT_EQ(run(), (QStringList{datastore::lookedUpWriteText(what, true),
                                      what + QStringLiteral(" was written by the run whose answer was lost, and is "
                                                            "not written again.")}));
        EXPECT_EQ(itemColumn(item, QStringLiteral("itemfield29")),
                  row.kit ? QStringLiteral("9") : QStringLiteral("13"));
        QFile left(file);
        ASSERT_TRUE(left.open(QIODevice::ReadOnly));
        EXPECT_EQ(left.readAll(), bytes);
    }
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

// Where the promises cannot be kept (a folder in the file's place), that is told once a run, each lost
// write says so and what to look at, and a count's mark in the database still keeps the same file
// run again, after a restart too, from counting it twice.
TEST_P(UnsettledWritesTest, PromisesThatCannotBeKeptAreToldOnceTrulyAndNothingIsAppliedTwice) {
    addItem(QStringLiteral("S2"), QStringLiteral("IN"), QStringLiteral("5"));
    addUser(QStringLiteral("U3"));
    ASSERT_TRUE(QDir().mkpath(datastore::UnsettledWrites::path()));
    const QString cannotRead = QStringLiteral("The writes whose answer was lost, kept in ") +
                               QDir::toNativeSeparators(datastore::UnsettledWrites::path()) +
                               QStringLiteral(", cannot be read");
    const QString file = countFile(QStringLiteral("counts.txt"), "S2,4\r");

    relay_->dropAtCommit(1, Drop::AfterApplied, true);
    const QStringList lost = counted(file);
    relay_->refuseConnections(false);
    ASSERT_EQ(lost.size(), 2) << lost.join(u'|').toStdString();
    EXPECT_TRUE(lost.at(0).startsWith(cannotRead)) << lost.at(0).toStdString();
    EXPECT_TRUE(lost.at(1).startsWith(
        datastore::unkeptWriteText(QStringLiteral("The count of 4 added to S2"), QStringLiteral("the stock of S2")) +
        QStringLiteral(" The same file run again as it is does not write it twice.")))
        << lost.at(1).toStdString();
    relay_->dropAtCommit(1, Drop::AfterApplied, true);
    page_.setText(Field::userid, QStringLiteral("U3"));
    page_.setText(Field::itemid, QStringLiteral("10"));
    desk::dbwithdraw(1);
    relay_->refuseConnections(false);
    ASSERT_EQ(responder_.messages().size(), 1) << responder_.messages().join(u'|').toStdString();
    EXPECT_TRUE(responder_.messages().first().startsWith(datastore::unkeptWriteText(
        QStringLiteral("The deposit of 10.00 for U3"), QStringLiteral("the user's balance"))))
        << responder_.messages().first().toStdString();
    databaseutils::dropKeptConnections();

    QStringList told = restart({}, file);
    told.removeIf([](const QString& line) { return line.startsWith(u"prefix "); });
    const QString interrupted = QStringLiteral(
        "told The deposit of 10.00 for U3 was interrupted before it was complete; it has been completed.");
    if (backend() == Backend::MySql && !told.isEmpty() && told.first() == interrupted) told.removeFirst();
    ASSERT_EQ(told.size(), 2) << told.join(u'|').toStdString();
    EXPECT_TRUE(told.at(0).startsWith(QStringLiteral("told ") + cannotRead)) << told.at(0).toStdString();
    EXPECT_EQ(told.at(1), QStringLiteral("told The count of 4 added to S2 was written by the run whose answer was "
                                         "lost, and is not written again."));
    EXPECT_EQ(itemColumn(QStringLiteral("S2"), QStringLiteral("itemfield29")), QStringLiteral("9"));
}

// Two desks on one application folder whose answers are lost at once, while the server lets no new
// connection in: each keeps its promise in the one file, under a prefix of its own, and neither's
// mark is taken by the other; the next start there looks both up.
TEST_P(UnsettledWritesTest, TwoDesksOnOneFolderLosingAnswersAtOnceKeepEveryPromise) {
    const QString home = path(QStringLiteral("shared folder"));
    for (const QString& item : {QStringLiteral("SA"), QStringLiteral("SB")}) {
        addItem(item, QStringLiteral("IN"), QStringLiteral("5"));
    }
    std::vector<std::unique_ptr<QProcess>> desks;
    for (const QString& desk : {QStringLiteral("A"), QStringLiteral("B")}) {
        desks.push_back(startDesk(desk, home, QStringLiteral("lose")));
    }
    relay_->refuseConnections(true);
    relay_->dropEachCommit(2, Drop::AfterApplied);
    for (auto& desk : desks) {
        desk->write("go\n");
        EXPECT_TRUE(desk->waitForBytesWritten(10000));
    }
    QStringList told;
    QStringList prefixes;
    for (const QString& desk : {QStringLiteral("A"), QStringLiteral("B")}) {
        for (const QString& line : endOf(*desks.at(prefixes.size()), desk)) {
            (line.startsWith(u"prefix ") ? prefixes : told).append(line.section(u' ', 1));
        }
    }
    relay_->refuseConnections(false);
    ASSERT_EQ(prefixes.size(), 2);
    EXPECT_NE(prefixes.at(0), prefixes.at(1));
    // A desk that began after the other had kept its promise looked that one up at once.
    const auto lostAndFound = [&](const QStringList& lines, const QString& item) {
        const QString what = QStringLiteral("The count of 1 added to ") + item;
        return std::pair(lines.filter(what + QStringLiteral(" may or may not have been written: ")).size(),
                         lines.count(datastore::lookedUpWriteText(what, true)));
    };
    for (const QString& item : {QStringLiteral("SA"), QStringLiteral("SB")}) {
        EXPECT_EQ(lostAndFound(told, item).first, 1) << item.toStdString() << ": " << told.join(u'|').toStdString();
    }
    for (const QString& prefix : prefixes) EXPECT_EQ(marksOf(prefix), 1) << prefix.toStdString();

    databaseutils::dropKeptConnections();
    QStringList started;
    for (const QString& line : restart(home)) started.append(line.section(u' ', 1));
    for (const QString& item : {QStringLiteral("SA"), QStringLiteral("SB")}) {
        EXPECT_EQ(lostAndFound(told, item).second + lostAndFound(started, item).second, 1)
            << item.toStdString() << ": " << (told + started).join(u'|').toStdString();
        EXPECT_EQ(itemColumn(item, QStringLiteral("itemfield29")), QStringLiteral("6"));
    }
    for (const QString& prefix : prefixes) EXPECT_EQ(marksOf(prefix), 1) << prefix.toStdString();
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
    EXPECT_TRUE(kept.first().foundWritten);
}

INSTANTIATE_TEST_SUITE_P(Backends, UnsettledWritesTest, ::testing::Values(Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

}  // namespace
