// Stock count files, component links and checks, the reorder check, the handheld batches and the
// import with the internet lookup, on fresh databases of each back end; each case checks the
// records that the run leaves.
#include "core/Datastore.h"
#include "core/Init.h"
#include "core/MainMod.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/booking/AnotherDesk.h"
#include "data/booking/BookingTest.h"
#include "data/booking/RunWords.h"
#include "data/records/RecordPictures.h"
#include "details/ItemLookup.h"
#include "details/LookupClient.h"
#include "import/CSVRecordSet.h"
#include "mainmod/TransactionNumber.h"
#include "platform/Application.h"
#include "platform/Pictures.h"
#include "stock/BatchImport.h"
#include "stock/BatchJournal.h"
#include "stock/BatchRun.h"
#include "stock/Components.h"
#include "stock/ScanFile.h"
#include "stock/StockCounts.h"
#include "support/FailingDevice.h"
#include "support/TestServices.h"
#include "ui/details/LookupServer.h"

#include <QColor>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <future>
#include <limits>
#include <thread>

namespace ambrel::testing {
namespace {

using namespace Qt::StringLiterals;

// Opened without the Text flag, so the CRs that end the records reach the disk as given. WriteOnly
// alone also truncates, which lets a test write the same name again with shorter contents. The
// file closes as it goes out of scope, so the whole of it is on disk before the caller has the
// path. EXPECT is used because ASSERT cannot stand in a function that returns a value.
QString writeScanFile(const QString& name, const QByteArray& bytes) {
    const QString path = platform::appPath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// A file that cannot be opened answers "<missing>", so a comparison tells it from one that is
// there and empty.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes by hand what the file reader would give. The number of fields is kept because it decides
// how a line is read: "7" has one field and can be a quantity, while "A1,2" has two and carries
// its own count. A line without a comma gets an empty second field from value(1); at(0) holds even
// for an empty line, since split then gives one empty field.
QList<stock::ScanRecord> records(const QStringList& lines) {
    QList<stock::ScanRecord> list;
    for (const QString& line : lines) {
        const QStringList fields = line.split(u',');
        list.append({.first = fields.at(0), .second = fields.value(1), .fields = int(fields.size())});
    }
    return list;
}

TEST(CountFileTest, QuantityAndContinuationLinesMakeTheCount) {
    struct Case {
        const char* name;
        QStringList lines;
        QList<stock::CountEntry> entries;
    };
    // A second quantity line is taken as more digits: 1 then 2 is 1 * 10 + 2 = 12, and 5 then 250
    // is 5 * 10 + 250 = 300. Straight after an ID, 150 is an ID itself, though 250 is taken as
    // digits once a quantity has begun. A "del" after an ID empties its count, while one at the
    // start takes the line after it away. Digits past what qint64 holds stop at its limits instead
    // of wrapping round.
    const Case cases[] = {
        {"count field", {u"A1001,3"_s}, {{u"A1001"_s, 3}}},
        {"count field 0 counts 1", {u"A1001,0"_s}, {{u"A1001"_s, 1}}},
        {"negative count", {u"A1001,-2"_s}, {{u"A1001"_s, -2}}},
        {"no count", {u"A1001"_s, u"A1002"_s}, {{u"A1001"_s, 1}, {u"A1002"_s, 1}}},
        {"quantity line", {u"A1001"_s, u"7"_s, u"A1002"_s}, {{u"A1001"_s, 7}, {u"A1002"_s, 1}}},
        {"continuation", {u"A1001"_s, u"1"_s, u"2"_s, u"A1002"_s}, {{u"A1001"_s, 12}, {u"A1002"_s, 1}}},
        {"del restarts", {u"A1001"_s, u"5"_s, u"del"_s, u"3"_s}, {{u"A1001"_s, 3}}},
        {"del right after", {u"A1001"_s, u"del"_s}, {{u"A1001"_s, 0}}},
        {"5 then 250", {u"A1001"_s, u"5"_s, u"250"_s}, {{u"A1001"_s, 300}}},
        {"150 is an ID", {u"A1001"_s, u"150"_s}, {{u"A1001"_s, 1}, {u"150"_s, 1}}},
        {"del pair", {u"del"_s, u"A1001"_s, u"A1002"_s}, {{u"A1002"_s, 1}}},
        {"empty line keeps its place", {QString(), u"5"_s, u"A1001"_s}, {{QString(), 5}, {u"A1001"_s, 1}}},
        {"short number after a count field is an ID", {u"A1,2"_s, u"7"_s}, {{u"A1"_s, 2}, {u"7"_s, 1}}},
        {"more continuation digits than a count holds",
         QStringList{u"A1001"_s, u"9"_s} + QStringList(20, u"9"_s),
         {{u"A1001"_s, std::numeric_limits<qint64>::max()}}},
        {"as many below nothing",
         QStringList{u"A1001"_s, u"-9"_s} + QStringList(20, u"9"_s),
         {{u"A1001"_s, std::numeric_limits<qint64>::min()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lists compare in order, so the entries must also come in the order of the scans.
        EXPECT_EQ(stock::countEntries(records(c.lines)), c.entries);
    }
}

// A result line as the stock routines write it, read back by the comma-separated reader.
TEST(CountFileTest, AResultLineReadsBackFieldForField) {
    // The values hold the characters that could break a record apart: the comma between fields,
    // the quote that encloses them and the CR that ends a line. The empty field in the last line
    // must come back as a field and not vanish.
    const QStringList lines[] = {
        {u"A1001"_s, u"3"_s, u"Missing"_s},
        {u"a,b"_s, u"say \"hi\""_s, u"two\rlines"_s},
        // An ID that begins with U+FEFF is not the file's byte-order mark.
        {u"\uFEFF1A0A"_s, QString(), u"Missing"_s},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(u"result.txt"_s);
    for (const QStringList& fields : lines) {
        SCOPED_TRACE(fields.join(u'|').toStdString());
        QStringList written;
        for (const QString& field : fields) written << stock::resultField(field);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((written.join(u',') + u'\r').toUtf8());
        // Closed before the reader opens the same path; until then the bytes may still sit in the
        // QFile's buffer.
        file.close();
        importstuff::CSVRecordSet reader(path);
        QStringList read;
        // Fields are numbered from one here, so the loop runs up to and including fieldCount(). A
        // field split in two, or two run together, shows as a list of another length.
        for (int i = 1; i <= reader.fieldCount(); ++i) read << reader.idxField(i)->stringValue();
        EXPECT_EQ(read, fields);
    }
}

// Runs on the databases that BookingTest prepares for the back end given as the test's parameter.
// GoogleTest builds a new fixture for each test, so hooks set in one test are gone in the next.
class StockTest : public BookingTest {
protected:
    // Stock is kept in itemfield29. For an ID that has no row the answer is "<no item>", which
    // differs from the empty text of a row without a stock.
    QString units(const QString& item) { return itemColumn(item, u"itemfield29"_s); }
    // Left empty, the hooks ask for no cancel and show no progress; a test fills in those it
    // needs.
    stock::RunHooks hooks_;
};

TEST_P(StockTest, CountsAddAndRemoveUnitsAndMakeNewItems) {
    addItem(u"A1001"_s, u"IN"_s, u"4"_s);
    addItem(u"A1002"_s, u"IN"_s, QString());
    const QString path = writeScanFile(u"counts.txt"_s, "A1001,3\rNEW1\r5\rA1002\nNEW1\rNEW2\r");
    const auto added = stock::applyCounts(path, stock::CountDirection::Add, hooks_);
    ASSERT_TRUE(added) << added.reason().toStdString();
    // Read as if a CR followed the single one at the end: an empty last record, handled as one.
    EXPECT_EQ(added->handled, 6);
    // NEW1 counts once as a new item though it is scanned twice: its second scan finds the row
    // that the first one made.
    EXPECT_EQ(added->newItems, 2);
    EXPECT_EQ(units(u"A1001"_s), u"7"_s);
    // The M stands on a row that was on file and that a count changed. NEW2, which the run created
    // and did not touch again, must not have it.
    EXPECT_EQ(itemColumn(u"A1001"_s, u"itemfield30"_s), u"M"_s);
    EXPECT_EQ(units(u"A1002"_s), u"1"_s);
    // Created with the first count, the second added to it.
    EXPECT_EQ(units(u"NEW1"_s), u"6"_s);
    EXPECT_EQ(itemColumn(u"NEW1"_s, u"itemfield7"_s), u"NEW"_s);
    EXPECT_EQ(units(u"NEW2"_s), u"1"_s);
    EXPECT_NE(itemColumn(u"NEW2"_s, u"itemfield30"_s), u"M"_s);
    // The file is left as the operator wrote it.
    EXPECT_EQ(fileBytes(path), QByteArray("A1001,3\rNEW1\r5\rA1002\nNEW1\rNEW2\r"));

    // Removing takes the stock below nothing: 7 - 10 = -3. GONE is not on file, and taking one
    // away leaves it a row with 0, not -1.
    const QString removing = writeScanFile(u"remove.txt"_s, "A1001,10\rGONE\r\r");
    ASSERT_TRUE(stock::applyCounts(removing, stock::CountDirection::Remove, hooks_));
    EXPECT_EQ(units(u"A1001"_s), u"-3"_s);
    EXPECT_EQ(units(u"GONE"_s), u"0"_s);
    EXPECT_EQ(fileBytes(removing), QByteArray("A1001,10\rGONE\r\r"));

    // A file that is not there is told by its code, so a caller can tell it from a count that
    // failed on the way.
    EXPECT_EQ(stock::applyCounts(platform::appPath(u"none.txt"_s), stock::CountDirection::Add, hooks_).code(),
              platform::Code::NotFound);
}

// A count whose locked read of the item is refused (another desk holds the row past the lock wait)
// says so, and makes no new item of the one on file.
TEST_P(StockTest, ACountRefusedByAnotherDesksLockSaysSo) {
    addItem(u"A1"_s, u"IN"_s, u"4"_s);
    // The other desk must lock the same table that the count reads: the file of the items for the
    // embedded back end, the database's name for a server.
    const QString items = backend() == Backend::Embedded ? init::itemsbase : serverDatabase(Role::Items);
    const QString path = writeScanFile(u"counts.txt"_s, "A1,3\r");
    // Declared outside the block so that it outlives the other desk, and begun as a failure so
    // that a count that was not run cannot pass for a good one.
    platform::Result<stock::CountReport> report = platform::Status::failure(u"not run"_s);
    {
        // Held until the count has answered, longer than its lock wait and every further try that
        // the rule of tries allows together, so that no try can find the row free.
        AnotherDesk other(backend(), items, u"A1"_s, std::chrono::seconds(30));
        // Without this wait the count could reach the row before the other desk has it, and would
        // then succeed. ASSERT leaves the test at once when the lock was not taken, and the
        // message is the reason.
        ASSERT_EQ(other.waitUntilHeld(), QString());
        report = stock::applyCounts(path, stock::CountDirection::Add, hooks_);
    }
    // The run as a whole succeeds. A refused item is told in the report's failures, so both have
    // to be looked at to know whether everything was written.
    ASSERT_TRUE(report) << report.reason().toStdString();
    // The back end's own words for the lock: a wait that ran out, a file in use.
    const QString lock = backend() == Backend::Embedded ? u"database is locked"_s : u"Lock wait timeout exceeded"_s;
    ASSERT_EQ(report->failures.size(), 1) << report->failures.join(u'|').toStdString();
    EXPECT_TRUE(report->failures.first().startsWith(u"A1"_s));
    EXPECT_TRUE(report->failures.first().contains(lock)) << report->failures.first().toStdString();
    // A refused read must not be taken for an ID that is not on file, or the run would try to
    // create A1 a second time.
    EXPECT_EQ(report->newItems, 0);
    EXPECT_EQ(units(u"A1"_s), u"4"_s);
    EXPECT_EQ(itemColumn(u"A1"_s, u"itemfield7"_s), u"IN"_s);
}

// Another desk on the database server that holds the item's row with rows of its own written in the
// table of the runs' entries, and once a stock write waits for that row asks for every entry, the
// write's own among them: the server breaks the deadlock by rolling back the write, which has
// written less.
class DeadlockingDesk {
public:
    // The thread is started in the constructor's body, when the members, the future among them,
    // are already in place. The promise moves into the lambda, which has to be mutable because
    // set_value changes it.
    DeadlockingDesk(const QString& database, const QString& itemId) {
        thread_ = std::thread([this, database, itemId, held = std::move(held_)]() mutable {
            const QString name = u"deadlocking-desk"_s;
            {
                // The connection is made, used and closed inside this thread, as Qt asks of its
                // SQL connections. It is a MySql one even when the test's own back end is Odbc.
                // The block around it ends the handles before removeDatabase below.
                QSqlDatabase db = anotherDesksConnection(Backend::MySql, database, name);
                QSqlQuery query(db);
                // Gives an empty text for success, else the statement with the server's words, so
                // that one text carries the state through the steps: each later step is taken
                // while it is still empty.
                const auto run = [&](const QString& statement) {
                    return query.exec(statement) ? QString() : statement + u": "_s + query.lastError().text();
                };
                QString failed = db.open() ? run(u"start transaction"_s) : db.lastError().text();
                // Twenty rows make this transaction the heavier of the two. The server gives up
                // the one that has changed fewer rows, and a count or kit check of a single item
                // has written far less. With too few rows here this desk could be the one rolled
                // back.
                for (int n = 0; n < 20 && failed.isEmpty(); ++n) {
                    failed =
                        run(u"insert into stockentries (mark, run, place) values ('other desk %1', 'other', "
                            "'%1')"_s.arg(n));
                }
                if (failed.isEmpty()) {
                    // Locks the item's row until the rollback. It comes after the inserts, so that
                    // once the desk reports itself ready it already has both the weight and the
                    // row.
                    query.prepare(u"select * from items where itemfield0 = ? for update"_s);
                    query.addBindValue(itemId);
                    if (!query.exec()) failed = query.lastError().text();
                }
                // Set on failure too, so that waitUntilHeld() returns the reason; if the thread
                // ended without setting it, get() would throw a broken promise instead.
                held.set_value(failed);
                if (failed.isEmpty()) {
                    // Until the write, its entry written, waits for the item's row.
                    const QString waiting =
                        u"select count(*) from information_schema.processlist where db = database() and info like "
                        "'select itemfield29 from items%'"_s;
                    // Looks up to 200 times, 50 ms apart, so for at least ten seconds. Asking for
                    // the entries before the write waits would close no circle: this desk could
                    // get them at once, and no deadlock would come about.
                    bool waits = false;
                    for (int tries = 0; tries < 200 && !waits; ++tries) {
                        waits = query.exec(waiting) && query.next() && query.value(0).toInt() > 0;
                        if (!waits) QThread::msleep(50);
                    }
                    failed = waits ? QString() : u"the write never waited for the item"_s;
                }
                // Closes the circle: the write waits for the item's row held here, and this read
                // waits for the entry the write has not committed. When the server rolls the write
                // back, the read goes through; when it picks this desk, exec fails and the outcome
                // says so.
                if (failed.isEmpty() && !query.exec(u"select mark from stockentries for update"_s)) {
                    failed = u"this desk was rolled back: "_s + query.lastError().text();
                }
                // Takes the twenty rows back out of the table and frees the item's row, so that
                // the write can be made again. It runs whatever went before.
                query.exec(u"rollback"_s);
                // An empty query lets go of the connection's results before the connection is
                // closed.
                query = QSqlQuery();
                db.close();
                // Written here by the thread and read in outcome() after the join, which orders
                // the two; no lock is needed.
                outcome_ = failed;
            }
            // Outside the block on purpose: Qt warns of a connection still in use when a
            // QSqlDatabase or QSqlQuery of that name is alive.
            QSqlDatabase::removeDatabase(name);
        });
    }
    // Joins when outcome() was not reached, as when an ASSERT left the test early. Destroying a
    // thread that is still joinable would end the whole program.
    ~DeadlockingDesk() {
        if (thread_.joinable()) thread_.join();
    }
    // The thread writes through this object's address, so the object can be neither copied nor
    // assigned.
    DeadlockingDesk(const DeadlockingDesk&) = delete;
    DeadlockingDesk& operator=(const DeadlockingDesk&) = delete;

    // Empty once the marks are held, else why they are not.
    QString waitUntilHeld() { return holding_.get(); }
    // Empty when the server rolled the other write back and this desk got its row, else what went
    // otherwise.
    QString outcome() {
        // May be called once: a second join on the same thread throws. It returns when the desk
        // has rolled back and closed its connection, so the stock read afterwards is free of its
        // locks.
        thread_.join();
        return outcome_;
    }

private:
    std::promise<QString> held_;
    // The future has to be taken before the constructor's body moves held_ away. Members are
    // initialised in the order they are declared, so this one must stay below held_.
    std::future<QString> holding_ = held_.get_future();
    std::thread thread_;
    QString outcome_;
};

// A count or a kit check that the server chose to roll back to break a deadlock with another desk
// is written again from its start, once, and the operator hears nothing of it.
TEST_P(StockTest, AStockWriteRolledBackToBreakADeadlockIsWrittenAgainOnce) {
    if (backend() == Backend::Embedded) GTEST_SKIP() << "the embedded files lock whole, and never deadlock";
    struct Case {
        const char* name;
        const char* item;
        std::function<QStringList()> run;
        const char* after;
    };
    // The stock afterwards shows that the write counted once: A1 goes from 4 to 4 + 3 = 7, where
    // writing it twice would leave 10. The kit K1 is opened and closed without its part P1, so one
    // P1 is missing and 4 - 1 = 3 is left; twice would leave 2.
    const Case cases[] = {
        {"Add Item Counts", "A1",
         [] {
             const auto report =
                 stock::applyCounts(writeScanFile(u"counts.txt"_s, "A1,3\r"), stock::CountDirection::Add, {});
             return report ? report->failures : QStringList{report.reason()};
         },
         "7"},
        {"the counted kit check", "P1",
         [] {
             const auto report =
                 stock::checkComponents(writeScanFile(u"kit.txt"_s, "K1\rK1\r"), stock::CheckKind::Counted, {});
             return report ? report->failures : QStringList{report.reason()};
         },
         "3"},
    };
    addItem(u"A1"_s, u"IN"_s, u"4"_s);
    addItem(u"K1"_s);
    addItem(u"P1"_s, u"IN"_s, u"4"_s);
    // Links P1 to the kit K1 directly in the table, so that the kit check has a part to miss.
    execute(init::logbase, u"insert into complist (masteritemid, itemid, itename) values ('K1', 'P1', 'Pin')"_s);
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        const QString item = QString::fromLatin1(one.item);
        DeadlockingDesk other(serverDatabase(Role::Items), item);
        ASSERT_EQ(other.waitUntilHeld(), QString());
        // An empty list means that neither the run nor one of its items failed, although the
        // server did roll the first write back; the outcome below proves that it did.
        EXPECT_EQ(one.run(), QStringList());
        EXPECT_EQ(other.outcome(), QString());
        EXPECT_EQ(units(item), QString::fromLatin1(one.after));
    }
}

// A count stopped by the operator keeps what it wrote; the same file run again writes the rest.
TEST_P(StockTest, CountsStopWhenTheOperatorHoldsControl) {
    // The IDs run from C1000 to C1119, each counted 2, so the number of an ID tells its place in
    // the file.
    QByteArray lines;
    for (int i = 0; i < 120; ++i) lines += "C" + QByteArray::number(1000 + i) + ",2\r";
    int asked = 0;
    // Says yes at the 60th question. C1059, the 60th record, is written and C1060 is not, so the
    // question is put after a record is written and nothing is left half done.
    hooks_.cancelRequested = [&] { return ++asked == 60; };
    QStringList shown;
    hooks_.progress = [&](const QString& text) { shown << text; };
    const auto report = stock::applyCounts(writeScanFile(u"c.txt"_s, lines), stock::CountDirection::Add, hooks_);
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->cancelled);
    EXPECT_EQ(report->handled, 60);
    EXPECT_EQ(units(u"C1059"_s), u"2"_s);
    EXPECT_EQ(units(u"C1060"_s), u"<no item>"_s);
    // The run tells its progress at item 50 and stops at 60, so one text is shown.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), u"Quantity Updating In Progress...\rNow importing item 50"_s);

    // The same file again: the run that was stopped is taken up, and only what it did not write is
    // counted.
    hooks_.cancelRequested = {};
    const auto again = stock::applyCounts(platform::appPath(u"c.txt"_s), stock::CountDirection::Add, hooks_);
    ASSERT_TRUE(again);
    // A run that takes up an earlier one still succeeds, and says so in the messages of its
    // status, with the 60 records already written.
    EXPECT_EQ(again.status().messages(),
              QStringList{ambrel::testing::takenUpWords(u"c.txt"_s, folder_.path(), now_, 60)});
    // Still 2, where counting the whole file again would make it 4. C1060 and C1119 have their 2
    // from this second run.
    EXPECT_EQ(units(u"C1059"_s), u"2"_s);
    EXPECT_EQ(units(u"C1060"_s), u"2"_s);
    EXPECT_EQ(units(u"C1119"_s), u"2"_s);
}

TEST_P(StockTest, ComponentsAreLinkedCheckedAndCounted) {
    // The names carry a comma and quotes to try the quoting of the result lines, B has an empty
    // stock to be counted down from, and the ID 12 is part of the scanned 112.
    execute(init::itemsbase,
            u"insert into items (itemfield0, itemfield1, itemfield2, itemfield29) values "
            "('M', 'Kit', 'Acme', '1'), ('A', 'Saw, big', 'Acme', '5'), ('B', 'Bit', 'Acme', ''), "
            "('12', 'Pin', 'X \"Y\"', '2')"_s);
    // Besides the status, the answer names the input that is wrong: User for the master's ID, Item
    // for the part's, None when neither field is at fault by itself, as with an item put into
    // itself.
    EXPECT_EQ(stock::attachComponent(u"X"_s, u"A"_s, false).about, datastore::BookingInput::User);
    EXPECT_EQ(stock::attachComponent(u"M"_s, u"Z"_s, false).about, datastore::BookingInput::Item);
    const auto itself = stock::attachComponent(u"M"_s, u"M"_s, false);
    EXPECT_EQ(itself.status.reason(), u"You cannot insert an item into itself"_s);
    EXPECT_EQ(itself.about, datastore::BookingInput::None);
    // B is linked twice and both links succeed; each makes a row of its own, so the kit needs two
    // of B.
    for (const QString& part : {u"A"_s, u"B"_s, u"B"_s, u"12"_s})
        EXPECT_TRUE(stock::attachComponent(u"M"_s, part, false).ok());
    // The link keeps the part's text as it was when linked: its first two fields joined by a
    // comma, here "Saw, big" and "Acme".
    EXPECT_EQ(rows(init::logbase, u"select itename from complist where itemid = 'A'"_s),
              QList<QStringList>{{u"Saw, big,Acme"_s}});

    // Plain: whole IDs compared, extras listed; the closing line ends a group.
    const QString scans = writeScanFile(u"autoimport.txt"_s, "M\rA\r112\rB\rM\r\rX\rA\r");
    // M's group ends with the second M: 12 was not scanned, and 112 is an extra although it
    // contains 12. The blank line after the group is passed over. X is not on file, so it is
    // reported as missing and its A is an extra; the last "X,,Extra" is the empty record that is
    // read at the file's end.
    const auto plain = stock::checkComponents(scans, stock::CheckKind::Plain, hooks_);
    ASSERT_TRUE(plain) << plain.reason().toStdString();
    EXPECT_EQ(plain->lines, u"M,12,Missing\rM,112,Extra\rX,,Master Missing\rX,A,Extra\rX,,Extra\r"_s);
    EXPECT_EQ(QString::fromUtf8(fileBytes(platform::appPath(stock::kComponentResults))), plain->lines);

    // Counted: B is linked twice and scanned once; each missing part leaves one unit.
    const QString counted = writeScanFile(u"autoimport.txt"_s, "M\rA\rB\rM\rM\r12\rA\rB\rB\rM\r\r");
    // The first group lacks one B and the 12, so B goes from empty to -1 and 12 from 2 to 1. The
    // second group has both B's, the 12 and the A and is complete, which changes no stock. A was
    // found both times and keeps its 5.
    const auto found = stock::checkComponents(counted, stock::CheckKind::Counted, hooks_);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->lines, u"M,B,1,\"Bit,Acme\",Missing\rM,12,1,\"Pin,X \"\"Y\"\"\",Missing\rM,,0,Complete\r"_s);
    EXPECT_EQ(units(u"B"_s), u"-1"_s);
    EXPECT_EQ(units(u"12"_s), u"1"_s);
    EXPECT_EQ(units(u"A"_s), u"5"_s);

    // Unlinking takes every row of the pair; a scan list of blank lines writes nothing.
    EXPECT_TRUE(stock::attachComponent(u"M"_s, u"B"_s, true).ok());
    EXPECT_EQ(rows(init::logbase, u"select count(*) from complist where itemid = 'B'"_s).first().first(), u"0"_s);
    // The results of the checks above are still on disk; they must go first, or the last line
    // could not show that the blank list wrote no file.
    QFile::remove(platform::appPath(stock::kComponentResults));
    const auto blank =
        stock::checkComponents(writeScanFile(u"autoimport.txt"_s, "\r\r\r"), stock::CheckKind::Plain, hooks_);
    ASSERT_TRUE(blank);
    EXPECT_TRUE(blank->lines.isEmpty());
    EXPECT_FALSE(QFile::exists(platform::appPath(stock::kComponentResults)));
}

TEST_P(StockTest, ReorderLevelsCompareNumbers) {
    struct Case {
        const char* name;
        QVariant level;
        QVariant stock;
        bool listed;
    };
    // The first two cases go wrong when the values are compared as text, where "10" comes before
    // "5". An item at its level is listed, 2.5 equals 2.50, and a missing stock counts as 0. A
    // missing or blank level lists nothing, even at a stock of -1.
    const Case cases[] = {
        {"5 in stock, level 10", u"10"_s, u"5"_s, true},
        {"10 in stock, level 5", u"5"_s, u"10"_s, false},
        {"at the level", u"7"_s, u"7"_s, true},
        {"decimals", u"2.5"_s, u"2.50"_s, true},
        {"negative stock", u"0"_s, u"-3"_s, true},
        {"empty stock counts 0", u"1"_s, QString(), true},
        {"NULL stock counts 0", u"1"_s, QVariant(), true},
        {"no level", QString(), u"0"_s, false},
        {"NULL level", QVariant(), u"0"_s, false},
        {"blank level", u"  "_s, u"-1"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The question is whether there is one such item in the whole table, so a row left from
        // the case before would answer for this one.
        execute(init::itemsbase, u"delete from items"_s);
        execute(init::itemsbase, u"insert into items (itemfield0, itemfield15, itemfield29) values ('R1', ?, ?)"_s,
                {c.level, c.stock});
        const auto any = stock::itemsAtReorderLevel();
        // The result holds a bool of its own: testing the result tells whether the query ran, and
        // *any tells whether an item was found.
        ASSERT_TRUE(any) << any.reason().toStdString();
        EXPECT_EQ(*any, c.listed);
    }
}

// Adds what a batch needs from its caller: answers to the booking questions and an end for each
// user's batch. The ends are noted in ends_ as "user@number", in the order they come.
class BatchTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        // These two lists belong to the program and not to the fixture, so they would carry
        // unknown IDs from one test into the next.
        mainmod::noitem.clear();
        mainmod::nouser.clear();
        // A journal that is still there could make a run take its first lines as booked already.
        QFile::remove(stock::BatchJournal::path());
        steps_.decisions = {.extendLoan = [](const platform::Question&) { return false; },
                            .takeFromHolder = [](const platform::Question&) { return true; },
                            .reserveBehindOthers = [](const platform::Question&) { return false; }};
        // Does what the caller has to do at the end of a batch: it moves the despatch number on,
        // so that the next user's bookings get a new one. The number handed over must still be the
        // current one, so the check comes before the advance.
        steps_.endBatch = [this](const QString& user, const QString& number) {
            EXPECT_EQ(number,
                      init::prefsdictionary.text(u"dispnumpre"_s) + init::prefsdictionary.text(u"dispnumbody"_s));
            ends_ << user + u'@' + number;
            std::ignore = mainmod::advanceTransactionNumber();
        };
    }
    // One entry for each log row of the item, so a second booking would show as a second number.
    QStringList dispnums(const QString& item) {
        QStringList list;
        for (const QStringList& row : rows(init::logbase, u"select dispnum from log where itemid = ?"_s, {item})) {
            list << row.first();
        }
        return list;
    }
    stock::BatchSteps steps_;
    QStringList ends_;
};

TEST_P(BatchTest, BookOutGroupsOneDespatchBatchPerUser) {
    addUser(u"U1"_s);
    addUser(u"U2"_s);
    for (const QString& id : {u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s, u"A5"_s}) addItem(id);
    setting(u"dispnumbody"_s, u"7"_s);
    // The "del" takes back A2 and the "ret" turns A3 into a return; the blank line is passed over
    // and NOPE is not on file. After "****" the next line is a user: U2 gets A4, then U9, who is
    // unknown, gets A5.
    const QStringList lines{u"A1"_s,   u"A2"_s, u"del"_s, u"A3"_s,   u"ret"_s, u"   "_s, u"NOPE"_s,
                            u"****"_s, u"U2"_s, u"A4"_s,  u"****"_s, u"U9"_s,  u"A5"_s};
    const stock::BatchReport report = stock::runBatchBooking(lines, {.bookOut = true, .firstUser = u"U1"_s}, steps_);
    EXPECT_FALSE(report.stopped());
    EXPECT_EQ(logOf(u"A1"_s), QStringList{u"OUT 1 U1"_s});
    EXPECT_EQ(logOf(u"A2"_s), QStringList());
    // "ret" books the item in: it was in already, which is a refusal told at the end.
    EXPECT_EQ(logOf(u"A3"_s), QStringList());
    ASSERT_EQ(report.refusals.size(), 1);
    // Lines count from one, and the refusal carries the line of A3 itself, the fourth, not that of
    // the "ret" below it.
    EXPECT_EQ(report.refusals.first().line, 4);
    EXPECT_EQ(logOf(u"A4"_s), QStringList{u"OUT 1 U2"_s});
    // The loan of an unknown user is booked under 0000, while the end of the batch still gets the
    // ID as scanned, U9.
    EXPECT_EQ(loansOf(u"A5"_s), QStringList{u"0000 1"_s});
    // The three users' batches start at the 7 set above and take 7, 8 and 9, because endBatch
    // moves the number on after each.
    EXPECT_EQ(dispnums(u"A1"_s), QStringList{u"7"_s});
    EXPECT_EQ(dispnums(u"A4"_s), QStringList{u"8"_s});
    EXPECT_EQ(dispnums(u"A5"_s), QStringList{u"9"_s});
    EXPECT_EQ(ends_, (QStringList{u"U1@7"_s, u"U2@8"_s, u"U9@9"_s}));
    EXPECT_EQ(report.unknownUsers, QStringList{u"U9"_s});
    EXPECT_EQ(report.unknownItems, QStringList{u"NOPE"_s});
    // A batch that came to its end removes its journal, so the same lines can be booked again on
    // purpose.
    EXPECT_FALSE(QFile::exists(stock::BatchJournal::path()));
}

// A book-in batch of a stock item with Book Multiples ticked, its lines without a user as the
// reader window sends them: each line brings a unit back from the loan that holds the item, whatever
// its status says, in that customer's name; of several customers the operator is asked whose, and
// the batch goes on with that loan while it lasts; past what is held a line is refused naming what
// the loan held. A customer who still holds units keeps the item out.
TEST_P(BatchTest, ABookInBatchWithoutAUserTakesBackWhatTheCustomersHold) {
    // The defaults describe the usual start, E4 out to C1 and one line in the batch; a case names
    // just what differs.
    struct Case {
        const char* name;
        QString status = u"OUT"_s;  // E4's, with its holder, before the batch
        QString holder = u"C1"_s;
        QStringList held;  // the loans before, "user units"
        int lines = 1;
        std::vector<bool> answers;  // whose loan: Yes or No, each holder in turn
        QStringList asked;          // the holders asked about
        QStringList booked;         // the IN rows' "userid|username"
        QStringList refused;        // "line: text"
        QStringList loans;          // afterwards
        QString after;              // E4's "status|holder|stock" afterwards
    };
    const QString bob = u"Mr Bob Khan"_s;
    const QString ann = u"Ms Ann Lee"_s;
    const QString fromBob = u"C1|"_s + bob;
    const QString fromAnn = u"C2|"_s + ann;
    // The stock begins at 5 and grows by one for each unit brought back: three returned make 8,
    // two make 7. In the fourth case Mr Bob Khan is declined and Ms Ann Lee chosen for the first
    // line; her one unit is then back, so the next two lines take his without a question. The
    // questions come in the order C1, C2, though E4 names C2 as its holder.
    const std::vector<Case> cases = {
        {.name = "held 3 by one customer, four lines",
         .held = {u"C1 3"_s},
         .lines = 4,
         .booked = {fromBob, fromBob, fromBob},
         .refused = {u"4: Mr Bob Khan holds only 3 of E4, not 4."_s},
         .after = u"IN||8"_s},
        {.name = "made IN by another customer's return",
         .status = u"IN"_s,
         .holder = QString(),
         .held = {u"C1 2"_s},
         .lines = 2,
         .booked = {fromBob, fromBob},
         .after = u"IN||7"_s},
        {.name = "part of the loan back: the customer keeps the item out",
         .held = {u"C1 3"_s},
         .lines = 2,
         .booked = {fromBob, fromBob},
         .loans = {u"C1 1"_s},
         .after = u"OUT|C1|7"_s},
        {.name = "held by two: asked whose, then the other's loan, the only one left",
         .holder = u"C2"_s,
         .held = {u"C1 2"_s, u"C2 1"_s},
         .lines = 3,
         .answers = {false, true},
         .asked = {bob, ann},
         .booked = {fromAnn, fromBob, fromBob},
         .after = u"IN||8"_s},
        {.name = "held by two, the first chosen: the batch goes on with that loan",
         .holder = u"C2"_s,
         .held = {u"C1 2"_s, u"C2 1"_s},
         .lines = 2,
         .answers = {true},
         .asked = {bob},
         .booked = {fromBob, fromBob},
         .loans = {u"C2 1"_s},
         .after = u"OUT|C2|7"_s},
        {.name = "held by two, taken from neither",
         .holder = u"C2"_s,
         .held = {u"C1 1"_s, u"C2 1"_s},
         .answers = {false, false},
         .asked = {bob, ann},
         .refused = {u"1: Item was booked out to Mr Bob Khan and Ms Ann Lee."_s},
         .loans = {u"C1 1"_s, u"C2 1"_s},
         .after = u"OUT|C2|5"_s},
    };
    addUser(u"C1"_s, u"Mr"_s, u"Bob"_s, u"Khan"_s);
    addUser(u"C2"_s, u"Ms"_s, u"Ann"_s, u"Lee"_s);
    setting(u"batchmode"_s, true);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The cases share one set of databases, so the log, the loans and the item are made anew
        // for each.
        execute(init::logbase, u"delete from log"_s);
        execute(init::logbase, u"delete from curlist"_s);
        execute(init::itemsbase, u"delete from items"_s);
        addItem(u"E4"_s, row.status, u"5"_s);
        execute(init::itemsbase, u"update items set itemfield12 = ?"_s, {row.holder});
        for (const QString& loan : row.held) {
            execute(init::logbase, u"insert into curlist (itemid, userid, units) values ('E4', ?, ?)"_s,
                    {loan.section(u' ', 0, 0), loan.section(u' ', 1).toInt()});
        }
        QStringList asked;
        std::vector<bool> answers = row.answers;
        // Set again for each case because it holds references to this round's lists. It keeps just
        // the holder's name from the question, the text between the two fixed phrases.
        steps_.decisions.whoseLoan = [&](const platform::Question& question) {
            asked << question.text.section(u"Item was booked out to "_s, 1).section(u".\r"_s, 0, 0);
            EXPECT_TRUE(question.text.endsWith(u".\rBook it in from this user?"_s)) << question.text.toStdString();
            // A question beyond the prepared answers gets No, and the longer list in asked then
            // fails the check below.
            const bool yes = !answers.empty() && answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            return yes;
        };

        // The user 0000 stands for a line without a user; the customer has to come from the loans.
        const stock::BatchReport report =
            stock::runBatchBooking(QStringList(row.lines, u"E4"_s), {.bookOut = false, .firstUser = u"0000"_s}, steps_);
        EXPECT_FALSE(report.stopped()) << report.failure.reason().toStdString();
        EXPECT_EQ(asked, row.asked);
        QStringList booked;
        for (const QStringList& found :
             rows(init::logbase, u"select userid, username from log where status = 'IN' order by seconds"_s)) {
            booked << found.join(u'|');
        }
        EXPECT_EQ(booked, row.booked);
        QStringList refused;
        for (const stock::BatchRefusal& refusal : report.refusals) {
            EXPECT_EQ(refusal.id, u"E4"_s);
            refused << QString::number(refusal.line) + u": "_s + refusal.text;
        }
        EXPECT_EQ(refused, row.refused);
        EXPECT_EQ(loansOf(u"E4"_s), row.loans);
        // value(0) gives an empty row when the item is gone, so the comparison fails with its text
        // instead of stopping the program.
        EXPECT_EQ(
            rows(init::itemsbase, u"select itemfield7, itemfield12, itemfield29 from items"_s).value(0).join(u'|'),
            row.after);
    }
}

TEST_P(BatchTest, ARunAfterAFailureBooksOnlyWhatIsLeft) {
    addUser(u"U1"_s);
    for (const QString& id : {u"B1"_s, u"B2"_s, u"B3"_s}) addItem(id);
    int calls = 0;
    // The log table goes away before the second booking, and comes back for the next run.
    steps_.decisions.userLine = [&](const QString&) {
        // The user's line is asked for once a booking, so the second call comes just before B2 is
        // written. With the log table renamed B2 fails, while B1 is booked and noted in the
        // journal.
        if (++calls == 2) execute(init::logbase, u"alter table log rename to logaway"_s);
        return u"Tom Reed"_s;
    };
    const QStringList lines{u"B1"_s, u"B2"_s, u"B3"_s};
    const stock::BatchOptions options{.bookOut = true, .firstUser = u"U1"_s};
    const stock::BatchReport first = stock::runBatchBooking(lines, options, steps_);
    EXPECT_EQ(first.failedLine, 2);
    EXPECT_EQ(first.booked, 1);
    EXPECT_FALSE(first.failure.reason().isEmpty());
    // The table comes back with B1's row in it, as after a fault that has passed.
    execute(init::logbase, u"alter table logaway rename to log"_s);

    // The same lines and the same options make it the same batch for the journal. B1 is found
    // there and passed over, which leaves 2 of 3 to book.
    const stock::BatchReport second = stock::runBatchBooking(lines, options, steps_);
    EXPECT_FALSE(second.stopped()) << second.failure.reason().toStdString();
    EXPECT_EQ(second.alreadyBooked, 1);
    EXPECT_EQ(second.booked, 2);
    // A single OUT row each: B1 was not booked twice, and B2's failed try left no row behind.
    for (const QString& id : lines) EXPECT_EQ(logOf(id), QStringList{u"OUT 1 U1"_s}) << id.toStdString();
    // The stopped run does not end its batch; the one that finishes the lines does.
    EXPECT_EQ(ends_.size(), 1);
    EXPECT_FALSE(QFile::exists(stock::BatchJournal::path()));
}

TEST_P(BatchTest, AJournalThatCannotBeWrittenIsSaidBeforeTheFirstBookingAndTheCallerChooses) {
    addUser(u"U1"_s);
    for (const QString& id : {u"C1"_s, u"C2"_s}) addItem(id);
    // A folder where the journal goes: the file system refuses it.
    ASSERT_TRUE(QDir().mkpath(stock::BatchJournal::path()));
    QList<platform::Question> asked;
    bool answer = false;
    steps_.withoutJournal = [&](const platform::Question& question) {
        asked << question;
        return answer;
    };
    const QStringList lines{u"C1"_s, u"C2"_s};
    const stock::BatchOptions options{.bookOut = true, .firstUser = u"U1"_s};
    const stock::BatchReport declined = stock::runBatchBooking(lines, options, steps_);
    ASSERT_EQ(asked.size(), 1);
    const QString cannot = u"The batch journal \""_s + stock::BatchJournal::path() + u"\" cannot be written.\n"_s;
    // The text begins with the journal's path; what follows the line break is left open here, as
    // it differs with the file system.
    EXPECT_TRUE(asked[0].before.reason().startsWith(cannot)) << asked[0].before.reason().toStdString();
    EXPECT_EQ(asked[0].text,
              u"Without its journal, the same batch run again after a failure books its lines twice. "
              u"Go on with the batch?"_s);
    EXPECT_EQ(declined.failure.code(), platform::Code::Declined);
    EXPECT_EQ(declined.failedLine, 1);
    EXPECT_EQ(declined.booked, 0);
    EXPECT_EQ(logOf(u"C1"_s), QStringList());
    EXPECT_TRUE(ends_.isEmpty());

    answer = true;
    const stock::BatchReport accepted = stock::runBatchBooking(lines, options, steps_);
    EXPECT_EQ(asked.size(), 2);  // once a run
    EXPECT_FALSE(accepted.stopped());
    EXPECT_EQ(accepted.booked, 2);
    EXPECT_EQ(ends_.size(), 1);
    // Going on without a journal is no fault of the run: journalLeft is ok, and journalKept is
    // false to say that there was none. The declined run has journalKept true.
    EXPECT_TRUE(accepted.journalLeft.ok());
    EXPECT_FALSE(accepted.journalKept);
    EXPECT_TRUE(declined.journalKept);
}

TEST_P(BatchTest, AJournalThatStopsTakingLinesIsAskedAboutAtTheFirstLineItCannotNote) {
    addUser(u"U1"_s);
    for (const QString& id : {u"D1"_s, u"D2"_s, u"D3"_s}) addItem(id);
    // The journal's key line and the first line's number fit; the second number does not.
    QByteArray journal;
    // The device takes 64 bytes for the key, 1 for its line break and 2 for "0\n", the note of D1:
    // 67 in all. The note of D2 is the first write to go past that.
    stock::BatchJournal::setStorageForTests(
        [&journal] { return std::make_unique<testing::FailingDevice>(&journal, 64 + 1 + 2); });
    QList<platform::Question> asked;
    steps_.withoutJournal = [&](const platform::Question& question) {
        asked << question;
        return false;
    };
    const stock::BatchReport report =
        stock::runBatchBooking({u"D1"_s, u"D2"_s, u"D3"_s}, {.bookOut = true, .firstUser = u"U1"_s}, steps_);
    // Put back before the checks, since a failed ASSERT leaves the test here: later journals would
    // then write to a byte array that is gone.
    stock::BatchJournal::setStorageForTests(nullptr);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].before.reason(), u"The batch journal \""_s + stock::BatchJournal::path() +
                                            u"\" cannot be written.\n"_s + testing::FailingDevice::refusal());
    // D2 was booked and not noted: the batch stops before D3.
    EXPECT_EQ(report.failure.code(), platform::Code::Declined);
    // The line named is D3, the first that was not booked, although the trouble came with the note
    // of D2.
    EXPECT_EQ(report.failedLine, 3);
    EXPECT_EQ(report.booked, 2);
    EXPECT_EQ(logOf(u"D2"_s), QStringList{u"OUT 1 U1"_s});
    EXPECT_EQ(logOf(u"D3"_s), QStringList());
    // The journal ends with the note of the first line, numbered from zero, and holds nothing of
    // the second.
    EXPECT_TRUE(journal.endsWith("\n0\n"));
}

