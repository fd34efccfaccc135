/*
 * Draws a Box on a white window and checks it by reading pixels back from a grabbed image, and
 * checks its signals with spies. The fixture gives each test a fresh window and Box, with blue for
 * the frame and red for the caption, so that a pixel's colour tells which part painted it.
 * Pointer, focus and button events are built by hand and sent straight to the Box, which has
 * handled them when the helper returns. An image shows the state at the moment of the grab, so a
 * test grabs again after a change it wants to see.
 */
#include "plugin/box/Box.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdlib>

namespace ambrel::barcodes {
namespace {

// ForeColor colours the frame and BackColor the caption, as SetUp assigns them; kGrey is what the
// highlight paints.
const QColor kFrame(0, 0, 255);
const QColor kCaption(255, 0, 0);
const QColor kGrey(200, 200, 200);

// A Box on a white window, grabbed to an image.
class BoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_.resize(kWidth, kHeight);
        window_.setAutoFillBackground(true);
        QPalette palette = window_.palette();
        // White shows wherever the Box paints nothing, and it differs from the frame, caption and
        // highlight colours.
        palette.setColor(QPalette::Window, Qt::white);
        window_.setPalette(palette);
        // The window owns the Box as its child and deletes it; box_ only borrows it.
        box_ = new Box(&window_);
        box_->setGeometry(0, 0, kWidth, kHeight);
        box_->setForeColor(kFrame);
        box_->setBackColor(kCaption);
    }

    // One fixed format without alpha, so that whole images compare with == and pixels compare
    // equal to the opaque colours above.
    QImage grab() { return window_.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    static bool is(const QImage& image, int x, int y, const QColor& color) { return image.pixelColor(x, y) == color; }

    // Pixels of the caption colour, allowing for smoothed glyph edges.
    static QRect captionPixels(const QImage& image) {
        // A null rectangle adds nothing to a union, so the result is the bounding box of the
        // matching pixels, and isEmpty() when there are none.
        QRect found;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Red half blended with white, about (255, 127, 127), passes; white and the grey
                // fail on green, and the blue frame fails on red.
                if (c.red() > 180 && c.green() < 140 && c.blue() < 140) found |= QRect(x, y, 1, 1);
            }
        }
        return found;
    }

    // Sends the event without moving the real cursor; a test that depends on the cursor's position
    // sets that itself.
    void enter() {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(box_, &event);
    }
    void leave() {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(box_, &event);
    }
    void mouse(QEvent::Type type, QPoint at) {
        QMouseEvent event(type, QPointF(at), QPointF(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box_, &event);
    }

    static constexpr int kWidth = 80;
    static constexpr int kHeight = 24;
    QWidget window_;
    Box* box_ = nullptr;
};

