// A process that books is killed at random moments; whatever moment it dies, the files it leaves
// are sound and its records agree once the next start has completed an interrupted booking, also
// when an item page save, a refused booking or a second interrupted booking of the item came
// first, and a genuine booking after the repair is written as its own. The same holds when the
// MariaDB server it books on is killed and started again.
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/ConnectionPool.h"
#include "data/Connections.h"
#include "data/DataTest.h"
#include "data/Gateway.h"
#include "data/TestDatabases.h"
#include "data/Transactions.h"
#include "data/booking/BookingStep.h"
#include "data/booking/PendingItems.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <functional>
#include <iostream>
#include <memory>

#include <unistd.h>
#include <stdexcept>

namespace {

using namespace ambrel;
using ambrel::testing::execute;

constexpr int kItems = 8;

// How many times the child (or the server) is killed: the variable's number, or `unless`
// (scripts/crash-test.sh runs longer series).
int kills(const char* variable, int unless) {
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue(variable, &ok);
    return ok && asked > 0 ? asked : unless;
}

// What comes between a kill and the start that completes the interrupted booking.
enum class Meanwhile { Nothing, PageSave, RefusedBooking, SecondInterrupted };
constexpr Meanwhile kMeanwhile[] = {Meanwhile::Nothing, Meanwhile::PageSave, Meanwhile::RefusedBooking,
                                    Meanwhile::SecondInterrupted};

class CrashTest : public ambrel::testing::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        ambrel::testing::setUpEmbeddedDatabases(path(QStringLiteral("data")));
        fill();
    }
    // The users and the one-unit items that the child books.
    void fill() {
        for (const char* user : {"U1", "U2", "U3"}) {
            execute(init::userbase, QStringLiteral("insert into users (userfield0) values (?)"),
                    {QString::fromLatin1(user)});
        }
        for (int n = 1; n <= kItems; ++n) {
            execute(init::itemsbase,
                    QStringLiteral("insert into items (itemfield0, itemfield7, itemfield29) values (?, 'IN', '1')"),
                    {QStringLiteral("C%1").arg(n)});
        }
        datastore::PendingItems::reset();
    }
    void TearDown() override {
        datastore::PendingItems::reset();
        DataTest::TearDown();
    }

    QList<QStringList> rows(const QString& database, const QString& statement, const QVariantList& values = {}) {
        QList<QStringList> result;
        databaseutils::OpenDatabase db(database);
        auto records = databaseutils::datasqlselect(*db, statement, values);
        EXPECT_TRUE(records) << statement.toStdString() << ": " << db->errorMessage().toStdString();
        for (; records && !records->eof(); records->moveNext()) {
            QStringList row;
            for (int position = 1; position <= records->fieldCount(); ++position)
                row.append(records->value(position).toString());
            result.append(row);
        }
        if (records) records->close();
        db.close();
        return result;
    }

    // The item's records agree: the stock and the loan make the one unit, the units logged out
    // less those logged in are the units lent, and an item is out exactly when it is lent, to its
    // holder alone.
    bool agrees(const QString& item) {
        const QStringList state = rows(init::itemsbase,
                                       QStringLiteral("select itemfield7, itemfield12, itemfield29 from items where "
                                                      "itemfield0 = ?"),
                                       {item})
                                      .value(0);
        const auto loans =
            rows(init::logbase, QStringLiteral("select userid, units from curlist where itemid = ?"), {item});
        int logged = 0;
        for (const QStringList& row :
             rows(init::logbase, QStringLiteral("select status, units from log where itemid = ?"), {item})) {
            logged += (row.value(0) == u"OUT" ? 1 : -1) * row.value(1).toInt();
        }
        const bool out = state.value(0) == u"OUT";
        const int held = loans.isEmpty() ? 0 : loans.first().value(1).toInt();
        if (state.value(2).toInt() + held != 1 || logged != held) return false;
        if (!out) return loans.isEmpty();
        return loans.size() == 1 && held > 0 && loans.first().first() == state.value(1);
    }

    // The user who holds the item by the log, or nothing.
    QString holderByLog(const QString& item) {
        return rows(init::logbase, QStringLiteral("select userid from curlist where itemid = ?"), {item})
            .value(0)
            .value(0);
    }

    // What happens to an item that a kill left between the databases before the next start
    // completes it, and after. True when the records agree at the end.
    bool meet(const QString& item, Meanwhile meanwhile) {
        using datastore::Booking;
        using datastore::BookingResult;
        using datastore::Direction;
        switch (meanwhile) {
            case Meanwhile::Nothing:
                break;
            case Meanwhile::PageSave:
                // An item page save writes its name and its changed date and time.
                execute(init::itemsbase,
                        QStringLiteral("update items set itemfield1 = 'Saved', itemfield13 = '01/01/2020', "
                                       "itemfield14 = '08:00' where itemfield0 = ?"),
                        {item});
                break;
            case Meanwhile::RefusedBooking: {
                // Another item's booking completes this one in its transactions, then is refused.
                const QString other = item == u"C1" ? QStringLiteral("C2") : QStringLiteral("C1");
                execute(init::logbase,
                        QStringLiteral("insert into reservelist (seconds, itemid, userid, units) values "
                                       "('1000000000', ?, 'U3', 1)"),
                        {other});
                const auto refused = datastore::bookinout(
                    {.direction = Direction::Out, .itemId = other, .userId = QStringLiteral("U1")});
                execute(init::logbase, QStringLiteral("delete from reservelist"));
                if (refused.result != BookingResult::Refused) return false;
                break;
            }
            case Meanwhile::SecondInterrupted: {
                const QString holder = holderByLog(item);
                const Booking next = holder.isEmpty()
                                         ? Booking{.direction = Direction::Out,
                                                   .itemId = item,
                                                   .userId = QStringLiteral("U2"),
                                                   .dueBack = QStringLiteral("01/01/2030")}
                                         : Booking{.direction = Direction::In, .itemId = item, .userId = holder};
                datastore::Transactions::setBetweenCommitsHook([] { throw std::runtime_error("crash"); });
                const auto stopped = datastore::bookinout(next);
                datastore::Transactions::setBetweenCommitsHook({});
                if (stopped.result != BookingResult::Failed) return false;
                break;
            }
        }
        // The next start.
        datastore::PendingItems::reset();
        if (!datastore::PendingItems::settle().ok()) return false;
        if (!agrees(item)) return false;
        // A genuine booking of the same item, user and direction after the repair is written: the
        // holder's loan grows, and goes back whole.
        const QString holder = holderByLog(item);
        if (holder.isEmpty()) return true;
        if (!datastore::bookinout({.direction = Direction::Out, .itemId = item, .userId = holder}).written())
            return false;
        if (rows(init::logbase, QStringLiteral("select units from curlist where itemid = ?"), {item})
                .value(0)
                .value(0) != u"2") {
            return false;
        }
        return datastore::bookinout({.direction = Direction::In, .itemId = item, .userId = holder, .units = 2})
                   .written() &&
               datastore::bookinout({.direction = Direction::Out,
                                     .itemId = item,
                                     .userId = holder,
                                     .dueBack = QStringLiteral("01/01/2030")})
                   .written() &&
               agrees(item);
    }

    void expectSoundFiles() {
        for (const QString& database : {init::logbase, init::itemsbase}) {
            EXPECT_EQ(rows(database, QStringLiteral("PRAGMA integrity_check")),
                      (QList<QStringList>{{QStringLiteral("ok")}}))
                << database.toStdString();
        }
    }

    // Starts the child on `where` `times` times and stops it after a random wait of up to
    // `longest` ms with `stop` (which starts again whatever else it killed); after each stop the
    // files are checked (`check`), the items that disagree meet the in-between cases when
    // `withCases` says so, and once the next start has settled every item agrees. Every booking the
    // child reported as written is in the log.
    void killRepeatedly(const char* what, int times, const QString& where, int longest,
                        const std::function<void(QProcess&)>& stop, const std::function<void()>& check,
                        bool withCases) {
        const QString report = path(QStringLiteral("report.txt"));
        int interrupted = 0;
        int inconsistent = 0;
        for (int kill = 0; kill < times && !HasFatalFailure(); ++kill) {
            SCOPED_TRACE(kill);
            QProcess child;
            child.start(QStringLiteral(AMBREL_CRASH_CHILD), {where, report, QString::number(kill)});
            ASSERT_TRUE(child.waitForReadyRead(20000)) << child.readAllStandardError().toStdString();
            QThread::msleep(QRandomGenerator::global()->bounded(1, longest));
            stop(child);
            if (HasFatalFailure()) return;
            check();
            // Between the two commits the log is ahead of the item: its pending row says so.
            datastore::PendingItems::reset();
            const auto pending = rows(init::logbase, QStringLiteral("select itemid from pendingitems"));
            for (int n = 1; n <= kItems; ++n) {
                const QString item = QStringLiteral("C%1").arg(n);
                if (agrees(item)) continue;
                ++interrupted;
                EXPECT_TRUE(pending.contains(QStringList{item}))
                    << item.toStdString() << " disagrees with no pending row";
                if (!withCases) continue;
                const Meanwhile meanwhile = kMeanwhile[interrupted % std::size(kMeanwhile)];
                if (!meet(item, meanwhile)) {
                    ++inconsistent;
                    ADD_FAILURE() << item.toStdString() << " disagrees after case " << static_cast<int>(meanwhile);
                }
            }
            datastore::PendingItems::reset();
            EXPECT_TRUE(datastore::PendingItems::settle().ok());
            for (int n = 1; n <= kItems; ++n) {
                if (agrees(QStringLiteral("C%1").arg(n))) continue;
                ++inconsistent;
                ADD_FAILURE() << "C" << n << " disagrees";
            }
        }

        QFile file(report);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList reported = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QSet<QString> logged;
        for (const QStringList& row : rows(init::logbase, QStringLiteral("select dispnum from log")))
            logged.insert(row.first());
        for (const QString& booking : reported) EXPECT_TRUE(logged.contains(booking)) << booking.toStdString();
        // How many bookings a run gets through depends on the machine's load; that the runs booked does not.
        EXPECT_FALSE(reported.isEmpty());
        std::cout << what << ": " << times << ", bookings reported: " << reported.size()
                  << ", found interrupted between the databases: " << interrupted
                  << ", inconsistencies: " << inconsistent << std::endl;
    }
};

