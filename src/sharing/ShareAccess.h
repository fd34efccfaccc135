#pragma once

#include "net/AllowedPeers.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <optional>

// Who may use the IP share: this machine, and the addresses and networks of the setting
// "ipshareallowed" (empty: this machine only). The share runs any statement it is sent, so every
// other peer is turned away before it can send one.
namespace ambrel::sharing {

inline constexpr const char16_t* kShareAllowedKey = u"ipshareallowed";

// The peers the setting allows as it stands now.
net::AllowedPeers shareAllowedPeers();

// The reply that turns a client of the IP share away, or nothing for a client it serves. A refusal
// is written to the program's log output with the peer's address.
std::optional<QByteArray> shareRefusal(const QHostAddress& peer);

}  // namespace ambrel::sharing
