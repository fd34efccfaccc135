// The booking step and the records it leaves, on every real back end.
#include "data/booking/BookingTest.h"

#include "core/Init.h"
#include "data/booking/BookingStep.h"
#include "data/booking/PendingItems.h"
#include "data/booking/Reservations.h"
#include "data/booking/TransactionNumbers.h"
#include "desk/BookingDesk.h"
#include "mainmod/TransactionNumber.h"
#include "platform/Dates.h"
#include "prefs/PrefsFolder.h"

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <tuple>

namespace {

using namespace ambrel;
using namespace ambrel::datastore;
using ambrel::testing::Backend;
using ambrel::testing::BookingTest;
using ambrel::testing::execute;
using namespace Qt::StringLiterals;

// The fixture's clock: 16 December 2026, 10:00.
const QString kToday = QStringLiteral("16/12/2026");
QString secondsOf(int year, int month, int day, int hour = 0, int minute = 0) {
    return platform::secondsText(QDateTime(QDate(year, month, day), QTime(hour, minute)));
}

Booking out(const QString& item, const QString& user, int units = 1) {
    return {.direction = Direction::Out,
            .itemId = item,
            .userId = user,
            .userName = QStringLiteral("Mr Tom Reed"),
            .dispnum = QStringLiteral("D7"),
            .dueBack = QStringLiteral("20/12/2026"),
            .units = units};
}

Booking in(const QString& item, const QString& user, int units = 1) {
    return {
        .direction = Direction::In, .itemId = item, .userId = user, .dispnum = QStringLiteral("D8"), .units = units};
}

TEST_P(BookingTest, ABookOutWritesTheLogRowTheLoanAndTheItemsBookingColumns) {
    addUser(QStringLiteral("U1"));
    addItem(QStringLiteral("A1"), QStringLiteral("IN"), QStringLiteral("1"));
    Booking booking = out(QStringLiteral("A1"), QStringLiteral("U1"));
    booking.serial = QStringLiteral("SN-4");
    booking.price = QStringLiteral("12.50");
    booking.discount = QStringLiteral("1.00");
    booking.tax = QStringLiteral("2.19");
    const BookingOutcome written = bookinout(booking);
    EXPECT_TRUE(written.written());
    EXPECT_TRUE(written.status.messages().isEmpty());

    const QString now = secondsOf(2026, 12, 16, 10);
    EXPECT_EQ(
        rows(init::logbase, QStringLiteral("select date, time, seconds, itemid, userid, username, status, dispnum, "
                                           "units, serial, price, discount, tax from log")),
        (QList<QStringList>{{kToday, QStringLiteral("10:00"), now, QStringLiteral("A1"), QStringLiteral("U1"),
                             QStringLiteral("Mr Tom Reed"), QStringLiteral("OUT"), QStringLiteral("D7"),
                             QStringLiteral("1"), QStringLiteral("SN-4"), QStringLiteral("12.50"),
                             QStringLiteral("1.00"), QStringLiteral("2.19")}}));
    // The loan's "seconds" holds the due date as a date text.
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select date, time, seconds, itemid, userid, username, status, units, "
                                                 "dispnum, serial from curlist")),
              (QList<QStringList>{{kToday, QStringLiteral("10:00"), QStringLiteral("20/12/2026"), QStringLiteral("A1"),
                                   QStringLiteral("U1"), QStringLiteral("Mr Tom Reed"), QStringLiteral("OUT"),
                                   QStringLiteral("1"), QStringLiteral("D7"), QStringLiteral("SN-4")}}));
    EXPECT_EQ(
        rows(init::itemsbase, QStringLiteral("select itemfield7, itemfield9, itemfield10, itemfield11, itemfield12, "
                                             "itemfield13, itemfield14, itemfield17, itemfield18, itemfield29 "
                                             "from items")),
        (QList<QStringList>{{QStringLiteral("OUT"), QStringLiteral("20/12/2026"), kToday, QStringLiteral("10:00"),
                             QStringLiteral("U1"), kToday, QStringLiteral("10:00"), secondsOf(2026, 12, 20), now,
                             QStringLiteral("0")}}));
}

