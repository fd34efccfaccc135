// The busy window behind the database layer's busy message, and the splash window's life.
#include "app/ShellFixture.h"

#include "app/splashscreen.h"
#include "data/BusyMessage.h"
#include "platform/Timer.h"
#include "platform/widgets/StaticText.h"
#include "ui/common/booking.h"
#include "ui/main/MainWindow.h"

#include <QScreen>

namespace ambrel::app::test {
namespace {

using ui::booking;

class BusyWindowTest : public ShellFixture {};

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
