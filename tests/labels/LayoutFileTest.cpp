// Layout files run through the print driver in list mode: every directive and element line, the
// placeholders, formats, related fields, counts, totals and calculations, and malformed layouts.

#include "core/Init.h"
#include "labels/LabelServices.h"
#include "labels/LabelTest.h"
#include "labels/PrintDriver.h"
#include "labels/Renderer.h"

#include <functional>

namespace ambrel::testing {
namespace {

using Rows = QList<QStringList>;

// One cell a page line is enough here, as list mode shows records and not places. The order by
// clause matters: the expected rows below rely on A1, A2, A3 coming in that order.
const QString kLabelLine = QStringLiteral(
    "<Label|T=0|L=0|A=1|D=20|W=50|H=10|select * from items order by itemfield0|ambrelitems|PW=210|"
    "PH=297||||>");

// The data goes in as it stands: a bare name such as itemfield0 is a field, text in double quotes
// is literal, and ^ joins parts. It must not hold a "|", which would end the Data part early.
QString text(const QString& data) {
    return QStringLiteral("<Text|X=0|Y=0|W=40|H=5|Data=") + data +
           QStringLiteral("|Font=Arial|Size=10|Style=|Align=|Item=1>");
}

QString barcode(const QString& data, const QString& type) {
    return QStringLiteral("<Barcode|X=0|Y=0|W=60|H=10|Data=") + data + QStringLiteral("|Type=") + type +
           QStringLiteral("|Width=40|Align=Centre|Item=1|Humans=1|");
}

// A layout: the label line, the title line, the directives, an empty header, then the body.
QStringList layout(const QStringList& directives, const QStringList& body, const QString& labelLine = kLabelLine) {
    return QStringList{labelLine, QStringLiteral("<Title=Test>")} + directives +
           QStringList{QStringLiteral("</Header>")} + body;
}

// The source is a database key, the path of a CSV file with an empty query, or empty with the
// query "*" for serial numbers.
QString withQuery(const QString& query, const QString& source = QStringLiteral("ambrelitems")) {
    return QStringLiteral("<Label|T=0|L=0|A=1|D=20|W=50|H=10|") + query + u'|' + source +
           QStringLiteral("|PW=210|PH=297||||>");
}

// Gives each test three items and one user in fresh databases. The items differ in status, holder,
// units and price, so that a wrong record or a wrong column shows in the expected rows.
class LayoutFile : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        makeDatabases();
        // itemfield0 ID, 1 description, 7 status, 12 holder, 29 units, 31 price.
        addItem(QStringList{u"A1"_qs, u"Drill"_qs} + QStringList(5) + QStringList{u"IN"_qs} + QStringList(4) +
                QStringList{QString()} + QStringList(16) + QStringList{u"2"_qs, QString(), u"1.25"_qs});
        // The blank runs place the values: five fill columns 2 to 6, four fill 8 to 11, sixteen
        // fill 13 to 28, and one fills 30. Changing a run's length shifts the columns after it.
        // This is the one item with a holder, U1, and so the one that finds a related user.
        addItem(QStringList{u"A2"_qs, u"Saw"_qs} + QStringList(5) + QStringList{u"OUT"_qs} + QStringList(4) +
                QStringList{u"U1"_qs} + QStringList(16) + QStringList{u"1"_qs, QString(), u"2.5"_qs});
        // Units of 0 are on purpose: a repeat count of 0 still gives this record one label, and
        // price times units gives 0.00.
        addItem(QStringList{u"A3"_qs, u"Hammer"_qs} + QStringList(5) + QStringList{u"IN"_qs} + QStringList(4) +
                QStringList{QString()} + QStringList(16) + QStringList{u"0"_qs, QString(), u"4"_qs});
        addUser({u"U1"_qs, u"Mr"_qs, u"Ann"_qs, u"Lee"_qs});
        // With six digits and the prefix IT, serial number 5 reads IT000005.
        init::prefsdictionary.setValue(QStringLiteral("serialdigits"), QStringLiteral("6"));
        init::prefsdictionary.setValue(QStringLiteral("itemprefix"), QStringLiteral("IT"));
    }

    // Runs the layout in list mode in a job of its own.
    Rows run(const QStringList& lines, const std::function<void()>& setup = {}) {
        // The order counts: the layout is written first, then the setup fills prompts or
        // preferences, and the job is built after that, so it starts with them in place. The job
        // is kept in job_ so that the test can look at its state once the rows are back.
        useLayout(lines);
        if (setup) setup();
        list_.clear();
        // The list is given to the job itself, as this calls render directly and does not pass
        // through printlabel.
        job_ = parselabels::PrintJob({.mode = parselabels::OutputMode::List, .list = &list_});
        platform::tell(parselabels::render(namedLayout(), job_));
        return list_.rows();
    }
};