TEST_P(BookingTest, TheItemsStatusHolderAndStockFollowTheDirectionKindAndMode) {
    struct Row {
        const char* name;
        int mode;
        QString duedatequantity;
        Booking booking;
        QString stockBefore;
        QString stage;
        QStringList item;  // status, holder, stock, marker
        QStringList log;   // status units
        QStringList loans;
    };
    const QString item = QStringLiteral("A1");
    const QString user = QStringLiteral("U1");
    Booking timeKeeping = out(item, user);
    timeKeeping.kind = BookingKind::TimeKeeping;
    Booking recording = in(item, user);
    recording.kind = BookingKind::Recording;
    const QString count = QStringLiteral("Do not evaluate");
    const QString stageText = QStringLiteral("Sanded and varnished");
    const Row table[] = {
        {"counted units go out",
         0,
         count,
         out(item, user, 3),
         QStringLiteral("10"),
         {},
         {QStringLiteral("OUT"), user, QStringLiteral("7"), QStringLiteral("<null>")},
         {QStringLiteral("OUT 3 U1")},
         {QStringLiteral("U1 3")}},
        {"counted units come back with the marker",
         0,
         count,
         in(item, user, 3),
         QStringLiteral("7"),
         {},
         {QStringLiteral("IN"), QString(), QStringLiteral("10"), QStringLiteral("M")},
         {QStringLiteral("IN 3 U1")},
         {}},
        {"an empty stock counts as one unit",
         0,
         count,
         out(item, user),
         QString(),
         {},
         {QStringLiteral("OUT"), user, QStringLiteral("0"), QStringLiteral("<null>")},
         {QStringLiteral("OUT 1 U1")},
         {QStringLiteral("U1 1")}},
        {"one unit back is no multi-unit item",
         0,
         count,
         in(item, user),
         QString(),
         {},
         {QStringLiteral("IN"), QString(), QStringLiteral("1"), QStringLiteral("<null>")},
         {QStringLiteral("IN 1 U1")},
         {}},
        {"hire units: out is 0 whatever the units",
         0,
         QStringLiteral("Daily"),
         out(item, user, 4),
         QStringLiteral("9"),
         {},
         {QStringLiteral("OUT"), user, QStringLiteral("0"), QStringLiteral("<null>")},
         {QStringLiteral("OUT 4 U1")},
         {QStringLiteral("U1 4")}},
        {"hire units: in is 1",
         0,
         QStringLiteral("Daily"),
         in(item, user, 4),
         QStringLiteral("0"),
         {},
         {QStringLiteral("IN"), QString(), QStringLiteral("1"), QStringLiteral("<null>")},
         {QStringLiteral("IN 4 U1")},
         {}},
        {"time keeping records a book-out as a book-in",
         2,
         count,
         timeKeeping,
         QStringLiteral("5"),
         {},
         {QStringLiteral("IN"), user, QStringLiteral("4"), QStringLiteral("<null>")},
         {QStringLiteral("IN 1 U1")},
         {}},
        {"operation manager: the process word, stock untouched",
         9,
         count,
         recording,
         QStringLiteral("5"),
         {},
         {QStringLiteral("Done"), QString(), QStringLiteral("5"), QStringLiteral("<null>")},
         {QStringLiteral("Done 1 U1")},
         {}},
        {"process manager: the stage, however long",
         10,
         count,
         recording,
         QStringLiteral("5"),
         stageText,
         {stageText, QString(), QStringLiteral("5"), QStringLiteral("<null>")},
         {stageText + QStringLiteral(" 1 U1")},
         {}},
    };
    addUser(user);
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        execute(init::itemsbase, QStringLiteral("delete from items"));
        execute(init::logbase, QStringLiteral("delete from log"));
        execute(init::logbase, QStringLiteral("delete from curlist"));
        addItem(item, row.booking.direction == Direction::Out ? QStringLiteral("IN") : QStringLiteral("OUT"),
                row.stockBefore);
        if (row.stockBefore.isEmpty()) execute(init::itemsbase, QStringLiteral("update items set itemfield29 = NULL"));
        setting(QStringLiteral("bookingmode"), row.mode);
        setting(QStringLiteral("duedatequantity"), row.duedatequantity);
        Booking booking = row.booking;
        booking.stage = row.stage;
        EXPECT_TRUE(bookinout(booking).written());
        EXPECT_EQ(
            rows(init::itemsbase, QStringLiteral("select itemfield7, itemfield12, itemfield29, itemfield30 from items"))
                .value(0),
            row.item);
        EXPECT_EQ(logOf(item), row.log);
        EXPECT_EQ(loansOf(item), row.loans);
    }
}

