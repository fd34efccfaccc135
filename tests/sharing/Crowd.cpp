/*
 * Opens groups of TCP connections to one port from loopback addresses and gathers what each
 * receives. A Crowd's clients all behave in one manner, a PacedReader takes its answer at a set
 * rate, and a PacedCrowd keeps its number of such readers up by replacing the closed ones. These
 * work through signals and timers, so they advance only while the thread's event loop runs.
 * timedExchange instead waits for its single exchange to end.
 */
#include "sharing/Crowd.h"

#include "support/WaitFor.h"

#include <QElapsedTimer>

#include <algorithm>
#include <limits>

namespace ambrel::sharing::test {

QHostAddress loopback(int n) { return QHostAddress(QStringLiteral("127.0.0.%1").arg(n)); }

Crowd::Crowd(quint16 port, const Shape& shape) {
    for (int i = 0; i < shape.clients; ++i) {
        // The handlers below keep a pointer to the client, so it lives on the heap, where its
        // address stays the same as the vector grows.
        auto& client = clients_.emplace_back(std::make_unique<Client>());
        QTcpSocket* socket = &client->socket;
        Client* self = client.get();
        if (shape.manner == Manner::SlowReading) {
            // Qt stops taking bytes from the system once this many wait unread.
            socket->setReadBufferSize(shape.readBytes);
        } else {
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [self] { self->received += self->socket.readAll(); });
        }
        if (shape.manner != Manner::Silent) {
            // A copy, because the connected signal may come after the caller's shape is gone.
            const QByteArray request = shape.request;
            QObject::connect(socket, &QTcpSocket::connected, socket, [socket, request] { socket->write(request); });
        }
        const QHostAddress from = shape.from ? shape.from(i) : loopback(2 + i % shape.addresses);
        // Binding also creates the system socket, which the receive buffer option needs; set
        // before connecting, the option limits the window from the start.
        socket->bind(from, 0);
        // The system would otherwise take megabytes for it however slowly it reads.
        if (shape.manner == Manner::SlowReading)
            socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, shape.readBytes);
        socket->connectToHost(shape.to.isNull() ? from : shape.to, port);
    }
    // A slow reader takes at most readBytes a tick: 1024 bytes every 100 ms make about 10 KB a
    // second.
    QObject::connect(&tick_, &QTimer::timeout, [this, manner = shape.manner, bytes = shape.readBytes] {
        for (const auto& client : clients_) {
            if (client->socket.state() != QAbstractSocket::ConnectedState) continue;
            if (manner == Manner::Trickling) client->socket.write("a");
            if (manner == Manner::SlowReading) client->received += client->socket.read(bytes);
        }
    });
    if (shape.manner != Manner::Silent) tick_.start(shape.tickMilliseconds);
}

// A client whose connection was refused counts here too, since it is also unconnected.
int Crowd::closed() const {
    int count = 0;
    for (const auto& client : clients_) count += client->socket.state() == QAbstractSocket::UnconnectedState;
    return count;
}

int Crowd::connecting() const {
    int count = 0;
    for (const auto& client : clients_) {
        const QAbstractSocket::SocketState state = client->socket.state();
        count += state == QAbstractSocket::HostLookupState || state == QAbstractSocket::ConnectingState;
    }
    return count;
}

PacedReader::PacedReader(quint16 port, const QByteArray& request, qint64 bytesPerSecond, qint64 leadMilliseconds,
                         const QHostAddress& from, const QHostAddress& to) {
    // A twentieth of a second's bytes at most wait unread, so that the reader takes no faster than
    // it reads; a tick reads up to that, enough to catch up after a late tick.
    const qint64 kBuffered = std::max<qint64>(4096, bytesPerSecond / 20);
    // At 200000 bytes a second this is 10000; below 81920 the floor of 4096 applies.
    socket_.setReadBufferSize(kBuffered);
    if (from != QHostAddress(QHostAddress::LocalHost)) socket_.bind(from, 0);
    socket_.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, int(kBuffered));
    QObject::connect(&socket_, &QTcpSocket::connected, &socket_, [this, request] {
        socket_.write(request);
        // The clock starts on connecting, so time spent waiting for the connection earns no bytes;
        // until then the tick does nothing.
        since_.start();
    });
    socket_.connectToHost(to.isNull() ? from : to, port);
    QObject::connect(&tick_, &QTimer::timeout, [this, bytesPerSecond, leadMilliseconds] {
        if (!since_.isValid()) return;
        // With a lead of 1000 ms and 20000 bytes a second, 30000 bytes are due after half a
        // second.
        const qint64 due = (since_.elapsed() + leadMilliseconds) * bytesPerSecond / 1000;
        while (received_.size() < due && socket_.bytesAvailable() > 0)
            received_ += socket_.read(due - received_.size());
    });
    // Once closed, what is left is taken at once.
    QObject::connect(&socket_, &QTcpSocket::disconnected, &socket_, [this] {
        received_ += socket_.readAll();
        closed_ = true;
    });
    tick_.start(20);
}

PacedCrowd::PacedCrowd(quint16 port, const QByteArray& request, const Shape& shape) {
    const auto reader = [=, this](int i) {
        ++connections_;
        return std::make_unique<PacedReader>(port, request, shape.bytesPerSecond, 1000,
                                             loopback(2 + i % shape.addresses));
    };
    for (int i = 0; i < shape.readers; ++i) readers_.push_back(reader(i));
    QObject::connect(&again_, &QTimer::timeout, [this, reader] {
        for (size_t i = 0; i < readers_.size(); ++i) {
            // The replacement keeps its index and so its address, but starts with nothing
            // received. It is made in this timer's handler, so no reader is destroyed inside a
            // signal of its own socket.
            if (readers_[i]->closed()) readers_[i] = reader(int(i));
        }
    });
    again_.start(20);
}

int PacedCrowd::taking() const {
    return int(std::count_if(readers_.begin(), readers_.end(), [](const auto& reader) {
        return !reader->closed() && reader->received().startsWith("HTTP/1.1 200");
    }));
}

// A reader that has just been replaced brings this down to zero; with no readers it is the largest
// qint64.
qint64 PacedCrowd::leastTaken() const {
    qint64 least = std::numeric_limits<qint64>::max();
    for (const auto& reader : readers_) least = std::min(least, reader->received().size());
    return least;
}

Timed timedExchange(quint16 port, const QByteArray& request) {
    QElapsedTimer timer;
    timer.start();
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    // Written before the connection stands, the request waits in the socket's buffer, and the
    // measured time includes connecting.
    client.write(request);
    Timed timed;
    const bool closed = ambrel::testing::waitFor([&] {
        timed.answer += client.readAll();
        return client.state() == QAbstractSocket::UnconnectedState;
    });
    timed.answer += client.readAll();
    timed.milliseconds = timer.elapsed();
    // The mark makes an answer whose connection never closed differ from the same bytes properly
    // ended.
    if (!closed) timed.answer += "<still open>";
    return timed;
}

}  // namespace ambrel::sharing::test
