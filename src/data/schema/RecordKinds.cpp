/*
 * Describes the three record kinds as data, so that code working on records can read tables,
 * columns, controls and steps from a row rather than branch on the kind. buildKinds fills the
 * rows, using page and range for runs of columns, and then gives each row its column names. kinds
 * keeps the result for the program's life, and the two recordKind lookups hand out its rows by
 * table name or by enum value. The rows point at module globals instead of copying them, so a
 * reader sees the value of the moment.
 */
#include "data/schema/RecordKinds.h"

#include "core/Init.h"
#include "data/schema/ItemColumns.h"
#include "platform/Text.h"

#include <array>

namespace ambrel::datastore {

namespace {

using From = WrittenColumn::From;
using What = FillStep::What;

// Columns first to last, all from the page.
QList<WrittenColumn> page(int first, int last) {
    // Both ends are included: page(1, 6) gives the six columns 1 to 6. A last below first gives an
    // empty list.
    QList<WrittenColumn> columns;
    for (int column = first; column <= last; ++column) columns.append({From::Page, column});
    return columns;
}

QList<int> range(int first, int last) {
    // Inclusive like page, but plain numbers for the search lists: range(19, 25) gives seven of
    // them.
    QList<int> numbers;
    for (int n = first; n <= last; ++n) numbers.append(n);
    return numbers;
}

// The columns that the record list window's search looks at, the same numbers for every kind; the
// search box looks there too for users and locations (the location list is not the location page).
QList<int> listSearch() { return QList<int>{0, 1, 2, 3, 4, 5, 8, 9} + range(11, 20); }

// Only the addresses of the module globals are taken here, so it does not matter whether they have
// their values yet when the rows are built.
std::array<RecordKindRow, 3> buildKinds() {
    // MoveOldNotes stands after the step for column 36 because it writes to that same field;
    // loaded later, column 36 would replace the moved notes. Adding writes "NEW" to column 7 and
    // leaves column 8 out, while saving takes both from the page. Column 28, the creation moment,
    // is in added but not in saved, so a save leaves it as it was. Stock and its marker in column
    // 30 go together: 3 units write "M", 1 unit does not.
    RecordKindRow items{
        .kind = RecordKind::Item,
        .table = QStringLiteral("items"),
        .database = &init::itemsbase,
        .columnPrefix = QStringLiteral("itemfield"),
        .page = 4,
        .fields = QStringLiteral("Itemfield"),
        .fieldOffset = 0,
        .fill = {{What::Cleaned, 0, 16},
                 {What::CreatedCaption},
                 {What::Cleaned, 19, 25},
                 {What::AsStored, 29, 29},
                 {What::AsStored, 36, 36},
                 {What::MoveOldNotes},
                 {What::Cleaned, 31, 35}},
        .createdColumn = 28,
        .createdCaption = 26,
        .picture = &CurrentPicture,
        .currentId = &currentitemdbindex,
        .count = &init::numitems,
        .clearCode = 4,
        .firstField = 1,
        .counterWord = QStringLiteral("item"),
        .word = QStringLiteral("item"),
        .prefix = &nextitemprefix,
        .body = &nextitembody,
        .suffix = &nextitemsuffix,
        .counterKey = QStringLiteral("itemserialstart"),
        .added = page(1, 6) +
                 QList<WrittenColumn>{{From::NewStatus, 7},
                                      {From::Page, 36},
                                      {From::Page, 9},
                                      {From::Page, 10},
                                      {From::Page, 11},
                                      {From::Page, 12},
                                      {From::Page, 16},
                                      {From::ChangedDate, 13},
                                      {From::ChangedTime, 14},
                                      {From::Page, 15},
                                      {From::Created, 28}} +
                 page(19, 25) + page(31, 35) +
                 QList<WrittenColumn>{{From::Units, databaseutils::kItemStock.position}, {From::UnitsMarker, 30}},
        .saved =
            QList<WrittenColumn>{{From::Key, 0}} + page(1, 12) +
            QList<WrittenColumn>{{From::ChangedDate, 13}, {From::ChangedTime, 14}, {From::Page, 15}, {From::Page, 16}} +
            page(19, 25) +
            QList<WrittenColumn>{{From::Units, databaseutils::kItemStock.position}, {From::UnitsMarker, 30}} +
            page(31, 36),
        .searched = QList<int>{0, 1, 2, 3, 4, 5, 6, 16} + range(19, 25) + QList<int>{36},
        .listSearched = listSearch(),
        .history = {{QStringLiteral("log"), QStringLiteral("itemid")},
                    {QStringLiteral("curlist"), QStringLiteral("itemid")},
                    {QStringLiteral("complist"), QStringLiteral("masteritemid")}},
    };
    // Adding goes around column 10 with page(1, 9) and page(11, 20), because that column takes the
    // creation moment rather than a field's text. The change stamp fills three columns, 21 to 23,
    // where items have only a date and a time in 13 and 14. With an offset of 0, the filled
    // columns 0 to 24 take the Userfield members of the same numbers.
    RecordKindRow users{
        .kind = RecordKind::User,
        .table = QStringLiteral("users"),
        .database = &init::userbase,
        .columnPrefix = QStringLiteral("userfield"),
        .page = 5,
        .fields = QStringLiteral("Userfield"),
        .fieldOffset = 0,
        .fill = {{What::Cleaned, 0, 24}, {What::CreatedCaption}},
        .createdColumn = 10,
        .createdCaption = 24,
        .picture = &currentpicture2,
        .currentId = &currentuserdbindex,
        .count = &init::numusers,
        .clearCode = 6,
        .firstField = 1,
        .counterWord = QStringLiteral("user"),
        .word = QStringLiteral("user"),
        .prefix = &nextuserprefix,
        .body = &nextuserbody,
        .suffix = &nextusersuffix,
        .counterKey = QStringLiteral("userserialstart"),
        .added = page(1, 9) + page(11, 20) +
                 QList<WrittenColumn>{{From::ChangedDate, 21},
                                      {From::ChangedTime, 22},
                                      {From::ChangedCount, 23},
                                      {From::Created, 10},
                                      {From::Page, 24}},
        // Never the money-box balance (24): only the money-box operations change it, and a deposit
        // made while the page was open must not be undone by saving the page.
        .saved = QList<WrittenColumn>{{From::Key, 0}} + page(1, 20) +
                 QList<WrittenColumn>{{From::ChangedDate, 21}, {From::ChangedTime, 22}, {From::ChangedCount, 23}},
        .searched = listSearch(),
        .listSearched = listSearch(),
        .history = {{QStringLiteral("log"), QStringLiteral("userid")}},
    };
    // Shares the Userfield control array with the users, and the offset of 75 keeps the two apart:
    // column 0 is member 75 and column 17, the last one filled, is member 92, clear of the members
    // 0 to 24 that users fill. Column 18 takes the creation moment on adding and is absent from
    // saved, while the change stamp in 21 to 23 is written both times.
    RecordKindRow locations{
        .kind = RecordKind::Location,
        .table = QStringLiteral("locations"),
        .database = &init::locbase,
        .columnPrefix = QStringLiteral("locfield"),
        .page = 7,
        .fields = QStringLiteral("Userfield"),
        .fieldOffset = 75,
        .fill = {{What::Cleaned, 0, 17}, {What::CreatedCaption}},
        .createdColumn = 18,
        .createdCaption = 25,
        .picture = &currentpicture3,
        .currentId = &currentlocdbindex,
        .count = &init::numlocations,
        .clearCode = 5,
        .firstField = 1,
        .counterWord = QStringLiteral("loc"),
        .word = QStringLiteral("location"),
        .prefix = &nextlocprefix,
        .body = &nextlocbody,
        .suffix = &nextlocsuffix,
        .counterKey = QStringLiteral("locserialstart"),
        .added = page(1, 17) +
                 QList<WrittenColumn>{
                     {From::ChangedDate, 21}, {From::ChangedTime, 22}, {From::ChangedCount, 23}, {From::Created, 18}},
        .saved = QList<WrittenColumn>{{From::Key, 0}} + page(1, 17) +
                 QList<WrittenColumn>{{From::ChangedDate, 21}, {From::ChangedTime, 22}, {From::ChangedCount, 23}},
        .searched = listSearch(),
        .listSearched = listSearch(),
        .history = {{QStringLiteral("loclist"), QStringLiteral("locid")}},
    };
    // Has to run before the rows are moved out below. The names are appended from 0 upward without
    // a gap because columnName uses the number as the index: for items, names.at(7) is
    // "itemfield7". The bound of 36 is the highest column that the items row uses; columnName
    // composes the name of a number beyond it.
    for (RecordKindRow* row : {&items, &users, &locations}) {
        for (int number = 0; number <= 36; ++number) row->names.append(row->columnPrefix + QString::number(number));
    }
    // The order must follow the values of RecordKind, Item 0, User 1 and Location 2, because the
    // lookup by kind uses the value as the index.
    return {std::move(items), std::move(users), std::move(locations)};
}

const std::array<RecordKindRow, 3>& kinds() {
    // Initialised once, even if several threads make the first call, and constant from then on, so
    // pointers and references to the rows stay valid.
    static const std::array<RecordKindRow, 3> rows = buildKinds();
    return rows;
}

}  // namespace

const RecordKindRow* recordKind(QStringView table) {
    // The loop variable has to stay a reference: with a copy, the address returned would be that
    // of an object that is gone after the call.
    for (const RecordKindRow& row : kinds()) {
        if (platform::sameText(row.table, table)) return &row;
    }
    return nullptr;
}

// at() checks the index, so a number outside 0 to 2 cast to RecordKind throws std::out_of_range
// instead of reading past the rows.
const RecordKindRow& recordKind(RecordKind kind) { return kinds().at(static_cast<std::size_t>(kind)); }

}  // namespace ambrel::datastore
