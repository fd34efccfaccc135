#include "platform/widgets/DialogResponder.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/InputEvents.h"
#include "platform/widgets/Window.h"
#include "platform/widgets/WindowInstance.h"
#include "support/AppTest.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace ambrel::platform {
namespace {

// A window that counts its lives; its Open reaches its own accessor, as start-up code does.
class CountedWindow : public Window {
public:
    CountedWindow() : Window({.name = "CountedWindow", .width = 200, .height = 100}), serial(++made) {
        addControls(std::vector<ControlSpec>{{.kind = kinds::EditField, .name = "answer", .width = 100, .height = 20}});
    }
    static inline int made = 0;
    static inline int opened = 0;
    static inline int closed = 0;
    static inline bool openSawItself = false;
    int serial;

protected:
    void onOpen() override {
        ++opened;
        openSawItself = &instance<CountedWindow>() == this;
    }
    void onClose() override { ++closed; }
};

// A window that its opener shows later, centred over the window in front, as the reader window is.
class LaterWindow : public Window {
public:
    LaterWindow()
        : Window({.name = "LaterWindow",
                  .width = 300,
                  .height = 200,
                  .placement = Placement::ParentWindow,
                  .visible = false}) {}
};

class WindowInstance : public testing::AppTest {
protected:
    void TearDown() override {
        if (CountedWindow* window = existingInstance<CountedWindow>()) window->close();
        testing::deleteClosedWindows();
        AppTest::TearDown();
    }
};

TEST_F(WindowInstance, CreatedOnFirstUseOnceAndAgainAfterClose) {
    const int made = CountedWindow::made;
    const int opened = CountedWindow::opened;
    EXPECT_EQ(existingInstance<CountedWindow>(), nullptr);

    CountedWindow& first = instance<CountedWindow>();
    EXPECT_EQ(&instance<CountedWindow>(), &first);
    EXPECT_EQ(CountedWindow::made, made + 1);
    EXPECT_EQ(CountedWindow::opened, opened + 1);
    EXPECT_TRUE(CountedWindow::openSawItself);
    EXPECT_TRUE(first.isVisible());
    EXPECT_TRUE(first.testAttribute(Qt::WA_DeleteOnClose));

    const int serial = first.serial;
    EXPECT_TRUE(first.close());
    EXPECT_EQ(existingInstance<CountedWindow>(), nullptr);  // even before it is deleted
    testing::deleteClosedWindows();
    CountedWindow& second = instance<CountedWindow>();
    EXPECT_NE(second.serial, serial);
    EXPECT_EQ(CountedWindow::opened, opened + 2);
}

// Made anew at every opening, it opens in the same place each time, centred, never where a window
// manager puts a window that names no place (the screen's corner).
TEST_F(WindowInstance, AWindowShownAfterItsSetUpOpensInItsPlaceEveryTime) {
    QRect centred;
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        LaterWindow& window = instance<LaterWindow>();
        EXPECT_FALSE(window.isVisible());
        window.show();
        const QRect over = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(window.pos(), over.center() - QPoint(150, 100));
        if (opening == 1) centred = window.geometry();
        EXPECT_EQ(window.geometry(), centred);
        // Hidden and shown again, it stays where it is.
        window.move(window.pos() + QPoint(7, 5));
        window.hide();
        window.show();
        EXPECT_EQ(window.geometry().topLeft(), centred.topLeft() + QPoint(7, 5));
        window.close();
        testing::deleteClosedWindows();
    }
}

TEST_F(WindowInstance, ClosingAClosedWindowCreatesOneAndClosesIt) {
    const int opened = CountedWindow::opened;
    const int closed = CountedWindow::closed;
    instance<CountedWindow>().close();
    EXPECT_EQ(CountedWindow::opened, opened + 1);
    EXPECT_EQ(CountedWindow::closed, closed + 1);
}

TEST_F(WindowInstance, AModalWindowRunsTheScriptedOperatorsAction) {
    responder_.onModal([](QObject* shown) {
        auto* window = dynamic_cast<CountedWindow*>(shown);
        ASSERT_NE(window, nullptr);
        window->control(u"answer")->setText(QStringLiteral("42"));
        window->close();
    });
    CountedWindow& window = instance<CountedWindow>();
    QPointer<EditField> answer = window.control<EditField>(u"answer");
    window.showModal();
    ASSERT_FALSE(answer.isNull());  // deleted only when the event loop comes round
    EXPECT_EQ(answer->text(), u"42");
    EXPECT_EQ(responder_.prompts().back().kind, ScriptedResponder::Prompt::Kind::Modal);
    EXPECT_TRUE(responder_.allAnswersUsed());
}

TEST_F(WindowInstance, TheRealResponderWaitsInANestedLoopUntilTheWindowCloses) {
    DialogResponder dialogs;
    CountedWindow& window = instance<CountedWindow>();
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    dialogs.runModal(&window);
    EXPECT_TRUE(window.isClosed());
}

// A window hidden (not closed) by its modal run can run modally again.
TEST_F(WindowInstance, TheRealResponderRunsAHiddenWindowModallyAgain) {
    DialogResponder dialogs;
    CountedWindow& window = instance<CountedWindow>();
    for (int run = 0; run < 2; ++run) {
        QTimer::singleShot(0, &window, [&window] { window.hide(); });
        dialogs.runModal(&window);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    }
}

// The program's main window ends the program when it closes: the event loop ends with the code and
// the quit hooks run once.
class QuittingWindow : public Window {
public:
    QuittingWindow() : Window({.name = "QuittingWindow"}) {}

protected:
    void onClose() override { quit(4); }
};

TEST_F(WindowInstance, AWindowWhoseCloseQuitsEndsTheEventLoop) {
    int hooks = 0;
    addQuitHook([&] { ++hooks; });
    QPointer<QuittingWindow> window = new QuittingWindow;  // deletes itself when closed
    window->show();
    // As the operator's click on the close box does it, outside any handler of the program.
    QTimer::singleShot(0, window, [window] { window->QWidget::close(); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });  // only if the close were lost
    EXPECT_EQ(QCoreApplication::exec(), 4);
    EXPECT_EQ(hooks, 1);
    testing::deleteClosedWindows();
    EXPECT_TRUE(window.isNull());
    resetQuitForTests();
}

}  // namespace
}  // namespace ambrel::platform
