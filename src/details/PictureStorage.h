#pragma once

#include "data/records/RecordPictures.h"

#include <QImage>
#include <QString>

namespace ambrel::platform {
class Database;
}

// Writing record pictures: one row per record in the picture table of its database (Pictures, or
// on ODBC Picturesu and Picturesl for users and locations), the JPEG bytes bound as binary, or as
// one line of Base64 text where the back end keeps pictures as text. Reading them back is the
// record store's (data/records/RecordPictures.h).
namespace ambrel::datastore {

// Stores the picture under the record ID, replacing the stored one, or removes the stored picture
// when the picture is null. A refused statement is the failure; nothing is stored on the database
// server back end, which keeps no pictures.
platform::Status storeRecordPicture(platform::Database& db, const QString& id, const QImage& picture, RecordKind kind);

// The record store's picture store: its saves of the record pages store their pictures here. The
// JPEG goes to the database as bytes, so no scratch file is written and `path` is not read.
class RecordPictureStore final : public PictureStore {
public:
    platform::Status AddPictureToDatabase(platform::Database& db, const QString& id, const QImage& picture,
                                          RecordKind kind, const QString& path) override;
};

}  // namespace ambrel::datastore
