#pragma once

#include <QString>
#include <QTcpSocket>

namespace ambrel::net {

// A client socket with the address and port it is to connect to; its DataAvailable and
// Connected events are the socket's readyRead and connected signals.
class TCPSocket : public QTcpSocket {
    Q_OBJECT

public:
    explicit TCPSocket(QObject* parent = nullptr) : QTcpSocket(parent) {}

    QString address;
    int port = 0;

    void connectToAddress() { connectToHost(address, static_cast<quint16>(port)); }
};

}  // namespace ambrel::net
