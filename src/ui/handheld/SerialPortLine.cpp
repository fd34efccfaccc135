/*
 * Lets the reader engine use the program's serial port as its line. Bytes move from the port into
 * a buffer of this class, and the reading methods first call take(), so they see what has arrived
 * by then. The port is asked for at each call and may be null.
 */
#include "ui/handheld/SerialPortLine.h"

#include "net/Serial.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <iterator>

namespace ambrel::ui {

platform::Status SerialPortLine::open(const QString& name, const ambrel::handheld::LineSettings& settings) {
    Serial* serial = port_();
    if (serial == nullptr) return platform::Status::failure(QStringLiteral("The program has no serial port."));
    // Closing and emptying first keeps bytes of an earlier connection out of the new one.
    serial->close();
    buffer_.clear();
    const auto* speed = std::find(std::begin(Serial::kSpeeds), std::end(Serial::kSpeeds), settings.baud);
    serial->portName = name;
    // The port wants the speed's index in kSpeeds, not the rate; a rate not listed gives -1.
    serial->baud = speed == std::end(Serial::kSpeeds) ? -1 : static_cast<int>(speed - std::begin(Serial::kSpeeds));
    // Counted from 5: 8 data bits become 3.
    serial->bits = settings.dataBits - 5;
    serial->parity = static_cast<int>(settings.parity);
    serial->stop = static_cast<int>(settings.stopBits);
    return serial->open();
}

void SerialPortLine::close() {
    if (Serial* serial = port_()) serial->close();
    buffer_.clear();
}

bool SerialPortLine::isOpen() const {
    const Serial* serial = port_();
    return serial != nullptr && serial->isOpen();
}

platform::Status SerialPortLine::write(const QByteArray& bytes) {
    Serial* serial = port_();
    if (serial == nullptr) return platform::Status::failure(QStringLiteral("The program has no serial port."));
    return serial->write(bytes);
}

void SerialPortLine::waitForBytesWritten(int) {
    // The port hands its bytes to the system as it writes them.
}

// Const so that peek() and bytesAvailable() can call it, hence the mutable buffer.
void SerialPortLine::take() const {
    Serial* serial = port_();
    if (serial == nullptr || !serial->isOpen()) return;
    serial->poll();
    buffer_ += serial->readAll();
}

void SerialPortLine::waitForReadyRead(int milliseconds) {
    // Only growth ends the wait early; bytes already buffered do not.
    const qsizetype before = buffer_.size();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Taken before the time is tested, so a wait of 0 still polls once.
        take();
        if (buffer_.size() > before || waited.elapsed() >= milliseconds || !isOpen()) return;
        QThread::usleep(500);
    }
}

QByteArray SerialPortLine::peek() const {
    take();
    return buffer_;
}

qint64 SerialPortLine::bytesAvailable() const {
    take();
    return buffer_.size();
}

QByteArray SerialPortLine::readAll() {
    take();
    return std::exchange(buffer_, {});
}

QByteArray SerialPortLine::read(qint64 count) {
    take();
    // Gives fewer bytes when fewer are there, and removes just those.
    const QByteArray part = buffer_.left(count);
    buffer_.remove(0, part.size());
    return part;
}

void SerialPortLine::clear() {
    take();
    buffer_.clear();
}

}  // namespace ambrel::ui