TEST_P(BookingTest, ALoanGrowsWithEachBookOutAndShrinksOnlyByWhatItHolds) {
    const QString item = QStringLiteral("A1");
    addUser(QStringLiteral("U1"));
    addItem(item, QStringLiteral("IN"), QStringLiteral("20"));
    ASSERT_TRUE(bookinout(out(item, QStringLiteral("U1"), 2)).written());
    setNow(QDateTime(QDate(2026, 12, 17), QTime(11, 30)));
    Booking again = out(item, QStringLiteral("U1"), 3);
    again.dueBack = QStringLiteral("30/12/2026");
    again.dispnum = QStringLiteral("D9");
    again.userName = QStringLiteral("Someone Else");
    ASSERT_TRUE(bookinout(again).written());
    // Units add up and the dates are renewed; name, transaction and serial stay the first booking's.
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select date, time, seconds, username, dispnum, units from curlist")),
              (QList<QStringList>{{QStringLiteral("17/12/2026"), QStringLiteral("11:30"), QStringLiteral("30/12/2026"),
                                   QStringLiteral("Mr Tom Reed"), QStringLiteral("D7"), QStringLiteral("5")}}));

    struct Step {
        int units;
        QStringList loans;
    };
    const Step steps[] = {{2, {QStringLiteral("U1 3")}}, {4, {QStringLiteral("U1 3")}}, {3, {}}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.units);
        ASSERT_TRUE(bookinout(in(item, QStringLiteral("U1"), step.units)).written());
        EXPECT_EQ(loansOf(item), step.loans);
    }
    // Each booking is logged, also a book-in of more than the loan holds; the stock counts them all.
    EXPECT_EQ(logOf(item).size(), 5);
    EXPECT_EQ(itemColumn(item, QStringLiteral("itemfield29")), QStringLiteral("24"));
}

