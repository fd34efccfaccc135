#pragma once

#include <QImage>

// The record pictures of the item, user and location pages (Canvas8, Canvas11, Canvas12): a click
// chooses a picture file, reduced to a square thumbnail that becomes the picture of the record on
// screen and is stored when the record is saved. Also the relay of the item holder's name.
namespace ambrel::ui::recordpages {

// The square thumbnail of a chosen picture: as wide as the picture up to 150 pixels, the whole
// picture drawn into it without keeping its proportions, 16 bits deep.
QImage pictureThumbnail(const QImage& picture);

void registerPictureHandlers();

}  // namespace ambrel::ui::recordpages
