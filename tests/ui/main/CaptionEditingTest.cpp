/*
 * Tests the renaming of field captions on the main window's record pages. dopreferences() switches
 * on a page's caption mode and dobuttons(8) ends it; in between, a pointer over a caption shows a
 * highlight, and a click lays an edit field over the caption. The page state's editfiid holds the
 * index of the caption being renamed, or -1 for none. The tests raise the control events
 * themselves, so no real pointer is involved and a highlight stays until something hides it.
 */
#include "ui/main/NavigationFixture.h"

#include "core/Init.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/Grab.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "prefs/SettingsFile.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/PageChange.h"

namespace ambrel::ui {
namespace {

using namespace Qt::StringLiterals;
using platform::Event;

class CaptionEditingTest : public NavigationFixture {
protected:
    platform::StaticText& caption(int index) { return *window().Fieldlabel(index); }
    void enter(int index) { caption(index).raise(Event::MouseEnter); }
    // A click: the press, which every caption takes, then the release.
    bool click(int index) {
        // Press and release get arguments of their own, so nothing the press handler writes
        // reaches the release. The result is that of the press alone.
        platform::EventArgs press;
        const bool taken = caption(index).raise(Event::MouseDown, press);
        platform::EventArgs up;
        caption(index).raise(Event::MouseUp, up);
        return taken;
    }
    platform::EditField& field() { return *window().control<platform::EditField>(u"hoverfield"); }
    // A key in the field: its handler first, then the field, as the window delivers it.
    void key(char16_t code, const QString& typed = {}) {
        // The handler must return false, which lets the key go on to the field; a true would mean
        // that it was swallowed.
        platform::EventArgs args{.text = QString(QChar(code))};
        EXPECT_FALSE(field().raise(Event::KeyDown, args));
        if (!typed.isEmpty()) field().setText(field().text() + typed);
    }
    bool highlighted() { return control("hover").visible(); }
};

TEST_F(CaptionEditingTest, CaptionsReactOnlyInTheirPagesCaptionMode) {
    struct Case {
        const char* mode;  // the preference command, or none
        std::vector<int> reacting;
        std::vector<int> still;
    };
    // The indexes sit at the edges between the pages: 8 is an item caption and 9 already a user
    // caption. Some item page captions, 32 to 35, do not react even in the item mode, and the list
    // mode has no caption that reacts.
    const std::vector<Case> cases = {
        {"", {}, {0, 9, 32, 75, 119}},
        {"Set Item Field Names", {0, 8, 119, 125}, {32, 33, 34, 35}},
        {"Set User Field Names", {9, 26, 28}, {}},
        {"Set Location Field Names", {75, 92}, {}},
        {"Set Default Item List", {}, {0, 9, 75}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.mode);
        window().dobuttons(8);  // every mode off
        // An empty command stands for no mode at all, so nothing is sent after the reset.
        if (*row.mode != 0) window().dopreferences(QString::fromLatin1(row.mode));
        for (const int index : row.reacting) {
            enter(index);
            EXPECT_TRUE(highlighted()) << index;
            // No MouseExit is raised here, so the highlight is hidden by hand. Otherwise it would
            // make the next index pass without reacting.
            control("hover").setVisible(false);
        }
        for (const int index : row.still) {
            enter(index);
            EXPECT_FALSE(highlighted()) << index;
            // The press stops at the caption all the same.
            EXPECT_TRUE(click(index)) << index;
            EXPECT_EQ(pagechange::pageState(window()).editfiid, -1) << index;
            EXPECT_FALSE(field().visible());
        }
    }
}

// The highlight is always 74 by 14 and is placed from the caption's right edge. With a width of 75
// it starts 75 + 1 - 74 = 2 pixels right of the caption's left edge, and with 40 it starts 33
// pixels left of it.
TEST_F(CaptionEditingTest, TheHighlightEndsOnePixelBeyondTheCaptionsRightEdge) {
    window().dopreferences(u"Set User Field Names"_s);
    platform::StaticText& name = caption(10);
    for (const int width : {75, 40}) {
        name.setWidth(width);
        enter(10);
        const QRect shape = control("hover").bounds();
        EXPECT_EQ(shape.size(), QSize(74, 14));
        // Left plus width is used because QRect::right() is one less, for historical reasons in
        // Qt.
        EXPECT_EQ(shape.left() + shape.width(), name.left() + width + 1);
        EXPECT_EQ(shape.top(), name.top());
        caption(10).raise(Event::MouseExit);
        EXPECT_FALSE(highlighted());
    }
    // The caption being renamed gets no highlight.
    click(10);
    enter(10);
    EXPECT_FALSE(highlighted());
}

// Return and Enter are different key codes here, and only Return and Tab store the text. Enter and
// Escape neither store nor cancel: the field stays open with what was typed.
TEST_F(CaptionEditingTest, ReturnAndTabKeepTheNewCaptionEnterAndEscapeDoNot) {
    window().dopreferences(u"Set Item Field Names"_s);
    caption(1).setText(u"Description"_s);
    caption(2).setText(u"Category"_s);

    click(1);
    EXPECT_EQ(pagechange::pageState(window()).editfiid, 1);
    EXPECT_FALSE(caption(1).visible());
    EXPECT_TRUE(field().visible());
    // The field takes the caption's place and text, and the caption itself is hidden until the
    // renaming ends.
    EXPECT_EQ(field().bounds().topLeft(), caption(1).bounds().topLeft());
    EXPECT_EQ(field().text(), u"Description"_s);
    field().setText(u"Title"_s);
    key(platform::key::Enter);
    key(platform::key::Escape);
    EXPECT_EQ(pagechange::pageState(window()).editfiid, 1);
    EXPECT_EQ(field().text(), u"Title"_s);

    // Another caption clicked: the first comes back with its old text.
    click(2);
    // One field serves all captions, so a second click has to end the first renaming, here without
    // storing "Title".
    EXPECT_TRUE(caption(1).visible());
    EXPECT_EQ(caption(1).text(), u"Description"_s);
    EXPECT_EQ(field().text(), u"Category"_s);
    field().setText(u"Genre"_s);
    key(platform::key::Return);
    EXPECT_EQ(caption(2).text(), u"Genre"_s);
    EXPECT_TRUE(caption(2).visible());
    EXPECT_FALSE(field().visible());
    EXPECT_EQ(field().text(), QString());
    // After a stored caption the field is hidden, emptied and tied to no caption, ready for the
    // next click.
    EXPECT_EQ(pagechange::pageState(window()).editfiid, -1);

    // Tab keeps an emptied caption too.
    click(119);
    field().setText({});
    key(platform::key::Tab);
    EXPECT_EQ(caption(119).text(), QString());

    // A page change drops what was typed.
    click(3);
    field().setText(u"Lost"_s);
    window().TabPanel1().setValue(MainWindow::HomePage);
    // Compared with the typed text only, since the test never set caption 3 and does not fix what
    // it says.
    EXPECT_NE(caption(3).text(), u"Lost"_s);
    EXPECT_TRUE(caption(3).visible());
}

TEST_F(CaptionEditingTest, ANewCaptionLastsThroughARestartOnceTheModeIsLeft) {
    window().dopreferences(u"Set User Field Names"_s);
    for (const int index : {12, 28}) {
        click(index);
        field().setText(u"Renamed %1"_s.arg(index));
        key(platform::key::Return);
    }
    // Must come before the window is deleted: the new window can only show what has been written
    // by then.
    window().dobuttons(8);  // leaving the mode writes the settings file
    EXPECT_FALSE(control("userlabels").visible());

    // The next window() call builds a new main window, which stands for the restart. References to
    // controls of the old one are invalid from here on, so the captions are fetched again.
    delete MainWindow::existingInstance();
    EXPECT_EQ(window().Fieldlabel(12)->text(), u"Renamed 12"_s);
    // "Deposit Held" is not kept in the settings file.
    EXPECT_EQ(window().Fieldlabel(28)->text(), u"Deposit Held"_s);
}

TEST_F(CaptionEditingTest, BannersTakeEveryPressAndShowTheirModes) {
    const std::vector<std::pair<const char*, int>> banners = {
        {"itemlabels", 4}, {"userlabels", 5}, {"locationlabels", 7}, {"listlabels", 3}};
    for (const auto& [banner, page] : banners) {
        platform::EventArgs press{.x = 5, .y = 5};
        // The press has to be reported as taken, so that it does not go through to what lies under
        // the banner.
        EXPECT_TRUE(control(banner).raise(Event::MouseDown, press)) << banner;
        // Grey with rounded corners, white text inside (on two lines where one is too long).
        control(banner).setVisible(true);
        // The banner's own page has to be in front before its picture is taken.
        window().TabPanel1().setValue(page);
        const QImage picture = platform::grabImage(control(banner));
        // The point in the middle of the top edge, 2 pixels down, lies inside the grey shape,
        // while the corner pixel lies outside its rounding and must differ.
        EXPECT_EQ(picture.pixelColor(picture.width() / 2, 2), QColor(200, 200, 200)) << banner;
        EXPECT_NE(picture.pixelColor(0, 0), QColor(200, 200, 200)) << banner;
        bool white = false;
        // Looks for one pixel of pure white, which only the text can supply, and stops at the
        // first. The outer 4 rows are left out so that a light border cannot count as text.
        for (int y = 4; y < picture.height() - 4 && !white; ++y) {
            for (int x = 0; x < picture.width() && !white; ++x) white = picture.pixelColor(x, y) == QColor(Qt::white);
        }
        EXPECT_TRUE(white) << banner;
    }
}

}  // namespace
}  // namespace ambrel::ui
