#pragma once

#include <QNetworkAddressEntry>
#include <QNetworkInterface>

#include <optional>

namespace ambrel::testing {

// An address of this machine on a network (not loopback, not link-local), with its network's
// prefix length: a client bound to it reaches a server of this machine as another machine would.
// None when the machine has no such address.
inline std::optional<QNetworkAddressEntry> thisMachineOnANetwork() {
    for (const QNetworkInterface& device : QNetworkInterface::allInterfaces()) {
        if (!device.flags().testFlag(QNetworkInterface::IsUp) || device.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : device.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (!ip.isLoopback() && !ip.isLinkLocal() && ip.scopeId().isEmpty()) return entry;
        }
    }
    return std::nullopt;
}

}  // namespace ambrel::testing
