// Moving items between locations, with their history rows.
#include "data/booking/BookingTest.h"

#include "core/Init.h"
#include "data/ConnectionPool.h"
#include "desk/BookingDesk.h"
#include "platform/Dates.h"

#include <optional>

namespace {

using namespace ambrel;
using namespace ambrel::datastore;
using ambrel::desk::Field;
using ambrel::testing::Backend;
using ambrel::testing::execute;

// Checks desk::dbchangelocation against real tables on two database backends. A test stores
// locations and an item, types a location and an item id, runs the move, then compares what the
// operator was told, the item's record, the loclist history and the description on the page. The
// move takes no arguments, so the typed ids and the copyloc setting must be in place before it is
// called.
class LocationMoveTest : public ambrel::testing::BookingTest {};

TEST_P(LocationMoveTest, AMoveSetsTheLocationKeepsAHistoryRowAndCopiesTheDescriptionWhenAsked) {
    struct Row {
        const char* name;
        QString location;
        QString item = QStringLiteral("A1");
        bool copyloc = false;
        bool result = true;
        QStringList messages;
        // The location is typed into the user id field, so a refused location sends the focus to
        // userid and a refused item to itemid.
        std::optional<Field> focus;
        QStringList itemAfter;  // itemfield35, itemfield2
        QList<QStringList> history;
    };
    // The expected stamps hold as long as the fixture's clock stands at 10:00 on 16 December 2026.
    const QString seconds = platform::secondsText(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    // The values stand in the column order of the loclist select below; the two must change
    // together.
    auto history = [&](const QString& location, const QString& name) {
        return QStringList{
            QStringLiteral("16/12/2026"), QStringLiteral("10:00"), seconds, QStringLiteral("A1"), location, name};
    };
    // The history row carries the location's name and place joined by a comma whether or not
    // copyloc is on; the setting decides just whether the item's own description is overwritten. A
    // move to the present location still succeeds, but leaves no history.
    const Row table[] = {
        {.name = "to a location",
         .location = QStringLiteral("L2"),
         .itemAfter = {QStringLiteral("L2"), QStringLiteral("Hammer")},
         .history = {history(QStringLiteral("L2"), QStringLiteral("Shed,Garden"))}},
        {.name = "with the description copied",
         .location = QStringLiteral("L2"),
         .copyloc = true,
         .itemAfter = {QStringLiteral("L2"), QStringLiteral("Shed,Garden")},
         .history = {history(QStringLiteral("L2"), QStringLiteral("Shed,Garden"))}},
        {.name = "a location without a place ends in the comma",
         .location = QStringLiteral("L3"),
         .copyloc = true,
         .itemAfter = {QStringLiteral("L3"), QStringLiteral("Loft,")},
         .history = {history(QStringLiteral("L3"), QStringLiteral("Loft,"))}},
        {.name = "where it is already: nothing is written",
         .location = QStringLiteral("L1"),
         .itemAfter = {QStringLiteral("L1"), QStringLiteral("Hammer")}},
        {.name = "blanks only: no location check, an empty description",
         .location = QStringLiteral("  "),
         .copyloc = true,
         .itemAfter = {QStringLiteral("  "), QString()},
         .history = {history(QStringLiteral("  "), QString())}},
        {.name = "no such location",
         .location = QStringLiteral("L9"),
         .result = false,
         .messages = {QStringLiteral("No such Location")},
         .focus = Field::userid,
         .itemAfter = {QStringLiteral("L1"), QStringLiteral("Hammer")}},
        {.name = "no such item",
         .location = QStringLiteral("L2"),
         .item = QStringLiteral("Z9"),
         .result = false,
         .messages = {QStringLiteral("No such item")},
         .focus = Field::itemid,
         .itemAfter = {QStringLiteral("L1"), QStringLiteral("Hammer")}},
    };
    addLocation(QStringLiteral("L1"), QStringLiteral("Shop"), QStringLiteral("Front"));
    addLocation(QStringLiteral("L2"), QStringLiteral("Shed"), QStringLiteral("Garden"));
    addLocation(QStringLiteral("L3"), QStringLiteral("Loft"), QString());
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // History left by the row before would otherwise be counted with this one's, as the whole
        // table is compared.
        execute(init::logbase, QStringLiteral("delete from loclist"));
        execute(init::itemsbase, QStringLiteral("delete from items"));
        // Out to a user: a move leaves the loan alone.
        addItem(QStringLiteral("A1"), QStringLiteral("OUT"), QStringLiteral("0"));
        execute(init::itemsbase, QStringLiteral("update items set itemfield35 = 'L1', itemfield2 = 'Hammer', "
                                                "itemfield12 = 'U1'"));
        setting(QStringLiteral("copyloc"), row.copyloc);
        // A fresh page sets the reset count back to zero and clears the focus, which the checks
        // below rely on.
        page_ = desk::FieldValues();
        typeIds(row.location, row.item);
        // The page shows A1 in each round, even where Z9 is typed, so a refused move must leave
        // Hammer on it.
        page_.setText(Field::Itemfield0, QStringLiteral("A1"));
        page_.setText(Field::Itemfield2, QStringLiteral("Hammer"));
        responder_.clear();

        EXPECT_EQ(desk::dbchangelocation(), row.result);
        EXPECT_EQ(responder_.messages(), row.messages);
        EXPECT_EQ(page_.focus, row.focus);
        // A successful move resets the page once, even when nothing had to be written; a refused
        // one does not reset it.
        EXPECT_EQ(page_.resets, row.result ? 1 : 0);
        // If the item were missing, value(0) would give an empty list and a failed comparison
        // rather than an access out of range.
        EXPECT_EQ(rows(init::itemsbase, QStringLiteral("select itemfield35, itemfield2 from items")).value(0),
                  row.itemAfter);
        EXPECT_EQ(page_.text(Field::Itemfield2), row.itemAfter.value(1));
        EXPECT_EQ(
            rows(init::logbase, QStringLiteral("select date, time, seconds, itemid, locid, username from loclist")),
            row.history);
        EXPECT_EQ(rows(init::itemsbase, QStringLiteral("select itemfield7, itemfield12 from items")).value(0),
                  (QStringList{QStringLiteral("OUT"), QStringLiteral("U1")}));
    }
}

// The page shows B7 while A1 is moved: the stored description of A1 changes, but the text shown
// for the other item must stay.
TEST_P(LocationMoveTest, TheItemPageShowsTheNewDescriptionOnlyForTheMovedItem) {
    addLocation(QStringLiteral("L2"), QStringLiteral("Shed"), QStringLiteral("Garden"));
    addItem(QStringLiteral("A1"));
    setting(QStringLiteral("copyloc"), true);
    typeIds(QStringLiteral("L2"), QStringLiteral("A1"));
    page_.setText(Field::Itemfield0, QStringLiteral("B7"));
    page_.setText(Field::Itemfield2, QStringLiteral("Chisel"));
    EXPECT_TRUE(desk::dbchangelocation());
    EXPECT_EQ(page_.text(Field::Itemfield2), QStringLiteral("Chisel"));
    EXPECT_EQ(itemColumn(QStringLiteral("A1"), QStringLiteral("itemfield2")), QStringLiteral("Shed,Garden"));
}

// Name, comma and place make 45 + 1 + 45 = 91 characters, one more than the 90 expected in the
// history, so the last G is lost and the move still succeeds.
TEST_P(LocationMoveTest, ALongDescriptionIsCutToItsColumnAndAMoveThatCannotBeginSaysSo) {
    const QString name = QString(45, u'S');
    const QString place = QString(45, u'G');
    addLocation(QStringLiteral("L2"), name, place);
    addItem(QStringLiteral("A1"));
    typeIds(QStringLiteral("L2"), QStringLiteral("A1"));
    EXPECT_TRUE(desk::dbchangelocation());
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select username from loclist")),
              (QList<QStringList>{{(name + u',' + place).left(90)}}));

    // A log database that cannot be opened: the move does not begin, and the operator hears so.
    if (backend() != Backend::MySql) return;
    // A1 now stands at L2, so L3 makes this a real move and not one to the present location, which
    // would succeed without writing.
    addLocation(QStringLiteral("L3"), QStringLiteral("Shed"), QStringLiteral("Yard"));
    // Kept connections go first, so that the next move has to open the log database anew and meets
    // its absence.
    databaseutils::dropKeptConnections();
    ASSERT_TRUE(server_->exec(QStringLiteral("drop database `%1`").arg(init::logbase)));
    typeIds(QStringLiteral("L3"), QStringLiteral("A1"));
    EXPECT_FALSE(desk::dbchangelocation());
    // Stops the test here if nothing was said, since last() must not be called on an empty list.
    ASSERT_FALSE(responder_.messages().isEmpty());
    // Just the start is compared, because the text after the line break is not fixed by this test.
    EXPECT_TRUE(responder_.messages().last().startsWith(u"The item A1 could not be moved. Nothing has been changed.\n"))
        << responder_.messages().last().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, LocationMoveTest, ::testing::Values(Backend::Embedded, Backend::MySql),
                         ambrel::testing::backendParamName);

}  // namespace
