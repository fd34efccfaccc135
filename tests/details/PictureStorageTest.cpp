/*
 * Stores, replaces, reads and removes the pictures of items, users and locations on the embedded,
 * MySQL and ODBC back ends. A picture drawn in memory goes in through storeRecordPicture and is
 * checked in two ways: as the raw column value, against its JPEG encoding, and as the picture
 * readPicture decodes. Table names depend on the back end, since under ODBC the users' and
 * locations' tables have names of their own. Each helper opens the database and closes it again,
 * so a check reads what an earlier, finished connection wrote. A derived fixture repeats the round
 * trip for the SQL Server dialect, where the value is Base64 text.
 */
#include "details/PictureStorage.h"

#include "core/Databaseutils.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "details/DetailsTest.h"
#include "platform/Pictures.h"

#include <QColor>
#include <QPainter>

namespace ambrel::datastore {
namespace {

using testing::Backend;
using testing::DetailsTest;

// The upper left quarter is black, so the picture is not one flat colour: 64 by 48 gets a black
// area of 32 by 24.
QImage sample(int width, int height, QColor colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    QPainter painter(&picture);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::black);
    return picture;
}

class PictureStorageTest : public DetailsTest {
protected:
    // The Picture value stored for an ID, as the back end hands it back; nothing without a row.
    std::optional<QByteArray> stored(const QString& database, const QString& table, const QString& id) {
        databaseutils::OpenDatabase db(database);
        if (!db) return std::nullopt;
        std::optional<QByteArray> value;
        // The table name is put into the text because SQL cannot bind names; the ID is bound, so
        // R'1 needs no quoting. The rows live only inside this if and are gone before the database
        // is closed.
        if (auto rows = databaseutils::datasqlselect(
                *db, QStringLiteral("select Picture from %1 where ID = ?").arg(table), {id})) {
            if (!rows->eof()) value = rows->field(u"Picture")->bytes();
        }
        db.close();
        return value;
    }
    void store(const QString& database, const QString& id, const QImage& picture, int kind) {
        databaseutils::OpenDatabase db(database);
        // Leaves only this helper when the database does not open; the calling test goes on.
        ASSERT_TRUE(db);
        // The outcome is passed to platform::tell, and the first test ends by expecting no
        // messages, so its stores must all succeed quietly.
        platform::tell(storeRecordPicture(*db, id, picture, static_cast<RecordKind>(kind)));
        db.close();
    }
    QImage read(const QString& database, const QString& id, int kind) {
        databaseutils::OpenDatabase db(database);
        if (!db) return {};
        QImage picture = readPicture(*db, static_cast<RecordKind>(kind), id);
        db.close();
        return picture;
    }
    bool odbc() const { return backend() == Backend::Odbc; }
};

TEST_P(PictureStorageTest, EachKindsPictureComesBackByteForByte) {
    struct Kind {
        int kind;
        const QString* database;
        QString odbcTable;
    };
    // The number is cast to RecordKind by the helpers and has to match the database beside it.
    // Only the ODBC column differs in table names.
    const Kind kinds[] = {{0, &init::itemsbase, QStringLiteral("Pictures")},
                          {1, &init::userbase, QStringLiteral("Picturesu")},
                          {2, &init::locbase, QStringLiteral("Picturesl")}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        const QString table = odbc() ? kind.odbcTable : QStringLiteral("Pictures");
        const QImage first = sample(64, 48, QColor(30, 140, 60));
        store(*kind.database, QStringLiteral("R'1"), first, kind.kind);
        // Relies on the encoder giving the same bytes each time for the same picture.
        EXPECT_EQ(stored(*kind.database, table, QStringLiteral("R'1")), platform::pictureToBytes(first, "JPEG"));
        EXPECT_EQ(read(*kind.database, QStringLiteral("R'1"), kind.kind).size(), QSize(64, 48));

        // Saved again: the row is replaced by the new picture's encoding.
        const QImage second = sample(20, 90, QColor(200, 40, 40));
        store(*kind.database, QStringLiteral("R'1"), second, kind.kind);
        EXPECT_EQ(stored(*kind.database, table, QStringLiteral("R'1")), platform::pictureToBytes(second, "JPEG"));
        // A single ID shows that the second picture took the place of the first and was not added
        // beside it.
        EXPECT_EQ(column(*kind.database, QStringLiteral("select ID from %1").arg(table)),
                  QStringList{QStringLiteral("R'1")});

        // Saved without a picture: the row goes; again, nothing happens and nothing is said.
        store(*kind.database, QStringLiteral("R'1"), QImage(), kind.kind);
        EXPECT_EQ(stored(*kind.database, table, QStringLiteral("R'1")), std::nullopt);
        store(*kind.database, QStringLiteral("R'1"), QImage(), kind.kind);
        EXPECT_TRUE(read(*kind.database, QStringLiteral("R'1"), kind.kind).isNull());
    }
    // Checked once after the loop, so it covers every store of all three kinds, including the
    // removal of a row already gone.
    EXPECT_EQ(responder_.messages(), QStringList());
}

TEST_P(PictureStorageTest, ShortValueIsNoPicture) {
    // 100 bytes or fewer never reach the decoder: an empty or cut value.
    const QByteArray jpeg = platform::pictureToBytes(sample(32, 32, Qt::blue), "JPEG");
    // Inserted directly, because storeRecordPicture would write a whole encoding. The cut value
    // has exactly 100 bytes, the longest that still counts as no picture; the whole one shows that
    // the same data decodes when complete.
    exec(init::itemsbase, QStringLiteral("insert into Pictures (ID, Picture) values (?, ?)"),
         {QStringLiteral("cut"), jpeg.left(100)});
    exec(init::itemsbase, QStringLiteral("insert into Pictures (ID, Picture) values (?, ?)"),
         {QStringLiteral("whole"), jpeg});
    EXPECT_TRUE(read(init::itemsbase, QStringLiteral("cut"), 0).isNull());
    EXPECT_FALSE(read(init::itemsbase, QStringLiteral("whole"), 0).isNull());
    EXPECT_TRUE(read(init::itemsbase, QStringLiteral("none"), 0).isNull());
}

// A picture that cannot be encoded (wider than JPEG allows) is refused with its reason, and the
// stored picture stays.
TEST_P(PictureStorageTest, APictureThatCannotBeEncodedKeepsTheStoredOne) {
    store(init::itemsbase, QStringLiteral("I1"), sample(40, 30, Qt::red), 0);
    const std::optional<QByteArray> before = stored(init::itemsbase, QStringLiteral("Pictures"), QStringLiteral("I1"));
    // Makes sure there is a real stored value first; otherwise the last comparison could pass with
    // no row before and none after.
    ASSERT_TRUE(before && before->size() > 100);
    databaseutils::OpenDatabase db(init::itemsbase);
    ASSERT_TRUE(db);
    // Called directly and not through store, because the returned status is what is checked. JPEG
    // keeps the width in 16 bits, so 70000 is past its limit of 65535; a height of 2 keeps the
    // picture small in memory.
    const platform::Status outcome =
        storeRecordPicture(*db, QStringLiteral("I1"), sample(70000, 2, Qt::blue), RecordKind::Item);
    db.close();
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.reason(), QStringLiteral("The picture of I1 could not be stored: a picture of 70000 by 2 pixels "
                                               "cannot be saved as JPEG. The stored picture is kept."));
    EXPECT_EQ(stored(init::itemsbase, QStringLiteral("Pictures"), QStringLiteral("I1")), before);
}

