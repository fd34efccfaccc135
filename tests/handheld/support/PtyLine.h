#pragma once

#include "handheld/SerialLine.h"

// A serial line straight over a terminal device (the simulated reader's pseudo-terminal), for the
// tests of the reader exchanges below the program's serial port.
namespace ambrel::testing {

class PtyLine final : public handheld::SerialLine {
public:
    ~PtyLine() override;

    platform::Status open(const QString& port, const handheld::LineSettings& settings) override;
    void close() override;
    bool isOpen() const override { return fd_ >= 0; }
    platform::Status write(const QByteArray& bytes) override;
    void waitForBytesWritten(int milliseconds) override;
    void waitForReadyRead(int milliseconds) override;
    QByteArray peek() const override { return buffer_; }
    qint64 bytesAvailable() const override { return buffer_.size(); }
    QByteArray readAll() override;
    QByteArray read(qint64 count) override;
    void clear() override;

    // A line that fails on purpose: every write is refused with this system error number (0: none).
    int refuseWrites = 0;
    // The settings of the last open.
    handheld::LineSettings settings;
    QString port;

private:
    void take();

    int fd_ = -1;
    QByteArray buffer_;
};

}  // namespace ambrel::testing
