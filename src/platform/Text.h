#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The one text comparison of the program: it ignores letter case everywhere (IDs, captions,
// passwords, protocol keywords, menu texts).
namespace ambrel::platform {

bool sameText(QStringView a, QStringView b);
int compareText(QStringView a, QStringView b);
bool startsWithText(QStringView text, QStringView prefix);
bool endsWithText(QStringView text, QStringView suffix);
bool containsText(QStringView text, QStringView part);
qsizetype indexOfText(QStringView text, QStringView part, qsizetype from = 0);

// A form of the text under which texts that compare equal are identical (for hash keys).
QString foldedText(QStringView text);

// Record text for display, printing and export without the character 194 (U+00C2), which older
// files carry as a stray byte. Removes whole characters only: "£" or "°" (whose UTF-8 forms begin
// with the byte 194) stay intact.
QString withoutCode194(QString text);

// Every word starts with a capital and goes on in small letters.
QString titleCase(QStringView text);

// The UTF-8 bytes of the text, cut to at most maxBytes at a character boundary.
QByteArray utf8Prefix(QStringView text, qsizetype maxBytes);

// Bytes from a file of this program (UTF-8) or of an older one (a one-byte set): valid UTF-8 is
// read as such, anything else as Latin-1, so that no byte is ever lost or turned into garbage.
// A leading byte-order mark is dropped when the bytes begin a file; elsewhere (a cell of a file)
// a leading U+FEFF is part of the text.
QString textFromFileBytes(const QByteArray& bytes, bool fileStart = true);

}  // namespace ambrel::platform