TEST_P(BookingTest, TheFirstReservationDecidesABookOutAndEveryBookInTellsWhoIsWaiting) {
    const QString item = QStringLiteral("A1");
    addUser(QStringLiteral("U1"));
    addUser(QStringLiteral("U2"));
    addItem(item);
    // Stored in this order, but U2 reserved first: the queue goes by the moment.
    addReservation(item, QStringLiteral("U1"), QStringLiteral("Mr Tom, Reed"), 3'000'000'200);
    addReservation(item, QStringLiteral("U2"), QStringLiteral("Ms Ann, Lee"), 3'000'000'100);
    addReservation(item, QStringLiteral("U1"), QStringLiteral("Mr Tom, Reed"), 3'000'000'300);

    const BookingOutcome refused = bookinout(out(item, QStringLiteral("U1")));
    EXPECT_EQ(refused.result, BookingResult::Refused);
    const QString refusal = QStringLiteral("This Item is reserved by another User, Unable to book out");
    EXPECT_EQ(refused.status.code(), platform::Code::Refused);
    EXPECT_EQ(refused.status.messages(), QStringList{refusal});
    EXPECT_EQ(logOf(item), QStringList());
    EXPECT_EQ(loansOf(item), QStringList());
    EXPECT_EQ(itemColumn(item, QStringLiteral("itemfield7")), QStringLiteral("IN"));

    // The first in the queue takes it, and leaves the queue.
    EXPECT_TRUE(bookinout(out(item, QStringLiteral("U2"))).written());
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select userid from reservelist order by seconds")),
              (QList<QStringList>{{QStringLiteral("U1")}, {QStringLiteral("U1")}}));

    const BookingOutcome back = bookinout(in(item, QStringLiteral("U2")));
    EXPECT_TRUE(back.written());
    EXPECT_EQ(back.status.messages(),
              QStringList{QStringLiteral("This Item is reserved by another Mr Tom, Reed and 1 others")});

    // Booking modes 9 and 10 book in without the note.
    setting(QStringLiteral("bookingmode"), 9);
    Booking recording = in(item, QStringLiteral("U1"));
    recording.kind = BookingKind::Recording;
    const BookingOutcome recorded = bookinout(recording);
    EXPECT_TRUE(recorded.written());
    EXPECT_EQ(recorded.status.messages(), QStringList());
}

// IDs as long as the record keys, in characters, go through the log, the loan and the item; a
// strict server refuses a text longer than its column instead of cutting it.
TEST_P(BookingTest, IdsAsLongAsTheRecordKeysAreBookedOutAndIn) {
    if (server_) {
        ASSERT_TRUE(
            server_->column(QStringLiteral("select @@global.sql_mode")).value(0).contains(u"STRICT_TRANS_TABLES"));
    }
    const QString user = QString(49, u'U') + QStringLiteral("é");
    const QString item = QString(49, u'A') + QStringLiteral("ß");
    addUser(user);
    addItem(item);
    const BookingOutcome lent = bookinout(out(item, user));
    ASSERT_TRUE(lent.written()) << lent.status.messages().join(u'\n').toStdString();
    EXPECT_EQ(loansOf(item), QStringList{user + QStringLiteral(" 1")});
    EXPECT_EQ(itemColumn(item, QStringLiteral("itemfield12")), user);
    const BookingOutcome back = bookinout(in(item, user));
    ASSERT_TRUE(back.written()) << back.status.messages().join(u'\n').toStdString();
    EXPECT_EQ(logOf(item), (QStringList{QStringLiteral("OUT 1 ") + user, QStringLiteral("IN 1 ") + user}));
    EXPECT_EQ(loansOf(item), QStringList());
}

// Whether the first reservation is the booking user's, and which rows leave the queue, go by the
// program's comparison of IDs and by the database's together: a reservation that the lookup of its
// user matched is never left behind, nor counted as another user's.
TEST_P(BookingTest, TheFirstReservationIsTheUsersAsTheDatabaseComparesIds) {
    // The embedded files compare byte for byte; MariaDB, directly or through the ODBC source,
    // ignores case, accents and trailing spaces.
    const bool bytewise = backend() == Backend::Embedded;
    struct Case {
        const char* name;
        QString reservedAs;
        bool mine;
    };
    const Case cases[] = {
        {"the ID in another case", QStringLiteral("u1"), true},
        {"the ID with a trailing space", QStringLiteral("U1 "), !bytewise},
        {"the ID with an accent", QStringLiteral("Ü1"), !bytewise},
        {"another user", QStringLiteral("U2"), false},
    };
    addUser(QStringLiteral("U1"));
    addUser(QStringLiteral("U2"));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString item = QStringLiteral("R") + QString::number(++n);
        addItem(item);
        addReservation(item, c.reservedAs, QStringLiteral("Mr Tom, Reed"), 3'000'000'100);
        const BookingOutcome booked = bookinout(out(item, QStringLiteral("U1")));
        EXPECT_EQ(booked.written(), c.mine) << booked.status.messages().join(u'\n').toStdString();
        EXPECT_EQ(rows(init::logbase, QStringLiteral("select userid from reservelist where itemid = ?"), {item}),
                  c.mine ? QList<QStringList>() : QList<QStringList>{{c.reservedAs}});
        EXPECT_EQ(loansOf(item), c.mine ? QStringList{QStringLiteral("U1 1")} : QStringList());
    }
}

TEST_P(BookingTest, TheConfirmationShowsForOrdinaryBookingsOnly) {
    addUser(QStringLiteral("U1"));
    addItem(QStringLiteral("A1"));
    addItem(QStringLiteral("A2"));
    setting(QStringLiteral("confirmbooking"), true);
    Booking web = out(QStringLiteral("A2"), QStringLiteral("U1"));
    web.kind = BookingKind::Web;
    Booking back = in(QStringLiteral("A1"), QStringLiteral("U1"));
    back.userName = QStringLiteral("Mr Tom Reed");
    QStringList confirmations;
    for (const Booking& booking : {out(QStringLiteral("A1"), QStringLiteral("U1")), web, back}) {
        const BookingOutcome written = bookinout(booking);
        ASSERT_TRUE(written.written());
        confirmations << written.confirmation;
    }
    EXPECT_EQ(confirmations, (QStringList{QStringLiteral("Booking A1 OUT to Mr Tom Reed"), QString(),
                                          QStringLiteral("Booking A1 IN from Mr Tom Reed")}));
}

TEST_P(BookingTest, AHandheldLineIsBookedAtItsOwnTimeStampAndALongNameIsCutToItsColumns) {
    addUser(QStringLiteral("U1"));
    addItem(QStringLiteral("A1"));
    Booking booking = out(QStringLiteral("A1"), QStringLiteral("U1"));
    booking.batchDate = QStringLiteral("03/11/2026");
    booking.batchTime = QStringLiteral("14:05:09");
    booking.userName = QString(100, u'n');
    ASSERT_TRUE(bookinout(booking).written());

    const QString stamp = secondsOf(2026, 11, 3, 14, 5);
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select date, time, seconds, username from log")),
              (QList<QStringList>{{QStringLiteral("03/11/2026"), QStringLiteral("14:05"),
                                   QString::number(stamp.toLongLong() + 9), QString(90, u'n')}}));
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select username from curlist")),
              (QList<QStringList>{{QString(90, u'n')}}));
    // The due date is the typed one, whatever the stamp.
    EXPECT_EQ(rows(init::itemsbase, QStringLiteral("select itemfield10, itemfield17 from items")),
              (QList<QStringList>{{QStringLiteral("03/11/2026"), secondsOf(2026, 12, 20)}}));
}

