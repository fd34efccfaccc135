// A sort of the record list window by a heading, on the back ends that sort it themselves: the first
// rows come at once and the rest as the operator scrolls, in the order the list's own stable sort of
// the cells' texts gives every row (text, numbers and dates alike), after the sorts before it.
#include "data/BackendTest.h"
#include "data/UpgradeTestSupport.h"

#include "app/PluginControls.h"
#include "core/Init.h"
#include "platform/widgets/ListBox.h"
#include "ui/common/CommonControls.h"
#include "ui/common/ListWindow.h"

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
// (no-break, ideographic, em and tab) among them, white space alone, a line break inside; a null
// QString is stored as NULL.
const QStringList kDescriptions = {u"apple"_s,       u"Apple"_s,       u"APPLE"_s,    u" apple"_s,   u"apple "_s,
                                   u"\u00a0apple"_s, u"\u3000Apple"_s, u"\tbanana"_s, u"banana"_s,   u"Bänana"_s,
                                   u"éclair"_s,      u"Zebra"_s,       u"zebra"_s,    u""_s,         QString(),
                                   u"10"_s,          u"9"_s,           u"1 0"_s,      u"a\u00a0b"_s, u"a b"_s,
                                   u"\u3000 \t"_s,   u" a\nb "_s};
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

}  // namespace
}  // namespace ambrel::ui
