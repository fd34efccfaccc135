// The special IDs of the booking page, the reset after each action per booking mode, and the end of
// a despatch batch with its documents, on a real embedded database.
#include "ui/main/BookingScreenFixture.h"

#include "core/Init.h"
#include "labels/Parselabels.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/BookingPage.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>

namespace ambrel::ui {
namespace {

using namespace Qt::StringLiterals;

class BookingBatchTest : public BookingScreenFixture {
protected:
    void SetUp() override {
        BookingScreenFixture::SetUp();
        addUser(u"U1"_s, {{2, u"Ann"_s}, {3, u"Lee"_s}});
        setting(u"skipdueback"_s, true);
        for (const QString& item : {u"A1"_s, u"A2"_s, u"A3"_s}) addItem(item, {{7, u"IN"_s}, {29, u"1"_s}});
    }

    // Each despatch document's print dialog: its layout, its filter values; the dialog confirmed or
    // cancelled, the pages going to a PDF file.
    void answerPrintDialog(bool confirm) {
        responder_.onPrinterDialog([this, confirm](QPrinter& printer) {
            printed << QFileInfo(parselabels::labellayoutname).fileName() + u' ' + text("labstart", 2) + u' ' +
                           text("labstart", 3);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path(u"document%1.pdf"_s.arg(printed.size())));
            return confirm;
        });
    }
    QString pdfText(int document) {
        QProcess pdftotext;
        pdftotext.start(u"pdftotext"_s, {path(u"document%1.pdf"_s.arg(document)), u"-"_s});
        pdftotext.waitForFinished();
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    QStringList printed;
};

TEST_F(BookingBatchTest, ADespatchBatchKeepsItsUserAndNumberUntilFourStarsEndItWithItsDocuments) {
    setting(u"multiitem"_s, true);
    setting(u"dispnumpre"_s, u"D-"_s);
    setting(u"dispnumbody"_s, u"41"_s);
    for (const char16_t* document : {u"receipt", u"PrintInvoice", u"PrintAddressNote"}) {
        setting(QString::fromUtf16(document), true);
    }
    execute(init::userbase,
            u"update users set userfield8 = 'Mill House', userfield11 = 'Leeds' where userfield0 = 'U1'"_s);
    openBookingPage();
    scan(u"U1"_s);
    scan(u"A1"_s);
    EXPECT_EQ(focused(), u"itemid");
    EXPECT_EQ(text("userid"), u"U1");
    scan(u"A2"_s);
    EXPECT_EQ(text("transactionid"), u"Transaction ID: D-41");

    answerPrintDialog(true);
    answerPrintDialog(false);  // the invoice's dialog is cancelled; the address label prints all the same
    answerPrintDialog(true);
    scan(u"****"_s);
    EXPECT_EQ(printed, (QStringList{u"Shipping Receipt D-41 U1"_s, u"Invoice D-41 U1"_s, u"Address Label D-41 U1"_s}));
    EXPECT_EQ(logOf(u"A1"_s), QStringList{u"OUT U1 D-41"_s});
    EXPECT_EQ(logOf(u"A2"_s), QStringList{u"OUT U1 D-41"_s});
    EXPECT_TRUE(text("userid").isEmpty());
    EXPECT_TRUE(text("copycat", 0).isEmpty());
    EXPECT_EQ(focused(), u"userid");
    EXPECT_EQ(text("transactionid"), u"Transaction ID: D-42");
    EXPECT_TRUE(parselabels::labelfolder.isEmpty());

    // The documents carry the batch that ended.
    const QString receipt = pdfText(1);
    EXPECT_TRUE(receipt.contains(u"Shipping Receipt")) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(u"Transaction ID: D-41")) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(u"A1") && receipt.contains(u"A2")) << receipt.toStdString();
    EXPECT_FALSE(receipt.contains(u"A3")) << receipt.toStdString();
    EXPECT_TRUE(pdfText(3).contains(u"Mill House"));
    // To be looked at: the receipt and the address label as printed.
    QDir().mkpath(QStringLiteral(AMBREL_PICTURE_FOLDER));
    for (const auto& [document, name] :
         {std::pair{1, u"despatch-receipt"_s}, std::pair{3, u"despatch-address-label"_s}}) {
        QProcess::execute(u"pdftoppm"_s,
                          {u"-png"_s, u"-r"_s, u"60"_s, u"-singlefile"_s, path(u"document%1.pdf"_s.arg(document)),
                           QStringLiteral(AMBREL_PICTURE_FOLDER) + u'/' + name});
    }
}

