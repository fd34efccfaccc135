// The busy window behind the database layer's busy message, which gives way to every prompt, and
// the splash window's life.
#include "app/ShellFixture.h"

#include "app/splashscreen.h"
#include "core/Init.h"
#include "data/BusyMessage.h"
#include "desk/LookupDesk.h"
#include "platform/Timer.h"
#include "platform/widgets/StaticText.h"
#include "ui/common/Waiting.h"
#include "ui/common/booking.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/SettingsCalls.h"
#include "ui/settings/Showprefs.h"

#include <QHostAddress>
#include <QScreen>
#include <QTcpServer>

#include <functional>
#include <tuple>

namespace ambrel::app::test {
namespace {

using namespace Qt::StringLiterals;
using ui::booking;

class BusyWindowTest : public ShellFixture {
protected:
    static bool busyShown() {
        const booking* busy = booking::existingInstance();
        return busy != nullptr && busy->isVisible();
    }
};

TEST_F(BusyWindowTest, AMessageStaysOverTheMainWindowUntilItsUserClosesIt) {
    mainWindow().move(100, 50);
    mainWindow().show();
    datastore::showmessage(QStringLiteral("Backing up ambrelitems"));
    booking* busy = booking::existingInstance();
    ASSERT_NE(busy, nullptr);
    EXPECT_TRUE(busy->isVisible());
    EXPECT_EQ(busy->Canvas1().text(), QStringLiteral("Backing up ambrelitems"));
    EXPECT_EQ(busy->Timer1().mode(), platform::Timer::Off);
    const QRect over = mainWindow().frameGeometry();
    EXPECT_EQ(busy->y(), over.top());
    EXPECT_EQ(busy->x(), over.left() + (over.width() - busy->width()) / 2);
    platform::doEvents(10);
    // A second message and a progress text go to the same window.
    databaseutils::busyMessage().show(QStringLiteral("Exporting"));
    databaseutils::busyMessage().setText(QStringLiteral("Exporting\rambrelusers"));
    EXPECT_EQ(booking::existingInstance(), busy);
    EXPECT_EQ(busy->Canvas1().text(), QStringLiteral("Exporting\rambrelusers"));
    databaseutils::busyMessage().close();
    EXPECT_EQ(booking::existingInstance(), nullptr);
    // Closing a window that is not open makes one and closes it.
    databaseutils::busyMessage().close();
    EXPECT_EQ(booking::existingInstance(), nullptr);
}

// The operator moved the main window partly off the screen: the notice keeps to its top edge but
// stays whole inside the screen, when it opens and when it is on the screen already.
TEST_F(BusyWindowTest, TheNoticeStaysInsideTheScreenWhereTheMainWindowDoesNot) {
    const QRect area = mainWindow().screen()->availableGeometry();
    mainWindow().show();
    mainWindow().move(area.right() - 300, area.top() + 40);
    for (const char* step : {"opened", "on the screen already"}) {
        SCOPED_TRACE(step);
        datastore::showmessage(QStringLiteral("Checking Internet Connection..."));
        booking* busy = booking::existingInstance();
        ASSERT_NE(busy, nullptr);
        const QRect frame = busy->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " on " << area.width();
        EXPECT_EQ(frame.right(), area.right());
        EXPECT_EQ(frame.top(), mainWindow().frameGeometry().top());
    }
    databaseutils::busyMessage().close();
}

TEST_F(BusyWindowTest, AConfirmationClosesItselfUnlessAMessageHoldsTheWindowAgain) {
    mainWindow().move(100, 50);
    mainWindow().show();
    datastore::showmessage(QStringLiteral("Importing"));
    databaseutils::busyMessage().showBriefly(QStringLiteral("Booking A1 Out to Ann"));
    booking* busy = booking::existingInstance();
    ASSERT_NE(busy, nullptr);
    EXPECT_TRUE(busy->isVisible());
    EXPECT_EQ(busy->Canvas1().text(), QStringLiteral("Booking A1 Out to Ann"));
    EXPECT_EQ(busy->Timer1().mode(), platform::Timer::Single);
    EXPECT_EQ(busy->y(), mainWindow().frameGeometry().top());
    busy->Timer1().fire();
    EXPECT_EQ(booking::existingInstance(), nullptr);

    // A message after a confirmation holds the window open again.
    databaseutils::busyMessage().showBriefly(QStringLiteral("Booking A2 In"));
    datastore::showmessage(QStringLiteral("Importing"));
    EXPECT_EQ(booking::existingInstance()->Timer1().mode(), platform::Timer::Off);
    databaseutils::busyMessage().close();
}

// The busy window gives way to a question in the middle of its work and comes back with the work's
// next text; it is gone when the message that ends the work comes. A confirmation, which closes by
// itself a moment later, stays beside a message.
TEST_F(BusyWindowTest, TheBusyWindowGivesWayToEveryPromptAndComesBackWithItsWorksNextText) {
    mainWindow().show();
    QStringList seen;
    responder_.onEachPrompt([&](const platform::ScriptedResponder::Prompt& prompt) {
        seen << prompt.text + (busyShown() ? u" (beside the busy window)"_s : QString());
    });
    datastore::showmessage(u"Importing In Progress..."_s);
    responder_.answerYes();
    EXPECT_TRUE(platform::responder().question(u"Go on without the lookups?"_s));
    EXPECT_FALSE(busyShown());
    databaseutils::busyMessage().setText(u"Importing In Progress...\rrow 2"_s);
    EXPECT_TRUE(busyShown());
    EXPECT_EQ(booking::existingInstance()->Canvas1().text(), u"Importing In Progress...\rrow 2"_s);
    platform::responder().message(u"2 records imported"_s);
    databaseutils::busyMessage().close();
    EXPECT_FALSE(busyShown());
    // "Processing ... Please wait" gives way alike.
    ui::Waiting::instance().show();
    platform::responder().message(u"1 line booked"_s);
    EXPECT_FALSE(ui::Waiting::instance().isVisible());
    ui::Waiting::instance().close();

    databaseutils::busyMessage().showBriefly(u"Booking A1 Out to Ann"_s);
    platform::responder().message(u"A1 is reserved for Bob"_s);
    EXPECT_EQ(seen, (QStringList{u"Go on without the lookups?"_s, u"2 records imported"_s, u"1 line booked"_s,
                                 u"A1 is reserved for Bob (beside the busy window)"_s}));
}

// The roads whose busy window ends with a message: the first run's set-up, whose tables are made,
// and the internet lookup and connection check without a connection. At each message no busy
// window stands.
TEST_F(BusyWindowTest, NoBusyWindowStandsBehindTheMessageThatEndsItsWork) {
    start();
    init::prefsdictionary.setValue(u"startedg"_s, false);
    QTcpServer gone;
    ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
    const quint16 port = gone.serverPort();
    gone.close();
    struct Road {
        const char* name;
        std::function<void()> run;
        QString message;
    };
    const QString noConnection = u"An error occurred while connecting please check your internet connection"_s;
    const Road roads[] = {
        {"the first run's set-up",
         [] {
             // "Setup Ambrel" on the welcome page, then "Setup Database".
             ui::showprefs(ui::DatabaseTopic);
             EXPECT_EQ(ui::settingsCalls().setupdatabases(), 1);
         },
         u"The databases ambrelitems, ambrelusers, ambrelloc and ambrellog were made, with their tables."_s},
        {"the item page's internet lookup", [] { std::ignore = desk::lookUpItemOnScreen(u"9780552154901"_s); },
         noConnection},
        {"the connection check", [] { desk::checkinternetconnection(); }, noConnection},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        init::prefsdictionary.setValue(u"lookupservice"_s, u"http://127.0.0.1:%1"_s.arg(port));
        QStringList shown;
        responder_.onEachPrompt([&](const platform::ScriptedResponder::Prompt& prompt) {
            if (prompt.kind == platform::ScriptedResponder::Prompt::Kind::Message) shown << prompt.text;
            EXPECT_FALSE(busyShown()) << prompt.text.toStdString();
        });
        responder_.clear();
        road.run();
        EXPECT_EQ(shown, QStringList{road.message});
        EXPECT_FALSE(busyShown());
    }
}

TEST_F(BusyWindowTest, AWindowLeftWithItsTimerRunningClosesItself) {
    booking& busy = booking::instance();
    EXPECT_EQ(busy.Canvas1().text(), QStringLiteral("Initialising"));
    EXPECT_EQ(busy.Timer1().mode(), platform::Timer::Single);
    EXPECT_EQ(busy.Timer1().period(), 1000);
    busy.Timer1().fire();
    EXPECT_EQ(booking::existingInstance(), nullptr);
}

TEST_F(BusyWindowTest, TheSplashIsClosedByAClickOnThePictureOnly) {
    splashscreen& splash = splashscreen::instance();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.Canvas1_MouseDown(3, 3));
    splash.Canvas1_MouseUp(3, 3);
    EXPECT_EQ(splashscreen::existingInstance(), nullptr);
    // Closing when none is open leaves none open.
    splashscreen::closeIt();
    EXPECT_EQ(splashscreen::existingInstance(), nullptr);
}

}  // namespace
}  // namespace ambrel::app::test
