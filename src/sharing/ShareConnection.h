#pragma once

#include <QByteArray>
#include <QTcpSocket>
#include <QTimer>

namespace ambrel::sharing {

// One client of the IP share: bytes are gathered until a CR LF is among them, everything gathered
// is the request, and its reply goes back in one piece before the connection closes. A client that
// sends more than the cap without a CR LF gets the syntax reply; one that stays silent, or has not
// sent its whole request by the deadline however it trickles, is let go.
class ShareConnection : public QTcpSocket {
    Q_OBJECT

public:
    struct Options {
        qsizetype maxRequestBytes = 1024 * 1024;
        int idleMilliseconds = 15000;
        int requestMilliseconds = 30000;  // from the connection to the request's CR LF
    };

    explicit ShareConnection(Options options, QObject* parent = nullptr);
    // The reply goes out in one write; there is nothing to feed while it is sent.
    bool Event_SendProgress(int /*sent*/, int /*waiting*/) { return false; }

private:
    void dataAvailable();
    void reply(const QByteArray& text);

    Options options_;
    QByteArray buffer_;
    bool answered_ = false;
    QTimer idleTimer_;
    QTimer deadline_;
};

}  // namespace ambrel::sharing
