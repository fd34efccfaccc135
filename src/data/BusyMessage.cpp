#include "data/BusyMessage.h"

#include "platform/Application.h"

namespace ambrel::databaseutils {

namespace {

class NoBusyMessage final : public BusyMessage {
public:
    void show(const QString&) override {}
    void setText(const QString&) override {}
    void close() override {}
    void showBriefly(const QString&) override {}
};

BusyMessage*& installedBusyMessage() {
    static BusyMessage* busy = nullptr;
    return busy;
}

}  // namespace

BusyMessage::~BusyMessage() = default;

BusyMessage& busyMessage() {
    static NoBusyMessage none;
    return installedBusyMessage() != nullptr ? *installedBusyMessage() : none;
}

void setBusyMessage(BusyMessage* busy) { installedBusyMessage() = busy; }

void showBusyMessage(const QString& text) {
    busyMessage().show(text);
    platform::doEvents();
}

}  // namespace ambrel::databaseutils
