// A sort of the record list window by a heading, on the back ends that sort it themselves: the first
// rows come at once and the rest as the operator scrolls, in the order the list's own stable sort of
// the cells' texts gives every row (text, numbers and dates alike), after the sorts before it. The
// window's search finds the rows that a scan of every row finds, in the scan's order, through the
// items' substring index where the back end keeps one.
#include "data/BackendTest.h"
#include "data/TestDatabases.h"

#include "app/PluginControls.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/schema/Schema.h"
#include "data/search/LikePattern.h"
#include "data/search/SubstringIndex.h"
#include "platform/RecordSet.h"
#include "platform/widgets/ListBox.h"
#include "ui/common/CommonControls.h"
#include "ui/common/ListWindow.h"
#include "ui/common/RecordListKinds.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>

namespace ambrel::ui {
namespace {

using namespace Qt::StringLiterals;
using testing::Backend;

constexpr int kFirstPart = 200;

// Texts that trimming, letter case, digits and dates set apart, white space beyond the blank
// (no-break, ideographic, em and tab) among them, white space alone, a line break inside, and
// characters beyond the first plane beside those from U+E000 on (which UTF-16, the list's own
// comparison, orders after them); a null QString is stored as NULL.
const QStringList kDescriptions = {
    u"apple"_s,    u"Apple"_s,      u"APPLE"_s,  u" apple"_s,  u"apple "_s,     u"\u00a0apple"_s, u"\u3000Apple"_s,
    u"\tbanana"_s, u"banana"_s,     u"Bänana"_s, u"éclair"_s,  u"Zebra"_s,      u"zebra"_s,       u""_s,
    QString(),     u"10"_s,         u"9"_s,      u"1 0"_s,     u"a\u00a0b"_s,   u"a b"_s,         u"\u3000 \t"_s,
    u" a\nb "_s,   u"\U0001F600"_s, u"\uFF01"_s, u"a\uE000"_s, u"a\U00010000"_s};
const QStringList kMakes = {u""_s, QString(), u"Ace"_s, u"ace"_s, u" Ace"_s, u"Ace\u2003"_s, u"Ace\t"_s};
const QStringList kModels = {u"M1"_s, QString(), u""_s, u"m1"_s, u"M10"_s};
const QStringList kSerials = {u"SN1"_s, u"sn1"_s, u" SN2"_s, u"SN10"_s, QString(), u"SN9\u00a0"_s};
const QStringList kStatuses = {u"IN"_s, u"OUT"_s, u"in"_s};
const QStringList kStocks = {u"1"_s,  u"10"_s,  u"9"_s,  u""_s,  u" 2"_s, QString(),
                             u"-1"_s, u"1.5"_s, u"02"_s, u"2"_s, u"0"_s};
const QStringList kDueDates = {u"01/02/2024"_s, u"1/2/2024"_s, u"31/12/2023"_s, u""_s,
                               u"02/01/2024"_s, QString(),     u"01/02/2023"_s};

QVariant stored(const QString& text) { return text.isNull() ? QVariant() : QVariant(text); }

class ListWindowSortTest : public testing::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (HasFatalFailure()) return;
        registerCommonControls();
        const platform::Status plugin = app::loadPlugin(QCoreApplication::applicationDirPath());
        ASSERT_TRUE(plugin.ok()) << plugin.reason().toStdString();
        ListWindow::setShiftHeldForTests(false);
        testing::setUpDatabases();
    }
    void TearDown() override {
        if (ListWindow* window = ListWindow::existingInstance()) window->close();
        ListWindow::setShiftHeldForTests(std::nullopt);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BackendTest::TearDown();
    }

    static void addItems(int count) {
        for (int n = 0; n < count; ++n) {
            testing::execute(
                init::itemsbase,
                u"insert into items (itemfield0, itemfield1, itemfield2, itemfield3, itemfield5, itemfield7, "
                "itemfield29, itemfield9) values (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {u"I%1"_s.arg(n, 3, 10, QChar(u'0')), stored(kDescriptions.at(n % kDescriptions.size())),
                 stored(kMakes.at(n % kMakes.size())), stored(kModels.at(n % kModels.size())),
                 stored(kSerials.at(n % kSerials.size())), stored(kStatuses.at(n % kStatuses.size())),
                 stored(kStocks.at(n % kStocks.size())), stored(kDueDates.at(n % kDueDates.size()))});
        }
    }
    static ListWindow& window() { return ListWindow::instance(); }
    static platform::ListBox& list() { return window().ListBox1(); }
    static QList<QStringList> allRows() {
        list().fetchAll();
        QList<QStringList> rows;
        for (int row = 0; row < list().rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 6; ++column) cells << list().cell(row, column);
            rows << cells;
        }
        return rows;
    }
    // The list's own sort of rows already in the list: stable, by the text of one column.
    static void sortHere(QList<QStringList>& rows, int column, bool ascending) {
        std::stable_sort(rows.begin(), rows.end(), [&](const QStringList& a, const QStringList& b) {
            return ascending ? a.value(column) < b.value(column) : b.value(column) < a.value(column);
        });
    }
    // Presses the headings one after the other; after each, the first part of the rows is there
    // at once, every row in the expected order once all are read, and the row chosen before stays
    // chosen.
    static void pressHeadings(QList<QStringList> expected, const std::vector<int>& columns) {
        int sorted = -1;
        bool ascending = true;
        for (const int column : columns) {
            SCOPED_TRACE(column);
            ascending = column == sorted ? !ascending : true;
            sorted = column;
            sortHere(expected, column, ascending);
            const QStringList chosen = allRows().value(list().listIndex());
            emit list().view()->header()->sectionClicked(column);
            // The users list's extra row may come with them.
            EXPECT_GE(list().rowCount(), std::min<int>(kFirstPart, int(expected.size())));
            EXPECT_LE(list().rowCount(), std::min<int>(kFirstPart + 1, int(expected.size())));
            EXPECT_EQ(allRows(), expected);
            EXPECT_EQ(allRows().value(list().listIndex()), chosen);
        }
    }
};

