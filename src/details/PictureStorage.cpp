#include "details/PictureStorage.h"

#include "core/Databaseutils.h"
#include "data/Gateway.h"
#include "data/SqlDialect.h"
#include "platform/Database.h"
#include "platform/Pictures.h"

#include <tuple>

namespace ambrel::datastore {

namespace {

const databaseutils::SqlDialect& dialectOf(const platform::Database& db) {
    return databaseutils::SqlDialect::of(db.backend(), databaseutils::servertype);
}

}  // namespace

void storeRecordPicture(platform::Database& db, const QString& id, const QImage& picture, RecordKind kind) {
    const databaseutils::SqlDialect& dialect = dialectOf(db);
    if (!dialect.createsPictureTables) return;
    const QString table = pictureTableName(db, kind);

    bool stored = false;
    if (auto rows =
            databaseutils::datasqlselect(db, QStringLiteral("select ID from %1 where ID = ?").arg(table), {id})) {
        stored = !rows->eof();
        rows->close();
    }
    if (picture.isNull()) {
        if (stored) {
            std::ignore =
                databaseutils::datasqlexecute(db, QStringLiteral("delete from %1 where ID = ?").arg(table), {id});
        }
        return;
    }
    const QByteArray jpeg = platform::pictureToBytes(picture, "JPEG");
    const QVariant value = dialect.picturesAsText ? QVariant(QString::fromLatin1(jpeg.toBase64())) : QVariant(jpeg);
    // One statement, committed by the connection as it runs on every back end.
    if (stored) {
        std::ignore = databaseutils::datasqlexecute(
            db, QStringLiteral("update %1 set Picture = ? where ID = ?").arg(table), {value, id});
    } else {
        std::ignore = databaseutils::datasqlexecute(
            db, QStringLiteral("insert into %1 (ID, Picture) values (?, ?)").arg(table), {id, value});
    }
}

void RecordPictureStore::AddPictureToDatabase(platform::Database& db, const QString& id, const QImage& picture,
                                              RecordKind kind, const QString& /*path*/) {
    storeRecordPicture(db, id, picture, kind);
}

}  // namespace ambrel::datastore
