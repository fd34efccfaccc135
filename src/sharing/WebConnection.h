#pragma once

#include "net/ServedSocket.h"
#include "sharing/FileChunks.h"
#include "sharing/HttpRequest.h"
#include "sharing/WebBookings.h"
#include "sharing/WebPages.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace ambrel::sharing {

// One client of the web booking server: it reads one request, answers it with a file of the web
// folder or, for a posted booking form, with the booking page, and closes once the answer has gone
// out. Files go out in chunks of 65,535 bytes, the next one read only when little is left to send,
// so that a large picture never lies in memory whole, and the file is not held open between two
// chunks, so that a connection holds one descriptor whatever its client does. A file that is there
// but cannot be opened is answered 503 with Retry-After; only a missing one is answered 404. A
// booking that fails for the program or its databases (not a refusal of the request) is answered
// with a reference, its cause going to the log. A client that sends nothing for a while, that has
// not sent its whole request by the deadline however it trickles, or that sends more than the caps
// allow, is answered with the error page (when there is one) and closed; one that takes its answer
// more slowly than the minimum rate is closed.
class WebConnection : public net::ServedSocket {
    Q_OBJECT

public:
    struct Options {
        QString folder;  // the web folder
        HttpLimits limits = {};
        Limits time = {};
        // A posted form's booking and the message for its page (nothing: not a booking form).
        std::function<std::optional<FormBooking>(const BookingForm&)> book = bookFromForm;
    };
    static constexpr qint64 kChunk = 65535;

    explicit WebConnection(Options options, QObject* parent = nullptr);
    ~WebConnection() override;

protected:
    void late() override;

private:
    void dataAvailable();
    void answer(const HttpRequest& request);
    void answerPost(const HttpRequest& request);
    void answerFile(const HttpRequest& request);
    void sendProgress();
    // Sends the answer (nothing when there is none) and closes once it has gone out.
    void finish(const std::optional<QByteArray>& reply);
    // One request is taken: what else comes is not read.
    void requestTaken();

    Options options_;
    RequestFramer framer_;
    std::optional<FileChunks> file_;  // the file being sent
    QString filetype_;
    PageValues fileValues_;  // the placeholders' values in a file's chunks
    bool sending_ = false;
};

}  // namespace ambrel::sharing
