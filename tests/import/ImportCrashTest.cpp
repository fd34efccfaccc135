// An import is killed at random moments; after each kill the databases are sound and hold whole
// batches of the file, each record whole; the next import goes on from there and counts only what
// it adds.
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/DataTest.h"
#include "data/TestDatabases.h"
#include "data/records/RecordStore.h"
#include "import/RecordImport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <iostream>

namespace ambrel::testing {
namespace {

constexpr int kKills = 24;
constexpr int kRecords = 20000;
constexpr int kBatch = 250;

class ImportCrash : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        setUpEmbeddedDatabases(path(QStringLiteral("data")));
        QByteArray file;
        for (int n = 0; n < kRecords; ++n) {
            const QByteArray id = QByteArray::number(100000 + n);
            file += "C" + id + ",desc " + id + ",make " + id + ",\"model, " + id + "\",,,,cat " + id + "\r\n";
        }
        writeFile(QStringLiteral("items.csv"), file);
    }

    // The IDs stored, in order, and whether every stored record holds all its values.
    QStringList storedIds(bool& whole) {
        QStringList ids;
        whole = true;
        databaseutils::OpenDatabase db(init::itemsbase);
        auto rows = db->select(QStringLiteral(
            "select itemfield0, itemfield1, itemfield2, itemfield3, itemfield16 from items order by itemfield0"));
        for (; rows && !rows->eof(); rows->moveNext()) {
            const QString id = rows->value(1).toString();
            const QString n = id.mid(1);
            whole = whole && rows->value(2).toString() == QStringLiteral("desc ") + n &&
                    rows->value(3).toString() == QStringLiteral("make ") + n &&
                    rows->value(4).toString() == QStringLiteral("model, ") + n &&
                    rows->value(5).toString() == QStringLiteral("cat ") + n;
            ids << id;
        }
        if (rows) rows->close();
        db.close();
        return ids;
    }

    qint64 lastReported(const QString& report) {
        QFile file(report);
        if (!file.open(QIODevice::ReadOnly)) return 0;
        const QList<QByteArray> lines = file.readAll().split('\n');
        qint64 last = 0;
        for (const QByteArray& line : lines) {
            if (!line.isEmpty()) last = line.toLongLong();
        }
        return last;
    }
};

TEST_F(ImportCrash, KilledAtAnyMomentTheItemsAreWholeBatches) {
    const QString report = path(QStringLiteral("report.txt"));
    qint64 before = 0;
    int interrupted = 0;
    for (int kill = 0; kill < kKills && !HasFailure(); ++kill) {
        SCOPED_TRACE(kill);
        QFile::remove(report);
        QProcess child;
        child.start(QStringLiteral(AMBREL_IMPORT_CRASH_CHILD),
                    {datastore::datalocation, path(QStringLiteral("items.csv")), report, QString::number(kBatch)});
        ASSERT_TRUE(child.waitForReadyRead(20000)) << child.readAllStandardError().toStdString();
        QThread::msleep(QRandomGenerator::global()->bounded(1, 400));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(20000));

        const QList<QStringList> check = [] {
            QList<QStringList> rows;
            databaseutils::OpenDatabase db(init::itemsbase);
            auto records = db->select(QStringLiteral("PRAGMA integrity_check"));
            for (; records && !records->eof(); records->moveNext()) rows << QStringList{records->value(1).toString()};
            if (records) records->close();
            db.close();
            return rows;
        }();
        EXPECT_EQ(check, (QList<QStringList>{{QStringLiteral("ok")}}));

        bool whole = false;
        const QStringList ids = storedIds(whole);
        const qint64 stored = ids.size();
        EXPECT_TRUE(whole);
        // The first records of the file, a whole number of batches of them, no fewer than the
        // run had reported written, and never fewer than the run before left.
        EXPECT_TRUE(stored % kBatch == 0 || stored == kRecords) << stored;
        EXPECT_GE(stored, lastReported(report));
        EXPECT_GE(stored, before);
        EXPECT_EQ(ids.value(int(stored) - 1), stored > 0 ? QStringLiteral("C%1").arg(100000 + stored - 1) : QString());
        EXPECT_EQ(datastore::dbcount(u"items").valueOr(-1), stored);
        if (stored < kRecords) ++interrupted;
        before = stored;
    }

    // A last run that is not killed: it counts only the records it adds.
    init::numitems = int(before);
    importstuff::ColumnMap map;
    for (int row = 0; row < 25; ++row) map.sources << QString::number(row + 1);
    const auto last =
        importstuff::dbimport2({.table = QStringLiteral("items"), .path = path(QStringLiteral("items.csv"))},
                               {.columnMap = [map] { return map; }});
    EXPECT_EQ(last.inserted, kRecords - before);
    EXPECT_EQ(last.unchanged, before);
    EXPECT_EQ(init::numitems, kRecords);
    EXPECT_EQ(datastore::dbcount(u"items").valueOr(-1), kRecords);
    std::cout << "kills: " << kKills << ", interrupted mid-file: " << interrupted << std::endl;
}

}  // namespace
}  // namespace ambrel::testing