TEST_P(BookingTest, AnEmptyDueBackTextIsDueAtTheMomentOfBooking) {
    addUser(QStringLiteral("U1"));
    addItem(QStringLiteral("A1"));
    Booking booking = out(QStringLiteral("A1"), QStringLiteral("U1"));
    booking.dueBack.clear();
    ASSERT_TRUE(bookinout(booking).written());
    EXPECT_EQ(rows(init::itemsbase, QStringLiteral("select itemfield9, itemfield17 from items")),
              (QList<QStringList>{{QString(), secondsOf(2026, 12, 16, 10)}}));
}

// The number is taken from the log with the booking that carries it, so that advancing it writes no
// file, a number already taken is never written again, and a start after a crash still hands out
// none of the numbers used.
TEST_P(BookingTest, TheLogKeepsTheLargestTransactionNumberAndAStartTakesTheLargerOfItAndTheSettings) {
    setting(QStringLiteral("dispnumpre"), QStringLiteral("D"));
    addUser(QStringLiteral("U1"));
    addItem(QStringLiteral("A1"));
    // D2 was taken before D8 (by another desk as far as this one knows): the next free number goes.
    const std::tuple<const char*, bool, const char*> bookings[] = {
        {"D7", true, "D7"}, {"D8", false, "D8"}, {"D2", true, "D9"}, {"X90", false, "X90"}};
    for (const auto& [number, outward, taken] : bookings) {
        Booking booking =
            outward ? out(QStringLiteral("A1"), QStringLiteral("U1")) : in(QStringLiteral("A1"), QStringLiteral("U1"));
        booking.dispnum = QString::fromLatin1(number);
        const BookingOutcome written = bookinout(booking);
        ASSERT_TRUE(written.written()) << number;
        EXPECT_EQ(written.transactionNumber, QString::fromLatin1(taken));
    }
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select dispnum from log order by dispnum")),
              (QList<QStringList>{
                  {QStringLiteral("D7")}, {QStringLiteral("D8")}, {QStringLiteral("D9")}, {QStringLiteral("X90")}}));
    init::preffolder();
    const QString settingsFile = init::preffile(QStringLiteral("AMPrefs.prf"));
    const QString passwordFile = init::preffile(QStringLiteral("AMPrpss.prf"));
    ASSERT_FALSE(settingsFile.isEmpty());
    QFile::remove(settingsFile);
    QFile::remove(passwordFile);
    // The page proposes the next free number: past the D9 of the log, not D6.
    setting(QStringLiteral("dispnumbody"), QStringLiteral("5"));
    EXPECT_EQ(mainmod::advanceTransactionNumber(), QStringLiteral("Transaction ID: D10"));
    EXPECT_FALSE(QFileInfo::exists(settingsFile));
    EXPECT_FALSE(QFileInfo::exists(passwordFile));

    // The file still says 6; the log has 9 under "D" (the 90 went under another prefix).
    const std::pair<const char*, const char*> starts[] = {{"6", "10"}, {"9", "10"}, {"20", "20"}};
    for (const auto& [stored, started] : starts) {
        setting(QStringLiteral("dispnumbody"), QString::fromLatin1(stored));
        mainmod::catchUpTransactionNumber();
        EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("dispnumbody")), QString::fromLatin1(started)) << stored;
    }
}