TEST_P(BatchTest, TimedRunsCompareWholeIds) {
    addUser(u"U7"_s);
    for (const QString& id : {u"A100"_s, u"MODEL7"_s, u"delta-3"_s, u"A102"_s, u"A200"_s}) addItem(id);
    // A date scanned with one line holds for those after it: A102 is booked with the date that
    // came with A100. MODEL7 and delta-3 contain "del" and are still items, while the line "del"
    // takes A101 back. A100X and A1 resemble A100 but are not on file. After "****" the stamped U8
    // is the next user, unknown, so A200 goes to 0000.
    const QStringList lines{u"U7"_s,     u"15/03/2024,10:42:07,A100"_s,
                            u"MODEL7"_s, u"delta-3"_s,
                            u"A101"_s,   u"del"_s,
                            u"A102"_s,   u"A100X"_s,
                            u"A1"_s,     u"A1"_s,
                            u"****"_s,   u"01/01/2024,09:00,U8"_s,
                            u"A200"_s};
    const stock::BatchReport report = stock::runTimedBatch(lines, 1, true, steps_);
    EXPECT_FALSE(report.stopped());
    for (const QString& id : {u"A100"_s, u"MODEL7"_s, u"delta-3"_s, u"A102"_s}) {
        EXPECT_EQ(logOf(id), QStringList{u"OUT 1 U7"_s}) << id.toStdString();
    }
    EXPECT_EQ(rows(init::logbase, u"select date from log where itemid = 'A102'"_s).first().first(), u"15/03/2024"_s);
    EXPECT_EQ(loansOf(u"A200"_s), QStringList{u"0000 1"_s});
    // A1 is scanned twice and listed once.
    EXPECT_EQ(report.unknownItems, (QStringList{u"A100X"_s, u"A1"_s}));
    EXPECT_EQ(report.unknownUsers, QStringList{u"U8"_s});
}

