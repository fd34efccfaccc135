#pragma once

#include <QtGlobal>

// Sockets of accepted clients that the system fails, while a port is named here, for the sockets
// whose own port it is: getsockname() (which Qt asks when it takes a descriptor into a socket)
// fails, as it might on a system short of everything; or setsockopt() refuses to bound what waits
// unsent (TCP_NOTSENT_LOWAT), as a system without it does.
namespace ambrel::net::test {

class FailingSockets {
public:
    enum class Failing { Name, UnsentBound };
    explicit FailingSockets(quint16 port, Failing failing = Failing::Name);
    ~FailingSockets();
    FailingSockets(const FailingSockets&) = delete;
    FailingSockets& operator=(const FailingSockets&) = delete;
};

}  // namespace ambrel::net::test
