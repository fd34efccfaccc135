#pragma once

#include <QString>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace ambrel::testing {

// A TCP relay between the program and the MariaDB server of the tests that drops a connection at a
// commit, as a server stopped at that moment or a network that fails does: after the server has
// applied the commit and before its answer reaches the program, or before the commit reaches the
// server. It reads the program's packets of the MySQL protocol to find the commits; everything else
// passes both ways as it is.
class DroppingRelay {
public:
    enum class Drop {
        AfterApplied,  // the commit reaches the server, its answer never reaches the program
        BeforeSent,    // the commit never reaches the server
    };

    DroppingRelay(const QString& serverHost, int serverPort);
    ~DroppingRelay();
    DroppingRelay(const DroppingRelay&) = delete;
    DroppingRelay& operator=(const DroppingRelay&) = delete;

    // The loopback port the program connects to; 0 when the relay could not listen.
    int port() const { return port_; }
    // The n-th commit from now on (1: the next one) on any connection is dropped so; with
    // `serverAway`, new connections are refused from then on, as by a server that is not back yet.
    void dropAtCommit(int nth, Drop drop, bool serverAway = false);
    // Each of the next `count` commits on any connection is dropped so.
    void dropEachCommit(int count, Drop drop);
    // The n-th commit from now on is dropped so, but the program's connection is held open without
    // an answer until the program closes it, as by a desk that is killed while it waits.
    void holdAtCommit(int nth, Drop drop);
    // New connections are closed at once, as by a server that is not back yet.
    void refuseConnections(bool refuse) { refusing_ = refuse; }
    // Every connection open now is closed, as by a server that stopped and came back; it returns
    // once they are.
    void dropConnections();
    // Whether a commit was dropped since dropAtCommit().
    bool dropped() const { return dropped_; }

private:
    void accept();
    void relay(int client);
    // How the packet is dropped when it is the armed commit (and whether its connection is then held
    // open); nothing otherwise.
    std::optional<std::pair<Drop, bool>> dropsHere(const char* payload, int length);

    QString serverHost_;
    int serverPort_ = 0;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> refusing_{false};
    std::atomic<bool> dropped_{false};
    std::atomic<int> generation_{0};
    std::mutex armed_;
    int commitsLeft_ = 0;
    int dropsAfter_ = 0;  // commits dropped after the one commitsLeft_ counts down to
    Drop drop_ = Drop::AfterApplied;
    bool awayAfterDrop_ = false;
    bool holding_ = false;
    std::thread acceptor_;
    std::mutex relaysMutex_;
    std::vector<std::thread> relays_;
};

}  // namespace ambrel::testing
