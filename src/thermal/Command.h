#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <memory>

// Printer commands are bytes: texts go in as one byte a character (Latin-1; a character beyond
// it becomes "?"), numbers as decimal text.
namespace ambrel::thermal {

inline constexpr char kStx = 2;
inline constexpr char kEtx = 3;
inline constexpr char kLf = 10;
inline constexpr char kCr = 13;
inline constexpr char kSi = 15;
inline constexpr char kEsc = 27;

// A number as the program writes numbers into commands: a whole number without a decimal point,
// any other with its fraction (at most four places, no trailing zeros). Held in place, so that
// a command takes it without an allocation.
class NumberText {
public:
    explicit NumberText(double value);
    operator QByteArrayView() const {
        return exact_.isEmpty() ? QByteArrayView(digits_, size_) : QByteArrayView(exact_);
    }

private:
    char digits_[24];
    qsizetype size_ = 0;
    QByteArray exact_;  // a number that only its exact decimal form rounds right: long, or next to a half
};

// The characters that a printer language's fields carry, as the bytes it takes them in: Latin-1
// (one byte a character, the first 256), Windows-1252 (Latin-1 with the euro sign, typographic
// quotes and dashes, Š, Ž, Œ and the rest in 128 to 159) or UTF-8 (every character).
enum class Characters : quint8 { Latin1, Windows1252, Utf8 };
// Whether the set has the character (a whole code point).
bool holds(Characters set, char32_t character);
// The whole character of the text at `at`, which moves past it; a surrogate without its pair is a
// character of its own, which no set holds.
char32_t nextCharacter(QStringView text, qsizetype& at);

// Data from a record as a printer field carries it, in the language's set: without the control
// characters (below 32) that would end the command early and let the data write commands of its
// own, and "?" for a character the set lacks (the driver tells the operator of those first).
struct FieldData {
    QStringView text;
    Characters set = Characters::Latin1;
};
QByteArray fieldData(QStringView text);

// How a text of `size` characters is made `width` long: the zeros put in front of a shorter one,
// and where the part kept of a longer one starts (its last `width` characters).
struct Fit {
    qsizetype zeros;
    qsizetype from;
};
constexpr Fit fitTo(qsizetype size, int width) { return size < width ? Fit{width - size, 0} : Fit{0, size - width}; }
// A text made `width` characters long by that rule.
struct Fitted {
    QByteArrayView text;
    int width;
};

// One command as it is put together. Its bytes stay on the stack unless it grows long, so that
// building one allocates nothing; it is handed over whole, as one write.
class Command {
public:
    Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    Command& operator<<(char c) {
        if (end_ == limit_) grow(1);
        *end_++ = c;
        return *this;
    }
    Command& operator<<(const char* text) { return *this << QByteArrayView(text, qsizetype(std::strlen(text))); }
    Command& operator<<(QByteArrayView bytes) {
        if (!bytes.isEmpty()) {
            std::memcpy(room(bytes.size()), bytes.data(), std::size_t(bytes.size()));
            end_ += bytes.size();
        }
        return *this;
    }
    Command& operator<<(const QByteArray& bytes) { return *this << QByteArrayView(bytes); }
    Command& operator<<(QStringView text);
    Command& operator<<(const QString& text) { return *this << QStringView(text); }
    Command& operator<<(int value);
    Command& operator<<(double value);
    Command& operator<<(FieldData data);
    Command& operator<<(Fitted fitted);

    QByteArrayView bytes() const { return {begin_, end_ - begin_}; }
    QByteArray take() const { return QByteArray(begin_, end_ - begin_); }
    qsizetype size() const { return end_ - begin_; }
    // Drops the bytes from `size` on.
    void truncate(qsizetype size) { end_ = begin_ + std::min(size, this->size()); }

private:
    // Room for `count` more bytes after the last; the caller moves the end past those it fills.
    char* room(qsizetype count) {
        if (limit_ - end_ < count) grow(count);
        return end_;
    }
    void grow(qsizetype count);

    static constexpr qsizetype kOnStack = 256;
    char stack_[kOnStack];
    char* begin_ = stack_;
    char* end_ = stack_;
    char* limit_ = stack_ + kOnStack;
    std::unique_ptr<char[]> heap_;
};

// A text as commands carry it (as `Command` takes a text).
QByteArray commandBytes(QStringView text);

}  // namespace ambrel::thermal
