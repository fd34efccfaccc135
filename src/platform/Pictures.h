#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// Pictures are QImage; these read and write the formats the program exchanges (JPEG, GIF, PNG).
namespace ambrel::platform {

Result<QImage> loadPicture(const QString& path);
Status savePicture(const QImage& picture, const QString& path, const char* format = nullptr, int quality = -1);
QImage pictureFromBytes(const QByteArray& bytes);  // null image when the bytes are no picture
QByteArray pictureToBytes(const QImage& picture, const char* format = "JPEG", int quality = -1);

}  // namespace ambrel::platform
