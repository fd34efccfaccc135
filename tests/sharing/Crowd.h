#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

// Many clients of a server at once, as attackers on the network behave: spread over loopback
// addresses (the whole of 127.0.0.0/8 is this machine), each bound to its own.
namespace ambrel::sharing::test {

// The loopback address 127.0.0.<n>.
QHostAddress loopback(int n);

class Crowd {
public:
    enum class Manner {
        Trickling,    // sends the start of a request, then one byte a tick, for as long as it may
        SlowReading,  // sends a whole request, then takes a few bytes of the answer a tick
        Silent,       // connects and sends nothing
    };
    struct Shape {
        Manner manner = Manner::Trickling;
        int clients = 1000;
        int addresses = 100;  // 127.0.0.2 onwards, the clients dealt out in turn
        QByteArray request;   // what a client sends first
        int tickMilliseconds = 1000;
        qint64 readBytes = 4;  // taken a tick by a slow reader
        // The address of the client of that number (none: dealt out as above).
        std::function<QHostAddress(int client)> from = {};
        // Where the clients connect (none: to their own address, which is this machine's).
        QHostAddress to = {};
    };

    Crowd(quint16 port, const Shape& shape);

    // Clients the server has closed (or never let in).
    int closed() const;
    // Clients still connecting.
    int connecting() const;
    int size() const { return int(clients_.size()); }
    const QByteArray& received(int i) const { return clients_[size_t(i)]->received; }

private:
    struct Client {
        QTcpSocket socket;
        QByteArray received;
    };
    std::vector<std::unique_ptr<Client>> clients_;
    QTimer tick_;
};

// A client that asks for a large answer and takes it at a steady rate, whatever the timers' delays:
// at every tick it reads as much as the rate allows since its request, `lead` milliseconds ahead.
// Neither the system nor the socket holds much more for it than it reads.
class PacedReader {
public:
    // From `from` to `to` (none: to `from`).
    PacedReader(quint16 port, const QByteArray& request, qint64 bytesPerSecond, qint64 leadMilliseconds = 1000,
                const QHostAddress& from = QHostAddress(QHostAddress::LocalHost), const QHostAddress& to = {});
    const QByteArray& received() const { return received_; }
    // Closed by the server, everything it sent taken.
    bool closed() const { return closed_; }

private:
    QTcpSocket socket_;
    QByteArray received_;
    bool closed_ = false;
    QElapsedTimer since_;
    QTimer tick_;
};

// Paced readers from loopback addresses (127.0.0.2 onwards, dealt out in turn), each connecting
// again a moment after it is closed, as a crowd that reads just fast enough does.
class PacedCrowd {
public:
    struct Shape {
        int readers = 24;
        int addresses = 12;
        qint64 bytesPerSecond = 1229;
    };
    PacedCrowd(quint16 port, const QByteArray& request, const Shape& shape);
    // Connections made in all.
    int connections() const { return connections_; }
    // Readers taking an answer now.
    int taking() const;
    // The fewest bytes that any reader of the crowd now holds has taken.
    qint64 leastTaken() const;

private:
    std::vector<std::unique_ptr<PacedReader>> readers_;
    int connections_ = 0;
    QTimer again_;
};

// A client that behaves, from 127.0.0.1: what it was answered and how long that took, in
// milliseconds, from its connection to the server's close.
struct Timed {
    QByteArray answer;
    qint64 milliseconds = 0;
};
Timed timedExchange(quint16 port, const QByteArray& request);

}  // namespace ambrel::sharing::test
