#pragma once

#include <QtGlobal>

// Sockets of accepted clients that cannot be made: while a port is named here, the system's
// getsockname() (which Qt asks when it takes a descriptor into a socket) fails for the sockets
// whose own port it is, as it might on a system short of everything.
namespace ambrel::net::test {

class FailingSockets {
public:
    explicit FailingSockets(quint16 port);
    ~FailingSockets();
    FailingSockets(const FailingSockets&) = delete;
    FailingSockets& operator=(const FailingSockets&) = delete;
};

}  // namespace ambrel::net::test
