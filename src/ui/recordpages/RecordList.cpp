/*
 * Fills the record list by running a layout of the label engine, pages through it, exports it and
 * deletes its chosen records. Fills and paging share importstuff::currentstartrecord: paging moves
 * it first and then refills, while a fill may put it back to 0. The list on screen is recognised
 * by the page title, but the kind of a single row comes from the mark its filler left. The number
 * in the caption is a separate count over the whole table, so it does not depend on the page
 * shown.
 */
#include "ui/recordpages/RecordList.h"

#include "core/Init.h"
#include "data/BusyMessage.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/records/RecordStore.h"
#include "desk/Asking.h"
#include "desk/RecordDesk.h"
#include "import/Importstuff.h"
#include "labels/LayoutFiles.h"
#include "labels/PrintDriver.h"
#include "navigation/CommandCodes.h"
#include "platform/RecordSet.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/ListedRecords.h"
#include "ui/main/MainLabelLink.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/recordpages/RecordPageSupport.h"

#include <QList>

namespace ambrel::ui::recordpages {

namespace {

namespace layouts = parselabels::layouts;

// "Number of Items: 42": the title in title case and a plain "s", whatever the word.
std::optional<int> countRows(RecordKind kind) {
    // Two failures come back differently: nothing when the database did not open, at which the
    // callers stop, and -1 when it opened but the count gave no row, at which they leave out the
    // caption and still run the layout.
    const datastore::RecordKindRow& row = datastore::recordKind(kind);
    databaseutils::OpenDatabase db = desk::dbopen(*row.database);
    if (!db) return std::nullopt;
    std::optional<int> count = -1;
    {
        // The inner block ends the record set's life before the database it reads from is closed.
        // Columns count from 1 here, and count(*) is the only one.
        auto rows = databaseutils::datasqlselect(*db, QStringLiteral("select count(*) from ") + row.table);
        if (rows && !rows->eof()) count = static_cast<int>(rows->idxField(1)->integerValue());
    }
    db.close();
    return count;
}

QString countCaption(RecordKind kind, int count) {
    return QStringLiteral("Number of ") + titleOf(kind) + QStringLiteral("s: ") + QString::number(count);
}

void runLayoutInForce(parselabels::OutputMode mode) {
    parselabels::SetLabelListBox(&RecordList::instance());
    QString query;
    platform::tell(parselabels::printlabel({}, query, mode));
}

// The kind of record a row names, as its filler marked it; a report's rows name none.
std::optional<RecordKind> rowKind(const platform::ListBox& list, int row) {
    // A row without a mark gives nothing, which groupdelete takes as a row to skip.
    const std::optional<ListedRecord> listed = listedRecord(list, row);
    if (!listed) return std::nullopt;
    switch (*listed) {
        case ListedRecord::Item:
            return RecordKind::Item;
        case ListedRecord::User:
            return RecordKind::User;
        case ListedRecord::Location:
            break;
    }
    return RecordKind::Location;
}

QString wordOf(RecordKind kind) {
    switch (kind) {
        case RecordKind::Item:
            return QStringLiteral("item");
        case RecordKind::User:
            return QStringLiteral("user");
        case RecordKind::Location:
            break;
    }
    return QStringLiteral("location");
}

}  // namespace

void getitemlist(MainWindow& window) {
    // Emptied before the count, so a database that does not open leaves a blank list instead of
    // the earlier rows.
    window.ListBox1().deleteAllRows();
    // With the record list on screen the start is kept, because pageRecordList may just have moved
    // it; a reset here would make every page the first.
    if (window.TabPanel1().value() != MainWindow::RecordListPage) importstuff::currentstartrecord = 0;
    const std::optional<int> count = countRows(RecordKind::Item);
    if (!count) return;
    if (*count >= 0) setControlText(window, u"countfiel", platform::kNoIndex, countCaption(RecordKind::Item, *count));
    runListLayout(layouts::kItemList, ListedRecord::Item);
}

void getlocationlist(MainWindow& window) {
    window.ListBox1().deleteAllRows();
    // Cleared first, so that a failed count leaves no number from the list shown before.
    setControlText(window, u"countfiel", platform::kNoIndex, QString());
    const std::optional<int> count = countRows(RecordKind::Location);
    if (!count) return;
    if (*count >= 0) {
        setControlText(window, u"countfiel", platform::kNoIndex, countCaption(RecordKind::Location, *count));
    }
    importstuff::currentstartrecord = 0;
    runListLayout(layouts::kLocationList, ListedRecord::Location);
    // Switched last: when the database does not open, the operator stays on the page the command
    // came from.
    window.TabPanel1().setValue(MainWindow::RecordListPage);
}

void pageRecordList(MainWindow& window, int command) {
    int& start = importstuff::currentstartrecord;
    if (command == commands::NextListPage) start += importstuff::grecordlimit;
    // Held at 0 for a start within the first page: with a limit of 200, a start of 400 goes to
    // 200, then to 0, and stays there.
    if (command == commands::PreviousListPage) start = std::max(0, start - importstuff::grecordlimit);
    if (command == commands::FirstListPage) start = 0;

    // Four letters are enough to tell the lists apart, so "Item Register" and a longer title
    // beginning with "Item" both refill the items.
    const QString title = window.Toplabel().text().left(4);
    if (platform::sameText(title, u"Item")) {
        window.getitemlist(QStringLiteral("select * from items"));
    } else if (platform::sameText(title, u"User")) {
        MainServices::current().booking->getuserlist(window, QStringLiteral("select * from users"));
    } else if (platform::sameText(title, u"Over")) {
        MainServices::current().booking->getoverduenew(window);
    } else {
        // Other titles run the layout in force again from the moved start. Calling getlocationlist
        // here would not page, since it sets the start back to 0.
        window.ListBox1().deleteAllRows();
        runLayoutInForce(parselabels::OutputMode::List);
    }
}

void exportRecordList(MainWindow& window, int command) {
    const QString title = window.Toplabel().text();
    if (platform::sameText(title, u"Item Register") || platform::sameText(title, u"User Register")) {
        platform::responder().message(QStringLiteral("You need to choose a list from the popup to export it"));
        return;
    }
    runLayoutInForce(command == commands::ExportCommaSeparated ? parselabels::OutputMode::CsvFile
                                                               : parselabels::OutputMode::TabFile);
}

void groupdelete(MainWindow& window) {
    platform::ListBox& list = window.ListBox1();
    // The row numbers are collected before the questions and stay valid through the deleting, as
    // the loop below takes no row out of the list.
    QList<int> chosen;
    for (int row = 0; row < list.rowCount(); ++row) {
        if (list.selected(row)) chosen.append(row);
    }
    if (chosen.isEmpty()) {
        platform::responder().message(QStringLiteral("Nothing selected please select from the list"));
        return;
    }
    init::yes = desk::yesnobox(QStringLiteral("Are you sure you wish to delete these records?\r") +
                               QStringLiteral("You cannot undo deleted items"));
    databaseutils::BusyMessage& busy = databaseutils::busyMessage();
    if (!init::yes) {
        busy.close();
        return;
    }
    // A no to this second question does not cancel: the records are still deleted, with links 0 in
    // place of 1.
    const int links = desk::yesnobox(QStringLiteral("Delete Linked Items List and Log List As Well?")) ? 1 : 0;
    busy.show(QStringLiteral("Deleting In Progress..."));

    QList<RecordKind> deleted;
    for (const int position : chosen) {
        // Only rows that name a record of a known kind: never the rows of a report.
        const std::optional<RecordKind> kind = rowKind(list, position);
        if (!kind) continue;
        // The first column must hold the record's ID, whatever else the layout lists; the table
        // comes from the row's own kind, so one selection may mix kinds.
        desk::dbdelete(list.cell(position, 0), datastore::recordKind(*kind).table, links);
        // Each kind is noted once, so its table is counted once after the loop: two items and a
        // user give two counts, not three.
        if (!deleted.contains(*kind)) deleted.append(*kind);
        busy.setText(QStringLiteral("Deleting In Progress...\rNow deleting ") + wordOf(*kind) + u' ' +
                     QString::number(position));
    }
    busy.close();
    for (const RecordKind kind : deleted) {
        const datastore::RecordKindRow& row = datastore::recordKind(kind);
        *row.count = desk::dbcount(row.table);
    }
    window.TabPanel1().setValue(init::mainscreen);
}

}  // namespace ambrel::ui::recordpages
