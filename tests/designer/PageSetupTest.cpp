// A layout's page set-up: the label line read by position and written back, the headings line in
// third place with it, and every other line as it was.

#include "designer/PageSetup.h"
#include "labels/Layout.h"

#include <gtest/gtest.h>

namespace ambrel::designer::test {
namespace {

using namespace Qt::StringLiterals;
using parselabels::Layout;

// Reads one full label line into a PageSetup and compares every value as text, so "12.5" stays as
// typed. The tests after it write a set-up back and try texts that the line cannot hold.
TEST(PageSetup, TheLabelLineIsReadByPosition) {
    // Keys are not read: "PL=" holds the page height as "PH=" does; a field without "=" is empty.
    const Layout layout = Layout::read(
        "<Label|T=12.5|L=3|A=2|D=8|W=99|H=38.1|select * from items where itemfield0 = %<f2>|ambrelitems|PW=210|"
        "PL=297|Item ID^ambrelitem|Date^calender||>\r<Title=Shelf>\r</Header>\r");
    const PageSetup setup = readPageSetup(layout);
    EXPECT_EQ(setup.top, u"12.5"_s);
    EXPECT_EQ(setup.left, u"3"_s);
    EXPECT_EQ(setup.across, u"2"_s);
    EXPECT_EQ(setup.down, u"8"_s);
    EXPECT_EQ(setup.width, u"99"_s);
    EXPECT_EQ(setup.height, u"38.1"_s);
    // The query has no key and contains an "=" of its own, so it is taken whole, not from the "="
    // on.
    EXPECT_EQ(setup.query, u"select * from items where itemfield0 = %<f2>"_s);
    EXPECT_EQ(setup.database, u"ambrelitems"_s);
    EXPECT_EQ(setup.pageWidth, u"210"_s);
    EXPECT_EQ(setup.pageHeight, u"297"_s);
    EXPECT_EQ(setup.prompts, (std::array<QString, 3>{u"Item ID^ambrelitem"_s, u"Date^calender"_s, QString()}));
    // The third line here is "</Header>", so there are no headings, which is different from empty
    // ones.
    EXPECT_FALSE(setup.headings.has_value());
    EXPECT_EQ(readPageSetup(Layout::read("<Label|T")).top, QString());
}

TEST(PageSetup, WritingKeepsEveryOtherLine) {
    struct Case {
        const char* name;
        QByteArray before;
        QString headings;  // typed over the third line's; empty: as read
        QByteArray after;
    };
    // Every case ends with this label line, however short its own was: missing fields are added,
    // and the page height is written as "PH=" even where "PL=" was read.
    const QByteArray label = "<Label|T=1|L=2|A=3|D=4|W=5|H=6|q|db|PW=7|PH=8|a|b|c|>";
    // With headings in third place, the second line becomes "<Header>" unless it is a title; that
    // is how the "<Colwidths" line gives way. Without headings the second line stays whatever it
    // is.
    const Case cases[] = {
        {"no headings line",
         "<Label|T=0|PL=9>\r<Title=T>\r</Header>\r<Text|X=1>\r",
         {},
         label + "\r<Title=T>\r</Header>\r<Text|X=1>\r"},
        // The title stays where a header line would have gone.
        {"headings after the title", "<Label|>\r<Title=T>\r<Headings=Old|A|>\r</Header>\r", u"<Headings=New|B|>"_s,
         label + "\r<Title=T>\r<Headings=New|B|>\r</Header>\r"},
        {"headings after a header line", "<Label|>\r<Header>\r<Headings=Old|A|>\r</Header>\r", u"<Headings=New|B|>"_s,
         label + "\r<Header>\r<Headings=New|B|>\r</Header>\r"},
        {"headings after another line",
         "<Label|>\r<Colwidths|50%|>\r<Headings=Old|>\r",
         {},
         label + "\r<Header>\r<Headings=Old|>\r"},
        {"a lone line", "<Label|T=9>", {}, label},
        {"CR LF", "<Label|>\r\n<Title=T>\r\n<Headings=H|>\r\n", {}, label + "\r\n<Title=T>\r\n<Headings=H|>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout = Layout::read(c.before);
        PageSetup setup = readPageSetup(layout);
        // All label fields are set, so nothing from the old label line can show in the result.
        setup.top = u"1"_s, setup.left = u"2"_s, setup.across = u"3"_s, setup.down = u"4"_s;
        setup.width = u"5"_s, setup.height = u"6"_s, setup.query = u"q"_s, setup.database = u"db"_s;
        setup.pageWidth = u"7"_s, setup.pageHeight = u"8"_s, setup.prompts = {u"a"_s, u"b"_s, u"c"_s};
        // Otherwise the headings read from the layout are written back as they were.
        if (!c.headings.isEmpty()) setup.headings = c.headings;
        ASSERT_TRUE(applyPageSetup(layout, setup).ok());
        EXPECT_EQ(layout.bytes(), c.after);
    }
}

TEST(PageSetup, TextsThatWouldBreakTheLineAreRefused) {
    Layout layout = Layout::read("<Label|T=0|>\r<Title=T>\r");
    // A "|" would push the later fields along, and a line break would start a new line in the
    // layout.
    for (const QString& text : {u"1|2"_s, u"1\r2"_s, u"1\n"_s}) {
        SCOPED_TRACE(text.toStdString());
        PageSetup setup = readPageSetup(layout);
        setup.query = text;
        EXPECT_FALSE(applyPageSetup(layout, setup).ok());
        // A refusal must leave the layout untouched; the next round reuses the same object.
        EXPECT_EQ(layout.bytes(), QByteArray("<Label|T=0|>\r<Title=T>\r"));
    }
}

}  // namespace
}  // namespace ambrel::designer::test