// The other flavour of the ODBC back end, on the test server's ODBC source.
class SqlServerPictureTest : public PictureStorageTest {};

TEST_P(SqlServerPictureTest, SqlServerDialectKeepsOneLineOfBase64) {
    // Set before the picture is stored and read, as both have to work in this dialect.
    databaseutils::servertype = databaseutils::OdbcDialect::SqlServer;
    // Gives the users' picture table a text column in place of the one made by the set-up. The old
    // table must be dropped before the rename, or the name would still be taken.
    exec(init::userbase, QStringLiteral("create table Picturestext (ID varchar(50) NOT NULL, Picture text, "
                                        "primary key (ID))"));
    exec(init::userbase, QStringLiteral("drop table Picturesu"));
    exec(init::userbase, QStringLiteral("alter table Picturestext rename to Picturesu"));
    // Large enough for its Base64 to be far longer than the 76 characters at which MIME encoders
    // break lines, so the check for line ends means something.
    const QImage picture = sample(300, 200, QColor(10, 10, 200));
    store(init::userbase, QStringLiteral("U1"), picture, 1);
    const std::optional<QByteArray> text = stored(init::userbase, QStringLiteral("Picturesu"), QStringLiteral("U1"));
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->contains('\n'));
    // With this option a character outside the Base64 alphabet gives an empty result; by default
    // it would be skipped and go unnoticed.
    EXPECT_EQ(QByteArray::fromBase64(*text, QByteArray::AbortOnBase64DecodingErrors),
              platform::pictureToBytes(picture, "JPEG"));
    EXPECT_EQ(read(init::userbase, QStringLiteral("U1"), 1).size(), QSize(300, 200));
}

INSTANTIATE_TEST_SUITE_P(Backends, PictureStorageTest,
                         ::testing::Values(Backend::Embedded, Backend::MySql, Backend::Odbc),
                         testing::backendParamName);
// The derived fixture is a suite of its own, so it needs this line to run, and it runs on ODBC
// alone. The tests of its base are not repeated here.
INSTANTIATE_TEST_SUITE_P(Backends, SqlServerPictureTest, ::testing::Values(Backend::Odbc), testing::backendParamName);

}  // namespace
}  // namespace ambrel::datastore
