#include "ui/common/RecordListKinds.h"

#include "core/Init.h"
#include "data/ItemColumns.h"
#include "data/LikePattern.h"
#include "platform/DatabaseField.h"
#include "platform/RecordSet.h"
#include "platform/Text.h"
#include "platform/widgets/Window.h"

namespace ambrel::ui::recordlists {

namespace {

QString caption(const platform::Window* main, int index) {
    const platform::Control* label = main != nullptr ? main->control(u"Fieldlabel", index) : nullptr;
    return label != nullptr ? label->text() : QString();
}

// Columns 0 to 5, 8, 9 and 11 to 20 of a record table.
std::vector<QStringView> searchedColumns(const std::vector<QStringView>& all) {
    std::vector<QStringView> chosen;
    for (const int number : {0, 1, 2, 3, 4, 5, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}) {
        chosen.push_back(all[static_cast<std::size_t>(number)]);
    }
    return chosen;
}

const std::vector<QStringView> kUserColumns = {
    u"userfield0",  u"userfield1",  u"userfield2",  u"userfield3",  u"userfield4",  u"userfield5",  u"userfield6",
    u"userfield7",  u"userfield8",  u"userfield9",  u"userfield10", u"userfield11", u"userfield12", u"userfield13",
    u"userfield14", u"userfield15", u"userfield16", u"userfield17", u"userfield18", u"userfield19", u"userfield20"};
const std::vector<QStringView> kItemColumns = {
    u"itemfield0",  u"itemfield1",  u"itemfield2",  u"itemfield3",  u"itemfield4",  u"itemfield5",  u"itemfield6",
    u"itemfield7",  u"itemfield8",  u"itemfield9",  u"itemfield10", u"itemfield11", u"itemfield12", u"itemfield13",
    u"itemfield14", u"itemfield15", u"itemfield16", u"itemfield17", u"itemfield18", u"itemfield19", u"itemfield20"};
const std::vector<QStringView> kLocationColumns = {
    u"locfield0",  u"locfield1",  u"locfield2",  u"locfield3",  u"locfield4",  u"locfield5",  u"locfield6",
    u"locfield7",  u"locfield8",  u"locfield9",  u"locfield10", u"locfield11", u"locfield12", u"locfield13",
    u"locfield14", u"locfield15", u"locfield16", u"locfield17", u"locfield18", u"locfield19", u"locfield20"};

QString text(const platform::RecordSet& rows, int position) {
    return position > 0 ? platform::DatabaseField(QString(), rows.value(position)).stringValue() : QString();
}

}  // namespace

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> table = {
        {.key = u"ambreluser",
         .database = &init::userbase,
         .table = u"users",
         .searched = searchedColumns(kUserColumns),
         .cells = {{Cell::Trimmed, {u"userfield0"}},
                   {Cell::Joined, {u"userfield1", u"userfield2", u"userfield3"}},
                   {Cell::Trimmed, {u"userfield5"}},
                   {Cell::Trimmed, {u"userfield15"}},
                   {Cell::Trimmed, {u"userfield18"}},
                   {Cell::Empty, {}}},
         .headings =
             [](const platform::Window* main) {
                 // The second word of the surname's caption ("User Surname" gives "Surname").
                 return QStringList{caption(main, 9),  caption(main, 11).split(u' ').value(1),
                                    caption(main, 14), caption(main, 22),
                                    caption(main, 25), QStringLiteral(" ")};
             }},
        {.key = u"ambrelitem",
         .database = &init::itemsbase,
         .table = u"items",
         .searched = searchedColumns(kItemColumns),
         .cells = {{Cell::Trimmed, {u"itemfield0"}},
                   {Cell::Joined, {u"itemfield1", u"itemfield2", u"itemfield3"}},
                   {Cell::Trimmed, {u"itemfield5"}},
                   {Cell::Trimmed, {databaseutils::kItemStatus.name}},
                   {Cell::Trimmed, {databaseutils::kItemStock.name}},
                   {Cell::Trimmed, {u"itemfield9"}}},
         .headings =
             [](const platform::Window* main) {
                 // Item field 29 has no caption on the item page; the column shows the units in stock.
                 return QStringList{caption(main, 0),         caption(main, 1),           caption(main, 5),
                                    QStringLiteral("Status"), QStringLiteral("In Stock"), QStringLiteral("Due")};
             }},
        {.key = u"ambrelloc",
         .database = &init::locbase,
         .table = u"locations",
         .searched = searchedColumns(kLocationColumns),
         .cells = {{Cell::Trimmed, {u"locfield0"}},
                   {Cell::Trimmed, {u"locfield1"}},
                   {Cell::Trimmed, {u"locfield2"}},
                   {Cell::Trimmed, {u"locfield3"}},
                   {Cell::Trimmed, {u"locfield4"}},
                   {Cell::Empty, {}}},
         .headings =
             [](const platform::Window* main) {
                 return QStringList{caption(main, 75), caption(main, 76), caption(main, 77),
                                    caption(main, 78), caption(main, 79), QStringLiteral(" ")};
             }},
        {.key = u"ambrellog",
         .database = &init::logbase,
         .table = u"log",
         .searched = {u"date", u"time", u"itemid", u"userid", u"dispnum", u"serial", u"username"},
         .cells = {{Cell::AsStored, {u"dispnum"}},
                   {Cell::Trimmed, {u"date"}},
                   {Cell::NameAndId, {u"username", u"userid"}},
                   {Cell::Trimmed, {u"serial"}},
                   {Cell::Trimmed, {u"units"}},
                   {Cell::Trimmed, {u"price"}}},
         .headings =
             [](const platform::Window*) {
                 return QStringList{
                     QStringLiteral("Transaction"), QStringLiteral("Date"),  platform::titleCase(init::data2title),
                     QStringLiteral("Serial"),      QStringLiteral("Units"), QStringLiteral("Price")};
             }},
    };
    return table;
}