TEST_F(CrashTest, KilledAtAnyMomentTheBookingsLeaveSoundFilesAndAgreeingRecords) {
    killRepeatedly(
        "kills", kills("AMBREL_CRASH_KILLS", 100), datastore::datalocation, 150,
        [](QProcess& child) {
            ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
            ASSERT_TRUE(child.waitForFinished(20000));
            ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();
        },
        [this] { expectSoundFiles(); }, true);
}

// A database server of the test's own, on files that outlive it: killed with SIGKILL and started
// again on them.
class OwnMariaDb {
public:
    explicit OwnMariaDb(const QString& folder) : folder_(folder) {}
    ~OwnMariaDb() { stop(); }
    OwnMariaDb(const OwnMariaDb&) = delete;
    OwnMariaDb& operator=(const OwnMariaDb&) = delete;

    bool install() {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost)) return false;
        port_ = probe.serverPort();
        probe.close();
        QStringList arguments = {
            QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + folder_ + QStringLiteral("/data"),
            QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-test-db")};
        if (::geteuid() == 0) arguments.insert(1, QStringLiteral("--user=root"));
        // Tried a few times: on a loaded machine a first set-up can give up.
        for (int attempt = 0; attempt < 3; ++attempt) {
            QDir(folder_ + QStringLiteral("/data")).removeRecursively();
            QDir().mkpath(folder_ + QStringLiteral("/data"));
            QProcess setup;
            setup.setProcessChannelMode(QProcess::MergedChannels);
            setup.start(QStringLiteral("mariadb-install-db"), arguments);
            if (setup.waitForFinished(180000) && setup.exitStatus() == QProcess::NormalExit && setup.exitCode() == 0) {
                return true;
            }
            std::cerr << setup.readAll().toStdString() << std::endl;
        }
        return false;
    }
    // Started, and answering; false when it does not answer within a minute.
    bool start() {
        QStringList arguments = {QStringLiteral("--no-defaults"),
                                 QStringLiteral("--datadir=") + folder_ + QStringLiteral("/data"),
                                 QStringLiteral("--socket=") + folder_ + QStringLiteral("/sock"),
                                 QStringLiteral("--port=%1").arg(port_),
                                 QStringLiteral("--bind-address=127.0.0.1"),
                                 QStringLiteral("--lower-case-table-names=1"),
                                 QStringLiteral("--character-set-server=utf8mb4"),
                                 QStringLiteral("--skip-grant-tables"),
                                 QStringLiteral("--skip-log-bin"),
                                 QStringLiteral("--innodb-buffer-pool-size=16M"),
                                 QStringLiteral("--log-error=") + folder_ + QStringLiteral("/error.log")};
        if (::geteuid() == 0) arguments.insert(1, QStringLiteral("--user=root"));
        process_ = std::make_unique<QProcess>();
        process_->start(QStringLiteral("mariadbd"), arguments);
        if (!process_->waitForStarted(20000)) return false;
        for (int attempt = 0; attempt < 300; ++attempt) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port_);
            if (socket.waitForConnected(200)) return true;
            QThread::msleep(200);
        }
        return false;
    }
    void kill() {
        if (!process_) return;
        process_->kill();
        process_->waitForFinished(20000);
        process_.reset();
    }
    void stop() {
        if (!process_) return;
        process_->terminate();
        if (!process_->waitForFinished(20000)) kill();
        process_.reset();
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

private:
    QString folder_;
    quint16 port_ = 0;
    std::unique_ptr<QProcess> process_;
};