// Another desk took numbers meanwhile: the booking takes the next free one, the settings show it,
// and the desk's further bookings under the number it proposed (a batch, a sale, a handheld user's
// lines, which put the batch's number back before each line) take the same one.
TEST_P(BookingTest, ANumberAnotherDeskTookGivesWayToTheNextFreeOneWhichTheDeskKeeps) {
    setting(QStringLiteral("dispnumpre"), QStringLiteral("D"));
    setting(QStringLiteral("dispnumbody"), QStringLiteral("5"));
    addUser(QStringLiteral("U1"));
    for (const char* item : {"A1", "A2", "A3", "A4", "A5"}) addItem(QString::fromLatin1(item));
    ASSERT_TRUE(PendingItems::prepare());
    execute(init::logbase, QStringLiteral("insert into dispnumber (prefix, body) values ('D', '7')"));

    const auto book = [&](const char* item, const char* proposed) {
        Booking booking = out(QString::fromLatin1(item), QStringLiteral("U1"));
        booking.dispnum = QString::fromLatin1(proposed);
        const BookingOutcome outcome = bookinout(booking);
        EXPECT_TRUE(outcome.written()) << item;
        return outcome.transactionNumber;
    };
    EXPECT_EQ(book("A1", "D5"), QStringLiteral("D8"));
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("dispnumbody")), QStringLiteral("8"));
    EXPECT_EQ(heldTransactionBody(QStringLiteral("5")), QStringLiteral("8"));
    EXPECT_EQ(book("A2", "D5"), QStringLiteral("D8"));
    // Taken further meanwhile: the batch keeps its own.
    execute(init::logbase, QStringLiteral("update dispnumber set body = '9'"));
    EXPECT_EQ(book("A3", "D8"), QStringLiteral("D8"));
    EXPECT_EQ(book("A4", "D9"), QStringLiteral("D10"));
    EXPECT_EQ(heldTransactionBody(QStringLiteral("5")), QStringLiteral("5"));
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select body from dispnumber")),
              QList<QStringList>{{QStringLiteral("10")}});
    // A refused booking takes none.
    addReservation(QStringLiteral("A5"), QStringLiteral("U2"), QStringLiteral("Ann"), 1000);
    Booking refused = out(QStringLiteral("A5"), QStringLiteral("U1"));
    refused.dispnum = QStringLiteral("D11");
    EXPECT_EQ(bookinout(refused).result, BookingResult::Refused);
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select body from dispnumber")),
              QList<QStringList>{{QStringLiteral("10")}});
}

