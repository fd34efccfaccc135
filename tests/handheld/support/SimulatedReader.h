#pragma once

#include "handheld/ScanLines.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

// A handheld reader on the far end of a pseudo-terminal pair: it answers the commands of the Quenby I
// or the Tarrow from their byte sequences, paced at the line's speed, and can misbehave as readers
// do (stop in the middle, send garbage, stay silent, be slow). Tests and the benchmark open its port
// as the program opens a serial port.
namespace ambrel::testing {

class SimulatedReader {
public:
    enum class Model { Quenby, Tarrow };

    struct Behaviour {
        int baud = 9600;
        double bitsPerByte = 10;      // the frame of one byte on the line
        bool silent = false;          // answers nothing at all
        qsizetype stopBeforeEnd = 0;  // stops this many bytes before the end of its download
        QByteArray garbage;           // sent in place of every answer
        int pauseEvery = 0;           // after this many bytes of a download ...
        int pauseMs = 0;              // ... stops this long before it goes on
        bool nak = false;             // the Quenby refuses every command
        bool trailingByte = true;     // the Tarrow sends a byte after its last record
    };

    SimulatedReader(Model model, Behaviour behaviour);
    ~SimulatedReader();
    SimulatedReader(const SimulatedReader&) = delete;
    SimulatedReader& operator=(const SimulatedReader&) = delete;

    // The port the program opens: the pseudo-terminal's far end.
    QString port() const { return port_; }

    // The reader's memory: the codes scanned, and their moments when its time stamps are on.
    void hold(QList<handheld::ScanRow> rows);
    // The download sent in place of the one made from the rows.
    void holdDownload(QByteArray download);
    // The Quenby sends its download now, unasked, as a reader does when it is plugged in to send.
    void sendUnasked() { unasked_ = true; }
    QList<handheld::ScanRow> held() const;

    // Every byte the program sent, in order.
    QByteArray received() const;
    // The Quenby's commands (CR-terminated lines, and "W" and SOH as they came), in order.
    QList<QByteArray> commands() const;
    bool timeStamps() const { return timeStamps_; }
    QByteArray clock() const;
    // The bytes that went out to the program.
    qsizetype sent() const { return sent_; }

    // What the reader's download is on the wire.
    QByteArray quenbyDownload() const;
    QByteArray tarrowDownload() const;

private:
    void run();
    void answerQuenby(QByteArray& input);
    void answerTarrow(QByteArray& input);
    void send(const QByteArray& bytes, bool download);
    bool stopping() const { return stop_.load(); }

    Model model_;
    Behaviour behaviour_;
    int master_ = -1;
    int slave_ = -1;
    QString port_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<qsizetype> sent_{0};
    mutable std::mutex mutex_;
    QList<handheld::ScanRow> rows_;
    QByteArray download_;
    QByteArray received_;
    QList<QByteArray> commands_;
    QByteArray clock_;
    std::atomic<bool> timeStamps_{false};
    std::atomic<bool> unasked_{false};
};

}  // namespace ambrel::testing