// The same on a MariaDB server that is killed while the child books, and started again.
class ServerCrashTest : public CrashTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("mysql/data"))));
        server_ = std::make_unique<OwnMariaDb>(path(QStringLiteral("mysql")));
        ASSERT_TRUE(server_->install());
        ASSERT_TRUE(server_->start());
        datastore::server = platform::DatabaseBackend::MySql;
        datastore::host = server_->host();
        datastore::dbusername = QStringLiteral("root");
        datastore::dbpassword = QStringLiteral("none");
        ambrel::testing::setUpDatabases();
        fill();
    }
    void TearDown() override {
        databaseutils::dropKeptConnections();
        datastore::dbg1.reset();
        server_.reset();
        CrashTest::TearDown();
    }
    std::unique_ptr<OwnMariaDb> server_;
};

TEST_F(ServerCrashTest, TheServerKilledAtAnyMomentLeavesRecordsThatAgreeOnceStartedAgain) {
    killRepeatedly(
        "server kills", kills("AMBREL_SERVER_KILLS", 5), server_->host(), 600,
        [this](QProcess& child) {
            server_->kill();
            child.kill();
            ASSERT_TRUE(child.waitForFinished(20000));
            ASSERT_TRUE(server_->start());
        },
        [] {}, false);
}

}  // namespace
