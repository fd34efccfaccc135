// The layout designer on the reports page, driven with the mouse: a click selects the element
// under it, a drag moves it or, from its corner, resizes it; the element menus, the palette and
// its icon buttons change and add elements; the saved layout is compared with the file that the
// gestures must leave.

#include "app/App.h"
#include "app/Menu.h"
#include "designer/LayoutDesign.h"
#include "labels/Parselabels.h"
#include "platform/Application.h"
#include "platform/AtomicWriter.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "support/NeededControls.h"
#include "ui/UiTestHelpers.h"
#include "ui/main/MenuButtons.h"
#include "ui/reports/ReportsFixture.h"
#include "ui/reports/labelsetup.h"
#include "ui/reports/properties.h"

#include <QScreen>
#include <QTest>

#include <functional>

namespace ambrel::ui::test {
namespace {

using namespace Qt::StringLiterals;

// Where the shelf layout's elements stand on the canvas: the label 5 mm in, each element 5 mm
// further in, at 72 pixels an inch.
constexpr QPoint kName{60, 30};         // inside the name (28, 25, 170 x 17)
constexpr QPoint kNameCorner{198, 42};  // its bottom-right corner
constexpr QPoint kBarcode{60, 70};      // inside the barcode (28, 53, 170 x 34)
constexpr QPoint kStock{60, 110};       // inside the stock line (28, 104, 170 x 14)

class DesignerTest : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        if (HasFatalFailure()) return;
        writeLayout(u"Shelf"_s, shelfLayout());
        chooseLayout(u"Reports"_s, u"Shelf Labels"_s);
        fromMenu(0, u"Edit Layout"_s);
        ASSERT_TRUE(parselabels::editmode);
    }

    designer::LayoutDesign& design() { return designer::currentDesign(); }
    properties& palette() { return properties::instance(); }
    QString caption(int row) { return palette().control(u"rollovers", row)->text(); }

    // A row of the palette's menus chosen.
    void choose(int row, const QString& item) {
        menus_.choose(item);
        ui::test::click(*palette().control(u"rollovers", row)->widget(), 3, 3);
    }
    // The element's data typed into the palette's data box, and Return.
    void typeData(const QString& text) {
        auto* box = palette().control<platform::EditField>(u"EditField1");
        box->setText(text);
        QTest::keyClick(box->widget(), Qt::Key_Return);
    }

    // Leaves edit mode through the edit menu, saving.
    void save() {
        responder_.answerYes();
        fromMenu(0, u"Save Layout"_s);
        EXPECT_FALSE(parselabels::editmode);
    }
};

