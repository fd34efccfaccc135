/*
 * Checks the painting of a RectBox that stands alone, without a window or a layout. A helper sets
 * the box's fields and size and grabs it as an image, and the tests compare single pixels of that
 * image.
 */
#include "ui/common/RectBox.h"

#include "support/AppTest.h"

#include <QImage>

namespace ambrel::ui {
namespace {

class RectBoxTest : public testing::AppTest {
protected:
    // Sets every field the tests vary on each call, because one box serves several draws within a
    // test: an empty title has to remove the one drawn before.
    QImage draw(const QString& title, int linesize = 3) {
        box_.title = title;
        box_.colour = QColor(0x00, 0x99, 0x00);
        box_.linesize = linesize;
        box_.resize(300, 100);
        return box_.grab().toImage();
    }

    RectBox box_;
};

TEST_F(RectBoxTest, TitleBarOnlyWithATitle) {
    EXPECT_EQ(RectBox().linesize, 3);
    const QImage titled = draw(QStringLiteral("Allocation - Circulation - Sales"));
    EXPECT_EQ(titled.pixelColor(290, 10), QColor(0x00, 0x99, 0x00));  // bar, right of the text
    EXPECT_EQ(titled.pixelColor(150, 19), QColor(0x00, 0x99, 0x00));  // bar's last row
    EXPECT_NE(titled.pixelColor(150, 25), QColor(0x00, 0x99, 0x00));   // inside the frame
    bool white = false;  // the title is drawn in white on the bar
    for (int x = 16; x < 120 && !white; ++x)
        for (int y = 4; y < 15 && !white; ++y) white = titled.pixelColor(x, y) == QColor(255, 255, 255);
    EXPECT_TRUE(white);

    const QImage plain = draw(QString());
    EXPECT_NE(plain.pixelColor(150, 10), QColor(0x00, 0x99, 0x00));  // no bar
    EXPECT_EQ(plain.pixelColor(150, 1), QColor(0x00, 0x99, 0x00));   // but the frame's top
    EXPECT_EQ(plain.pixelColor(1, 50), QColor(0x00, 0x99, 0x00));    // and its sides
    EXPECT_EQ(plain.pixelColor(298, 50), QColor(0x00, 0x99, 0x00));
}

TEST_F(RectBoxTest, FrameEndsLinesizeAboveTheBottom) {
    // At a height of 100, linesize 3 puts the frame's last green row at 96, linesize 1 at 98 and
    // linesize 5 at 94; the rows below stay clear.
    for (const int linesize : {3, 1, 5}) {
        SCOPED_TRACE(linesize);
        const QImage image = draw(QString(), linesize);
        EXPECT_EQ(image.pixelColor(150, 100 - linesize - 1), QColor(0x00, 0x99, 0x00));
        EXPECT_NE(image.pixelColor(150, 100 - linesize), QColor(0x00, 0x99, 0x00));
        EXPECT_NE(image.pixelColor(150, 99), QColor(0x00, 0x99, 0x00));
    }
}

}  // namespace
}  // namespace ambrel::ui
