/*
 * Opens the introduction, field name and progress windows and checks their layout, what closing
 * them does and what the introduction leaves in the preferences. Each window is reached through
 * instance(), which gives back the open window or makes a new one. After a close the tests send
 * the pending deferred deletes before they ask for the next instance, so that it starts afresh.
 * Pages and pictures are written into the test's own folder before the window that reads them is
 * made.
 */
#include "ui/common/Waiting.h"
#include "ui/common/fieldnames.h"
#include "ui/common/started.h"

#include "app/PluginControls.h"
#include "core/Init.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/Grab.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/StaticText.h"
#include "platform/widgets/WindowInstance.h"
#include "support/AppTest.h"
#include "ui/UiTestHelpers.h"
#include "ui/common/CommonControls.h"
#include "ui/common/HTMLViewer.h"
#include "ui/common/ProgramLogo.h"

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QTreeWidget>

namespace ambrel::ui {
namespace {

class SmallWindowsTest : public testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        registerCommonControls();
        // Has to succeed before a window is made; the assertion ends the test here with the
        // loader's reason otherwise.
        const platform::Status plugin = app::loadPlugin(QCoreApplication::applicationDirPath());
        ASSERT_TRUE(plugin.ok()) << plugin.reason().toStdString();
    }
    void TearDown() override {
        // Asks for existing windows only, since instance() would make a window just to have it
        // closed. A null entry means that the test did not leave that window open.
        for (platform::Window* window : {static_cast<platform::Window*>(platform::existingInstance<started>()),
                                         static_cast<platform::Window*>(platform::existingInstance<fieldnames>()),
                                         static_cast<platform::Window*>(platform::existingInstance<Waiting>())}) {
            if (window != nullptr) window->close();
        }
        // The provider outlives the window, so it is emptied here to keep one test's picture out
        // of the next.
        setProgramLogoProvider({});
        // Qt holds deferred deletes back until control returns to an event loop, which does not
        // happen inside a test. Sending them by hand destroys the closed windows before the base
        // fixture is taken down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppTest::TearDown();
    }
    // Lets the viewer report what it could not load.
    static void settle() {
        // Handling one event can post another, such as a reload after a reported error, so one
        // pass might end too early.
        for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();
    }
    static HTMLViewer& viewer(started& window) { return *window.control<HTMLViewer>(u"HTMLViewer1"); }
    static platform::CheckBox& showAtStartup(started& window) {
        return *window.control<platform::CheckBox>(u"CheckBox1");
    }
    static void pressClose(started& window) { window.control<platform::Button>(u"BevelButton1")->push(); }
};

TEST_F(SmallWindowsTest, StartedShowsTheIntroductionPage) {
    writeFile(QStringLiteral("help/index.html"),
              "<html><body><h1>Welcome to Ambrel</h1><img src=\"pictures/logo.png\"></body></html>");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // QImage::save does not create folders, so this one must exist first. The picture matters to
    // the load count below: a page whose picture is missing is loaded twice.
    QDir().mkpath(path(QStringLiteral("help/pictures")));
    ASSERT_TRUE(picture.save(path(QStringLiteral("help/pictures/logo.png"))));
    started& window = started::instance();
    ASSERT_TRUE(window.buildStatus().ok()) << window.buildStatus().reason().toStdString();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Getting Started"));
    EXPECT_EQ(window.contentSize(), QSize(906, 599));
    EXPECT_FALSE(window.isVisible());  // until a caller shows it
    EXPECT_TRUE(viewer(window).plainText().contains(QStringLiteral("Welcome to Ambrel")));
    EXPECT_EQ(showAtStartup(window).text(), QStringLiteral("Show At Startup"));
    EXPECT_EQ(window.control(u"BevelButton1")->text(), QStringLiteral("Close"));
    EXPECT_EQ(window.control(u"Box1")->bounds(), QRect(-1, 546, 907, 1));
    // Lets a reload that is still pending happen, so that the count of 1 means that none was asked
    // for.
    settle();
    EXPECT_EQ(viewer(window).loads(), 1);

    // Showing it again while it is open brings it up without loading the page again.
    window.show();
    started& again = started::instance();
    again.show();
    settle();
    EXPECT_EQ(&again, &window);
    EXPECT_EQ(viewer(window).loads(), 1);
    EXPECT_TRUE(responder_.prompts().empty());
}

