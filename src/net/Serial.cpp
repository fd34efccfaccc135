/*
 * Turns numeric setting codes into the port's line settings and passes bytes through one
 * QSerialPort. The settings are read only when the port is opened, so a later change waits for the
 * next open. A reader polls, then takes what has gathered in the port's buffer.
 */
#include "net/Serial.h"

#include <QSerialPort>

namespace ambrel::net {

Serial::Serial(QObject* parent) : QObject(parent), port_(new QSerialPort(this)) {}

Serial::~Serial() = default;

int Serial::baudRate(int code) {
    if (code < 0 || code >= static_cast<int>(std::size(kSpeeds))) return 0;
    return kSpeeds[code];
}

platform::Status Serial::open() {
    // Closed before the checks, so that any failure below leaves the port closed, even one that
    // was open before.
    port_->close();
    if (portName.isEmpty()) return platform::Status::failure(QStringLiteral("No serial port is chosen."));
    const int rate = baudRate(baud);
    // These ranges also keep the array indexes below within bounds.
    if (rate == 0 || bits < 0 || bits > 3 || parity < 0 || parity > 2 || stop < 0 || stop > 2) {
        return platform::Status::failure(QStringLiteral("The serial settings are not valid."));
    }
    port_->setPortName(portName);
    port_->setBaudRate(rate);
    // Code 3 gives 5 + 3 = 8 data bits.
    port_->setDataBits(static_cast<QSerialPort::DataBits>(5 + bits));
    constexpr QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity};
    port_->setParity(parities[parity]);
    constexpr QSerialPort::StopBits stops[] = {QSerialPort::OneStop, QSerialPort::OneAndHalfStop, QSerialPort::TwoStop};
    port_->setStopBits(stops[stop]);
    // Hardware flow control wins when both flags are set.
    port_->setFlowControl(cts ? QSerialPort::HardwareControl
                              : (xon ? QSerialPort::SoftwareControl : QSerialPort::NoFlowControl));
    if (!port_->open(QIODevice::ReadWrite)) return platform::Status::failure(port_->errorString());
    // The line can be set only on an open port.
    port_->setDataTerminalReady(dtr);
    return platform::Status::success();
}

void Serial::close() { port_->close(); }

bool Serial::isOpen() const { return port_->isOpen(); }

QByteArray Serial::readAll() { return port_->readAll(); }

platform::Status Serial::write(const QByteArray& bytes) {
    if (!port_->isOpen()) return platform::Status::failure(QStringLiteral("The serial port is not open."));
    // An error left from earlier, such as a poll's time-out, would otherwise count against this
    // write.
    port_->clearError();
    const qint64 written = port_->write(bytes);
    // The bytes go to the system now, so that its refusal is known here.
    port_->flush();
    if (written != bytes.size() || port_->error() != QSerialPort::NoError) {
        return platform::Status::failure(
            platform::Code::Unavailable,
            platform::withCause(QStringLiteral("The serial port did not take the bytes."), port_->errorString()));
    }
    return platform::Status::success();
}

void Serial::poll() {
    if (port_->isOpen()) port_->waitForReadyRead(0);
}

qint64 Serial::bytesAvailable() const { return port_->bytesAvailable(); }

}  // namespace ambrel::net
