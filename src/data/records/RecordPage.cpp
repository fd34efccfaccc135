// Blanking a record page, cloning the item on screen, and the busy messages that the whole program
// shares.
#include "data/records/RecordStore.h"

#include "data/BusyMessage.h"
#include "data/records/RecordStoreSupport.h"
#include "data/schema/ItemColumns.h"
#include "platform/Dates.h"

#include <QList>

namespace ambrel::datastore {

namespace {

struct Blank {
    QString control;
    QList<int> members;  // empty for a single control
};

// What each page code blanks, in order: fields, then the list, then the further controls. The item
// page's status lines come last, after every field whose change rewrites them.
struct PageBlanking {
    int code;
    QList<Blank> fields;
    QString list;
    QList<Blank> further;
};

QList<int> members(int first, int last) {
    QList<int> indexes;
    for (int n = first; n <= last; ++n) indexes.append(n);
    return indexes;
}

const QList<PageBlanking>& blankings() {
    static const QList<PageBlanking> pages = {
        {4,
         {{QStringLiteral("Itemfield"), members(0, 16) + members(19, 25) + QList<int>{29, 36, 29} + members(31, 34)}},
         QStringLiteral("ListBox2"),
         {{QStringLiteral("superuser"), {}},
          {QStringLiteral("datesearchend"), {}},
          {QStringLiteral("datesearchstart"), {}},
          {QStringLiteral("copycat"), {9, 8, 5, 6, 7}}}},
        {6,
         {{QStringLiteral("Userfield"), members(0, 24)}},
         QStringLiteral("ListBox4"),
         {{QStringLiteral("copycat9"), {}}}},
        {5, {{QStringLiteral("Userfield"), members(75, 92)}}, QStringLiteral("ListBox3"), {}},
    };
    return pages;
}

void blank(RecordScreen& screen, const QList<Blank>& controls) {
    for (const Blank& control : controls) {
        if (control.members.isEmpty()) screen.setText(control.control, RecordScreen::kSingle, QString());
        for (int member : control.members) screen.setText(control.control, member, QString());
    }
}

}  // namespace

void clearscreen(int code) {
    RecordScreen* screen = recordScreen();
    if (screen == nullptr) return;
    for (const PageBlanking& page : blankings()) {
        if (page.code != code) continue;
        blank(*screen, page.fields);
        screen->deleteAllRows(page.list);
        blank(*screen, page.further);
    }
    // A blank page holds no record's copy: whatever it shows next is written as it stands.
    for (RecordKind kind : {RecordKind::Item, RecordKind::User, RecordKind::Location}) {
        if (recordKind(kind).clearCode == code) detail::forgetLoadedCopy(recordKind(kind));
    }
}

void keepWritten(RecordKind kind, const QString& id, int column, const QString& text) {
    detail::keepAsLoaded(recordKind(kind), id, column, text);
}

void reshown(RecordKind kind, int column, const QString& before, const QString& now) {
    if (const RecordScreen* screen = recordScreen())
        detail::keepShownAs(*screen, recordKind(kind), column, before, now);
}

platform::Status cloneitemonscreen() {
    RecordScreen* screen = recordScreen();
    if (screen == nullptr) return platform::Status::success();
    const detail::Stamps stamps = detail::stampsOf(platform::now());
    // A record whose save failed stays as it is, with its edits.
    if (!screen->updateornot()) return platform::Status::success();
    const RecordKindRow& items = recordKind(RecordKind::Item);
    const platform::Result<QString> id = nextgeneratedid(RecordKind::Item);
    detail::setFieldText(*screen, items, 0, *id);
    // In stock, at no location and with nobody; the rest of the item, its picture included, is copied.
    detail::setNewItemFields(*screen, items, stamps);
    detail::setFieldText(*screen, items, 28, stamps.created());
    screen->setText(u"ScreenText", items.createdCaption, QStringLiteral("Created: ") + stamps.date);
    detail::setFieldText(*screen, items, 9, QString());
    detail::setFieldText(*screen, items, databaseutils::kItemHolder.position, QString());
    screen->setText(u"copycat", 5, QString());
    return dbaddrecord(items.table).after(id.status());
}

}  // namespace ambrel::datastore
