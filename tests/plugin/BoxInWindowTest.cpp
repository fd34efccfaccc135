// The plug-in's Box as window tables use it: the kind "Box", its settings as properties, and the
// button's action on MouseUp.

#include "app/PluginControls.h"
#include "platform/widgets/Window.h"
#include "support/AppTest.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace ambrel::app {
namespace {

using namespace platform;

// Its handlers write what they receive to a log, so a test can compare in one string which events
// arrived, in what order and with which coordinates.
class ButtonsWindow : public Window {
public:
    explicit ButtonsWindow(const std::vector<ControlSpec>& rows)
        : Window({.name = "ButtonsWindow", .width = 200, .height = 100}) {
        addControls(rows);
    }
    bool pressed(int index, int x, int y) {
        log << QStringLiteral("down %1 at %2,%3").arg(index).arg(x).arg(y);
        return false;  // the Box takes the click whatever the handler answers
    }
    void released(int index, int x, int y) {
        // A control placed without an index reports kNoIndex, and its line leaves the number out:
        // "up at 5,6" for OK, "up 3 at 7,8" for Box2 with index 3.
        log << (index == kNoIndex ? QStringLiteral("up at %1,%2").arg(x).arg(y)
                                  : QStringLiteral("up %1 at %2,%3").arg(index).arg(x).arg(y));
    }
    void action() { log << QStringLiteral("action"); }
    QStringList log;
};

class BoxInWindow : public testing::AppTest {
protected:
    // Loads the plug-in once, before the first test builds a window, from the directory that holds
    // the test program.
    static void SetUpTestSuite() {
        const auto status = loadPlugin(QCoreApplication::applicationDirPath());
        ASSERT_TRUE(status.ok()) << status.reason().toStdString();
    }

    // Sends a press and a release straight to the widget, at a point in the widget's own
    // coordinates. sendEvent returns after delivery, so the handlers have run when this returns.
    static void click(QWidget* widget, QPoint at) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The button state holds the left button during the press and none at the release, as
            // Qt reports a real click.
            QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &event);
        }
    }
};

TEST_F(BoxInWindow, TablesPlaceBoxesWithTheirSettings) {
    // The Box covers x 10 to 89 and y 10 to 33 of the window, so the pixel (10, 22) read at the
    // end is on its left edge, half way down: 10 + 24 / 2 = 22.
    const std::vector<ControlSpec> rows = {
        {.kind = "Box",
         .name = "Box2",
         .index = 8,
         .left = 10,
         .top = 10,
         .width = 80,
         .height = 24,
         .text = "Book Out",
         .settings = {{"BackColor", Rgb{109, 109, 109}},
                      {"ForeColor", Rgb{0, 0, 255}},
                      {"Line", 1},
                      {"LineSize", 2},
                      {"Popup", 1},
                      {"Rollover", 1}},
         .events = {on<Event::MouseUp>(&ButtonsWindow::released)}},
    };
    ButtonsWindow window(rows);
    ASSERT_TRUE(window.buildStatus().ok()) << window.buildStatus().reason().toStdString();
    QWidget* box = window.control(u"Box2", 8)->widget();
    // property() gives an invalid QVariant for an unknown name, and toInt() of that is 0. The
    // numeric settings are nonzero so that a missing property cannot pass.
    EXPECT_EQ(box->property("Text").toString(), QStringLiteral("Book Out"));
    EXPECT_EQ(box->property("BackColor").value<QColor>(), QColor(109, 109, 109));
    EXPECT_EQ(box->property("ForeColor").value<QColor>(), QColor(0, 0, 255));
    EXPECT_EQ(box->property("Line").toInt(), 1);
    EXPECT_EQ(box->property("LineSize").toInt(), 2);
    EXPECT_EQ(box->property("Popup").toInt(), 1);
    EXPECT_EQ(box->property("Rollover").toInt(), 1);
    // The frame colour at the Box's left edge, in the window.
    EXPECT_EQ(window.grab().toImage().pixelColor(10, 22), QColor(0, 0, 255));
}

// A window that handles only MouseUp, the Box's action, still gets it; a disabled Box raises
// nothing.
TEST_F(BoxInWindow, MouseUpFollowsEveryClickOnAnEnabledBox) {
    const std::vector<ControlSpec> rows = {
        {.kind = "Box",
         .name = "OK",
         .left = 10,
         .top = 10,
         .width = 60,
         .height = 20,
         .text = "OK",
         .events = {on<Event::MouseUp>(&ButtonsWindow::released)}},
        {.kind = "Box",
         .name = "Box2",
         .index = 3,
         .left = 100,
         .top = 10,
         .width = 60,
         .height = 20,
         .events = {on<Event::MouseDown>(&ButtonsWindow::pressed), on<Event::MouseUp>(&ButtonsWindow::released)}},
    };
    ButtonsWindow window(rows);
    ASSERT_TRUE(window.buildStatus().ok()) << window.buildStatus().reason().toStdString();
    // OK has no MouseDown handler, so its press adds nothing to the log; the click on Box2 adds
    // two lines.
    click(window.control(u"OK")->widget(), {5, 6});
    click(window.control(u"Box2", 3)->widget(), {7, 8});
    EXPECT_EQ(window.log.join(u"; ").toStdString(), "up at 5,6; down 3 at 7,8; up 3 at 7,8");

    // Emptied so that the last check sees the click on the disabled Box alone.
    window.log.clear();
    window.control(u"OK")->widget()->setEnabled(false);
    click(window.control(u"OK")->widget(), {5, 6});
    EXPECT_TRUE(window.log.isEmpty()) << window.log.join(u"; ").toStdString();
}

}  // namespace
}  // namespace ambrel::app
