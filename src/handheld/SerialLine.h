#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

// The serial line that the reader exchanges talk over: the main window's handheld port in the
// program, a pseudo-terminal or a scripted line in tests. It is polled: nothing arrives while no one
// waits on it or lets events run.
namespace ambrel::handheld {

enum class Parity { None = 0, Odd = 1, Even = 2 };
enum class StopBits { One = 0, OneAndHalf = 1, Two = 2 };

struct LineSettings {
    int baud = 9600;
    int dataBits = 8;
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;

    // Bits on the wire per byte: start, data, parity and stop bits.
    double bitsPerByte() const;
    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

class SerialLine {
public:
    virtual ~SerialLine();

    // Closes what was open, then opens the named port with these settings; the reason when it
    // does not open.
    virtual platform::Status open(const QString& port, const LineSettings& settings) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Hands the bytes to the line; a line that does not take them says why (the system's words).
    [[nodiscard]] virtual platform::Status write(const QByteArray& bytes) = 0;
    // Returns when the written bytes have left, or after the limit.
    virtual void waitForBytesWritten(int milliseconds) = 0;
    // Lets the port take in what has arrived, waiting at most this long for something new.
    virtual void waitForReadyRead(int milliseconds) = 0;
    // What has arrived and not been taken, without taking it.
    virtual QByteArray peek() const = 0;
    virtual qint64 bytesAvailable() const = 0;
    // Takes everything that has arrived, or at most `count` bytes.
    virtual QByteArray readAll() = 0;
    virtual QByteArray read(qint64 count) = 0;
    // Drops what has arrived and what waits to be sent.
    virtual void clear() = 0;
};

}  // namespace ambrel::handheld
