/*
 * Checks the copying of item rows and shrunken square pictures from the item database into a
 * second database with a fixed name. The first test covers the size arithmetic without a database;
 * the others fill the item database, call resizepictures and read both databases back. The copy's
 * database has to exist before that call, so tests that expect copying make it first. A recording
 * busy window stands in for the progress display and shows whether a run got as far as reporting.
 */
#include "details/ReducedPictureCopy.h"

#include "core/Init.h"
#include "data/BusyMessage.h"
#include "data/Connections.h"
#include "data/upgrade/SchemaUpgrade.h"
#include "details/DetailsTest.h"
#include "details/PictureStorage.h"
#include "platform/Pictures.h"
#include "support/RecordingBusyWindow.h"

#include <QColor>

namespace ambrel::datastore {
namespace {

using testing::Backend;
using testing::DetailsTest;
using testing::RecordingBusyWindow;

TEST(ReducedPictureTest, SideComesFromTheWidthAlone) {
    // Widths up to 150 are kept. Larger ones come out at 150 or, as for 155 and 168, at 149, so
    // the side is not simply the smaller of the width and 150.
    const std::pair<int, int> sides[] = {{300, 150}, {151, 150}, {155, 149}, {168, 149},
                                         {150, 150}, {100, 100}, {1, 1}};
    for (const auto& [width, side] : sides) {
        SCOPED_TRACE(width);
        EXPECT_EQ(reducedSide(width), side);
    }
    // 300 by 200 becomes 150 by 150, not 150 by 100: the height plays no part. The far corner is
    // tested because a picture fitted in proportion would leave it uncovered.
    QImage wide(300, 200, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const QImage reduced = reducedPicture(wide);
    EXPECT_EQ(reduced.size(), QSize(150, 150));
    EXPECT_EQ(reduced.format(), QImage::Format_RGB16);
    // Stretched: the whole picture fills the square.
    EXPECT_EQ(QColor(reduced.pixel(149, 149)).red(), 255);
    // A picture lower than it is wide is stretched upwards, here from 40 to 100. Its pixels are
    // never filled, so only the size is checked.
    EXPECT_EQ(reducedPicture(QImage(100, 40, QImage::Format_RGB32)).size(), QSize(100, 100));
}

class ReducedPictureCopyTest : public DetailsTest {
protected:
    void SetUp() override {
        DetailsTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure()) return;
        databaseutils::setBusyMessage(&busy_);
    }
    void TearDown() override {
        // The registered pointer refers to a member of this fixture, so it is cleared before the
        // fixture is destroyed. GoogleTest calls TearDown even when SetUp failed.
        databaseutils::setBusyMessage(nullptr);
        DetailsTest::TearDown();
    }
    void makeCopyDatabase() {
        platform::tell(databaseutils::createnewdb(kReducedCopyDatabase));
        platform::tell(databaseutils::dbcreatetablesB(kReducedCopyDatabase, QStringLiteral("items")));
    }
    // A null picture adds the row alone. Both the row and the picture go to whatever
    // init::itemsbase names at the time of the call, which the refusal test relies on.
    void item(const QString& id, const QString& description, const QImage& picture) {
        exec(init::itemsbase, QStringLiteral("insert into items (itemfield0, itemfield1) values (?, ?)"),
             {id, description});
        if (picture.isNull()) return;
        databaseutils::OpenDatabase db(init::itemsbase);
        platform::tell(storeRecordPicture(*db, id, picture, RecordKind::Item));
        db.close();
    }
    // Gives a null image when the copy holds no picture for the ID.
    QImage copied(const QString& id) {
        databaseutils::OpenDatabase db(kReducedCopyDatabase);
        QImage picture = readPicture(*db, RecordKind::Item, id);
        db.close();
        return picture;
    }
    RecordingBusyWindow busy_;
};

QImage filled(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(0, 120, 240));
    return picture;
}

TEST_P(ReducedPictureCopyTest, CopiesRowsAndReducedPicturesAndRunsAgainQuietly) {
    makeCopyDatabase();
    // 60 rows take the row count past 50 once, while three pictures stay below it. I00 is 400 wide
    // and gets reduced, I01 and I02 are 120 wide and keep their width, and the rest have no
    // picture. The IDs are padded to two digits, I00 to I59.
    for (int n = 0; n < 60; ++n) {
        item(QStringLiteral("I%1").arg(n, 2, 10, QChar(u'0')), QStringLiteral("Item %1").arg(n),
             n < 3 ? filled(n == 0 ? 400 : 120, 90) : QImage());
    }
    platform::tell(resizepictures(0));
    EXPECT_EQ(column(kReducedCopyDatabase, QStringLiteral("select itemfield1 from items where itemfield0 = ?"),
                     {QStringLiteral("I42")}),
              QStringList{QStringLiteral("Item 42")});
    EXPECT_EQ(column(kReducedCopyDatabase, QStringLiteral("select count(*) from items")),
              QStringList{QStringLiteral("60")});
    EXPECT_EQ(copied(QStringLiteral("I00")).size(), QSize(150, 150));
    // The stored picture was 120 by 90: even a width that needs no reduction comes out square.
    EXPECT_EQ(copied(QStringLiteral("I01")).size(), QSize(120, 120));
    EXPECT_TRUE(copied(QStringLiteral("I05")).isNull());
    // The item database's own pictures are only read.
    databaseutils::OpenDatabase source(init::itemsbase);
    EXPECT_EQ(readPicture(*source, RecordKind::Item, QStringLiteral("I00")).size(), QSize(400, 90));
    source.close();
    // Progress only at counts of 50: the rows passed 50, the three pictures never did.
    EXPECT_EQ(busy_.shown, QStringList{QStringLiteral("Updating In Progress...")});
    EXPECT_EQ(busy_.texts, QStringList{QStringLiteral("Updating In Progress...\rNow updating data in item 50")});
    EXPECT_EQ(busy_.closed, 1);

    // A second run overwrites rows and pictures, without a message for every row.
    exec(init::itemsbase, QStringLiteral("update items set itemfield1 = ? where itemfield0 = ?"),
         {QStringLiteral("renamed"), QStringLiteral("I42")});
    platform::tell(resizepictures(0));
    EXPECT_EQ(column(kReducedCopyDatabase, QStringLiteral("select itemfield1 from items where itemfield0 = ?"),
                     {QStringLiteral("I42")}),
              QStringList{QStringLiteral("renamed")});
    // Looked at after both runs, so it covers the first one as well.
    EXPECT_EQ(responder_.messages(), QStringList());
}

TEST_P(ReducedPictureCopyTest, StartRecordCopiesOnlyPicturesFromFurtherDown) {
    makeCopyDatabase();
    for (int n = 0; n < 4; ++n) item(QStringLiteral("P%1").arg(n), QString(), filled(200, 50));
    // A start of 1 leaves the items table empty, where a start of 0 filled it: only the picture
    // step runs. Of P0 to P3 two are passed over, which leaves 4 - 2 = 2 pictures.
    platform::tell(resizepictures(1));
    EXPECT_EQ(column(kReducedCopyDatabase, QStringLiteral("select count(*) from items")),
              QStringList{QStringLiteral("0")});
    // Two rows passed over (the first and one more), the other two reduced.
    EXPECT_EQ(column(kReducedCopyDatabase, QStringLiteral("select count(*) from Pictures")),
              QStringList{QStringLiteral("2")});
}

TEST_P(ReducedPictureCopyTest, RefusesACopyThatWouldBeTheItemDatabase) {
    makeCopyDatabase();
    item(QStringLiteral("A1"), QStringLiteral("kept whole"), filled(400, 300));
    // From here the source and the copy are the same database. The second item call therefore
    // writes A1 into it, giving the run a picture it could damage.
    init::itemsbase = kReducedCopyDatabase;
    item(QStringLiteral("A1"), QStringLiteral("kept whole"), filled(400, 300));
    platform::tell(resizepictures(0));
    // An assertion that stops the test, because first() must not be called on an empty list.
    ASSERT_EQ(responder_.messages().size(), 1);
    EXPECT_TRUE(responder_.messages().first().contains(QStringLiteral("nothing was copied")));
    // Still the full size: a run that went ahead would have replaced it with a square of at most
    // 150.
    EXPECT_EQ(copied(QStringLiteral("A1")).size(), QSize(400, 300));
    EXPECT_TRUE(busy_.shown.isEmpty());
}

// Without the copy's database nothing is opened (an embedded open of a missing file ends the
// program), nothing is made, and the operator is told.
TEST_P(ReducedPictureCopyTest, AMissingCopyDatabaseIsReportedAndNotOpened) {
    item(QStringLiteral("A1"), QStringLiteral("kept whole"), filled(400, 300));
    // makeCopyDatabase is left out on purpose. The status is kept instead of being passed to tell,
    // so that its code and wording can be compared.
    const platform::Status outcome = resizepictures(0);
    EXPECT_EQ(outcome.code(), platform::Code::NotFound);
    EXPECT_EQ(outcome.reason(), QStringLiteral("The database ambrelitems2 does not exist: nothing was copied"));
    EXPECT_FALSE(databaseutils::dbdatabaseexists(kReducedCopyDatabase));
    EXPECT_TRUE(busy_.shown.isEmpty());
}

// The copy's second database lives beside the item database only on the embedded back end; its
// fixed name would be shared by every test on the server.
INSTANTIATE_TEST_SUITE_P(Backends, ReducedPictureCopyTest, ::testing::Values(Backend::Embedded),
                         testing::backendParamName);

}  // namespace
}  // namespace ambrel::datastore
