/*
 * Checks what a printed record gets besides its plain fields: the picture stored for it, and the
 * depreciation text worked out from its row. The tests put rows and pictures into the item and
 * user databases, select the rows back and hand the current one to a PrintingRecords object.
 * Pictures are told apart by size alone, so each stored picture has dimensions of its own.
 */
#include "details/PrintingRecords.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "details/DetailsTest.h"
#include "details/PictureStorage.h"
#include "platform/MemoryRecordSet.h"
#include "platform/Pictures.h"

#include <QColor>

namespace ambrel::datastore {
namespace {

using testing::Backend;
using testing::DetailsTest;

class PrintingRecordsTest : public DetailsTest {
protected:
    // The database and the kind are given separately: the tests pair kind 0 with the item database
    // and kind 1 with the user database.
    void picture(const QString& database, int kind, const QString& id, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(90, 90, 20));
        databaseutils::OpenDatabase db(database);
        platform::tell(storeRecordPicture(*db, id, image, static_cast<RecordKind>(kind)));
        db.close();
    }
    // The picture printed for each row of the query, in order.
    QList<QSize> printed(const QString& database, const QString& query) {
        // A row without a picture adds QSize(), which is -1 by -1 and so cannot equal a stored
        // picture's size. If the query gives no record set the list stays empty.
        QList<QSize> sizes;
        databaseutils::OpenDatabase db(database);
        auto rows = databaseutils::datasqlselect(*db, query);
        for (; rows && !rows->eof(); rows->moveNext()) {
            const QImage picture = records_.attachedPicture(*rows, *db);
            sizes << (picture.isNull() ? QSize() : picture.size());
        }
        db.close();
        return sizes;
    }
    // Shared by all rows and databases of one test, so a picture carried over from an earlier row
    // would show as a wrong size.
    PrintingRecords records_;
};

TEST_P(PrintingRecordsTest, EachPrintedRecordGetsItsOwnPictureOrNone) {
    exec(init::itemsbase, QStringLiteral("insert into items (itemfield0, itemfield1) values ('A1', 'a'), ('A2', 'b')"));
    picture(init::itemsbase, 0, QStringLiteral("A1"), QSize(30, 20));
    exec(init::userbase, QStringLiteral("insert into users (userfield0) values ('U1')"));
    picture(init::userbase, 1, QStringLiteral("U1"), QSize(12, 40));
    // An item picture stored under the user's ID must not be the user's.
    picture(init::itemsbase, 0, QStringLiteral("U1"), QSize(50, 50));

    // A record without a picture prints none, even after one that had a picture.
    EXPECT_EQ(printed(init::itemsbase, QStringLiteral("select * from items order by itemfield0")),
              (QList<QSize>{QSize(30, 20), QSize()}));
    EXPECT_EQ(printed(init::userbase, QStringLiteral("select * from users")), QList<QSize>{QSize(12, 40)});
    // Another column first: its text is taken as the ID.
    EXPECT_EQ(printed(init::itemsbase, QStringLiteral("select itemfield1, itemfield0 from items order by itemfield0")),
              (QList<QSize>{QSize(), QSize()}));

    // A row that does not name its kind: the connection's first table (after Pictures) does.
    databaseutils::OpenDatabase users(init::userbase);
    // The column name says nothing about users, so only the connection can settle the kind. 12 by
    // 40 is the user's picture; the item picture under the same ID is 50 by 50.
    platform::MemoryRecordSet row({QStringLiteral("who")}, {{QStringLiteral("U1")}});
    EXPECT_EQ(records_.attachedPicture(row, *users).size(), QSize(12, 40));
    users.close();
}

TEST_P(PrintingRecordsTest, DepreciationOfThePrintedRow) {
    // The expected years end with 2026, so the clock is fixed to keep the result the same whenever
    // the test runs.
    setNow(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    exec(init::itemsbase,
         QStringLiteral("insert into items (itemfield0, itemfield32, itemfield33, itemfield34) values (?, ?, ?, ?)"),
         {QStringLiteral("A1"), QStringLiteral("£100"), QStringLiteral("50,50"), QStringLiteral("01/01/2025")});
    databaseutils::OpenDatabase db(init::itemsbase);
    auto rows = databaseutils::datasqlselect(*db, QStringLiteral("select * from items"));
    ASSERT_TRUE(rows);
    // The entries 50 and 50 take £50.00 in 2025 and £50.00 in 2026: 100 - 50 - 50 leaves nothing,
    // which prints as £.00 without a digit before the point. Each line ends in \r, the last one
    // too.
    EXPECT_EQ(records_.calcdepreciation(rows.get()),
              QStringLiteral("Year 2025 Depreciation: £50.00\rYear 2026 Depreciation: £50.00\rCurrent Value: £.00\r"));
    rows.reset();
    db.close();
}

INSTANTIATE_TEST_SUITE_P(Backends, PrintingRecordsTest, ::testing::Values(Backend::Embedded, Backend::MySql),
                         testing::backendParamName);

}  // namespace
}  // namespace ambrel::datastore
