#pragma once

#include <QImage>
#include <QMap>
#include <QString>

// The reply of the internet lookup service: keyed values, each ended by "<BR>", and a cover
// picture in Base64 between "Image:<BR>" and "End Image:".
namespace ambrel::datastore {

// The value of a key's first occurrence (letter case ignored): up to the next "<BR>", with
// "&amp;" read as "&" and the blanks around it removed. Empty when the key is absent or no
// "<BR>" closes its value.
QString extractline(const QString& text, const QString& key);

// An author as "surname, first names ": the last word, with the particles before it ("van",
// "De La"), moved to the front.
QString surnameFirst(const QString& author);

// The item fields a reply gives, by item field number (1 to 36), apostrophes kept.
// Empty when the reply names no item (no title).
QMap<int, QString> replyFields(const QString& reply);

// The cover picture of a reply; a null picture when it carries none or its text is no picture.
// The decoded bytes are also kept in "tempcoverimg.jpg" in the preferences folder.
QImage extractimage(const QString& reply);

// Keeps the whole reply in "lookuplog.txt" beside the application (the last one only).
void writeReplyLog(const QString& reply);

}  // namespace ambrel::datastore
