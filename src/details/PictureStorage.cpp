/*
 * Stores one record's picture as JPEG in the picture table of its kind, choosing insert, update or
 * delete by whether the ID already has a row. The dialect of the connection decides first whether
 * there are picture tables at all, and later whether the bytes are bound raw or as text.
 * RecordPictureStore offers the same function to code that works through the PictureStore
 * interface.
 */
#include "details/PictureStorage.h"

#include "core/Databaseutils.h"
#include "data/Gateway.h"
#include "data/SqlDialect.h"
#include "platform/Database.h"
#include "platform/Pictures.h"

namespace ambrel::datastore {

namespace {

const databaseutils::SqlDialect& dialectOf(const platform::Database& db) {
    return databaseutils::SqlDialect::of(db.backend(), databaseutils::servertype);
}

}  // namespace

platform::Status storeRecordPicture(platform::Database& db, const QString& id, const QImage& picture, RecordKind kind) {
    const databaseutils::SqlDialect& dialect = dialectOf(db);
    if (!dialect.createsPictureTables) return platform::Status::success();
    const QString table = pictureTableName(db, kind);

    bool stored = false;
    if (auto rows =
            databaseutils::datasqlselect(db, QStringLiteral("select ID from %1 where ID = ?").arg(table), {id})) {
        stored = !rows->eof();
        rows->close();
    }
    if (picture.isNull()) {
        // Removing a picture that was never stored counts as done, and no statement is sent.
        if (!stored) return platform::Status::success();
        return databaseutils::datasqlexecute(db, QStringLiteral("delete from %1 where ID = ?").arg(table), {id});
    }
    const QByteArray jpeg = platform::pictureToBytes(picture, "JPEG");
    // An empty value would replace the stored picture with none.
    if (jpeg.isEmpty()) {
        return platform::Status::failure(QStringLiteral("The picture of %1 could not be stored: a picture of %2 by %3 "
                                                        "pixels cannot be saved as JPEG. The stored picture is kept.")
                                             .arg(id)
                                             .arg(picture.width())
                                             .arg(picture.height()));
    }
    // Base64 makes the value a third longer: the three bytes FF D8 FF that open a JPEG become the
    // four characters "/9j/".
    const QVariant value = dialect.picturesAsText ? QVariant(QString::fromLatin1(jpeg.toBase64())) : QVariant(jpeg);
    // One statement, committed by the connection as it runs on every back end.
    if (stored) {
        // The values follow the order of the placeholders: picture first here, ID first in the
        // insert below.
        return databaseutils::datasqlexecute(db, QStringLiteral("update %1 set Picture = ? where ID = ?").arg(table),
                                             {value, id});
    }
    return databaseutils::datasqlexecute(db, QStringLiteral("insert into %1 (ID, Picture) values (?, ?)").arg(table),
                                         {id, value});
}

platform::Status RecordPictureStore::AddPictureToDatabase(platform::Database& db, const QString& id,
                                                          const QImage& picture, RecordKind kind,
                                                          const QString& /*path*/) {
    return storeRecordPicture(db, id, picture, kind);
}

}  // namespace ambrel::datastore
