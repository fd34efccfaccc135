/*
 * Checks how two RectBox frames are painted and how a crect face changes its fill under the
 * pointer, with all three controls built from layout settings in one window. The fixture opens and
 * shows that window; the tests change a control through its typed pointer, grab it as an image and
 * compare single pixels. Pixel positions count from the control's own corner, not from the
 * window's.
 */
#include "ui/common/RectBox.h"
#include "ui/common/crect.h"

#include "platform/widgets/Grab.h"
#include "platform/widgets/Window.h"
#include "support/AppTest.h"
#include "ui/UiTestHelpers.h"
#include "ui/common/CommonControls.h"

#include <QImage>

namespace ambrel::ui {
namespace {

using platform::ControlSpec;
using platform::hexColor;

const QColor kGreen(0x00, 0x99, 0x00);

// Two frames as the page layouts place them, and a hover face as the point-of-sale window does.
class FramesWindow : public platform::Window {
public:
    FramesWindow()
        : Window({.name = "FramesWindow", .width = 700, .height = 300, .background = platform::Rgb{255, 255, 255}}) {
        // The two frames have the same size, colour and linesize and differ only in place and
        // title, so a difference between their images comes from the title.
        addControls(std::vector<ControlSpec>{
            {.kind = "RectBox",
             .name = "RoundRectangle7",
             .left = 10,
             .top = 10,
             .width = 300,
             .height = 100,
             .settings = {{"title", "Allocation - Circulation - Sales"},
                          {"colour", hexColor(0x009900)},
                          {"linesize", 3}}},
            {.kind = "RectBox",
             .name = "RoundRectangle11",
             .left = 10,
             .top = 150,
             .width = 300,
             .height = 100,
             .settings = {{"colour", hexColor(0x009900)}, {"linesize", 3}}},
            {.kind = "crect",
             .name = "crect1",
             .left = 400,
             .top = 10,
             .width = 126,
             .height = 25,
             .settings = {{"FillColor", hexColor(0x0099CC)},
                          {"BorderColor", hexColor(0x0099CC)},
                          {"BorderWidth", 0},
                          {"OvalWidth", 16},
                          {"OvalHeight", 16}}},
        });
    }
};

class FramedControlsTest : public testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        registerCommonControls();
        window_ = new FramesWindow;
        ASSERT_TRUE(window_->buildStatus().ok()) << window_->buildStatus().reason().toStdString();
        window_->raiseOpen();
        window_->show();
    }
    void TearDown() override {
        window_->close();
        AppTest::TearDown();
    }
    QImage frame(const char* name) { return platform::grabImage(*window_->control(QString::fromLatin1(name))); }

    FramesWindow* window_ = nullptr;
};

TEST_F(FramedControlsTest, TitleBarOnlyWithATitle) {
    const QImage titled = frame("RoundRectangle7");
    EXPECT_EQ(titled.pixelColor(290, 10), kGreen);  // bar, right of the text
    EXPECT_EQ(titled.pixelColor(150, 19), kGreen);  // the bar's last row
    EXPECT_NE(titled.pixelColor(150, 25), kGreen);  // inside the frame
    // Glyph shapes depend on the font, so no single pixel can be named. The scan stays inside the
    // bar and stops at the first pixel that is fully white; blended edge pixels do not count.
    bool white = false;                             // the title is drawn in white on the bar
    for (int x = 16; x < 120 && !white; ++x)
        for (int y = 4; y < 15 && !white; ++y) white = titled.pixelColor(x, y) == QColor(255, 255, 255);
    EXPECT_TRUE(white);

    const QImage plain = frame("RoundRectangle11");
    EXPECT_NE(plain.pixelColor(150, 10), kGreen);  // no bar
    EXPECT_EQ(plain.pixelColor(150, 1), kGreen);   // but the frame's top
    EXPECT_EQ(plain.pixelColor(1, 50), kGreen);    // and its sides
    EXPECT_EQ(plain.pixelColor(298, 50), kGreen);
}

TEST_F(FramedControlsTest, FrameEndsLinesizeAboveTheBottom) {
    auto* box = window_->control<RectBox>(u"RoundRectangle11");
    // A box made outside the layout shows the class's own default; the layout passes 3 as well and
    // would hide a different one.
    EXPECT_EQ(RectBox(nullptr).linesize, 3);
    for (const int linesize : {3, 1, 5}) {
        SCOPED_TRACE(linesize);
        box->linesize = linesize;
        const QImage image = frame("RoundRectangle11");
        // With a height of 100 and linesize 3 the last green row is 96, and rows 97 and 99 are
        // clear. With linesize 5 the last green row is 94; with linesize 1 it is 98, and both
        // checks below fall on row 99.
        EXPECT_EQ(image.pixelColor(150, 100 - linesize - 1), kGreen);
        EXPECT_NE(image.pixelColor(150, 100 - linesize), kGreen);
        EXPECT_NE(image.pixelColor(150, 99), kGreen);
    }
}

TEST_F(FramedControlsTest, HoverTurnsTheFillGreyAndGivesItBack) {
    auto* face = window_->control<crect>(u"crect1");
    QWidget& widget = *face->widget();
    // The point is the middle of the 126 by 25 face, well away from its rounded corners.
    EXPECT_EQ(platform::grabImage(*face).pixelColor(63, 12), QColor(0x00, 0x99, 0xCC));
    test::enter(widget);
    // The hover replaces the fill colour itself and not just the painting, so code that reads
    // fillColor() while the pointer is inside gets the grey.
    EXPECT_EQ(face->fillColor(), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(platform::grabImage(*face).pixelColor(63, 12), QColor(0x80, 0x80, 0x80));
    test::leave(widget);
    EXPECT_EQ(face->fillColor(), QColor(0x00, 0x99, 0xCC));
    EXPECT_EQ(platform::grabImage(*face).pixelColor(63, 12), QColor(0x00, 0x99, 0xCC));

    // A colour the program sets between hovers survives the next one.
    face->setFillColor(QColor(0xFF, 0x00, 0x00));
    // The colour to give back has to be the one in force when the pointer enters; one remembered
    // from the layout or from the first hover would bring back 0099CC here.
    test::enter(widget);
    test::leave(widget);
    EXPECT_EQ(face->fillColor(), QColor(0xFF, 0x00, 0x00));
}

}  // namespace
}  // namespace ambrel::ui
