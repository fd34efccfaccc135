// Scans typed into the booking page's fields on a real embedded database, as a keyboard-wedge
// scanner types them: the user entry, the item decision (status x page title x the quantity and
// due-back rows x key), the quantity and due-back entries and the special IDs.
#include "ui/main/BookingScreenFixture.h"

#include "core/Init.h"
#include "mainmod/TransactionNumber.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "prefs/SettingsFile.h"
#include "ui/CaptionFit.h"

namespace ambrel::ui {
namespace {

using namespace Qt::StringLiterals;

class BookingEntriesTest : public BookingScreenFixture {
protected:
    void SetUp() override {
        BookingScreenFixture::SetUp();
        addUser(u"U1"_s, {{2, u"Ann"_s}, {3, u"Lee"_s}, {20, u"Pays late"_s}});
        addUser(u"U2"_s, {{2, u"Bob"_s}, {3, u"Kay"_s}});
        addItem(u"X0"_s);
        addLocation(u"L1"_s, {{1, u"Store room"_s}, {2, u"Shelf 2"_s}});
    }

    // An item that a user holds, as the booking engine leaves one.
    void addLoan(const QString& item, const QString& user, Columns more = {}) {
        Columns columns = {{7, u"OUT"_s}, {9, u"01/01/2027"_s}, {12, user}, {29, u"0"_s}};
        QList<std::pair<int, QString>> all(columns.begin(), columns.end());
        all.append(QList<std::pair<int, QString>>(more.begin(), more.end()));
        QStringList names{u"itemfield0"_s};
        QVariantList values{item};
        for (const auto& [column, value] : all) {
            names << u"itemfield%1"_s.arg(column);
            values << value;
        }
        execute(init::itemsbase,
                u"insert into items (%1) values (%2)"_s.arg(names.join(u", "),
                                                            QStringList(names.size(), u"?"_s).join(u", ")),
                values);
        ++init::numitems;
        execute(init::logbase,
                u"insert into curlist (date, time, seconds, itemid, userid, username, status, units, dispnum) values "
                u"('01/12/2026', '09:00', '3840000000', ?, ?, '', 'OUT', 1, '0')"_s,
                {item, user});
    }
};

TEST_F(BookingEntriesTest, AUserIdIsLookedUpUnderTheBookingTitlesAndTheCursorMovesOn) {
    struct Case {
        const char16_t* title;
        const char16_t* typed;
        Qt::Key key;
        const char* focus;
        const char16_t* label;    // copycat 0 afterwards
        const char16_t* message;  // "" for none
    };
    // clang-format off
    const Case cases[] = {
        {u"Book In/Out", u"U1", Qt::Key_Return, "itemid", u" Ann Lee\r   ", u""},
        {u"Book Out", u"U9", Qt::Key_Return, "userid", u"", u"No such user"},
        {u"Book In", u"", Qt::Key_Return, "itemid", u"", u""},
        {u"Process", u"U2", Qt::Key_Tab, "itemid", u" Bob Kay\r   ", u""},
        {u"Book In/Out", u"U2", Qt::Key_Enter, "itemid", u" Bob Kay\r   ", u""},
        {u"Reserve Item", u"U1", Qt::Key_Return, "itemid", u" Ann Lee\r   ", u""},
        // Under the other titles the field holds a location, a master item or a money-box user: the
        // location's or user's name is shown, an unknown ID is left to the page's action.
        {u"Set An Items Location", u"L9", Qt::Key_Return, "itemid", u"", u""},
        {u"Set An Items Location", u"L1", Qt::Key_Return, "itemid", u"Store room\rShelf 2", u""},
        {u"Cancel Reservation Item", u"U9", Qt::Key_Return, "itemid", u"", u""},
        {u"Add Deposit", u"U9", Qt::Key_Tab, "itemid", u"", u""},
        {u"Add Deposit", u"U1", Qt::Key_Tab, "itemid", u" Ann Lee\r   ", u""},
        {u"Withdraw Deposit", u"U2", Qt::Key_Return, "itemid", u" Bob Kay\r   ", u""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.title).toStdString() + " " + QString::fromUtf16(c.typed).toStdString());
        responder_.clear();
        openBookingPage(QString::fromUtf16(c.title));
        setText("copycat", u"previous"_s, 0);
        scan(QString::fromUtf16(c.typed), c.key);
        EXPECT_EQ(focused(), QString::fromLatin1(c.focus));
        EXPECT_EQ(text("userid"), QString::fromUtf16(c.typed));
        EXPECT_EQ(text("copycat", 0), QString::fromUtf16(c.label));
        EXPECT_EQ(responder_.messages(),
                  c.message[0] == 0 ? QStringList() : QStringList{QString::fromUtf16(c.message)});
    }
    EXPECT_TRUE(text("comment").isEmpty());
}

TEST_F(BookingEntriesTest, EqualsLooksTheUserUpWithoutMovingOnAndIsNeverTyped) {
    openBookingPage(u"Process"_s);
    scan(u"U1"_s, Qt::Key_Equal);
    EXPECT_EQ(text("userid"), u"U1");
    EXPECT_EQ(text("copycat", 0), u" Ann Lee\r   ");
    EXPECT_EQ(text("comment"), u"Pays late");
    EXPECT_EQ(focused(), u"userid");

    openBookingPage(u"Withdraw Deposit"_s);
    scan(u"U1"_s, Qt::Key_Equal);
    EXPECT_EQ(text("userid"), u"U1");
    EXPECT_TRUE(text("copycat", 0).isEmpty());
    // Letters and digits reach the field as typed; typing alone looks nothing up.
    type(u"X2"_s);
    EXPECT_EQ(text("userid"), u"U1X2");
    EXPECT_TRUE(text("copycat", 0).isEmpty());
}

struct ScanCase {
    const char* name;
    const char16_t* title;
    int mode;
    const char16_t* status;  // the item's status before the scan; "OUT" items are held by U2
    bool skipDueBack;
    bool dueRowHidden;  // as the page command for "Book In" leaves it
    Qt::Key key;
    const char* focus;               // afterwards
    QStringList log;                 // the item's log rows afterwards: status, user, transaction number
    QStringList questions;           // answered Yes
    const char16_t* holder = u"U2";  // of an "OUT" item
};

class ItemScanTest : public BookingEntriesTest, public ::testing::WithParamInterface<ScanCase> {};

// clang-format off
const ScanCase kItemScans[] = {
    {"InWaitsForTheDueBackDate", u"Book In/Out", 0, u"IN", false, false, Qt::Key_Return, "dueback", {}, {}},
    {"NewWaitsForTheDueBackDate", u"Book In/Out", 0, u"NEW", false, false, Qt::Key_Enter, "dueback", {}, {}},
    {"InBooksOutWhenTheDateIsSkipped", u"Book In/Out", 0, u"IN", true, false, Qt::Key_Return, "userid", {u"OUT U1 1"_s}, {}},
    {"OutIsBookedIn", u"Book In/Out", 0, u"OUT", false, false, Qt::Key_Return, "userid", {u"IN U1 1"_s},
     {u"Item was booked out to a different user: Bob Kay.\rBook in with this user? (Click 'No' to change user)"_s}},
    {"TabGoesToTheDueBackDate", u"Book In/Out", 0, u"OUT", true, false, Qt::Key_Tab, "dueback", {}, {}},
    {"TabWithoutTheDateRowBooks", u"Book In", 0, u"NEW", false, true, Qt::Key_Tab, "userid", {u"OUT U1 1"_s}, {}},
    {"BookInBooksANewItemOut", u"Book In", 0, u"NEW", false, true, Qt::Key_Return, "userid", {u"OUT U1 1"_s}, {}},
    {"BookOutExtendsTheHoldersLoan", u"Book Out", 0, u"OUT", true, false, Qt::Key_Return, "userid", {u"OUT U1 1"_s},
     {u"This item is already booked out, extend the Due Back Date?"_s}, u"U1"},
    {"ProcessBooksOut", u"Process", 9, u"IN", false, false, Qt::Key_Return, "userid", {u"Done U1 1"_s}, {}},
    {"TheQuantityRowComesFirst", u"Book Out", 7, u"IN", true, false, Qt::Key_Return, "BookQuantity", {}, {}},
    {"TheQuantityRowTakesTabToo", u"Book In", 7, u"OUT", false, false, Qt::Key_Tab, "BookQuantity", {}, {}},
};
// clang-format on

TEST_P(ItemScanTest, DecidesFromTheStatusTheTitleTheRowsAndTheKey) {
    const ScanCase& c = GetParam();
    setting(u"bookingmode"_s, c.mode);
    setting(u"skipdueback"_s, c.skipDueBack);
    setting(u"processname"_s, u"Done"_s);
    if (QStringView(c.status) == u"OUT") {
        addLoan(u"A1"_s, QString::fromUtf16(c.holder));
    } else {
        addItem(u"A1"_s, {{1, u"Drill"_s}, {7, QString::fromUtf16(c.status)}, {29, u"1"_s}});
    }
    for (int asked = 0; asked < c.questions.size(); ++asked) responder_.answerYes();

    openBookingPage(QString::fromUtf16(c.title));
    if (c.dueRowHidden) find("due")->setVisible(false);
    scan(u"U1"_s);
    scan(u"A1"_s, c.key);

    EXPECT_EQ(focused(), QString::fromLatin1(c.focus));
    EXPECT_EQ(logOf(u"A1"_s), c.log);
    EXPECT_EQ(responder_.questions(), c.questions);
    EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u"; ").toStdString();
    if (c.log.isEmpty()) {
        // Handed on: the item stays on the page for the entry that completes the booking.
        EXPECT_EQ(text("itemid"), u"A1");
        EXPECT_EQ(text("ItemStatus"), u"This item is "_s + QString::fromUtf16(c.status));
        EXPECT_EQ(text("transactionid"), u"Transaction ID: 1");
    } else {
        // Booked and reset: the line shows the number the booking was written under, and the
        // settings propose the next, which a start after a crash takes from the log whatever the
        // settings file holds.
        EXPECT_TRUE(text("itemid").isEmpty());
        EXPECT_TRUE(text("ItemStatus").isEmpty());
        EXPECT_TRUE(text("userid").isEmpty());
        EXPECT_EQ(text("transactionid"), u"Transaction ID: 1");
        EXPECT_EQ(init::prefsdictionary.text(u"dispnumbody"_s), u"2");
        init::prefsdictionary.setValue(u"dispnumbody"_s, u"?"_s);
        platform::tell(init::loadprefs());
        mainmod::catchUpTransactionNumber();
        EXPECT_EQ(init::prefsdictionary.text(u"dispnumbody"_s), u"2");
    }
}

