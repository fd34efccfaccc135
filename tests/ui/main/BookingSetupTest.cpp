// The booking page prepared for each booking mode, the first records of an empty database, and the
// point-of-sale window of the sales mode, and the handheld import screen.
#include "ui/main/BookingScreenFixture.h"

#include "core/Init.h"
#include "core/MainMod.h"
#include "mainmod/DueBackDate.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "platform/widgets/WindowInstance.h"
#include "ui/main/BookingPage.h"
#include "ui/main/BookingScreenCalls.h"
#include "ui/main/HandheldImport.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/NavigationLinks.h"

namespace ambrel::ui {
namespace {

using namespace Qt::StringLiterals;

// One user and one item are enough for the page to open. With either table empty, bookingsetup()
// would turn to creating a first record, as the last test here shows.
class BookingSetupTest : public BookingScreenFixture {
protected:
    void SetUp() override {
        BookingScreenFixture::SetUp();
        addUser(u"U1"_s);
        addItem(u"A1"_s);
    }
};

// A window that stands for the point of sale in these tests.
class TillWindow : public platform::Window {
public:
    // Starts hidden and is shown only when the sales mode opens it, which is the moment the
    // onModal() callback catches.
    TillWindow() : Window({.name = "TillWindow", .visible = false}) {
        addControls(std::vector<platform::ControlSpec>{
            {.kind = platform::kinds::EditField, .name = "EditField1", .width = 100, .height = 20},
            {.kind = platform::kinds::StaticText,
             .name = "statictext1",
             .index = 33,
             .top = 30,
             .width = 200,
             .height = 90,
             .multiline = true}});
    }
};

// All rows run on the same window, so each also shows that nothing of the mode before it stays
// behind: mode 3 hides the user field and mode 4 must bring it back. Mode 8 is not in the table
// because it opens another window, and has its own test.
TEST_F(BookingSetupTest, EachBookingModePreparesThePage) {
    struct Case {
        int mode;
        bool userField;
        const char16_t* userCaption;
        bool quantityRow;
        // The caption is compared even where the row is hidden: mode 2 hides the quantity row and
        // still expects "Quantity", while mode 11 expects an empty caption.
        const char16_t* quantityCaption;
        bool dueRow;
        const char16_t* dueCaption;
        // The modes that hide the user field fill it themselves, with "**TIME" in 2 and 3 and
        // "000001" in 11. The focus then starts in the item field, as there is no user to enter.
        const char16_t* userid;
        // Modes 6 and 9 put "**LOC" here while the due row is hidden and its caption empty.
        const char16_t* dueback;
        const char* focus;
        bool userList;
        bool itemList;
    };
    // clang-format off
    const Case cases[] = {
        {0,  true,  u"User ID", false, u"Quantity",      true,  u"Due Back", u"",       u"",      "userid", true,  true},
        {1,  true,  u"User ID", false, u"Quantity",      true,  u"Due Back", u"",       u"",      "userid", true,  true},
        {2,  false, u"",        false, u"Quantity",      false, u"Due Back", u"**TIME", u"",      "itemid", false, false},
        {3,  false, u"",        false, u"Quantity",      false, u"Due Back", u"**TIME", u"",      "itemid", false, false},
        {4,  true,  u"User ID", false, u"Quantity",      true,  u"Due Back", u"",       u"",      "userid", true,  true},
        {5,  true,  u"User ID", false, u"Quantity",      true,  u"Due Back", u"",       u"",      "userid", true,  true},
        {6,  true,  u"User ID", false, u"Quantity",      false, u"",         u"",       u"**LOC", "userid", true,  true},
        {7,  true,  u"User ID", true,  u"Serial Number", false, u"Due Back", u"",       u"",      "userid", true,  true},
        {9,  true,  u"User ID", false, u"Quantity",      false, u"",         u"",       u"**LOC", "userid", true,  true},
        {10, true,  u"User ID", true,  u"Stage",         false, u"Due Back", u"",       u"",      "userid", true,  true},
        {11, false, u"",        false, u"",              false, u"Due Back", u"000001", u"",      "itemid", false, true},
        {12, true,  u"User ID", false, u"Quantity",      true,  u"Due Back", u"",       u"",      "userid", true,  true},
        // A number outside the list works as the first mode.
        {13, true,  u"User ID", false, u"Quantity",      true,  u"Due Back", u"",       u"",      "userid", true,  true},
        {-1, true,  u"User ID", false, u"Quantity",      true,  u"Due Back", u"",       u"",      "userid", true,  true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        setting(u"bookingmode"_s, c.mode);
        // From another page, as a page command opens it.
        window().TabPanel1().setValue(MainWindow::HomePage);
        openBookingPage();
        EXPECT_EQ(window().TabPanel1().value(), MainWindow::BookingPage);
        EXPECT_EQ(window().Toplabel().text(), u"Book In/Out");
        EXPECT_EQ(shown("userid"), c.userField);
        EXPECT_EQ(text("ScreenText", 0), QString::fromUtf16(c.userCaption));
        EXPECT_EQ(text("ScreenText", 1), u"Item ID");
        EXPECT_EQ(shown("bookquancan"), c.quantityRow);
        EXPECT_EQ(text("ScreenText", 2), QString::fromUtf16(c.quantityCaption));
        EXPECT_EQ(shown("due"), c.dueRow);
        EXPECT_EQ(text("ScreenText", 3), QString::fromUtf16(c.dueCaption));
        EXPECT_EQ(text("userid"), QString::fromUtf16(c.userid));
        EXPECT_EQ(text("dueback"), QString::fromUtf16(c.dueback));
        EXPECT_EQ(focused(), QString::fromLatin1(c.focus));
        EXPECT_EQ(shown("Canvas3"), c.userList);
        EXPECT_EQ(shown("Canvas14"), c.itemList);
        EXPECT_TRUE(shown("transactionid"));
        // The number is 1 in every round, since preparing the page does not use up a transaction.
        EXPECT_EQ(text("transactionid"), u"Transaction ID: 1");
    }
}

// data1title names the items and data2title the users. Each word gets a capital and " ID" is
// added, so "stock item" becomes "Stock Item ID".
TEST_F(BookingSetupTest, TheRecordTitlesCaptionTheFields) {
    init::data1title = u"stock item"_s;
    init::data2title = u"pupil"_s;
    openBookingPage();
    EXPECT_EQ(text("ScreenText", 0), u"Pupil ID");
    EXPECT_EQ(text("ScreenText", 1), u"Stock Item ID");
}

TEST_F(BookingSetupTest, SettingUpAgainWhileThePageShowsKeepsWhatWasTyped) {
    openBookingPage();
    type(u"U1"_s);
    setText("itemid", u"A1"_s);
    // The settings window's OK with another mode chosen.
    setting(u"bookingmode"_s, 7);
    // Called directly and not through openBookingPage(), which would pass by the home page and
    // have the change handler empty both fields. The captions must follow the new mode while the
    // texts stay.
    window().bookingsetup();
    EXPECT_EQ(text("userid"), u"U1");
    EXPECT_EQ(text("itemid"), u"A1");
    EXPECT_EQ(text("ScreenText", 2), u"Serial Number");
    EXPECT_TRUE(shown("bookquancan"));
}

// The sale is started from the reports page, so that the page found afterwards can be told from
// both the home page and the booking page.
TEST_F(BookingSetupTest, TheSalesModeOpensThePointOfSaleInsteadOfThePage) {
    setting(u"bookingmode"_s, 8);
    // The window is made on demand when the sales mode asks for it. TearDown() takes this
    // replacement out again.
    bookingScreenCalls().POS = []() -> platform::Window& { return platform::instance<TillWindow>(); };
    // Starts as true so that the check after the call also fails if no window was opened and the
    // callback never ran.
    bool pageDuringSale = true;
    responder_.onModal([&](QObject* opened) {
        EXPECT_NE(dynamic_cast<TillWindow*>(opened), nullptr);
        // Read while the sale is open, because the page after the sale would not show whether the
        // booking page had come up in between.
        pageDuringSale = window().TabPanel1().value() == MainWindow::BookingPage;
    });
    window().TabPanel1().setValue(MainWindow::ReportsPage);
    window().Toplabel().setText(u"Book In/Out"_s);
    window().bookingsetup();
    EXPECT_FALSE(pageDuringSale);
    EXPECT_EQ(window().TabPanel1().value(), MainWindow::ReportsPage);
    EXPECT_EQ(window().Toplabel().text(), u"Book In/Out");
    // Although the page does not come up, its controls are still set for this mode: the quantity
    // row is shown and both lists are hidden.
    EXPECT_TRUE(shown("bookquancan"));
    EXPECT_FALSE(shown("Canvas3"));
    EXPECT_FALSE(shown("Canvas14"));
    // The window outlives the call that opened it, so the test deletes it. If none was made the
    // pointer is null, and deleting that does nothing.
    delete platform::existingInstance<TillWindow>();
}

// A window that stands for the handheld reader window in these tests.
class ReaderWindow : public platform::Window {
public:
    // The two names are also those of booking page controls. These belong to the reader window, so
    // the test reaches them through reader.control() and not through the fixture's shown() and
    // text().
    ReaderWindow() : Window({.name = "ReaderWindow", .visible = false}) {
        addControls(std::vector<platform::ControlSpec>{
            {.kind = platform::kinds::StaticText, .name = "due", .width = 80, .height = 20},
            {.kind = platform::kinds::EditField, .name = "dueback", .left = 90, .width = 100, .height = 20}});
    }
};

TEST_F(BookingSetupTest, TheHandheldImportScreenShowsTheDueBackRowOnlyWhenAsked) {
    struct Case {
        int withDueBack;
        bool dueShown;
        bool duebackFilled;
    };
    // Only 1 asks for the row. The 2 is there to show that other values than 0 do not count as
    // yes.
    const Case cases[] = {{1, true, true}, {0, false, false}, {2, false, false}};
    bookingScreenCalls().mobilewindow = []() -> platform::Window& { return platform::instance<ReaderWindow>(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withDueBack);
        // Taken before the import, so that the factory hands out this same window and the callback
        // can compare addresses.
        ReaderWindow& reader = platform::instance<ReaderWindow>();
        // With a text already in the field, the cases 0 and 2 prove that it is emptied, and case 1
        // that it is replaced by the default.
        reader.control(u"dueback")->setText(u"stale"_s);
        // Put back to 0 in each round, or the 1 left by the round before would satisfy the check
        // below.
        bookingpage::pickTarget(window()).imposcre = 0;
        bool modal = false;
        responder_.onModal([&](QObject* opened) {
            modal = opened == &reader;
            EXPECT_EQ(reader.control(u"due")->visible(), c.dueShown);
            // The expected text comes from the function that works out the default, so the test
            // holds no fixed day.
            EXPECT_EQ(reader.control(u"dueback")->text(), c.duebackFilled ? mainmod::defaultDueBackText() : QString());
        });
        mainmod::mobileimport(window(), c.withDueBack);
        EXPECT_TRUE(modal);
        // Picked values now go to the booking page; the set-up flag does not outlast the window's set-up.
        EXPECT_EQ(bookingpage::pickTarget(window()).imposcre, 1);
        EXPECT_EQ(mainmod::istartup, 0);
    }
    delete platform::existingInstance<ReaderWindow>();
}

// No mobilewindow is supplied here. The import must then return without a prompt and before it
// changes where picked values go.
TEST_F(BookingSetupTest, WithoutTheReaderWindowTheImportScreenLeavesThePageAsItIs) {
    bookingpage::pickTarget(window()).imposcre = 0;
    mainmod::mobileimport(window(), 1);
    EXPECT_EQ(bookingpage::pickTarget(window()).imposcre, 0);
    EXPECT_TRUE(responder_.prompts().empty());
}

// Uses the plain fixture, since the derived one would add the user and item whose absence is
// tested. Users come first: with both tables empty only the user message appears, and the item's
// turn comes at the next opening.
TEST_F(BookingScreenFixture, AnEmptyDatabaseGetsItsFirstUserAndThenItsFirstItem) {
    QStringList record;
    navigationLinks().clearscreen = [&](int page) { record << u"clearscreen %1"_s.arg(page); };
    // Notes the page showing at the moment of the call, which proves that the page was changed
    // before the new record was asked for.
    navigationLinks().addnewrecord = [&] { record << u"addnewrecord %1"_s.arg(window().TabPanel1().value()); };

    openBookingPage();
    EXPECT_EQ(responder_.messages(), QStringList{u"You don't have any Users to track, I am creating you a user"_s});
    // The number given to clearscreen is not the page number: the user page is 5 but is cleared
    // with 6. For items both are 4.
    EXPECT_EQ(record, (QStringList{u"clearscreen 6"_s, u"addnewrecord 5"_s}));
    EXPECT_EQ(window().TabPanel1().value(), MainWindow::UserPage);
    EXPECT_EQ(window().Toplabel().text(), u"User Register");
    EXPECT_EQ(recordPageState(window()).newrec, 1);

    addUser(u"U1"_s);
    // Still 1 from the first opening, because the recorders save no record. It is put back by
    // hand, as if the user had been saved.
    recordPageState(window()).newrec = 0;
    record.clear();
    // Without this the list would still hold the user message, and the comparison below expects
    // the item message alone.
    responder_.clear();
    init::data1title = u"book"_s;
    openBookingPage();
    EXPECT_EQ(responder_.messages(), QStringList{u"You don't have any Books to track, I am creating you an book"_s});
    EXPECT_EQ(record, (QStringList{u"clearscreen 4"_s, u"addnewrecord 4"_s}));
    EXPECT_EQ(window().Toplabel().text(), u"Book Register");

    addItem(u"B1"_s);
    // With one user and one item present, the same call now reaches the booking page.
    recordPageState(window()).newrec = 0;
    openBookingPage();
    EXPECT_EQ(window().TabPanel1().value(), MainWindow::BookingPage);
}

}  // namespace
}  // namespace ambrel::ui
