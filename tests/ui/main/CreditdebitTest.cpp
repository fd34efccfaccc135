// The Credit or Debit window, opened from the user page's balance, on a real embedded database.
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/upgrade/Setup.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/Grab.h"
#include "platform/widgets/WindowInstance.h"
#include "ui/UiTestHelpers.h"
#include "ui/main/Creditdebit.h"
#include "ui/main/MainWindowFixture.h"

#include "ui/main/MainRecordScreen.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

namespace ambrel::ui {

namespace {

// Each test starts with two users in a new database, U7 with 10.00 and U8 with 1.00, and with U7
// on the user page. What the window does is then read in three places: the users table, the user
// page's fields and the messages caught by the responder.
class CreditdebitTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        // Connections from an earlier test are dropped before the data location changes, so that
        // none still points at the old folder.
        databaseutils::resetConnections();
        datastore::server = platform::DatabaseBackend::Embedded;
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("data"))));
        datastore::datalocation = path(QStringLiteral("data")) + u'/';
        init::initialsetup = init::SetupState::CreateDatabases;
        // Set only while the databases are made; the window itself is tested in the normal running
        // state.
        datastore::startingup = true;
        ASSERT_TRUE(databaseutils::initialisedatabasesA());
        datastore::startingup = false;
        init::initialsetup = init::SetupState::Ready;
        run(init::userbase, QStringLiteral("insert into users (userfield0, userfield24) values ('U7', '10.00')"));
        run(init::userbase, QStringLiteral("insert into users (userfield0, userfield24) values ('U8', '1.00')"));
        // The user page is filled by hand to match U7's row. No record is loaded, so a change to
        // the row shows here only if the window writes it to the page.
        window().Userfield(0)->setText(QStringLiteral("U7"));
        window().Userfield(24)->setText(QStringLiteral("10.00"));
    }
    void TearDown() override {
        // Some tests end with the window still open, such as those with a blank field. It has to
        // go before the main window it was opened from.
        if (Creditdebit* open = platform::existingInstance<Creditdebit>()) delete open;
        databaseutils::resetConnections();
        MainWindowFixture::TearDown();
    }

    void run(const QString& database, const QString& statement) {
        databaseutils::OpenDatabase db(database);
        ASSERT_TRUE(db);
        EXPECT_TRUE(databaseutils::datasqlexecute(*db, statement).ok());
        db.close();
    }
    // Gives an empty text for a user who has no row. The records are released before the
    // connection they read from is closed.
    QString balanceOf(const QString& user) {
        databaseutils::OpenDatabase db(init::userbase);
        auto records = databaseutils::datasqlselect(
            *db, QStringLiteral("select userfield24 from users where userfield0 = ?"), {user});
        const QString balance = records && !records->eof() ? records->value(1).toString() : QString();
        records.reset();
        db.close();
        return balance;
    }

    Creditdebit& credit() { return Creditdebit::instance(); }
    platform::Control& field(const char16_t* name) { return *credit().control(QStringView(name)); }

    // Keys as the operator types them: characters, and Return, Enter or Tab by their codes.
    void type(platform::Control& target, const QString& keys) {
        for (const QChar key : keys) {
            // For letters and digits Qt's key code equals the capital's character code, so 'u' is
            // looked up as 'U' while the event's text keeps the small letter. Return, Enter and
            // Tab have codes far from their characters and are replaced below.
            Qt::Key code = static_cast<Qt::Key>(key.toUpper().unicode());
            QString text(key);
            if (key == QChar(platform::key::Return)) code = Qt::Key_Return;
            if (key == QChar(platform::key::Enter)) code = Qt::Key_Enter;
            if (key == QChar(platform::key::Tab)) code = Qt::Key_Tab;
            QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
            // Sent directly, so the key has been handled when the call returns. A Return can close
            // the window and take target with it, so it belongs at the end of keys.
            QApplication::sendEvent(target.widget(), &press);
        }
    }
    // Asks for an existing window only. Going through credit() could make one and spoil the
    // answer.
    bool isOpen() { return platform::existingInstance<Creditdebit>() != nullptr; }
};

// Follows a deposit from opening to the stored balance. Both ID fields start with the user on
// screen and both amounts start empty, so the operator needs to type only an amount and Return.
TEST_F(CreditdebitTest, TheUserPagesBalanceOpensTheWindowAndAReturnCreditsTheUserOnScreen) {
    openCreditdebit(window());
    EXPECT_EQ(recordPageState(window()).update, 1);
    EXPECT_EQ(field(u"EditField1").text(), QStringLiteral("U7"));
    EXPECT_EQ(field(u"EditField6").text(), QStringLiteral("U7"));
    EXPECT_EQ(field(u"EditField2").text(), QString());
    EXPECT_EQ(field(u"EditField5").text(), QString());
    // The amount of the Credit box takes the keys first.
    QWidget* focus = credit().focusWidget();
    QWidget* amount = field(u"EditField2").widget();
    // The control may hand the focus to a widget inside it, so an inner widget counts as well.
    EXPECT_TRUE(focus == amount || amount->isAncestorOf(focus));
    EXPECT_EQ(credit().windowTitle(), QStringLiteral("Credit or Debit"));
    EXPECT_EQ(credit().contentSize(), QSize(361, 452));
    const QString picture = QStringLiteral(AMBREL_PICTURE_FOLDER) + QStringLiteral("/creditdebit.png");
    QDir().mkpath(QStringLiteral(AMBREL_PICTURE_FOLDER));
    // The picture is taken before any key is typed, because the Return below closes the window.
    ASSERT_TRUE(platform::grabToPng(credit(), picture).ok());

    // 10.00 and 5 make 15.00, which must appear in the message, in the table and on the user page
    // alike.
    type(field(u"EditField2"), QStringLiteral("5\r"));
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(responder_.messages(),
              QStringList{QStringLiteral("This User now has 15.00 on deposit. Deposit accepted.")});
    EXPECT_EQ(balanceOf(QStringLiteral("U7")), QStringLiteral("15.00"));
    EXPECT_EQ(window().Userfield(24)->text(), QStringLiteral("15.00"));
    // The money-box page's fields were the road, and are emptied after it.
    EXPECT_EQ(window().control(u"EditField1")->text(), QString());
}

