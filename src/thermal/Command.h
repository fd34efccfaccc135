#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <utility>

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
// any other with its fraction (at most four places, no trailing zeros).
QByteArray numberText(double value);

class Command {
public:
    Command() { bytes_.reserve(48); }

    Command& operator<<(char c) {
        bytes_.append(c);
        return *this;
    }
    Command& operator<<(const char* text) {
        bytes_.append(text);
        return *this;
    }
    Command& operator<<(QByteArrayView bytes) {
        bytes_.append(bytes);
        return *this;
    }
    Command& operator<<(QStringView text);
    Command& operator<<(const QString& text) { return *this << QStringView(text); }
    Command& operator<<(int value);
    Command& operator<<(double value) { return *this << QByteArrayView(numberText(value)); }

    const QByteArray& bytes() const { return bytes_; }
    QByteArray take() { return std::move(bytes_); }

private:
    QByteArray bytes_;
};

// Data from a record as a printer field carries it: one byte a character, without the control
// characters (below 32) that would end the command early and let the data write commands of
// its own.
QByteArray fieldData(QStringView text);

}  // namespace ambrel::thermal
