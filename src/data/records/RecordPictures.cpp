/*
 * Turns stored picture values into images and finds the table they live in; storing goes to the
 * installed PictureStore. readPicture selects the value by record ID and passes it to pictureOf,
 * which a caller that has already selected the Picture column can call directly. Table name and
 * text encoding both come from the dialect of the connection passed in, so they must be asked of
 * the same connection.
 */
#include "data/records/RecordPictures.h"

#include "core/Databaseutils.h"
#include "data/Gateway.h"
#include "data/SqlDialect.h"
#include "data/schema/Schema.h"
#include "platform/Database.h"
#include "platform/Installed.h"
#include "platform/Pictures.h"

namespace ambrel::datastore {

namespace {

class NoPictureStore final : public PictureStore {
public:
    platform::Status AddPictureToDatabase(platform::Database&, const QString&, const QImage&, RecordKind,
                                          const QString&) override {
        return platform::Status::success();
    }
};

using InstalledPictureStore = platform::Installed<PictureStore, NoPictureStore>;

const databaseutils::SqlDialect& dialectOf(const platform::Database& db) {
    return databaseutils::SqlDialect::of(db.backend(), databaseutils::servertype);
}

}  // namespace

PictureStore::~PictureStore() = default;

PictureStore& pictureStore() { return InstalledPictureStore::get(); }

void setPictureStore(PictureStore* store) { InstalledPictureStore::set(store); }

QString pictureTableName(const platform::Database& db, RecordKind kind) {
    // The enum's number picks the table, so renumbering RecordKind would change which table is
    // used.
    return databaseutils::pictureTable(static_cast<int>(kind), dialectOf(db)).name;
}

QImage readPicture(platform::Database& db, RecordKind kind, const QString& id) {
    const auto rows = databaseutils::datasqlselect(
        db, QStringLiteral("select Picture from ") + pictureTableName(db, kind) + QStringLiteral(" where ID = ?"),
        {id});
    return pictureOf(db, databaseutils::getfield(rows, u"Picture"));
}

QImage pictureOf(const platform::Database& db, const std::optional<platform::DatabaseField>& value) {
    if (!value) return {};
    QByteArray bytes = value->bytes();
    // Base64 text where the dialect keeps pictures as text; bytes stored as such read as they are.
    if (dialectOf(db).picturesAsText && value->value().typeId() == QMetaType::QString) {
        bytes = QByteArray::fromBase64(bytes);
    }
    // Measured after decoding, so the limit counts picture bytes: 136 unpadded base64 characters
    // give 102 bytes and go on to the decoder, 132 give 99 and a null image.
    if (bytes.size() <= kLargestNonPicture) return {};
    return platform::pictureFromBytes(bytes);
}

}  // namespace ambrel::datastore
