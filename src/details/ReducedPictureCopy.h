#pragma once

#include "platform/Result.h"

#include <QImage>
#include <QString>

// A second item database, "ambrelitems2", filled from the item database in use: every item row,
// then every item picture reduced to a square of at most 150 pixels. The copy database and its
// tables must exist already.
namespace ambrel::datastore {

inline const QString kReducedCopyDatabase = QStringLiteral("ambrelitems2");

// The side of the square a picture of that width becomes.
int reducedSide(int width);
// The whole picture stretched into that square, in 16-bit colour.
QImage reducedPicture(const QImage& source);

// Copies the rows (only when startRecord is 0) and then the pictures, from the picture row after
// the first startRecord + 1 when startRecord is above 0, showing the progress in the busy window
// and letting other events run every 50 rows. Refused when the copy would be the item database
// itself. What could not be copied comes back as messages of the outcome.
platform::Status resizepictures(int startRecord);

}  // namespace ambrel::datastore