TEST_P(BatchTest, NewItemsFromScansKeepItemsOnFile) {
    addItem(u"OLD"_s, u"OUT"_s, u"3"_s);
    const auto imported =
        stock::importNewItems({u"OLD"_s, u" N1 "_s, QString(), u"01/02/07,09:30:00,N2"_s, u"A,B,C"_s, u"N1"_s}, {});
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->added, 3);
    EXPECT_EQ(units(u"OLD"_s), u"3"_s);
    EXPECT_EQ(itemColumn(u"N2"_s, u"itemfield7"_s), u"NEW"_s);
    // A new item starts with a reorder level of 1, kept in itemfield15.
    EXPECT_EQ(itemColumn(u"A,B,C"_s, u"itemfield15"_s), u"1"_s);
}

// The lookup client of the program's own, without its window: the lookups go to the loopback service.
class SocketLookupClient final : public datastore::LookupClient {
public:
    void setProxy(const QString& setting) override { socket_.setHttpProxyFromSetting(setting); }
    Answer getPage(const QString& url, int timeoutSeconds) override { return socket_.getPage(url, timeoutSeconds); }
    Answer postPage(const QString& url, int timeoutSeconds) override { return socket_.postPage(url, timeoutSeconds); }

private:
    // One socket serves the client for its whole life, so the proxy given to setProxy holds for
    // the pages asked for after it.
    net::HTTPSocket socket_;
};

