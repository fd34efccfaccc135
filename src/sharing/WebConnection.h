#pragma once

#include "net/ServedSocket.h"
#include "sharing/BookingResults.h"
#include "sharing/FileChunks.h"
#include "sharing/HttpRequest.h"
#include "sharing/WebBookings.h"
#include "sharing/WebLog.h"
#include "sharing/WebPages.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace ambrel::sharing {

// One client of the web booking server: it reads one request, answers it with a file of the web
// folder or, for a posted booking form, with the booking page, and closes once the answer has gone
// out. Requests are read by HTTP's rules (RFC 9110, 9112): one that cannot be read or is over a cap
// is answered 400, 408, 411, 413, 414 or 431, a method other than GET, HEAD and POST 405 or 501, a
// version other than 1.x 505; HEAD is sent the head alone. Every answer says its length. Files go
// out in chunks of 65,535 bytes, the next one read only when little is left to send, so that a
// large picture never lies in memory whole, and the file is not held open between two chunks, so
// that a connection holds one descriptor whatever its client does; an HTML page whose filled text
// is small is filled once and held while it goes out, a larger one is filled twice (first for its
// length). A file that is there but cannot be opened is answered 503 with Retry-After; only a
// missing one is answered 404. An answer that cannot be finished (the file changed or went, the
// page came out another length) ends with a reset, short of its length. A posted booking form is
// answered 303 See Other (302 Found to an HTTP/1.0 client): the browser is sent to the answering
// page with the booking's outcome (BookingResults), so that a reload shows it again and books
// nothing, and a client that follows no redirect reads the outcome in the answer's body. Every
// answer says that the connection closes after it. A booking that fails for
// the program or its databases (not a refusal of the request) is answered with a reference, its
// cause going to the log.
class WebConnection : public net::ServedSocket {
    Q_OBJECT

public:
    struct Options {
        QString folder;  // the web folder
        HttpLimits limits = {};
        Limits time = {};
        FormBooker book = bookFromForm;
        // What the server logs, and the outcomes of the forms posted to it: the server's owner keeps
        // one of each for all its connections.
        std::shared_ptr<WebLog> log = std::make_shared<WebLog>();
        std::shared_ptr<BookingResults> results = std::make_shared<BookingResults>();
    };
    static constexpr qint64 kChunk = 65535;
    // An HTML page whose filled text is at most this long is held whole while it goes out.
    static constexpr qsizetype kHeldPage = 128 * 1024;

    explicit WebConnection(Options options, QObject* parent = nullptr);
    ~WebConnection() override;

protected:
    void late() override;

private:
    void dataAvailable();
    void answer(const HttpRequest& request);
    void answerPost(const HttpRequest& request);
    void answerFile(const HttpRequest& request);
    // The filled page's length (and the page itself, held, when it is small); false when the file
    // cannot be read to its end.
    bool measurePage();
    void sendProgress();
    // The next piece of the body: from the held page or the file; nothing at the end.
    platform::Result<QByteArray> nextPiece();
    // Ends an answer that cannot be finished.
    void cutShort(const QString& why);
    // Sends the answer (nothing when there is none; its head alone for HEAD) and closes once it
    // has gone out.
    void finish(const std::optional<QByteArray>& reply);
    // One request is taken: what else comes is not read.
    void requestTaken();

    Options options_;
    RequestFramer framer_;
    bool headOnly_ = false;
    bool headSent_ = false;           // of a file answer
    std::optional<FileChunks> file_;  // the file being sent
    QString filetype_;
    bool fills_ = false;              // placeholders are filled in each chunk
    PageValues fileValues_;           // the placeholders' values in a file's chunks
    std::optional<QByteArray> held_;  // the filled page, when it is held
    qsizetype heldSent_ = 0;
    qint64 length_ = 0;  // of the body, as its header says
    qint64 bodySent_ = 0;
    bool sending_ = false;
};

}  // namespace ambrel::sharing
