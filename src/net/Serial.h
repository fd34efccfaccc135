#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QSerialPort;

namespace ambrel::net {

// A serial port set up by codes that count along fixed lists, as the handheld routines and the
// thermal printer settings use them: speed 0..16 (300 to 460800 baud), data bits 0..3 (5 to 8),
// parity 0..2 (none, odd, even), stop bits 0..2 (1, 1.5, 2). Readers poll it.
class Serial : public QObject {
    Q_OBJECT

public:
    static constexpr int kSpeeds[] = {300,   600,   1200,  1800,  2400,  3600,   4800,   7200,  9600,
                                      14400, 19200, 28800, 38400, 57600, 115200, 230400, 460800};

    explicit Serial(QObject* parent = nullptr);
    ~Serial() override;

    QString portName;  // empty: no port chosen
    int baud = 6;      // codes, see above
    int bits = 3;
    int parity = 0;
    int stop = 0;
    bool xon = false;
    bool cts = false;
    bool dtr = false;

    static int baudRate(int code);  // 0 for a code outside the list

    // Applies the settings and opens the port for reading and writing.
    platform::Status open();
    void close();
    bool isOpen() const;
    QByteArray readAll();
    // Hands the bytes to the system; a port that is closed or does not take them says why.
    [[nodiscard]] platform::Status write(const QByteArray& bytes);
    // Lets the port take in what has arrived, without waiting.
    void poll();
    qint64 bytesAvailable() const;

private:
    QSerialPort* port_;
};

}  // namespace ambrel::net
