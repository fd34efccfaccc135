// A process that books is killed at random moments; whatever moment it dies, the files it leaves
// are sound and its records agree once the next booking has completed an interrupted one.
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/DataTest.h"
#include "data/Gateway.h"
#include "data/UpgradeTestSupport.h"
#include "data/booking/PendingItems.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <csignal>
#include <iostream>

namespace {

using namespace ambrel;
using ambrel::testing::execute;

constexpr int kKills = 100;
constexpr int kItems = 8;

class CrashTest : public ambrel::testing::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        ambrel::testing::setUpEmbeddedDatabases(path(QStringLiteral("data")));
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

    // The item's records agree: out means one loan to its holder, logged one more time out than
    // in; in means no loan; stock and loan make the one unit.
    bool agrees(const QString& item) {
        const QStringList state = rows(init::itemsbase,
                                       QStringLiteral("select itemfield7, itemfield12, itemfield29 from items where "
                                                      "itemfield0 = ?"),
                                       {item})
                                      .value(0);
        const auto loans =
            rows(init::logbase, QStringLiteral("select userid, units from curlist where itemid = ?"), {item});
        const auto outs =
            rows(init::logbase, QStringLiteral("select userid from log where itemid = ? and status = 'OUT'"), {item});
        const auto ins =
            rows(init::logbase, QStringLiteral("select userid from log where itemid = ? and status = 'IN'"), {item});
        const bool out = state.value(0) == u"OUT";
        const int held = loans.isEmpty() ? 0 : loans.first().value(1).toInt();
        if (state.value(2).toInt() + held != 1) return false;
        if (outs.size() - ins.size() != (out ? 1 : 0)) return false;
        if (!out) return loans.isEmpty();
        return loans.size() == 1 && loans.first().first() == state.value(1);
    }

    void expectSoundFiles() {
        for (const QString& database : {init::logbase, init::itemsbase}) {
            EXPECT_EQ(rows(database, QStringLiteral("PRAGMA integrity_check")),
                      (QList<QStringList>{{QStringLiteral("ok")}}))
                << database.toStdString();
        }
    }
};

TEST_F(CrashTest, KilledAtAnyMomentTheBookingsLeaveSoundFilesAndAgreeingRecords) {
    const QString report = path(QStringLiteral("report.txt"));
    int interrupted = 0;
    for (int kill = 0; kill < kKills && !HasFailure(); ++kill) {
        SCOPED_TRACE(kill);
        QProcess child;
        child.start(QStringLiteral(AMBREL_CRASH_CHILD), {datastore::datalocation, report, QString::number(kill)});
        ASSERT_TRUE(child.waitForReadyRead(20000)) << child.readAllStandardError().toStdString();
        QThread::msleep(QRandomGenerator::global()->bounded(1, 150));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(20000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();

        expectSoundFiles();
        // Between the two commits the log is ahead of the item: its pending row says so.
        const auto pending = rows(init::logbase, QStringLiteral("select itemid from pendingitems"));
        for (int n = 1; n <= kItems; ++n) {
            const QString item = QStringLiteral("C%1").arg(n);
            if (agrees(item)) continue;
            ++interrupted;
            EXPECT_TRUE(pending.contains(QStringList{item})) << item.toStdString() << " disagrees with no pending row";
        }
        // The next booking of a new run completes it.
        datastore::PendingItems::reset();
        datastore::PendingItems::settle();
        for (int n = 1; n <= kItems; ++n) EXPECT_TRUE(agrees(QStringLiteral("C%1").arg(n))) << n;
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
    std::cout << "kills: " << kKills << ", bookings reported: " << reported.size()
              << ", found interrupted between the databases: " << interrupted << std::endl;
}

}  // namespace