// The size of 60 by 90 is what the tests look for when they read the picture back from the
// database; the colour does not matter to them.
QByteArray coverJpeg() {
    QImage picture(60, 90, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    picture.fill(QColor(180, 60, 20));
    return platform::pictureToBytes(picture);
}

using Response = LookupServer::Response;

// The service's answer for a code it knows: its title, with a cover for "COVER" codes.
Response knownCode(const QByteArray& code) {
    // The code goes into the title, so a stored title shows which lookup filled the row. An empty
    // picture in the reply stands for an item without a cover.
    const QString fields = u"Title: Title of "_s + QString::fromLatin1(code) + u"<BR>Author: Terry Pratchett<BR>"_s;
    return {.body = LookupServer::reply(fields, code.startsWith("COVER") ? coverJpeg() : QByteArray())};
}

QByteArray codeOf(const LookupServer::Request& request) {
    const QByteArray target = request.target;
    // The code is the value of "it=" up to the next "&". It is cut out first and decoded
    // afterwards, so an encoded "&" inside a code does not end it early, and codes with commas or
    // slashes come back as they were scanned.
    const qsizetype start = target.indexOf("it=") + 3;
    return QByteArray::fromPercentEncoding(target.mid(start, target.indexOf('&', start) - start));
}

// The reader window's import with the internet lookup, against a lookup service on loopback.
class LookupImportTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        // The program keeps just a pointer to the client. It is set after the base has prepared
        // its databases and taken back first in TearDown, before client_ goes away with the
        // fixture.
        datastore::setLookupClient(&client_);
        // One second to wait for an answer, which the reply delayed by 2500 ms in a later test is
        // sure to miss.
        setting(u"timeout"_s, 1);
    }
    void TearDown() override {
        datastore::setLookupClient(nullptr);
        StockTest::TearDown();
    }
    // Looks the lines up with a LookupBatch of its own, so a No, or a Yes to going on without
    // lookups, holds for this run alone. Questions, progress and failures are collected in the
    // fixture's lists for the test to check.
    stock::LookedUpItems run(const QStringList& lines, bool goOn, stock::CodeForm form = stock::CodeForm::Scanned) {
        datastore::LookupBatch lookups(1, [this, goOn](const platform::Question& question) {
            questions_ << question.text;
            return goOn;
        });
        return stock::lookUpScannedItems(
            lines, lookups, [this](qsizetype line, qsizetype count) { progress_ << u"%1/%2"_s.arg(line).arg(count); },
            [this](const platform::Status& status) {
                // Good statuses are dropped, so an empty told_ means that nothing went wrong.
                if (!status.ok()) told_ << status.reason();
            },
            form);
    }
    // Returns nothing, which ASSERT needs; the database must not be used when it did not open.
    static void clearItems() {
        databaseutils::OpenDatabase db(init::itemsbase);
        ASSERT_TRUE(db);
        EXPECT_TRUE(databaseutils::datasqlexecute(*db, u"delete from items"_s).ok());
    }
    // An item without a picture gives an empty size.
    QSize coverOf(const QString& item) {
        databaseutils::OpenDatabase db(init::itemsbase);
        return datastore::readPicture(*db, datastore::RecordKind::Item, item).size();
    }

    SocketLookupClient client_;
    QStringList questions_;
    QStringList progress_;
    QStringList told_;
};

