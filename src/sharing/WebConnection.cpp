#include "sharing/WebConnection.h"

#include "mainmod/DueBackDate.h"
#include "platform/Application.h"
#include "platform/Text.h"
#include "sharing/WebBookings.h"
#include "sharing/WebFolder.h"
#include "sharing/WebPages.h"

namespace ambrel::sharing {

WebConnection::WebConnection(Options options, QObject* parent)
    : ServedSocket(options.time, parent), options_(std::move(options)) {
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
    // As many bytes as came: readAll() would take a buffer of kilobytes for each trickled byte.
    buffer_ += read(bytesAvailable());
    const Framed framed = frameRequest(buffer_, options_.limits);
    switch (framed.state) {
        case Framing::Incomplete:
            return;
        case Framing::TooLarge:
        case Framing::Malformed:
            requestTaken();
            finish(errorAnswer(options_.folder));
            return;
        case Framing::Complete:
            requestTaken();
            answer(framed.request);
            return;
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
            const QString reference = failureReference();
            platform::logFailure(u"Web booking server", QStringLiteral("reference %1: %2").arg(reference, cause));
            stream_.reset();
            finish(failureAnswer(request.isPost(), reference));
        });
}

void WebConnection::answerPost(const HttpRequest& request) {
    const BookingForm form = withDefaultDueBack(parseBookingForm(request.body));
    const std::optional<QString> message = options_.book(form);
    if (!message) {
        finish(errorAnswer(options_.folder));
        return;
    }
    const QString page = form.page.isEmpty() ? refererPage(request) : form.page;
    finish(bookingPageAnswer(
        options_.folder, page,
        {.itemid = form.itemid, .userid = form.userid, .dueback = form.dueback, .message = *message}));
}

void WebConnection::answerFile(const HttpRequest& request) {
    const std::optional<QByteArray> path = requestPath(request.requestLine);
    const FileForPath found = path ? fileForPath(options_.folder, *path) : FileForPath{};
    filetype_ = found.filetype;
    // The book-out page offers the desk's default due-back date.
    if (platform::sameText(filetype_, u"Bookout.html")) fileValues_.dueback = mainmod::defaultDueBackText();
    if (found.file) {
        stream_ = std::make_unique<QFile>(found.file->filePath());
        if (!stream_->open(QIODevice::ReadOnly)) stream_.reset();
    }
    if (!stream_) {
        finish(fileNotFoundAnswer());
        return;
    }
    send(responseHeader(200, QString(), found.file->fileName()));
    sendProgress();
}

void WebConnection::sendProgress() {
    // Sending reports progress from inside itself; the outer call goes on.
    if (!stream_ || sending_) return;
    sending_ = true;
    while (!stream_->atEnd() && bytesToWrite() < kChunk && isWritable()) {
        QByteArray chunk = stream_->read(kChunk);
        if (chunk.isEmpty()) break;
        // Each chunk by itself, so that a page is never held whole.
        if (filetype_.endsWith(u".html", Qt::CaseInsensitive))
            chunk = fillPlaceholders(chunk, options_.folder, fileValues_);
        send(chunk);
    }
    sending_ = false;
    if (stream_->atEnd() || stream_->error() != QFileDevice::NoError || !isWritable()) {
        stream_.reset();
        finish(std::nullopt);
    }
}

void WebConnection::finish(const std::optional<QByteArray>& reply) {
    if (reply) send(*reply);
    ServedSocket::finish();
}

void WebConnection::requestTaken() {
    requestRead();
    buffer_.clear();
}

void WebConnection::late() {
    if (state() == QAbstractSocket::ConnectedState && !requestWasRead() && !buffer_.isEmpty()) {
        // What came of the request is answered with the error page, which has the answer's time to
        // go out.
        requestTaken();
        finish(errorAnswer(options_.folder));
        return;
    }
    stream_.reset();
    // Silent, or not reading what it is sent.
    ServedSocket::late();
}

}  // namespace ambrel::sharing
