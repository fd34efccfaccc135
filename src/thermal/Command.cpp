#include "thermal/Command.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ambrel::thermal {

namespace {

// The most bytes shortNumber writes: a sign, 16 digits.
constexpr qsizetype kNumberRoom = 24;

// Values below this have at most seven whole digits; their product with 10^4 stays below 2^37,
// where it is within 2^-17 of the exact product.
constexpr double kShortBelow = 1e7;

// "00" to "99".
constexpr auto kPairs = [] {
    std::array<char, 200> pairs{};
    for (int n = 0; n < 100; ++n) {
        pairs[std::size_t(2 * n)] = char('0' + n / 10);
        pairs[std::size_t(2 * n + 1)] = char('0' + n % 10);
    }
    return pairs;
}();

[[gnu::always_inline]] inline void pair(char* out, unsigned n) { std::memcpy(out, &kPairs[2 * n], 2); }

// The decimal digits of n; those below 10,000 (most positions and sizes) without a division loop.
[[gnu::always_inline]] inline char* digits(char* out, unsigned n) {
    if (n < 100) {
        if (n < 10) {
            *out = char('0' + n);
            return out + 1;
        }
        pair(out, n);
        return out + 2;
    }
    if (n < 10000) {
        if (n < 1000) {
            *out = char('0' + n / 100);
            pair(out + 1, n % 100);
            return out + 3;
        }
        pair(out, n / 100);
        pair(out + 2, n % 100);
        return out + 4;
    }
    return std::to_chars(out, out + 10, n).ptr;
}

[[gnu::always_inline]] inline char* wholeNumber(char* out, int value) {
    if (value < 0) *out++ = '-';
    return digits(out, value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value));
}

// A value with a fraction rounded to four places from its product with 10^4; nullptr where that
// product lies so near a half that only the exact decimal form can say which way it rounds.
char* fourPlaces(char* out, double value) {
    const double scaled = std::fabs(value) * 10000;
    const auto whole = static_cast<std::uint64_t>(scaled);
    const double part = scaled - static_cast<double>(whole);
    if (std::fabs(part - 0.5) < 1e-3) return nullptr;
    const std::uint64_t rounded = whole + (part > 0.5 ? 1 : 0);
    if (rounded == 0) {
        *out++ = '0';
        return out;
    }
    if (value < 0) *out++ = '-';
    out = digits(out, static_cast<unsigned>(rounded / 10000));
    const auto fraction = static_cast<unsigned>(rounded % 10000);
    if (fraction == 0) return out;
    *out++ = '.';
    pair(out, fraction / 100);
    pair(out + 2, fraction % 100);
    return out + (fraction % 100 == 0 ? (fraction % 1000 == 0 ? 1 : 2) : (fraction % 10 == 0 ? 3 : 4));
}

// The number's text as NumberText gives it, written at `out`; nullptr for the rare number that
// only its exact decimal form writes right.
[[gnu::always_inline]] inline char* shortNumber(char* out, double value) {
    // Positions and sizes are mostly whole numbers of the int range.
    if (value > -2147483649.0 && value < 2147483648.0) {
        const int whole = static_cast<int>(value);
        if (whole == value) return wholeNumber(out, whole);
        return std::fabs(value) < kShortBelow ? fourPlaces(out, value) : nullptr;
    }
    if (!std::isfinite(value)) {
        *out = '0';
        return out + 1;
    }
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        return std::to_chars(out, out + kNumberRoom, static_cast<qint64>(value)).ptr;
    }
    return nullptr;
}

QByteArray exactText(double value) {
    QByteArray text = QByteArray::number(value, 'f', 4);
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith('.')) text.chop(1);
    return text == "-0" ? QByteArrayLiteral("0") : text;
}

// The characters as bytes, "?" for each one beyond Latin-1; with `dropControls`, without those below
// 32. Eight at a time while they need neither.
template <bool dropControls>
char* latin1(char* out, QStringView text) {
    const char16_t* in = text.utf16();
    const char16_t* const end = in + text.size();
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi16(dropControls ? 32 : 0);
    const __m128i span = _mm_set1_epi16(dropControls ? 255 - 32 : 255);
    const __m128i zero = _mm_setzero_si128();
    // Eight characters copied as eight bytes, or false where one of them needs more than a copy.
    // Less the first one taken, a character below it wraps round to a large number; what is left
    // above the span shows a character beyond it.
    const auto copied = [&](const char16_t* from, char* to) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i beyond = _mm_subs_epu16(_mm_sub_epi16(chars, first), span);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(beyond, zero)) != 0xffff) return false;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(chars, chars));
        return true;
    };
    const char16_t* const begin = in;
    for (; end - in >= 8; in += 8, out += 8) {
        if (!copied(in, out)) break;
    }
    // After whole blocks of eight, the last few again as the last eight, over bytes already
    // written alike.
    const qsizetype left = end - in;
    if (left > 0 && left < 8 && end - begin >= 8 && copied(end - 8, out - (8 - left))) return out + left;
