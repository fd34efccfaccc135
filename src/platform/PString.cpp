/*
 * Writes and reads records of one length byte and at most 255 bytes of text. Writing tries UTF-8
 * first, then the one-byte form, and cuts the text only when neither fits.
 */
#include "platform/PString.h"

#include "platform/Text.h"

namespace ambrel::platform {

namespace {

constexpr qsizetype kLongestRecord = 255;

// The one-byte form reads back as the same text only when those bytes are not valid UTF-8 (the
// reader takes valid UTF-8 as such).
std::optional<QByteArray> oneByteForm(QStringView text) {
    if (text.size() > kLongestRecord) return std::nullopt;
    for (QChar c : text) {
        if (c.unicode() > 0xFF) return std::nullopt;
    }
    QByteArray bytes = text.toLatin1();
    if (textFromFileBytes(bytes) != text) return std::nullopt;
    return bytes;
}

}  // namespace

bool appendPString(QByteArray& out, QStringView text) {
    QByteArray bytes = text.toUtf8();
    bool whole = true;
    if (bytes.size() > kLongestRecord) {
        // For example, 200 times "é" takes 400 bytes in UTF-8 but 200 in Latin-1, and those are
        // not valid UTF-8, so the text stays whole.
        if (std::optional<QByteArray> oneByte = oneByteForm(text)) {
            bytes = std::move(*oneByte);
        } else {
            bytes = utf8Prefix(text, kLongestRecord);
            whole = false;
        }
    }
    out.append(static_cast<char>(static_cast<unsigned char>(bytes.size())));
    out.append(bytes);
    return whole;
}

QByteArray encodePString(QStringView text) {
    QByteArray out;
    appendPString(out, text);
    return out;
}

std::optional<QString> PStringReader::next() {
    if (atEnd()) return std::nullopt;
    // Unsigned, since lengths from 128 up could otherwise turn negative.
    const int length = static_cast<unsigned char>(bytes_[position_]);
    if (position_ + 1 + length > bytes_.size()) {
        truncated_ = true;
        // Moving to the end makes atEnd() true, so a reading loop stops after a cut record.
        position_ = bytes_.size();
        return std::nullopt;
    }
    QString text = textFromFileBytes(bytes_.mid(position_ + 1, length));
    position_ += 1 + length;
    ++records_;
    return text;
}

}  // namespace ambrel::platform
