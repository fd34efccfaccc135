/*
 * Reads and writes QImage pictures, as files or as plain byte arrays. A save encodes into memory
 * first and passes the finished bytes to AtomicWriter, so a picture that cannot be encoded never
 * reaches the file.
 */
#include "platform/Pictures.h"

#include "platform/Application.h"
#include "platform/AtomicWriter.h"

#include <QBuffer>
#include <QImageReader>

namespace ambrel::platform {

Result<QImage> loadPicture(const QString& path) {
    QImageReader reader(appPath(path));
    // QImageReader ignores the orientation stored in a picture's metadata unless told to apply it.
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull()) return Result<QImage>::failure(reader.errorString());
    return picture;
}

Status savePicture(const QImage& picture, const QString& path, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QByteArray chosen = format != nullptr ? QByteArray(format) : QByteArray();
    // A format passed in wins over the file's ending. Otherwise "Scan.PNG" is lowered and becomes
    // PNG, while "scan.bmp" or a name without an ending becomes JPEG.
    if (chosen.isEmpty()) {
        const QString lower = path.toLower();
        chosen = lower.endsWith(u".png") ? "PNG" : lower.endsWith(u".gif") ? "GIF" : "JPEG";
    }
    if (!picture.save(&buffer, chosen.constData(), quality)) {
        return Status::failure(QStringLiteral("The picture could not be written as ") + QString::fromLatin1(chosen));
    }
    return AtomicWriter::writeFile(appPath(path), bytes);
}

QImage pictureFromBytes(const QByteArray& bytes) { return QImage::fromData(bytes); }

QByteArray pictureToBytes(const QImage& picture, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format, quality);
    return bytes;
}

}  // namespace ambrel::platform
