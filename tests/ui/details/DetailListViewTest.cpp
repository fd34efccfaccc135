// The item page's detail list and depreciation, shown for the item on screen.
#include "ui/details/DetailsWindowTest.h"

#include "core/Init.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "ui/main/ItemDetailLists.h"

namespace ambrel::ui {
namespace {

// Each test sets the item page's fields first and then calls a loader, because the loaders take
// the window alone and get the item and its figures from there.
class DetailListViewTest : public DetailsWindowTest {
protected:
    // Reads the headings off the list as it stands, so it has to run after a loader. A column
    // without a heading gives an empty string and still counts, which keeps the positions in step
    // with the columns.
    QStringList headings() {
        QStringList texts;
        for (int column = 0; column < window().ListBox2().columnCount(); ++column) {
            texts << window().ListBox2().heading(column);
        }
        return texts;
    }
};

TEST_F(DetailListViewTest, ListsOfTheItemOnScreenTagEveryRowWithTheRecordItNames) {
    // 3000000000 is above 2147483647, the largest signed 32-bit value, so this row also shows that
    // the history copes with seconds that need a wider type.
    exec(init::logbase,
         QStringLiteral("insert into log (itemid, seconds, date, userid, username) values (?, ?, ?, ?, ?)"),
         {QStringLiteral("A1"), QStringLiteral("3000000000"), QStringLiteral("01/12/2026"), QStringLiteral("U1"),
          QStringLiteral("Ada")});
    exec(init::logbase, QStringLiteral("insert into complist (masteritemid, itemid, itename) values (?, ?, ?)"),
         {QStringLiteral("A1"), QStringLiteral("C5"), QStringLiteral("Lens,Acme")});
    exec(init::userbase, QStringLiteral("insert into users (userfield0, userfield1, userfield2, userfield3) "
                                        "values ('U1', 'Dr', 'Ada', 'Lind')"));
    window().Itemfield(0)->setText(QStringLiteral("A1"));
    window().Itemfield(12)->setText(QStringLiteral("U1"));
    platform::ListBox& list = window().ListBox2();

    getitemhistory(window());
    EXPECT_EQ(headings(), QStringList({QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("UserID"),
                                       QStringLiteral("Name"), QStringLiteral("Status"), QStringLiteral("Units"),
                                       QStringLiteral("Ref"), QString()}));
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.cell(0, 3), QStringLiteral("Ada"));
    EXPECT_EQ(window().control(u"superuser")->text(), QStringLiteral("Dr Ada Lind"));
    // The row's record is the user of the log entry, not the item on the page. The assertion that
    // follows has to stay ahead of the two dereferences.
    const std::optional<DetailRowRecord> user = detailRowRecord(list, 0);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->kind, databaseentry::RowRecord::User);
    EXPECT_EQ(user->id, QStringLiteral("U1"));

    getcomponentlist(window());
    EXPECT_EQ(list.cell(0, 2), QStringLiteral("C5"));
    EXPECT_EQ(detailRowRecord(list, 0)->kind, databaseentry::RowRecord::Item);
    // The holder line stays as the history left it.
    EXPECT_EQ(window().control(u"superuser")->text(), QStringLiteral("Dr Ada Lind"));

    // A list with nothing in it: one row of blanks that names no record.
    window().Itemfield(0)->setText(QStringLiteral("nothing"));
    // ITEM field 0 now names an item without any rows, and the headings must still change to those
    // of the location history although there is nothing to list.
    getlocationhistory(window());
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.cell(0, 0), QStringLiteral(" "));
    EXPECT_FALSE(detailRowRecord(list, 0));
    EXPECT_EQ(headings().value(2), QStringLiteral("LocationID"));
}

// The clock is fixed because the result depends on the current date. Each rate of 20 takes 20% of
// the full 1000, not of what is left: three times 200 is 600, and 1000 less 600 gives the 400
// shown.
TEST_F(DetailListViewTest, DepreciationOfTheItemOnScreen) {
    setNow(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    window().Itemfield(32)->setText(QStringLiteral("£1000"));
    window().Itemfield(33)->setText(QStringLiteral("20,20,20"));
    window().Itemfield(34)->setText(QStringLiteral("01/03/2023"));
    calcdepreciation(window());
    EXPECT_EQ(window().control(u"depvalues")->text(),
              QStringLiteral("Year 2023 Depreciation: £200.00\rYear 2024 Depreciation: £200.00\r"
                             "Year 2025 Depreciation: £200.00\rCurrent Value: £400.00\r"));
    // An unreadable date has to empty the text, or the figures of the earlier call would still
    // stand beside the new input.
    window().Itemfield(34)->setText(QStringLiteral("not a date"));
    calcdepreciation(window());
    EXPECT_EQ(window().control(u"depvalues")->text(), QString());
}

}  // namespace
}  // namespace ambrel::ui
