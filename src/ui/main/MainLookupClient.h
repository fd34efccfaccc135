#pragma once

#include "details/LookupClient.h"

namespace ambrel::net {
class HTTPSocket;
}

namespace ambrel::ui {

// The main window's TCPSocket1, reached when a lookup runs (the window is made on first use),
// with yielding on so that the program goes on while a request waits.
class MainLookupClient final : public datastore::LookupClient {
public:
    void setProxy(const QString& setting) override;
    Answer getPage(const QString& url, int timeoutSeconds) override;
    Answer postPage(const QString& url, int timeoutSeconds) override;

private:
    static net::HTTPSocket& client();
};

}  // namespace ambrel::ui