// Documents whose layouts are not there (no LabelTemplates folder at all) are each refused by the
// layout's name; the batch still ends.
TEST_F(BookingBatchTest, DocumentsWithoutTheirLayoutsSayWhichLayoutIsMissing) {
    setting(u"multiitem"_s, true);
    for (const char16_t* document : {u"receipt", u"PrintInvoice", u"PrintAddressNote"}) {
        setting(QString::fromUtf16(document), true);
    }
    ASSERT_TRUE(QDir(path(u"LabelTemplates"_s)).removeRecursively());
    openBookingPage();
    scan(u"U1"_s);
    scan(u"A1"_s);
    scan(u"****"_s);
    EXPECT_TRUE(printed.isEmpty());
    // Each comes with the program: the message says how to have it back, here, with no record of
    // the layouts offered, by a start.
    QStringList told;
    for (const QString& layout : {u"Shipping Receipt"_s, u"Invoice"_s, u"Address Label"_s}) {
        told << u"The layout \"%1\" could not be read\nNo such file or directory\n\"%1\" comes with Ambrel: start "
                u"Ambrel again to have it back."_s.arg(layout);
    }
    EXPECT_EQ(responder_.messages(), told);
    EXPECT_EQ(logOf(u"A1"_s), QStringList{u"OUT U1 1"_s});
}

TEST_F(BookingBatchTest, WithoutDocumentsTheBatchEndStillStartsTheNextTransaction) {
    setting(u"bookingmode"_s, 7);  // the despatch mode with serial numbers, whatever multiitem says
    setting(u"dispnumbody"_s, u"0041"_s);
    openBookingPage();
    scan(u"U1"_s);
    scan(u"****"_s);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(text("userid").isEmpty());
    EXPECT_EQ(text("transactionid"), u"Transaction ID: 42");
}

TEST_F(BookingBatchTest, FourStarsOutsideADespatchBatchAreAnItemIdLikeAnyOther) {
    openBookingPage();
    scan(u"U1"_s);
    scan(u"****"_s);
    EXPECT_EQ(responder_.messages(), QStringList{u"No such item ****"_s});
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(text("transactionid"), u"Transaction ID: 1");
}

TEST_F(BookingBatchTest, FourPlusesBookInEverythingTheUserHolds) {
    openBookingPage();
    for (const QString& item : {u"A1"_s, u"A2"_s}) {
        scan(u"U1"_s);
        scan(item);
    }
    // The second booking's number, and the next proposed.
    EXPECT_EQ(text("transactionid"), u"Transaction ID: 2");
    EXPECT_EQ(init::prefsdictionary.text(u"dispnumbody"_s), u"3");
    scan(u"U1"_s);
    scan(u"++++"_s);
    EXPECT_EQ(logOf(u"A1"_s), (QStringList{u"OUT U1 1"_s, u"IN U1 3"_s}));
    EXPECT_EQ(logOf(u"A2"_s), (QStringList{u"OUT U1 2"_s, u"IN U1 4"_s}));
    // Each book-in was a transaction, and the whole another.
    EXPECT_EQ(text("transactionid"), u"Transaction ID: 6");
    EXPECT_TRUE(text("userid").isEmpty());
    EXPECT_TRUE(text("itemid").isEmpty());
    EXPECT_EQ(focused(), u"userid");

    // A user without items gets the engine's message, and the page moves on all the same.
    scan(u"U1"_s);
    scan(u"++++"_s);
    EXPECT_EQ(responder_.messages(), QStringList{u"No items allocated to this user"_s});
    EXPECT_EQ(text("transactionid"), u"Transaction ID: 7");
    EXPECT_TRUE(text("userid").isEmpty());
}

TEST_F(BookingBatchTest, FourPlusesInADespatchBatchBookInAndEndTheBatch) {
    setting(u"multiitem"_s, true);
    openBookingPage();
    scan(u"U1"_s);
    scan(u"A1"_s);
    scan(u"A2"_s);
    scan(u"++++"_s);
    EXPECT_EQ(logOf(u"A2"_s), (QStringList{u"OUT U1 1"_s, u"IN U1 1"_s}));
    EXPECT_EQ(text("transactionid"), u"Transaction ID: 2");
    EXPECT_TRUE(text("userid").isEmpty());
}