// The largest number there can be is taken once; after it every booking would take it again, so
// a booking that would need a number after it is refused and writes nothing. Numbers past 2^53,
// which a double cannot tell apart, stay apart.
TEST_P(BookingTest, ANumberAtTheTopOfTheRangeIsTakenOnceAndThenRefused) {
    struct Row {
        const char* name;
        QString kept;  // the largest body the log keeps under "D"; none when empty
        QString proposed;
        QString taken;    // empty: refused
        QString refusal;  // its words
    };
    const QString largest = QStringLiteral("9223372036854775807");
    const QString newSeries = QStringLiteral(" Please start a new series of transaction numbers in the settings.");
    const Row table[] = {
        {"the largest number, free, is taken", {}, u"D"_s + largest, u"D"_s + largest, {}},
        {"no number is left after the largest",
         largest,
         QStringLiteral("D5"),
         {},
         QStringLiteral("The transaction number D") + largest +
             QStringLiteral(" is the largest there can be, and it "
                            "is taken.") +
             newSeries},
        {"more digits than a number holds",
         {},
         QStringLiteral("D99999999999999999999"),
         {},
         QStringLiteral("The transaction number D99999999999999999999 is larger than any there can be.") + newSeries},
        {"numbers past 2^53 stay apart",
         QStringLiteral("9007199254740993"),
         QStringLiteral("D9007199254740993"),
         QStringLiteral("D9007199254740994"),
         {}},
    };
    setting(QStringLiteral("dispnumpre"), QStringLiteral("D"));
    addUser(QStringLiteral("U1"));
    ASSERT_TRUE(PendingItems::prepare());
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        execute(init::logbase, QStringLiteral("delete from dispnumber"));
        execute(init::logbase, QStringLiteral("delete from log"));
        execute(init::itemsbase, QStringLiteral("delete from items"));
        addItem(QStringLiteral("A1"));
        if (!row.kept.isEmpty()) {
            execute(init::logbase, QStringLiteral("insert into dispnumber (prefix, body) values ('D', ?)"), {row.kept});
        }
        forgetHeldTransactionNumber();
        Booking booking = out(QStringLiteral("A1"), QStringLiteral("U1"));
        booking.dispnum = row.proposed;
        const BookingOutcome outcome = bookinout(booking);
        if (row.taken.isEmpty()) {
            EXPECT_EQ(outcome.result, BookingResult::Refused);
            EXPECT_EQ(outcome.status.messages(), QStringList{row.refusal});
            EXPECT_TRUE(logOf(QStringLiteral("A1")).isEmpty());
            EXPECT_EQ(itemColumn(QStringLiteral("A1"), QStringLiteral("itemfield7")), QStringLiteral("IN"));
        } else {
            EXPECT_TRUE(outcome.written());
            EXPECT_EQ(outcome.transactionNumber, row.taken);
            EXPECT_EQ(rows(init::logbase, QStringLiteral("select dispnum from log")), QList<QStringList>{{row.taken}});
        }
    }
}

// With another desk booking meanwhile, the number the page showed before a booking may be taken:
// after the booking the page shows the number it was written under, and the settings propose the
// next free one.
TEST_P(BookingTest, AfterABookingThePageShowsTheNumberItWasWrittenUnder) {
    setting(QStringLiteral("dispnumpre"), QStringLiteral("D"));
    setting(QStringLiteral("dispnumbody"), QStringLiteral("5"));
    addUser(QStringLiteral("U1"));
    addItem(QStringLiteral("A1"));
    addItem(QStringLiteral("A2"));
    ASSERT_TRUE(PendingItems::prepare());
    // The booking screen's reset proposes the next number and shows it.
    page_.onReset = [this] { page_.setText(desk::Field::transactionid, mainmod::advanceTransactionNumber()); };
    const std::tuple<const char*, const char*, const char*, const char*> bookings[] = {
        // item, the largest number another desk took meanwhile, shown after, proposed after
        {"A1", "7", "Transaction ID: D8", "9"},
        {"A2", "12", "Transaction ID: D13", "14"},
    };
    for (const auto& [item, taken, shown, proposed] : bookings) {
        SCOPED_TRACE(item);
        execute(init::logbase, QStringLiteral("delete from dispnumber"));
        execute(init::logbase, QStringLiteral("insert into dispnumber (prefix, body) values ('D', ?)"),
                {QString::fromLatin1(taken)});
        typeIds(QStringLiteral("U1"), QString::fromLatin1(item));
        ASSERT_TRUE(desk::dbbookout(desk::kBookingPage));
        EXPECT_EQ(page_.text(desk::Field::transactionid), QString::fromLatin1(shown));
        EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("dispnumbody")), QString::fromLatin1(proposed));
    }
}

