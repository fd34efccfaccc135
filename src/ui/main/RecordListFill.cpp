/*
 * Puts one page of a search's records into ListBox1 and sets the paging buttons to match. The
 * three public functions supply only headings and a function that turns a record into cells;
 * fillPage does the rest for all of them. The page's start and length come from the importstuff
 * globals, so whoever changes the page sets currentstartrecord before calling.
 */
#include "core/Init.h"
#include "data/schema/ItemColumns.h"
#include "import/Importstuff.h"
#include "mainmod/RecordListPaging.h"
#include "mainmod/RecordTexts.h"
#include "platform/RecordSet.h"
#include "platform/Text.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/ListedRecords.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RecordLists.h"

#include <functional>

namespace ambrel::mainmod {

namespace {

// The paging buttons of the record list page.
constexpr int kFirst = 24;
constexpr int kPrevious = 25;
constexpr int kNext = 26;

void enable(ui::MainWindow& w, int member, bool enabled) {
    if (platform::Control* button = w.control(u"Box4", member)) button->setEnabled(enabled);
}

// One page of records under the headings, each record's cells from `cells`; every row is marked as
// a record of its kind, so that opening and group delete take it for one.
void fillPage(ui::MainWindow& w, platform::RecordSet& records, ui::ListedRecord kind, const QStringList& headings,
              const std::function<QStringList(const RecordColumns&)>& cells) {
    platform::ListBox& list = w.ListBox1();
    for (int column = 0; column < headings.size(); ++column) list.setHeading(column, headings.at(column));
    const int start = importstuff::currentstartrecord;
    // With a limit of 50, the first page starts at 0 and has no way back; the next starts at 50
    // and enables both Previous and First.
    enable(w, kPrevious, start > 0);
    enable(w, kFirst, start > 0);
    // Next is enabled in advance and switched off below only when fillRecordPage reports that the
    // records have ended, so a button disabled by an earlier list recovers.
    enable(w, kNext, true);
    const bool ended = fillRecordPage(records, start, importstuff::grecordlimit, [&] {
        list.addRow(cells(RecordSetColumns(records)));
        // The mark goes to the row just appended, so it must directly follow addRow; the index is
        // the new row count less one.
        ui::markListedRecord(list, list.rowCount() - 1, kind);
    });
    if (ended) enable(w, kNext, false);
}

// A title "member" gives the heading "Member ID".
QString listFillTitleOf(const QString& title) { return platform::titleCase(title) + QStringLiteral(" ID"); }

}  // namespace

void addtoitemlist(ui::MainWindow& w, platform::RecordSet& records) {
    fillPage(w, records, ui::ListedRecord::Item,
             {QStringLiteral("Item"), QStringLiteral("Description"), QStringLiteral("User"), QStringLiteral("Status"),
              QStringLiteral("Date")},
             [](const RecordColumns& item) {
                 // The ID has to stay in the first cell: openChosenRow reads column 0 when a row
                 // carries no record of its own.
                 return QStringList{item.column(u"itemfield0"),
                                    listedItemDescription(item),
                                    item.column(databaseutils::kItemHolder.name),
                                    item.column(databaseutils::kItemStatus.name),
                                    item.column(u"itemfield10"),
                                    item.column(u"itemfield11")};
             });
}

void addtouserlist(ui::MainWindow& w, platform::RecordSet& records) {
    fillPage(w, records, ui::ListedRecord::User,
             {listFillTitleOf(init::data2title), QStringLiteral("Name"), QStringLiteral("Date"), QStringLiteral("Time"),
              QStringLiteral(" ")},
             [](const RecordColumns& user) {
                 // Four cells stand under five headings; the blank fifth one replaces a heading
                 // that the item or location list may have left there.
                 return QStringList{user.column(u"userfield0"), listedUserName(user), user.column(u"userfield21"),
                                    user.column(u"userfield22")};
             });
}

void addtolocationlist(ui::MainWindow& w, platform::RecordSet& records) {
    // The location page's own captions head the columns, so that a personality's words show.
    QStringList headings{listFillTitleOf(init::data3title)};
    // Four captions after the ID make five headings, one for each of locfield0 to locfield4. A
    // missing caption still adds an empty heading, or the later ones would move one column to the
    // left.
    for (int member = 76; member <= 79; ++member) {
        const platform::StaticText* caption = w.Fieldlabel(member);
        headings << (caption != nullptr ? caption->text() : QString());
    }
    fillPage(w, records, ui::ListedRecord::Location, headings, [](const RecordColumns& location) {
        QStringList cells;
        for (int n = 0; n <= 4; ++n) cells << location.column(QStringLiteral("locfield%1").arg(n));
        return cells;
    });
}

}  // namespace ambrel::mainmod
