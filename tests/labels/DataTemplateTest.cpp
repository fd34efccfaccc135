// Data templates, placeholder names and placeholders in queries: what an element shows for a
// record, and how a layout's query binds what the operator typed.

#include "core/Init.h"
#include "import/CSVRecordSet.h"
#include "labels/DataTemplate.h"
#include "labels/FieldFormats.h"
#include "labels/LabelServices.h"
#include "labels/LabelTest.h"
#include "labels/QueryPlaceholders.h"
#include "platform/Dates.h"
#include "platform/MemoryRecordSet.h"

namespace ambrel::testing {
namespace {

using parselabels::builddata;
using parselabels::currentfieldformat;

// Works out what a label element shows and what a label query binds. builddata joins the parts of
// a data template from the record, the CSV row and placeholders; currentfieldformat gives a
// placeholder's text; placeholderValue gives the text together with the list of a comma-separated
// prompt; and bindPlaceholders replaces the names in a query with question marks and returns the
// values beside it. Inputs also come from state that the tests set beforehand: the window's
// fields, the preferences, the job and the label services.
const qint64 kSeconds = platform::secondsSince1904(QDate(2026, 1, 2));

// Column order matters, since z1 counts from the left: itemfield0 is z1 and seconds is z3. The
// blanks around Drill and the extra characters in price are there to show what is trimmed and what
// is cleaned.
platform::MemoryRecordSet record() {
    return platform::MemoryRecordSet({QStringLiteral("itemfield0"), QStringLiteral("itemfield1"),
                                      QStringLiteral("seconds"), QStringLiteral("price")},
                                     {{QStringLiteral("A1"), QStringLiteral(" Drill "), platform::secondsText(kSeconds),
                                       QStringLiteral("\u00c2\u00a35 C\u00c2BLE")}});
}

// Gives a fixed depreciation text of four lines, each closed by a carriage return, so that the
// number in a Depreciation placeholder can be checked as a choice of line.
class Schedule final : public parselabels::RecordServices {
public:
    QString calcdepreciation(const platform::RecordSet*) override {
        return QStringLiteral(
            "Year 2024 Depreciation: \u00a3100.00\rYear 2025 Depreciation: \u00a380.00\r"
            "Year 2026 Depreciation: \u00a364.00\rCurrent Value: \u00a3256.00\r");
    }
};

class DataTemplate : public LabelTest {};

TEST_F(DataTemplate, PartsOfATemplate) {
    writeFile(QStringLiteral("rows.csv"), "first,second\n");
    importstuff::CSVRecordSet csv(path(QStringLiteral("rows.csv")));
    auto rows = record();
    init::prefsdictionary.setValue(QStringLiteral("companyinfo(0)"), QStringLiteral("Ambrel Ltd"));
    // Parts are separated by ^, even inside quotes. A part is a quoted literal, ~n for a CSV
    // column counted from 0, zn for a record column counted from 1, % with a placeholder name, a
    // related field in angle brackets, or a plain field name. So "<"^itemfield0^">" gives <A1>.
    struct Case {
        const char* name;
        QString dataTemplate;
        bool withRecord;
        bool withCsv;
        QString text;
    } cases[] = {
        {"a literal in quotes", QStringLiteral("\"Text\""), true, true, QStringLiteral("Text")},
        {"] in a literal breaks the line", QStringLiteral("\"a]b\""), true, true, QStringLiteral("a\rb")},
        {"a literal without its closing quote", QStringLiteral("\"open"), true, true, QStringLiteral("open")},
        {"^ inside quotes still cuts", QStringLiteral("\"x^y\""), true, true, QStringLiteral("x")},
        {"text around quotes is ignored", QStringLiteral("abc\"lit\"xyz"), true, true, QStringLiteral("lit")},
        {"literal, field, literal", QStringLiteral("\"<\"^itemfield0^\">\""), true, true, QStringLiteral("<A1>")},
        {"~0 is the first CSV column", QStringLiteral("~0"), true, true, QStringLiteral("first")},
        {"z1 is the first record column", QStringLiteral("z1"), true, true, QStringLiteral("A1")},
        {"CSV column without a reader", QStringLiteral("~0"), true, false, QString()},
        {"CSV column beyond the row", QStringLiteral("~9"), true, true, QString()},
        {"CSV column beyond any count", QStringLiteral("~99999999999"), true, true, QString()},
        {"field without a record", QStringLiteral("itemfield0"), false, true, QString()},
        {"z column 0", QStringLiteral("z0"), true, true, QString()},
        {"seconds as a short date", QStringLiteral("seconds"), true, true, QStringLiteral("02/01/2026")},
        {"the same column by position is raw", QStringLiteral("z3"), true, true, platform::secondsText(kSeconds)},
        {"{ adds nothing", QStringLiteral("{itemfield0"), true, true, QString()},
        {"a field by name is untrimmed", QStringLiteral("itemfield1"), true, true, QStringLiteral(" Drill ")},
        {"a missing field adds nothing", QStringLiteral("nosuch^\"!\""), true, true, QStringLiteral("!")},
        {"a stray character 194 stays without a field after it", QStringLiteral("\"\u00c2\u00b0x\""), true, true,
         QStringLiteral("\u00c2\u00b0x")},
        {"a stray character 194 goes once a field follows", QStringLiteral("\"\u00c2\u00b0x\"^z1"), true, true,
         QStringLiteral("\u00b0xA1")},
        // Only the lead of a mis-read pair goes: the letter of a word stays.
        {"the clean-up keeps words and other characters", QStringLiteral("price"), true, true,
         QStringLiteral("\u00a35 C\u00c2BLE")},
        {"a placeholder", QStringLiteral("\"By \"^%CompanyInfo0"), true, true, QStringLiteral("By Ambrel Ltd")},
        {"a related field of the record itself", QStringLiteral("<main.itemfield1>"), true, true,
         QStringLiteral("Drill")},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Null stands for a missing record or reader, and the part that needs it then adds
        // nothing. A stray character 194 is cleaned from the text built so far when a field
        // follows: it stays in the lone literal but goes once z1 adds A1.
        EXPECT_EQ(builddata(job_, row.withRecord ? &rows : nullptr, row.dataTemplate, row.withCsv ? &csv : nullptr),
                  row.text);
    }
}

TEST_F(DataTemplate, PlaceholderNames) {
    // Keys are the numbers in the placeholder names; a plain itemfield means 0.
    window().items = {{0, QStringLiteral("I-7")}, {36, QStringLiteral("notes")}};
    window().users = {{3, QStringLiteral("Smith")}, {75, QStringLiteral("LOC1")}};
    window().searchText = QStringLiteral("red car");
    window().fields[2] = QStringLiteral("P2");
    // With page 3 shown, the name f3 reads this entry and not fields[3]; on page 2, f2 reads
    // fields[2] directly.
    window().fields[6] = QStringLiteral("list page");
    init::prefsdictionary.setValue(QStringLiteral("itemprefix"), QStringLiteral("IT"));
    init::prefsdictionary.setValue(QStringLiteral("itemsuffix"), QString());
    init::prefsdictionary.setValue(QStringLiteral("companyinfo(3)"), QStringLiteral("Main St\u00c2\u00a0"));
    // Framed by the two preferences above, *i becomes IT, then 000042, then nothing.
    job_.serialstring = QStringLiteral("000042");
    job_.globcount = QStringLiteral("12");
    job_.globtotal[2] = QStringLiteral("7.50");
    // Depreciation2 takes the amount on the second line, 0 and 99 take the last line, and -1,
    // checked after the loop, returns the text from its start.
    parselabels::LabelServices::current().records = std::make_shared<Schedule>();
    struct Case {
        const char* name;
        int page;
        QString text;
    } cases[] = {
        {"itemfield", 0, QStringLiteral("I-7")},
        {"itemfield36", 0, QStringLiteral("notes")},
        {"itemfield37", 0, QString()},  // beyond the item page's fields
        {"userfield3", 0, QStringLiteral("Smith")},
        {"userfield75", 0, QStringLiteral("LOC1")},
        {"userfield30", 0, QString()},
        {"CompanyInfo3", 0, QStringLiteral("Main St\u00a0")},
        {"CompanyInfo21", 0, QString()},
        {"fred", 0, QStringLiteral("1")},  // prompt field 0, the start column
        {"f2", 2, QStringLiteral("P2")},
        {"f3", 3, QStringLiteral("list page")},  // the record list page's own prompts
        {"f9", 0, QString()},
        {"/dxyz", 0, QStringLiteral("16/12/2026")},
        {"/t", 0, QStringLiteral("10:00")},
        {"/s", 0, platform::secondsText(platform::now())},
        {"/c", 0, QStringLiteral("12")},
        {"/v2", 0, QStringLiteral("7.50")},
        {"/v101", 0, QString()},
        {"*i", 0, QStringLiteral("IT000042")},
        {"search", 0, QStringLiteral("%Red Car%")},
        {"Depreciation0", 0, QStringLiteral(" \u00a3256.00")},
        {"Depreciation99", 0, QStringLiteral(" \u00a3256.00")},
        {"Depreciation2", 0, QStringLiteral(" \u00a380.00")},
        {"unknown", 0, QString()},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The page has to be set before the lookup, because the same name can mean another prompt
        // there.
        window().shownPage = row.page;
        EXPECT_EQ(currentfieldformat(job_, QString::fromLatin1(row.name), nullptr), row.text);
    }
    EXPECT_TRUE(currentfieldformat(job_, QStringLiteral("Depreciation-1"), nullptr).startsWith(u"Year 2024"));
}

TEST_F(DataTemplate, PromptListsAndDates) {
    // A comma makes a list, whose text continues the quoted comparison around the placeholder: in
    // itemfield0 = '%<f2>' the prompt "A, B," gives itemfield0 = 'A' or itemfield0 = ' B'. The
    // blank stays, the last comma adds no entry and an empty entry in the middle is kept.
    struct Case {
        const char* name;
        QString prompt;
        QString text;
        QStringList list;
    } cases[] = {
        {"f2", QStringLiteral("A, B,"), QStringLiteral("A' or itemfield0 = ' B"), {u"A"_qs, u" B"_qs}},
        {"f2",
         QStringLiteral("A,,B"),
         QStringLiteral("A' or itemfield0 = '' or itemfield0 = 'B"),
         {u"A"_qs, QString(), u"B"_qs}},
        {"df2", QStringLiteral(" 02/01/2026 "), platform::secondsText(kSeconds), {}},
        {"df2", QStringLiteral("A,B"), QStringLiteral("A' or itemfield0 = 'B"), {u"A"_qs, u"B"_qs}},
        {"df2", QStringLiteral("not a date"), QString(), {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.prompt.toStdString());
        window().fields[2] = row.prompt;
        // The df form trims a single date and returns its seconds with an empty list; a list comes
        // through as it does for f2, and text that is no date gives an empty value.
        const auto value = parselabels::placeholderValue(job_, QString::fromLatin1(row.name), nullptr);
        EXPECT_EQ(value.text, row.text);
        EXPECT_EQ(value.list, row.list);
    }
}

TEST_F(DataTemplate, QueryPlaceholdersBecomeBoundValues) {
    // A lookup made for the test. Names it does not know come back in square brackets, which shows
    // in the bound values exactly which characters were taken as the name.
    const auto value = [](const QString& name) {
        if (name == u"f2") return parselabels::PlaceholderValue{.text = QStringLiteral("x' or '1'='1")};
        if (name == u"f3") return parselabels::PlaceholderValue{.text = u"A,B"_qs, .list = {u"A"_qs, u"B"_qs}};
        // The letter d before %< becomes part of the name when dateForm is set, so d%<f4> asks for
        // df4.
        if (name == u"df4") return parselabels::PlaceholderValue{.text = QStringLiteral("3786825600")};
        if (name == u"f5") return parselabels::PlaceholderValue{.text = QStringLiteral("12''")};
        return parselabels::PlaceholderValue{.text = QStringLiteral("[") + name + u']'};
    };
    struct Case {
        const char* name;
        QString query;
        bool dateForm;
        QString statement;
        // One value for each question mark, in the same order. Text beside a placeholder within
        // the same quotes joins the value: '%<f5>%' binds 12''%, and in 'O''%<f5>' the literal
        // becomes O' before the value is added, which binds O'12''. A list repeats the comparison,
        // one question mark per entry.
        QVariantList values;
    } cases[] = {
        {"quotes go with the placeholder",
         QStringLiteral("select * from items where itemfield0 = '%<f2>'"),
         false,
         QStringLiteral("select * from items where itemfield0 = ?"),
         {QStringLiteral("x' or '1'='1")}},
        {"a prompt list",
         QStringLiteral("where itemfield0 = '%<f3>'"),
         false,
         QStringLiteral("where itemfield0 = ? or itemfield0 = ?"),
         {QStringLiteral("A"), QStringLiteral("B")}},
        {"the date form",
         QStringLiteral("where seconds > d%<f4>"),
         true,
         QStringLiteral("where seconds > ?"),
         {QStringLiteral("3786825600")}},
        {"d is a letter outside the label line",
         QStringLiteral("and%<x>"),
         false,
         QStringLiteral("and?"),
         {QStringLiteral("[x]")}},
        {"every occurrence",
         QStringLiteral("%<a> %<a>"),
         false,
         QStringLiteral("? ?"),
         {QStringLiteral("[a]"), QStringLiteral("[a]")}},
        {"a stray character 194 leaves the name",
         QStringLiteral("'%<a\u00c2\u00b0b>'"),
         false,
         QStringLiteral("?"),
         {QStringLiteral("[a\u00b0b]")}},
        // The layout's own literal is undoubled before the typed value goes in; the value's
        // apostrophes stay as typed.
        {"a typed value's doubled quotes stay beside the literal's text",
         QStringLiteral("where itemfield1 like '%<f5>%' or itemfield2 = 'O''%<f5>'"),
         false,
         QStringLiteral("where itemfield1 like ? or itemfield2 = ?"),
         {QStringLiteral("12''%"), QStringLiteral("O'12''")}},
        {"a %< without > ends the search",
         QStringLiteral("a = %<k> and x = '%<f2'"),
         false,
         QStringLiteral("a = ? and x = '%<f2'"),
         {QStringLiteral("[k]")}},
        {"a related reference",
         QStringLiteral("'%<<main.itemfield12>'"),
         false,
         QStringLiteral("?"),
         {QStringLiteral("[<main.itemfield12]")}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The name ends at the first >, so '%<<main.itemfield12>' looks up <main.itemfield12 with
        // its leading bracket.
        const auto bound = parselabels::bindPlaceholders(row.query, value, {.dateForm = row.dateForm});
        EXPECT_EQ(bound.statement, row.statement);
        // The apostrophes in x' or '1'='1 must arrive inside one value, with the statement holding
        // a question mark and no part of the typed text.
        EXPECT_EQ(bound.values, row.values);
    }
}

}  // namespace
}  // namespace ambrel::testing