// At the top of the range as the operator meets it: the booking under the largest number is written
// and the page can propose nothing after it; the next booking is refused, never written under the
// same number.
TEST_P(BookingTest, AfterABookingUnderTheLargestNumberTheNextBookingIsRefused) {
    const QString largest = QStringLiteral("9223372036854775807");
    setting(QStringLiteral("dispnumpre"), QStringLiteral("D"));
    setting(QStringLiteral("dispnumbody"), largest);
    addUser(QStringLiteral("U1"));
    addItem(QStringLiteral("A1"));
    addItem(QStringLiteral("A2"));
    ASSERT_TRUE(PendingItems::prepare());
    page_.onReset = [this] { page_.setText(desk::Field::transactionid, mainmod::advanceTransactionNumber()); };

    typeIds(QStringLiteral("U1"), QStringLiteral("A1"));
    ASSERT_TRUE(desk::dbbookout(desk::kBookingPage));
    EXPECT_EQ(page_.text(desk::Field::transactionid), QStringLiteral("Transaction ID: D") + largest);

    typeIds(QStringLiteral("U1"), QStringLiteral("A2"));
    EXPECT_FALSE(desk::dbbookout(desk::kBookingPage));
    EXPECT_EQ(responder_.messages(),
              QStringList{QStringLiteral("The transaction number D") + largest +
                          QStringLiteral(" is the largest there can be, and it is taken. Please start a new series of "
                                         "transaction numbers in the settings.")});
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select itemid, dispnum from log")),
              (QList<QStringList>{{QStringLiteral("A1"), QStringLiteral("D") + largest}}));
    EXPECT_EQ(itemColumn(QStringLiteral("A2"), QStringLiteral("itemfield7")), QStringLiteral("IN"));
}

// The row that queues every desk's bookings is made with the tables; one that has gone is made again
// by the next operation that queues on it, a reservation or a booking, numbered after the pending
// rows there are, so that nothing goes ahead unqueued.
TEST_P(BookingTest, AMissingQueueRowIsMadeAgainByTheNextReservationOrBooking) {
    addUser(QStringLiteral("U1"));
    addItem(QStringLiteral("A1"));
    addItem(QStringLiteral("A2"));
    ASSERT_TRUE(PendingItems::prepare());
    const auto queueRow = [this] {
        return rows(init::logbase, QStringLiteral("select seq from pendingitems where booking = 'sequence'"));
    };
    EXPECT_EQ(queueRow(), QList<QStringList>{{QStringLiteral("0")}});
    // One transaction covers every database on ODBC: no pending rows are numbered.
    const QString numbered = backend() == Backend::Odbc ? QStringLiteral("0") : QStringLiteral("1");
    const std::tuple<const char*, std::function<bool()>, QString> operations[] = {
        {"a reservation",
         [] {
             return dbreserve(QStringLiteral("U1"), QStringLiteral("A2"),
                              [](const platform::Question&) { return false; })
                 .ok();
         },
         QStringLiteral("0")},
        {"a booking", [] { return bookinout(out(QStringLiteral("A1"), QStringLiteral("U1"))).written(); }, numbered},
    };
    for (const auto& [name, operation, seq] : operations) {
        SCOPED_TRACE(name);
        execute(init::logbase, QStringLiteral("delete from pendingitems where booking = 'sequence'"));
        EXPECT_TRUE(operation());
        EXPECT_EQ(queueRow(), QList<QStringList>{{seq}});
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, BookingTest, ::testing::Values(Backend::Embedded, Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

}  // namespace
