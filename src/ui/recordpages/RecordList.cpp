#include "ui/recordpages/RecordList.h"

#include "core/Init.h"
#include "data/BusyMessage.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/RecordStore.h"
#include "import/Importstuff.h"
#include "labels/LayoutFiles.h"
#include "labels/PrintDriver.h"
#include "platform/RecordSet.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/MainLabelLink.h"
#include "ui/main/MainServices.h"
#include "ui/main/main.h"
#include "ui/recordpages/RecordPageSupport.h"

#include <QList>

namespace ambrel::ui::recordpages {

namespace {

namespace layouts = parselabels::layouts;

// "Number of Items: 42": the title in title case and a plain "s", whatever the word.
std::optional<int> countRows(RecordKind kind) {
    const datastore::RecordKindRow& row = datastore::recordKind(kind);
    const databaseutils::Connection db = databaseutils::dbopen(*row.database);
    if (!db) return std::nullopt;
    std::optional<int> count = -1;
    {
        auto rows = databaseutils::datasqlselect(*db, QStringLiteral("select count(*) from ") + row.table);
        if (rows && !rows->eof()) count = static_cast<int>(rows->idxField(1)->integerValue());
    }
    databaseutils::dbclose(db);
    return count;
}

QString countCaption(RecordKind kind, int count) {
    return QStringLiteral("Number of ") + titleOf(kind) + QStringLiteral("s: ") + QString::number(count);
}

// Runs a register's layout into the record list in list mode.
void runRegister(QStringView layout) {
    parselabels::labelfolder.clear();
    parselabels::SetLabelLayoutName(parselabels::layoutPath(layout.toString()));
    parselabels::SetLabelListBox(&RecordList::instance());
    QString query = parselabels::labellayoutname;
    parselabels::printlabel({}, query, parselabels::OutputMode::List);
}

void runLayoutInForce(parselabels::OutputMode mode) {
    parselabels::SetLabelListBox(&RecordList::instance());
    QString query;
    parselabels::printlabel({}, query, mode);
}

// The kind of record the list holds, from the page title that its filler set: the item title is
// tested first, then the user title, then the location title.
std::optional<RecordKind> listedKind(const main& window) {
    const QString title = window.Toplabel().text();
    for (const RecordKind kind : {RecordKind::Item, RecordKind::User, RecordKind::Location}) {
        if (platform::containsText(title, titleOf(kind))) return kind;
    }
    return std::nullopt;
}

}  // namespace

void getitemlist(main& window) {
    window.ListBox1().deleteAllRows();
    if (window.TabPanel1().value() != main::RecordListPage) importstuff::currentstartrecord = 0;
    const std::optional<int> count = countRows(RecordKind::Item);
    if (!count) return;
    if (*count >= 0) setControlText(window, u"countfiel", platform::kNoIndex, countCaption(RecordKind::Item, *count));
    runRegister(layouts::kItemList);
}

void getlocationlist(main& window) {
    window.ListBox1().deleteAllRows();
    setControlText(window, u"countfiel", platform::kNoIndex, QString());
    const std::optional<int> count = countRows(RecordKind::Location);
    if (!count) return;
    if (*count >= 0) {
        setControlText(window, u"countfiel", platform::kNoIndex, countCaption(RecordKind::Location, *count));
    }
    importstuff::currentstartrecord = 0;
    runRegister(layouts::kLocationList);
    window.TabPanel1().setValue(main::RecordListPage);
}

void pageRecordList(main& window, int command) {
    int& start = importstuff::currentstartrecord;
    if (command == 8) start += importstuff::grecordlimit;
    if (command == 9) start = std::max(0, start - importstuff::grecordlimit);
    if (command == 10) start = 0;

    const QString title = window.Toplabel().text().left(4);
    if (platform::sameText(title, u"Item")) {
        window.getitemlist(QStringLiteral("select * from items"));
    } else if (platform::sameText(title, u"User")) {
        MainServices::current().booking->getuserlist(window, QStringLiteral("select * from users"));
    } else if (platform::sameText(title, u"Over")) {
        MainServices::current().booking->getoverduenew(window);
    } else {
        window.ListBox1().deleteAllRows();
        runLayoutInForce(parselabels::OutputMode::List);
    }
}

void exportRecordList(main& window, int command) {
    const QString title = window.Toplabel().text();
    if (platform::sameText(title, u"Item Register") || platform::sameText(title, u"User Register")) {
        platform::responder().message(QStringLiteral("You need to choose a list from the popup to export it"));
        return;
    }
    runLayoutInForce(command == 11 ? parselabels::OutputMode::CsvFile : parselabels::OutputMode::TabFile);
}

void groupdelete(main& window) {
    platform::ListBox& list = window.ListBox1();
    QList<int> chosen;
    for (int row = 0; row < list.rowCount(); ++row) {
        if (list.selected(row)) chosen.append(row);
    }
    if (chosen.isEmpty()) {
        platform::responder().message(QStringLiteral("Nothing selected please select from the list"));
        return;
    }
    init::yes = datastore::yesnobox(QStringLiteral("Are you sure you wish to delete these records?\r") +
                                    QStringLiteral("You cannot undo deleted items"));
    databaseutils::BusyMessage& busy = databaseutils::busyMessage();
    if (!init::yes) {
        busy.close();
        return;
    }
    const int links = datastore::yesnobox(QStringLiteral("Delete Linked Items List and Log List As Well?")) ? 1 : 0;
    busy.show(QStringLiteral("Deleting In Progress..."));

    const std::optional<RecordKind> kind = listedKind(window);
    if (!kind) {
        busy.close();
        window.TabPanel1().setValue(init::mainscreen);
        return;
    }
    const datastore::RecordKindRow& row = datastore::recordKind(*kind);
    const QString word = *kind == RecordKind::Item   ? QStringLiteral("item")
                         : *kind == RecordKind::User ? QStringLiteral("user")
                                                     : QStringLiteral("location");
    for (const int position : chosen) {
        datastore::dbdelete(list.cell(position, 0), row.table, links);
        busy.setText(QStringLiteral("Deleting In Progress...\rNow deleting ") + word + u' ' +
                     QString::number(position));
    }
    busy.close();
    *row.count = datastore::dbcount(row.table);
    window.TabPanel1().setValue(init::mainscreen);
}

}  // namespace ambrel::ui::recordpages
