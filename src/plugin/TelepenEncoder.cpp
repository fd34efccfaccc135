#include "plugin/TelepenEncoder.h"

#include "plugin/CheckRules.h"
#include "plugin/GlyphSet.h"
#include "plugin/SymbolFrame.h"

#include <optional>

namespace ambrel::barcodes {

namespace {

// Bars of 1 and 3 modules: 190 and 202; spaces ";" and "=".
constexpr GlyphSet kTelepenGlyphs{{"\xbe", "", "\xca"}, {";", "", "="}};
constexpr int kTelepenStart = '_';
constexpr int kTelepenStop = 'z';

// Digit pairs as the values 27 + the pair; a digit followed by "X" as 17 + the digit.
std::optional<QByteArray> numericValues(const QByteArray& data) {
    if (data.isEmpty() || data.size() % 2 != 0) return std::nullopt;
    QByteArray values;
    for (qsizetype i = 0; i < data.size(); i += 2) {
        const char first = data[i];
        const char second = data[i + 1];
        if (!isDigit(first)) return std::nullopt;
        if (second == 'X') {
            values.append(char(17 + (first - '0')));
        } else if (isDigit(second)) {
            values.append(char(27 + (first - '0') * 10 + (second - '0')));
        } else {
            return std::nullopt;
        }
    }
    return values;
}

struct TelepenPrepared {
    QByteArray values;
    QByteArray text;
};

std::optional<TelepenPrepared> prepare(TelepenForm form, const QByteArray& data) {
    switch (form) {
        case TelepenForm::Ascii:
            for (char c : data) {
                if (static_cast<unsigned char>(c) >= 128) return std::nullopt;
            }
            return TelepenPrepared{data, data};
        case TelepenForm::Numeric:
            if (const auto values = numericValues(data)) return TelepenPrepared{*values, data};
            return std::nullopt;
        case TelepenForm::NumericLimerick: {
            const QByteArray digits = data.left(7);
            if (digits.size() < 7 || !CheckRules::allDigits(digits)) return std::nullopt;
            const QByteArray number = digits + CheckRules::modulo11(digits);
            if (const auto values = numericValues(number)) return TelepenPrepared{*values, number};
            return std::nullopt;
        }
        case TelepenForm::AsciiModulo11: {
            if (data.isEmpty() || !CheckRules::allDigits(data)) return std::nullopt;
            const QByteArray number = data + CheckRules::modulo11(data);
            return TelepenPrepared{number, number};
        }
    }
    return std::nullopt;
}

}  // namespace

QByteArray TelepenEncoder::elements(int value) {
    // Seven bits and the parity bit, least significant first.
    int bits = value & 0x7f;
    int parity = 0;
    for (int b = bits; b != 0; b >>= 1) parity ^= b & 1;
    if (parity != 0) bits |= 0x80;
    QByteArray stream;
    for (int i = 0; i < 8; ++i) stream.append((bits >> i) & 1 ? '1' : '0');

    // A 1 is a narrow bar and a narrow space, two 0s a wide bar and a narrow space; a 0, k 1s and a
    // 0 are a wide bar and a wide space for k = 1, otherwise a narrow bar and a wide space, the
    // k - 2 inner 1s as usual, and a narrow bar and a wide space. Even parity pairs every 0.
    QByteArray widths;
    for (qsizetype i = 0; i < stream.size();) {
        if (stream[i] == '1') {
            widths.append("11");
            ++i;
        } else if (i + 1 < stream.size() && stream[i + 1] == '0') {
            widths.append("31");
            i += 2;
        } else {
            qsizetype end = i + 1;
            while (end < stream.size() && stream[end] == '1') ++end;
            const qsizetype run = end - i - 1;
            if (run == 1) {
                widths.append("33");
            } else {
                widths.append("13");
                for (qsizetype k = 0; k < run - 2; ++k) widths.append("11");
                widths.append("13");
            }
            i = end + 1;
        }
    }
    return widths;
}

QByteArray TelepenEncoder::encode(TelepenForm form, const QByteArray& data, const SymbolOptions& options) {
    const std::optional<TelepenPrepared> prepared = prepare(form, data);
    if (!prepared) return {};
    QByteArray values = char(kTelepenStart) + prepared->values;
    values.append(char(CheckRules::telepen(prepared->values)));
    values.append(char(kTelepenStop));

    BarWriter line(values.size() * 16 + 16);
    line.put(SymbolFrame::kQuietZone);
    for (char value : values) {
        const QByteArray widths = elements(value);
        line.put(kTelepenGlyphs.render(std::string_view(widths.constData(), std::size_t(widths.size()))));
    }
    line.put(SymbolFrame::kQuietZone);
    return SymbolFrame::withText(line, RowStep::Coarse, options, prepared->text);
}

}  // namespace ambrel::barcodes
