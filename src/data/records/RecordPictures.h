#pragma once

#include "data/schema/RecordKinds.h"

#include "platform/DatabaseField.h"
#include "platform/Result.h"

#include <QImage>
#include <QString>

#include <optional>

namespace ambrel::platform {
class Database;
}

// The pictures of records: one row per record in the picture table of its database, the record ID
// in `ID` and the JPEG bytes in `Picture` (base64 text on ODBC's SQL Server dialect).
namespace ambrel::datastore {

// A stored value of this many bytes or fewer is no picture: an empty or cut value never reaches the
// picture decoder.
inline constexpr int kLargestNonPicture = 100;

// The picture table of a kind on the connection's back end: "Pictures", or on ODBC, where every
// database shares one data source, "Picturesu" and "Picturesl" for users and locations.
QString pictureTableName(const platform::Database& db, RecordKind kind);

// The picture stored for a record; a null image when there is none or when its value does not read
// as a picture.
QImage readPicture(platform::Database& db, RecordKind kind, const QString& id);
// The picture of a `Picture` value read on the connection (nothing: no picture row).
QImage pictureOf(const platform::Database& db, const std::optional<platform::DatabaseField>& value);

// Storing a record's picture belongs to the record pictures of the item details; they install their
// store here. Until then nothing is stored.
class PictureStore {
public:
    virtual ~PictureStore();
    // Stores the picture under the ID in the picture table of the kind on the open connection, or
    // removes the stored one when the picture is null. `path` names the scratch file ("" for the one
    // in the preferences folder). A refused statement is the failure.
    virtual platform::Status AddPictureToDatabase(platform::Database& db, const QString& id, const QImage& picture,
                                                  RecordKind kind, const QString& path) = 0;
};

PictureStore& pictureStore();
void setPictureStore(PictureStore* store);  // not owned; nullptr restores the one that stores nothing

}  // namespace ambrel::datastore