TEST_P(ListWindowSortTest, ItemsSortedByEachHeadingAsTheListSortsThem) {
    addItems(460);
    window().datalist = u"ambrelitem"_s;
    window().gettheitemlist();
    ASSERT_EQ(list().rowCount(), kFirstPart);
    list().setListIndex(3);
    // Descending on a second press; each later sort keeps the order of the earlier ones among
    // equal cells; a column without cells keeps the order that the sorts gave.
    pressHeadings(allRows(), {1, 1, 4, 5, 2, 2, 3, 0, 7, 4});

    // The rows of the window's own search, sorted the same way.
    window().control(u"TextField1")->setText(u"apple"_s);
    window().TextField1_KeyUp(QString(QChar(platform::key::Return)));
    const QList<QStringList> found = allRows();
    ASSERT_GT(found.size(), 100);
    pressHeadings(found, {1, 4});
}

// The users list's extra row, there while Shift is held, takes its place among the sorted rows as
// the first row of the list did before the sort.
TEST_P(ListWindowSortTest, TheUsersExtraRowTakesItsPlaceAmongTheSortedRows) {
    for (int n = 0; n < 300; ++n) {
        testing::execute(
            init::userbase, u"insert into users (userfield0, userfield1, userfield3, userfield5) values (?, ?, ?, ?)"_s,
            {u"U%1"_s.arg(n, 3, 10, QChar(u'0')), stored(kMakes.at(n % kMakes.size())),
             stored(kDescriptions.at(n % kDescriptions.size())), stored(kSerials.at(n % kSerials.size()))});
    }
    ListWindow::setShiftHeldForTests(true);
    window().datalist = u"ambreluser"_s;
    window().getcustomerlist();
    ASSERT_EQ(list().cell(0, 0), u"0000"_s);
    pressHeadings(allRows(), {1, 1, 2, 0, 0, 5});
}

INSTANTIATE_TEST_SUITE_P(Backends, ListWindowSortTest, ::testing::Values(Backend::Embedded, Backend::MySql),
                         testing::backendParamName);

class ListWindowSearchTest : public ListWindowSortTest {
protected:
    // The IDs of the list's rows, every row read.
    static QStringList listed() {
        QStringList ids;
        for (const QStringList& row : allRows()) ids << row.value(0);
        return ids;
    }
    // The IDs that the scan of every row finds, in its order.
    static QStringList scanned(const QString& text) {
        const recordlists::Kind& items = *recordlists::kindFor(u"ambrelitem");
        const QVariantList patterns(items.searched.size(), databaseutils::containingPattern(text));
        databaseutils::OpenDatabase db(init::itemsbase);
        auto rows = databaseutils::datasqlselect(*db, recordlists::searchStatement(items), patterns);
        EXPECT_TRUE(rows) << rows.reason().toStdString();
        QStringList ids;
        for (; rows && !rows->eof(); rows->moveNext()) ids << rows->value(1).toString().trimmed();
        return ids;
    }
    // The rows into the substring index, where there is one.
    static void fold() {
        databaseutils::OpenDatabase db(init::itemsbase);
        const databaseutils::SchemaTable& items = *databaseutils::schemaTable(u"items");
        for (int steps = 0; steps < 10; ++steps) {
            if (databaseutils::stepSubstringIndex(*db, items, 100000) != databaseutils::SubstringIndexStep::More)
                return;
        }
    }
};

