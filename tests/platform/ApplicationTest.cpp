#include "platform/Application.h"
#include "platform/Dictionary.h"
#include "platform/Timer.h"

#include "support/AppTest.h"

#include <QTimer>

namespace {

using namespace ambrel::platform;
using ApplicationTest = ambrel::testing::AppTest;

TEST_F(ApplicationTest, QuitNeverReturnsAndRunsItsHooksOnce) {
    int hooks = 0;
    addQuitHook([&] { ++hooks; });
    bool wentOn = false;
    EXPECT_QUITS({
        quit(3);
        wentOn = true;
    });
    EXPECT_FALSE(wentOn);
    EXPECT_TRUE(quitRequested());
    EXPECT_EQ(quitCode(), 3);
    EXPECT_QUITS(quit(0));
    EXPECT_EQ(hooks, 1);
}

TEST_F(ApplicationTest, QuitInsideAnEventEndsTheHandlerThatPumpedEvents) {
    // A handler pumps events; an event handled meanwhile quits. The outer handler must not go on.
    bool outerWentOn = false;
    QTimer::singleShot(0, [] { runHandler([] { quit(0); }); });
    runHandler([&] {
        doEvents();
        outerWentOn = true;
    });
    EXPECT_FALSE(outerWentOn);
    EXPECT_TRUE(quitRequested());
}

// The quit's own work (a question about unsaved edits, the save after it) runs to its end: a
// dialog's nested loop inside a hook does not cut the hook short.
TEST_F(ApplicationTest, AQuitsHooksFinishTheirWork) {
    bool saved = false;
    addQuitHook([&] {
        doEvents();  // as a question's dialog does
        rethrowPendingQuit();
        saved = true;
    });
    EXPECT_QUITS(quit(0));
    EXPECT_TRUE(saved);
    EXPECT_QUITS(doEvents());  // after the hooks, a nested loop ends its handler again
}

TEST_F(ApplicationTest, HandlerFailureReachesTheOperator) {
    runHandler([] { throw std::runtime_error("disk full"); });
    EXPECT_EQ(responder_.messages(), QStringList{QStringLiteral("An unexpected error occurred.\ndisk full")});
}

TEST_F(ApplicationTest, AppFolderComesFromTheTest) {
    EXPECT_EQ(appFolder(), folder_.path());
    EXPECT_EQ(appPath(u"Preferences/AMPrefs.prf"), folder_.path() + QStringLiteral("/Preferences/AMPrefs.prf"));
    EXPECT_EQ(appPath(u"/abs/file"), QStringLiteral("/abs/file"));
}

TEST_F(ApplicationTest, ScriptedResponderRecordsAndAnswers) {
    responder_.answerYes().choosePath(QStringLiteral("/tmp/x.csv")).chooseMenuItem(1);
    EXPECT_TRUE(responder().question(QStringLiteral("Delete this item?")));
    EXPECT_EQ(responder().openFile({.title = QStringLiteral("Choose a file")}), QStringLiteral("/tmp/x.csv"));
    EXPECT_EQ(responder().popupMenu({QStringLiteral("A"), QStringLiteral("B")}, {}), 1);
    responder().message(QStringLiteral("Done"));
    EXPECT_EQ(responder_.questions(), QStringList{QStringLiteral("Delete this item?")});
    EXPECT_EQ(responder_.messages(), QStringList{QStringLiteral("Done")});
    EXPECT_TRUE(responder_.allAnswersUsed());

    // An unscripted question is answered No and noted, so that the test can fail on it.
    EXPECT_FALSE(responder().question(QStringLiteral("Unexpected?")));
    EXPECT_EQ(responder_.unexpected().size(), 1);
    responder_.clear();
}

TEST_F(ApplicationTest, TimerModes) {
    Timer timer;
    int fired = 0;
    timer.onAction([&] { ++fired; });
    timer.setPeriod(1000);
    timer.setMode(Timer::Single);
    EXPECT_TRUE(timer.isActive());
    timer.fire();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timer.mode(), Timer::Off);
    EXPECT_FALSE(timer.isActive());
    timer.setMode(Timer::Multiple);
    timer.fire();
    timer.fire();
    EXPECT_EQ(fired, 3);
    EXPECT_TRUE(timer.isActive());
    timer.setMode(Timer::Off);
    EXPECT_FALSE(timer.isActive());
}

TEST(Dictionary, KeysIgnoreCaseAndReadersConvert) {
    Dictionary d;
    d.setValue(QStringLiteral("BookingMode"), QStringLiteral("8"));
    d.setValue(QStringLiteral("enablepass"), QStringLiteral("True"));
    d.setValue(QStringLiteral("flag"), true);
    d.setValue(QStringLiteral("count"), 12);
    EXPECT_EQ(d.integer(QStringLiteral("bookingmode")), 8);
    EXPECT_TRUE(d.boolean(QStringLiteral("ENABLEPASS")));
    EXPECT_EQ(d.text(QStringLiteral("flag")), QStringLiteral("true"));
    EXPECT_EQ(d.text(QStringLiteral("count")), QStringLiteral("12"));
    EXPECT_FALSE(d.boolean(QStringLiteral("missing")));
    EXPECT_EQ(d.integer(QStringLiteral("missing")), 0);
    EXPECT_EQ(d.text(QStringLiteral("missing")), QString());
    d.setValue(QStringLiteral("BOOKINGMODE"), 3);
    EXPECT_EQ(d.count(), 4);
    EXPECT_EQ(d.keys().first(), QStringLiteral("BookingMode"));
}

}  // namespace
