/*
 * Replaces getsockname() and setsockopt() throughout the test program and makes them fail for
 * sockets whose own port a FailingSockets object has set. What it does not fail goes to the C
 * library's function, found through dlsym(). The object and the two functions share only a pair of
 * process-wide atomics, so a second object would overwrite the first one's port.
 */
#include "FailingSockets.h"

#include <dlfcn.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>

namespace {

using ambrel::net::test::FailingSockets;

// While this is 0 nothing fails, so it is the switch as well as the port.
std::atomic<int> gFailingPort{0};
std::atomic<FailingSockets::Failing> gFailing{FailingSockets::Failing::Name};

using GetSockName = int (*)(int, sockaddr*, socklen_t*);

GetSockName realGetSockName() {
    // RTLD_NEXT looks past this program's own definition; a plain call by name would come back to
    // the replacement and recurse without end.
    static const auto real = reinterpret_cast<GetSockName>(dlsym(RTLD_NEXT, "getsockname"));
    return real;
}

// Whether the socket's own port is the one named, with what fails.
bool failing(const sockaddr* address, FailingSockets::Failing what) {
    const int port = gFailingPort.load();
    if (port == 0 || gFailing.load() != what || address == nullptr) return false;
    if (address->sa_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(address)->sin_port) == port;
    if (address->sa_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(address)->sin6_port) == port;
    return false;
}

}  // namespace

// Stand in for the C library's own, which the test program's copies come before for Qt too.
extern "C" int getsockname(int socket, sockaddr* address, socklen_t* length) {
    const int result = realGetSockName()(socket, address, length);
    // The real call has to come first, since the port is read from the address it fills in.
    if (result != 0 || !failing(address, FailingSockets::Failing::Name)) return result;
    errno = EBADF;
    return -1;
}

extern "C" int setsockopt(int socket, int level, int name, const void* value, socklen_t length) {
    using Real = int (*)(int, int, int, const void*, socklen_t);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "setsockopt"));
    if (level == IPPROTO_TCP && name == TCP_NOTSENT_LOWAT) {
        sockaddr_storage own{};
        socklen_t ownLength = sizeof own;
        // setsockopt() is given no address, so the socket's own port is asked for here.
        if (realGetSockName()(socket, reinterpret_cast<sockaddr*>(&own), &ownLength) == 0 &&
            failing(reinterpret_cast<const sockaddr*>(&own), FailingSockets::Failing::UnsentBound)) {
            errno = ENOPROTOOPT;
            return -1;
        }
    }
    return real(socket, level, name, value, length);
}

namespace ambrel::net::test {

FailingSockets::FailingSockets(quint16 port, Failing failing) {
    // Set before the port, so that a call which sees the new port also sees what is to fail.
    gFailing = failing;
    gFailingPort = port;
}

FailingSockets::~FailingSockets() { gFailingPort = 0; }

}  // namespace ambrel::net::test