TEST_F(BoxTest, FramesWithARoundedRectangleOrATopRule) {
    struct Row {
        const char* name;
        int line;
        int lineSize;
        int left;     // pixels of frame colour at the left edge, half way down
        int top;      // rows of frame colour at the top, half way across
        bool corner;  // the top left pixel is of frame colour
    };
    // Size 0 still draws a one-pixel frame. The top rule leaves the left edge free half way down
    // but covers the corner pixel, which the rounded frame leaves out.
    const Row rows[] = {
        {"rounded frame, default pen", 1, 0, 1, 1, false},
        {"rounded frame, 3 by 3 pen", 1, 3, 3, 3, false},
        {"top rule", 2, 2, 0, 2, true},
        {"no frame", 0, 3, 0, 0, false},
        {"any other value, no frame", 5, 1, 0, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        box_->setLine(row.line);
        box_->setLineSize(row.lineSize);
        const QImage image = grab();
        // Counts frame pixels inwards from the edge, which gives the pen's thickness; the bound
        // stops the scan at the far side of the image.
        int left = 0;
        while (left < kWidth && is(image, left, kHeight / 2, kFrame)) ++left;
        int top = 0;
        while (top < kHeight && is(image, kWidth / 2, top, kFrame)) ++top;
        EXPECT_EQ(left, row.left);
        EXPECT_EQ(top, row.top);
        EXPECT_EQ(is(image, 0, 0, kFrame), row.corner);
        if (row.line == 1) {
            EXPECT_TRUE(is(image, kWidth - 1, kHeight / 2, kFrame));
            EXPECT_TRUE(is(image, kWidth / 2, kHeight - 1, kFrame));
        }
    }
}

TEST_F(BoxTest, CentresItsBoldCaptionAboveTheBottom) {
    box_->setText(QStringLiteral("OK"));
    const QRect caption = captionPixels(grab());
    ASSERT_FALSE(caption.isEmpty());
    // Compares the margins on both sides: a caption from column 30 to 49 leaves 30 on the left and
    // 80 - 1 - 49 = 30 on the right. Two pixels of difference are allowed.
    EXPECT_LE(std::abs(caption.left() - (kWidth - 1 - caption.right())), 2);
    // The baseline is 4 pixels above the bottom: capitals end just above it.
    EXPECT_EQ(caption.bottom(), kHeight - 5);

    box_->setText(QString());
    EXPECT_TRUE(captionPixels(grab()).isEmpty());

    // Wider than the control: it starts left of the left edge and stays centred.
    box_->setText(QStringLiteral("A caption far wider than this control"));
    const QRect wide = captionPixels(grab());
    EXPECT_EQ(wide.left(), 0);
    EXPECT_EQ(wide.right(), kWidth - 1);

    // Captions of any length.
    box_->setText(QString(1000, u'W'));
    // Up to two columns at either edge may lack the caption colour, as a gap between letters can
    // fall there.
    const QRect longest = captionPixels(grab());
    EXPECT_LE(longest.left(), 2);
    EXPECT_GE(longest.right(), kWidth - 3);
}

TEST_F(BoxTest, DrawsTheDropDownArrowInTheCaptionColour) {
    box_->setPopup(1);
    const QImage image = grab();
    // The arrow points down in three rows of 5, 3 and 1 pixels: x 72 to 76 at y 19, 73 to 75 at y
    // 20, and 74 at y 21. The two negative checks take pixels just outside it.
    const int r = kWidth;
    const int b = kHeight;
    for (int x = r - 8; x <= r - 4; ++x) EXPECT_TRUE(is(image, x, b - 5, kCaption)) << x;
    for (int x = r - 7; x <= r - 5; ++x) EXPECT_TRUE(is(image, x, b - 4, kCaption)) << x;
    EXPECT_TRUE(is(image, r - 6, b - 3, kCaption));
    EXPECT_FALSE(is(image, r - 9, b - 5, kCaption));
    EXPECT_FALSE(is(image, r - 5, b - 3, kCaption));
    box_->setPopup(0);
    EXPECT_FALSE(is(grab(), r - 6, b - 3, kCaption));
}

TEST_F(BoxTest, HighlightsWhileThePointerIsOverIt) {
    box_->setLine(1);
    box_->setText(QStringLiteral("OK"));
    box_->setRollover(1);
    const QImage plain = grab();
    // Column 3 is inside the one-pixel frame and left of the centred caption, so it shows the
    // background alone.
    EXPECT_TRUE(is(plain, 3, kHeight / 2, Qt::white));

    enter();
    EXPECT_TRUE(box_->highlighted());
    const QImage lit = grab();
    EXPECT_TRUE(is(lit, 3, kHeight / 2, kGrey));
    EXPECT_TRUE(is(lit, 0, kHeight / 2, kGrey));  // the grey frame over the frame
    EXPECT_FALSE(captionPixels(lit).isEmpty());   // the caption stays on top

    leave();
    EXPECT_EQ(grab(), plain);

    // Losing the focus ends the highlight too, though no leave event was sent.
    enter();
    QFocusEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(box_, &focusOut);
    EXPECT_EQ(grab(), plain);

    // Without rollover, entering changes nothing.
    box_->setRollover(0);
    enter();
    EXPECT_FALSE(box_->highlighted());
    EXPECT_EQ(grab(), plain);
}

// A press whose handler opened a menu: the pointer left for the menu without a leave event, so the
// highlight goes once the handler returns, unless the pointer is back over the control.
TEST_F(BoxTest, TheHighlightFollowsThePointerAfterAMenuOfThePress) {
    box_->setRollover(1);
    // QCursor works in screen coordinates, so the point is mapped from the Box first.
    const QPoint inside = box_->mapToGlobal(QPoint(5, 5));
    for (const bool pointerBack : {false, true}) {
        SCOPED_TRACE(pointerBack);
        QCursor::setPos(inside);
        enter();
        ASSERT_TRUE(box_->highlighted());
        // The handler runs during the press, before mouse() returns. Both passes send the same
        // press and differ only in where it leaves the cursor; the offset of 400 by 300 is well
        // outside an 80 by 24 Box. The lambda refers to the loop's variable, so it is disconnected
        // within the pass.
        const auto menu = QObject::connect(box_, &Box::MouseDown,
                                           [&] { QCursor::setPos(pointerBack ? inside : inside + QPoint(400, 300)); });
        mouse(QEvent::MouseButtonPress, {12, 7});
        QObject::disconnect(menu);
        EXPECT_EQ(box_->highlighted(), pointerBack);
        leave();
    }
}

TEST_F(BoxTest, RaisesMouseEventsOnlyWhenEnabled) {
    QSignalSpy downs(box_, &Box::MouseDown);
    QSignalSpy ups(box_, &Box::MouseUp);
    mouse(QEvent::MouseButtonPress, {12, 7});
    mouse(QEvent::MouseButtonRelease, {90, 30});  // released outside: still the control's
    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs[0], (QList<QVariant>{12, 7}));
    ASSERT_EQ(ups.size(), 1);
    EXPECT_EQ(ups[0], (QList<QVariant>{90, 30}));

    box_->setEnabled(false);
    // The spies keep what they recorded while the Box was enabled, so counts that stay at 1 mean
    // nothing was added.
    mouse(QEvent::MouseButtonPress, {12, 7});
    mouse(QEvent::MouseButtonRelease, {12, 7});
    EXPECT_EQ(downs.size(), 1);
    EXPECT_EQ(ups.size(), 1);
}

TEST_F(BoxTest, MakeRedRaisesActionAndColorComponentReadsTheCaptionColour) {
    box_->setBackColor(QColor(10, 20, 30));
    EXPECT_EQ(box_->ColorComponent(0), 10);
    EXPECT_EQ(box_->ColorComponent(1), 20);
    EXPECT_EQ(box_->ColorComponent(2), 30);
    // An index above 2 reads the blue component: 7 gives 30, as 2 does.
    EXPECT_EQ(box_->ColorComponent(7), 30);

    QSignalSpy actions(box_, &Box::Action);
    box_->MakeRed();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0][0].toInt(), 255);
    EXPECT_EQ(box_->property("BackColor").value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(box_->ColorComponent(1), 0);
}

}  // namespace
}  // namespace ambrel::barcodes
