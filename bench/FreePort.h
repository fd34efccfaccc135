#pragma once

#include <QHostAddress>
#include <QTcpServer>

// A loopback port that nothing listens on at this moment.
inline quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}
