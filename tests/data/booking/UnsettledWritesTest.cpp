// What a desk promised when a commit's answer was lost is kept in its application folder: the
// program started again in a new process on the same folder looks it up at its start and tells it.
// A count or kit file's run is kept in the items database, each entry it wrote with it: the same
// file run again, at this desk or at another on another folder, after a lost answer, a kill or a
// restart, writes no entry twice, and a file that was run to its end is run again only when the
// operator says Yes. Where the marks cannot be kept (a log-on without CREATE), a lost count is "may
// or may not", never "could not be written". A look-up whose file cannot be rewritten settles
// nothing. A count file is known by itself, not by its values: another file of the same name is
// counted as asked.
#include "data/booking/RelayedBookingTest.h"

#include "data/booking/AnotherDesk.h"
#include "data/booking/RunWords.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/ConnectionPool.h"
#include "data/booking/LostAnswers.h"
#include "data/booking/PendingItems.h"
#include "data/booking/UnsettledWrites.h"
#include "desk/BookingDesk.h"
#include "platform/AtomicWriter.h"
#include "stock/Components.h"
#include "stock/StockCounts.h"
#include "support/WaitFor.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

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

    // A file that was run to its end before is run again by the answer `yes`; each question asked
    // goes into `asked_`.
    stock::RunHooks answering(bool yes) {
        return {.runAgain = [this, yes](const platform::Question& question) {
            asked_.append(question.text);
            return yes;
        }};
    }
    // The notes and failures of a count run here.
    QStringList counted(const QString& file, bool again = false) {
        const auto report = stock::applyCounts(file, stock::CountDirection::Add, answering(again));
        if (!report) return {report.reason()};
        QStringList words = report.status().messages();
        for (const QString& failure : report->failures) words.append(QStringLiteral("failed ") + failure);
        return words;
    }
    // The same of a counted kit check.
    QStringList checked(const QString& file, bool again = false) {
        const auto report = stock::checkComponents(file, stock::CheckKind::Counted, answering(again));
        if (!report) return {report.reason()};
        QStringList words = report.status().messages();
        for (const QString& failure : report->failures) words.append(QStringLiteral("failed ") + failure);
        return words;
    }
    QStringList asked() { return std::exchange(asked_, {}); }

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
                      QStringLiteral("locations=") + init::locbase, QStringLiteral("file=") + file,
                      QStringLiteral("now=") + now_.toString(Qt::ISODate)});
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
            if (line.startsWith(u"told ") || line.startsWith(u"failed ") || line.startsWith(u"prefix ") ||
                line.startsWith(u"asked ")) {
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

    // The marks of runs' entries and of the log's writes that a desk's prefix begins.
    int marksOf(const QString& desk) {
        int marks = 0;
        for (const auto& [database, table] : {std::pair{&init::itemsbase, QStringLiteral("stockentries")},
                                              std::pair{&init::logbase, QStringLiteral("logmarks")}}) {
            marks +=
                rows(*database, QStringLiteral("select count(*) from %1 where mark like ?").arg(table), {desk + u'%'})
                    .value(0)
                    .value(0)
                    .toInt();
        }
        return marks;
    }

    // A file outside every application folder, which desks on other folders reach by its path.
    QString sharedFile(const QString& name, const QByteArray& bytes) {
        const QString file = QDir(shared_.path()).filePath(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        return file;
    }

    QTemporaryDir shared_;
    QStringList asked_;
};

// Another desk, on another application folder, runs the same count file from a shared path while
// this desk's promise about its lost answer waits: it writes nothing twice, finishes the run and
// leaves the promise and its mark to this desk, whose start then tells it truly.
TEST_P(UnsettledWritesTest, WhatADeskPromisedIsLookedUpAfterARestartAndNoOtherDeskTakesIt) {
    addItem(QStringLiteral("S2"), QStringLiteral("IN"), QStringLiteral("5"));
    addUser(QStringLiteral("U3"));
    const QString file = sharedFile(QStringLiteral("counts.txt"), "S2,4\r");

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

    // Another desk on the same server starts and runs the same file: it completes what the server
    // holds half written, takes the run up without writing its entry again, and leaves this desk's
    // promises and marks to this desk.
    const QStringList other = restart(path(QStringLiteral("other desk")), file);
    const QString takenUp =
        QStringLiteral("told ") + ambrel::testing::takenUpWords(QStringLiteral("counts.txt"), folder_.path(), now_, 1);
    EXPECT_EQ(other, backend() == Backend::MySql
                         ? (QStringList{QStringLiteral("told The deposit of 10.00 for U3 was interrupted before it "
                                                       "was complete; it has been completed."),
                                        takenUp})
                         : QStringList{takenUp});
    EXPECT_EQ(marksOf(desk), 2);
    EXPECT_EQ(itemColumn(QStringLiteral("S2"), QStringLiteral("itemfield29")), QStringLiteral("9"));

    // This desk started again tells what it promised truly; the same file, run to its end by the
    // other desk, is then asked about, and counted no more without a Yes.
    const QStringList told = restart({}, file);
    EXPECT_EQ(
        told,
        (QStringList{
            QStringLiteral("told ") + datastore::lookedUpWriteText(QStringLiteral("The count of 4 added to S2"), true),
            QStringLiteral("told ") + datastore::lookedUpWriteText(QStringLiteral("The deposit of 10.00 for U3"), true),
            QStringLiteral("asked ") +
                ambrel::testing::runAgainQuestion(QStringLiteral("counts.txt"), folder_.path(), now_)}));
    EXPECT_EQ(itemColumn(QStringLiteral("S2"), QStringLiteral("itemfield29")), QStringLiteral("9"));
    EXPECT_EQ(rows(init::userbase, QStringLiteral("select userfield24 from users where userfield0 = 'U3'")),
              QList<QStringList>{{QStringLiteral("10.00")}});
    // The count's mark stays with its run. The deposit's waits for this desk's own next start: the
    // desk started again beside this one, which still runs, took a prefix of its own, and a desk
    // removes only its own marks of the log.
    EXPECT_EQ(marksOf(desk), 2);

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
            QStringLiteral("told ") +
                ambrel::testing::takenUpWords(QStringLiteral("counts.txt"), folder_.path(), now_, 1)}));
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
        {"a count", &init::itemsbase, QStringLiteral("stockentries"),
         [this] { return counted(countFile(QStringLiteral("counts.txt"), "S2,4\r")); },
         QStringLiteral("The count of 4 added to S2 may or may not have been written: ") + kLost +
             QStringLiteral(" It cannot be looked up without the table stockentries: look at the stock of S2 before "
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
// applied once. A run whose lost answer is found at once ran to its end: the same file again is
// asked about, and No writes nothing, Yes counts it again. One whose server stayed away did not: it
// is taken up, and its entry is not written again.
TEST_P(UnsettledWritesTest, AFileRunAgainAfterALostAnswerAppliesItOnceWhateverEndsItsLastLine) {
    struct Row {
        const char* name;
        QByteArray ending;
        bool kit = false;
        bool serverBack = false;  // at once after the loss, so that the run looks it up and goes on
    };
    const Row table[] = {{.name = "LF", .ending = "\n"},
                         {.name = "CR LF", .ending = "\r\n"},
                         {.name = "CR", .ending = "\r"},
                         {.name = "none", .ending = ""},
                         {.name = "kit check, LF", .ending = "\n", .kit = true},
                         {.name = "LF, the server back", .ending = "\n", .serverBack = true},
                         {.name = "CR LF, the server back", .ending = "\r\n", .serverBack = true},
                         {.name = "CR, the server back", .ending = "\r", .serverBack = true},
                         {.name = "none, the server back", .ending = "", .serverBack = true},
                         {.name = "kit check, LF, the server back", .ending = "\n", .kit = true, .serverBack = true}};
    addItem(QStringLiteral("M1"));
    int n = 0;
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const QString item = QStringLiteral("C%1").arg(++n, 2, 10, QLatin1Char('0'));
        addItem(item, QStringLiteral("IN"), QStringLiteral("10"));
        QString what = QStringLiteral("The count of 3 added to ") + item;
        QByteArray bytes = item.toLatin1() + ",3" + row.ending;
        if (row.kit) {
            ambrel::testing::execute(init::logbase, QStringLiteral("delete from complist"));
            ASSERT_TRUE(stock::attachComponent(QStringLiteral("M1"), item, false).ok());
            what = QStringLiteral("The stock change of ") + item + QStringLiteral(" for the part missing from M1");
            bytes = "M1" + row.ending;
        }
        const QString name = QStringLiteral("counts%1.txt").arg(n);
        const QString file = countFile(name, bytes);
        const auto run = [&](bool again) { return row.kit ? checked(file, again) : counted(file, again); };
        const auto units = [&] { return itemColumn(item, QStringLiteral("itemfield29")); };
        const QString once = row.kit ? QStringLiteral("9") : QStringLiteral("13");

        relay_->dropAtCommit(1, Drop::AfterApplied, !row.serverBack);
        const QStringList lost = run(false);
        relay_->refuseConnections(false);
        ASSERT_EQ(lost.size(), 1) << lost.join(u'|').toStdString();
        if (!row.serverBack) {
            EXPECT_TRUE(lost.first().startsWith(what + QStringLiteral(" may or may not have been written")))
                << lost.first().toStdString();
            // Taken up whatever the answer to a question would be: none is asked.
            EXPECT_EQ(run(true), (QStringList{datastore::lookedUpWriteText(what, true),
                                              ambrel::testing::takenUpWords(name, folder_.path(), now_, 1, row.kit)}));
            EXPECT_EQ(asked(), QStringList());
            EXPECT_EQ(units(), once);
        } else {
            EXPECT_EQ(lost,
                      QStringList{datastore::lostWriteText(what, true, QStringLiteral("stock count or kit check"))});
            EXPECT_EQ(units(), once);
            const QString question = ambrel::testing::runAgainQuestion(name, folder_.path(), now_, row.kit);
            EXPECT_EQ(run(false), QStringList());
            EXPECT_EQ(asked(), QStringList{question});
            EXPECT_EQ(units(), once);
            EXPECT_EQ(run(true), QStringList());
            EXPECT_EQ(asked(), QStringList{question});
            EXPECT_EQ(units(), row.kit ? QStringLiteral("8") : QStringLiteral("16"));
        }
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

// Where the promises cannot be kept (a folder in the file's place, or its lock held by another
// desk), that is told once a run, each lost write says so and what to look at, and the count's run
// in the database still keeps the same file run again, after a restart too (with the file usable
// again or not, by the same desk's prefix or another), from counting it twice.
TEST_P(UnsettledWritesTest, PromisesThatCannotBeKeptAreToldOnceTrulyAndNothingIsAppliedTwice) {
    const QString promises = QDir::toNativeSeparators(datastore::UnsettledWrites::path());
    const QString cannotRead =
        QStringLiteral("The writes whose answer was lost, kept in ") + promises + QStringLiteral(", cannot be read");
    addItem(QStringLiteral("S2"), QStringLiteral("IN"), QStringLiteral("5"));
    addUser(QStringLiteral("U3"));
    ASSERT_TRUE(QDir().mkpath(datastore::UnsettledWrites::path()));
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
    EXPECT_EQ(told.at(1), QStringLiteral("told ") +
                              ambrel::testing::takenUpWords(QStringLiteral("counts.txt"), folder_.path(), now_, 1));
    EXPECT_EQ(itemColumn(QStringLiteral("S2"), QStringLiteral("itemfield29")), QStringLiteral("9"));

    // A desk whose promise another desk on its folder kept it from writing (holding the file's lock)
    // ends; started again there, with the file usable, it takes up the ended desk's prefix and
    // counts the same file once.
    const QString home = path(QStringLiteral("locked folder"));
    addItem(QStringLiteral("SA"), QStringLiteral("IN"), QStringLiteral("5"));
    const std::unique_ptr<QProcess> desk = startDesk(QStringLiteral("A"), home, QStringLiteral("lose"));
    std::optional<QLockFile> other(std::in_place, QDir(home).filePath(QStringLiteral("unsettledwrites.json.lock")));
    ASSERT_TRUE(other->tryLock(0));
    relay_->refuseConnections(true);
    relay_->dropEachCommit(1, Drop::AfterApplied);
    desk->write("go\n");
    QStringList unkept = endOf(*desk, QStringLiteral("A"));
    other.reset();
    relay_->refuseConnections(false);
    unkept.removeIf([](const QString& line) { return line.startsWith(u"prefix "); });
    ASSERT_EQ(unkept.size(), 2) << unkept.join(u'|').toStdString();
    EXPECT_TRUE(unkept.at(0).startsWith(
        QStringLiteral("told ") +
        datastore::unkeptWriteText(QStringLiteral("The count of 1 added to SA"), QStringLiteral("the stock of SA"))))
        << unkept.at(0).toStdString();
    EXPECT_TRUE(unkept.at(1).startsWith(
        QStringLiteral("told What was promised about the writes whose answer was lost could not be kept in ") +
        QDir::toNativeSeparators(QDir(home).filePath(QStringLiteral("unsettledwrites.json")))))
        << unkept.at(1).toStdString();
    EXPECT_EQ(restart(home, path(QStringLiteral("A-lose.txt"))),
              QStringList{QStringLiteral("told ") +
                          ambrel::testing::takenUpWords(QStringLiteral("A-lose.txt"), home, now_, 1)});
    EXPECT_EQ(itemColumn(QStringLiteral("SA"), QStringLiteral("itemfield29")), QStringLiteral("6"));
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

// A desk killed part way through a count file, while it waits for a commit's answer (one that the
// server applied, or one that never reached it): it promised nothing. Started again on its folder,
// the same file is the run it did not finish, and what that run wrote is not written again.
TEST_P(UnsettledWritesTest, ADeskKilledPartWayThroughAFileWritesNothingTwiceWhenItRunsItAgain) {
    struct Row {
        const char* name;
        QStringList items;
        int commit;  // the commit whose answer the desk waits for when it is killed
        Drop drop;
        int written;  // the entries the run wrote before the kill
    };
    const Row table[] = {
        {.name = "its first count applied, its answer outstanding",
         .items = {QStringLiteral("K1")},
         .commit = 1,
         .drop = Drop::AfterApplied,
         .written = 1},
        {.name = "after its third count, the fourth never sent",
         .items = {QStringLiteral("K2"), QStringLiteral("K3"), QStringLiteral("K4"), QStringLiteral("K5"),
                   QStringLiteral("K6")},
         .commit = 4,
         .drop = Drop::BeforeSent,
         .written = 3},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const QString home = path(QString::fromLatin1(row.name).left(5));
        QByteArray lines;
        for (const QString& item : row.items) {
            addItem(item, QStringLiteral("IN"), QStringLiteral("5"));
            lines += item.toLatin1() + ",4\r";
        }
        const QString file = sharedFile(row.items.first() + QStringLiteral(".txt"), lines);
        const std::unique_ptr<QProcess> desk = startDesk(QStringLiteral("A"), home, QStringLiteral("start"), file);
        relay_->holdAtCommit(row.commit, row.drop);
        desk->write("go\n");
        ASSERT_TRUE(ambrel::testing::waitFor([&] { return relay_->dropped(); }, std::chrono::seconds(30)));
        desk->kill();
        ASSERT_TRUE(desk->waitForFinished(10000));
        for (qsizetype n = 0; n < row.items.size(); ++n) {
            EXPECT_EQ(itemColumn(row.items.at(n), QStringLiteral("itemfield29")),
                      n < row.written ? QStringLiteral("9") : QStringLiteral("5"));
        }

        EXPECT_EQ(restart(home, file),
                  QStringList{QStringLiteral("told ") +
                              ambrel::testing::takenUpWords(row.items.first() + QStringLiteral(".txt"), home, now_,
                                                            row.written)});
        for (const QString& item : row.items) {
            EXPECT_EQ(itemColumn(item, QStringLiteral("itemfield29")), QStringLiteral("9")) << item.toStdString();
        }
    }
}

// What an earlier version kept, without a mark of its own, is told by what shows it, never by rows
// of equal values: a booking by its pending row and its item's mark, a count by its stock mark; a
// deposit whose journal row is one of the same values, but whose pending row is gone, cannot be
// shown, and is told so, with what to look at. The count's mark, which that version left in its
// table for the same file run again, keeps this version's run of the file from writing it twice,
// and stays there for that version's desks.
TEST_P(UnsettledWritesTest, WhatAnEarlierVersionKeptIsToldByWhatShowsItNeverByRowsOfEqualValues) {
    addUser(QStringLiteral("U3"));
    // The earlier version's count of 4 on 5, written although its answer was lost.
    addItem(QStringLiteral("S2"), QStringLiteral("IN"), QStringLiteral("9"));
    ambrel::testing::execute(init::logbase, QStringLiteral("insert into depositlist (date, time, userid, units) values "
                                                           "('01/12/2026', '09:30', 'U3', 10)"));
    ambrel::testing::execute(init::logbase,
                             QStringLiteral("insert into pendingitems (booking, seq, itemid, userid, direction) values "
                                            "('told', 9, 'W36', 'U1', 'OUT')"));
    ambrel::testing::execute(init::itemsbase, QStringLiteral("insert into bookeditems (booking) values ('told')"));
    const QString desk = datastore::UnsettledWrites::deskMark();
    // That version knew a file by its path, the moment it was written and its bytes, and marked the
    // entry of a file by the desk's prefix, 16 digits of the digest of the file and the entry, and
    // 15 of its own.
    const QString counts = countFile(QStringLiteral("earlier.txt"), "S2,4\r");
    const QFileInfo info(counts);
    QCryptographicHash identity(QCryptographicHash::Sha256);
    identity.addData(info.absoluteFilePath().toUtf8());
    identity.addData(QByteArray::number(info.lastModified().toMSecsSinceEpoch()));
    identity.addData(QByteArrayLiteral("S2,4\r"));
    const QString retry = QString::fromLatin1(identity.result().toHex()) + QStringLiteral("\ncount+\n0");
    const QString mark =
        desk +
        QString::fromLatin1(QCryptographicHash::hash(retry.toUtf8(), QCryptographicHash::Sha256).toHex().left(16)) +
        QStringLiteral("123456789abcdef");
    ambrel::testing::execute(init::itemsbase, QStringLiteral("insert into stockmarks (mark) values (?)"), {mark});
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
                    {u"token"_s, mark},
                    {u"what"_s, u"The count of 4 added to S2"_s},
                    {u"retry"_s, retry}}};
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
    // Nothing waits: the count's mark keeps the file.
    EXPECT_EQ(datastore::UnsettledWrites::read().valueOr({}).size(), 0);

    EXPECT_EQ(counted(counts), QStringList{QStringLiteral("A run of earlier.txt by an earlier version of the program "
                                                          "did not reach its end: the 1 count it wrote is not written "
                                                          "again.")});
    EXPECT_EQ(itemColumn(QStringLiteral("S2"), QStringLiteral("itemfield29")), QStringLiteral("9"));
    // This version's run of it reached its end: run again, it is asked about.
    EXPECT_EQ(counted(counts), QStringList());
    EXPECT_EQ(asked(),
              QStringList{ambrel::testing::runAgainQuestion(QStringLiteral("earlier.txt"), folder_.path(), now_)});
    EXPECT_EQ(itemColumn(QStringLiteral("S2"), QStringLiteral("itemfield29")), QStringLiteral("9"));
    EXPECT_EQ(rows(init::itemsbase, QStringLiteral("select count(*) from stockmarks where mark = ?"), {mark}),
              QList<QStringList>{{QStringLiteral("1")}});
}

// Two desks on other folders that run one file at the same moment, the second while the first waits
// part way for another desk's lock on an item (its entry there written, not yet committed), make one
// run of it between them, and write each of its entries once.
TEST_P(UnsettledWritesTest, TwoDesksRunningOneFileAtOnceWriteEachEntryOnce) {
    QByteArray lines;
    QStringList items;
    for (int n = 1; n <= 200; ++n) {
        items.append(QStringLiteral("T%1").arg(n, 3, 10, QLatin1Char('0')));
        lines += items.last().toLatin1() + ",1\r";
    }
    ambrel::testing::execute(
        init::itemsbase,
        QStringLiteral("insert into items (itemfield0, itemfield7, itemfield29) values ") +
            QStringList(items)
                .replaceInStrings(QRegularExpression(QStringLiteral("^(.*)$")), QStringLiteral("('\\1', 'IN', '5')"))
                .join(u','));
    const QString file = sharedFile(QStringLiteral("together.txt"), lines);
    std::vector<std::unique_ptr<QProcess>> desks;
    for (const QString& desk : {QStringLiteral("A"), QStringLiteral("B")}) {
        desks.push_back(startDesk(desk, path(desk + QStringLiteral(" folder")), QStringLiteral("start"), file));
    }
    // Until the entries before T100 are written and a statement of the kind waits on the server.
    const auto waiting = [this](const QString& statement) {
        return ambrel::testing::waitFor([&] {
            return rows(init::itemsbase, QStringLiteral("select count(*) from stockentries")).value(0).value(0) ==
                       u"99" &&
                   rows(init::itemsbase,
                        QStringLiteral("select count(*) from information_schema.processlist where db = database() "
                                       "and info like ?"),
                        {statement + u'%'})
                           .value(0)
                           .value(0)
                           .toInt() > 0;
        });
    };
    {
        ambrel::testing::AnotherDesk other(backend(), serverDatabase(ambrel::testing::Role::Items),
                                           QStringLiteral("T100"), std::chrono::seconds(30));
        ASSERT_EQ(other.waitUntilHeld(), QString());
        // The first, its entry of T100 written, waits for the item.
        desks.at(0)->write("go\n");
        ASSERT_TRUE(desks.at(0)->waitForBytesWritten(10000));
        ASSERT_TRUE(waiting(QStringLiteral("select itemfield29 from items")));
        // The second takes the run up, and waits for the first's entry of T100.
        desks.at(1)->write("go\n");
        ASSERT_TRUE(desks.at(1)->waitForBytesWritten(10000));
        ASSERT_TRUE(waiting(QStringLiteral("insert into stockentries")));
    }
    const QStringList first = endOf(*desks.at(0), QStringLiteral("A"));
    const QStringList second = endOf(*desks.at(1), QStringLiteral("B"));
    for (const QString& line : first) {
        EXPECT_TRUE(line.startsWith(u"told Another desk ran together.txt at the same time: the "))
            << line.toStdString();
    }
    ASSERT_EQ(second.size(), 1) << second.join(u'|').toStdString();
    EXPECT_TRUE(second.first().startsWith(u"told A run of together.txt begun ")) << second.first().toStdString();
    for (const QString& item : items) {
        EXPECT_EQ(itemColumn(item, QStringLiteral("itemfield29")), QStringLiteral("6")) << item.toStdString();
    }
    EXPECT_EQ(rows(init::itemsbase, QStringLiteral("select count(*) from stockruns where ended is not null")),
              QList<QStringList>{{QStringLiteral("1")}});
    EXPECT_EQ(rows(init::itemsbase, QStringLiteral("select count(*) from stockentries")),
              QList<QStringList>{{QStringLiteral("200")}});
}

// A run is kept for a month: then the next run at any desk lets it go whole, the same file is a new
// run (counted as asked, without a question), and a lost entry of it that a desk had promised to
// look up is told as no longer to be looked up, never as not written.
TEST_P(UnsettledWritesTest, ARunIsKeptForAMonth) {
    addItem(QStringLiteral("E1"), QStringLiteral("IN"), QStringLiteral("5"));
    const QString month = countFile(QStringLiteral("month.txt"), "E1,1\r");
    EXPECT_EQ(counted(month), QStringList());
    relay_->dropAtCommit(1, Drop::AfterApplied, true);
    const QStringList lost = counted(countFile(QStringLiteral("lost.txt"), "E1,2\r"));
    relay_->refuseConnections(false);
    ASSERT_EQ(lost.size(), 1) << lost.join(u'|').toStdString();
    EXPECT_EQ(itemColumn(QStringLiteral("E1"), QStringLiteral("itemfield29")), QStringLiteral("8"));
    databaseutils::dropKeptConnections();

    setNow(now_.addDays(31));
    EXPECT_EQ(restart(path(QStringLiteral("other desk")), countFile(QStringLiteral("other.txt"), "\r")), QStringList());
    EXPECT_EQ(rows(init::itemsbase, QStringLiteral("select count(*) from stockruns")),
              QList<QStringList>{{QStringLiteral("0")}});
    EXPECT_EQ(counted(month), QStringList{QStringLiteral(
                                  "The count of 2 added to E1, whose answer was lost with the connection to the "
                                  "database, cannot be looked up any more: the run of its file is kept only for a "
                                  "month. Look at the item's units in stock.")});
    EXPECT_EQ(asked(), QStringList());
    EXPECT_EQ(itemColumn(QStringLiteral("E1"), QStringLiteral("itemfield29")), QStringLiteral("9"));
}

// What a start completed, or found that nothing shows, it tells once, truly: a booking applied
// whose item's tables of marks were made again since is told "may or may not" once, never also as
// in the log alone (and so does the next booking that looks it up); an earlier version's deposit
// (kept without a mark) that the start completes is told as completed, never also as one that
// cannot be looked up.
TEST_P(UnsettledWritesTest, AStartTellsOnceWhatItCompletedOrCannotShow) {
    if (backend() != Backend::MySql) GTEST_SKIP() << "one transaction covers every database of an ODBC source";
    struct Row {
        const char* name;
        std::function<void()> lose;  // the write whose answer is lost, and what becomes of it since
        QString told;
    };
    const Row table[] = {
        {"a booking applied, its item's tables of marks made again",
         [this] {
             addItem(QStringLiteral("W1"));
             relay_->dropAtCommit(2, Drop::AfterApplied, true);
             EXPECT_FALSE(datastore::bookinout({.direction = datastore::Direction::Out,
                                                .itemId = QStringLiteral("W1"),
                                                .userId = QStringLiteral("U3"),
                                                .dueBack = QStringLiteral("01/01/2030")})
                              .written());
             relay_->refuseConnections(false);
             for (const QString& marks : {QStringLiteral("bookeditems"), QStringLiteral("changeditems")}) {
                 ambrel::testing::execute(init::itemsbase, QStringLiteral("delete from ") + marks);
             }
         },
         QStringLiteral("told The booking of W1 OUT to U3 may or may not be complete: whether it reached its record "
                        "cannot be read, so it is not completed. Check the record against the log.")},
        {"an earlier version's deposit, interrupted",
         [this] {
             relay_->dropAtCommit(2, Drop::BeforeSent, true);
             page_.setText(Field::userid, QStringLiteral("U3"));
             page_.setText(Field::itemid, QStringLiteral("10"));
             desk::dbwithdraw(1);
             relay_->refuseConnections(false);
             // As that version kept it: without a mark of its own.
             QFile kept(datastore::UnsettledWrites::path());
             ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
             QJsonObject file = QJsonDocument::fromJson(kept.readAll()).object();
             kept.close();
             QJsonArray writes;
             for (const QJsonValue& write : file.value(u"writes").toArray()) {
                 QJsonObject earlier = write.toObject();
                 earlier.remove(u"mark"_s);
                 writes.append(earlier);
             }
             file.insert(u"writes"_s, writes);
             ASSERT_TRUE(
                 platform::AtomicWriter::writeFile(datastore::UnsettledWrites::path(), QJsonDocument(file).toJson()));
         },
         QStringLiteral("told The deposit of 10.00 for U3 was interrupted before it was complete; it has been "
                        "completed.")},
    };
    addUser(QStringLiteral("U3"));
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        row.lose();
        EXPECT_EQ(datastore::UnsettledWrites::read().valueOr({}).size(), 1);
        databaseutils::dropKeptConnections();
        QStringList told = restart();
        EXPECT_EQ(told, QStringList{row.told});
        // What cannot be shown stays for the operator to look at, and is told at each start.
        EXPECT_EQ(restart(), row.told.contains(u"may or may not") ? QStringList{row.told} : QStringList());
        ambrel::testing::execute(init::logbase, QStringLiteral("delete from pendingitems where booking <> 'sequence'"));
        datastore::forgetLostAnswers();
        responder_.clear();
    }

    // The next booking at this desk looks such a booking up and says "may or may not" too, never
    // that it completes it.
    addItem(QStringLiteral("W2"));
    addItem(QStringLiteral("W3"));
    relay_->dropAtCommit(2, Drop::AfterApplied, true);
    const auto bookOut = [](const QString& item) {
        return datastore::bookinout({.direction = datastore::Direction::Out,
                                     .itemId = item,
                                     .userId = QStringLiteral("U3"),
                                     .dueBack = QStringLiteral("01/01/2030")});
    };
    EXPECT_FALSE(bookOut(QStringLiteral("W2")).written());
    relay_->refuseConnections(false);
    for (const QString& marks : {QStringLiteral("bookeditems"), QStringLiteral("changeditems")}) {
        ambrel::testing::execute(init::itemsbase, QStringLiteral("delete from ") + marks);
    }
    const datastore::BookingOutcome next = bookOut(QStringLiteral("W3"));
    EXPECT_TRUE(next.written());
    EXPECT_EQ(next.status.messages(),
              QStringList{QStringLiteral("The booking of W2 OUT to U3, whose answer was lost with the connection to "
                                         "the database, is in the log, and may or may not be complete: whether its "
                                         "item record was brought up to date cannot be read. It is not completed on a "
                                         "guess: check the record against the log.")});
}

INSTANTIATE_TEST_SUITE_P(Backends, UnsettledWritesTest, ::testing::Values(Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

}  // namespace
