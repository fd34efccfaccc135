// Loaded into the load generator (LD_PRELOAD): every IPv4 connection to a loopback address leaves
// from the next of AMBREL_SPREAD_ADDRESSES addresses 127.0.0.2, 127.0.0.3, ..., so that its clients
// reach a server as that many peers, as a crowd on the network would.
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdlib>

extern "C" int connect(int socket, const sockaddr* address, socklen_t length) {
    using Connect = int (*)(int, const sockaddr*, socklen_t);
    static const auto next = reinterpret_cast<Connect>(dlsym(RTLD_NEXT, "connect"));
    static std::atomic<unsigned> turn = 0;
    static const unsigned count = [] {
        const char* spread = std::getenv("AMBREL_SPREAD_ADDRESSES");
        return spread != nullptr ? static_cast<unsigned>(std::atoi(spread)) : 0U;
    }();
    if (count > 0 && address != nullptr && address->sa_family == AF_INET && length >= sizeof(sockaddr_in)) {
        const auto* to = reinterpret_cast<const sockaddr_in*>(address);
        if (ntohl(to->sin_addr.s_addr) >> 24 == 127) {
            sockaddr_in from{};
            from.sin_family = AF_INET;
            from.sin_addr.s_addr = htonl(0x7f000002U + turn.fetch_add(1) % count);
            bind(socket, reinterpret_cast<const sockaddr*>(&from), sizeof from);
        }
    }
    return next(socket, address, length);
}
