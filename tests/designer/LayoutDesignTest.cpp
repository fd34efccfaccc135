// The designer's edits on layouts: the element under a press, moves and resizes written in
// millimetres on the canvas's pixel grid, field edits, new elements and removals; every line that
// an edit does not mean to change keeps its bytes.

#include "designer/DesignTest.h"

#include "labels/Coordinates.h"

#include <cstdlib>
#include <set>

namespace ambrel::designer::test {
namespace {

using namespace Qt::StringLiterals;

// Drives the design the way a canvas would: edit() loads a layout, draw() notes the frames,
// press() or select() picks an element, and finish(), setField(), insert() or removeSelected()
// writes to the layout. The tests then mostly compare bytes() with the whole expected file, so a
// stray change in another line fails as well. press() finds elements by their frames and needs a
// draw() first, while select() goes by line number and works without one. The layout being edited
// is shared state, so cases that write to it load it again first.
class LayoutDesignTest : public DesignTest {
protected:
    void SetUp() override {
        DesignTest::SetUp();
        makeDatabases();
        // The body text and barcode of the report layout take itemfield0, so this record gives
        // them "A1" to show.
        addItem({u"A1"_s, u"Drill"_s});
    }

    // The report layout with line `line` replaced: what an edit of that line alone leaves.
    static QByteArray reportWith(int line, const QString& text) {
        // Works on a copy and joins with CR, as edit() does for a list of lines, so the result can
        // be compared with bytes() directly.
        QStringList lines = reportLayout();
        lines[line] = text;
        return lines.join(u'\r').toUtf8();
    }
};

// The body text's box follows from px(): 25 and 12 mm give (70, 34), 40 by 6 mm gives 113 by 17,
// so its corner is (183, 51). An edge still belongs to the element. A press up to 7 pixels outside
// the corner takes hold of it for resizing; 8 pixels out hits nothing.
TEST_F(LayoutDesignTest, APressSelectsTheElementThatTheCanvasShowsThere) {
    struct Case {
        const char* name;
        QPoint point;
        int line;  // -1: nothing
        Gesture gesture;
    };
    // Header elements stand on the page, body elements in the label cell (20 mm in, 10 mm down),
    // the footer 20 mm above the page's foot.
    const Case cases[] = {
        {"header text", {px(35), px(9)}, 6, Gesture::Move},
        {"header text just before </Header>", {px(90), px(9)}, 7, Gesture::Move},
        {"body text", {px(30), px(14)}, 9, Gesture::Move},
        {"body text's right edge", {70 + 113, 40}, 9, Gesture::Move},
        {"body text's corner, 7 pixels out", {70 + 113 + 7, 34 + 17 + 7}, 9, Gesture::Resize},
        {"8 pixels out", {70 + 113 + 8, 34 + 17 + 8}, -1, Gesture::None},
        {"body barcode", {px(80), px(15)}, 10, Gesture::Move},
        {"footer text", {px(20), px(284)}, 12, Gesture::Move},
        // Where the title, the directives and the label line would stand as elements of no size.
        {"canvas corner", {1, 1}, -1, Gesture::None},
        {"empty page", {px(150), px(150)}, -1, Gesture::None},
    };
    // One load and one drawing serve all the cases, because a press only changes the selection and
    // leaves the layout and its frames alone.
    edit(reportLayout());
    draw();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(design().press(c.point), c.gesture);
        // A miss has to drop the selection that the case before it made, leaving line -1.
        EXPECT_EQ(design().hasSelection(), c.line >= 0);
        EXPECT_EQ(design().selectedLine(), c.line);
    }
}

TEST_F(LayoutDesignTest, OnlyTextAndBarcodeLinesCanBeSelected) {
    edit(reportLayout());
    draw();
    for (int line = 0; line < parselabels::savetemplate.lineCount(); ++line) {
        SCOPED_TRACE(line);
        const bool element = line == 6 || line == 7 || line == 9 || line == 10 || line == 12;
        EXPECT_EQ(design().select(line), element);
        EXPECT_EQ(design().hasSelection(), element);
        // Nothing is written without a selection.
        if (!element) {
            // Field 6 is the data field of texts and barcodes and the text is well formed, so it
            // is the missing selection that is tested here.
            EXPECT_FALSE(design().setField(6, u"Data=x"_s).ok());
        }
    }
    // Selecting alone does not count as a change, and the refused edits must not either.
    EXPECT_FALSE(design().changed());
    EXPECT_EQ(bytes(), reportLayout().join(u'\r').toUtf8());
}

// A drag is added in whole pixels and the sum is written back in millimetres. For the moved body
// text X=5 is 14 pixels and Y=2 is 5; the drag adds 10 and 5, and the resulting 24 and 10 pixels
// are 8.46667 and 3.52778 mm.
TEST_F(LayoutDesignTest, ADragWritesTheNewPlaceOrSizeIntoTheElementsLineAlone) {
    struct Case {
        const char* name;
        QPoint press;
        QPoint release;
        int line;
        QString written;
    };
    // Sizes follow the same arithmetic. The text's 113 by 17 pixels dragged by (14, -3) become 127
    // by 14, which is 44.8028 by 4.93889 mm. The barcode's 113 by 28 become 133 by 34. Dragging
    // the text by (-150, -30) leaves -37 by -13, written with its signs.
    const Case cases[] = {
        {"body text moved",
         {80, 40},
         {90, 45},
         9,
         u"<Text|X=8.46667|Y=3.52778|W=40|H=6|Data=itemfield0|Font=Arial|Size=10|Style=|Align=|Item=1>"_s},
        // From the page's corner, whatever the label's offset.
        {"header text moved",
         {40, 20},
         {32, 23},
         6,
         u"<Text|X=7.05556|Y=5.99722|W=50|H=8|Data=\"Stock\"|Font=Arial|Size=14|Style=Bold|Align=|Item=1>"_s},
        {"text resized at its corner",
         {183, 51},
         {197, 48},
         9,
         u"<Text|X=5|Y=2|W=44.8028|H=4.93889|Data=itemfield0|Font=Arial|Size=10|Style=|Align=|Item=1>"_s},
        // A barcode's W is its scale: its box (Width) and bar height change.
        {"barcode resized",
         {198 + 113, 34 + 28},
         {198 + 113 + 20, 34 + 28 + 6},
         10,
         u"<Barcode|X=50|Y=2|W=100|H=11.9944|Data=itemfield0|Type=Code 128|Width=46.9194|Align=|Item=2|Humans=1|"_s},
        // Past the top-left corner: the sizes are written as dragged.
        {"negative size",
         {183, 51},
         {33, 21},
         9,
         u"<Text|X=5|Y=2|W=-13.0528|H=-4.58611|Data=itemfield0|Font=Arial|Size=10|Style=|Align=|Item=1>"_s},
        {"released where pressed", {80, 40}, {80, 40}, 9, reportLayout()[9]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the unedited file and fresh frames, since its press point and
        // expected numbers assume the original place and size.
        edit(reportLayout());
        draw();
        ASSERT_NE(design().press(c.press), Gesture::None);
        ASSERT_EQ(design().selectedLine(), c.line);
        ASSERT_TRUE(design().finish(c.release).ok());
        EXPECT_EQ(bytes(), reportWith(c.line, c.written));
        // Releasing where the press was must not rewrite the line: X=5 passed through 14 whole
        // pixels would come back as 4.93889, a shift that nobody dragged.
        EXPECT_EQ(design().changed(), c.press != c.release);
        // The element stays selected and is framed where it now stands.
        EXPECT_EQ(design().selectedLine(), c.line);
        // Frames are noted while drawing, so it takes a new drawing to frame the element at its
        // new place.
        draw();
        EXPECT_TRUE(design().frameOf(c.line).has_value());
    }
}

TEST_F(LayoutDesignTest, TheOutlineFollowsThePointer) {
    edit(reportLayout());
    draw();
    ASSERT_EQ(design().press({80, 40}), Gesture::Move);
    // The pointer is 15 pixels right of the press and 10 above it, so the box at (70, 34) goes to
    // (85, 24) and keeps its size.
    const Frame moved = *design().outline({95, 30});
    EXPECT_EQ(QRect(moved.x, moved.y, moved.width, moved.height), QRect(85, 24, 113, 17));
    ASSERT_EQ(design().press({183, 51}), Gesture::Resize);
    // A resize holds the top-left corner still and adds the drag of (-10, 20) to the size: 113 by
    // 17 becomes 103 by 37.
    const Frame resized = *design().outline({173, 71});
    EXPECT_EQ(QRect(resized.x, resized.y, resized.width, resized.height), QRect(70, 34, 103, 37));
    design().clearSelection();
    // Without a selection there is no outline at all, so a caller has to test the result before
    // using it.
    EXPECT_FALSE(design().outline({1, 1}).has_value());
}

// A layout may place an element anywhere: a move or resize of one far out, or a drawing of it,
// stops at the farthest coordinate a drawing reaches instead of wrapping round.
TEST_F(LayoutDesignTest, PlacesAndSizesFarOutStopAtTheFarthestCoordinate) {
    // The limit is a count of pixels while a layout holds millimetres, so the expected lines are
    // filled in with its converted text.
    const QString far = numberText(millimetres(int(parselabels::kFarthestCoordinate)));
    struct Case {
        const char* name;
        QString line;
        Gesture gesture;
        QString written;
    };
    // Even 77e7 mm is about 2.18e9 pixels, just past what a 32-bit int holds, and 1e300 fits no
    // integer type, so values have to be bounded before they become ints. Each case has a positive
    // and a negative value, to meet both ends of the range.
    const Case cases[] = {
        {"text moved", u"<Text|X=77e7|Y=-77e7|W=40|H=6|Data=x|Font=Arial|Size=10|Style=|Align=|Item=1>"_s,
         Gesture::Move, u"<Text|X=%1|Y=-%1|W=40|H=6|Data=x|Font=Arial|Size=10|Style=|Align=|Item=1>"_s.arg(far)},
        {"text resized", u"<Text|X=1|Y=2|W=1e300|H=-1e300|Data=x|Font=Arial|Size=10|Style=|Align=|Item=1>"_s,
         Gesture::Resize, u"<Text|X=1|Y=2|W=%1|H=-%1|Data=x|Font=Arial|Size=10|Style=|Align=|Item=1>"_s.arg(far)},
        {"barcode resized", u"<Barcode|X=1|Y=2|W=100|H=-9e99|Data=x|Type=Code 128|Width=9e99|Align=|Item=2|Humans=1|"_s,
         Gesture::Resize,
         u"<Barcode|X=1|Y=2|W=100|H=-%1|Data=x|Type=Code 128|Width=%1|Align=|Item=2|Humans=1|"_s.arg(far)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines = reportLayout();
        lines[9] = c.line;
        edit(lines);
        draw();
        // Drawn where the renderer holds it, and dragged on from there.
        ASSERT_TRUE(design().select(9, c.gesture));
        const Frame drawn = *design().frameOf(9);
        // Points right and up, the directions in which the cases already lie too far out, so that
        // adding it pushes further past the limit on both axes.
        const QPoint past(61, -61);
        const Frame outline = *design().outline(QPoint(drawn.x, drawn.y) + past);
        for (const int value :
             {drawn.x, drawn.y, drawn.width, drawn.height, outline.x, outline.y, outline.width, outline.height}) {
            // Widened before taking the absolute value, because the smallest int has no positive
            // counterpart in int and would overflow.
            EXPECT_LE(std::abs(qint64(value)), parselabels::kFarthestCoordinate);
        }
        // Without a drawing the press stands at the page's corner.
        design().clearFrames();
        // With no frames the release point is itself the distance dragged, 61 pixels right and 61
        // up. Both sums pass the limit, so the written values are exactly the limit with its sign.
        ASSERT_TRUE(design().select(9, c.gesture));
        ASSERT_TRUE(design().finish(past).ok());
        lines[9] = c.written;
        EXPECT_EQ(bytes(), lines.join(u'\r').toUtf8());
    }
}

TEST_F(LayoutDesignTest, AFieldEditReplacesOneFieldOfTheSelectedLine) {
    struct Case {
        const char* name;
        int line;
        int field;
        QString text;
        QString written;  // empty: refused, the layout unchanged
    };
    // Fields count from 1 and the tag is field 1, so a text line has Data at 6, Font at 7, Style
    // at 9, Align at 10 and ends with Item at 11. A barcode line has Type at 7 and Align at 9. The
    // new text replaces the whole field, key included, so it must bring its own "Align=". A "|" or
    // a line break in it would make more fields or lines.
    const Case cases[] = {
        {"text alignment", 9, 10, u"Align=Right"_s,
         u"<Text|X=5|Y=2|W=40|H=6|Data=itemfield0|Font=Arial|Size=10|Style=|Align=Right|Item=1>"_s},
        {"plain style", 6, 9, u"Style="_s,
         u"<Text|X=10|Y=5|W=50|H=8|Data=\"Stock\"|Font=Arial|Size=14|Style=|Align=|Item=1>"_s},
        {"barcode type", 10, 7, u"Type=EAN 13"_s,
         u"<Barcode|X=50|Y=2|W=100|H=10|Data=itemfield0|Type=EAN 13|Width=40|Align=|Item=2|Humans=1|"_s},
        {"barcode scale", 10, 4, u"W=150"_s,
         u"<Barcode|X=50|Y=2|W=150|H=10|Data=itemfield0|Type=Code 128|Width=40|Align=|Item=2|Humans=1|"_s},
        {"data with a font name's blanks", 12, 7, u"Font=DejaVu Sans Mono"_s,
         u"<Text|X=10|Y=5|W=60|H=6|Data=\"Page ##\"|Font=DejaVu Sans Mono|Size=10|Style=|Align=|Item=3>"_s},
        {"a \"|\" in the value", 9, 6, u"Data=a|b"_s, {}},
        {"a line break in the value", 9, 6, u"Data=a\rb"_s, {}},
        {"the tag", 9, 1, u"<Line"_s, {}},
        {"past the last field", 9, 12, u"X=1"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit(reportLayout());
        ASSERT_TRUE(design().select(c.line));
        EXPECT_EQ(design().setField(c.field, c.text).ok(), !c.written.isEmpty());
        EXPECT_EQ(bytes(), c.written.isEmpty() ? reportLayout().join(u'\r').toUtf8() : reportWith(c.line, c.written));
    }
    // Every later rewrite copies what an edit wrote.
    edit(reportLayout());
    draw();
    ASSERT_TRUE(design().select(10));
    ASSERT_TRUE(design().setField(7, u"Type=EAN 13"_s).ok());
    // Drawn again after the field edit, so that the press below goes by frames of the line as it
    // now reads.
    draw();
    ASSERT_EQ(design().press({px(80), px(15)}), Gesture::Move);
    // Three pixels are enough to make finish() rewrite the line; a release at the press point
    // would leave it alone and prove nothing about the copied type.
    ASSERT_TRUE(design().finish({px(80) + 3, px(15)}).ok());
    EXPECT_TRUE(parselabels::savetemplate.line(10).contains(u"|Type=EAN 13|"_s));
}

TEST_F(LayoutDesignTest, ALineWithMoreFieldsThanAnElementHasIsNeverRewritten) {
    // A "|" inside the data pushes every later field one place on.
    QStringList lines = reportLayout();
    // The data fills fields 6 and 7 here, which puts Type at 8, Width at 9 and Align at 10. An
    // alignment written to field 9 would replace Width=40, so the edit is refused.
    lines[10] = u"<Barcode|X=50|Y=2|W=100|H=10|Data=\"A|B\"|Type=Code 128|Width=40|Align=|Item=2|Humans=1|"_s;
    edit(lines);
    ASSERT_TRUE(design().select(10));
    // Nothing has been drawn, so the press counts from the page's corner and this release is a
    // real drag, not one that ends where it began.
    EXPECT_FALSE(design().finish({px(80) + 10, px(15) + 10}).ok());
    EXPECT_FALSE(design().setField(9, u"Align=Right"_s).ok());
    EXPECT_EQ(bytes(), lines.join(u'\r').toUtf8());
}

TEST_F(LayoutDesignTest, ANewElementGoesBeforeTheFooterOrAtTheEnd) {
    // The wording of the new line is pinned by NewElementsAreTheDefaultLines; this test is about
    // its place and its line ends.
    const QString text = newElementLine(ElementType::Text);
    struct Case {
        const char* name;
        QByteArray layout;
        QByteArray after;
    };
    const QByteArray label = "<Label|T=0|L=0|A=1|D=1|W=50|H=20||ambrelitems|PW=210|PH=297||||>";
    // The new line takes the line end the layout uses, CR or LF, and CR when a lone label line has
    // none to copy. A last line without an end stays without one, so the separator goes before the
    // new line.
    const Case cases[] = {
        {"before a footer with values", label + "\r<Title=T>\r</Header>\r<Text|X=1>\r<Footer=20=>\r</Footer>\r",
         label + "\r<Title=T>\r</Header>\r<Text|X=1>\r" + text.toUtf8() + "\r<Footer=20=>\r</Footer>\r"},
        {"before a bare footer line", label + "\r<Title=T>\r<Footer>\r",
         label + "\r<Title=T>\r" + text.toUtf8() + "\r<Footer>\r"},
        {"at the end, keeping the last line end", label + "\r<Title=T>\r</Header>\r",
         label + "\r<Title=T>\r</Header>\r" + text.toUtf8() + "\r"},
        {"at the end of a file without one", label + "\n<Title=T>\n</Header>",
         label + "\n<Title=T>\n</Header>\n" + text.toUtf8()},
        {"after a lone label line", label, label + "\r" + text.toUtf8()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit(c.layout);
        draw();
        ASSERT_EQ(design().press({px(5), px(5)}), Gesture::None);
        design().select(parselabels::savetemplate.lineCount() > 3 ? 3 : 0);
        ASSERT_TRUE(design().insert(ElementType::Text).ok());
        EXPECT_EQ(bytes(), c.after);
        // Lines after the new one move down by one, so a line number kept as the selection could
        // come to name another line.
        EXPECT_FALSE(design().hasSelection());
        ASSERT_TRUE(design().lastInserted().has_value());
        EXPECT_EQ(parselabels::savetemplate.line(*design().lastInserted()), text);
    }
}

TEST_F(LayoutDesignTest, NewElementsAreTheDefaultLines) {
    // Whole lines are compared because edits address fields by position. The endings differ too:
    // the barcode closes with "|", the text stops after its Item field, and the rule ends in empty
    // fields and ">".
    EXPECT_EQ(
        newElementLine(ElementType::Barcode),
        u"<Barcode|X=0|Y=5|W=60|H=20|Data=\"501234567890\"|Type=Code 128|Width=76|Align=Centre|Item=10|Humans=1|"_s);
    EXPECT_EQ(newElementLine(ElementType::Text),
              u"<Text|X=0|Y=5|W=60|H=20|Data=\"Text\"|Font=Arial|Size=10|Style=|Align=Centre|Item=10"_s);
    EXPECT_EQ(newElementLine(ElementType::Line), u"<Line|X=0|Y=18.5611|W=70|H=0|WW=2||||>"_s);
}

TEST_F(LayoutDesignTest, RemovingTheSelectedElement) {
    edit(reportLayout());
    // A freshly loaded layout has no selection, so there is nothing to remove; the comparison
    // further down would also show a line lost here.
    EXPECT_FALSE(design().removeSelected().ok());
    ASSERT_TRUE(design().select(9));
    ASSERT_TRUE(design().removeSelected().ok());
    QStringList lines = reportLayout();
    lines.removeAt(9);
    EXPECT_EQ(bytes(), lines.join(u'\r').toUtf8());
    EXPECT_FALSE(design().hasSelection());
    // The last line's end passes to the line before it.
    edit(QByteArray("<Label|T=0|>\r</Header>\r<Text|X=1|Y=1|W=5|H=5>"));
    ASSERT_TRUE(design().select(2));
    ASSERT_TRUE(design().removeSelected().ok());
    EXPECT_EQ(bytes(), QByteArray("<Label|T=0|>\r</Header>"));
}

TEST_F(LayoutDesignTest, SavingWritesTheLayoutAndNothingHasChangedAfterwards) {
    const QByteArray crlf = reportLayout().join(u"\r\n"_s).toUtf8() + "\r\n";
    edit(crlf);
    EXPECT_FALSE(design().changed());
    ASSERT_TRUE(design().save(parselabels::labellayoutname).ok());
    // Saving an unedited layout gives the file back byte for byte, its CR LF ends and the last one
    // included.
    EXPECT_EQ(readFile(u"LabelTemplates/Edited"_s), crlf);
    ASSERT_TRUE(design().select(9));
    ASSERT_TRUE(design().setField(10, u"Align=Centre"_s).ok());
    EXPECT_TRUE(design().changed());
    ASSERT_TRUE(design().save(parselabels::labellayoutname).ok());
    EXPECT_FALSE(design().changed());
    QByteArray expected = crlf;
    // The search text runs on into "<Barcode" so that it matches the body text's line alone;
    // replace() changes every match it finds.
    expected.replace("|Style=|Align=|Item=1>\r\n<Barcode", "|Style=|Align=Centre|Item=1>\r\n<Barcode");
    EXPECT_EQ(readFile(u"LabelTemplates/Edited"_s), expected);
}

// Layouts as they come: each opens, a drag, a resize and a field edit on every element the canvas
// shows change that element's line alone, and every other line keeps its bytes and its end.
TEST_F(LayoutDesignTest, LayoutsAsTheyComeOpenAndKeepTheLinesNotEdited) {
    const QStringList report = reportLayout();
    QByteArray big = report.mid(0, 9).join(u'\r').toUtf8();
    for (int i = 0; i < 125000; ++i) big += "\r<Line|X=0|Y=" + QByteArray::number(i % 250) + "|W=10|H=0|WW=1||||>";
    big += "\r" + report[9].toUtf8() + "\r";
    struct Case {
        const char* name;
        QByteArray layout;
    };
    // The cases vary the line ends, the encoding, the header block and the label line's
    // completeness. Where a case needs bytes that are not UTF-8, it is built as a QByteArray so
    // that no conversion touches them.
    const Case cases[] = {
        {"CR", report.join(u'\r').toUtf8()},
        {"CR LF", report.join(u"\r\n"_s).toUtf8() + "\r\n"},
        {"LF without a last end", report.join(u'\n').toUtf8()},
        {"no </Header>", QByteArray("<Label|T=0|L=0|A=1|D=1|W=80|H=30||ambrelitems|PW=210|PH=297||||>\r<Title=T>\r") +
                             report[9].toUtf8() + "\r" + report[10].toUtf8()},
        {"short label line", QByteArray("<Label|T=5|L=5>\r<Title=T>\r</Header>\r") + report[9].toUtf8()},
        {"numbers that are not", QByteArray("<Label|T=a|L=b|A=c|D=d|W=e|H=f||ambrelitems|PW=x|PH=y||||>\r</Header>\r"
                                            "<Text|X=five|Y=|W=ten|H=-|Data=\"n\"|Font=|Size=z|Style=|Align=|Item=1>")},
        {"= in a value", QByteArray("<Label|T=0|L=0|A=1|D=1|W=80|H=30||ambrelitems|PW=210|PH=297||||>\r</Header>\r"
                                    "<Text|X=1|Y=1|W=40|H=6|Data=\"a=b\"|Font=Arial|Size=10|Style=|Align=|Item=1>")},
        {"Latin-1", QByteArray("<Label|T=0|L=0|A=1|D=1|W=80|H=30||ambrelitems|PW=210|PH=297||||>\r<Title=Caf\xe9>\r"
                               "</Header>\r<Text|X=1|Y=1|W=40|H=6|Data=\"\xa3 5\"|Font=Arial|Size=10|Style=|Align=|"
                               "Item=1>\r")},
        {"UTF-8 with a mark", QByteArray("\xEF\xBB\xBF<Label|T=0|L=0|A=1|D=1|W=80|H=30||ambrelitems|PW=210|PH=297||||>"
                                         "\r<Title=Caf\xC3\xA9>\r</Header>\r<Text|X=1|Y=1|W=40|H=6|Data=\"\xC2\xA3 5\"|"
                                         "Font=Arial|Size=10|Style=|Align=|Item=1>\r")},
        {"5 MB", big},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit(c.layout);
        // A copy, since the edits below change savetemplate itself.
        const parselabels::Layout before = parselabels::savetemplate;
        draw();
        // Frames from the one drawing before the edits; they are not drawn again between edits, so
        // every drag is measured from the element's original box.
        std::vector<Frame> frames = design().frames();
        ASSERT_FALSE(frames.empty());
        // A set of line numbers, so that a line framed more than once is still handled once below.
        std::set<int> edited;
        for (const Frame& frame : frames) {
            const QPoint corner(frame.x + frame.width, frame.y + frame.height);
            ASSERT_TRUE(design().select(frame.line, Gesture::Resize));
            // Neither drag ends at its starting corner, so both really write to the line.
            EXPECT_TRUE(design().finish(corner + QPoint(3, 4)).ok());
            ASSERT_TRUE(design().select(frame.line, Gesture::Move));
            EXPECT_TRUE(design().finish(QPoint(frame.x, frame.y) + QPoint(-2, 5)).ok());
            // Field 6 is Data in texts and barcodes alike, so one edit fits whatever element the
            // frame belongs to.
            EXPECT_TRUE(design().setField(6, u"Data=\"edited\""_s).ok());
            edited.insert(frame.line);
        }
        const parselabels::Layout& after = parselabels::savetemplate;
        // Stops here if a line was gained or lost, since the comparison below pairs lines by
        // number.
        ASSERT_EQ(after.lineCount(), before.lineCount());
        for (int line = 0; line < before.lineCount(); ++line) {
            if (edited.count(line) != 0) {
                EXPECT_NE(after.line(line), before.line(line)) << line;
            } else {
                EXPECT_EQ(after.line(line), before.line(line)) << line;
            }
        }
        // Undoing the edits in the text gives the file's own bytes back: every line end and the
        // encoding stayed.
        parselabels::Layout undone = after;
        // replaceLine() swaps the text and leaves the line's end, so an end altered by an edit
        // would still show in the bytes.
        for (const int line : edited) undone.replaceLine(line, before.line(line));
        EXPECT_EQ(undone.bytes(), c.layout);
    }
}

}  // namespace
}  // namespace ambrel::designer::test
