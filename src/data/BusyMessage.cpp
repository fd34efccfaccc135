/*
 * Routes busy-window calls to whichever window is installed, or to one whose methods do nothing,
 * so callers need no null check.
 */
#include "data/BusyMessage.h"

#include "platform/Application.h"
#include "platform/Installed.h"

namespace ambrel::databaseutils {

namespace {

class NoBusyMessage final : public BusyMessage {
public:
    void show(const QString&) override {}
    void setText(const QString&) override {}
    void close() override {}
    void showBriefly(const QString&) override {}
};

using InstalledBusyMessage = platform::Installed<BusyMessage, NoBusyMessage>;

}  // namespace

BusyMessage::~BusyMessage() = default;

BusyMessage& busyMessage() { return InstalledBusyMessage::get(); }

void setBusyMessage(BusyMessage* busy) { InstalledBusyMessage::set(busy); }

}  // namespace ambrel::databaseutils

namespace ambrel::datastore {

void showmessage(const QString& text) {
    databaseutils::busyMessage().show(text);
    // Handlers of pending events run inside this call, so state the caller relies on may have
    // changed when it returns.
    platform::doEvents();
}

}  // namespace ambrel::datastore
