#pragma once

#include "net/ServedSocket.h"

#include <QByteArray>

namespace ambrel::sharing {

// One client of the IP share: bytes are gathered until a CR LF is among them, everything gathered
// is the request, and its reply goes back in one piece before the connection closes. A request
// longer than the share takes (kShareRequestBytes, with or without its CR LF) is told so and
// counted in the server's log; a client that stays silent, has not sent its whole request by the
// deadline however it trickles, or takes its reply more slowly than the minimum rate, is let go.
class ShareConnection : public net::ServedSocket {
    Q_OBJECT

public:
    struct Options {
        Limits time = {};
    };

    explicit ShareConnection(Options options, QObject* parent = nullptr);
    // The reply goes out in one write; there is nothing to feed while it is sent.
    bool Event_SendProgress(int /*sent*/, int /*waiting*/) { return false; }

private:
    void dataAvailable();
    void tooLong();
    void reply(const QByteArray& text);

    Options options_;
    QByteArray buffer_;
};

}  // namespace ambrel::sharing
