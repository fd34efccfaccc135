// Which peers a setting of addresses and networks allows: this machine always, the entries listed
// in either protocol and in the forms a socket reports them, and nobody else once an entry cannot
// be read.
#include "net/AllowedPeers.h"

#include <gtest/gtest.h>

namespace ambrel::net {
namespace {

TEST(AllowedPeersTest, ThisMachineAndTheListedAddressesAndNetworksAreAllowed) {
    struct Row {
        const char* name;
        const char* setting;
        const char* peer;
        bool allowed;
    };
    const Row table[] = {
        {"blank: loopback", "", "127.0.0.1", true},
        {"blank: another loopback address", "", "127.0.0.2", true},
        {"blank: IPv6 loopback", "", "::1", true},
        {"blank: loopback as a dual-stack socket reports it", "", "::ffff:127.0.0.1", true},
        {"blank: a neighbour", "", "192.168.1.20", false},
        {"blank: this machine's own network address is not loopback", "", "192.0.2.2", false},
        {"blank: an IPv6 neighbour", "", "fd00::5", false},
        {"a single address", "192.168.1.20", "192.168.1.20", true},
        {"a single address only", "192.168.1.20", "192.168.1.21", false},
        {"the address as a dual-stack socket reports it", "192.168.1.20", "::ffff:192.168.1.20", true},
        {"a network", "192.168.1.0/24", "192.168.1.254", true},
        {"outside the network", "192.168.1.0/24", "192.168.2.1", false},
        {"a network written with a host part", "192.168.1.77/24", "192.168.1.3", true},
        {"an IPv4 network does not hold IPv6 peers", "0.0.0.0/0", "fd00::5", false},
        {"every IPv4 peer", "0.0.0.0/0", "203.0.113.9", true},
        {"an IPv6 network", "fd00::/8", "fd12:3456::1", true},
        {"outside the IPv6 network", "fd00::/8", "fe80::1", false},
        {"an IPv6 address", "2001:db8::7", "2001:db8::7", true},
        {"a mapped network is the IPv4 network", "::ffff:10.0.0.0/104", "10.9.8.7", true},
        {"a mapped network as a dual-stack socket reports its peers", "::ffff:10.0.0.0/104", "::ffff:10.9.8.7", true},
        {"outside the mapped network", "::ffff:10.0.0.0/104", "11.0.0.1", false},
        // Only ::ffff:0:0/96 names IPv4 addresses (RFC 4291 2.5.5.2): "::" is no IPv4 address.
        {"::/96 holds no IPv4 peer", "::/96", "203.0.113.9", false},
        {"::/96 holds no IPv4 peer of a dual-stack socket", "::/96", "::ffff:203.0.113.9", false},
        {"::/96 holds its own IPv6 peers", "::/96", "::203.0.113.9", true},
        {"::/100 holds no IPv4 peer", "::/100", "10.0.0.1", false},
        {"::/128 holds no IPv4 peer", "::/128", "203.0.113.9", false},
        {"::1 holds no IPv4 peer", "::1", "0.0.0.1", false},
        {"a prefix shorter than the mapped one stays IPv6", "::ffff:0:0/95", "203.0.113.9", false},
        {"several entries, commas and blanks", "10.0.0.1, 192.168.1.0/24  fd00::/8", "fd00::9", true},
        {"several entries, semicolons", "10.0.0.1;192.168.1.0/24", "10.0.0.1", true},
        {"several entries, none matching", "10.0.0.1, 192.168.1.0/24", "10.0.0.2", false},
        // A setting that cannot be read whole serves this machine only, even the entries it could read.
        {"damaged: the readable entry is not served", "192.168.1.0/24, nonsense", "192.168.1.5", false},
        {"damaged: loopback still is", "192.168.1.0/24, nonsense", "127.0.0.1", true},
        {"a short form", "10.1", "10.0.0.1", false},
        {"a host name", "printer.local", "192.168.1.5", false},
        {"a prefix too long", "192.168.1.0/33", "192.168.1.5", false},
        {"a prefix that is no number", "192.168.1.0/x", "192.168.1.5", false},
        {"two prefixes", "192.168.1.0/24/8", "192.168.1.5", false},
        {"a part above 255", "192.168.1.256", "192.168.1.5", false},
        {"an IPv6 prefix too long", "fd00::/129", "fd00::1", false},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const AllowedPeers peers = AllowedPeers::parse(QString::fromLatin1(row.setting));
        EXPECT_EQ(peers.allows(QHostAddress(QString::fromLatin1(row.peer))), row.allowed);
    }
}

// What the settings page shows beside each entry: the network it lets in, in the protocol it is.
TEST(AllowedPeersTest, EachEntryNamesTheNetworkItAllows) {
    struct Row {
        const char* entry;
        const char* allowed;
    };
    const Row table[] = {
        {"::/96", "IPv6 ::/96 only"},
        {"::/100", "IPv6 ::/100 only"},
        {"::/128", "IPv6 ::/128 only"},
        {"::1", "IPv6 ::1/128 only"},
        {"::ffff:0:0/95", "IPv6 ::fffe:0:0/95 only"},
        {"::ffff:10.0.0.0/104", "IPv4 10.0.0.0/8"},
        {"::ffff:0:0/96", "IPv4 0.0.0.0/0"},
        {"0.0.0.0/0", "IPv4 0.0.0.0/0"},
        {"192.168.1.77/24", "IPv4 192.168.1.0/24"},
        {"10.0.0.1", "IPv4 10.0.0.1/32"},
        {"fd00::5/8", "IPv6 fd00::/8 only"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.entry);
        const AllowedPeers peers = AllowedPeers::parse(QString::fromLatin1(row.entry));
        ASSERT_EQ(peers.entries().size(), 1);
        EXPECT_EQ(peers.entries().front().text, QString::fromLatin1(row.entry));
        EXPECT_EQ(peers.entries().front().allowedText(), QString::fromLatin1(row.allowed));
    }
}

TEST(AllowedPeersTest, AnUnreadableEntryIsNamedAndNothingButThisMachineIsListed) {
    struct Row {
        const char* setting;
        const char* unreadable;
        bool listsOthers;
    };
    const Row table[] = {
        {"", "", false},
        {" , ;", "", false},
        {"192.168.1.0/24", "", true},
        {"192.168.1.0/24, 10.0.0.300, x", "10.0.0.300", false},
        {"192.168.1.0/", "192.168.1.0/", false},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.setting);
        const AllowedPeers peers = AllowedPeers::parse(QString::fromLatin1(row.setting));
        EXPECT_EQ(peers.unreadable(), QString::fromLatin1(row.unreadable));
        EXPECT_EQ(peers.damaged(), *row.unreadable != '\0');
        EXPECT_EQ(peers.listsOthers(), row.listsOthers);
    }
}

// How the servers count peers: an IPv4 machine by its address however the socket reports it, an
// IPv6 machine by its /64, and a link-local one by its link's fe80::/64.
TEST(AllowedPeersTest, PeersAreCountedByTheirAddressOrNetwork) {
    struct Row {
        const char* name;
        const char* peer;
        const char* other;
        bool onePeer;
        const char* logged;  // the peer as the log names it
    };
    const Row table[] = {
        {"two IPv4 machines", "192.0.2.7", "192.0.2.8", false, "192.0.2.7"},
        // RFC 4291 2.5.5.2: the form a dual-stack socket reports an IPv4 peer in.
        {"an IPv4 machine over IPv6", "::ffff:192.0.2.7", "192.0.2.7", true, "192.0.2.7"},
        {"an IPv4-compatible address is IPv6", "::192.0.2.7", "192.0.2.7", false, "::/64"},
        {"neighbours of one /64", "2001:db8:1:2::1", "2001:db8:1:2:ffff::9", true, "2001:db8:1:2::/64"},
        {"neighbouring /64s", "2001:db8:1:2::1", "2001:db8:1:3::1", false, "2001:db8:1:2::/64"},
        // RFC 4007: each link has its own fe80::/64, told apart by the scope.
        {"two machines of one link", "fe80::1%eth0", "fe80::2:3%eth0", true, "fe80::%eth0/64"},
        {"one address on two links", "fe80::1%eth0", "fe80::1%eth1", false, "fe80::%eth0/64"},
        {"a link-local address without its link", "fe80::1", "fe80::2", true, "fe80::/64"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const QHostAddress peer = peerNetwork(QHostAddress(QString::fromLatin1(row.peer)));
        EXPECT_EQ(peer == peerNetwork(QHostAddress(QString::fromLatin1(row.other))), row.onePeer);
        EXPECT_EQ(peerNetworkText(peer), QString::fromLatin1(row.logged));
    }
}

}  // namespace
}  // namespace ambrel::net