TEST_P(LookupImportTest, FoundCodesAreFilledAndUnknownOnesLeftForTheBox) {
    addItem(u"KEPT"_s, u"IN"_s, u"7"_s);
    addItem(u"SCANNED"_s, u"NEW"_s, QString());
    LookupServer service([](const LookupServer::Request& request) {
        const QByteArray code = codeOf(request);
        if (code.startsWith("UNKNOWN")) return Response{.body = "<ErrorMsg>Invalid Asin</ErrorMsg>"};
        return knownCode(code);
    });
    init::prefsdictionary.setValue(QStringLiteral("lookupservice"), service.address());

    const stock::LookedUpItems looked = run({u"COVER1"_s, QString(), u"UNKNOWN1"_s, u"01/02/07,09:30:00,PLAIN2"_s,
                                             u" COVER1 "_s, u"UNKNOWN1"_s, u"KEPT"_s, u"SCANNED"_s, u"A,B,C"_s},
                                            true);

    EXPECT_FALSE(looked.stopped);
    // Every scan is looked up, repeated ones too; the box gets each unknown scan back.
    EXPECT_EQ(service.requests().size(), 8);
    // The codes come back in the order of the scans, a CR after each, ready for the box. The
    // program's own list of items not found holds the same text.
    EXPECT_EQ(looked.leftOver, u"UNKNOWN1\rUNKNOWN1\r"_s);
    EXPECT_EQ(datastore::unfounditems, looked.leftOver);
    // The blank second line has no progress of its own, but it counts in the place and in the
    // total: the texts go from 1/9 to 3/9.
    EXPECT_EQ(progress_, (QStringList{u"1/9"_s, u"3/9"_s, u"4/9"_s, u"5/9"_s, u"6/9"_s, u"7/9"_s, u"8/9"_s, u"9/9"_s}));
    EXPECT_EQ(questions_, QStringList());
    EXPECT_EQ(told_, QStringList());

    // A code the service knows gets one row with its details and the new item's stock.
    EXPECT_EQ(rows(init::itemsbase,
                   u"select itemfield1, itemfield2, itemfield15, itemfield29 from items "
                   "where itemfield0 = 'COVER1'"_s),
              (QList<QStringList>{{u"Title of COVER1"_s, u"Pratchett, Terry "_s, u"1"_s, u"1"_s}}));
    EXPECT_EQ(itemColumn(u"PLAIN2"_s, u"itemfield1"_s), u"Title of PLAIN2"_s);
    EXPECT_EQ(itemColumn(u"A,B,C"_s, u"itemfield1"_s), u"Title of A,B,C"_s);
    // An unknown code makes no row, even when it is scanned twice.
    EXPECT_TRUE(rows(init::itemsbase, u"select itemfield0 from items where itemfield0 = 'UNKNOWN1'"_s).isEmpty());
    EXPECT_EQ(coverOf(u"COVER1"_s), QSize(60, 90));
    EXPECT_TRUE(coverOf(u"PLAIN2"_s).isEmpty());

    // Items on file get the details and keep their status and their stock.
    EXPECT_EQ(rows(init::itemsbase,
                   u"select itemfield1, itemfield7, itemfield29 from items "
                   "where itemfield0 = 'KEPT'"_s),
              (QList<QStringList>{{u"Title of KEPT"_s, u"IN"_s, u"7"_s}}));
    // SCANNED was on file with an empty stock, and the lookup gives it the 1 of a new item; KEPT
    // had 7 and keeps it.
    EXPECT_EQ(rows(init::itemsbase,
                   u"select itemfield1, itemfield7, itemfield29 from items "
                   "where itemfield0 = 'SCANNED'"_s),
              (QList<QStringList>{{u"Title of SCANNED"_s, u"NEW"_s, u"1"_s}}));
}

