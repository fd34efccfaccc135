// A text field's limit stops the operator's typing past it; it never cuts a text that the program
// put in, and an edit inside such a longer text keeps the rest of it.
#include "platform/widgets/EditField.h"
#include "platform/widgets/Window.h"
#include "support/AppTest.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace ambrel::platform {
namespace {

using namespace Qt::StringLiterals;

class FieldsWindow : public Window {
public:
    FieldsWindow() : Window({.name = "FieldsWindow", .width = 300, .height = 120}) { addControls(rows()); }

private:
    static std::vector<ControlSpec> rows() {
        return {
            {.kind = kinds::EditField, .name = "line", .width = 200, .height = 20, .settings = {{"LimitText", 5}}},
            {.kind = kinds::EditField,
             .name = "area",
             .top = 30,
             .width = 200,
             .height = 60,
             .multiline = true,
             .settings = {{"LimitText", 5}}},
        };
    }
};

class EditFieldTest : public testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(window_.buildStatus().ok()) << window_.buildStatus().reason().toStdString();
        window_.show();
        window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }
    FieldsWindow window_;
};

// Each row: the text the program gives, where the cursor stands, what the operator does there, and
// the text afterwards, for the single-line field and for the multi-line one.
TEST_F(EditFieldTest, TheLimitStopsTypingAndNeverCutsAGivenText) {
    struct Row {
        const char* name;
        QString given;
        int cursor;
        bool backspace;  // first deletes the character before the cursor
        QString typed;
        QString line;      // the single-line field's text afterwards
        QString area;      // the multi-line field's
        int selected = 0;  // characters selected from the cursor on before the keys
    };
    const Row rows[] = {
        {"a letter of a longer text deleted and typed again", u"abcdefgh"_s, 3, true, u"c"_s, u"abcdefgh"_s,
         u"abcdefgh"_s},
        {"a longer text grows no longer", u"abcdefgh"_s, 3, false, u"X"_s, u"abcdefgh"_s, u"abcdefgh"_s},
        {"a longer text shortened", u"abcdefgh"_s, 8, true, u""_s, u"abcdefg"_s, u"abcdefg"_s},
        {"typed into an empty field", u""_s, 0, false, u"abcdefg"_s, u"abcde"_s, u"abcde"_s},
        {"typed inside a full field: the end stays", u"abcde"_s, 2, false, u"XY"_s, u"abcde"_s, u"abcde"_s},
        {"typed inside a field with room", u"abc"_s, 1, false, u"XYZ"_s, u"aXYbc"_s, u"aXYbc"_s},
        {"a line break counts as a character", u"ab\rcd"_s, 5, false, u"XY"_s, u"ab\rcd"_s, u"ab\rcd"_s},
        // The room the longer text gave goes with it.
        {"a longer text replaced whole", u"abcdefgh"_s, 0, false, u"12345678"_s, u"12345"_s, u"12345"_s, 8},
        {"a longer text deleted and typed anew", u"abcdefgh"_s, 0, true, u"12345678"_s, u"12345"_s, u"12345"_s, 8},
        {"part of a longer text replaced", u"abcdefgh"_s, 2, false, u"WXYZ12"_s, u"abWXYZgh"_s, u"abWXYZgh"_s, 4},
    };
    for (const Row& row : rows) {
        for (const char* name : {"line", "area"}) {
            SCOPED_TRACE(std::string(row.name) + " in " + name);
            auto* field = window_.control<EditField>(QString::fromLatin1(name));
            ASSERT_NE(field, nullptr);
            if (field->multiline() == false && row.given.contains(u'\r')) continue;
            field->setText(row.given);
            field->setFocus();
            field->setSelection(row.cursor, row.selected);
            if (row.backspace) QTest::keyClick(field->widget(), Qt::Key_Backspace);
            QTest::keyClicks(field->widget(), row.typed);
            EXPECT_EQ(field->text(), field->multiline() ? row.area : row.line);
        }
    }
}

// A paste into a multi-line field keeps what fits of it where it lands and nothing is cut from the
// text around it.
TEST_F(EditFieldTest, APastePastTheRoomKeepsWhatFitsWhereItLands) {
    auto* area = window_.control<EditField>(u"area");
    ASSERT_NE(area, nullptr);
    area->setText(u"ab"_s);
    area->setFocus();
    area->setSelection(1, 0);
    QApplication::clipboard()->setText(u"WXYZ"_s);
    QTest::keyClick(area->widget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(area->text(), u"aWXYb");
}

}  // namespace
}  // namespace ambrel::platform
