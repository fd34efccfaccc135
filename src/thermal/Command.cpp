#include "thermal/Command.h"

#include <array>
#include <charconv>
#include <cmath>

namespace ambrel::thermal {

QByteArray numberText(double value) {
    if (!std::isfinite(value)) return QByteArrayLiteral("0");
    if (value == std::trunc(value) && std::fabs(value) < 1e15) return QByteArray::number(qint64(value));
    QByteArray text = QByteArray::number(value, 'f', 4);
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith('.')) text.chop(1);
    return text == "-0" ? QByteArrayLiteral("0") : text;
}

Command& Command::operator<<(QStringView text) {
    const qsizetype start = bytes_.size();
    bytes_.resize(start + text.size());
    char* out = bytes_.data() + start;
    for (const QChar c : text) *out++ = c.unicode() < 256 ? char(c.unicode()) : '?';
    return *this;
}

Command& Command::operator<<(int value) {
    std::array<char, 16> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    bytes_.append(digits.data(), end - digits.data());
    return *this;
}

QByteArray fieldData(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < 32) continue;
        out.append(code < 256 ? char(code) : '?');
    }
    return out;
}

}  // namespace ambrel::thermal