// Texts in every column that the search looks at and in columns it does not (6, 7, 10, 21 and up),
// rows in the index and rows changed since (a booking writes the holder); every text of three
// characters or more is looked up in the index.
TEST_P(ListWindowSearchTest, TheItemSearchFindsTheScansRowsThroughTheIndex) {
    struct Row {
        QString id;
        QString column;
        QString text;
    };
    const Row rows[] = {
        {u"A01"_s, u"itemfield1"_s, u"Ladder"_s},        {u"A02"_s, u"itemfield2"_s, u"LADDER"_s},
        {u"A03"_s, u"itemfield5"_s, u"crème brûlée"_s},  {u"A04"_s, u"itemfield3"_s, u"CRÈME"_s},
        {u"A05"_s, u"itemfield8"_s, u"100% cotton"_s},   {u"A06"_s, u"itemfield9"_s, u"O'Brien"_s},
        {u"A07"_s, u"itemfield12"_s, u"U17"_s},          {u"A08"_s, u"itemfield20"_s, u"ladder rack"_s},
        {u"A09"_s, u"itemfield6"_s, u"Ladder six"_s},    {u"A10"_s, u"itemfield7"_s, u"Ladder status"_s},
        {u"A11"_s, u"itemfield10"_s, u"ladder ten"_s},   {u"A12"_s, u"itemfield21"_s, u"ladder 21"_s},
        {u"A13"_s, u"itemfield36"_s, u"ladder notes"_s}, {u"A14"_s, u"itemfield15"_s, u"saw "_s},
        {u"A15"_s, u"itemfield13"_s, u"01/02/2024"_s},   {u"A16"_s, u"itemfield0"_s, QString()},
    };
    for (const Row& row : rows) {
        if (row.column == u"itemfield0") {
            testing::execute(init::itemsbase, u"insert into items (itemfield0) values (?)"_s, {row.id});
        } else {
            testing::execute(init::itemsbase, u"insert into items (itemfield0, %1) values (?, ?)"_s.arg(row.column),
                             {row.id, row.text});
        }
    }
    fold();
    testing::execute(init::itemsbase, u"update items set itemfield12 = 'U18' where itemfield0 = 'A07'"_s);
    testing::execute(init::itemsbase, u"delete from items where itemfield0 = 'A02'"_s);
    testing::execute(init::itemsbase, u"insert into items (itemfield0, itemfield17) values ('A17', 'Ladder new')"_s);

    window().datalist = u"ambrelitem"_s;
    window().gettheitemlist();
    traceStatements();
    for (const QString& text : {u"Ladder"_s, u"crème"_s, u"CRÈME"_s, u"% co"_s, u"O'Br"_s, u"U18"_s, u"U17"_s,
                                u"saw "_s, u"2/2024"_s, u"A1"_s, u"nothing"_s}) {
        SCOPED_TRACE(text.toStdString());
        traced_.clear();
        window().control(u"TextField1")->setText(text);
        window().TextField1_KeyUp(QString(QChar(platform::key::Return)));
        EXPECT_EQ(listed(), scanned(text));
        // The search's own statement, its test on the rows the index proposes.
        const bool throughIndex = std::any_of(traced_.cbegin(), traced_.cend(), [](const QString& statement) {
            return statement.contains(u"from items_search"_s) && statement.contains(u" like "_s);
        });
        EXPECT_EQ(throughIndex, text.size() >= 3);
    }
    window().control(u"TextField1")->setText(u"ladder"_s);
    window().TextField1_KeyUp(QString(QChar(platform::key::Return)));
    EXPECT_EQ(listed(), (QStringList{u"A01"_s, u"A08"_s, u"A17"_s}));
}

// Half way through the first filling of the index of a large table (the first start after an
// upgrade), the window's search tests the rows the filling has not reached a range at a time, one
// statement each, and lists the scan's rows in the scan's order.
TEST_P(ListWindowSearchTest, WhileTheIndexIsFilledTheRowsItLacksAreTestedARangeAtATime) {
    if (GetParam() != Backend::Embedded) GTEST_SKIP() << "only the embedded files fill the index in steps";
    testing::execute(init::itemsbase,
                     u"with recursive n(x) as (select 1 union all select x + 1 from n where x < 60000) insert into "
                     "items (itemfield0, itemfield1) select printf('W%05d', x), printf('Widget %05d', x) from n"_s);
    {
        databaseutils::OpenDatabase db(init::itemsbase);
        const databaseutils::SchemaTable& items = *databaseutils::schemaTable(u"items");
        platform::Status notes = platform::Status::success();
        databaseutils::makeSubstringIndex(*db, items, notes);
        ASSERT_TRUE(notes.messages().isEmpty()) << notes.reason().toStdString();
        ASSERT_EQ(databaseutils::stepSubstringIndex(*db, items, 5000), databaseutils::SubstringIndexStep::More);
        db.close();
    }
    window().datalist = u"ambrelitem"_s;
    window().gettheitemlist();
    traceStatements();
    window().control(u"TextField1")->setText(u"Widget 3"_s);
    window().TextField1_KeyUp(QString(QChar(platform::key::Return)));
    const QStringList found = listed();
    EXPECT_EQ(found.size(), 10000);
    EXPECT_EQ(found, scanned(u"Widget 3"_s));
    const auto ranges = std::count_if(traced_.cbegin(), traced_.cend(), [](const QString& statement) {
        return statement.contains(u"rowid > ? and rowid <= ?"_s) && statement.contains(u" like "_s);
    });
    EXPECT_GE(ranges, 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, ListWindowSearchTest, ::testing::Values(Backend::Embedded, Backend::MySql),
                         testing::backendParamName);

}  // namespace
}  // namespace ambrel::ui
