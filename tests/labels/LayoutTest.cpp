// The layout as a value: read from any line ends and encoding and written back byte for byte, its
// definition line, directives, blocks and elements, and edits that leave every other byte alone.

#include "labels/Layout.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace ambrel::testing {
namespace {

using parselabels::DirectiveKind;
using parselabels::ElementKind;
using parselabels::Layout;

QString shown(const QByteArray& bytes) { return QString::fromLatin1(bytes.toPercentEncoding("<>|=/\" ")); }

TEST(LayoutModel, WrittenBackByteForByte) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;  // as the engine reads it
    } cases[] = {
        {"CR, the program's own", "<Label|T=0|>\r<Title=A>\r</Header>\r", u"<Label|T=0|>\r<Title=A>\r</Header>\r"_qs},
        {"LF", "<Label|>\n<Title=A>\n", u"<Label|>\r<Title=A>\r"_qs},
        {"CR LF", "<Label|>\r\n<Title=A>\r\n</Header>", u"<Label|>\r<Title=A>\r</Header>"_qs},
        {"mixed, LF CR is two ends", "a\r\nb\nc\rd\n\re", u"a\rb\rc\rd\r\re"_qs},
        {"empty lines at the end", "a\r\r\r", u"a\r\r\r"_qs},
        {"nothing", "", QString()},
        {"a lone line end", "\n", u"\r"_qs},
        {"UTF-8", "<Text|Data=\"\xC2\xA3 5\">\r", u"<Text|Data=\"\u00a3 5\">\r"_qs},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF<Label|>\r\xE2\x82\xAC", u"<Label|>\r\u20ac"_qs},
        // Not UTF-8: one byte a character, the mark's bytes included.
        {"a one-byte set", "<Text|Data=\"\xA3 5\">\r\xEF\xBB", u"<Text|Data=\"\u00a3 5\">\r\u00ef\u00bb"_qs},
        {"bytes no text holds", QByteArray("\x00\xFF\x80\r\xC3", 5), QString::fromLatin1("\x00\xFF\x80\r\xC3", 5)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const Layout layout = Layout::read(row.bytes);
        EXPECT_EQ(layout.text(), row.text);
        EXPECT_EQ(shown(layout.bytes()), shown(row.bytes));
    }
}

