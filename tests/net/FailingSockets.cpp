#include "FailingSockets.h"

#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<int> gFailingPort{0};

}  // namespace

// Stands in for the C library's own, which the test program's copy comes before for Qt too.
extern "C" int getsockname(int socket, sockaddr* address, socklen_t* length) {
    using Real = int (*)(int, sockaddr*, socklen_t*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getsockname"));
    const int result = real(socket, address, length);
    const int failing = gFailingPort.load();
    if (result != 0 || failing == 0 || address == nullptr) return result;
    quint16 port = 0;
    if (address->sa_family == AF_INET) port = ntohs(reinterpret_cast<const sockaddr_in*>(address)->sin_port);
    if (address->sa_family == AF_INET6) port = ntohs(reinterpret_cast<const sockaddr_in6*>(address)->sin6_port);
    if (port != failing) return result;
    errno = EBADF;
    return -1;
}

namespace ambrel::net::test {

FailingSockets::FailingSockets(quint16 port) { gFailingPort = port; }

FailingSockets::~FailingSockets() { gFailingPort = 0; }

}  // namespace ambrel::net::test
