// Windows open inside the screen's available area: a place that fits is kept, one that does not is
// moved in as little as needed, a window too large for the area shows its top-left corner.
#include "platform/widgets/ScreenFit.h"
#include "platform/widgets/Window.h"
#include "support/AppTest.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace ambrel::platform {
namespace {

TEST(ScreenFit, TheFrameCornerMovesInAsLittleAsNeeded) {
    const QRect area(0, 30, 1280, 994);  // a panel of 30 along the top
    struct Case {
        const char* name;
        QRect frame;
        QPoint corner;
    } cases[] = {
        {"inside", {100, 100, 685, 529}, {100, 100}},
        {"off the bottom", {593, 535, 687, 529}, {593, 495}},
        {"off the right and under the panel", {700, 10, 687, 529}, {593, 30}},
        {"off the left and the top", {-40, -5, 300, 200}, {0, 30}},
        {"flush with the bottom right", {593, 495, 687, 529}, {593, 495}},
        {"wider and taller than the area", {200, 300, 1500, 1200}, {0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fittedFrameCorner(c.frame, area), c.corner);
    }
}

using ScreenFitWindows = testing::AppTest;

TEST_F(ScreenFitWindows, AWindowPlacedPartlyOffTheScreenOpensInsideIt) {
    fitWindowsToScreen();
    fitWindowsToScreen();  // once is enough
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint inside = area.topLeft() + QPoint(20, 30);
    const QPoint offTheBottomRight = area.bottomRight() - QPoint(100, 50);
    for (const QPoint placed : {inside, offTheBottomRight}) {
        SCOPED_TRACE(placed == inside ? "kept where it fits" : "moved in from the bottom right");
        Window window({.name = "placed", .title = "Placed", .width = 300, .height = 200});
        window.move(placed);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QRect frame = window.frameGeometry();
        EXPECT_EQ(frame.topLeft(), placed == inside
                                       ? inside
                                       : area.bottomRight() + QPoint(1, 1) - QPoint(frame.width(), frame.height()));
        EXPECT_TRUE(area.contains(frame));
    }
}

}  // namespace
}  // namespace ambrel::platform
