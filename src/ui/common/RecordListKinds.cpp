/*
 * Holds the table of list kinds and builds from it what a list needs: its row, its SQL and its
 * order. A caller first finds the row with kindFor or kindOf, then passes it to the statement
 * functions, which only join texts and run nothing. Binding the pattern is left to the caller. The
 * headings are worked out separately, from the main window given at that moment.
 */
#include "ui/common/RecordListKinds.h"

#include "core/Init.h"
#include "core/RecordWords.h"
#include "data/schema/RecordKinds.h"
#include "data/search/LikePattern.h"
#include "platform/Text.h"
#include "platform/widgets/Window.h"

namespace ambrel::ui::recordlists {

namespace {

// Gives an empty text without a main window or without such a label, so that a list of headings
// keeps its six places.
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

}  // namespace

const std::vector<Kind>& kinds() {
    // Built once, at the first call, and const from then on, so the pointers that kindFor hands
    // out stay valid. The headings are functions and not texts, so they follow the captions and
    // the user word in force when they are called.
    static const std::vector<Kind> table = {
        {.key = u"ambreluser",
         .database = &init::userbase,
         .table = u"users",
         .searched = searchedColumns(datastore::RecordKind::User),
         .cells = &databaseutils::listCells(u"users"),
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
         .cells = &databaseutils::listCells(u"items"),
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
         .cells = &databaseutils::listCells(u"locations"),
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
         .cells = &databaseutils::listCells(u"log"),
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
    // In "ambrelitem~..." the tilde stands at 10, so the first ten characters name the kind;
    // without a tilde the whole text does.
    return kindFor(tilde < 0 ? datalist : datalist.left(tilde));
}

QString wholeTableStatement(const Kind& kind) { return QStringLiteral("select * from ") + kind.table.toString(); }

QString searchTest(const Kind& kind) {
    QStringList tests;
    // The placeholders follow the order of `searched`. No brackets stand around the joined tests,
    // so a caller that adds an "and" has to bracket them itself.
    for (const QString& column : kind.searched) tests << databaseutils::likeTest(column);
    return tests.join(QStringLiteral(" or "));
}

QString searchStatement(const Kind& kind) {
    return wholeTableStatement(kind) + QStringLiteral(" where ") + searchTest(kind);
}

bool sortsBefore(const QStringList& a, const QStringList& b, const std::vector<SortKey>& keys) {
    // The first key whose cells differ decides, and a cell that the row lacks counts as empty.
    // With the keys 1 ascending and 0 descending, {"A", "x"} and {"B", "x"} tie on cell 1; on cell
    // 0 the order is negative, so the descending key answers false. Cells compare as text: "10"
    // comes before "9".
    for (const SortKey& key : keys) {
        const int order = a.value(key.cell).compare(b.value(key.cell));
        if (order != 0) return key.ascending ? order < 0 : order > 0;
    }
    return false;
}

}  // namespace ambrel::ui::recordlists