TEST_F(CreditdebitTest, TabInAnIdFieldGoesToItsAmountAndAnEqualsSignIsNeverTypedThere) {
    openCreditdebit(window());
    platform::Control& withdrawalId = field(u"EditField6");
    // The field opens with U7, so it is emptied first; otherwise the keys would be added to that.
    withdrawalId.setText(QString());
    // The equals sign is dropped and the rest kept, so U, = and 8 give "U8". The Tab that follows
    // does not post anything, and the window stays open.
    type(withdrawalId, QStringLiteral("U=8\t"));
    EXPECT_EQ(withdrawalId.text(), QStringLiteral("U8"));
    EXPECT_TRUE(isOpen());
    type(field(u"EditField5"), QStringLiteral("1="));
    // The amount field has no such filter: the sign is kept there.
    EXPECT_EQ(field(u"EditField5").text(), QStringLiteral("1="));
}

// Blank includes spaces alone. The rows pair a blank ID with a filled amount and the reverse, so
// that each message can have only one cause.
TEST_F(CreditdebitTest, ABlankIdOrAmountKeepsTheWindowOpen) {
    struct Row {
        const char* name;
        const char16_t* id;
        const char16_t* amount;
        QString idText;
        QString amountText;
        QString message;
    };
    const Row table[] = {
        {"a blank credit ID", u"EditField1", u"EditField2", QStringLiteral("  "), QStringLiteral("5"),
         QStringLiteral("User ID field must be filled in")},
        {"a blank withdrawal amount", u"EditField6", u"EditField5", QStringLiteral("U7"), QStringLiteral(" "),
         QStringLiteral("Amount field must be filled in")},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        openCreditdebit(window());
        // Keeps this row's message apart from the one before. The window is still open from the
        // first row when the second begins.
        responder_.clear();
        field(row.id).setText(row.idText);
        field(row.amount).setText(row.amountText);
        // In an amount field Tab sets off the same check as Return, whereas in an ID field it only
        // moves on.
        type(field(row.amount), QStringLiteral("\t"));
        EXPECT_TRUE(isOpen());
        EXPECT_EQ(responder_.messages(), QStringList{row.message});
        EXPECT_EQ(balanceOf(QStringLiteral("U7")), QStringLiteral("10.00"));
    }
}

// 12.50 is more than the 10.00 on deposit. The window closes all the same, but the main window's
// fields of the same names keep the ID and amount, which an accepted deposit empties.
TEST_F(CreditdebitTest, ARefusedWithdrawalClosesTheWindowAndLeavesTheCopiedFieldsOnTheMoneyBoxPage) {
    openCreditdebit(window());
    type(field(u"EditField5"), QStringLiteral("12.50\r"));
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(responder_.messages(),
              QStringList{QStringLiteral("This User has only 10.00 on deposit. Withdrawal cancelled.")});
    EXPECT_EQ(window().control(u"EditField6")->text(), QStringLiteral("U7"));
    EXPECT_EQ(window().control(u"EditField5")->text(), QStringLiteral("12.50"));
    EXPECT_EQ(window().Userfield(24)->text(), QStringLiteral("10.00"));
}

TEST_F(CreditdebitTest, AnotherUsersWithdrawalLeavesTheUserPageBalanceAlone) {
    openCreditdebit(window());
    field(u"EditField6").setText(QStringLiteral("U8"));
    type(field(u"EditField5"), QStringLiteral("1\r"));
    // 1.00 less 1 is stored as ".00", without a zero before the point.
    EXPECT_EQ(balanceOf(QStringLiteral("U8")), QStringLiteral(".00"));
    // The page shows U7 while the withdrawal was U8's, so its balance must not be overwritten with
    // the other user's.
    EXPECT_EQ(window().Userfield(24)->text(), QStringLiteral("10.00"));
}

TEST_F(CreditdebitTest, CancelClosesTheWindowWithoutTouchingAnything) {
    openCreditdebit(window());
    field(u"EditField2").setText(QStringLiteral("5"));
    test::click(*credit().control(u"Box1")->widget(), 5, 5);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(balanceOf(QStringLiteral("U7")), QStringLiteral("10.00"));
    // The main window has a field of the same name, which receives the amount only when it is
    // posted. Its being empty shows that the cancelled 5 never left the window.
    EXPECT_EQ(window().control(u"EditField2")->text(), QString());
    EXPECT_EQ(responder_.prompts().size(), 0U);
}

}  // namespace

}  // namespace ambrel::ui
