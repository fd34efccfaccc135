// The layout designer on the reports page, driven with the mouse: a click selects the element
// under it, a drag moves it or, from its corner, resizes it; the element menus, the palette and
// its icon buttons change and add elements; the saved layout is compared with the file that the
// gestures must leave.

#include "designer/LayoutDesign.h"
#include "labels/Parselabels.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/UiTestHelpers.h"
#include "ui/reports/ReportsFixture.h"
#include "ui/reports/properties.h"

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

}  // namespace
}  // namespace ambrel::ui::test
