#include "net/AllowedPeers.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <optional>

namespace ambrel::net {

namespace {

// Four decimal parts of 0 to 255: the resolver's short forms ("10.1", "127.1") and octal or
// hexadecimal parts would each mean another address than the operator may think.
bool isDottedQuad(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) return false;
    for (int part = 1; part <= 4; ++part) {
        if (match.captured(part).toInt() > 255) return false;
    }
    return true;
}

// The IPv4 address of an IPv4-mapped address (::ffff:a.b.c.d, RFC 4291 2.5.5.2), or nothing.
// QHostAddress::toIPv4Address also converts "::", which would make "::/96" every IPv4 peer.
std::optional<quint32> mappedIPv4(const QHostAddress& address) {
    if (address.protocol() != QAbstractSocket::IPv6Protocol) return std::nullopt;
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    for (int i = 0; i < 10; ++i) {
        if (bytes[i] != 0) return std::nullopt;
    }
    if (bytes[10] != 0xff || bytes[11] != 0xff) return std::nullopt;
    return quint32(bytes[12]) << 24 | quint32(bytes[13]) << 16 | quint32(bytes[14]) << 8 | quint32(bytes[15]);
}

std::optional<AllowedPeers::Entry> network(const QString& entry) {
    const QStringList parts = entry.split(u'/');
    if (parts.size() > 2) return std::nullopt;
    const QString& text = parts[0];
    QHostAddress address;
    if (text.contains(u':')) {
        if (!address.setAddress(text) || address.protocol() != QAbstractSocket::IPv6Protocol) return std::nullopt;
    } else if (!isDottedQuad(text) || !address.setAddress(text)) {
        return std::nullopt;
    }
    const int bits = address.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128;
    int prefix = bits;
    if (parts.size() == 2) {
        static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
        if (!digits.match(parts[1]).hasMatch()) return std::nullopt;
        prefix = parts[1].toInt();
        if (prefix > bits) return std::nullopt;
    }
    // "::ffff:192.168.1.0/120" is the IPv4 network it names, as its peers are taken; a shorter
    // prefix reaches past the mapped addresses and stays an IPv6 network.
    if (const std::optional<quint32> v4 = mappedIPv4(address); v4 && prefix >= 96) {
        address = QHostAddress(*v4);
        prefix -= 96;
    }
    return AllowedPeers::Entry{
        .text = entry,
        .network = QHostAddress::parseSubnet(address.toString() + u'/' + QString::number(prefix)).first,
        .prefix = prefix};
}

}  // namespace

QHostAddress plainAddress(const QHostAddress& address) {
    const std::optional<quint32> v4 = mappedIPv4(address);
    return v4 ? QHostAddress(*v4) : address;
}

QHostAddress peerNetwork(const QHostAddress& address) {
    const QHostAddress plain = plainAddress(address);
    if (plain.protocol() != QAbstractSocket::IPv6Protocol) return plain;
    Q_IPV6ADDR bytes = plain.toIPv6Address();
    std::fill(std::begin(bytes.c) + 8, std::end(bytes.c), quint8(0));
    const QString link = plain.scopeId();
    if (!plain.isLinkLocal() || link.isEmpty()) return QHostAddress(bytes);
    // Every link has its own fe80::/64: the link tells their peers apart. Addresses compare without
    // their scope, so the link goes into the cleared part too.
    const quint64 mark = qHash(link, 0);
    for (int i = 0; i < 8; ++i) bytes.c[8 + i] = quint8(mark >> (8 * i));
    QHostAddress network(bytes);
    network.setScopeId(link);
    return network;
}

QString peerNetworkText(const QHostAddress& network) {
    if (network.protocol() != QAbstractSocket::IPv6Protocol) return network.toString();
    if (network.isLinkLocal() && !network.scopeId().isEmpty())
        return QStringLiteral("fe80::%%1/64").arg(network.scopeId());  // RFC 4007, 11.7
    return network.toString() + QStringLiteral("/64");
}

bool isThisMachine(const QHostAddress& peer) { return plainAddress(peer).isLoopback(); }

AllowedPeers AllowedPeers::parse(const QString& setting) {
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    AllowedPeers peers;
    for (const QString& entry : setting.split(separators, Qt::SkipEmptyParts)) {
        std::optional<Entry> found = network(entry);
        if (!found) {
            peers.entries_.clear();
            peers.unreadable_ = entry;
            return peers;
        }
        peers.entries_.append(std::move(*found));
    }
    return peers;
}

bool AllowedPeers::allows(const QHostAddress& peer) const {
    const QHostAddress plain = plainAddress(peer);
    if (plain.isLoopback()) return true;
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return plain.isInSubnet(entry.network, entry.prefix); });
}

QString AllowedPeers::Entry::allowedText() const {
    const QString range = network.toString() + u'/' + QString::number(prefix);
    return network.protocol() == QAbstractSocket::IPv4Protocol ? QStringLiteral("IPv4 ") + range
                                                               : QStringLiteral("IPv6 %1 only").arg(range);
}

}  // namespace ambrel::net