INSTANTIATE_TEST_SUITE_P(Scans, ItemScanTest, ::testing::ValuesIn(kItemScans),
                         [](const auto& scanned) { return std::string(scanned.param.name); });

TEST_F(BookingEntriesTest, AnItemThatIsNotFoundIsEmptiedForTheNextScan) {
    addItem(u"A1"_s);
    openBookingPage();
    scan(u"U1"_s);
    scan(u"Z9"_s);
    EXPECT_EQ(responder_.messages(), QStringList{u"No such item"_s});
    EXPECT_TRUE(text("itemid").isEmpty());
    EXPECT_EQ(focused(), u"itemid");
    // Tab after a miss moves on in the window's order; "=" after a miss goes into the emptied field.
    scan(u"Z9"_s, Qt::Key_Tab);
    EXPECT_NE(focused(), u"itemid");
    find("itemid")->setFocus();
    scan(u"Z9"_s, Qt::Key_Equal);
    EXPECT_EQ(text("itemid"), u"=");
    EXPECT_TRUE(logOf(u"Z9"_s).isEmpty());
}

TEST_F(BookingEntriesTest, AnEmptyItemFieldIsRefusedAndEqualsOnlyLooksUp) {
    addItem(u"A1"_s, {{1, u"Drill"_s}, {2, u"Acme"_s}, {3, u"X1"_s}, {4, u"Red"_s}, {7, u"IN"_s}, {36, u"Oiled"_s}});
    openBookingPage();
    scan(u"U1"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(responder_.messages(), QStringList{u"Item ID field must be filled in"_s});
    EXPECT_EQ(focused(), u"itemid");

    scan(u"A1"_s, Qt::Key_Equal);
    EXPECT_EQ(text("itemid"), u"A1");
    // On one line, as its label is one line high.
    EXPECT_EQ(text("copycat", 3), u"Red Drill Acme X1 ");
    EXPECT_EQ(ui::test::textsThatDoNotFit(window().controls()), QStringList());
    EXPECT_EQ(text("ItemStatus"), u"This item is IN");
    EXPECT_EQ(text("comment1"), u"Oiled");
    EXPECT_EQ(text("dueback"), u"15/01/2027");
    EXPECT_EQ(focused(), u"itemid");
    EXPECT_TRUE(logOf(u"A1"_s).isEmpty());
}

TEST_F(BookingEntriesTest, TheDueBackEntryBooksOutWithTheDateAsTyped) {
    addItem(u"A1"_s, {{7, u"IN"_s}, {29, u"1"_s}});
    openBookingPage();
    scan(u"U1"_s);
    scan(u"A1"_s);
    ASSERT_EQ(focused(), u"dueback");
    find("dueback")->setText(QString());
    scan(u"24/12/2026"_s);
    EXPECT_EQ(logOf(u"A1"_s), QStringList{u"OUT U1 1"_s});
    EXPECT_EQ(itemColumn(u"A1"_s, 9), u"24/12/2026");
    EXPECT_TRUE(text("dueback").isEmpty());
    EXPECT_EQ(focused(), u"userid");

    // Keys other than the three that end the entry are typed; blank IDs are refused before a booking.
    openBookingPage();
    find("dueback")->setFocus();
    type(u"1/2"_s);
    EXPECT_EQ(text("dueback"), u"1/2");
    press(Qt::Key_Tab);
    EXPECT_EQ(responder_.messages(), QStringList{u"User and Item fields must be filled in"_s});
    EXPECT_EQ(focused(), u"userid");
    EXPECT_EQ(text("dueback"), u"1/2");
}

TEST_F(BookingEntriesTest, AQuantityBooksByItsSignThroughTheDueBackEntry) {
    setting(u"batchmode"_s, true);
    addItem(u"S1"_s, {{7, u"IN"_s}, {29, u"10"_s}, {30, u"multi"_s}});
    openBookingPage();
    scan(u"U1"_s);
    scan(u"S1"_s);
    EXPECT_EQ(text("StaticText18"), u"10 available");
    ASSERT_EQ(focused(), u"BookQuantity");
    // With the due-back row shown the quantity waits there for the date.
    scan(u"-3"_s);
    ASSERT_EQ(focused(), u"dueback");
    EXPECT_EQ(text("BookQuantity"), u"-3");
    press(Qt::Key_Return);
    EXPECT_EQ(logOf(u"S1"_s), QStringList{u"OUT U1 1"_s});
    EXPECT_EQ(itemColumn(u"S1"_s, 29), u"7");
    EXPECT_TRUE(text("BookQuantity").isEmpty());

    // Skipping the date, the quantity entry books at once: a positive quantity books in.
    setting(u"skipdueback"_s, true);
    scan(u"U1"_s);
    scan(u"S1"_s);
    scan(u"2"_s);
    EXPECT_EQ(logOf(u"S1"_s), (QStringList{u"OUT U1 1"_s, u"IN U1 2"_s}));
    EXPECT_EQ(itemColumn(u"S1"_s, 29), u"9");
    EXPECT_EQ(focused(), u"userid");
}

}  // namespace
}  // namespace ambrel::ui
