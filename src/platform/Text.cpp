#include "platform/Text.h"

#include <QStringDecoder>

namespace ambrel::platform {

bool sameText(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

int compareText(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive); }

bool startsWithText(QStringView text, QStringView prefix) { return text.startsWith(prefix, Qt::CaseInsensitive); }

bool endsWithText(QStringView text, QStringView suffix) { return text.endsWith(suffix, Qt::CaseInsensitive); }

bool containsText(QStringView text, QStringView part) { return text.contains(part, Qt::CaseInsensitive); }

qsizetype indexOfText(QStringView text, QStringView part, qsizetype from) {
    return text.indexOf(part, from, Qt::CaseInsensitive);
}

QString foldedText(QStringView text) { return text.toString().toCaseFolded(); }

QString withoutCode194(QString text) {
    // Only the lead byte of a UTF-8 pair read one byte a character: "Â" before U+0080 to U+00BF
    // ("Â£", "Â°", "Â\u00A0"). An "Â" anywhere else is a letter of a word ("CÂBLE") and stays.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool stray = c == QChar(0x00C2) && i + 1 < text.size() && text.at(i + 1).unicode() >= 0x80 &&
                           text.at(i + 1).unicode() <= 0xBF;
        if (!stray) text[kept++] = c;
    }
    text.truncate(kept);
    return text;
}

QString titleCase(QStringView text) {
    QString out;
    out.reserve(text.size());
    bool wordStart = true;
    for (QChar c : text) {
        if (c.isLetter()) {
            out += wordStart ? c.toTitleCase() : c.toLower();
            wordStart = false;
        } else {
            out += c;
            // An apostrophe inside a word does not start a new one ("don't", not "Don'T").
            wordStart = !(c.isDigit() || c == u'\'' || c == QChar(0x2019));
        }
    }
    return out;
}

QByteArray utf8Prefix(QStringView text, qsizetype maxBytes) {
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= maxBytes) return bytes;
    qsizetype cut = maxBytes;
    // Step back over continuation bytes (10xxxxxx) so that no character is split.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
    bytes.truncate(cut);
    return bytes;
}

QString textFromFileBytes(const QByteArray& bytes, bool fileStart) {
    QStringDecoder utf8(QStringDecoder::Utf8,
                        fileStart ? QStringDecoder::Flag::Stateless
                                  : QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(bytes);
}

}  // namespace ambrel::platform