// Each case is one layout run from start to end, and the expected rows are its labels in printing
// order, one string for each text or barcode. Cases that must print nothing expect an empty list,
// which differs from a label without texts: that one gives a row holding "1".
TEST_F(LayoutFile, DirectivesElementsAndFormats) {
    // The inner placeholder takes the holder from the current item. For A2 that is U1, so
    // userfield2 is Ann; A1 and A3 have no holder and the field comes out empty.
    const QString holder = QStringLiteral(
        "<Relationship|users|select * from users where userfield0 = '%<<main.itemfield12>'|ambrelusers|>");
    // Without a heading line in the file, both lines are records, and ~0 and ~1 name their
    // columns.
    writeFile(QStringLiteral("rows.csv"), "c1,x\nc2,y\n");
    const QString csv = path(QStringLiteral("rows.csv"));
    struct Case {
        const char* name;
        QStringList lines;
        // Left empty where the window and preferences can stay as they are. A setup asks for the
        // window when it runs, not when the table is built, so it reaches the new window the loop
        // makes for its case.
        std::function<void()> setup;
        // Totals: 1.25 + 2.5 + 4 is 7.75, and the price of A2 alone is 2.50. Calculations: price
        // times units is 1.25 * 2 = 2.50, 2.5 * 1 = 2.50 and 4 * 0 = 0.00, while the running sum
        // goes 1.25, 3.75, 7.75. Totals fill from /v0, calculations from /v1. The prompt list
        // "A3,A1" picks both records, but they come back as A1, A3 and not in the order typed.
        Rows rows;
    } cases[] = {
        {"texts and barcodes in line order; graphics add nothing",
         layout({}, {text(u"itemfield0"_qs), u"<Line|X=0|Y=1|W=10|H=0|WW=1||||>"_qs,
                     barcode(u"itemfield1"_qs, u"Code 128"_qs), u"<Rect|X=0|Y=0|W=5|H=5|WW=1>"_qs,
                     u"<Indicator|X=0|Y=0|W=5|H=5|Data=itemfield7|Colours=IN-0,255,0~|>"_qs,
                     u"<Picture|X=0|Y=0|W=5|H=5|Data=|>"_qs, text(u"\"x\""_qs), u"<Header>"_qs}),
         {},
         {{u"A1"_qs, u"Drill"_qs, u"x"_qs}, {u"A2"_qs, u"Saw"_qs, u"x"_qs}, {u"A3"_qs, u"Hammer"_qs, u"x"_qs}}},
        {"a label with no texts is a row of its own",
         layout({}, {u"<Line|X=0|Y=1|W=10|H=0|WW=1||||>"_qs}),
         {},
         {{u"1"_qs}, {u"1"_qs}, {u"1"_qs}}},
        {"text codes",
         layout({}, {text(u"\"Page ## on //\"^\"a/r/r/rb/Rc\"^\"\\Mkept\""_qs)}),
         {},
         Rows(3, {u"Page 1 on 16/12/2026a\r\rb\r\rc\\Mkept"_qs})},
        {"a count",
         layout({u"<Count|select count(*) from items|ambrelitems|>"_qs}, {text(u"\"n: /c\""_qs)}),
         {},
         Rows(3, {u"n: 3"_qs})},
        {"no count leaves the code", layout({}, {text(u"\"n: /c\""_qs)}), {}, Rows(3, {u"n: /c"_qs})},
        {"totals fill slots 0 and 1",
         layout({u"<Total|select sum(itemfield31) from items|ambrelitems|>"_qs,
                 u"<Total|select itemfield31 from items where itemfield0 = 'A2'|ambrelitems|>"_qs},
                {text(u"\"/v0 /v1 \"^%/v0"_qs)}),
         {},
         Rows(3, {u"7.75 2.50 7.75"_qs})},
        {"calculations and a running sum",
         layout({u"<Calculations|q|d|itemfield31*itemfield29|sum(itemfield31)|>"_qs}, {text(u"\"/v1 /v2\""_qs)}),
         {},
         {{u"2.50 1.25"_qs}, {u"2.50 3.75"_qs}, {u"0.00 7.75"_qs}}},
        {"a related record",
         layout({holder}, {text(u"\"(\"^<users.userfield2>^\")\""_qs)}),
         {},
         {{u"()"_qs}, {u"(Ann)"_qs}, {u"()"_qs}}},
        {"a relationship on line 7 is never found",
         layout(
             {u"<Colwidths|50%|>"_qs, u"<Colwidths|50%|>"_qs, u"<Colwidths|50%|>"_qs, u"<Colwidths|50%|>"_qs, holder},
             {text(u"<users.userfield2>"_qs)}),
         {},
         Rows(3, {QString()})},
        {"labels per record from a field",
         layout({u"<Repeat|itemfield29|>"_qs}, {text(u"itemfield0"_qs)}),
         {},
         {{u"A1"_qs}, {u"A1"_qs}, {u"A2"_qs}, {u"A3"_qs}}},
        {"labels per record from Repeat Each",
         layout({}, {text(u"itemfield0"_qs)}),
         [this] { window().repeat = QStringLiteral("2"); },
         {{u"A1"_qs}, {u"A1"_qs}, {u"A2"_qs}, {u"A2"_qs}, {u"A3"_qs}, {u"A3"_qs}}},
        {"a query line never closes the records",
         layout({}, {u"<SQL=select 1"_qs, text(u"itemfield0"_qs)}),
         {},
         {{u"A1"_qs}, {u"A2"_qs}, {u"A3"_qs}}},
        {"a prompt in the query",
         layout({}, {text(u"itemfield0"_qs)},
                withQuery(u"select * from items where itemfield0 = '%<f2>' order by itemfield0"_qs)),
         [this] { window().fields[2] = QStringLiteral("A2"); },
         {{u"A2"_qs}}},
        {"a prompt list in the query",
         layout({}, {text(u"itemfield0"_qs)}, withQuery(u"select * from items where itemfield0 = '%<f2>'"_qs)),
         [this] { window().fields[2] = QStringLiteral("A3,A1"); },
         {{u"A1"_qs}, {u"A3"_qs}}},
        {"a typed quote stays a value",
         layout({}, {text(u"itemfield0"_qs)}, withQuery(u"select * from items where itemfield0 = '%<f2>'"_qs)),
         [this] { window().fields[2] = QStringLiteral("x' or '1'='1"); },
         {}},
        {"a %< without > ends its search",
         layout({}, {text(u"itemfield0"_qs)}, withQuery(u"select * from items where itemfield0 = '%<f2'"_qs)),
         {},
         {}},
        {"a CSV file",
         layout({}, {text(u"~0^\"-\"^~1"_qs)}, withQuery(QString(), csv)),
         {},
         {{u"c1-x"_qs}, {u"c2-y"_qs}}},
        {"serial numbers",
         layout({}, {text(u"%*i"_qs)}, withQuery(u"*"_qs, QString())),
         [this] {
             // Fields 2 and 3 hold the first and last number, both included, so 5 to 7 makes three
             // labels.
             window().fields[2] = QStringLiteral("5");
             window().fields[3] = QStringLiteral("7");
         },
         {{u"IT000005"_qs}, {u"IT000006"_qs}, {u"IT000007"_qs}}},
        {"a first serial number above the last",
         layout({}, {text(u"%*i"_qs)}, withQuery(u"*"_qs, QString())),
         [this] {
             // A last number below the first does not give an empty job: the first number is still
             // printed once.
             window().fields[2] = QStringLiteral("9");
             window().fields[3] = QStringLiteral("3");
         },
         {{u"IT000009"_qs}}},
        {"serial numbers wider than the digits still end",
         layout({}, {text(u"%*i"_qs)}, withQuery(u"*"_qs, QString())),
         [this] {
             // The printed number keeps its last two digits, so 98 to 101 reads 98, 99, 00, 01.
             // The end must therefore be found from the number itself, as the printed text would
             // not reach "101" and the job would run on.
             init::prefsdictionary.setValue(QStringLiteral("serialdigits"), QStringLiteral("2"));
             window().fields[2] = QStringLiteral("98");
             window().fields[3] = QStringLiteral("101");
         },
         {{u"IT98"_qs}, {u"IT99"_qs}, {u"IT00"_qs}, {u"IT01"_qs}}},
        {"a layout without </Header> has no header block",
         {kLabelLine, u"<Title=Test>"_qs, text(u"itemfield0"_qs)},
         {},
         {{u"A1"_qs}, {u"A2"_qs}, {u"A3"_qs}}},
        {"a grid without cells ends the job",
         layout({}, {text(u"itemfield0"_qs)},
                u"<Label|T=0|L=0|A=0|D=20|W=50|H=10|select * from items|ambrelitems|PW=210|PH=297||||>"_qs),
         {},
         {}},
        {"an empty layout ends the job", {QString()}, {}, {}},
        {"a database that lacks the query's table",
         layout({}, {text(u"itemfield0"_qs)}, withQuery(u"select * from nothing"_qs)),
         {},
         {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A new window for each case keeps prompts and captions of the case before out of this
        // one. It must go into the services as well, since the setups write to window_ while the
        // engine works on the window held there.
        window_ = std::make_shared<parselabels::DetachedWindow>();
        parselabels::LabelServices::current().window = window_;
        // Put back because one case narrows it to 2, which would change the serial numbers of a
        // case placed after it.
        init::prefsdictionary.setValue(QStringLiteral("serialdigits"), QStringLiteral("6"));
        EXPECT_EQ(run(row.lines, row.setup), row.rows);
        // These hold for jobs that end early too, such as the empty layout or the missing table. A
        // flag or connection left behind would reach into the next job.
        EXPECT_FALSE(parselabels::indraw);
        EXPECT_EQ(job_.globd, nullptr);  // the job's connection is given back
    }
}

// A layout whose first line is not its definition (empty, or another line) ends the job with a
// message, rather than printing from the query and grid it was handed.
TEST_F(LayoutFile, AFirstLineThatIsNoDefinitionEndsTheJob) {
    // The third line is a near miss: it has the right word but lacks the opening "<".
    for (const QString& first : {QString(), QStringLiteral("<Title=Test>"), QStringLiteral("Label|T=0|")}) {
        SCOPED_TRACE(first.toStdString());
        // The messages are compared as a whole list, so those of the previous pass have to go
        // first.
        responder_.clear();
        useLayout(layout({}, {text(u"itemfield0"_qs)}, first));
        list_.clear();
        // The job carries a query that would find three items. An engine that fell back on it
        // would leave rows in the list, which the check below would catch.
        job_ = parselabels::PrintJob(
            {.mode = parselabels::OutputMode::List, .list = &list_, .query = u"select * from items"_qs});
        platform::tell(parselabels::render(namedLayout(), job_));
        EXPECT_TRUE(list_.rows().isEmpty());
        EXPECT_EQ(responder_.messages(),
                  QStringList{u"This layout cannot be printed: its first line is not a label definition line "
                              u"(\"<Label|...>\")."_qs});
    }
}

// A count field holding a stray large number gives its record the most labels one record may have,
// and the operator is told once.
TEST_F(LayoutFile, ARepeatCountFromAFieldIsHeldToItsBound) {
    // A3 keeps its 0 units and shows that a normal record after the two large ones still prints
    // once.
    execute(init::itemsbase, u"update items set itemfield29 = '2000000000' where itemfield0 in ('A1', 'A2')"_qs);
    const Rows rows = run(layout({u"<Repeat|itemfield29|>"_qs}, {text(u"itemfield0"_qs)}));
    // Two records at 9999 labels and one at a single label make 19999 rows. This is an ASSERT
    // because last() below needs a list that is not empty.
    ASSERT_EQ(rows.size(), 9999 * 2 + 1);
    // With 9999 rows for A1 and the last row for A3, the other 9999 are left for A2, so the bound
    // applies to each record and not to the job as a whole.
    EXPECT_EQ(rows.count(QStringList{u"A1"_qs}), 9999);
    EXPECT_EQ(rows.last(), QStringList{u"A3"_qs});
    EXPECT_EQ(responder_.messages(),
              QStringList{u"A record asks for 2000000000 copies of its label in the field itemfield29; it gets 9999, "
                          u"the most one record may have."_qs});
}

// Runs several jobs one after the other in the same process, where anything kept outside the job
// would carry over.
TEST_F(LayoutFile, AJobStartsFromItsOwnLayoutOnly) {
    const QString holder = QStringLiteral(
        "<Relationship|users|select * from users where userfield0 = '%<<main.itemfield12>'|ambrelusers|>");
    // The rows of this first job are not checked; it is run to load a related record, a count and
    // a calculation. In the next job /c and /v1 must stay as typed and the user field must be
    // empty, even for A2, whose holder exists.
    run(layout({holder, u"<Count|select count(*) from items|ambrelitems|>"_qs, u"<Calculations|q|d|itemfield31|>"_qs},
               {text(u"itemfield0"_qs)}));
    // The next layout has none of these: no related record, count or calculation of the first.
    EXPECT_EQ(run(layout({}, {text(u"itemfield0^\"(\"^<users.userfield2>^\")/c/v1\""_qs)})),
              (Rows{{u"A1()/c/v1"_qs}, {u"A2()/c/v1"_qs}, {u"A3()/c/v1"_qs}}));

    // A missing layout, or a folder, prints nothing, however the last job ended.
    parselabels::labellayoutname = path(QStringLiteral("LabelTemplates/none"));
    // Goes through printlabel, which finds its layout by the global path. The list is cleared
    // before the job, so an empty result means that this job added nothing.
    EXPECT_TRUE(listRows().isEmpty());
    parselabels::labellayoutname = path(QStringLiteral("LabelTemplates"));
    EXPECT_TRUE(listRows().isEmpty());
}

TEST_F(LayoutFile, HeadingsTitleAndColumnWidths) {
    // In the heading line the page title ends at the second "=", so "Stock=Old" gives "Stock". The
    // parts after it are column headings counted from 0; there are two, so heading 2 stays empty.
    const QStringList lines = {kLabelLine,
                               u"<Title=Test>"_qs,
                               u"<Colwidths|10%|30%|60%|>"_qs,
                               u"<Header>"_qs,
                               u"<Headings=Stock=Old|Code|Name|>"_qs,
                               u"</Header>"_qs,
                               text(u"itemfield0"_qs),
                               text(u"itemfield1"_qs)};
    // Page 3 is the record list page, where the title and headings are looked for.
    window().shownPage = 3;
    EXPECT_EQ(run(lines).size(), 3);
    EXPECT_EQ(window().pageTitle, QStringLiteral("Stock"));
    EXPECT_EQ(list_.heading(0), QStringLiteral("Code"));
    EXPECT_EQ(list_.heading(1), QStringLiteral("Name"));
    EXPECT_EQ(list_.heading(2), QString());
    // The widths are handed to the list as one text joined by commas, without a check against the
    // number of columns: three widths stand here for two texts.
    EXPECT_EQ(list_.columnWidths(), QStringLiteral("10%,30%,60%"));

    // Without the directive the list gets the engine's widths; without the heading line, no title.
    run(layout({}, {text(u"itemfield0"_qs)}));
    // The second run uses the same window and list, so these checks also show that the widths and
    // title of the first layout do not linger.
    EXPECT_EQ(list_.columnWidths(), QStringLiteral("10%,30%,30%,30%,100%"));
    EXPECT_EQ(window().pageTitle, QString());
}

TEST_F(LayoutFile, LabelLineShowsItsPrompts) {
    // The four parts after PH are prompts, each a caption and, after a ^, the kind of list to
    // search. On page 2 the first prompt has caption number 2, so "Other", the third, has number
    // 4, and the second leaves 3 unused.
    const QString prompts = QStringLiteral(
        "<Label|T=0|L=0|A=1|D=20|W=50|H=10|select * from items where itemfield0 = '%<f2>'|ambrelitems|PW=210|PH=297|"
        "Item ID^ambrelitem|^calender|Other|>");
    window().shownPage = 2;
    // Typed before the run, as the query reads the prompt in this same job.
    window().fields[2] = QStringLiteral("A1");
    EXPECT_EQ(run(layout({}, {text(u"itemfield0"_qs)}, prompts)), (Rows{{u"A1"_qs}}));  // bound before shown
    EXPECT_EQ(window().captions.value(2), QStringLiteral("Item ID"));
    EXPECT_EQ(window().captions.value(4), QStringLiteral("Other"));
    EXPECT_FALSE(window().captions.contains(3));  // a list kind without a caption shows nothing
    // Search buttons count from 0 by prompt, unlike the captions, which start at 2 here.
    EXPECT_EQ(window().searchButtons.value(0), QStringLiteral("ambrelitem"));
    EXPECT_FALSE(window().searchButtons.contains(1));
    EXPECT_TRUE(window().labstart(2).isEmpty());

    // Shown prompts keep what the operator typed on the next run.
    window().fields[2] = QStringLiteral("A3");
    // Running the same layout again must not blank field 2: if it did, the query would look for an
    // empty ID and miss A3.
    EXPECT_EQ(run(layout({}, {text(u"itemfield0"_qs)}, prompts)), (Rows{{u"A3"_qs}}));

    // On the record list page the list moves below the prompt rows.
    window().shownPage = 3;
    run(layout({}, {text(u"itemfield0"_qs)}, prompts));
    // The same first prompt is caption 10 on page 3 and 2 on page 2, so the numbering depends on
    // the page shown when the job runs.
    EXPECT_EQ(window().captions.value(10), QStringLiteral("Item ID"));
    EXPECT_EQ(window().listPlace, (std::array<int, 2>{217, 306}));
}

}  // namespace
}  // namespace ambrel::testing