const Kind* kindFor(QStringView datalist) {
    for (const Kind& kind : kinds()) {
        if (platform::sameText(datalist, kind.key)) return &kind;
    }
    return nullptr;
}

const Kind* kindOf(QStringView datalist) {
    const qsizetype tilde = datalist.indexOf(u'~');
    return kindFor(tilde < 0 ? datalist : datalist.left(tilde));
}

QString wholeTableStatement(const Kind& kind) { return QStringLiteral("select * from ") + kind.table.toString(); }

QString searchStatement(const Kind& kind) {
    QStringList tests;
    for (const QStringView column : kind.searched) tests << databaseutils::likeTest(column.toString());
    return wholeTableStatement(kind) + QStringLiteral(" where ") + tests.join(QStringLiteral(" or "));
}

Positions positionsFor(const Kind& kind, const platform::RecordSet& rows) {
    Positions positions;
    for (const CellRecipe& recipe : kind.cells) {
        std::vector<int> found;
        for (const QStringView column : recipe.columns) found.push_back(rows.position(column));
        positions.push_back(std::move(found));
    }
    return positions;
}

QStringList rowCells(const Kind& kind, const Positions& positions, const platform::RecordSet& rows) {
    QStringList cells;
    cells.reserve(static_cast<qsizetype>(kind.cells.size()));
    for (std::size_t column = 0; column < kind.cells.size(); ++column) {
        const std::vector<int>& at = positions[column];
        switch (kind.cells[column].form) {
            case Cell::Trimmed:
                cells << text(rows, at[0]).trimmed();
                break;
            case Cell::AsStored:
                cells << text(rows, at[0]);
                break;
            case Cell::Joined: {
                QStringList parts;
                for (const int position : at) parts << text(rows, position);
                cells << parts.join(u' ').trimmed();
                break;
            }
            case Cell::NameAndId:
                cells << text(rows, at[0]).trimmed() + QStringLiteral(" - ") + text(rows, at[1]).trimmed();
                break;
            case Cell::Empty:
                cells << QString();
                break;
        }
    }
    return cells;
}

}  // namespace ambrel::ui::recordlists
