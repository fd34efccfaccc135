#include "ui/common/RecordListKinds.h"

#include "core/Init.h"
#include "core/RecordWords.h"
#include "data/ItemColumns.h"
#include "data/LikePattern.h"
#include "data/RecordKinds.h"
#include "data/Schema.h"
#include "data/SqlDialect.h"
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

// The columns of a record table that the list's search looks at.
QStringList searchedColumns(datastore::RecordKind kind) {
    const datastore::RecordKindRow& row = datastore::recordKind(kind);
    QStringList chosen;
    for (const int number : row.listSearched) chosen << row.columnName(number);
    return chosen;
}

QString text(const platform::RecordSet& rows, int position) {
    return position > 0 ? platform::DatabaseField(QString(), rows.value(position)).stringValue() : QString();
}

}  // namespace

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> table = {
        {.key = u"ambreluser",
         .database = &init::userbase,
         .table = u"users",
         .searched = searchedColumns(datastore::RecordKind::User),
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
         .searched = searchedColumns(datastore::RecordKind::Item),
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
         .searched = searchedColumns(datastore::RecordKind::Location),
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
         .searched = {QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("itemid"),
                      QStringLiteral("userid"), QStringLiteral("dispnum"), QStringLiteral("serial"),
                      QStringLiteral("username")},
         .cells = {{Cell::AsStored, {u"dispnum"}},
                   {Cell::Trimmed, {u"date"}},
                   {Cell::NameAndId, {u"username", u"userid"}},
                   {Cell::Trimmed, {u"serial"}},
                   {Cell::Trimmed, {u"units"}},
                   {Cell::Trimmed, {u"price"}}},
         .headings =
             [](const platform::Window*) {
                 return QStringList{QStringLiteral("Transaction"), QStringLiteral("Date"),  init::userWord(),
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

QString searchTest(const Kind& kind) {
    QStringList tests;
    for (const QString& column : kind.searched) tests << databaseutils::likeTest(column);
    return tests.join(QStringLiteral(" or "));
}

QString searchStatement(const Kind& kind) {
    return wholeTableStatement(kind) + QStringLiteral(" where ") + searchTest(kind);
}

namespace {

// A cell's text as the back end composes it from the row's columns, as rowCells does.
QString cellExpression(const CellRecipe& recipe, const databaseutils::SqlDialect& dialect) {
    QStringList columns;
    for (const QStringView column : recipe.columns) columns << dialect.listedText.arg(column.toString());
    const auto joined = [&](const QStringList& parts, const QString& between) {
        QString text = parts.value(0);
        for (qsizetype part = 1; part < parts.size(); ++part)
            text = dialect.joinedTexts.arg(dialect.joinedTexts.arg(text, between), parts.at(part));
        return text;
    };
    switch (recipe.form) {
        case Cell::Trimmed:
            return dialect.trimmedText.arg(columns.value(0));
        case Cell::AsStored:
            return columns.value(0);
        case Cell::Joined:
            return dialect.trimmedText.arg(joined(columns, QStringLiteral("' '")));
        case Cell::NameAndId:
            return joined({dialect.trimmedText.arg(columns.value(0)), dialect.trimmedText.arg(columns.value(1))},
                          QStringLiteral("' - '"));
        case Cell::Empty:
            break;
    }
    return QStringLiteral("''");
}

}  // namespace

QString sortOrder(const Kind& kind, const std::vector<SortKey>& keys) {
    const databaseutils::SqlDialect& dialect = databaseutils::SqlDialect::current();
    if (dialect.sortedText.isEmpty() || dialect.sortedWindow.isEmpty()) return {};
    QStringList terms;
    for (const SortKey& key : keys) {
        // The columns past the kind's cells are empty in every row.
        const QString cell = key.column >= 0 && static_cast<std::size_t>(key.column) < kind.cells.size()
                                 ? cellExpression(kind.cells[static_cast<std::size_t>(key.column)], dialect)
                                 : QStringLiteral("''");
        terms << dialect.sortedText.arg(cell) + (key.ascending ? QString() : QStringLiteral(" desc"));
    }
    const databaseutils::SchemaTable* table = databaseutils::schemaTable(kind.table);
    const QString key = table != nullptr ? table->primaryKey : QString();
    // A table without a key on a back end that reads rows in their key's order: equal cells come in
    // the back end's own order.
    if (!dialect.statementOrder.contains(u"%1") || !key.isEmpty())
        terms << (dialect.statementOrder.contains(u"%1") ? dialect.statementOrder.arg(key) : dialect.statementOrder);
    return terms.join(QStringLiteral(", "));
}

bool sortsBefore(const QStringList& a, const QStringList& b, const std::vector<SortKey>& keys) {
    for (const SortKey& key : keys) {
        const int order = a.value(key.column).compare(b.value(key.column));
        if (order != 0) return key.ascending ? order < 0 : order > 0;
    }
    return false;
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
