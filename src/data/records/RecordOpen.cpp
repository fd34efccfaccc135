// Opening a record by its ID, and by its position in the table or in the last search's result.
#include "data/records/RecordStore.h"

#include "data/Gateway.h"
#include "data/records/RecordByKey.h"
#include "data/records/RecordPictures.h"
#include "data/records/RecordStoreSupport.h"
#include "platform/RecordSet.h"

namespace ambrel::datastore {

using detail::OpenDatabase;

platform::Status dbitemgoto(const QString& id, QStringView table, int position) {
    RecordScreen* screen = recordScreen();
    const RecordKindRow* kind = recordKind(table);
    if (screen == nullptr || kind == nullptr) return platform::Status::success();
    OpenDatabase db(*kind->database);
    // Set before it is known whether the record is there: a miss leaves the requested ID.
    *kind->currentId = id;
    if (!db) return db.status();

    // The record and its picture in one statement: the picture row is the one of the record's ID.
    const QString pictures = pictureTableName(*db, kind->kind);
    auto row = databaseutils::datasqlselect(
        *db,
        QStringLiteral("select %1.*, %2.Picture from %1 left join %2 on %2.ID = %1.%3 where %1.%3 = ?")
            .arg(kind->table, pictures, kind->key()),
        {detail::bound(id)});
    if (!row) {
        // A database without its picture table still shows its records.
        row = selectByKey(*db, *kind, detail::bound(id));
    }
    if (!row) return row.status();
    if (!row->eof()) {
        if (!detail::fillPage(*screen, *kind, *row)) return platform::Status::success();
        kind->picture->load(pictureOf(*db, row->field(u"Picture")));
    } else {
        kind->picture->load(readPicture(*db, kind->kind, id));
    }
    row.reset();
    db.close();

    if (position < 0) return platform::Status::success();
    screen->setPosition(kind->kind, position);
    detail::makeCurrent(*screen, *kind, detail::fieldText(*screen, *kind, 0));
    return platform::Status::success();
}

platform::Status dbgoto(int position, QStringView table, int usesearch) {
    RecordScreen* screen = recordScreen();
    const RecordKindRow* kind = recordKind(table);
    if (screen == nullptr || kind == nullptr) return platform::Status::success();
    OpenDatabase db(*kind->database);
    // Kept whatever follows: paging goes on from here.
    screen->setPosition(kind->kind, position);
    if (!db) return db.status();

    const SearchQuery whole{.statement = QStringLiteral("select * from ") + kind->table};
    const SearchQuery& statement = usesearch == 1 ? searchquery : whole;
    auto rows = databaseutils::datasqlselect(*db, statement);
    if (!rows) return rows.status();
    if (!rows->eof()) {
        for (int step = 0; step < position && !rows->eof(); ++step) rows->moveNext();
        if (!rows->failure().isEmpty()) return platform::Status::failure(rows->failure());
        // A position past the last row (a count out of date) changes nothing but the position.
        if (rows->eof()) return platform::Status::success();
        detail::showReachedRow(*screen, *kind, db, *rows);
        return platform::Status::success();
    }
    rows.reset();
    db.close();
    detail::makeCurrent(*screen, *kind, detail::fieldText(*screen, *kind, 0));
    screen->redraw();
    return platform::Status::success();
}

}  // namespace ambrel::datastore
