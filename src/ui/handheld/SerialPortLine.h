#pragma once

#include "handheld/SerialLine.h"

#include <QByteArray>

#include <functional>

namespace ambrel::net {
class Serial;
}  // namespace ambrel::net

namespace ambrel::ui {

using net::Serial;

// The engine's serial line over the program's serial port (the main window's Serial1), which is
// reached afresh for each call.
class SerialPortLine final : public handheld::SerialLine {
public:
    explicit SerialPortLine(std::function<Serial*()> port) : port_(std::move(port)) {}

    platform::Status open(const QString& port, const ambrel::handheld::LineSettings& settings) override;
    void close() override;
    bool isOpen() const override;
    platform::Status write(const QByteArray& bytes) override;
    void waitForBytesWritten(int milliseconds) override;
    void waitForReadyRead(int milliseconds) override;
    QByteArray peek() const override;
    qint64 bytesAvailable() const override;
    QByteArray readAll() override;
    QByteArray read(qint64 count) override;
    void clear() override;

private:
    // Moves what the port has taken in into the buffer that peek() looks at.
    void take() const;

    std::function<Serial*()> port_;
    mutable QByteArray buffer_;
};

}  // namespace ambrel::ui
