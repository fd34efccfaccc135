#include "support/DroppingRelay.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <tuple>

namespace ambrel::testing {

namespace {

// Every byte of the buffer to the socket; false when the socket is gone.
bool sendAll(int socket, const char* data, qsizetype length) {
    while (length > 0) {
        const ssize_t sent = ::send(socket, data, static_cast<size_t>(length), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        length -= sent;
    }
    return true;
}

// Reads exactly `length` bytes, waiting up to 20 s; false when the socket closed or nothing came.
bool readExactly(int socket, char* data, int length) {
    while (length > 0) {
        pollfd wait{.fd = socket, .events = POLLIN, .revents = 0};
        if (::poll(&wait, 1, 20000) <= 0) return false;
        const ssize_t got = ::recv(socket, data, static_cast<size_t>(length), 0);
        if (got <= 0) return false;
        data += got;
        length -= static_cast<int>(got);
    }
    return true;
}

// A packet's payload length: three bytes, least significant first (MySQL client/server protocol).
int payloadLength(const char* header) {
    const auto byte = [header](int n) { return static_cast<int>(static_cast<unsigned char>(header[n])); };
    return byte(0) | (byte(1) << 8) | (byte(2) << 16);
}

}  // namespace

DroppingRelay::DroppingRelay(const QString& serverHost, int serverPort)
    : serverHost_(serverHost), serverPort_(serverPort) {
    // Never inherited by a child process: a copy there would keep a dropped connection open.
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0) {
        return;
    }
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { accept(); });
}

DroppingRelay::~DroppingRelay() {
    stopping_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    std::lock_guard lock(relaysMutex_);
    for (std::thread& relay : relays_) relay.join();
    if (listener_ >= 0) ::close(listener_);
}

void DroppingRelay::dropAtCommit(int nth, Drop drop, bool serverAway) {
    std::lock_guard lock(armed_);
    commitsLeft_ = nth;
    dropsAfter_ = 0;
    drop_ = drop;
    awayAfterDrop_ = serverAway;
    holding_ = false;
    dropped_ = false;
}

void DroppingRelay::holdAtCommit(int nth, Drop drop) {
    dropAtCommit(nth, drop);
    std::lock_guard lock(armed_);
    holding_ = true;
}

void DroppingRelay::dropEachCommit(int count, Drop drop) {
    dropAtCommit(1, drop);
    std::lock_guard lock(armed_);
    dropsAfter_ = count - 1;
}

void DroppingRelay::dropConnections() {
    ++generation_;
    std::lock_guard lock(relaysMutex_);
    for (std::thread& relay : relays_) relay.join();
    relays_.clear();
}

void DroppingRelay::accept() {
    while (!stopping_) {
        pollfd wait{.fd = listener_, .events = POLLIN, .revents = 0};
        if (::poll(&wait, 1, 100) <= 0) continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        if (refusing_) {
            ::close(client);
            continue;
        }
        std::lock_guard lock(relaysMutex_);
        relays_.emplace_back([this, client] { relay(client); });
    }
}

std::optional<std::pair<DroppingRelay::Drop, bool>> DroppingRelay::dropsHere(const char* payload, int length) {
    // COM_QUERY (3) whose text is COMMIT.
    if (length < 1 || payload[0] != 3) return std::nullopt;
    if (QByteArray(payload + 1, length - 1).trimmed().toUpper() != "COMMIT") return std::nullopt;
    std::lock_guard lock(armed_);
    if (commitsLeft_ <= 0 || --commitsLeft_ > 0) return std::nullopt;
    if (dropsAfter_ > 0) {
        --dropsAfter_;
        commitsLeft_ = 1;
    }
    if (awayAfterDrop_) refusing_ = true;
    return std::pair(drop_, holding_);
}

void DroppingRelay::relay(int client) {
    int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(serverPort_));
    ::inet_pton(AF_INET, serverHost_.toLatin1().constData(), &address.sin_addr);
    if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(server);
        ::close(client);
        return;
    }
    // Each packet goes on at once, as it would without the relay: held back for the peer's
    // acknowledgement, a run of small statements waits at every one.
    for (const int end : {client, server}) {
        const int on = 1;
        std::ignore = ::setsockopt(end, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    QByteArray fromClient;
    char buffer[65536];
    bool open = true;
    const int born = generation_;
    while (open && !stopping_ && generation_ == born) {
        pollfd ends[2] = {{.fd = client, .events = POLLIN, .revents = 0},
                          {.fd = server, .events = POLLIN, .revents = 0}};
        if (::poll(ends, 2, 100) <= 0) continue;
        if ((ends[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t got = ::recv(server, buffer, sizeof buffer, 0);
            open = got > 0 && sendAll(client, buffer, got);
        }
        if (!open || (ends[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        fromClient.append(buffer, got);
        // Whole packets go on one at a time, so that a commit is seen before it is sent.
        while (open && fromClient.size() >= 4) {
            const int length = payloadLength(fromClient.constData());
            if (fromClient.size() < 4 + length) break;
            if (const std::optional<std::pair<Drop, bool>> drop = dropsHere(fromClient.constData() + 4, length)) {
                if (drop->first == Drop::AfterApplied && sendAll(server, fromClient.constData(), 4 + length)) {
                    // The server's answer, read and never passed on.
                    char header[4];
                    if (readExactly(server, header, 4)) {
                        QByteArray answer(payloadLength(header), Qt::Uninitialized);
                        std::ignore = readExactly(server, answer.data(), static_cast<int>(answer.size()));
                    }
                }
                if (drop->second) {
                    // The server's side ends (what it did not commit is rolled back); the program's
                    // waits on, unanswered, until it closes.
                    ::close(server);
                    server = -1;
                    dropped_ = true;
                    while (!stopping_ && generation_ == born) {
                        pollfd wait{.fd = client, .events = POLLIN, .revents = 0};
                        if (::poll(&wait, 1, 100) > 0 && ::recv(client, buffer, sizeof buffer, 0) <= 0) break;
                    }
                }
                dropped_ = true;
                open = false;
                break;
            }
            open = sendAll(server, fromClient.constData(), 4 + length);
            fromClient.remove(0, 4 + length);
        }
    }
    if (server >= 0) ::close(server);
    ::close(client);
}

}  // namespace ambrel::testing
