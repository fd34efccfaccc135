#include "net/AllowedPeers.h"

#include <QRegularExpression>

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

std::optional<std::pair<QHostAddress, int>> network(const QString& entry) {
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
    // "::ffff:192.168.1.0/120" is the IPv4 network it names, as its peers are taken.
    const QHostAddress plain = plainAddress(address);
    if (plain.protocol() == QAbstractSocket::IPv4Protocol && bits == 128 && prefix >= 96) {
        return std::pair{plain, prefix - 96};
    }
    return std::pair{address, prefix};
}

}  // namespace

QHostAddress plainAddress(const QHostAddress& address) {
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped && address.protocol() == QAbstractSocket::IPv6Protocol) return QHostAddress(v4);
    return address;
}

bool isThisMachine(const QHostAddress& peer) { return plainAddress(peer).isLoopback(); }

AllowedPeers AllowedPeers::parse(const QString& setting) {
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    AllowedPeers peers;
    for (const QString& entry : setting.split(separators, Qt::SkipEmptyParts)) {
        const std::optional<std::pair<QHostAddress, int>> found = network(entry);
        if (!found) {
            peers.networks_.clear();
            peers.unreadable_ = entry;
            return peers;
        }
        peers.networks_.push_back(*found);
    }
    return peers;
}

bool AllowedPeers::allows(const QHostAddress& peer) const {
    const QHostAddress plain = plainAddress(peer);
    if (plain.isLoopback()) return true;
    for (const auto& [address, prefix] : networks_) {
        if (plain.isInSubnet(address, prefix)) return true;
    }
    return false;
}

}  // namespace ambrel::net