TEST(LayoutModel, LinesByWhatTheyAre) {
    const QStringList lines = {
        u"<Label|T=10|L=5.5|A=3.2|D=8|W=70|H=37|select * from items where itemfield0 = '%<f2>'|ambrelitems|PW=210.4|"
        u"PH=297|Item ID^ambrelitem|Second||>"_qs,
        u"<Title=Shelf>"_qs,
        u"<Relationship|users|select * from users|ambrelusers|>"_qs,
        u"<Colwidths|50%|50%|>"_qs,
        u"<Total|select sum(itemfield31) from items|ambrelitems|>"_qs,
        u"<Header>"_qs,
        u"<Count|select 1|ambrelitems|>"_qs,  // past the directives: a text of the header
        u"<Text|X=0|Y=0|W=50|H=5|Data=\"Stock\"|Font=Arial|Size=12|Style=|Align=|Item=1>"_qs,
        u"</Header>"_qs,
        u"<Text|X=1|Y=2|W=40|H=5|Data=itemfield0|Font=Arial|Size=10|Style=|Align=|Item=1>"_qs,
        u"nothing the renderer knows"_qs,
        u"<Barcode|X=0|Y=8|W=100|H=12|Data=itemfield0|Type=Code 128|Width=60|Align=|Item=2|Humans=1|"_qs,
        u"<SQL=select 1"_qs,
        u"<Footer=25=>"_qs,
        u"<Line|X=0|Y=0|W=70|H=0|WW=2||||>"_qs,
        u"</Footer>"_qs,
    };
    // Written elsewhere, with CR LF: read as the program's own.
    const Layout layout = Layout::read(lines.join(u"\r\n"_qs).toUtf8());

    const parselabels::LabelDefinition& definition = layout.definition();
    EXPECT_TRUE(definition.given);
    EXPECT_EQ(definition.top, 10);
    EXPECT_EQ(definition.left, 5.5);
    EXPECT_EQ(definition.across, 3);
    EXPECT_EQ(definition.down, 8);
    EXPECT_EQ(definition.width, 70);
    EXPECT_EQ(definition.height, 37);
    EXPECT_EQ(definition.query, u"select * from items where itemfield0 = '%<f2>'"_qs);
    EXPECT_EQ(definition.source, u"ambrelitems"_qs);
    EXPECT_EQ(definition.pageWidth, 210);
    EXPECT_EQ(definition.pageHeight, 297);
    EXPECT_EQ(definition.prompts, (std::array<QString, 3>{u"Item ID^ambrelitem"_qs, u"Second"_qs, QString()}));

    // Line 2 is never a directive; the first line that is none ends them.
    ASSERT_EQ(layout.directives().size(), 3u);
    EXPECT_EQ(layout.directives()[0].kind, DirectiveKind::Relationship);
    EXPECT_EQ(layout.directives()[0].line, 2);
    EXPECT_EQ(layout.directives()[2].kind, DirectiveKind::Total);
    EXPECT_EQ(layout.directives()[2].line, 4);

    struct Found {
        ElementKind kind;
        int line;
        int number;
        bool operator==(const Found&) const = default;
    };
    const auto found = [](const parselabels::Block& block) {
        std::vector<Found> elements;
        for (const parselabels::Element& element : block.elements())
            elements.push_back({element.kind, element.line, element.number});
        return elements;
    };
    // The header from the definition line's tenth character: its numbers count from line 1, so
    // that "<Title" and "<Total" are texts, "<Relationship" a rectangle, on their own lines.
    EXPECT_EQ(found(layout.header()), (std::vector<Found>{{ElementKind::Text, 1, 2},
                                                          {ElementKind::Rectangle, 2, 3},
                                                          {ElementKind::Text, 4, 5},
                                                          {ElementKind::Text, 7, 8}}));
    EXPECT_EQ(
        found(layout.body()),
        (std::vector<Found>{{ElementKind::Text, 9, 1}, {ElementKind::Barcode, 11, 3}, {ElementKind::Query, 12, 4}}));
    EXPECT_EQ(found(layout.footer()), (std::vector<Found>{{ElementKind::Line, 14, 2}}));
    EXPECT_EQ(layout.footerHeight(), 25);
    EXPECT_EQ(layout.body().elements()[1].fields.value(7), u"Code 128"_qs);
    EXPECT_EQ(layout.line(10), u"nothing the renderer knows"_qs);

    // Without "</Header>" there is no header block; the definition line, the title and the
    // directives are no elements of the body (the "<Label" line drew as a line, "<Repeat" and
    // "<Relationship" as filled boxes).
    const Layout bare = Layout::read("<Label|T=0|>\r<Text|X=0|>");
    EXPECT_TRUE(bare.header().isEmpty());
    EXPECT_EQ(found(bare.body()), (std::vector<Found>{{ElementKind::Text, 1, 1}}));
    const Layout headless = Layout::read(
        "<Label|T=0|L=0|A=1|D=1|W=50|H=20||x.csv|>\r<Title=T>\r<Repeat|copies|>\r"
        "<Relationship|users|select 1|ambrelusers|>\r<Rectangle|X=1|>\r<Text|X=0|>");
    EXPECT_TRUE(headless.header().isEmpty());
    EXPECT_EQ(headless.directives().size(), 2u);
    EXPECT_EQ(found(headless.body()), (std::vector<Found>{{ElementKind::Rectangle, 4, 1}, {ElementKind::Text, 5, 2}}));
    EXPECT_FALSE(Layout::read("").definition().given);
    EXPECT_TRUE(Layout::read(" \r\n\t").isBlank());
}

TEST(LayoutModel, EditsLeaveEveryOtherByte) {
    // A layout of the one-byte set with CR LF ends and no end after its last line.
    const QByteArray bytes =
        "<Label|T=0|L=0|A=1|D=1|W=50|H=20||stock.csv|PW=50|PH=20||||>\r\n<Title=\xA3>\r\n</Header>\r\n"
        "<Text|X=0|Y=0|W=40|H=5|Data=\"a\"|Font=Arial|Size=10|Style=|Align=|Item=1>\r\n<Footer>\r\n</Footer>";
    Layout layout = Layout::read(bytes);

    layout.replaceField(3, 2, u"X=12.5"_qs);
    EXPECT_EQ(layout.body().elements()[0].fields.number(2), 12.5);
    QByteArray expected = bytes;
    expected.replace("|X=0|Y=0|W=40", "|X=12.5|Y=0|W=40");
    EXPECT_EQ(shown(layout.bytes()), shown(expected));

    // An element put before the footer line ends as the layout's lines do.
    layout.insertLine(4, u"<Line|X=0|Y=18.5611|W=70|H=0|WW=2||||>"_qs);
    expected.replace("<Footer>", "<Line|X=0|Y=18.5611|W=70|H=0|WW=2||||>\r\n<Footer>");
    EXPECT_EQ(shown(layout.bytes()), shown(expected));
    EXPECT_EQ(layout.body().elements().size(), 2u);

    // One at the end gives the last line an end of its own and takes none itself.
    layout.insertLine(layout.lineCount(), u"last"_qs);
    EXPECT_EQ(shown(layout.bytes()), shown(expected + "\r\nlast"));

    // A character the one-byte set lacks makes the whole file UTF-8, the same text read again.
    layout.replaceLine(1, u"<Title=\u20ac \u00a3>"_qs);
    EXPECT_EQ(Layout::read(layout.bytes()).text(), layout.text());
    EXPECT_TRUE(layout.bytes().contains("<Title=\xE2\x82\xAC \xC2\xA3>"));
    EXPECT_TRUE(layout.bytes().contains("\r\n"));
}

}  // namespace
}  // namespace ambrel::testing
