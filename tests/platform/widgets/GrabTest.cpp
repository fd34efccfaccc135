/*
 * Builds a small window of overlapping rectangles and canvases, saves a grab of it as a PNG, loads
 * the file again and compares single pixels with the colours expected there. This covers stacking
 * order, borders, paint handlers and hidden containers in one picture. PNG keeps colours without
 * loss, so the comparison can be exact.
 */
#include "platform/Pictures.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Grab.h"
#include "platform/widgets/Window.h"
#include "support/AppTest.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace ambrel::platform {
namespace {

// White window; a red rectangle under a green one; a canvas whose handler paints its top-left quarter blue; inside
// a hidden container, a canvas that would paint green.
class PaintedWindow : public Window {
public:
    // The order of this list matters: Rectangle25 comes after Rectangle24 and must cover it where
    // they overlap, from x 50 to 60 and y 30 to 40.
    PaintedWindow() : Window({.name = "PaintedWindow", .width = 200, .height = 100, .background = Rgb{255, 255, 255}}) {
        addControls(std::vector<ControlSpec>{
            {.kind = kinds::Rectangle,
             .name = "Rectangle24",
             .left = 10,
             .top = 10,
             .width = 50,
             .height = 30,
             .settings = {{"FillColor", hexColor(0xff0000)}, {"BorderWidth", 2}, {"BorderColor", Rgb{0, 0, 0}}}},
            {.kind = kinds::Rectangle,
             .name = "Rectangle25",
             .left = 50,
             .top = 30,
             .width = 20,
             .height = 20,
             .settings = {{"FillColor", Rgb{0, 128, 0}}, {"BorderWidth", 0}}},
            {.kind = kinds::Canvas,
             .name = "Canvas13",
             .left = 100,
             .top = 20,
             .width = 40,
             .height = 40,
             .events = {on<Event::Paint>(&PaintedWindow::paintBlue)}},
            {.kind = kinds::Canvas, .name = "due", .left = 150, .top = 50, .width = 40, .height = 40, .visible = false},
            {.kind = kinds::Canvas,
             .name = "Canvas15",
             .parent = {"due"},
             .left = 150,
             .top = 50,
             .width = 40,
             .height = 40,
             .events = {on<Event::Paint>(&PaintedWindow::paintGreen)}},
        });
    }
    // On the 40 by 40 canvas this fills 20 by 20 from its own origin, which is x 100 to 120 and y
    // 20 to 40 in the window. The rest is left for the window's white to show through.
    void paintBlue(QPainter& g) { g.fillRect(0, 0, g.window().width() / 2, g.window().height() / 2, Qt::blue); }
    // Green appears nowhere else in this pure form, so a hidden container that was painted after
    // all would show at (170, 70).
    void paintGreen(QPainter& g) { g.fillRect(g.window(), Qt::green); }
};

using Grabbing = testing::AppTest;

TEST_F(Grabbing, AGrabbedWindowHasItsControlsPixels) {
    PaintedWindow window;
    ASSERT_TRUE(window.buildStatus().ok()) << window.buildStatus().reason().toStdString();
    window.show();
    ASSERT_TRUE(grabToPng(window, QStringLiteral("main.png")).ok());
    Result<QImage> picture = loadPicture(QStringLiteral("main.png"));
    ASSERT_TRUE(picture.ok()) << picture.reason().toStdString();
    EXPECT_EQ(picture->size(), QSize(200, 100));
    // Points are in window coordinates. For example, (55, 35) lies inside both rectangles and so
    // tells which is on top, while (10, 25) is the leftmost column of Rectangle24, within its
    // border of 2.
    const struct {
        const char* where;
        QPoint at;
        QColor colour;
    } spots[] = {
        {"window background", {5, 5}, Qt::white},
        {"rectangle fill", {30, 25}, Qt::red},
        {"rectangle border", {10, 25}, Qt::black},
        {"a later control lies above an earlier one", {55, 35}, QColor(0, 128, 0)},
        {"painted part of the canvas", {105, 25}, Qt::blue},
        {"unpainted part of the canvas", {135, 55}, Qt::white},
        {"canvas in a hidden container", {170, 70}, Qt::white},
    };
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.where);
        EXPECT_EQ(picture->pixelColor(spot.at), spot.colour);
    }
    // A control grabbed alone has its own origin, so (0, 0) here is the canvas's corner, at (100,
    // 20) in the window.
    EXPECT_EQ(grabImage(*window.control(u"Canvas13")).pixelColor(0, 0), QColor(Qt::blue));
}

}  // namespace
}  // namespace ambrel::platform