TEST_F(DesignerTest, GesturesLeaveTheLayoutsThatTheyShould) {
    struct Case {
        const char* name;
        std::function<void()> gestures;
        const char* expected;  // the file under tests/ui/reports/expected
    };
    const Case cases[] = {
        {"move", [this] { drag(kName, kName + QPoint(30, 12)); }, "moved"},
        {"resize with the handle", [this] { drag(kNameCorner, kNameCorner + QPoint(-40, 9)); }, "resized"},
        {"drag past the corner", [this] { drag(kNameCorner, QPoint(10, 12)); }, "negative"},
        {"click without a drag", [this] { click(kBarcode); }, "unchanged"},
        {"barcode palette",
         [this] {
             click(kBarcode);
             choose(1, u"EAN 13"_s);
             choose(2, u"150%"_s);
             choose(6, u"Hide Text"_s);
             choose(0, u"Right"_s);
             typeData(u"itemfield1"_s);
         },
         "barcode-palette"},
        {"text palette",
         [this] {
             click(kStock);
             choose(4, u"24"_s);
             choose(5, u"Italic"_s);
             choose(0, u"Centre"_s);
             click(kName);
             choose(5, u"Plain"_s);
         },
         "text-palette"},
        {"element menus",
         [this] {
             menus_.choose(u"Align Centre"_s);
             click(kStock, Qt::ControlModifier);
             menus_.choose(u"Set Text Size"_s);
             menus_.choose(u"18"_s);
             click(kStock, Qt::ControlModifier);
             menus_.choose(u"Set Barcode Scale"_s);
             menus_.choose(u"80%"_s);
             click(kBarcode, Qt::ControlModifier);
             menus_.choose(u"Set Barcode Type"_s);
             menus_.choose(u"Code 39"_s);
             click(kBarcode, Qt::ControlModifier);
             menus_.choose(u"Reset Box Height"_s);
             click(kName, Qt::ControlModifier);
             menus_.choose(u"Set Text Style"_s);
             menus_.choose(u"Plain"_s);
             click(kName, Qt::ControlModifier);
         },
         "element-menus"},
        {"new elements",
         [this] {
             for (const int icon : {0, 1, 2}) ui::test::click(*palette().control(u"Canvas2", icon)->widget(), 8, 8);
         },
         "inserted"},
        {"delete",
         [this] {
             menus_.choose(u"Delete"_s);
             click(kBarcode, Qt::ControlModifier);
         },
         "deleted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeLayout(u"Shelf"_s, shelfLayout());
        if (!parselabels::editmode) fromMenu(0, u"Edit Layout"_s);
        c.gestures();
        if (design().changed()) {
            save();
        } else {
            fromMenu(0, u"Save Layout"_s);  // nothing changed: nothing asked
        }
        EXPECT_EQ(layout(u"Shelf"_s), expected(QString::fromLatin1(c.expected)));
    }
}

TEST_F(DesignerTest, TheTitleAndTheTotalsAreNeverSelected) {
    // They would stand at the page's corner as elements of no size.
    for (const QPoint at : {QPoint(0, 0), QPoint(3, 3), QPoint(6, 6)}) {
        SCOPED_TRACE(at.x());
        click(at);
        EXPECT_FALSE(design().hasSelection());
        drag(at, at + QPoint(40, 40));
    }
    EXPECT_FALSE(palette().control(u"Canvas1")->visible());
    fromMenu(0, u"Save Layout"_s);
    EXPECT_EQ(layout(u"Shelf"_s), expected(u"unchanged"_s));
    EXPECT_TRUE(responder_.questions().isEmpty());
}

TEST_F(DesignerTest, ThePaletteShowsTheSelection) {
    click(kName);
    auto* pages = palette().control<platform::PagePanel>(u"PagePanel1");
    EXPECT_TRUE(palette().isVisible());
    EXPECT_TRUE(palette().control(u"Canvas1")->visible());
    EXPECT_EQ(pages->value(), 0);
    EXPECT_EQ(QStringList({caption(3), caption(4), caption(5)}), QStringList({u"Arial"_s, u"12"_s, u"Bold"_s}));
    EXPECT_EQ(palette().control(u"EditField1")->text(), u"itemfield1"_s);
    savePicture(window(), u"designer-text-selected.png"_s);
    savePicture(palette(), u"designer-palette-text.png"_s);

    click(kBarcode);
    EXPECT_EQ(pages->value(), 1);
    EXPECT_EQ(QStringList({caption(1), caption(2), caption(6)}),
              QStringList({u"Code 128"_s, u"100"_s, u"Show Text"_s}));
    savePicture(palette(), u"designer-palette-barcode.png"_s);

    click(QPoint(600, 200));
    EXPECT_FALSE(palette().control(u"Canvas1")->visible());
    EXPECT_TRUE(palette().isVisible());
    savePicture(palette(), u"designer-palette-no-selection.png"_s);

    // A dismissed menu changes nothing.
    click(kName);
    choose(4, QString());
    EXPECT_EQ(caption(4), u"12"_s);
    EXPECT_FALSE(design().changed());
}

// The ▼ beside a value opens the same menu as the value.
TEST_F(DesignerTest, ThePalettesArrowsOpenTheirRowsMenus) {
    struct Case {
        const char* name;
        QPoint element;
        int row;
        QString item;
    };
    const Case cases[] = {
        {"text size", kName, 4, u"18"_s},
        {"text style", kName, 5, u"Italic"_s},
        {"alignment", kName, 0, u"Right"_s},
        {"barcode scale", kBarcode, 2, u"150%"_s},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        click(row.element);
        menus_.choose(row.item);
        ui::test::click(*palette().control(u"PopupArrow2", row.row)->widget(), 2, 2);
        EXPECT_EQ(caption(row.row), row.item);
    }
    EXPECT_TRUE(design().changed());
    EXPECT_TRUE(responder_.unexpected().isEmpty()) << responder_.unexpected().join(u'|').toStdString();
}

// The palette is a tool window of the whole program (kept above its windows by the window manager,
// with no minimise or maximise button of its own) and opens where it hides none of the page's
// buttons, fields or boxes, the "Controls" box with the road to "Save Layout" among them.
TEST_F(DesignerTest, ThePaletteStaysAboveTheMainWindowAndCoversNoControl) {
    click(kName);
    const properties& shown = palette();
    EXPECT_TRUE(shown.windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(shown.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(shown.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    const QRect placed = shown.frameGeometry();
    EXPECT_TRUE(window().screen()->availableGeometry().contains(placed));
    const std::pair<QStringView, int> controls[] = {
        {u"RoundRectangle14", platform::kNoIndex},
        {u"RoundRectangle15", platform::kNoIndex},
        {u"RoundRectangle16", platform::kNoIndex},
        {u"RoundRectangle18", platform::kNoIndex},
        {u"marginc", platform::kNoIndex},
        {u"ScrollBar2", platform::kNoIndex},
        {u"Canvas5", platform::kNoIndex},
        {u"Box4", 0},
        {u"Box4", 1},
        {u"Box4", 2},
        {u"Box4", 3},
        {u"Box4", 4},
        {u"Toplabel", platform::kNoIndex},
    };
    for (const auto& [name, index] : controls) {
        const platform::Control* control =
            index == platform::kNoIndex ? window().control(name) : window().control(name, index);
        ASSERT_NE(control, nullptr) << name.toString().toStdString();
        const QWidget* widget = control->widget();
        const QRect onScreen(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        EXPECT_FALSE(placed.intersects(onScreen)) << name.toString().toStdString() << " " << index;
    }
}

TEST_F(DesignerTest, EditsAreNeverDroppedWithoutTheQuestion) {
    struct Case {
        const char* name;
        bool edit;
        std::function<void()> leave;
        bool saved;
    };
    QStringList other = shelfLayout();
    other[1] = u"<Title=Other Labels>"_s;
    writeLayout(u"Other"_s, other);
    const Case cases[] = {
        {"leaving without a change asks nothing", false, [this] { fromMenu(0, u"Save Layout"_s); }, false},
        {"another layout chosen", true,
         [this] {
             responder_.answerNo();
             chooseLayout(u"Reports"_s, u"Other Labels"_s);
         },
         false},
        {"another page", true,
         [this] {
             responder_.answerYes();
             window().dobuttons(0);
         },
         true},
        {"the page set-up", true,
         [this] {
             responder_.answerYes();
             fromMenu(0, u"Edit Size"_s);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeLayout(u"Shelf"_s, shelfLayout());
        chooseLayout(u"Reports"_s, u"Shelf Labels"_s);
        fromMenu(0, u"Edit Layout"_s);
        responder_.clear();
        if (c.edit) drag(kName, kName + QPoint(30, 12));
        c.leave();
        EXPECT_EQ(responder_.questions(), c.edit ? QStringList{u"Save any changes?"_s} : QStringList());
        EXPECT_EQ(layout(u"Shelf"_s), expected(c.saved ? u"moved"_s : u"unchanged"_s));
        delete labelsetup::existingInstance();
        if (parselabels::editmode) fromMenu(0, u"Save Layout"_s);
    }
}

// "Save any changes?" can be called off on every road that the operator takes out of edit mode:
// Cancel (also Escape and the box's close button) keeps the page, edit mode, the palette and the
// edits, and the page change, the quit or the command does not happen.
TEST_F(DesignerTest, CancelKeepsTheEditsAndCallsTheRoadOff) {
    struct Road {
        const char* name;
        std::function<void()> take;
    };
    const Road roads[] = {
        {"a page command", [this] { window().dobuttons(0); }},
        {"Go to Main Menu", [] { app::Menu::item(u"NavigationGotoMainMenu")->trigger(); }},
        {"a menu shortcut's page", [] { app::Menu::item(u"NavigationItemDetails")->trigger(); }},
        {"back", [this] { window().goback(); }},
        {"a page switch from elsewhere", [this] { window().TabPanel1().setValue(ui::MainWindow::HomePage); }},
        {"the navigation bar's import",
         [this] { menubuttons::importWizard(window(), u"users"_s, menubuttons::NameOrder::Hide); }},
        {"a caption mode", [this] { window().dopreferences(u"Set Item Field Names"_s); }},
        {"another layout chosen", [this] { fromMenu(4, u"Shelf Labels"_s); }},
        {"the page set-up", [this] { fromMenu(0, u"Edit Size"_s); }},
        {"the report wizard", [this] { fromMenu(0, u"Create or Edit QuickReport/Label"_s); }},
        {"View As List", [this] { fromMenu(1, u"View As List"_s); }},
        {"Save Layout", [this] { fromMenu(0, u"Save Layout"_s); }},
        {"the main window closed", [this] { window().close(); }},
        {"Quit chosen from the File menu", [] { app::Menu::item(u"fileQuit")->trigger(); }},
    };
    drag(kName, kName + QPoint(30, 12));
    const QString title = window().Toplabel().text();
    const QString caption = window().control(u"StaticText22")->text();
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        responder_.clear();
        responder_.answer(platform::Answer::Cancel);
        try {
            road.take();
        } catch (const platform::QuitRequest&) {
        }
        EXPECT_EQ(responder_.questions(), QStringList{u"Save any changes?"_s});
        EXPECT_FALSE(platform::quitRequested());
        EXPECT_TRUE(window().isVisible());
        EXPECT_EQ(window().TabPanel1().value(), ui::MainWindow::ReportsPage);
        EXPECT_EQ(window().Toplabel().text(), title);
        EXPECT_EQ(window().control(u"StaticText22")->text(), caption);
        EXPECT_TRUE(parselabels::editmode);
        EXPECT_TRUE(design().changed());
        EXPECT_TRUE(palette().isVisible());
        EXPECT_EQ(labelsetup::existingInstance(), nullptr);
        EXPECT_EQ(layout(u"Shelf"_s), expected(u"unchanged"_s));
    }
    platform::resetQuitForTests();
    save();
    EXPECT_EQ(layout(u"Shelf"_s), expected(u"moved"_s));
}

// A save that fails (a full disk, a read-only folder) is told, and the operator stays in edit mode
// with the edits, to save them again or elsewhere.
TEST_F(DesignerTest, ASaveThatFailsLeavesTheFileWholeAndKeepsTheEdits) {
    drag(kName, kName + QPoint(30, 12));
    platform::AtomicWriter::setFailAfterBytesForTests(40);
    responder_.answerYes();
    fromMenu(0, u"Save Layout"_s);
    platform::AtomicWriter::setFailAfterBytesForTests(std::nullopt);
    ASSERT_EQ(responder_.messages().size(), 1);
    EXPECT_TRUE(responder_.messages().first().startsWith(u"The layout could not be saved\n"_s));
    EXPECT_EQ(layout(u"Shelf"_s), expected(u"unchanged"_s));
    EXPECT_TRUE(parselabels::editmode);
    EXPECT_TRUE(design().changed());
    EXPECT_TRUE(window().control(u"StaticText22")->text().startsWith(u"Edit Mode - "_s));
    EXPECT_NE(properties::existingInstance(), nullptr);

    save();
    EXPECT_EQ(layout(u"Shelf"_s), expected(u"moved"_s));
    EXPECT_EQ(window().control(u"StaticText22")->text(), u"Reports>Shelf Labels"_s);
}

// Every road out of the program asks about the designer's unsaved edits first.
TEST_F(DesignerTest, EveryQuitAsksAboutUnsavedEdits) {
    struct Way {
        const char* name;
        std::function<void()> quit;
    };
    const Way ways[] = {
        {"the main window closed", [this] { window().close(); }},
        {"the home page's Quit", [this] { press(u"Box3", 11); }},
        {"Quit chosen from the File menu", [] { app::Menu::item(u"fileQuit")->trigger(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        platform::resetQuitForTests();
        if (parselabels::editmode) fromMenu(0, u"Save Layout"_s);
        delete ui::MainWindow::existingInstance();
        // The menu bar went with the window; the new one gets its handlers as at program start.
        app::App::instance().addMenuHandlers();
        start();
        writeLayout(u"Shelf"_s, shelfLayout());
        chooseLayout(u"Reports"_s, u"Shelf Labels"_s);
        fromMenu(0, u"Edit Layout"_s);
        drag(kName, kName + QPoint(30, 12));
        responder_.clear();
        responder_.answerYes();
        try {
            way.quit();
        } catch (const platform::QuitRequest&) {
        }
        EXPECT_TRUE(platform::quitRequested());
        EXPECT_EQ(responder_.questions(), QStringList{u"Save any changes?"_s});
        EXPECT_EQ(layout(u"Shelf"_s), expected(u"moved"_s));
    }
    platform::resetQuitForTests();
}

// The palette that the window manager minimised (alone) comes back at the next click on the canvas.
TEST_F(DesignerTest, AMinimisedPaletteComesBackAtTheNextSelection) {
    click(kName);
    palette().showMinimized();
    ASSERT_TRUE(palette().isMinimized());
    click(kBarcode);
    EXPECT_FALSE(palette().isMinimized());
    EXPECT_TRUE(palette().isVisible());
}

TEST_F(DesignerTest, EveryControlThePalettesHandlersNeedIsInItsRows) {
    ambrel::testing::expectNeededControlsExist(palette(), {{"src/ui/reports/properties.cpp", ""}});
}

}  // namespace
}  // namespace ambrel::ui::test