// The missing-components road takes every line whole: a time-stamped line is a code of its own, and a
// blank line is counted but asks the service for nothing.
TEST_P(LookupImportTest, WholeLinesAreLookedUpAsTheyStand) {
    LookupServer service([](const LookupServer::Request& request) {
        const QByteArray code = codeOf(request);
        if (code.startsWith("UNKNOWN")) return Response{.body = "<ErrorMsg>Invalid Asin</ErrorMsg>"};
        return knownCode(code);
    });
    init::prefsdictionary.setValue(QStringLiteral("lookupservice"), service.address());

    // Blanks around a line still go, so UNKNOWN1 comes back without them, but the date and time
    // stay part of the code.
    const stock::LookedUpItems looked =
        run({u"COVER1"_s, u"  "_s, u"01/02/07,09:30:00,PLAIN2"_s, u" UNKNOWN1 "_s}, true, stock::CodeForm::WholeLine);

    EXPECT_EQ(service.requests().size(), 3);
    EXPECT_EQ(looked.leftOver, u"UNKNOWN1\r"_s);
    // Unlike a run of scanned codes, this one tells its progress for the blank line too, 2/4,
    // though it sends no request for it.
    EXPECT_EQ(progress_, (QStringList{u"1/4"_s, u"2/4"_s, u"3/4"_s, u"4/4"_s}));
    EXPECT_EQ(itemColumn(u"01/02/07,09:30:00,PLAIN2"_s, u"itemfield1"_s), u"Title of 01/02/07,09:30:00,PLAIN2"_s);
    // The blank line must not leave a row with an empty ID.
    EXPECT_TRUE(rows(init::itemsbase, u"select itemfield0 from items where itemfield0 = ''"_s).isEmpty());
}