TEST_F(SmallWindowsTest, StartedWritesTheSettingOnlyThroughClose) {
    writeFile(QStringLiteral("help/index.html"), "<p>intro</p>");
    // Each row is one opening and closing of the window. In the first, the preferences hold no
    // value, the box comes up ticked and Close writes true; in the last, the operator clears the
    // box but leaves by the close box, so the stored true stays.
    const struct {
        const char* name;
        std::optional<bool> before;  // nothing: the preferences do not hold it
        bool ticked;                 // the box when the window opens
        std::optional<bool> tick;    // what the operator makes of it
        bool withClose;              // "Close" rather than the close box
        std::optional<bool> after;
    } cases[] = {
        {"a fresh start shows the box ticked", std::nullopt, true, std::nullopt, true, true},
        {"off stays off", false, false, std::nullopt, true, false},
        {"unticked and Close turns it off", true, true, false, true, false},
        {"ticked again and Close turns it on", false, false, true, true, true},
        {"unticked and the close box leave it", true, true, false, false, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Removes the value written for the row before; otherwise the row without a stored value
        // would not test a fresh start.
        init::prefsdictionary.clear();
        // Must come before instance(), because the box takes its state from the preferences when
        // the window opens.
        if (row.before) init::prefsdictionary.setValue(QStringLiteral("startedg"), *row.before);
        started& window = started::instance();
        EXPECT_EQ(showAtStartup(window).value(), row.ticked);
        if (row.tick) showAtStartup(window).setValue(*row.tick);
        if (row.withClose) {
            pressClose(window);
        } else {
            window.close();
        }
        // The closed window can still be read here, as its deletion is only pending. The next
        // statement carries it out, and the reference must not be used after that.
        EXPECT_TRUE(window.isClosed());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (row.after) {
            EXPECT_EQ(init::prefsdictionary.boolean(QStringLiteral("startedg")), *row.after);
        } else {
            EXPECT_FALSE(init::prefsdictionary.hasKey(QStringLiteral("startedg")));
        }
    }
}

TEST_F(SmallWindowsTest, StartedShowsTheProgramsPageOrAnEmptyViewerWhenThePageIsMissing) {
    // No help folder in the application folder: the page that comes with the program.
    started& first = started::instance();
    EXPECT_TRUE(responder_.prompts().empty());
    EXPECT_EQ(viewer(first).loads(), 1);
    EXPECT_TRUE(viewer(first).plainText().contains(QStringLiteral("Getting Started with Ambrel")));
    first.close();
    // Without this the second opening might still meet the first window and its loaded page.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A help folder without its page: the viewer stays empty and nothing is said.
    responder_.clear();
    // Writing any file creates the help folder, and the folder alone is enough to keep the
    // program's own page from being used.
    writeFile(QStringLiteral("help/other.html"), "<p>other</p>");
    started& second = started::instance();
    EXPECT_TRUE(responder_.prompts().empty());
    EXPECT_EQ(viewer(second).loads(), 0);
}

// A page whose picture is missing makes the viewer report an error after every load; the window
// loads it again once per opening, not forever.
TEST_F(SmallWindowsTest, StartedReloadsAFailingPageOncePerOpening) {
    writeFile(QStringLiteral("help/index.html"), "<p>intro</p><img src=\"missing.png\">");
    started& window = started::instance();
    settle();
    // Two loads are the first one and a single reload after the error it reported.
    EXPECT_EQ(viewer(window).loads(), 2);
    // The reload fails in the same way; a second round of events shows that its error starts no
    // third load.
    settle();
    EXPECT_EQ(viewer(window).loads(), 2);
    window.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    started& reopened = started::instance();  // a new opening loads the page afresh
    settle();
    // The count is 2 again and not 4, because the new window has a new viewer and may reload once
    // more.
    EXPECT_EQ(viewer(reopened).loads(), 2);
}

TEST_F(SmallWindowsTest, FieldNamesListsThreeColumns) {
    fieldnames& window = fieldnames::instance();
    ASSERT_TRUE(window.buildStatus().ok()) << window.buildStatus().reason().toStdString();
    EXPECT_TRUE(window.isVisible());  // visible as soon as it is made
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Edit Field Names"));
    EXPECT_EQ(window.contentSize(), QSize(718, 431));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    auto& list = *window.control<platform::ListBox>(u"ListBox1");
    EXPECT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.heading(0), QStringLiteral("Current Field Name"));
    EXPECT_EQ(list.heading(1), QStringLiteral(" New Field Name"));  // with its leading blank
    EXPECT_EQ(list.heading(2), QStringLiteral("Popup List"));
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.columnType(0), platform::ListBox::CheckBox);
    EXPECT_EQ(list.columnType(1), platform::ListBox::Editable);
    EXPECT_EQ(list.columnType(2), platform::ListBox::CheckBox);
    EXPECT_EQ(window.control(u"Box2", 0)->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(window.control(u"Box2", 1)->text(), QStringLiteral("OK"));

    // A filled row: its check boxes start unticked and the new caption is edited in place.
    list.addRow({QStringLiteral("Description"), QStringLiteral("Description"), QString(), QStringLiteral("1")});
    EXPECT_FALSE(list.cellCheck(0, 0));
    list.setCellCheck(0, 2, true);
    EXPECT_TRUE(list.cellCheck(0, 2));
    list.setCell(0, 1, QStringLiteral("Title"));
    EXPECT_EQ(list.cell(0, 3), QStringLiteral("1"));

    // "OK" (and "Cancel") dismiss the window and change nothing else.
    test::click(*window.control(u"Box2", 1)->widget(), 5, 5);
    EXPECT_TRUE(window.isClosed());
}

