#include "sharing/WebConnection.h"

#include "mainmod/DueBackDate.h"
#include "platform/Application.h"
#include "platform/Text.h"
#include "sharing/WebBookings.h"
#include "sharing/WebFolder.h"
#include "sharing/WebPages.h"

namespace ambrel::sharing {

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
        case Framing::TooLarge:
        case Framing::Malformed:
            requestTaken();
            finish(errorAnswer(options_.folder));
            return;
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
            if (request.isPost()) {
                answerPost(request);
            } else {
                answerFile(request);
            }
        },
        [&](const QString& cause) {
            file_.reset();
            finish(failureAnswer(request.isPost(), cause));
        });
}

void WebConnection::answerPost(const HttpRequest& request) {
    const BookingForm form = withDefaultDueBack(parseBookingForm(request.body));
    const std::optional<FormBooking> booked = options_.book(form);
    if (!booked) {
        finish(errorAnswer(options_.folder));
        return;
    }
    if (!*booked) {
        finish(failureAnswer(true, booked->reason()));
        return;
    }
    const QString page = form.page.isEmpty() ? refererPage(request) : form.page;
    finish(bookingPageAnswer(
        options_.folder, page,
        {.itemid = form.itemid, .userid = form.userid, .dueback = form.dueback, .message = booked->value()}));
}

void WebConnection::answerFile(const HttpRequest& request) {
    const std::optional<QByteArray> path = requestPath(request.requestLine);
    const FileForPath found = path ? fileForPath(options_.folder, *path) : FileForPath{};
    filetype_ = found.filetype;
    // The book-out page offers the desk's default due-back date.
    if (platform::sameText(filetype_, u"Bookout.html")) fileValues_.dueback = mainmod::defaultDueBackText();
    if (!found.file) {
        finish(found.unreadable.isEmpty() ? fileNotFoundAnswer() : unavailableAnswer(filetype_, found.unreadable));
        return;
    }
    file_.emplace();
    const platform::Status opened = file_->open(found.file->filePath());
    if (!opened) {
        file_.reset();
        finish(opened.code() == platform::Code::NotFound ? fileNotFoundAnswer()
                                                         : unavailableAnswer(filetype_, opened.reason()));
        return;
    }
    send(responseHeader(200, QString(), found.file->fileName()));
    sendProgress();
}

void WebConnection::sendProgress() {
    // Sending reports progress from inside itself; the outer call goes on.
    if (!file_ || sending_) return;
    sending_ = true;
    while (!file_->atEnd() && bytesToWrite() < kChunk && isWritable()) {
        platform::Result<QByteArray> chunk = file_->next(kChunk);
        if (!chunk) {
            // The header has gone: the answer can only end short.
            logUnsent(filetype_, chunk.reason());
            file_.reset();
            sending_ = false;
            abort();
            return;
        }
        // Each chunk by itself, so that a page is never held whole.
        if (filetype_.endsWith(u".html", Qt::CaseInsensitive))
            *chunk = fillPlaceholders(*chunk, options_.folder, fileValues_);
        send(*chunk);
    }
    // Nothing held while the client takes what has gone.
    file_->release();
    sending_ = false;
    if (file_->atEnd() || !isWritable()) {
        file_.reset();
        finish(std::nullopt);
    }
}

void WebConnection::finish(const std::optional<QByteArray>& reply) {
    if (reply) send(*reply);
    ServedSocket::finish();
}

void WebConnection::requestTaken() {
    requestRead();
    // Its bytes are done with; the answer may take a while.
    framer_ = RequestFramer(options_.limits);
}

void WebConnection::late() {
    if (state() == QAbstractSocket::ConnectedState && !requestWasRead() && framer_.size() > 0) {
        // What came of the request is answered with the error page, which has the answer's time to
        // go out.
        requestTaken();
        finish(errorAnswer(options_.folder));
        return;
    }
    file_.reset();
    // Silent, or not reading what it is sent.
    ServedSocket::late();
}

}  // namespace ambrel::sharing