TEST_P(LookupImportTest, AServiceThatAnswersBadlyOrNotAtAll) {
    struct Case {
        const char* name;
        Response second;  // the answer for the second code; the others are known
        bool nothingListens;
        bool goOn;
        QString leftOver;
        QStringList found;
        bool asked;
    };
    // A reply that came but is of no use, the error page or the one without a title, costs just
    // its own code: B2 stays and B3 is looked up. When no usable answer arrives at all, empty,
    // late or refused, the operator is asked, and whatever the reply, the codes from there on stay
    // in the box.
    const Case cases[] = {
        {"an error page",
         {.status = 500, .body = "<html>Internal Server Error</html>"},
         false,
         true,
         u"B2\r"_s,
         {u"B1"_s, u"B3"_s},
         false},
        {"a reply that names no item",
         {.body = "Author: Nobody<BR>"},
         false,
         true,
         u"B2\r"_s,
         {u"B1"_s, u"B3"_s},
         false},
        {"an empty answer, going on without lookups", {.body = ""}, false, true, u"B2\rB3\r"_s, {u"B1"_s}, true},
        {"no answer in time, stopping",
         {.body = "Title: Late<BR>", .delayMs = 2500},
         false,
         false,
         u"B2\rB3\r"_s,
         {u"B1"_s},
         true},
        {"nothing listens", {}, true, true, u"B1\rB2\rB3\r"_s, {}, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The questions and the items of the case before would count in this one, as the cases
        // share one fixture and one database.
        questions_.clear();
        clearItems();
        LookupServer service([&row](const LookupServer::Request& request) {
            const QByteArray code = codeOf(request);
            return code == "B2" ? row.second : knownCode(code);
        });
        // For "nothing listens" the address leads to a closed port, so the connection is refused
        // at once; the service of this round runs but is not asked.
        init::prefsdictionary.setValue(QStringLiteral("lookupservice"), row.nothingListens
                                                                            ? u"http://127.0.0.1:%1"_s.arg(closedPort())
                                                                            : service.address());

        const stock::LookedUpItems looked = run({u"B1"_s, u"B2"_s, u"B3"_s}, row.goOn);

        // A run counts as stopped when the operator says No. Going on without lookups also leaves
        // codes unasked, yet is not a stop.
        EXPECT_EQ(looked.stopped, !row.goOn);
        // A code that was not looked up stays in the box with the unknown ones.
        EXPECT_EQ(looked.leftOver, row.leftOver);
        // One question at most for a run, even where three codes in turn would have met a closed
        // port.
        EXPECT_EQ(questions_.size(), row.asked ? 1 : 0);
        QStringList found;
        // The titles that the service gives begin with "Title of ", so this finds the rows that a
        // lookup filled; the late reply's title would not match.
        for (const QStringList& item : rows(init::itemsbase,
                                            u"select itemfield0 from items where itemfield1 "
                                            "like 'Title of %' order by itemfield0"_s)) {
            found << item.first();
        }
        EXPECT_EQ(found, row.found);
        // A code without details gets no row.
        EXPECT_TRUE(rows(init::itemsbase, u"select itemfield0 from items where itemfield0 = 'B2'"_s).isEmpty());
    }
}

// GoogleTest needs an instantiation for each parameterised fixture, derived ones too. A further
// back end has to be added to the three lists, or its tests run for some of the fixtures and not
// for others.
INSTANTIATE_TEST_SUITE_P(Backends, StockTest, ::testing::Values(Backend::Embedded, Backend::MySql, Backend::Odbc),
                         backendParamName);
INSTANTIATE_TEST_SUITE_P(Backends, BatchTest, ::testing::Values(Backend::Embedded, Backend::MySql, Backend::Odbc),
                         backendParamName);
INSTANTIATE_TEST_SUITE_P(Backends, LookupImportTest,
                         ::testing::Values(Backend::Embedded, Backend::MySql, Backend::Odbc), backendParamName);

}  // namespace
}  // namespace ambrel::testing
