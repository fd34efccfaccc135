#include "sharing/WebConnection.h"

#include "platform/Application.h"
#include "sharing/WebBookings.h"
#include "sharing/WebFolder.h"
#include "sharing/WebPages.h"

namespace ambrel::sharing {

WebConnection::WebConnection(Options options, QObject* parent) : QTcpSocket(parent), options_(std::move(options)) {
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(options_.idleMilliseconds);
    connect(&idleTimer_, &QTimer::timeout, this, &WebConnection::idle);
    connect(this, &QTcpSocket::readyRead, this, &WebConnection::dataAvailable);
    connect(this, &QTcpSocket::bytesWritten, this, &WebConnection::sendProgress);
    // The timer starts with the connection, so that a client that never sends is let go too.
    connect(this, &QTcpSocket::connected, &idleTimer_, qOverload<>(&QTimer::start));
    idleTimer_.start();
    // Bytes that keep coming slowly restart the idle timer but not this one.
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &WebConnection::idle);
    deadline_.start(options_.requestMilliseconds);
}

WebConnection::~WebConnection() = default;

void WebConnection::dataAvailable() {
    if (answered_) {
        // One request per connection: what follows the first is not read.
        readAll();
        return;
    }
    idleTimer_.start();
    buffer_ += readAll();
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
    // A quit asked for meanwhile ends the program; any other failure is answered with its cause, kept
    // in the log too, never a box on the host's screen.
    platform::runHandler([&] {
        try {
            if (request.isPost()) {
                answerPost(request);
            } else {
                answerFile(request);
            }
        } catch (...) {
            const QString cause = platform::currentFailure();
            platform::logFailure(u"Web booking server", cause);
            stream_.reset();
            finish(failureAnswer(cause));
        }
    });
}

void WebConnection::answerPost(const HttpRequest& request) {
    const BookingForm form = parseBookingForm(request.body);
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
    if (found.file) {
        stream_ = std::make_unique<QFile>(found.file->filePath());
        if (!stream_->open(QIODevice::ReadOnly)) stream_.reset();
    }
    if (!stream_) {
        finish(fileNotFoundAnswer());
        return;
    }
    write(responseHeader(200, QString(), found.file->fileName()));
    sendProgress();
}

void WebConnection::sendProgress() {
    idleTimer_.start();
    if (!stream_) return;
    while (!stream_->atEnd() && bytesToWrite() < kChunk) {
        QByteArray chunk = stream_->read(kChunk);
        if (chunk.isEmpty()) break;
        // Each chunk by itself, so that a page is never held whole.
        if (filetype_.endsWith(u".html", Qt::CaseInsensitive)) chunk = fillPlaceholders(chunk, options_.folder, {});
        write(chunk);
    }
    if (stream_->atEnd() || stream_->error() != QFileDevice::NoError) {
        stream_.reset();
        finish(std::nullopt);
    }
}

void WebConnection::finish(const std::optional<QByteArray>& reply) {
    if (reply) write(*reply);
    // Sends what is still waiting, then closes.
    disconnectFromHost();
}

void WebConnection::requestTaken() {
    answered_ = true;
    deadline_.stop();
    buffer_.clear();
}

void WebConnection::idle() {
    if (state() == QAbstractSocket::UnconnectedState) return;
    stream_.reset();
    if (state() == QAbstractSocket::ConnectedState && !answered_ && !buffer_.isEmpty()) {
        requestTaken();
        finish(errorAnswer(options_.folder));
        // The error page too must go out within the next idle period.
        idleTimer_.start();
        return;
    }
    // Silent, or not reading what it is sent.
    abort();
}

}  // namespace ambrel::sharing