#endif
    for (; in != end; ++in) {
        if (dropControls && *in < 32) continue;
        if (*in < 256) {
            *out++ = char(*in);
            continue;
        }
        *out++ = '?';
        // A character of two units is one "?".
        if (QChar::isHighSurrogate(*in) && in + 1 != end && QChar::isLowSurrogate(in[1])) ++in;
    }
    return out;
}

// The characters of Windows-1252 in 128 to 159, by their byte less 128; 0 where it has none.
constexpr char16_t kWindows1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Windows-1252 byte of a character, or 0 when the set lacks it.
unsigned char windows1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (unsigned char i = 0; i < 32; ++i) {
        if (kWindows1252High[i] != 0 && kWindows1252High[i] == c) return static_cast<unsigned char>(0x80 + i);
    }
    return 0;
}

// A field's data in a set other than Latin-1, control characters left out.
char* encoded(char* out, QStringView text, Characters set) {
    for (qsizetype at = 0; at < text.size();) {
        const char32_t c = nextCharacter(text, at);
        if (c < 32) continue;
        if (set == Characters::Utf8) {
            if (QChar::isSurrogate(c)) {
                *out++ = '?';
            } else if (c < 0x80) {
                *out++ = char(c);
            } else if (c < 0x800) {
                *out++ = char(0xC0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                *out++ = char(0xE0 | (c >> 12));
                *out++ = char(0x80 | ((c >> 6) & 0x3F));
                *out++ = char(0x80 | (c & 0x3F));
            } else {
                *out++ = char(0xF0 | (c >> 18));
                *out++ = char(0x80 | ((c >> 12) & 0x3F));
                *out++ = char(0x80 | ((c >> 6) & 0x3F));
                *out++ = char(0x80 | (c & 0x3F));
            }
        } else {
            const unsigned char byte = windows1252Byte(c);
            *out++ = byte != 0 ? char(byte) : '?';
        }
    }
    return out;
}

}  // namespace

char32_t nextCharacter(QStringView text, qsizetype& at) {
    const char16_t first = text.utf16()[at++];
    if (QChar::isHighSurrogate(first) && at < text.size() && QChar::isLowSurrogate(text.utf16()[at]))
        return QChar::surrogateToUcs4(first, text.utf16()[at++]);
    return first;
}

bool holds(Characters set, char32_t character) {
    if (QChar::isSurrogate(character) || character > 0x10FFFF) return false;
    switch (set) {
        case Characters::Latin1:
            return character < 256;
        case Characters::Windows1252:
            return windows1252Byte(character) != 0 || character == 0;
        case Characters::Utf8:
            return true;
    }
    return false;
}

NumberText::NumberText(double value) {
    if (char* end = shortNumber(digits_, value)) {
        size_ = end - digits_;
    } else {
        exact_ = exactText(value);
    }
}

QByteArray fieldData(QStringView text) { return (Command() << FieldData{text}).take(); }

QByteArray commandBytes(QStringView text) { return (Command() << text).take(); }

void Command::grow(qsizetype count) {
    const qsizetype size = this->size();
    const qsizetype capacity = std::max<qsizetype>(2 * (limit_ - begin_), size + count);
    auto bigger = std::make_unique_for_overwrite<char[]>(std::size_t(capacity));
    std::memcpy(bigger.get(), begin_, std::size_t(size));
    heap_ = std::move(bigger);
    begin_ = heap_.get();
    end_ = begin_ + size;
    limit_ = begin_ + capacity;
}

Command& Command::operator<<(QStringView text) {
    end_ = latin1<false>(room(text.size()), text);
    return *this;
}

Command& Command::operator<<(FieldData data) {
    if (data.set == Characters::Latin1) {
        end_ = latin1<true>(room(data.text.size()), data.text);
    } else {
        // Three bytes at most for each UTF-16 unit (a pair of them makes four).
        end_ = encoded(room(3 * data.text.size()), data.text, data.set);
    }
    return *this;
}

Command& Command::operator<<(Fitted fitted) {
    const Fit fit = fitTo(fitted.text.size(), fitted.width);
    std::memset(room(fit.zeros), '0', std::size_t(fit.zeros));
    end_ += fit.zeros;
    return *this << fitted.text.sliced(fit.from);
}

Command& Command::operator<<(int value) {
    end_ = wholeNumber(room(12), value);
    return *this;
}

Command& Command::operator<<(double value) {
    if (char* end = shortNumber(room(kNumberRoom), value)) {
        end_ = end;
        return *this;
    }
    return *this << QByteArrayView(exactText(value));
}

}  // namespace ambrel::thermal
