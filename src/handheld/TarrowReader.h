#pragma once

#include "handheld/ReaderPort.h"
#include "handheld/TarrowTransfer.h"

#include <functional>

// The Tarrow reader on the handheld port: its download, which goes on as soon as bytes are pending
// and ends when the reader has been quiet too long, and the erase of its memory. The port is opened
// for each command and closed after it.
namespace ambrel::handheld {

class TarrowReader {
public:
    static constexpr LineSettings kSettings = {
        .baud = 9600, .dataBits = 8, .parity = Parity::None, .stopBits = StopBits::One};

    struct Timings {
        int answer = ticks(60);  // the reader's first byte after the command
        int quiet = ticks(120);  // the longest silence in the middle of the answer
        int erase = ticks(120);  // the reader's time to erase its memory
    };

    // What the window shows while a download runs.
    struct Progress {
        std::function<void()> opened;                                       // the port is open
        std::function<void(int total)> started;                             // the header was read
        std::function<void(const QByteArray& barcode, int count)> barcode;  // one more barcode
        std::function<void(int position)> position;
    };

    explicit TarrowReader(ReaderPort& port) : port_(port) {}
    TarrowReader(ReaderPort& port, Timings timings) : port_(port), timings_(timings) {}

    struct Download {
        enum class Result {
            Busy,
            NotOpened,      // cause: the system's words
            Received,       // every announced record came
            NoBarcodes,     // the reader holds none
            Incomplete,     // the reader stopped in the middle: the barcodes received
            NoAnswer,       // nothing, or less than a header, came
            NotUnderstood,  // the answer begins with neither ACK nor STX
            NotSent         // cause: why the line did not take the command
        } result = Result::NoAnswer;
        QList<QByteArray> barcodes;
        QString cause;
    };
    Download download(const QString& port, const Progress& progress = {});

    struct Erase {
        enum class Result { Busy, NotOpened, NotSent, Sent } result;
        QString cause;
    };
    // Sends the erase command and gives the reader its time; nothing is read.
    Erase erase(const QString& port);

private:
    platform::Status open(const QString& port);

    ReaderPort& port_;
    Timings timings_;
};

}  // namespace ambrel::handheld
