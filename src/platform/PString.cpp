#include "platform/PString.h"

#include "platform/Text.h"

namespace ambrel::platform {

void appendPString(QByteArray& out, QStringView text) {
    const QByteArray bytes = utf8Prefix(text, 255);
    out.append(static_cast<char>(static_cast<unsigned char>(bytes.size())));
    out.append(bytes);
}

QByteArray encodePString(QStringView text) {
    QByteArray out;
    appendPString(out, text);
    return out;
}

std::optional<QString> PStringReader::next() {
    if (atEnd()) return std::nullopt;
    const int length = static_cast<unsigned char>(bytes_[position_]);
    if (position_ + 1 + length > bytes_.size()) {
        truncated_ = true;
        position_ = bytes_.size();
        return std::nullopt;
    }
    QString text = textFromFileBytes(bytes_.mid(position_ + 1, length));
    position_ += 1 + length;
    ++records_;
    return text;
}

}  // namespace ambrel::platform