TEST_F(BookingBatchTest, TheTimeKeeperBooksEveryScanInUnderItsOwnId) {
    setting(u"bookingmode"_s, 2);
    openBookingPage();
    EXPECT_EQ(focused(), u"itemid");
    scan(u"A1"_s);
    EXPECT_EQ(logOf(u"A1"_s), QStringList{u"IN **TIME 1"_s});
    // The time keeper stays, its field comes back into view, and the next scan goes to the item.
    EXPECT_EQ(text("userid"), u"**TIME");
    EXPECT_TRUE(shown("userid"));
    EXPECT_EQ(focused(), u"itemid");
    scan(u"A2"_s);
    EXPECT_EQ(logOf(u"A2"_s), QStringList{u"IN **TIME 2"_s});
}

TEST_F(BookingBatchTest, SingleScanModeBooksForItsOneUser) {
    setting(u"bookingmode"_s, 11);
    addUser(u"000001"_s, {{3, u"Counter"_s}});
    openBookingPage();
    scan(u"A1"_s);
    EXPECT_EQ(logOf(u"A1"_s), QStringList{u"OUT 000001 1"_s});
    EXPECT_EQ(text("userid"), u"000001");
    EXPECT_FALSE(shown("userid"));
    EXPECT_FALSE(shown("ScreenText", 0));
    EXPECT_EQ(focused(), u"itemid");
}

TEST_F(BookingBatchTest, TheResetKeepsOrEmptiesTheUserByMode) {
    struct Case {
        int mode;
        bool multiitem;
        bool quantityRowAfter;
        bool userFieldShown;
        const char16_t* userAfter;
        bool userStays;
        const char16_t* line;  // the transaction line afterwards
        const char* focus;
    };
    // clang-format off
    const Case cases[] = {
        {0,  false, false, true,  u"",       false, u"Transaction ID: D-42", "userid"},
        {1,  true,  false, true,  u"U1",     true,  u"Transaction ID: D-41", "itemid"},
        {2,  false, false, true,  u"U1",     true,  u"Transaction ID: D-42", "itemid"},
        {3,  false, false, true,  u"U1",     true,  u"Transaction ID: D-42", "itemid"},
        {7,  false, true,  true,  u"U1",     true,  u"Transaction ID: D-41", "itemid"},
        {10, false, true,  true,  u"",       false, u"Transaction ID: D-42", "userid"},
        {11, false, false, false, u"000001", false, u"Transaction ID: D-42", "itemid"},
        {11, true,  false, false, u"000001", true,  u"Transaction ID: D-41", "itemid"},
        {12, false, false, true,  u"",       false, u"Transaction ID: D-42", "userid"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.multiitem ? " despatch" : ""));
        setting(u"bookingmode"_s, c.mode);
        setting(u"multiitem"_s, c.multiitem);
        setting(u"dispnumpre"_s, u"D-"_s);
        setting(u"dispnumbody"_s, u"41"_s);
        openBookingPage();
        find("bookquancan")->setVisible(true);
        find("userid")->setVisible(false);
        for (const char* field :
             {"userid", "itemid", "BookQuantity", "StaticText18", "comment", "comment1", "ItemStatus"}) {
            setText(field, u"U1"_s);
        }
        for (const int member : {0, 2, 3, 4}) setText("copycat", u"line"_s, member);
        setText("dueback", u"24/12/2026"_s);
        bookingpage::bookingPageState(window()).userpic = QImage(8, 8, QImage::Format_RGB32);
        init::gprice = u"40"_s;

        window().resetbookingscreen();
        EXPECT_EQ(shown("bookquancan"), c.quantityRowAfter);
        EXPECT_EQ(shown("userid"), c.userFieldShown);
        EXPECT_EQ(shown("ScreenText", 0), c.userFieldShown);
        EXPECT_EQ(text("userid"), QString::fromUtf16(c.userAfter));
        EXPECT_EQ(text("copycat", 0), c.userStays ? u"line"_s : QString());
        EXPECT_EQ(bookingpage::bookingPageState(window()).userpic.isNull(), !c.userStays);
        for (const char* field : {"itemid", "BookQuantity", "StaticText18", "comment", "comment1", "ItemStatus"}) {
            EXPECT_TRUE(text(field).isEmpty()) << field;
        }
        EXPECT_TRUE(text("copycat", 3).isEmpty());
        EXPECT_TRUE(text("copycat", 4).isEmpty());
        // The due-back date of the last booking stays; the sale line goes.
        EXPECT_EQ(text("dueback"), u"24/12/2026");
        EXPECT_TRUE(init::gprice.isEmpty());
        EXPECT_EQ(text("transactionid"), QString::fromUtf16(c.line));
        EXPECT_EQ(focused(), QString::fromLatin1(c.focus));
    }
}

}  // namespace
}  // namespace ambrel::ui
