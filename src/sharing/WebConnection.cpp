#include "sharing/WebConnection.h"

#include "mainmod/DueBackDate.h"
#include "platform/Application.h"
#include "platform/Text.h"
#include "sharing/WebFolder.h"

#include <algorithm>

namespace ambrel::sharing {

namespace {

// Methods of RFC 9110, 9 and RFC 5789 that this server knows and does not allow: answered 405.
bool isKnownMethod(const HttpRequest& request) {
    for (const QByteArrayView method : {"PUT", "DELETE", "CONNECT", "OPTIONS", "TRACE", "PATCH"}) {
        if (request.is(method)) return true;
    }
    return false;
}

}  // namespace

WebConnection::WebConnection(Options options, QObject* parent)
    : ServedSocket(options.time, parent), options_(std::move(options)), framer_(options_.limits) {
    connect(this, &QTcpSocket::readyRead, this, &WebConnection::dataAvailable);
    connect(this, &QTcpSocket::bytesWritten, this, &WebConnection::sendProgress);
}

WebConnection::~WebConnection() = default;

void WebConnection::dataAvailable() {
    if (requestWasRead()) {
        // One request per connection: what follows the first is not read.
        skip(bytesAvailable());
        return;
    }
    switch (framer_.add(take())) {
        case Framing::Incomplete:
            return;
        case Framing::Refused: {
            const int status = framer_.framed().status;
            requestTaken();
            finish(statusAnswer(status));
            return;
        }
        case Framing::Complete: {
            const HttpRequest request = framer_.framed().request;
            requestTaken();
            answer(request);
            return;
        }
    }
}

void WebConnection::answer(const HttpRequest& request) {
    // A quit asked for meanwhile ends the program; any other failure is answered without its cause,
    // which goes to the log under the reference that the answer gives, never a box on the host's
    // screen.
    handle(
        [&] {
            // RFC 9112, 2.3: this server speaks HTTP/1.x.
            if (request.version.at(5) != '1') {
                finish(statusAnswer(505));
            } else if (request.is("GET") || request.is("HEAD")) {
                headOnly_ = request.is("HEAD");
                answerFile(request);
            } else if (request.is("POST")) {
                answerPost(request);
            } else {
                finish(statusAnswer(isKnownMethod(request) ? 405 : 501));
            }
        },
        [&](const QString& cause) {
            file_.reset();
            held_.reset();
            // Once its head has gone, an answer can only end short.
            if (headSent_) {
                cutShort(cause);
                return;
            }
            finish(options_.log->loggedFailureAnswer(request.is("POST"), cause));
        });
}

void WebConnection::answerPost(const HttpRequest& request) {
    if (!requestPath(request.target)) {
        finish(statusAnswer(400));
        return;
    }
    const BookingForm form = parseBookingForm(request.body);
    const QString page = form.page.isEmpty() ? refererPage(request) : form.page;
    const PostedForm posted = bookPostedForm(options_.folder, form, page, options_.book, *options_.log);
    if (!posted.page) {
        finish(posted.otherwise);
        return;
    }
    // The outcome is shown by a page of its own, so that reloading it books nothing again.
    finish(redirectAnswer(options_.results->keep(posted.page->name, posted.values), posted.values.message,
                          request.version.at(7) == '0'));
}

void WebConnection::answerFile(const HttpRequest& request) {
    const std::optional<QByteArray> path = requestPath(request.target);
    if (!path) {
        finish(statusAnswer(400));
        return;
    }
    const FileForPath found = fileForPath(options_.folder, *path);
    filetype_ = found.filetype;
    fills_ = filetype_.endsWith(u".html", Qt::CaseInsensitive);
    // The book-out page offers the desk's default due-back date.
    if (platform::sameText(filetype_, u"Bookout.html")) fileValues_.dueback = mainmod::defaultDueBackText();
    // The page that shows what a posted form came to (a head alone is as long, and shows nothing).
    if (const std::optional<QByteArray> mark = queryValue(request.target, BookingResults::kQueryName)) {
        if (std::optional<PageValues> outcome = options_.results->show(*path, *mark, !headOnly_)) {
            fileValues_ = std::move(*outcome);
        } else {
            fileValues_.message = BookingResults::forgotten();
        }
    }
    if (!found.file) {
        finish(found.unreadable.isEmpty() ? fileNotFoundAnswer()
                                          : options_.log->loggedUnavailableAnswer(filetype_, found.unreadable));
        return;
    }
    file_.emplace();
    const platform::Status opened = file_->open(found.file->filePath());
    if (!opened) {
        file_.reset();
        finish(opened.code() == platform::Code::NotFound
                   ? fileNotFoundAnswer()
                   : options_.log->loggedUnavailableAnswer(filetype_, opened.reason()));
        return;
    }
    length_ = file_->size();
    if (fills_ && !measurePage()) return;
    const QByteArray header = responseHeader(200, QString(), found.file->fileName(), length_);
    headSent_ = true;
    if (headOnly_) {
        file_.reset();
        held_.reset();
        send(header);
        ServedSocket::finish();
        return;
    }
    // Sending reports progress from inside itself: the body follows once the head has gone.
    sending_ = true;
    send(header);
    sending_ = false;
    sendProgress();
}

bool WebConnection::measurePage() {
    // Its placeholders change its length: the header can say it only once the page is filled.
    QByteArray held;
    bool holding = true;
    qint64 length = 0;
    while (!file_->atEnd()) {
        const platform::Result<QByteArray> chunk = file_->next(kChunk);
        if (!chunk) {
            file_.reset();
            finish(options_.log->loggedUnavailableAnswer(filetype_, chunk.reason()));
            return false;
        }
        // Each chunk by itself, so that a page is never held whole unless it is small.
        const QByteArray piece = fillPlaceholders(*chunk, options_.folder, fileValues_);
        length += piece.size();
        holding = holding && held.size() + piece.size() <= kHeldPage;
        if (holding) {
            held += piece;
        } else {
            held.clear();
        }
    }
    file_->release();
    length_ = length;
    if (holding) {
        held_ = std::move(held);
        file_.reset();
    } else {
        file_->rewind();
    }
    return true;
}

platform::Result<QByteArray> WebConnection::nextPiece() {
    if (held_) {
        const QByteArray piece = held_->mid(heldSent_, kChunk);
        heldSent_ += piece.size();
        return piece;
    }
    if (!file_ || file_->atEnd()) return QByteArray();
    platform::Result<QByteArray> chunk = file_->next(kChunk);
    if (chunk && fills_) *chunk = fillPlaceholders(*chunk, options_.folder, fileValues_);
    return chunk;
}

void WebConnection::sendProgress() {
    // Sending reports progress from inside itself; the outer call goes on.
    if ((!file_ && !held_) || sending_) return;
    sending_ = true;
    while (bytesToWrite() < kChunk && isWritable()) {
        platform::Result<QByteArray> piece = nextPiece();
        if (!piece) {
            sending_ = false;
            cutShort(piece.reason());
            return;
        }
        if (piece->isEmpty()) break;
        if (bodySent_ + piece->size() > length_) {
            sending_ = false;
            cutShort(QStringLiteral("it came out longer than its length (its menu changed meanwhile)"));
            return;
        }
        bodySent_ += piece->size();
        send(*piece);
    }
    // Nothing held while the client takes what has gone.
    if (file_) file_->release();
    sending_ = false;
    const bool exhausted = held_ ? heldSent_ >= held_->size() : !file_ || file_->atEnd();
    if (!exhausted && isWritable()) return;
    if (exhausted && bodySent_ != length_ && isWritable()) {
        cutShort(QStringLiteral("it came out shorter than its length (its menu changed meanwhile)"));
        return;
    }
    // Whole, or the client has gone.
    file_.reset();
    held_.reset();
    ServedSocket::finish();
}

void WebConnection::cutShort(const QString& why) {
    // The header has gone: the client is told by the reset and the length it did not reach.
    options_.log->logUnsent(filetype_, why);
    file_.reset();
    held_.reset();
    cut();
}

void WebConnection::finish(const std::optional<QByteArray>& reply) {
    // The answers it shares with the port-80 pages (the error page) say so here.
    if (reply) send(closingAnswer(headOnly_ ? headOf(*reply) : *reply));
    ServedSocket::finish();
}

void WebConnection::requestTaken() {
    requestRead();
    // Its bytes are done with; the answer may take a while.
    framer_ = RequestFramer(options_.limits);
}

void WebConnection::late() {
    if (state() == QAbstractSocket::ConnectedState && !requestWasRead() && framer_.size() > 0) {
        // What came of the request is answered that it is late (RFC 9110, 15.5.9), with the
        // answer's time to go out.
        requestTaken();
        finish(statusAnswer(408));
        return;
    }
    file_.reset();
    // Silent, or not reading what it is sent.
    ServedSocket::late();
}

}  // namespace ambrel::sharing