TEST_F(SmallWindowsTest, ProgressWindowKeepsItsNoticeAndShowsTheLogo) {
    QImage logo(40, 30, QImage::Format_RGB32);
    logo.fill(QColor(0, 0, 200));
    // The lambda holds its own copy of the image. The provider is set before the window is made,
    // so that the logo is there for its first layout.
    setProgramLogoProvider([logo] { return logo; });
    Waiting& window = Waiting::instance();
    ASSERT_TRUE(window.buildStatus().ok()) << window.buildStatus().reason().toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QString());
    EXPECT_EQ(window.contentSize(), QSize(408, 88));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) || window.windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Equal minimum and maximum sizes mean that the operator cannot resize the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.control(u"Canvas1")->text(), QStringLiteral("Processing ... Please wait"));
    auto& bar = *window.control<platform::ProgressBar>(u"ProgressBar1");
    EXPECT_EQ(bar.value(), 0);
    // Nothing in it takes the keyboard.
    for (const platform::Control* control : window.controls()) {
        EXPECT_EQ(control->widget()->focusPolicy(), Qt::NoFocus) << control->name().toStdString();
    }

    const QImage picture = platform::grabImage(window);
    EXPECT_EQ(picture.pixelColor(280, 60), QColor(255, 255, 255));  // beside the logo, below the label
    // The logo is one flat colour, so a single pixel is enough to tell that it was drawn.
    EXPECT_EQ(picture.pixelColor(270, 12), QColor(0, 0, 200));      // the logo's top, above the text

    // A closed one comes back new, laid out afresh.
    window.control(u"Canvas1")->setText(QStringLiteral("changed"));
    window.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The changed text would still be there if the old window had been handed out again. TearDown
    // closes this new one.
    EXPECT_EQ(Waiting::instance().control(u"Canvas1")->text(), QStringLiteral("Processing ... Please wait"));
}

}  // namespace
}  // namespace ambrel::ui
